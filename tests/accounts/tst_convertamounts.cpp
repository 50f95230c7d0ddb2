// Converting every stored amount of an account by one rate.

#include "AccountBuilder.h"
#include "TestSupport.h"

#include "model/Account.h"
#include "accounts/CurrencyConversion.h"

#include <QTest>
#include <cmath>
#include <limits>

// Every test works on the account that init makes afresh, so nothing a conversion changes reaches
// the next test or data row. HeadlessPrompts lets ConvertAmounts run with nobody there to answer
// it.
class TestConvertAmounts : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void convertAmounts_data();
    void convertAmounts();
    void convertAmountsScenario();
    void convertSplitLinesKeepTheirTotal();
    void convertRefusesBadRate_data();
    void convertRefusesBadRate();

private:
    HeadlessPrompts m_prompts;
    std::unique_ptr<Account> m_data;
};

void TestConvertAmounts::init()
{
    // A fixed today keeps the results the same on whatever day the tests run.
    Dates::setTodayForTesting(QDate(2024, 3, 15));
    m_data = std::make_unique<Account>();
}

void TestConvertAmounts::cleanup()
{
    m_data.reset();
    // The null date replaces the day set in init, so 15/03/2024 doesn't outlast the test.
    Dates::setTodayForTesting(QDate());
}

void TestConvertAmounts::convertAmounts_data()
{
    // True multiplies each amount by the rate and false divides by it.
    QTest::addColumn<bool>("multiply");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("converted");
    QTest::newRow("halve") << false << 2.0 << "100,00" << "50,00";
    // 0,01 / 2 is 0,005, and the half goes up to 0,01 instead of vanishing.
    QTest::newRow("half cent rounds up") << false << 2.0 << "0,01" << "0,01";
    QTest::newRow("to pesetas") << true << 166.386 << "1,00" << "166,39";
    QTest::newRow("from pesetas") << false << 166.386 << "1000,00" << "6,01";
    // 12,34 x 6.55957 is 80,9450938, just past the half, so cutting off the decimals instead of
    // rounding would give 80,94.
    QTest::newRow("euro to franc") << true << 6.55957 << "12,34" << "80,95";
    QTest::newRow("negative") << true << 2.0 << "-5,50" << "-11,00";
    QTest::newRow("no decimals in text") << true << 1.5 << "3" << "4,50";
    // Text that can't be read as an amount stays as typed, and the conversion still succeeds.
    QTest::newRow("unreadable kept") << false << 2.0 << "abc" << "abc";
    QTest::newRow("empty kept") << false << 2.0 << "" << "";
}

void TestConvertAmounts::convertAmounts()
{
    QFETCH(bool, multiply);
    QFETCH(double, rate);
    QFETCH(QString, amount);
    QFETCH(QString, converted);
    // The same text goes in as debit and as credit, so one row checks both columns.
    Operation *op = addOp(*m_data, QStringLiteral("01/01/2024"), amount, amount, QStringLiteral("A"));
    QVERIFY(ConvertAmounts(*m_data, m_prompts, multiply, rate));
    QCOMPARE(op->Debit.text(), converted);
    QCOMPARE(op->Credit.text(), converted);
}

void TestConvertAmounts::convertAmountsScenario()
{
    ScriptedUi ui;
    Operation *a = addOp(*m_data, QStringLiteral("01/01/2024"), QStringLiteral("100,00"), QString(), QStringLiteral("A"));
    Operation *b = addOp(*m_data, QStringLiteral("02/01/2024"), QStringLiteral("abc"), QStringLiteral("7,00"), QStringLiteral("B"));
    // Schedules and budget lines treat unreadable text differently from operations: "abc" and
    // "diez" become "0" here, while the debit "abc" stays. An amount never set becomes "0" in a
    // schedule but stays empty in a budget line.
    auto *e1 = m_data->Schedules.append(new Schedule);
    e1->Amount = QStringLiteral("abc");
    auto *e2 = m_data->Schedules.append(new Schedule);
    e2->Amount = QStringLiteral("40,00");
    auto *e3 = m_data->Schedules.append(new Schedule);
    auto *b1 = m_data->Budgets.append(new BudgetLine);
    auto *b2 = m_data->Budgets.append(new BudgetLine);
    b2->Amount = QStringLiteral("10,00");
    auto *b3 = m_data->Budgets.append(new BudgetLine);
    b3->Amount = QStringLiteral("diez");

    QVERIFY(ConvertAmounts(*m_data, m_prompts, false, 2.0));
    QCOMPARE(a->Debit.text(), QStringLiteral("50,00"));
    QCOMPARE(a->Credit.text(), QString());
    QCOMPARE(a->Debit.value(), Money::fromCents(5000)); // the parsed value follows the text
    QCOMPARE(b->Debit.text(), QStringLiteral("abc"));
    QCOMPARE(b->Credit.text(), QStringLiteral("3,50"));
    QCOMPARE(e1->Amount, QStringLiteral("0"));
    QCOMPARE(e2->Amount, QStringLiteral("20,00"));
    QCOMPARE(e3->Amount, QStringLiteral("0"));
    QCOMPARE(b1->Amount, QString());
    QCOMPARE(b2->Amount, QStringLiteral("5,00"));
    QCOMPARE(b3->Amount, QStringLiteral("0"));
    // Unreadable amounts are passed over silently, with no message box.
    QVERIFY(ui.boxes.isEmpty());
}

void TestConvertAmounts::convertSplitLinesKeepTheirTotal()
{
    // The three lines add up to exactly 100,00, which is what makes the last one take the
    // remainder. Converted alone it would be 33,34 x 1.5 = 50,01, and the lines would exceed the
    // total by 0,01.
    Operation *op = addOp(*m_data, QStringLiteral("01/01/2024"), QStringLiteral("100,00"), QString(), QStringLiteral("A"));
    op->Category = kSplitCategory;
    for (const char *amount : {"33,33", "33,33", "33,34"}) {
        SplitLine l;
        l.Category = QStringLiteral("Casa");
        l.Amount = QString::fromLatin1(amount);
        op->Splits.append(l);
    }
    // Lines that did not add up are converted one by one.
    Operation *loose = addOp(*m_data, QStringLiteral("02/01/2024"), QString(), QStringLiteral("10,00"), QStringLiteral("B"));
    // 3,33 and "x" can't make 10,00, so there is no total to keep: 3,33 x 1.5 = 4,995 gives 5,00
    // and "x" stays.
    for (const char *amount : {"3,33", "x"}) {
        SplitLine l;
        l.Amount = QString::fromLatin1(amount);
        loose->Splits.append(l);
    }

    QVERIFY(ConvertAmounts(*m_data, m_prompts, true, 1.5));
    QCOMPARE(op->Debit.text(), QStringLiteral("150,00"));
    // 49,995 rounds to 50,00 twice; the last line takes what is left.
    QCOMPARE(op->Splits[0].Amount.text(), QStringLiteral("50,00"));
    QCOMPARE(op->Splits[1].Amount.text(), QStringLiteral("50,00"));
    QCOMPARE(op->Splits[2].Amount.text(), QStringLiteral("50,00"));
    QCOMPARE(loose->Credit.text(), QStringLiteral("15,00"));
    QCOMPARE(loose->Splits[0].Amount.text(), QStringLiteral("5,00"));
    QCOMPARE(loose->Splits[1].Amount.text(), QStringLiteral("x"));
}

void TestConvertAmounts::convertRefusesBadRate_data()
{
    QTest::addColumn<bool>("multiply");
    QTest::addColumn<double>("rate");
    QTest::newRow("divide by 0") << false << 0.0;
    QTest::newRow("times 0") << true << 0.0;
    QTest::newRow("nan") << false << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinity") << true << std::numeric_limits<double>::infinity();
    QTest::newRow("beyond the largest amount") << true << 1e11;     // 100,00 would become 10.000.000.000.000,00
    // 100,00 / 1e-11 is the same 1e13 as the row above, reached by the other direction.
    QTest::newRow("beyond by dividing") << false << 1e-11;
    // 100 x 1e300 is still a finite double, so a test for infinity alone would let it through.
    QTest::newRow("far beyond") << true << 1e300;
}

void TestConvertAmounts::convertRefusesBadRate()
{
    QFETCH(bool, multiply);
    QFETCH(double, rate);
    Operation *op = addOp(*m_data, QStringLiteral("01/01/2024"), QStringLiteral("100,00"), QString(), QStringLiteral("A"));
    auto *e = m_data->Schedules.append(new Schedule);
    // A conversion that goes ahead turns this "abc" into "0", so finding it unchanged shows that
    // the refusal came before the schedules were touched.
    e->Amount = QStringLiteral("abc");
    QVERIFY(!ConvertAmounts(*m_data, m_prompts, multiply, rate));
    QCOMPARE(op->Debit.text(), QStringLiteral("100,00"));
    QCOMPARE(e->Amount, QStringLiteral("abc"));
}


// No test needs a window, so the program runs without a display.
QTEST_GUILESS_MAIN(TestConvertAmounts)
#include "tst_convertamounts.moc"
