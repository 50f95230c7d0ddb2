// The QIF and OFX import wizard driven as a user would: the main window with
// an open account, the menu command, the pages, the marks, the final import
// into the register; a statement imported twice, malformed files, Cancel;
// the bank web import dialog.

#include "storage/AtomicFile.h"
#include "storage/Settings.h"
#include "model/Account.h"
#include "model/Dates.h"
#include "ui/importing/StatementImportWizard.h"
#include "ui/importing/BankWebImportDialog.h"
#include "register/RegisterModel.h"
#include "ui/importing/ImportLists.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/register/RegisterPage.h"
#include "session/AccountSession.h"
#include "AccountBuilder.h"
#include "TestSupport.h"
#include "model/Utils.h"
#include "storage/AccountFile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The macro has to expand to a string literal, because it is joined to "/" at compile time. The
// path is not checked for existence, which lets a test name a file that is absent on purpose.
QString data(const char *name) { return QStringLiteral(TALVERA_TEST_DATA "/") + QLatin1String(name); }

// Writes the account each test starts from: two debits, both in March 2005. The expected marks
// depend on that month, and the second amount is written "12,5" while the statement has "12,50",
// so changing a date or an amount here changes what the comparisons find. A failed QVERIFY leaves
// this helper alone; the caller goes on.
void writeAccount(const QString &path)
{
    AccountBuilder b;
    const struct { const char *date; const char16_t *payeeName; const char *debit; } ops[] = {
        {"03/03/2005", u"Luz", "30,00"}, {"10/03/2005", u"Agua", "12,5"}};
    for (const auto &o : ops)
        b.operation(QString::fromLatin1(o.date)).payee(QString::fromUtf16(o.payeeName)).debit(QString::fromLatin1(o.debit));
    QVERIFY(b.write(path));
}

// Searches the whole tree below w by object name and type. A wrong name gives a warning and a null
// pointer, and callers that use the result directly would crash right after that warning, so the
// warning tells which name was meant.
template <typename T> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qWarning("missing widget %s", name);
    return c;
}

// Presses a button through a real mouse event, so that the widget's own enabling and visibility
// count as they do for a user. When a check fails, the test is marked as failed but only this
// helper returns; the remaining steps of the caller still run.
void click(QWidget *w, const char *name)
{
    auto *b = child<QAbstractButton>(w, name);
    QVERIFY(b);
    // isVisible() is also false when an ancestor is hidden, so this fails for a button on a wizard
    // page other than the current one. The widget name is the failure message.
    QVERIFY2(b->isEnabled() && b->isVisible(), name);
    // Check boxes and radio buttons take a click on their box or their text.
    if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b))
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(8, b->height() / 2));
    else
        QTest::mouseClick(b, Qt::LeftButton);
}

// Clicks a list row, with Ctrl to add it to the selection.
void clickRow(QTableView *list, int row, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // visualRect() gives coordinates of the viewport, which is why the click goes to the viewport
    // and not to the view itself, whose header would shift the position.
    const QRect r = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, r.center());
}

// Packs the marks into one string in row order, '0' for present and '1' for any other state.
// "0101" thus reads: four rows, the second and the fourth are to be imported.
QString states(const StatementImport &imp)
{
    QString s;
    for (const ImportRow &r : imp.Rows)
        s.append(r.State == RowState::Present ? QLatin1Char('0') : QLatin1Char('1'));
    return s;
}

QString registerLine(MainWindow *w, int row)
{
    const Operation *op = w->registerModel()->operationAt(row);
    if (!op)
        return QStringLiteral("<none>");
    return QStringList{op->Date.text(), op->Type, op->Payee, op->Category, op->Notes, op->Debit.text(), op->Credit.text(),
                       op->Mark, op->MarkDate}
        .join(QLatin1Char('|'));
}

} // namespace

// Each test function gets fresh folders, a two-line account and an open main window. The window's
// dialogs go through a runner set in init(), which shows the dialog, lets the test act on it and
// returns its result. Message boxes go to m_ui, which answers from the list "answers" and records
// what was shown in "boxes".
class TestImportWizard : public QObject
{
    Q_OBJECT

private:
    // Declared first so that even plain member destruction, which runs in reverse order, removes
    // the folders after the window that works in them.
    std::unique_ptr<IsolatedFolders> m_folders;
    std::unique_ptr<ScriptedUi> m_ui;   // the window's prompts: made before it, gone after it
    std::unique_ptr<MainWindow> m_main;
    // Path of the account on disk, kept so that a test can compare the bytes of the file before
    // and after.
    QString m_account;
    // The steps the next wizard runs; the dialog is shown, the steps run, and
    // the dialog is cancelled unless a step closed it.
    std::function<void(StatementImportWizard &)> m_steps;
    // Counts the dialogs passed to the runner of init(), of whatever class. Message boxes do not
    // pass through it and are not counted.
    int m_runs = 0;

    // Builds the account file before the window, since formShow() opens it by path. The prompts
    // object must also exist first, because the window is constructed with a reference to it.
    void openMain()
    {
        m_account = m_folders->dataFolder() + QStringLiteral("/Casa.qzf");
        writeAccount(m_account);
        m_ui = std::make_unique<ScriptedUi>();
        m_main = std::make_unique<MainWindow>(*m_ui);
        m_main->workspace().options.ConfirmExit = false;
        QVERIFY(m_main->formShow(m_account));
        m_main->show();
        QCOMPARE(m_main->registerModel()->rowCount(), 2);
        // Starts from an unmodified session, so that a later isModified() tells of the test's own
        // steps and not of anything done while opening.
        m_main->session().markUnchanged();
    }

    // Runs the menu command of the import with the steps given.
    void runCommand(const char *action, std::function<void(StatementImportWizard &)> steps)
    {
        // The runner receives nothing but the dialog, so the steps reach it through this member.
        // It has to be set before the action is triggered.
        m_steps = std::move(steps);
        QAction *a = m_main->Action(QString::fromLatin1(action));
        QVERIFY(a->isVisible());
        // Refreshes the actions from the current state of the session first; a disabled QAction
        // ignores trigger(), and the steps would then silently not run.
        m_main->updateActions();
        QVERIFY(a->isEnabled());
        // The dialog runs inside this call. When it returns the steps are over, which is what lets
        // them capture the caller's local variables by reference and lets the caller check the
        // account straight away.
        a->trigger();
        // Drops the steps, so that a dialog opened later cannot run them again with references to
        // variables that are gone.
        m_steps = nullptr;
    }

private Q_SLOTS:
    // The order matters: the folders come before the window that uses them, today's date is fixed
    // before anything can read it, and the runner is installed last because it needs the window.
    // The fixed date, 10 May 2024, is what the tests expect as mark date "10/05/2024".
    void init()
    {
        m_folders = std::make_unique<IsolatedFolders>();
        Dates::setTodayForTesting(QDate(2024, 5, 10));
        m_runs = 0;
        openMain();
        // Stands in for the dialog's modal loop, which would otherwise wait for a user.
        m_main->setImportDialogRunner([this](QDialog &d) {
            ++m_runs;
            d.show();
            (void)QTest::qWaitForWindowExposed(&d);
            // Dialogs of another class are shown too, but get no steps.
            if (auto *w = qobject_cast<StatementImportWizard *>(&d); w && m_steps)
                m_steps(*w);
            // Steps that leave the dialog open end as if the user had cancelled. A dialog closed
            // by its own button keeps its result, for instance Accepted after the import button.
            if (d.isVisible())
                d.reject();
            return d.result();
        });
    }
    // Tears down in the opposite order of the set-up: the window first, then the prompts it refers
    // to, then the folders. The null date takes the place of the fixed one, so that nothing
    // carries over to the next test.
    void cleanup()
    {
        m_main.reset();
        m_ui.reset();
        m_folders.reset();
        Dates::setTodayForTesting(QDate());
    }

    void qifWizardImportsNewLines();
    void marksAndSelectedImport();
    void ofxWizardImports();
    void sameStatementTwiceAddsNothing();
    void malformedFilesChangeNothing_data();
    void malformedFilesChangeNothing();
    void malformedRealFiles();
    void cancelChangesNothing();
    void backupQuestion();
    void popupAndPageButtons();
    void optionsKeptInSettings();
    void qifNoticesForTheFile();
    void ofxTypeMapEdit();
    void largeStatement();
    void statementTooLargeToShow();
    void webImportDialog();
    void fileFilters_data();
    void fileFilters();
};

// The whole road: menu command, file, comparison, final page, import, register.
void TestImportWizard::qifWizardImportsNewLines()
{
    ScriptedUi &ui = *m_ui;
    ui.answers = {mrNo}; // the backup question: no copy
    m_main->setActivePage(MainPage::Payees); // the import brings the account page back
    runCommand("ImportQIF", [&](StatementImportWizard &w) {
        QCOMPARE(w.windowTitle(), QStringLiteral("Importar un archivo en formato QIF (formato de intercambio de Quicken)"));
        QCOMPARE(w.importFormat(), QStringLiteral("QIF"));
        QCOMPARE(w.CurrentPage(), WizardPage::First);
        QVERIFY(!w.previousButton()->isEnabled());
        // isHidden() looks at the widget's own flag, whereas isVisible() also depends on its
        // ancestors. Here the button itself must be hidden, not merely sit on a page that is not
        // shown.
        QVERIFY(w.importButton()->isHidden());
        QVERIFY(!child<QLabel>(&w, "LabelRecord")->isVisible());

        // Next without a file: the wizard says so and stays.
        click(&w, "ButtomSuivant");
        QCOMPARE(ui.lastText(), QStringLiteral("No hay ningún archivo QIF para importar."));
        QCOMPARE(w.CurrentPage(), WizardPage::First);

        // Loads the file by path, with no file chooser. The text lands in the memo undecided; rows
        // are built from it when the next page is asked for.
        w.loadQIFFile(data("wizard_statement.qif"));
        auto *memo = child<QPlainTextEdit>(&w, "MemoQIF");
        QVERIFY(memo->isReadOnly());
        QVERIFY(memo->font().fixedPitch()); // asked for, whatever the machine resolves it to
        QCOMPARE(memo->font().styleHint(), QFont::Monospace);
        QVERIFY(memo->toPlainText().contains(QStringLiteral("PDomiciliación")));
        // The stored letters decide which QIF line fills which field. With "P" for the type and
        // "N" for the payee, "PDomiciliación" becomes the type and the "N" line beside it, Luz,
        // becomes the payee.
        QCOMPARE(child<QComboBox>(&w, "ComboQif_Type")->currentText(), QStringLiteral("P"));
        QCOMPARE(child<QComboBox>(&w, "ComboQif_Tiers")->currentText(), QStringLiteral("N"));

        click(&w, "ButtomSuivant");
        QCOMPARE(w.CurrentPage(), WizardPage::Compare);
        QCOMPARE(w.recordLabelText(), QStringLiteral("4 registros"));
        QVERIFY(child<QLabel>(&w, "LabelRecord")->isVisible());
        QVERIFY(w.previousButton()->isEnabled());
        QVERIFY(child<QCheckBox>(&w, "CB_SCat")->isHidden()); // no subcategory in QIF
        // Only the month and year are compared: the March lines are present.
        QCOMPARE(states(w.Wizard().Import), QStringLiteral("0101"));
        auto *list = w.comparisonList();
        QCOMPARE(list->model()->rowCount(), 4);
        QCOMPARE(list->model()->index(1, 0).data().toString(), QStringLiteral("15/04/2005"));
        // A row to be imported is painted blue; a present row answers the role with an invalid
        // value and so keeps the view's own text colour.
        QCOMPARE(list->model()->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
        QVERIFY(!list->model()->index(0, 0).data(Qt::ForegroundRole).isValid());
        // The model's columns count from zero while ColCredit is one higher than its column, hence
        // the subtraction.
        QCOMPARE(list->model()->index(3, ImportRowsModel::ColCredit - 1).data().toString(), QStringLiteral("1250,00"));

        // Back and on again: the same rows.
        click(&w, "ButtomPrecedent");
        QCOMPARE(w.CurrentPage(), WizardPage::First);
        click(&w, "ButtomSuivant");
        QCOMPARE(w.CurrentPage(), WizardPage::Compare);

        click(&w, "ButtomSuivant");
        QCOMPARE(w.CurrentPage(), WizardPage::Final);
        QVERIFY(!w.NextButton()->isEnabled());
        QVERIFY(w.importButton()->isVisible());
        // The final list holds the rows marked as new and nothing else: "0101" leaves two of the
        // four.
        QCOMPARE(w.finalList()->model()->rowCount(), 2);
        QCOMPARE(w.recordLabelText(), QStringLiteral("2 registros"));
        QVERIFY(child<QRadioButton>(&w, "RadioImport0")->isChecked());
        QVERIFY(child<QRadioButton>(&w, "RadioOptions0")->isChecked());

        click(&w, "ButtonImport");
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
    });
    QCOMPARE(m_runs, 1);
    QCOMPARE(ui.lastText(), QStringLiteral("Antes de realizar esta operación en la cuenta\n"
                                           "es recomendable realizar una copia de seguridad.\n\n"
                                           "¿Desea realizar una copia de la cuenta ahora?"));
    // The two new lines are in the account and in the register, sorted by date.
    QCOMPARE(m_main->session().account().Operations.count(), 4);
    QVERIFY(m_main->session().isModified());
    // The command was started from the payees page, so this proves that a finished import switches
    // to the register.
    QCOMPARE(m_main->activePage(), MainPage::Register);
    QCOMPARE(m_main->registerModel()->rowCount(), 4);
    QCOMPARE(registerLine(m_main.get(), 2),
             QStringLiteral("15/04/2005|Domiciliación|Luz|Vivienda|Recibo abril|30,00|||"));
    QCOMPARE(registerLine(m_main.get(), 3), QStringLiteral("28/04/2005|Transferencia|Empresa|Nómina|||1250,00||"));
    // The current row is the last one, the line of 28/04/2005, which is also the latest of the
    // imported lines.
    QCOMPARE(m_main->currentRegisterRow(), 3);
    QCOMPARE(m_main->findChild<QLabel *>("StatusPanel0")->text(), QStringLiteral("Reg : 4"));
    // The new type and payee are registered (a debit type, a credit type).
    const int dom = indexOfType(m_main->session().account().Types, QStringLiteral("Domiciliación"));
    QVERIFY(dom >= 0);
    QCOMPARE(m_main->session().account().Types.at(dom)->OperationType, 0);
    const int transfer = indexOfType(m_main->session().account().Types, QStringLiteral("Transferencia"));
    QVERIFY(transfer >= 0);
    // The kind of a new type follows the side its amount is on: Domiciliación came with a debit of
    // 30,00 and gets 0, Transferencia came with a credit of 1250,00 and gets 1.
    QCOMPARE(m_main->session().account().Types.at(transfer)->OperationType, 1);
    QVERIFY(indexOfPayee(m_main->session().account().Payees, QStringLiteral("Empresa")) >= 0);
}

void TestImportWizard::marksAndSelectedImport()
{
    ScriptedUi &ui = *m_ui;
    ui.answers = {mrNo};
    // With this order the latest date is at the top, so the row numbers checked after the import
    // run the other way from those of the QIF test above. The register is refreshed to take the
    // order up before the wizard opens.
    m_main->session().setSortOrder(12);
    m_main->registerPage()->refreshRegister(true);
    runCommand("ImportQIF", [&](StatementImportWizard &w) {
        w.loadQIFFile(data("wizard_statement.qif"));
        click(&w, "ButtomSuivant");
        QCOMPARE(states(w.Wizard().Import), QStringLiteral("0101"));
        auto *list = w.comparisonList();
        // The Agua line (row 2) is new after all; the April Luz line (row 1) is present.
        clickRow(list, 2);
        // Each mark is applied to the selected rows alone. Starting from "0101", row 2 as new
        // gives "0111", then row 1 as present gives "0011".
        click(&w, "btnMarkNouvelle");
        QCOMPARE(states(w.Wizard().Import), QStringLiteral("0111"));
        clickRow(list, 1);
        click(&w, "btnMarkPresente");
        QCOMPARE(states(w.Wizard().Import), QStringLiteral("0011"));
        // Both marks on a selection of two rows.
        clickRow(list, 0);
        clickRow(list, 1, Qt::ControlModifier);
        QCOMPARE(list->selectedPositions(), (QList<int>{0, 1}));
        click(&w, "btnMarkNouvelle");
        QCOMPARE(states(w.Wizard().Import), QStringLiteral("1111"));
        click(&w, "SelectNoneGrid");
        QVERIFY(list->selectedPositions().isEmpty());
        clickRow(list, 0);
        // Inverting a selection of row 0 among four rows leaves 1, 2 and 3. Marking those as
        // present turns "1111" into "1000", so the row left out of the selection keeps its mark.
        click(&w, "InvertSelectGrid");
        QCOMPARE(list->selectedPositions(), (QList<int>{1, 2, 3}));
        click(&w, "btnMarkPresente");
        QCOMPARE(states(w.Wizard().Import), QStringLiteral("1000"));
        // "Comparar" goes back to what the criteria say.
        click(&w, "ButtonComparer");
        QCOMPARE(states(w.Wizard().Import), QStringLiteral("0101"));
        QVERIFY(list->selectedPositions().isEmpty());
        // "Comparar" has thrown away the marks set by hand, so the Agua line must be marked again.
        // "0101" becomes "0111", which is why the final list has three rows.
        clickRow(list, 2);
        click(&w, "btnMarkNouvelle");

        click(&w, "ButtomSuivant");
        QCOMPARE(w.finalList()->model()->rowCount(), 3);
        // Only the selected rows, none selected: refused under the wizard's title.
        click(&w, "RadioImport1");
        // The refusal must leave the wizard open, so that the user can select rows and try again.
        click(&w, "ButtonImport");
        QVERIFY(w.isVisible());
        QCOMPARE(ui.lastText(), QStringLiteral("El archivo no puede importarse:\n\n"
                                               "- No ha seleccionado ningún registro para importar"));
        // Back and on: the final list is built again from the marks.
        click(&w, "ButtomPrecedent");
        QCOMPARE(w.CurrentPage(), WizardPage::Compare);
        QCOMPARE(w.recordLabelText(), QStringLiteral("4 registros"));
        click(&w, "ButtomSuivant");
        QCOMPARE(w.recordLabelText(), QStringLiteral("3 registros"));
        // Rows are numbered within the final list here, not within the comparison list: 0, 1 and 2
        // are the comparison rows 1, 2 and 3. The third one, the credit from Empresa, stays
        // unselected.
        clickRow(w.finalList(), 0);  // the April Luz line
        clickRow(w.finalList(), 1, Qt::ControlModifier); // the Agua line
        click(&w, "RadioOptions2"); // "A": stored as "R" with today's date
        click(&w, "ButtonImport");
        QVERIFY(!w.isVisible());
    });
    // Two lines from the start plus the two selected ones; the new line that was not selected is
    // left out.
    QCOMPARE(m_main->session().account().Operations.count(), 4);
    // Sorted by descending date: the first row is current.
    QCOMPARE(m_main->currentRegisterRow(), 0);
    QCOMPARE(registerLine(m_main.get(), 0),
             QStringLiteral("15/04/2005|Domiciliación|Luz|Vivienda|Recibo abril|30,00||R|10/05/2024"));
    // "&" is a reserved character: stored as a blank.
    QCOMPARE(registerLine(m_main.get(), 1), QStringLiteral("20/03/2005|Tarjeta|Agua   Co|||12,50||R|10/05/2024"));
}

void TestImportWizard::ofxWizardImports()
{
    ScriptedUi &ui = *m_ui;
    ui.answers = {mrNo};
    runCommand("ImportOFX", [&](StatementImportWizard &w) {
        QCOMPARE(w.windowTitle(), QStringLiteral("Importar un archivo OFX"));
        QVERIFY(child<QWidget>(&w, "TabOFX")->isVisible());
        QCOMPARE(child<QComboBox>(&w, "ComboFormatDateOfx")->currentIndex(), 6);
        click(&w, "ButtomSuivant");
        QCOMPARE(ui.lastText(), QStringLiteral("No hay ningún archivo OFX para importar."));
        w.loadOFXFile(data("ofx_sgml_oneline_1252.ofx"));
        // The memo shows the raw text of the file, with the entity still written out. Read as a
        // row, "&amp;" stands for "&", which is then stored as a blank: "Café &amp; Bar" reaches
        // the register as "Café   Bar", with three blanks.
        QVERIFY(child<QPlainTextEdit>(&w, "MemoOFX")->toPlainText().contains(QStringLiteral("Café &amp; Bar")));
        click(&w, "ButtomSuivant");
        QCOMPARE(w.CurrentPage(), WizardPage::Compare);
        QVERIFY(!child<QCheckBox>(&w, "CB_SCat")->isHidden());
        // The statement is of January 2005 and the account has March lines only, so no month and
        // year agree and the three rows are new.
        QCOMPARE(states(w.Wizard().Import), QStringLiteral("111"));
        // The type shown is the correspondence from the type table, where "POS" stands for
        // "Tarjeta", and not the code in the file.
        QCOMPARE(w.comparisonList()->model()->index(0, 1).data().toString(), QStringLiteral("Tarjeta"));
        click(&w, "ButtomSuivant");
        // This choice stores the imported lines with the mark "P" and today's date as mark date.
        click(&w, "RadioOptions1");
        click(&w, "ButtonImport");
    });
    QCOMPARE(m_main->session().account().Operations.count(), 5);
    QCOMPARE(registerLine(m_main.get(), 0), QStringLiteral("15/01/2005|Tarjeta|Café   Bar||Compra  tarjeta|12,50||P|10/05/2024"));
    QCOMPARE(registerLine(m_main.get(), 1), QStringLiteral("20/01/2005|FEE|Comisión €||||3,00|P|10/05/2024"));
    QCOMPARE(registerLine(m_main.get(), 2), QStringLiteral("25/01/2005|Depósito|Nómina  enero||||1000,00|P|10/05/2024"));
    // The January lines sort before the two March ones, so the current row, the last of five, is
    // the Agua line that was there before and not an imported one.
    QCOMPARE(m_main->currentRegisterRow(), 4);
}

void TestImportWizard::sameStatementTwiceAddsNothing()
{
    ScriptedUi &ui = *m_ui;
    // Two answers for three runs: the third run must end before the backup question is reached.
    ui.answers = {mrNo, mrNo};
    const auto importAll = [&](StatementImportWizard &w) {
        w.loadQIFFile(data("wizard_statement.qif"));
        click(&w, "ButtomSuivant");
        click(&w, "ButtomSuivant");
        click(&w, "ButtonImport");
    };
    // An import that appends tells the session once; one that appends nothing does not.
    QSignalSpy changes(&m_main->session(), &AccountSession::changed);
    int operations = 0;
    int lists = 0;
    // Context object of the connection below. It is declared after the counters and so destroyed
    // before them, which cuts the connection while the variables the lambda writes to still exist.
    QObject counter;
    // The spy counts the signals; this second listener counts what they carry. An import that
    // reported its operations and its lists in two signals would give the same sums here but two
    // in the spy.
    QObject::connect(&m_main->session(), &AccountSession::changed, &counter, [&](const AccountChange &change) {
        operations += change.operations() ? 1 : 0;
        lists += change.lists() ? 1 : 0;
    });
    runCommand("ImportQIF", importAll);
    QCOMPARE(m_main->session().account().Operations.count(), 4);
    QCOMPARE(operations, 1);
    QCOMPARE(lists, 1);
    // Both kinds in one change.
    QCOMPARE(changes.count(), 1);
    // With the payee and the amount compared too, the Agua line is new
    // (12,50 against 12,5 in the account); import it as well.
    runCommand("ImportQIF", [&](StatementImportWizard &w) {
        w.loadQIFFile(data("wizard_statement.qif"));
        click(&w, "ButtomSuivant");
        QCOMPARE(states(w.Wizard().Import), QStringLiteral("0000"));
        // The two boxes add the payee and the amounts to the month and year. Comparing again then
        // finds one row without a counterpart, where the date alone had found none.
        click(&w, "CB_Tiers");
        click(&w, "CB_DebCred");
        click(&w, "ButtonComparer");
        QCOMPARE(states(w.Wizard().Import), QStringLiteral("0010"));
        click(&w, "ButtomSuivant");
        click(&w, "ButtonImport");
    });
    QCOMPARE(m_main->session().account().Operations.count(), 5);

    // Once in the account, every line is present and the wizard goes no further.
    ui.boxes.clear();
    runCommand("ImportQIF", [&](StatementImportWizard &w) {
        w.loadQIFFile(data("wizard_statement.qif"));
        QVERIFY(child<QCheckBox>(&w, "CB_Tiers")->isChecked()); // kept from the last run
        click(&w, "ButtomSuivant");
        QCOMPARE(states(w.Wizard().Import), QStringLiteral("0000"));
        click(&w, "ButtomSuivant");
        QCOMPARE(ui.lastText(), QStringLiteral("Todas las operaciones están marcadas como presentes, no puede seguir la importación"));
        QCOMPARE(w.CurrentPage(), WizardPage::Compare);
    });
    QCOMPARE(m_main->session().account().Operations.count(), 5);
    QCOMPARE(m_main->registerModel()->rowCount(), 5);
    // The count stays at the two imports that added something, so the third run told the session
    // of no new operations.
    QCOMPARE(operations, 2);
    // No backup question was asked: nothing was to be imported.
    for (const auto &box : ui.boxes)
        QVERIFY(!box.text.startsWith(QStringLiteral("Antes de realizar")));
}

void TestImportWizard::malformedFilesChangeNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    // The message column holds a part of the text to be shown, not the whole of it, so a short
    // fragment is enough where the full wording does not matter.
    QTest::newRow("QIF bad date") << "ImportQIF" << data("qif_bad_date.qif")
                                  << "Fecha < 31/02/2005 > no válida.\n\nImportación cancelada";
    QTest::newRow("QIF without transactions") << "ImportQIF" << data("qif_no_bank.qif") << "ninguna operación bancaria";
    QTest::newRow("not OFX") << "ImportOFX" << data("ofx_not_ofx.ofx") << "OFX";
    QTest::newRow("OFX bad date") << "ImportOFX" << data("ofx_bad_date.ofx") << "Fecha < 20050231 > no válida.";
    QTest::newRow("OFX error status") << "ImportOFX" << data("ofx_error_status.ofx") << "Cuenta no disponible";
    // This file does not exist, so the message comes from loading and not from the "Siguiente"
    // button.
    QTest::newRow("missing file") << "ImportOFX" << data("no_such_file.ofx") << "No se puede leer el archivo";
}

void TestImportWizard::malformedFilesChangeNothing()
{
    QFETCH(QString, action);
    QFETCH(QString, file);
    QFETCH(QString, message);
    ScriptedUi &ui = *m_ui; // no question: nothing is to be imported
    // The temporary byte array lives until the end of the full expression, that is, until
    // runCommand() has returned, so the pointer stays valid while the dialog runs.
    runCommand(action.toLatin1().constData(), [&](StatementImportWizard &w) {
        if (action == QLatin1String("ImportQIF"))
            w.loadQIFFile(file);
        else
            w.loadOFXFile(file);
        // The files that exist show their fault when they are read for the next page. The absent
        // one must have given its message already, and a further click could replace that message
        // as the last one.
        if (QFileInfo::exists(file))
            click(&w, "ButtomSuivant");
        QVERIFY(!ui.boxes.isEmpty());
        QVERIFY2(ui.lastText().contains(message), qPrintable(ui.lastText()));
        QCOMPARE(w.CurrentPage(), WizardPage::First);
        // A file refused halfway must not leave rows behind: neither the import nor the list built
        // on it may hold the lines read before the fault.
        QVERIFY(w.Wizard().Import.Rows.isEmpty());
        QCOMPARE(w.comparisonList()->model()->rowCount(), 0);
    });
    QCOMPARE(m_main->session().account().Operations.count(), 2);
    QCOMPARE(m_main->registerModel()->rowCount(), 2);
    QVERIFY(!m_main->session().isModified());
}

void TestImportWizard::malformedRealFiles()
{
    const QString dir = sharedRealDataDir();
    if (dir.isEmpty())
        QSKIP("the shared real-data folder is absent");
    const QStringList files = QDir(dir + QStringLiteral("/ofx-malformed")).entryList(QDir::Files);
    // Without this check an empty folder would make the loop run zero times and the test pass
    // without having read anything.
    QVERIFY(!files.isEmpty());
    for (const QString &name : files) {
        ScriptedUi &ui = *m_ui; // no question: nothing is imported
        ui.boxes.clear();       // each file's message is its own
        runCommand("ImportOFX", [&](StatementImportWizard &w) {
            w.loadOFXFile(dir + QStringLiteral("/ofx-malformed/") + name);
            click(&w, "ButtomSuivant");
            // Either rows to compare, or a message and the first page.
            if (w.CurrentPage() == WizardPage::First) {
                QVERIFY2(!ui.boxes.isEmpty(), qPrintable(name));
                QVERIFY2(w.Wizard().Import.Rows.isEmpty(), qPrintable(name));
            } else {
                QVERIFY2(!w.Wizard().Import.Rows.isEmpty(), qPrintable(name));
            }
        });
        // Nothing reaches the account without the import button.
        QCOMPARE(m_main->session().account().Operations.count(), 2);
        // The files share one window and one account, so a line let in by one of them would also
        // show up in the checks of those that follow.
        QVERIFY(!m_main->session().isModified());
    }
}

void TestImportWizard::cancelChangesNothing()
{
    ScriptedUi &ui = *m_ui;
    const QByteArray before = ReadAll(m_account);
    // Cancel on each page.
    for (int page = 0; page < 3; ++page) {
        runCommand("ImportQIF", [&](StatementImportWizard &w) {
            w.loadQIFFile(data("wizard_statement.qif"));
            // The page number equals the number of clicks on "Siguiente": 0 stays on the first
            // page, 1 reaches the comparison, 2 the final page. The comparison after the loop
            // relies on the enumerators of WizardPage having these same values.
            for (int i = 0; i < page; ++i)
                click(&w, "ButtomSuivant");
            QCOMPARE(int(w.CurrentPage()), page);
            click(&w, "ButtonAnnuler");
            QVERIFY(!w.isVisible());
        });
    }
    // Escape on the final page.
    runCommand("ImportQIF", [&](StatementImportWizard &w) {
        w.loadQIFFile(data("wizard_statement.qif"));
        click(&w, "ButtomSuivant");
        click(&w, "ButtomSuivant");
        // QDialog treats Escape as a rejection, so this leaves the wizard by another way than the
        // Cancel button.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    });
    // One run for each of the three pages and one for Escape. The count shows that the wizard
    // really opened every time.
    QCOMPARE(m_runs, 4);
    QVERIFY(ui.boxes.isEmpty()); // not even the backup question
    QCOMPARE(m_main->session().account().Operations.count(), 2);
    QCOMPARE(m_main->registerModel()->rowCount(), 2);
    QVERIFY(!m_main->session().isModified());
    // Checks the file on disk as well as the session in memory: a cancelled import must not write
    // the account.
    QCOMPARE(ReadAll(m_account), before);
}

void TestImportWizard::backupQuestion()
{
    ScriptedUi &ui = *m_ui;
    const auto importAll = [&](StatementImportWizard &w) {
        w.loadQIFFile(data("wizard_statement.qif"));
        click(&w, "ButtomSuivant");
        click(&w, "ButtomSuivant");
        click(&w, "ButtonImport");
    };
    // Cancel in the backup question: nothing imported.
    ui.answers = {mrCancel};
    runCommand("ImportQIF", importAll);
    QCOMPARE(m_main->session().account().Operations.count(), 2);
    QVERIFY(ui.lastText().startsWith(QStringLiteral("Antes de realizar esta operación")));
    QCOMPARE(ui.boxes.last().caption, QStringLiteral("Confirmación"));
    QVERIFY(!m_main->session().isModified());
    // The entry point with a file: loaded before the wizard shows.
    ui.answers = {mrNo};
    // importQIFFile() is called on the window directly and not through a menu action, so the steps
    // are stored by hand here instead of by runCommand(). The runner of init() still picks them
    // up.
    m_steps = [&](StatementImportWizard &w) {
        QVERIFY(child<QPlainTextEdit>(&w, "MemoQIF")->toPlainText().contains(QStringLiteral("NEmpresa")));
        QCOMPARE(w.sourceFileName(), data("wizard_statement.qif"));
        click(&w, "ButtomSuivant");
        click(&w, "ButtomSuivant");
        click(&w, "ButtonImport");
    };
    // The return value is the number of operations imported: two of the four lines are new, which
    // brings the account from two to four.
    QCOMPARE(m_main->importQIFFile(data("wizard_statement.qif")), 2);
    QCOMPARE(m_main->session().account().Operations.count(), 4);
}

void TestImportWizard::popupAndPageButtons()
{
    ScriptedUi &ui = *m_ui;
    runCommand("ImportQIF", [&](StatementImportWizard &w) {
        w.loadQIFFile(data("wizard_statement.qif"));
        click(&w, "ButtomSuivant");
        // Gives two digits for a menu item, visible and enabled, so "10" is an item that shows but
        // is greyed. An item that is not in the menu gives "--" and not a false "00". The popup is
        // prepared anew on each call, so the answer reflects the selection and the page of that
        // moment.
        const auto itemState = [&](const QString &text) {
            for (QAction *a : w.preparedPopup()->actions())
                if (a->text() == text)
                    return QString::number(a->isVisible()) + QString::number(a->isEnabled());
            return QStringLiteral("--");
        };
        w.comparisonList()->clearSelection();
        QCOMPARE(itemState(QStringLiteral("Marcar como nueva")), QStringLiteral("11"));
        QCOMPARE(itemState(QStringLiteral("Comparar")), QStringLiteral("11"));
        QCOMPARE(itemState(QStringLiteral("Seleccionar todo")), QStringLiteral("11"));
        QCOMPARE(itemState(QStringLiteral("Deseleccionar todo")), QStringLiteral("10"));
        click(&w, "SelectAllGrid");
        QCOMPARE(w.comparisonList()->selectedCount(), 4);
        QCOMPARE(itemState(QStringLiteral("Invertir la selección")), QStringLiteral("11"));
        // No criterion: "Comparar" is disabled, and nothing is new.
        click(&w, "CB_Date");
        // The date is the one criterion ticked at the start, so clearing it leaves nothing to
        // compare by, and both the button and the menu item must be disabled.
        QVERIFY(!child<QPushButton>(&w, "ButtonComparer")->isEnabled());
        QCOMPARE(itemState(QStringLiteral("Comparar")), QStringLiteral("10"));
        click(&w, "CB_Date");
        QVERIFY(child<QPushButton>(&w, "ButtonComparer")->isEnabled());

        click(&w, "ButtomSuivant");
        QCOMPARE(itemState(QStringLiteral("Marcar como nueva")), QStringLiteral("00"));
        QCOMPARE(itemState(QStringLiteral("Comparar")), QStringLiteral("00"));
        QCOMPARE(itemState(QStringLiteral("Deseleccionar todo")), QStringLiteral("10"));
        // The popup's "Comparar" does not grey the button of the comparison page.
        click(&w, "ButtomPrecedent");
        QVERIFY(child<QPushButton>(&w, "ButtonComparer")->isEnabled());
    });
}

void TestImportWizard::optionsKeptInSettings()
{
    ScriptedUi &ui = *m_ui;
    runCommand("ImportQIF", [&](StatementImportWizard &w) {
        child<QComboBox>(&w, "ComboQif_Type")->setCurrentIndex(2);  // "N"
        child<QComboBox>(&w, "ComboQif_Tiers")->setCurrentIndex(3); // "P"
        click(&w, "CheckModiQIF");
        QVERIFY(!child<QPlainTextEdit>(&w, "MemoQIF")->isReadOnly());
        w.loadQIFFile(data("wizard_statement.qif"));
        click(&w, "ButtomSuivant");
        // The letters chosen are read: the type now comes from "N" lines.
        QCOMPARE(w.Wizard().Import.Rows[0].Type, QStringLiteral("Luz"));
        // With the letters exchanged the same two lines of the file swap their fields: "NLuz" is
        // now the type and "PDomiciliación" the payee.
        QCOMPARE(w.Wizard().Import.Rows[0].Payee, QStringLiteral("Domiciliación"));
        click(&w, "CB_Note");
        click(&w, "ButtonAnnuler");
    });
    // The wizard was left with Cancel, and the choices are stored all the same. The default of -1
    // is no valid index, so a setting that was never written cannot pass.
    QCOMPARE(m_main->workspace().settings->readValueDef(QStringLiteral("QIF_TYPE"), -1).toInt(), 2);
    QCOMPARE(m_main->workspace().settings->readValueDef(QStringLiteral("QIF_TIERS"), -1).toInt(), 3);
    // The value follows the CheckModiQIF box: it is true here, where the memo has been made
    // editable.
    QCOMPARE(m_main->workspace().settings->readValueDef(QStringLiteral("QIF_READONLY"), false).toBool(), true);
    QCOMPARE(m_main->workspace().settings->readValueDef(QStringLiteral("ImportReleve_CB_Note"), false).toBool(), true);
    // A QIF run stores the OFX type table too, so one wizard keeps the options of both formats.
    QCOMPARE(m_main->workspace().settings->readValueDef(QStringLiteral("OFX_POS"), QString()).toString(), QStringLiteral("Tarjeta"));
    // Read back by the next wizard, of either format; "Reiniciar todo" restores the letters.
    runCommand("ImportOFX", [&](StatementImportWizard &w) {
        QCOMPARE(child<QComboBox>(&w, "ComboQif_Type")->currentIndex(), 2);
        QVERIFY(child<QCheckBox>(&w, "CB_Note")->isChecked());
        QVERIFY(child<QCheckBox>(&w, "CheckModiQIF")->isChecked());
        QVERIFY(!child<QCheckBox>(&w, "CheckModiOFX")->isChecked());
        QVERIFY(child<QPlainTextEdit>(&w, "MemoOFX")->isReadOnly());
    });
    runCommand("ImportQIF", [&](StatementImportWizard &w) {
        child<QComboBox>(&w, "ComboFormatDateQif")->setCurrentIndex(8);
        click(&w, "ButtonDefaut");
        QCOMPARE(child<QComboBox>(&w, "ComboQif_Type")->currentIndex(), 3);
        QCOMPARE(child<QComboBox>(&w, "ComboQif_Tiers")->currentIndex(), 2);
        QCOMPARE(child<QComboBox>(&w, "ComboFormatDateQif")->currentIndex(), 0);
    });
    // The steps end with the dialog open and the runner rejects it, so the letters put back by the
    // button are stored even though nothing was imported.
    QCOMPARE(m_main->workspace().settings->readValueDef(QStringLiteral("QIF_TYPE"), -1).toInt(), 3);
}

// A bank file whose payees are on "P" and whose dates read both ways: the
// first page says so and lets the user choose.
void TestImportWizard::qifNoticesForTheFile()
{
    ScriptedUi &ui = *m_ui;
    runCommand("ImportQIF", [&](StatementImportWizard &w) {
        QVERIFY(w.letterNotice()->isHidden());
        QVERIFY(w.dateNotice()->isHidden());
        w.loadQIFFile(data("qif_ambiguous_dates.qif"));
        QVERIFY(w.letterNotice()->isVisible());
        // The box means "payee on P". It is ticked by loading this file, which exchanges the two
        // letters without the user touching them: boxes 2 and 3 are those of the type and the
        // payee.
        QVERIFY(w.payeeOnPBox()->isChecked());
        QCOMPARE(w.qifLetterBox(2)->currentText(), QStringLiteral("N"));
        QCOMPARE(w.qifLetterBox(3)->currentText(), QStringLiteral("P"));
        QVERIFY(w.dateNotice()->isVisible());
        QVERIFY(w.dayFirstButton()->isChecked());
        // The button shows a date of the file as it would read month first. A text such as
        // 02/01/2018 is 2 January with the day first and 1 February with the month first, and both
        // are valid dates.
        QCOMPARE(w.monthFirstButton()->text(), QStringLiteral("Mes/día (1 de febrero de 2018)"));

        w.monthFirstButton()->click();
        QCOMPARE(w.qifDateFormatBox()->currentIndex(), 8);
        click(&w, "ButtomSuivant");
        QCOMPARE(w.CurrentPage(), WizardPage::Compare);
        QCOMPARE(w.Wizard().Import.Rows[1].Date, QStringLiteral("01/02/2018"));
        QCOMPARE(w.Wizard().Import.Rows[1].Payee, QStringLiteral("FOOD C LONDON VIS"));
        QVERIFY(w.Wizard().Import.Rows[1].Type.isEmpty());

        // Back to the stored letters for this file.
        click(&w, "ButtomPrecedent");
        // Clearing the box puts "P" back for the type. The same text then moves from the payee to
        // the type when the rows are read again, so going back and on does not reuse the old rows.
        w.payeeOnPBox()->click();
        QCOMPARE(w.qifLetterBox(2)->currentText(), QStringLiteral("P"));
        QCOMPARE(w.qifLetterBox(3)->currentText(), QStringLiteral("N"));
        click(&w, "ButtomSuivant");
        QCOMPARE(w.Wizard().Import.Rows[1].Type, QStringLiteral("FOOD C LONDON VIS"));
        click(&w, "ButtomPrecedent");

        // The notices' controls follow the combo boxes changed by hand.
        w.qifLetterBox(2)->setCurrentIndex(2);
        w.qifLetterBox(3)->setCurrentIndex(3);
        QVERIFY(w.payeeOnPBox()->isChecked());
        w.qifDateFormatBox()->setCurrentIndex(1);
        QVERIFY(w.dayFirstButton()->isChecked());
        // This format is neither of the two readings offered, so neither button may stay checked
        // and suggest a choice that is not in force.
        w.qifDateFormatBox()->setCurrentIndex(4);
        QVERIFY(!w.dayFirstButton()->isChecked() && !w.monthFirstButton()->isChecked());

        // A file with nothing to say: no notice, the stored letters back.
        w.loadQIFFile(data("wizard_statement.qif"));
        QVERIFY(w.letterNotice()->isHidden());
        QVERIFY(w.dateNotice()->isHidden());
        QCOMPARE(w.qifLetterBox(2)->currentText(), QStringLiteral("P"));
        // Loads the file with exchanged letters again, so that they are in force when the wizard
        // is cancelled. Without this step the stored letters would be on show anyway, and the two
        // checks below would prove nothing.
        w.loadQIFFile(data("qif_ambiguous_dates.qif"));
        click(&w, "ButtonAnnuler");
    });
    // The letters changed for one file are not stored.
    QCOMPARE(m_main->workspace().settings->readValueDef(QStringLiteral("QIF_TYPE"), -1).toInt(), 3);
    QCOMPARE(m_main->workspace().settings->readValueDef(QStringLiteral("QIF_TIERS"), -1).toInt(), 2);
}

void TestImportWizard::ofxTypeMapEdit()
{
    ScriptedUi &ui = *m_ui;
    runCommand("ImportOFX", [&](StatementImportWizard &w) {
        auto *grid = child<QTableView>(&w, "GridTypOfx");
        QCOMPARE(grid->model()->rowCount(), 13);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Tipo OFX"));
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Correspondencia"));
        QCOMPARE(grid->model()->index(6, 0).data().toString(), QStringLiteral("POS"));
        grid->selectRow(6);
        bool prompted = false;
        // The button opens a modal input dialog, and the click does not return until that dialog
        // closes. The timer is therefore queued first: it fires inside the dialog's own event
        // loop, fills in the text and accepts.
        QTimer::singleShot(0, [&] {
            auto *input = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            QVERIFY(input);
            QCOMPARE(input->windowTitle(), QStringLiteral("Modificar un tipo"));
            QCOMPARE(input->labelText(), QStringLiteral("Introduzca la nueva correspondencia"));
            QCOMPARE(input->textValue(), QStringLiteral("Tarjeta"));
            input->setTextValue(QStringLiteral("Tarjeta de débito"));
            prompted = true;
            input->accept();
        });
        click(&w, "ButtonOfxMod");
        // A failed check in the lambda returns from the lambda alone. This flag tells whether the
        // prompt was found and reached its end.
        QVERIFY(prompted);
        QCOMPARE(grid->model()->index(6, 1).data().toString(), QStringLiteral("Tarjeta de débito"));
        w.loadOFXFile(data("ofx_sgml_oneline_1252.ofx"));
        click(&w, "ButtomSuivant");
        QCOMPARE(w.Wizard().Import.Rows[0].Type, QStringLiteral("Tarjeta de débito"));
        click(&w, "ButtomPrecedent");
        click(&w, "ButtonDefaultOfxType");
        QCOMPARE(grid->model()->index(6, 1).data().toString(), QStringLiteral("Tarjeta"));
        click(&w, "ButtonAnnuler");
    });
    // The default was put back before Cancel, and the table is stored as it stood then, so the
    // edited text does not survive.
    QCOMPARE(m_main->workspace().settings->readValueDef(QStringLiteral("OFX_POS"), QString()).toString(), QStringLiteral("Tarjeta"));
}

// A statement of ten thousand lines goes through the wizard (the lists read
// the rows where they are; marking and selecting them all is one step).
void TestImportWizard::largeStatement()
{
    ScriptedUi &ui = *m_ui;
    ui.answers = {mrNo};
    QString text = QStringLiteral("!Type:Bank\n");
    // Days run from 01 to 28, valid in any month, and the payee number makes each line different.
    // For i = 29 the lines are "D02/06/2006", "T-29.29" and "NTienda 29". The account has nothing
    // from June 2006, so the whole statement counts as new.
    for (int i = 0; i < 10000; ++i)
        text += QStringLiteral("D%1/06/2006\nT-%2.%3\nNTienda %4\n^\n")
                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                    .arg(i % 500)
                    .arg(i % 100, 2, 10, QLatin1Char('0'))
                    .arg(i);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("grande.qif"));
    writeAll(file, text.toUtf8());
    runCommand("ImportQIF", [&](StatementImportWizard &w) {
        w.loadQIFFile(file);
        click(&w, "ButtomSuivant");
        QCOMPARE(w.comparisonList()->model()->rowCount(), 10000);
        QCOMPARE(w.Wizard().Import.countNew(), 10000);
        click(&w, "SelectAllGrid");
        click(&w, "btnMarkPresente");
        QCOMPARE(w.Wizard().Import.countNew(), 0);
        // Marking has left the selection complete, so inverting it gives none, and inverting once
        // more gives all the rows again for the next mark.
        click(&w, "InvertSelectGrid");
        QCOMPARE(w.comparisonList()->selectedCount(), 0);
        click(&w, "InvertSelectGrid");
        click(&w, "btnMarkNouvelle");
        click(&w, "ButtomSuivant");
        QCOMPARE(w.finalList()->model()->rowCount(), 10000);
        click(&w, "ButtonImport");
    });
    QCOMPARE(m_main->session().account().Operations.count(), 10002);
    QCOMPARE(m_main->registerModel()->rowCount(), 10002);
}

void TestImportWizard::statementTooLargeToShow()
{
    // A payee line of a megabyte and half a million empty lines: the memo
    // shows the first lines, read-only; "Siguiente" reads the whole file.
    const QString payee = QString(1000000, QLatin1Char('x'));
    // The count expected in the notice comes from this text: five lines up to the first "^",
    // 500000 empty ones, four more lines, and the empty line after the last line break, 500010 in
    // total.
    const QString text = QStringLiteral("!Type:Bank\nD01/06/2006\nT-12.50\nP") + payee + QStringLiteral("\n^\n")
                         + QString(500000, QLatin1Char('\n')) + QStringLiteral("D02/06/2006\nT3\nPTienda\n^\n");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("enorme.qif"));
    writeAll(file, text.toUtf8());
    runCommand("ImportQIF", [&](StatementImportWizard &w) {
        w.loadQIFFile(file);
        auto *memo = w.findChild<QPlainTextEdit *>(QStringLiteral("MemoQIF"));
        auto *editable = w.findChild<QCheckBox *>(QStringLiteral("CheckModiQIF"));
        QVERIFY(memo && editable);
        QVERIFY(memo->isReadOnly());
        QVERIFY(!editable->isEnabled());
        // The bound leaves three lines on top of the preview for the notice that comes before the
        // text.
        QVERIFY(memo->document()->blockCount() <= kMemoPreviewLines + 3);
        QVERIFY(memo->toPlainText().startsWith(QStringLiteral("[Archivo demasiado grande para mostrarlo aquí (500010 líneas")));
        click(&w, "ButtomSuivant");
        QCOMPARE(w.CurrentPage(), WizardPage::Compare);
        QCOMPARE(w.Wizard().Import.Rows.size(), 2);
        // The payee comes through at its full length, so the rows are read from the file and not
        // from the shortened memo. The file has "P" lines and no "N" lines, and they are taken as
        // the payee although the default letters would make them the type.
        QCOMPARE(w.Wizard().Import.Rows[0].Payee, payee);
        QCOMPARE(w.Wizard().Import.Rows[1].Credit, QStringLiteral("3,00"));
    });
    // The wizard got as far as the comparison, and reading rows there adds nothing to the account.
    QCOMPARE(m_main->session().account().Operations.count(), 2);
}

void TestImportWizard::webImportDialog()
{
    ScriptedUi &ui = *m_ui;
    m_main->session().account().User.SiteBank = QStringLiteral("www.mibanco.es");
    QString handedOver;
    QString handedOverQif;
    WebImportHandlers handlers;
    // The handlers store the path they get, so the test can see which import was chosen. The two
    // that do nothing still count as imports of their formats.
    handlers.delimited = [&](const QString &path) { handedOver = path; };
    handlers.aeb43 = [](const QString &) {};
    handlers.ofx = [](const QString &) {};
    handlers.qif = [&](const QString &path) { handedOverQif = path; };
    {
        BankWebImportDialog dialog(m_main->session(), m_main->workspace(), handlers, m_main.get());
        QList<QUrl> opened;
        // Replaces the opening of the browser: the address is recorded and reported as opened, so
        // no program starts during the test.
        dialog.OpenUrl = [&](const QUrl &u) {
            opened.append(u);
            return true;
        };
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Importar un extracto"));
        QCOMPARE(dialog.editSiteWeb()->text(), QStringLiteral("www.mibanco.es"));
        click(&dialog, "SBConnect");
        QCOMPARE(opened, (QList<QUrl>{QUrl(QStringLiteral("http://www.mibanco.es"))}));
        // Only web addresses are opened.
        for (const char *bad : {"file:///tmp/a.desktop", "/usr/bin/xterm", "javascript:alert(1)"}) {
            dialog.editSiteWeb()->setText(QString::fromLatin1(bad));
            click(&dialog, "SBConnect");
            QCOMPARE(ui.boxes.last().caption, QStringLiteral("Advertencia"));
        }
        // Still the one address from before: none of the three was passed on to be opened.
        QCOMPARE(opened.size(), 1);
        dialog.editSiteWeb()->clear();
        click(&dialog, "SBConnect");
        QCOMPARE(ui.lastText(),
                 QStringLiteral("Por favor, indique la dirección de su banco en los parámetros de la cuenta"));

        // Leaving the field keeps the address in the account, cut to 120 characters.
        dialog.editSiteWeb()->setFocus();
        dialog.editSiteWeb()->setText(QStringLiteral("https://") + QString(130, QLatin1Char('a')));
        QTest::keyClick(dialog.editSiteWeb(), Qt::Key_Tab);
        QCOMPARE(m_main->session().account().User.SiteBank.text().size(), 120);
        QVERIFY(m_main->session().account().User.SiteBank.text().startsWith(QStringLiteral("https://aaa")));
        // A changed address marks the account modified, so that its next write keeps it;
        // leaving the field as it was changes nothing.
        m_main->session().markUnchanged();
        dialog.editSiteWeb()->setFocus();
        dialog.editSiteWeb()->setText(QStringLiteral("www.otrobanco.es"));
        QTest::keyClick(dialog.editSiteWeb(), Qt::Key_Tab);
        QCOMPARE(m_main->session().account().User.SiteBank.text(), QStringLiteral("www.otrobanco.es"));
        QVERIFY(m_main->session().isModified());
        // Clears the mark left by the changed address; otherwise the check after the second Tab
        // could not tell whether leaving an unchanged field sets it.
        m_main->session().markUnchanged();
        dialog.editSiteWeb()->setFocus();
        QTest::keyClick(dialog.editSiteWeb(), Qt::Key_Tab);
        QVERIFY(!m_main->session().isModified());

        // The format list: nothing chosen at first; every format can be chosen.
        QListWidget *list = dialog.formatList();
        QCOMPARE(list->count(), 4);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Texto delimitado/CSV"));
        QCOMPARE(list->item(1)->text(), QStringLiteral("AEB 43"));
        QCOMPARE(list->item(2)->text(), QStringLiteral("OFX"));
        QCOMPARE(list->item(3)->text(), QStringLiteral("QIF"));
        QCOMPARE(dialog.FormatIndex(), -1);
        for (int i = 0; i < 4; ++i)
            QVERIFY(list->item(i)->flags() & Qt::ItemIsEnabled);
        QVERIFY(!child<QLabel>(&dialog, "LabelUnavailable")->isVisible());
        // OK with a file but no format: refused with a message, nothing imported.
        dialog.edit1()->setText(QStringLiteral("/tmp/extracto"));
        // A path typed into the field, here without an extension, does not choose a format, so the
        // index is still -1 at this point.
        click(&dialog, "ButtonOK");
        QVERIFY(dialog.isVisible());
        QCOMPARE(ui.lastText(), QStringLiteral("La importación no puede comenzar:\n\n"
                                               "- No ha elegido el formato del archivo"));
        // The extension chooses the format.
        dialog.SelectFile(QStringLiteral("/tmp/EXTRACTO.TXT"));
        // The extension is compared without regard to case, as the ".TXT" here and the ".QIF"
        // below show. The files do not exist: the name alone decides.
        QCOMPARE(dialog.FormatIndex(), 0);
        dialog.SelectFile(QStringLiteral("/tmp/x.n43"));
        QCOMPARE(dialog.FormatIndex(), 1);
        dialog.SelectFile(QStringLiteral("/tmp/x.ofx"));
        QCOMPARE(dialog.FormatIndex(), 2);
        dialog.SelectFile(QStringLiteral("/tmp/x.QIF"));
        QCOMPARE(dialog.FormatIndex(), 3);

        // OK without a file is refused.
        dialog.edit1()->clear();
        // The format chosen by the last SelectFile() is still set, so the missing file is the one
        // thing left to complain about.
        click(&dialog, "ButtonOK");
        QVERIFY(dialog.isVisible());
        QCOMPARE(ui.lastText(), QStringLiteral("La importación no puede comenzar:\n\n"
                                               "- No ha seleccionado ningún archivo para importar"));
        click(&dialog, "ButtonAnnuler");
    }
    QVERIFY(!m_main->session().isModified());

    // The command hands the file to the import of the chosen format.
    QStringList run;
    // Takes the place of the runner of init(). It notes the name of each dialog in order, drives
    // the web dialog by itself and turns away any other, so that an import dialog opened next ends
    // at once.
    m_main->setImportDialogRunner([&](QDialog &d) {
        run << d.objectName();
        auto *web = qobject_cast<BankWebImportDialog *>(&d);
        if (!web)
            return int(QDialog::Rejected);
        web->show();
        web->SelectFile(QStringLiteral("/tmp/movimientos.csv"));
        QTest::mouseClick(web->buttonOK(), Qt::LeftButton);
        return web->result();
    });
    QVERIFY(runWebImport(m_main->session(), m_main->workspace(), handlers, m_main.get()));
    QCOMPARE(handedOver, QStringLiteral("/tmp/movimientos.csv"));
    // A QIF file goes to the QIF import.
    QString chosen = QStringLiteral("/tmp/movimientos.qif");
    // The file is captured by reference, so assigning "chosen" later changes what this same runner
    // selects in the runs that follow.
    m_main->setImportDialogRunner([&](QDialog &d) {
        run << d.objectName();
        auto *web = qobject_cast<BankWebImportDialog *>(&d);
        if (!web)
            return int(QDialog::Rejected);
        web->show();
        web->SelectFile(chosen);
        QTest::mouseClick(web->buttonOK(), Qt::LeftButton);
        return web->result();
    });
    QVERIFY(runWebImport(m_main->session(), m_main->workspace(), handlers, m_main.get()));
    QCOMPARE(handedOverQif, QStringLiteral("/tmp/movimientos.qif"));
    // Without any import of the file's format nothing is handed over, and
    // the dialog says why instead of closing.
    chosen = QStringLiteral("/tmp/movimientos.csv");
    // The path from the first run is still stored here; emptied, it can show that no handler was
    // called this time.
    handedOver.clear();
    handlers.delimited = nullptr;
    // Counted before the run, to show that the refusal gives exactly one message. The dialog never
    // closes, so its result stays Rejected and the function returns false.
    const int boxes = int(ui.boxes.size());
    QVERIFY(!runWebImport(m_main->session(), m_main->workspace(), handlers, m_main.get()));
    QVERIFY(handedOver.isEmpty());
    QCOMPARE(ui.boxes.size(), boxes + 1);
    QCOMPARE(ui.lastText(), QStringLiteral("La importación no puede comenzar:\n\n"
                                           "- No ha elegido el formato del archivo"));
    // The main window's command hands a delimited-text file to the text import.
    run.clear();
    m_main->updateActions();
    QAction *command = m_main->Action(QStringLiteral("ToolImportStatement"));
    QVERIFY(command->isVisible() && command->isEnabled());
    // The command uses the main window's own imports and not the local handlers, one of which is
    // empty by now. "chosen" still names a CSV file, so the text import is the second dialog.
    command->trigger();
    QCOMPARE(run.size(), 2);
    QCOMPARE(run.at(0), QStringLiteral("FormImportWeb"));
    QCOMPARE(run.at(1), QStringLiteral("FormImportCSV"));
}

void TestImportWizard::fileFilters_data()
{
    QTest::addColumn<QString>("pairs");
    QTest::addColumn<QString>("filter");
    // The input is a list of name and pattern pairs divided by bars, with semicolons between
    // patterns. The result is Qt's form: the patterns inside the brackets after the name,
    // separated by blanks, each in lower and upper case so that "X.QIF" is also found where case
    // matters.
    QTest::newRow("QIF open") << "Archivos QIF (*.qif)|*.qif" << "Archivos QIF (*.qif *.QIF)";
    // A name ending in a comma would leave Qt without patterns: every file would be hidden.
    QTest::newRow("name ending in a comma") << "Archivos QIF (*.qif),|*.qif" << "Archivos QIF (*.qif *.QIF)";
    QTest::newRow("OFX save") << "Archivo OFX (*.ofx)|*.ofx" << "Archivo OFX (*.ofx *.OFX)";
    // Most banks name their OFX files ".qfx".
    QTest::newRow("OFX open") << "Archivos OFX (*.ofx;*.qfx)|*.ofx;*.qfx" << "Archivos OFX (*.ofx *.OFX *.qfx *.QFX)";
    // Two pairs become two filters divided by ";;". "*.*" turns into "*", since the former would
    // leave out names without a dot.
    QTest::newRow("web") << "Archivos delimitados (*.csv;*.txt)|*.csv;*.txt|Todos los archivos (*.*)|*.*"
                         << "Archivos delimitados (*.csv *.CSV *.txt *.TXT);;Todos los archivos (*)";
}

void TestImportWizard::fileFilters()
{
    QFETCH(QString, pairs);
    QFETCH(QString, filter);
    QCOMPARE(qtFileFilter(pairs), filter);
}

// Supplies main() with an application object and runs the slots. The moc output has to be included
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestImportWizard)
#include "tst_importwizard.moc"
