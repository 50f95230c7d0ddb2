// The budget page run in the main window: the result for a period (rows,
// totals, title, hide-null, refused and one-day custom periods, bad lines
// read from a file), the copy to the clipboard, the line commands through
// the dialog (add, duplicate, modify, delete and their refusals),
// "Añadir al presupuesto" from the register, "Ver las operaciones" and the
// overrun text of the alerts.

#include "model/Account.h"
#include "storage/AccountFile.h"
#include "storage/AtomicFile.h"
#include "ui/budget/BudgetLineDialog.h"
#include "budget/BudgetLinesModel.h"
#include "ui/budget/BudgetPage.h"
#include "budget/BudgetTableModel.h"
#include "ui/exporting/CsvExportDialog.h"
#include "ui/exporting/ExportDialogs.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/AlignedEdit.h"
#include "ui/register/FilterWindow.h"
#include "ui/mainwindow/MainWindow.h"
#include "register/RegisterModel.h"
#include "AccountBuilder.h"
#include "ModalDialogs.h"
#include "Controls.h"
#include "TestSupport.h"
#include "model/Utils.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QtTest>
#include <functional>

namespace {

// One register operation as text: dates are day/month/year and amounts use a decimal comma. The
// rows in this file fill either debit or credit and leave the other empty.
struct OpRow
{
    QString date, debit, credit, cat, scat;
};

// One budget line as it is stored. A kind of 1 is income and 0 is expense, the same numbers the
// page's calls take. Period, dates and amount stay raw text, so a test can write values that the
// dialog would refuse.
struct LineRow
{
    int kind;
    QString period, start, end, cat, scat, amount;
};

// Builds an account file from the two tables before the window opens, so the tests go through the
// real loading code. The QVERIFY at its end returns from this helper alone: after a failed write
// the test is marked as failed, but its body still runs on.
void writeAccount(const QString &path, const QList<OpRow> &ops, const QList<LineRow> &lines, bool alert = false,
                  bool detail = false)
{
    AccountBuilder b;
    b.details().AllowedOverdraft = QStringLiteral("0,00");
    b.details().MaxAmount = QStringLiteral("0,00");
    b.details().AlertBudget = alert;
    b.details().AlertBudgetDetail = detail;
    for (const OpRow &o : ops) {
        TestOperation op = b.operation(o.date).type(QStringLiteral("Tarjeta")).payee(QStringLiteral("Tienda"));
        op.debit(o.debit).credit(o.credit).category(o.cat, o.scat);
        // A split operation gets one part, under Alimentación and for the whole debit. The amount
        // therefore counts in that group although the operation's own category is the split
        // marker.
        if (o.cat == kSplitCategory)
            op.split(QStringLiteral("Alimentación"), QString(), o.debit);
    }
    for (const LineRow &l : lines) {
        // The line is filled in place through the reference, without any check on the way. This is
        // what lets badLinesFromTheFile store an impossible date or an amount in words.
        BudgetLine &line = b.budgetLine();
        line.OperationType = quint8(l.kind);
        line.Period = l.period;
        line.StartDate = l.start;
        line.EndDate = l.end;
        line.Category = l.cat;
        line.Subcategory = l.scat;
        line.Amount = l.amount;
    }
    QVERIFY(b.write(path));
}

// Income is 1200,00. The expenses are 350,00, 20,00 and a split one of 30,00. Many expected texts
// below are worked out from these figures, so a change here means recalculating them.
const QList<OpRow> kOps = {
    {"01/03/2024", "", "1200,00", "Salario", ""},
    {"05/03/2024", "350,00", "", "Alimentación", ""},
    {"06/03/2024", "20,00", "", "Casa", "Luz"},
    {"07/03/2024", "30,00", "", kSplitCategory, ""},
};
// Casa/Luz has no line here on purpose: its 20,00 must stay out of the rows and the totals. Food
// spending is then 350,00 + 30,00 = 380,00, not 400,00.
const QList<LineRow> kLines = {
    {1, "Mensual", "", "", "Salario", "", "1000,00"},
    {0, "Mensual", "", "", "Alimentación", "", "300,00"},
};

// Flattens the table to one string a row, the five cells joined by bars, so an empty cell shows as
// two bars together. Entry 0 is the heading row, which the model does not count among its own
// rows: entry 4 here is model row 3.
QStringList gridLines(const BudgetTableModel *m)
{
    QStringList out;
    for (const BudgetTableRow &r : m->rows())
        out.append(QStringList{r.cells[0], r.cells[1], r.cells[2], r.cells[3], r.cells[4]}.join(QLatin1Char('|')));
    return out;
}

} // namespace

class TestBudgetPage : public QObject
{
    Q_OBJECT

private:
    // Created anew in init() for each test and dropped in cleanup(), so an account saved by one
    // test is not there for the next.
    std::unique_ptr<IsolatedFolders> m_folders;

    // Returns null when the file cannot be shown, which is why callers check the pointer first.
    // The prompts object is used for as long as the window lives, so it has to be declared before
    // the window in the test and is then destroyed after it.
    std::unique_ptr<MainWindow> openWindow(UserPrompts &ui, const QString &file)
    {
        auto w = std::make_unique<MainWindow>(ui);
        // Closing a window whose account was modified must not stop the run with a question.
        w->workspace().options.ConfirmExit = false;
        w->resize(1100, 720);
        if (!w->formShow(file))
            return nullptr;
        return w;
    }

    QString dataFile(const char *name) const { return m_folders->dataFolder() + QLatin1Char('/') + QLatin1String(name); }

    // Fills the fields from code. Setting a combo's index this way does not emit activated(), so
    // whatever the dialog does when the user picks a period is not triggered; a test that wants it
    // emits the signal itself. The period is an index in the combo: 6 is "Anual".
    static void fill(BudgetLineDialog *d, const QString &start, const QString &end, int period, const QString &cat,
                     const QString &scat, const QString &amount)
    {
        child<QLineEdit>(d, "EditDebut")->setText(start);
        child<QLineEdit>(d, "EditFin")->setText(end);
        child<QComboBox>(d, "ComboPeriode")->setCurrentIndex(period);
        child<QComboBox>(d, "ComboCat")->setEditText(cat);
        child<QComboBox>(d, "ComboScat")->setEditText(scat);
        child<QLineEdit>(d, "EditMontant")->setText(amount);
    }

private Q_SLOTS:
    // Fixes today at 10 March 2024. The month first offered by the page, the alert's month and the
    // end of an open-ended line all follow from it, so the expected texts do not depend on the day
    // of the run.
    void init()
    {
        m_folders = std::make_unique<IsolatedFolders>();
        Dates::setTodayForTesting(QDate(2024, 3, 10));
    }
    // QtTest calls this after a failed test too, so neither the folders nor the fixed date is
    // carried over.
    void cleanup()
    {
        m_folders.reset();
        Dates::setTodayForTesting(QDate());
    }

    void resultOfTheMonth();
    void periodsAndHideNull();
    void badLinesFromTheFile();
    void copyToClipboard();
    void lineCommands();
    void dialogFields();
    void fromTheRegister();
    void lineOperations();
    void overrunAlert();
};

// Checks the default month from table to title. Differences are signed so that positive is
// favourable: income gives 1200 - 1000 = 200,00 and expenses give 300 - 380 = -80,00. The balance
// adds the two, 200 - 80 = 120,00.
void TestBudgetPage::resultOfTheMonth()
{
    ScriptedUi ui;
    const QString file = dataFile("Casa.qzf");
    writeAccount(file, kOps, kLines);
    auto w = openWindow(ui, file);
    QVERIFY(w);
    BudgetPage *page = w->budgetPage();
    QVERIFY(page);
    QAction *button = w->Action(QStringLiteral("SpeedBudget"));
    QVERIFY(button->isVisible());
    // The page computes only while shown.
    QCOMPARE(page->resultModel()->rowCount(), 0);
    button->trigger();
    QCOMPARE(w->activePage(), MainPage::Budget);
    QCOMPARE(child<QComboBox>(w.get(), "ComboMoisBud")->currentText(), QStringLiteral("Marzo"));
    QCOMPARE(child<QComboBox>(w.get(), "ComboAnneeBud")->currentText(), QStringLiteral("2024"));
    QCOMPARE(gridLines(page->resultModel()),
             (QStringList{"Categoría|Subcategoría|Real|Presupuestado|Diferencia", "INGRESOS ||||",
                          "Salario||1200,00|1000,00|200,00", "GASTOS ||||", "Alimentación||380,00|300,00|-80,00", "||||",
                          "TOTAL INGRESOS ||1200,00|1000,00|200,00", "TOTAL GASTOS ||380,00|300,00|-80,00",
                          "SALDO ||||120,00 \u20AC"}));
    // The caption separates account name and period with a carriage return, while the label below
    // shows the same text with a line feed.
    QCOMPARE(page->caption(), QStringLiteral("Casa\rEstado del presupuesto, mes: Marzo 2024"));
    QCOMPARE(child<QLabel>(w.get(), "LabelPeriodeBudget")->text(), QStringLiteral("Casa\nEstado del presupuesto, mes: Marzo 2024"));
    QCOMPARE(page->resultModel()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString().trimmed(), QStringLiteral("Presupuestado"));
    // Model row 3 is Alimentación, after INGRESOS, Salario and GASTOS, and column 4 is the
    // difference. At -80,00 it has to be drawn in red.
    QCOMPARE(page->resultModel()->data(page->resultModel()->index(3, 4), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QVERIFY(ui.boxes.isEmpty());
}

// Takes one window through four states in turn: the whole month, a single day, a refused period
// and a quarter. The steps depend on each other, since the refused period must keep the title left
// by the single day.
void TestBudgetPage::periodsAndHideNull()
{
    ScriptedUi ui;
    const QString file = dataFile("Casa.qzf");
    QList<LineRow> lines = kLines;
    // Given once, on the day that is also today. It counts in full when the period holds
    // 10/03/2024, even if the period is that day alone.
    lines.append({0, "Una vez", "10/03/2024", "", "Regalos", "", "80,00"});
    // A monthly line without any operation: it shows how the budget grows with the period, and it
    // is the group that hide-null must drop.
    lines.append({0, "Mensual", "", "", "Ocio", "", "50,00"});
    writeAccount(file, kOps, lines);
    auto w = openWindow(ui, file);
    QVERIFY(w);
    BudgetPage *page = w->budgetPage();
    w->setActivePage(MainPage::Budget);
    // Eight rows for the basic account, namely two headings, two groups, a blank, two totals and
    // the balance, plus one each for Regalos and Ocio.
    QCOMPARE(page->resultModel()->rowCount(), 10);

    // A one-day period: only the line given once on that day is budgeted, and nothing fails.
    child<QCheckBox>(w.get(), "CheckBud")->setChecked(true);
    child<QLineEdit>(w.get(), "EditD_Bud")->setText("10/03/2024");
    child<QLineEdit>(w.get(), "EditDF_Bud")->setText("10/03/2024");
    // The dates were set from code, so the result is asked for explicitly before it is read.
    page->refresh();
    QVERIFY(ui.boxes.isEmpty());
    QCOMPARE(page->caption(), QStringLiteral("Casa\rEstado del presupuesto, periodo del 10/03/2024 al 10/03/2024"));
    QVERIFY(gridLines(page->resultModel()).contains(QStringLiteral("Regalos||0,00|80,00|80,00")));
    // A monthly amount is not spread over days: for this single day Ocio is budgeted at 0,00, not
    // at a fraction of 50,00.
    QVERIFY(gridLines(page->resultModel()).contains(QStringLiteral("Ocio||0,00|0,00|0,00")));

    // A refused period: the box, the headings alone, the title kept.
    child<QLineEdit>(w.get(), "EditD_Bud")->setText("11/03/2024");
    page->refresh();
    QCOMPARE(ui.lastText(), QStringLiteral("Periodo seleccionado incorrecto:\rla fecha de inicio supera al la fecha de fin."));
    QCOMPARE(page->resultModel()->rowCount(), 0);
    QCOMPARE(page->caption(), QStringLiteral("Casa\rEstado del presupuesto, periodo del 10/03/2024 al 10/03/2024"));

    // Choosing a month unticks "Otro periodo".
    child<QComboBox>(w.get(), "ComboMoisBud")->setCurrentIndex(13);
    // setCurrentIndex() does not emit activated(), the signal of a choice made by the user, so it
    // is sent by hand to make the page react.
    emit child<QComboBox>(w.get(), "ComboMoisBud")->activated(13);
    QVERIFY(!child<QCheckBox>(w.get(), "CheckBud")->isChecked());
    QVERIFY(!child<QLineEdit>(w.get(), "EditD_Bud")->isEnabled());
    QCOMPARE(page->caption(), QStringLiteral("Casa\rEstado del presupuesto, mes: 1er Trimestre 2024"));
    // The quarter covers three months, so the budget is 3 x 50,00 = 150,00.
    QVERIFY(gridLines(page->resultModel()).contains(QStringLiteral("Ocio||0,00|150,00|150,00")));

    // Hide-null: the groups without operations and their budget leave the table and the totals.
    w->workspace().options.Ok_AfficheCat = true;
    page->refresh();
    const QStringList shown = gridLines(page->resultModel());
    QVERIFY(!shown.join(QLatin1Char('\n')).contains(QStringLiteral("Ocio")));
    // What remains is Alimentación: 3 x 300,00 = 900,00 budgeted, less 380,00 spent, leaves
    // 520,00. With Regalos (80,00) and Ocio (150,00) still counted, the budget would read 1130,00.
    QVERIFY(shown.contains(QStringLiteral("TOTAL GASTOS ||380,00|900,00|520,00")));
}

// A damaged budget line must neither block the account nor vanish from it. The page reports it and
// goes on with the others.
void TestBudgetPage::badLinesFromTheFile()
{
    ScriptedUi ui;
    const QString file = dataFile("Casa.qzf");
    QList<LineRow> lines = kLines;
    // Three different faults: a start after the end, an amount that is no number, and a day that
    // does not exist. Each carries a distinct word, so the message can be searched for all three.
    lines.append({0, "Mensual", "01/06/2024", "01/01/2024", "Gas", "", "10,00"});
    lines.append({0, "Mensual", "", "", "Agua", "", "diez"});
    lines.append({0, "Anual", "30/02/2024", "", "Seguro", "", "10,00"});
    writeAccount(file, kOps, lines);
    auto w = openWindow(ui, file);
    QVERIFY(w);
    QCOMPARE(w->session().account().Budgets.count(), 5); // nothing of the account is lost
    BudgetPage *page = w->budgetPage();
    w->setActivePage(MainPage::Budget);
    // Three faulty lines give one box, not three.
    QCOMPARE(ui.boxes.size(), 1);
    const QString text = ui.lastText();
    QVERIFY2(text.startsWith(QStringLiteral("Ha ocurrido un error, verifique las fechas del presupuesto.")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Gas")) && text.contains(QStringLiteral("diez")) && text.contains(QStringLiteral("30/02/2024")));
    // The good lines are evaluated; the same faults are not said again at the next refresh.
    QVERIFY(gridLines(page->resultModel()).contains(QStringLiteral("Salario||1200,00|1000,00|200,00")));
    page->refresh();
    QCOMPARE(ui.boxes.size(), 1);
}

void TestBudgetPage::copyToClipboard()
{
    ScriptedUi ui;
    const QString file = dataFile("Casa.qzf");
    writeAccount(file, kOps, kLines);
    auto w = openWindow(ui, file);
    QVERIFY(w);
    w->setActivePage(MainPage::Budget);
    QAction *copy = child<QAction>(w.get(), "dxBarButton17");
    QAction *exportText = child<QAction>(w.get(), "dxBarButton15");
    QAction *exportHtml = child<QAction>(w.get(), "dxBarButton16");
    QVERIFY(copy->isVisible() && copy->isEnabled());
    QVERIFY(exportText->isVisible() && exportHtml->isVisible());
    QVERIFY(!child<QPushButton>(w.get(), "btnBudgetImprimer")->isVisible());
    copy->trigger();
    QCOMPARE(ui.lastText(), QStringLiteral("El presupuesto ha sido copiado en el portapapeles"));
    const QStringList l = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    // The title keeps its lone carriage return, which the split on "\r\n" leaves whole. Four tabs
    // follow it, so this line has five columns like the rest.
    QCOMPARE(l.at(0), QStringLiteral("Casa\rEstado del presupuesto, mes: Marzo 2024\t\t\t\t"));
    QCOMPARE(l.at(3), QStringLiteral("Salario\t\t1200,00\t1000,00\t200,00"));
    QCOMPARE(l.at(9), QStringLiteral("SALDO \t\t\t\t120,00 \u20AC"));

    // The same grid as delimited text, through the export dialog.
    const QString csv = dataFile("presupuesto.csv");
    ExportDialogs dialogs;
    // Stands in for running the dialog: it fills in the file name, presses the button and hands
    // back the dialog's result. The cast assumes a CsvExportDialog, so no other export may be
    // started while this is installed.
    dialogs.run = [&](QDialog &d) {
        auto &dialog = static_cast<CsvExportDialog &>(d);
        child<QLineEdit>(&dialog, "EditFile")->setText(csv);
        child<QPushButton>(&dialog, "Button1")->click();
        return d.result();
    };
    w->setExportDialogs(dialogs);
    exportText->trigger();
    // The function above holds a reference to the local csv, so the default is put back before
    // that variable goes out of scope.
    w->setExportDialogs(ExportDialogs());
    const QList<QByteArray> rows = ReadAll(csv).split('\n');
    // The file is in the Windows Latin encoding, with í as byte ED and the euro sign as byte 80.
    // The literal is broken after \xed because the following "a" is a hexadecimal digit and would
    // be read as part of the escape. Splitting on the line feed leaves the carriage return at the
    // end of each row.
    QCOMPARE(rows.value(0), QByteArray("Categor\xed" "as;Subcategor\xed" "as;Real;Presupuestado;Diferencia\r"));
    QCOMPARE(rows.value(2), QByteArray("Salario;;1200,00;1000,00;200,00\r"));
    QCOMPARE(rows.value(8), QByteArray("SALDO ;;;;120,00 \x80\r"));
}

// Follows the budget lines from the buttons to the saved file. It starts with one expense and ends
// with one income, so the final count of 1 proves both the addition and the deletion.
void TestBudgetPage::lineCommands()
{
    ScriptedUi ui;
    const QString file = dataFile("Casa.qzf");
    writeAccount(file, kOps, {{0, "Mensual", "", "", "Casa", "Luz", "40,00"}});
    auto w = openWindow(ui, file);
    QVERIFY(w);
    BudgetPage *page = w->budgetPage();
    w->setActivePage(MainPage::Budget);
    QTest::mouseClick(child<QPushButton>(w.get(), "btnBudgetModifier"), Qt::LeftButton);
    QCOMPARE(child<QStackedWidget>(w.get(), "PageControlBud")->currentWidget(), child<QWidget>(w.get(), "TabBud_Add"));
    QVERIFY(child<QPushButton>(w.get(), "btnBudgetModifier")->isChecked());
    // The cast holds because the view shows the lines model directly, with no proxy between them.
    // Row numbers in the view are therefore rows of the model.
    auto *expense = static_cast<BudgetLinesModel *>(child<QTableView>(w.get(), "GrilleBudgetDepenses")->model());
    auto *income = static_cast<BudgetLinesModel *>(child<QTableView>(w.get(), "GrilleBudgetRevenus")->model());
    QCOMPARE(expense->rowCount(), 1);
    QVERIFY(!child<QPushButton>(w.get(), "btnBudgetDepensesModifier")->isEnabled()); // nothing selected yet
    // Clears the modified mark, so that the checks on isModified() below tell what the dialogs did
    // and nothing earlier.
    w->session().markUnchanged();

    // Add: the checks in their order, then the duplicate test, then the line.
    QVERIFY(withDialog<BudgetLineDialog>([&] { QTest::mouseClick(child<QPushButton>(w.get(), "btnBudgetDepensesAjouter"), Qt::LeftButton); }, [&](BudgetLineDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Añadir una operación en los gastos"));
        QCOMPARE(child<QComboBox>(d, "ComboPeriode")->count(), 8);
        QCOMPARE(child<QComboBox>(d, "ComboPeriode")->currentText(), QStringLiteral("Mensual"));
        // An end date without a start makes the start compulsory. With category and amount also
        // empty, one box lists the three faults together and the dialog stays open for correction.
        child<QLineEdit>(d, "EditFin")->setText("31/12/2024");
        child<QPushButton>(d, "ButtonValider")->click();
        QCOMPARE(ui.lastText(), QStringLiteral("Esta operación no puede validarse:\n\n"
                                               "- La fecha de inicio no ha sido indicada\r\n(obligatorio si la fecha de fin está introducida)\n"
                                               "- Categoría no introducida\n- Importe no introducido"));
        QVERIFY(d->isVisible());
        child<QComboBox>(d, "ComboPeriode")->setCurrentIndex(7);
        // Sent by hand, as setCurrentIndex() alone would not count as a user's choice. Picking
        // this period empties the end date.
        emit child<QComboBox>(d, "ComboPeriode")->activated(7);
        QVERIFY(child<QLineEdit>(d, "EditFin")->text().isEmpty());
        // Differs from the existing Casa/Luz line in letter case and amount (12,50 against 40,00)
        // and is still a duplicate, so neither of these makes a line distinct.
        fill(d, "", "", 2, "casa", "LUZ", "12.5");
        child<QPushButton>(d, "ButtonValider")->click();
    }));
    QCOMPARE(ui.lastText(), QStringLiteral("Esta operación ya existe en el presupuesto"));
    QCOMPARE(expense->rowCount(), 1);
    QVERIFY(!w->session().isModified());

    QVERIFY(withDialog<BudgetLineDialog>([&] { QTest::mouseClick(child<QPushButton>(w.get(), "btnBudgetRevenusAjouter"), Qt::LeftButton); }, [&](BudgetLineDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Añadir una operación en los ingresos"));
        // No end date is needed when the start is given. The amount typed as "12000" is stored as
        // "12000,00".
        fill(d, "01/01/2024", "", 6, "Salario", "", "12000");
        child<QPushButton>(d, "ButtonValider")->click();
    }));
    QCOMPARE(income->rowCount(), 1);
    const BudgetLine *salary = income->recordAt(0);
    QCOMPARE(salary->Amount, QStringLiteral("12000,00"));
    QCOMPARE(salary->Period, QStringLiteral("Anual"));
    QCOMPARE(salary->OperationType, quint8(1));
    QVERIFY(w->session().isModified());
    // The line just added becomes the selected one. The comparison is between pointers, so it must
    // be the very record held by the model and not an equal one.
    QCOMPARE(page->selectedLine(1), salary);

    // Duplicate unchanged: refused; modify unchanged: accepted.
    page->selectLine(0, 0);
    QVERIFY(child<QPushButton>(w.get(), "btnBudgetDepensesModifier")->isEnabled());
    QVERIFY(withDialog<BudgetLineDialog>([&] { page->duplicateLine(0); }, [&](BudgetLineDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Duplicar una operación de gastos"));
        QCOMPARE(child<QComboBox>(d, "ComboCat")->currentText(), QStringLiteral("Casa"));
        QCOMPARE(child<QLineEdit>(d, "EditMontant")->text(), QStringLiteral("40,00"));
        child<QPushButton>(d, "ButtonValider")->click();
    }));
    QCOMPARE(ui.lastText(), QStringLiteral("Esta operación ya existe en el presupuesto"));
    QCOMPARE(expense->rowCount(), 1);
    // Keeps category and subcategory as they are, so the line must not be taken for a duplicate of
    // itself.
    QVERIFY(withDialog<BudgetLineDialog>([&] { page->modifyLine(0); }, [&](BudgetLineDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Modificar una operación de gastos"));
        child<QLineEdit>(d, "EditMontant")->setText("45");
        child<QPushButton>(d, "ButtonValider")->click();
    }));
    QCOMPARE(expense->recordAt(0)->Amount, QStringLiteral("45,00"));

    // Delete: Cancel keeps the line, Yes removes it.
    ui.answers = {mrCancel};
    page->deleteLine(0);
    QCOMPARE(ui.lastText(), QStringLiteral("¿Confirma la eliminación de esta operación?"));
    QCOMPARE(expense->rowCount(), 1);
    ui.answers = {mrYes};
    page->selectLine(0, 0);
    page->deleteLine(0);
    QCOMPARE(expense->rowCount(), 0);
    // The income line is the one left; deleting the expense did not touch it.
    QCOMPARE(w->session().account().Budgets.count(), 1);

    // The lines reach the file.
    QVERIFY(w->saveAccount());
    // Reads the file through a separate document, so the check rests on what was written and not
    // on the window's memory.
    AccountDocument doc;
    QVERIFY(doc.load(file));
    BudgetLineList stored;
    QVERIFY(doc.readBudgets(stored));
    QCOMPARE(stored.count(), 1);
    QCOMPARE(stored.at(0)->Category, QStringLiteral("Salario"));
}

// Checks how the dialog corrects what is typed, field by field, and that the corrected text is
// what gets stored.
void TestBudgetPage::dialogFields()
{
    ScriptedUi ui;
    const QString file = dataFile("Casa.qzf");
    writeAccount(file, kOps, {});
    auto w = openWindow(ui, file);
    QVERIFY(w);
    BudgetPage *page = w->budgetPage();
    w->setActivePage(MainPage::Budget);
    page->showLinesTab();
    QVERIFY(withDialog<BudgetLineDialog>([&] { page->addLine(0); }, [&](BudgetLineDialog *d) {
        // Focus changes reach the fields only in an active window, and the amount is corrected
        // when its field loses the focus. Without this wait the checks below could fail for no
        // fault of the dialog.
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        // The keypad moves a whole date by one day.
        child<QLineEdit>(d, "EditDebut")->setText("31/05/2024");
        child<QLineEdit>(d, "EditDebut")->setFocus();
        // One step forward from 31/05 crosses into June. The two steps back then end on
        // 30/05/2024, which is the start date found in the stored line at the end.
        QTest::keyClick(child<QLineEdit>(d, "EditDebut"), Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(child<QLineEdit>(d, "EditDebut")->text(), QStringLiteral("01/06/2024"));
        QTest::keyClick(child<QLineEdit>(d, "EditDebut"), Qt::Key_Minus, Qt::KeypadModifier);
        QTest::keyClick(child<QLineEdit>(d, "EditDebut"), Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(child<QLineEdit>(d, "EditDebut")->text(), QStringLiteral("30/05/2024"));
        // Leaving the amount writes two decimals; a text that is no number becomes 0,00.
        child<QLineEdit>(d, "EditMontant")->setFocus();
        child<QLineEdit>(d, "EditMontant")->setText("12.5");
        // Moving the focus to the category is what makes the amount field tidy its text; setText()
        // alone leaves "12.5" as typed.
        child<QComboBox>(d, "ComboCat")->setFocus();
        QCOMPARE(child<QLineEdit>(d, "EditMontant")->text(), QStringLiteral("12,50"));
        child<QLineEdit>(d, "EditMontant")->setFocus();
        child<QLineEdit>(d, "EditMontant")->setText("abc");
        child<QComboBox>(d, "ComboCat")->setFocus();
        QCOMPARE(child<QLineEdit>(d, "EditMontant")->text(), QStringLiteral("0,00"));
        // The category list comes from the shared file.
        QVERIFY(child<QComboBox>(d, "ComboCat")->findText(QStringLiteral("Vivienda")) >= 0);
        // OK checks the field being left too: a typed "7.25" is stored as 7,25.
        child<QComboBox>(d, "ComboCat")->setEditText("Vivienda");
        child<QLineEdit>(d, "EditMontant")->setFocus();
        child<QLineEdit>(d, "EditMontant")->setText("7.25");
        // click() from code does not move the focus, so the amount field has not been left yet.
        // The button's own handling has to correct "7.25" before the line is stored.
        child<QPushButton>(d, "ButtonValider")->click();
    }));
    QCOMPARE(w->session().account().Budgets.count(), 1);
    QCOMPARE(w->session().account().Budgets.at(0)->Amount, QStringLiteral("7,25"));
    QCOMPARE(w->session().account().Budgets.at(0)->StartDate, QStringLiteral("30/05/2024"));
    // The period's date buttons work only while "Otro periodo" is ticked.
    QVERIFY(!child<QLineEdit>(w.get(), "EditD_Bud")->isEnabled());
    // click() toggles the box as a user would, and both date fields must follow.
    child<QCheckBox>(w.get(), "CheckBud")->click();
    QVERIFY(child<QLineEdit>(w.get(), "EditD_Bud")->isEnabled() && child<QLineEdit>(w.get(), "EditDF_Bud")->isEnabled());
}

// Starts from a selected register operation. The debit or credit side decides the kind of line,
// and the dialog comes already filled from the operation.
void TestBudgetPage::fromTheRegister()
{
    ScriptedUi ui;
    const QString file = dataFile("Casa.qzf");
    writeAccount(file, kOps, {{0, "Mensual", "", "", "Casa", "Luz", "40,00"}});
    auto w = openWindow(ui, file);
    QVERIFY(w);
    w->setActivePage(MainPage::Register);
    QAction *toBudget = w->Action(QStringLiteral("RecordToBudget"));
    QVERIFY(toBudget->isVisible());
    RegisterModel *reg = w->registerModel();
    // Selects the first operation with this category, whatever the register's sort order. If there
    // is none, QFAIL leaves the lambda but not the test, which goes on with the earlier selection.
    const auto selectOp = [&](const QString &cat) {
        for (int r = 0; r < reg->rowCount(); ++r)
            if (reg->recordAt(r)->Category == cat) {
                w->selectRegisterRow(r);
                return;
            }
        QFAIL("no such operation");
    };

    // A split operation is refused before any dialog opens, and the register stays the active
    // page.
    selectOp(kSplitCategory);
    toBudget->trigger();
    QCOMPARE(ui.lastText(), QStringLiteral("Una operación desglosada no puede añadirse de forma automática a gestión de vencimientos."));
    QCOMPARE(w->activePage(), MainPage::Register);

    // A debit of the same group as a line: the dialog comes on the budget page, then the refusal.
    selectOp(QStringLiteral("Casa"));
    QVERIFY(withDialog<BudgetLineDialog>([&] { toBudget->trigger(); }, [&](BudgetLineDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Añadir una operación en gastos"));
        QCOMPARE(child<QComboBox>(d, "ComboScat")->currentText(), QStringLiteral("Luz"));
        // The dialog offers the operation's debit of 20,00, not the 40,00 of the existing line.
        // Validating is still refused, as the group is the same.
        QCOMPARE(child<QLineEdit>(d, "EditMontant")->text(), QStringLiteral("20,00"));
        child<QPushButton>(d, "ButtonValider")->click();
    }));
    QCOMPARE(w->activePage(), MainPage::Budget);
    QCOMPARE(child<QStackedWidget>(w.get(), "PageControlBud")->currentWidget(), child<QWidget>(w.get(), "TabBud_Add"));
    QCOMPARE(ui.lastText(), QStringLiteral("¡Esta operación ya está incluida en el presupuesto!"));
    QCOMPARE(w->session().account().Budgets.count(), 1);

    // A credit becomes an income line.
    w->setActivePage(MainPage::Register);
    selectOp(QStringLiteral("Salario"));
    QVERIFY(withDialog<BudgetLineDialog>([&] { toBudget->trigger(); }, [&](BudgetLineDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Añadir una operación en ingresos"));
        child<QPushButton>(d, "ButtonValider")->click();
    }));
    QCOMPARE(w->session().account().Budgets.count(), 2);
    const BudgetLine *added = static_cast<BudgetLinesModel *>(child<QTableView>(w.get(), "GrilleBudgetRevenus")->model())->recordAt(0);
    QCOMPARE(added->Category, QStringLiteral("Salario"));
    QCOMPARE(added->Amount, QStringLiteral("1200,00"));
    QCOMPARE(added->OperationType, quint8(1));
}

// Goes from a budget line to the operations it covers, by means of the register's filter. The
// three operations are chosen so that one fails on the date, one on the category and one passes.
void TestBudgetPage::lineOperations()
{
    ScriptedUi ui;
    const QString file = dataFile("Casa.qzf");
    writeAccount(file, {{"04/03/2024", "9,00", "", "Vivienda", ""}, {"06/03/2024", "20,00", "", "Vivienda", "Electricidad"},
                        {"07/03/2024", "5,00", "", "Alimentación", ""}},
                 {{0, "Mensual", "06/03/2024", "", "Vivienda", "", "40,00"}, {0, "Mensual", "", "", "Alimentación", "", "300,00"}});
    auto w = openWindow(ui, file);
    QVERIFY(w);
    BudgetPage *page = w->budgetPage();
    w->setActivePage(MainPage::Budget);
    page->showLinesTab();
    // Kind 1 is income and this account has no income line, so there is nothing to select: a
    // message comes and the page does not change.
    page->showLineOperations(1);
    QCOMPARE(ui.lastText(), QStringLiteral("Ningún ingreso ha sido seleccionado"));
    QCOMPARE(w->activePage(), MainPage::Budget);

    auto *expense = static_cast<BudgetLinesModel *>(child<QTableView>(w.get(), "GrilleBudgetDepenses")->model());
    // Looks the row up by category, so the test does not rely on the order of the lines in the
    // table.
    int casa = -1;
    for (int r = 0; r < expense->rowCount(); ++r)
        if (expense->recordAt(r)->Category == QLatin1String("Vivienda"))
            casa = r;
    page->selectLine(0, casa);
    QTest::mouseClick(child<QPushButton>(w.get(), "btnBudgetDepensesOperations"), Qt::LeftButton);
    QCOMPARE(w->activePage(), MainPage::Register);
    FilterWindow *f = w->filterWindow();
    QVERIFY(f->isVisible());
    const FilterCriteria shown = f->criteria();
    QVERIFY(shown.OtherPeriod);
    QCOMPARE(shown.DateFrom, QStringLiteral("06/03/2024"));
    QCOMPARE(shown.DateTo, QStringLiteral("10/03/2024")); // no end: today
    QCOMPARE(shown.Category, QStringLiteral("Vivienda"));
    // The 04/03 operation comes before the line's start, and the 07/03 one belongs to another
    // category. The 06/03 one stays although it has a subcategory, because a line without one
    // covers the whole category.
    QCOMPARE(w->registerModel()->rowCount(), 1);
    f->close();
}

// Compares the alert texts character by character, padding included. Income is 1200 - 1000 =
// 200,00 over, food is 300 - 350 = -50,00, and the balance is 150,00. The budget page is never
// made active here, so the alert does not depend on the page having computed its table.
void TestBudgetPage::overrunAlert()
{
    ScriptedUi ui;
    const QString file = dataFile("Casa.qzf");
    writeAccount(file, {{"01/03/2024", "", "1200,00", "Salario", ""}, {"05/03/2024", "350,00", "", "Alimentación", ""}},
                 kLines, true, false);
    auto w = openWindow(ui, file);
    QVERIFY(w);
    const QString expected = QStringLiteral("- Alertas sobre el presupuesto: (Marzo 2024)\r"
                                            "  Total ingresos:                          200,00\r"
                                            "  Total gastos:                            -50,00\r"
                                            "  Saldo:                                   150,00");
    QString text;
    // The session's whole text must equal the budget section, so with both balance limits at 0,00
    // nothing else is added.
    w->session().buildBalanceAlerts(text);
    QCOMPARE(text, expected);
    // With the detail: the overrun lines under their heading, then the totals.
    QCOMPARE(w->budgetPage()->alertText(true),
             QStringLiteral("- Alertas sobre el presupuesto: (Marzo 2024)\r"
                            "  Categorías          S/Categorías          Saldo\r"
                            "  -----------------------------------------------\r"
                            "  [Gastos]\r"
                            "  Alimentación                             -50,00\r"
                            "  -----------------------------------------------\r"
                            "  Total ingresos:                          200,00\r"
                            "  Total gastos:                            -50,00\r"
                            "  Saldo:                                   150,00"));
    QCOMPARE(w->budgetPage()->alertText(false), expected);
    // The page's period is the alert's; a refused period gives no text.
    BudgetPage *page = w->budgetPage();
    child<QCheckBox>(w.get(), "CheckBud")->setChecked(true);
    // 31 February is not a date, so the period is refused and the text comes back empty rather
    // than falling back to the month.
    child<QLineEdit>(w.get(), "EditD_Bud")->setText("31/02/2024");
    child<QLineEdit>(w.get(), "EditDF_Bud")->setText("01/03/2024");
    QCOMPARE(page->alertText(true), QString());
}

// Supplies main() with a QApplication, which the widgets need. The moc file included after it is
// required because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestBudgetPage)
#include "tst_budgetpage.moc"
