// Every command of the main window that changes records, run on a small
// account: the session says so exactly once for the command, naming the kinds
// of records it changed, and the account counts as modified afterwards.

#include "model/Account.h"
#include "ui/accounts/AccountParametersDialog.h"
#include "session/AccountSession.h"
#include "ui/importing/Aeb43ImportDialog.h"
#include "ui/accounts/ArchiveDialog.h"
#include "ui/budget/BudgetLineDialog.h"
#include "ui/lists/CategoryDialog.h"
#include "ui/importing/CsvImportWizard.h"
#include "ui/accounts/CurrencyConvertDialog.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/notes/NoteDialog.h"
#include "ui/register/OperationDetailsDialog.h"
#include "ui/register/OperationEditor.h"
#include "ui/lists/PayeeDialog.h"
#include "ui/lists/PaymentTypeDialog.h"
#include "ui/schedules/ScheduleDialog.h"
#include "ui/importing/StatementImportWizard.h"
#include "AccountBuilder.h"
#include "model/Dates.h"
#include "ModalDialogs.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTableView>
#include <QTreeView>
#include <QtTest>

#include <memory>
#include <utility>
#include <vector>

namespace {

// TALVERA_TEST_DATA must be a string literal from the build, because it is joined to "/" by
// literal concatenation. `name` is read as Latin-1.
QString testData(const char *name) { return QStringLiteral(TALVERA_TEST_DATA "/") + QLatin1String(name); }

// What the session said while it lives: how many change signals, and the
// kinds of records they named ("operations", "lists", "schedules", "budget",
// "notes", in that order).
class ChangeCounter
{
public:
    // Counting starts at construction, so signals sent before are not seen. The connection belongs
    // to m_context and ends with the counter, which keeps the captured `this` from being used
    // later.
    explicit ChangeCounter(AccountSession &session)
    {
        QObject::connect(&session, &AccountSession::changed, &m_context, [this](const AccountChange &change) {
            // A signal adds one to the total however many kinds it names. A currency conversion
            // that names three kinds gives a total of 1 and a count of 1 for each of the three.
            ++m_total;
            for (const auto &[kind, name] : kKinds)
                if (change.kinds.testFlag(kind))
                    ++m_counts[name];
        });
    }

    // How many change signals came.
    int total() const { return m_total; }

    // The kinds of records they named, in a fixed order.
    QStringList kinds() const
    {
        // Walks kKinds and not the hash, whose order is unspecified: the test compares this list
        // with the expected one element by element.
        QStringList names;
        // value() gives 0 for a kind that was never named and adds no entry.
        for (const auto &[kind, name] : kKinds)
            if (m_counts.value(name) > 0)
                names << name;
        return names;
    }

    // "1 signal: operations, lists", or "none".
    QString summary() const
    {
        // Without this the text would read "0 signal(s): " with nothing behind it.
        if (m_total == 0)
            return QStringLiteral("none");
        return QStringLiteral("%1 signal(s): %2").arg(m_total).arg(kinds().join(QStringLiteral(", ")));
    }

private:
    // This order and these spellings are also those of Command::kinds. A new kind needs an entry
    // here, or signals that name it add to the total but show no name.
    static inline const std::pair<RecordChange, QString> kKinds[] = {
        {RecordChange::Operations, QStringLiteral("operations")}, {RecordChange::Lists, QStringLiteral("lists")},
        {RecordChange::Schedules, QStringLiteral("schedules")},   {RecordChange::Budget, QStringLiteral("budget")},
        {RecordChange::Notes, QStringLiteral("notes")}};
    // Context object of the connection: when it is destroyed, Qt disconnects the lambda.
    QObject m_context;
    int m_total = 0;
    // Signals by kind name; a kind has an entry only once a signal has named it.
    QHash<QString, int> m_counts;
};

// A control of `parent` by its object name; a missing one fails the test.
template <class T>
T *control(QObject *parent, const char *name)
{
    // findChild searches the whole tree below the parent, so a control may sit deep inside frames
    // or tabs. A null parent counts as a missing control, which covers a page() that failed.
    T *c = parent ? parent->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    // qFail records the failure but does not leave the function, so null still goes back and
    // callers have to check it.
    if (!c)
        QTest::qFail(qPrintable(QStringLiteral("no control \"%1\"").arg(QLatin1String(name))), __FILE__, __LINE__);
    return c;
}

// QAbstractButton::click() does nothing on a disabled button, so a refused press shows only in the
// caller's later checks.
void click(QObject *parent, const char *name)
{
    if (auto *b = control<QAbstractButton>(parent, name))
        b->click();
}

// QLineEdit::setText() does not emit editingFinished. A field that applies its value on leaving
// needs a focus event as well, as in changePointDate.
void setText(QObject *parent, const char *name, const QString &text)
{
    if (auto *e = control<QLineEdit>(parent, name))
        e->setText(text);
}

// Types into the combo's edit field and does not pick an entry, so the text may be one that the
// list lacks. It has no effect on a combo that is not editable.
void setEditText(QObject *parent, const char *name, const QString &text)
{
    if (auto *c = control<QComboBox>(parent, name))
        c->setEditText(text);
}

// `row` counts in the view's own model, as displayed, and not in the account's list. The row
// becomes both current and selected. A null view is passed over, since control() has already
// recorded the failure.
void selectRow(QAbstractItemView *view, int row)
{
    if (view)
        view->selectionModel()->setCurrentIndex(view->model()->index(row, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Presses the dialog's button and cancels the dialog when it stayed open (refused).
void pressAndLeave(QDialog *dialog, const char *button, bool *accepted = nullptr)
{
    click(dialog, button);
    // Whether the dialog is still visible is the verdict: false after the click means it closed.
    // This must be read before reject(), which hides the dialog too.
    if (accepted)
        *accepted = !dialog->isVisible();
    // A modal dialog left open would keep the command that opened it from returning. Closing it
    // lets the caller reach its own checks and fail there.
    if (dialog->isVisible())
        dialog->reject();
}

// The account every command runs on: three operations (one pointed, one
// with a cheque number as its type), a monthly schedule with June due, and
// an expense line of the budget.
void writeAccount(const QString &path)
{
    AccountBuilder b;
    // These settings go with later checks: enterSchedule expects the June occurrence still waiting
    // in the due list, and addSchedule and modifySchedule expect the account to stay at three
    // operations.
    b.details().ScheduleInsert = false;
    b.details().ScheduleDetails = false;
    b.details().ScheduleDayMin = 61;
    // The unmarked operation of Mercado. The next one has the same payee, so only the mark tells
    // them apart in operationOf.
    b.operation(QStringLiteral("01/06/2024")).type(QStringLiteral("Tarjeta")).payee(QStringLiteral("Mercado"))
        .category(QStringLiteral("Alimentación")).debit(QStringLiteral("50,00"));
    // The only pointed operation. Its debit of 20,00 is the -20,00 that openReconciliation types
    // as the statement balance.
    b.operation(QStringLiteral("03/06/2024")).type(QStringLiteral("Tarjeta")).payee(QStringLiteral("Mercado"))
        .category(QStringLiteral("Alimentación")).debit(QStringLiteral("20,00")).mark(QStringLiteral("P"), QStringLiteral("04/06/2024"));
    // The one operation of this payee, so most register commands pick it by name. Its type is a
    // bare number, which renumberCheques turns into a type that begins with "Cheque".
    b.operation(QStringLiteral("05/06/2024")).type(QStringLiteral("2568")).payee(QStringLiteral("Taller"))
        .category(QStringLiteral("Transporte")).debit(QStringLiteral("80,00"));
    // The builder hands out a reference and the fields are filled in place. With today set to
    // 15/06/2024, the monthly run from 01/06/2024 has one date due; the next, 01/07/2024, is still
    // ahead.
    Schedule &s = b.schedule();
    s.StartDate = QStringLiteral("01/06/2024");
    s.Type = QStringLiteral("Tarjeta");
    s.Payee = QStringLiteral("Iberdrola");
    s.Amount = QStringLiteral("40,00");
    s.Category = QStringLiteral("Vivienda");
    s.Period = QStringLiteral("Mensual");
    // The only budget line, so tests find it at row 0 of the expense grid and at index 0 of
    // Budgets.
    BudgetLine &line = b.budgetLine();
    line.OperationType = 0;
    line.Period = QStringLiteral("Mensual");
    line.Category = QStringLiteral("Alimentación");
    line.Amount = QStringLiteral("300,00");
    QVERIFY(b.write(path));
}

// One run: the scripted user, then the main window on the account.
struct Run
{
    // Declared before the window, so it is destroyed after it: the window is built on this object
    // and reads the answers that commands put in it later.
    ScriptedUi ui;
    std::unique_ptr<MainWindow> w;

    // The body runs before the members are destroyed, so the window goes away with a session that
    // counts as unchanged, whatever the command did.
    ~Run()
    {
        if (w)
            w->session().markUnchanged();
    }

    // This and account() need the window to exist; there is no check for null.
    AccountSession &session() { return w->session(); }
    Account &account() { return w->session().account(); }
    // Shows a page through its button ("SpeedCompte", "SpeedTiers"...) and gives it.
    QWidget *page(const char *pageButton)
    {
        // An unknown button name fails the test with that name and gives null, which control()
        // then reports as a missing control.
        QAction *a = w->Action(QString::fromLatin1(pageButton));
        if (!a) {
            QTest::qFail(pageButton, __FILE__, __LINE__);
            return nullptr;
        }
        a->trigger();
        // Gives whichever page is active after the trigger; it does not check that it is the one
        // asked for.
        return w->pageWidget(w->activePage());
    }
    void trigger(const char *action)
    {
        // Refreshes the enabled states first, so that they reflect the selection just made.
        w->updateActions();
        QAction *a = w->Action(QString::fromLatin1(action));
        // QAction::trigger() does nothing on a disabled action, so this check names the action at
        // fault. A failure leaves only this function; the calling command goes on to its own
        // checks.
        QVERIFY2(a && a->isEnabled(), action);
        a->trigger();
    }
    // Both payee and mark must match exactly, and the first match wins. The default mark means
    // "unmarked", not "any mark": "Mercado" alone gives the operation of 50,00, and "Mercado" with
    // "P" the one of 20,00.
    Operation *operationOf(const QString &payeeName, const QString &mark = QString())
    {
        for (Operation *op : account().Operations)
            if (op->Payee == payeeName && op->Mark == mark)
                return op;
        return nullptr;
    }
    // Selects the operation in the register.
    void select(Operation *op)
    {
        // Catches a failed operationOf before the null pointer reaches the window.
        QVERIFY(op);
        page("SpeedCompte");
        w->selectOperation(op);
        // Confirms that the register took the selection, since the command that follows acts on
        // the current operation.
        QCOMPARE(w->currentOperation(), op);
    }
};

// A command of the table: what it needs first, then the command itself.
struct Command
{
    // Becomes the name of the test row, so it appears in the results and can be given on the
    // command line to run one command.
    const char *name;
    // Compared as a list with ChangeCounter::kinds(), so spelling and order matter: "schedules"
    // before "operations" would fail even when both were named.
    QStringList kinds; // what the command changes
    // May be empty. Its own changes are saved and the flag cleared before counting starts, so they
    // do not add to the signals of the command.
    std::function<void(Run &)> prepare;
    // Checks its own effect on the records as well; the test body checks the signals and the
    // modified flag.
    std::function<void(Run &)> run;
};

// ---- The register --------------------------------------------------------------------------

void addOperation(Run &r)
{
    r.page("SpeedCompte");
    // Compares with the count before, so the check does not depend on how many operations the
    // account starts with.
    const int before = r.account().Operations.count();
    r.trigger("RecordAdd");
    // The trigger returns with this editor still open, so it is looked up in the window and filled
    // directly. The modify command instead needs a whenShown callback.
    auto *editor = r.w->findChild<OperationEditor *>(QStringLiteral("FormEdit"));
    QVERIFY(editor && editor->isVisible());
    setText(editor, "amountEdit", QStringLiteral("12,00"));
    setEditText(editor, "payeeCombo", QStringLiteral("Mercado"));
    setEditText(editor, "categoryCombo", QStringLiteral("Alimentación"));
    click(editor, "okButton");
    QCOMPARE(r.account().Operations.count(), before + 1);
    // Closing falls inside the counted stretch too: a signal sent from here would bring the total
    // to 2 and fail the row.
    r.w->closeOperationEditor();
}

void modifyOperation(Run &r)
{
    Operation *op = r.operationOf(QStringLiteral("Taller"));
    r.select(op);
    // The callback has to be in place before the trigger, because the trigger does not return
    // until the dialog is closed.
    whenShown<OperationEditor>([](OperationEditor *editor) {
        setText(editor, "amountEdit", QStringLiteral("85,00"));
        pressAndLeave(editor, "okButton");
    });
    r.trigger("RecordModify");
    // Reads the same pointer as before the command, so this also requires the operation to be
    // changed in place and not replaced.
    QCOMPARE(op->Debit.text(), QStringLiteral("85,00"));
}

void deleteOperation(Run &r)
{
    r.select(r.operationOf(QStringLiteral("Taller")));
    // This question is answered from askYesNoAnswers, a separate list from the `answers` that
    // other commands use.
    r.ui.askYesNoAnswers = {true};
    r.trigger("RecordDelete");
    // Looks the payee up again instead of keeping the pointer, which may no longer be valid after
    // the deletion.
    QVERIFY(!r.operationOf(QStringLiteral("Taller")));
}

void duplicateOperation(Run &r)
{
    r.select(r.operationOf(QStringLiteral("Taller")));
    r.trigger("RecordDuplicate");
    // The three operations of writeAccount plus the copy.
    QCOMPARE(r.account().Operations.count(), 4);
}

void markOperation(Run &r)
{
    Operation *op = r.operationOf(QStringLiteral("Taller"));
    r.select(op);
    r.trigger("RecordPoint");
    QCOMPARE(op->Mark, QStringLiteral("P"));
}

void unmarkOperation(Run &r)
{
    // The mark has to be given: without it the lookup returns the unmarked Mercado, which has
    // nothing to remove.
    Operation *op = r.operationOf(QStringLiteral("Mercado"), QStringLiteral("P"));
    r.select(op);
    r.trigger("RecordUnpoint");
    QVERIFY(op->Mark.isEmpty());
}

void changePointDate(Run &r)
{
    Operation *op = r.operationOf(QStringLiteral("Mercado"), QStringLiteral("P"));
    r.select(op);
    whenShown<OperationDetailsDialog>([](OperationDetailsDialog *d) {
        // setText alone would leave the operation at 04/06/2024, hence the focus event below.
        // sendEvent handles it at once, so the event can live on the stack.
        if (auto *date = control<QLineEdit>(d, "EditDateP")) {
            date->setText(QStringLiteral("10/06/2024"));
            // Leaving the field applies the date.
            QFocusEvent out(QEvent::FocusOut);
            QApplication::sendEvent(date, &out);
        }
        pressAndLeave(d, "ButtonClose");
    });
    r.trigger("RecordDetails");
    QCOMPARE(op->MarkDate, QStringLiteral("10/06/2024"));
}

void operationToSchedule(Run &r)
{
    r.select(r.operationOf(QStringLiteral("Taller")));
    // Starts false, so a dialog that never opens fails the check below just as a refused one does.
    bool accepted = false;
    whenShown<ScheduleDialog>([&accepted](ScheduleDialog *d) {
        // The operation's type is a cheque number, which no type of the list has.
        if (auto *type = control<QComboBox>(d, "ComboType"))
            type->setCurrentIndex(0);
        // After the fixed today of 15/06/2024, so the new schedule has no occurrence due and the
        // operations stay at three.
        setText(d, "EditDebut", QStringLiteral("05/09/2024"));
        pressAndLeave(d, "ButtonValider", &accepted);
    });
    r.trigger("RecordToSchedule");
    QVERIFY(accepted);
    QCOMPARE(r.account().Schedules.count(), 2);
    QCOMPARE(r.account().Operations.count(), 3); // the new schedule has nothing due yet
}

void operationToBudget(Run &r)
{
    r.select(r.operationOf(QStringLiteral("Taller")));
    bool accepted = false;
    // Nothing is typed: what the dialog takes from the operation must be enough for it to accept.
    whenShown<BudgetLineDialog>([&accepted](BudgetLineDialog *d) { pressAndLeave(d, "ButtonValider", &accepted); });
    r.trigger("RecordToBudget");
    QVERIFY(accepted);
    QCOMPARE(r.account().Budgets.count(), 2);
}

// ---- The account menu ----------------------------------------------------------------------

void accountParameters(Run &r)
{
    bool accepted = false;
    // No field is changed. Accepting the dialog is enough for the one "operations" signal that the
    // table expects.
    whenShown<AccountParametersDialog>([&accepted](AccountParametersDialog *d) {
        pressAndLeave(d, "ButtonValider", &accepted);
    });
    r.trigger("AccountParameters");
    QVERIFY(accepted);
}

void convertCurrency(Run &r)
{
    r.ui.answers = {mrNo}; // no copy of the account first
    whenShown<CurrencyConvertDialog>([](CurrencyConvertDialog *d) {
        // The checks below ask only that the amounts differ from 80,00, 40,00 and 300,00. They do
        // not fix the exact results, but a rate of 1 would prove nothing.
        setText(d, "EditConvertTaux", QStringLiteral("2"));
        click(d, "ButtonDefaultMoney");
        pressAndLeave(d, "ButtonOk");
    });
    r.trigger("AccountConvert");
    // The payee still identifies the operation after the conversion, which changes amounts.
    Operation *op = r.operationOf(QStringLiteral("Taller"));
    QVERIFY(op);
    QVERIFY(op->Debit.text() != QStringLiteral("80,00"));
    // The schedules and the budget lines are converted too.
    QVERIFY(r.account().Schedules.at(0)->Amount != QStringLiteral("40,00"));
    QVERIFY(r.account().Budgets.at(0)->Amount != QStringLiteral("300,00"));
}

void renumberCheques(Run &r)
{
    r.page("SpeedCompte");
    r.ui.answers = {mrOk};
    r.trigger("ToolChequeNumbers");
    Operation *op = r.operationOf(QStringLiteral("Taller"));
    QVERIFY(op);
    // The type was the bare "2568", so the prefix can only come from this command.
    QVERIFY(op->Type.startsWith(QStringLiteral("Cheque")));
}

void archiveOperations(Run &r)
{
    // The answers are used in the order the questions come, so the two must not be swapped.
    r.ui.answers = {mrNo, mrYes}; // no copy first; the operations are dropped without a file
    whenShown<ArchiveDialog>([](ArchiveDialog *d) {
        if (auto *action = control<QListWidget>(d, "ListAction"))
            action->setCurrentRow(1);
        // The range takes in the operation of 01/06/2024 and leaves out those of 03/06 and 05/06.
        setText(d, "EditD1", QStringLiteral("01/06/2024"));
        setText(d, "EditD2", QStringLiteral("02/06/2024"));
        pressAndLeave(d, "ButtonOk");
    });
    r.trigger("AccountArchive");
    // Finds unmarked operations only, so the pointed Mercado of 03/06/2024, which stays in the
    // account, does not disturb the check.
    QVERIFY(!r.operationOf(QStringLiteral("Mercado")));
}

// Searches the application's top-level windows by object name. The visibility test passes over a
// window that was closed but not yet destroyed; null means that none is open.
QWidget *reconciliationWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QStringLiteral("FormRapp"))
            return w;
    return nullptr;
}

// The reconciliation window, open on a statement that holds the pointed operation only.
void openReconciliation(Run &r)
{
    // Used as the preparation of reconcile, so opening the window and typing the balance happen
    // before counting starts and the row measures the reconciling click alone.
    r.page("SpeedCompte");
    r.trigger("AccountReconcile");
    QWidget *window = reconciliationWindow();
    QVERIFY(window);
    setText(window, "EditSolde", QStringLiteral("-20,00"));
}

void reconcile(Run &r)
{
    // Taken before the click, since the mark then goes from "P" to "R" and a lookup with "P" would
    // find nothing.
    Operation *op = r.operationOf(QStringLiteral("Mercado"), QStringLiteral("P"));
    QVERIFY(op);
    QWidget *window = reconciliationWindow();
    QVERIFY(window);
    click(window, "ButtonRapprocher");
    QCOMPARE(op->Mark, QStringLiteral("R"));
}

void insertArchive(Run &r)
{
    // Written to the data folder of this run, which is made anew for each row, so no archive is
    // left over from another one.
    const QString archive = r.w->workspace().dataFolder + QStringLiteral("/Archivo.qzf");
    AccountBuilder b;
    // No operation of the main account has this payee, so finding it afterwards proves that the
    // archive was inserted.
    b.operation(QStringLiteral("10/01/2024")).type(QStringLiteral("Tarjeta")).payee(QStringLiteral("Zapatería"))
        .debit(QStringLiteral("60,00"));
    QVERIFY(b.write(archive));
    r.ui.answers = {mrNo}; // no copy first
    whenShown<QFileDialog>([archive](QFileDialog *d) {
        d->selectFile(archive);
        static_cast<QDialog *>(d)->accept(); // QFileDialog::accept, through the public QDialog one
    });
    r.trigger("AccountInsertArchive");
    QVERIFY(r.operationOf(QStringLiteral("Zapatería")));
}

// ---- Imports ------------------------------------------------------------------------------------

void importQif(Run &r)
{
    r.ui.answers = {mrNo}; // no copy first
    whenShown<StatementImportWizard>([](StatementImportWizard *d) {
        // Loads the file straight into the wizard. The two presses of the next button then lead to
        // the page with the import button.
        d->loadQIFFile(testData("wizard_statement.qif"));
        click(d, "ButtomSuivant");
        click(d, "ButtomSuivant");
        pressAndLeave(d, "ButtonImport");
    });
    r.trigger("ImportQIF");
    // Three operations from writeAccount and four from the statement.
    QCOMPARE(r.account().Operations.count(), 7);
}

void importOfx(Run &r)
{
    r.ui.answers = {mrNo};
    whenShown<StatementImportWizard>([](StatementImportWizard *d) {
        d->loadOFXFile(testData("ofx_sgml_oneline_1252.ofx"));
        click(d, "ButtomSuivant");
        click(d, "ButtomSuivant");
        pressAndLeave(d, "ButtonImport");
    });
    r.trigger("ImportOFX");
    // Asks only that something was added to the three operations, not how many.
    QVERIFY(r.account().Operations.count() > 3);
}

void importCsv(Run &r)
{
    r.ui.answers = {mrNo};
    whenShown<CsvImportWizard>([](CsvImportWizard *d) {
        d->loadCSVFile(testData("csv_bom_utf8.csv"));
        // The parameter file is loaded after the data and before the first step forward.
        QVERIFY(d->loadParameterFile(testData("csv_bom_utf8.imp")));
        click(d, "ButtonNext");
        click(d, "ButtonNext");
        pressAndLeave(d, "ButtonImport");
    });
    r.trigger("ImportCSV");
    // Three operations to start with and three from the file.
    QCOMPARE(r.account().Operations.count(), 6);
}

void importAeb43(Run &r)
{
    // Set before the dialog opens. The entries have the form code=type name.
    r.w->workspace().options.N43c = {QStringLiteral("12=Tarjetas"), QStringLiteral("02=Ingresos")};
    whenShown<Aeb43ImportDialog>([](Aeb43ImportDialog *d) {
        d->loadFile(testData("n43_one_account_1252.n43"));
        pressAndLeave(d, "btnOk");
    });
    r.trigger("ImportN43");
    // Three operations to start with and two from the file. This import sets no answers, unlike
    // the others, because it has no question about a copy.
    QCOMPARE(r.account().Operations.count(), 5);
}

// ---- Payees, categories, types -------------------------------------------------------------

void addPayeeNamed(Run &r, const QString &name)
{
    // Shared by addPayee and by the preparation of the modify and delete rows. It checks nothing
    // itself; the callers do.
    QWidget *page = r.page("SpeedTiers");
    whenShown<PayeeDialog>([name](PayeeDialog *d) {
        setText(d, "EditNom", name);
        pressAndLeave(d, "ButtonValider");
    });
    click(page, "btnTiersAjouter");
}

int payeeCount(Run &r, const QString &name)
{
    // Counts instead of stopping at the first match, so a payee entered twice gives 2 and fails a
    // check for 1.
    int n = 0;
    for (const Payee *p : r.account().Payees)
        n += p->Name == name ? 1 : 0;
    return n;
}

void addPayee(Run &r)
{
    addPayeeNamed(r, QStringLiteral("Farmacia"));
    QCOMPARE(payeeCount(r, QStringLiteral("Farmacia")), 1);
}

void modifyPayee(Run &r)
{
    QWidget *page = r.page("SpeedTiers");
    // Relies on the prepared payee being in the first row.
    selectRow(control<QTableView>(page, "GrilleTiers"), 0);
    whenShown<PayeeDialog>([](PayeeDialog *d) {
        setText(d, "EditNom", QStringLiteral("Farmacia Sol"));
        pressAndLeave(d, "ButtonValider");
    });
    click(page, "btnTiersModifier");
    QCOMPARE(payeeCount(r, QStringLiteral("Farmacia Sol")), 1);
}

void deletePayee(Run &r)
{
    QWidget *page = r.page("SpeedTiers");
    // Row 0 has to be "Farmacia": if another payee stood there, that one would be deleted and the
    // count below would stay at 1.
    selectRow(control<QTableView>(page, "GrilleTiers"), 0);
    r.ui.answers = {mrYes};
    click(page, "btnTiersSupprimer");
    QCOMPARE(payeeCount(r, QStringLiteral("Farmacia")), 0);
}

// Selects the first category of the tree.
QTreeView *selectFirstCategory(QWidget *page)
{
    // Selects the first top-level entry. Returns the tree so that callers can count rows in its
    // model, or null when the page has none.
    auto *tree = control<QTreeView>(page, "TreeCat");
    if (tree)
        tree->selectionModel()->setCurrentIndex(tree->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    return tree;
}

void addCategory(Run &r)
{
    QWidget *page = r.page("SpeedCategories");
    auto *tree = control<QTreeView>(page, "TreeCat");
    QVERIFY(tree);
    // Without a parent, rowCount() counts top-level rows only, so the new category must appear at
    // the top level and not below another.
    const int before = tree->model()->rowCount();
    bool accepted = false;
    whenShown<CategoryDialog>([&accepted](CategoryDialog *d) {
        setText(d, "EditNom", QStringLiteral("Mascotas"));
        pressAndLeave(d, "ButtonValider", &accepted);
    });
    click(page, "btnCategoriesAjouter");
    QVERIFY(accepted);
    QCOMPARE(tree->model()->rowCount(), before + 1);
}

void addSubcategory(Run &r)
{
    QWidget *page = r.page("SpeedCategories");
    QTreeView *tree = selectFirstCategory(page);
    QVERIFY(tree);
    const QModelIndex first = tree->model()->index(0, 0);
    // Counts the children of the first category only, which is where the new entry must go.
    const int before = tree->model()->rowCount(first);
    bool accepted = false;
    whenShown<CategoryDialog>([&accepted](CategoryDialog *d) {
        setText(d, "EditNom", QStringLiteral("Veterinario"));
        pressAndLeave(d, "ButtonValider", &accepted);
    });
    click(page, "btnCategoriesAjouterS");
    QVERIFY(accepted);
    // Asks the model for the index again: a QModelIndex kept across a change of the model may no
    // longer be valid.
    QCOMPARE(tree->model()->rowCount(tree->model()->index(0, 0)), before + 1);
}

void modifyCategory(Run &r)
{
    QWidget *page = r.page("SpeedCategories");
    QVERIFY(selectFirstCategory(page));
    bool accepted = false;
    whenShown<CategoryDialog>([&accepted](CategoryDialog *d) {
        setText(d, "EditNom", QStringLiteral("Ahorro a plazo"));
        pressAndLeave(d, "ButtonValider", &accepted);
    });
    click(page, "btnCategoriesModifier");
    // Only the acceptance is checked here; the new name is not read back from the tree.
    QVERIFY(accepted);
}

void deleteCategory(Run &r)
{
    QWidget *page = r.page("SpeedCategories");
    QTreeView *tree = selectFirstCategory(page);
    QVERIFY(tree);
    const int before = tree->model()->rowCount();
    r.ui.answers = {mrYes};
    click(page, "btnCategoriesSupprimer");
    // Counts top-level rows, so subcategories that go with the category do not alter the expected
    // difference of 1.
    QCOMPARE(tree->model()->rowCount(), before - 1);
}

int typeCount(Run &r, const QString &name)
{
    // Counts all matches, as payeeCount does, so a type entered twice is noticed.
    int n = 0;
    for (const PaymentType *t : r.account().Types)
        n += t->Name == name ? 1 : 0;
    return n;
}

void addTypeNamed(Run &r, const QString &name)
{
    // Shared by addType and by the preparation of the rows that modify and delete a type.
    QWidget *page = r.page("SpeedTypes");
    whenShown<PaymentTypeDialog>([name](PaymentTypeDialog *d) {
        setText(d, "EditNom", name);
        pressAndLeave(d, "ButtonValider");
    });
    click(page, "btnTypesAjouter");
}

// Selects the type in the types grid.
void selectType(QWidget *page, const QString &name)
{
    auto *grid = control<QTableView>(page, "GrilleTypes");
    QVERIFY(grid);
    // Looks the name up in the first column instead of trusting a fixed row, because the grid may
    // list other types around it.
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        if (grid->model()->index(row, 0).data().toString() == name) {
            selectRow(grid, row);
            return;
        }
    QFAIL("type not listed");
}

void addType(Run &r)
{
    addTypeNamed(r, QStringLiteral("Bizum"));
    QCOMPARE(typeCount(r, QStringLiteral("Bizum")), 1);
}

void modifyType(Run &r)
{
    QWidget *page = r.page("SpeedTypes");
    selectType(page, QStringLiteral("Bizum"));
    whenShown<PaymentTypeDialog>([](PaymentTypeDialog *d) {
        // Changes the comment and leaves the name alone, so the loop below can still find the type
        // by "Bizum".
        setText(d, "EditComment", QStringLiteral("Pago con el móvil"));
        pressAndLeave(d, "ButtonValider");
    });
    click(page, "btnTypesModifier");
    for (const PaymentType *t : r.account().Types)
        if (t->Name == QStringLiteral("Bizum"))
            QCOMPARE(t->Comment, QStringLiteral("Pago con el móvil"));
}

void deleteType(Run &r)
{
    QWidget *page = r.page("SpeedTypes");
    selectType(page, QStringLiteral("Bizum"));
    r.ui.answers = {mrYes};
    click(page, "btnTypesSupprimer");
    QCOMPARE(typeCount(r, QStringLiteral("Bizum")), 0);
}

// ---- Schedules ----------------------------------------------------------------------------------

void addSchedule(Run &r)
{
    QWidget *page = r.page("SpeedEcheancier");
    bool accepted = false;
    whenShown<ScheduleDialog>([&accepted](ScheduleDialog *d) {
        // Later than the fixed today, so the new schedule itself has nothing due.
        setText(d, "EditDebut", QStringLiteral("01/09/2024"));
        setEditText(d, "ComboTier", QStringLiteral("Gimnasio"));
        setEditText(d, "ComboCat", QStringLiteral("Ocio"));
        setText(d, "EditMontant", QStringLiteral("30,00"));
        pressAndLeave(d, "ButtonValider", &accepted);
    });
    click(page, "btnEcheancierAjouter");
    QVERIFY(accepted);
    QCOMPARE(r.account().Schedules.count(), 2);
    QCOMPARE(r.account().Operations.count(), 3); // the occurrences due are listed, not entered
}

void modifySchedule(Run &r)
{
    QWidget *page = r.page("SpeedEcheancier");
    // The account has a single schedule, so row 0 of the grid and index 0 of Schedules are the
    // same record.
    selectRow(control<QTableView>(page, "GrilleEcheancier"), 0);
    bool accepted = false;
    whenShown<ScheduleDialog>([&accepted](ScheduleDialog *d) {
        setText(d, "EditMontant", QStringLiteral("45,00"));
        pressAndLeave(d, "ButtonValider", &accepted);
    });
    click(page, "btnEcheancierModifier");
    QVERIFY(accepted);
    QCOMPARE(r.account().Schedules.at(0)->Amount, QStringLiteral("45,00"));
    QCOMPARE(r.account().Operations.count(), 3); // the occurrences due are listed, not entered
}

void deleteSchedule(Run &r)
{
    QWidget *page = r.page("SpeedEcheancier");
    selectRow(control<QTableView>(page, "GrilleEcheancier"), 0);
    r.ui.answers = {mrYes};
    click(page, "btnEcheancierSupprimer");
    QCOMPARE(r.account().Schedules.count(), 0);
}

void enterSchedule(Run &r)
{
    QWidget *page = r.page("SpeedEcheancier");
    // The list of due occurrences, a different grid from the one that holds the schedules
    // themselves.
    auto *due = control<QTableView>(page, "ListViewEcheIns");
    QVERIFY(due);
    // Only 01/06/2024 is due on 15/06/2024. This depends on the date set in init() and on the
    // settings in writeAccount that leave the occurrence unentered.
    QCOMPARE(due->model()->rowCount(), 1);
    selectRow(due, 0);
    click(page, "SpeedBSaisirEche");
    // Iberdrola is the schedule's payee and that of no operation in writeAccount, so a match can
    // only be the occurrence just entered.
    QVERIFY(r.operationOf(QStringLiteral("Iberdrola")));
}

// ---- Budget -------------------------------------------------------------------------------------

QWidget *budgetLines(Run &r)
{
    // Opens the budget page and presses its modify button, which the budget commands do before
    // they use the line grids and buttons. The press comes before counting a result but inside the
    // counted stretch, so it must send no signal.
    QWidget *page = r.page("SpeedBudget");
    click(page, "btnBudgetModifier");
    return page;
}

void addBudgetLine(Run &r)
{
    QWidget *page = budgetLines(r);
    bool accepted = false;
    whenShown<BudgetLineDialog>([&accepted](BudgetLineDialog *d) {
        setEditText(d, "ComboCat", QStringLiteral("Ocio"));
        setText(d, "EditMontant", QStringLiteral("25,00"));
        pressAndLeave(d, "ButtonValider", &accepted);
    });
    click(page, "btnBudgetDepensesAjouter");
    QVERIFY(accepted);
    QCOMPARE(r.account().Budgets.count(), 2);
}

void duplicateBudgetLine(Run &r)
{
    QWidget *page = budgetLines(r);
    selectRow(control<QTableView>(page, "GrilleBudgetDepenses"), 0);
    bool accepted = false;
    whenShown<BudgetLineDialog>([&accepted](BudgetLineDialog *d) {
        // Gives the copy another category than the original's "Alimentación"; the other fields
        // stay as the dialog shows them.
        setEditText(d, "ComboCat", QStringLiteral("Ocio"));
        pressAndLeave(d, "ButtonValider", &accepted);
    });
    click(page, "btnBudgetDepensesDupliquer");
    QVERIFY(accepted);
    QCOMPARE(r.account().Budgets.count(), 2);
}

void modifyBudgetLine(Run &r)
{
    QWidget *page = budgetLines(r);
    selectRow(control<QTableView>(page, "GrilleBudgetDepenses"), 0);
    bool accepted = false;
    whenShown<BudgetLineDialog>([&accepted](BudgetLineDialog *d) {
        setText(d, "EditMontant", QStringLiteral("320,00"));
        pressAndLeave(d, "ButtonValider", &accepted);
    });
    click(page, "btnBudgetDepensesModifier");
    QVERIFY(accepted);
    // There is one line only, so index 0 is the line that was selected in the grid.
    QCOMPARE(r.account().Budgets.at(0)->Amount, QStringLiteral("320,00"));
}

void deleteBudgetLine(Run &r)
{
    QWidget *page = budgetLines(r);
    selectRow(control<QTableView>(page, "GrilleBudgetDepenses"), 0);
    r.ui.answers = {mrYes};
    click(page, "btnBudgetDepensesSupprimer");
    // The account starts with one budget line, so none may remain.
    QCOMPARE(r.account().Budgets.count(), 0);
}

// ---- Notes --------------------------------------------------------------------------------------

void addNoteNamed(Run &r, const QString &name)
{
    // Shared by addNote and by the preparation of the rows that modify and delete a note.
    QWidget *page = r.page("SpeedNotes");
    whenShown<NoteDialog>([name](NoteDialog *d) {
        setText(d, "EditNote", name);
        setText(d, "EditDate", QStringLiteral("20/06/2024"));
        pressAndLeave(d, "ButtonOK");
    });
    click(page, "btnNotesAjouter");
}

int noteCount(Run &r) { return int(r.account().Notes.count()); }

void addNote(Run &r)
{
    addNoteNamed(r, QStringLiteral("Seguro"));
    // writeAccount enters no notes, so the new one is the only one.
    QCOMPARE(noteCount(r), 1);
}

void modifyNote(Run &r)
{
    QWidget *page = r.page("SpeedNotes");
    // The note made by the preparation is the only one, so it is row 0 here and index 0 in the
    // check below.
    selectRow(control<QTableView>(page, "GrilleNote"), 0);
    whenShown<NoteDialog>([](NoteDialog *d) {
        setText(d, "EditNote", QStringLiteral("Seguro del coche"));
        pressAndLeave(d, "ButtonOK");
    });
    click(page, "btnNotesModifier");
    QCOMPARE(r.account().Notes.at(0)->Name, QStringLiteral("Seguro del coche"));
}

void deleteNote(Run &r)
{
    QWidget *page = r.page("SpeedNotes");
    selectRow(control<QTableView>(page, "GrilleNote"), 0);
    r.ui.answers = {mrYes};
    click(page, "btnNotesSupprimer");
    QCOMPARE(noteCount(r), 0);
}

// ---- The table ----------------------------------------------------------------------------------

const QList<Command> &commands()
{
    // Preparations for the rows that need a record which writeAccount does not create. The names
    // must match those that the modify and delete functions look for.
    const auto withPayee = [](Run &r) { addPayeeNamed(r, QStringLiteral("Farmacia")); };
    const auto withType = [](Run &r) { addTypeNamed(r, QStringLiteral("Bizum")); };
    const auto withNote = [](Run &r) { addNoteNamed(r, QStringLiteral("Seguro")); };
    // Built once, on the first call, so the index stored by the data function and the one used by
    // the test refer to the same entry. Braces in the third place mean no preparation. A new
    // command needs its kinds in the order of kKinds.
    static const QList<Command> table = {
        {"add operation", {"operations"}, {}, addOperation},
        {"modify operation", {"operations"}, {}, modifyOperation},
        {"delete operation", {"operations"}, {}, deleteOperation},
        {"duplicate operation", {"operations"}, {}, duplicateOperation},
        {"mark operation", {"operations"}, {}, markOperation},
        {"unmark operation", {"operations"}, {}, unmarkOperation},
        {"change point date", {"operations"}, {}, changePointDate},
        {"operation to schedule", {"schedules"}, {}, operationToSchedule},
        {"operation to budget", {"budget"}, {}, operationToBudget},
        {"account parameters", {"operations"}, {}, accountParameters},
        {"currency conversion", {"operations", "schedules", "budget"}, {}, convertCurrency},
        {"renumber cheques", {"operations"}, {}, renumberCheques},
        {"archive operations", {"operations"}, {}, archiveOperations},
        {"insert archive", {"operations"}, {}, insertArchive},
        {"reconcile", {"operations"}, openReconciliation, reconcile},
        {"import QIF", {"operations", "lists"}, {}, importQif},
        {"import OFX", {"operations", "lists"}, {}, importOfx},
        {"import CSV", {"operations", "lists"}, {}, importCsv},
        {"import AEB43", {"operations", "lists"}, {}, importAeb43},
        {"add payee", {"lists"}, {}, addPayee},
        {"modify payee", {"lists"}, withPayee, modifyPayee},
        {"delete payee", {"lists"}, withPayee, deletePayee},
        {"add category", {"lists"}, {}, addCategory},
        {"add subcategory", {"lists"}, {}, addSubcategory},
        {"modify category", {"lists"}, {}, modifyCategory},
        {"delete category", {"lists"}, {}, deleteCategory},
        {"add type", {"lists"}, {}, addType},
        {"modify type", {"lists"}, withType, modifyType},
        {"delete type", {"lists"}, withType, deleteType},
        {"add schedule", {"schedules"}, {}, addSchedule},
        {"modify schedule", {"schedules"}, {}, modifySchedule},
        {"delete schedule", {"schedules"}, {}, deleteSchedule},
        {"enter due schedule", {"operations"}, {}, enterSchedule},
        {"add budget line", {"budget"}, {}, addBudgetLine},
        {"duplicate budget line", {"budget"}, {}, duplicateBudgetLine},
        {"modify budget line", {"budget"}, {}, modifyBudgetLine},
        {"delete budget line", {"budget"}, {}, deleteBudgetLine},
        {"add note", {"notes"}, {}, addNote},
        {"modify note", {"notes"}, withNote, modifyNote},
        {"delete note", {"notes"}, withNote, deleteNote},
    };
    return table;
}

} // namespace

// Runs each entry of the table as its own test row, with fresh folders, a newly written account
// and a new window, so no command sees the results of another.
class TestChangeSignals : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<IsolatedFolders> m_folders;

private Q_SLOTS:
    void init()
    {
        // Qt Test calls init() before each data row, so the folders are replaced for each command.
        m_folders = std::make_unique<IsolatedFolders>();
        // Fixes today so that the due dates do not depend on the day the test runs: the June
        // occurrence is due and the September dates are not.
        Dates::setTodayForTesting(QDate(2024, 6, 15));
    }
    void cleanup()
    {
        // The Run of the test is local and already destroyed here, so the window is gone before
        // its folders are.
        m_folders.reset();
        Dates::setTodayForTesting(QDate());
    }

    void oneSignalACommand_data()
    {
        // The rows carry an index into commands(), so Command itself need not pass through Qt's
        // meta-type system.
        QTest::addColumn<int>("command");
        for (int i = 0; i < commands().size(); ++i)
            QTest::newRow(commands().at(i).name) << i;
    }

    void oneSignalACommand()
    {
        QFETCH(int, command);
        const Command &c = commands().at(command);
        const QString file = m_folders->dataFolder() + QStringLiteral("/Casa.qzf");
        // The account must be on disk before the window opens it below.
        writeAccount(file);

        Run r;
        r.w = std::make_unique<MainWindow>(r.ui);
        // Options are set before formShow(), so they already hold when the account is opened.
        r.w->workspace().options.ConfirmExit = false;
        r.w->workspace().options.WelcomeScreen = false;
        r.w->workspace().options.Ok_Wave = false;
        r.w->resize(1100, 720);
        QVERIFY(r.w->formShow(file));
        r.w->show();
        if (c.prepare) {
            c.prepare(r);
            // A failed QVERIFY in a helper leaves only that helper, so the test has to ask here
            // whether to go on.
            if (QTest::currentTestFailed())
                return;
        }
        // What the command changes is counted from a saved account on (the
        // session's flag says "changed since opened": it is cleared by hand).
        QVERIFY(r.session().save());
        // Has to follow the preparation and come before the command: otherwise isModified() at the
        // end could be true from the preparation alone.
        r.session().markUnchanged();
        r.ui.boxes.clear();

        // Created after the save, so nothing up to here is counted. Declared after `r`, so it is
        // destroyed first, while the session still exists.
        ChangeCounter changes(r.session());
        c.run(r);
        if (QTest::currentTestFailed())
            return;
        // Printed before the comparisons, so the log shows what was signalled even for a row that
        // fails below.
        qInfo("%s: %s; %s", c.name, qPrintable(changes.summary()),
              r.session().isModified() ? "modified" : "not modified");
        // Kinds alone are not enough: two signals that both name "operations" pass here and fail
        // on the total below.
        QCOMPARE(changes.kinds(), c.kinds);
        QCOMPARE(changes.total(), 1);
        QVERIFY(r.session().isModified());
    }
};

// Creates the QApplication that the widgets need and runs the slots. The include below brings in
// the moc output, required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestChangeSignals)
#include "tst_changesignals.moc"
