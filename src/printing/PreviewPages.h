#pragma once

// What a print preview needs of a printout: the picture of one page at a
// chosen resolution, and a part of a printout printed on its own (the page
// shown, or all pages under another job title).

#include "printing/PageSink.h"

#include <QImage>
#include <QSize>

namespace printing {

// The sheet's size in pixels at `dpi` (A4 in the printout's orientation).
QSize pageSizePixels(QPageLayout::Orientation orientation, double dpi);

// Page `index` drawn on a white picture of the sheet at `dpi`, the way the
// printer draws it (the same routine, only the resolution differs).
QImage renderPageImage(const Printout &printout, int index, double dpi);

// Pages first..last (from 0) of another printout, under their own job title.
class PageRangePrintout : public Printout
{
public:
    PageRangePrintout(const Printout &inner, int first, int last, QString jobTitle);

    QString jobTitle() const override { return m_jobTitle; }
    QPageLayout::Orientation orientation() const override { return m_inner.orientation(); }
    int pageCount() const override { return m_last - m_first + 1; }
    void drawPage(int index, PageSink &sink) const override { m_inner.drawPage(m_first + index, sink); }

private:
    const Printout &m_inner;
    int m_first;
    int m_last;
    QString m_jobTitle;
};

} // namespace printing
