// The six reports over small accounts: the rows and titles, the transfers,
// the top-ten folding, the period choices and the failures that end a build
// with a message.

#include "model/Account.h"
#include "AccountBuilder.h"
#include "model/CategoryTree.h"
#include "model/Dates.h"
#include "reports/OperationSource.h"
#include "reports/PeriodChoice.h"
#include "reports/Report.h"
#include "reports/ReportModel.h"
#include "TestSupport.h"

#include <QFont>
#include <QtTest>

namespace {

// Builds accounts in memory, asks buildReport for each kind of report and compares the resulting
// rows, titles and messages as text. An account is filled first, then wrapped in a
// SingleAccountSource, and the request says which report and period to take from it. The
// categories come from one tree that the tests share, while payees and types belong to each
// account. Smaller tests call the group sorting, the list periods and the table model directly.
struct Op
{
    // The category has to be given, even if empty; the fields after it may be left out.
    QString date, debit, credit, cat, scat = {}, payee = {}, type = {}, link = {}, valueDate = {};
};

// Appends to whatever the account already holds, so a second call adds to the first. An operation
// without a value date takes its own date. The balances are computed last, over all the
// operations.
void fill(Account &a, const QList<Op> &ops)
{
    for (const Op &o : ops)
        appendOperation(a, o.date)
            .valueDate(o.valueDate.isEmpty() ? o.date : o.valueDate)
            .debit(o.debit)
            .credit(o.credit)
            .category(o.cat, o.scat)
            .payee(o.payee)
            .type(o.type)
            .linkedAccount(o.link);
    a.ComputeBalances(QString());
}

// The reports by number: 0 by category, 1 the subcategories of one category, 2 by payee, 3 and 4
// the ten highest payees by income and by expenses, 5 by type. Month index 3 is March, since 0
// means the whole year.
ReportRequest march(int report)
{
    ReportRequest r;
    r.report = report;
    r.period.monthIndex = 3;
    r.period.year = 2024;
    return r;
}

// The balance row keeps its amount in the expenses column, so it reads "Saldo a 10/03/2024||800,00
// €" with nothing in the middle.
QStringList rowTexts(const ReportResult &r)
{
    QStringList s;
    for (const ReportRow &row : r.rows)
        s << row.name + QLatin1Char('|') + row.income + QLatin1Char('|') + row.expenses;
    return s;
}

} // namespace

class TestReports : public QObject
{
    Q_OBJECT

    IsolatedFolders m_folders;
    // Filled once before the first test and used by the others as it is. The order of its
    // categories, Casa, Ocio, Salario, is the order of the rows they expect.
    CategoryTree m_tree;

private slots:
    void initTestCase()
    {
        m_tree.addCategory(QStringLiteral("Casa"), {QStringLiteral("Luz"), QStringLiteral("Agua")});
        m_tree.addCategory(QStringLiteral("Ocio"));
        m_tree.addCategory(QStringLiteral("Salario"));
    }

    void byCategoryWithTransfer()
    {
        Account a;
        // Casa gets 100,00 + 100,00 = 200,00, as the linked operation counts in its category. The
        // total leaves that transfer out and is 100,00, so "Otro", total less subtotal, is 100,00
        // - 200,00 = -100,00. The transfer has its own row, and the balance takes in everything:
        // 1.000,00 - 200,00 = 800,00. The April operation is outside the period.
        fill(a, {{"01/03/2024", "", "1000,00", "Salario"},
                 {"05/03/2024", "100,00", "", "Casa"},
                 {"10/03/2024", "100,00", "", "Casa", "", "", "", "otra.qzf"},
                 {"02/04/2024", "55,00", "", "Casa"}});
        const SingleAccountSource source(a, QStringLiteral("/datos/cuenta.qzf"));
        const ReportResult r = buildReport(march(0), source, {&m_tree, &a.Payees, &a.Types});
        QVERIFY(r.error.isEmpty());
        QCOMPARE(rowTexts(r), QStringList({"Casa|0,00 €|200,00 €", "Ocio|0,00 €|0,00 €", "Salario|1.000,00 €|0,00 €",
                                           "Subtotal|1.000,00 €|200,00 €", "Otro|0,00 €|-100,00 €",
                                           "TOTAL|1.000,00 €|100,00 €", "Traspasos|0,00 €|100,00 €",
                                           "Saldo a 10/03/2024||800,00 €"}));
        QCOMPARE(r.detailTitle, QStringLiteral("Detalle de categorías"));
        // The name of the file without its folder and extension.
        QCOMPARE(r.accountText, QStringLiteral("cuenta"));
        QCOMPARE(r.periodText, QStringLiteral("Mes: Marzo 2024"));
        QCOMPARE(r.incomeText, QStringLiteral("1.000,00 €"));
        QCOMPARE(r.expenseText, QStringLiteral("100,00 €"));

        // The balance row does not depend on the register's order.
        a.sortOperations(2);
        QCOMPARE(buildReport(march(0), source, {&m_tree, &a.Payees, &a.Types}).rows.last().expenses,
                 QStringLiteral("800,00 €"));

        // Hide-null leaves out Ocio; "Otro" stays what no shown group took.
        ReportRequest q = march(0);
        q.hideZero = true;
        const ReportResult h = buildReport(q, source, {&m_tree, &a.Payees, &a.Types});
        QCOMPARE(h.rows.first().name, QStringLiteral("Casa"));
        QCOMPARE(h.rows[1].name, QStringLiteral("Salario"));

        // The copy: header lines, captions, and a line of two tabs before "Subtotal".
        const QString text = reportClipboardText(r);
        // Each line has three cells, so two tabs, and ends in CR LF. An empty line keeps its tabs.
        QVERIFY(text.startsWith(QStringLiteral("cuenta\t\t\r\nMes: Marzo 2024\t\t\r\n\t\t\r\nTotal ingresos\t\t1.000,00 €\r\n")));
        QVERIFY(text.contains(QStringLiteral("Detalle de categorías\t\t\r\n\tIngresos\tGastos\r\nCasa\t0,00 €\t200,00 €\r\n")));
        QVERIFY(text.contains(QStringLiteral("Salario\t1.000,00 €\t0,00 €\r\n\t\t\r\nSubtotal\t")));
        QVERIFY(text.endsWith(QStringLiteral("Saldo a 10/03/2024\t\t800,00 €\r\n")));
    }

    void subcategoriesAndSplits()
    {
        Account a;
        // The split lines are 10,00 + 15,00 + 5,00 = 30,00, the debit of the operation. With the
        // second operation Luz adds up to 10,00 + 12,00 = 22,00 and Casa to 37,00. The second is
        // written "casa" and "LUZ", and still has to be matched.
        fill(a, {{"03/03/2024", "30,00", "", kSplitCategory}, {"04/03/2024", "12,00", "", "casa", "LUZ"}});
        // Op has no field for split lines, so they are set on the stored operation once fill is
        // done.
        Operation *split = a.Operations.at(0);
        split->Splits = {{QStringLiteral("Casa"), QStringLiteral("Luz"), QStringLiteral("10,00")},
                         {QStringLiteral("Casa"), QStringLiteral("Agua"), QStringLiteral("15,00")},
                         {QStringLiteral("Ocio"), QString(), QStringLiteral("5,00")}};
        const SingleAccountSource source(a, QStringLiteral("c.qzf"));
        ReportRequest q = march(1);
        // The chosen category is found without regard to case, while the title shows it as it was
        // asked for.
        q.category = QStringLiteral("CASA");
        // Reports 0 and 1 take their groups from the category tree, so the lists of payees and
        // types may be null.
        ReportResult r = buildReport(q, source, {&m_tree, nullptr, nullptr});
        QCOMPARE(rowTexts(r).mid(0, 2), QStringList({"Luz|0,00 €|22,00 €", "Agua|0,00 €|15,00 €"}));
        QCOMPARE(r.detailTitle, QStringLiteral("Detalle de las subcategorías de CASA"));

        // The category report takes each split line by its category.
        r = buildReport(march(0), source, {&m_tree, nullptr, nullptr});
        QCOMPARE(rowTexts(r).mid(0, 2), QStringList({"Casa|0,00 €|37,00 €", "Ocio|0,00 €|5,00 €"}));

        // Without a chosen category: no groups, the title asks for one.
        r = buildReport(march(1), source, {&m_tree, nullptr, nullptr});
        QCOMPARE(r.rows.first().name, ReportRowNames::Subtotal);
        QCOMPARE(r.detailTitle, QStringLiteral("Detalle -SELECCIONE CATEGORÍA-"));
    }

    // Twelve payees leave two past the tenth place, and ten leave none. Reports 3 and 4 differ in
    // the column they sort by.
    void topTen_data()
    {
        QTest::addColumn<int>("payees");
        QTest::addColumn<int>("report");
        QTest::newRow("12 by income") << 12 << 3;
        QTest::newRow("10 by income") << 10 << 3;
        QTest::newRow("12 by expenses") << 12 << 4;
    }
    void topTen()
    {
        QFETCH(int, payees);
        QFETCH(int, report);
        Account a;
        QList<Op> ops;
        for (int i = 1; i <= payees; ++i) {
            a.Payees.append(new Payee{QStringLiteral("P%1").arg(i)});
            // P1 has the highest amount and the last payee 1,00. With twelve, P10 has 3,00 and P11
            // and P12 have 2,00 and 1,00, so the payee's number is also its expected place.
            const QString amount = QStringLiteral("%1,00").arg(payees + 1 - i);
            ops.append(report == 3 ? Op{"02/03/2024", "", amount, "", "", QStringLiteral("P%1").arg(i)}
                                   : Op{"02/03/2024", amount, "", "", "", QStringLiteral("P%1").arg(i)});
        }
        // Put them in reverse so that the sort has work to do.
        std::reverse(ops.begin(), ops.end());
        fill(a, ops);
        const SingleAccountSource source(a, QStringLiteral("c.qzf"));
        const ReportResult r = buildReport(march(report), source, {&m_tree, &a.Payees, &a.Types});
        // Takes whole euros and gives the text a cell shows.
        const auto value = [&](int v) { return Money::fromCents(v * 100).toMoney(QStringLiteral("€")); };
        const int col = report == 3 ? 1 : 2;
        const auto cell = [&](int row) { return col == 1 ? r.rows[row].income : r.rows[row].expenses; };
        QCOMPARE(r.rows[0].name, QStringLiteral("1 - P1"));
        QCOMPARE(cell(0), value(payees));
        QCOMPARE(r.rows[9].name, QStringLiteral("10 - P10"));
        // P11 and P12 fold into one row of 2,00 + 1,00 = 3,00, and the subtotal still counts all
        // twelve: 12 + 11 + ... + 1 = 78. With just ten there is no such row, and the subtotal
        // follows directly.
        if (payees > 10) {
            QCOMPARE(r.rows[10].name, ReportRowNames::Others);
            QCOMPARE(cell(10), value(3));
            QCOMPARE(r.rows[11].name, ReportRowNames::Subtotal);
            QCOMPARE(cell(11), value(78));
        } else {
            QCOMPARE(r.rows[10].name, ReportRowNames::Subtotal);
        }
        QCOMPARE(r.detailTitle, QStringLiteral("Detalle de terceros"));
    }

    void topTenWithHideNull()
    {
        // The cut to ten comes first: with three payees of income out of
        // twelve, the listing shows those three, numbered, and nothing folded.
        Account a;
        for (int i = 1; i <= 12; ++i)
            a.Payees.append(new Payee{QStringLiteral("P%1").arg(i)});
        // P12, P7 and P3 add up to 15,00. "Nadie" is not in the payee list, so its 4,00 belong to
        // no group and appear under "Otro".
        fill(a, {{"02/03/2024", "", "5,00", "", "", "P7"}, {"02/03/2024", "", "9,00", "", "", "P12"},
                 {"03/03/2024", "", "1,00", "", "", "P3"}, {"04/03/2024", "", "4,00", "", "", "Nadie"}});
        const SingleAccountSource source(a, QStringLiteral("c.qzf"));
        ReportRequest q = march(3);
        q.hideZero = true;
        const ReportResult r = buildReport(q, source, {&m_tree, &a.Payees, &a.Types});
        QCOMPARE(rowTexts(r).mid(0, 5), QStringList({"1 - P12|9,00 €|0,00 €", "2 - P7|5,00 €|0,00 €", "3 - P3|1,00 €|0,00 €",
                                                     "Subtotal|15,00 €|0,00 €", "Otro|4,00 €|0,00 €"}));
    }

    void sortKeepsEqualKeysInOrder()
    {
        QList<ReportGroup> g = {{"a", Money::fromCents(100), {}, {}}, {"b", Money::fromCents(300), {}, {}},
                                {"c", Money::fromCents(100), {}, {}}};
        // b comes first with 300. a and c are equal at 100 and must stay in the order they had,
        // which a sort that is not stable would not ensure.
        sortReportGroups(g, true);
        QCOMPARE(g[0].name + g[1].name + g[2].name, QStringLiteral("bac"));
        numberReportGroups(g, 10);
        g[0].name = QStringLiteral("x").repeated(40);
        numberReportGroups(g, 1);
        // The number put in front counts toward the limit: 40 characters and a number come out as
        // 30 in all.
        QCOMPARE(int(g[0].name.size()), 30);
        foldReportGroups(g, 3); // nothing to fold
        QCOMPARE(int(g.size()), 3);
    }

    void byPayeeAndType()
    {
        Account a;
        a.Payees.append(new Payee{QStringLiteral("Mercadona")});
        a.Types.append(new PaymentType{QStringLiteral("Tarjeta")});
        // Payee and type are written in different cases and must still fall into the one group,
        // which shows the name as the list has it.
        fill(a, {{"02/03/2024", "20,00", "", "", "", "mercadona", "TARJETA"},
                 {"03/03/2024", "", "5,00", "", "", "Mercadona", "Tarjeta"}});
        const SingleAccountSource source(a, QStringLiteral("c.qzf"));
        QCOMPARE(rowTexts(buildReport(march(2), source, {&m_tree, &a.Payees, &a.Types})).first(),
                 QStringLiteral("Mercadona|5,00 €|20,00 €"));
        const ReportResult t = buildReport(march(5), source, {&m_tree, &a.Payees, &a.Types});
        QCOMPARE(rowTexts(t).first(), QStringLiteral("Tarjeta|5,00 €|20,00 €"));
        QCOMPARE(t.detailTitle, QStringLiteral("Detalle de tipos"));
    }

    void emptyAndOneOperation()
    {
        Account a;
        const SingleAccountSource source(a, QStringLiteral("c.qzf"));
        ReportResult r = buildReport(march(0), source, {&m_tree, nullptr, nullptr});
        QVERIFY(r.error.isEmpty());
        // The groups appear with zeros even without operations. With no last operation to date a
        // balance, its row is empty, and there is no row for transfers either.
        QCOMPARE(rowTexts(r), QStringList({"Casa|0,00 €|0,00 €", "Ocio|0,00 €|0,00 €", "Salario|0,00 €|0,00 €",
                                           "Subtotal|0,00 €|0,00 €", "Otro|0,00 €|0,00 €", "TOTAL|0,00 €|0,00 €",
                                           "||"}));
        QCOMPARE(r.detailTitle, QStringLiteral("Detalle"));
        // No lists at all: still the three total rows.
        QCOMPARE(int(buildReport(march(2), source, {}).rows.size()), 4);

        // The same source is used again, since it reads the account as it now is. The operation is
        // on the last day of March, which belongs to the period.
        fill(a, {{"31/03/2024", "", "7,50", "Ocio"}});
        r = buildReport(march(0), source, {&m_tree, nullptr, nullptr});
        QCOMPARE(rowTexts(r)[1], QStringLiteral("Ocio|7,50 €|0,00 €"));
        QCOMPARE(r.rows.last().name, QStringLiteral("Saldo a 31/03/2024"));
    }

    void valueDateAnalysis()
    {
        Account a;
        // Dated in February with a value date in March, so the two ways of analysing put it in
        // different months.
        fill(a, {{"28/02/2024", "10,00", "", "Casa", "", "", "", "", "01/03/2024"}});
        const SingleAccountSource source(a, QStringLiteral("c.qzf"));
        ReportRequest q = march(0);
        // With 1 the period is applied to the value date. The balance row still shows the date of
        // the operation, 28/02/2024.
        q.analyse = 1;
        const ReportResult r = buildReport(q, source, {&m_tree, nullptr, nullptr});
        QCOMPARE(r.rows.first().expenses, QStringLiteral("10,00 €"));
        QCOMPARE(r.rows.last().name, QStringLiteral("Saldo a 28/02/2024"));
        QCOMPARE(buildReport(march(0), source, {&m_tree, nullptr, nullptr}).rows.first().expenses,
                 QStringLiteral("0,00 €"));
    }

    // Rows with no start use March 2024, so the failure comes from the operation itself. Only an
    // unreadable operation date is a warning; bad periods and amounts are not. The carriage
    // returns are part of the messages.
    void failures_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("debit");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("warning");
        QTest::newRow("end before start") << "10/03/2024" << "01/03/2024" << "1,00" << "02/03/2024"
                                          << "El periodo seleccionado es erróneo:\rla fecha de inicio es superior a la fecha de fin." << false;
        QTest::newRow("unreadable start") << "31/02/2024" << "01/03/2024" << "1,00" << "02/03/2024"
                                          << "El periodo seleccionado es erróneo." << false;
        QTest::newRow("amount not a number") << "" << "" << "12.5x" << "02/03/2024"
                                             << "El importe «12.5x» de la operación del 02/03/2024 no es un número.\rCorríjalo en la cuenta antes de pedir el informe." << false;
        QTest::newRow("unreadable date") << "" << "" << "1,00" << "xx" << "Ha ocurrido un error en la conversión de fechas" << true;
    }
    void failures()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, debit);
        QFETCH(QString, date);
        QFETCH(QString, message);
        QFETCH(bool, warning);
        Account a;
        fill(a, {{date, debit, "", "Casa"}});
        const SingleAccountSource source(a, QStringLiteral("c.qzf"));
        ReportRequest q = march(0);
        q.period.otherPeriod = !start.isEmpty();
        q.period.startText = start;
        q.period.endText = end;
        const ReportResult r = buildReport(q, source, {&m_tree, nullptr, nullptr});
        QCOMPARE(r.error, message);
        QCOMPARE(r.warning, warning);
        // A failed build gives no rows at all and an account text without a name, but the title of
        // the detail is set already.
        QVERIFY(r.rows.isEmpty());
        QCOMPARE(r.accountText, QStringLiteral("Estado de la cuenta: "));
        QCOMPARE(r.detailTitle, QStringLiteral("Detalle de categorías"));
    }

    void customPeriodOfOneDay()
    {
        Account a;
        fill(a, {{"05/02/2024", "3,00", "", "Casa"}, {"06/02/2024", "4,00", "", "Casa"}});
        const SingleAccountSource source(a, QStringLiteral("c.qzf"));
        ReportRequest q = march(0);
        q.period.otherPeriod = true;
        q.period.startText = QStringLiteral("05/02/2024");
        // Written without zeros, it has to be read as the same day and shown as 05/02/2024. Both
        // ends belong to the period, so one day is a valid one, and the operation of the 6th is
        // left out.
        q.period.endText = QStringLiteral("5/2/2024");
        const ReportResult r = buildReport(q, source, {&m_tree, nullptr, nullptr});
        QCOMPARE(r.periodText, QStringLiteral("Periodo del 05/02/2024 al 05/02/2024"));
        QCOMPARE(r.rows.first().expenses, QStringLiteral("3,00 €"));
        // Ticked with one field empty: the month and year lists count.
        q.period.endText.clear();
        QCOMPARE(buildReport(q, source, {&m_tree, nullptr, nullptr}).periodText, QStringLiteral("Mes: Marzo 2024"));
    }

    // 0 is the whole year, 1 to 12 the months, 13 to 16 the quarters, and 17 and 18 the halves. An
    // index past these gives the whole year too. February ends on the 29th because 2024 is a leap
    // year.
    void listPeriods_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("all") << 0 << "01/01/2024" << "31/12/2024";
        QTest::newRow("february") << 2 << "01/02/2024" << "29/02/2024";
        QTest::newRow("Q2") << 14 << "01/04/2024" << "30/06/2024";
        QTest::newRow("Q4") << 16 << "01/10/2024" << "31/12/2024";
        QTest::newRow("H1") << 17 << "01/01/2024" << "30/06/2024";
        QTest::newRow("H2") << 18 << "01/07/2024" << "31/12/2024";
        QTest::newRow("out of range") << 40 << "01/01/2024" << "31/12/2024";
    }
    void listPeriods()
    {
        QFETCH(int, index);
        QFETCH(QString, start);
        QFETCH(QString, end);
        const Period p = listPeriod(index, 2024);
        QCOMPARE(Dates::format(p.start), start);
        QCOMPARE(Dates::format(p.end), end);
    }

    void modelDrawsTotalsApart()
    {
        ReportModel m;
        // Nothing but texts is given, so the model has to tell the totals and the transfers from a
        // category by their name.
        m.setRows({{"Casa", "1,00 €", "2,00 €"}, {"Subtotal", "1,00 €", "2,00 €"}, {"Traspasos", "0,00 €", "1,00 €"}});
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(m.data(m.index(0, 0)).toString(), QStringLiteral(" Casa "));
        QVERIFY(m.data(m.index(1, 2), Qt::FontRole).value<QFont>().bold());
        QVERIFY(m.data(m.index(2, 1), Qt::FontRole).value<QFont>().italic());
        // Ordinary rows give no font at all, which leaves the view's own in use.
        QVERIFY(!m.data(m.index(0, 1), Qt::FontRole).isValid());
        // Masked because the value may also hold a vertical alignment.
        QCOMPARE(m.data(m.index(0, 1), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
    }
};

// The model hands out QFont objects, which need a GUI application, so the variant without one
// won't do here.
QTEST_MAIN(TestReports)
#include "tst_reports.moc"
