// What the desk calculator, the balances window, the financial calculator
// and the operation details print: headers, positions, fonts and page
// breaks through the recording sink, and a few PDFs read back by poppler.

#include "printing/DialogPrintouts.h"
#include "tools/FinancialCalculator.h"
#include "printing/PdfOutput.h"
#include "printing/RecordingSink.h"
#include "TestSupport.h"

#include <QTest>

using namespace printing;

namespace {
// Counts from 1, so the last line bears the number of lines. A count of 0 gives an empty list,
// which the tests use for an empty tape and for an operation without splits.
QStringList numbered(const QString &prefix, int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << prefix + QString::number(i);
    return lines;
}

// The texts drawn on every page, in order, each once: nothing lost, nothing
// repeated.
QStringList textsMatching(const RecordingSink &sink, const QString &prefix)
{
    // The items come in the order they were drawn, page after page, so comparing the result with
    // numbered() also proves the order. The prefix must not begin any fixed text of the printout,
    // or headers would be gathered too.
    QStringList found;
    for (const PrintedItem &item : sink.items())
        if (item.kind == PrintedItem::Text && item.text.startsWith(prefix))
            found << item.text;
    return found;
}
} // namespace

// Every printout is tested the same way: sample data goes into the printout object, recordPrintout
// draws it into a RecordingSink, and the items are looked up by text, page and kind. The page
// numbers given to the sink start at 0, while the printed ones start at 1. The PDF tests repeat a
// few page breaks through the real output.
class DialogPrintoutsTest : public QObject
{
    Q_OBJECT
private slots:
    void tapePages_data();
    void tapePages();
    void tapeHeaderOnEveryPage();
    void tapeToPdf();

    void balanceRowFonts_data();
    void balanceRowFonts();
    void balancesLayoutAndSecondPage();

    void financialCalculation();
    void financialCalculationOfTwoLines();
    void financialCalculationStaysOnOnePage();

    void detailFieldsAndThreeSplits();
    void detailSplitsBreakPages_data();
    void detailSplitsBreakPages();
    void detailToPdfLosesNoSplit();
};

// ---- The desk calculator's tape -------------------------------------------

void DialogPrintoutsTest::tapePages_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pages");
    QTest::addColumn<double>("lastY"); // where the last line is drawn, on the last page
    // An empty tape still gives one page. Its -1 is never compared, because tapePages returns
    // before it reads the position.
    QTest::newRow("empty tape") << 0 << 1 << -1.0;
    QTest::newRow("one line") << 1 << 1 << 48.0;
    QTest::newRow("a full page") << 42 << 1 << 48.0 + 41 * 5;
    QTest::newRow("one more") << 43 << 2 << 48.0;
    QTest::newRow("two full pages and one") << 85 << 3 << 48.0;
}

void DialogPrintoutsTest::tapePages()
{
    QFETCH(int, lines);
    QFETCH(int, pages);
    QFETCH(double, lastY);
    const CalculatorTapePrintout printout(numbered(QStringLiteral("L"), lines));
    // The number of pages is asked of the printout first and counted in the sink afterwards; the
    // two must agree, or pages would be announced that are not drawn.
    QCOMPARE(printout.pageCount(), pages);
    const RecordingSink sink = recordPrintout(printout);
    QCOMPARE(sink.pageCount(), pages);
    QCOMPARE(textsMatching(sink, QStringLiteral("L")), numbered(QStringLiteral("L"), lines));
    // With no lines there is no last line to look up, so this case compares the complete list of
    // texts and ends here. The page number is drawn before the title.
    if (lines == 0) {
        // The header only.
        QCOMPARE(sink.textsOn(0), (QStringList{QStringLiteral("Página N° 1"), QStringLiteral("Impresión del resultado")}));
        QCOMPARE(sink.itemsOn(0, PrintedItem::RoundedRect).size(), 1);
        return;
    }
    // The last line must be on the last page, whose index is pages - 1. findText gives a null
    // pointer when the text is not there, hence the QVERIFY before each use of the result.
    const PrintedItem *last = sink.findText(QStringLiteral("L%1").arg(lines), pages - 1);
    QVERIFY(last);
    QCOMPARE(last->y, lastY);
    QCOMPARE(last->x, 100.0);
    QCOMPARE(last->align, TextAlign::Right);
    QCOMPARE(last->font, PrintFont::bolded(12));
}

// 43 lines are the fewest that need a second page.
void DialogPrintoutsTest::tapeHeaderOnEveryPage()
{
    const RecordingSink sink = recordPrintout(CalculatorTapePrintout(numbered(QStringLiteral("L"), 43)));
    QCOMPARE(sink.pageCount(), 2);
    const PrintedItem *first = sink.findText(QStringLiteral("Impresión del resultado"), 0);
    QVERIFY(first);
    QCOMPARE(first->x, 90.0);
    QCOMPARE(first->y, 21.0);
    QCOMPARE(first->font, PrintFont::bolded(12));
    QVERIFY(sink.findText(QStringLiteral("Impresión del resultado (sigue)"), 1));
    // The lookup compares whole texts: the title with "(sigue)" is on this page, yet the plain
    // title must not be found.
    QVERIFY(!sink.findText(QStringLiteral("Impresión del resultado"), 1));
    const PrintedItem *number = sink.findText(QStringLiteral("Página N° 2"), 1);
    QVERIFY(number);
    QCOMPARE(number->x, 5.0);
    QCOMPARE(number->y, 7.0);
    QCOMPARE(number->font, PrintFont::italics(8));
    for (int page : {0, 1}) {
        // The frame around the title is drawn anew on each page, at the same place and with the
        // same pen.
        const QList<PrintedItem> boxes = sink.itemsOn(page, PrintedItem::RoundedRect);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(QRectF(QPointF(boxes[0].x, boxes[0].y), QPointF(boxes[0].x2, boxes[0].y2)),
                 QRectF(QPointF(15, 17), QPointF(195, 30)));
        QCOMPARE(boxes[0].pen.tenthMm, 4);
    }
    const PrintedItem *l43 = sink.findText(QStringLiteral("L43"), 1);
    QVERIFY(l43);
    QCOMPARE(l43->y, 48.0);
}

void DialogPrintoutsTest::tapeToPdf()
{
    // 42 numbered lines fill page 1 exactly, so the two appended ones must open page 2. The
    // numbered lines run from "11" to "142", and none of them contains "99999", which makes that
    // text a sure sign of the page it is on.
    QStringList tape = numbered(QStringLiteral("1"), 42);
    tape << QStringLiteral("=                  ") << QStringLiteral("99999");
    const PdfFacts pdf = readPdf(printToPdfBytes(CalculatorTapePrintout(tape)));
    if (!pdf.available)
        SKIP_WITHOUT("pdfinfo and pdftotext (poppler-utils) are not installed");
    QCOMPARE(pdf.pages, 2);
    // The document title stays the plain one; "(sigue)" belongs to the header of the following
    // pages only.
    QCOMPARE(pdf.title, QStringLiteral("Impresión del resultado"));
    const QStringList pages = pdf.pageTexts();
    // value() gives an empty string for a page that is not there, so a missing page fails the
    // check instead of stopping the program as an index out of range would.
    QVERIFY(pages.value(1).contains(QStringLiteral("Impresión del resultado (sigue)")));
    QVERIFY(pages.value(1).contains(QStringLiteral("99999")));
    QVERIFY(!pages.value(0).contains(QStringLiteral("99999")));
}

// ---- The balances ------------------------------------------------------------

void DialogPrintoutsTest::balanceRowFonts_data()
{
    // The rows mark the limits of the rule: "SUBTOTAL" counts even behind blanks and dots, but
    // capitals matter, and "TOTAL" alone is not enough. An account whose name merely resembles a
    // total in lower case stays in the regular font.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("bold");
    QTest::newRow("subtotal") << QStringLiteral("SUBTOTAL en €") << true;
    QTest::newRow("subtotal inside") << QStringLiteral("   ....... SUBTOTAL en $ .......") << true;
    QTest::newRow("general total") << QStringLiteral("TOTAL GENERAL en €") << true;
    QTest::newRow("account") << QStringLiteral("       - A") << false;
    QTest::newRow("group") << QStringLiteral(" Bancos") << false;
    QTest::newRow("lower case") << QStringLiteral("Subtotal de gastos") << false;
    QTest::newRow("total alone") << QStringLiteral("TOTAL") << false;
    QTest::newRow("empty row") << QString() << false;
}

// Tests the rule twice: by asking isTotalRow directly, and by the font in which a printout of this
// single row is drawn. The caption and its amount must share one font.
void DialogPrintoutsTest::balanceRowFonts()
{
    QFETCH(QString, caption);
    QFETCH(bool, bold);
    QCOMPARE(BalancesPrintout::isTotalRow(caption), bold);
    const RecordingSink sink = recordPrintout(BalancesPrintout({{caption, QStringLiteral("1.000,00 €")}}));
    const PrintedItem *value = sink.findText(QStringLiteral("1.000,00 €"), 0);
    QVERIFY(value);
    QCOMPARE(value->font, bold ? PrintFont::bolded(9) : PrintFont::regular(9));
    // An empty caption has no text to look up, but its amount is still expected on the page, in
    // the regular font.
    if (!caption.isEmpty()) {
        const PrintedItem *text = sink.findText(caption, 0);
        QVERIFY(text);
        QCOMPARE(text->font, value->font);
    }
}

// 43 rows are one more than a page holds. The rows have the same grid as the calculator's tape: 48
// mm for the first, 5 mm for each further one, so row 2 lies at 53 and row 43 at 48 on page 2.
void DialogPrintoutsTest::balancesLayoutAndSecondPage()
{
    QList<BalancePrintRow> rows;
    // The leading blanks are the indentation of an account and are expected unchanged in the
    // printed text.
    for (int i = 1; i <= 43; ++i)
        rows.append({QStringLiteral("       - Cuenta %1").arg(i), QStringLiteral("%1,00 €").arg(i)});
    const BalancesPrintout printout(rows);
    QCOMPARE(printout.jobTitle(), QStringLiteral("Impresión de saldos"));
    const RecordingSink sink = recordPrintout(printout);
    QCOMPARE(sink.pageCount(), 2);
    // Headings, page number, double rule and title frame are repeated on both pages. Only the page
    // number differs.
    for (int page : {0, 1}) {
        const struct { const char16_t *text; double x; double y; } heads[] = {
            {u"IMPRESIÓN  DE SALDOS", 75, 20}, {u"Cuentas", 10, 41}, {u"Saldos", 140, 41}};
        for (const auto &h : heads) {
            const PrintedItem *item = sink.findText(QString::fromUtf16(h.text), page);
            QVERIFY(item);
            QCOMPARE(item->x, h.x);
            QCOMPARE(item->y, h.y);
            QCOMPARE(item->font, PrintFont::bolded(12));
        }
        QVERIFY(sink.findText(QStringLiteral("Página N° %1").arg(page + 1), page));
        // The double rule lies between the column headings at 41 mm and the first row at 48 mm.
        const QList<PrintedItem> rules = sink.itemsOn(page, PrintedItem::Line);
        QCOMPARE(rules.size(), 2);
        QCOMPARE(rules[0].y, 46.0);
        QCOMPARE(rules[1].y, 47.0);
        QCOMPARE(rules[1].x2, 195.0);
        const QList<PrintedItem> box = sink.itemsOn(page, PrintedItem::RoundedRect);
        QCOMPARE(box.size(), 1);
        QCOMPARE(box[0].y, 12.0);
    }
    const PrintedItem *second = sink.findText(QStringLiteral("       - Cuenta 2"), 0);
    QVERIFY(second);
    QCOMPARE(second->x, 10.0);
    QCOMPARE(second->y, 53.0);
    // Only the whole text matches, so "12,00 €" or "42,00 €" is not mistaken for the amount of row
    // 2.
    const PrintedItem *value = sink.findText(QStringLiteral("2,00 €"), 0);
    QVERIFY(value);
    QCOMPARE(value->x, 154.0);
    QCOMPARE(value->align, TextAlign::Right);
    const PrintedItem *last = sink.findText(QStringLiteral("       - Cuenta 43"), 1);
    QVERIFY(last);
    QCOMPARE(last->y, 48.0);
    // Counts over both pages, so a row lost or repeated at the page break is noticed.
    QCOMPARE(textsMatching(sink, QStringLiteral("       - Cuenta")).size(), 43);
}

// ---- A financial calculation -------------------------------------------------

void DialogPrintoutsTest::financialCalculation()
{
    using namespace FinancialCalculator;
    const std::array<QString, 5> inputs{QString(), QStringLiteral("1000"), QStringLiteral("5"), QStringLiteral("12"),
                                        QStringLiteral("12")};
    // The text to print comes from the real calculator, not from a fixed sample, so this test also
    // fails if run or printLines changes its wording or rounding.
    const Result r = run(1, inputs);
    QCOMPARE(r.status, Result::Ok);
    const QStringList lines = printLines(calculation(1), false, inputs, r.text);
    // Six lines: the title first, the result last, and four between them.
    QCOMPARE(lines.size(), 6);
    const FinancialCalcPrintout printout(lines);
    QCOMPARE(printout.jobTitle(), QStringLiteral("Impresión del cálculo financiero"));
    const RecordingSink sink = recordPrintout(printout);
    QCOMPARE(sink.pageCount(), 1);

    // Heading and title are both bold at 12; the underline is what sets the heading apart.
    PrintFont underlined = PrintFont::bolded(12);
    underlined.underline = true;
    const PrintedItem *heading = sink.findText(QStringLiteral("Impresión del cálculo financiero"), 0);
    QVERIFY(heading);
    QCOMPARE(heading->x, 10.0);
    QCOMPARE(heading->y, 21.0);
    QCOMPARE(heading->font, underlined);
    const PrintedItem *title = sink.findText(lines[0], 0);
    QVERIFY(title);
    QCOMPARE(QPointF(title->x, title->y), QPointF(10, 48));
    QCOMPARE(title->font, PrintFont::bolded(12));
    // The rule separates the title at 48 mm from the first line below it at 67 mm.
    const QList<PrintedItem> rules = sink.itemsOn(0, PrintedItem::Line);
    QCOMPARE(rules.size(), 1);
    QCOMPARE(QRectF(QPointF(rules[0].x, rules[0].y), QPointF(rules[0].x2, rules[0].y2)),
             QRectF(QPointF(10, 55), QPointF(190, 55)));
    QCOMPARE(rules[0].pen.tenthMm, 2);
    for (int i = 1; i < lines.size(); ++i) {
        const PrintedItem *line = sink.findText(lines[i], 0);
        QVERIFY2(line, qPrintable(lines[i]));
        QCOMPARE(line->x, 20.0);
        QCOMPARE(line->y, 67.0 + 12 * (i - 1));
        QCOMPARE(line->font, i == lines.size() - 1 ? PrintFont::bolded(11) : PrintFont::regular(11));
    }
    // The amount equals 1000 * (1 + 0.05 / 12)^12 = 1051.16, rounded to two decimals and written
    // with a dot for thousands and a comma for decimals.
    QCOMPARE(lines.last(), QStringLiteral("Valor final de la inversión :     1.051,16"));
}

// The shortest useful input: the second line is both the first one below the title and the last of
// all. It therefore takes the first position, 67 mm, and the bold font of a result.
void DialogPrintoutsTest::financialCalculationOfTwoLines()
{
    const RecordingSink sink = recordPrintout(FinancialCalcPrintout({QStringLiteral("Título"), QStringLiteral("Resultado :     1,00")}));
    QCOMPARE(sink.textsOn(0), (QStringList{QStringLiteral("Impresión del cálculo financiero"), QStringLiteral("Título"),
                                           QStringLiteral("Resultado :     1,00")}));
    QCOMPARE(sink.itemsOn(0, PrintedItem::Line).size(), 1);
    // The comparison of all texts above has already shown that this line is on the page, so the
    // pointer is used without a check of its own.
    const PrintedItem *only = sink.findText(QStringLiteral("Resultado :     1,00"), 0);
    QCOMPARE(only->y, 67.0);
    QCOMPARE(only->font, PrintFont::bolded(11));

    // Nothing to print but the heading: no rule, no crash.
    const RecordingSink empty = recordPrintout(FinancialCalcPrintout({}));
    QCOMPARE(empty.textsOn(0), QStringList{QStringLiteral("Impresión del cálculo financiero")});
    QVERIFY(empty.itemsOn(0, PrintedItem::Line).isEmpty());
}

// With 39 lines below the title, steps of 12 mm would put the last at 67 + 12 * 38 = 523 mm, far
// below an A4 sheet. This printout does not break pages, so whatever it draws must stay above 290
// mm on its single page.
void DialogPrintoutsTest::financialCalculationStaysOnOnePage()
{
    const FinancialCalcPrintout printout(numbered(QStringLiteral("Línea "), 40));
    QCOMPARE(printout.pageCount(), 1);
    const RecordingSink sink = recordPrintout(printout);
    QCOMPARE(sink.pageCount(), 1);
    for (const PrintedItem &item : sink.items())
        QVERIFY2(item.y < 290, qPrintable(item.text));
}

// ---- The details of an operation ---------------------------------------------

namespace {
// The fields are finished texts, dates and amounts included. The credit and the subcategory are
// left empty on purpose, to see that their labels are still printed. The splits are numbered from
// 1, so each cell can be traced to its row.
RecordDetail sampleDetail(int splits)
{
    RecordDetail d;
    d.date = QStringLiteral("12/06/2024");
    d.valueDate = QStringLiteral("13/06/2024");
    d.type = QStringLiteral("Tarjeta");
    d.payee = QStringLiteral("Renfe");
    d.category = QStringLiteral("[Operación desglosada]");
    d.notes = QStringLiteral("Viaje");
    d.debit = QStringLiteral("30,00");
    d.mark = QStringLiteral("P");
    d.markDate = QStringLiteral("20/06/2024");
    d.linkedAccount = QStringLiteral("Ahorro");
    d.linkId = QStringLiteral("{A1}");
    d.balance = QStringLiteral("970,00");
    for (int i = 1; i <= splits; ++i)
        d.splits.append({QStringLiteral("Cat %1").arg(i), QStringLiteral("Sub %1").arg(i), QStringLiteral("%1,00").arg(i)});
    return d;
}
} // namespace

void DialogPrintoutsTest::detailFieldsAndThreeSplits()
{
    const RecordDetailPrintout printout(sampleDetail(3));
    QCOMPARE(printout.jobTitle(), QStringLiteral("Impresión : del detalle"));
    const RecordingSink sink = recordPrintout(printout);
    QCOMPARE(sink.pageCount(), 1);
    const PrintedItem *title = sink.findText(QStringLiteral("Impresión del detalle de un registro"), 0);
    QVERIFY(title);
    QCOMPARE(QPointF(title->x, title->y), QPointF(60, 15));

    // The fields stand in two columns, at 10 and at 110 mm, in rows 8 mm apart. Each value begins
    // 40 mm to the right of its label and has the same font; the date is the only bold one in this
    // table.
    const struct { const char16_t *label; const char16_t *value; double x; double y; bool bold; } fields[] = {
        {u"Fecha :", u"12/06/2024", 10, 30, true},       {u"Fecha valor :", u"13/06/2024", 10, 38, false},
        {u"Tipo :", u"Tarjeta", 10, 46, false},          {u"Tercero :", u"Renfe", 10, 54, false},
        {u"CATEGORÍA", u"[Operación desglosada]", 10, 62, false},
        {u"Nota :", u"Viaje", 10, 78, false},            {u"Gasto :", u"30,00", 110, 30, false},
        {u"Punteo :", u"P", 110, 46, false},             {u"Fecha de punteo :", u"20/06/2024", 110, 54, false},
    };
    // Whole texts are compared, so "Fecha :" does not hit "Fecha de punteo :", and the value "P"
    // does not hit "Punteo :". With three splits, no split amount equals the debit of 30,00
    // either.
    for (const auto &f : fields) {
        const PrintedItem *label = sink.findText(QString::fromUtf16(f.label), 0);
        const PrintedItem *value = sink.findText(QString::fromUtf16(f.value), 0);
        QVERIFY2(label && value, qPrintable(QString::fromUtf16(f.label)));
        QCOMPARE(QPointF(label->x, label->y), QPointF(f.x, f.y));
        QCOMPARE(QPointF(value->x, value->y), QPointF(f.x + 40, f.y));
        QCOMPARE(label->font, f.bold ? PrintFont::bolded(10) : PrintFont::regular(10));
        QCOMPARE(value->font, label->font);
    }
    // Empty values (the credit, the subcategory) are harmless.
    QVERIFY(sink.findText(QStringLiteral("Ingreso :"), 0));
    QVERIFY(sink.findText(QStringLiteral("S/CATEGORÍA"), 0));

    for (const char16_t *heading : {u"Desglose", u"Categorías", u"Subcategorías", u"Importes"}) {
        const PrintedItem *h = sink.findText(QString::fromUtf16(heading), 0);
        QVERIFY(h);
        QCOMPARE(h->font, PrintFont::bolded(10));
    }
    for (int i = 1; i <= 3; ++i) {
        // The first split lies at 108 mm and each further one 5 mm lower, so three splits take
        // 108, 113 and 118.
        const double y = 108 + 5 * (i - 1);
        const struct { QString text; double x; } cells[] = {
            {QStringLiteral("Cat %1").arg(i), 15}, {QStringLiteral("Sub %1").arg(i), 90}, {QStringLiteral("%1,00").arg(i), 165}};
        for (const auto &c : cells) {
            const PrintedItem *item = sink.findText(c.text, 0);
            QVERIFY(item);
            QCOMPARE(QPointF(item->x, item->y), QPointF(c.x, y));
            QCOMPARE(item->align, TextAlign::Left);
        }
    }
    // The rules: two under the title, one above "Desglose", one under the splits
    // 3 x 5 mm + 2 mm below the first split line.
    const QList<PrintedItem> rules = sink.itemsOn(0, PrintedItem::Line);
    // Comparing the complete list of heights fixes both the number of rules and their order. The
    // last one is 108 + 3 * 5 + 2 = 125 and moves with the number of splits; the other three are
    // fixed.
    QList<double> ys;
    for (const PrintedItem &r : rules)
        ys << r.y;
    QCOMPARE(ys, (QList<double>{22, 23, 88, 125}));
    // The closing lines hang on the rule above them, 5, 10 and 15 mm below it: with the rule at
    // 125 they lie at 130, 135 and 140.
    const struct { const char16_t *label; const char16_t *value; double y; } closing[] = {
        {u"Cuenta relacionada :", u"Ahorro", 130},
        {u"Identificador de la relación :", u"{A1}", 135},
        {u"Salde :", u"970,00", 140},
    };
    for (const auto &c : closing) {
        const PrintedItem *label = sink.findText(QString::fromUtf16(c.label), 0);
        const PrintedItem *value = sink.findText(QString::fromUtf16(c.value), 0);
        QVERIFY(label && value);
        QCOMPARE(QPointF(label->x, label->y), QPointF(10, c.y));
        QCOMPARE(QPointF(value->x, value->y), QPointF(50, c.y));
    }

    // A note of several lines prints on its one line.
    RecordDetail multiLine = sampleDetail(0);
    // All three kinds of line end are in this note. "\r\n" must give one blank, not two, so the
    // pair has to be treated as a single break.
    multiLine.notes = QStringLiteral("Ida\r\nVuelta\rOtra\nFin");
    const RecordingSink noted = recordPrintout(RecordDetailPrintout(multiLine));
    const PrintedItem *note = noted.findText(QStringLiteral("Ida Vuelta Otra Fin"), 0);
    QVERIFY(note);
    QCOMPARE(QPointF(note->x, note->y), QPointF(50, 78));
}

void DialogPrintoutsTest::detailSplitsBreakPages_data()
{
    // Page 1 has room for 35 splits, the last at 108 + 34 * 5 = 278 mm. A following page starts at
    // 15 mm and takes 54, the last at 15 + 53 * 5 = 280. The rule lies 2 mm below the place of the
    // next split: 108 + 2 = 110 without any splits.
    QTest::addColumn<int>("splits");
    QTest::addColumn<int>("pages");
    QTest::addColumn<double>("closingRuleY"); // on the last page
    QTest::newRow("none") << 0 << 1 << 110.0;
    QTest::newRow("three") << 3 << 1 << 125.0;
    // With 31 splits the rule is at 265 and the last closing line at 280, which still fits.
    QTest::newRow("the most with the closing lines on one page") << 31 << 1 << 108.0 + 31 * 5 + 2;
    // One split more would put the last closing line at 285. The rule and its three lines then
    // move to page 2 as a block, with the rule at 15 + 2 = 17, although the splits themselves
    // still fit on page 1.
    QTest::newRow("closing lines alone on page 2") << 32 << 2 << 17.0;
    QTest::newRow("page 1 full of splits") << 35 << 2 << 17.0;
    // The 36th split would lie at 283 on page 1, so it opens page 2 at 15 mm and pushes the rule
    // down to 22.
    QTest::newRow("one split on page 2") << 36 << 2 << 22.0;
    QTest::newRow("sixty") << 60 << 2 << 15.0 + 25 * 5 + 2;
    // After 35 splits on page 1 and 54 on each of the next three pages, 3 are left for page 5, and
    // the rule lies at 15 + 3 * 5 + 2 = 32.
    QTest::newRow("two hundred") << 200 << 5 << 15.0 + (200 - 35 - 3 * 54) * 5 + 2;
}

// Follows the splits over the pages, then finds the closing lines on the last one. Pages between
// the first and the last may hold split cells only; the last page is exempt from that text check,
// because the closing lines stand there as well.
void DialogPrintoutsTest::detailSplitsBreakPages()
{
    QFETCH(int, splits);
    QFETCH(int, pages);
    QFETCH(double, closingRuleY);
    const RecordDetailPrintout printout(sampleDetail(splits));
    QCOMPARE(printout.pageCount(), pages);
    const RecordingSink sink = recordPrintout(printout);
    QCOMPARE(sink.pageCount(), pages);
    // Every split line once, in order, and none below the lowest line.
    QCOMPARE(textsMatching(sink, QStringLiteral("Cat ")), numbered(QStringLiteral("Cat "), splits));
    // The limit itself is allowed. Rules and texts are both held to it, on every page.
    for (const PrintedItem &item : sink.items())
        QVERIFY2(item.y <= RecordDetailPrintout::kLowestLineMm, qPrintable(item.text));
    // The following pages repeat nothing: no title, no field, no heading.
    for (int page = 1; page < pages; ++page)
        for (const QString &text : sink.textsOn(page))
            QVERIFY2(text.startsWith(QLatin1String("Cat ")) || text.startsWith(QLatin1String("Sub "))
                         || text.endsWith(QLatin1String(",00")) || page == pages - 1,
                     qPrintable(text));
    // In the rows with a single page there is no page at index 1, and the lookup is expected to
    // find nothing there.
    QVERIFY(!sink.findText(QStringLiteral("Desglose"), 1));
    // The closing lines once, on the last page, under their rule.
    QCOMPARE(textsMatching(sink, QStringLiteral("Salde :")).size(), 1);
    const PrintedItem *balance = sink.findText(QStringLiteral("Salde :"), pages - 1);
    QVERIFY(balance);
    // "Salde :" is the third closing line, so it lies 3 * 5 mm below the rule.
    QCOMPARE(balance->y, closingRuleY + 15);
    const QList<PrintedItem> rules = sink.itemsOn(pages - 1, PrintedItem::Line);
    QVERIFY(!rules.isEmpty());
    // The closing rule is the last one drawn. On a single page the rules of the title and of the
    // split table come before it, so the first in the list would be the wrong one.
    QCOMPARE(rules.last().y, closingRuleY);
}

// 60 splits give 35 on page 1 and 25 on page 2. The texts around the break, "Cat 35" and "Cat 36",
// show that it falls at the same place in the PDF as in the recording sink.
void DialogPrintoutsTest::detailToPdfLosesNoSplit()
{
    const PdfFacts pdf = readPdf(printToPdfBytes(RecordDetailPrintout(sampleDetail(60))));
    if (!pdf.available)
        SKIP_WITHOUT("pdfinfo and pdftotext (poppler-utils) are not installed");
    QCOMPARE(pdf.pages, 2);
    QCOMPARE(pdf.title, QStringLiteral("Impresión : del detalle"));
    const QStringList pages = pdf.pageTexts();
    QVERIFY(pages.value(0).contains(QStringLiteral("Cat 35")));
    // contains() looks for parts of a text, so numbers of two digits are used: "Cat 3" would also
    // be found in "Cat 35".
    QVERIFY(!pages.value(0).contains(QStringLiteral("Cat 36")));
    QVERIFY(pages.value(1).contains(QStringLiteral("Cat 36")));
    QVERIFY(pages.value(1).contains(QStringLiteral("Cat 60")));
    QVERIFY(pages.value(1).contains(QStringLiteral("Salde :")));
    QVERIFY(!pages.value(1).contains(QStringLiteral("Impresión del detalle de un registro")));
}

// QTEST_MAIN supplies main() with the Qt application object and runs the private slots as tests.
// The names ending in _data are not run as tests but fill the table of the test they are named
// after.
QTEST_MAIN(DialogPrintoutsTest)
#include "tst_dialogprintouts.moc"
