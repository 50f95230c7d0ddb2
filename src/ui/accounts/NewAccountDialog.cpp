/*
 * Collects the data of a new account on three pages, checks it and hands it out as one
 * NewAccountFields value; the account file is not written here. The constructor makes the owner
 * and bank edits before the pages that lay them out, and the first showing fills in the defaults
 * and the saved groups. OK finishes the focused field, reports the faults of name, folder, date
 * and balance together, and lets the user overrule a wrong bank account number. The checked values
 * are kept in members, while fields() reads the others from the widgets. Closing saves the group
 * list, whatever the result.
 */
#include "ui/accounts/NewAccountDialog.h"

#include "ui/accounts/CurrencyCombo.h"
#include "model/FieldErrors.h"
#include "ui/widgets/DatePicker.h"
#include "storage/Settings.h"
#include "model/EntryRules.h"
#include "model/Dates.h"
#include "ui/widgets/DialogFields.h"
#include "ui/widgets/PanelWidgets.h"
#include "ui/widgets/DialogSound.h"
#include "ui/widgets/FieldButtons.h"
#include "ui/help/HelpViewer.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/ListBox.h"
#include "ui/widgets/AlignedEdit.h"
#include "ui/accounts/BackupDialog.h"
#include "ui/accounts/PagedDialogFrame.h"
#include "session/Workspace.h"
#include "model/UserPrompts.h"
#include "ui/widgets/CalculatorPopup.h"
#include "model/Utils.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The account's name: the characters a file name can't hold never get in,
// typed or pasted; the first letter is a capital and there is no leading blank.
class FileNameEdit : public AlignedEdit
{
public:
    using AlignedEdit::AlignedEdit;

protected:
    bool filtersKeys() const override { return true; }
    bool filterCharacter(QChar typed, QChar *result) const override
    {
        // Typed text replaces a selection, so its start is the position that counts. The filter
        // needs it because the first character has rules of its own.
        const int position = hasSelectedText() ? selectionStart() : cursorPosition();
        const KeyFilterResult r = filterFileNameKey(position, typed);
        *result = r.character;
        return r.accepted;
    }
    QString filterPastedText(const QString &pasted) const override
    {
        // Drops the reserved characters and the control characters (below 0x20, and 0x7F),
        // wherever the text is pasted.
        QString out;
        for (QChar c : pasted)
            if (!kFileNameReservedChars.contains(c) && c.unicode() >= 0x20 && c.unicode() != 0x7F)
                out.append(c);
        const int position = hasSelectedText() ? selectionStart() : cursorPosition();
        // Only a paste at the start has to meet the rules for the first letter: "  ahorro" pasted
        // there becomes "Ahorro", while pasted after other text it keeps its blanks and its small
        // letter. The blanks go first, so that the capital falls on the first letter that remains.
        if (position == 0) {
            while (!out.isEmpty() && out.front() == u' ')
                out.remove(0, 1);
            if (!out.isEmpty())
                out[0] = filterFileNameKey(0, out[0]).character;
        }
        return out;
    }
};

// The amounts of the dialog. The opening balance takes its sign from the "-"
// key, which adds or removes a leading minus; the two limits have none. A
// field left blank or with no amount holds "0,00".
class NewAmountEdit : public AlignedEdit
{
public:
    NewAmountEdit(UserPrompts &prompts, bool signedAmount, QWidget *parent = nullptr)
        : AlignedEdit(prompts, parent), m_signed(signedAmount)
    {
        setAmountField(false);
        // The sign comes from the "-" key (keyPressEvent), never from the filter.
        setAllowNegative(signedAmount);
        setMaxLength(15);
        // When an edit leaves something that can't become an amount, the whole field is emptied.
        // textEdited comes from the user's edits only, so neither clear() nor the setText calls of
        // this class run the handler again.
        connect(this, &QLineEdit::textEdited, this, [this](const QString &t) {
            if (!isAmountInProgress(t))
                clear();
        });
    }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        // The key works wherever the cursor stands: "-" typed after "12,50" gives "-12,50", and a
        // second press gives "12,50" again. The cursor then goes to the end with nothing selected.
        // In an unsigned field the key goes to the base class like any other.
        if (m_signed && e->text() == QLatin1String("-") && !isReadOnly()) {
            setText(toggleLeadingMinus(text()));
            end(false);
            e->accept();
            return;
        }
        AlignedEdit::keyPressEvent(e);
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        // The base class handles the exit first, and only then is amountRefused() asked. A refused
        // amount stays as it was typed, and a popup that takes the focus does not complete the
        // text, since the user is still in the field. The text is set only when it differs.
        AlignedEdit::focusOutEvent(e);
        if (e->reason() != Qt::PopupFocusReason && !amountRefused()) {
            const QString t = amountFieldTextOnExit(text());
            if (t != text())
                setText(t);
        }
    }

private:
    bool m_signed;
};

// Draws a small globe, so no image file is needed: a filled disc, a narrower ellipse for the
// meridians and a line for the equator, on a transparent 16 by 16 pixmap. A QPixmap needs the GUI
// application to exist, so this can't run during static initialisation.
QIcon webIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x2F, 0x6F, 0xB5), 1.3));
    p.setBrush(QColor(0xDD, 0xEB, 0xF7));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(5, 1.5, 6, 13));
    p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    return QIcon(pm);
}

// A page's heading: a larger bold title over a thin line.
void addHeading(QVBoxLayout *layout, const QString &text)
{
    auto *title = new QLabel(text);
    QFont f = title->font();
    f.setBold(true);
    // The size is relative to the label's own font, so the heading follows the application's font.
    f.setPointSizeF(f.pointSizeF() * 1.2);
    title->setFont(f);
    title->setStyleSheet(QStringLiteral("color: #2F6FB5;"));
    layout->addWidget(title);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    layout->addSpacing(6);
}

// A page: its heading over a grid of captions and fields (the rows
// `rowSpacing` apart); the caller adds the grid to `column` once filled.
struct HeadedPage
{
    QWidget *page;
    QVBoxLayout *column;
    QGridLayout *grid;
};

// The column belongs to the page from the start, but the grid has no parent until the caller adds
// it to the column. The widgets placed in the grid get the page as their parent at that moment,
// and the page gets its own when it is added to the stack.
HeadedPage headedPage(const QString &title, int rowSpacing)
{
    HeadedPage p;
    p.page = new QWidget;
    p.column = new QVBoxLayout(p.page);
    p.column->setContentsMargins(0, 0, 0, 0);
    addHeading(p.column, title);
    p.grid = new QGridLayout;
    p.grid->setHorizontalSpacing(10);
    p.grid->setVerticalSpacing(rowSpacing);
    // The spare width goes to the fields, not to the captions.
    p.grid->setColumnStretch(1, 1);
    return p;
}

// A field followed by its small buttons, kept at the left of its cell.
QWidget *withButtons(QWidget *field, std::initializer_list<QWidget *> buttons, bool stretch = true)
{
    // The layout makes the new widget the parent of the field and its buttons, so the caller only
    // places the widget returned.
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    h->addWidget(field);
    for (QWidget *b : buttons)
        h->addWidget(b);
    // Fields of a fixed width, such as the date, need the stretch to stay at the left. Without it
    // the field itself can grow with the page, as the folder, city and web site fields do.
    if (stretch)
        h->addStretch(1);
    return w;
}

} // namespace

// workspace.prompts must not be null: it is dereferenced here, before the body runs.
NewAccountDialog::NewAccountDialog(const Workspace &workspace, QWidget *parent)
    : QDialog(parent), m_dataPath(workspace.dataFolder), m_prompts(*workspace.prompts),
      m_systemCurrency(workspace.currencySymbol.trimmed())
{
    // Some systems name no currency: the program's own then.
    if (m_systemCurrency.isEmpty())
        m_systemCurrency = QStringLiteral("\u20AC");
    setObjectName(QStringLiteral("FormNew"));
    setWindowTitle(QStringLiteral("Crear una nueva cuenta"));
    setModal(true);

    // The entries must stand in the same order as the pages added below, because a row number of
    // the list is used directly as a page index.
    m_pageList = newPageList("ListNew", {QStringLiteral("General"), QStringLiteral("Personal"), QStringLiteral("Banco")},
                             30, workspace.options, QStringLiteral("QListWidget::item { padding-left: 4px; }"));

    m_pages = new QStackedWidget;
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // Has to come before the pages are built: the personal and bank pages put these edits into
    // their layouts and do not create them.
    createOwnerBankEdits(m_prompts, 0, 0);
    m_pages->addWidget(buildGeneralPage());
    m_pages->addWidget(buildPersonalPage());
    m_pages->addWidget(buildBankPage());
    const PagedDialogButtons buttons =
        layOutPagedDialog(this, m_pageList, m_pages, QStringLiteral("&Crear"), "Button2");
    m_okButton = buttons.ok;
    m_helpButton = buttons.help;
    m_cancelButton = buttons.cancel;

    connect(m_pageList, &QListWidget::currentRowChanged, this, &NewAccountDialog::syncPageToList);
    connect(m_okButton, &QPushButton::clicked, this, &NewAccountDialog::okClicked);
    connect(m_helpButton, &QPushButton::clicked, this, &NewAccountDialog::showHelp);
    // reject() ends in done() just as accept() does, so cancelling also saves the groups.
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &NewAccountDialog::showHelp);

    resize(700, 470);
}

// Makes the widgets of the first page and then lays them out in one grid. The texts set here are
// only the fixed defaults; the folder, the date, the currency and the groups are filled in by
// formShow.
QWidget *NewAccountDialog::buildGeneralPage()
{
    const auto [page, v, g] = headedPage(QStringLiteral("Datos sobre la cuenta a crear"), 8);

    m_nameEdit = new FileNameEdit(m_prompts);
    m_nameEdit->setObjectName(QStringLiteral("EditFilename"));
    m_nameEdit->setMaxLength(50);
    m_nameEdit->setText(QStringLiteral("Nueva cuenta"));

    m_folderEdit = new QLineEdit;
    m_folderEdit->setObjectName(QStringLiteral("EditDir"));
    showAsReadOnly(m_folderEdit);
    m_changeFolderButton = new QPushButton(QStringLiteral("Cambiar"));
    m_changeFolderButton->setObjectName(QStringLiteral("ButtonChangeDir"));
    connect(m_changeFolderButton, &QPushButton::clicked, this, &NewAccountDialog::changeFolder);

    m_creationDateEdit = new DateEdit(m_prompts);
    m_creationDateEdit->setObjectName(QStringLiteral("EditDate"));
    m_creationDateEdit->setFixedWidth(100);
    m_datePickerButton = createDatePickerButton(m_creationDateEdit);
    m_datePickerButton->setObjectName(QStringLiteral("Speed_D1"));

    m_openingBalanceEdit = new NewAmountEdit(m_prompts, true);
    m_openingBalanceEdit->setObjectName(QStringLiteral("EditMontant"));
    m_openingBalanceEdit->setContextMenuPolicy(Qt::PreventContextMenu);
    m_openingBalanceEdit->setText(QStringLiteral("0,00"));
    m_openingBalanceEdit->setFixedWidth(120);
    m_balanceCalculatorButton = createCalculatorButton(m_openingBalanceEdit, true);
    m_balanceCalculatorButton->setObjectName(QStringLiteral("SpeedB_Calc"));

    m_currencyCombo = newCurrencyCombo();
    // newCurrencyCombo blocks the menu of the line edit only; this does the same for the combo box
    // around it.
    m_currencyCombo->setContextMenuPolicy(Qt::PreventContextMenu);
    m_currencyCombo->setFixedWidth(80);
    m_defaultCurrencyButton = new QPushButton(QStringLiteral("Por defecto"));
    m_defaultCurrencyButton->setObjectName(QStringLiteral("ButtonDefaultMoney"));
    connect(m_defaultCurrencyButton, &QPushButton::clicked, this, &NewAccountDialog::useSystemCurrency);

    // The combo box deletes and adds groups in its own list; the dialog writes that list to the
    // group file when it closes.
    m_groupCombo = new GroupCombo(QStringLiteral("Eliminar este grupo"), m_prompts);

    m_overdraftEdit = new NewAmountEdit(m_prompts, false);
    m_overdraftEdit->setObjectName(QStringLiteral("EditDecouvertAutorise"));
    m_overdraftEdit->setText(QStringLiteral("0,00"));
    m_overdraftEdit->setFixedWidth(120);
    m_overdraftCalculatorButton = createCalculatorButton(m_overdraftEdit, false);
    m_overdraftCalculatorButton->setObjectName(QStringLiteral("SBMontantDecouvert"));

    m_maxAmountEdit = new NewAmountEdit(m_prompts, false);
    m_maxAmountEdit->setObjectName(QStringLiteral("EditMontantMax"));
    m_maxAmountEdit->setText(QStringLiteral("0,00"));
    m_maxAmountEdit->setFixedWidth(120);
    m_maxAmountCalculatorButton = createCalculatorButton(m_maxAmountEdit, false);
    m_maxAmountCalculatorButton->setObjectName(QStringLiteral("SBMontantMax"));

    // Each ++row starts a new line of the grid. The name and the folder take one line for the
    // caption and one for the field (rows 0 to 3), row 4 is an empty gap of at least 6 pixels, and
    // from row 5, the date, caption and field share a line: the caption moves on with ++row and
    // the field reuses `row`.
    int row = 0;
    g->addWidget(fieldLabel(QStringLiteral("Nombre de la cuenta a crear (sin extensión)"), m_nameEdit), row, 0, 1, 2);
    g->addWidget(m_nameEdit, ++row, 0, 1, 2);
    g->addWidget(fieldLabel(QStringLiteral("Guardar la cuenta en la carpeta "), m_folderEdit), ++row, 0, 1, 2);
    g->addWidget(withButtons(m_folderEdit, {m_changeFolderButton}, false), ++row, 0, 1, 2);
    g->setRowMinimumHeight(++row, 6);
    g->addWidget(fieldLabel(QStringLiteral("Fecha de creación"), m_creationDateEdit), ++row, 0);
    g->addWidget(withButtons(m_creationDateEdit, {m_datePickerButton}), row, 1);
    g->addWidget(fieldLabel(QStringLiteral("Saldo inicial"), m_openingBalanceEdit), ++row, 0);
    g->addWidget(withButtons(m_openingBalanceEdit, {m_balanceCalculatorButton}), row, 1);
    g->addWidget(fieldLabel(QStringLiteral("Símbolo monetario para esta cuenta"), m_currencyCombo), ++row, 0);
    g->addWidget(withButtons(m_currencyCombo, {m_defaultCurrencyButton}), row, 1);
    g->addWidget(fieldLabel(QStringLiteral("Esta cuenta pertenece al grupo"), m_groupCombo), ++row, 0);
    g->addWidget(withButtons(m_groupCombo, {}), row, 1);
    g->addWidget(fieldLabel(QStringLiteral("Importe de descubierto autorizado"), m_overdraftEdit), ++row, 0);
    g->addWidget(withButtons(m_overdraftEdit, {m_overdraftCalculatorButton}), row, 1);
    g->addWidget(fieldLabel(QStringLiteral("Importe máximo de la cuenta"), m_maxAmountEdit), ++row, 0);
    g->addWidget(withButtons(m_maxAmountEdit, {m_maxAmountCalculatorButton}), row, 1);
    v->addLayout(g);
    v->addStretch(1);
    return page;
}

QWidget *NewAccountDialog::buildPersonalPage()
{
    // v and g belong to the new page. g has to be added to v at the end, which also gives the
    // fields their parent.
    const auto [page, v, g] = headedPage(QStringLiteral("Datos personales"), 8);

    g->addWidget(fieldLabel(QStringLiteral("Apellido"), m_surnameEdit), 0, 0);
    g->addWidget(m_surnameEdit, 0, 1);
    g->addWidget(fieldLabel(QStringLiteral("Nombre"), m_firstNameEdit), 1, 0);
    g->addWidget(m_firstNameEdit, 1, 1);
    g->addWidget(fieldLabel(QStringLiteral("Dirección"), m_address1Edit), 2, 0);
    g->addWidget(m_address1Edit, 2, 1);
    // The second address line has no caption, as it continues the line above.
    g->addWidget(m_address2Edit, 3, 1);
    g->addWidget(fieldLabel(QStringLiteral("C.P. / Población"), m_postCodeEdit), 4, 0);
    // One caption serves both fields and is tied to the post code. Without the stretch, the city
    // can take the rest of the line.
    g->addWidget(withButtons(m_postCodeEdit, {m_cityEdit}, false), 4, 1);
    v->addLayout(g);
    v->addStretch(1);
    return page;
}

QWidget *NewAccountDialog::buildBankPage()
{
    const auto [page, v, g] = headedPage(QStringLiteral("Datos bancarios"), 6);

    m_bankSiteButton = FieldButtons::makeButton(webIcon(), QStringLiteral("Conexión a la web del banco"), page);
    m_bankSiteButton->setObjectName(QStringLiteral("SBSiteWebB"));
    connect(m_bankSiteButton, &QToolButton::clicked, this, &NewAccountDialog::bankSiteClicked);

    int row = 0;
    g->addWidget(fieldLabel(QStringLiteral("Banco"), m_bankEdit), row, 0);
    g->addWidget(m_bankEdit, row, 1);
    g->addWidget(fieldLabel(QStringLiteral("Dirección"), m_bankAddress1Edit), ++row, 0);
    g->addWidget(m_bankAddress1Edit, row, 1);
    g->addWidget(m_bankAddress2Edit, ++row, 1);
    g->addWidget(fieldLabel(QStringLiteral("C.P. / Población"), m_bankPostCodeEdit), ++row, 0);
    g->addWidget(withButtons(m_bankPostCodeEdit, {m_bankCityEdit}, false), row, 1);
    auto *phones = new QWidget;
    auto *ph = new QHBoxLayout(phones);
    ph->setContentsMargins(0, 0, 0, 0);
    // The equal stretch factors divide the spare width evenly between the phone and the fax.
    ph->addWidget(m_bankPhoneEdit, 1);
    ph->addSpacing(8);
    ph->addWidget(fieldLabel(QStringLiteral("Fax"), m_bankFaxEdit));
    ph->addWidget(m_bankFaxEdit, 1);
    g->addWidget(fieldLabel(QStringLiteral("Teléfono"), m_bankPhoneEdit), ++row, 0);
    g->addWidget(phones, row, 1);
    v->addLayout(g);

    auto *ccc = new QGroupBox(QStringLiteral("CCC"));
    ccc->setObjectName(QStringLiteral("GroupCCC"));
    auto *cg = new QGridLayout(ccc);
    cg->setHorizontalSpacing(8);
    cg->setVerticalSpacing(2);
    // The four parts of the account number in the order in which they are written. The table
    // copies the edit pointers, so createOwnerBankEdits must have run by now.
    const struct { const char16_t *label; AlignedEdit *edit; int width; } parts[] = {
        {u"Código Banco", m_bankCodeEdit, 70}, {u"Código oficina", m_branchCodeEdit, 70},
        {u"DC", m_controlDigitsEdit, 36}, {u"Nº de cuenta", m_accountNumberEdit, 130}};
    int column = 0;
    for (const auto &p : parts) {
        // Each part gets its caption in row 0 and its edit in row 1 of the same column.
        p.edit->setFixedWidth(p.width);
        p.edit->setAlignmentMode(Qt::AlignHCenter);
        cg->addWidget(fieldLabel(QString::fromUtf16(p.label), p.edit), 0, column);
        cg->addWidget(p.edit, 1, column);
        ++column;
    }
    // After the loop `column` is 4, an empty column that takes the spare width and so keeps the
    // four parts together at the left.
    cg->setColumnStretch(column, 1);
    v->addSpacing(4);
    v->addWidget(ccc);
    v->addSpacing(4);

    // The CCC box stands between the two groups of fields, so the ones below it need a grid of
    // their own.
    auto *g2 = new QGridLayout;
    g2->setHorizontalSpacing(10);
    g2->setVerticalSpacing(6);
    g2->setColumnStretch(1, 1);
    g2->addWidget(fieldLabel(QStringLiteral("IBAN"), m_ibanEdit), 0, 0);
    g2->addWidget(m_ibanEdit, 0, 1);
    g2->addWidget(fieldLabel(QStringLiteral("BIC/SWIFT"), m_bicEdit), 1, 0);
    m_bicEdit->setFixedWidth(160);
    g2->addWidget(withButtons(m_bicEdit, {}), 1, 1);
    g2->addWidget(fieldLabel(QStringLiteral("Sitio web"), m_bankSiteEdit), 2, 0);
    g2->addWidget(withButtons(m_bankSiteEdit, {m_bankSiteButton}, false), 2, 1);
    // Keep the labels of both grids in one column width.
    const int labelWidth = fontMetrics().horizontalAdvance(QStringLiteral("C.P. / Población")) + 12;
    g->setColumnMinimumWidth(0, labelWidth);
    g2->setColumnMinimumWidth(0, labelWidth);
    v->addLayout(g2);
    v->addStretch(1);
    return page;
}

// ---- Showing and closing ------------------------------------------------------------

void NewAccountDialog::showEvent(QShowEvent *e)
{
    // Show events also come when the window is shown again after being hidden or minimised. The
    // flag keeps formShow to the first one, so that the defaults don't overwrite what the user has
    // typed; formClose reads it too.
    QDialog::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        formShow();
    }
}

void NewAccountDialog::formShow()
{
    // Today's date is written with Dates::format, and the same field is parsed by
    // creationDateFromText on OK.
    m_creationDateEdit->setText(Dates::format(Dates::today()));
    m_folderEdit->setText(m_dataPath);
    // setEditText skips the validator, but the field's limit still cuts a longer symbol to 4
    // characters.
    m_currencyCombo->setEditText(m_systemCurrency);
    m_pageList->setCurrentRow(0);
    m_pages->setCurrentIndex(0);
    // The result is kept as a whole, because formClose passes it back to saveGroupFile together
    // with the new names.
    m_groupFile = readGroupFile(groupFilePath(m_dataPath));
    m_groupCombo->clear();
    m_groupCombo->addItems(m_groupFile.names);
    // Adding entries makes the first one current. With no entry selected, the default group below
    // is plain text: it joins the list only when the field is left, though fields() returns it in
    // either case.
    m_groupCombo->setCurrentIndex(-1);
    m_groupCombo->setEditText(QStringLiteral("Cuentas corrientes"));
    playDialogSound(this);
    // The proposed name is selected, so the first key typed replaces it.
    m_nameEdit->setFocus(Qt::OtherFocusReason);
    m_nameEdit->selectAll();
}

// accept(), reject() and the window's close button all end here, so the groups are saved after a
// cancel as well. The flag is set before formClose is called, which keeps the saving to one time
// even if done() is called again.
void NewAccountDialog::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        formClose();
    }
    QDialog::done(result);
}

// Without a first showing the group file was never read and the combo box is empty, so saving then
// would hand over an empty list; hence the check of m_shown.
void NewAccountDialog::formClose()
{
    // A group file that could not be read stays as it was; a failed write is
    // no reason to keep the dialog open.
    if (m_shown)
        saveGroupFile(m_groupFile, groupNames());
}

QStringList NewAccountDialog::groupNames() const { return m_groupCombo->names(); }

// ---- The list and its pages ------------------------------------------------------------

void NewAccountDialog::syncPageToList()
{
    // The list reports row -1 when nothing is selected; the page shown then stays.
    const int row = m_pageList->currentRow();
    if (row >= 0 && row < m_pages->count())
        m_pages->setCurrentIndex(row);
}

void NewAccountDialog::syncListToPage()
{
    // Changing the row calls syncPageToList through the signal, which sets the page that is
    // already shown, so the two methods don't chase each other.
    const int page = m_pages->currentIndex();
    if (m_pageList->currentRow() != page)
        m_pageList->setCurrentRow(page);
}

void NewAccountDialog::showPageOf(QWidget *field)
{
    // A field usually sits deeper than the page itself, for example inside a withButtons wrapper,
    // so the search asks for an ancestor and not for the parent. A widget that is on no page
    // changes nothing.
    for (int i = 0; i < m_pages->count(); ++i) {
        if (m_pages->widget(i)->isAncestorOf(field)) {
            m_pages->setCurrentIndex(i);
            syncListToPage();
            return;
        }
    }
}

// ---- Buttons ------------------------------------------------------------------------

void NewAccountDialog::changeFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Seleccionar una carpeta de trabajo"),
                                                             m_folderEdit->text());
    // The folder dialog returns an empty string when it is cancelled, and the folder shown is then
    // kept.
    if (!folder.isEmpty())
        m_folderEdit->setText(QDir::cleanPath(folder));
}

void NewAccountDialog::useSystemCurrency() { m_currencyCombo->setEditText(m_systemCurrency); }

void NewAccountDialog::showHelp() { ShowHelp(m_prompts, HelpContext::NewAccount); }

void NewAccountDialog::bankSiteClicked()
{ openBankSite(m_prompts); }

// ---- OK ------------------------------------------------------------------------------

void NewAccountDialog::leaveFocusedField()
{
    // OK can be triggered from the keyboard while the cursor stays in a field, and that field's
    // focus-out handling has not run then. This does the same work for the one that has the focus:
    // a typed group joins the list, and a blank amount becomes "0,00".
    QWidget *focus = focusWidget();
    if (focus && (focus == m_groupCombo || focus == m_groupCombo->lineEdit()))
        m_groupCombo->addTypedGroup();
    for (AlignedEdit *amount : {m_openingBalanceEdit, m_overdraftEdit, m_maxAmountEdit}) {
        if (focus != amount)
            continue;
        const QString t = amountFieldTextOnExit(amount->text());
        if (t != amount->text())
            amount->setText(t);
    }
}

void NewAccountDialog::okClicked()
{
    // Must come first, since the checks below read the text that this may complete.
    leaveFocusedField();
    FieldErrors errors;

    const QString name = m_nameEdit->text().trimmed();
    // Cleared so that a refused name does not leave the path of an earlier click behind.
    m_filePath.clear();
    const AccountNameFault fault = checkAccountName(name);
    if (fault != AccountNameFault::None) {
        errors.addError(accountNameFaultMessage(fault), m_nameEdit);
    } else {
        const QString folder = m_folderEdit->text();
        // The folder is looked at only once the name has passed, because the path needs both. It
        // may have been removed since it was shown. The fault is tied to the button, as the folder
        // field itself is read-only.
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
            errors.addError(QStringLiteral("La carpeta %1 no existe").arg(folder), m_changeFolderButton);
        } else {
            m_filePath = newAccountFilePath(folder, name);
            // Holds the account file that stands in the way, for use in the message; empty means
            // that the name is free.
            const QString clash = clashingAccountFile(folder, name);
            if (!clash.isEmpty())
                errors.addError(accountExistsMessage(clash), m_nameEdit);
        }
    }

    m_creationDate = m_creationDateEdit->text().trimmed();
    if (m_creationDate.isEmpty()) {
        errors.addError(QStringLiteral("La fecha de creación no ha sido introducida"), m_creationDateEdit);
    } else if (const auto date = creationDateFromText(m_creationDate)) {
        // The date is kept in the form that creationDateFromText returns, and the field is
        // rewritten to show the same text, even if another check then stops the dialog from
        // closing.
        m_creationDate = *date;
        if (m_creationDateEdit->text() != m_creationDate)
            m_creationDateEdit->setText(m_creationDate);
    } else {
        errors.addError(QStringLiteral("La fecha de creación no es válida"), m_creationDateEdit);
    }

    // The leading :: picks the free function at global scope. When the text is refused,
    // m_openingBalance keeps its previous value and the fault added here keeps the dialog open.
    const auto balance = ::initialBalanceText(m_openingBalanceEdit->text());
    if (balance)
        m_openingBalance = *balance;
    else
        errors.addError(QStringLiteral("El saldo inicial no es válido"), m_openingBalanceEdit);

    if (!errors.isEmpty()) {
        // The faulty field may be on a hidden page, where it could not take the focus, so the
        // callback brings its page to the front.
        errors.ShowErrors(m_prompts, QStringLiteral("Esta cuenta no puede crearse"), [this](QWidget *w) { showPageOf(w); });
        return;
    }

    // Asked only when the other checks have passed, and only as a warning: OK creates the account
    // with the number as it is. Mind the order of the arguments: the account number comes before
    // the control digits, unlike on the page.
    if (!checkBankAccountKey(m_bankCodeEdit->text().trimmed(), m_branchCodeEdit->text().trimmed(),
                             m_accountNumberEdit->text().trimmed(), m_controlDigitsEdit->text().trimmed())) {
        if (m_prompts.showMessage(QStringLiteral("Atención, el número CCC no es válido."), mtWarning, mbOK | mbCancel)
            != mrOk) {
            // The page has to be shown before the field can take the focus.
            showPageOf(m_bankCodeEdit);
            m_bankCodeEdit->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    accept();
}

// The path, the date and the opening balance are the values that okClicked checked and stored; the
// rest is read from the widgets now. Call it after the dialog was accepted and before it is
// destroyed.
NewAccountFields NewAccountDialog::fields() const
{
    NewAccountFields f;
    f.FilePath = m_filePath;
    f.CreationDate = m_creationDate;
    f.InitialBalance = m_openingBalance;
    f.Currency = m_currencyCombo->currentText();
    f.Group = m_groupCombo->currentText().trimmed();
    // okClicked does not check the two limits, so they get their exit form here too: a field with
    // no amount gives "0,00".
    f.AllowedOverdraft = amountFieldTextOnExit(m_overdraftEdit->text());
    f.MaxAmount = amountFieldTextOnExit(m_maxAmountEdit->text());
    // Assigning through a reference to the base part replaces only the owner and bank fields and
    // leaves the values set above as they are.
    static_cast<OwnerBankFields &>(f) = ownerBankFields();
    return f;
}
