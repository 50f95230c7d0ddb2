// The charts' points: the catalogue and its groups, the periods and
// subtitles, the month slots, the modes, the pie's negative slices and small
// slices, the month comparison, and the awkward inputs (empty periods,
// amounts that are not numbers, an end before the start).

#include "model/Account.h"
#include "model/CategoryTree.h"
#include "charts/ChartBuilder.h"
#include "charts/ChartCatalogue.h"
#include "charts/ChartPalette.h"
#include "model/Dates.h"
#include "charts/MoneyAxis.h"
#include "reports/OperationSource.h"
#include "TestSupport.h"

#include <QtTest>

namespace {

// The last three members have defaults, so an operation without subcategory, payee or type can be
// written with four texts. The order of the members is the order of the initialisers in all the
// tests below.
struct Op
{
    QString date, debit, credit, cat, scat = {}, payee = {}, type = {};
};

// Both dates of an operation get the same text, so the results don't depend on which of the two a
// chart reads. Amounts are passed on unchecked, which lets the tests put in "abc".
void fill(Account &a, const QList<Op> &ops)
{
    for (const Op &o : ops) {
        auto op = std::make_unique<Operation>();
        op->Date = o.date;
        op->DateValue = o.date;
        op->Debit = o.debit;
        op->Credit = o.credit;
        op->Category = o.cat;
        op->Subcategory = o.scat;
        op->Payee = o.payee;
        op->Type = o.type;
        a.appendOperation(std::move(op));
    }
}

// The chart of catalogue number n in its group.
ChartRequest requestFor(int number)
{
    // A request names a chart by group and by position in that group, so the catalogue number is
    // looked up: 13 becomes group 1, position 2. The tests can then speak of charts by number. An
    // unknown number would leave the request's default chart.
    ChartRequest q;
    for (int g = 0; g < 4; ++g) {
        const auto charts = chartsOfGroup(g);
        for (int i = 0; i < charts.size(); ++i)
            if (charts[i]->number == number) {
                q.group = g;
                q.chart = i;
            }
    }
    // March 2024 is the period unless a test sets another.
    q.period.monthIndex = 3;
    q.period.year = 2024;
    return q;
}

// Writes a point as label=value/realValue#colour. The value is what is drawn and the real value
// what is told to the user; they differ for negative pie slices. The colour is an index into the
// palette, not a colour.
QStringList pointTexts(const ChartResult &r)
{
    QStringList s;
    for (const ChartPoint &p : r.points)
        s << QStringLiteral("%1=%2/%3#%4").arg(p.label, p.value.toFixed(), p.realValue.toFixed()).arg(p.color);
    return s;
}

} // namespace

class TestCharts : public QObject
{
    Q_OBJECT

    IsolatedFolders m_folders;
    // Tree and account are filled once and shared, so tests may only read them. A test that needs
    // other operations builds its own account.
    CategoryTree m_tree;
    Account m_account;

private slots:
    // QTest runs this once, before the first test. "Casa" and "casa" are two separate categories
    // of the tree, and only the first has subcategories; several tests below depend on both facts.
    void initTestCase()
    {
        m_tree.addCategory(QStringLiteral("Casa"), {QStringLiteral("Luz"), QStringLiteral("Agua")});
        m_tree.addCategory(QStringLiteral("Ocio"));
        m_tree.addCategory(QStringLiteral("casa"));
        m_account.Payees.append(new Payee{QStringLiteral("Mercadona")});
        m_account.Types.append(new PaymentType{QStringLiteral("Tarjeta")});
        // Each operation has a purpose: an expense, an income whose payee and type differ in case
        // from the lists, an amount that can't be read, one with no amount, and one in April,
        // outside the usual period.
        fill(m_account, {{"02/03/2024", "100,00", "", "Casa", "Luz", "Mercadona", "Tarjeta"},
                         {"03/03/2024", "", "30,00", "Casa", "Agua", "mercadona", "tarjeta"},
                         {"04/03/2024", "abc", "", "Ocio"},
                         {"05/03/2024", "", "", "Ocio"},
                         {"06/04/2024", "7,00", "", "Ocio"}});
    }

    // Checks how the seventeen charts are spread over the four groups, ten, three, three and one,
    // and what happens to an index out of range.
    void catalogue()
    {
        QCOMPARE(int(chartCatalogue().size()), 17);
        const auto numbers = [](int g) {
            QList<int> n;
            for (const ChartInfo *c : chartsOfGroup(g))
                n << c->number;
            return n;
        };
        QCOMPARE(numbers(0), QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        QCOMPARE(numbers(1), QList<int>({11, 12, 13}));
        QCOMPARE(numbers(2), QList<int>({14, 15, 16}));
        QCOMPARE(numbers(3), QList<int>({17}));
        // A group out of range falls back to group 0, and a position out of range, in the next
        // line, to the first chart of its group. Callers thus get a chart to work with.
        QCOMPARE(numbers(-1), numbers(0));
        QCOMPARE(chartOfGroup(1, 99)->number, 11);
        QVERIFY(chartOfGroup(0, 3)->needsCategory); // evolution
        QVERIFY(!chartOfGroup(0, 5)->needsCategory); // comparison by category
        QCOMPARE(resolveChartStyle(-1, 5), ChartStyle::FastLines);
        QCOMPARE(resolveChartStyle(9, 12), ChartStyle::HorizontalBars);
        // 6 is the style number of the pie; the pie tests below put it into the request.
        QCOMPARE(resolveChartStyle(6, 0), ChartStyle::Pie);
    }

    // The flag chooses between two sets of colours. The index wraps round after 16, so a chart
    // with more points than colours repeats them from the start.
    void palette()
    {
        QCOMPARE(chartPaletteColor(0, true), QColor(0xF2, 0xC5, 0x6F));
        QCOMPARE(chartPaletteColor(16, true), chartPaletteColor(0, true));
        QCOMPARE(chartPaletteColor(3, false), QColor(0, 0, 0xFF));
        QCOMPARE(chartPaletteColor(0, false), QColor(0xFF, 0, 0));
    }

    void modes_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("points");
        // Both "Casa" and "casa" take the amount; "abc" is left out.
        QTest::newRow("expenses by category") << 1 << QStringList({"Casa=100,00/100,00#0", "Ocio=0,00/0,00#1", "casa=100,00/100,00#2"});
        // The one credit of 30,00 counts for "Casa" and for "casa", since operations are matched
        // without regard to case. The points together therefore add up to more than was received.
        QTest::newRow("income by category") << 2 << QStringList({"Casa=30,00/30,00#0", "Ocio=0,00/0,00#1", "casa=30,00/30,00#2"});
        // The balance is income less expenses: 30 - 100 = -70.
        QTest::newRow("balance by category") << 3 << QStringList({"Casa=-70,00/-70,00#0", "Ocio=0,00/0,00#1", "casa=-70,00/-70,00#2"});
        // The list has one payee, and the credit written with "mercadona" still counts for it;
        // otherwise the balance would be -100,00.
        QTest::newRow("balance by payee") << 13 << QStringList({"Mercadona=-70,00/-70,00#0"});
        QTest::newRow("expenses by type") << 14 << QStringList({"Tarjeta=100,00/100,00#0"});
        // Chart 17 has two fixed points whose colours, 3 and 2, belong to income and expenses and
        // don't follow the position.
        QTest::newRow("income and expenses") << 17 << QStringList({"Ingresos=30,00/30,00#3", "Gastos=100,00/100,00#2"});
    }
    void modes()
    {
        QFETCH(int, number);
        QFETCH(QStringList, points);
        // The path is there for the title only: titleLine0 must be the file name without folder
        // and extension.
        const SingleAccountSource source(m_account, QStringLiteral("/x/cuenta.qzf"));
        const ChartResult r = buildChart(requestFor(number), source, {&m_tree, &m_account.Payees, &m_account.Types});
        QCOMPARE(r.chart->number, number);
        QCOMPARE(pointTexts(r), points);
        QCOMPARE(r.titleLine0, QStringLiteral("cuenta"));
    }

    void chart17Acceptance()
    {
        Account a;
        // The two expenses add up to 150,00. No lists are handed over, as chart 17 counts all
        // operations of the period whatever their category.
        fill(a, {{"01/03/2024", "100,00", "", ""}, {"02/03/2024", "50,00", "", ""}, {"03/03/2024", "", "1000,00", ""}});
        const ChartResult r = buildChart(requestFor(17), SingleAccountSource(a, "c.qzf"), {});
        QCOMPARE(pointTexts(r), QStringList({"Ingresos=1000,00/1000,00#3", "Gastos=150,00/150,00#2"}));
        // Always both points, even with hide-null and nothing in the period.
        ChartRequest q = requestFor(17);
        q.hideZero = true;
        // Month 7 is July, where this account has no operation.
        q.period.monthIndex = 7;
        QCOMPARE(int(buildChart(q, SingleAccountSource(a, "c.qzf"), {}).points.size()), 2);
    }

    // Colours are given out after the empty points are dropped. Ocio is gone, so "casa" gets
    // colour 1, where the full chart gives it 2.
    void hideZeroAndColours()
    {
        ChartRequest q = requestFor(1);
        q.hideZero = true;
        const ChartResult r = buildChart(q, SingleAccountSource(m_account, "c.qzf"), {&m_tree, nullptr, nullptr});
        QCOMPARE(pointTexts(r), QStringList({"Casa=100,00/100,00#0", "casa=100,00/100,00#1"}));
    }

    // A slice can't be negative, so a pie draws -70,00 as 0 and keeps the true figure in
    // realValue. All slices are then 0 and so is the total.
    void balancePie()
    {
        ChartRequest q = requestFor(3);
        q.style = 6;
        const ChartResult r = buildChart(q, SingleAccountSource(m_account, "c.qzf"), {&m_tree, nullptr, nullptr});
        QCOMPARE(r.style, ChartStyle::Pie);
        QCOMPARE(r.points.first().label, QStringLiteral("Casa"));
        QCOMPARE(r.points.first().value, Money());
        QCOMPARE(r.points.first().realValue.toFixed(), QStringLiteral("-70,00"));
        QCOMPARE(r.total(), Money());
        // Zero of zero must give a share of 0.0; a plain division would yield NaN.
        QCOMPARE(pieShare(Money(), r.total()), 0.0);
    }

    // The percentage is the limit below which slices are folded into one called "Otros"; 0 turns
    // folding off.
    void pieGrouping_data()
    {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QStringList>("expected");
        // Of a sum of 100, the slices 3 and 2 lie under 5 per cent and merge into one of 5.
        // "Otros" gets the colour index after the last slice kept, here 3.
        QTest::newRow("acceptance") << QList<int>({50, 30, 15, 3, 2}) << 5
                                    << QStringList({"a=50,00/50,00#0", "b=30,00/30,00#1", "c=15,00/15,00#2", "Otros=5,00/5,00#3"});
        // 5 of 100 is exactly 5 per cent, and only smaller shares are folded.
        QTest::newRow("exactly the threshold stays") << QList<int>({95, 5}) << 5 << QStringList({"a=95,00/95,00#0", "b=5,00/5,00#1"});
        QTest::newRow("sum zero folds nothing") << QList<int>({0, 0}) << 5 << QStringList({"a=0,00/0,00#0", "b=0,00/0,00#1"});
        // The -20 is drawn as 0, yet it isn't taken for a small slice, as folding it would hide a
        // real amount in the sum of "Otros". The 1 is under 5 per cent and is folded even though
        // it is alone.
        QTest::newRow("negative stays apart") << QList<int>({100, -20, 1}) << 5
                                              << QStringList({"a=100,00/100,00#0", "b=0,00/-20,00#1", "Otros=1,00/1,00#2"});
        QTest::newRow("off") << QList<int>({50, 1}) << 0 << QStringList({"a=50,00/50,00#0", "b=1,00/1,00#1"});
    }
    void pieGrouping()
    {
        QFETCH(QList<int>, values);
        QFETCH(int, percent);
        QFETCH(QStringList, expected);
        QList<ChartPoint> points;
        for (int i = 0; i < values.size(); ++i) {
            // The table gives whole units and Money counts cents, so 50 becomes 5000 cents. Labels
            // run a, b, c, and each point starts with its position as colour.
            const Money m = Money::fromCents(values[i] * 100);
            points.append({QString(QChar(u'a' + i)), m, m, i});
        }
        ChartResult r;
        r.points = preparePieSlices(points, percent);
        QCOMPARE(pointTexts(r), expected);
    }

    // A slot runs from the start day to the day before the same day of the next month, and the
    // last slot is cut at the end date. 15 January to 15 February thus gives a full slot to 14
    // February and a second one of a single day.
    void monthSlotTable_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("mid-month") << "15/01/2024" << "15/02/2024" << QStringList({"15/1/2024 - 14/2/2024", "15/2/2024 - 15/2/2024"});
        // Starting on the 1st, the slots are calendar months, with 29 days for February in the
        // leap year 2024.
        QTest::newRow("quarter") << "01/01/2024" << "31/03/2024"
                                 << QStringList({"1/1/2024 - 31/1/2024", "1/2/2024 - 29/2/2024", "1/3/2024 - 31/3/2024"});
        QTest::newRow("one day") << "05/02/2024" << "05/02/2024" << QStringList({"5/2/2024 - 5/2/2024"});
        // A reversed period gives no slots, and neither does a start without a date: the empty
        // text becomes an invalid QDate in the test below.
        QTest::newRow("end before start") << "10/02/2024" << "01/02/2024" << QStringList();
        QTest::newRow("no date") << "" << "01/02/2024" << QStringList();
    }
    void monthSlotTable()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QStringList, labels);
        QStringList got;
        for (const Period &p : buildMonthSlots(Dates::parse(start).value_or(QDate()), Dates::parse(end).value_or(QDate())))
            got << monthSlotLabel(p);
        QCOMPARE(got, labels);
    }

    // The evolution chart adds up one category's expenses per month slot. The first slot holds
    // 10,00 + 5,00 + 1,50 from the split = 16,50 and the second 1,00. The unreadable "x", the
    // credit of 9,00 and the split part for Ocio must not count.
    void evolution()
    {
        Account a;
        fill(a, {{"20/01/2024", "10,00", "", "Casa"}, {"14/02/2024", "5,00", "", "casa"}, {"15/02/2024", "1,00", "", "Casa"},
                 {"16/01/2024", "x", "", "Casa"}, {"17/01/2024", "", "9,00", "Casa"}, {"18/01/2024", "2,00", "", kSplitCategory}});
        // Index 5 is the split operation, the last one in the list above; a new operation put
        // before it would shift the index. Its parts are counted by their own category, and the
        // one with "zz" is skipped without losing the others.
        a.Operations.at(5)->Splits = {{QStringLiteral("Casa"), QString(), QStringLiteral("1,50")},
                                      {QStringLiteral("Ocio"), QString(), QStringLiteral("0,50")},
                                      {QStringLiteral("Casa"), QString(), QStringLiteral("zz")}};
        ChartRequest q = requestFor(4);
        // With otherPeriod set, the typed texts replace the month and year that requestFor()
        // filled in.
        q.period.otherPeriod = true;
        q.period.startText = QStringLiteral("15/01/2024");
        q.period.endText = QStringLiteral("15/02/2024");
        q.category = QStringLiteral("Casa");
        ChartResult r = buildChart(q, SingleAccountSource(a, "c.qzf"), {&m_tree, nullptr, nullptr});
        // The request sets no style, so this is the chart's own default.
        QCOMPARE(r.style, ChartStyle::FastLines);
        QCOMPARE(pointTexts(r), QStringList({"15/1/2024 - 14/2/2024=16,50/16,50#0", "15/2/2024 - 15/2/2024=1,00/1,00#1"}));
        QCOMPARE(r.titleLine1, QStringLiteral("Evolución de : Casa"));
        QVERIFY(r.showCategoryList);
        // Without a category: one point per slot, all 0.
        q.category.clear();
        r = buildChart(q, SingleAccountSource(a, "c.qzf"), {&m_tree, nullptr, nullptr});
        QCOMPARE(pointTexts(r), QStringList({"15/1/2024 - 14/2/2024=0,00/0,00#0", "15/2/2024 - 15/2/2024=0,00/0,00#1"}));
        // An end before the start: no slot, no point.
        q.period.startText = QStringLiteral("15/03/2024");
        // Only the start was moved, to 15 March; the end is still 15 February.
        QVERIFY(buildChart(q, SingleAccountSource(a, "c.qzf"), {&m_tree, nullptr, nullptr}).points.isEmpty());
    }

    // Month index 0 stands for the whole year, 3 for March and 14 for the second quarter. In the
    // last row the index is still 3, but the typed dates take precedence.
    void subtitles_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<bool>("other");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("quarter") << 14 << false << "Gastos por categoría - 2º Trimestre 2024";
        QTest::newRow("year") << 0 << false << "Gastos por categoría - Año 2024";
        QTest::newRow("month") << 3 << false << "Gastos por categoría - Marzo 2024";
        QTest::newRow("typed") << 3 << true << "Gastos por categoría - Del 01/03/2024 al 02/03/2024";
    }
    void subtitles()
    {
        QFETCH(int, month);
        QFETCH(bool, other);
        QFETCH(QString, subtitle);
        ChartRequest q = requestFor(1);
        q.period.monthIndex = month;
        q.period.otherPeriod = other;
        q.period.startText = QStringLiteral("1/3/2024");
        // A year of two digits is read as 2024, and the subtitle shows both typed dates in full
        // form, 01/03/2024 and 02/03/2024.
        q.period.endText = QStringLiteral("2/3/24");
        const ChartResult r = buildChart(q, SingleAccountSource(m_account, "c.qzf"), {&m_tree, nullptr, nullptr});
        QCOMPARE(r.titleLine1, subtitle);
        QVERIFY(r.periodControlsEnabled);
        // The day passed as today lies years away, so a quarter from April to June 2024 can only
        // have come from the choice itself.
        const Period p = chartPeriod(q.period, QDate(2030, 1, 1));
        if (month == 14 && !other) {
            QCOMPARE(p.start, QDate(2024, 4, 1));
            QCOMPARE(p.end, QDate(2024, 6, 30));
        }
    }

    // A blank side means incomplete, not wrong, so a half-typed period can be told from a bad one.
    // Equal days are valid; a reversed pair or text that is no date is invalid.
    void typedPeriodCheck()
    {
        QCOMPARE(checkTypedPeriod("01/02/2024", ""), TypedPeriodCheck::Incomplete);
        QCOMPARE(checkTypedPeriod("05/02/2024", "05/02/2024"), TypedPeriodCheck::Valid);
        QCOMPARE(checkTypedPeriod("10/02/2024", "01/02/2024"), TypedPeriodCheck::Invalid);
        QCOMPARE(checkTypedPeriod("hola", "01/02/2024"), TypedPeriodCheck::Invalid);
        // The charts take today for a typed date that does not read.
        PeriodChoice c;
        c.otherPeriod = true;
        c.startText = QStringLiteral("hola");
        c.endText = QStringLiteral("01/02/2024");
        // The unreadable start becomes the day passed as today, 20 January, though the check above
        // calls such a period invalid.
        QCOMPARE(chartPeriod(c, QDate(2024, 1, 20)).start, QDate(2024, 1, 20));
    }

    // Compares the month of today with the one before it. January makes the previous month fall in
    // the old year, so the year has to step back as well. The period of the request plays no part.
    void monthComparison()
    {
        Account a;
        // The credit is left out because the chart counts expenses, and the operation of November
        // because it is older than both months.
        fill(a, {{"10/01/2024", "40,00", "", "Casa", "Luz"}, {"31/12/2023", "25,00", "", "CASA", "Agua"},
                 {"05/01/2024", "", "99,00", "Casa"}, {"01/11/2023", "1,00", "", "Casa"}});
        ChartRequest q = requestFor(6);
        q.today = QDate(2024, 1, 15);
        q.hideZero = true;
        ChartResult r = buildChart(q, SingleAccountSource(a, "c.qzf"), {&m_tree, nullptr, nullptr});
        // Each category gives two points, the current month first, and both share one colour index
        // so that they can be seen as a pair. Ocio is dropped by hideZero. "CASA" counts for both
        // spellings in the tree.
        QCOMPARE(pointTexts(r), QStringList({"Casa (01, 2024)=40,00/40,00#0", "Casa (12, 2023)=25,00/25,00#0",
                                             "casa (01, 2024)=40,00/40,00#1", "casa (12, 2023)=25,00/25,00#1"}));
        QCOMPARE(r.titleLine1, QStringLiteral("Comparación < enero, 2024 > / < diciembre, 2023 >"));
        QVERIFY(!r.periodControlsEnabled);
        QVERIFY(!r.showCategoryList);

        // Chart 10 makes the same comparison by subcategory. This new request leaves hideZero
        // unset, so the points at 0,00 stay.
        q = requestFor(10);
        q.today = QDate(2024, 1, 15);
        // The tree's own "casa" has no subcategories. Luz and Agua appear because the lookup
        // ignores case and meets "Casa" first.
        q.category = QStringLiteral("casa");
        r = buildChart(q, SingleAccountSource(a, "c.qzf"), {&m_tree, nullptr, nullptr});
        QCOMPARE(pointTexts(r), QStringList({"Luz (01, 2024)=40,00/40,00#0", "Luz (12, 2023)=0,00/0,00#0",
                                             "Agua (01, 2024)=0,00/0,00#1", "Agua (12, 2023)=25,00/25,00#1"}));
        QVERIFY(r.showCategoryList);
    }

    // Without a category there are no subcategories to show, so the chart is empty and not an
    // error. With one, Agua stays at 0,00 since its only operation is a credit.
    void subcategoryChartsNeedACategory()
    {
        ChartRequest q = requestFor(7);
        ChartResult r = buildChart(q, SingleAccountSource(m_account, "c.qzf"), {&m_tree, nullptr, nullptr});
        QVERIFY(r.points.isEmpty());
        q.category = QStringLiteral("CASA");
        r = buildChart(q, SingleAccountSource(m_account, "c.qzf"), {&m_tree, nullptr, nullptr});
        QCOMPARE(pointTexts(r), QStringList({"Luz=100,00/100,00#0", "Agua=0,00/0,00#1"}));
    }

    // Runs each chart as a pie with grouped slices on an account without operations, first with no
    // lists at all and then with empty payee and type lists. The charts must cope with null lists
    // and with a sum of zero. The second call's result isn't looked at; it only has to return.
    void emptyAccountAndNoLists()
    {
        Account empty;
        for (int n = 1; n <= 17; ++n) {
            ChartRequest q = requestFor(n);
            q.category = QStringLiteral("Casa");
            q.style = 6;
            q.groupSlices = true;
            const ChartResult r = buildChart(q, SingleAccountSource(empty, "c.qzf"), {});
            QVERIFY(r.chart);
            for (const ChartPoint &p : r.points)
                QVERIFY(p.value.isZero());
            // With the lists but nothing in them either.
            buildChart(q, SingleAccountSource(empty, "c.qzf"), {&m_tree, &empty.Payees, &empty.Types});
        }
        // An analysis index out of range counts no operation.
        ChartRequest q = requestFor(17);
        // Chart 17 keeps its two points even then, both at zero, although the account has
        // operations in March.
        q.analyse = 5;
        QCOMPARE(pointTexts(buildChart(q, SingleAccountSource(m_account, "c.qzf"), {})),
                 QStringList({"Ingresos=0,00/0,00#3", "Gastos=0,00/0,00#2"}));
    }

    // The value axis: round steps, labels by the money formatter.
    void moneyAxisTicksAndLabels_data()
    {
        // Both ends are given in cents, so 150000000 is 1.500.000,00. fromZero is set for bars,
        // which need 0 on the axis, and left off for lines.
        QTest::addColumn<qint64>("lo");
        QTest::addColumn<qint64>("hi");
        QTest::addColumn<bool>("fromZero");
        QTest::addColumn<QStringList>("labels");
        // The top of 1.500.000,00 isn't a multiple of the step of 200.000,00, so the axis goes on
        // to 1.600.000,00.
        QTest::newRow("large amounts, bars") << qint64(0) << qint64(150000000) << true
                                             << QStringList{"0,00", "200.000,00", "400.000,00", "600.000,00",
                                                            "800.000,00", "1.000.000,00", "1.200.000,00",
                                                            "1.400.000,00", "1.600.000,00"};
        // The smallest amount is 2.500,00, yet the axis begins at 0: the length of a bar means
        // something only when measured from there.
        QTest::newRow("bars stand on 0") << qint64(250000) << qint64(398802765) << true
                                         << QStringList{"0,00", "500.000,00", "1.000.000,00", "1.500.000,00",
                                                        "2.000.000,00", "2.500.000,00", "3.000.000,00",
                                                        "3.500.000,00", "4.000.000,00"};
        // Both ends are rounded outwards to whole steps: -120,50 goes down to -200,00, while
        // 300,00 already lies on a step and stays.
        QTest::newRow("lines keep their range") << qint64(-12050) << qint64(30000) << false
                                                << QStringList{"-200,00", "-100,00", "0,00", "100,00", "200,00",
                                                               "300,00"};
        // Equal ends leave no range to divide, so the axis takes one unit on either side of the
        // value. This holds for bars too, which here don't start at 0.
        QTest::newRow("all the same, bars") << qint64(50000) << qint64(50000) << true
                                            << QStringList{"499,00", "500,00", "501,00"};
        QTest::newRow("all the same, lines") << qint64(-731) << qint64(-731) << false
                                             << QStringList{"-8,31", "-7,31", "-6,31"};
        QTest::newRow("all zero") << qint64(0) << qint64(0) << true << QStringList{"-1,00", "0,00", "1,00"};
        // One cent is the smallest amount there is, so a step can't be finer than this.
        QTest::newRow("cents") << qint64(3) << qint64(9) << false
                               << QStringList{"0,03", "0,04", "0,05", "0,06", "0,07", "0,08", "0,09"};
        // The span between the two limits is twice the largest amount, and the steps must still be
        // computed without overflow. With fromZero set, the negative half is kept.
        QTest::newRow("the largest amounts") << -Money::kMaxCents << Money::kMaxCents << true
                                             << QStringList{"-1.000.000.000.000,00", "-500.000.000.000,00", "0,00",
                                                            "500.000.000.000,00", "1.000.000.000.000,00"};
    }
    void moneyAxisTicksAndLabels()
    {
        QFETCH(qint64, lo);
        QFETCH(qint64, hi);
        QFETCH(bool, fromZero);
        QFETCH(QStringList, labels);
        const MoneyAxis axis = moneyAxis(Money::fromCents(lo), Money::fromCents(hi), fromZero);
        QCOMPARE(axis.labels, labels);
        QCOMPARE(axis.ticks.size(), labels.size());
        // The axis must begin and end on a tick, and the last check makes sure that no value falls
        // outside it.
        QCOMPARE(axis.ticks.first(), axis.min);
        QCOMPARE(axis.ticks.last(), axis.max);
        QVERIFY(axis.min.cents() <= lo && hi <= axis.max.cents());
    }

    // No palette colour disappears on the default chart background (the
    // gradient of the settings) nor on white: its outline stands out.
    void outlinesStandOutFromTheBackground()
    {
        const QColor gradientFrom(0xA6, 0xCA, 0xF0), gradientTo(0xEA, 0xED, 0xF4);
        // Black on white and a colour on itself are the two extremes of the ratio, 21 and 1, and
        // show that the scale is the usual one before 3.0 is used as a limit below.
        QCOMPARE(contrastRatio(Qt::black, Qt::white), 21.0);
        QCOMPARE(contrastRatio(Qt::white, Qt::white), 1.0);
        for (const bool high : {true, false})
            for (int i = 0; i < kChartPaletteSize; ++i) {
                const QColor fill = chartPaletteColor(i, high);
                // Three backgrounds: the gradient of the settings, plain white written as a
                // gradient with equal ends, and a dark gradient, where an outline that only ever
                // darkened the fill would fail.
                for (const auto &[from, to] : {std::pair{gradientFrom, gradientTo}, std::pair{QColor(Qt::white), QColor(Qt::white)},
                                               std::pair{QColor(0x20, 0x20, 0x40), QColor(0x40, 0x40, 0x60)}}) {
                    // One outline colour has to serve the whole gradient, so it is measured
                    // against both ends.
                    const QColor line = chartOutline(fill, from, to);
                    QVERIFY2(contrastRatio(line, from) >= 3.0 && contrastRatio(line, to) >= 3.0,
                             qPrintable(QStringLiteral("colour %1 (%2)").arg(i).arg(fill.name())));
                }
            }
        // The outline keeps the fill's hue where it can: white gets a grey, blue a darker blue.
        const QColor blueLine = chartOutline(QColor(0x00, 0x00, 0xFF), Qt::white, Qt::white);
        // Red and green stay at 0 while some blue remains, so the outline is still blue and hasn't
        // dropped to black.
        QVERIFY(blueLine.blue() > 0 && blueLine.red() == 0 && blueLine.green() == 0);
        const QColor whiteLine = chartOutline(Qt::white, gradientFrom, gradientTo);
        // Three equal channels mean a grey without any tint, even though the background is bluish.
        QCOMPARE(whiteLine.red(), whiteLine.green());
        QCOMPARE(whiteLine.green(), whiteLine.blue());
    }
};

// Unlike the two budget tests, this one starts a GUI application and so needs a Qt platform
// plugin, if only the offscreen one.
QTEST_MAIN(TestCharts)
#include "tst_charts.moc"
