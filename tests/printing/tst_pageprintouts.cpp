// The printouts of the lists, the budget, a report, a loan table and a note:
// positions, fonts and page breaks through the recording sink, page counts
// and texts through a PDF read back by poppler.

#include "model/CategoryTree.h"
#include "printing/ListPrintouts.h"
#include "tools/LoanSimulator.h"
#include "printing/NotePrintout.h"
#include "printing/PagePrintouts.h"
#include "printing/PdfOutput.h"
#include "printing/RecordingSink.h"
#include "PrintedWidths.h"
#include "TestSupport.h"

#include <QTest>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

using namespace printing;

namespace {

// Numbers the payees from 1 and puts the number in each field, so a test can name the row it
// expects, such as "Tercero 49" on page 2. With n = 0 the loop does not run and the list is empty,
// which is the "no payee" case of listFrame.
QList<Payee> payees(int n)
{
    QList<Payee> list;
    for (int i = 1; i <= n; ++i) {
        Payee p;
        p.Name = QStringLiteral("Tercero %1").arg(i);
        p.Phone = QStringLiteral("91 000 00 %1").arg(i);
        p.BankName = QStringLiteral("Banco %1").arg(i);
        p.Comment = QStringLiteral("Nota %1").arg(i);
        list << p;
    }
    return list;
}

// Builds n payment types whose kinds alternate. listFrame uses them to fill pages,
// typesOfNeitherKind to see what is printed for each kind.
QList<PaymentType> types(int n)
{
    QList<PaymentType> list;
    for (int i = 1; i <= n; ++i) {
        PaymentType t;
        t.Name = QStringLiteral("Tipo %1").arg(i);
        // Odd numbers get 1 and even numbers 0: "Tipo 1" is printed as "Ingreso" and "Tipo 2" as
        // "Gasto". Two rows are therefore enough to see both words.
        t.OperationType = quint8(i % 2);
        list << t;
    }
    return list;
}

// The dates and amounts are texts here, already in the form they are printed in. The amount
// carries the row number, so schedule 12 has "12,00" and can be told from the others by its last
// column alone.
QList<Schedule> schedules(int n)
{
    QList<Schedule> list;
    for (int i = 1; i <= n; ++i) {
        Schedule s;
        s.StartDate = QStringLiteral("01/01/2024");
        s.EndDate = QStringLiteral("31/12/2024");
        s.Type = QStringLiteral("Recibo");
        s.Payee = QStringLiteral("Tercero %1").arg(i);
        s.Amount = QStringLiteral("%1,00").arg(i);
        list << s;
    }
    return list;
}

// Picks the printout by name, so that one data-driven test can run over several classes through
// the Printout interface. A kind that is none of the three compared below gives the category list,
// and "categories" itself gets there that way, so a misspelt kind in a data table would test the
// categories.
std::unique_ptr<Printout> listPrintout(const QString &kind, int rows)
{
    if (kind == QLatin1String("payees"))
        return std::make_unique<PayeesPrintout>(payees(rows));
    if (kind == QLatin1String("types"))
        return std::make_unique<PaymentTypesPrintout>(types(rows));
    if (kind == QLatin1String("schedules"))
        return std::make_unique<SchedulesPrintout>(schedules(rows));
    QStringList lines;
    for (int i = 1; i <= rows; ++i)
        lines << (i % 3 == 1 ? QStringLiteral("Categoría %1").arg(i) : QStringLiteral("\tSub %1").arg(i));
    return std::make_unique<CategoryListPrintout>(lines);
}

// The loan table as the simulation page shows it.
std::unique_ptr<LoanTablePrintout> loanPrintout(const QString &amount, const QString &rate, const QString &years, int period)
{
    // Amount, rate and duration go in as typed text with a decimal comma, such as "12,5" or
    // "11,25". In the cases below period 3 makes twelve instalments a year and period 2 makes
    // four.
    LoanSimulator::Parameters p;
    p.date = QStringLiteral("01/01/2025");
    p.amount = amount;
    p.rate = rate;
    p.duration = years;
    p.insurance = QStringLiteral("0");
    p.period = period;
    const LoanSimulator::Table t = LoanSimulator::compute(p);
    QList<QStringList> rows;
    for (const LoanSimulator::Row &r : t.rows) {
        QStringList cells;
        // One row of the table becomes seven texts, the instalment's number among them. The order
        // of the columns must stay that of cellText, since the printout receives bare texts and
        // places them by position.
        for (int c = 0; c < 7; ++c)
            cells << LoanSimulator::Table::cellText(r, c);
        rows << cells;
    }
    // The totals are flattened row by row: three cells of the first row, then two of the second.
    // The rate is handed over separately and is printed on the second line of the summary.
    const QStringList totals = {t.totalsCell(0, 0), t.totalsCell(0, 1), t.totalsCell(0, 2), t.totalsCell(1, 0),
                                t.totalsCell(1, 1)};
    return std::make_unique<LoanTablePrintout>(rows, totals, rate);
}

// Starts from the regular font and changes the three flags, so the other properties keep their
// usual values. The tests compare whole PrintFont objects, which means an unexpected underline or
// colour fails as well as a wrong size.
PrintFont font(double points, bool bold, bool italic = false, bool underline = false)
{
    PrintFont f = PrintFont::regular(points);
    f.bold = bold;
    f.italic = italic;
    f.underline = underline;
    return f;
}

} // namespace

// Drives the printouts in two ways. recordPrintout gives positions, fonts and texts per page
// without a PDF; readPdf shows what really came out on paper, and those parts are skipped without
// the poppler tools. Qt Test runs the private slots in the order declared, and a slot ending in
// _data fills the table for the test of the same name, which then runs once per row.
class PagePrintoutsTest : public QObject
{
    Q_OBJECT
private slots:
    void listFrame_data();
    void listFrame();
    void listHeadings();
    void categoryLinesFromTheTree();
    void typesOfNeitherKind();
    void budgetLabelLines_data();
    void budgetLabelLines();
    void budgetPage();
    void budgetColumnsFitTheirTexts();
    void widthsComeFromTheFontFiles();
    void otherPrintoutsFitTheirTexts_data();
    void otherPrintoutsFitTheirTexts();
    void reportRows_data();
    void reportRows();
    void reportLaterPages();
    void loanTable_data();
    void loanTable();
    void loanTableAsPdf();
    void listsAsPdf();
    void note();
    void longNote_data();
    void longNote();
    void oddFieldsStayOnTheirLine_data();
    void oddFieldsStayOnTheirLine();
};

// A page holds 48 rows, so the cases sit on the borders: 48 fits one page, 49 needs two, 97 = 48 +
// 48 + 1 needs three, 96 exactly two. An empty list still gives one page. Payees and categories
// add "(sigue)" to later titles, types and schedules repeat the title unchanged, and those two
// start their rows at 48 because column headings take y 38.
void PagePrintoutsTest::listFrame_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("lastTitle");
    // The values streamed into a row must have the column's exact type, hence 30.0 and not 30 for
    // a double; Qt Test aborts on a mismatch.
    QTest::addColumn<double>("ruleY");
    QTest::addColumn<double>("firstRowY");
    QTest::newRow("no payee") << "payees" << 0 << 1 << "Impresión de terceros" << "Impresión de terceros" << 30.0 << 38.0;
    QTest::newRow("48 payees") << "payees" << 48 << 1 << "Impresión de terceros" << "Impresión de terceros" << 30.0 << 38.0;
    QTest::newRow("49 payees") << "payees" << 49 << 2 << "Impresión de terceros" << "Impresión de terceros (sigue)" << 30.0 << 38.0;
    QTest::newRow("97 categories") << "categories" << 97 << 3 << "Impresión de categorías"
                                   << "Impresión de categorías (sigue)" << 28.0 << 38.0;
    QTest::newRow("49 types") << "types" << 49 << 2 << "Impresión de tipos" << "Impresión de tipos" << 28.0 << 48.0;
    QTest::newRow("no schedule") << "schedules" << 0 << 1 << "Impresión de vencimientos" << "Impresión de vencimientos"
                                 << 28.0 << 48.0;
    QTest::newRow("96 schedules") << "schedules" << 96 << 2 << "Impresión de vencimientos" << "Impresión de vencimientos"
                                  << 28.0 << 48.0;
}

// Checks the parts the lists share: title, page number, double rule and the spacing of the rows.
// pageCount is asked of the printout and then of the sink, because the count announced before
// printing must equal the pages really produced.
void PagePrintoutsTest::listFrame()
{
    QFETCH(QString, kind);
    QFETCH(int, rows);
    QFETCH(int, pages);
    QFETCH(QString, title);
    QFETCH(QString, lastTitle);
    QFETCH(double, ruleY);
    QFETCH(double, firstRowY);
    const std::unique_ptr<Printout> printout = listPrintout(kind, rows);
    QCOMPARE(printout->jobTitle(), title);
    QCOMPARE(printout->orientation(), QPageLayout::Portrait);
    QCOMPARE(printout->pageCount(), pages);
    const RecordingSink sink = recordPrintout(*printout);
    QCOMPARE(sink.pageCount(), pages);
    for (int page = 0; page < pages; ++page) {
        // Pages are counted from 0 in the sink and from 1 on paper, hence page + 1 in the text and
        // page in the lookup.
        const PrintedItem *number = sink.findText(QStringLiteral("Página N° %1").arg(page + 1), page);
        // QVERIFY leaves the test function when it fails, so it must stand before the pointer is
        // used; findText gives null for a text that is not on the page.
        QVERIFY(number);
        QCOMPARE(QPointF(number->x, number->y), QPointF(5, 7));
        QCOMPARE(number->font, PrintFont::italics(8));
        const PrintedItem *heading = sink.findText(page == 0 ? title : lastTitle, page);
        QVERIFY2(heading, qPrintable(QStringLiteral("page %1").arg(page + 1)));
        QCOMPARE(QPointF(heading->x, heading->y), QPointF(80, 21));
        QCOMPARE(heading->font, PrintFont::bolded(12));
        const QList<PrintedItem> lines = sink.itemsOn(page, PrintedItem::Line);
        // The list is indexed below, so its size is checked first. It is a lower bound because
        // types and schedules draw a third line under their headings.
        QVERIFY(lines.size() >= 2);
        QCOMPARE(lines[0].y, ruleY);
        QCOMPARE(lines[1].y, ruleY + 1);
        // The pen width is in tenths of a millimetre: 2 is a line of 0.2 mm.
        QCOMPARE(lines[0].pen.tenthMm, 2);
    }
    // Every row printed once, 48 to a page, 5 mm apart.
    int printedRows = 0;
    for (int page = 0; page < pages; ++page) {
        QList<double> ys;
        // Rows are recognised by their 9 point font; the page number has 8 points, the headings 10
        // and the title 12. The cells of a row share one y and follow each other, so comparing
        // with the last y stored counts a payee's four texts as one row.
        for (const PrintedItem &i : sink.itemsOn(page, PrintedItem::Text))
            if (i.font.points == 9 && (ys.isEmpty() || ys.last() != i.y))
                ys << i.y;
        QVERIFY(ys.size() <= ListPrintout::RowsPerPage);
        // On an empty page first() and last() would have nothing to return. With 48 payees the
        // last row must lie at 38 + 47 * 5 = 273.
        if (!ys.isEmpty()) {
            QCOMPARE(ys.first(), firstRowY);
            QCOMPARE(ys.last(), firstRowY + (ys.size() - 1) * 5.0);
        }
        printedRows += int(ys.size());
    }
    QCOMPARE(printedRows, rows);
}

// Covers what differs between the lists: which headings they have, where the rule under them runs
// and where the cells of a row start.
void PagePrintoutsTest::listHeadings()
{
    // The array is read by const reference below because the struct owns its printout through a
    // unique_ptr and cannot be copied.
    const struct
    {
        std::unique_ptr<Printout> printout;
        QList<std::pair<double, QString>> headings;
        double x1, x2;
    } cases[] = {
        {listPrintout(QStringLiteral("types"), 1),
         {{10, QStringLiteral("Tipo")}, {70, QStringLiteral("Descripción")}, {165, QStringLiteral("Tipo de operación")}},
         10, 195},
        {listPrintout(QStringLiteral("schedules"), 1),
         {{10, QStringLiteral("Fecha inicio")}, {35, QStringLiteral("Fecha fin")}, {60, QStringLiteral("Tipo")},
          {110, QStringLiteral("Tercero")}, {180, QStringLiteral("Importe")}},
         10, 195},
    };
    for (const auto &c : cases) {
        const RecordingSink sink = recordPrintout(*c.printout);
        for (const auto &[x, text] : c.headings) {
            const PrintedItem *h = sink.findText(text, 0);
            QVERIFY2(h, qPrintable(text));
            QCOMPARE(QPointF(h->x, h->y), QPointF(x, 38));
            QCOMPARE(h->font, PrintFont::bolded(10));
        }
        const QList<PrintedItem> lines = sink.itemsOn(0, PrintedItem::Line);
        // Two lines belong to the double rule under the title, the third is the one under the
        // headings; the index 2 below relies on that order.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(QLineF(lines[2].x, lines[2].y, lines[2].x2, lines[2].y2), QLineF(c.x1, 44, c.x2, 44));
    }
    // The payees have no headings and one line: name, phone, bank, comment.
    const RecordingSink payeeSink = recordPrintout(*listPrintout(QStringLiteral("payees"), 1));
    QCOMPARE(payeeSink.itemsOn(0, PrintedItem::Line).size(), 2);
    const QList<std::pair<QString, double>> payeeCells = {{QStringLiteral("Tercero 1"), 20},
                                                          {QStringLiteral("91 000 00 1"), 75},
                                                          {QStringLiteral("Banco 1"), 110},
                                                          {QStringLiteral("Nota 1"), 150}};
    for (const auto &[text, x] : payeeCells) {
        const PrintedItem *i = payeeSink.findText(text, 0);
        QVERIFY2(i, qPrintable(text));
        QCOMPARE(QPointF(i->x, i->y), QPointF(x, 38));
        QCOMPARE(i->font, PrintFont::regular(9));
    }
    // A schedule's amount ends at x 192.
    const RecordingSink scheduleSink = recordPrintout(*listPrintout(QStringLiteral("schedules"), 1));
    const PrintedItem *amount = scheduleSink.findText(QStringLiteral("1,00"), 0);
    QVERIFY(amount);
    // For a right-aligned text x is the right edge, so amounts of different lengths line up at
    // 192.
    QCOMPARE(amount->x, 192.0);
    QCOMPARE(amount->align, TextAlign::Right);
}

// Follows a category tree through both steps: treeLines flattens it, and the printout turns the
// lines into indented rows. The order is that of the tree, with the subcategories directly after
// their category.
void PagePrintoutsTest::categoryLinesFromTheTree()
{
    CategoryTree tree;
    tree.addCategory(QStringLiteral("Casa"), {QStringLiteral("Luz"), QStringLiteral("Agua")});
    tree.addCategory(QStringLiteral("Ocio"));
    const QStringList lines = CategoryListPrintout::treeLines(tree);
    QCOMPARE(lines, (QStringList{QStringLiteral("Casa"), QStringLiteral("\tLuz"), QStringLiteral("\tAgua"),
                                 QStringLiteral("Ocio")}));
    const RecordingSink sink = recordPrintout(CategoryListPrintout(lines));
    // The leading tab decides the look of a row: without it the text is bold and underlined at x
    // 20, with it regular at x 30. The y grows by 5 across both kinds, with no extra gap before a
    // new category.
    const struct
    {
        const char *text;
        double x, y;
        PrintFont font;
    } expected[] = {{"Casa", 20, 38, font(9, true, false, true)},
                    {"Luz", 30, 43, font(9, false)},
                    {"Agua", 30, 48, font(9, false)},
                    {"Ocio", 20, 53, font(9, true, false, true)}};
    for (const auto &e : expected) {
        const PrintedItem *i = sink.findText(QString::fromUtf8(e.text), 0);
        QVERIFY2(i, e.text);
        QCOMPARE(QPointF(i->x, i->y), QPointF(e.x, e.y));
        QCOMPARE(i->font, e.font);
    }
    // The tab is a marker and must be gone from the printed text, or it would reach the paper
    // beside the indent.
    QVERIFY(!sink.textsOn(0).contains(QStringLiteral("\tLuz")));
}

// A value other than 0 or 1 in OperationType leaves the last column blank while the row itself is
// still printed.
void PagePrintoutsTest::typesOfNeitherKind()
{
    QList<PaymentType> list = types(2); // "Tipo 1" credit, "Tipo 2" debit
    PaymentType odd;
    odd.Name = QStringLiteral("Raro");
    odd.OperationType = 7;
    list << odd;
    const RecordingSink sink = recordPrintout(PaymentTypesPrintout(list));
    QStringList lastColumn;
    // Selects the last column by its x of 170; the heading above it starts at 165 and is not
    // caught. Joining text and y shows in one comparison which row a word belongs to.
    for (const PrintedItem &i : sink.itemsOn(0, PrintedItem::Text))
        if (i.x == 170)
            lastColumn << QStringLiteral("%1@%2").arg(i.text).arg(i.y);
    // The third row would be at y 58. No entry for it may appear, not even "@58", which an empty
    // text drawn there would give.
    QCOMPARE(lastColumn, (QStringList{QStringLiteral("Ingreso@48"), QStringLiteral("Gasto@53")}));
    QVERIFY(sink.findText(QStringLiteral("Raro"), 0));
}

// A label is cut at its first two carriage returns and fills three lines. The last part goes into
// the third line, so a short label leaves its gap above: "A\rB" gives "A", "", "B". A third
// carriage return is not a cut and stays inside the last part.
void PagePrintoutsTest::budgetLabelLines_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("none") << "Estado" << QStringList{"", "", "Estado"};
    QTest::newRow("one") << "A\rB" << QStringList{"A", "", "B"};
    QTest::newRow("two") << "A\rB\rC" << QStringList{"A", "B", "C"};
    QTest::newRow("three") << "A\rB\rC\rD" << QStringList{"A", "B", "C\rD"};
    QTest::newRow("empty") << "" << QStringList{"", "", ""};
    QTest::newRow("leading") << "\rB" << QStringList{"", "", "B"};
}

void PagePrintoutsTest::budgetLabelLines()
{
    QFETCH(QString, label);
    QFETCH(QStringList, lines);
    // The result is a fixed array of three, turned into a list so that a failing comparison can
    // show the texts.
    const std::array<QString, 3> got = BudgetPrintout::labelLines(label);
    QCOMPARE((QStringList{got[0], got[1], got[2]}), lines);
}

// Uses 41 rows, one more than the 40 that fit, to see the frame on both pages as well as the font
// of the special rows.
void PagePrintoutsTest::budgetPage()
{
    QList<QStringList> rows;
    // "INGRESOS " with a trailing space is the section's title and bold; "INGRESOS" without it
    // stands for a category that happens to have the same name and is printed regular. The space
    // in these texts is thus part of the test and must not be trimmed.
    rows << QStringList{"INGRESOS ", "", "", "", ""} << QStringList{"Salario", "", "1.000,00", "900,00", "100,00"}
         << QStringList{"INGRESOS", "", "", "", ""} << QStringList{"TOTAL INGRESOS ", "", "1.000,00", "900,00", "100,00"}
         << QStringList{"GASTOS ", "", "", "", ""} << QStringList{"TOTAL GASTOS ", "", "", "", ""}
         << QStringList{"SALDO ", "", "", "", "100,00"};
    // Seven rows exist already, so the filling starts with "Fila 8" and ends with "Fila 41": the
    // number in the text is the row's place in the whole table.
    for (int i = rows.size(); i < 41; ++i)
        rows << QStringList{QStringLiteral("Fila %1").arg(i + 1), "Sub", "1,00", "2,00", "-1,00"};
    const BudgetPrintout printout(QStringLiteral("A\rB"), rows);
    QCOMPARE(printout.jobTitle(), QStringLiteral("Impresión del Presupuesto"));
    const RecordingSink sink = recordPrintout(printout);
    QCOMPARE(sink.pageCount(), 2);
    for (int page = 0; page < 2; ++page) {
        const PrintedItem *a = sink.findText(QStringLiteral("A"), page);
        const PrintedItem *b = sink.findText(QStringLiteral("B"), page);
        QVERIFY(a && b);
        QCOMPARE(QPointF(a->x, a->y), QPointF(10, 32));
        QCOMPARE(QPointF(b->x, b->y), QPointF(10, 42));
        QCOMPARE(a->font, PrintFont::bolded(10));
        // The label "A\rB" has a blank middle line, whose place is y 37. Nothing may be recorded
        // there, not even an empty text, and "B" must still be at 42 and not move up.
        for (const PrintedItem &i : sink.itemsOn(page, PrintedItem::Text))
            QVERIFY2(i.y != 37, qPrintable(i.text));
        const PrintedItem *title = sink.findText(QStringLiteral("Impresión del Presupuesto"), page);
        QVERIFY(title);
        QCOMPARE(QPointF(title->x, title->y), QPointF(80, 20));
        QVERIFY(sink.findText(QStringLiteral("Página N° %1").arg(page + 1), page));
        // The amounts' headings end where their amounts end.
        for (const auto &[text, x] : {std::pair{"Real", 122.0}, std::pair{"Presupuestado", 161.0},
                                      std::pair{"Diferencia", 193.0}}) {
            const PrintedItem *heading = sink.findText(QString::fromUtf8(text), page);
            QVERIFY(heading);
            QCOMPARE(QPointF(heading->x, heading->y), QPointF(x, 50));
            QCOMPARE(heading->align, TextAlign::Right);
        }
    }
    // The first row is at y 58 and the next ones follow 5 mm apart, bold or not. The expected
    // texts keep their trailing spaces, since the lookup has to tell "INGRESOS " from "INGRESOS".
    const struct
    {
        const char *text;
        bool bold;
        double y;
    } expected[] = {{"INGRESOS ", true, 58}, {"Salario", false, 63}, {"INGRESOS", false, 68},
                    {"TOTAL INGRESOS ", true, 73}, {"GASTOS ", true, 78}, {"TOTAL GASTOS ", true, 83},
                    {"SALDO ", true, 88}};
    for (const auto &e : expected) {
        const PrintedItem *i = sink.findText(QString::fromUtf8(e.text), 0);
        QVERIFY2(i, e.text);
        QCOMPARE(i->font.bold, e.bold);
        QCOMPARE(QPointF(i->x, i->y), QPointF(10, e.y));
    }
    // Two rows hold this amount, which does no harm: what is checked is the column's right edge
    // and alignment, the same for both.
    const PrintedItem *real = sink.findText(QStringLiteral("1.000,00"), 0);
    QVERIFY(real);
    QCOMPARE(real->x, 122.0);
    QCOMPARE(real->align, TextAlign::Right);
    // The 41st row opens page 2 at the first row's place.
    const PrintedItem *last = sink.findText(QStringLiteral("Fila 41"), 1);
    QVERIFY(last);
    QCOMPARE(last->y, 58.0);
}

// Checks the column positions against real text widths, which the exact coordinates in budgetPage
// cannot show.
void PagePrintoutsTest::budgetColumnsFitTheirTexts()
{
    // Wide headings and amounts: measured with Arial's metrics, no two texts
    // of a line run together and everything stays inside the 195 mm rule.
    if (!printed::metricsAvailable())
        QFAIL("the Liberation Sans font files are missing: scripts/deps.sh installs fonts-liberation");
    // The total row is bold and so the wider one for the same characters; the other row has long
    // names in the two left columns, next to the amounts that grow leftwards from their right
    // edge.
    QList<QStringList> rows;
    rows << QStringList{"TOTAL INGRESOS ", "", "-99.999.999,99", "-99.999.999,99", "-99.999.999,99"}
         << QStringList{"Alimentación", "Supermercado", "1.234.567,89", "1.234.567,89", "-1.234.567,89"};
    const RecordingSink sink = recordPrintout(BudgetPrintout(QStringLiteral("Presupuesto 2024"), rows));
    QCOMPARE(sink.pageCount(), 1);
    QStringList all;
    for (const PrintedItem &item : sink.itemsOn(0, PrintedItem::Text))
        all << item.text;
    // Comparing the complete list in printing order proves that the measured page holds what was
    // meant to be measured. The empty subcategory of the total row is recorded as "", whereas the
    // two blank lines of the label are not recorded.
    QCOMPARE(all, (QStringList{"Página N° 1", "Impresión del Presupuesto", "Presupuesto 2024", "Categorías",
                               "Subcategorías", "Real", "Presupuestado", "Diferencia", "TOTAL INGRESOS ", "",
                               "-99.999.999,99", "-99.999.999,99", "-99.999.999,99", "Alimentación", "Supermercado",
                               "1.234.567,89", "1.234.567,89", "-1.234.567,89"}));
    // crowdedTexts returns a message per problem, so an empty list is the pass and a failure names
    // the texts concerned.
    QCOMPARE(printed::crowdedTexts(sink, 0), QStringList());
    for (const PrintedItem &item : sink.itemsOn(0, PrintedItem::Text))
        QVERIFY2(printed::spanOf(item).right <= 195.0, qPrintable(item.text));
}

// Tests the measuring helpers themselves, since the tests on crowded texts are worth no more than
// these widths.
void PagePrintoutsTest::widthsComeFromTheFontFiles()
{
    // Liberation Sans draws "H" 1479/2048 of the size wide, as Arial: 18.34 mm
    // at 72 points.
    if (!printed::metricsAvailable())
        QFAIL("the Liberation Sans font files are missing: scripts/deps.sh installs fonts-liberation");
    // 1479 / 2048 * 72 points are 51.996 points, and at 25.4 / 72 mm to the point that is 18.343
    // mm.
    QVERIFY(qAbs(printed::widthMm(QStringLiteral("H"), PrintFont::regular(72)) - 18.343) < 0.01);
    // Two letters at half the size must give the same width. This checks that widths add up, that
    // they scale with the size, and that the bold file is read too.
    QVERIFY(qAbs(printed::widthMm(QStringLiteral("HH"), PrintFont::bolded(36)) - 18.343) < 0.01);
    // A font file that does not load measures nothing, and every text in its
    // font is reported, never taken for a page without crowded texts.
    const QString missing = QStringLiteral("/no-such-folder");
    QVERIFY(std::isnan(printed::widthMm(QStringLiteral("H"), PrintFont::regular(72), missing)));
    const RecordingSink sink = recordPrintout(*listPrintout(QStringLiteral("categories"), 1));
    // One category gives three texts: the page number in italics, the title and the category in
    // bold. Each message names the file for its own style, which shows that the style chooses the
    // file.
    QCOMPARE(printed::crowdedTexts(sink, 0, 1.0, missing),
             (QStringList{"font file /no-such-folder/LiberationSans-Italic.ttf did not load: Página N° 1",
                          "font file /no-such-folder/LiberationSans-Bold.ttf did not load: Impresión de categorías",
                          "font file /no-such-folder/LiberationSans-Bold.ttf did not load: Categoría 1"}));
    const PrintedItem *heading = sink.findText(QStringLiteral("Impresión de categorías"), 0);
    QVERIFY(heading);
    const printed::Span span = printed::spanOf(*heading, missing);
    // The negation is deliberate: a comparison with NaN is false, so right > 195.0 would be false
    // as well. It also shows that the check right <= 195.0 in budgetColumnsFitTheirTexts fails,
    // and does not pass, when a font could not be measured.
    QVERIFY(!(span.right <= 195.0));
}

// The text counts follow from 12 rows plus the frame. Payees: 12 * 4 cells, title and page number
// make 50. Types: 12 * 3, three headings and those two make 41. Schedules: 12 * 5, five headings
// and those two make 67. The report has 2 * 3 cells and nine header texts, with no page number. A
// change to a column or heading changes these numbers.
void PagePrintoutsTest::otherPrintoutsFitTheirTexts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("texts");           // printed texts on all pages
    QTest::addColumn<QStringList>("printed"); // some of them
    QTest::newRow("payees") << "payees" << 1 << 50
                            << QStringList{"Impresión de terceros", "Tercero 12", "91 000 00 12", "Banco 12", "Nota 12"};
    // Looking for the texts of the last rows shows that the list was printed to its end: 10 is the
    // last category and 12 the last subcategory.
    QTest::newRow("categories") << "categories" << 1 << 14
                                << QStringList{"Impresión de categorías", "Categoría 10", "Sub 12"};
    QTest::newRow("types") << "types" << 1 << 41
                           << QStringList{"Impresión de tipos", "Tipo de operación", "Tipo 12", "Gasto", "Ingreso"};
    QTest::newRow("schedules") << "schedules" << 1 << 67
                               << QStringList{"Impresión de vencimientos", "Tercero 12", "12,00", "31/12/2024"};
    QTest::newRow("report") << "report" << 1 << 15
                            << QStringList{"Estado de la cuenta: Casa", "Alimentación y supermercados", "1.234.567,89",
                                           "-1.234.567,89", "TOTAL"};
    // 30 years of 12 instalments are 360 rows, 45 to a page, so 8 pages. The first month's
    // interest is 9000000 * 0.125 / 12 = 93750,00; an instalment of 96053,20 pays back 2303,20 and
    // leaves 8997696,80. 360 * 96053,20 is the 34.579.152,00 of the total. The cells take 360 * 7
    // = 2520 of the texts, the other 78 are the frames and the summary.
    QTest::newRow("loan") << "loan" << 8 << 2598
                          << QStringList{"TABLA DE AMORTIZACIÓN", "8997696,80", "96053,20", "01/12/2054",
                                         " Vencimientos : 34.579.152,00", " Amortización : 9.000.000,00",
                                         " Coste total : 25.579.152,00", "Tasa (%) : 12,5"};
}

void PagePrintoutsTest::otherPrintoutsFitTheirTexts()
{
    // The lists with their rows, the report with large totals, a large loan:
    // measured with Arial's metrics, no two texts of a line run together.
    QFETCH(QString, kind);
    QFETCH(int, pages);
    QFETCH(int, texts);
    // This variable has the name of the namespace used below. printed::metricsAvailable() still
    // finds the namespace, because a name before :: is not looked up among variables, while plain
    // printed is the list.
    QFETCH(QStringList, printed);
    if (!printed::metricsAvailable())
        QFAIL("the Liberation Sans font files are missing: scripts/deps.sh installs fonts-liberation");
    std::unique_ptr<Printout> printout;
    // The report and the loan table need data of their own, so they are built here; the four lists
    // come from listPrintout.
    if (kind == QLatin1String("report")) {
        const ReportPrintout::Header header{QStringLiteral("Estado de la cuenta: Casa"),
                                            QStringLiteral("Año de: 2024"), QStringLiteral("1.234.567,89"),
                                            QStringLiteral("-1.234.567,89"), QStringLiteral("Detalle de categorías")};
        printout = std::make_unique<ReportPrintout>(
            QStringLiteral("Casa.qzf"), header,
            QList<QStringList>{{QStringLiteral("Alimentación y supermercados"), QStringLiteral("1.234.567,89"),
                                QStringLiteral("-1.234.567,89")},
                               {QStringLiteral("TOTAL"), QStringLiteral("1.234.567,89"), QStringLiteral("-1.234.567,89")}});
    } else if (kind == QLatin1String("loan")) {
        printout = loanPrintout(QStringLiteral("9000000"), QStringLiteral("12,5"), QStringLiteral("30"), 3);
    } else {
        printout = listPrintout(kind, 12);
    }
    const RecordingSink sink = recordPrintout(*printout);
    // What is measured is really there: an empty printout is no pass.
    QCOMPARE(sink.pageCount(), pages);
    QStringList all;
    for (int page = 0; page < sink.pageCount(); ++page)
        for (const PrintedItem &item : sink.itemsOn(page, PrintedItem::Text))
            all << item.text;
    QCOMPARE(all.size(), texts);
    for (const QString &text : printed)
        QVERIFY2(all.contains(text), qPrintable(text));
    // Texts are compared within one page, since the same coordinates come back on the next.
    for (int page = 0; page < sink.pageCount(); ++page)
        QCOMPARE(printed::crowdedTexts(sink, page), QStringList());
}

// The names are matched whole and with their case: "TOTAL" and "Subtotal" are bold, "Total" is
// not, and "traspasos" with a small letter is an ordinary name.
void PagePrintoutsTest::reportRows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::newRow("Traspasos") << "Traspasos" << false << true;
    QTest::newRow("TOTAL") << "TOTAL" << true << false;
    QTest::newRow("Subtotal") << "Subtotal" << true << false;
    QTest::newRow("Total") << "Total" << false << false;
    QTest::newRow("traspasos") << "traspasos" << false << false;
    QTest::newRow("Casa") << "Casa" << false << false;
}

// Prints a report of one row with an empty header, so the row's place does not depend on header
// texts: it is at y 85 all the same.
void PagePrintoutsTest::reportRows()
{
    QFETCH(QString, name);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    const ReportPrintout printout(QStringLiteral("cuenta.qzf"), {}, {{name, QStringLiteral("10,00"), QStringLiteral("5,00")}});
    const RecordingSink sink = recordPrintout(printout);
    // The header has its own "Total ingresos" and "Total gastos", so for the row named "Total" the
    // lookup has to match the complete text to arrive at y 85.
    const PrintedItem *i = sink.findText(name, 0);
    QVERIFY(i);
    QCOMPARE(QPointF(i->x, i->y), QPointF(25, 85));
    QCOMPARE(i->font, font(10, bold, italic));
    const PrintedItem *expenses = sink.findText(QStringLiteral("5,00"), 0);
    QVERIFY(expenses);
    QCOMPARE(QPointF(expenses->x, expenses->y), QPointF(130, 85));
    QCOMPARE(expenses->align, TextAlign::Right);
}

// The 59 rows make pages of 29, 29 and 1. The first page carries the header and starts its rows at
// 85, the later ones start at 20 but take no more rows for it.
void PagePrintoutsTest::reportLaterPages()
{
    QList<QStringList> rows;
    // The incomes run from 1 to 59 and add up to 59 * 60 / 2 = 1770, the total given in the
    // header. The expenses are left empty.
    for (int i = 1; i <= 59; ++i)
        rows << QStringList{QStringLiteral("Grupo %1").arg(i), QStringLiteral("%1,00").arg(i), QString()};
    const ReportPrintout::Header header{QStringLiteral("Estado de la cuenta: Casa"), QStringLiteral("Mes de: Marzo 2024"),
                                        QStringLiteral("1.770,00"), QStringLiteral("0,00"),
                                        QStringLiteral("Detalle de categorías")};
    const ReportPrintout printout(QStringLiteral("Casa.qzf"), header, rows);
    QCOMPARE(printout.jobTitle(), QStringLiteral("Impresión :Casa.qzf"));
    const RecordingSink sink = recordPrintout(printout);
    QCOMPARE(sink.pageCount(), 3);
    // The left-aligned texts are given by their left edge, the right-aligned ones by their right
    // edge: "Gastos" and the income total share the edge at 130.
    const struct
    {
        QString text;
        double x, y;
        PrintFont font;
        TextAlign align;
    } header1[] = {{header.account, 20, 18, PrintFont::bolded(11), TextAlign::Left},
                   {header.period, 20, 25, PrintFont::bolded(11), TextAlign::Left},
                   {QStringLiteral("Total ingresos"), 20, 45, PrintFont::bolded(10), TextAlign::Left},
                   {header.income, 130, 45, PrintFont::bolded(10), TextAlign::Right},
                   {QStringLiteral("Total gastos"), 20, 50, PrintFont::bolded(10), TextAlign::Left},
                   {header.detail, 20, 65, PrintFont::bolded(10), TextAlign::Left},
                   {QStringLiteral("Ingresos"), 95, 75, PrintFont::bolded(10), TextAlign::Right},
                   {QStringLiteral("Gastos"), 130, 75, PrintFont::bolded(10), TextAlign::Right}};
    for (const auto &h : header1) {
        const PrintedItem *i = sink.findText(h.text, 0);
        QVERIFY2(i, qPrintable(h.text));
        QCOMPARE(QPointF(i->x, i->y), QPointF(h.x, h.y));
        QCOMPARE(i->font, h.font);
        QCOMPARE(i->align, h.align);
    }
    QCOMPARE(sink.itemsOn(0, PrintedItem::Line).size(), 3);
    const PrintedItem *row29 = sink.findText(QStringLiteral("Grupo 29"), 0);
    QVERIFY(row29);
    // Row 29 is 28 steps of 6 mm below the first, at y 253, and is the last one on this page.
    QCOMPARE(row29->y, 85.0 + 28 * 6);
    // Later pages: rows from y 20, 29 to a page, no header and no page number.
    for (int page = 1; page < 3; ++page) {
        QCOMPARE(sink.itemsOn(page, PrintedItem::Line).size(), 0);
        // Whatever is on a later page must be a group's name, an amount or the empty expenses
        // cell; a heading or page number would fit none of the three.
        for (const QString &t : sink.textsOn(page))
            QVERIFY2(t.startsWith(QLatin1String("Grupo")) || t.endsWith(QLatin1String(",00")) || t.isEmpty(), qPrintable(t));
    }
    const PrintedItem *row30 = sink.findText(QStringLiteral("Grupo 30"), 1);
    QVERIFY(row30);
    QCOMPARE(row30->y, 20.0);
    const PrintedItem *row59 = sink.findText(QStringLiteral("Grupo 59"), 2);
    QVERIFY(row59);
    QCOMPARE(row59->y, 20.0);
}

// The cases are a table of full pages and the two sides of a page border. 15 * 12 = 180 rows fill
// four pages of 45; 11,25 * 4 = 45 rows fill one page, and the summary must still go on it; 11,5 *
// 4 = 46 rows carry one over. An empty cost means that the amount is not compared. For the first
// case 180 instalments of 843,86 make 151894,80, which is 51894,80 over the loan.
void PagePrintoutsTest::loanTable_data()
{
    QTest::addColumn<QString>("years");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("cost");
    QTest::newRow("15 years monthly") << "15" << 3 << 180 << 4 << " Coste total : 51.894,80";
    QTest::newRow("45 quarters") << "11,25" << 2 << 45 << 1 << QString();
    QTest::newRow("46 quarters") << "11,5" << 2 << 46 << 2 << QString();
}

// Goes through the table in three steps: the frame of each page, the places of the first and last
// instalment on it, and the summary below the last row. The expected places are worked out from
// the number of rows.
void PagePrintoutsTest::loanTable()
{
    QFETCH(QString, years);
    QFETCH(int, period);
    QFETCH(int, rows);
    QFETCH(int, pages);
    QFETCH(QString, cost);
    const std::unique_ptr<LoanTablePrintout> printout = loanPrintout(QStringLiteral("100000"), QStringLiteral("6"), years, period);
    QCOMPARE(printout->jobTitle(), QStringLiteral("Impresión de la tabla de amortización"));
    QCOMPARE(printout->pageCount(), pages);
    const RecordingSink sink = recordPrintout(*printout);
    QCOMPARE(sink.pageCount(), pages);
    const int lastPage = pages - 1;
    for (int page = 0; page < pages; ++page) {
        QVERIFY(sink.findText(QStringLiteral("Página N° %1").arg(page + 1), page));
        const QList<PrintedItem> boxes = sink.itemsOn(page, PrintedItem::RoundedRect);
        // Checked before boxes[0] is read; it also fixes one frame per page.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(QRectF(QPointF(boxes[0].x, boxes[0].y), QPointF(boxes[0].x2, boxes[0].y2)),
                 QRectF(QPointF(15, 17), QPointF(195, 30)));
        QCOMPARE(boxes[0].pen.tenthMm, 4);
        const PrintedItem *title = sink.findText(QStringLiteral("TABLA DE AMORTIZACIÓN"), page);
        QVERIFY(title);
        QCOMPARE(QPointF(title->x, title->y), QPointF(75, 20));
        const PrintedItem *heading = sink.findText(QStringLiteral("Capital debido"), page);
        QVERIFY(heading);
        QCOMPARE(QPointF(heading->x, heading->y), QPointF(165, 40));
        // The column headings are in 10 points on the first page and in 9 on the later ones, at
        // the same place.
        QCOMPARE(heading->font, PrintFont::bolded(page == 0 ? 10 : 9));
    }
    // The instalments: 45 to a page, from y 48, 5 mm apart, the number at x 5.
    int numbered = 0;
    for (int page = 0; page < pages; ++page) {
        // The last page holds what is left: with 46 rows, page 1 has min(45, 46 - 45) = 1. The
        // numbering runs on over the pages, so that row is found as "46" at y 48.
        const int onPage = qMin(LoanTablePrintout::RowsPerPage, rows - page * LoanTablePrintout::RowsPerPage);
        const PrintedItem *first = sink.findText(QString::number(page * 45 + 1), page);
        QVERIFY(first);
        QCOMPARE(QPointF(first->x, first->y), QPointF(5, 48));
        const PrintedItem *last = sink.findText(QString::number(page * 45 + onPage), page);
        QVERIFY(last);
        QCOMPARE(last->y, 48.0 + (onPage - 1) * 5);
        numbered += onPage;
    }
    QCOMPARE(numbered, rows);
    // The summary follows the last row on the last page, and only there.
    const int onLast = rows - lastPage * LoanTablePrintout::RowsPerPage;
    // The place where the next row would have been. For 46 rows it is 48 + 1 * 5 = 53, for a full
    // page 48 + 45 * 5 = 273. The summary's first line goes there, its second 5 mm lower, and the
    // rule 1 mm above.
    const double below = 48.0 + onLast * 5;
    const PrintedItem *rate = sink.findText(QStringLiteral("Tasa (%) : 6"), lastPage);
    QVERIFY(rate);
    QCOMPARE(QPointF(rate->x, rate->y), QPointF(55, below + 5));
    QCOMPARE(rate->font, PrintFont::bolded(9));
    const QList<PrintedItem> lines = sink.itemsOn(lastPage, PrintedItem::Line);
    // The second line on the page is the rule above the summary; the index used next depends on
    // this count and on the order of drawing.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(QLineF(lines[1].x, lines[1].y, lines[1].x2, lines[1].y2), QLineF(5, below - 1, 205, below - 1));
    QCOMPARE(lines[1].pen.tenthMm, 3);
    // Without this flag the loop would pass on a page with no such total, since its comparisons
    // run only for a text that matches.
    bool sawVencimientos = false;
    for (const PrintedItem &i : sink.itemsOn(lastPage, PrintedItem::Text)) {
        if (i.text.startsWith(QLatin1String(" Vencimientos : "))) {
            sawVencimientos = true;
            QCOMPARE(QPointF(i.x, i.y), QPointF(5, below));
        }
        if (i.text.startsWith(QLatin1String(" Coste total : "))) {
            QCOMPARE(QPointF(i.x, i.y), QPointF(5, below + 5));
            if (!cost.isEmpty())
                QCOMPARE(i.text, cost);
        }
    }
    QVERIFY(sawVencimientos);
    // For a table of one page this loop has nothing to do; with 180 rows it looks at the three
    // pages before the last.
    for (int page = 0; page < lastPage; ++page)
        QVERIFY(!sink.findText(QStringLiteral("Tasa (%) : 6"), page));
}

// The same loan as the first case of loanTable, read back from a real PDF. This covers what the
// sink cannot: the file's own page count and title, and accented letters that survive the fonts.
void PagePrintoutsTest::loanTableAsPdf()
{
    const std::unique_ptr<LoanTablePrintout> printout =
        loanPrintout(QStringLiteral("100000"), QStringLiteral("6"), QStringLiteral("15"), 3);
    const PdfFacts pdf = readPdf(printToPdfBytes(*printout));
    // Without the tools there are no facts to compare, so the test is skipped and does not fail.
    if (!pdf.available)
        SKIP_WITHOUT("pdfinfo and pdftotext (poppler-utils) are not installed");
    QCOMPARE(pdf.pages, 4);
    QCOMPARE(pdf.title, QStringLiteral("Impresión de la tabla de amortización"));
    const QStringList pages = pdf.pageTexts();
    // value() gives an empty string for an index out of range, so a lost page fails the comparison
    // and does not stop the program. The page count is checked before, because the negative check
    // on page 3 would pass on an empty string.
    QVERIFY(pages.value(3).contains(QStringLiteral("Coste total : 51.894,80")));
    QVERIFY(pages.value(3).contains(QStringLiteral("Tasa (%) : 6")));
    QVERIFY(pages.value(0).contains(QStringLiteral("TABLA DE AMORTIZACIÓN")));
    QVERIFY(!pages.value(2).contains(QStringLiteral("Coste total")));
}

// Repeats two borders of listFrame on paper: an empty list, which must still give a page with its
// number and title, and one row more than a page holds.
void PagePrintoutsTest::listsAsPdf()
{
    const PdfFacts empty = readPdf(printToPdfBytes(PayeesPrintout({})));
    if (!empty.available)
        SKIP_WITHOUT("pdfinfo and pdftotext (poppler-utils) are not installed");
    QCOMPARE(empty.pages, 1);
    QVERIFY(empty.text.contains(QStringLiteral("Página N° 1")));
    QVERIFY(empty.text.contains(QStringLiteral("Impresión de terceros")));
    const PdfFacts full = readPdf(printToPdfBytes(PayeesPrintout(payees(49))));
    QCOMPARE(full.pages, 2);
    const QStringList pages = full.pageTexts();
    QVERIFY(pages.value(1).contains(QStringLiteral("Impresión de terceros (sigue)")));
    QVERIFY(pages.value(1).contains(QStringLiteral("Tercero 49")));
    QVERIFY(!pages.value(1).contains(QStringLiteral("Tercero 48 ")));
}

// Prints one note with and without a payee. The sink sees the heading texts and one drawing per
// page for the body; how the paragraphs are spread over the pages can be seen in the PDF.
void PagePrintoutsTest::note()
{
    QTextDocument body;
    QString html = QStringLiteral("<p><b>Primera</b> línea de la nota</p>");
    // The 150 paragraphs make the body longer than a page, so there is a page break to check, and
    // their numbers let each be looked for by itself.
    for (int i = 1; i <= 150; ++i)
        html += QStringLiteral("<p>Párrafo %1 del cuerpo</p>").arg(i);
    body.setHtml(html);
    const struct
    {
        QString payee;
        double bodyTop;
    } cases[] = {{QStringLiteral("Luz del Sur"), 35}, {QString(), 29}};
    // The payee's line takes 6 mm: the body starts at 35 with it and at 29 without.
    for (const auto &c : cases) {
        const NotePrintout printout(body, QStringLiteral("Recibos"), c.payee);
        QCOMPARE(printout.jobTitle(), QStringLiteral("Impresión de una nota"));
        QVERIFY(printout.pageCount() >= 2);
        // The body ends at 297 - 20 = 277 in both cases and just its height changes: 242 mm with a
        // payee, 248 mm without.
        QCOMPARE(printout.bodyArea(), QRectF(20, c.bodyTop, 170, 297 - 20 - c.bodyTop));
        const RecordingSink sink = recordPrintout(printout);
        QCOMPARE(sink.pageCount(), printout.pageCount());
        for (int page = 0; page < sink.pageCount(); ++page) {
            const PrintedItem *name = sink.findText(QStringLiteral("Recibos"), page);
            QVERIFY(name);
            QCOMPARE(QPointF(name->x, name->y), QPointF(20, 20));
            QCOMPARE(name->font.points, 12.0);
            QVERIFY(name->font.bold && name->font.underline);
            QCOMPARE(name->font.colour, QColor(Qt::blue));
            // The body is recorded as a drawing, not as texts, so the name and the payee are what
            // textsOn may return.
            QCOMPARE(sink.textsOn(page).size(), c.payee.isEmpty() ? 1 : 2);
            if (!c.payee.isEmpty()) {
                const PrintedItem *payee = sink.findText(c.payee, page);
                QVERIFY(payee);
                QVERIFY(payee->font.bold);
                QCOMPARE(payee->font.colour, QColor(0, 0, 128));
            }
            QCOMPARE(sink.itemsOn(page, PrintedItem::Drawing).size(), 1);
        }
        // The editor's document is left as it was.
        QVERIFY(body.toPlainText().startsWith(QStringLiteral("Primera línea")));
    }
    // On paper: every paragraph once, in order, over the pages.
    const NotePrintout printout(body, QStringLiteral("Recibos"), QStringLiteral("Luz del Sur"));
    const PdfFacts pdf = readPdf(printToPdfBytes(printout));
    if (!pdf.available)
        SKIP_WITHOUT("pdfinfo and pdftotext (poppler-utils) are not installed");
    QCOMPARE(pdf.pages, printout.pageCount());
    QCOMPARE(pdf.title, QStringLiteral("Impresión de una nota"));
    const QStringList pages = pdf.pageTexts();
    QVERIFY(pages.value(0).contains(QStringLiteral("Primera línea de la nota")));
    QVERIFY(pages.last().contains(QStringLiteral("Recibos")));
    QVERIFY(pages.last().contains(QStringLiteral("Luz del Sur")));
    // A count of exactly one catches a paragraph lost at a page break as well as one printed on
    // both sides of it. The words after the number keep "Párrafo 1" from matching "Párrafo 10" or
    // "Párrafo 100". The whole text is added to the message to show where the paragraph went.
    for (int i = 1; i <= 150; ++i)
        QVERIFY2(pdf.text.count(QStringLiteral("Párrafo %1 del cuerpo").arg(i)) == 1, qPrintable(QString::number(i) + pdf.text));
}

// A note too long to print is refused with a message, never printed as an
// empty page: beyond the page limit, and beyond what the text layout can
// count at all (its positions wrap round past about 33 million pixels).
void PagePrintoutsTest::longNote_data()
{
    // The page breaks give exact counts: with a break before each block after the first, blocks
    // and pages are the same number, so 1999 lies just below the limit of 2000 and 2001 just above
    // it.
    QTest::addColumn<int>("blocks");
    QTest::addColumn<bool>("pageBreaks"); // each block on a page of its own
    QTest::addColumn<double>("topMargin"); // above each block, in layout pixels
    QTest::addColumn<int>("pages");        // 0: refused; -1: printed, at most a page a block
    QTest::newRow("1,999 pages") << 1999 << true << 0.0 << 1999;
    QTest::newRow("2,001 pages") << 2001 << true << 0.0 << 0;
    // Margins taller than a page (which made the pagination run for ever)
    // are brought within a page: a quarter of it.
    QTest::newRow("margins taller than a page") << 400 << false << 40000.0 << -1;
}

// Builds the note from the three settings and expects one of three outcomes: a refusal, an exact
// page count, or a count within bounds.
void PagePrintoutsTest::longNote()
{
    QFETCH(int, blocks);
    QFETCH(bool, pageBreaks);
    QFETCH(double, topMargin);
    QFETCH(int, pages);
    QTextDocument body;
    QTextCursor cursor(&body);
    QTextBlockFormat format;
    if (pageBreaks)
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    format.setTopMargin(topMargin);
    for (int i = 0; i < blocks; ++i) {
        // A new document already has one empty block, so the first paragraph goes into it and
        // blocks are inserted from the second on. Inserting before the first too would leave an
        // empty block and one page too many. The first paragraph therefore has neither break nor
        // margin.
        if (i > 0)
            cursor.insertBlock(format);
        cursor.insertText(QStringLiteral("Párrafo %1").arg(i + 1));
    }
    const NotePrintout printout(body, QStringLiteral("Larga"), QString());
    // A refused note is told by its message alone; an empty message means that it can be printed,
    // and the page count is looked at just in that case.
    if (pages == 0) {
        QCOMPARE(printout.refusal(), QStringLiteral("La nota es demasiado larga para imprimirla: ocupa más de 2000 páginas."));
        return;
    }
    QCOMPARE(printout.refusal(), QString());
    if (pages > 0) {
        QCOMPARE(printout.pageCount(), pages);
        return;
    }
    // A quarter of a page above each block: at least 100 pages, never more than one a block.
    QVERIFY2(printout.pageCount() >= 100 && printout.pageCount() <= blocks, qPrintable(QString::number(printout.pageCount())));
}

// Each line break or tab character becomes one space, so "\r\n" leaves two. A field of 1 << 20 =
// 1048576 characters is cut to kMaxPrintedText of them, followed by an ellipsis, which makes the
// printed text one character longer than the limit.
void PagePrintoutsTest::oddFieldsStayOnTheirLine_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("printed");
    QTest::newRow("plain") << "Luz" << "Luz";
    QTest::newRow("line breaks") << "Calle Mayor\r\n3º B" << "Calle Mayor  3º B";
    QTest::newRow("tab inside") << "a\tb" << "a b";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("a megabyte") << QString(1 << 20, u'x') << QString(kMaxPrintedText, u'x') + QChar(0x2026);
}

// A damaged or crafted file may hold fields with line breaks or of any length:
// every printout keeps each field on its own line, cut at a line's worth.
void PagePrintoutsTest::oddFieldsStayOnTheirLine()
{
    QFETCH(QString, field);
    QFETCH(QString, printed);
    // The rule is checked on printedText itself first; the loop further down then shows that the
    // printouts apply it to their fields.
    QCOMPARE(printedText(field), printed);
    Payee payee;
    payee.Name = QStringLiteral("Nombre");
    payee.Comment = field;
    PaymentType type;
    type.Name = field;
    Schedule schedule;
    schedule.Payee = field;
    // The odd field goes into many places at once: cells, the budget's label, the report's header,
    // the loan's totals and rate. The category list gets it twice, as a category and, after a tab,
    // as a subcategory.
    const std::unique_ptr<Printout> printouts[] = {
        std::make_unique<PayeesPrintout>(QList<Payee>{payee}),
        std::make_unique<PaymentTypesPrintout>(QList<PaymentType>{type}),
        std::make_unique<SchedulesPrintout>(QList<Schedule>{schedule}),
        std::make_unique<CategoryListPrintout>(QStringList{field, QLatin1Char('\t') + field}),
        std::make_unique<BudgetPrintout>(field, QList<QStringList>{{field, field, field, field, field}}),
        std::make_unique<ReportPrintout>(QStringLiteral("c.qzf"), ReportPrintout::Header{field, field, field, field, field},
                                         QList<QStringList>{{field, field, field}}),
        std::make_unique<LoanTablePrintout>(QList<QStringList>{{field, field, field, field, field, field, field}},
                                            QStringList{field, field, field, field, field}, field),
    };
    for (const std::unique_ptr<Printout> &p : printouts) {
        const RecordingSink sink = recordPrintout(*p);
        // One row must remain one page, even when its field has a megabyte of text.
        QCOMPARE(sink.pageCount(), 1);
        // An empty field has no text to look for, so it counts as seen from the start.
        bool seen = printed.isEmpty();
        for (const PrintedItem &i : sink.items()) {
            // The 12 characters to spare are the ellipsis and a prefix put before a field: "Tasa
            // (%) : " is 11 characters long.
            QVERIFY2(i.text.size() <= kMaxPrintedText + 12, qPrintable(p->jobTitle()));
            QVERIFY(!i.text.contains(QLatin1Char('\n')) && !i.text.contains(QLatin1Char('\r')));
            // The end of the text is compared as well because of such prefixes: the rate "Luz" is
            // printed as "Tasa (%) : Luz".
            seen = seen || i.text == printed || i.text.endsWith(printed);
        }
        QVERIFY2(seen, qPrintable(p->jobTitle()));
    }
    // The last check sends the payee with the odd comment through the real PDF writer, which must
    // produce a single page that poppler can read.
    const PdfFacts pdf = readPdf(printToPdfBytes(PayeesPrintout({payee})));
    if (!pdf.available)
        SKIP_WITHOUT("pdfinfo and pdftotext (poppler-utils) are not installed");
    QCOMPARE(pdf.pages, 1);
}

// QTEST_MAIN supplies main() with the application object that fonts and text layout need. The
// class is declared in a .cpp file, so the code moc generates for its slots has to be included
// after it.
QTEST_MAIN(PagePrintoutsTest)
#include "tst_pageprintouts.moc"
