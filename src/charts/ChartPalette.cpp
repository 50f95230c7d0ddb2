/*
 * Supplies the point colours and an outline that stays visible on the chart's background. The
 * tables hold colours with blue in the high byte, so entries pass through colorFromBgr before use.
 * chartOutline shifts a fill step by step, measuring each try with contrastRatio against both ends
 * of the background.
 */
#include "charts/ChartPalette.h"

#include <algorithm>
#include <cmath>

namespace {
const quint32 kHigh[kChartPaletteSize] = {0x6FC5F2, 0x99CCCC, 0x0065CA, 0xCEA89F, 0x666699, 0xCCFFFF, 0x57C6FB, 0xCCCCCC,
                                          0x7ABDC7, 0xFFFFFF, 0xECCFB7, 0xEBEBEB, 0x89C5C5, 0xB7E6B9, 0xECDBCC, 0xA6A6D2};
const quint32 kBasic[kChartPaletteSize] = {0x0000FF, 0x008000, 0x00FFFF, 0xFF0000, 0xFFFFFF, 0x808080, 0xFF00FF, 0x808000,
                                           0x800000, 0x000080, 0x00FF00, 0x008080, 0x800080, 0xC0C0C0, 0xFFFFFF, 0x000000};
} // namespace

QColor colorFromBgr(quint32 bgr)
{
    // The low byte is red: 0x0000FF gives pure red and 0xFF0000 pure blue.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QColor chartPaletteColor(int index, bool highColor)
{
    // The remainder of a negative index is negative in C++, hence the second step: -1 becomes 15.
    const int i = ((index % kChartPaletteSize) + kChartPaletteSize) % kChartPaletteSize;
    return colorFromBgr(highColor ? kHigh[i] : kBasic[i]);
}

namespace {
double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(const QColor &c)
{
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}
} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // Putting the lighter colour on top makes the order of the arguments irrelevant.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor chartOutline(const QColor &fill, const QColor &backgroundFrom, const QColor &backgroundTo)
{
    const auto standsOut = [&](const QColor &c) {
        return contrastRatio(c, backgroundFrom) >= kChartOutlineContrast
            && contrastRatio(c, backgroundTo) >= kChartOutlineContrast;
    };
    // On a light background the fill is darkened in steps of the same hue,
    // on a dark one lightened; black or white ends the search.
    const bool dark = std::min(luminance(backgroundFrom), luminance(backgroundTo)) < 0.18;
    // This first step is taken even when the fill already stands out.
    QColor c = dark ? fill.lighter(130) : fill.darker(130);
    for (int i = 0; i < 24 && !standsOut(c); ++i)
        c = dark ? QColor(c.red() + (255 - c.red()) * 15 / 100, c.green() + (255 - c.green()) * 15 / 100,
                          c.blue() + (255 - c.blue()) * 15 / 100)
                 : QColor(c.red() * 85 / 100, c.green() * 85 / 100, c.blue() * 85 / 100);
    // The loop may also end at its 24 step limit, so the colour is tested once more.
    return standsOut(c) ? c : QColor(dark ? Qt::white : Qt::black);
}
