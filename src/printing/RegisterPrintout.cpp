/*
 * Selects operations by period or by the screen's filter, copies them into rows and draws those
 * rows as landscape pages. All selection happens in the constructor; page count and drawing then
 * work from the stored rows and the layout alone. Each page gets a header and a fixed number of
 * rows or blocks, so the rows on a page follow from its index. Headings and rows share their
 * column constants and must branch on the layout in the same way.
 */
#include "printing/RegisterPrintout.h"

#include "reports/PeriodChoice.h"

#include <QFileInfo>
#include <algorithm>

namespace printing {

namespace {
// Columns of the two column layouts: headings and rows share their x.
constexpr double kDateX = 10;
constexpr double kTypeX = 32;
constexpr double kPayeeX = 70;
constexpr double kCategoryX = 125;
constexpr double kSubcategoryX = 158;
// The constants ending in Right are right edges, used with right-aligned text; those ending in X
// are left edges.
constexpr double kDebitRight = 223;
constexpr double kCreditRight = 247;
constexpr double kMarkX = 250;
constexpr double kBalanceRight = 279;
// The three-line layout moves the type and puts payee, category and note in one column.
constexpr double kThreeLineTypeX = 33;
constexpr double kThreeLineTextX = 95;

constexpr double kRuleLeft = 10;
constexpr double kRuleRight = 279;
constexpr double kHeadingY = 16;
constexpr double kFirstRowY = 22;

const PrintPen kRule{2};

// Leaves empty fields out before they reach the sink. PainterSink ignores empty text by itself,
// but RecordingSink would store an item for it.
void text(PageSink &sink, double x, double y, const QString &s, const PrintFont &font,
          TextAlign align = TextAlign::Left)
{
    if (!s.isEmpty())
        sink.drawText(x, y, s, font, align);
}
} // namespace

ResolvedPrintPeriod resolvePrintPeriod(const RegisterPrintPeriod &period, const QDate &today)
{
    ResolvedPrintPeriod r;
    // Both dates must be filled: with one of them blank the month entry below is used, even if the
    // other period is ticked.
    if (period.otherPeriod && !period.startText.trimmed().isEmpty() && !period.endText.trimmed().isEmpty()) {
        const qint32 todayDay = Dates::toDay(today);
        const qint32 from = Dates::parseDay(period.startText);
        const qint32 to = Dates::parseDay(period.endText);
        // Day 0 is what an unreadable date gives, so it can't serve as a limit and today takes its
        // place.
        r.fromDay = from ? from : todayDay;
        r.toDay = to ? to : todayDay;
        r.text = QStringLiteral("del ") + period.startText + QStringLiteral(" al ") + period.endText;
        return r;
    }
    const int year = period.year > 0 ? period.year : today.year();
    const Period p = listPeriod(period.monthIndex, year);
    r.fromDay = p.startDay();
    r.toDay = p.endDay();
    r.text = period.monthText + QStringLiteral("  ") + QString::number(year);
    return r;
}

RegisterPrintout::RegisterPrintout(const OperationList &operations, const QString &accountFile,
                                   const RegisterPrintRequest &request, const Filter &shown, const QDate &today)
    : m_layout(request.layout), m_currencySymbol(request.currencySymbol)
{
    const QFileInfo info(accountFile);
    // The job title uses the name with its extension. completeBaseName() removes only the last
    // suffix, so a file "casa.2008.dat" gets the title "casa.2008".
    m_fileName = info.fileName();
    m_title = info.completeBaseName();

    // With screenEntries this stays at its defaults and is not read: the title gets no period and
    // dates play no part in the choice.
    ResolvedPrintPeriod period;
    if (!request.screenEntries) {
        period = resolvePrintPeriod(request.period, today);
        m_title += QStringLiteral("     -     ") + period.text;
    }

    // The count is an upper limit for the rows. With a screen filter the number accepted isn't
    // known yet, so nothing is reserved.
    m_rows.reserve(size_t(request.screenEntries && shown ? 0 : operations.count()));
    for (const Operation *op : operations) {
        if (request.screenEntries) {
            if (shown && !shown(*op))
                continue;
        } else {
            const qint32 day = op->Date.day();
            // Tested before the range, so an undated operation is counted as such and not just
            // taken for one outside the period.
            if (day == 0) {
                // Not in any period: said to the user, never half a job.
                ++m_undated;
                continue;
            }
            if (day < period.fromDay || day > period.toDay)
                continue;
        }
        // The values follow the order of Row's members; since nine of them are strings, a swap
        // would compile and print in the wrong column. The balance is the operation's own, not a
        // sum over the printed rows. Rows are copies, so later edits to the operations don't
        // change the printout.
        m_rows.push_back(Row{op->Date.text(), op->Type, op->Payee, op->Category, op->Subcategory, op->Notes,
                             op->Debit.text(), op->Credit.text(), op->Mark, op->Balance});
    }
    // A short period may keep few of the rows reserved for the whole list; this asks for the spare
    // memory back.
    m_rows.shrink_to_fit();
}

QString RegisterPrintout::jobTitle() const { return QStringLiteral("Impresión :") + m_fileName; }

int RegisterPrintout::perPage() const
{
    return m_layout == RegisterLayout::ThreeLines ? kBlocksPerPage : kRowsPerPage;
}

// Rounds up: at 36 rows a page, 72 rows give (72 + 35) / 36 = 2 pages and 73 give 3. With no rows
// there is still one page, which shows the header only.
int RegisterPrintout::pageCount() const
{
    const int rows = rowCount();
    return std::max(1, (rows + perPage() - 1) / perPage());
}

void RegisterPrintout::drawPage(int index, PageSink &sink) const
{
    drawHeader(index, sink);
    if (m_layout == RegisterLayout::ThreeLines)
        drawThreeLineRows(index, sink);
    else
        drawColumnRows(index, sink);
}

void RegisterPrintout::drawHeader(int index, PageSink &sink) const
{
    // Page indexes start at 0, the printed number at 1.
    sink.drawText(267, 6, QStringLiteral("Página ") + QString::number(index + 1), PrintFont::italics(8));
    sink.drawText(10, 6, m_title, PrintFont::bolded(12));

    const PrintFont heading = PrintFont::bolded(9);
    sink.drawText(kDateX, kHeadingY, QStringLiteral("FECHA"), heading);
    if (m_layout == RegisterLayout::ThreeLines) {
        sink.drawText(kThreeLineTypeX, kHeadingY, QStringLiteral("TIPO"), heading);
        sink.drawText(kThreeLineTextX, kHeadingY, QStringLiteral("TERCEROS / CATEGORÍAS / NOTAS"), heading);
    } else {
        sink.drawText(kTypeX, kHeadingY, QStringLiteral("TIPO"), heading);
        sink.drawText(kPayeeX, kHeadingY, QStringLiteral("TERCERO"), heading);
        // The notes start at the category's position and take the subcategory's room as well, so
        // that layout has no subcategory heading. drawColumnRows() makes the same choice.
        if (m_layout == RegisterLayout::Notes) {
            sink.drawText(kCategoryX, kHeadingY, QStringLiteral("NOTAS"), heading);
        } else {
            sink.drawText(kCategoryX, kHeadingY, QStringLiteral("CATEGORÍA"), heading);
            sink.drawText(kSubcategoryX, kHeadingY, QStringLiteral("S/CATEGORÍA"), heading);
        }
    }
    // The amounts' headings end where their amounts end, so that neither runs
    // into the next column ("CRÉDITO" into "P").
    sink.drawText(kDebitRight, kHeadingY, QStringLiteral("DÉBITO"), heading, TextAlign::Right);
    sink.drawText(kCreditRight, kHeadingY, QStringLiteral("CRÉDITO"), heading, TextAlign::Right);
    sink.drawText(kMarkX, kHeadingY, QStringLiteral("P"), heading);
    sink.drawText(kBalanceRight, kHeadingY, QStringLiteral("SALDO"), heading, TextAlign::Right);
    // A double rule between the headings at 16 mm and the first row at 22 mm.
    sink.drawLine(kRuleLeft, 20, kRuleRight, 20, kRule);
    sink.drawLine(kRuleLeft, 21, kRuleRight, 21, kRule);
}

void RegisterPrintout::drawColumnRows(int index, PageSink &sink) const
{
    const PrintFont font = PrintFont::regular(9);
    // Page index 1 starts at row 36; with 40 rows it ends before row 40 and draws four. An index
    // past the end gives first >= last, and no row is drawn.
    const size_t first = size_t(index) * kRowsPerPage;
    const size_t last = std::min(m_rows.size(), first + kRowsPerPage);
    double y = kFirstRowY;
    for (size_t i = first; i < last; ++i, y += stepMm(8)) {
        const Row &r = m_rows[i];
        text(sink, kDateX, y, r.date, font);
        text(sink, kTypeX, y, r.type, font);
        text(sink, kPayeeX, y, r.payee, font);
        if (m_layout == RegisterLayout::Notes) {
            text(sink, kCategoryX, y, r.notes, font);
        } else {
            text(sink, kCategoryX, y, r.category, font);
            text(sink, kSubcategoryX, y, r.subcategory, font);
        }
        text(sink, kDebitRight, y, r.debit, font, TextAlign::Right);
        text(sink, kCreditRight, y, r.credit, font, TextAlign::Right);
        text(sink, kMarkX, y, r.mark, font);
        // Only the balance gets the currency symbol; debit and credit are printed as the texts
        // taken from the operation.
        text(sink, kBalanceRight, y, r.balance.toMoney(m_currencySymbol), font, TextAlign::Right);
    }
}

// Each operation takes a block of three lines: payee and amounts, category with subcategory, then
// notes. A rule closes the block.
void RegisterPrintout::drawThreeLineRows(int index, PageSink &sink) const
{
    const PrintFont font = PrintFont::regular(9);
    const size_t first = size_t(index) * kBlocksPerPage;
    const size_t last = std::min(m_rows.size(), first + kBlocksPerPage);
    const double line = stepMm(7);
    double y = kFirstRowY;
    for (size_t i = first; i < last; ++i) {
        const Row &r = m_rows[i];
        text(sink, kDateX, y, r.date, font);
        text(sink, kThreeLineTypeX, y, r.type, font);
        text(sink, kThreeLineTextX, y, r.payee, font);
        text(sink, kDebitRight, y, r.debit, font, TextAlign::Right);
        text(sink, kCreditRight, y, r.credit, font, TextAlign::Right);
        text(sink, kMarkX, y, r.mark, font);
        text(sink, kBalanceRight, y, r.balance.toMoney(m_currencySymbol), font, TextAlign::Right);

        // The dash appears only between two filled parts: "Casa  -  Luz", but just "Casa" or "Luz"
        // when the other is empty.
        const QString separator = !r.category.isEmpty() && !r.subcategory.isEmpty() ? QStringLiteral("  -  ") : QString();
        text(sink, kThreeLineTextX, y + line, r.category + separator + r.subcategory, font);
        // An empty category or note line draws nothing but keeps its height, so all blocks are
        // equally tall and a fixed kBlocksPerPage can divide them into pages.
        text(sink, kThreeLineTextX, y + 2 * line, r.notes, font);
        sink.drawLine(kRuleLeft, y + 3 * line, kRuleRight, y + 3 * line, kRule);
        // Three lines of text, then a gap below the rule before the next block.
        y += 3 * line + stepMm(4);
    }
}

} // namespace printing
