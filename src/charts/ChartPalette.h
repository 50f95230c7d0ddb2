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
