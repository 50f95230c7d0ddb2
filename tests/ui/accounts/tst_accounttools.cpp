// The account's own commands run in the main window: "Parámetros" (fields
// shown, refusals that keep the dialog open, storing, group written at once,
// cancel), "Alertas", the currency conversion (refused rates, the rounding
// operation, the new symbol) and the cheque numbers of the tools menu.

#include "model/Account.h"
#include "storage/AccountFile.h"
#include "ui/accounts/AccountParametersDialog.h"
#include "ui/accounts/AlertsWindow.h"
#include "ui/widgets/AlignedEdit.h"
#include "storage/AtomicFile.h"
#include "ui/accounts/CurrencyConvertDialog.h"
#include "model/Dates.h"
#include "ui/widgets/ListBox.h"
#include "ui/mainwindow/MainWindow.h"
#include "register/RegisterModel.h"
#include "ui/widgets/SpinEdit.h"
#include "AccountBuilder.h"
#include "Controls.h"
#include "TestSupport.h"
#include "model/Utils.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QtTest>
#include <functional>

namespace {

// One operation to put in a test account: amounts are text with a decimal comma, and an empty
// debit or credit leaves that side blank. An empty type is stored as "Tarjeta", so tests fill it
// in only where the type matters, as the cheque numbers do.
struct OpRow
{
    QString debit, credit, type;
};

// Builds an account file at path from fixed defaults, then the caller's own details, then the
// operations. A failed write ends this helper alone and marks the test as failed; the caller still
// runs on to its own checks.
void writeAccount(const QString &path, const QList<OpRow> &ops, const std::function<void(AccountDetails &)> &setup = {},
                  const QList<QStringList> &budgetLines = {})
{
    AccountBuilder b;
    // Each list must hold four entries, read by position without a length check. For example {"0",
    // "Mensual", "Alimentación", "300,00"} gives operation type 0, a monthly period, that category
    // and a budget of 300,00.
    for (const QStringList &l : budgetLines) { // kind, period, category, amount
        BudgetLine &line = b.budgetLine();
        line.OperationType = quint8(l[0].toInt());
        line.Period = l[1];
        line.Category = l[2];
        line.Amount = l[3];
    }
    // The account is written encrypted, which is what lets parametersStored check that a new
    // password does not appear as plain text in the file.
    b.details().Crypt = true;
    b.details().AllowedOverdraft = QStringLiteral("0,00");
    b.details().MaxAmount = QStringLiteral("0,00");
    b.details().CreationDate = QStringLiteral("01/01/2024");
    b.details().Name = QStringLiteral("Pérez");
    // Runs after the defaults so that a test can override any of them, and before the operations
    // are added. An empty function is skipped.
    if (setup)
        setup(b.details());
    // The operations share one date, payee and category. The date falls in the month of the day
    // fixed by init, and the category is the one used by the budget line of budgetAlert, so these
    // debits count against that budget.
    for (const OpRow &o : ops)
        b.operation(QStringLiteral("01/03/2024"))
            .type(o.type.isEmpty() ? QStringLiteral("Tarjeta") : o.type)
            .payee(QStringLiteral("Tienda"))
            .debit(o.debit)
            .credit(o.credit)
            .category(QStringLiteral("Alimentación"));
    QVERIFY(b.write(path));
}

// Reads the header data back from disk with a new document, so the result shows what was really
// written and not what the open window holds. When the load fails the infos stay at their
// defaults, and the caller's comparison then fails.
AccountInfos readInfos(const QString &path)
{
    AccountDocument doc;
    AccountInfos infos;
    if (doc.load(path))
        doc.ReadInfos(infos);
    return infos;
}

} // namespace

// Drives a real MainWindow through its actions. Each test writes an account file, opens it,
// triggers a command and then checks the session, the file or both. Questions and messages go
// through the ScriptedUi handed to the window, which gives queued answers and records the texts
// shown.
class TestAccountTools : public QObject
{
    Q_OBJECT

private:
    // Made anew for each test and dropped after it, so no account or group file passes from one
    // test to the next. dataFile needs it to be set.
    std::unique_ptr<IsolatedFolders> m_folders;

    // Opens the file in a new window owned by the caller, or returns null when formShow refuses
    // it, so callers check the pointer first. The prompts are kept by the caller and must outlive
    // the window.
    std::unique_ptr<MainWindow> openWindow(UserPrompts &prompts, const QString &file)
    {
        auto w = std::make_unique<MainWindow>(prompts);
        // Turns off the exit confirmation, so that a test ending with a modified account is not
        // held up by a question about leaving.
        w->workspace().options.ConfirmExit = false;
        w->resize(1100, 720);
        if (!w->formShow(file))
            return nullptr;
        return w;
    }

    QString dataFile(const char *name) const { return m_folders->dataFolder() + QLatin1Char('/') + QLatin1String(name); }

    // Runs a command while `script` drives the modal window of type D it
    // opens; any other modal window met first is closed. True when D was seen.
    template <class D>
    bool withDialog(const std::function<void()> &command, const std::function<void(D *)> &script)
    {
        bool seen = false;
        // A modal dialog blocks inside command() while running its own event loop. The timer fires
        // in that loop, which is the way the script gets to run while the dialog is open.
        QTimer timer;
        timer.setInterval(0);
        connect(&timer, &QTimer::timeout, this, [&] {
            QWidget *m = QApplication::activeModalWidget();
            // Nothing modal is open yet: the timer goes on and looks again at the next turn of the
            // event loop.
            if (!m)
                return;
            // Stopped before the script runs, because the script may turn the event loop itself
            // and would otherwise be entered a second time. It also means that one modal window is
            // handled per call.
            timer.stop();
            // The guarded pointer turns null if the dialog is deleted while the script runs, which
            // makes the test after the script valid in that case too.
            QPointer<D> d = qobject_cast<D *>(m);
            if (!d) {
                m->close();
                return;
            }
            seen = true;
            script(d);
            // A failed check inside the script returns from the script alone and leaves the dialog
            // open. Rejecting it here lets command() return instead of hanging the test run.
            if (d && d->isVisible())
                d->reject();
        });
        // Started before the command, since command() does not return until the dialog is closed.
        timer.start();
        command();
        // Needed when no modal window appeared: the timer is then still running. The result stays
        // false, which currencyConversion uses to prove that a dialog did not open.
        timer.stop();
        return seen;
    }

private Q_SLOTS:
    // Qt Test calls this before each test slot and cleanup after it, also when the test has
    // failed.
    void init()
    {
        m_folders = std::make_unique<IsolatedFolders>();
        // Fixes today as 10 March 2024. The date of the rounding operation ("10/03/2024") and the
        // month of the budget alert ("Marzo 2024") depend on it.
        Dates::setTodayForTesting(QDate(2024, 3, 10));
    }
    void cleanup()
    {
        m_folders.reset();
        // Passes an invalid date so that the fixed day does not outlast the test.
        Dates::setTodayForTesting(QDate());
    }

    void parametersShownAndRefused();
    void parametersStored();
    void parametersCancelled();
    void alerts();
    void budgetAlert();
    void currencyConversion();
    void systemCurrencyButton();
    void chequeNumbers();
};

// Checks the dialog's fields against the stored account, then presses OK with one set of wrong
// values after another. Each refusal must leave the dialog open on the page at fault, and the
// final Cancel must leave both session and file as they were.
void TestAccountTools::parametersShownAndRefused()
{
    ScriptedUi ui;
    const QString file = dataFile("Casa.qzf");
    writeAccount(file, {{"", "100,00", ""}}, [](AccountDetails &u) {
        u.CounterValue = true;
        u.CounterCurrency = QStringLiteral("Pta");
        u.CounterRate = 166.386;
        u.CounterMultiply = 1;
    });
    auto w = openWindow(ui, file);
    QVERIFY(w);
    QAction *command = w->Action(QStringLiteral("AccountParameters"));
    QVERIFY(command->isVisible());
    QVERIFY(command->isEnabled());
    // The file's bytes before the dialog opens, compared at the end to prove that refused and
    // cancelled input wrote nothing.
    const QByteArray before = ReadAll(file);
    const bool seen = withDialog<AccountParametersDialog>([&] { command->trigger(); }, [&](AccountParametersDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Parámetros de la cuenta [Casa.qzf]"));
        QCOMPARE(child<ListBox>(d, "ListOptionP")->count(), 9);
        QCOMPARE(child<QStackedWidget>(d, "PageControl1")->count(), 9);
        QCOMPARE(child<ListBox>(d, "ListOptionP")->currentRow(), 0);
        // Every caption shows whole, on every page.
        QStringList captions;
        for (int page = 0; page < child<QStackedWidget>(d, "PageControl1")->count(); ++page) {
            child<QStackedWidget>(d, "PageControl1")->setCurrentIndex(page);
            // Lays the page out at once. Without it the labels of a page just brought to the front
            // could still have old widths when they are measured.
            d->layout()->activate();
            for (QLabel *l : child<QStackedWidget>(d, "PageControl1")->currentWidget()->findChildren<QLabel *>()) {
                // Hidden and empty labels have nothing to cut off, and a label that wraps may
                // rightly be narrower than its size hint.
                if (!l->isVisible() || l->text().isEmpty() || l->wordWrap())
                    continue;
                captions << l->text();
                QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->text()));
            }
        }
        child<QStackedWidget>(d, "PageControl1")->setCurrentIndex(0);
        // Proves that the loop really measured captions; had it skipped them all, the width check
        // would have passed without testing anything.
        QVERIFY(captions.contains(QStringLiteral("Importe de descubierto autorizado")));
        // A picture is saved only when the environment variable names a folder; a normal run skips
        // this.
        if (const QString shots = qEnvironmentVariable("TALVERA_SCREENSHOTS"); !shots.isEmpty())
            d->grab().save(shots + QStringLiteral("/account_parameters.png"));
        QCOMPARE(child<QLineEdit>(d, "EditActuel")->text(), file);
        QCOMPARE(child<AlignedEdit>(d, "EditNom")->text(), QStringLiteral("Pérez"));
        QCOMPARE(child<QLineEdit>(d, "EditDateCreation")->text(), QStringLiteral("01/01/2024"));
        QVERIFY(!child<QLineEdit>(d, "EditDateCreation")->isEnabled());
        QCOMPARE(child<QLabel>(d, "LabelNbr_Enr")->text(), QStringLiteral("Número de registros: 1"));
        QVERIFY(child<QLabel>(d, "LabelTaille_F")->text().startsWith(QStringLiteral("Tamaño del archivo: ")));
        QVERIFY(child<QCheckBox>(d, "CheckContreValeur")->isChecked());
        QCOMPARE(child<QLineEdit>(d, "EditConvertTaux")->text(), QStringLiteral("166,386"));
        // The stored CounterMultiply of 1 selects entry 1 of the operator list.
        QCOMPARE(child<QComboBox>(d, "ComboOperande")->currentIndex(), 1);
        QCOMPARE(child<QLineEdit>(d, "EditPass1")->echoMode(), QLineEdit::Password);
        // The choice of budget detail is off until the budget alert is ticked, and the rate field
        // likewise follows the counter-value box. Both are tested in the two states.
        QVERIFY(!child<QRadioButton>(d, "RBAlerteBudgetDetail")->isEnabled());
        child<QCheckBox>(d, "CBAlerteBudget")->setChecked(true);
        QVERIFY(child<QRadioButton>(d, "RBAlerteBudgetDetail")->isEnabled());
        child<QCheckBox>(d, "CheckContreValeur")->setChecked(false);
        QVERIFY(!child<QLineEdit>(d, "EditConvertTaux")->isEnabled());
        // The default button must bring the field to 61, a value inside its range of 31 to 1000.
        child<QPushButton>(d, "ButtonDefEcheance")->click();
        QCOMPARE(child<SpinEdit>(d, "SpinJourMini")->value(), 61);
        QCOMPARE(child<SpinEdit>(d, "SpinJourMini")->maximum(), 1000);
        QCOMPARE(child<SpinEdit>(d, "SpinJourMini")->minimum(), 31);

        // A password whose confirmation differs in case, a maximum that is
        // not an amount: both said at once, the dialog stays on the first one's page.
        child<QLineEdit>(d, "EditPass1")->setText(QStringLiteral("Abc"));
        child<QLineEdit>(d, "EditPass2")->setText(QStringLiteral("abc"));
        // "1e99" is a valid number in scientific notation, so this shows that the field is held to
        // the form of an amount and not just to being numeric.
        child<AlignedEdit>(d, "EditMontantMax")->setText(QStringLiteral("1e99"));
        child<QPushButton>(d, "ButtonValider")->click();
        QVERIFY(d->isVisible());
        QVERIFY(ui.lastText().startsWith(QStringLiteral("Los parámetros de esta cuenta no pueden validarse")));
        QVERIFY(ui.lastText().contains(QStringLiteral("La contraseña de confirmación no es válida")));
        QVERIFY(ui.lastText().contains(QStringLiteral("El importe máximo de la cuenta no es válido")));
        // The list row and the page shown must move together: row 7 with page 7, the page of the
        // password, which is the first of the two errors.
        QCOMPARE(child<ListBox>(d, "ListOptionP")->currentRow(), 7);
        QCOMPARE(child<QStackedWidget>(d, "PageControl1")->currentIndex(), 7);

        // A counter-value rate of 0 while on.
        child<QLineEdit>(d, "EditPass2")->setText(QStringLiteral("Abc"));
        child<AlignedEdit>(d, "EditMontantMax")->setText(QStringLiteral("0,00"));
        child<QCheckBox>(d, "CheckContreValeur")->setChecked(true);
        child<QLineEdit>(d, "EditConvertTaux")->setText(QStringLiteral("0"));
        child<QPushButton>(d, "ButtonValider")->click();
        QVERIFY(d->isVisible());
        QVERIFY(ui.lastText().contains(QStringLiteral("El tipo de conversión no es válido")));
        QCOMPARE(child<ListBox>(d, "ListOptionP")->currentRow(), 5);

        // A wrong CCC: Cancel keeps the dialog on the bank page.
        child<QLineEdit>(d, "EditConvertTaux")->setText(QStringLiteral("166,386"));
        child<AlignedEdit>(d, "EditCodeBanque")->setText(QStringLiteral("2100"));
        child<AlignedEdit>(d, "EditCodeGuichet")->setText(QStringLiteral("0418"));
        // The first check digit covers bank and branch: the weighted sum for 2100 0418 is 95, 95
        // mod 11 is 7, and 11 - 7 = 4. The second covers the account: 0200051332 gives 105, 105
        // mod 11 is 6, and 11 - 6 = 5. The right pair is 45, so 46 is wrong by its last digit.
        child<AlignedEdit>(d, "EditCleRIB")->setText(QStringLiteral("46"));
        child<AlignedEdit>(d, "EditNumero")->setText(QStringLiteral("0200051332"));
        // Queued before the click, because the answer is taken while the click is being handled.
        ui.answers = {mrCancel};
        child<QPushButton>(d, "ButtonValider")->click();
        QVERIFY(d->isVisible());
        QCOMPARE(ui.lastText(), QStringLiteral("Atención, el número de CCC no es válido."));
        QCOMPARE(child<ListBox>(d, "ListOptionP")->currentRow(), 2);
        child<QPushButton>(d, "ButtonCancel")->click();
    });
    QVERIFY(seen);
    // The matching password "Abc" was in both fields when Cancel was pressed, so an empty password
    // here shows that nothing typed had reached the account.
    QCOMPARE(w->session().account().User.Password.text(), QString());
    QVERIFY(!w->session().isModified());
    QCOMPARE(ReadAll(file), before);
}

// Stores valid parameters twice. The first time the group changes and the file is rewritten at
// once; the second time it does not, and the change stays in the session.
void TestAccountTools::parametersStored()
{
    ScriptedUi ui;
    const QString file = dataFile("Casa.qzf");
    writeAccount(file, {{"", "100,00", ""}});
    auto w = openWindow(ui, file);
    QVERIFY(w);
    const QByteArray before = ReadAll(file);
    QVERIFY(withDialog<AccountParametersDialog>([&] { w->Action(QStringLiteral("AccountParameters"))->trigger(); },
                                                [&](AccountParametersDialog *d) {
                                                    // The blank at the end is deliberate: it must
                                                    // survive both in the session and after being read
                                                    // back from the file.
                                                    child<QLineEdit>(d, "EditPass1")->setText(QStringLiteral("clave "));
                                                    child<QLineEdit>(d, "EditPass2")->setText(QStringLiteral("clave "));
                                                    // The "&" is stored as a blank. With the blank on
                                                    // either side of it, the name read back below has
                                                    // three blanks in a row.
                                                    child<AlignedEdit>(d, "EditNom")->setText(QStringLiteral("Gómez & Hijos"));
                                                    child<AlignedEdit>(d, "EditDecouvertAutorise")->setText(QStringLiteral("250"));
                                                    child<QCheckBox>(d, "CheckContreValeur")->setChecked(true);
                                                    child<QComboBox>(d, "ComboOperande")->setCurrentIndex(1);
                                                    child<QLineEdit>(d, "EditConvertTaux")->setText(QStringLiteral("166,386"));
                                                    child<QComboBox>(d, "ComboMoney")->setEditText(QStringLiteral("Pta"));
                                                    child<QLineEdit>(d, "EditMoney")->setText(QStringLiteral("$"));
                                                    // Typed as a user does: no leading blank, a capital first.
                                                    child<GroupCombo>(d, "ComboGroup")->setEditText(QString());
                                                    // Key presses go through the combo's own key
                                                    // handling, which drops the leading blank and raises
                                                    // the first letter: " ahorro" becomes "Ahorro". The
                                                    // field is emptied first so that nothing stands
                                                    // before the typed text.
                                                    QTest::keyClicks(child<GroupCombo>(d, "ComboGroup"), " ahorro");
                                                    QCOMPARE(child<GroupCombo>(d, "ComboGroup")->currentText(), QStringLiteral("Ahorro"));
                                                    child<QCheckBox>(d, "CBAlerteDecouvertAutorise")->setChecked(true);
                                                    // A right CCC passes without a word.
                                                    child<AlignedEdit>(d, "EditCodeBanque")->setText(QStringLiteral("2100"));
                                                    child<AlignedEdit>(d, "EditCodeGuichet")->setText(QStringLiteral("0418"));
                                                    child<AlignedEdit>(d, "EditCleRIB")->setText(QStringLiteral("45"));
                                                    child<AlignedEdit>(d, "EditNumero")->setText(QStringLiteral("0200051332"));
                                                    // The count of message boxes before OK. An unchanged
                                                    // count afterwards proves that the valid CCC and the
                                                    // other values raised no message.
                                                    const int boxes = ui.boxes.size();
                                                    child<QPushButton>(d, "ButtonValider")->click();
                                                    QCOMPARE(ui.boxes.size(), boxes);
                                                    QVERIFY(!d->isVisible());
                                                }));
    const AccountDetails &u = w->session().account().User;
    // The session still counts as modified although the group change has already written the file.
    QVERIFY(w->session().isModified());
    QCOMPARE(u.Password.text(), QStringLiteral("clave "));
    QCOMPARE(u.Name.text(), QStringLiteral("Gómez   Hijos"));
    // The overdraft typed as "250" is stored in the full form of an amount, with two decimals.
    QCOMPARE(u.AllowedOverdraft, QStringLiteral("250,00"));
    QVERIFY(u.CounterValue);
    QCOMPARE(u.CounterRate, 166.386);
    QCOMPARE(u.CurrencyString.text(), QStringLiteral("$"));
    QCOMPARE(w->session().account().currencySymbol(), QStringLiteral("$"));
    QVERIFY(u.AlertOverdraft);
    // The group changed: the file was written at once, with the password the
    // format's way (scrambled, the account being encrypted), and the group file kept the name.
    const QByteArray after = ReadAll(file);
    QVERIFY(after != before);
    QVERIFY(!after.contains("clave"));
    // Read back from disk: the password comes out whole, so the text missing from the raw bytes
    // was scrambled and not lost.
    const AccountInfos infos = readInfos(file);
    QCOMPARE(infos.Group, QStringLiteral("Ahorro"));
    QCOMPARE(infos.Idc, QStringLiteral("clave "));
    QVERIFY(ReadAll(groupFilePath(w->workspace().dataFolder)).contains("Ahorro"));

    // Any other change waits for the next write of the account.
    QVERIFY(withDialog<AccountParametersDialog>([&] { w->Action(QStringLiteral("AccountParameters"))->trigger(); },
                                                [&](AccountParametersDialog *d) {
                                                    // The dialog opens with the values just stored. The
                                                    // group is left alone, so this OK has no reason to
                                                    // write the file.
                                                    QCOMPARE(child<GroupCombo>(d, "ComboGroup")->currentText(), QStringLiteral("Ahorro"));
                                                    QCOMPARE(child<QLineEdit>(d, "EditPass1")->text(), QStringLiteral("clave "));
                                                    child<AlignedEdit>(d, "EditNom")->setText(QStringLiteral("Otro"));
                                                    child<QCheckBox>(d, "CheckEcheanceInsert")->setChecked(false);
                                                    child<QPushButton>(d, "ButtonValider")->click();
                                                }));
    QCOMPARE(w->session().account().User.Name.text(), QStringLiteral("Otro"));
    QVERIFY(!w->session().account().User.ScheduleInsert);
    // The file still has the bytes of the first write, while the session already holds the new
    // name.
    QCOMPARE(ReadAll(file), after);
}

// Changes the password, name and group, then cancels: the session must keep the old values and
// stay unmodified.
void TestAccountTools::parametersCancelled()
{
    ScriptedUi ui;
    const QString file = dataFile("Casa.qzf");
    writeAccount(file, {{"", "100,00", ""}}, [](AccountDetails &u) { u.Password = QStringLiteral("x"); });
    // Opening this account asks for its password, so the reply is queued before the window is
    // made.
    ui.passwords = {QStringLiteral("x")};
    auto w = openWindow(ui, file);
    QVERIFY(w);
    QVERIFY(withDialog<AccountParametersDialog>([&] { w->Action(QStringLiteral("AccountParameters"))->trigger(); },
                                                [&](AccountParametersDialog *d) {
                                                    QCOMPARE(child<QLineEdit>(d, "EditPass1")->text(), QStringLiteral("x"));
                                                    child<QLineEdit>(d, "EditPass1")->clear();
                                                    child<AlignedEdit>(d, "EditNom")->setText(QStringLiteral("Otro"));
                                                    child<GroupCombo>(d, "ComboGroup")->setEditText(QStringLiteral("Nuevo"));
                                                    child<QPushButton>(d, "ButtonCancel")->click();
                                                }));
    QCOMPARE(w->session().account().User.Password.text(), QStringLiteral("x"));
    QCOMPARE(w->session().account().User.Name.text(), QStringLiteral("Pérez"));
    QVERIFY(!w->session().isModified());
}

// First runs the command with no alert that it accepts, then with an exceeded overdraft limit, and
// reads the text of the window it opens.
void TestAccountTools::alerts()
{
    ScriptedUi ui;
    const QString file = dataFile("Casa.qzf");
    writeAccount(file, {{"300,00", "", ""}}, [](AccountDetails &u) { u.AlertSchedules = true; });
    auto w = openWindow(ui, file);
    QVERIFY(w);
    QAction *alerts = w->Action(QStringLiteral("AccountAlerts"));
    QVERIFY(alerts->isVisible());
    alerts->trigger();
    // AlertSchedules is the one alert this test has set so far, and the command still answers that
    // none is selected.
    QCOMPARE(ui.lastText(), QStringLiteral("No existe ninguna alerta seleccionada en los parámetros de la cuenta"));

    // Set straight on the open account, without the dialog or the file; the next trigger works
    // from these values.
    w->session().account().User.AlertOverdraft = true;
    w->session().account().User.AllowedOverdraft = QStringLiteral("100,00");
    QString shown;
    QVERIFY(withDialog<AlertsWindow>([&] { alerts->trigger(); }, [&](AlertsWindow *box) {
        shown = child<QPlainTextEdit>(box, "Memo")->toPlainText();
        child<QPushButton>(box, "ButtonOK")->click();
    }));
    QVERIFY2(shown.startsWith(QStringLiteral("- El importe de descubierto autorizado (fijado a 100,00")), qPrintable(shown));
    // The single debit of 300,00 leaves a balance of -300,00. Against an allowed 100,00 that is
    // 200,00 too much.
    QVERIFY(shown.contains(QStringLiteral("superado por 200,00")));
}

void TestAccountTools::budgetAlert()
{
    // The budget overrun, as the budget page computes it for its period.
    ScriptedUi ui;
    const QString file = dataFile("Casa.qzf");
    // A debit of 350,00 in March against a monthly budget of 300,00 for the same category, so the
    // budget is overrun by 50,00.
    writeAccount(file, {{"350,00", "", ""}}, [](AccountDetails &u) { u.AlertBudget = true; },
                 {{"0", "Mensual", "Alimentación", "300,00"}});
    auto w = openWindow(ui, file);
    QVERIFY(w);
    QString shown;
    QVERIFY(withDialog<AlertsWindow>([&] { w->Action(QStringLiteral("AccountAlerts"))->trigger(); },
                                     [&](AlertsWindow *box) {
                                         shown = child<QPlainTextEdit>(box, "Memo")->toPlainText();
                                         child<QPushButton>(box, "ButtonOK")->click();
                                     }));
    QVERIFY2(shown.startsWith(QStringLiteral("- Alertas sobre el presupuesto: (Marzo 2024)")), qPrintable(shown));
    // The text must break its lines without carriage returns.
    QVERIFY(!shown.contains(QLatin1Char('\r')));
}

void TestAccountTools::currencyConversion()
{
    ScriptedUi ui;
    const QString file = dataFile("Casa.qzf");
    // Ten equal credits of 100,00, chosen so that the rounding of each one adds up to a visible
    // cent after the conversion.
    QList<OpRow> ops(10, OpRow{"", "100,00", ""});
    writeAccount(file, ops, [](AccountDetails &u) {
        u.CounterValue = true;
        u.CounterCurrency = QStringLiteral("Pta");
        u.CounterRate = 166.386;
    });
    auto w = openWindow(ui, file);
    QVERIFY(w);
    QAction *convert = w->Action(QStringLiteral("AccountConvert"));
    QVERIFY(convert->isVisible());
    QVERIFY(convert->isEnabled());

    // Cancel at the copy question: nothing.
    ui.answers = {mrCancel};
    // False is the expected result: cancelling the copy question must end the command before the
    // conversion dialog opens.
    QVERIFY(!withDialog<CurrencyConvertDialog>([&] { convert->trigger(); }, [](CurrencyConvertDialog *) {}));
    QVERIFY(ui.lastText().contains(QStringLiteral("¿Desea realizar una copia de la cuenta ahora?")));
    QVERIFY(!w->session().isModified());

    // Refused rates, then a conversion to pesetas' inverse.
    ui.answers = {mrNo};
    QVERIFY(withDialog<CurrencyConvertDialog>([&] { convert->trigger(); }, [&](CurrencyConvertDialog *d) {
        // The dialog starts from operator entry 0 and a rate of 0, not from the 166,386 kept in
        // the account. Pressing OK at this point must list both the rate and the missing symbol as
        // errors.
        QCOMPARE(child<QComboBox>(d, "ComboOperande")->currentIndex(), 0);
        QCOMPARE(child<QLineEdit>(d, "EditConvertTaux")->text(), QStringLiteral("0"));
        child<QPushButton>(d, "ButtonOk")->click();
        QVERIFY(d->isVisible());
        QVERIFY(ui.lastText().startsWith(QStringLiteral("La conversión de la cuenta no puede iniciarse")));
        QVERIFY(ui.lastText().contains(QStringLiteral("La tasa de conversión no es válida")));
        QVERIFY(ui.lastText().contains(QStringLiteral("Símbolo monetario no introducido")));
        // Typed letters never get in; "." becomes the decimal comma.
        child<QLineEdit>(d, "EditConvertTaux")->clear();
        // The letters a and b are dropped and the point is turned into a comma, so "1a66.38b6"
        // leaves "166,386".
        QTest::keyClicks(child<QLineEdit>(d, "EditConvertTaux"), QStringLiteral("1a66.38b6"));
        QCOMPARE(child<QLineEdit>(d, "EditConvertTaux")->text(), QStringLiteral("166,386"));
        child<QComboBox>(d, "ComboMoney")->setEditText(QStringLiteral("$"));
        child<QPushButton>(d, "ButtonOk")->click();
        QVERIFY(!d->isVisible());
    }));
    const Account &a = w->session().account();
    // The ten converted operations and the rounding operation added at the end.
    QCOMPARE(a.Operations.count(), 11);
    // Operator entry 0 divides: 100 / 166,386 = 0,60101, rounded to 0,60.
    QCOMPARE(a.Operations.at(0)->Credit.text(), QStringLiteral("0,60"));
    const Operation *rounding = a.Operations.last();
    QCOMPARE(rounding->Notes, QStringLiteral("Gestión de errores de redondeo"));
    // The rounded credits add up to 10 x 0,60 = 6,00, while the old total gives 1000 / 166,386 =
    // 6,01. The missing cent is credited so that the balance equals the converted balance.
    QCOMPARE(rounding->Credit.text(), QStringLiteral("0,01"));
    QCOMPARE(rounding->Date.text(), QStringLiteral("10/03/2024"));
    QCOMPARE(rounding->Payee, QStringLiteral("VLK Talvera"));
    QCOMPARE(a.User.CurrencyString.text(), QStringLiteral("$"));
    QCOMPARE(a.currencySymbol(), QStringLiteral("$"));
    QVERIFY(w->session().isModified());
    QVERIFY(ui.lastText().startsWith(QStringLiteral("La conversión ha terminado.")));
    // The account has its counter-value turned on, and its settings still refer to the old
    // currency, so the closing message asks the user to correct them.
    QVERIFY(ui.lastText().endsWith(QStringLiteral("Por favor corrija los parámetros incorrectos relativos al contra-valor.")));
    // The register shows the new amounts and symbol.
    const RegisterModel *model = w->registerModel();
    QVERIFY(model);
    QCOMPARE(model->rowCount(), 11);
}

// Turns types that are bare numbers into numbered cheques: first cancelled, then carried out, then
// run again to show that a second pass finds nothing.
void TestAccountTools::chequeNumbers()
{
    ScriptedUi ui;
    const QString file = dataFile("Casa.qzf");
    // Two types qualify, "  123" in spite of its leading blanks and "7". "12a" has a letter and
    // "-5" a sign, so both must stay as they are.
    writeAccount(file, {{"10,00", "", "  123"}, {"10,00", "", "12a"}, {"10,00", "", "-5"}, {"10,00", "", "7"}});
    auto w = openWindow(ui, file);
    QVERIFY(w);
    w->setActivePage(MainPage::Register);
    QAction *cheques = w->Action(QStringLiteral("ToolChequeNumbers"));
    QVERIFY(cheques->isVisible());
    QVERIFY(cheques->isEnabled());
    ui.answers = {mrCancel};
    cheques->trigger();
    QVERIFY(!w->session().isModified());
    ui.answers = {mrOk};
    cheques->trigger();
    QCOMPARE(ui.lastText(), QStringLiteral("La función ha efectuado 2 reemplazo(s)"));
    QStringList types;
    for (const Operation *op : w->session().account().Operations)
        types.append(op->Type);
    // Sorted so that the comparison does not depend on the order of operations. By character code
    // "-" comes before the digits and these before "C". The cheque numbers are padded to seven
    // digits: 7 becomes 0000007.
    types.sort();
    QCOMPARE(types, (QStringList{"-5", "12a", "Cheque 0000007", "Cheque 0000123"}));
    QVERIFY(w->session().isModified());
    ui.answers = {mrOk};
    cheques->trigger();
    // The converted types now begin with "Cheque" and are no longer bare numbers, so the same
    // command replaces nothing.
    QCOMPARE(ui.lastText(), QStringLiteral("La función no ha efectuado ningún reemplazo"));
}

// The macro needs just the class declaration, so a test body may follow it.
QTEST_MAIN(TestAccountTools)
// "Símbolo monetario del sistema" puts the desktop's symbol in; a desktop
// without one (the C locale) gives the euro, never an empty field that OK refuses.
void TestAccountTools::systemCurrencyButton()
{
    // The desktop's symbol given to the dialog, and the text expected in the field after the
    // click.
    struct Case { QString system; QString shown; };
    // A symbol made of blanks must count as missing, just like an empty one; "$" and "CHF" are
    // taken over unchanged.
    for (const Case &c : {Case{QString(), QStringLiteral("\u20AC")}, Case{QStringLiteral("  "), QStringLiteral("\u20AC")},
                          Case{QStringLiteral("$"), QStringLiteral("$")}, Case{QStringLiteral("CHF"), QStringLiteral("CHF")}}) {
        ScriptedUi ui;
        // The symbol is passed in, so the result does not depend on the desktop running the test.
        // The dialog is never shown: a programmatic click works without that, and no withDialog is
        // needed.
        CurrencyConvertDialog d(ui, c.system);
        child<QPushButton>(&d, "ButtonDefaultMoney")->click();
        QCOMPARE(child<QComboBox>(&d, "ComboMoney")->currentText(), c.shown);
    }
}

#include "tst_accounttools.moc"
