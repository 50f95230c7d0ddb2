// The register's filter test: the criteria against single operations (a
// table of cases), the period ranges, the active test, and the register with
// its balances and "Filtro activado" following the criteria.

#include "AccountBuilder.h"
#include "TestSupport.h"

#include "register/FilterCriteria.h"
#include "model/Account.h"
#include "model/Dates.h"
#include "register/RegisterModel.h"
#include "register/RegisterWalk.h"

#include <QTest>

namespace {

// One operation of a case: date, type, payee, category, subcategory, note,
// mark, reconciliation date, and split lines "Cat/SCat" (a split operation
// when any are given, or when `split` is set).
struct OpSpec
{
    // The default is the same day that init() sets as today, so a case that leaves the date alone
    // falls inside this year, inside Q2 and inside May 2024.
    QString date = QStringLiteral("15/05/2024");
    QString type;
    QString payeeName;
    QString cat;
    QString scat;
    QString notes;
    QString p;
    QString dateP;
    QStringList lines;
    // Needed for a split operation that has no lines. Any entry in `lines` makes the operation
    // split by itself, so the flag matters only when the list is empty.
    bool split = false;
};

// Shorthand for the tests that need just a date and a payee; the other fields keep the OpSpec
// defaults, so the operation has no mark, type or category.
OpSpec datedPayee(const QString &date, const QString &payeeName)
{
    OpSpec s;
    s.date = date;
    s.payeeName = payeeName;
    return s;
}

// Turns a case into the Operation that the filter sees. One date goes into both Date and
// DateValue, so these cases cannot tell which of the two the filter reads.
Operation build(const OpSpec &s)
{
    Operation op;
    op.Date = s.date;
    op.DateValue = s.date;
    op.Type = s.type;
    op.Payee = s.payeeName;
    // The split marker wins over `cat`: a case that gives both lines and a category loses the
    // category. `scat` is still copied, which lets a case give a split operation a subcategory of
    // its own that differs from those of its lines.
    op.Category = (s.split || !s.lines.isEmpty()) ? kSplitCategory : s.cat;
    op.Subcategory = s.scat;
    op.Notes = s.notes;
    op.Mark = s.p;
    op.MarkDate = s.dateP;
    // Each "Cat/SCat" text is cut at the slash, so "Casa/Luz" gives category "Casa" and
    // subcategory "Luz". Text without a slash gives an empty subcategory. The amount is a fixed
    // filler that is not matched to any total of the operation.
    for (const QString &l : s.lines) {
        SplitLine line;
        line.Category = l.section(QLatin1Char('/'), 0, 0);
        line.Subcategory = l.section(QLatin1Char('/'), 1, 1);
        line.Amount = QStringLiteral("1,00");
        op.Splits.append(line);
    }
    return op;
}

} // namespace

// QTest::addColumn and QFETCH carry values through the meta-type system, so both structs have to
// be declared to it before the first test uses them as a column type. The macro must stand at
// global scope, outside the unnamed namespace that holds OpSpec.
Q_DECLARE_METATYPE(FilterCriteria)
Q_DECLARE_METATYPE(OpSpec)

class TestDataFilter : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and again for each data row, which fixes
    // "this year" as 2024. The _data functions run before it, so their rows hold literal dates and
    // never ask for today's date.
    void init() { Dates::setTodayForTesting(QDate(2024, 5, 15)); }
    // Takes the fixed day away again with a null date. A test may therefore move today, as
    // currentYearTakenAtEachRefill does, without changing the day that the next test starts from.
    void cleanup() { Dates::setTodayForTesting(QDate()); }

    // Qt Test pairs slots by name: accepts_data() fills the table and accepts() then runs once for
    // each row. A slot without a _data partner runs a single time. Renaming one of a pair without
    // the other breaks the link.
    void accepts_data();
    void accepts();
    void compiledAgreesWithPureTest();
    void isActive_data();
    void isActive();
    void periodRanges_data();
    void periodRanges();
    void chequeFilter();
    void matchOperationFilterWithGivenDates();

    void registerAndBalancesFiltered();
    void registerFilteredByOneCriterion_data();
    void registerFilteredByOneCriterion();
    void currentYearTakenAtEachRefill();
    void balanceWalkUsesTheCriteriaOnce();
};

// Each row is a set of criteria, one operation and the expected answer. A row changes as few
// fields as it can from the defaults, so a failure points at one rule.
void TestDataFilter::accepts_data()
{
    QTest::addColumn<FilterCriteria>("criteria");
    QTest::addColumn<OpSpec>("op");
    QTest::addColumn<bool>("accepted");

    // Builds criteria from the defaults by letting a small lambda set the fields that matter. A
    // field added to FilterCriteria keeps its default in these rows, so the default has to mean
    // "no criterion" or the rows start to fail.
    const auto crit = [](auto set) {
        FilterCriteria c;
        set(c);
        return c;
    };
    const auto op = [](auto set) {
        OpSpec s;
        set(s);
        return s;
    };
    const FilterCriteria none;

    // a) The initial state accepts everything, even a date that does not read.
    QTest::newRow("defaults, bad date") << none << op([](OpSpec &s) { s.date = "xx/yy"; }) << true;
    // The operation is empty but for its default date of 15/05/2024.
    QTest::newRow("defaults, empty op") << none << OpSpec{} << true;
    // Exact changes how texts are compared and is no criterion by itself, so with no text to
    // compare it must reject nothing.
    QTest::newRow("exact alone") << crit([](FilterCriteria &c) { c.Exact = true; })
                                 << op([](OpSpec &s) { s.payeeName = "Luna"; }) << true;

    // b) "-CHEQUES-" stands for the types that hold a digit.
    const FilterCriteria cheques = crit([](FilterCriteria &c) { c.Type = kChequeFilterText; });
    QTest::newRow("cheques: CHQ 0001234") << cheques << op([](OpSpec &s) { s.type = "CHQ 0001234"; }) << true;
    QTest::newRow("cheques: Tarjeta") << cheques << op([](OpSpec &s) { s.type = "Tarjeta"; }) << false;
    // The cheque word must be recognised before the exact comparison. Compared as a whole text,
    // "-CHEQUES-" would differ from "CHQ 12" and the row would be rejected.
    QTest::newRow("cheques exact: CHQ 12")
        << crit([](FilterCriteria &c) { c.Type = kChequeFilterText; c.Exact = true; })
        << op([](OpSpec &s) { s.type = "CHQ 12"; }) << true;
    // The special word is matched with its capitals. In lower case it becomes an ordinary search
    // text, and "CHQ 0001234" does not contain "-cheques-".
    QTest::newRow("-cheques- is plain text")
        << crit([](FilterCriteria &c) { c.Type = "-cheques-"; }) << op([](OpSpec &s) { s.type = "CHQ 0001234"; })
        << false;

    // c) Contained in any case, or whole when exact.
    const FilterCriteria sol = crit([](FilterCriteria &c) { c.Payee = "sol"; });
    QTest::newRow("payee sol: PANADERIA SOL") << sol << op([](OpSpec &s) { s.payeeName = "PANADERIA SOL"; }) << true;
    // Containment ignores word limits: "sol" is found at the start of "Solar".
    QTest::newRow("payee sol: Solar") << sol << op([](OpSpec &s) { s.payeeName = "Solar"; }) << true;
    QTest::newRow("payee sol: Luna") << sol << op([](OpSpec &s) { s.payeeName = "Luna"; }) << false;
    // Exact asks for the whole text but still ignores case, so the lower-case criterion accepts
    // "PANADERIA SOL" and refuses the longer "PANADERIA SOLAR".
    const FilterCriteria exactSol = crit([](FilterCriteria &c) { c.Payee = "panaderia sol"; c.Exact = true; });
    QTest::newRow("exact: PANADERIA SOL") << exactSol << op([](OpSpec &s) { s.payeeName = "PANADERIA SOL"; }) << true;
    QTest::newRow("exact: PANADERIA SOLAR") << exactSol << op([](OpSpec &s) { s.payeeName = "PANADERIA SOLAR"; })
                                            << false;
    // Case folding has to cover letters beyond ASCII: "ó" must match "Ó".
    QTest::newRow("accented letters fold") << crit([](FilterCriteria &c) { c.Payee = "telefónica"; })
                                           << op([](OpSpec &s) { s.payeeName = "TELEFÓNICA S.A."; }) << true;
    // Taken literally, three spaces are not contained in "Luna" and the row would fail; a text of
    // blanks has to count as unset.
    QTest::newRow("blank text is no criterion") << crit([](FilterCriteria &c) { c.Payee = "   "; })
                                                << op([](OpSpec &s) { s.payeeName = "Luna"; }) << true;

    // d) A split operation is judged by its lines.
    const FilterCriteria ocio = crit([](FilterCriteria &c) { c.Category = "ocio"; });
    // One matching line is enough, and it need not be the first: "Casa/Luz" fails and "Ocio/Cine"
    // passes.
    QTest::newRow("split with Ocio line") << ocio << op([](OpSpec &s) { s.lines = {"Casa/Luz", "Ocio/Cine"}; })
                                          << true;
    // With no lines there is nothing to judge the operation by, and it is accepted. Compare
    // "split, no matching line" below, where a line exists, fails the criterion and the operation
    // is dropped.
    QTest::newRow("split without lines") << ocio << op([](OpSpec &s) { s.split = true; }) << true;
    QTest::newRow("category Casa") << ocio << op([](OpSpec &s) { s.cat = "Casa"; }) << false;
    QTest::newRow("split, no matching line") << ocio << op([](OpSpec &s) { s.lines = {"Casa/Luz"}; }) << false;
    // "oci" is contained in "Ocio" but is not the whole category, so the exact setting reaches the
    // split lines too.
    QTest::newRow("split, exact needs a whole line")
        << crit([](FilterCriteria &c) { c.Category = "oci"; c.Exact = true; })
        << op([](OpSpec &s) { s.lines = {"Ocio/Cine"}; }) << false;
    // The operation's own subcategory "Otra" does not match; the row passes because the second
    // line has "Luz".
    QTest::newRow("split subcategory") << crit([](FilterCriteria &c) { c.Subcategory = "luz"; })
                                       << op([](OpSpec &s) { s.scat = "Otra"; s.lines = {"Ocio/Cine", "Casa/Luz"}; })
                                       << true;

    // e) The empty-field boxes.
    const FilterCriteria noCat = crit([](FilterCriteria &c) { c.CatEmpty = true; });
    QTest::newRow("no category: empty") << noCat << OpSpec{} << true;
    QTest::newRow("no category: Casa") << noCat << op([](OpSpec &s) { s.cat = "Casa"; }) << false;
    QTest::newRow("no type: Tarjeta") << crit([](FilterCriteria &c) { c.TypeEmpty = true; })
                                      << op([](OpSpec &s) { s.type = "Tarjeta"; }) << false;
    QTest::newRow("no note: empty") << crit([](FilterCriteria &c) { c.NotesEmpty = true; }) << OpSpec{} << true;
    QTest::newRow("note contained") << crit([](FilterCriteria &c) { c.Notes = "factura"; })
                                    << op([](OpSpec &s) { s.notes = "Factura de la luz"; }) << true;

    // f) Month "2º Trimestre" with year "-Todos-": this year's April to June.
    const FilterCriteria q2 = crit([](FilterCriteria &c) { c.MonthIndex = 14; });
    // The four dates around the quarter check that both its ends are inclusive: 01/04 and 30/06
    // are in, the day before and the day after are out.
    QTest::newRow("Q2: 31/03/2024") << q2 << op([](OpSpec &s) { s.date = "31/03/2024"; }) << false;
    QTest::newRow("Q2: 01/04/2024") << q2 << op([](OpSpec &s) { s.date = "01/04/2024"; }) << true;
    QTest::newRow("Q2: 30/06/2024") << q2 << op([](OpSpec &s) { s.date = "30/06/2024"; }) << true;
    QTest::newRow("Q2: 01/07/2024") << q2 << op([](OpSpec &s) { s.date = "01/07/2024"; }) << false;
    // The right month in the wrong year. With no year chosen the period takes the year of today,
    // 2024, and does not mean "Q2 of any year".
    QTest::newRow("Q2: 15/05/2023") << q2 << op([](OpSpec &s) { s.date = "15/05/2023"; }) << false;
    // Day 32 cannot be read as a date. Once a period applies, such an operation is dropped,
    // whereas the defaults row at the top accepts an unreadable date.
    QTest::newRow("Q2: bad date") << q2 << op([](OpSpec &s) { s.date = "32/05/2024"; }) << false;
    // A year with no month covers the whole year, so the last day of 2023 is in and the next day
    // is out.
    const FilterCriteria y2023 = crit([](FilterCriteria &c) { c.Year = 2023; });
    QTest::newRow("year 2023: 31/12/2023") << y2023 << op([](OpSpec &s) { s.date = "31/12/2023"; }) << true;
    QTest::newRow("year 2023: 01/01/2024") << y2023 << op([](OpSpec &s) { s.date = "01/01/2024"; }) << false;
    const FilterCriteria feb = crit([](FilterCriteria &c) { c.MonthIndex = 2; c.Year = 2024; });
    QTest::newRow("February of a leap year") << feb << op([](OpSpec &s) { s.date = "29/02/2024"; }) << true;
    const FilterCriteria h2 = crit([](FilterCriteria &c) { c.MonthIndex = 18; c.Year = 2024; });
    QTest::newRow("H2: 30/06/2024") << h2 << op([](OpSpec &s) { s.date = "30/06/2024"; }) << false;
    QTest::newRow("H2: 31/12/2024") << h2 << op([](OpSpec &s) { s.date = "31/12/2024"; }) << true;

    // g) Pointing.
    for (const auto &[index, mark, expected] :
         std::initializer_list<std::tuple<int, const char *, bool>>{{4, "P", true}, {4, "R", true}, {4, "", false},
                                                                    {3, "R", true}, {3, "P", false}, {2, "P", true},
                                                                    {2, "R", false}, {1, "", true}, {1, "P", false}}) {
        // The lambdas below need plain copies, since capturing a structured binding is not allowed
        // before C++20.
        const int i = index;
        const QString m = QString::fromLatin1(mark);
        // The table gives the meaning of each index: 1 takes operations without a mark, 2 those
        // marked "P", 3 those marked "R", and 4 takes "P" or "R" but not an empty mark.
        QTest::addRow("pointing %d, mark '%s'", index, mark)
            << crit([i](FilterCriteria &c) { c.Pointage = i; }) << op([m](OpSpec &s) { s.p = m; }) << expected;
    }

    // h) "Otro periodo".
    const FilterCriteria may = crit([](FilterCriteria &c) {
        c.OtherPeriod = true;
        c.DateFrom = "01/05/2024";
        c.DateTo = "31/05/2024";
    });
    // The end date belongs to the period: 31/05/2024 is accepted and 01/06/2024 is not.
    QTest::newRow("other period: inside") << may << op([](OpSpec &s) { s.date = "31/05/2024"; }) << true;
    QTest::newRow("other period: after") << may << op([](OpSpec &s) { s.date = "01/06/2024"; }) << false;
    QTest::newRow("other period: bad op date") << may << op([](OpSpec &s) { s.date = ""; }) << false;
    // A start without an end does not make an open range. The whole period is left out and the
    // payee decides alone, which is why Ana's operation of 1999 passes although it is long before
    // the start.
    const FilterCriteria noEndAna = crit([](FilterCriteria &c) {
        c.OtherPeriod = true;
        c.DateFrom = "01/05/2024";
        c.Payee = "ana";
    });
    QTest::newRow("no end date, payee Luis") << noEndAna << op([](OpSpec &s) { s.payeeName = "Luis"; }) << false;
    QTest::newRow("no end date, payee Ana, any date")
        << noEndAna << op([](OpSpec &s) { s.payeeName = "Ana"; s.date = "01/01/1999"; }) << true;
    // A start later than its end also drops the period and keeps the other criteria. The pointed
    // operation of 01/01/2000 passes, while the unmarked one is refused for its mark and not for
    // its date.
    const FilterCriteria reversed = crit([](FilterCriteria &c) {
        c.OtherPeriod = true;
        c.DateFrom = "31/05/2024";
        c.DateTo = "01/05/2024";
        c.Pointage = 2;
    });
    QTest::newRow("reversed range keeps pointing") << reversed << op([](OpSpec &s) { s.p = ""; }) << false;
    QTest::newRow("reversed range, pointed") << reversed << op([](OpSpec &s) { s.p = "P"; s.date = "01/01/2000"; })
                                             << true;
    // An unreadable start is handled unlike a missing end: today replaces it and the period stays
    // in force. With today at 15/05/2024 the range is 15/05 to 31/12/2024, so 14/05 is out.
    const FilterCriteria fromToday = crit([](FilterCriteria &c) {
        c.OtherPeriod = true;
        c.DateFrom = "zz";
        c.DateTo = "31/12/2024";
    });
    QTest::newRow("unreadable start is today: 14/05") << fromToday << op([](OpSpec &s) { s.date = "14/05/2024"; })
                                                      << false;
    QTest::newRow("unreadable start is today: 15/05") << fromToday << op([](OpSpec &s) { s.date = "15/05/2024"; })
                                                      << true;

    // i) Reconciliation date.
    const FilterCriteria reconciledInMay = crit([](FilterCriteria &c) { c.UseReconciliationDate = true; c.ReconciliationDate = "05/2024"; });
    // The criterion is compared as text, not as a date: "05/2024" is contained in "10/05/2024".
    QTest::newRow("reconciled in May") << reconciledInMay << op([](OpSpec &s) { s.dateP = "10/05/2024"; }) << true;
    QTest::newRow("not reconciled") << reconciledInMay << OpSpec{} << false;
    // With exact set, the part "05/2024" no longer equals the whole "10/05/2024", so a month
    // cannot be searched for this way.
    QTest::newRow("reconciliation date exact")
        << crit([](FilterCriteria &c) { c.UseReconciliationDate = true; c.ReconciliationDate = "05/2024"; c.Exact = true; })
        << op([](OpSpec &s) { s.dateP = "10/05/2024"; }) << false;
}

void TestDataFilter::accepts()
{
    QFETCH(FilterCriteria, criteria);
    QFETCH(OpSpec, op);
    QFETCH(bool, accepted);
    // Today is read here, after init() has fixed it, and passed in as an argument; the rows that
    // rely on "this year" or on an unreadable start depend on that.
    QCOMPARE(DataFilter::filterAcceptsOperation(build(op), criteria, Dates::today()), accepted);
}

void TestDataFilter::compiledAgreesWithPureTest()
{
    // The register's filter, its compiled form and the pure test agree.
    RegisterFilter filter;
    QVERIFY(!filter.recompile()); // nothing set: inactive, every operation passes
    FilterCriteria c;
    c.Payee = QStringLiteral("ana");
    // No year is set, so this means May of the current year, 2024 here.
    c.MonthIndex = 5;
    filter.setCriteria(c);
    QVERIFY(filter.recompile());
    QCOMPARE(filter.criteria(), c);
    // Both operations have the payee "Mariana", which contains "ana". Only the month separates
    // them, so a wrong answer points at the period and not at the text.
    const Operation in = build(datedPayee(QStringLiteral("20/05/2024"), QStringLiteral("Mariana")));
    const Operation out = build(datedPayee(QStringLiteral("20/04/2024"), QStringLiteral("Mariana")));
    QVERIFY(filter.accepts(in));
    QVERIFY(!filter.accepts(out));
    QVERIFY(filter.compiled().accepts(in));
    // The compiled form keeps the period as two day numbers, already resolved against today: the
    // first and the last day of May 2024.
    QCOMPARE(filter.compiled().dayFrom(), Dates::toDay(QDate(2024, 5, 1)));
    QCOMPARE(filter.compiled().dayTo(), Dates::toDay(QDate(2024, 5, 31)));
    QVERIFY(DataFilter::filterAcceptsOperation(in, c, Dates::today()));
    QVERIFY(!DataFilter::filterAcceptsOperation(out, c, Dates::today()));
}

void TestDataFilter::isActive_data()
{
    QTest::addColumn<FilterCriteria>("criteria");
    QTest::addColumn<bool>("active");
    FilterCriteria c;
    QTest::newRow("defaults") << c << false;
    c.Exact = true;
    QTest::newRow("exact alone") << c << false;
    // The criteria are reset between rows so that each row shows the effect of one setting. The
    // table has its own copy of the earlier value, so reusing `c` is harmless.
    c = {};
    c.Payee = QStringLiteral("  ");
    QTest::newRow("blank payee") << c << false;
    c = {};
    // The text counts only when UseReconciliationDate is set; the "reconciliation box" row further
    // down shows the reverse, where the box is active with no text.
    c.ReconciliationDate = QStringLiteral("01/01/2024");
    QTest::newRow("reconciliation text without its box") << c << false;
    for (int i = 0; i < 5; ++i) {
        c = {};
        // Pointers to the five flags of `c` let one loop switch on a different box each time. The
        // reset above assigns to the same object, so it clears the flag of the previous round.
        bool *boxes[] = {&c.TypeEmpty, &c.PayeeEmpty, &c.CatEmpty, &c.SCatEmpty, &c.NotesEmpty};
        *boxes[i] = true;
        QTest::addRow("empty box %d", i) << c << true;
    }
    c = {};
    c.OtherPeriod = true;
    // The box alone makes the filter active even though a period without an end limits nothing.
    // "Active" here means that a criterion is switched on, not that some operation will be
    // dropped.
    QTest::newRow("other period without dates") << c << true;
    c = {};
    c.Year = 2024;
    QTest::newRow("year") << c << true;
    c = {};
    c.Pointage = 1;
    QTest::newRow("pointing") << c << true;
    c = {};
    c.UseReconciliationDate = true;
    QTest::newRow("reconciliation box") << c << true;
    c = {};
    c.Notes = QStringLiteral("x");
    QTest::newRow("note") << c << true;
}

void TestDataFilter::isActive()
{
    QFETCH(FilterCriteria, criteria);
    QFETCH(bool, active);
    QCOMPARE(criteria.isActive(), active);
    // The compiled form must give the same answer as the criteria it was made from, because a
    // register refill relies on it to report whether a filter applies.
    QCOMPARE(CompiledFilter(criteria, Dates::today()).isActive(), active);
}

void TestDataFilter::periodRanges_data()
{
    // Month codes go beyond the calendar: 0 is the whole year, 1 to 12 the months, 13 to 16 the
    // quarters, 17 and 18 the half years. Year 0 stands for the year of today, so code 14 with
    // year 0 gives 01/04/2024 to 30/06/2024.
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::newRow("all of this year") << 0 << 0 << QDate(2024, 1, 1) << QDate(2024, 12, 31);
    QTest::newRow("January") << 1 << 2023 << QDate(2023, 1, 1) << QDate(2023, 1, 31);
    // Paired with the leap-year row of accepts_data: February ends on the 28th in 2023 and reaches
    // the 29th in 2024.
    QTest::newRow("February 2023") << 2 << 2023 << QDate(2023, 2, 1) << QDate(2023, 2, 28);
    QTest::newRow("December") << 12 << 2024 << QDate(2024, 12, 1) << QDate(2024, 12, 31);
    QTest::newRow("Q1") << 13 << 2024 << QDate(2024, 1, 1) << QDate(2024, 3, 31);
    QTest::newRow("Q2, this year") << 14 << 0 << QDate(2024, 4, 1) << QDate(2024, 6, 30);
    QTest::newRow("Q3") << 15 << 2024 << QDate(2024, 7, 1) << QDate(2024, 9, 30);
    QTest::newRow("Q4") << 16 << 2024 << QDate(2024, 10, 1) << QDate(2024, 12, 31);
    QTest::newRow("H1") << 17 << 2024 << QDate(2024, 1, 1) << QDate(2024, 6, 30);
    QTest::newRow("H2") << 18 << 2050 << QDate(2050, 7, 1) << QDate(2050, 12, 31);
    // A null start date marks a row where periodRange must refuse the month code.
    QTest::newRow("out of range") << 19 << 2024 << QDate() << QDate();
}

void TestDataFilter::periodRanges()
{
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    qint32 f = 0, t = 0;
    const bool ok = periodRange(month, year, Dates::today(), &f, &t);
    // The validity of the expected start doubles as the expected return value, so the table needs
    // no extra column. The day numbers are read only on success.
    QCOMPARE(ok, from.isValid());
    if (ok) {
        // Converting back to QDate makes a failure print two dates instead of two day counts.
        QCOMPARE(Dates::fromDay(f), from);
        QCOMPARE(Dates::fromDay(t), to);
    }
}

void TestDataFilter::chequeFilter()
{
    // Both halves are needed: the exact filter word and a digit in the type. The next three lines
    // each break one condition: no digit, a trailing space in the word, and different capitals.
    QVERIFY(isChequeFilter(QStringLiteral("-CHEQUES-"), QStringLiteral("Cheque 12")));
    QVERIFY(!isChequeFilter(QStringLiteral("-CHEQUES-"), QStringLiteral("Cheque")));
    QVERIFY(!isChequeFilter(QStringLiteral("-CHEQUES- "), QStringLiteral("Cheque 12")));
    QVERIFY(!isChequeFilter(QStringLiteral("-Cheques-"), QStringLiteral("Cheque 12")));
}

void TestDataFilter::matchOperationFilterWithGivenDates()
{
    FilterCriteria c;
    c.Payee = QStringLiteral("ana");
    c.MonthIndex = 3; // ignored: the dates are given
    const Operation op = build(datedPayee(QStringLiteral("10/10/2020"), QStringLiteral("Ana")));
    // With the period flag false the two zeros are not used as limits, and the operation of 2020
    // passes on its payee.
    QVERIFY(matchOperationFilter(op, c, false, 0, 0));
    // The operation falls on the last day of the range, so the end is inclusive. The next range
    // starts one day later and must refuse it.
    QVERIFY(matchOperationFilter(op, c, true, Dates::parseDay(u"01/10/2020"), Dates::parseDay(u"10/10/2020")));
    QVERIFY(!matchOperationFilter(op, c, true, Dates::parseDay(u"11/10/2020"), Dates::parseDay(u"31/10/2020")));
}

// ---- The register ---------------------------------------------------------------------

void TestDataFilter::registerAndBalancesFiltered()
{
    Account data;
    RegisterFilter filter;
    // The two amounts are debit and credit, in that order. Luis has a pointed credit of 100,00 and
    // Ana an unmarked debit of 30,00, so each balance below shows which operations went into it.
    addOp(data, QStringLiteral("01/05/2024"), QString(), QStringLiteral("100,00"), QStringLiteral("Luis"),
          QStringLiteral("P"));
    addOp(data, QStringLiteral("02/05/2024"), QStringLiteral("30,00"), QString(), QStringLiteral("Ana"));

    FilterCriteria c;
    c.Payee = QStringLiteral("ana");
    filter.setCriteria(c);
    RegisterWalk p = walkRegister(data, 11, true, QString(), filter);
    QVERIFY(p.filterActive);
    // The balances of all operations...
    QCOMPARE(p.all.Final.toMoney(QStringLiteral("€")), QStringLiteral("70,00 €"));
    // Luis's operation is the pointed one, so the pointed balance leaves out Ana's 30,00.
    QCOMPARE(p.all.Pointed.toMoney(QStringLiteral("€")), QStringLiteral("100,00 €"));
    // ... and those of the filtered ones.
    QCOMPARE(p.filtered.Final.toMoney(QStringLiteral("€")), QStringLiteral("-30,00 €"));
    // Ana passes the filter but has no mark, so nothing is pointed among the filtered operations.
    QCOMPARE(p.filtered.Pointed.toMoney(QStringLiteral("€")), QStringLiteral("0,00 €"));
    QCOMPARE(p.recordCount, 1);
    // The walk also writes the running balance into the operation. Under a filter it sums the
    // accepted operations, so Ana's row shows -30,00 and not 100,00 - 30,00.
    QCOMPARE(data.Operations.at(1)->Balance.toFixed(), QStringLiteral("-30,00"));

    // The same account is walked again with no criteria. The filtered figures must become those of
    // all operations, and Ana's stored balance must be replaced by 70,00 instead of keeping the
    // value of the first walk.
    filter.setCriteria(FilterCriteria());
    p = walkRegister(data, 11, true, QString(), filter);
    QVERIFY(!p.filterActive);
    QCOMPARE(p.filtered.Final.toMoney(QStringLiteral("€")), QStringLiteral("70,00 €"));
    QCOMPARE(p.recordCount, 2);
    QCOMPARE(data.Operations.at(1)->Balance.toFixed(), QStringLiteral("70,00"));
}

void TestDataFilter::registerFilteredByOneCriterion_data()
{
    // Each filter keeps Ana's debit of 30,00 (02/05/2020, no category) and
    // drops Luis's credit of 100,00 (01/05/2024, category "Casa").
    QTest::addColumn<FilterCriteria>("criteria");
    FilterCriteria payee;
    payee.Payee = QStringLiteral("ana");
    QTest::newRow("payee") << payee;
    FilterCriteria emptyBox;
    emptyBox.CatEmpty = true; // the box alone, its field empty
    QTest::newRow("empty category box alone") << emptyBox;
    FilterCriteria otherPeriod = payee;
    otherPeriod.OtherPeriod = true; // without an end the period is left out
    // Ana's debit is dated 02/05/2020, before this start. If the start were applied on its own, no
    // operation would be left, since Luis already fails on the payee.
    otherPeriod.DateFrom = QStringLiteral("01/01/2024");
    QTest::newRow("other period without end keeps the payee") << otherPeriod;
}

void TestDataFilter::registerFilteredByOneCriterion()
{
    QFETCH(FilterCriteria, criteria);
    Account data;
    RegisterFilter filter;
    // Luis needs a category, otherwise the empty-category box would keep him too. Ana's operation
    // is given none.
    appendOperation(data, QStringLiteral("01/05/2024")).credit(QStringLiteral("100,00")).payee(QStringLiteral("Luis"))
        .category(QStringLiteral("Casa"));
    addOp(data, QStringLiteral("02/05/2020"), QStringLiteral("30,00"), QString(), QStringLiteral("Ana"));
    filter.setCriteria(criteria);
    const RegisterWalk p = walkRegister(data, 11, true, QString(), filter);
    QVERIFY(p.filterActive);
    QCOMPARE(p.recordCount, 1);
    // The amount tells which operation stayed: keeping Luis instead would also give a count of 1,
    // but a balance of 100,00.
    QCOMPARE(p.filtered.Final.toFixed(), QStringLiteral("-30,00"));
    QCOMPARE(p.all.Final.toFixed(), QStringLiteral("70,00"));
}

void TestDataFilter::currentYearTakenAtEachRefill()
{
    // "Mayo" with year "-Todos-" is May of the year of each refill.
    Account data;
    RegisterFilter filter;
    // Same day and month in two years, with different amounts, so the filtered balance alone shows
    // which year was used.
    addOp(data, QStringLiteral("10/05/2024"), QStringLiteral("1,00"), QString(), QStringLiteral("A"));
    addOp(data, QStringLiteral("10/05/2025"), QStringLiteral("2,00"), QString(), QStringLiteral("B"));
    FilterCriteria c;
    c.MonthIndex = 5;
    filter.setCriteria(c);
    RegisterWalk p = walkRegister(data, 11, true, QString(), filter);
    QCOMPARE(p.filtered.Final.toFixed(), QStringLiteral("-1,00"));
    // Only today changes; setCriteria is not called again. The walk itself must therefore resolve
    // the year afresh, and a range kept from the first walk would still give -1,00. The day is in
    // January, so May has to come from the criteria.
    Dates::setTodayForTesting(QDate(2025, 1, 2));
    p = walkRegister(data, 11, true, QString(), filter);
    QCOMPARE(p.filtered.Final.toFixed(), QStringLiteral("-2,00"));
}

void TestDataFilter::balanceWalkUsesTheCriteriaOnce()
{
    // The walk tests each operation once, against criteria compiled once;
    // its accepted list and the filtered balances follow the criteria.
    Account data;
    RegisterFilter filter;
    const QStringList payees = {QStringLiteral("Ana"), QStringLiteral("Luis"), QStringLiteral("Mariana"),
                                QStringLiteral("Juan")};
    FilterCriteria c;
    c.Payee = QStringLiteral("ana");
    c.Pointage = 4;
    // Operation i is dated i days after 01/01/2024 and has a debit of i + 1, payee number i % 4,
    // and the mark "P" unless i is a multiple of 3. For example i = 2 is Mariana, 3,00, pointed.
    for (int i = 0; i < 200; ++i)
        addOp(data, Dates::format(QDate(2024, 1, 1).addDays(i)), QStringLiteral("%1,00").arg(i + 1), QString(),
              payees[i % 4], i % 3 ? QStringLiteral("P") : QString());
    filter.setCriteria(c);
    int tests = 0;
    // Wraps the filter to count how often the walk asks it; a second pass over the operations
    // would bring the count to 400.
    const OperationFilter accepts = [&](const Operation &op) {
        ++tests;
        return filter.accepts(op);
    };
    std::vector<Operation *> rows;
    // recompile() is evaluated as an argument, so the criteria are compiled before the walk makes
    // its first call to `accepts`. Its result tells the walk that a filter is active.
    const auto walked = data.computeRegisterBalances(QString(), filter.recompile(), accepts, &rows);
    QCOMPARE(tests, 200);
    // "ana" is in Ana and Mariana (every even i), pointed "P" where i is not a
    // multiple of 3: i = 2, 4, 8, 10, ..., 194, 196, 66 operations, of debits
    // (i + 1) summing to 10.000 - 3.400 = 6.600,00.
    QCOMPARE(int(rows.size()), 66);
    // The first and last rows check the order and the limits: i = 2 is Mariana with 3,00, and i =
    // 196 is Ana with 197,00. Operation 198 would match by name, but it is a multiple of 3 and has
    // no mark.
    QCOMPARE(rows.front()->Payee, QStringLiteral("Mariana"));
    QCOMPARE(rows.front()->Debit.text(), QStringLiteral("3,00"));
    QCOMPARE(rows.back()->Payee, QStringLiteral("Ana"));
    QCOMPARE(rows.back()->Debit.text(), QStringLiteral("197,00"));
    // Debits lower the balance, so the sum of 6.600,00 appears as -660000 cents.
    QCOMPARE(walked.Filtered.Final.cents(), qint64(-660000));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestDataFilter)
#include "tst_filtercriteria.moc"
