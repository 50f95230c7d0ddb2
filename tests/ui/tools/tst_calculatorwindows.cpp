/*
 * Drives the desk calculator, the financial calculator dialog and the loan page as a user would,
 * with key clicks, button clicks and signals, then compares the text the widgets show with amounts
 * worked out beforehand. A ScriptedUi stands in for the message boxes: tests read the last message
 * from it, count its boxes, or queue an answer before the step that asks. Tests that need a window
 * build their own and destroy it at the end, so none depends on an earlier one. Expected texts are
 * in Spanish with a decimal comma, so a change of wording or number format shows up here.
 */
#include "session/AccountSession.h"
#include "ui/tools/DeskCalculatorWindow.h"
#include "ui/tools/FinancialCalculatorDialog.h"
#include "ui/tools/LoanSimulatorPage.h"
#include "ui/mainwindow/MainWindow.h"
#include "storage/MainSettings.h"
#include "storage/Settings.h"
#include "TestSupport.h"
#include "session/Workspace.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

// QtTest runs the private slots in the order they are declared, so a new test must be listed here
// to run at all. The slot ending in _data is not a test: it fills the table for the slot of the
// same name, which then runs once per row.
class TestCalculatorWindows : public QObject
{
    Q_OBJECT

private slots:
    void deskCalculatorButtonsAndKeys();
    void deskCalculatorKeyMap_data();
    void deskCalculatorKeyMap();
    void deskCalculatorMessages();
    void deskCalculatorPrecisionKept();
    void deskCalculatorOfTheMainWindow();
    void financialCalculatorFlow();
    void financialCalculatorMessages();
    void loanPageCalculates();
    void loanPageTakesThousands();
    void loanPageMessages();
    void loanPageFieldRules();
    void loanPageSaveAndLoad();
    void loanPageHostileFile();
};

void TestCalculatorWindows::deskCalculatorButtonsAndKeys()
{
    IsolatedFolders folders;
    ScriptedUi ui;
    DeskCalculatorWindow w(ui, nullptr);
    w.show();
    // Digit keys are identified by their own value and the other keys by TapeCalculator values, so
    // both fit in one int list.
    for (int key : {1, 2, int(TapeCalculator::Plus), 3})
        w.button(key)->click();
    QTest::keyClick(&w, Qt::Key_Enter, Qt::KeypadModifier);
    // The tape keeps operands, operators and results as separate entries: 12, +, 3, = and then 15
    // at index 4.
    QCOMPARE(w.calculator().tape().value(4), QStringLiteral("15"));
    // The newlines on both sides prove that the result stands on a line of its own, not merely
    // somewhere inside a longer number.
    QVERIFY(w.tapeView()->toPlainText().contains(QStringLiteral("\n15\n")));
    // Digits above the letters do nothing; those of the keypad type.
    QTest::keyClick(&w, Qt::Key_7);
    QCOMPARE(w.calculator().tape().size(), 6);
    QTest::keyClick(&w, Qt::Key_7, Qt::KeypadModifier);
    QCOMPARE(w.calculator().tape().last(), QStringLiteral("7"));
    w.copyTape();
    QCOMPARE(QApplication::clipboard()->text(), w.tapeText());
    // Escape clears the tape here and leaves the window open, unlike in the financial dialog,
    // where Escape on the list closes it.
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.calculator().tape().isEmpty());
    QVERIFY(w.isVisible());
    QVERIFY(ui.boxes.isEmpty());
}

void TestCalculatorWindows::deskCalculatorKeyMap_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("key");
    // The modifier is what tells a keypad key from the same character on the main keyboard, so
    // several rows below differ only in this column. A result of -1 means the key has no meaning
    // for the calculator.
    const int kp = int(Qt::KeypadModifier);
    QTest::newRow("keypad 5") << int(Qt::Key_5) << kp << 5;
    QTest::newRow("main 5") << int(Qt::Key_5) << 0 << -1;
    QTest::newRow("keypad +") << int(Qt::Key_Plus) << kp << int(TapeCalculator::Plus);
    QTest::newRow("main + (the = key)") << int(Qt::Key_Plus) << 0 << int(TapeCalculator::Equals);
    QTest::newRow("=") << int(Qt::Key_Equal) << 0 << int(TapeCalculator::Equals);
    QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << kp << int(TapeCalculator::Times);
    QTest::newRow("keypad /") << int(Qt::Key_Slash) << kp << int(TapeCalculator::Divide);
    QTest::newRow("keypad -") << int(Qt::Key_Minus) << kp << int(TapeCalculator::Minus);
    QTest::newRow("keypad decimal") << int(Qt::Key_Period) << kp << int(TapeCalculator::Decimal);
    // The main comma is the decimal key while the main point is ignored; on the keypad the point
    // is the decimal key.
    QTest::newRow("main comma") << int(Qt::Key_Comma) << 0 << int(TapeCalculator::Decimal);
    QTest::newRow("main point") << int(Qt::Key_Period) << 0 << -1;
    QTest::newRow("Return") << int(Qt::Key_Return) << 0 << int(TapeCalculator::Equals);
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << int(TapeCalculator::Backspace);
    QTest::newRow("C") << int(Qt::Key_C) << 0 << int(TapeCalculator::Clear);
    // Plain C clears the tape, so with Ctrl it must map to nothing, or copying would wipe what is
    // being copied.
    QTest::newRow("Ctrl+C copies") << int(Qt::Key_C) << int(Qt::ControlModifier) << -1;
    QTest::newRow("%") << int(Qt::Key_Percent) << 0 << int(TapeCalculator::Percent);
    QTest::newRow("letter") << int(Qt::Key_A) << 0 << -1;
}

void TestCalculatorWindows::deskCalculatorKeyMap()
{
    QFETCH(int, qtKey);
    QFETCH(int, modifiers);
    // keyFor is called on the class itself, so no window is needed. QTEST compares its result with
    // the "key" column of the current row.
    QTEST(DeskCalculatorWindow::keyFor(qtKey, Qt::KeyboardModifiers(modifiers)), "key");
}

void TestCalculatorWindows::deskCalculatorMessages()
{
    ScriptedUi ui;
    DeskCalculatorWindow w(ui, nullptr);
    // Types 5 / 0 = through pressKey, the path that does not click the buttons.
    for (int key : {5, int(TapeCalculator::Divide), 0, int(TapeCalculator::Equals)})
        w.pressKey(key);
    QCOMPARE(ui.lastText(), QStringLiteral("División por \"0\" imposible"));
    // Four keys were pressed but only three entries remain, so the failed division leaves no
    // result on the tape.
    QCOMPARE(w.calculator().tape().size(), 3);
    // After pressKey and a message box, no button may be left looking pressed.
    for (int k = 0; k < 3; ++k)
        QVERIFY(!w.button(k)->isDown());
}

void TestCalculatorWindows::deskCalculatorOfTheMainWindow()
{
    IsolatedFolders folders;
    ScriptedUi ui;
    // Searches the application's top-level windows afresh at each call, so it notices both a
    // second calculator and one that has been destroyed.
    const auto calculators = [] {
        QList<DeskCalculatorWindow *> found;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *c = qobject_cast<DeskCalculatorWindow *>(w))
                found.append(c);
        return found;
    };
    // A QPointer turns null when its object is deleted, which lets the check after the inner block
    // look at the window without touching freed memory.
    QPointer<DeskCalculatorWindow> shown;
    {
        MainWindow window(ui);
        window.workspace().options.ConfirmExit = false;
        QAction *command = window.Action(QStringLiteral("ToolCalculator"));
        QVERIFY(command);
        command->trigger();
        QCOMPARE(calculators().size(), 1);
        shown = calculators().constFirst();
        QVERIFY(shown->isVisible());
        // Closing hides it with its tape; the command shows the same window again.
        shown->button(7)->click();
        shown->close();
        command->trigger();
        // Comparing whole lists checks two things at once: there is still exactly one calculator,
        // and it is the same object as before.
        QCOMPARE(calculators(), QList<DeskCalculatorWindow *>{shown.data()});
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->calculator().tape().last(), QStringLiteral("7"));
    }
    // Freed with its main window (it wrote its precision into that window's settings).
    QVERIFY(shown.isNull());
    QVERIFY(calculators().isEmpty());
}

void TestCalculatorWindows::deskCalculatorPrecisionKept()
{
    // Declared outside the three blocks so that they share one set of folders; a value stored in
    // one block is found by the Settings built in the next.
    IsolatedFolders folders;
    ScriptedUi ui;
    {
        Settings settings(ui);
        // The window is declared after the settings it points to, so it is destroyed first and can
        // still write to them.
        DeskCalculatorWindow w(ui, &settings);
        QCOMPARE(w.calculator().precision(), 0);
        // The menu ticks the precision in force; choosing "4 cifras" sets it.
        emit w.decimalsMenu()->aboutToShow();
        QAction *four = nullptr;
        for (QAction *a : w.decimalsMenu()->actions()) {
            if (a->text() == QStringLiteral("Normal"))
                QVERIFY(a->isChecked());
            if (a->text() == QStringLiteral("4 cifras"))
                four = a;
        }
        QVERIFY(four);
        four->trigger();
        QCOMPARE(w.calculator().precision(), 4);
    }
    {
        Settings settings(ui);
        DeskCalculatorWindow w(ui, &settings);
        QCOMPARE(w.calculator().precision(), 4);
        // 1 / 3 at precision 4 gives 0,3333, which shows that the restored value is used in the
        // calculation and not just reported.
        for (int key : {1, int(TapeCalculator::Divide), 3, int(TapeCalculator::Equals)})
            w.pressKey(key);
        QCOMPARE(w.calculator().tape().value(4), QStringLiteral("0,3333"));
    }
    {
        Settings settings(ui);
        // A stored precision of 7 is not accepted; the window falls back to 0, the "Normal" entry.
        settings.writeValue(QStringLiteral("CalculatorPrecision"), 7);
        DeskCalculatorWindow w(ui, &settings);
        QCOMPARE(w.calculator().precision(), 0);
    }
}

void TestCalculatorWindows::financialCalculatorFlow()
{
    IsolatedFolders folders;
    ScriptedUi ui;
    int deskOpened = 0;
    // The dialog does not open the desk calculator itself but calls this function, so counting the
    // calls is enough to test the button.
    FinancialCalculatorDialog d(ui, [&] { ++deskOpened; });
    d.show();
    QVERIFY(d.onList());
    d.linkButton(1)->click();
    QVERIFY(!d.onList());
    QCOMPARE(d.input(3)->text(), QStringLiteral("12"));
    QVERIFY(!d.input(0)->isVisible());
    // A rate takes one decimal comma, a typed point becoming it; an amount
    // takes its points and commas as typed, as every amount field does.
    QTest::keyClicks(d.input(2), "5a.2.5");
    QCOMPARE(d.input(2)->text(), QStringLiteral("5,25"));
    d.input(2)->clear();
    QTest::keyClicks(d.input(1), "1a.000");
    QCOMPARE(d.input(1)->text(), QStringLiteral("1.000"));
    QTest::keyClicks(d.input(2), "5");
    QTest::keyClicks(d.input(4), "1a2,");
    QCOMPARE(d.input(4)->text(), QStringLiteral("12"));
    d.findChild<QPushButton *>("ButtonCalculer")->click();
    // 1.000 at 5 % a year, compounded monthly for 12 months: 1000 × (1 + 0,05 / 12)^12 = 1051,16.
    QCOMPARE(d.resultEdit()->text(), QStringLiteral("1.051,16"));
    d.findChild<QPushButton *>("ButtonCopy")->click();
    QVERIFY(QApplication::clipboard()->text().endsWith(QStringLiteral("Valor final de la inversión\n\n1.051,16")));
    QCOMPARE(ui.lastText(), QStringLiteral("Cálculo copiado en portapapeles"));
    d.findChild<QPushButton *>("ButtonCalc")->click();
    QCOMPARE(deskOpened, 1);
    d.findChild<QPushButton *>("ButtonPrior")->click();
    QVERIFY(d.onList());
    QVERIFY(d.isVisible());
    // Calculation 8 shows the optional field, which keeps its text.
    d.input(0)->setText("1000");
    d.linkButton(8)->click();
    QVERIFY(d.input(0)->isVisible());
    QCOMPARE(d.input(0)->text(), QStringLiteral("1000"));
    QCOMPARE(d.input(1)->text(), QString());
    QCOMPARE(d.inputLabel(0)->text(), QStringLiteral("Importe inicial"));
    d.input(1)->setText("100");
    d.input(2)->setText("6");
    d.input(3)->setText("12");
    d.input(4)->setText("12");
    d.calculate();
    // At 0,5 % a month the initial 1.000 grows to 1061,68 and twelve payments of 100, each made at
    // the end of its month, to 1233,56; rounded, the unrounded sum is 2295,23.
    QCOMPARE(d.resultEdit()->text(), QStringLiteral("2.295,23"));
    // A loan of 10.000 at 3 % in 12 monthly payments, typed as a user types it.
    d.linkButton(5)->click();
    QTest::keyClicks(d.input(1), "10.000");
    QTest::keyClicks(d.input(2), "3");
    QTest::keyClicks(d.input(3), "12");
    QTest::keyClicks(d.input(4), "12");
    d.findChild<QPushButton *>("ButtonCalculer")->click();
    QCOMPARE(d.resultEdit()->text(), QStringLiteral("846,94"));

    // Escape on a calculation goes back to the list; on the list it closes
    // the window, as in every other tool window.
    QVERIFY(!d.onList());
    QTest::keyClick(d.input(2), Qt::Key_Escape);
    QVERIFY(d.onList());
    QVERIFY(d.isVisible());
    QTest::keyClick(d.linkButton(1), Qt::Key_Escape);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
}

void TestCalculatorWindows::financialCalculatorMessages()
{
    ScriptedUi ui;
    FinancialCalculatorDialog d(ui, {});
    d.show();
    // Calculation 9 is the reverse of the payments part of calculation 8: reaching 1233,56 at 6 %
    // in 12 months takes 100 a month.
    d.selectCalculation(9);
    for (int k = 1; k <= 4; ++k)
        d.input(k)->setText(QStringList{"1233,56", "6", "12", "12"}.at(k - 1));
    d.calculate();
    QCOMPARE(d.resultEdit()->text(), QStringLiteral("100,00"));
    // A zero here makes the calculation fail: the message appears and the previous result is
    // removed, so an old figure cannot be taken for the new one.
    d.input(3)->setText("0");
    d.calculate();
    QVERIFY(ui.lastText().startsWith(QStringLiteral("Se ha producido un error al calcular el resultado :")));
    QCOMPARE(d.resultEdit()->text(), QString());
    const int boxes = ui.boxes.size();
    // Input 3 is still 0, yet no new box appears, so the check for empty inputs comes before the
    // calculation that would fail.
    d.input(4)->clear();
    d.calculate(); // an empty input: nothing happens
    QCOMPARE(ui.boxes.size(), boxes);
    // The value is above 2147483647, the largest 32-bit signed integer. Input 3 goes back to a
    // valid 12 so that only this field can cause the message.
    d.input(4)->setText("99999999999");
    d.input(3)->setText("12");
    d.calculate();
    QVERIFY(ui.lastText().contains(QStringLiteral("Debe tener un valor entre 0 y 2147483647.")));
}

namespace {

// The order of the members matters: they are built from top to bottom and destroyed in reverse.
// The page comes last because it uses the session and the workspace, and both of those use ui. The
// workspace keeps a pointer to this fixture's own ui, so a copied fixture would still point to the
// first one.
struct LoanFixture {
    IsolatedFolders folders;
    ScriptedUi ui;
    AccountSession session{ui};
    Workspace workspace = [this] { Workspace w; w.prompts = &ui; return w; }();
    LoanSimulatorPage page{session, workspace};
};

} // namespace

void TestCalculatorWindows::loanPageCalculates()
{
    LoanFixture f;
    LoanSimulatorPage &p = f.page;
    p.show();
    QVERIFY(!p.calculateButton()->isEnabled());
    QVERIFY(!p.saveButton()->isEnabled());
    QCOMPARE(p.periodCombo()->currentText(), QStringLiteral("Mensual"));
    p.amountEdit()->setText("100000");
    p.rateEdit()->setText("6");
    // The button stays disabled until amount, rate and duration are all filled in.
    QVERIFY(!p.calculateButton()->isEnabled());
    p.durationEdit()->setText("15");
    QVERIFY(p.calculateButton()->isEnabled());
    QVERIFY(p.saveButton()->isEnabled());
    p.calculateButton()->click();
    // 15 years of monthly payments make 180 rows, and the last one must bring the capital owed to
    // exactly 0,00.
    QCOMPARE(p.model()->rowCount(), 180);
    QCOMPARE(p.model()->index(0, 2).data().toString(), QStringLiteral("843,86"));
    QCOMPARE(p.model()->index(179, 6).data().toString(), QStringLiteral("0,00"));
    QCOMPARE(p.model()->headerData(6, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Capital debido"));
    // The cost is built from the rounded payment: 843,86 × 180 = 151.894,80, less the 100.000
    // borrowed.
    QCOMPARE(p.totalsGrid()->item(1, 1)->text(), QStringLiteral(" Coste total : 51.894,80"));
    // Entering the page again starts from an empty table, with the inputs kept.
    p.hide();
    p.show();
    QCOMPARE(p.model()->rowCount(), 0);
    QCOMPARE(p.totalsGrid()->item(0, 0)->text(), QString());
    QCOMPARE(p.amountEdit()->text(), QStringLiteral("100000"));
    QVERIFY(f.ui.boxes.isEmpty());
    // Odd rows take the odd colour of the options, even rows the even one.
    p.calculate();
    // Rows count from one for the colours, so model index 0 is the first, odd row.
    QCOMPARE(p.model()->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), colorFromValue(f.workspace.options.ColorImp));
    QCOMPARE(p.model()->index(1, 3).data(Qt::BackgroundRole).value<QColor>(), colorFromValue(f.workspace.options.ColorPair));
    // Opening an account empties the table and the inputs.
    p.equivalentBox()->click();
    // The signal is sent by hand; the page only reacts to it, so no account file has to exist.
    emit f.session.opened(QStringLiteral("x.qzf"));
    QCOMPARE(p.model()->rowCount(), 0);
    QCOMPARE(p.amountEdit()->text(), QString());
    QVERIFY(!p.equivalentBox()->isChecked());
    QVERIFY(!p.calculateButton()->isEnabled());
}

// 10.000 typed is a loan of ten thousand.
void TestCalculatorWindows::loanPageTakesThousands()
{
    LoanFixture f;
    LoanSimulatorPage &p = f.page;
    p.show();
    // Read as a decimal point, this would be a loan of 10 and the figures below would not match.
    QTest::keyClicks(p.amountEdit(), "10.000");
    QTest::keyClicks(p.rateEdit(), "3");
    QTest::keyClicks(p.durationEdit(), "1");
    p.insuranceEdit()->clear();
    p.calculateButton()->click();
    QCOMPARE(p.model()->rowCount(), 12);
    QCOMPARE(p.model()->index(0, 2).data().toString(), QStringLiteral("846,94"));
    // The first month's interest is 10000 × 0,03 / 12 = 25,00, so 821,94 of the 846,94 payment
    // repays capital and 9178,06 is left.
    QCOMPARE(p.model()->index(0, 6).data().toString(), QStringLiteral("9178,06"));
    QVERIFY(f.ui.boxes.isEmpty());
}

void TestCalculatorWindows::loanPageMessages()
{
    LoanFixture f;
    LoanSimulatorPage &p = f.page;
    p.amountEdit()->setText("1000");
    p.rateEdit()->setText("0");
    p.durationEdit()->setText("1");
    // Called directly, since the page is never shown in this test. The zero rate is refused with a
    // message.
    p.calculate();
    QCOMPARE(f.ui.lastText(), QStringLiteral("La tasa de interés debe ser diferente a \"0,00\""));
    p.rateEdit()->setText("5");
    p.durationEdit()->setText("0,5");
    p.periodCombo()->setCurrentIndex(0);
    p.calculate();
    QCOMPARE(f.ui.lastText(), QStringLiteral("La tasa de interés debe ser diferente a \"0,00\""));
    QCOMPARE(p.model()->rowCount(), 0);
}

void TestCalculatorWindows::loanPageFieldRules()
{
    LoanFixture f;
    LoanSimulatorPage &p = f.page;
    p.show();
    // The amount is typed as in every amount field: "10.000" is ten thousand.
    QTest::keyClicks(p.amountEdit(), "1a0.000");
    QCOMPARE(p.amountEdit()->text(), QStringLiteral("10.000"));
    // Typing only filters characters; the amount is rewritten when editing ends, without thousands
    // points and with two decimals. Neither keyClicks nor setText emits this signal, so the test
    // does.
    emit p.amountEdit()->editingFinished();
    QCOMPARE(p.amountEdit()->text(), QStringLiteral("10000,00"));
    p.amountEdit()->clear();
    QTest::keyClicks(p.amountEdit(), "1.234,5-");
    QCOMPARE(p.amountEdit()->text(), QStringLiteral("1.234,5"));
    emit p.amountEdit()->editingFinished();
    QCOMPARE(p.amountEdit()->text(), QStringLiteral("1234,50"));
    // A rate's typed point is its decimal comma.
    p.rateEdit()->clear();
    QTest::keyClicks(p.rateEdit(), "3.5.");
    QCOMPARE(p.rateEdit()->text(), QStringLiteral("3,5"));
    p.amountEdit()->setText("1234,5");
    emit p.amountEdit()->editingFinished();
    QCOMPARE(p.amountEdit()->text(), QStringLiteral("1234,50"));
    // setText skips the filter on typed keys, so the limit of 100 has to be applied when editing
    // ends.
    p.rateEdit()->setText("250");
    emit p.rateEdit()->editingFinished();
    QCOMPARE(p.rateEdit()->text(), QStringLiteral("100"));
    p.insuranceEdit()->setText("150");
    emit p.insuranceEdit()->editingFinished();
    // An insurance of 150 is allowed as an amount. Ticking the percent box turns it into a rate,
    // and the limit of 100 applies at once, without another edit.
    QCOMPARE(p.insuranceEdit()->text(), QStringLiteral("150"));
    p.percentBox()->click();
    QCOMPARE(p.insuranceEdit()->text(), QStringLiteral("100"));
    // 2024 is a leap year, so one day after 28/02 is 29/02; two steps back then give 27/02.
    p.dateEdit()->setText("28/02/2024");
    QTest::keyClick(p.dateEdit(), Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(p.dateEdit()->text(), QStringLiteral("29/02/2024"));
    QTest::keyClick(p.dateEdit(), Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(p.dateEdit(), Qt::Key_Minus, Qt::KeypadModifier);
    QCOMPARE(p.dateEdit()->text(), QStringLiteral("27/02/2024"));
}

void TestCalculatorWindows::loanPageSaveAndLoad()
{
    LoanFixture f;
    LoanSimulatorPage &p = f.page;
    const QString path = f.folders.root() + "/Préstamo.emp";
    LoanSimulator::Parameters params;
    params.amount = "10000,00";
    params.rate = "5";
    params.duration = "1";
    params.insurance = "";
    params.date = "31/01/2024";
    p.setParameters(params);
    p.calculate();
    QVERIFY(p.saveFile(path));
    QCOMPARE(p.model()->rowCount(), 0); // saving empties the table
    // Saving over it asks first; No leaves the file as it was.
    const QByteArray before = ReadAll(path);
    // The changed rate makes the two outcomes differ: an overwritten file would hold 7, and a load
    // that did nothing could not bring back the 5 checked below.
    p.rateEdit()->setText("7");
    // The answer must be queued before saveFile, which asks its question during the call.
    f.ui.answers = {mrNo};
    QVERIFY(!p.saveFile(path));
    QCOMPARE(f.ui.lastText(), QStringLiteral("El archivo <Préstamo.emp> ya existe\n\n¿Reemplazar el archivo existente?"));
    QCOMPARE(ReadAll(path), before);
    p.resetInputs();
    QVERIFY(p.loadFile(path));
    QCOMPARE(p.rateEdit()->text(), QStringLiteral("5"));
    // Loading also calculates, so the table is filled without a click.
    QCOMPARE(p.model()->rowCount(), 12);
    // The second payment would fall on 31 February, so it moves to the last day of that month, the
    // 29th in 2024.
    QCOMPARE(p.model()->index(1, 1).data().toString(), QStringLiteral("29/02/2024"));
}

void TestCalculatorWindows::loanPageHostileFile()
{
    LoanFixture f;
    LoanSimulatorPage &p = f.page;
    const QString path = f.folders.root() + "/mil.emp";
    // The byte F3 is ó in the single-byte Windows and Latin-1 encodings, so the key name is only
    // recognised if the file is not read as UTF-8. The escape ends before the n, which is not a
    // hexadecimal digit.
    writeAll(path, "[Param]\r\nImporte=1000\r\nDuraci\xF3n=1000000000\r\nTasa=5\r\n");
    QVERIFY(p.loadFile(path));
    QCOMPARE(p.durationEdit()->text(), QStringLiteral("100"));
    // The duration is cut to 100 years before the table is built, giving 100 × 12 = 1200 rows
    // instead of billions.
    QCOMPARE(p.model()->rowCount(), 1200);
    writeAll(path, "[Param]\r\nImporte=mucho\r\n");
    // A bad amount is reported in a message and leaves the table empty, but the load still returns
    // true; false is the answer for a file that does not exist.
    QVERIFY(p.loadFile(path));
    QCOMPARE(f.ui.lastText(), QStringLiteral("El valor de la zona \"Importe del préstamo\" no es válida."));
    QCOMPARE(p.model()->rowCount(), 0);
    QVERIFY(!p.loadFile(f.folders.root() + "/none.emp"));
}

// Supplies main() with the QApplication that widgets need. The include after it brings in the
// generated meta-object code, required because the Q_OBJECT class is defined in a source file and
// not in a header.
QTEST_MAIN(TestCalculatorWindows)
#include "tst_calculatorwindows.moc"
