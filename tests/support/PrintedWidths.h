#pragma once

// Widths of printed texts, measured with the metrics of Liberation Sans, the
// font with Arial's metrics that Debian installs in Arial's place
// (fonts-liberation): read from its files, so the measure does not depend on
// which fonts or font configuration the machine has.

#include "printing/RecordingSink.h"

#include <QFileInfo>
#include <QRawFont>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <limits>

namespace printed {

// Where Debian puts the Liberation fonts.
inline QString defaultFontFolder() { return QStringLiteral("/usr/share/fonts/truetype/liberation"); }

inline QString fontFile(const printing::PrintFont &font, const QString &folder = defaultFontFolder())
{
    const QString style = font.bold && font.italic ? QStringLiteral("BoldItalic")
                          : font.bold              ? QStringLiteral("Bold")
                          : font.italic            ? QStringLiteral("Italic")
                                                   : QStringLiteral("Regular");
    return QStringLiteral("%1/LiberationSans-%2.ttf").arg(folder, style);
}

// True when the metric files are there (scripts/deps.sh installs them).
inline bool metricsAvailable() { return QFileInfo::exists(fontFile(printing::PrintFont())); }

// The width of a text in millimetres; NaN when the font file doesn't load,
// so that every comparison with it fails.
inline double widthMm(const QString &text, const printing::PrintFont &font, const QString &folder = defaultFontFolder())
{
    const QRawFont raw(fontFile(font, folder), font.points);
    if (!raw.isValid())
        return std::numeric_limits<double>::quiet_NaN();
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    double points = 0;
    for (const QPointF &advance : raw.advancesForGlyphIndexes(glyphs))
        points += advance.x();
    return points * 25.4 / 72.0;
}

struct Span
{
    double left = 0, right = 0;   // both NaN when the font didn't load
    QString text;
};

inline Span spanOf(const printing::PrintedItem &item, const QString &folder = defaultFontFolder())
{
    const double w = widthMm(item.text, item.font, folder);
    return item.align == printing::TextAlign::Right ? Span{item.x - w, item.x, item.text}
                                                    : Span{item.x, item.x + w, item.text};
}

// The texts of one page that share a line (the same y) and overlap or come
// closer than `gapMm`: "A / B" for each such pair; and "font file F did not
// load: A" for a text whose font can't be measured, so that a missing or
// broken font file never passes for a page without crowded texts.
inline QStringList crowdedTexts(const printing::RecordingSink &sink, int page, double gapMm = 1.0,
                                const QString &folder = defaultFontFolder())
{
    QMap<qint64, QList<Span>> lines;
    QStringList out;
    for (const printing::PrintedItem &item : sink.itemsOn(page, printing::PrintedItem::Text)) {
        const Span span = spanOf(item, folder);
        if (std::isnan(span.left) || std::isnan(span.right))
            out << QStringLiteral("font file %1 did not load: %2").arg(fontFile(item.font, folder), item.text);
        else
            lines[qRound64(item.y * 10)].append(span);
    }
    for (QList<Span> &line : lines) {
        std::sort(line.begin(), line.end(), [](const Span &a, const Span &b) { return a.left < b.left; });
        for (qsizetype i = 1; i < line.size(); ++i)
            if (line[i - 1].right + gapMm > line[i].left)
                out << line[i - 1].text + QStringLiteral(" / ") + line[i].text;
    }
    return out;
}

} // namespace printed
