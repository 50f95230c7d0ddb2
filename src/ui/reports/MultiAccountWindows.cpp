/*
 * Lets the user merge the operations of several account files, and lists the balances of the
 * accounts in a folder. In the first window a name taken from a list becomes a file path, the file
 * is read under a progress display, the result is merged into the selection, the lists are
 * refilled and a signal tells the listeners to redraw. The second window delays its scan until it
 * is on screen, then turns the entries found into rows that can also be printed. Both let events
 * through while files are being read, so the order of steps around a read matters: hourglass and
 * progress go away before a message is shown.
 */
#include "ui/reports/MultiAccountWindows.h"

#include "session/AccountSession.h"
#include "ui/widgets/DialogSound.h"
#include "ui/help/HelpViewer.h"
#include "model/UserPrompts.h"
#include "model/Utils.h"
#include "printing/DialogPrintouts.h"
#include "ui/printing/PrintJob.h"
#include "accounts/Transfers.h"
#include "session/Workspace.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The reverse of the completeBaseName() used to fill the lists, which drops only the last suffix:
// "Casa.2.qzf" is listed as "Casa.2" and comes back here as "Casa.2.qzf".
QString accountPath(const QString &dataFolder, const QString &name)
{
    return QDir(dataFolder).filePath(name + QStringLiteral(".qzf"));
}

} // namespace

// Shows the reading of the account files in the progress window and the
// hourglass for the length of a scope.
class MultiAccountWindow::Reading
{
public:
    // Holds `prompts` by reference, so the prompts must outlive the scope. Whatever begins here is
    // undone by the destructor, also when the reading leaves by an exception.
    explicit Reading(UserPrompts &prompts) : m_prompts(prompts)
    {
        // Qt keeps override cursors on a stack, so this call needs exactly one
        // restoreOverrideCursor(), which the destructor makes.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_prompts.progressBegin(QStringLiteral("Lectura de las cuentas en curso ..."), {QStringLiteral("Cuentas leídas :")});
        // Draws once before the reading starts, since the calling thread may not return to its
        // event loop until the reading is over.
        drawn();
    }
    ~Reading()
    {
        m_prompts.progressEnd();
        QApplication::restoreOverrideCursor();
    }
    // A copy would end the progress twice and take one cursor too many off the stack.
    Reading(const Reading &) = delete;
    Reading &operator=(const Reading &) = delete;
    std::function<void(int, int)> progress() const
    {
        // Captures the prompts and not `this`, so the function returned doesn't refer to the
        // Reading object itself. It sets the first line of the progress window (index 0), the one
        // named in the constructor.
        return [prompts = &m_prompts](int done, int total) {
            prompts->progressSet(0, done, total);
            drawn();
        };
    }

private:
    UserPrompts &m_prompts;

    // The progress window shown and drawn while this thread waits on the
    // reading (what the user types meanwhile waits).
    static void drawn() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
};

MultiAccountWindow::MultiAccountWindow(AccountSession &session, const Workspace &workspace,
                                       std::function<bool()> budgetShown, QWidget *parent)
    : QDialog(parent, Qt::Tool), m_session(session), m_workspace(workspace), m_budgetShown(std::move(budgetShown))
{
    setObjectName(QStringLiteral("FormSelectMultiCpt"));
    setWindowTitle(QStringLiteral("Seleccionar varias cuentas"));
    setModal(false);
    // Closing deletes the window and the selection it holds, so a pointer or reference to either
    // must not be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Cuentas disponibles")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Cuentas seleccionadas")), 0, 2);
    m_availableList = new QListWidget;
    m_availableList->setObjectName(QStringLiteral("ListBoxDispo"));
    m_availableList->setSortingEnabled(true);
    m_chosenList = new QListWidget;
    m_chosenList->setObjectName(QStringLiteral("ListBoxSelect"));
    m_chosenList->setSortingEnabled(true);
    grid->addWidget(m_availableList, 1, 0);
    grid->addWidget(m_chosenList, 1, 2);
    auto *buttons = new QVBoxLayout;
    m_addButton = new QPushButton(QStringLiteral("&Añadir"));
    m_addButton->setObjectName(QStringLiteral("ButtonAdd"));
    m_addButton->setToolTip(QStringLiteral("Añadir una cuenta"));
    m_addAllButton = new QPushButton(QStringLiteral("Añadir todo"));
    m_addAllButton->setObjectName(QStringLiteral("ButtonAddAll"));
    m_addAllButton->setToolTip(QStringLiteral("Añadir todas las cuentas"));
    m_removeButton = new QPushButton(QStringLiteral("&Quitar"));
    m_removeButton->setObjectName(QStringLiteral("ButtonRemove"));
    m_removeButton->setToolTip(QStringLiteral("Retirar una cuenta"));
    m_removeAllButton = new QPushButton(QStringLiteral("Quitar todas"));
    m_removeAllButton->setObjectName(QStringLiteral("ButtonRemoveAll"));
    m_removeAllButton->setToolTip(QStringLiteral("Retirar todas las cuentas"));
    // Push buttons in a dialog are auto-default unless told otherwise; without this, Enter in one
    // of the lists would press a button.
    for (QPushButton *b : {m_addButton, m_addAllButton, m_removeButton, m_removeAllButton}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    grid->addLayout(buttons, 1, 1);
    auto *note = new QLabel(QStringLiteral("Esta ventana debe permanecer abierta para mostrar varias cuentas"));
    note->setWordWrap(true);
    grid->addWidget(note, 2, 0, 1, 3);
    auto *close = new QPushButton(QStringLiteral("&Cerrar"));
    close->setAutoDefault(false);
    grid->addWidget(close, 3, 2, Qt::AlignRight);

    connect(m_addButton, &QPushButton::clicked, this, [this] {
        if (QListWidgetItem *i = m_availableList->currentItem())
            addAccount(i->text());
    });
    // Reaches addAccount() with an account that may already be chosen, because choosing an account
    // doesn't take it out of the available list.
    connect(m_availableList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *i) { addAccount(i->text()); });
    connect(m_addAllButton, &QPushButton::clicked, this, &MultiAccountWindow::addAll);
    connect(m_removeButton, &QPushButton::clicked, this, &MultiAccountWindow::removeSelected);
    connect(m_chosenList, &QListWidget::itemDoubleClicked, this, [this] { removeSelected(); });
    connect(m_removeAllButton, &QPushButton::clicked, this, &MultiAccountWindow::keepReferenceOnly);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // The state of the buttons depends on the current items, so both lists report a change of
    // current row to the same method.
    connect(m_availableList, &QListWidget::currentRowChanged, this, &MultiAccountWindow::updateButtons);
    connect(m_chosenList, &QListWidget::currentRowChanged, this, &MultiAccountWindow::updateButtons);

    // The open account first, as it is in memory.
    m_selection.start(QFileInfo(m_session.fileName()).completeBaseName(), m_session.account().Operations);
    // Hidden and system files are asked for explicitly, as QDir would otherwise leave them out of
    // the list.
    const QStringList files = QDir(m_workspace.dataFolder)
                                  .entryList({QStringLiteral("*.qzf")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &f : files)
        m_availableList->addItem(QFileInfo(f).completeBaseName());
    refreshLists();
    resize(520, 360);
}

// A window gets a show event each time it is shown again, so the flag keeps the sound to the first
// one.
void MultiAccountWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_soundPlayed) {
        m_soundPlayed = true;
        playDialogSound(this);
    }
}

// Rebuilds the chosen list from the selection, which holds the real state. clear() deletes the
// items, so no item pointer taken before this call may be used after it.
void MultiAccountWindow::refreshLists()
{
    m_chosenList->clear();
    m_chosenList->addItems(m_selection.names());
    // Called directly because the number of rows can change without the current row changing, and
    // then no signal would come.
    updateButtons();
}

void MultiAccountWindow::updateButtons()
{
    m_addButton->setEnabled(m_availableList->currentItem() != nullptr);
    // The last account can't be removed: with two chosen, one may go; with one left, both remove
    // buttons are disabled.
    m_removeButton->setEnabled(m_chosenList->currentItem() != nullptr && m_chosenList->count() > 1);
    m_removeAllButton->setEnabled(m_chosenList->count() > 1);
}

// An empty text means that nothing went wrong, so callers can pass on their error text without
// testing it.
void MultiAccountWindow::reportError(const QString &error)
{
    if (!error.isEmpty())
        m_session.prompts().showMessage(error, mtWarning, mbOK);
}

// True means that the account is in the selection afterwards, so one already chosen succeeds
// without reading its file again.
bool MultiAccountWindow::addAccount(const QString &name)
{
    if (m_selection.contains(name))
        return true;
    return addAccounts({name}) == 1;
}

// Passes on the chosen accounts too; addAccounts() skips them.
void MultiAccountWindow::addAll()
{
    QStringList names;
    for (int i = 0; i < m_availableList->count(); ++i)
        names.append(m_availableList->item(i)->text());
    addAccounts(names);
}

// Works in three stages: check the files, read them together, then accept the reads in turn. The
// selection is touched only after the last stage, by a single merge.
int MultiAccountWindow::addAccounts(const QStringList &names)
{
    // The accounts not chosen yet, in the order given, up to the first one
    // whose file is missing or read-only.
    QList<QPair<QString, QString>> files;
    for (const QString &name : names) {
        if (m_selection.contains(name))
            continue;
        const QString file = accountPath(m_workspace.dataFolder, name);
        if (!QFileInfo(file).isFile())
            break;
        if (isReadOnlyFile(file)) {
            m_session.prompts().showMessage(readOnlyFileMessage(QFileInfo(file).fileName()), mtError, mbOK);
            break;
        }
        files.append({name, file});
    }
    // Leaves before the progress window appears; no list is refilled and no signal is sent.
    if (files.isEmpty())
        return 0;
    // The files are read at once, each on a thread of its own.
    std::vector<AccountFileRead> reads;
    {
        // The inner scope ends the progress and the hourglass before a password is asked for or an
        // error is shown.
        Reading reading(m_session.prompts());
        reads = readAccountsOperations(files, reading.progress());
    }
    // A damaged file is named and adds nothing; a protected account whose
    // password isn't given ends the run there.
    QStringList errors;
    std::vector<AccountFileRead> accepted;
    for (AccountFileRead &r : reads) {
        if (!r.ok) {
            errors.append(r.error);
            continue;
        }
        // A blank password needs no question, nor does one equal to the last password of the
        // session. A refusal drops this account and those after it but keeps those accepted
        // before: with four reads, the second damaged and the third refused, one account is added.
        if (!r.password.trimmed().isEmpty() && r.password != m_session.lastPassword()
            && !m_session.prompts().askPassword(QStringLiteral("Esta cuenta está protegida por una contraseña"), r.password))
            break;
        accepted.push_back(std::move(r));
    }
    const int added = int(accepted.size());
    if (added > 0)
        m_selection.merge(accepted);
    // The lists are brought up to date before the warning opens, so the user sees behind it what
    // was really added.
    refreshLists();
    reportError(errors.join(QStringLiteral("\n\n")));
    // Sent only when something was merged, so a run that adds nothing causes no redraw.
    if (added > 0)
        emit selectionChanged();
    return added;
}

void MultiAccountWindow::removeSelected()
{
    QListWidgetItem *item = m_chosenList->currentItem();
    // Repeats the test of updateButtons() because a double click in the list gets here whatever
    // the state of the button.
    if (!item || m_chosenList->count() <= 1)
        return;
    // Copies the name while the item still exists; refreshLists() below deletes it.
    const QString name = item->text();
    // `m_budgetShown` is tested before it is called, since calling an empty std::function throws.
    if (name == m_selection.referenceName() && m_budgetShown && m_budgetShown()) {
        m_session.prompts().showMessage(QStringLiteral("La cuenta de referencia no puede eliminarse"), mtInformation, mbOK);
        return;
    }
    QString error;
    {
        Reading reading(m_session.prompts());
        // Removal gets the data folder and a progress function, and is therefore wrapped in a
        // Reading just like an addition.
        m_selection.removeAccount(name, m_workspace.dataFolder, &error, reading.progress());
    }
    refreshLists();
    reportError(error);
    // Sent even when an error was reported, so the listeners redraw from the selection as it now
    // stands.
    emit selectionChanged();
}

// Drops the accounts other than the reference one in a single step, with one progress display and
// one signal, instead of removing them one by one.
void MultiAccountWindow::keepReferenceOnly()
{
    if (m_chosenList->count() <= 1)
        return;
    QString error;
    {
        Reading reading(m_session.prompts());
        m_selection.keepReferenceOnly(m_workspace.dataFolder, &error, reading.progress());
    }
    refreshLists();
    reportError(error);
    emit selectionChanged();
}

// ---- Balances ----------------------------------------------------------------------------

BalanceWindow::BalanceWindow(const Workspace &workspace, const OpenAccountBalance &open, QWidget *parent)
    : QDialog(parent), m_workspace(workspace), m_open(open)
{
    setObjectName(QStringLiteral("FormSolde"));
    setWindowTitle(QStringLiteral("Saldo multi cuentas"));
    auto *l = new QVBoxLayout(this);
    m_balanceTree = new QTreeWidget;
    m_balanceTree->setObjectName(QStringLiteral("ListViewSolde"));
    m_balanceTree->setRootIsDecorated(false);
    m_balanceTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_balanceTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_balanceTree->setHeaderLabels({QStringLiteral("Cuentas"), QStringLiteral("Saldos")});
    m_balanceTree->header()->setSectionsClickable(false);
    m_balanceTree->setColumnWidth(0, 348);
    m_balanceTree->setColumnWidth(1, 120);
    m_balanceTree->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    l->addWidget(m_balanceTree);
    auto *box = new QDialogButtonBox;
    m_okButton = box->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    m_okButton->setObjectName(QStringLiteral("ButtonOk"));
    m_okButton->setDefault(true);
    m_helpButton = box->addButton(QStringLiteral("&Ayuda"), QDialogButtonBox::HelpRole);
    m_helpButton->setObjectName(QStringLiteral("ButtonHelp"));
    // Keeps Enter for "Aceptar": an auto-default button becomes the default one while it has the
    // focus.
    m_helpButton->setAutoDefault(false);
    // "&Imprimir": the rows of the list, caption and balance.
    QPushButton *print = box->addButton(QStringLiteral("&Imprimir"), QDialogButtonBox::ActionRole);
    print->setObjectName(QStringLiteral("CustomButtonPrint"));
    print->setAutoDefault(false);
    connect(print, &QPushButton::clicked, this, [this] {
        QList<printing::BalancePrintRow> rows;
        // Prints the texts as they stand in the tree, in the same order, so the paper matches the
        // screen without a second scan.
        for (int i = 0; i < m_balanceTree->topLevelItemCount(); ++i)
            rows.append({m_balanceTree->topLevelItem(i)->text(0), m_balanceTree->topLevelItem(i)->text(1)});
        runPrintout(*m_workspace.prompts, this, printing::BalancesPrintout(rows));
    });
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_helpButton, &QPushButton::clicked, this, &BalanceWindow::showHelp);
    auto *help = new QAction(this);
    help->setObjectName(QStringLiteral("actAide"));
    help->setShortcut(Qt::Key_F1);
    // With the window context F1 works whichever child has the focus. The action must also be
    // added to the window, as done below, or its shortcut would not be active.
    help->setShortcutContext(Qt::WindowShortcut);
    connect(help, &QAction::triggered, this, &BalanceWindow::showHelp);
    addAction(help);
    l->addWidget(box);
    resize(520, 420);
}

void BalanceWindow::showHelp() { ShowHelp(*m_workspace.prompts, HelpContext::MultiAccountBalance); }

void BalanceWindow::keyPressEvent(QKeyEvent *event)
{
    // F11, the key that opened the window, closes it as "Aceptar" does.
    if (event->key() == Qt::Key_F11 && event->modifiers() == Qt::NoModifier) {
        m_okButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void BalanceWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Built once the window runs its own loop: reading many files lets
    // events through, and "Aceptar" pressed meanwhile must find the loop to end.
    if (!m_built) {
        // Set before the timer fires, so a second show event in the meantime doesn't schedule a
        // second scan. Later shows of the same object keep the list already built.
        m_built = true;
        QTimer::singleShot(0, this, &BalanceWindow::build);
    }
}

// Scans the folder, fills the tree, then names the files that couldn't be read. The list is
// emptied first, so a further call replaces the rows instead of doubling them.
void BalanceWindow::build()
{
    m_balanceTree->clear();
    QProgressDialog progress(QStringLiteral("Leyendo los saldos de las cuentas..."), QString(), 0, 0, this);
    progress.setWindowModality(Qt::WindowModal);
    // A scan that takes less than about half a second goes by without the progress window flashing
    // up.
    progress.setMinimumDuration(500);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const BalanceScan scan = scanBalances(m_workspace.dataFolder, m_open, [&](int done, int total) {
        // The maximum is set before the value so that `done` lies within the range. When it
        // reaches `total`, QProgressDialog resets and hides itself.
        progress.setMaximum(total);
        progress.setValue(done);
        QApplication::processEvents();
    });
    QApplication::restoreOverrideCursor();
    const QFont bold = [this] { QFont f = font(); f.setBold(true); return f; }();
    for (const BalanceRow &row : buildBalanceRows(scan.entries)) {
        // Giving the tree as parent both appends the row and makes the tree its owner.
        auto *item = new QTreeWidgetItem(m_balanceTree, {row.caption, row.balance});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        // The icon value serves here only to pick out the rows shown in bold; no icon is drawn.
        if (row.icon != BalanceRow::NoIcon) {
            item->setFont(0, bold);
            item->setFont(1, bold);
        }
    }
    playDialogSound(this);
    // Comes last, so the warning opens over a finished list.
    if (!scan.damaged.isEmpty())
        m_workspace.prompts->showMessage(QStringLiteral("No se han podido leer estas cuentas; no figuran en la lista:\n\n")
                                             + scan.damaged.join(QLatin1Char('\n')),
                                         mtWarning, mbOK);
}
