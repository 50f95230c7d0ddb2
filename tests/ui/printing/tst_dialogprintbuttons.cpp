// The print commands of four windows reach their printouts with what the
// window shows: the desk calculator's tape, the financial calculation, the
// balances list and the operation details (the printing step is replaced by
// a runner that records the printout).

#include "session/AccountSession.h"
#include "ui/tools/DeskCalculatorWindow.h"
#include "ui/tools/FinancialCalculatorDialog.h"
#include "ui/reports/MultiAccountWindows.h"
#include "ui/register/OperationDetailsDialog.h"
#include "ui/printing/PrintJob.h"
#include "printing/RecordingSink.h"
#include "Controls.h"
#include "PrintDialogsParent.h"
#include "TestSupport.h"
#include "session/Workspace.h"
#include "model/Account.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace printing;

namespace {
// Records what would have been printed by the windows it is the parent of
// (`owner`), and answers as the print dialog would.
struct PrintCatcher
{
    // Each test declares the catcher before its window, so the window is destroyed first. In the
    // reverse order this parent would go first and delete a child that lives on the stack.
    PrintDialogsParent owner;
    int runs = 0;
    QString title;
    int pages = 0;
    RecordingSink sink;
    bool answer = true;
    // Starts false, so the checks for portrait cannot pass unless the runner was called.
    bool portrait = false;

    PrintCatcher()
    {
        // The runner captures `this`, so the catcher has to stay where it was built: a copy's
        // runner would still write into the original. What the tests need is taken out during the
        // call, and a second run would overwrite all of it except the count.
        owner.runners.print = [this](QWidget *, const Printout &printout) {
            ++runs;
            title = printout.jobTitle();
            pages = printout.pageCount();
            portrait = printout.orientation() == QPageLayout::Portrait;
            sink = recordPrintout(printout);
            return answer;
        };
    }
};
} // namespace

// Qt Test runs each private slot as a test. They share no fields: each builds its own folders,
// prompts, catcher and window.
class TestDialogPrintButtons : public QObject
{
    Q_OBJECT

private slots:
    void deskCalculatorPrintsItsTape();
    void financialCalculatorPrintsItsLines();
    void balanceWindowPrintsItsList();
    void detailsPrintTheirFieldsAndSplits();
};

void TestDialogPrintButtons::deskCalculatorPrintsItsTape()
{
    IsolatedFolders folders;
    ScriptedUi ui;
    PrintCatcher printed;
    DeskCalculatorWindow w(ui, nullptr, &printed.owner);
    // Digits go in as their own value and operators as enum values cast to int, so this types 12 +
    // 3 =, which gives the 15 looked for below.
    for (int key : {1, 2, int(TapeCalculator::Plus), 3, int(TapeCalculator::Equals)})
        w.pressKey(key);
    auto *print = w.findChild<QAction *>(QStringLiteral("Imprimer1"));
    QVERIFY(print);
    // An action's visibility is its own property, so this holds without showing the window.
    QVERIFY(print->isVisible());
    QCOMPARE(print->text(), QStringLiteral("Imprimir"));
    print->trigger();
    QCOMPARE(printed.runs, 1);
    QVERIFY(printed.portrait);
    QCOMPARE(printed.title, QStringLiteral("Impresión del resultado"));
    const QStringList tape = w.calculator().tape();
    QStringList lines;
    // Only text at x = 100 belongs to the tape column. Filtering on it leaves out other text on
    // the page, and the comparison then covers both the content and the order of the tape lines.
    for (const PrintedItem &item : printed.sink.itemsOn(0, PrintedItem::Text))
        if (item.x == 100)
            lines << item.text;
    QCOMPARE(lines, tape);
    QCOMPARE(printed.sink.findText(QStringLiteral("15"), 0)->y, 48.0 + 4 * 5);
}

void TestDialogPrintButtons::financialCalculatorPrintsItsLines()
{
    IsolatedFolders folders;
    ScriptedUi ui;
    PrintCatcher printed;
    FinancialCalculatorDialog d(ui, {}, &printed.owner);
    // QWidget::isVisible() is false until the window is shown, so the check on the print button
    // needs this call.
    d.show();
    d.linkButton(1)->click();
    auto *print = d.findChild<QPushButton *>(QStringLiteral("ButtonPrint"));
    QVERIFY(print);
    QVERIFY(print->isVisible());
    d.input(1)->setText(QStringLiteral("1000"));
    d.input(2)->setText(QStringLiteral("5"));
    d.input(3)->setText(QStringLiteral("12"));
    d.input(4)->setText(QStringLiteral("12"));
    d.findChild<QPushButton *>(QStringLiteral("ButtonCalculer"))->click();
    // 1000 * (1 + 0.05 / 12)^12 = 1051.16, shown with a point for thousands and a comma for
    // decimals.
    QCOMPARE(d.resultEdit()->text(), QStringLiteral("1.051,16"));
    print->click();
    QCOMPARE(printed.runs, 1);
    QVERIFY(printed.portrait);
    QCOMPARE(printed.title, QStringLiteral("Impresión del cálculo financiero"));
    const QStringList lines = d.printedLines();
    QCOMPARE(lines.size(), 6); // the title, four inputs, the result; no optional field
    const PrintedItem *title = printed.sink.findText(lines.first(), 0);
    // A failed QVERIFY returns from the test, so the pointer is not used when the text was not
    // found.
    QVERIFY(title);
    QCOMPARE(title->y, 48.0);
    const PrintedItem *result = printed.sink.findText(QStringLiteral("Valor final de la inversión :     1.051,16"), 0);
    QVERIFY(result);
    QVERIFY(result->font.bold);
    QVERIFY(printed.sink.findText(lines.value(1), 0));

    // Calculation 8 prints its optional field too.
    d.showList();
    // Input 0 is the optional field. Once filled it adds a seventh line, placed straight after the
    // title. Only printedLines() is checked here; nothing is printed again.
    d.linkButton(8)->click();
    d.input(0)->setText(QStringLiteral("1000"));
    QCOMPARE(d.printedLines().size(), 7);
    // The input is printed as typed, without the thousands point that the result gets.
    QVERIFY(d.printedLines().value(1).endsWith(QStringLiteral(" :     1000")));
}

void TestDialogPrintButtons::balanceWindowPrintsItsList()
{
    IsolatedFolders folders;
    ScriptedUi ui;
    PrintCatcher printed;
    Workspace workspace;
    workspace.prompts = &ui;
    workspace.dataFolder = folders.dataFolder();
    BalanceWindow w(workspace, OpenAccountBalance{}, &printed.owner);
    // The rows go straight into the list widget, so no account files are needed: the printout has
    // to come from what the list holds.
    const QList<QStringList> rows = {
        {QStringLiteral(" Bancos"), QString()},
        {QStringLiteral("       - A"), QStringLiteral("1.234,56 €")},
        {QStringLiteral("       ....... SUBTOTAL en €"), QStringLiteral("1.234,56 €")},
        {QString(), QString()},
        {QStringLiteral("TOTAL GENERAL en €"), QStringLiteral("1.234,56 €")},
    };
    for (const QStringList &r : rows)
        new QTreeWidgetItem(child<QTreeWidget>(&w, "ListViewSolde"), r);
    auto *print = w.findChild<QPushButton *>(QStringLiteral("CustomButtonPrint"));
    QVERIFY(print);
    QCOMPARE(print->text(), QStringLiteral("&Imprimir"));
    print->click();
    QCOMPARE(printed.runs, 1);
    QVERIFY(printed.portrait);
    QCOMPARE(printed.title, QStringLiteral("Impresión de saldos"));
    const PrintedItem *account = printed.sink.findText(QStringLiteral("       - A"), 0);
    QVERIFY(account);
    // Rows are 5 apart from 48: the second is at 48 + 5 = 53 and the fifth, the total, at 48 + 4 *
    // 5 = 68. The empty fourth row therefore takes up a step like the others.
    QCOMPARE(account->y, 53.0);
    QVERIFY(!account->font.bold);
    const PrintedItem *subtotal = printed.sink.findText(QStringLiteral("       ....... SUBTOTAL en €"), 0);
    QVERIFY(subtotal);
    QVERIFY(subtotal->font.bold);
    const PrintedItem *total = printed.sink.findText(QStringLiteral("TOTAL GENERAL en €"), 0);
    QVERIFY(total);
    QCOMPARE(total->y, 48.0 + 4 * 5);
}

void TestDialogPrintButtons::detailsPrintTheirFieldsAndSplits()
{
    IsolatedFolders folders;
    ScriptedUi ui;
    PrintCatcher printed;
    AccountSession session(ui);
    // The dialog is given the operation's address, so the operation is declared first and outlives
    // it.
    Operation op;
    op.Date = QStringLiteral("12/06/2024");
    op.Payee = QStringLiteral("Renfe");
    op.Category = kSplitCategory;
    op.Debit = QStringLiteral("30,00");
    op.MarkDate = QStringLiteral("20/06/2024");
    op.LinkedAccount = QStringLiteral("Ahorro");
    // 40 splits of 0,75 add up to the debit of 30,00.
    for (int i = 1; i <= 40; ++i)
        op.Splits.append({QStringLiteral("Cat %1").arg(i), QStringLiteral("Sub"), QStringLiteral("0,75")});
    OperationDetailsDialog d(session, &op, &printed.owner);
    QPushButton *print = child<QPushButton>(&d, "CustomButtonPrint");
    // The dialog is never shown, so isVisible() would be false; isVisibleTo() tells whether the
    // button would appear along with it.
    QVERIFY(print->isVisibleTo(&d));
    // Differs from the operation's own 20/06/2024, so finding the 21st on paper proves that the
    // text comes from the edit field.
    child<PointDateEdit>(&d, "EditDateP")->setText(QStringLiteral("21/06/2024"));
    print->click();
    QCOMPARE(printed.runs, 1);
    QVERIFY(printed.portrait);
    QCOMPARE(printed.title, QStringLiteral("Impresión : del detalle"));
    // 40 split lines do not fit on one sheet: they go on to a second page.
    QCOMPARE(printed.pages, 2);
    QVERIFY(printed.sink.findText(QStringLiteral("Cat 1"), 0));
    // Pages count from 0, so this is the second sheet.
    QVERIFY(printed.sink.findText(QStringLiteral("Cat 40"), 1));
    // The texts the window shows, the date being typed included.
    const struct { const char16_t *text; double x; double y; } shown[] = {
        {u"Renfe", 50, 54}, {u"30,00", 150, 30}, {u"21/06/2024", 150, 54}, {u"[Operación desglosada]", 50, 62}};
    for (const auto &s : shown) {
        const PrintedItem *item = printed.sink.findText(QString::fromUtf16(s.text), 0);
        QVERIFY2(item, qPrintable(QString::fromUtf16(s.text)));
        QCOMPARE(QPointF(item->x, item->y), QPointF(s.x, s.y));
    }
    // The linked account and the balance label come out on the second page, with the last splits.
    QVERIFY(printed.sink.findText(QStringLiteral("Ahorro"), 1));
    QVERIFY(printed.sink.findText(child<QLabel>(&d, "LabelSolde")->text(), 1));
}

// The class is declared in this .cpp, so its generated moc code has to be included here, after the
// class.
QTEST_MAIN(TestDialogPrintButtons)
#include "tst_dialogprintbuttons.moc"
