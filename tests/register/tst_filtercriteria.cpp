// The register's filter test: the criteria against single operations (a
// table of cases), the period ranges, the active test, and the register with
// its balances and "Filtro activado" following the criteria.

#include "TestSupport.h"

#include "FilterCriteria.h"
#include "Account.h"
#include "Dates.h"
#include "PageFillers.h"

#include <QTest>

namespace {

// One operation of a case: date, type, payee, category, subcategory, note,
// mark, reconciliation date, and split lines "Cat/SCat" (a split operation
// when any are given, or when `split` is set).
struct OpSpec
{
    QString date = QStringLiteral("15/05/2024");
    QString type;
    QString tiers;
    QString cat;
    QString scat;
    QString notes;
    QString p;
    QString dateP;
    QStringList lines;
    bool split = false;
};

OpSpec datedPayee(const QString &date, const QString &tiers)
{
    OpSpec s;
    s.date = date;
    s.tiers = tiers;
    return s;
}

TKXOperation build(const OpSpec &s)
{
    TKXOperation op;
    op.Date = s.date;
    op.DateValue = s.date;
    op.Type = s.type;
    op.Tiers = s.tiers;
    op.Cat = (s.split || !s.lines.isEmpty()) ? kSplitCategory : s.cat;
    op.SCat = s.scat;
    op.Notes = s.notes;
    op.P = s.p;
    op.DateP = s.dateP;
    for (const QString &l : s.lines) {
        TVentileLine line;
        line.Cat = l.section(QLatin1Char('/'), 0, 0);
        line.SCat = l.section(QLatin1Char('/'), 1, 1);
        line.Amount = QStringLiteral("1,00");
        op.Ventile.append(line);
    }
    return op;
}

TKXOperation *addOp(const QString &date, const QString &debit, const QString &credit, const QString &tiers,
                    const QString &p = QString(), const QString &cat = QString())
{
    auto op = std::make_unique<TKXOperation>();
    op->Date = date;
    op->DateValue = date;
    op->Debit = debit;
    op->Credit = credit;
    op->Tiers = tiers;
    op->P = p;
    op->Cat = cat;
    return DataObject->AppendOperation(std::move(op));
}

} // namespace

Q_DECLARE_METATYPE(TFilterCriteria)
Q_DECLARE_METATYPE(OpSpec)

class TestDataFilter : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Dates::setTodayForTesting(QDate(2024, 5, 15));
        SetRegisterFilterCriteria(TFilterCriteria());
    }
    void cleanup()
    {
        Dates::setTodayForTesting(QDate());
        SetRegisterFilterCriteria(TFilterCriteria());
        FilterAcceptsOperation = nullptr;
        FilterIsActive = nullptr;
    }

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
    void emptyBoxAloneFiltersAndSaysActive();
    void otherPeriodWithoutEndKeepsOtherCriteria();
    void currentYearTakenAtEachRefill();
    void balanceWalkUsesTheCriteriaOnce();
};

void TestDataFilter::accepts_data()
{
    QTest::addColumn<TFilterCriteria>("criteria");
    QTest::addColumn<OpSpec>("op");
    QTest::addColumn<bool>("accepted");

    const auto crit = [](auto set) {
        TFilterCriteria c;
        set(c);
        return c;
    };
    const auto op = [](auto set) {
        OpSpec s;
        set(s);
        return s;
    };
    const TFilterCriteria none;

    // a) The initial state accepts everything, even a date that does not read.
    QTest::newRow("defaults, bad date") << none << op([](OpSpec &s) { s.date = "xx/yy"; }) << true;
    QTest::newRow("defaults, empty op") << none << OpSpec{} << true;
    QTest::newRow("exact alone") << crit([](TFilterCriteria &c) { c.Exact = true; })
                                 << op([](OpSpec &s) { s.tiers = "Luna"; }) << true;

    // b) "-CHEQUES-" stands for the types that hold a digit.
    const TFilterCriteria cheques = crit([](TFilterCriteria &c) { c.Type = kChequeFilterText; });
    QTest::newRow("cheques: CHQ 0001234") << cheques << op([](OpSpec &s) { s.type = "CHQ 0001234"; }) << true;
    QTest::newRow("cheques: Tarjeta") << cheques << op([](OpSpec &s) { s.type = "Tarjeta"; }) << false;
    QTest::newRow("cheques exact: CHQ 12")
        << crit([](TFilterCriteria &c) { c.Type = kChequeFilterText; c.Exact = true; })
        << op([](OpSpec &s) { s.type = "CHQ 12"; }) << true;
    QTest::newRow("-cheques- is plain text")
        << crit([](TFilterCriteria &c) { c.Type = "-cheques-"; }) << op([](OpSpec &s) { s.type = "CHQ 0001234"; })
        << false;

    // c) Contained in any case, or whole when exact.
    const TFilterCriteria sol = crit([](TFilterCriteria &c) { c.Tiers = "sol"; });
    QTest::newRow("payee sol: PANADERIA SOL") << sol << op([](OpSpec &s) { s.tiers = "PANADERIA SOL"; }) << true;
    QTest::newRow("payee sol: Solar") << sol << op([](OpSpec &s) { s.tiers = "Solar"; }) << true;
    QTest::newRow("payee sol: Luna") << sol << op([](OpSpec &s) { s.tiers = "Luna"; }) << false;
    const TFilterCriteria exactSol = crit([](TFilterCriteria &c) { c.Tiers = "panaderia sol"; c.Exact = true; });
    QTest::newRow("exact: PANADERIA SOL") << exactSol << op([](OpSpec &s) { s.tiers = "PANADERIA SOL"; }) << true;
    QTest::newRow("exact: PANADERIA SOLAR") << exactSol << op([](OpSpec &s) { s.tiers = "PANADERIA SOLAR"; })
                                            << false;
    QTest::newRow("accented letters fold") << crit([](TFilterCriteria &c) { c.Tiers = "telefónica"; })
                                           << op([](OpSpec &s) { s.tiers = "TELEFÓNICA S.A."; }) << true;
    QTest::newRow("blank text is no criterion") << crit([](TFilterCriteria &c) { c.Tiers = "   "; })
                                                << op([](OpSpec &s) { s.tiers = "Luna"; }) << true;

    // d) A split operation is judged by its lines.
    const TFilterCriteria ocio = crit([](TFilterCriteria &c) { c.Cat = "ocio"; });
    QTest::newRow("split with Ocio line") << ocio << op([](OpSpec &s) { s.lines = {"Casa/Luz", "Ocio/Cine"}; })
                                          << true;
    QTest::newRow("split without lines") << ocio << op([](OpSpec &s) { s.split = true; }) << true;
    QTest::newRow("category Casa") << ocio << op([](OpSpec &s) { s.cat = "Casa"; }) << false;
    QTest::newRow("split, no matching line") << ocio << op([](OpSpec &s) { s.lines = {"Casa/Luz"}; }) << false;
    QTest::newRow("split, exact needs a whole line")
        << crit([](TFilterCriteria &c) { c.Cat = "oci"; c.Exact = true; })
        << op([](OpSpec &s) { s.lines = {"Ocio/Cine"}; }) << false;
    QTest::newRow("split subcategory") << crit([](TFilterCriteria &c) { c.SCat = "luz"; })
                                       << op([](OpSpec &s) { s.scat = "Otra"; s.lines = {"Ocio/Cine", "Casa/Luz"}; })
                                       << true;

    // e) The empty-field boxes.
    const TFilterCriteria noCat = crit([](TFilterCriteria &c) { c.CatEmpty = true; });
    QTest::newRow("no category: empty") << noCat << OpSpec{} << true;
    QTest::newRow("no category: Casa") << noCat << op([](OpSpec &s) { s.cat = "Casa"; }) << false;
    QTest::newRow("no type: Tarjeta") << crit([](TFilterCriteria &c) { c.TypeEmpty = true; })
                                      << op([](OpSpec &s) { s.type = "Tarjeta"; }) << false;
    QTest::newRow("no note: empty") << crit([](TFilterCriteria &c) { c.NotesEmpty = true; }) << OpSpec{} << true;
    QTest::newRow("note contained") << crit([](TFilterCriteria &c) { c.Notes = "factura"; })
                                    << op([](OpSpec &s) { s.notes = "Factura de la luz"; }) << true;

    // f) Month "2º Trimestre" with year "-Todos-": this year's April to June.
    const TFilterCriteria q2 = crit([](TFilterCriteria &c) { c.MonthIndex = 14; });
    QTest::newRow("Q2: 31/03/2024") << q2 << op([](OpSpec &s) { s.date = "31/03/2024"; }) << false;
    QTest::newRow("Q2: 01/04/2024") << q2 << op([](OpSpec &s) { s.date = "01/04/2024"; }) << true;
    QTest::newRow("Q2: 30/06/2024") << q2 << op([](OpSpec &s) { s.date = "30/06/2024"; }) << true;
    QTest::newRow("Q2: 01/07/2024") << q2 << op([](OpSpec &s) { s.date = "01/07/2024"; }) << false;
    QTest::newRow("Q2: 15/05/2023") << q2 << op([](OpSpec &s) { s.date = "15/05/2023"; }) << false;
    QTest::newRow("Q2: bad date") << q2 << op([](OpSpec &s) { s.date = "32/05/2024"; }) << false;
    const TFilterCriteria y2023 = crit([](TFilterCriteria &c) { c.Year = 2023; });
    QTest::newRow("year 2023: 31/12/2023") << y2023 << op([](OpSpec &s) { s.date = "31/12/2023"; }) << true;
    QTest::newRow("year 2023: 01/01/2024") << y2023 << op([](OpSpec &s) { s.date = "01/01/2024"; }) << false;
    const TFilterCriteria feb = crit([](TFilterCriteria &c) { c.MonthIndex = 2; c.Year = 2024; });
    QTest::newRow("February of a leap year") << feb << op([](OpSpec &s) { s.date = "29/02/2024"; }) << true;
    const TFilterCriteria h2 = crit([](TFilterCriteria &c) { c.MonthIndex = 18; c.Year = 2024; });
    QTest::newRow("H2: 30/06/2024") << h2 << op([](OpSpec &s) { s.date = "30/06/2024"; }) << false;
    QTest::newRow("H2: 31/12/2024") << h2 << op([](OpSpec &s) { s.date = "31/12/2024"; }) << true;

    // g) Pointing.
    for (const auto &[index, mark, expected] :
         std::initializer_list<std::tuple<int, const char *, bool>>{{4, "P", true}, {4, "R", true}, {4, "", false},
                                                                    {3, "R", true}, {3, "P", false}, {2, "P", true},
                                                                    {2, "R", false}, {1, "", true}, {1, "P", false}}) {
        const int i = index;
        const QString m = QString::fromLatin1(mark);
        QTest::addRow("pointing %d, mark '%s'", index, mark)
            << crit([i](TFilterCriteria &c) { c.Pointage = i; }) << op([m](OpSpec &s) { s.p = m; }) << expected;
    }

    // h) "Otro periodo".
    const TFilterCriteria may = crit([](TFilterCriteria &c) {
        c.OtherPeriod = true;
        c.DateFrom = "01/05/2024";
        c.DateTo = "31/05/2024";
    });
    QTest::newRow("other period: inside") << may << op([](OpSpec &s) { s.date = "31/05/2024"; }) << true;
    QTest::newRow("other period: after") << may << op([](OpSpec &s) { s.date = "01/06/2024"; }) << false;
    QTest::newRow("other period: bad op date") << may << op([](OpSpec &s) { s.date = ""; }) << false;
    const TFilterCriteria noEndAna = crit([](TFilterCriteria &c) {
        c.OtherPeriod = true;
        c.DateFrom = "01/05/2024";
        c.Tiers = "ana";
    });
    QTest::newRow("no end date, payee Luis") << noEndAna << op([](OpSpec &s) { s.tiers = "Luis"; }) << false;
    QTest::newRow("no end date, payee Ana, any date")
        << noEndAna << op([](OpSpec &s) { s.tiers = "Ana"; s.date = "01/01/1999"; }) << true;
    const TFilterCriteria reversed = crit([](TFilterCriteria &c) {
        c.OtherPeriod = true;
        c.DateFrom = "31/05/2024";
        c.DateTo = "01/05/2024";
        c.Pointage = 2;
    });
    QTest::newRow("reversed range keeps pointing") << reversed << op([](OpSpec &s) { s.p = ""; }) << false;
    QTest::newRow("reversed range, pointed") << reversed << op([](OpSpec &s) { s.p = "P"; s.date = "01/01/2000"; })
                                             << true;
    const TFilterCriteria fromToday = crit([](TFilterCriteria &c) {
        c.OtherPeriod = true;
        c.DateFrom = "zz";
        c.DateTo = "31/12/2024";
    });
    QTest::newRow("unreadable start is today: 14/05") << fromToday << op([](OpSpec &s) { s.date = "14/05/2024"; })
                                                      << false;
    QTest::newRow("unreadable start is today: 15/05") << fromToday << op([](OpSpec &s) { s.date = "15/05/2024"; })
                                                      << true;

    // i) Reconciliation date.
    const TFilterCriteria rapp = crit([](TFilterCriteria &c) { c.UseDateRapp = true; c.DateRapp = "05/2024"; });
    QTest::newRow("reconciled in May") << rapp << op([](OpSpec &s) { s.dateP = "10/05/2024"; }) << true;
    QTest::newRow("not reconciled") << rapp << OpSpec{} << false;
    QTest::newRow("reconciliation date exact")
        << crit([](TFilterCriteria &c) { c.UseDateRapp = true; c.DateRapp = "05/2024"; c.Exact = true; })
        << op([](OpSpec &s) { s.dateP = "10/05/2024"; }) << false;
}

void TestDataFilter::accepts()
{
    QFETCH(TFilterCriteria, criteria);
    QFETCH(OpSpec, op);
    QFETCH(bool, accepted);
    QCOMPARE(DataFilter::FilterAcceptsOperation(build(op), criteria, Dates::today()), accepted);
}

void TestDataFilter::compiledAgreesWithPureTest()
{
    // The register's hook, the compiled form and the pure test agree.
    InstallRegisterFilter();
    TFilterCriteria c;
    c.Tiers = QStringLiteral("ana");
    c.MonthIndex = 5;
    SetRegisterFilterCriteria(c);
    QVERIFY(IsFilterActive());
    const TKXOperation in = build(datedPayee(QStringLiteral("20/05/2024"), QStringLiteral("Mariana")));
    const TKXOperation out = build(datedPayee(QStringLiteral("20/04/2024"), QStringLiteral("Mariana")));
    QVERIFY(FilterAccepts(in));
    QVERIFY(!FilterAccepts(out));
    QVERIFY(RegisterFilter().accepts(in));
    QCOMPARE(RegisterFilter().dayFrom(), Dates::toDay(QDate(2024, 5, 1)));
    QCOMPARE(RegisterFilter().dayTo(), Dates::toDay(QDate(2024, 5, 31)));
    QVERIFY(DataFilter::FilterAcceptsOperation(in, c, Dates::today()));
    QVERIFY(!DataFilter::FilterAcceptsOperation(out, c, Dates::today()));
}

void TestDataFilter::isActive_data()
{
    QTest::addColumn<TFilterCriteria>("criteria");
    QTest::addColumn<bool>("active");
    TFilterCriteria c;
    QTest::newRow("defaults") << c << false;
    c.Exact = true;
    QTest::newRow("exact alone") << c << false;
    c = {};
    c.Tiers = QStringLiteral("  ");
    QTest::newRow("blank payee") << c << false;
    c = {};
    c.DateRapp = QStringLiteral("01/01/2024");
    QTest::newRow("reconciliation text without its box") << c << false;
    for (int i = 0; i < 5; ++i) {
        c = {};
        bool *boxes[] = {&c.TypeEmpty, &c.TiersEmpty, &c.CatEmpty, &c.SCatEmpty, &c.NotesEmpty};
        *boxes[i] = true;
        QTest::addRow("empty box %d", i) << c << true;
    }
    c = {};
    c.OtherPeriod = true;
    QTest::newRow("other period without dates") << c << true;
    c = {};
    c.Year = 2024;
    QTest::newRow("year") << c << true;
    c = {};
    c.Pointage = 1;
    QTest::newRow("pointing") << c << true;
    c = {};
    c.UseDateRapp = true;
    QTest::newRow("reconciliation box") << c << true;
    c = {};
    c.Notes = QStringLiteral("x");
    QTest::newRow("note") << c << true;
}

void TestDataFilter::isActive()
{
    QFETCH(TFilterCriteria, criteria);
    QFETCH(bool, active);
    QCOMPARE(criteria.isActive(), active);
    QCOMPARE(TCompiledFilter(criteria, Dates::today()).isActive(), active);
}

void TestDataFilter::periodRanges_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::newRow("all of this year") << 0 << 0 << QDate(2024, 1, 1) << QDate(2024, 12, 31);
    QTest::newRow("January") << 1 << 2023 << QDate(2023, 1, 1) << QDate(2023, 1, 31);
    QTest::newRow("February 2023") << 2 << 2023 << QDate(2023, 2, 1) << QDate(2023, 2, 28);
    QTest::newRow("December") << 12 << 2024 << QDate(2024, 12, 1) << QDate(2024, 12, 31);
    QTest::newRow("Q1") << 13 << 2024 << QDate(2024, 1, 1) << QDate(2024, 3, 31);
    QTest::newRow("Q2, this year") << 14 << 0 << QDate(2024, 4, 1) << QDate(2024, 6, 30);
    QTest::newRow("Q3") << 15 << 2024 << QDate(2024, 7, 1) << QDate(2024, 9, 30);
    QTest::newRow("Q4") << 16 << 2024 << QDate(2024, 10, 1) << QDate(2024, 12, 31);
    QTest::newRow("H1") << 17 << 2024 << QDate(2024, 1, 1) << QDate(2024, 6, 30);
    QTest::newRow("H2") << 18 << 2050 << QDate(2050, 7, 1) << QDate(2050, 12, 31);
    QTest::newRow("out of range") << 19 << 2024 << QDate() << QDate();
}

void TestDataFilter::periodRanges()
{
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    qint32 f = 0, t = 0;
    const bool ok = PeriodRange(month, year, Dates::today(), &f, &t);
    QCOMPARE(ok, from.isValid());
    if (ok) {
        QCOMPARE(Dates::fromDay(f), from);
        QCOMPARE(Dates::fromDay(t), to);
    }
}

void TestDataFilter::chequeFilter()
{
    QVERIFY(IsChequeFilter(QStringLiteral("-CHEQUES-"), QStringLiteral("Cheque 12")));
    QVERIFY(!IsChequeFilter(QStringLiteral("-CHEQUES-"), QStringLiteral("Cheque")));
    QVERIFY(!IsChequeFilter(QStringLiteral("-CHEQUES- "), QStringLiteral("Cheque 12")));
    QVERIFY(!IsChequeFilter(QStringLiteral("-Cheques-"), QStringLiteral("Cheque 12")));
}

void TestDataFilter::matchOperationFilterWithGivenDates()
{
    TFilterCriteria c;
    c.Tiers = QStringLiteral("ana");
    c.MonthIndex = 3; // ignored: the dates are given
    const TKXOperation op = build(datedPayee(QStringLiteral("10/10/2020"), QStringLiteral("Ana")));
    QVERIFY(MatchOperationFilter(op, c, false, 0, 0));
    QVERIFY(MatchOperationFilter(op, c, true, Dates::parseDay(u"01/10/2020"), Dates::parseDay(u"10/10/2020")));
    QVERIFY(!MatchOperationFilter(op, c, true, Dates::parseDay(u"11/10/2020"), Dates::parseDay(u"31/10/2020")));
}

// ---- The register ---------------------------------------------------------------------

void TestDataFilter::registerAndBalancesFiltered()
{
    TDataObject data;
    DataObject = &data;
    InstallRegisterFilter();
    addOp(QStringLiteral("01/05/2024"), QString(), QStringLiteral("100,00"), QStringLiteral("Luis"),
          QStringLiteral("P"));
    addOp(QStringLiteral("02/05/2024"), QStringLiteral("30,00"), QString(), QStringLiteral("Ana"));

    TFilterCriteria c;
    c.Tiers = QStringLiteral("ana");
    SetRegisterFilterCriteria(c);
    TBalancePanel p = RefreshOperationsGrid(true);
    QVERIFY(p.FilterActive);
    QCOMPARE(p.LabelFiltre, QStringLiteral("Filtro activado"));
    QCOMPARE(p.LabelFiltreColor, QColor(Qt::blue));
    // The labels keep the balances of all operations...
    QCOMPARE(p.LabelSolde, QStringLiteral("70,00 €"));
    QCOMPARE(p.LabelSoldePointe, QStringLiteral("100,00 €"));
    // ... the panel shows those of the filtered ones.
    QVERIFY(p.InfoFinal.endsWith(QStringLiteral("  -30,00 €")));
    QVERIFY(!p.InfoFinal.startsWith(QStringLiteral("Saldo final")));
    QCOMPARE(p.InfoPointe, QStringLiteral("Saldo punteado del filtro  0,00 €"));
    QCOMPARE(p.RecordCount, 1);
    QCOMPARE(data.Operations.at(1)->Solde.toFixed(), QStringLiteral("-30,00"));

    SetRegisterFilterCriteria(TFilterCriteria());
    p = RefreshOperationsGrid(true);
    QVERIFY(!p.FilterActive);
    QCOMPARE(p.LabelFiltre, QStringLiteral("Filtro desactivado"));
    QCOMPARE(p.InfoFinal, QStringLiteral("Saldo final  70,00 €"));
    QCOMPARE(p.RecordCount, 2);
    QCOMPARE(data.Operations.at(1)->Solde.toFixed(), QStringLiteral("70,00"));
    DataObject = nullptr;
}

void TestDataFilter::emptyBoxAloneFiltersAndSaysActive()
{
    TDataObject data;
    DataObject = &data;
    InstallRegisterFilter();
    addOp(QStringLiteral("01/05/2024"), QString(), QStringLiteral("100,00"), QStringLiteral("Luis"), QString(),
          QStringLiteral("Casa"));
    addOp(QStringLiteral("02/05/2024"), QStringLiteral("30,00"), QString(), QStringLiteral("Ana"));
    TFilterCriteria c;
    c.CatEmpty = true;
    SetRegisterFilterCriteria(c);
    const TBalancePanel p = RefreshOperationsGrid(true);
    QVERIFY(p.FilterActive);
    QCOMPARE(p.LabelFiltre, QStringLiteral("Filtro activado"));
    QCOMPARE(p.RecordCount, 1);
    QCOMPARE(p.Filtered.Final.toFixed(), QStringLiteral("-30,00"));
    DataObject = nullptr;
}

void TestDataFilter::otherPeriodWithoutEndKeepsOtherCriteria()
{
    TDataObject data;
    DataObject = &data;
    InstallRegisterFilter();
    addOp(QStringLiteral("01/05/2024"), QString(), QStringLiteral("100,00"), QStringLiteral("Luis"));
    addOp(QStringLiteral("02/05/2020"), QStringLiteral("30,00"), QString(), QStringLiteral("Ana"));
    TFilterCriteria c;
    c.OtherPeriod = true;
    c.DateFrom = QStringLiteral("01/01/2024");
    c.Tiers = QStringLiteral("ana");
    SetRegisterFilterCriteria(c);
    const TBalancePanel p = RefreshOperationsGrid(true);
    QVERIFY(p.FilterActive);
    QCOMPARE(p.RecordCount, 1);
    QCOMPARE(p.Filtered.Final.toFixed(), QStringLiteral("-30,00"));
    DataObject = nullptr;
}

void TestDataFilter::currentYearTakenAtEachRefill()
{
    // "Mayo" with year "-Todos-" is May of the year of each refill.
    TDataObject data;
    DataObject = &data;
    InstallRegisterFilter();
    addOp(QStringLiteral("10/05/2024"), QStringLiteral("1,00"), QString(), QStringLiteral("A"));
    addOp(QStringLiteral("10/05/2025"), QStringLiteral("2,00"), QString(), QStringLiteral("B"));
    TFilterCriteria c;
    c.MonthIndex = 5;
    SetRegisterFilterCriteria(c);
    TBalancePanel p = RefreshOperationsGrid(true);
    QCOMPARE(p.Filtered.Final.toFixed(), QStringLiteral("-1,00"));
    Dates::setTodayForTesting(QDate(2025, 1, 2));
    p = RefreshOperationsGrid(true);
    QCOMPARE(p.Filtered.Final.toFixed(), QStringLiteral("-2,00"));
    DataObject = nullptr;
}

void TestDataFilter::balanceWalkUsesTheCriteriaOnce()
{
    // The walk tests each operation once; its accepted list and the filtered
    // balances agree with the pure test over the same operations.
    TDataObject data;
    DataObject = &data;
    InstallRegisterFilter();
    const QStringList payees = {QStringLiteral("Ana"), QStringLiteral("Luis"), QStringLiteral("Mariana"),
                                QStringLiteral("Juan")};
    qint64 expected = 0;
    int expectedRows = 0;
    TFilterCriteria c;
    c.Tiers = QStringLiteral("ana");
    c.Pointage = 4;
    for (int i = 0; i < 200; ++i) {
        TKXOperation *op = addOp(Dates::format(QDate(2024, 1, 1).addDays(i)), QStringLiteral("%1,00").arg(i + 1),
                                 QString(), payees[i % 4], i % 3 ? QStringLiteral("P") : QString());
        if (DataFilter::FilterAcceptsOperation(*op, c, Dates::today())) {
            expected -= (i + 1) * 100;
            ++expectedRows;
        }
    }
    SetRegisterFilterCriteria(c);
    std::vector<TKXOperation *> rows;
    const auto walked = data.ComputeRegisterBalances(QString(), IsFilterActive(), &rows);
    QCOMPARE(int(rows.size()), expectedRows);
    QCOMPARE(walked.Filtered.Final.cents(), expected);
    DataObject = nullptr;
}

QTEST_GUILESS_MAIN(TestDataFilter)
#include "tst_filtercriteria.moc"
