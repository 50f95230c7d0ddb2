/*
 * Draws the budget, report and loan table pages from texts that are already formatted; no amounts
 * are computed here. Each drawPage places the fixed parts at set millimetre positions, then takes
 * its slice of the rows from index * RowsPerPage and moves y down after each one. Page counts and
 * slices rest on the same RowsPerPage, so together they cover every row once. The pages share no
 * state, and data texts go through printedText on their way to the sink.
 */
#include "printing/PagePrintouts.h"

#include "printing/ListPrintouts.h"

namespace printing {

namespace {

// Rounds up, with at least one page so that the fixed parts print without rows: at 40 per page, 0
// and 40 rows give 1, 41 give 80 / 40 = 2.
int pagesFor(qsizetype rows, int perPage) { return qMax(1, int((rows + perPage - 1) / perPage)); }

void drawPageNumber(int index, PageSink &sink)
{
    sink.drawText(5, 7, QStringLiteral("Página N° %1").arg(index + 1), PrintFont::italics(8));
}

} // namespace

// ---- Budget ---------------------------------------------------------------------------------

BudgetPrintout::BudgetPrintout(const QString &periodLabel, QList<QStringList> rows)
    : m_label(labelLines(periodLabel)), m_rows(std::move(rows))
{
}

// For "a\rb\rc" the returns are at 1 and 3, so the middle line is mid(2, 1), "b". A third return
// stays inside the last line, where printedText later prints it as a blank.
std::array<QString, 3> BudgetPrintout::labelLines(const QString &label)
{
    const QChar cr(u'\r');
    const qsizetype first = label.indexOf(cr);
    if (first < 0)
        return {QString(), QString(), label};
    const qsizetype second = label.indexOf(cr, first + 1);
    if (second < 0)
        return {label.left(first), QString(), label.mid(first + 1)};
    return {label.left(first), label.mid(first + 1, second - first - 1), label.mid(second + 1)};
}

int BudgetPrintout::pageCount() const { return pagesFor(m_rows.size(), RowsPerPage); }

void BudgetPrintout::drawPage(int index, PageSink &sink) const
{
    drawPageNumber(index, sink);
    const PrintPen rule{2};
    sink.drawLine(10, 28, 195, 28, rule);
    sink.drawLine(10, 29, 195, 29, rule);
    sink.drawText(80, 20, jobTitle(), PrintFont::bolded(12));
    // The three lines keep their places when one is empty: a label without returns prints at y 42
    // alone, next to the headings, with the space above left blank.
    const double labelY[3] = {32, 37, 42};
    for (int i = 0; i < 3; ++i)
        if (!m_label[size_t(i)].isEmpty())
            sink.drawText(10, labelY[i], printedText(m_label[size_t(i)]), PrintFont::bolded(10));
    const PrintFont heading = PrintFont::bolded(9);
    sink.drawText(10, 50, QStringLiteral("Categorías"), heading);
    sink.drawText(60, 50, QStringLiteral("Subcategorías"), heading);
    // The amounts' headings line up with their amounts: right-aligned at the same x.
    sink.drawText(122, 50, QStringLiteral("Real"), heading, TextAlign::Right);
    sink.drawText(161, 50, QStringLiteral("Presupuestado"), heading, TextAlign::Right);
    sink.drawText(193, 50, QStringLiteral("Diferencia"), heading, TextAlign::Right);
    sink.drawLine(10, 54, 195, 54, rule);

    // Matched against the raw first cell, trailing blank included: "SALDO " prints bold, while
    // "SALDO" without the blank would print as an ordinary row. The texts must stay equal to those
    // the rows are built with.
    static const QStringList boldNames = {QStringLiteral("INGRESOS "), QStringLiteral("GASTOS "),
                                          QStringLiteral("TOTAL INGRESOS "), QStringLiteral("TOTAL GASTOS "),
                                          QStringLiteral("SALDO ")};
    const int first = index * RowsPerPage;
    const int last = qMin(int(m_rows.size()), first + RowsPerPage);
    double y = 58;
    for (int r = first; r < last; ++r, y += stepMm(8)) {
        // value() gives an empty text for a cell the row lacks, so a short row prints with blanks,
        // where at() requires the index to exist.
        const QStringList &row = m_rows.at(r);
        const PrintFont font = boldNames.contains(row.value(0)) ? PrintFont::bolded(9) : PrintFont::regular(9);
        sink.drawText(10, y, printedText(row.value(0)), font);
        sink.drawText(60, y, printedText(row.value(1)), font);
        sink.drawText(122, y, printedText(row.value(2)), font, TextAlign::Right);
        sink.drawText(161, y, printedText(row.value(3)), font, TextAlign::Right);
        sink.drawText(193, y, printedText(row.value(4)), font, TextAlign::Right);
    }
}

// ---- Report ---------------------------------------------------------------------------------

ReportPrintout::ReportPrintout(const QString &accountFileName, Header header, QList<QStringList> rows)
    : m_jobTitle(QStringLiteral("Impresión :") + accountFileName), m_header(std::move(header)), m_rows(std::move(rows))
{
}

int ReportPrintout::pageCount() const { return pagesFor(m_rows.size(), RowsPerPage); }

void ReportPrintout::drawPage(int index, PageSink &sink) const
{
    // Later pages have no header, so their rows start at the top. They still hold 29 rows like the
    // first, where the last one lands at 85 + 28 * 6 = 253; a larger count for them would break
    // the index * RowsPerPage slices.
    double y = 20;
    if (index == 0) {
        sink.drawText(20, 18, printedText(m_header.account), PrintFont::bolded(11));
        sink.drawText(20, 25, printedText(m_header.period), PrintFont::bolded(11));
        const PrintPen rule{2};
        sink.drawLine(20, 32, 190, 32, rule);
        sink.drawLine(20, 33, 190, 33, rule);
        const PrintFont bold = PrintFont::bolded(10);
        sink.drawText(20, 45, QStringLiteral("Total ingresos"), bold);
        sink.drawText(130, 45, printedText(m_header.income), bold, TextAlign::Right);
        sink.drawText(20, 50, QStringLiteral("Total gastos"), bold);
        sink.drawText(130, 50, printedText(m_header.expenses), bold, TextAlign::Right);
        sink.drawLine(20, 60, 190, 60, rule);
        sink.drawText(20, 65, printedText(m_header.detail), bold);
        sink.drawText(95, 75, QStringLiteral("Ingresos"), bold, TextAlign::Right);
        sink.drawText(130, 75, QStringLiteral("Gastos"), bold, TextAlign::Right);
        y = 85;
    }
    const int first = index * RowsPerPage;
    const int last = qMin(int(m_rows.size()), first + RowsPerPage);
    for (int r = first; r < last; ++r, y += stepMm(9)) {
        const QStringList &row = m_rows.at(r);
        // The style goes by the exact name in the first cell, compared before printedText changes
        // anything; these names carry no trailing blank, unlike the budget's.
        const QString name = row.value(0);
        PrintFont font = PrintFont::regular(10);
        if (name == QLatin1String("Subtotal") || name == QLatin1String("TOTAL"))
            font.bold = true;
        else if (name == QLatin1String("Traspasos"))
            font.italic = true;
        sink.drawText(25, y, printedText(name), font);
        sink.drawText(95, y, printedText(row.value(1)), font, TextAlign::Right);
        sink.drawText(130, y, printedText(row.value(2)), font, TextAlign::Right);
    }
}

// ---- Loan table -----------------------------------------------------------------------------

LoanTablePrintout::LoanTablePrintout(QList<QStringList> rows, QStringList totals, const QString &rateText)
    : m_rows(std::move(rows)), m_totals(std::move(totals)), m_rate(rateText)
{
}

int LoanTablePrintout::pageCount() const { return pagesFor(m_rows.size(), RowsPerPage); }

void LoanTablePrintout::drawPage(int index, PageSink &sink) const
{
    drawPageNumber(index, sink);
    // The corner ellipse is 10 mm through the printer's margin correction:
    // 6 mm wide (less 4) and 7 mm high (less 3).
    sink.drawRoundedRect(QRectF(QPointF(15, 17), QPointF(195, 30)), 10 - 4, 10 - 3, PrintPen{4});
    sink.drawText(75, 20, QStringLiteral("TABLA DE AMORTIZACIÓN"), PrintFont::bolded(12));
    const PrintFont heading = PrintFont::bolded(index == 0 ? 10 : 9);
    const struct
    {
        double x;
        const char16_t *text;
    } headings[] = {{5, u"N°"},          {20, u"Fecha"},         {45, u"Vencimiento"},   {75, u"Intereses"},
                    {105, u"Seguro"},    {135, u"Amortización"}, {165, u"Capital debido"}};
    for (const auto &h : headings)
        sink.drawText(h.x, 40, QString::fromUtf16(h.text), heading);
    const PrintPen rule{3};
    sink.drawLine(5, 44, 205, 44, rule);

    const int first = index * RowsPerPage;
    const int last = qMin(int(m_rows.size()), first + RowsPerPage);
    const PrintFont font = PrintFont::regular(9);
    // Right edges of cells 2 to 6, hence c + 2 below: cell 2, the due amount, ends at 60 and cell
    // 6, the capital owed, at 185. Cells 0 and 1 are left-aligned at their headings.
    const double rightX[5] = {60, 87, 120, 155, 185};
    double y = 48;
    for (int r = first; r < last; ++r, y += stepMm(8)) {
        const QStringList &row = m_rows.at(r);
        sink.drawText(5, y, printedText(row.value(0)), font);
        sink.drawText(20, y, printedText(row.value(1)), font);
        for (int c = 0; c < 5; ++c)
            sink.drawText(rightX[c], y, printedText(row.value(c + 2)), font, TextAlign::Right);
    }
    // Totals go on the last page only, and never need a page of their own: after a full 45 rows y
    // is 48 + 45 * 5 = 273, which puts the two lines at 273 and 278. Raising RowsPerPage would use
    // up that room.
    if (index != pageCount() - 1)
        return;
    // The totals below the last row.
    sink.drawLine(5, y - stepMm(4), 205, y - stepMm(4), rule);
    const PrintFont bold = PrintFont::bolded(9);
    sink.drawText(5, y, printedText(m_totals.value(0)), bold);
    sink.drawText(55, y, printedText(m_totals.value(1)), bold);
    sink.drawText(100, y, printedText(m_totals.value(2)), bold);
    sink.drawText(145, y, printedText(m_totals.value(3)), bold);
    y += stepMm(8);
    sink.drawText(5, y, printedText(m_totals.value(4)), bold);
    sink.drawText(55, y, QStringLiteral("Tasa (%) : ") + printedText(m_rate), bold);
}

} // namespace printing
