// Money and dates: the two value types every computation goes through.

#include "model/Dates.h"
#include "model/Money.h"

#include <QtTest>

// Checks how amounts are read, rounded, written and summed as whole cents, and how dates are read
// and written back. A slot whose name ends in _data fills a table, and Qt Test then runs the slot
// of the same name once for each row, which fetches the columns by name. The remaining slots hold
// fixed cases that need several values at once. The current day is set from outside the test
// object, so the slot that changes it has to put it back.
class TestMoney : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void format_data();
    void format();
    void noNegativeZero();
    void rates();
    void sumsNeverWrap();
    void dates_data();
    void dates();
    void twoDigitYearWindow();
};

void TestMoney::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("cents");
    QTest::newRow("plain") << "1234,56" << true << qint64(123456);
    QTest::newRow("no decimals") << "12" << true << qint64(1200);
    QTest::newRow("one decimal") << "0,5" << true << qint64(50);
    QTest::newRow("negative") << "-0,10" << true << qint64(-10);
    QTest::newRow("plus sign") << "+3,00" << true << qint64(300);
    QTest::newRow("blanks around") << "  7,25 " << true << qint64(725);
    QTest::newRow("leading comma") << ",75" << true << qint64(75);
    // A third decimal rounds to the nearest cent, with halves going away from zero: 0,125 is 12,5
    // cents and gives 13, -0,125 gives -13, and 0,1249 is 12,49 cents and gives 12.
    QTest::newRow("round half up") << "0,125" << true << qint64(13);
    QTest::newRow("round half away negative") << "-0,125" << true << qint64(-13);
    QTest::newRow("round down") << "0,1249" << true << qint64(12);
    QTest::newRow("minus zero") << "-0" << true << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("blank") << "   " << false << qint64(0);
    // The point is refused both as decimal mark and as thousands mark. Text grouped by toMoney(),
    // such as 1.234,56, is therefore not readable by parse(); the text of toFixed() is.
    QTest::newRow("point decimal") << "12.50" << false << qint64(0);
    QTest::newRow("thousands") << "1.234,56" << false << qint64(0);
    QTest::newRow("letters") << "abc" << false << qint64(0);
    QTest::newRow("sign only") << "-" << false << qint64(0);
    QTest::newRow("two commas") << "1,2,3" << false << qint64(0);
    // More digits than a qint64 can hold must be refused, not wrapped into some other amount.
    QTest::newRow("huge") << "99999999999999999999999" << false << qint64(0);
    // The limit applies after rounding: 999999999999,99 is kept, but 999999999999,995 would round
    // up to 1000000000000,00, one cent beyond, and is refused.
    QTest::newRow("largest kept") << "999999999999,99" << true << qint64(99999999999999);
    QTest::newRow("largest negative") << "-999999999999,99" << true << qint64(-99999999999999);
    QTest::newRow("one cent beyond") << "1000000000000,00" << false << qint64(0);
    QTest::newRow("rounded beyond") << "999999999999,995" << false << qint64(0);
    QTest::newRow("900 trillion") << "900000000000000,00" << false << qint64(0);
}

void TestMoney::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, cents);
    const auto m = Money::parse(text);
    QCOMPARE(m.has_value(), ok);
    // The value is looked at only when there is one: a refused text leaves the optional empty.
    if (ok)
        QCOMPARE(m->cents(), cents);
    // parseOrZero() must agree with parse() on every row and turn a refusal into 0, so its caller
    // can't tell a bad text from a real zero.
    QCOMPARE(Money::parseOrZero(text).cents(), ok ? cents : 0);
}

void TestMoney::format_data()
{
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("fixed");
    QTest::addColumn<QString>("money");
    QTest::newRow("zero") << qint64(0) << "0,00" << "0,00 €";
    QTest::newRow("small") << qint64(5) << "0,05" << "0,05 €";
    QTest::newRow("thousand") << qint64(123456) << "1234,56" << "1.234,56 €";
    QTest::newRow("negative") << qint64(-123456) << "-1234,56" << "-1.234,56 €";
    QTest::newRow("million") << qint64(100000000) << "1000000,00" << "1.000.000,00 €";
    // Three digits before the comma are the most that need no thousands point.
    QTest::newRow("three digits") << qint64(99999) << "999,99" << "999,99 €";
    // The whole part of -1 cent is 0, which carries no sign, so the minus has to be taken from the
    // full count.
    QTest::newRow("minus cents") << qint64(-1) << "-0,01" << "-0,01 €";
}

void TestMoney::format()
{
    QFETCH(qint64, cents);
    QFETCH(QString, fixed);
    QFETCH(QString, money);
    const Money m = Money::fromCents(cents);
    QCOMPARE(m.toFixed(), fixed);
    QCOMPARE(m.toMoney(QStringLiteral("€")), money);
    // What toFixed() writes must read back as the same count of cents, negatives included.
    QCOMPARE(Money::parse(fixed)->cents(), cents);
}

void TestMoney::noNegativeZero()
{
    // Debits 0,10 and 0,20 against a credit 0,30 give exactly zero.
    const Money sum = Money::parseOrZero(u"0,30") - Money::parseOrZero(u"0,10") - Money::parseOrZero(u"0,20");
    // Exact because cents are whole numbers: 30 - 10 - 20 = 0. In binary floating point the same
    // sum leaves a tiny negative rest, which would print with a minus sign.
    QVERIFY(sum.isZero());
    QCOMPARE(sum.toFixed(), QStringLiteral("0,00"));
    QCOMPARE((-sum).toMoney(QStringLiteral("€")), QStringLiteral("0,00 €"));
    QCOMPARE(Money::parseOrZero(u"-0,00").toFixed(), QStringLiteral("0,00"));
}

void TestMoney::rates()
{
    const Money hundred = Money::fromCents(10000);
    // 100 * 6.55957 = 655.957 rounds to 655,96, and 100 / 6.55957 = 15.2449... rounds to 15,24. A
    // zero rate gives a zero amount instead of an error.
    QCOMPARE(hundred.multipliedBy(6.55957L).toFixed(), QStringLiteral("655,96"));
    QCOMPARE(hundred.dividedBy(6.55957L).toFixed(), QStringLiteral("15,24"));
    QCOMPARE(hundred.dividedBy(0).toFixed(), QStringLiteral("0,00"));
    QCOMPARE(Money::fromCents(-250).multipliedBy(0.5L).toFixed(), QStringLiteral("-1,25"));
}

void TestMoney::sumsNeverWrap()
{
    // Two hundred of the largest amounts a text may hold add up exactly.
    const Money largest = *Money::parse(u"999999999999,99");
    Money total;
    for (int i = 0; i < 200; ++i)
        total += largest;
    // 200 * 99999999999999 is about 2 * 10^16, well inside a qint64, so the plain product on the
    // right is exact and can judge the sum.
    QCOMPARE(total.cents(), 200 * largest.cents());
    QVERIFY(!total.isSaturated());

    // Past the end of the count a sum stops there, keeping its sign.
    const Money top = Money::fromCents(Money::kSumLimit - 5);
    // Starting 5 below the limit, adding 10 would pass it by 5; the result stays at the limit and
    // isSaturated() tells it from an exact sum.
    QCOMPARE((top + Money::fromCents(10)).cents(), Money::kSumLimit);
    QVERIFY((top + Money::fromCents(10)).isSaturated());
    QCOMPARE((-top - Money::fromCents(10)).cents(), -Money::kSumLimit);
    Money down = -top;
    // The compound operators must stop at the limit just as + and - do.
    down -= top;
    QCOMPARE(down.cents(), -Money::kSumLimit);
    QVERIFY(down.isNegative());
    Money up = top;
    up += top;
    QCOMPARE(up.cents(), Money::kSumLimit);
    // The most negative count negates without overflow.
    QCOMPARE((-Money::fromCents(std::numeric_limits<qint64>::min())).cents(), Money::kSumLimit);
    // One less than the smallest qint64 would wrap to a large positive count; the result has to
    // stay at the negative limit.
    QCOMPARE((Money::fromCents(std::numeric_limits<qint64>::min()) - Money::fromCents(1)).cents(), -Money::kSumLimit);
}

void TestMoney::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // empty: invalid
    QTest::newRow("full") << "05/03/2024" << "05/03/2024";
    QTest::newRow("short parts") << "5/3/2024" << "05/03/2024";
    QTest::newRow("blanks") << " 01/01/2000 " << "01/01/2000";
    QTest::newRow("29 February leap") << "29/02/2024" << "29/02/2024";
    // Days that the month lacks are refused, not carried over into March.
    QTest::newRow("29 February not leap") << "29/02/2023" << "";
    QTest::newRow("31 February") << "31/02/2024" << "";
    QTest::newRow("month 13") << "01/13/2024" << "";
    QTest::newRow("day 0") << "00/01/2024" << "";
    QTest::newRow("letters") << "xx" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("dashes") << "01-01-2024" << "";
    QTest::newRow("trailing junk") << "01/01/2024x" << "";
    QTest::newRow("five digit year") << "01/01/20245" << "";
}

void TestMoney::dates()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const auto d = Dates::parse(text);
    QCOMPARE(d.has_value(), !expected.isEmpty());
    if (d)
        QCOMPARE(Dates::format(*d), expected);
    // parseDay() says unreadable with 0, so 0 must never stand for a real date.
    QCOMPARE(Dates::parseDay(text) != 0, !expected.isEmpty());
}

void TestMoney::twoDigitYearWindow()
{
    // With today in 2024 the window of two-digit years runs from 1974 to 2073: 73 is read as 2073,
    // 49 years ahead, and 74 as 1974, 50 years back. The fixed day keeps these results from
    // changing as years pass.
    Dates::setTodayForTesting(QDate(2024, 5, 15));
    QCOMPARE(Dates::format(*Dates::parse(u"20/04/24")), QStringLiteral("20/04/2024"));
    QCOMPARE(Dates::format(*Dates::parse(u"01/01/73")), QStringLiteral("01/01/2073"));
    QCOMPARE(Dates::format(*Dates::parse(u"01/01/74")), QStringLiteral("01/01/1974"));
    QCOMPARE(Dates::format(*Dates::parse(u"01/01/99")), QStringLiteral("01/01/1999"));
    QCOMPARE(Dates::format(*Dates::parse(u"01/01/00")), QStringLiteral("01/01/2000"));
    // Unreadable dates sort before every real one.
    QVERIFY(Dates::parseDay(u"xx") < Dates::parseDay(u"01/01/1900"));
    // A null date ends the fixed day, so later code doesn't go on living in 2024.
    Dates::setTodayForTesting(QDate());
}

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
