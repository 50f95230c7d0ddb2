#pragma once

// The value axis of a chart of amounts: a range that takes in every value,
// ticks on round steps, and tick labels written by the money formatter
// ("1.500.000,00"), never by a locale's number format.

#include "model/Money.h"

#include <QList>
#include <QString>

struct MoneyAxis
{
    Money min;
    Money max;
    QList<Money> ticks;  // from min to max, both included
    QStringList labels;  // one a tick
};

// The axis for values from `lo` to `hi`. `fromZero` (bars) stretches the
// range to take in 0. When every value is the same (lo == hi) the axis runs
// from that value less one to that value plus one, bars or not. Otherwise the
// ends are rounded outwards to a step of 1, 2 or 5 times a power of ten
// (hundredths included), chosen so that there are at most `maxSteps` steps.
MoneyAxis moneyAxis(Money lo, Money hi, bool fromZero, int maxSteps = 8);
