/*
 * Lays out four kinds of printout as texts, lines and boxes sent to a page sink. The tape and the
 * balances cut their list into pages of a fixed number of rows, so any page can be worked out from
 * its index alone. The financial calculation has one page and stops at the lowest line allowed.
 * The operation's details are split into pages once, in the constructor, and drawing then follows
 * that stored plan, so both must move down the page by the same steps.
 */
#include "printing/DialogPrintouts.h"

namespace printing {

namespace {

// "Página N° n" in the top left corner of the sheet.
void drawPageNumber(PageSink &sink, int index)
{
    sink.drawText(5, 7, QStringLiteral("Página N° %1").arg(index + 1), PrintFont::italics(8));
}

// The heading box: its corner ellipse is 6 mm wide and 7 mm high.
void drawHeadingBox(PageSink &sink, double top)
{
    // The bottom edge is fixed at 30 mm and only the top varies: 17 gives a box 13 mm high, 12 one
    // of 18 mm.
    sink.drawRoundedRect(QRectF(QPointF(15, top), QPointF(195, 30)), 6, 7, PrintPen{4});
}

// Rounds up, and gives an empty list one page so that its headings are still printed. With 42 rows
// a page, 42 rows make (42 + 41) / 42 = 1 page and 43 make 84 / 42 = 2.
int pagesFor(qsizetype count, int perPage)
{
    return count == 0 ? 1 : int((count + perPage - 1) / perPage);
}

PrintFont underlinedBold(double points)
{
    PrintFont f = PrintFont::bolded(points);
    f.underline = true;
    return f;
}

} // namespace

// ---- The desk calculator's tape ----------------------------------------

CalculatorTapePrintout::CalculatorTapePrintout(QStringList tapeLines) : m_lines(std::move(tapeLines)) {}

QString CalculatorTapePrintout::jobTitle() const { return QStringLiteral("Impresión del resultado"); }

int CalculatorTapePrintout::pageCount() const { return pagesFor(m_lines.size(), kLinesPerPage); }

void CalculatorTapePrintout::drawPage(int index, PageSink &sink) const
{
    drawPageNumber(sink, index);
    drawHeadingBox(sink, 17);
    sink.drawText(90, 21,
                  index == 0 ? QStringLiteral("Impresión del resultado") : QStringLiteral("Impresión del resultado (sigue)"),
                  PrintFont::bolded(12));
    const PrintFont font = PrintFont::bolded(12);
    // Widened before multiplying so that the sum is done in the list's own index type. For 50
    // lines, page 1 starts at 42 and ends at min(50, 84) = 50, so it prints 8 lines.
    const qsizetype first = qsizetype(index) * kLinesPerPage;
    const qsizetype end = std::min(m_lines.size(), first + kLinesPerPage);
    double y = 48;
    for (qsizetype i = first; i < end; ++i, y += stepMm(8))
        sink.drawText(100, y, m_lines.at(i), font, TextAlign::Right);
}

// ---- The balances of the accounts ---------------------------------------

BalancesPrintout::BalancesPrintout(QList<BalancePrintRow> rows) : m_rows(std::move(rows)) {}

// Told by the wording alone, letter case included, anywhere in the caption: "SUBTOTAL" counts, but
// "Subtotal" or a bare "TOTAL" does not. Whoever builds the rows has to keep to these words.
bool BalancesPrintout::isTotalRow(const QString &caption)
{
    return caption.contains(QLatin1String("SUBTOTAL")) || caption.contains(QLatin1String("TOTAL GENERAL"));
}

QString BalancesPrintout::jobTitle() const { return QStringLiteral("Impresión de saldos"); }

int BalancesPrintout::pageCount() const { return pagesFor(m_rows.size(), kRowsPerPage); }

void BalancesPrintout::drawPage(int index, PageSink &sink) const
{
    drawPageNumber(sink, index);
    drawHeadingBox(sink, 12);
    const PrintFont heading = PrintFont::bolded(12);
    sink.drawText(75, 20, QStringLiteral("IMPRESIÓN  DE SALDOS"), heading);
    sink.drawText(10, 41, QStringLiteral("Cuentas"), heading);
    sink.drawText(140, 41, QStringLiteral("Saldos"), heading);
    sink.drawLine(10, 46, 195, 46, PrintPen{2});
    sink.drawLine(10, 47, 195, 47, PrintPen{2});

    const PrintFont regular = PrintFont::regular(9);
    const PrintFont bold = PrintFont::bolded(9);
    const qsizetype first = qsizetype(index) * kRowsPerPage;
    const qsizetype end = std::min(m_rows.size(), first + kRowsPerPage);
    double y = 48;
    for (qsizetype i = first; i < end; ++i, y += stepMm(8)) {
        const BalancePrintRow &row = m_rows.at(i);
        // Both choices are named fonts that outlive the loop, so the reference copies nothing.
        const PrintFont &font = isTotalRow(row.caption) ? bold : regular;
        sink.drawText(10, y, row.caption, font);
        sink.drawText(154, y, row.balance, font, TextAlign::Right);
    }
}

// ---- A financial calculation --------------------------------------------

FinancialCalcPrintout::FinancialCalcPrintout(QStringList lines) : m_lines(std::move(lines)) {}

QString FinancialCalcPrintout::jobTitle() const { return QStringLiteral("Impresión del cálculo financiero"); }

void FinancialCalcPrintout::drawPage(int index, PageSink &sink) const
{
    Q_UNUSED(index);
    sink.drawText(10, 21, QStringLiteral("Impresión del cálculo financiero"), underlinedBold(12));
    // The sheet's own title is printed even without lines; the return keeps first() from being
    // called on an empty list.
    if (m_lines.isEmpty())
        return;
    double y = 48;
    sink.drawText(10, y, m_lines.first(), PrintFont::bolded(12));
    y += stepMm(10);
    sink.drawLine(10, y, 190, y, PrintPen{2});
    y += stepMm(15);
    // One page only: what would fall below the sheet is left out.
    constexpr double kLowest = 282;
    for (qsizetype i = 1; i < m_lines.size() && y <= kLowest; ++i, y += stepMm(15)) {
        // Bold goes to the last line of the list, not to the last one that fits on the page.
        const bool last = i == m_lines.size() - 1;
        sink.drawText(20, y, m_lines.at(i), last ? PrintFont::bolded(11) : PrintFont::regular(11));
    }
}

// ---- The details of an operation ----------------------------------------

namespace {
// The closing lines take the rule (step 5) and three lines (step 8 each).
constexpr double kClosingHeight = stepMm(5) + 3 * stepMm(8);

// Each value is printed on its one line: a note's line breaks become blanks.
void keepOnOneLine(QString &text)
{
    // The pair "\r\n" has to go first so that it becomes one blank; replacing the single
    // characters first would leave two.
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))) {
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
}
} // namespace

// Plans the pages by walking through the split lines with the same steps that drawPage uses,
// without drawing. The texts are put on one line in the member itself, as that is what gets
// printed.
RecordDetailPrintout::RecordDetailPrintout(RecordDetail detail) : m_detail(std::move(detail))
{
    RecordDetail &d = m_detail;
    for (QString *text : {&d.date, &d.valueDate, &d.type, &d.payee, &d.category, &d.subcategory, &d.notes, &d.debit,
                          &d.credit, &d.mark, &d.markDate, &d.linkedAccount, &d.linkId, &d.balance})
        keepOnOneLine(*text);
    const int count = int(m_detail.splits.size());
    Page page{0, 0, kFirstSplitMm, false};
    double y = kFirstSplitMm;
    for (int i = 0; i < count; ++i, y += stepMm(8)) {
        // Tested before line i is placed, so a line may still start exactly at the limit. A line
        // beyond it closes the page at i, which is exclusive, and opens the next page with that
        // same line at its top. No page is opened unless a split line is waiting for it.
        if (y > kLowestLineMm) {
            page.end = i;
            m_pages.append(page);
            y = kTopOfNextPageMm;
            page = Page{i, i, y, false};
        }
    }
    page.end = count;
    // Here `y` is where one more split line would start. The closing lines are kept together: if
    // the last of them would start below the limit, they all go to a page of their own, whose
    // range [count, count) holds no split lines. With no splits at all, `y` is still the first
    // page's start.
    if (y + kClosingHeight > kLowestLineMm) {
        m_pages.append(page);
        page = Page{count, count, kTopOfNextPageMm, true};
    } else {
        page.closing = true;
    }
    m_pages.append(page);
}

QString RecordDetailPrintout::jobTitle() const { return QStringLiteral("Impresión : del detalle"); }

int RecordDetailPrintout::pageCount() const { return int(m_pages.size()); }

void RecordDetailPrintout::drawPage(int index, PageSink &sink) const
{
    // An index outside the plan draws nothing; at() further down relies on this check.
    if (index < 0 || index >= m_pages.size())
        return;
    const PrintFont regular = PrintFont::regular(10);
    const PrintFont bold = PrintFont::bolded(10);
    const PrintPen rule{2};
    const RecordDetail &d = m_detail;

    if (index == 0) {
        sink.drawText(60, 15, QStringLiteral("Impresión del detalle de un registro"), PrintFont::bolded(12));
        sink.drawLine(10, 22, 195, 22, rule);
        sink.drawLine(10, 23, 195, 23, rule);
        // The values are references into the stored detail, which outlives this block, so no text
        // is copied.
        const struct { const char16_t *label; const QString &value; double x; double y; } fields[] = {
            {u"Fecha :", d.date, 10, 30},
            {u"Fecha valor :", d.valueDate, 10, 38},
            {u"Tipo :", d.type, 10, 46},
            {u"Tercero :", d.payee, 10, 54},
            {u"CATEGORÍA", d.category, 10, 62},
            {u"S/CATEGORÍA", d.subcategory, 10, 70},
            {u"Nota :", d.notes, 10, 78},
            {u"Gasto :", d.debit, 110, 30},
            {u"Ingreso :", d.credit, 110, 38},
            {u"Punteo :", d.mark, 110, 46},
            {u"Fecha de punteo :", d.markDate, 110, 54},
        };
        bool first = true;
        for (const auto &f : fields) {
            // Only the first entry, the date, is bold, both label and value; reordering the table
            // would move the bold to another field.
            const PrintFont &font = first ? bold : regular;
            first = false;
            sink.drawText(f.x, f.y, QString::fromUtf16(f.label), font);
            sink.drawText(f.x + 40, f.y, f.value, font);
        }
        sink.drawLine(10, 88, 195, 88, rule);
        sink.drawText(10, 93, QStringLiteral("Desglose"), bold);
        sink.drawText(15, 101, QStringLiteral("Categorías"), bold);
        sink.drawText(90, 101, QStringLiteral("Subcategorías"), bold);
        sink.drawText(165, 101, QStringLiteral("Importes"), bold);
    }

    const Page &page = m_pages.at(index);
    double y = page.top;
    // The steps must match the constructor's, or lines would run past the limit it checked.
    for (int i = page.first; i < page.end; ++i, y += stepMm(8)) {
        const RecordDetail::Split &s = d.splits.at(i);
        sink.drawText(15, y, s.category, regular);
        sink.drawText(90, y, s.subcategory, regular);
        sink.drawText(165, y, s.amount, regular);
    }
    if (!page.closing)
        return;
    // These steps, one of 5 and then one of 8 before each of the three lines, add up to
    // kClosingHeight. Adding a closing line means raising that constant too.
    y += stepMm(5);
    sink.drawLine(10, y, 195, y, rule);
    const struct { const char16_t *label; const QString &value; } closing[] = {
        {u"Cuenta relacionada :", d.linkedAccount},
        {u"Identificador de la relación :", d.linkId},
        {u"Salde :", d.balance},
    };
    for (const auto &c : closing) {
        y += stepMm(8);
        sink.drawText(10, y, QString::fromUtf16(c.label), regular);
        sink.drawText(50, y, c.value, regular);
    }
}

} // namespace printing
