/*
 * Stores each drawing call as an item in millimetres, in the order drawn, and answers queries by
 * scanning that list. The page counter starts at 1 and newPage() raises it, so the current page's
 * index is the counter less one.
 */
#include "printing/RecordingSink.h"

namespace printing {

void RecordingSink::drawText(double xMm, double yMm, const QString &text, const PrintFont &font, TextAlign align)
{
    // Fields that a kind doesn't use keep their defaults. For right-aligned text x is stored as
    // passed, the right edge and not the start.
    PrintedItem item;
    item.kind = PrintedItem::Text;
    item.page = m_pages - 1;
    item.x = xMm;
    item.y = yMm;
    item.text = text;
    item.font = font;
    item.align = align;
    m_items.append(item);
}

void RecordingSink::drawLine(double x1Mm, double y1Mm, double x2Mm, double y2Mm, const PrintPen &pen)
{
    PrintedItem item;
    item.kind = PrintedItem::Line;
    item.page = m_pages - 1;
    item.x = x1Mm;
    item.y = y1Mm;
    item.x2 = x2Mm;
    item.y2 = y2Mm;
    item.pen = pen;
    m_items.append(item);
}

void RecordingSink::drawRoundedRect(const QRectF &rectMm, double cornerWidthMm, double cornerHeightMm,
                                    const PrintPen &pen)
{
    PrintedItem item;
    item.kind = PrintedItem::RoundedRect;
    item.page = m_pages - 1;
    item.x = rectMm.left();
    item.y = rectMm.top();
    // The opposite corner is stored, not the width and height.
    item.x2 = rectMm.right();
    item.y2 = rectMm.bottom();
    item.cornerWidth = cornerWidthMm;
    item.cornerHeight = cornerHeightMm;
    item.pen = pen;
    m_items.append(item);
}

void RecordingSink::drawFreely(const QRectF &rectMm, const QString &what, const Drawing &draw)
{
    // The drawing is not run; only its description is kept. Its kind is Drawing, so textsOn() and
    // findText() pass over it.
    Q_UNUSED(draw);
    PrintedItem item;
    item.kind = PrintedItem::Drawing;
    item.page = m_pages - 1;
    item.x = rectMm.left();
    item.y = rectMm.top();
    item.x2 = rectMm.right();
    item.y2 = rectMm.bottom();
    item.text = what;
    m_items.append(item);
}

QList<PrintedItem> RecordingSink::itemsOn(int page, PrintedItem::Kind kind) const
{
    QList<PrintedItem> found;
    for (const PrintedItem &item : m_items)
        if (item.page == page && item.kind == kind)
            found.append(item);
    return found;
}

QStringList RecordingSink::textsOn(int page) const
{
    QStringList texts;
    for (const PrintedItem &item : m_items)
        if (item.page == page && item.kind == PrintedItem::Text)
            texts.append(item.text);
    return texts;
}

// The comparison is exact, and the first match in drawing order wins. The pointer leads into
// m_items, so use it only while the sink exists and nothing more is recorded.
const PrintedItem *RecordingSink::findText(const QString &text, int page) const
{
    for (const PrintedItem &item : m_items)
        if (item.kind == PrintedItem::Text && item.text == text && (page < 0 || item.page == page))
            return &item;
    return nullptr;
}

// Keep the returned sink in a variable before calling findText() on it, or the pointer found would
// dangle once the temporary is gone.
RecordingSink recordPrintout(const Printout &printout)
{
    RecordingSink sink;
    drawPrintout(printout, sink);
    return sink;
}

} // namespace printing
