#pragma once

// The sixteen colours the chart points take in turn, from one of two tables:
// soft colours on a display of many colours, plain ones otherwise. The welcome
// page's balance chart uses them too.

#include <QColor>

inline constexpr int kChartPaletteSize = 16;

// Colour `index` (taken modulo 16) of the high-colour or the basic table.
QColor chartPaletteColor(int index, bool highColor = true);
// A colour stored as $00BBGGRR.
QColor colorFromBgr(quint32 bgr);

// The contrast of two colours as WCAG measures it: 1 (the same) to 21
// (black on white), from their relative luminance.
double contrastRatio(const QColor &a, const QColor &b);
// The outline a bar or slice of colour `fill` is drawn with on a background
// running from `backgroundFrom` to `backgroundTo`: the fill darkened until it
// stands out from both ends by at least kChartOutlineContrast, so that no
// palette colour (white included) disappears on the background.
inline constexpr double kChartOutlineContrast = 3.0;
QColor chartOutline(const QColor &fill, const QColor &backgroundFrom, const QColor &backgroundTo);
