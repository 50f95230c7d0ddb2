/*
 * Turns drawing calls given in millimetres into QPainter calls in device pixels. Text takes its
 * font and metrics from a cache filled on first use; lines and boxes share one routine that sets
 * the pen. Text, lines and boxes set the pen they need before drawing, so none depends on what an
 * earlier call left behind. The painter is held by reference and must outlive the sink.
 */
#include "printing/PainterSink.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>

namespace printing {

PainterSink::PainterSink(QPainter &painter, double dpiX, double dpiY, std::function<bool()> startPage)
    : m_painter(painter), m_dpiX(dpiX), m_dpiY(dpiY), m_startPage(std::move(startPage))
{
    m_painter.setBrush(Qt::NoBrush);
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
}

const PainterSink::CachedFont &PainterSink::cachedFont(const PrintFont &font)
{
    // The colour is not part of the key: drawText() sets it through the pen, so requests that
    // differ only in colour share one entry.
    const QString key = font.family + QLatin1Char('|') + QString::number(font.points) + QLatin1Char('|')
                        + QLatin1Char(font.bold ? 'b' : '-') + QLatin1Char(font.italic ? 'i' : '-')
                        + QLatin1Char(font.underline ? 'u' : '-');
    if (CachedFont *found = m_fonts.value(key))
        return *found;
    // 9 points at 600 dpi give 9 * 600 / 72 = 75 pixels. The lower bound of 1 is there because Qt
    // does not accept a pixel size of zero.
    QFont qfont(font.family);
    // Points at the device's own resolution, whatever the painter's device says.
    qfont.setPixelSize(qMax(1, qRound(font.points * m_dpiY / 72.0)));
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    qfont.setUnderline(font.underline);
    auto cached = std::make_unique<CachedFont>(CachedFont{qfont, QFontMetricsF(qfont, m_painter.device())});
    // The store owns the font and the hash only points to it. When the vector grows it moves the
    // unique_ptrs, not the fonts, so references handed out earlier stay valid.
    CachedFont *raw = cached.get();
    m_fontStore.push_back(std::move(cached));
    m_fonts.insert(key, raw);
    return *raw;
}

void PainterSink::drawText(double xMm, double yMm, const QString &text, const PrintFont &font, TextAlign align)
{
    if (text.isEmpty())
        return;
    const CachedFont &cached = cachedFont(font);
    m_painter.setFont(cached.font);
    m_painter.setPen(font.colour);
    double x = xPixels(xMm);
    // For right-aligned text xMm is the right edge, so the start moves left by the width of the
    // text.
    if (align == TextAlign::Right)
        x -= cached.metrics.horizontalAdvance(text);
    // QPainter places text by its baseline while yMm is the top of the line; the ascent makes up
    // the difference.
    m_painter.drawText(QPointF(x, yPixels(yMm) + cached.metrics.ascent()), text);
}

void PainterSink::usePen(const PrintPen &pen)
{
    QPen qpen(pen.colour);
    // An inch has 254 tenths of a millimetre: a pen of 2 at 600 dpi is 2 * 600 / 254 = 4.7 pixels
    // wide. At 96 dpi it would be 0.76, which is raised to 1.
    qpen.setWidthF(qMax(1.0, pen.tenthMm * m_dpiX / 254.0));
    qpen.setStyle(pen.dashed ? Qt::DashLine : Qt::SolidLine);
    qpen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(qpen);
    m_painter.setBrush(Qt::NoBrush);
}

void PainterSink::drawLine(double x1Mm, double y1Mm, double x2Mm, double y2Mm, const PrintPen &pen)
{
    usePen(pen);
    m_painter.drawLine(QPointF(xPixels(x1Mm), yPixels(y1Mm)), QPointF(xPixels(x2Mm), yPixels(y2Mm)));
}

void PainterSink::drawRoundedRect(const QRectF &rectMm, double cornerWidthMm, double cornerHeightMm,
                                  const PrintPen &pen)
{
    usePen(pen);
    const QRectF rect(QPointF(xPixels(rectMm.left()), yPixels(rectMm.top())),
                      QPointF(xPixels(rectMm.right()), yPixels(rectMm.bottom())));
    // Qt's radii are half the corner ellipse.
    m_painter.drawRoundedRect(rect, xPixels(cornerWidthMm) / 2, yPixels(cornerHeightMm) / 2, Qt::AbsoluteSize);
}

void PainterSink::drawFreely(const QRectF &rectMm, const QString &what, const Drawing &draw)
{
    Q_UNUSED(what);
    if (!draw)
        return;
    const QRectF rect(QPointF(xPixels(rectMm.left()), yPixels(rectMm.top())),
                      QPointF(xPixels(rectMm.right()), yPixels(rectMm.bottom())));
    // The callback may change pen, font or transformation; save and restore keep that from
    // reaching later items.
    m_painter.save();
    draw(m_painter, rect);
    m_painter.restore();
}

void PainterSink::newPage()
{
    // Without a callback nothing happens and ok() stays true. After a refusal m_ok stays false,
    // even if a later page is accepted.
    if (m_startPage && !m_startPage())
        m_ok = false;
}

} // namespace printing
