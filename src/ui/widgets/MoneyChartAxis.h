#pragma once

// A chart's value axis for amounts, labelled by the money formatter.

#include "charts/MoneyAxis.h"

class QCategoryAxis;

// A new axis over `axis.min`..`axis.max` with one label on each tick
// ("1.500.000,00"), for the series of a chart of amounts.
QCategoryAxis *newMoneyChartAxis(const MoneyAxis &axis);

// An amount as a chart coordinate (a chart's values are plain numbers: the
// position of a bar, never a stored amount).
double chartCoordinate(Money amount);
