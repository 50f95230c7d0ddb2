// The budget evaluation: the period of the selectors, the occurrence dates of
// a line, the amount each period name budgets over the lists' periods and
// over custom periods, the real amounts set against the groups (by date or
// by value date, split operations line by line), the order of the rows, and
// bad budget lines and operations left out with a warning.

#include "model/Account.h"
#include "AccountBuilder.h"
#include "budget/BudgetEvaluation.h"
#include "budget/BudgetPeriod.h"
#include "model/Dates.h"

#include <QtTest>

namespace {

// Everything is kept as typed text, so a row can hold an impossible date or amount as easily as a
// good one. Dates are day/month/year and amounts use a decimal comma. The pointers are borrowed:
// what they point to must live until addLine() has copied it.
struct LineRow
{
    // 0 gives a "Gasto" row and 1 an "Ingreso" row, as the expected rows of realAmounts() show.
    int kind;
    const char *period;
    const char *start;
    const char *end;
    const char *cat;
    const char *scat;
    const char *amount;
};

struct OpRow
{
    const char *date;
    const char *debit;
    const char *credit;
    const char *cat;
    const char *scat;
    // Null and empty differ here: left out, the value date repeats the date; given as "", the
    // operation has no value date at all. byValueDate() relies on the difference.
    const char *valueDate = nullptr;
};

// Copies the texts unchecked into a new BudgetLine, so that badly written lines reach the
// evaluation and are judged there. The order of the calls matters to tests that look at warnings
// by position.
void addLine(Account &a, const LineRow &l)
{
    auto *b = new BudgetLine;
    b->OperationType = quint8(l.kind);
    b->Period = QString::fromUtf8(l.period);
    b->StartDate = QString::fromUtf8(l.start);
    b->EndDate = QString::fromUtf8(l.end);
    b->Category = QString::fromUtf8(l.cat);
    b->Subcategory = QString::fromUtf8(l.scat);
    b->Amount = QString::fromUtf8(l.amount);
    a.Budgets.append(b);
}

// Returns the stored operation so that a caller can still give it split lines. Both callers that
// do so use the pointer at once, before adding another operation.
Operation *addOp(Account &a, const OpRow &o)
{
    return &appendOperation(a, QString::fromUtf8(o.date))
                .valueDate(QString::fromUtf8(o.valueDate ? o.valueDate : o.date))
                .debit(QString::fromUtf8(o.debit))
                .credit(QString::fromUtf8(o.credit))
                .category(QString::fromUtf8(o.cat), QString::fromUtf8(o.scat))
                .record();
}

// The month index also selects longer spans: 0 is the whole year, 1 to 12 the months, 13 to 16 the
// quarters, 17 and 18 the half-years. Index 14 in 2024, for example, is April to June.
BudgetPeriod listPeriod(int monthIndex, int year)
{
    return resolveBudgetPeriod(budgetPeriodChoice(monthIndex, year), Dates::today());
}

// Goes through the same resolving step as the lists, with March 2024 selected underneath. With
// both dates typed in, the dates decide; the result may be a refusal, so callers that need a
// usable period check ok() first.
BudgetPeriod customPeriod(const char *start, const char *end)
{
    BudgetPeriodChoice c = budgetPeriodChoice(3, 2024);
    c.otherPeriod = true;
    c.start = QString::fromUtf8(start);
    c.end = QString::fromUtf8(end);
    return resolveBudgetPeriod(c, Dates::today());
}

BudgetEvaluation evaluate(const Account &a, const BudgetPeriod &p, BudgetDateBasis basis = BudgetDateBasis::Date)
{
    return evaluateBudget(a.Operations, a.Budgets, p, Dates::today(), basis);
}

// Meant for accounts whose lines give a single row. Any other number of rows comes back as a text
// such as "<0 rows>", which makes the caller's comparison fail with a readable value instead of
// calling first() on an empty list.
QString budgetOf(const Account &a, const BudgetPeriod &p)
{
    const BudgetEvaluation e = evaluate(a, p);
    if (e.rows.size() != 1)
        return QStringLiteral("<%1 rows>").arg(e.rows.size());
    return e.rows.first().budget.toFixed();
}

} // namespace

// Qt Test runs each private slot as a test, apart from init() and cleanup(), which it calls around
// every test and every data row, and the _data slots, which fill the table for the slot of the
// same name. The slots share no account: each builds its own.
class TestBudgetEvaluation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The day is pinned because lines without an end date depend on it: with 10/03/2024 the
    // current month ends on 31/03/2024. Expected amounts would otherwise change with the day the
    // tests run.
    void init() { Dates::setTodayForTesting(QDate(2024, 3, 10)); }
    void cleanup() { Dates::setTodayForTesting(QDate()); }

    void periodOfTheSelectors_data();
    void periodOfTheSelectors();
    void refusedCustomPeriods();
    void periodTexts();
    void occurrenceDates();
    void budgetedAmount_data();
    void budgetedAmount();
    void realAmounts();
    void byValueDate();
    void rowsMergeAndSort();
    void badLinesAndOperationsLeftOut();
};

void TestBudgetEvaluation::periodOfTheSelectors_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // Both bounds are the first and last day of the span, in the form Dates::format() writes them.
    // 2024 is a leap year, so February must end on the 29th.
    QTest::newRow("-Todos-") << 0 << "01/01/2024" << "31/12/2024";
    QTest::newRow("Febrero") << 2 << "01/02/2024" << "29/02/2024";
    QTest::newRow("1er Trimestre") << 13 << "01/01/2024" << "31/03/2024";
    QTest::newRow("4º Trimestre") << 16 << "01/10/2024" << "31/12/2024";
    QTest::newRow("1er Semestre") << 17 << "01/01/2024" << "30/06/2024";
    QTest::newRow("2º Semestre") << 18 << "01/07/2024" << "31/12/2024";
}

void TestBudgetEvaluation::periodOfTheSelectors()
{
    QFETCH(int, month);
    QFETCH(QString, start);
    QFETCH(QString, end);
    const BudgetPeriod p = listPeriod(month, 2024);
    QVERIFY(p.ok());
    QVERIFY(!p.custom);
    QCOMPARE(Dates::format(p.start), start);
    QCOMPARE(Dates::format(p.end), end);
}

void TestBudgetEvaluation::refusedCustomPeriods()
{
    // The first text has the right shape but names a day that does not exist; it is refused in the
    // same way as plain letters.
    QCOMPARE(customPeriod("31/02/2024", "10/03/2024").refusal, BudgetPeriodRefusal::Unreadable);
    QCOMPARE(customPeriod("abc", "10/03/2024").refusal, BudgetPeriodRefusal::Unreadable);
    // The order check is strict: the 11th to the 10th is refused, while the same day at both ends,
    // on the next line, is a valid period.
    QCOMPARE(customPeriod("11/03/2024", "10/03/2024").refusal, BudgetPeriodRefusal::StartAfterEnd);
    QVERIFY(customPeriod("10/03/2024", "10/03/2024").ok());
    QCOMPARE(budgetPeriodRefusalMessage(BudgetPeriodRefusal::Unreadable), QStringLiteral("Periodo seleccionado incorrecto."));
    QCOMPARE(budgetPeriodRefusalMessage(BudgetPeriodRefusal::StartAfterEnd),
             QStringLiteral("Periodo seleccionado incorrecto:\rla fecha de inicio supera al la fecha de fin."));
    // "Otro periodo" with one date missing is not custom: the lists rule.
    BudgetPeriodChoice c = budgetPeriodChoice(2, 2024);
    // Only the start is filled in and the end stays empty. The expected start of 01/02/2024 comes
    // from month index 2, which proves that the typed 01/03/2024 was ignored.
    c.otherPeriod = true;
    c.start = QStringLiteral("01/03/2024");
    const BudgetPeriod p = resolveBudgetPeriod(c, Dates::today());
    QVERIFY(p.ok() && !p.custom);
    QCOMPARE(Dates::format(p.start), QStringLiteral("01/02/2024"));
}

void TestBudgetEvaluation::periodTexts()
{
    const BudgetPeriodChoice month = budgetPeriodChoice(3, 2024);
    const BudgetPeriod p = resolveBudgetPeriod(month, Dates::today());
    QCOMPARE(budgetPeriodText(month, p), QStringLiteral("mes: Marzo 2024"));
    QCOMPARE(budgetAlertPeriodText(month, p), QStringLiteral(" (Marzo 2024)"));
    BudgetPeriodChoice c = month;
    c.otherPeriod = true;
    // Typed without leading zeros on purpose: the text must still be read, and both period texts
    // must show it padded as 01/03/2024.
    c.start = QStringLiteral("1/3/2024");
    c.end = QStringLiteral("16/03/2024");
    const BudgetPeriod q = resolveBudgetPeriod(c, Dates::today());
    QCOMPARE(budgetPeriodText(c, q), QStringLiteral("periodo del 01/03/2024 al 16/03/2024"));
    QCOMPARE(budgetAlertPeriodText(c, q), QStringLiteral(" (Del 01/03/2024 al 16/03/2024)"));
}

void TestBudgetEvaluation::occurrenceDates()
{
    const auto texts = [](const QList<QDate> &dates) {
        QStringList out;
        for (const QDate &d : dates)
            out.append(Dates::format(d));
        return out.join(QLatin1Char(' '));
    };
    // The start's day, cut to the month's length; the end itself is left out.
    QCOMPARE(texts(budgetOccurrenceDates(QDate(2024, 1, 31), QDate(2024, 5, 31), false, QStringLiteral("Mensual"))),
             QStringLiteral("31/01/2024 29/02/2024 31/03/2024 30/04/2024"));
    // The flag includes the end, so 31/05/2024 now appears. The dates still advance month by month
    // although the name is "Anual": the yearly amount is spread over months rather than over
    // yearly dates. After 29/02 the day returns to 31, so each date must be worked out from the
    // start's day and not from the previous date.
    QCOMPARE(texts(budgetOccurrenceDates(QDate(2024, 1, 31), QDate(2024, 5, 31), true, QStringLiteral("Anual"))),
             QStringLiteral("31/01/2024 29/02/2024 31/03/2024 30/04/2024 31/05/2024"));
    // Also monthly despite "Semanal", and across the turn of the year. The next date, 15/02/2025,
    // would fall after the end of 01/02/2025.
    QCOMPARE(texts(budgetOccurrenceDates(QDate(2024, 11, 15), QDate(2025, 2, 1), false, QStringLiteral("Semanal"))),
             QStringLiteral("15/11/2024 15/12/2024 15/01/2025"));
    // A single occurrence needs no end date, whereas the repeating line below gets no dates at all
    // without one.
    QCOMPARE(texts(budgetOccurrenceDates(QDate(2024, 4, 10), QDate(), false, QStringLiteral("Una vez"))),
             QStringLiteral("10/04/2024"));
    QVERIFY(budgetOccurrenceDates(QDate(2024, 4, 10), QDate(), false, QStringLiteral("Mensual")).isEmpty());
    // With the end left out, a start equal to the end leaves an empty range. A null start also
    // gives an empty list.
    QVERIFY(budgetOccurrenceDates(QDate(2024, 4, 10), QDate(2024, 4, 10), false, QStringLiteral("Mensual")).isEmpty());
    QVERIFY(budgetOccurrenceDates(QDate(), QDate(2024, 4, 10), false, QStringLiteral("Mensual")).isEmpty());
}

// For the listed periods, the expected amounts are a monthly share times the monthly occurrences
// that fall inside. For custom periods they are a daily share, a thirtieth of the monthly one,
// times the days from start to end without the last day. "Una vez" lines follow neither rule: the
// full amount counts when the date falls inside the period, else nothing.
void TestBudgetEvaluation::budgetedAmount_data()
{
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("custom");   // "start-end" for a custom period
    QTest::addColumn<int>("month");        // else the month list's index
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("budget");

    // 1200,00 a year is 100,00 a month: one occurrence in January, three in the first quarter,
    // twelve in the year.
    QTest::newRow("Anual, January") << "Anual" << "01/01/2024" << "" << "1200,00" << "" << 1 << 2024 << "100,00";
    QTest::newRow("Anual, Q1") << "Anual" << "01/01/2024" << "" << "1200,00" << "" << 13 << 2024 << "300,00";
    QTest::newRow("Anual, year") << "Anual" << "01/01/2024" << "" << "1200,00" << "" << 0 << 2024 << "1200,00";
    // A month counts as four weeks whatever its length: 4 x 50,00 = 200,00 in May, and three such
    // months make 600,00. "Quincenal" likewise counts twice a month.
    QTest::newRow("Semanal, May") << "Semanal" << "" << "" << "50,00" << "" << 5 << 2024 << "200,00";
    QTest::newRow("Semanal, Q2") << "Semanal" << "" << "" << "50,00" << "" << 14 << 2024 << "600,00";
    QTest::newRow("Quincenal, June") << "Quincenal" << "01/01/2024" << "" << "30,00" << "" << 6 << 2024 << "60,00";
    // "Bimensual" means every two months here: 100,00 / 2 = 50,00 a month, and six months give
    // 300,00.
    QTest::newRow("Bimensual, H1") << "Bimensual" << "01/01/2024" << "" << "100,00" << "" << 17 << 2024 << "300,00";
    QTest::newRow("Trimestral, Q1") << "Trimestral" << "01/01/2024" << "" << "900,00" << "" << 13 << 2024 << "900,00";
    QTest::newRow("Trimestral, February") << "Trimestral" << "01/01/2024" << "" << "900,00" << "" << 2 << 2024 << "300,00";
    QTest::newRow("Semestral, Q3") << "Semestral" << "01/01/2024" << "" << "600,00" << "" << 15 << 2024 << "300,00";
    // A line without dates applies to periods far after the pinned day as well as long before it,
    // as the 1995 row checks.
    QTest::newRow("Mensual, no dates, 2030") << "Mensual" << "" << "" << "300,00" << "" << 0 << 2030 << "3600,00";
    QTest::newRow("Mensual, no dates, 1995") << "Mensual" << "" << "" << "300,00" << "" << 7 << 1995 << "300,00";
    QTest::newRow("Mensual from the 31st, February") << "Mensual" << "31/01/2024" << "" << "300,00" << "" << 2 << 2024 << "300,00";
    // Without an end date the line runs to the end of the current month, that
    // day included: its March occurrence (31/03) counts.
    QTest::newRow("Mensual from the 31st, March") << "Mensual" << "31/01/2024" << "" << "300,00" << "" << 3 << 2024 << "300,00";
    // April lies after the pinned day's month, yet the open-ended line still budgets one full
    // month. The 31st is cut to 30/04.
    QTest::newRow("Mensual from the 31st, April") << "Mensual" << "31/01/2024" << "" << "300,00" << "" << 4 << 2024 << "300,00";
    QTest::newRow("Mensual from 1990, March 2024") << "Mensual" << "31/01/1990" << "" << "300,00" << "" << 3 << 2024 << "300,00";
    QTest::newRow("Bimensual from 1990, year 2024") << "Bimensual" << "15/07/1990" << "" << "100,00" << "" << 0 << 2024 << "600,00";
    // Occurrences on 01/01 and 01/02 come before the end of 15/02, so two months count in full;
    // the partial month is not prorated.
    QTest::newRow("end mid-quarter") << "Mensual" << "01/01/2024" << "15/02/2024" << "100,00" << "" << 13 << 2024 << "200,00";
    // The only candidate in March is 01/03, which is the typed end itself and so does not count.
    // Compare the open-ended line from the 31st, whose last day does.
    QTest::newRow("explicit end excluded") << "Mensual" << "01/01/2024" << "01/03/2024" << "100,00" << "" << 3 << 2024 << "0,00";
    QTest::newRow("end equals start") << "Mensual" << "05/03/2024" << "05/03/2024" << "300,00" << "" << 3 << 2024 << "0,00";
    QTest::newRow("Una vez, Q2") << "Una vez" << "10/04/2024" << "" << "500,00" << "" << 14 << 2024 << "500,00";
    QTest::newRow("Una vez, Q1") << "Una vez" << "10/04/2024" << "" << "500,00" << "" << 13 << 2024 << "0,00";
    QTest::newRow("Una vez with an end") << "Una vez" << "10/04/2024" << "30/04/2024" << "500,00" << "" << 4 << 2024 << "500,00";
    // 300,00 / 30 = 10,00 a day, and 1 to 16 March counts as 15 days, hence 150,00. The whole of
    // March counts as 30 days and gives back the monthly amount.
    QTest::newRow("custom 1-16 March") << "Mensual" << "" << "" << "300,00" << "01/03/2024-16/03/2024" << 0 << 0 << "150,00";
    QTest::newRow("custom March") << "Mensual" << "" << "" << "300,00" << "01/03/2024-31/03/2024" << 0 << 0 << "300,00";
    // 1200,00 / 12 / 30 is 3,33... a day, and 01/01 to 31/12 of a leap year is 365 days, which
    // rounds to 1216,67. It differs from the 1200,00 of the same year picked from the lists.
    QTest::newRow("custom year, Anual") << "Anual" << "01/01/2024" << "" << "1200,00" << "01/01/2024-31/12/2024" << 0 << 0 << "1216,67";
    // The same line budgets 0,00 in March picked from the lists, but one day's share, 10,00, in a
    // custom period.
    QTest::newRow("custom, end = start of the line") << "Mensual" << "05/03/2024" << "05/03/2024" << "300,00" << "01/03/2024-31/03/2024" << 0 << 0 << "10,00";
    // A one-day period counts no day: nothing is budgeted, and nothing fails.
    QTest::newRow("custom one day") << "Mensual" << "" << "" << "300,00" << "10/03/2024-10/03/2024" << 0 << 0 << "0,00";
    // The one-off amount is tested by date with both ends included, so a one-day period can still
    // hold it although it counts no days.
    QTest::newRow("custom one day, Una vez") << "Una vez" << "10/03/2024" << "" << "80,00" << "10/03/2024-10/03/2024" << 0 << 0 << "80,00";
    QTest::newRow("custom one day, Una vez elsewhere") << "Una vez" << "11/03/2024" << "" << "80,00" << "10/03/2024-10/03/2024" << 0 << 0 << "0,00";
    // 4 x 15,00 = 60,00 a month is 2,00 a day. Counting starts at the line's own start, and 11 to
    // 31 March is 20 days: 40,00.
    QTest::newRow("custom, line starts inside") << "Semanal" << "11/03/2024" << "" << "15,00" << "01/03/2024-31/03/2024" << 0 << 0 << "40,00";
}

void TestBudgetEvaluation::budgetedAmount()
{
    QFETCH(QString, period);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, amount);
    QFETCH(QString, custom);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(QString, budget);
    Account a;
    // Named byte arrays keep the texts alive while the LineRow points into them.
    const QByteArray p = period.toUtf8(), s = start.toUtf8(), e = end.toUtf8(), m = amount.toUtf8();
    addLine(a, {0, p.constData(), s.constData(), e.constData(), "Casa", "", m.constData()});
    BudgetPeriod range;
    if (custom.isEmpty()) {
        range = listPeriod(month, year);
    } else {
        // The dash can separate the two dates because the dates themselves use slashes.
        const QStringList parts = custom.split(QLatin1Char('-'));
        range = customPeriod(parts[0].toUtf8().constData(), parts[1].toUtf8().constData());
    }
    // A refused period stops the row here, so that an error in the data table is not mistaken for
    // a wrong amount.
    QVERIFY(range.ok());
    QCOMPARE(budgetOf(a, range), budget);
}

void TestBudgetEvaluation::realAmounts()
{
    Account a;
    // Four lines, four groups: "Casa" without a subcategory takes in all of Casa, while
    // "Casa"/"Luz" is a narrower group beside it. One operation can therefore count in both.
    addLine(a, {1, "Mensual", "", "", "Salario", "", "1000,00"});
    addLine(a, {0, "Mensual", "", "", "Casa", "", "100,00"});
    addLine(a, {0, "Mensual", "", "", "Casa", "Luz", "40,00"});
    addLine(a, {0, "Mensual", "", "", "Ocio", "", "50,00"});
    addOp(a, {"01/03/2024", "", "1200,00", "salario", ""});
    addOp(a, {"05/03/2024", "30,00", "", "CASA", "luz"});        // both Casa rows
    addOp(a, {"06/03/2024", "20,00", "", "Casa", "Agua"});       // the whole-category row only
    addOp(a, {"07/03/2024", "5,00", "7,00", "Ocio", ""});         // a credit makes it income: no Ocio income row
    // The last day of the period is included; the two operations after this one fall just past
    // each end of March.
    addOp(a, {"31/03/2024", "0,10", "", "Ocio", ""});
    addOp(a, {"01/04/2024", "99,00", "", "Ocio", ""});           // outside the period
    addOp(a, {"29/02/2024", "99,00", "", "Casa", ""});
    // The operation's own category is just the split marker; the lines carry the real categories
    // and amounts. The 45,00 divides into 15,00 for Casa/Luz, 25,00 for Ocio and 5,00 for Viajes,
    // which no budget line covers and which is dropped without a warning.
    Operation *split = addOp(a, {"08/03/2024", "45,00", "", kSplitCategory.toUtf8().constData(), ""});
    split->Splits = {SplitLine{QStringLiteral("Casa"), QStringLiteral("Luz"), QStringLiteral("15,00")},
                     SplitLine{QStringLiteral("Ocio"), QString(), QStringLiteral("25,00")},
                     SplitLine{QStringLiteral("Viajes"), QString(), QStringLiteral("5,00")}};
    const BudgetEvaluation e = evaluate(a, listPeriod(3, 2024));
    QVERIFY(!e.hasWarnings());
    QCOMPARE(e.rows.size(), 4);
    const auto row = [&](int i) {
        const BudgetRow &r = e.rows.at(i);
        return QStringList{r.kind(), r.category, r.subcategory, r.real.toFixed(), r.budget.toFixed()}.join(QLatin1Char('|'));
    };
    QCOMPARE(row(0), QStringLiteral("Ingreso|Salario||1200,00|1000,00"));
    // 30,00 + 20,00 + 15,00 from the split. The Luz row below leaves out the 20,00 of Agua and
    // gives 45,00; Ocio is 0,10 + 25,00, without the operation that counted as income.
    QCOMPARE(row(1), QStringLiteral("Gasto|Casa||65,00|100,00"));
    QCOMPARE(row(2), QStringLiteral("Gasto|Casa|Luz|45,00|40,00"));
    QCOMPARE(row(3), QStringLiteral("Gasto|Ocio||25,10|50,00"));
    // Sums are exact: ten operations of 0,10 make exactly 1,00.
    Account b;
    addLine(b, {0, "Mensual", "", "", "Ocio", "", "1,00"});
    for (int i = 0; i < 10; ++i)
        addOp(b, {"02/03/2024", "0,10", "", "Ocio", ""});
    const BudgetEvaluation f = evaluate(b, listPeriod(3, 2024));
    // Binary floating point would miss this: ten additions of 0.1 do not give exactly 1.
    QVERIFY(f.rows.first().difference().isZero());
}

void TestBudgetEvaluation::byValueDate()
{
    Account a;
    addLine(a, {0, "Mensual", "", "", "Casa", "", "100,00"});
    // Dated in March but valued in April, so it changes month with the basis.
    addOp(a, {"31/03/2024", "10,00", "", "Casa", "", "02/04/2024"});
    addOp(a, {"15/04/2024", "20,00", "", "Casa", "", ""});   // no value date: counted by date only
    QCOMPARE(evaluate(a, listPeriod(3, 2024)).rows.first().real.toFixed(), QStringLiteral("10,00"));
    QCOMPARE(evaluate(a, listPeriod(4, 2024)).rows.first().real.toFixed(), QStringLiteral("20,00"));
    // By value date, April holds just the first operation. The second has no value date and is
    // passed over silently, without a warning.
    const BudgetEvaluation april = evaluate(a, listPeriod(4, 2024), BudgetDateBasis::ValueDate);
    QCOMPARE(april.rows.first().real.toFixed(), QStringLiteral("10,00"));
    QVERIFY(!april.hasWarnings());
    // The row is still there with 0,00: rows come from the budget lines, whether or not an
    // operation matches them.
    QCOMPARE(evaluate(a, listPeriod(3, 2024), BudgetDateBasis::ValueDate).rows.first().real.toFixed(), QStringLiteral("0,00"));
}

void TestBudgetEvaluation::rowsMergeAndSort()
{
    Account a;
    // The lines are added out of order, so the expected list proves the sorting: income before
    // expenses, then category, then subcategory with the empty one first. The merged row keeps the
    // spelling of the first line.
    addLine(a, {0, "Mensual", "", "", "Vivienda", "", "100,00"});
    addLine(a, {0, "Anual", "01/01/2024", "", "vivienda", "", "1200,00"}); // merges, letter case aside
    addLine(a, {1, "Mensual", "", "", "Vivienda", "", "10,00"});           // another kind: its own row
    addLine(a, {0, "Mensual", "", "", "Alimentación", "Super", "10,00"});
    addLine(a, {0, "Mensual", "", "", "Alimentación", "", "10,00"});
    addLine(a, {1, "Mensual", "", "", "Beca", "", "10,00"});
    // Forty characters go in and thirty are expected back: the subcategory is cut to that length
    // in the row.
    addLine(a, {0, "Mensual", "", "", "Ocio", QByteArray(40, 'x').constData(), "10,00"});
    const BudgetEvaluation e = evaluate(a, listPeriod(3, 2024));
    QStringList order;
    for (const BudgetRow &r : e.rows)
        order.append(r.kind() + QLatin1Char(' ') + r.category + QLatin1Char('/') + r.subcategory);
    // The extra parentheses keep the commas of the list from being read as separate arguments of
    // the QCOMPARE macro.
    QCOMPARE(order, (QStringList{"Ingreso Beca/", "Ingreso Vivienda/", "Gasto Alimentación/", "Gasto Alimentación/Super",
                                 "Gasto Ocio/" + QString(30, QLatin1Char('x')), "Gasto Vivienda/"}));
    // The merged Vivienda expense: 100,00 a month plus 1200,00 / 12 = 100,00.
    QCOMPARE(e.rows.last().budget.toFixed(), QStringLiteral("200,00"));
}

void TestBudgetEvaluation::badLinesAndOperationsLeftOut()
{
    Account a;
    // Seven lines that must each give one warning and no row: unreadable amount, impossible start,
    // impossible end, end before start, unknown period name, negative amount and an amount too
    // large. The one good line, "Bien", comes last.
    addLine(a, {0, "Mensual", "", "", "Casa", "", "12,5x"});
    addLine(a, {0, "Mensual", "31/02/2024", "", "Luz", "", "10,00"});
    addLine(a, {0, "Mensual", "01/01/2024", "99/99/9999", "Agua", "", "10,00"});
    addLine(a, {0, "Mensual", "01/06/2024", "01/01/2024", "Gas", "", "10,00"});
    addLine(a, {0, "Cada día", "", "", "Pan", "", "10,00"});
    addLine(a, {0, "Mensual", "", "", "Ocio", "", "-5,00"});
    addLine(a, {0, "Mensual", "", "", "Lujo", "", "99999999999999999"});
    addLine(a, {0, "Mensual", "", "", "Bien", "", "10,00"});
    addOp(a, {"32/03/2024", "5,00", "", "Bien", ""});
    addOp(a, {"05/03/2024", "abc", "", "Bien", ""});
    addOp(a, {"05/03/2024", "3,00", "", "Bien", ""});
    // Split lines are judged one by one: the unreadable one is left out with a warning, while its
    // neighbour's 4,00 still counts.
    Operation *split = addOp(a, {"06/03/2024", "9,00", "", kSplitCategory.toUtf8().constData(), ""});
    split->Splits = {SplitLine{QStringLiteral("Bien"), QString(), QStringLiteral("x")},
                     SplitLine{QStringLiteral("Bien"), QString(), QStringLiteral("4,00")}};
    const BudgetEvaluation e = evaluate(a, listPeriod(3, 2024));
    QCOMPARE(e.rows.size(), 1);
    QCOMPARE(e.rows.first().category, QStringLiteral("Bien"));
    // 3,00 from the plain operation and 4,00 from the good split line.
    QCOMPARE(e.rows.first().real.toFixed(), QStringLiteral("7,00"));
    // Seven lines, two operations and one split line make ten, exactly as many as are listed, so
    // none is left over for moreWarnings.
    QCOMPARE(e.warnings.size(), 10);
    QCOMPARE(e.moreWarnings, 0);
    // Warnings keep the order of the input, budget lines first: index 3 is the line that ends
    // before it starts, and index 7 is the first bad operation.
    QVERIFY(e.warnings.at(0).contains(QStringLiteral("12,5x")));
    QVERIFY(e.warnings.at(3).contains(QStringLiteral("anterior")));
    QVERIFY(e.warnings.at(7).contains(QStringLiteral("32/03/2024")));

    // Many bad operations: ten listed, the rest counted.
    Account b;
    addLine(b, {0, "Mensual", "", "", "Bien", "", "10,00"});
    // An empty date is a bad date, so all 25 operations warn: 10 are listed and 15 counted. A
    // missing value date, by contrast, gives no warning when evaluating by value date.
    for (int i = 0; i < 25; ++i)
        addOp(b, {"", "1,00", "", "Bien", ""});
    const BudgetEvaluation f = evaluate(b, listPeriod(3, 2024));
    QCOMPARE(f.warnings.size(), 10);
    QCOMPARE(f.moreWarnings, 15);
}

QTEST_GUILESS_MAIN(TestBudgetEvaluation)
#include "tst_budgetevaluation.moc"
