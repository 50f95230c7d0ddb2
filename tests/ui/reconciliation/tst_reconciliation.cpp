// Reconciliation: the rules of the statement field, date, reconciling and
// the adjustment operation, and the reconciliation window over an account
// in the main window (the difference following the register, reconciling,
// the adjustment, the refusals and the reset with the account).

#include "RecordingEditOwner.h"
#include "storage/AtomicFile.h"
#include "storage/Settings.h"
#include "register/FilterCriteria.h"
#include "model/Account.h"
#include "ui/register/OperationEditor.h"
#include "register/RegisterModel.h"
#include "ui/widgets/DateEdit.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/register/RegisterPage.h"
#include "ui/reconciliation/ReconciliationWindow.h"
#include "AccountBuilder.h"
#include "Controls.h"
#include "TestSupport.h"
#include "model/Utils.h"
#include "storage/AccountFile.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace Reconciliation;

namespace {

// One row of the test account, all text. Amounts use a decimal comma, and an empty string means no
// amount, no mark or no mark date. Being a plain aggregate, it lets a whole account be written as
// a table.
struct Op
{
    const char *date, *payeeName, *debit, *credit, *p, *dateP;
};

// Pointed balance 50,00: +100 P, -30 P, -20 R (01/01/2024); +50 unmarked.
void writeAccount(const QString &path)
{
    // The four marks cover what reconciling must tell apart: one operation already "R", two "P"
    // and one without a mark. Both "R" and "P" count as pointed, so the balance is 100 - 30 - 20 =
    // 50,00, the figure that the expected differences below start from.
    const Op ops[] = {
        {"01/01/2024", "Vieja", "20,00", "", "R", "01/01/2024"},
        {"01/03/2024", "Empresa", "", "100,00", "P", "02/03/2024"},
        {"05/03/2024", "Mercado", "30,00", "", "P", "06/03/2024"},
        {"10/03/2024", "Regalo", "", "50,00", "", ""},
    };
    AccountBuilder b;
    for (const Op &o : ops)
        b.operation(QString::fromLatin1(o.date))
            .type(QStringLiteral("Tarjeta"))
            .payee(QString::fromUtf8(o.payeeName))
            .debit(QString::fromLatin1(o.debit))
            .credit(QString::fromLatin1(o.credit))
            .mark(QString::fromLatin1(o.p), QString::fromLatin1(o.dateP));
    QVERIFY(b.write(path));
}

// Returns the first operation with this payee, or null when there is none. The account keeps
// ownership, so the pointer is good only while that account stays loaded.
Operation *findOp(const Account &account, const QString &payeeName)
{
    for (Operation *o : account.Operations)
        if (o->Payee == payeeName)
            return o;
    return nullptr;
}

// Flattens the account to one "payee:mark:date" string per operation, in account order, so that a
// single comparison also catches changes to operations that should have stayed untouched. An
// unmarked one reads "Regalo::".
QStringList marks(const Account &account)
{
    QStringList out;
    for (const Operation *o : account.Operations)
        out << o->Payee + QLatin1Char(':') + o->Mark + QLatin1Char(':') + o->MarkDate;
    return out;
}

// A label that does not exist gives "<missing>" rather than an empty text, so a check that a label
// is empty cannot pass just because its name was not found.
QString labelText(QWidget *w, const char *name)
{
    auto *l = w->findChild<QLabel *>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<missing>");
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function and each data row, so every
// case starts from a freshly written account and a new main window. No test relies on what another
// one left behind.
class TestReconciliation : public QObject
{
    Q_OBJECT

    std::unique_ptr<IsolatedFolders> m_folders;
    // The main window is built on a reference to this object, so this one must outlive it.
    // cleanup() resets the window first for that reason.
    std::unique_ptr<ScriptedUi> m_ui;
    std::unique_ptr<MainWindow> m_w;
    QString m_file;

    // The window as the "Conciliar" command shows it, ready for keys.
    ReconciliationWindow *openWindow()
    {
        // Goes through the main window's action rather than building the window directly, so the
        // command itself is tested too. Null is returned for a window that is absent, hidden or
        // never activated; QVERIFY cannot be used here because it returns without a value.
        m_w->Action(QStringLiteral("AccountReconcile"))->trigger();
        ReconciliationWindow *f = m_w->existingReconciliationWindow();
        if (!f || !f->isVisible())
            return nullptr;
        // Keyboard focus belongs to the active window. Without the wait, setting the focus and
        // leaving the field could go unnoticed by the statement field.
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f))
            return nullptr;
        return f;
    }

    // Types as a user does: with everything selected, the first digit replaces the old text. Real
    // key events matter because the field treats some keys specially, which setText() would
    // bypass. A "-" does not replace the selection but toggles the sign. The focus stays in the
    // field, so a later hide or Tab counts as leaving it.
    void typeStatement(ReconciliationWindow *f, const QString &text)
    {
        child<QLineEdit>(f, "EditSolde")->setFocus();
        child<QLineEdit>(f, "EditSolde")->selectAll();
        QTest::keyClicks(child<QLineEdit>(f, "EditSolde"), text);
    }

private slots:
    void init()
    {
        m_folders = std::make_unique<IsolatedFolders>();
        // Fixes today as 20/03/2024. The tests expect this day as the default statement date, as
        // the date used when the field is empty, and as the source of a missing year.
        Dates::setTodayForTesting(QDate(2024, 3, 20));
        m_ui = std::make_unique<ScriptedUi>();
        m_file = m_folders->dataFolder() + QStringLiteral("/Casa.qzf");
        writeAccount(m_file);
        m_w = std::make_unique<MainWindow>(*m_ui);
        m_w->workspace().options.ConfirmExit = false;
        m_w->workspace().options.Ok_Wave = false;
        QVERIFY(m_w->formShow(m_file));
        // Clears the modified state after loading, so that the later isModified() checks speak
        // only of what the test itself did.
        m_w->session().markUnchanged();
    }
    void cleanup()
    {
        // A QPointer turns null when its object is destroyed, so taking it before the reset lets
        // the next check prove that the main window took the reconciliation window with it. It is
        // null from the start if the test never opened the window or deleted it.
        QPointer<ReconciliationWindow> window = m_w->existingReconciliationWindow();
        m_w.reset();
        QVERIFY(!window); // freed with the main window
        m_ui.reset();
        m_folders.reset();
        Dates::setTodayForTesting(QDate());
    }

    // ---- The rules, without windows ----------------------------------------------------------

    void statementOnExit_data()
    {
        QTest::addColumn<QString>("typed");
        // The text expected in the field after leaving it. Amounts gain two decimals and lose
        // thousands points, input that is no amount is emptied, and "0" is kept as typed instead
        // of becoming "0,00".
        QTest::addColumn<QString>("left");
        QTest::newRow("decimals") << "1,5" << "1,50";
        QTest::newRow("negative") << "-12" << "-12,00";
        QTest::newRow("zero stays") << "0" << "0";
        QTest::newRow("blank stays") << "" << "";
        QTest::newRow("sign only") << "-" << "";
        QTest::newRow("comma only") << "," << "";
        QTest::newRow("not an amount") << "1,2,3" << "";
        QTest::newRow("thousands") << "1.234,5" << "1234,50";
    }
    void statementOnExit()
    {
        QFETCH(QString, typed);
        QFETCH(QString, left);
        QCOMPARE(statementTextOnExit(typed), left);
    }

    void statementRules()
    {
        // Missing and zero are different things: an empty text, blanks or a lone "-" count as no
        // statement, while a typed "0" is a valid balance.
        QVERIFY(statementMissing(QString()));
        QVERIFY(statementMissing(QStringLiteral("-")));
        QVERIFY(statementMissing(QStringLiteral("  ")));
        QVERIFY(!statementMissing(QStringLiteral("0")));
        // A lone "-" is worth zero although it counts as missing. The difference can therefore be
        // computed while the user is still typing, and only the reconcile button has to refuse it.
        QCOMPARE(StatementValue(QStringLiteral("-")), Money());
        QCOMPARE(StatementValue(QStringLiteral("-10,5")), Money::fromCents(-1050));
        QCOMPARE(toggleStatementSign(QStringLiteral("12")), QStringLiteral("-12"));
        QCOMPARE(toggleStatementSign(QStringLiteral("-12")), QStringLiteral("12"));
        QCOMPARE(toggleStatementSign(QString()), QStringLiteral("-"));

        // An empty date gives today, and "5/3" takes its year from today, hence 05/03/2024.
        QCOMPARE(statementDateOf(QString()).date, QStringLiteral("20/03/2024"));
        QCOMPARE(statementDateOf(QStringLiteral("5/3")).date, QStringLiteral("05/03/2024"));
        // A day that does not exist is no date (never another one).
        QVERIFY(!statementDateOf(QStringLiteral("31/02/2024")).ok);
        QVERIFY(statementDateOf(QStringLiteral("31/02/2024")).date.isEmpty());

        // Reconciling touches the pointed operations only.
        Account d;
        // One unmarked, one "R" and two "P", all dated 01/01/2024, so that any date rewritten by
        // mistake would show. appendOperation() takes over the unique_ptr, so op must not be used
        // after the call.
        for (const char *p : {"", "P", "R", "P"}) {
            auto op = std::make_unique<Operation>();
            op->Mark = QString::fromLatin1(p);
            op->MarkDate = QStringLiteral("01/01/2024");
            d.appendOperation(std::move(op));
        }
        {
            // The inner scope ends the edit and its owner before the account is read again below.
            RecordingEditOwner owner(d);
            AccountEdit edit = owner.edit(RecordChange::Operations);
            // The result is the number of operations changed, here the two "P", not the number of
            // marked ones.
            QCOMPARE(reconcilePointed(edit, QStringLiteral("15/03/2024")), 2);
        }
        QStringList after;
        for (const Operation *o : d.Operations)
            after << o->Mark + QLatin1Char('@') + o->MarkDate;
        // Only the two "P" became "R" with the statement date. The unmarked operation and the one
        // already reconciled keep 01/01/2024, so earlier reconciliations are not redated.
        QCOMPARE(after, QStringList({"@01/01/2024", "R@15/03/2024", "R@01/01/2024", "R@15/03/2024"}));
        QCOMPARE(d.User.Reconciliation.text(), QStringLiteral("15/03/2024"));

        // The adjustment: pointed above the statement is an expense, below an income.
        const auto expense = adjustmentOperation(Money::fromCents(1000), QStringLiteral("15/03/2024"));
        QCOMPARE(expense->Type, QStringLiteral("Gasto"));
        QCOMPARE(expense->Debit.text(), QStringLiteral("10,00"));
        QVERIFY(expense->Credit.isEmpty());
        QCOMPARE(expense->Payee, QStringLiteral("VLK Talvera"));
        QCOMPARE(expense->Notes, QStringLiteral("Ajuste de la conciliación el 15/03/2024"));
        QCOMPARE(expense->Mark, QStringLiteral("P"));
        QCOMPARE(expense->Date.text(), QStringLiteral("15/03/2024"));
        QCOMPARE(expense->DateValue.text(), QStringLiteral("15/03/2024"));
        QVERIFY(expense->Category.isEmpty() && expense->Splits.isEmpty() && expense->LinkedAccount.isEmpty());
        // The smallest negative difference, one cent. The sign selects the credit side, and the
        // amount itself is written without it.
        const auto income = adjustmentOperation(Money::fromCents(-1), QStringLiteral("15/03/2024"));
        QCOMPARE(income->Type, QStringLiteral("Ingreso"));
        QCOMPARE(income->Credit.text(), QStringLiteral("0,01"));
        QVERIFY(income->Debit.isEmpty());
        // With no difference there is nothing to adjust, and the result is null. Callers have to
        // test for that.
        QVERIFY(!adjustmentOperation(Money(), QStringLiteral("15/03/2024")));
    }

    // ---- The window over an account ---------------------------------------------------------------

    // The statement typed enters the register's balances; the difference follows
    // the statement and the pointing; the field's keys; hiding keeps the fields.
    void differenceFollowsStatementAndPointing()
    {
        // The window does not exist until the command is first used.
        QVERIFY(!m_w->existingReconciliationWindow());
        QVERIFY(m_w->Action(QStringLiteral("AccountReconcile"))->isVisible());
        QVERIFY(m_w->Action(QStringLiteral("RecordReconcileHelp"))->isVisible());
        ReconciliationWindow *f = openWindow();
        QVERIFY(f);
        QVERIFY(m_w->ReconciliationShown);
        QCOMPARE(f->windowTitle(), QStringLiteral("Conciliar la cuenta"));
        QCOMPARE(child<QLineEdit>(f, "EditD_Rapp")->text(), QStringLiteral("20/03/2024"));
        QCOMPARE(child<QLineEdit>(f, "EditSolde")->text(), QStringLiteral("0"));
        QVERIFY(!f->choiceShown());
        // The initial statement "0" counts as a balance, so the difference is 50,00 - 0 = 50,00
        // before anything is typed.
        QCOMPARE(child<QLabel>(f, "LabelEcart")->text(), QStringLiteral("50,00"));

        // Each key updates the label at once, without leaving the field: 50 - 40 = 10,00, then 50
        // - 60 = -10,00.
        typeStatement(f, QStringLiteral("40"));
        QCOMPARE(child<QLabel>(f, "LabelEcart")->text(), QStringLiteral("10,00"));
        QCOMPARE(f->difference(), Money::fromCents(1000));
        typeStatement(f, QStringLiteral("60"));
        QCOMPARE(child<QLabel>(f, "LabelEcart")->text(), QStringLiteral("-10,00"));
        // The other balances do not depend on the statement.
        QCOMPARE(labelText(m_w.get(), "LabelSoldePointe"), QStringLiteral("50,00 €"));

        // "-" never goes in: it toggles the sign, the caret at the end.
        typeStatement(f, QStringLiteral("-"));
        QCOMPARE(child<QLineEdit>(f, "EditSolde")->text(), QStringLiteral("-60"));
        // A negative statement adds to the difference: 50 - (-60) = 110,00.
        QCOMPARE(child<QLabel>(f, "LabelEcart")->text(), QStringLiteral("110,00"));
        child<QLineEdit>(f, "EditSolde")->clear();
        QCOMPARE(child<QLabel>(f, "LabelEcart")->text(), QStringLiteral("50,00")); // no statement counts as 0
        QTest::keyClick(child<QLineEdit>(f, "EditSolde"), Qt::Key_Minus);
        QCOMPARE(child<QLineEdit>(f, "EditSolde")->text(), QStringLiteral("-"));
        QCOMPARE(child<QLabel>(f, "LabelEcart")->text(), QStringLiteral("50,00")); // "-" alone changes nothing
        // The field holds "-" at this point. The typed "-" toggles it away, "1" goes in, "a" is
        // rejected and ",5" follows, leaving "1,5" and a difference of 50 - 1,5 = 48,50.
        QTest::keyClicks(child<QLineEdit>(f, "EditSolde"), QStringLiteral("-1a,5"));
        QCOMPARE(child<QLineEdit>(f, "EditSolde")->text(), QStringLiteral("1,5"));
        QCOMPARE(child<QLabel>(f, "LabelEcart")->text(), QStringLiteral("48,50"));
        // Home puts the caret before the first character, so the check of position 4, the length
        // of "-1,5", proves that toggling moves it to the end.
        QTest::keyClick(child<QLineEdit>(f, "EditSolde"), Qt::Key_Home);
        QTest::keyClick(child<QLineEdit>(f, "EditSolde"), Qt::Key_Minus);
        QCOMPARE(child<QLineEdit>(f, "EditSolde")->text(), QStringLiteral("-1,5"));
        QCOMPARE(child<QLineEdit>(f, "EditSolde")->cursorPosition(), 4);
        QCOMPARE(child<QLabel>(f, "LabelEcart")->text(), QStringLiteral("51,50"));
        // Leaving the field writes two decimals.
        QTest::keyClick(child<QLineEdit>(f, "EditSolde"), Qt::Key_Tab);
        QCOMPARE(child<QLineEdit>(f, "EditSolde")->text(), QStringLiteral("-1,50"));

        // Pointing in the register: the difference follows, and the operation
        // takes the statement date.
        typeStatement(f, QStringLiteral("100"));
        QCOMPARE(child<QLabel>(f, "LabelEcart")->text(), QStringLiteral("-50,00"));
        // The date must be in the field before pointing, because the operation takes it at that
        // moment.
        child<QLineEdit>(f, "EditD_Rapp")->setText(QStringLiteral("15/03/2024"));
        Operation *gift = findOp(m_w->session().account(), QStringLiteral("Regalo"));
        // The pointing command acts on the register's current operation, so the selection has to
        // come first. Pointing this income of 50,00 raises the pointed balance to 100,00, which
        // equals the statement.
        m_w->selectOperation(gift);
        m_w->Action(QStringLiteral("RecordPoint"))->trigger();
        QCOMPARE(gift->Mark, QStringLiteral("P"));
        QCOMPARE(gift->MarkDate, QStringLiteral("15/03/2024"));
        QCOMPARE(child<QLabel>(f, "LabelEcart")->text(), QStringLiteral("0,00"));
        // Typing kept the register's current row.
        QCOMPARE(m_w->currentOperation(), gift);

        // The difference covers every operation, also under a filter.
        FilterCriteria c;
        // Leaves one row in the register, an expense of 30,00. Were only visible rows counted, the
        // difference would be -30 - 100 = -130,00 instead of 0,00.
        c.Payee = QStringLiteral("Mercado");
        m_w->registerPage()->registerFilter().setCriteria(c);
        m_w->registerPage()->refreshRegister(false);
        QCOMPARE(m_w->registerModel()->rowCount(), 1);
        QCOMPARE(child<QLabel>(f, "LabelEcart")->text(), QStringLiteral("0,00"));
        m_w->registerPage()->registerFilter().setCriteria(FilterCriteria());

        // Closing hides the window; its fields stay and still count.
        child<QPushButton>(f, "ButtonClose")->click();
        QVERIFY(!f->isVisible());
        QVERIFY(!m_w->ReconciliationShown);
        QCOMPARE(m_w->existingReconciliationWindow(), f);
        m_w->registerPage()->refreshRegister(false);
        QCOMPARE(child<QLabel>(f, "LabelEcart")->text(), QStringLiteral("0,00"));
        // The same window object comes back, which is why its fields survive being closed.
        QCOMPARE(openWindow(), f);
        QCOMPARE(child<QLineEdit>(f, "EditSolde")->text(), QStringLiteral("100,00")); // written with two decimals when left
        QCOMPARE(child<QLineEdit>(f, "EditD_Rapp")->text(), QStringLiteral("15/03/2024"));
    }

    void reconcileWithoutDifference()
    {
        ReconciliationWindow *f = openWindow();
        QVERIFY(f);
        // A short date on purpose: reconciling has to write it out in full, in the marks, in the
        // account and in the field itself.
        child<QLineEdit>(f, "EditD_Rapp")->setText(QStringLiteral("15/3/24"));
        typeStatement(f, QStringLiteral("50"));
        QCOMPARE(child<QLabel>(f, "LabelEcart")->text(), QStringLiteral("0,00"));
        child<QPushButton>(f, "ButtonRapprocher")->click();
        QCOMPARE(m_ui->lastText(), kDone);
        // "Vieja" was reconciled before and keeps its old date, and "Regalo" was never pointed, so
        // it stays unmarked.
        QCOMPARE(marks(m_w->session().account()), QStringList({"Vieja:R:01/01/2024", "Empresa:R:15/03/2024", "Mercado:R:15/03/2024",
                                       "Regalo::"}));
        QCOMPARE(m_w->session().account().User.Reconciliation.text(), QStringLiteral("15/03/2024"));
        QCOMPARE(labelText(m_w.get(), "LabelInfoRap"), QStringLiteral("15/03/2024"));
        QCOMPARE(child<QLineEdit>(f, "EditD_Rapp")->text(), QStringLiteral("15/03/2024"));
        QVERIFY(m_w->session().isModified());
        QVERIFY(!f->isVisible());
        QVERIFY(!m_w->ReconciliationShown);
        // The register shows the marks.
        const int row = m_w->registerModel()->rowOf(findOp(m_w->session().account(), QStringLiteral("Empresa")));
        QCOMPARE(m_w->registerModel()->index(row, RegisterModel::ColP).data(ImageIndexRole).toInt(), 5);

        // Saved: the marks, their date and the account's reconciliation date.
        QVERIFY(m_w->saveAccount());
        const QByteArray stored = ReadAll(m_file);
        // Three "R" but only two new dates, since the older reconciled operation is stored with
        // its own date.
        QCOMPARE(stored.count("<P>R</P>"), 3);
        QCOMPARE(stored.count("<DATEP>15/03/2024</DATEP>"), 2);
        QVERIFY(stored.contains("<RAPP>15/03/2024</RAPP>"));
    }

    void adjustment_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("difference");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("debit");
        QTest::addColumn<QString>("credit");
        // The pointed balance is 50,00 in both rows: 50 - 40 = 10,00 needs an expense, and 50 -
        // 60,25 = -10,25 needs an income.
        QTest::newRow("pointed above") << "40" << "10,00" << "Gasto" << "10,00" << "";
        QTest::newRow("pointed below") << "60,25" << "-10,25" << "Ingreso" << "" << "10,25";
    }
    void adjustment()
    {
        QFETCH(QString, statement);
        QFETCH(QString, difference);
        QFETCH(QString, type);
        QFETCH(QString, debit);
        QFETCH(QString, credit);
        ReconciliationWindow *f = openWindow();
        QVERIFY(f);
        child<QLineEdit>(f, "EditD_Rapp")->setText(QStringLiteral("15/03/2024"));
        typeStatement(f, statement);
        QCOMPARE(child<QLabel>(f, "LabelEcart")->text(), difference);

        // A difference: nothing is reconciled, the choice is offered.
        m_ui->boxes.clear();
        child<QPushButton>(f, "ButtonRapprocher")->click();
        QVERIFY(m_ui->boxes.isEmpty());
        QVERIFY(f->choiceShown());
        QVERIFY(f->isVisible());
        // The harmless choice is preselected, so pressing the next button without choosing adds no
        // operation.
        QCOMPARE(child<QListWidget>(f, "ListErrorRapp")->currentRow(), int(ContinuePointing));
        QCOMPARE(findOp(m_w->session().account(), QStringLiteral("Empresa"))->Mark, QStringLiteral("P"));
        const int tall = f->height();

        // "Continuar a puntear la cuenta" only goes back.
        child<QPushButton>(f, "ButtonSuivant")->click();
        QVERIFY(!f->choiceShown());
        QVERIFY(f->height() < tall);
        QCOMPARE(m_w->session().account().Operations.count(), 4);
        QVERIFY(!m_w->session().isModified());

        // "Ajustar el saldo automáticamente": the adjustment, then the reconciliation.
        child<QPushButton>(f, "ButtonRapprocher")->click();
        // The enum values double as row numbers in the list, so its order must match the enum.
        child<QListWidget>(f, "ListErrorRapp")->setCurrentRow(AdjustBalance);
        child<QPushButton>(f, "ButtonSuivant")->click();
        QCOMPARE(m_w->session().account().Operations.count(), 5);
        Operation *adj = findOp(m_w->session().account(), QStringLiteral("VLK Talvera"));
        QVERIFY(adj);
        QCOMPARE(adj->Type, type);
        QCOMPARE(adj->Debit.text(), debit);
        QCOMPARE(adj->Credit.text(), credit);
        QCOMPARE(adj->Notes, QStringLiteral("Ajuste de la conciliación el 15/03/2024"));
        QCOMPARE(adj->Date.text(), QStringLiteral("15/03/2024"));
        // Created as "P" and then reconciled in the same step, so it ends as "R" with the
        // statement date.
        QCOMPARE(adj->Mark, QStringLiteral("R"));
        QCOMPARE(adj->MarkDate, QStringLiteral("15/03/2024"));
        QCOMPARE(adj->Id, 4);
        QCOMPARE(findOp(m_w->session().account(), QStringLiteral("Empresa"))->Mark, QStringLiteral("R"));
        QCOMPARE(findOp(m_w->session().account(), QStringLiteral("Regalo"))->Mark, QString());
        QCOMPARE(m_ui->lastText(), kDone);
        QCOMPARE(child<QLabel>(f, "LabelEcart")->text(), QStringLiteral("0,00"));
        QVERIFY(!f->isVisible());
        QVERIFY(m_w->session().isModified());
        QCOMPARE(m_w->currentOperation(), adj);
        // The adjusted pointed balance must equal the statement: 50 - 10 = 40,00 or 50 + 10,25 =
        // 60,25. Of the two data rows only the second has a comma, which is how the expected text
        // is picked.
        QCOMPARE(labelText(m_w.get(), "LabelSoldePointe"), QStringLiteral("%1 €").arg(statement.contains(',')
                                                                                       ? QStringLiteral("60,25")
                                                                                       : QStringLiteral("40,00")));
    }

    // An adjustment beyond the largest amount is refused with a message:
    // nothing added, nothing reconciled.
    void adjustmentBeyondTheLargestAmount()
    {
        // The limit applies to the size of the difference, whatever its sign, and the limit itself
        // is still accepted.
        QVERIFY(!adjustmentOperation(Money::fromCents(Money::kMaxCents + 1), QStringLiteral("15/03/2024")));
        QVERIFY(adjustmentOperation(Money::fromCents(-Money::kMaxCents), QStringLiteral("15/03/2024")));
        ReconciliationWindow *f = openWindow();
        QVERIFY(f);
        child<QLineEdit>(f, "EditD_Rapp")->setText(QStringLiteral("15/03/2024"));
        // Set directly, because a typed "-" would toggle the sign of the text already there. The
        // statement is within the limit, but 50,00 + 999999999999,99 = 1000000000049,99 is not, so
        // it is the difference that gets refused.
        child<QLineEdit>(f, "EditSolde")->setText(QStringLiteral("-999999999999,99"));
        QCOMPARE(child<QLabel>(f, "LabelEcart")->text(), QStringLiteral("1000000000049,99"));
        child<QPushButton>(f, "ButtonRapprocher")->click();
        QVERIFY(f->choiceShown());
        child<QListWidget>(f, "ListErrorRapp")->setCurrentRow(AdjustBalance);
        m_ui->boxes.clear();
        child<QPushButton>(f, "ButtonSuivant")->click();
        QCOMPARE(m_ui->boxes.size(), 1);
        QCOMPARE(m_ui->lastText(), QStringLiteral("La diferencia supera el importe más alto que admite el programa "
                                                  "(999.999.999.999,99): no se puede ajustar el saldo. Revise el "
                                                  "saldo del extracto."));
        // The refusal must come before any change: the same four operations, the marks still "P"
        // and the account unmodified. The window stays open so the statement can be corrected.
        QCOMPARE(m_w->session().account().Operations.count(), 4);
        QCOMPARE(findOp(m_w->session().account(), QStringLiteral("Empresa"))->Mark, QStringLiteral("P"));
        QVERIFY(!m_w->session().isModified());
        QVERIFY(f->isVisible());
    }

    void refusals()
    {
        ReconciliationWindow *f = openWindow();
        QVERIFY(f);
        // No statement balance: the message only.
        for (const QString &text : {QString(), QStringLiteral("-")}) {
            child<QLineEdit>(f, "EditSolde")->setText(text);
            m_ui->boxes.clear();
            child<QPushButton>(f, "ButtonRapprocher")->click();
            QCOMPARE(m_ui->boxes.size(), 1);
            QCOMPARE(m_ui->lastText(), kStatementMissing);
            QVERIFY(f->isVisible() && !f->choiceShown());
        }
        // An empty date is today's.
        typeStatement(f, QStringLiteral("50"));
        child<QLineEdit>(f, "EditD_Rapp")->clear();
        child<QPushButton>(f, "ButtonRapprocher")->click();
        QCOMPARE(m_ui->lastText(), kDone);
        QCOMPARE(findOp(m_w->session().account(), QStringLiteral("Empresa"))->MarkDate, QStringLiteral("20/03/2024"));
        QCOMPARE(m_w->session().account().User.Reconciliation.text(), QStringLiteral("20/03/2024"));
        QCOMPARE(labelText(m_w.get(), "LabelInfoRap"), QStringLiteral("20/03/2024"));
    }

    // The command acts on the account page only; closing or opening an account
    // closes the window and resets its fields.
    void commandAndReset()
    {
        m_w->setActivePage(MainPage::Payees);
        m_w->Action(QStringLiteral("AccountReconcile"))->trigger();
        // Either outcome is accepted on another page: no window created, or one that stays hidden.
        QVERIFY(!m_w->existingReconciliationWindow() || !m_w->existingReconciliationWindow()->isVisible());
        m_w->setActivePage(MainPage::Register);
        ReconciliationWindow *f = openWindow();
        QVERIFY(f);
        // Leaves a difference of 10,00, so the choice is open when the page changes. The later
        // checks can then show that reopening the account starts without it.
        typeStatement(f, QStringLiteral("40"));
        child<QLineEdit>(f, "EditD_Rapp")->setText(QStringLiteral("15/03/2024"));
        child<QPushButton>(f, "ButtonRapprocher")->click();
        QVERIFY(f->choiceShown());
        // A page switch closes it, the fields stay.
        m_w->setActivePage(MainPage::Notes);
        QVERIFY(!f->isVisible());
        QCOMPARE(child<QLineEdit>(f, "EditSolde")->text(), QStringLiteral("40,00"));
        m_w->setActivePage(MainPage::Register);

        // Closing the account resets them.
        m_w->Action(QStringLiteral("FileClose"))->trigger();
        QVERIFY(m_w->session().fileName().isEmpty());
        QCOMPARE(child<QLineEdit>(f, "EditSolde")->text(), QStringLiteral("0"));
        QCOMPARE(child<QLineEdit>(f, "EditD_Rapp")->text(), QStringLiteral("20/03/2024"));
        // Without an account there is no balance to compare, so the label is empty rather than
        // "0,00".
        QVERIFY(child<QLabel>(f, "LabelEcart")->text().isEmpty());
        QVERIFY(labelText(m_w.get(), "LabelInfoRap").isEmpty());
        QVERIFY(!m_w->Action(QStringLiteral("AccountReconcile"))->isEnabled());

        // Reopened: the balance "0" and the difference shown again.
        QVERIFY(m_w->OpenAccount(m_file));
        QCOMPARE(openWindow(), f);
        QVERIFY(!f->choiceShown());
        QCOMPARE(child<QLabel>(f, "LabelEcart")->text(), QStringLiteral("50,00"));
    }

    // Deleting the window while its statement field has the focus: the field
    // is left while the window is half destroyed, and the window's handler
    // (which rewrites "12" as "12,00") must not run then.
    void deletedWithFocusInTheStatement()
    {
        ReconciliationWindow *f = openWindow();
        QVERIFY(f);
        typeStatement(f, QStringLiteral("12"));
        // The test proves something only if the field really has the focus when the window is
        // deleted. The cast gives both sides of QCOMPARE the same type.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(child<QLineEdit>(f, "EditSolde")));
        QStringList texts;
        QObject watcher;
        // If the leave handler ran during destruction, its rewrite to "12,00" would change the
        // text and be recorded here. The watcher is declared after the list it writes to, so it is
        // destroyed first and the connection ends with it.
        connect(child<QLineEdit>(f, "EditSolde"), &QLineEdit::textChanged, &watcher, [&texts](const QString &t) { texts << t; });
        delete f;
        // The main window must notice the deletion and return null instead of a dangling pointer;
        // cleanup() asks it for the window again.
        QVERIFY(!m_w->existingReconciliationWindow());
        QVERIFY2(texts.isEmpty(), qPrintable(texts.join(QLatin1Char('|'))));
    }
};

// Supplies main() with an application object and runs the private slots. The generated .moc is
// included below because the Q_OBJECT class is defined in this source file rather than in a
// header.
QTEST_MAIN(TestReconciliation)
#include "tst_reconciliation.moc"
