/*
 * Walks a printout's pages through a sink, after bringing the requested range within the pages
 * that exist.
 */
#include "printing/PageSink.h"

#include <QPageSize>
#include <algorithm>

namespace printing {

void drawPrintout(const Printout &printout, PageSink &sink, int first, int last)
{
    const int count = std::max(1, printout.pageCount());
    if (last < 0 || last >= count)
        last = count - 1;
    // Needs last settled already: asking for 7 to 2 of ten pages draws page 2 alone.
    first = std::clamp(first, 0, last);
    for (int page = first; page <= last; ++page) {
        if (page > first)
            sink.newPage();
        printout.drawPage(page, sink);
    }
}

QPageLayout a4Layout(QPageLayout::Orientation orientation)
{
    return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace printing
