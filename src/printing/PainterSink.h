#pragma once

// The page sink that draws with a QPainter: on a printer, a PDF writer or the
// picture of a preview page. Millimetres become device pixels at the
// device's resolution, from the corner of the sheet (the painter's origin).

#include "printing/PageSink.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace printing {

class PainterSink : public PageSink
{
public:
    // `dpiX`, `dpiY`: the device's pixels per inch. `startPage` is called by
    // newPage() to move the device on (QPrinter::newPage and the like).
    PainterSink(QPainter &painter, double dpiX, double dpiY, std::function<bool()> startPage = {});

    void drawText(double xMm, double yMm, const QString &text, const PrintFont &font, TextAlign align) override;
    void drawLine(double x1Mm, double y1Mm, double x2Mm, double y2Mm, const PrintPen &pen) override;
    void drawRoundedRect(const QRectF &rectMm, double cornerWidthMm, double cornerHeightMm,
                         const PrintPen &pen) override;
    void drawFreely(const QRectF &rectMm, const QString &what, const Drawing &draw) override;
    void newPage() override;

    // False once the device refused a new page (a printer error).
    bool ok() const { return m_ok; }

    double xPixels(double mm) const { return mm * m_dpiX / 25.4; }
    double yPixels(double mm) const { return mm * m_dpiY / 25.4; }

private:
    struct CachedFont
    {
        QFont font;
        QFontMetricsF metrics;
    };
    const CachedFont &cachedFont(const PrintFont &font);
    void usePen(const PrintPen &pen);

    QPainter &m_painter;
    double m_dpiX;
    double m_dpiY;
    std::function<bool()> m_startPage;
    bool m_ok = true;
    QHash<QString, CachedFont *> m_fonts;
    std::vector<std::unique_ptr<CachedFont>> m_fontStore;
};

} // namespace printing
