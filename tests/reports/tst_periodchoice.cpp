// The period selectors' names and the selection a reset applies.

#include "TestSupport.h"

#include "model/Dates.h"
#include "reports/PeriodChoice.h"

#include <QTest>

namespace {


} // namespace

// Checks the entries of the month and year lists and which of them is selected for a given day,
// with today fixed through Dates so that the clock has no part in the result.
class TestPeriodChoice : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void periodSelectors();

private:
};

void TestPeriodChoice::init()
{
}

void TestPeriodChoice::cleanup()
{
    // Runs after a failed check too, which leaves periodSelectors early.
    Dates::setTodayForTesting(QDate());
}

void TestPeriodChoice::periodSelectors()
{
    const QStringList months = periodMonthNames();
    // 1 entry for all, 12 months, 4 quarters and 2 halves; a month's index is its number.
    QCOMPARE(months.size(), 19);
    QCOMPARE(months.first(), QStringLiteral("-Todos-"));
    QCOMPARE(months.at(3), QStringLiteral("Marzo"));
    QCOMPARE(months.at(13), QStringLiteral("1er Trimestre"));
    QCOMPARE(months.at(14), QStringLiteral("2º Trimestre"));
    QCOMPARE(months.last(), QStringLiteral("2º Semestre"));
    const QStringList years = periodYearNames();
    QCOMPARE(years.size(), 61);
    QCOMPARE(years.first(), QStringLiteral("1990"));
    QCOMPARE(years.last(), QStringLiteral("2050"));

    Dates::setTodayForTesting(QDate(2024, 3, 15));
    const PeriodSelection applied = currentPeriodSelection();
    QCOMPARE(applied.MonthIndex, 3);
    QCOMPARE(years.at(applied.YearIndex), QStringLiteral("2024"));
    QVERIFY(!applied.OtherPeriod);
    QCOMPARE(applied.ListIndex, 0);
    QCOMPARE(applied.AnalyseIndex, 0);

    // 2051 is one past the last year listed, so the year index is -1 while the month is still
    // given.
    Dates::setTodayForTesting(QDate(2051, 12, 1));
    QCOMPARE(currentPeriodSelection().MonthIndex, 12);
    QCOMPARE(currentPeriodSelection().YearIndex, -1);
}

QTEST_GUILESS_MAIN(TestPeriodChoice)
#include "tst_periodchoice.moc"
