/*
 * Walks the user from a delimited text file to rows ready for the account: pick the file and map
 * its columns, compare the rows with the account, then check the final list. The text is cut into
 * a grid held in m_grid, which the preview table shows through a model that only points at it, so
 * the model is detached whenever the grid is replaced. Next on the first page turns the grid and
 * the chosen parameters into the rows of m_import, which the comparison and final pages then work
 * on. Changes of delimiter and parameter files cut the text again and then put the mapping back,
 * in that order. Accepting the dialog writes nothing to the account; ImportIntoAccount() is a
 * separate step.
 */
#include "ui/importing/CsvImportWizard.h"

#include "model/Account.h"
#include "session/AccountSession.h"
#include "ui/help/HelpViewer.h"
#include "ui/importing/ImportLists.h"
#include "model/RecordGridModel.h"
#include "ui/importing/StatementComparisonPage.h"
#include "importing/StatementDates.h"
#include "ui/importing/StatementFinalPage.h"
#include "importing/TextDecoding.h"
#include "model/ProgressScope.h"
#include "model/UserPrompts.h"
#include "session/Workspace.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <array>

// The rows shown of the file: the first kShownRows (the mapping and the first
// line need no more); "&Siguiente >>" reads every row of the grid.
constexpr int kShownRows = 10000;

// The file as read: one row per line, the column numbers as the header. The
// cells of the rows on screen are cut from the grid's text when asked for and
// kept for a while (a view asks for a row's cells one after the other).
class CsvGridModel : public QAbstractTableModel
{
public:
    explicit CsvGridModel(QObject *parent) : QAbstractTableModel(parent) {}
    // Keeps only the pointer, so the grid must outlive its use here. Callers pass null before they
    // replace the grid's contents and set it again afterwards; the reset then makes the view ask
    // for the new row and column counts.
    void setGrid(const CsvGrid *grid)
    {
        beginResetModel();
        m_grid = grid;
        // The slots are recognised by row number alone, so without this row 0 of a new file would
        // show the cells of row 0 of the old one.
        for (Cached &c : m_cache)
            c = Cached();
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A table has no child rows, hence 0 below a valid parent. With a grid of 25000 rows this
        // returns 10000; with 300 rows it returns 300.
        return parent.isValid() || !m_grid ? 0 : std::min(m_grid->rowCount(), kShownRows);
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() || !m_grid ? 0 : m_grid->columns;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !m_grid || !index.isValid())
            return {};
        // Each row has one possible slot, its number modulo 128: rows 2 and 130 both use slot 2
        // and push each other out, while up to 128 consecutive rows fit together without a clash.
        Cached &c = m_cache[size_t(index.row()) % m_cache.size()];
        // An empty slot holds row -1, which no valid index has, so the first request for a row
        // cuts its cells.
        if (c.row != index.row()) {
            c.row = index.row();
            c.cells = m_grid->row(index.row());
            // A quoted field may hold megabytes: the view lays out what it is given.
            for (QString &cell : c.cells)
                if (cell.size() > kMaxCellTextLength)
                    cell = cappedCellText(cell);
        }
        // A line may have fewer cells than the grid has columns; value() then gives an empty
        // string instead of reading past the end.
        return c.cells.value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (role == Qt::DisplayRole)
            return QString::number(o == Qt::Horizontal ? section : section + 1);
        return QAbstractTableModel::headerData(section, o, role);
    }

private:
    struct Cached
    {
        int row = -1;
        QStringList cells;
    };
    // Not owned: it points at the wizard's m_grid, or is null while that grid is being replaced.
    const CsvGrid *m_grid = nullptr;
    // Mutable because data() is const and still has to fill the slots.
    mutable std::array<Cached, 128> m_cache;
};

namespace {

// Where a file dialog opens: the configured folder, or the home folder when none is set.
QString startFolder(const QString &folder) { return folder.isEmpty() ? QDir::homePath() : folder; }

} // namespace

CsvImportWizard::CsvImportWizard(AccountSession &session, const Workspace &workspace, RegisterNavigator &navigator,
                                 QWidget *parent)
    : QDialog(parent), m_session(session), m_workspace(workspace), m_settings(workspace.settings)
{
    setObjectName(QStringLiteral("FormImportCSV"));
    setWindowTitle(QStringLiteral("Importar un archivo delimitado (CSV o Texto)"));
    // Read here and written back by done(), so the comparison criteria carry over from one use of
    // the dialog to the next.
    m_import.Criteria.load(m_settings);

    // ---- First page: the file and the mapping.
    auto *first = new QWidget;
    auto *open = new QPushButton(QStringLiteral("Haga clic aquí para elegir el archivo a importar"));
    open->setObjectName(QStringLiteral("SC_LabelOpen"));
    open->setFlat(true);
    open->setStyleSheet(QStringLiteral("color: #1F5FA8; text-decoration: underline; text-align: left;"));
    open->setCursor(Qt::PointingHandCursor);
    connect(open, &QPushButton::clicked, this, &CsvImportWizard::chooseFile);
    m_fileLabel = new QLabel;
    m_fileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_gridModel = new CsvGridModel(this);
    m_gridView = new QTableView;
    m_gridView->setObjectName(QStringLiteral("GridFile"));
    m_gridView->setModel(m_gridModel);
    m_gridView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_gridView->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_gridView->horizontalHeader()->setDefaultSectionSize(110);

    m_mapping = new QTableWidget(kCsvFieldCount, 2);
    m_mapping->setObjectName(QStringLiteral("GridAssocier"));
    m_mapping->setHorizontalHeaderLabels({QStringLiteral("Campos"), QStringLiteral("Columna")});
    m_mapping->verticalHeader()->hide();
    m_mapping->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_mapping->setSelectionMode(QAbstractItemView::NoSelection);
    // Row i, combo i and entry i of the parameters' columns all stand for the same field;
    // parameters() and setParameters() rely on this order.
    for (int i = 0; i < kCsvFieldCount; ++i) {
        m_mapping->setItem(i, 0, new QTableWidgetItem(csvFieldLabels()[i]));
        auto *combo = new QComboBox;
        combo->setObjectName(QStringLiteral("ComboColonne") + QString::number(i));
        m_mapping->setCellWidget(i, 1, combo);
        m_columnCombos.append(combo);
    }
    m_mapping->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_mapping->horizontalHeader()->setStretchLastSection(true);
    m_mapping->verticalHeader()->setDefaultSectionSize(m_columnCombos.first()->sizeHint().height() + 2);
    m_mapping->setFixedWidth(260);
    // The header, one row per field and a few pixels for the frame, so that the whole mapping is
    // visible without scrolling.
    m_mapping->setFixedHeight(m_mapping->horizontalHeader()->sizeHint().height()
                              + kCsvFieldCount * m_mapping->verticalHeader()->defaultSectionSize() + 4);

    m_delimiter = new QComboBox;
    m_delimiter->setObjectName(QStringLiteral("ComboDelimiteur"));
    m_delimiter->addItems(csvDelimiterNames());
    m_delimiter->setCurrentIndex(1);
    // activated fires only when the user picks an entry, not on setCurrentIndex(). The code that
    // sets the delimiter itself therefore does not start a second cut of the text through
    // delimiterChanged().
    connect(m_delimiter, &QComboBox::activated, this, &CsvImportWizard::delimiterChanged);
    m_firstLine = new QSpinBox;
    m_firstLine->setObjectName(QStringLiteral("SpinLine"));
    // setValue() clamps to this range, so a first line from a parameter file that lies outside it
    // becomes the nearest limit.
    m_firstLine->setRange(1, kCsvMaxFirstLine);
    m_dateFormat = new QComboBox;
    m_dateFormat->setObjectName(QStringLiteral("ComboFormatDateCSV"));
    m_dateFormat->addItems(csvDateFormatNames());

    auto *loadParams = new QPushButton(QStringLiteral("Cargar parámetros de importación"));
    loadParams->setObjectName(QStringLiteral("ButtonLoadParam"));
    connect(loadParams, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Cargar los parámetros de importación"),
                                                          startFolder(m_workspace.dataFolder),
                                                          QStringLiteral("Archivos de importación (*.imp)"));
        if (!path.isEmpty())
            loadParameterFile(path);
    });
    auto *saveParams = new QPushButton(QStringLiteral("Guardar los parámetros de importación"));
    saveParams->setObjectName(QStringLiteral("ButtonSaveParam"));
    connect(saveParams, &QPushButton::clicked, this, [this] {
        QFileDialog dialog(this, QStringLiteral("Guardar los parámetros de importación"),
                           startFolder(m_workspace.dataFolder), QStringLiteral("Archivos de importación (*.imp)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("imp"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        const QString path = dialog.selectedFiles().first();
        // A text returned here is the reason why the target is refused: it is shown and nothing is
        // written. The check has to come before saveParameterFile(), which does not make it.
        if (const QString fault = protectedTargetFault(path, m_workspace.protectedPlaces()); !fault.isEmpty()) {
            m_session.prompts().showMessage(fault, mtError, mbOK);
            return;
        }
        saveParameterFile(path);
    });

    auto *options = new QFormLayout;
    options->addRow(QStringLiteral("Delimitador"), m_delimiter);
    options->addRow(QStringLiteral("Empezar la importación en la línea :"), m_firstLine);
    options->addRow(QStringLiteral("Formato de las fechas"), m_dateFormat);

    auto *side = new QVBoxLayout;
    side->addWidget(m_mapping);
    side->addLayout(options);
    side->addWidget(loadParams);
    side->addWidget(saveParams);
    side->addStretch(1);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(open);
    fileRow->addWidget(m_fileLabel, 1);
    auto *body = new QHBoxLayout;
    body->addWidget(m_gridView, 1);
    body->addLayout(side);
    auto *firstLayout = new QVBoxLayout(first);
    firstLayout->setContentsMargins(0, 0, 0, 0);
    firstLayout->addLayout(fileRow);
    firstLayout->addLayout(body, 1);

    // ---- The comparison and final pages, those of the QIF and OFX wizard.
    const StatementPageOptions pageOptions = StatementPageOptions::forMode(ImportMode::CSV);
    // Both pages work on the wizard's own m_import. They are not told by it when its rows change,
    // so each setRows() in this class is followed by rowsReplaced() on both.
    m_comparePage = new StatementComparisonPage(m_import, m_session.account(), pageOptions);
    m_comparePage->setObjectName(QStringLiteral("Tab2"));
    m_finalPage = new StatementFinalPage(m_import, &navigator, pageOptions);
    m_finalPage->setObjectName(QStringLiteral("TabFinal"));
    first->setObjectName(QStringLiteral("Tab1"));

    m_pages = new QStackedWidget;
    // The first page must stay at index 0, since setPage() selects it by number and the other two
    // by pointer.
    m_pages->addWidget(first);
    m_pages->addWidget(m_comparePage);
    m_pages->addWidget(m_finalPage);

    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("LabelMessage"));
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: #A00000"));
    m_records = new QLabel;
    m_records->setObjectName(QStringLiteral("LabelRecord"));
    QFont bold = m_records->font();
    bold.setBold(true);
    m_records->setFont(bold);

    auto *help = statementPageButton(QStringLiteral("A&yuda"), "ButtonHelp");
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(m_session.prompts(), 407); });
    // The action belongs to the dialog rather than to a button, so that the platform's help key
    // works whichever control has the focus.
    auto *helpAction = new QAction(this);
    helpAction->setShortcut(QKeySequence::HelpContents);
    connect(helpAction, &QAction::triggered, this, [this] { ShowHelp(m_session.prompts(), 407); });
    addAction(helpAction);
    m_back = statementPageButton(QStringLiteral("<< &Anterior"), "ButtonPrevious");
    connect(m_back, &QPushButton::clicked, this, &CsvImportWizard::goBack);
    m_next = statementPageButton(QStringLiteral("&Siguiente >>"), "ButtonNext");
    connect(m_next, &QPushButton::clicked, this, &CsvImportWizard::goNext);
    m_importButton = statementPageButton(QStringLiteral("&Importar a la cuenta"), "ButtonImport");
    connect(m_importButton, &QPushButton::clicked, this, &CsvImportWizard::finish);
    auto *cancel = statementPageButton(QStringLiteral("&Cancelar"), "ButtonCancel");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_records);
    buttons->addStretch(1);
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addWidget(m_importButton);
    buttons->addSpacing(12);
    buttons->addWidget(cancel);
    buttons->addWidget(help);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_message);
    layout->addLayout(buttons);
    resize(1060, 640);
    // With no file yet each list gets only its blank entry. setPage() comes last because it sets
    // the state of buttons and labels that must already exist.
    refreshColumnChoices();
    setPage(WizardPage::First);
}

CsvImportWizard::~CsvImportWizard() = default;

// Rebuilds the column lists from the current grid, keeping a choice only if its column still
// exists. For 3 columns the entries are blank, 0, 1 and 2; a list that stood on 5 falls back to
// blank. Callers that want such a choice kept must call setParameters() afterwards.
void CsvImportWizard::refreshColumnChoices()
{
    QStringList items{QString()};
    for (int c = 0; c < m_grid.columns; ++c)
        items.append(QString::number(c));
    for (QComboBox *combo : m_columnCombos) {
        // Remembered as text, because clear() loses the selection and the same index may stand for
        // another column once the list is rebuilt.
        const QString current = combo->currentText();
        combo->clear();
        combo->addItems(items);
        const int index = combo->findText(current);
        combo->setCurrentIndex(index < 0 ? 0 : index);
    }
}

void CsvImportWizard::chooseFile()
{
    QFileDialog dialog(this, QStringLiteral("Abrir un archivo delimitado CSV"),
                       startFolder(m_workspace.options.StatementFolder),
                       QStringLiteral("Archivos delimitados (*.csv *.txt);;Todos los archivos (*)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        loadCSVFile(dialog.selectedFiles().first());
}

void CsvImportWizard::loadCSVFile(const QString &path)
{
    // Another file starts afresh: no mapping, the first line 1, the lists
    // emptied. A change of delimiter or a parameter file puts theirs back.
    m_source = path;
    m_fileLabel->setText(QDir::toNativeSeparators(path));
    m_message->clear();
    for (QComboBox *combo : m_columnCombos)
        combo->setCurrentIndex(0);
    m_firstLine->setValue(1);
    // The rows of the previous file go at once, so that the later pages do not keep them if the
    // new file cannot be read.
    m_import.setRows({});
    m_comparePage->rowsReplaced();
    m_finalPage->rowsReplaced();
    // The view must let go of m_grid before it is assigned below; the progress display may run
    // while the new grid is being built.
    m_gridModel->setGrid(nullptr);
    const LoadedStatement loaded = loadStatementFile(path, StatementFileKind::Text);
    if (!loaded.ok) {
        // An empty grid takes the place of the old one, so the preview shows no rows and the
        // mapping lists offer only the blank entry beside the error text.
        m_grid = CsvGrid();
        m_message->setText(loaded.error);
    } else {
        // Lives until the end of this block, so the progress display covers the cutting of the
        // text. It is asked for only from kProgressShownFromChars characters up.
        ProgressScope shown(m_session.prompts(), loaded.decoded.text.size() >= kProgressShownFromChars,
                            QStringLiteral("Lectura del archivo en curso ..."), QStringLiteral("Archivo leído :"));
        m_grid = CsvGrid(loaded.decoded.text, csvDelimiter(m_delimiter->currentIndex()), shown.reporter());
        showGridWarnings();
    }
    m_gridModel->setGrid(&m_grid);
    refreshColumnChoices();
}

// Cuts the text already held in m_grid with the delimiter now selected; the file is not read from
// disk again. The rebuilt lists lose any mapped column that the new cut does not have, which is
// why each caller sets the mapping again afterwards.
void CsvImportWizard::splitAgain()
{
    m_gridModel->setGrid(nullptr);
    {
        ProgressScope shown(m_session.prompts(), m_grid.text().size() >= kProgressShownFromChars,
                            QStringLiteral("Lectura del archivo en curso ..."), QStringLiteral("Archivo leído :"));
        // The new grid is fully built from the old one's text before the assignment replaces the
        // old one.
        m_grid = CsvGrid(m_grid.text(), csvDelimiter(m_delimiter->currentIndex()), shown.reporter());
    }
    showGridWarnings();
    m_gridModel->setGrid(&m_grid);
    refreshColumnChoices();
}

// Replaces the message line with the grid's warnings, one per line, and clears it when there are
// none. The note on the row limit counts the rows of the grid, not those of the model, which stop
// at kShownRows.
void CsvImportWizard::showGridWarnings()
{
    QStringList lines = m_grid.warnings;
    if (m_grid.rowCount() > kShownRows)
        lines.append(QStringLiteral("El archivo tiene %1 líneas: se muestran las %2 primeras y se importan todas.")
                         .arg(m_grid.rowCount())
                         .arg(kShownRows));
    m_message->setText(lines.join(QLatin1Char('\n')));
}

// Gathers the choices of the first page. The column is taken from the entry's text, not its index:
// index 0 is the blank entry, and setParameters() may have appended a column out of sequence. With
// 3 columns and an added 7, the 7 sits at index 4 but still gives column 7.
CsvImportParameters CsvImportWizard::parameters() const
{
    CsvImportParameters p;
    p.delimiter = m_delimiter->currentIndex();
    p.dateFormat = m_dateFormat->currentIndex();
    p.firstLine = m_firstLine->value();
    for (int i = 0; i < kCsvFieldCount; ++i) {
        bool ok = false;
        const int c = m_columnCombos[i]->currentText().toInt(&ok);
        // The blank entry is no number, so the conversion fails and the field is stored as -1,
        // unmapped.
        p.columns[i] = ok ? c : -1;
    }
    return p;
}

// Puts the given choices on the first page. The delimiter comes first, as cutting the text again
// rebuilds the column lists; a mapping set before that could be lost.
void CsvImportWizard::setParameters(const CsvImportParameters &p)
{
    // Compared before the list is changed, otherwise the two would always be equal and the text
    // would keep its old cut.
    const bool reread = p.delimiter != m_delimiter->currentIndex();
    m_delimiter->setCurrentIndex(p.delimiter);
    m_dateFormat->setCurrentIndex(p.dateFormat);
    if (reread && !m_source.isEmpty())
        splitAgain();
    // A mapped column beyond the file's columns is still offered, so that
    // loading the parameters before the file keeps them.
    for (int i = 0; i < kCsvFieldCount; ++i) {
        QComboBox *combo = m_columnCombos[i];
        if (p.columns[i] < 0) {
            combo->setCurrentIndex(0);
            continue;
        }
        const QString text = QString::number(p.columns[i]);
        if (combo->findText(text) < 0)
            combo->addItem(text);
        combo->setCurrentIndex(combo->findText(text));
    }
    m_firstLine->setValue(p.firstLine);
}

// The list already shows the new delimiter when this runs, so the parameters taken here contain
// it. setParameters() then sees no difference and does not cut the text a second time; it only
// restores the mapping, including columns that the new cut lacks.
void CsvImportWizard::delimiterChanged()
{
    const CsvImportParameters kept = parameters();
    if (!m_source.isEmpty())
        splitAgain();
    setParameters(kept);
}

// Applies a saved set of choices. If the file cannot be loaded the error is shown, false is
// returned and the page stays as it was.
bool CsvImportWizard::loadParameterFile(const QString &path)
{
    QString error;
    const auto p = loadImportParameters(path, &error);
    if (!p) {
        m_session.prompts().messageDialog(error, mtError, mbOK);
        return false;
    }
    const CsvImportParameters loaded = *p;
    if (!m_source.isEmpty()) {
        // Selecting the delimiter before the cut means that setParameters() below finds it
        // unchanged, so the text is cut once and the mapping is set on the lists that result.
        m_delimiter->setCurrentIndex(loaded.delimiter);
        splitAgain();
    }
    setParameters(loaded);
    return true;
}

// Writes the choices as they stand on the page, whether or not a statement is open. A failure is
// shown here, so the caller needs only the result.
bool CsvImportWizard::saveParameterFile(const QString &path)
{
    QString error;
    if (!saveImportParameters(path, parameters(), &error)) {
        m_session.prompts().messageDialog(error, mtError, mbOK);
        return false;
    }
    return true;
}

// Turns the grid into the rows of m_import and compares them with the account. True means that the
// comparison page can be shown; on false the user has already been told why, m_import is empty and
// the first page should stay.
bool CsvImportWizard::buildImportList()
{
    int used = 1;
    const CsvImportParameters p = parameters();
    StatementReadResult result;
    {
        ProgressScope shown(m_session.prompts(), m_grid.text().size() >= kProgressShownFromChars,
                            QStringLiteral("Lectura de los movimientos en curso ..."),
                            QStringLiteral("Líneas leídas :"));
        result = readCsvRows(m_grid, p, &used, shown.reporter());
    }
    // readCsvRows() reports through this value the line it started from, and the box shows it even
    // when the reading failed.
    m_firstLine->setValue(used);
    if (!result.ok) {
        // Rows from an earlier successful reading must not remain behind a failed one.
        m_import.setRows({});
        m_comparePage->rowsReplaced();
        m_finalPage->rowsReplaced();
        // Without a date column there are no dates to examine, and too many rows has nothing to do
        // with their format, so both end here without the hint below. The missing column is only a
        // warning, as the user just has to map it.
        if (p.columns[CsvDate] < 0 || result.tooManyRows) {
            m_session.prompts().messageDialog(result.error, result.tooManyRows ? mtError : mtWarning, mbOK);
            return false;
        }
        // When the dates are all of another format of the list, say which.
        QString text = result.error;
        QStringList dates;
        for (CsvGrid::Reader rows(m_grid, used - 1); rows.next();) {
            // A line too short to have the date column gives an empty string, which is left out of
            // the guess.
            const QString d = rows.cells().value(p.columns[CsvDate]);
            if (!d.isEmpty())
                dates.append(d);
        }
        const int guessed = guessDateFormat(dates, p.dateFormat);
        // The hint is added only for a different format that the list really offers. It names the
        // format but does not select it; the user makes the change and presses Next again.
        if (guessed != p.dateFormat && guessed >= 0 && guessed < m_dateFormat->count())
            text += QStringLiteral("\n\nLas fechas del archivo se leen con el formato \"%1\".")
                        .arg(m_dateFormat->itemText(guessed));
        m_session.prompts().messageDialog(text, mtError, mbOK);
        return false;
    }
    // Counted before the next line moves the rows away.
    const int read = int(result.rows.size());
    m_import.setRows(std::move(result.rows)); // handed over, not shared: the comparison would copy them
    // The pages are refreshed only after this, so that they show the rows with the outcome of the
    // comparison.
    m_import.compareWithAccount(m_session.account().Operations);
    m_comparePage->rowsReplaced();
    m_finalPage->rowsReplaced();
    m_records->setText(m_import.recordCountText(read, StatementImport::CountContext::AfterReading));
    m_message->setText(result.warnings.join(QLatin1Char('\n')));
    return true;
}

// Derived from the stack itself, so there is no separate page variable to keep in step.
WizardPage CsvImportWizard::currentPage() const
{
    QWidget *w = m_pages->currentWidget();
    if (w == m_comparePage)
        return WizardPage::Compare;
    if (w == m_finalPage)
        return WizardPage::Final;
    return WizardPage::First;
}

// Shows a page and sets the buttons to match. It does not prepare the page's contents: goNext()
// and goBack() do that.
void CsvImportWizard::setPage(WizardPage page)
{
    switch (page) {
    case WizardPage::First: m_pages->setCurrentIndex(0); break;
    case WizardPage::Compare: m_pages->setCurrentWidget(m_comparePage); break;
    case WizardPage::Final: m_pages->setCurrentWidget(m_finalPage); break;
    }
    const WizardButtons b = wizardButtonsFor(page);
    m_next->setEnabled(b.nextEnabled);
    m_back->setEnabled(b.previousEnabled);
    m_importButton->setVisible(b.importVisible);
    m_records->setVisible(b.recordLabelVisible);
    // The default button, the one Enter presses, follows the page: Next where it is enabled,
    // Import where it is visible.
    m_next->setDefault(b.nextEnabled);
    m_importButton->setDefault(b.importVisible);
}

// Moves forward only if the current page's work succeeds; otherwise the page stays. Leaving the
// first page reads the grid afresh each time, so changes to the mapping made after going back take
// effect, and the rows compared earlier are replaced.
void CsvImportWizard::goNext()
{
    switch (currentPage()) {
    case WizardPage::First:
        if (!buildImportList())
            return;
        setPage(WizardPage::Compare);
        comparisonList()->setFocus();
        break;
    case WizardPage::Compare:
        // Fills FinalRows from the comparison, or returns false to keep the user there. The final
        // page is told afterwards, as it would otherwise still list the earlier rows.
        if (!m_import.nextFromComparison(m_session.prompts()))
            return;
        m_finalPage->rowsReplaced();
        m_records->setText(
            m_import.recordCountText(int(m_import.FinalRows.size()), StatementImport::CountContext::finalList));
        setPage(WizardPage::Final);
        finalList()->setFocus();
        break;
    case WizardPage::Final:
        break;
    }
}

// Going back discards no rows. The count is set again on the way to the comparison page because
// the label still holds the number of final rows.
void CsvImportWizard::goBack()
{
    switch (currentPage()) {
    case WizardPage::First:
        break;
    case WizardPage::Compare:
        setPage(WizardPage::First);
        break;
    case WizardPage::Final:
        setPage(WizardPage::Compare);
        m_records->setText(
            m_import.recordCountText(int(m_import.Rows.size()), StatementImport::CountContext::BackToComparison));
        comparisonList()->setFocus();
        break;
    }
}

void CsvImportWizard::finish()
{
    // Enter presses the default button without moving the focus. Moving it here lets a field that
    // was being edited receive its focus-out event before the check reads the rows.
    m_importButton->setFocus();
    // A failed check leaves the dialog open on the final page. Success only closes it; the account
    // is changed by ImportIntoAccount().
    if (m_finalPage->checkImport(m_session.prompts()))
        accept();
}

void CsvImportWizard::done(int result)
{
    // However the dialog closes, the criteria are kept for both wizards.
    m_import.Criteria.save(m_settings);
    QDialog::done(result);
}

// Adds the checked rows to the account and returns the final page's result. The edit is opened for
// both operations and lists and stays open until importInto() has returned.
int CsvImportWizard::ImportIntoAccount()
{
    AccountEdit edit = m_session.edit(RecordChange::Operations | RecordChange::Lists);
    return m_finalPage->importInto(edit);
}

ImportListView *CsvImportWizard::comparisonList() const { return m_comparePage->list(); }

ImportListView *CsvImportWizard::finalList() const { return m_finalPage->list(); }

QMenu *CsvImportWizard::preparedPopup()
{
    // The first page has no list of its own and gets the comparison page's menu.
    return currentPage() == WizardPage::Final ? m_finalPage->preparedPopup() : m_comparePage->preparedPopup();
}

QString CsvImportWizard::recordLabelText() const { return m_records->text(); }
