/*
 * Draws one page of a printout into an image and presents a range of pages as a printout of its
 * own. Page numbers out of range are clamped, not refused.
 */
#include "printing/PreviewPages.h"

#include "printing/PainterSink.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace printing {

QSize pageSizePixels(QPageLayout::Orientation orientation, double dpi)
{
    // A4 portrait at 96 dpi gives 794 x 1123 pixels. At least 1 pixel each way, because a QImage
    // of zero size is null and can't be painted on.
    const QSizeF mm = a4Layout(orientation).fullRect(QPageLayout::Millimeter).size();
    return QSize(std::max(1, int(std::lround(mm.width() * dpi / 25.4))),
                 std::max(1, int(std::lround(mm.height() * dpi / 25.4))));
}

QImage renderPageImage(const Printout &printout, int index, double dpi)
{
    QImage image(pageSizePixels(printout.orientation(), dpi), QImage::Format_RGB32);
    image.fill(Qt::white);
    // Fonts are sized from the resolution given, not from the picture's own.
    const int dotsPerMetre = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&image);
    PainterSink sink(painter, dpi, dpi);
    printout.drawPage(std::clamp(index, 0, std::max(0, printout.pageCount() - 1)), sink);
    painter.end();
    return image;
}

// The inner printout is kept by reference and must outlive this one. Of 3 pages, first 1 and last
// -1 give m_first 1 and m_last 2: two pages, where page 0 here is page 1 there. Counting at least
// one page keeps the clamp's bounds in order for an empty printout.
PageRangePrintout::PageRangePrintout(const Printout &inner, int first, int last, QString jobTitle)
    : m_inner(inner), m_jobTitle(std::move(jobTitle))
{
    const int count = std::max(1, inner.pageCount());
    m_last = (last < 0 || last >= count) ? count - 1 : last;
    m_first = std::clamp(first, 0, m_last);
}

} // namespace printing
