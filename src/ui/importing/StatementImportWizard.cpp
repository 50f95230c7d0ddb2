/*
 * Leads the user through the import of a QIF or OFX statement: a file's text is loaded into a
 * memo, parsed into rows to compare, and reduced to a final list to import. m_wizard holds the
 * options, the rows and the import logic, while the widgets show its options and
 * readOptionsFromControls copies them back before a QIF load, a parse or a save. Both later pages
 * work on the one m_wizard.Import and must be told through rowsReplaced when its rows change.
 * Accepting the dialog only closes it: the caller then has to call ImportIntoAccount while the
 * dialog still exists, because the choices are read from its final page.
 */
#include "ui/importing/StatementImportWizard.h"
#include "session/AccountSession.h"

#include "storage/Settings.h"
#include "ui/widgets/DialogSound.h"
#include "ui/help/HelpViewer.h"
#include <QTextBrowser>
#include "importing/ImportSettingsStore.h"
#include "importing/StatementDates.h"
#include "ui/importing/ImportLists.h"
#include "importing/OfxReader.h"
#include "ui/importing/StatementComparisonPage.h"
#include "ui/importing/StatementFinalPage.h"
#include "ui/register/RegisterNavigator.h"
#include "session/Workspace.h"
#include "ui/widgets/LinkLabel.h"
#include "ui/widgets/WindowOwner.h"
#include "model/UserPrompts.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QSignalBlocker>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// ---- The OFX type map grid ----------------------------------------------------------

// The OFX type map: the 13 OFX transaction types and the type of payment each becomes.
class OfxTypeMapModel : public QAbstractTableModel
{
public:
    // The wizard is borrowed, and its type map is read anew for each cell, so the model has
    // nothing of its own to keep in step.
    explicit OfxTypeMapModel(QifOfxImport *wizard, QObject *parent) : QAbstractTableModel(parent), m_wizard(wizard) {}

    // Called after the type map has changed in the wizard. The empty reset makes the views read
    // all cells again, and it also drops their current row, so a caller that needs one selects it
    // again.
    void reload()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A valid parent is a cell, and cells of a flat table have no children. The same test
        // stands in columnCount.
        return parent.isValid() ? 0 : int(ofxTypeNames().size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const int r = index.row();
        // An invalid index has row -1 and ends here too, before any list is indexed.
        if (r < 0 || r >= ofxTypeNames().size())
            return QVariant();
        if (role == Qt::DisplayRole) {
            if (index.column() == 0)
                return ofxTypeNames()[r];
            // A map shorter than the list of types is filled up from the defaults: with 5 entries,
            // rows 0 to 4 show the wizard's values and row 5 onwards the default ones. The default
            // map must therefore be as long as ofxTypeNames().
            return r < m_wizard->OfxTypeMap.size() ? m_wizard->OfxTypeMap[r] : ofxDefaultTypeMap()[r];
        }
        if (role == Qt::ForegroundRole)
            return index.column() == 0 ? QColor(0x00, 0x00, 0x80) : QColor(Qt::black);
        return QVariant();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return section == 0 ? QStringLiteral("Tipo OFX") : QStringLiteral("Correspondencia");
        return QVariant();
    }

private:
    QifOfxImport *m_wizard;
};

// ---- Helpers ----------------------------------------------------------------------------

namespace {

// Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
// whichever has the focus. With that off, the default button is the one pageControl1Change sets.
// The width is at least 110: a hint of 90 gives 110, a hint of 130 gives 142.
QPushButton *wizardButton(const QString &text, const char *name)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setMinimumWidth(qMax(110, b->sizeHint().width() + 12));
    return b;
}

// For buttons inside the pages: they keep their natural width and, like the wizard's own, never
// become the default by taking the focus.
QPushButton *sideButton(const QString &text, const char *name)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// The picture beside the link that opens a statement file.
QToolButton *filePicture()
{
    auto *b = new QToolButton;
    b->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogOpenButton));
    b->setIconSize(QSize(32, 32));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    // Out of the tab order and without focus on click, since the link beside it leads to the same
    // action.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The statement's text in columns: "Courier New", else whatever fixed-pitch
// family the machine has (asked for, not read back: the font configuration
// does not list every monospaced family as such).
QFont memoFont()
{
    QFont f(QStringLiteral("Courier New"));
    // The hint guides Qt's choice of a substitute when the named family is missing, so that
    // columns still line up.
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    f.setBold(true);
    return f;
}

// Where the file dialogs start: the statements' folder of the options, else home.
QString statementFolder(const QString &folder)
{
    return folder.isEmpty() ? QDir::homePath() : folder;
}

} // namespace

QString qtFileFilter(const QString &pairs)
{
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    // Steps over whole pairs, so a name left at the end without patterns is dropped: with 3 parts
    // only the first two are used.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i].trimmed();
        while (name.endsWith(QLatin1Char(',')))
            name.chop(1);
        QStringList patterns;
        for (const QString &p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            patterns.append(p.trimmed());
            // The upper-case twin finds files such as X.QIF where file names are case-sensitive. A
            // pattern that is already in upper case is not added twice.
            if (p.trimmed() != QLatin1String("*.*") && p.trimmed().toUpper() != p.trimmed())
                patterns.append(p.trimmed().toUpper());
        }
        // Read as a wildcard, "*.*" asks for a dot in the name, while "*" also matches names
        // without one. It replaces the pair's other patterns, as it covers them.
        if (patterns.contains(QLatin1String("*.*")))
            patterns = {QStringLiteral("*")};
        // Qt reads the patterns from the parentheses that end the name.
        const int open = name.lastIndexOf(QLatin1Char('('));
        // Without this the name's own parentheses would stand beside the ones added below. A name
        // that is nothing but parentheses has open at 0 and is kept, so that the filter does not
        // end up nameless.
        if (open > 0 && name.endsWith(QLatin1Char(')')))
            name = name.left(open).trimmed();
        filters.append(name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

void setFileDialogLabels(QFileDialog &dialog, bool save)
{
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nombre:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    // Only the accept button depends on the direction; the other labels serve for opening and
    // saving alike.
    dialog.setLabelText(QFileDialog::Accept, save ? QStringLiteral("&Guardar") : QStringLiteral("&Abrir"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
}

int runImportDialog(QDialog &dialog)
{
    // An owner window may supply its own way of running dialogs, and its result is then returned
    // as if it came from exec(). Without such an owner, or when it has no runner set, the dialog
    // runs modally here.
    if (const ImportDialogsOwner *owner = windowOwner<ImportDialogsOwner>(&dialog); owner && owner->importDialogRunner())
        return owner->importDialogRunner()(dialog);
    return dialog.exec();
}

// ---- The form ---------------------------------------------------------------------------

StatementImportWizard::StatementImportWizard(AccountSession &session, ImportMode format, const Workspace &workspace,
                                             RegisterNavigator &navigator, QWidget *parent, ImportSettings *settings)
    : QDialog(parent), m_wizard(session.account(), session.prompts(), format), m_session(session), m_programSettings(workspace.settings),
      m_settings(settings ? settings : &m_programSettings), m_workspace(workspace)
{
    // By now m_settings points at the caller's settings, or at m_programSettings when none were
    // given. saveSettings later compares these pointers to tell the two cases apart.
    setObjectName(QStringLiteral("FormImportQIF_OFX"));
    setWindowTitle(m_wizard.Caption());
    setSizeGripEnabled(true);
    setMinimumSize(880, 580);
    resize(1060, 690);

    // formShow: the list emptied, the options of both pages and the criteria read.
    m_wizard.openDialog(*m_settings);

    // Both file pages are built whatever the format, so the code that copies options to and from
    // the controls can treat QIF and OFX together. setPage shows only the one that fits the
    // format.
    m_pages = new QStackedWidget;
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_tabQif = buildQifPage();
    m_tabOfx = buildOfxPage();
    // The comparison and final pages are those of the delimited-text wizard.
    const StatementPageOptions pageOptions = StatementPageOptions::forMode(format);
    // This page and the final one receive the same Import object, so what the parser or the
    // comparison puts there needs no copying from page to page.
    m_comparePage = new StatementComparisonPage(m_wizard.Import, session.account(), pageOptions);
    m_comparePage->setObjectName(QStringLiteral("TabGrid"));
    m_finalPage = new StatementFinalPage(m_wizard.Import, &navigator, pageOptions);
    m_finalPage->setObjectName(QStringLiteral("TabFinal"));
    // The order in the stack carries no meaning: setPage and CurrentPage go by the widget
    // pointers, not by index.
    for (QWidget *w : {m_tabQif, m_tabOfx, static_cast<QWidget *>(m_comparePage), static_cast<QWidget *>(m_finalPage)})
        m_pages->addWidget(w);

    m_labelRecord = new QLabel;
    m_labelRecord->setObjectName(QStringLiteral("LabelRecord"));
    QFont bold = m_labelRecord->font();
    bold.setBold(true);
    m_labelRecord->setFont(bold);
    m_previous = wizardButton(QStringLiteral("<< &Anterior"), "ButtomPrecedent");
    m_next = wizardButton(QStringLiteral("&Siguiente >>"), "ButtomSuivant");
    m_import = wizardButton(QStringLiteral("&Importar a la cuenta"), "ButtonImport");
    m_cancel = wizardButton(QStringLiteral("&Cancelar"), "ButtonAnnuler");
    m_help = wizardButton(QStringLiteral("A&yuda"), "ButtonAide");
    connect(m_previous, &QPushButton::clicked, this, [this] { buttomPrecedentClick(); });
    connect(m_next, &QPushButton::clicked, this, [this] { buttomSuivantClick(); });
    connect(m_import, &QPushButton::clicked, this, [this] { buttonImportClick(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [this] { buttonAideClick(); });
    auto *helpAction = new QAction(this);
    // Added to the dialog itself, the action answers the platform's help key wherever the focus is
    // in the window.
    helpAction->setShortcut(QKeySequence::HelpContents);
    connect(helpAction, &QAction::triggered, this, [this] { buttonAideClick(); });
    addAction(helpAction);

    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_labelRecord);
    buttons->addStretch();
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);
    buttons->addWidget(m_import);
    buttons->addSpacing(12);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);

    // The options as read, the memos read-only unless their box is ticked.
    showQifOptions();
    // The combo's index is the stored value, so the order of ofxDateFormatNames() must agree with
    // the numbers kept in the settings.
    m_dateOfx->setCurrentIndex(m_wizard.OfxDateFormat);
    m_checkModiQif->setChecked(m_wizard.QifEditable);
    m_checkModiOfx->setChecked(m_wizard.OfxEditable);
    // Needed besides the check box: a new box is unticked, so setChecked(false) changes nothing,
    // toggled is not emitted, and the memo would stay open to typing.
    m_memoQif->setReadOnly(!m_wizard.QifEditable);
    m_memoOfx->setReadOnly(!m_wizard.OfxEditable);
    m_comparePage->showCriteria();
    m_finalPage->resetChoices();

    // Comes last because it sets the state of the navigation buttons, which must exist by then.
    setPage(WizardPage::First);
}

// Covers a dialog deleted without passing through done(). The controls can still be read here, as
// the child widgets are deleted only later, in the base class destructor.
StatementImportWizard::~StatementImportWizard()
{
    // The options are kept however the wizard went away.
    if (!m_settingsSaved)
        saveSettings();
}

// ---- Pages ------------------------------------------------------------------------------

QWidget *StatementImportWizard::buildMemoTools(QPlainTextEdit *memo, QCheckBox *&check, const char *checkName,
                                            const char *saveName, std::function<void()> save)
{
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    // `check` refers to the caller's member, so m_checkModiQif or m_checkModiOfx is set by this
    // assignment, before the box can be toggled.
    check = new QCheckBox(QStringLiteral("Autorizar los cambios"));
    check->setObjectName(QString::fromLatin1(checkName));
    auto *saveButton = sideButton(QStringLiteral("&Registrar los cambios"), saveName);
    l->addWidget(check);
    l->addStretch();
    l->addWidget(saveButton);
    QCheckBox *box = check;
    // One handler serves both pages. It compares the box with m_checkModiQif when it runs, and
    // keeps the memo's read-only state and the wizard's flag for that format together.
    connect(box, &QCheckBox::toggled, this, [this, memo, box](bool on) {
        memo->setReadOnly(!on);
        if (box == m_checkModiQif)
            m_wizard.QifEditable = on;
        else
            m_wizard.OfxEditable = on;
    });
    connect(saveButton, &QPushButton::clicked, this, [save] { save(); });
    return w;
}

// The top of a file page: the picture and the link that choose the file, and
// below the link the label that shows the file chosen.
QHBoxLayout *StatementImportWizard::buildFileChoice(const QString &linkText, const char *linkName, QLabel *&fileLabel,
                                                    const char *fileLabelName)
{
    auto *top = new QHBoxLayout;
    QToolButton *picture = filePicture();
    // Picture and link both lead to chooseFileClick, which finds out from the format which loader
    // to use.
    connect(picture, &QToolButton::clicked, this, [this] { chooseFileClick(); });
    auto *link = new LinkLabel(linkText);
    link->setObjectName(QString::fromLatin1(linkName));
    link->setACColorLeave(QColor(0x1F, 0x4F, 0x8A));
    link->setACColorEnter(QColor(0x00, 0x00, 0xFF));
    connect(link, &LinkLabel::clicked, this, [this] { chooseFileClick(); });
    // Handed back through the reference parameter; it stays empty until showFileName writes the
    // path of a loaded file.
    fileLabel = new QLabel;
    fileLabel->setObjectName(QString::fromLatin1(fileLabelName));
    fileLabel->setStyleSheet(QStringLiteral("color: #555555;"));
    // Lets the user select the path with the mouse and copy it.
    fileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *linkColumn = new QVBoxLayout;
    linkColumn->addWidget(link);
    linkColumn->addWidget(fileLabel);
    top->addWidget(picture);
    top->addLayout(linkColumn, 1);
    return top;
}

QWidget *StatementImportWizard::buildQifPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabQIF"));
    auto *outer = new QVBoxLayout(page);

    outer->addLayout(buildFileChoice(QStringLiteral("Haga clic aquí para elegir el archivo QIF a importar"), "LabelChoixQIF",
                                     m_fileQif, "LabelFileQIF"));
    // The notices are built before the combo boxes they act on. That works because their handlers
    // look the boxes up only when a control is used.
    outer->addWidget(buildQifNotices());

    auto *body = new QHBoxLayout;
    auto *memoColumn = new QVBoxLayout;
    m_memoQif = new QPlainTextEdit;
    m_memoQif->setObjectName(QStringLiteral("MemoQIF"));
    m_memoQif->setFont(memoFont());
    // A line of the file stays one line on screen, which matters in a format where the first
    // letter of a line tells its field.
    m_memoQif->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memoQif->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memoQif->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoColumn->addWidget(m_memoQif, 1);
    memoColumn->addWidget(buildMemoTools(m_memoQif, m_checkModiQif, "CheckModiQIF", "ButtonSaveQIF",
                                         [this] { buttonSaveMemoClick(); }));
    body->addLayout(memoColumn, 1);

    auto *options = new QGroupBox;
    options->setObjectName(QStringLiteral("GroupQifOptions"));
    auto *grid = new QGridLayout(options);
    grid->setVerticalSpacing(8);
    // The order is a contract: readOptionsFromControls and showQifOptions take boxes 0 to 5 as
    // date, amount, type, payee, category and memo, and the notices reach type and payee as 2 and
    // 3.
    const struct { const char16_t *label; const char *name; } fields[] = {
        {u"El campo \"Fecha\" está precedido de la letra .........", "ComboQif_Date"},
        {u"El campo \"Importe\" está precedido de la letra ....", "ComboQif_Montant"},
        {u"El campo \"Tipo\" está precedido de la letra .........", "ComboQif_Type"},
        {u"El campo \"Tercero\" está precedido de la letra .........", "ComboQif_Tiers"},
        {u"El campo \"Categoría\" está precedido de la letra ..", "ComboQif_Categorie"},
        {u"El campo \"Memo\" está precedido de la letra .......", "ComboQif_Memo"},
    };
    QStringList letters;
    // The items follow kQifLetters, so a box's index is the position of its letter there; the
    // options store that position, not the letter.
    for (int i = 0; i < kQifLetterCount; ++i)
        letters.append(QString(QChar(kQifLetters[i])));
    int row = 0;
    for (const auto &f : fields) {
        auto *combo = new QComboBox;
        combo->setObjectName(QString::fromLatin1(f.name));
        combo->addItems(letters);
        combo->setMinimumWidth(64);
        grid->addWidget(new QLabel(QString::fromUtf16(f.label)), row, 0);
        grid->addWidget(combo, row, 1);
        m_qifCombos.append(combo);
        ++row;
    }
    m_dateQif = new QComboBox;
    m_dateQif->setObjectName(QStringLiteral("ComboFormatDateQif"));
    m_dateQif->addItems(qifDateFormatNames());
    // Only these three boxes bear on the notices. The connection is made after the items are
    // added, as filling an empty combo box already changes its index and would run the handler too
    // early.
    for (QComboBox *combo : {m_qifCombos[2], m_qifCombos[3], m_dateQif})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { syncQifNoticeControls(); });
    // Rows 0 to 5 hold the letters, so the gap of 10 is row 6, the date format row 7, the gap of 6
    // row 8 and the reset button row 9.
    grid->setRowMinimumHeight(row++, 10);
    grid->addWidget(new QLabel(QStringLiteral("La fecha es de formato")), row, 0);
    grid->addWidget(m_dateQif, row, 1);
    ++row;
    grid->setRowMinimumHeight(row++, 6);
    auto *reset = sideButton(QStringLiteral("Reiniciar &todo"), "ButtonDefaut");
    grid->addWidget(reset, row, 0, 1, 2, Qt::AlignRight);
    connect(reset, &QPushButton::clicked, this, [this] { resetQifDefaults(); });
    auto *optionsColumn = new QVBoxLayout;
    optionsColumn->addWidget(options);
    optionsColumn->addStretch();
    body->addLayout(optionsColumn);
    outer->addLayout(body, 1);
    return page;
}

// Creates both notices hidden and without text. refreshQifNotices fills and shows them once a file
// has been read.
QWidget *StatementImportWizard::buildQifNotices()
{
    auto *box = new QWidget;
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    // The name serves twice, as object name and as the selector in the style sheet, so the two
    // cannot drift apart.
    const auto noticeFrame = [](const char *name) {
        auto *f = new QFrame;
        f->setObjectName(QString::fromLatin1(name));
        f->setFrameShape(QFrame::StyledPanel);
        // Only the frame itself: the check box and radio buttons keep their own look.
        f->setStyleSheet(QStringLiteral("QFrame#%1 { background: #FFF6D5; border: 1px solid #D9B84A; }")
                             .arg(QString::fromLatin1(name)));
        f->hide();
        return f;
    };
    const auto noticeLabel = [] {
        auto *l = new QLabel;
        l->setWordWrap(true);
        // Characters such as < or & in a notice appear as they are and are not taken for markup.
        l->setTextFormat(Qt::PlainText);
        return l;
    };

    m_letterNotice = noticeFrame("NoticeQifLetters");
    auto *ll = new QVBoxLayout(m_letterNotice);
    m_letterNoticeText = noticeLabel();
    m_payeeOnP = new QCheckBox(QStringLiteral("Leer el tercero de las líneas P y el tipo de las líneas N"));
    m_payeeOnP->setObjectName(QStringLiteral("CheckPayeeOnP"));
    // The first setCurrentIndex already runs syncQifNoticeControls, halfway through the swap.
    // Starting from P and N, type becomes N while payee is still N, so the box is unticked for a
    // moment; the second call sets payee to P and ticks it again. This settles because the sync
    // blocks the box's signal.
    connect(m_payeeOnP, &QCheckBox::toggled, this, [this](bool on) {
        // Type and payee change places in the combo boxes; the rest stays.
        m_qifCombos[2]->setCurrentIndex(QifTagLetters::indexOf(on ? u'N' : u'P'));
        m_qifCombos[3]->setCurrentIndex(QifTagLetters::indexOf(on ? u'P' : u'N'));
    });
    ll->addWidget(m_letterNoticeText);
    ll->addWidget(m_payeeOnP);
    v->addWidget(m_letterNotice);

    m_dateNotice = noticeFrame("NoticeQifDates");
    auto *dl = new QVBoxLayout(m_dateNotice);
    m_dateNoticeText = noticeLabel();
    dl->addWidget(m_dateNoticeText);
    auto *choices = new QHBoxLayout;
    m_dayFirst = new QRadioButton;
    m_dayFirst->setObjectName(QStringLiteral("RadioDayFirst"));
    m_monthFirst = new QRadioButton;
    m_monthFirst->setObjectName(QStringLiteral("RadioMonthFirst"));
    auto *order = new QButtonGroup(this);
    order->addButton(m_dayFirst);
    order->addButton(m_monthFirst);
    // clicked is emitted for the user's action but not for setChecked, so the sync can move the
    // radio buttons without writing a format back to the combo box.
    connect(m_dayFirst, &QRadioButton::clicked, this, [this] {
        m_dateQif->setCurrentIndex(m_wizard.QifDateChoice.dayFirst);
    });
    connect(m_monthFirst, &QRadioButton::clicked, this, [this] {
        m_dateQif->setCurrentIndex(m_wizard.QifDateChoice.monthFirst);
    });
    choices->addWidget(m_dayFirst);
    choices->addSpacing(24);
    choices->addWidget(m_monthFirst);
    choices->addStretch();
    dl->addLayout(choices);
    v->addWidget(m_dateNotice);
    return box;
}

// Takes the texts from what the wizard found in the last file; an empty text hides its notice. It
// should run after showQifOptions, since the controls are then matched to the boxes as they stand.
void StatementImportWizard::refreshQifNotices()
{
    const QString letters = m_wizard.letterNotice();
    m_letterNoticeText->setText(letters);
    m_letterNotice->setVisible(!letters.isEmpty());
    const QString dates = m_wizard.dateNotice();
    m_dateNoticeText->setText(dates);
    m_dayFirst->setText(m_wizard.dayFirstChoiceText());
    m_monthFirst->setText(m_wizard.monthFirstChoiceText());
    m_dateNotice->setVisible(!dates.isEmpty());
    // The boxes' signals are not enough here: a new file may bring another QifDateChoice while the
    // format's index stays the same, and then no signal is emitted.
    syncQifNoticeControls();
}

// The notices' controls follow the combo boxes, whichever the user changed.
void StatementImportWizard::syncQifNoticeControls()
{
    // Boxes 2 and 3 are read below, so at least four must exist.
    if (!m_payeeOnP || m_qifCombos.size() < 4)
        return;
    // Without the block, choosing some third letter for the type would untick the box, and its
    // handler would at once force type to P and payee to N, undoing the user's choice.
    const QSignalBlocker block(m_payeeOnP);
    m_payeeOnP->setChecked(QifTagLetters::letter(m_qifCombos[2]->currentIndex()) == u'N'
                           && QifTagLetters::letter(m_qifCombos[3]->currentIndex()) == u'P');
    const int format = m_dateQif->currentIndex();
    const DateOrderChoice &choice = m_wizard.QifDateChoice;
    // The two formats offered by the notice are matched first, and only another format is judged
    // by its kind. A format equal to choice.monthFirst therefore never counts as day first here,
    // unless both choices are the same.
    const bool dayFirst = format == choice.dayFirst || (format != choice.monthFirst && isDayFirstFormat(format));
    // Depends on dayFirst being false, so the two buttons are never both checked.
    const bool monthFirst = !dayFirst && (format == choice.monthFirst || isMonthFirstFormat(format));
    // Neither checked when the format reads the year first.
    m_dayFirst->group()->setExclusive(false);
    m_dayFirst->setChecked(dayFirst);
    m_monthFirst->setChecked(monthFirst);
    // While a group is exclusive, Qt does not let its checked button be unchecked, which is why it
    // was lifted above. From here on a click again leaves exactly one checked.
    m_dayFirst->group()->setExclusive(true);
}

QWidget *StatementImportWizard::buildOfxPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabOFX"));
    auto *outer = new QVBoxLayout(page);

    outer->addLayout(buildFileChoice(QStringLiteral("Haga clic aquí para elegir el archivo OFX a importar"), "LabelChoixOFX",
                                     m_fileOfx, "LabelFileOFX"));

    auto *body = new QHBoxLayout;
    auto *memoColumn = new QVBoxLayout;
    m_memoOfx = new QPlainTextEdit;
    m_memoOfx->setObjectName(QStringLiteral("MemoOFX"));
    m_memoOfx->setFont(memoFont());
    m_memoOfx->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memoOfx->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memoOfx->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoColumn->addWidget(m_memoOfx, 1);
    memoColumn->addWidget(buildMemoTools(m_memoOfx, m_checkModiOfx, "CheckModiOFX", "ButtonSaveOFX",
                                         [this] { buttonSaveMemoClick(); }));
    body->addLayout(memoColumn, 1);

    auto *options = new QGroupBox;
    options->setObjectName(QStringLiteral("GroupOfxOptions"));
    auto *ol = new QVBoxLayout(options);
    // Reads the map from m_wizard directly, so after a change there the grid needs only reload().
    m_typeMapModel = new OfxTypeMapModel(&m_wizard, this);
    m_gridTypOfx = new QTableView;
    m_gridTypOfx->setObjectName(QStringLiteral("GridTypOfx"));
    m_gridTypOfx->setModel(m_typeMapModel);
    m_gridTypOfx->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_gridTypOfx->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are not edited in place; changes go through buttonOfxModClick, which passes the new
    // value to the wizard.
    m_gridTypOfx->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_gridTypOfx->verticalHeader()->hide();
    m_gridTypOfx->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_gridTypOfx->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_gridTypOfx->horizontalHeader()->setHighlightSections(false);
    m_gridTypOfx->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    m_gridTypOfx->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The longest type name expected sets the width of the fixed column, with 28 pixels to spare;
    // the second column takes what is left.
    m_gridTypOfx->horizontalHeader()->resizeSection(0, fontMetrics().horizontalAdvance(QStringLiteral("DIRECTDEBIT")) + 28);
    m_gridTypOfx->setWordWrap(false);
    QPalette gp = m_gridTypOfx->palette();
    gp.setColor(QPalette::HighlightedText, Qt::white);
    // Copies the active colours to the inactive state, so the selected row looks the same when the
    // focus is elsewhere, for instance on the button that modifies it.
    gp.setColor(QPalette::Inactive, QPalette::Highlight, gp.color(QPalette::Active, QPalette::Highlight));
    gp.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    m_gridTypOfx->setPalette(gp);
    // Wide enough for a long text in the second column. With a first column of 120 pixels and a
    // text of 180, the minimum is 120 + 180 + 48 = 348.
    const int gridWidth = m_gridTypOfx->horizontalHeader()->sectionSize(0)
        + fontMetrics().horizontalAdvance(QStringLiteral("Transferencia de un tercero")) + 48;
    m_gridTypOfx->setMinimumWidth(gridWidth);
    // The height is meant to show 13 rows without scrolling: rows of 20, a header of 24 and a
    // frame of 1 give 260 + 24 + 2 = 286. Since the scroll bar is off, the 13 has to change
    // together with the number of OFX types.
    m_gridTypOfx->setFixedHeight(m_gridTypOfx->verticalHeader()->defaultSectionSize() * 13
                                 + m_gridTypOfx->horizontalHeader()->sizeHint().height() + 2 * m_gridTypOfx->frameWidth());
    m_gridTypOfx->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Gives the modify button a row to work on from the start.
    m_gridTypOfx->selectRow(0);
    m_gridTypOfx->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *gridMenu = new QMenu(m_gridTypOfx);
    QAction *change = gridMenu->addAction(QStringLiteral("Cambiar esta asociación"));
    connect(change, &QAction::triggered, this, [this] { buttonOfxModClick(); });
    // The menu's action works on the current row, so the row under the pointer is selected before
    // the menu opens. A click below the rows leaves the current one as it was. The position is in
    // viewport coordinates, hence the mapping through the viewport.
    connect(m_gridTypOfx, &QWidget::customContextMenuRequested, this, [this, gridMenu](const QPoint &pos) {
        const QModelIndex i = m_gridTypOfx->indexAt(pos);
        if (i.isValid())
            m_gridTypOfx->selectRow(i.row());
        gridMenu->exec(m_gridTypOfx->viewport()->mapToGlobal(pos));
    });
    // Double click, menu and button share one method, so a change of type takes the same path from
    // all three.
    connect(m_gridTypOfx, &QAbstractItemView::doubleClicked, this, [this] { buttonOfxModClick(); });
    ol->addWidget(m_gridTypOfx);
    auto *gridButtons = new QHBoxLayout;
    auto *modify = sideButton(QStringLiteral("&Modificar"), "ButtonOfxMod");
    auto *reset = sideButton(QStringLiteral("Reiniciar &todo"), "ButtonDefaultOfxType");
    connect(modify, &QPushButton::clicked, this, [this] { buttonOfxModClick(); });
    connect(reset, &QPushButton::clicked, this, [this] { buttonDefaultOfxTypeClick(); });
    gridButtons->addWidget(modify);
    gridButtons->addStretch();
    gridButtons->addWidget(reset);
    ol->addLayout(gridButtons);
    ol->addSpacing(8);
    auto *dateRow = new QHBoxLayout;
    m_dateOfx = new QComboBox;
    m_dateOfx->setObjectName(QStringLiteral("ComboFormatDateOfx"));
    m_dateOfx->addItems(ofxDateFormatNames());
    dateRow->addWidget(new QLabel(QStringLiteral("La fecha tiene el formato")));
    dateRow->addWidget(m_dateOfx, 1);
    ol->addLayout(dateRow);
    auto *optionsColumn = new QVBoxLayout;
    optionsColumn->addWidget(options);
    optionsColumn->addStretch();
    body->addLayout(optionsColumn);
    outer->addLayout(body, 1);
    return page;
}

// ---- Showing and closing --------------------------------------------------------------

void StatementImportWizard::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; the sound is for the program's own showing of the dialog.
    if (!event->spontaneous())
        playDialogSound(this);
}

void StatementImportWizard::done(int result)
{
    // Closing, however it happens, keeps the criteria and the options.
    saveSettings();
    QDialog::done(result);
}

// Reads the controls first, because most of them do not write to the wizard when the user changes
// them.
void StatementImportWizard::saveSettings()
{
    readOptionsFromControls();
    // The batch applies only when the target is the dialog's own m_programSettings and there is a
    // Settings object behind it. Settings passed in by the caller are written directly. The scope
    // object lives to the end of the block and so spans the whole of SaveSettings.
    if (m_workspace.settings && m_settings == &m_programSettings) {
        Settings::BatchScope batch(*m_workspace.settings);
        m_wizard.SaveSettings(*m_settings);
    } else {
        m_wizard.SaveSettings(*m_settings);
    }
    // Tells the destructor that nothing is left to save, so a dialog closed through done() is not
    // saved a second time.
    m_settingsSaved = true;
}

// ---- Loading ------------------------------------------------------------------------------

void StatementImportWizard::loadQIFFile(const QString &path)
{
    // The letters and the date format the user set before count for this file.
    readOptionsFromControls();
    // Stays empty when the load succeeds. The loader's text goes to the memo in either case.
    QString error;
    showInMemo(m_memoQif, m_checkModiQif, m_wizard.loadQIFFile(path, &error));
    // Reading a file may have found the letters and the date format it is written with.
    showQifOptions();
    refreshQifNotices();
    // The message comes after the memo, the options and this label are up to date, so the page
    // behind it already shows the outcome of the load.
    showFileName();
    if (!error.isEmpty())
        m_session.prompts().showMessage(error, mtError, mbOK);
}

// Simpler than the QIF load: no options are copied before or shown after it. The date format
// chosen in the box is read when the user moves on to the next page.
void StatementImportWizard::loadOFXFile(const QString &path)
{
    QString error;
    showInMemo(m_memoOfx, m_checkModiOfx, m_wizard.loadOFXFile(path, &error));
    showFileName();
    if (!error.isEmpty())
        m_session.prompts().showMessage(error, mtError, mbOK);
}

void StatementImportWizard::showInMemo(QPlainTextEdit *memo, QCheckBox *editable, const QString &text)
{
    // The text comes back either whole or cut down for display. When it is cut, the complete text
    // is kept in m_wholeQif or m_wholeOfx; when it is whole, that string is cleared, so an earlier
    // large file cannot be parsed in place of the new one.
    const MemoContent content = statementMemoContent(text);
    (memo == m_memoQif ? m_wholeQif : m_wholeOfx) = content.whole ? QString() : text;
    // A text too large to show is read from m_wholeText: the memo can't change it.
    editable->setEnabled(content.whole);
    // A partly shown text must not be edited: statementText would ignore the changes and use the
    // stored text.
    if (!content.whole)
        editable->setChecked(false);
    // Set directly, because the box's handler does not run when its state stays the same, as with
    // a box already unticked.
    memo->setReadOnly(!content.whole || !editable->isChecked());
    memo->setPlainText(content.shown);
}

QString StatementImportWizard::statementText() const
{
    const QString &whole = m_wizard.Format == ImportMode::QIF ? m_wholeQif : m_wholeOfx;
    // An empty stored text means that the memo holds everything, including the user's edits.
    // Otherwise the memo shows only part, and parsing or saving it would lose the rest.
    return whole.isEmpty() ? currentMemo()->toPlainText() : whole;
}

void StatementImportWizard::showFileName()
{
    QLabel *label = m_wizard.Format == ImportMode::QIF ? m_fileQif : m_fileOfx;
    // Shows the separators of the platform, while the wizard keeps the path as it was.
    label->setText(QDir::toNativeSeparators(m_wizard.sourceFileName));
}

void StatementImportWizard::chooseFileClick()
{
    const bool qif = m_wizard.Format == ImportMode::QIF;
    QFileDialog dialog(this, qif ? QStringLiteral("Abrir un archivo QIF") : windowTitle(),
                       statementFolder(m_workspace.options.StatementFolder), qtFileFilter(m_wizard.openDialogFilter()));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(m_wizard.defaultExtension());
    setFileDialogLabels(dialog, false);
    // The empty test protects constFirst(), which needs at least one element.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    if (qif)
        loadQIFFile(path);
    else
        loadOFXFile(path);
}

void StatementImportWizard::buttonSaveMemoClick()
{
    // Takes the complete text, so saving a large statement writes all of it and not just the part
    // on screen.
    const QString text = statementText();
    if (text.isEmpty())
        return;
    const QFileInfo source(m_wizard.sourceFileName);
    // Starts at the loaded file, so its name is offered again; without one it starts in the
    // statements' folder, or at home when that is not set.
    const QString start = m_wizard.sourceFileName.isEmpty() ? statementFolder(m_workspace.options.StatementFolder)
                                                            : source.absoluteFilePath();
    QFileDialog dialog(this, m_wizard.saveDialogTitle(), start,
                       qtFileFilter(m_wizard.saveDialogFilter()));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(m_wizard.defaultExtension());
    // The replacement question is the wizard's own.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    setFileDialogLabels(dialog, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    // Checked before anything is written: a target among the workspace's protected places gives a
    // text saying why, and the method ends with no file touched.
    if (const QString fault = protectedTargetFault(path, m_workspace.protectedPlaces()); !fault.isEmpty()) {
        m_session.prompts().showMessage(fault, mtError, mbOK);
        return;
    }
    m_wizard.SaveMemo(path, text);
}

// ---- Options of the first pages -----------------------------------------------------

void StatementImportWizard::readOptionsFromControls()
{
    // These tests make the method usable when a control has not been built; the matching option
    // then keeps the value it was loaded with.
    if (m_qifCombos.size() == 6) {
        // A reference, so the assignments below change the wizard's letters at once. The indices
        // follow the table in buildQifPage.
        QifTagLetters &t = m_wizard.QifTags;
        t.date = m_qifCombos[0]->currentIndex();
        t.amount = m_qifCombos[1]->currentIndex();
        t.type = m_qifCombos[2]->currentIndex();
        t.payee = m_qifCombos[3]->currentIndex();
        t.category = m_qifCombos[4]->currentIndex();
        t.memo = m_qifCombos[5]->currentIndex();
    }
    if (m_dateQif)
        m_wizard.QifDateFormat = m_dateQif->currentIndex();
    if (m_dateOfx)
        m_wizard.OfxDateFormat = m_dateOfx->currentIndex();
    if (m_checkModiQif)
        m_wizard.QifEditable = m_checkModiQif->isChecked();
    if (m_checkModiOfx)
        m_wizard.OfxEditable = m_checkModiOfx->isChecked();
}

void StatementImportWizard::showQifOptions()
{
    const QifTagLetters &t = m_wizard.QifTags;
    // In the same order as the boxes. The loop runs over the boxes, so there must be no more than
    // these six values.
    const int values[6] = {t.date, t.amount, t.type, t.payee, t.category, t.memo};
    for (int i = 0; i < m_qifCombos.size(); ++i)
        m_qifCombos[i]->setCurrentIndex(values[i]);
    // Where an index changes, the boxes for type, payee and date run syncQifNoticeControls, so the
    // notices follow without a call here.
    m_dateQif->setCurrentIndex(m_wizard.QifDateFormat);
}

void StatementImportWizard::resetQifDefaults()
{
    m_wizard.resetQifDefaults();
    showQifOptions();
}

// The map changes in the wizard only; the grid shows it after the reload.
void StatementImportWizard::buttonDefaultOfxTypeClick()
{
    m_wizard.resetOfxTypeMap();
    m_typeMapModel->reload();
}

void StatementImportWizard::buttonOfxModClick()
{
    const QModelIndex current = m_gridTypOfx->currentIndex();
    if (!current.isValid())
        return;
    // Kept as a plain number, because the reload below resets the model and makes `current`
    // invalid.
    const int row = current.row();
    // Taken from the model and not from the map, so the dialog starts with the text on screen even
    // where that is a default filling a short map.
    const QString value = m_typeMapModel->index(row, 1).data().toString();
    QInputDialog input(this);
    input.setObjectName(QStringLiteral("InputOfxType"));
    input.setWindowTitle(QStringLiteral("Modificar un tipo"));
    input.setLabelText(QStringLiteral("Introduzca la nueva correspondencia"));
    input.setTextValue(value);
    input.setOkButtonText(QStringLiteral("Aceptar"));
    input.setCancelButtonText(QStringLiteral("Cancelar"));
    if (input.exec() != QDialog::Accepted)
        return;
    // The grid's rows count from 1 below its heading.
    m_wizard.setOfxCorrespondence(row + 1, input.textValue());
    m_typeMapModel->reload();
    // The reset has dropped the current row; selecting it again lets the user go on from the same
    // place.
    m_gridTypOfx->selectRow(row);
}

// ---- Wizard --------------------------------------------------------------------------------

WizardPage StatementImportWizard::CurrentPage() const
{
    // The visible widget is the only record of the current step, so there is no second variable to
    // keep in step. Either file page counts as First.
    QWidget *w = m_pages->currentWidget();
    if (w == m_comparePage)
        return WizardPage::Compare;
    if (w == m_finalPage)
        return WizardPage::Final;
    return WizardPage::First;
}

QString StatementImportWizard::recordLabelText() const { return m_labelRecord->text(); }

// Pages are to be changed through here: nothing listens to the stack itself, so a direct
// setCurrentWidget would leave the buttons in the state of the old page.
void StatementImportWizard::setPage(WizardPage page)
{
    switch (page) {
    case WizardPage::First:
        m_pages->setCurrentWidget(m_wizard.Format == ImportMode::QIF ? m_tabQif : m_tabOfx);
        break;
    case WizardPage::Compare: m_pages->setCurrentWidget(m_comparePage); break;
    case WizardPage::Final: m_pages->setCurrentWidget(m_finalPage); break;
    }
    pageControl1Change();
}

void StatementImportWizard::pageControl1Change()
{
    const WizardButtons b = wizardButtonsFor(CurrentPage());
    m_next->setEnabled(b.nextEnabled);
    m_previous->setEnabled(b.previousEnabled);
    m_import->setVisible(b.importVisible);
    m_labelRecord->setVisible(b.recordLabelVisible);
    // Enter follows the step: it presses Next wherever that is enabled, and the import button
    // wherever that is visible.
    m_next->setDefault(b.nextEnabled);
    m_import->setDefault(b.importVisible);
}

// The context is passed on because the wording depends on how the user reached the list, not just
// on the number.
void StatementImportWizard::showRecordCount(int count, StatementImport::CountContext context)
{
    m_labelRecord->setText(m_wizard.Import.recordCountText(count, context));
}

void StatementImportWizard::buttomSuivantClick()
{
    switch (CurrentPage()) {
    case WizardPage::First: {
        // The parser works from the wizard's options, so the letters and date formats in the boxes
        // have to reach it first.
        readOptionsFromControls();
        const bool ok = m_wizard.parseFirstPage(statementText());
        // Both lists are reloaded even when parsing failed, since the attempt may have changed the
        // rows they show. Returning before this could leave them with rows that are gone.
        m_comparePage->rowsReplaced();
        m_finalPage->rowsReplaced();
        m_comparePage->setSubcategoryCriterionShown(m_wizard.subcategoryCriterionVisible());
        if (!ok)
            return;
        showRecordCount(int(m_wizard.Import.Rows.size()), StatementImport::CountContext::AfterReading);
        setPage(WizardPage::Compare);
        // The focus is set once the page is visible, so that the keyboard goes straight to the
        // list.
        comparisonList()->setFocus();
        break;
    }
    case WizardPage::Compare:
        // False keeps the user on the comparison page; any question or message has already gone
        // through the prompts.
        if (!m_wizard.Import.nextFromComparison(m_session.prompts()))
            return;
        // The final rows have just been built, and the page must read them before it is shown.
        m_finalPage->rowsReplaced();
        showRecordCount(int(m_wizard.Import.FinalRows.size()), StatementImport::CountContext::finalList);
        setPage(WizardPage::Final);
        finalList()->setFocus();
        break;
    case WizardPage::Final:
        break;
    }
}

// Going back shows the earlier page as it was left and discards nothing. Moving forward again
// parses the text or builds the final list anew, so changes made in between take effect.
void StatementImportWizard::buttomPrecedentClick()
{
    switch (CurrentPage()) {
    case WizardPage::First:
        break;
    case WizardPage::Compare:
        setPage(WizardPage::First);
        break;
    case WizardPage::Final:
        setPage(WizardPage::Compare);
        // The label still holds the count of the final list, so it is written again for the
        // comparison rows.
        showRecordCount(int(m_wizard.Import.Rows.size()), StatementImport::CountContext::BackToComparison);
        comparisonList()->setFocus();
        break;
    }
}

void StatementImportWizard::buttonImportClick()
{
    m_import->setFocus();
    // A failed check has already shown its message and the dialog stays open. Success only closes
    // it; nothing is appended to the account here.
    if (m_finalPage->checkImport(m_session.prompts()))
        accept();
}

int StatementImportWizard::ImportIntoAccount()
{
    // Declares that operations and lists may both change. The object must stay alive while
    // importInto works on it, and it ends when this method returns the number of rows appended.
    AccountEdit edit = m_session.edit(RecordChange::Operations | RecordChange::Lists);
    return m_finalPage->importInto(edit);
}

ImportListView *StatementImportWizard::comparisonList() const { return m_comparePage->list(); }

ImportListView *StatementImportWizard::finalList() const { return m_finalPage->list(); }

QMenu *StatementImportWizard::preparedPopup()
{
    // The first page has no list of its own and falls to the comparison page's menu.
    return CurrentPage() == WizardPage::Final ? m_finalPage->preparedPopup() : m_comparePage->preparedPopup();
}

void StatementImportWizard::buttonAideClick() { ShowHelp(m_session.prompts(), m_wizard.HelpContext()); }

QPlainTextEdit *StatementImportWizard::currentMemo() const
{
    // Goes by the format, not by the visible page, so the right memo is found from the later pages
    // too.
    return m_wizard.Format == ImportMode::QIF ? m_memoQif : m_memoOfx;
}
