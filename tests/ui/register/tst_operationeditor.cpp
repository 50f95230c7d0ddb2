// The operation editor and the register commands, run in the main window:
// entries typed with the keys, transfers written into the other account's
// file, attachments, and the commands on the current row.

#include "AccountBuilder.h"
#include "storage/AtomicFile.h"
#include "Controls.h"
#include "model/EntryRules.h"
#include "storage/Settings.h"
#include "model/Account.h"
#include "ui/register/OperationEditor.h"
#include "register/RegisterModel.h"
#include "ui/register/OperationDetailsDialog.h"
#include "ui/mainwindow/MainWindow.h"
#include "Controls.h"
#include "ui/lists/PayeesPage.h"
#include "lists/PayeesModel.h"
#include "ui/lists/PaymentTypeDialog.h"
#include "ui/register/RegisterPage.h"
#include "TestSupport.h"
#include "model/Utils.h"
#include "storage/AccountFile.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

// One row of a test account, kept as plain text in the same form the account file uses. The
// constructor takes the five values nearly every row needs; the mark, the link, the attachment and
// the category stay empty unless a test sets them on the object afterwards.
struct Op
{
    // The payee comes as a QString, the other texts as UTF-8 literals, so a row can be written
    // inline as a braced list. The type falls back to "Gasto", which suits a row with a debit; a
    // credit row has to name its own type, such as "Ingreso".
    Op(const char *d, const QString &t, const char *dr, const char *cr, const char *ty = "Gasto")
        : date(QString::fromUtf8(d)), payeeName(t), debit(QString::fromUtf8(dr)), credit(QString::fromUtf8(cr)),
          type(QString::fromUtf8(ty))
    {
    }
    QString date;
    QString payeeName;
    QString debit;
    QString credit;
    QString type;
    // Goes into Operation::Mark; a test sets "R" here to get a reconciled row.
    QString p;
    QString linkTarget;
    // Goes into Operation::LinkId. It means something together with linkTarget: both sides of a
    // transfer carry the same id, and withLink() searches by it.
    QString idLien;
    QString attachment;
    QString cat;
};

// Builds an Account in memory and writes it over whatever is at `path`, so calling it again
// replaces what init() put there. It has to run before the main window opens that file, because an
// account already loaded does not see the new rows. An empty currency leaves the Account's own
// default in place.
void writeAccount(const QString &path, const QList<Op> &ops, const QString &password = QString(),
                  const QString &currency = QString())
{
    Account d;
    // Tested for empty rather than assigned directly, so that a caller who passes a password but
    // no currency still gets the default one.
    if (!currency.isEmpty())
        d.User.CurrencyString = currency;
    d.User.Crypt = false;
    d.User.BalanceAllowed = true;
    d.User.Password = password;
    for (const Op &o : ops) {
        auto op = std::make_unique<Operation>();
        // Both dates get the same value, so a freshly written row has no separate value date. A
        // test that needs one sets DateValue on the loaded operation, as typeAddedFromTheEditor
        // does.
        op->Date = o.date;
        op->DateValue = o.date;
        op->Type = o.type;
        op->Payee = o.payeeName;
        op->Debit = o.debit;
        op->Credit = o.credit;
        op->Mark = o.p;
        op->LinkedAccount = o.linkTarget;
        op->LinkId = o.idLien;
        op->Attachment = o.attachment;
        op->Category = o.cat;
        // The account takes ownership of the operation here; `op` is empty afterwards.
        d.appendOperation(std::move(op));
    }
    QVERIFY(writeFileAtomically(path, buildAccountDocument(d)));
}

// Finds the counterpart of a transfer by its shared link id, or returns null. The result points
// into `ops`, so it lives as long as that vector: with a temporary from readOperations() it can be
// used within the same expression and no further.
const Operation *withLink(const std::vector<std::unique_ptr<Operation>> &ops, const QString &id)
{
    // An empty id matches nothing. Without that test, a search with an empty id would return the
    // first operation that has no link at all.
    for (const auto &o : ops)
        if (!id.isEmpty() && o->LinkId == id)
            return o.get();
    return nullptr;
}

// Reads the balance from the file on disk, not from an open window, so it shows what a transfer
// really wrote. The text includes the currency sign, as in "545,30 €".
QString storedBalance(const QString &file)
{
    QString balance, group;
    readAccountSummary(file, balance, group);
    return balance;
}

// Looked up again on each call, since a Tab or a message moves the focus between two keystrokes.
// Keys sent through it go where a user's keys would go, not to a widget the test picked.
QWidget *focused() { return QApplication::focusWidget(); }

void typeText(const QString &text) { QTest::keyClicks(focused(), text); }

void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(focused(), key, mods); }

// Tab until the focus is on `target` (keys only, as a user would).
bool tabTo(QWidget *target)
{
    // The limit of 30 steps ends the search when the target is disabled, hidden or outside the tab
    // chain; the caller then gets false instead of an endless loop. Each step really leaves a
    // field, so the checks and reformatting made on leaving run along the way.
    for (int i = 0; i < 30 && focused() != target; ++i)
        press(Qt::Key_Tab);
    return focused() == target;
}

// The newest operation in the order of the list, which need not be its place in the register. The
// pointer belongs to the account and dies when the operation is deleted.
Operation *lastAdded(const Account &account) { return account.Operations.count() ? account.Operations.last() : nullptr; }

// Returns the first match, so it is meant for payees that occur once. A transfer carries the other
// account's name as its payee, which is why tests look for "B" to see whether a transfer still
// exists.
Operation *findOp(const Account &account, const QString &payeeName)
{
    for (Operation *o : account.Operations)
        if (o->Payee == payeeName)
            return o;
    return nullptr;
}

// The user picks the entry at `row` of a list.
void choose(QComboBox *combo, int row)
{
    // Setting the index from code does not emit activated(), the signal Qt reserves for a choice
    // made by the user, so it is emitted by hand. Handlers connected to that signal would
    // otherwise never run. The index goes first, so that they already see the new entry.
    combo->setCurrentIndex(row);
    emit combo->activated(row);
}

QStringList items(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The controls of an operation editor.
struct Controls
{
    // These pointers are borrowed from the editor and become invalid with it. After
    // closeOperationEditor() a test must call startAdding() again before it uses them; the scripts
    // given to modify() get a fresh set of their own.
    OperationEditor *editor = nullptr;
    EditDateField *date = nullptr;
    EditDateField *valueDate = nullptr;
    EditAmountField *amount = nullptr;
    QRadioButton *income = nullptr;
    QRadioButton *expense = nullptr;
    QComboBox *type = nullptr;
    QToolButton *addType = nullptr;
    QLineEdit *cheque = nullptr;
    QComboBox *payee = nullptr;
    QToolButton *memorizePayee = nullptr;
    QComboBox *category = nullptr;
    QComboBox *subcategory = nullptr;
    QPushButton *split = nullptr;
    QPushButton *undoSplit = nullptr;
    QLineEdit *note = nullptr;
    QComboBox *linkedAccount = nullptr;
    QToolButton *removeLink = nullptr;
    QComboBox *mark = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
    QPushButton *attach = nullptr;
    QToolButton *clip = nullptr;
    QAction *openAttachment = nullptr;
    QAction *saveAttachment = nullptr;
    QAction *deleteAttachment = nullptr;
    QLabel *balance = nullptr;

    // Needed because Run is created before there is an editor; all pointers are null until
    // startAdding() fills them.
    Controls() = default;
    // Looks up each control by its object name below the editor. The names are therefore a
    // contract with the editor: renaming a control there means renaming it here.
    explicit Controls(OperationEditor *f)
        : editor(f), date(child<EditDateField>(f, "dateEdit")),
          valueDate(child<EditDateField>(f, "valueDateEdit")), amount(child<EditAmountField>(f, "amountEdit")),
          income(child<QRadioButton>(f, "incomeRadio")), expense(child<QRadioButton>(f, "expenseRadio")),
          type(child<QComboBox>(f, "typeCombo")), addType(child<QToolButton>(f, "addTypeButton")),
          cheque(child<QLineEdit>(f, "chequeEdit")), payee(child<QComboBox>(f, "payeeCombo")),
          memorizePayee(child<QToolButton>(f, "memorizePayeeButton")),
          category(child<QComboBox>(f, "categoryCombo")), subcategory(child<QComboBox>(f, "subcategoryCombo")),
          split(child<QPushButton>(f, "splitButton")), undoSplit(child<QPushButton>(f, "undoSplitButton")),
          note(child<QLineEdit>(f, "noteEdit")), linkedAccount(child<QComboBox>(f, "linkedAccountCombo")),
          removeLink(child<QToolButton>(f, "removeLinkButton")), mark(child<QComboBox>(f, "markCombo")),
          ok(child<QPushButton>(f, "okButton")), cancel(child<QPushButton>(f, "cancelButton")),
          attach(child<QPushButton>(f, "attachButton")), clip(child<QToolButton>(f, "clipButton")),
          openAttachment(child<QAction>(f, "openAttachmentAction")),
          saveAttachment(child<QAction>(f, "saveAttachmentAction")),
          deleteAttachment(child<QAction>(f, "deleteAttachmentAction")), balance(child<QLabel>(f, "balanceLabel"))
    {
    }

    // The user picks a linked account (an empty name: none).
    void chooseLinked(const QString &name) { choose(linkedAccount, linkedAccount->findText(name)); }
};

// One test's run: the scripted user, the main window and, once started, its
// editor for new operations.
struct Run : Controls
{
    // Declared before the window on purpose. Members are destroyed in reverse order, so the window
    // goes first and can still reach the scripted user it was given while it closes.
    ScriptedUi ui;
    std::unique_ptr<MainWindow> w;
};

} // namespace

// Each private slot below is one test. QtTest calls init() before and cleanup() after every one of
// them, so each starts with fresh copies of accounts A and B. Inside, a test usually opens A, acts
// through the editor or a register command, then checks three things: the messages recorded in
// `ui.boxes`, the operations in memory, and the bytes or operations in B's file.
class TestEditor : public QObject
{
    Q_OBJECT

    std::unique_ptr<IsolatedFolders> m_folders;
    // Full paths of the two account files. A is the one opened in the window; B is reached through
    // transfers and read back from disk.
    QString m_a, m_b;

    // Opens account A in a main window of the run.
    bool openA(Run &t)
    {
        // The options are set between creating the window and showing it, so no exit question gets
        // among the recorded messages when the run's window is destroyed. The result is that of
        // formShow().
        t.w = std::make_unique<MainWindow>(t.ui);
        t.w->workspace().options.ConfirmExit = false;
        t.w->workspace().options.Ok_Wave = false;
        return t.w->formShow(m_a);
    }

    // Adds through the register's command and waits until the editor can take keys.
    bool startAdding(Run &t)
    {
        t.w->Action(QStringLiteral("RecordAdd"))->trigger();
        // Null when the command did not bring up an editor; returning false lets the calling test
        // stop at its own check instead of using null controls.
        OperationEditor *f = t.w->shownOperationEditor();
        if (!f)
            return false;
        // Keys are sent to the focused widget, and there is one only while a window of the
        // application is active. Without this wait the first keystrokes of a test could get lost.
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f))
            return false;
        // Assigns just the Controls part of the run. The scripted user and the window are left
        // alone, so this can be repeated for each new editor in one test.
        static_cast<Controls &>(t) = Controls(f);
        return true;
    }

    bool openAdding(Run &t) { return openA(t) && startAdding(t); }

    // Adds a transfer of 10,00 to B through the editor, then closes it; the operation added.
    Operation *addTransferToB(Run &t)
    {
        // The amount goes in first, because choosing the account locks payee, type and categories
        // but not the amount. OK leaves the editor open for another entry, hence the explicit
        // close before the operation is returned.
        t.amount->setText(QStringLiteral("10,00"));
        t.chooseLinked(QStringLiteral("B"));
        t.ok->click();
        t.w->closeOperationEditor();
        return lastAdded(t.w->session().account());
    }

    // Runs the modify command on an operation; `script` drives the modal editor.
    void modify(MainWindow *w, const Operation *op, const std::function<void(Controls &)> &script)
    {
        // The modify command acts on the current row, so the operation is selected first. Its
        // editor is modal: trigger() does not return until it closes, so the script has to be
        // queued beforehand and runs from the editor's own event loop.
        w->selectOperation(op);
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, this, [script, w] {
            // A guarded pointer, because a script that presses OK may close and delete the editor;
            // the test after the script would otherwise read a dead object.
            QPointer<OperationEditor> f = w->shownOperationEditor();
            if (!f) {
                // Another modal window came up instead of the editor. It is closed so that
                // trigger() can return; left open, it would block the test run.
                if (QWidget *m = QApplication::activeModalWidget())
                    m->close();
                return;
            }
            Controls c(f);
            // A failed QVERIFY or QCOMPARE inside the script returns from the script alone.
            // Control comes back here, and the lines below still close the editor.
            script(c);
            // Closes an editor the script left open, either because it never pressed OK or because
            // OK was refused. A script that wants to know whether the editor stayed open must
            // therefore look before it returns.
            if (f && f->isVisible())
                f->reject();
        });
        timer.start(0);
        w->Action(QStringLiteral("RecordModify"))->trigger();
        // When the command is refused, trigger() returns without an event loop and the timer is
        // still pending. Stopped here, it cannot fire later in an unrelated loop and run the
        // script against another window.
        timer.stop(); // the editor did not open
    }

private slots:
    void init()
    {
        // Has to come first: both paths are built from the folder this creates.
        m_folders = std::make_unique<IsolatedFolders>();
        // Pins "today" to 15/06/2024. The expected dates below rest on it, such as "20" completed
        // to 20/06/2024.
        Dates::setTodayForTesting(QDate(2024, 6, 15));
        m_a = m_folders->dataFolder() + QStringLiteral("/A.qzf");
        m_b = m_folders->dataFolder() + QStringLiteral("/B.qzf");
        // A's starting balance is 1000,00 - 200,50 = 799,50 with two operations; B's is 500,00
        // with one. The counts and balances expected in the tests start from these figures unless
        // a test rewrites a file.
        writeAccount(m_a, {{"01/06/2024", "Empresa", "", "1000,00", "Ingreso"},
                           {"10/06/2024", "Mercado", "200,50", ""}});
        writeAccount(m_b, {{"01/01/2024", "Nómina", "", "500,00", "Ingreso"}});
    }
    void cleanup()
    {
        // Some tests leave B read-only, and a failed check may return before the permission is
        // restored. Made writable again here, so that removing the folders does not fail on it.
        QFile::setPermissions(m_b, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        m_folders.reset();
        // The pinned day is static state shared by all tests, so it is taken back at the end of
        // each one.
        Dates::setTodayForTesting(QDate());
    }

    // Going back through the category keeps the subcategory; choosing another category empties it.
    void categoryKeepsSubcategory()
    {
        Run t;
        QVERIFY(openAdding(t));
        // Filled as the payee's defaults or a modified operation fill them.
        t.category->setEditText(QStringLiteral("Vivienda"));
        t.subcategory->setEditText(QStringLiteral("Electricidad"));
        QVERIFY(tabTo(t.category));
        press(Qt::Key_Tab);
        // The category was entered and left with its text unchanged, and that must not count as a
        // new choice: "Electricidad" stays although the focus passed through.
        QCOMPARE(t.subcategory->currentText(), QStringLiteral("Electricidad"));
        press(Qt::Key_Backtab);
        // Back Tab puts the focus on the category again; with everything selected, the typed
        // "Ocio" replaces "Vivienda" instead of being added to it. The subcategory belonged to the
        // old category, so it is emptied once the field is left.
        t.category->lineEdit()->selectAll();
        typeText(QStringLiteral("Ocio"));
        press(Qt::Key_Tab);
        QVERIFY(t.subcategory->currentText().isEmpty());
    }

    void addWithKeysOnly()
    {
        Run t;
        QVERIFY(openA(t));
        QVERIFY(t.w->Action(QStringLiteral("RecordAdd"))->isVisible());
        QVERIFY(startAdding(t));
        QVERIFY(t.w->FormEditShown);
        QVERIFY(!t.editor->isModal());
        QCOMPARE(t.editor->windowTitle(), QStringLiteral("Añadir un registro"));
        QCOMPARE(focused(), static_cast<QWidget *>(t.date));
        QCOMPARE(t.date->text(), QStringLiteral("15/06/2024"));
        QCOMPARE(t.valueDate->text(), QStringLiteral("15/06/2024"));
        QVERIFY(t.expense->isChecked());
        // The balance before the entry: 1000,00 - 200,50.
        QCOMPARE(t.balance->text(), QStringLiteral("799,50 €"));

        typeText(QStringLiteral("20"));            // completed from today
        press(Qt::Key_Tab);
        QCOMPARE(t.date->text(), QStringLiteral("20/06/2024"));
        QCOMPARE(t.valueDate->text(), QStringLiteral("20/06/2024"));
        QVERIFY(tabTo(t.amount));
        // Typed with a point and one decimal. The text is checked only after moving on to the
        // payee, because the field rewrites it as "45,30" when it loses the focus.
        typeText(QStringLiteral("45.3"));
        QVERIFY(tabTo(t.payee));
        QCOMPARE(t.amount->text(), QStringLiteral("45,30"));
        // Typed in lower case and stored as "Super sol"; the note gets the same capital first
        // letter.
        typeText(QStringLiteral("super sol"));
        QVERIFY(tabTo(t.category));
        typeText(QStringLiteral("Ocio"));
        QVERIFY(tabTo(t.note));
        typeText(QStringLiteral("compra semanal"));
        // Return in the note field confirms the entry, so no button is touched in the whole
        // sequence.
        press(Qt::Key_Return);

        QVERIFY(t.ui.boxes.isEmpty());
        Operation *op = lastAdded(t.w->session().account());
        QCOMPARE(t.w->session().account().Operations.count(), 3);
        QCOMPARE(op->Date.text(), QStringLiteral("20/06/2024"));
        QCOMPARE(op->DateValue.text(), QStringLiteral("20/06/2024"));
        // The type was never chosen: it is the first one in the list of expense types.
        QCOMPARE(op->Type, QStringLiteral("Cajero"));
        QCOMPARE(op->Payee, QStringLiteral("Super sol"));
        QCOMPARE(op->Debit.text(), QStringLiteral("45,30"));
        QVERIFY(op->Credit.isEmpty());
        QCOMPARE(op->Category, QStringLiteral("Ocio"));
        QCOMPARE(op->Notes, QStringLiteral("Compra semanal"));
        QVERIFY(op->Mark.isEmpty() && op->LinkedAccount.isEmpty());
        QVERIFY(t.w->session().isModified());
        // The new payee went to the shared list.
        QVERIFY(indexOfPayee(t.w->session().account().Payees, QStringLiteral("Super sol")) >= 0);

        // The register shows it, selected, with its balance.
        const int row = t.w->registerModel()->rowOf(op);
        QCOMPARE(t.w->currentRegisterRow(), row);
        // 799,50 - 45,30 = 754,20. The same figure has to appear in the row, in the window's label
        // and, further down, in the editor.
        QCOMPARE(t.w->registerModel()->index(row, RegisterModel::ColBalance).data().toString(),
                 QStringLiteral("754,20 €"));
        QCOMPARE(t.w->findChild<QLabel *>(QStringLiteral("LabelSolde"))->text(), QStringLiteral("754,20 €"));
        QCOMPARE(t.w->findChild<QLabel *>(QStringLiteral("StatusPanel0"))->text(), QStringLiteral("Reg : 3"));

        // The window stays, ready for the next entry.
        QCOMPARE(t.w->shownOperationEditor(), t.editor);
        // With an entry stored and nothing typed since, there is nothing to cancel, so the button
        // reads as a plain close. The first key pressed below turns it back into "Cancelar".
        QCOMPARE(t.cancel->text(), QStringLiteral("Ce&rrar"));
        // Date and type carry over to the next entry, while payee, amount and note start empty; a
        // run of entries for one day can be typed quickly.
        QCOMPARE(t.date->text(), QStringLiteral("20/06/2024"));
        QCOMPARE(t.type->currentText(), QStringLiteral("Cajero"));
        QVERIFY(t.payee->currentText().isEmpty());
        QVERIFY(t.amount->text().isEmpty());
        QVERIFY(t.note->text().isEmpty());
        QCOMPARE(t.balance->text(), QStringLiteral("754,20 €"));
        QCOMPARE(focused(), static_cast<QWidget *>(t.date));
        press(Qt::Key_1);
        QCOMPARE(t.cancel->text(), QStringLiteral("Cance&lar"));

        // A second entry in the same window, an income this time.
        t.date->selectAll();
        typeText(QStringLiteral("21/06/2024"));
        QVERIFY(tabTo(t.amount));
        typeText(QStringLiteral("100"));
        // The two radio buttons can share one tab stop, so it is enough that either is reached.
        // The first call may go through its 30 steps without success before the second one tries
        // the other button.
        QVERIFY(tabTo(t.income) || tabTo(t.expense));
        t.income->setChecked(true);
        QCOMPARE(t.type->currentText(), QStringLiteral("Ingreso")); // the first credit type
        QVERIFY(tabTo(t.payee));
        typeText(QStringLiteral("Empresa"));
        press(Qt::Key_Return);
        QCOMPARE(t.w->session().account().Operations.count(), 4);
        QCOMPARE(lastAdded(t.w->session().account())->Credit.text(), QStringLiteral("100,00"));
        // 754,20 + 100,00 = 854,20.
        QCOMPARE(t.w->findChild<QLabel *>(QStringLiteral("LabelSolde"))->text(), QStringLiteral("854,20 €"));

        // Escape ends it; a payee typed meanwhile is not kept.
        QVERIFY(tabTo(t.payee));
        typeText(QStringLiteral("Nadie"));
        press(Qt::Key_Escape);
        // The payee list gets a new name when an entry is stored, not while it is typed, so an
        // entry left with Escape leaves no trace in it.
        QCOMPARE(indexOfPayee(t.w->session().account().Payees, QStringLiteral("Nadie")), -1);
        QVERIFY(!t.w->shownOperationEditor());
        QVERIFY(!t.w->FormEditShown);
    }

    // An impossible date is said and keeps the focus; it never becomes another
    // date. An amount is read as written, thousands marks included.
    void impossibleDateAndWrittenAmount()
    {
        Run t;
        QVERIFY(openAdding(t));
        QCOMPARE(focused(), static_cast<QWidget *>(t.date));
        t.date->selectAll();
        typeText(QStringLiteral("31/02/2026"));
        press(Qt::Key_Tab);
        // The message and the return of the focus may arrive through the event loop after the Tab,
        // so both are waited for instead of being checked at once.
        QTRY_COMPARE(t.ui.boxes.size(), 1);
        QCOMPARE(t.ui.boxes[0].text, QStringLiteral("La fecha introducida < 31/02/2026 > no es válida.\n\n"
                                                  "Introduzca la fecha con el formato dd/mm/aaaa, por ejemplo 10/12/2000"));
        QTRY_COMPARE(focused(), static_cast<QWidget *>(t.date));
        // The field must not fall back to the day it showed before; a wrong date that silently
        // turns into a valid one would be stored unnoticed.
        QVERIFY(t.date->text() != QStringLiteral("15/06/2024"));

        // OK with the impossible date: said once, nothing stored, the text kept to be mended.
        t.ui.boxes.clear();
        t.date->setText(QStringLiteral("31/02/2026"));
        t.amount->setText(QStringLiteral("5,00"));
        // click() from code does not move the focus, so the date field is not left here. This
        // tests the check made by OK itself, not the one made on leaving the field.
        t.ok->click();
        QCOMPARE(t.ui.boxes.size(), 1);
        QCOMPARE(t.ui.boxes[0].text, QStringLiteral("La fecha introducida < 31/02/2026 > no es válida.\n\n"
                                                  "Introduzca la fecha con el formato dd/mm/aaaa, por ejemplo 10/12/2000"));
        QCOMPARE(t.w->session().account().Operations.count(), 2);
        QCOMPARE(t.date->text(), QStringLiteral("31/02/2026"));

        // "1.234,56" typed is 1234,56.
        t.ui.boxes.clear();
        // February 2026 has 28 days, so this is the last day of that month that passes where the
        // 31st was refused.
        t.date->setText(QStringLiteral("28/02/2026"));
        QVERIFY(tabTo(t.amount));
        t.amount->selectAll();
        typeText(QStringLiteral("1.234,56"));
        QVERIFY(tabTo(t.payee));
        // The point is read as a thousands mark because a comma follows with the decimals:
        // "1.234,56" becomes "1234,56". In a text like "45.3", with no comma, the point is the
        // decimal mark.
        QCOMPARE(t.amount->text(), QStringLiteral("1234,56"));
        typeText(QStringLiteral("Tienda"));
        t.ok->click();
        QVERIFY(t.ui.boxes.isEmpty());
        QCOMPARE(t.w->session().account().Operations.count(), 3);
        QCOMPARE(lastAdded(t.w->session().account())->Date.text(), QStringLiteral("28/02/2026"));
        QCOMPARE(lastAdded(t.w->session().account())->Debit.text(), QStringLiteral("1234,56"));

        // OK with an amount that would lose digits: said once, nothing stored, kept as typed.
        t.ui.boxes.clear();
        QVERIFY(tabTo(t.amount));
        t.amount->selectAll();
        // The comma is the decimal mark, so this has three decimals. Cutting or rounding it to two
        // would store an amount the user did not write, so it is refused instead.
        typeText(QStringLiteral("12,345"));
        // A real mouse click, unlike click(), can take the focus out of the amount field. Leaving
        // the field and pressing OK then both meet the same bad amount, and the user must still
        // see a single message.
        QTest::mouseClick(t.ok, Qt::LeftButton);
        QTRY_COMPARE(t.ui.boxes.size(), 1);
        QCOMPARE(t.ui.boxes[0].text, QStringLiteral("El importe \"12,345\" tiene más de dos decimales."));
        QTRY_COMPARE(focused(), static_cast<QWidget *>(t.amount));
        QCOMPARE(t.amount->text(), QStringLiteral("12,345"));
        QCOMPARE(t.w->session().account().Operations.count(), 3);
        // Gives a message posted by the second of those two checks the chance to appear, so that
        // the count below really proves there was one.
        QCoreApplication::processEvents(); // no second message queued
        QCOMPARE(t.ui.boxes.size(), 1);
    }

    void okMessages()
    {
        Run t;
        QVERIFY(openAdding(t));
        // An empty amount asks first; No adds nothing.
        t.ui.askYesNoAnswer = false;
        t.ok->click();
        QCOMPARE(t.ui.boxes.size(), 1);
        QCOMPARE(t.ui.boxes[0].caption, QStringLiteral("Advertencia"));
        QCOMPARE(t.ui.boxes[0].text, QStringLiteral("Importe vacío"));
        QCOMPARE(t.ui.boxes[0].detail, QStringLiteral("El importe está a cero o es erróneo ¿desea continuar?"));
        QCOMPARE(t.w->session().account().Operations.count(), 2);
        // Yes stores "0".
        t.ui.askYesNoAnswer = true;
        t.ok->click();
        QCOMPARE(t.w->session().account().Operations.count(), 3);
        // Stored as the plain text "0", not "0,00", and as a debit because the editor starts on
        // expense.
        QCOMPARE(lastAdded(t.w->session().account())->Debit.text(), QStringLiteral("0"));
        // Without a date: the warning, nothing stored, the window stays with what was typed.
        t.ui.boxes.clear();
        t.date->clear();
        t.amount->setText(QStringLiteral("5,00"));
        t.ok->click();
        QCOMPARE(t.ui.boxes.size(), 1);
        QCOMPARE(t.ui.boxes[0].caption, QStringLiteral("Advertencia"));
        QCOMPARE(t.ui.boxes[0].text, QStringLiteral("El formato de fecha --/--/---- es necesario"));
        QCOMPARE(t.w->session().account().Operations.count(), 3);
        QCOMPARE(t.amount->text(), QStringLiteral("5,00"));
        QCOMPARE(t.w->shownOperationEditor(), t.editor);
    }

    void fieldKeys()
    {
        Run t;
        QVERIFY(openAdding(t));
        // Amount: marks go in as typed, "-" is refused; read as written and two decimals when left.
        QVERIFY(tabTo(t.amount));
        // The minus never enters the field: the direction is given by the radio buttons, not by a
        // sign in the amount.
        typeText(QStringLiteral("-12.5"));
        QCOMPARE(t.amount->text(), QStringLiteral("12.5"));
        press(Qt::Key_Tab);
        QCOMPARE(t.amount->text(), QStringLiteral("12,50"));
        // Keypad steps on a complete date, nothing on an incomplete one; the value date follows.
        QVERIFY(tabTo(t.date));
        // The last day of the year, so that one step has to carry through month and year:
        // 31/12/2024 becomes 01/01/2025, and the step back undoes it.
        t.date->setText(QStringLiteral("31/12/2024"));
        press(Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(t.date->text(), QStringLiteral("01/01/2025"));
        QCOMPARE(t.valueDate->text(), QStringLiteral("01/01/2025"));
        press(Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(t.date->text(), QStringLiteral("31/12/2024"));
        // Two digits of the year are missing. Stepping from here would mean guessing the year, so
        // the text has to stay exactly as it is.
        t.date->setText(QStringLiteral("31/12/20"));
        press(Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(t.date->text(), QStringLiteral("31/12/20"));
        // Ctrl+"." in the value date puts today there and leaves the date.
        t.date->setText(QStringLiteral("01/06/2024"));
        QVERIFY(tabTo(t.valueDate));
        press(Qt::Key_Period, Qt::ControlModifier);
        QCOMPARE(t.valueDate->text(), QStringLiteral("15/06/2024"));
        QCOMPARE(t.date->text(), QStringLiteral("01/06/2024"));
        // The wheel steps the date that has the focus.
        QVERIFY(tabTo(t.date));
        t.date->setText(QStringLiteral("01/06/2024"));
        // One notch of the wheel upwards, 120 in Qt's units. It is sent to the payee list while
        // the date has the focus: the list under the pointer must not change, and the date moves
        // on one day with its value date.
        QWheelEvent up(QPointF(5, 5), t.date->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(t.payee, &up);
        QCOMPARE(t.date->text(), QStringLiteral("02/06/2024"));
        QCOMPARE(t.valueDate->text(), QStringLiteral("02/06/2024"));
        // "Conciliado" asks; No puts the mark back.
        t.ui.askYesNoAnswer = false;
        // The entry at index 2 is the one that asks for confirmation; with No as the answer the
        // list goes back to its first entry.
        choose(t.mark, 2);
        QCOMPARE(t.ui.boxes.last().caption, QStringLiteral("Conciliación"));
        QCOMPARE(t.ui.boxes.last().detail, QStringLiteral("¿Seguro que desea continuar?"));
        QCOMPARE(t.mark->currentIndex(), 0);
        // The card type's rule gives the value date.
        choose(t.type, t.type->findText(QStringLiteral("Tarjeta")));
        // A different day first, so that Ctrl+"." really changes the date and the rule is applied.
        // Today is 15/06/2024, and the card type moves its value date to the 5th of the next
        // month, 05/07/2024.
        t.date->setText(QStringLiteral("10/03/2024"));
        QVERIFY(tabTo(t.date));
        press(Qt::Key_Period, Qt::ControlModifier); // today, and the value date by the rule
        QCOMPARE(t.valueDate->text(), QStringLiteral("05/07/2024"));
        // The direction gives the types.
        const QStringList debit = {QStringLiteral("Cajero"), QStringLiteral("Cheque"), QStringLiteral("Gasto"),
                                   QStringLiteral("Tarjeta")};
        QStringList shown;
        for (int i = 0; i < t.type->count(); ++i)
            shown << t.type->itemText(i);
        QCOMPARE(shown, debit);
        // Changing the direction refills the list with the income types and selects the first, so
        // no expense type can remain on an income.
        t.income->setChecked(true);
        QCOMPARE(t.type->itemText(0), QStringLiteral("Ingreso"));
        QCOMPARE(t.type->currentIndex(), 0);
        QCOMPARE(t.type->count(), 3);
        // Cheque types show the number field.
        auto type = std::make_unique<PaymentType>();
        // Added straight to the account while income is shown. Switching to expense afterwards
        // refills the list, and that is when the new name appears in it; in the opposite order
        // findText() would not find it.
        type->Name = QStringLiteral("CHEQUERA");
        t.w->session().account().Types.append(std::move(type));
        t.expense->setChecked(true);
        for (const char *name : {"CHEQUERA", "Cheque", "Cajero"}) {
            t.type->setCurrentIndex(t.type->findText(QString::fromLatin1(name)));
            // The name is wrapped in a QByteArray to compare its characters; comparing two char
            // pointers would compare addresses. "CHEQUERA" shows that capitals and further letters
            // after the word do not matter.
            QCOMPARE(t.cheque->isVisibleTo(t.editor), QByteArray(name) != "Cajero");
        }
        // The cheque field takes digits only.
        t.type->setCurrentIndex(t.type->findText(QStringLiteral("Cheque")));
        t.cheque->clear();
        t.cheque->setFocus();
        QTest::keyClicks(t.cheque, QStringLiteral("12a-3"));
        QCOMPARE(t.cheque->text(), QStringLiteral("123"));
    }

    void chequeNumbers()
    {
        Run t;
        // Replaces the file from init() before it is opened. The highest cheque in it is 0000123,
        // and the later operation is not a cheque, so the number must come from the cheque and not
        // just from the last row.
        writeAccount(m_a, {{"01/06/2024", "Empresa", "", "1000,00", "Ingreso"},
                           {"05/06/2024", "Luz", "10,00", "", "Cheque 0000123"},
                           {"06/06/2024", "Agua", "10,00", "", "Gasto"}});
        QVERIFY(openA(t));
        // Set before the editor opens, because the editor shows the next number from the start:
        // 123 + 1, filled with zeros to 7 digits, gives "0000124".
        t.w->workspace().options.IdPrec = 7;
        QVERIFY(startAdding(t));
        QCOMPARE(t.cheque->text(), QStringLiteral("0000124"));
        t.type->setCurrentIndex(t.type->findText(QStringLiteral("Cheque")));
        t.amount->setText(QStringLiteral("12,00"));
        t.payee->setEditText(QStringLiteral("Gas"));
        t.ok->click();
        // The number is stored inside the type, after the name and a space. The next proposal,
        // "0000125", already counts the cheque just stored.
        QCOMPARE(lastAdded(t.w->session().account())->Type, QStringLiteral("Cheque 0000124"));
        QCOMPARE(t.cheque->text(), QStringLiteral("0000125"));
        t.w->closeOperationEditor();

        // Modifying a cheque operation shows the type and its number apart, and keeps them.
        Operation *cheque = findOp(t.w->session().account(), QStringLiteral("Luz"));
        modify(t.w.get(), cheque, [](Controls &e) {
            QCOMPARE(e.type->currentText(), QStringLiteral("Cheque"));
            QCOMPARE(e.cheque->text(), QStringLiteral("0000123"));
            QVERIFY(e.editor->isModal());
            QCOMPARE(e.editor->windowTitle(), QStringLiteral("Modificar el registro"));
            e.note->setText(QStringLiteral("nota"));
            e.ok->click();
        });
        QCOMPARE(cheque->Type, QStringLiteral("Cheque 0000123"));
        QCOMPARE(cheque->Notes, QStringLiteral("nota"));
        // A type the list does not hold is kept whole.
        Operation *agua = findOp(t.w->session().account(), QStringLiteral("Agua"));
        // It looks like a type followed by a number, but there is no type "Recibo" in the account.
        // Splitting it as "Cheque 0000123" is split would lose part of the text on saving.
        agua->Type = QStringLiteral("Recibo 2024");
        modify(t.w.get(), agua, [](Controls &e) { e.ok->click(); });
        QCOMPARE(agua->Type, QStringLiteral("Recibo 2024"));
    }

    void transferKeepsTypedFieldsAndAsksAcrossCurrencies()
    {
        Run t;
        // B now keeps its accounts in dollars while A has euros. It is rewritten before A is
        // opened, and its bytes are taken right after, as the state a refused transfer must leave.
        writeAccount(m_b, {{"01/01/2024", "Nómina", "", "500,00", "Ingreso"}}, QString(), QStringLiteral("$"));
        const QByteArray bBefore = ReadAll(m_b);
        QVERIFY(openAdding(t));
        const qsizetype count = t.w->session().account().Operations.size();
        t.amount->setText(QStringLiteral("100,00"));
        t.payee->setEditText(QStringLiteral("Banco"));
        t.category->setEditText(QStringLiteral("Ahorro"));
        t.subcategory->setEditText(QStringLiteral("Plazo"));
        t.chooseLinked(QStringLiteral("B"));
        // Choosing the account puts its name in the payee and empties the categories. The editor
        // has to remember what was there, because taking the link away again must bring back
        // "Banco", "Ahorro" and "Plazo".
        QCOMPARE(t.payee->currentText(), QStringLiteral("B"));
        QVERIFY(t.category->currentText().isEmpty());
        // The link taken away again: what was typed is back.
        t.chooseLinked(QString());
        QCOMPARE(t.payee->currentText(), QStringLiteral("Banco"));
        QCOMPARE(t.category->currentText(), QStringLiteral("Ahorro"));
        QCOMPARE(t.subcategory->currentText(), QStringLiteral("Plazo"));
        QVERIFY(t.payee->isEnabled() && t.category->isEnabled());

        // Euros here, dollars there: asked before anything is written; No goes back.
        t.chooseLinked(QStringLiteral("B"));
        // The scripted answer to the currency question. After No the editor must be as before the
        // click: open, with B still chosen, nothing added here and not one byte changed in B.
        t.ui.answers = {mrNo};
        t.ok->click();
        QCOMPARE(t.ui.boxes.size(), 1);
        QCOMPARE(t.ui.lastText(), QStringLiteral("Las dos cuentas tienen monedas distintas: el importe se copia sin "
                                               "convertir (\u20AC en esta cuenta, $ en la otra).\n\n"
                                               "¿Guardar el traspaso de todos modos?"));
        QCOMPARE(t.w->session().account().Operations.size(), count);
        QCOMPARE(ReadAll(m_b), bBefore);
        QVERIFY(t.editor->isVisible());
        QCOMPARE(t.linkedAccount->currentText(), QStringLiteral("B"));
        // Yes: saved as it stands, the amount copied unconverted.
        t.ui.answers = {mrYes};
        t.ok->click();
        QCOMPARE(t.ui.boxes.size(), 2);
        QCOMPARE(t.w->session().account().Operations.size(), count + 1);
        // 500,00 + 100,00 = 600,00: the figure is copied and B's own sign is kept.
        QCOMPARE(storedBalance(m_b), QStringLiteral("600,00 $"));
        // The next entry starts blank.
        QVERIFY(t.payee->currentText().isEmpty());
        QVERIFY(t.category->currentText().isEmpty());
        t.w->closeOperationEditor();
    }

    void transferAddChangeDelete()
    {
        Run t;
        const QString before = storedBalance(m_b);
        QCOMPARE(before, QStringLiteral("500,00 €"));
        QVERIFY(openAdding(t));
        // An empty entry, meaning no link, and B. The open account is not offered, so a transfer
        // to itself cannot be chosen.
        QCOMPARE(items(t.linkedAccount), QStringList({QString(), QStringLiteral("B")}));
        QCOMPARE(t.linkedAccount->itemText(0), QString());
        t.amount->setText(QStringLiteral("45,30"));
        t.chooseLinked(QStringLiteral("B"));
        // The payee is the account; type, payee and categories are locked.
        QCOMPARE(t.payee->currentText(), QStringLiteral("B"));
        QVERIFY(!t.type->isEnabled() && !t.payee->isEnabled() && !t.category->isEnabled()
                && !t.subcategory->isEnabled());
        t.note->setText(QStringLiteral("Ahorro"));
        t.ok->click();
        QVERIFY2(t.ui.boxes.isEmpty(), qPrintable(t.ui.lastText()));

        Operation *a = lastAdded(t.w->session().account());
        QCOMPARE(a->Type, QStringLiteral("Traspasos"));
        QCOMPARE(a->Debit.text(), QStringLiteral("45,30"));
        QCOMPARE(a->LinkedAccount, QStringLiteral("B"));
        // The id is created when the entry is stored and is the one thing that ties both sides
        // together. Date, amount and note may all change later, so the counterpart is found by
        // this id and not by comparing fields.
        QVERIFY(a->LinkId.startsWith(QLatin1Char('{')));
        // Kept in a variable because `b` points into it and is used for several checks.
        auto bOps = readOperations(m_b);
        const Operation *b = withLink(bOps, a->LinkId);
        QVERIFY(b);
        // The direction is mirrored: money leaving A as a debit arrives in B as a credit, and each
        // side names the other as payee and linked account. B's balance becomes 500,00 + 45,30 =
        // 545,30.
        QCOMPARE(b->Credit.text(), QStringLiteral("45,30"));
        QVERIFY(b->Debit.isEmpty());
        QCOMPARE(b->Type, QStringLiteral("Traspasos"));
        QCOMPARE(b->Payee, QStringLiteral("A"));
        QCOMPARE(b->LinkedAccount, QStringLiteral("A"));
        QCOMPARE(b->Notes, QStringLiteral("Ahorro"));
        QCOMPARE(storedBalance(m_b), QStringLiteral("545,30 €"));
        // After the entry the link choice is gone and the fields are free again.
        QVERIFY(t.linkedAccount->currentText().isEmpty());
        QVERIFY(t.type->isEnabled() && t.payee->isEnabled());
        t.w->closeOperationEditor();

        // Changing the amount here changes it there.
        const QString id = a->LinkId;
        modify(t.w.get(), a, [](Controls &e) {
            QCOMPARE(e.linkedAccount->currentText(), QStringLiteral("B"));
            // For an existing transfer the account cannot be switched. It can be separated with
            // the remove button, or its amount changed, and the change is carried over to B.
            QVERIFY(!e.linkedAccount->isEnabled());
            QVERIFY(e.removeLink->isEnabled());
            QVERIFY(!e.type->isEnabled() && !e.payee->isEnabled());
            e.amount->setText(QStringLiteral("50,00"));
            e.ok->click();
        });
        QCOMPARE(a->Debit.text(), QStringLiteral("50,00"));
        QCOMPARE(a->LinkId, id);
        // The file has changed, so it is read again; the earlier list shows the old state, and `b`
        // goes with it.
        bOps = readOperations(m_b);
        QCOMPARE(withLink(bOps, id)->Credit.text(), QStringLiteral("50,00"));
        // 500,00 + 50,00: the old credit of 45,30 is replaced, not added to.
        QCOMPARE(storedBalance(m_b), QStringLiteral("550,00 €"));

        // Deleting here, answering Yes twice, deletes it there.
        t.w->selectOperation(a);
        // Answers in the order of the questions: delete the entry here, then delete the related
        // one in B.
        t.ui.askYesNoAnswers = {true, true};
        t.w->Action(QStringLiteral("RecordDelete"))->trigger();
        QCOMPARE(t.ui.boxes.size(), 2);
        QCOMPARE(t.ui.boxes[0].caption, QStringLiteral("Eliminar apunte"));
        QCOMPARE(t.ui.boxes[0].text, QStringLiteral("¿Está seguro(a) de querer eliminar el apunte?"));
        QCOMPARE(t.ui.boxes[0].detail, QStringLiteral("B del 15/06/2024"));
        QCOMPARE(t.ui.boxes[1].caption, QStringLiteral("Suprimir relación"));
        QCOMPARE(t.ui.boxes[1].text, QStringLiteral("El registro está relacionado con un registro de la cuenta  B"));
        QCOMPARE(t.ui.boxes[1].detail, QStringLiteral("¿Desea eliminar el registro relacionado en dicha cuenta también?"));
        // Searched by payee, since `a` was deleted and must not be touched any more.
        QVERIFY(!findOp(t.w->session().account(), QStringLiteral("B")));
        QVERIFY(!withLink(readOperations(m_b), id));
        QCOMPARE(storedBalance(m_b), QStringLiteral("500,00 €"));
    }

    void transferDeleteKeepsCounterpartUnlinked()
    {
        Run t;
        QVERIFY(openAdding(t));
        t.w->selectOperation(addTransferToB(t));
        // Yes to deleting here, No to deleting the related entry there. B must then lose the link
        // fields, or it would point to an entry that no longer exists.
        t.ui.askYesNoAnswers = {true, false};
        t.w->Action(QStringLiteral("RecordDelete"))->trigger();
        QVERIFY(!findOp(t.w->session().account(), QStringLiteral("B")));
        // The counterpart stays there, without its link.
        const auto bOps = readOperations(m_b);
        // The salary written by init() and the counterpart, which was added after it and is
        // therefore at index 1.
        QCOMPARE(int(bOps.size()), 2);
        QVERIFY(bOps[1]->LinkId.isEmpty() && bOps[1]->LinkedAccount.isEmpty());
        QCOMPARE(bOps[1]->Credit.text(), QStringLiteral("10,00"));
    }

    // The other account's file read-only while a transfer is changed: told,
    // and the link stays on both sides, so a later change finds the other
    // side again. Deleting then tells the failure and deletes here only,
    // the other file left as it was.
    void transferWhileTheOtherFileIsReadOnly()
    {
        Run t;
        QVERIFY(openAdding(t));
        Operation *a = addTransferToB(t);
        const QString id = a->LinkId;
        QVERIFY(!id.isEmpty());
        // B's state with the transfer of 10,00 in it. It is compared byte by byte after the failed
        // change, so a partly written file would show as well.
        const QByteArray bBefore = ReadAll(m_b);
        QVERIFY(QFile::setPermissions(m_b, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        t.ui.boxes.clear();
        modify(t.w.get(), a, [](Controls &e) {
            e.amount->setText(QStringLiteral("11,00"));
            e.ok->click();
        });
        QCOMPARE(t.ui.boxes.size(), 1);
        QVERIFY(t.ui.lastText().startsWith(QStringLiteral("El archivo <B.qzf> está en modo solo lectura,")));
        // The change is kept here although B could not follow: A says 11,00 while B still says
        // 10,00. What matters is that the id stays on both sides, so that the next change can
        // bring them together again.
        QCOMPARE(a->Debit.text(), QStringLiteral("11,00"));
        QCOMPARE(a->LinkedAccount, QStringLiteral("B"));
        QCOMPARE(a->LinkId, id);
        QCOMPARE(ReadAll(m_b), bBefore);

        // Writable again: the next change reaches the other side.
        QVERIFY(QFile::setPermissions(m_b, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        t.ui.boxes.clear();
        modify(t.w.get(), a, [](Controls &e) {
            QCOMPARE(e.linkedAccount->currentText(), QStringLiteral("B"));
            e.amount->setText(QStringLiteral("12,00"));
            e.ok->click();
        });
        QVERIFY(t.ui.boxes.isEmpty());
        QCOMPARE(withLink(readOperations(m_b), id)->Credit.text(), QStringLiteral("12,00"));
        // 500,00 + 12,00 = 512,00. Had the failed attempt dropped the link, this change would have
        // left B at 10,00 or added a second entry.
        QCOMPARE(storedBalance(m_b), QStringLiteral("512,00 €"));

        // Deleted while the other file can't be written: said, deleted here, kept there.
        const QByteArray bLinked = ReadAll(m_b);
        QVERIFY(QFile::setPermissions(m_b, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        t.ui.boxes.clear();
        t.w->selectOperation(a);
        t.ui.askYesNoAnswers = {true, true};
        t.w->Action(QStringLiteral("RecordDelete"))->trigger();
        // Two questions and then the failure, told last. The deletion here is not held back by it.
        QCOMPARE(t.ui.boxes.size(), 3);
        QVERIFY(t.ui.lastText().startsWith(QStringLiteral("El archivo <B.qzf> está en modo solo lectura,")));
        QVERIFY(!findOp(t.w->session().account(), QStringLiteral("B")));
        QCOMPARE(ReadAll(m_b), bLinked);
    }

    void transferRemovedInModifyUnlinksThere()
    {
        Run t;
        QVERIFY(openAdding(t));
        Operation *a = addTransferToB(t);
        t.ui.askYesNoAnswer = true;
        modify(t.w.get(), a, [](Controls &e) {
            // Removing the link asks for confirmation and so far changes just the editor; the
            // operation and B's file are checked after OK.
            e.removeLink->click();
            QVERIFY(e.linkedAccount->currentText().isEmpty());
            QVERIFY(!e.removeLink->isEnabled());
            e.ok->click();
        });
        QCOMPARE(t.ui.boxes.last().caption, QStringLiteral("Suprimir relación"));
        QCOMPARE(t.ui.boxes.last().text, QStringLiteral("¿Eliminar la relación con la cuenta B?"));
        QVERIFY(a->LinkedAccount.isEmpty() && a->LinkId.isEmpty());
        const auto bOps = readOperations(m_b);
        QCOMPARE(int(bOps.size()), 2);
        QVERIFY(bOps[1]->LinkId.isEmpty());
    }

    // A type added with the editor's "+" is taken with its direction and its
    // value date; so is the first type of a direction chosen afterwards.
    void typeAddedFromTheEditor()
    {
        // Replaces the day set by init(), and before the editor opens, because the editor fills in
        // its dates then. In December, the next month is also in the next year.
        Dates::setTodayForTesting(QDate(2026, 12, 18));
        Run t;
        QVERIFY(openAdding(t));
        // Adds a payment type through the real dialog. The dialog is modal and blocks the click
        // that opens it, so the code that fills it in is queued first and runs once the dialog is
        // up.
        const auto addType = [&t](const QString &name, bool income, const QString &rule, const QString &day,
                                  const QString &cutOff) {
            QTimer::singleShot(0, [=] {
                auto *f = qobject_cast<PaymentTypeDialog *>(QApplication::activeModalWidget());
                if (!f) {
                    if (QWidget *m = QApplication::activeModalWidget())
                        m->close();
                    return;
                }
                child<QLineEdit>(f, "EditNom")->setText(name);
                child<QRadioButton>(f, income ? "chkIngreso" : "chkGasto")->setChecked(true);
                child<QComboBox>(f, "ComboModeValue")->setCurrentText(rule);
                child<QLineEdit>(f, "EditJourValue")->setText(day);
                child<QLineEdit>(f, "EditArreteValue")->setText(cutOff);
                child<QPushButton>(f, "ButtonValider")->click();
                // If the dialog refused the values it is still open; closing it lets the click
                // return, and the checks that follow report the missing type.
                if (f->isVisible())
                    f->reject();
            });
            t.addType->click();
        };
        QCOMPARE(t.date->text(), QStringLiteral("18/12/2026"));
        QCOMPARE(t.valueDate->text(), QStringLiteral("18/12/2026"));
        QVERIFY(t.expense->isChecked());

        // An expense type whose value date is the 5th of the month after the 20th.
        addType(QStringLiteral("Visa"), false, QStringLiteral("El"), QStringLiteral("5"), QStringLiteral("20"));
        QVERIFY(indexOfType(t.w->session().account().Types, QStringLiteral("Visa")) >= 0);
        QVERIFY(t.expense->isChecked());
        QCOMPARE(t.type->currentText(), QStringLiteral("Visa"));
        QCOMPARE(items(t.type), (QStringList{"Cajero", "Cheque", "Gasto", "Tarjeta", "Visa"}));
        // The 18th comes before the cut-off on the 20th, so the payment falls on the 5th of the
        // next month: 05/01/2027.
        QCOMPARE(t.valueDate->text(), QStringLiteral("05/01/2027"));

        // An income type added while on "Gasto": the editor goes to "Ingreso" and takes it.
        addType(QStringLiteral("Transferencia recibida"), true, QStringLiteral("Ninguno"), QString(), QString());
        QVERIFY(t.income->isChecked());
        QCOMPARE(t.type->currentText(), QStringLiteral("Transferencia recibida"));
        QCOMPARE(items(t.type),
                 (QStringList{"Ingreso", "Ingreso de efectivo", "Remesa de cheque", "Transferencia recibida"}));
        // A type with the rule "Ninguno" has the entry's own date as value date. The 05/01/2027
        // left by "Visa" must be recalculated when the new type is taken, even though the user did
        // not touch the date.
        QCOMPARE(t.valueDate->text(), QStringLiteral("18/12/2026"));
        t.amount->setText(QStringLiteral("20,00"));
        t.ok->click();
        const Operation *op = lastAdded(t.w->session().account());
        QCOMPARE(op->Type, QStringLiteral("Transferencia recibida"));
        QCOMPARE(op->Credit.text(), QStringLiteral("20,00"));
        QCOMPARE(op->DateValue.text(), QStringLiteral("18/12/2026"));

        // Changing the direction after choosing a type: the direction's first
        // type, with its own value date.
        t.expense->click();
        QCOMPARE(t.type->currentText(), QStringLiteral("Cajero"));
        QCOMPARE(t.valueDate->text(), QStringLiteral("18/12/2026"));
        choose(t.type, t.type->findText(QStringLiteral("Visa")));
        QCOMPARE(t.valueDate->text(), QStringLiteral("05/01/2027"));
        t.income->click();
        QCOMPARE(t.type->currentText(), QStringLiteral("Ingreso"));
        QCOMPARE(t.valueDate->text(), QStringLiteral("18/12/2026"));
        t.expense->click();
        choose(t.type, t.type->findText(QStringLiteral("Visa")));
        t.amount->setText(QStringLiteral("30,00"));
        t.ok->click();
        op = lastAdded(t.w->session().account());
        QCOMPARE(op->Type, QStringLiteral("Visa"));
        QCOMPARE(op->Debit.text(), QStringLiteral("30,00"));
        QCOMPARE(op->DateValue.text(), QStringLiteral("05/01/2027"));

        // A modified operation keeps its own value date while it is shown.
        t.w->closeOperationEditor();
        Operation *income = findOp(t.w->session().account(), QStringLiteral("Empresa"));
        // Two days after its date of 01/06/2024, which the rule of "Ingreso" would not give.
        // Filling the editor selects a type as well, and that must not run the rule over the
        // stored value date. The script only looks; modify() then closes the editor without
        // saving.
        income->DateValue = QStringLiteral("03/06/2024");
        modify(t.w.get(), income, [](Controls &c) {
            QVERIFY(c.income->isChecked());
            QCOMPARE(c.type->currentText(), QStringLiteral("Ingreso"));
            QCOMPARE(c.valueDate->text(), QStringLiteral("03/06/2024"));
        });
    }

    void transferToReadOnlyAccount()
    {
        Run t;
        QVERIFY(openA(t));
        const QByteArray bBefore = ReadAll(m_b);
        QVERIFY(startAdding(t));
        // Read-only when chosen: told, and the choice is undone.
        QVERIFY(QFile::setPermissions(m_b, QFileDevice::ReadOwner));
        t.chooseLinked(QStringLiteral("B"));
        QCOMPARE(t.ui.boxes.size(), 1);
        QVERIFY(t.ui.lastText().startsWith(QStringLiteral("El archivo <B.qzf> está en modo solo lectura,")));
        QVERIFY(t.linkedAccount->currentText().isEmpty());
        QVERIFY(t.payee->isEnabled());

        // Read-only by the time OK is pressed: told, and no link without its counterpart.
        QVERIFY(QFile::setPermissions(m_b, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        t.chooseLinked(QStringLiteral("B"));
        QCOMPARE(t.linkedAccount->currentText(), QStringLiteral("B"));
        // The account passed the check when it was chosen and is locked afterwards, so OK meets
        // the failure while writing. The entry is then stored here without link fields; a link
        // would point to a counterpart that does not exist.
        QVERIFY(QFile::setPermissions(m_b, QFileDevice::ReadOwner));
        t.ui.boxes.clear();
        t.amount->setText(QStringLiteral("45,30"));
        t.ok->click();
        QCOMPARE(t.ui.boxes.size(), 1);
        QVERIFY(t.ui.lastText().contains(QStringLiteral("modo solo lectura")));
        Operation *a = lastAdded(t.w->session().account());
        QCOMPARE(a->Debit.text(), QStringLiteral("45,30"));
        QCOMPARE(a->Type, QStringLiteral("Traspasos"));
        QVERIFY(a->LinkedAccount.isEmpty());
        QVERIFY(a->LinkId.isEmpty());
        // B was opened for writing in between but never written, so its contents are still those
        // from the start.
        QCOMPARE(ReadAll(m_b), bBefore);
    }

    void transferToUnreadableOrProtectedAccount()
    {
        Run t;
        writeAccount(m_b, {{"01/01/2024", "Nómina", "", "500,00", "Ingreso"}}, QStringLiteral("clave"));
        QVERIFY(openAdding(t));
        // Its password is asked; a wrong one refuses the account.
        t.ui.passwords = {QStringLiteral("mala"), QStringLiteral("mala"), QStringLiteral("mala")};
        t.chooseLinked(QStringLiteral("B"));
        QVERIFY(t.linkedAccount->currentText().isEmpty());
        t.ui.passwords = {QStringLiteral("clave")};
        t.chooseLinked(QStringLiteral("B"));
        QCOMPARE(t.linkedAccount->currentText(), QStringLiteral("B"));
        // The file is spoilt before OK: told, and the operation is stored without link.
        writeAll(m_b, "<VLK_KX_V5><COMPTEDATA>");
        t.ui.boxes.clear();
        t.amount->setText(QStringLiteral("5,00"));
        t.ok->click();
        QCOMPARE(t.ui.lastText(), QStringLiteral("No se ha podido añadir el registro en la cuenta vinculada"));
        QVERIFY(lastAdded(t.w->session().account())->LinkedAccount.isEmpty());
        QCOMPARE(ReadAll(m_b), QByteArray("<VLK_KX_V5><COMPTEDATA>"));
    }

    void hostileNamesFromTheFile()
    {
        Run t;
        // A linked account and an attachment that name paths outside the data folder.
        const QString outsideAccount = QDir(m_folders->dataFolder()).filePath(QStringLiteral("../x.qzf"));
        writeAccount(outsideAccount, {{"01/01/2024", "Otra", "", "1,00", "Ingreso"}});
        const QString outsideFile = QDir::cleanPath(m_folders->dataFolder() + QStringLiteral("/../y"));
        writeAll(outsideFile, "keep");
        Op hostile{"12/06/2024", "Raro", "3,00", ""};
        hostile.linkTarget = QStringLiteral("../x");
        hostile.idLien = QStringLiteral("{ID}");
        hostile.attachment = QStringLiteral("../../y");
        writeAccount(m_a, {{"01/06/2024", "Empresa", "", "1000,00", "Ingreso"}, hostile});
        const QByteArray xBefore = ReadAll(outsideAccount);
        QVERIFY(openA(t));
        Operation *op = findOp(t.w->session().account(), QStringLiteral("Raro"));
        QVERIFY(op);
        // Modify: no link offered, the attachment removed deletes nothing outside.
        modify(t.w.get(), op, [&t](Controls &e) {
            // The linked name is refused while the editor opens, with a message, and the entry is
            // then treated as one without link: its payee can be edited.
            QVERIFY(e.linkedAccount->currentText().isEmpty());
            QVERIFY(e.payee->isEnabled());
            QVERIFY(e.clip->isVisibleTo(e.editor));
            QCOMPARE(t.ui.lastText(), QStringLiteral("El nombre <../x> no es un nombre de archivo válido."));
            e.openAttachment->trigger();
            QCOMPARE(t.ui.lastText(), QStringLiteral("El nombre <../../y> no es un nombre de archivo válido."));
            // The attachment is taken off the operation on OK, but the name does not lead to a
            // file of the attachments folder, so nothing on disk is removed for it.
            e.deleteAttachment->trigger();
            e.ok->click();
        });
        QVERIFY(QFileInfo::exists(outsideFile));
        QVERIFY(op->Attachment.isEmpty());
        QVERIFY(op->LinkedAccount.isEmpty());
        // Delete: no question about a link, nothing written outside.
        op->LinkedAccount = QStringLiteral("../x");
        op->LinkId = QStringLiteral("{ID}");
        t.w->selectOperation(op);
        t.ui.boxes.clear();
        t.ui.askYesNoAnswers = {true};
        t.w->Action(QStringLiteral("RecordDelete"))->trigger();
        // The question about deleting the entry and nothing more. A second one would mean that the
        // name had been taken for an account.
        QCOMPARE(t.ui.boxes.size(), 1);
        QVERIFY(!findOp(t.w->session().account(), QStringLiteral("Raro")));
        QCOMPARE(ReadAll(outsideAccount), xBefore);
        // The editor never offers such a name.
        QVERIFY(startAdding(t));
        QVERIFY(!items(t.linkedAccount).contains(QStringLiteral("../x")));
    }

    void attachments()
    {
        Run t;
        QTemporaryDir docs;
        const QString doc = docs.filePath(QStringLiteral("factura.pdf"));
        writeAll(doc, "%PDF");
        QVERIFY(openA(t));
        const QString folder = t.w->workspace().attachmentsFolder;
        QVERIFY(startAdding(t));
        // Stands in for the file dialog, which would block the test; it returns the same document
        // each time.
        t.editor->setAttachmentChooser([doc](QWidget *) { return doc; });
        QVERIFY(t.attach->isVisibleTo(t.editor));
        QVERIFY(!t.clip->isVisibleTo(t.editor));
        // Chosen, then removed before OK: nothing copied.
        t.attach->click();
        QVERIFY(t.clip->isVisibleTo(t.editor));
        QCOMPARE(t.clip->text(), QStringLiteral("(factura)"));
        QCOMPARE(t.clip->toolTip(), QStringLiteral("Documento adjunto: factura.pdf"));
        // There is no stored copy to save yet: the document has been chosen, but it is copied into
        // the folder only when the entry is stored.
        QVERIFY(!t.saveAttachment->isEnabled());
        t.deleteAttachment->trigger();
        t.amount->setText(QStringLiteral("1,00"));
        t.ok->click();
        QVERIFY(lastAdded(t.w->session().account())->Attachment.isEmpty());
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 0);
        // Chosen and OK: copied under the time stamp, the original untouched.
        t.attach->click();
        t.amount->setText(QStringLiteral("2,00"));
        t.ok->click();
        const QString stored = lastAdded(t.w->session().account())->Attachment;
        // Seventeen digits and a dash are put before the original name, so the same document can
        // be attached twice without one copy replacing the other.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{17}-factura\\.pdf$")).match(stored).hasMatch());
        QCOMPARE(ReadAll(QDir(folder).filePath(stored)), QByteArray("%PDF"));
        QVERIFY(QFileInfo::exists(doc));
        QVERIFY(!t.clip->isVisibleTo(t.editor)); // ready for the next entry
        t.w->closeOperationEditor();
        // Modify: the clip shows the stored one; "Eliminar" and OK delete its file.
        Operation *op = lastAdded(t.w->session().account());
        const QByteArray bBefore = ReadAll(m_b);
        const QString copy = docs.filePath(QStringLiteral("copia.pdf"));
        modify(t.w.get(), op, [&](Controls &e) {
            QVERIFY(e.clip->isVisibleTo(e.editor));
            // The label leaves out the digits and the extension: the stored name ending in
            // "-factura.pdf" is shown as "(factura)".
            QCOMPARE(e.clip->text(), QStringLiteral("(factura)"));
            QVERIFY(e.saveAttachment->isEnabled());
            // "Guardar como..." never writes over an account file; elsewhere it copies.
            QString target = m_b;
            // The chooser refers to `target` instead of copying it, so assigning a new path below
            // redirects the same chooser. It may be used only while this script runs, since
            // `target` ends with it.
            e.editor->setSaveTargetChooser([&target](QWidget *, const QString &) { return target; });
            t.ui.boxes.clear();
            e.saveAttachment->trigger();
            QCOMPARE(t.ui.boxes.size(), 1);
            QCOMPARE(t.ui.lastText(), QStringLiteral("No se puede guardar en <%1>: es un archivo de cuenta.\n"
                                                     "Indique otro nombre de archivo.")
                                          .arg(QDir::toNativeSeparators(m_b)));
            QCOMPARE(ReadAll(m_b), bBefore);
            target = copy;
            e.saveAttachment->trigger();
            // Still the one message from the refused target: the second save succeeds without
            // saying anything.
            QCOMPARE(t.ui.boxes.size(), 1);
            QCOMPARE(ReadAll(copy), QByteArray("%PDF"));
            e.deleteAttachment->trigger();
            e.ok->click();
        });
        QVERIFY(op->Attachment.isEmpty());
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath(stored)));
    }

    void registerCommands()
    {
        Run t;
        // The one row with a mark. The warnings about reconciled entries are tested on it, while
        // "Luz", which has no mark, must be pointed without a question.
        Op reconciled{"12/06/2024", "Renfe", "30,00", ""};
        reconciled.p = QStringLiteral("R");
        writeAccount(m_a, {{"01/06/2024", "Empresa", "", "1000,00", "Ingreso"}, reconciled,
                           {"13/06/2024", "Luz", "20,00", ""}});
        QVERIFY(openA(t));
        // With this option on, modifying a reconciled entry asks first; it is switched off further
        // down to check that the same command then opens the editor at once.
        t.w->workspace().options.Ok_ModifAlert = true;
        for (const char *name : {"RecordAdd", "RecordModify", "RecordDelete", "RecordDuplicate", "RecordPoint",
                                 "RecordUnpoint", "RecordDetails"})
            QVERIFY2(t.w->Action(QString::fromLatin1(name))->isVisible(), name);
        QVERIFY(t.w->pageWidget(MainPage::Register)->findChild<QPushButton *>(QStringLiteral("btnCompteAjouter")));

        // Point: mark and today's statement date, no question.
        Operation *luz = findOp(t.w->session().account(), QStringLiteral("Luz"));
        t.w->selectOperation(luz);
        t.w->Action(QStringLiteral("RecordPoint"))->trigger();
        QCOMPARE(luz->Mark, QStringLiteral("P"));
        QCOMPARE(luz->MarkDate, QStringLiteral("15/06/2024"));
        QVERIFY(t.ui.boxes.isEmpty());
        QVERIFY(t.w->session().isModified());
        // Pointing changes the row but must not move the selection, so the user can go on from the
        // same place.
        QCOMPARE(t.w->currentOperation(), luz);
        // Unpoint a reconciled one: the warning; No keeps it.
        Operation *renfe = findOp(t.w->session().account(), QStringLiteral("Renfe"));
        t.w->selectOperation(renfe);
        t.ui.answers = {mrNo};
        t.w->Action(QStringLiteral("RecordUnpoint"))->trigger();
        QCOMPARE(t.ui.lastText(), QStringLiteral("Esta operación ha sido punteada por VLK Talvera\n¿está seguro(a) de querer continuar?"));
        QCOMPARE(renfe->Mark, QStringLiteral("R"));
        t.ui.answers = {mrYes};
        t.w->Action(QStringLiteral("RecordUnpoint"))->trigger();
        QVERIFY(renfe->Mark.isEmpty() && renfe->MarkDate.isEmpty());

        // Modify a reconciled one: its own wording; with the option off nothing is asked.
        renfe->Mark = QStringLiteral("R");
        t.ui.boxes.clear();
        t.ui.answers = {mrNo};
        // The answer is No, so the script must never run: modify() stops its timer when the
        // command returns without an editor.
        modify(t.w.get(), renfe, [](Controls &) { QFAIL("the editor must not open"); });
        QCOMPARE(t.ui.lastText(), QStringLiteral("Esta operación ha sido punteada por VLK Talvera.\n¿Esta seguro de querer continuar?"));
        t.w->workspace().options.Ok_ModifAlert = false;
        t.ui.boxes.clear();
        modify(t.w.get(), renfe, [](Controls &e) { e.editor->reject(); });
        QVERIFY(t.ui.boxes.isEmpty());
        // A double click on a row modifies it.
        bool opened = false;
        // Queued before the double click, because the editor it opens is modal and emit does not
        // return until it is closed.
        QTimer::singleShot(0, this, [&opened, &t] {
            if (OperationEditor *e = t.w->shownOperationEditor()) {
                opened = e->isModifying();
                e->reject();
            }
        });
        emit t.w->registerView()->doubleClicked(t.w->registerModel()->index(t.w->registerModel()->rowOf(renfe), 2));
        QVERIFY(opened);

        // Duplicate: a copy without mark; the selection stays.
        const int count = t.w->session().account().Operations.count();
        t.w->selectOperation(renfe);
        t.w->Action(QStringLiteral("RecordDuplicate"))->trigger();
        QCOMPARE(t.w->session().account().Operations.count(), count + 1);
        QCOMPARE(t.w->currentOperation(), renfe);
        // The copy has the same payee as its original, so findOp() could return either; it is told
        // apart by its address.
        Operation *copy = nullptr;
        for (Operation *o : t.w->session().account().Operations)
            if (o->Payee == QLatin1String("Renfe") && o != renfe)
                copy = o;
        QVERIFY(copy);
        QVERIFY(copy->Mark.isEmpty());

        // Delete: No changes nothing; the Delete key asks too.
        t.w->selectOperation(copy);
        t.ui.boxes.clear();
        t.ui.askYesNoAnswers = {false};
        QTest::keyClick(t.w->registerView(), Qt::Key_Delete);
        QCOMPARE(t.ui.boxes.size(), 1);
        QCOMPARE(t.ui.boxes[0].detail, QStringLiteral("Renfe del 12/06/2024"));
        QCOMPARE(t.w->session().account().Operations.count(), count + 1);
        t.ui.askYesNoAnswers = {true};
        // After this the copy is deleted and `copy` must not be used. Some other row has to become
        // current, so that the next command still has an operation to act on.
        QTest::keyClick(t.w->registerView(), Qt::Key_Delete);
        QCOMPARE(t.w->session().account().Operations.count(), count);
        QVERIFY(t.w->currentOperation());

        // Details: the point date changed there is the operation's.
        t.w->session().markUnchanged();
        // Lives on the stack although it has the window as parent. It was declared after the run,
        // so it is destroyed first and leaves its parent's list of children in time; the parent
        // never deletes it.
        OperationDetailsDialog details(t.w->session(), renfe, t.w.get());
        QCOMPARE(child<QLabel>(&details, "LabelTiers")->text(), QStringLiteral("Renfe"));
        QCOMPARE(child<QLabel>(&details, "LabelDebit")->text(), QStringLiteral("30,00"));
        QVERIFY(child<QPushButton>(&details, "CustomButtonPrint")->isVisibleTo(&details));
        child<PointDateEdit>(&details, "EditDateP")->setText(QStringLiteral("20/03/2024"));
        details.applyMarkDate();
        QCOMPARE(renfe->MarkDate, QStringLiteral("20/03/2024"));
        QVERIFY(t.w->session().isModified());
    }

    void modifyOpeningOperation()
    {
        Run t;
        // This payee name is what marks the operation as the opening one; its amount and the
        // account's opening balance have to agree.
        writeAccount(m_a, {{"01/06/2024", kCreationPayee, "", "1000,00", "Ingreso"}});
        QVERIFY(openA(t));
        Operation *opening = findOp(t.w->session().account(), kCreationPayee);
        QVERIFY(opening);
        // The test file carries no opening balance, so both values are set on the loaded account
        // to match the operation.
        t.w->session().account().User.OpeningBalance = QStringLiteral("1000,00");
        t.w->session().account().User.CreationDate = QStringLiteral("01/06/2024");
        // No: nothing changes and the window stays for another try.
        t.ui.answers = {mrNo};
        bool stayed = false;
        modify(t.w.get(), opening, [&stayed](Controls &e) {
            QVERIFY(!e.payee->isEnabled());
            e.amount->setText(QStringLiteral("1200,00"));
            e.ok->click();
            // Noted inside the script, because modify() closes an editor that is still open as
            // soon as the script returns.
            stayed = e.editor->isVisible();
        });
        QVERIFY(stayed);
        QCOMPARE(t.ui.lastText(), QStringLiteral("Atención: Modificar la operación <Creación de la cuenta> va a modificar el "
                                               "saldo inicial\n\n¿Desea continuar?"));
        QCOMPARE(opening->Credit.text(), QStringLiteral("1000,00"));
        QCOMPARE(t.w->session().account().User.OpeningBalance, QStringLiteral("1000,00"));
        // Yes: the opening balance follows.
        t.ui.answers = {mrYes};
        modify(t.w.get(), opening, [](Controls &e) {
            e.amount->setText(QStringLiteral("1200,00"));
            e.ok->click();
        });
        QCOMPARE(opening->Credit.text(), QStringLiteral("1200,00"));
        QCOMPARE(t.w->session().account().User.OpeningBalance, QStringLiteral("1200,00"));
    }

    void splitWithoutDialogAndUndo()
    {
        Run t;
        QVERIFY(openA(t));
        // Taken away before the editor opens, since the editor decides from it whether to offer
        // the split button. The same order applies below, where the editor is opened again after
        // the function is set.
        t.w->editorDialogs().split = nullptr; // as before the split window is wired
        QVERIFY(startAdding(t));
        // Without the split window its command is not offered. The
        // payee dialog and the types page are, through the main window.
        QVERIFY(!t.split->isVisibleTo(t.editor));
        QVERIFY(t.memorizePayee->isVisibleTo(t.editor));
        QVERIFY(t.addType->isVisibleTo(t.editor));
        t.w->closeOperationEditor();
        // Once it is, the amount checks come first, and the lines are stored when they fit.
        t.w->editorDialogs().split = [](QWidget *, QList<SplitLine> &lines, Money) {
            lines = {SplitLine{QStringLiteral("Ocio"), QStringLiteral("Cine"), QStringLiteral("60,00")},
                     SplitLine{QStringLiteral("Hogar"), QString(), QStringLiteral("50,00")}};
            return true;
        };
        QVERIFY(startAdding(t));
        QVERIFY(t.split->isVisibleTo(t.editor));
        // The amount is checked before the split window opens: first that there is one, then that
        // it is above zero. Neither of these two clicks reaches the function set above.
        t.split->click();
        QCOMPARE(t.ui.lastText(), QStringLiteral("Debe introducir un importe antes."));
        t.amount->setText(QStringLiteral("0,00"));
        t.split->click();
        QCOMPARE(t.ui.lastText(), QStringLiteral("Debe introducir un importe superior a 0."));
        t.amount->setText(QStringLiteral("100,00"));
        t.split->click();
        QCOMPARE(t.category->currentText(), kSplitCategory);
        QVERIFY(!t.category->isEnabled() && t.undoSplit->isEnabled());
        t.ui.boxes.clear();
        t.ok->click();
        QCOMPARE(t.ui.lastText(), QStringLiteral("El importe desglosado de esta operación [110,00] es superior al "
                                               "importe total [100,00]\neste registro se registrará sin desglose."));
        // 110,00 is more than 100,00, so the entry is stored without its lines. The split category
        // has to go as well, as it would announce lines that are not there.
        QVERIFY(lastAdded(t.w->session().account())->Category.isEmpty());
        QVERIFY(lastAdded(t.w->session().account())->Splits.isEmpty());
        // Undone: the category is emptied and free again.
        t.amount->setText(QStringLiteral("200,00"));
        t.split->click();
        t.undoSplit->click();
        QVERIFY(t.category->currentText().isEmpty() && t.category->isEnabled());
    }

    // "Memorizar" stores what the payee dialog returned and the payees page shows it at once.
    void memorizedPayeeReachesItsPage()
    {
        Run t;
        QVERIFY(openA(t));
        // The payee is put in the list beforehand, so that "Memorizar" works on a known payee and
        // the result can be found under its name.
        auto payee = std::make_unique<Payee>();
        payee->Name = QStringLiteral("Panadería");
        t.w->session().account().Payees.append(std::move(payee));
        PayeeMemo seen;
        t.w->editorDialogs().payee = [&seen](QWidget *, Payee &p, PayeeMemo &memo) {
            // Copied before anything is changed, so `seen` holds what the editor passed in, while
            // `memo` carries the dialog's changes back.
            seen = memo;
            p.Phone = QStringLiteral("911 000 000");
            memo.Category = QStringLiteral("Comida");
            return true;
        };
        QVERIFY(startAdding(t));
        t.payee->setEditText(QStringLiteral("Panadería"));
        t.category->setEditText(QStringLiteral("Hogar"));
        t.subcategory->setEditText(QStringLiteral("Pan"));
        t.amount->setText(QStringLiteral("3,20"));
        t.note->setText(QStringLiteral("Diario"));
        QVERIFY(t.memorizePayee->isEnabled());
        t.memorizePayee->click();
        QVERIFY(seen.Memorize);
        QCOMPARE(seen.Category, QStringLiteral("Hogar"));
        QCOMPARE(seen.Subcategory, QStringLiteral("Pan"));
        QCOMPARE(seen.Amount, QStringLiteral("3,20"));
        QCOMPARE(seen.Note, QStringLiteral("Diario"));
        const Payee *stored = t.w->session().account().Payees.find(QStringLiteral("Panadería"));
        QVERIFY(stored);
        QCOMPARE(stored->Phone, QStringLiteral("911 000 000"));
        // The dialog's "Comida" wins over the "Hogar" typed in the editor. The amount was not
        // changed in the dialog, so the editor's 3,20 is stored.
        QCOMPARE(stored->Category, QStringLiteral("Comida"));
        QCOMPARE(stored->Amount, QStringLiteral("3,20"));
        QVERIFY(stored->AutoComplete);
        auto *pages = t.w->findChild<PayeesPage *>();
        QVERIFY(pages);
        const int row = pages->model()->rowOf(stored);
        QVERIFY(row >= 0);
        // Read through the page's model, not from the payee itself, to prove that the page was
        // told about the change.
        QCOMPARE(pages->model()->index(row, 1).data().toString(), QStringLiteral("911 000 000"));
        QVERIFY(t.ui.boxes.isEmpty());
    }

    void editorClosedByOtherCommands()
    {
        Run t;
        QVERIFY(openAdding(t));
        t.w->selectOperation(findOp(t.w->session().account(), QStringLiteral("Mercado")));
        // A register command and the open editor could both act on the same account, so the
        // command closes the editor first. FormEditShown has to follow, as it tells the window
        // whether an editor is up.
        t.w->Action(QStringLiteral("RecordPoint"))->trigger();
        QVERIFY(!t.w->shownOperationEditor());
        QVERIFY(!t.w->FormEditShown);
        QVERIFY(startAdding(t));
        t.w->CloseAccount();
        QVERIFY(!t.w->shownOperationEditor());
    }

    // The main window closed while the editor's date field has the focus and
    // holds a partial date: the field is completed as it is left, but the
    // half-destroyed editor must not follow it with the value date.
    void destroyedWithFocusInTheDate()
    {
        Run t;
        QVERIFY(openAdding(t));
        QCOMPARE(focused(), static_cast<QWidget *>(t.date));
        t.date->selectAll();
        typeText(QStringLiteral("20"));
        QCOMPARE(t.date->text(), QStringLiteral("20"));
        QStringList valueDates;
        // Serves as the context of the connection: it ends when the watcher is destroyed, which
        // happens before the list the lambda writes to is gone.
        QObject watcher;
        connect(t.valueDate, &QLineEdit::textChanged, &watcher, [&valueDates](const QString &text) { valueDates << text; });
        // Becomes null when the editor is destroyed. After the reset below, the plain pointers in
        // `t` lead nowhere, so this one is used for the check.
        QPointer<OperationEditor> editor = t.editor;
        // Destroying the window takes the focus from the date field, which completes "20" as on
        // any other exit. The recorded list must stay empty: a change of the value date would mean
        // that the editor's handler ran during its own destruction.
        t.w.reset();
        QVERIFY(!editor);
        QVERIFY2(valueDates.isEmpty(), qPrintable(valueDates.join(QLatin1Char('|'))));
    }

    // An amount is at most 999.999.999.999,99: more cannot be summed safely
    // with the rest of the account, and is refused like any unreadable amount.
    void amountBeyondTheLargestRefused()
    {
        Run t;
        QVERIFY(openAdding(t));
        QVERIFY(tabTo(t.amount));
        // Twelve digits before the comma, the largest amount allowed, which must come through
        // unchanged.
        typeText(QStringLiteral("999999999999,99"));
        QVERIFY(tabTo(t.payee));
        QCOMPARE(t.amount->text(), QStringLiteral("999999999999,99"));
        QVERIFY(tabTo(t.amount));
        t.amount->selectAll();
        // Thirteen digits, one too many. The field takes them while they are typed and refuses
        // them on leaving, so the user sees the whole number he wrote and can correct it.
        typeText(QStringLiteral("9999999999999"));
        QCOMPARE(t.amount->text(), QStringLiteral("9999999999999"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Refused with a word, kept as typed for the user to mend.
        QTRY_COMPARE(t.ui.boxes.size(), 1);
        QCOMPARE(t.ui.boxes[0].text, QStringLiteral("\"9999999999999\" no es un importe válido."));
        QCOMPARE(t.amount->text(), QStringLiteral("9999999999999"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(t.amount));
    }
};

// Creates the QApplication and runs the slots. The class is declared in a .cpp file, so the moc
// output is included below it; the build has to run moc on this source.
QTEST_MAIN(TestEditor)
#include "tst_operationeditor.moc"
