/*
 * Lays lists out on numbered pages that share one frame, leaving each row's text to the kind of
 * list. A constructor hands the base class its titles, positions and row count, then keeps the
 * list. The base drawPage works out which rows fall on a page and calls drawRow for each. Nothing
 * changes after construction, so pages can be drawn in any order.
 */
#include "printing/ListPrintouts.h"

#include "model/CategoryTree.h"

namespace printing {

namespace {
// 5 mm between rows: 48 rows starting at y 48 put the last at 48 + 47 * 5 = 283, within the 297 mm
// of a portrait A4 sheet.
constexpr double kRowStep = stepMm(8);
}

QString printedText(const QString &text)
{
    // Cut before the loop, which then scans 251 characters at most: 250 kept and the ellipsis.
    // Each break becomes one blank, so a return and line feed pair prints as two.
    QString line = text.size() > kMaxPrintedText ? text.left(kMaxPrintedText) + QChar(0x2026) : text;
    for (QChar &c : line)
        if (c == u'\r' || c == u'\n' || c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    return line;
}

// The derived classes read their list's size for this call before moving the list, as bases are
// initialised before members. drawRow uses the row number unchecked against the list, so the count
// must match it.
ListPrintout::ListPrintout(Frame frame, int rowCount) : m_frame(std::move(frame)), m_rowCount(qMax(0, rowCount)) {}

// Rounds up: 48 rows give 95 / 48 = 1 page, 49 give 96 / 48 = 2. No rows give 0, lifted to 1 so
// that the frame still prints.
int ListPrintout::pageCount() const { return qMax(1, (m_rowCount + RowsPerPage - 1) / RowsPerPage); }

void ListPrintout::drawPage(int index, PageSink &sink) const
{
    sink.drawText(5, 7, QStringLiteral("Página N° %1").arg(index + 1), PrintFont::italics(8));
    const PrintPen rule{2};
    sink.drawLine(m_frame.ruleFromX, m_frame.ruleY, m_frame.ruleToX, m_frame.ruleY, rule);
    sink.drawLine(m_frame.ruleFromX, m_frame.ruleY + 1, m_frame.ruleToX, m_frame.ruleY + 1, rule);
    sink.drawText(80, 21, index == 0 ? m_frame.title : m_frame.continuation, PrintFont::bolded(12));
    // The headings take y 38 to 44, so a frame that has them must start its rows lower than the
    // default 38; the frames here use 48.
    if (!m_frame.headings.isEmpty()) {
        for (const Heading &h : m_frame.headings)
            sink.drawText(h.x, 38, h.text, PrintFont::bolded(10));
        sink.drawLine(m_frame.ruleFromX, 44, m_frame.ruleToX, 44, rule);
    }
    // With 50 rows, page index 1 draws rows 48 and 49; an index past the end leaves the loop
    // nothing to draw.
    const int first = index * RowsPerPage;
    const int last = qMin(m_rowCount, first + RowsPerPage);
    double y = m_frame.firstRowY;
    for (int row = first; row < last; ++row) {
        drawRow(row, y, sink);
        y += kRowStep;
    }
}

// ---- Payees ---------------------------------------------------------------------------------

PayeesPrintout::PayeesPrintout(QList<Payee> payees)
    : ListPrintout({QStringLiteral("Impresión de terceros"), QStringLiteral("Impresión de terceros (sigue)"), 30, 20, 190, {}, 38},
                   int(payees.size())),
      m_payees(std::move(payees))
{
}

void PayeesPrintout::drawRow(int row, double y, PageSink &sink) const
{
    const Payee &p = m_payees.at(row);
    const PrintFont font = PrintFont::regular(9);
    sink.drawText(20, y, printedText(p.Name), font);
    sink.drawText(75, y, printedText(p.Phone), font);
    sink.drawText(110, y, printedText(p.BankName), font);
    sink.drawText(150, y, printedText(p.Comment), font);
}

// ---- Categories -----------------------------------------------------------------------------

CategoryListPrintout::CategoryListPrintout(QStringList lines)
    : ListPrintout({QStringLiteral("Impresión de categorías"), QStringLiteral("Impresión de categorías (sigue)"), 28, 20, 190, {}, 38},
                   int(lines.size())),
      m_lines(std::move(lines))
{
}

// The leading tab is how drawRow tells a subcategory from a category, so the two must change
// together. Subcategories directly follow their category, in the tree's order.
QStringList CategoryListPrintout::treeLines(const CategoryTree &tree)
{
    QStringList lines;
    for (const Category &c : tree.items()) {
        lines << c.Name;
        for (const QString &sub : c.Subcategories)
            lines << QLatin1Char('\t') + sub;
    }
    return lines;
}

void CategoryListPrintout::drawRow(int row, double y, PageSink &sink) const
{
    const QString &line = m_lines.at(row);
    if (line.contains(QLatin1Char('\t'))) {
        sink.drawText(30, y, printedText(line.mid(1)), PrintFont::regular(9));
    } else {
        PrintFont font = PrintFont::bolded(9);
        font.underline = true;
        sink.drawText(20, y, printedText(line), font);
    }
}

// ---- Types of payment -----------------------------------------------------------------------

PaymentTypesPrintout::PaymentTypesPrintout(QList<PaymentType> types)
    : ListPrintout({QStringLiteral("Impresión de tipos"),
                    QStringLiteral("Impresión de tipos"),
                    28, 10, 195,
                    {{10, QStringLiteral("Tipo")}, {70, QStringLiteral("Descripción")}, {165, QStringLiteral("Tipo de operación")}},
                    48},
                   int(types.size())),
      m_types(std::move(types))
{
}

void PaymentTypesPrintout::drawRow(int row, double y, PageSink &sink) const
{
    const PaymentType &t = m_types.at(row);
    const PrintFont font = PrintFont::regular(9);
    sink.drawText(10, y, printedText(t.Name), font);
    sink.drawText(70, y, printedText(t.Comment), font);
    // A type read from a damaged file may be neither: nothing is written then.
    if (t.OperationType == 0)
        sink.drawText(170, y, QStringLiteral("Gasto"), font);
    else if (t.OperationType == 1)
        sink.drawText(170, y, QStringLiteral("Ingreso"), font);
}

// ---- Scheduled operations -------------------------------------------------------------------

SchedulesPrintout::SchedulesPrintout(QList<Schedule> schedules)
    : ListPrintout({QStringLiteral("Impresión de vencimientos"),
                    QStringLiteral("Impresión de vencimientos"),
                    28, 10, 195,
                    {{10, QStringLiteral("Fecha inicio")}, {35, QStringLiteral("Fecha fin")}, {60, QStringLiteral("Tipo")},
                     {110, QStringLiteral("Tercero")}, {180, QStringLiteral("Importe")}},
                    48},
                   int(schedules.size())),
      m_schedules(std::move(schedules))
{
}

void SchedulesPrintout::drawRow(int row, double y, PageSink &sink) const
{
    const Schedule &s = m_schedules.at(row);
    const PrintFont font = PrintFont::regular(9);
    sink.drawText(10, y, printedText(s.StartDate), font);
    sink.drawText(35, y, printedText(s.EndDate), font);
    sink.drawText(60, y, printedText(s.Type), font);
    sink.drawText(110, y, printedText(s.Payee), font);
    // Ends at x 192, just inside the rules' end at 195, so that amounts of different lengths line
    // up on the right.
    sink.drawText(192, y, printedText(s.Amount), font, TextAlign::Right);
}

} // namespace printing
