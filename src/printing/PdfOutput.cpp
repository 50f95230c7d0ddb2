/*
 * Renders a range of a printout's pages as a PDF in memory, then hands the finished bytes to an
 * atomic file write. A wrapper around the printout counts the pages as they are drawn and asks the
 * progress callback whether to go on. Its stopped state travels back through an out parameter and
 * decides whether a file is written at all.
 */
#include "printing/PdfOutput.h"

#include "storage/AtomicFile.h"
#include "printing/PainterSink.h"
#include "model/Utils.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace printing {

namespace {
constexpr int kPdfResolution = 600;

// Passes each finished page to the progress callback.
class CountingPrintout : public Printout
{
public:
    // Printout and callback are kept by reference, so both must outlive this object. The counters
    // are mutable because drawPage() is const.
    CountingPrintout(const Printout &inner, const std::function<bool(int, int)> &progress, int total)
        : m_inner(inner), m_progress(progress), m_total(total) {}
    QString jobTitle() const override { return m_inner.jobTitle(); }
    QPageLayout::Orientation orientation() const override { return m_inner.orientation(); }
    int pageCount() const override { return m_inner.pageCount(); }
    void drawPage(int index, PageSink &sink) const override
    {
        if (m_stopped)
            return;
        m_inner.drawPage(index, sink);
        // Counted before the callback is asked, so the first report is 1 of the total. A page
        // answered with false is already drawn; only later ones are skipped.
        ++m_done;
        if (m_progress && !m_progress(m_done, m_total))
            m_stopped = true;
    }
    bool stopped() const { return m_stopped; }

private:
    const Printout &m_inner;
    const std::function<bool(int, int)> &m_progress;
    int m_total;
    mutable int m_done = 0;
    mutable bool m_stopped = false;
};
} // namespace

QByteArray printToPdfBytes(const Printout &printout, int first, int last,
                           const std::function<bool(int, int)> &progress, bool *stopped)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer, painter and sink live in this inner block, so they are gone before the bytes
        // are returned.
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setTitle(printout.jobTitle());
        writer.setCreator(QStringLiteral("VLK Talvera"));
        // The layout is set before the painter starts, since the first page begins with it.
        writer.setPageLayout(a4Layout(printout.orientation()));
        QPainter painter(&writer);
        PainterSink sink(painter, kPdfResolution, kPdfResolution, [&writer] { return writer.newPage(); });
        const int count = std::max(1, printout.pageCount());
        // A negative or too large last means the final page, and first is then clamped to it. With
        // 5 pages, first 7 and last -1 give page index 4 alone and a total of 1.
        const int lastPage = (last < 0 || last >= count) ? count - 1 : last;
        const int firstPage = std::clamp(first, 0, lastPage);
        CountingPrintout counting(printout, progress, lastPage - firstPage + 1);
        drawPrintout(counting, sink, firstPage, lastPage);
        painter.end();
        if (stopped)
            *stopped = counting.stopped();
    }
    return bytes;
}

bool printToPdf(const Printout &printout, const QString &fileName, QString *error, int first, int last,
                const std::function<bool(int, int)> &progress)
{
    bool stopped = false;
    const QByteArray bytes = printToPdfBytes(printout, first, last, progress, &stopped);
    // Returning here leaves a file already at fileName untouched; the bytes drawn so far are
    // dropped.
    if (stopped) {
        if (error)
            *error = QStringLiteral("Impresión interrumpida");
        return false;
    }
    return writeFileAtomically(fileName, bytes, error);
}

} // namespace printing
