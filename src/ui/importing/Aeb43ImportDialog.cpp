/*
 * Reads an AEB 43 text file, lets the user pick one of its accounts and previews that account's
 * movements before they are appended to the open account. loadFile splits the text into m_lines
 * and lists the accounts in m_accountList; parseAccount then reads the chosen one into
 * m_statement, and importIntoAccount passes those rows to importAeb43Rows within an AccountEdit.
 * The grid's model only points at m_statement.rows, so code that changes the statement must reset
 * the model afterwards. Loading a file or changing the account disables the import button until a
 * statement with rows has been read.
 */
#include "ui/importing/Aeb43ImportDialog.h"

#include "model/Account.h"
#include "importing/Aeb43Import.h"
#include "session/AccountSession.h"
#include "ui/help/HelpViewer.h"
#include <QTextBrowser>
#include "importing/TextDecoding.h"
#include "model/ProgressScope.h"
#include "model/UserPrompts.h"
#include "session/Workspace.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

// The movements of the chosen account: "F. operación", "F. valor",
// "Concepto", "D/H", "Importe", "Tercero", "Referencia".
class Aeb43RowsModel : public QAbstractTableModel
{
public:
    explicit Aeb43RowsModel(QObject *parent) : QAbstractTableModel(parent) {}
    // Borrows the list without copying it: the caller keeps it alive and calls this again after
    // changing it, as the reset is what tells the view about new rows. Null gives an empty grid.
    void setRows(const QList<ImportRow> *rows)
    {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A valid parent is a cell, and the cells of a table have no children, so the count is
        // zero for it.
        return parent.isValid() || !m_rows ? 0 : int(m_rows->size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 7; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!m_rows || !index.isValid() || index.row() >= m_rows->size())
            return {};
        const ImportRow &r = m_rows->at(index.row());
        // Column 4 is the amount; the flags are returned as an int, the form in which views read
        // this role.
        if (role == Qt::TextAlignmentRole && index.column() == 4)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case 0: return r.Date;
        case 1: return r.DateValue;
        case 2: return r.Type;
        // An empty Debit makes the row a credit, here and for the amount below. With Debit empty
        // and Credit "25" the row shows "Haber" and "25"; with Debit "10" it shows "Debe" and
        // "10".
        case 3: return r.Debit.isEmpty() ? QStringLiteral("Haber") : QStringLiteral("Debe");
        case 4: return r.Debit.isEmpty() ? r.Credit : r.Debit;
        case 5: return r.Payee;
        case 6: return r.Notes;
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        // The order must match the cases in data(), and the number of names the 7 of columnCount()
        // and of the range test below. The accented heading is why the names are decoded as UTF-8.
        static const char *const names[] = {"F. operación", "F. valor", "Concepto", "D/H", "Importe", "Tercero", "Referencia"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 7)
            return QString::fromUtf8(names[section]);
        return QAbstractTableModel::headerData(section, o, role);
    }

private:
    // Not owned: points at the rows of the dialog's m_statement, or is null while that statement
    // is being changed.
    const QList<ImportRow> *m_rows = nullptr;
};

// Session and workspace are used long after construction, so both must outlive the dialog. The
// widgets made without a parent get one when their layout is installed in the dialog. The call to
// clearDisplay() has to stay last, as it uses the labels, the account list, the model and the
// import button.
Aeb43ImportDialog::Aeb43ImportDialog(AccountSession &session, const Workspace &workspace, QWidget *parent)
    : QDialog(parent), m_session(session), m_workspace(workspace)
{
    setObjectName(QStringLiteral("FormImportN43"));
    setWindowTitle(QStringLiteral("Importar archivo AEB 43"));

    auto *choose = new QPushButton(QStringLiteral("&Seleccionar archivo a importar"));
    choose->setObjectName(QStringLiteral("SC_LabelOpen"));
    connect(choose, &QPushButton::clicked, this, &Aeb43ImportDialog::chooseFile);
    m_file = new QLabel;
    m_file->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_accounts = new QComboBox;
    m_accounts->setObjectName(QStringLiteral("cmbCuenta"));
    m_accounts->setMinimumContentsLength(30);
    // This signal also comes from changes made in code, which is why clearDisplay() and loadFile()
    // block it while they empty or fill the list.
    connect(m_accounts, &QComboBox::currentIndexChanged, this, [this] { parseAccount(); });

    const auto value = [] {
        auto *l = new QLabel;
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setMinimumWidth(90);
        return l;
    };
    m_bank = value();
    m_office = value();
    m_number = value();
    m_first = value();
    m_last = value();
    m_holder = value();
    m_balance = value();
    m_count = value();

    auto *header = new QGridLayout;
    header->addWidget(new QLabel(QStringLiteral("Banco:")), 0, 0);
    header->addWidget(m_bank, 0, 1);
    header->addWidget(new QLabel(QStringLiteral("Oficina:")), 0, 2);
    header->addWidget(m_office, 0, 3);
    header->addWidget(new QLabel(QStringLiteral("Cuenta:")), 0, 4);
    header->addWidget(m_number, 0, 5);
    header->addWidget(new QLabel(QStringLiteral("Inicio datos:")), 1, 0);
    header->addWidget(m_first, 1, 1);
    header->addWidget(new QLabel(QStringLiteral("Fin datos:")), 1, 2);
    header->addWidget(m_last, 1, 3);
    header->addWidget(new QLabel(QStringLiteral("Cliente:")), 1, 4);
    header->addWidget(m_holder, 1, 5, 1, 2);
    header->setColumnStretch(6, 1);

    m_model = new Aeb43RowsModel(this);
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("StringGrid"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // The columns from the grid's own font: the concept column takes the
    // longest name of the concept table (or of the not-found text), up to
    // sixty characters.
    const QFontMetrics cells = m_grid->fontMetrics();
    const int w = cells.horizontalAdvance(QStringLiteral("00/00/00000"));
    for (int c : {0, 1})
        m_grid->setColumnWidth(c, w + 12);
    int conceptWidth = cells.horizontalAdvance(QStringLiteral("Concepto no encontrado (00)"));
    // An entry is "code=name", and everything after the first '=' is measured: "03=A=B" counts as
    // "A=B". An entry without '=' gives an empty text and leaves the width as it is.
    for (const QString &line : m_workspace.options.N43c)
        conceptWidth = std::max(conceptWidth, cells.horizontalAdvance(line.section(QLatin1Char('='), 1)));
    // With an average character of 7 pixels the limit is 420, so the column is at most 432 wide
    // with its margin; one very long name cannot push the other columns out of view.
    m_grid->setColumnWidth(2, std::min(conceptWidth, cells.averageCharWidth() * 60) + 12);
    m_grid->setColumnWidth(3, cells.horizontalAdvance(QStringLiteral("Haber")) + 16);
    m_grid->setColumnWidth(4, cells.horizontalAdvance(QStringLiteral("000.000.000,00")) + 12);
    m_grid->setColumnWidth(5, cells.horizontalAdvance(QLatin1Char('M')) * 18);

    m_payee = new QSpinBox;
    m_payee->setObjectName(QStringLiteral("edtTercero"));
    m_payee->setRange(1, 9);
    m_payee->setValue(1);
    // Connected after the range and value are set, so building the dialog does not run
    // payeeConceptChanged().
    connect(m_payee, &QSpinBox::valueChanged, this, [this] { payeeConceptChanged(); });

    auto *totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("Número de concepto que contiene el nombre del tercero")));
    totals->addWidget(m_payee);
    totals->addStretch(1);
    totals->addWidget(new QLabel(QStringLiteral("Apuntes:")));
    totals->addWidget(m_count);
    totals->addWidget(new QLabel(QStringLiteral("Saldo:")));
    totals->addWidget(m_balance);

    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("LabelMessage"));
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: #A00000"));

    m_import = new QPushButton(QStringLiteral("&Importar"));
    m_import->setObjectName(QStringLiteral("btnOk"));
    auto *cancel = new QPushButton(QStringLiteral("Cancelar"));
    auto *help = new QPushButton(QStringLiteral("A&yuda"));
    // Only m_cancelled is tested, not the number returned: the dialog also closes when nothing was
    // appended.
    connect(m_import, &QPushButton::clicked, this, [this] {
        importIntoAccount();
        // "Cancelar" in the question leaves the dialog open, nothing imported.
        if (!m_cancelled)
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // 413 is the value of HelpContext::ImportAeb43, so the page looked up is "413.html" in the
    // help folder.
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(m_session.prompts(), 413); });
    auto *f1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(f1, &QShortcut::activated, this, [this] { ShowHelp(m_session.prompts(), 413); });

    auto *top = new QHBoxLayout;
    top->addWidget(choose);
    top->addWidget(m_file, 1);
    auto *accountRow = new QHBoxLayout;
    accountRow->addWidget(new QLabel(QStringLiteral("Seleccione cuenta a importar")));
    accountRow->addWidget(m_accounts, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(m_import);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(accountRow);
    layout->addLayout(header);
    layout->addWidget(m_grid, 1);
    layout->addLayout(totals);
    layout->addWidget(m_message);
    layout->addLayout(buttons);
    resize(900, 520);
    clearDisplay();
}

Aeb43ImportDialog::~Aeb43ImportDialog() = default;

// Returns to the state without a statement. The address of m_statement.rows is the same before and
// after the assignment, but the model still needs setRows() so that the view drops its old row
// count. The file label is left to loadFile().
void Aeb43ImportDialog::clearDisplay()
{
    for (QLabel *l : {m_bank, m_office, m_number, m_first, m_last, m_holder, m_balance, m_count, m_message})
        l->clear();
    m_statement = Aeb43Statement();
    m_model->setRows(&m_statement.rows);
    // Clearing a filled list moves its index to -1, which would otherwise run parseAccount() in
    // the middle of the clearing.
    const QSignalBlocker block(m_accounts);
    m_accounts->clear();
    m_accounts->setEnabled(false);
    m_import->setEnabled(false);
}

void Aeb43ImportDialog::chooseFile()
{
    const QString folder = m_workspace.options.StatementFolder.isEmpty() ? QDir::homePath()
                                                                          : m_workspace.options.StatementFolder;
    const QString path = QFileDialog::getOpenFileName(this, windowTitle(), folder, QStringLiteral("Todos los archivos (*)"));
    if (!path.isEmpty())
        loadFile(path);
}

// Clears everything before reading, so a file that fails leaves nothing of the previous one
// behind: both early returns end with an empty grid, a disabled import button and the reason in
// m_message.
void Aeb43ImportDialog::loadFile(const QString &path)
{
    clearDisplay();
    m_lines = Aeb43Lines();
    m_accountList.clear();
    m_file->setText(QDir::toNativeSeparators(path));
    const LoadedStatement loaded = loadStatementFile(path, StatementFileKind::Text);
    if (!loaded.ok) {
        m_message->setText(loaded.error);
        return;
    }
    m_lines = splitAeb43Text(loaded.decoded.text);
    m_accountList = listAeb43Accounts(m_lines);
    if (m_accountList.isEmpty()) {
        m_message->setText(aeb43NoAccountMessage());
        return;
    }
    {
        // Qt makes the first item added to an empty list current, which would already parse the
        // account. With the signals blocked it is parsed once, by the call after this block.
        const QSignalBlocker block(m_accounts);
        // Items are added in the order of m_accountList, because parseAccount() uses the list's
        // index directly as a position in it.
        for (const Aeb43Account &a : m_accountList)
            m_accounts->addItem(a.holder.isEmpty() ? a.number : a.holder + QStringLiteral("  (") + a.number + QLatin1Char(')'));
        m_accounts->setCurrentIndex(0);
        m_accounts->setEnabled(m_accountList.size() > 1);
    }
    parseAccount();
}

void Aeb43ImportDialog::parseAccount()
{
    const int index = m_accounts->currentIndex();
    m_message->clear();
    m_import->setEnabled(false);
    // Covers the -1 of a list without a current item; the statement is emptied and the button
    // stays disabled.
    if (index < 0 || index >= m_accountList.size()) {
        m_statement = Aeb43Statement();
        m_model->setRows(&m_statement.rows);
        return;
    }
    Aeb43Options options;
    options.payeeConcept = m_payee->value();
    options.conceptTable = m_workspace.options.N43c;
    // Detached until the new rows are in place, so a repaint in between finds an empty grid and
    // not rows being replaced.
    m_model->setRows(nullptr);
    {
        // Records of 80 characters: the count of a text of kProgressShownFromChars.
        ProgressScope shown(m_session.prompts(), m_lines.records.size() >= kProgressShownFromChars / 80,
                            QStringLiteral("Lectura de los movimientos en curso ..."),
                            QStringLiteral("Registros leídos :"));
        m_statement = readAeb43Account(m_lines, m_accountList[index], options, shown.reporter());
    }
    m_model->setRows(&m_statement.rows);
    const Aeb43Account &a = m_accountList[index];
    m_bank->setText(a.bank);
    m_office->setText(a.office);
    m_number->setText(a.number);
    m_first->setText(a.firstDate);
    m_last->setText(a.lastDate);
    m_holder->setText(a.holder);
    // Left blank when no totals were read, so that a missing balance is not taken for an amount.
    m_balance->setText(m_statement.totalsRead ? m_statement.finalBalance.toFixed() : QString());
    m_count->setText(QString::number(m_statement.rows.size()));
    // The order shown is the error, if there is one, then the warnings from splitting the file,
    // then those of this account.
    QStringList messages = m_lines.warnings;
    if (!m_statement.ok)
        messages.prepend(m_statement.error);
    messages += m_statement.warnings;
    m_message->setText(summarizeMessages(messages));
    m_import->setEnabled(m_statement.ok && !m_statement.rows.isEmpty());
}

void Aeb43ImportDialog::payeeConceptChanged()
{
    // Only the payees and references change: the rows read stay.
    m_model->setRows(nullptr);
    // Changes m_statement in place with m_lines as its source, so m_lines must still belong to the
    // same file. Balance, count and messages stay as parseAccount() left them.
    setAeb43PayeeConcept(m_statement, m_lines, m_payee->value());
    m_model->setRows(&m_statement.rows);
}

// The three results are reset before the checks, so an early return does not leave those of an
// earlier call. Being public, it repeats the button's condition instead of relying on it, and also
// needs an open account.
int Aeb43ImportDialog::importIntoAccount()
{
    m_added = 0;
    m_present = 0;
    m_cancelled = false;
    if (!m_statement.ok || m_statement.rows.isEmpty() || !m_session.isOpen())
        return 0;
    Aeb43ImportResult result;
    {
        // The edit lives only in this block: it has ended before the results are stored and before
        // the click handler closes the dialog.
        AccountEdit edit = m_session.edit(RecordChange::Operations | RecordChange::Lists);
        result = importAeb43Rows(edit, m_session.prompts(), m_statement.rows);
    }
    m_added = result.appended;
    m_present = result.alreadyPresent;
    m_cancelled = result.cancelled;
    return m_added;
}
