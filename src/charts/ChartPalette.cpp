#include "ChartPalette.h"

namespace {
const quint32 kHigh[kChartPaletteSize] = {0x6FC5F2, 0x99CCCC, 0x0065CA, 0xCEA89F, 0x666699, 0xCCFFFF, 0x57C6FB, 0xCCCCCC,
                                          0x7ABDC7, 0xFFFFFF, 0xECCFB7, 0xEBEBEB, 0x89C5C5, 0xB7E6B9, 0xECDBCC, 0xA6A6D2};
const quint32 kBasic[kChartPaletteSize] = {0x0000FF, 0x008000, 0x00FFFF, 0xFF0000, 0xFFFFFF, 0x808080, 0xFF00FF, 0x808000,
                                           0x800000, 0x000080, 0x00FF00, 0x008080, 0x800080, 0xC0C0C0, 0xFFFFFF, 0x000000};
} // namespace

QColor colorFromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QColor chartPaletteColor(int index, bool highColor)
{
    const int i = ((index % kChartPaletteSize) + kChartPaletteSize) % kChartPaletteSize;
    return colorFromBgr(highColor ? kHigh[i] : kBasic[i]);
}
