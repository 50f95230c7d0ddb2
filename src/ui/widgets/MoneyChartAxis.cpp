/*
 * Builds a Qt category axis from a range of amounts and its labelled ticks, placing everything at
 * cents divided by 100.
 */
#include "ui/widgets/MoneyChartAxis.h"

#include <QCategoryAxis>

// 150050 cents become 1500.5.
double chartCoordinate(Money amount) { return double(amount.cents()) / 100.0; }

QCategoryAxis *newMoneyChartAxis(const MoneyAxis &axis)
{
    auto *out = new QCategoryAxis;
    out->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    out->setRange(chartCoordinate(axis.min), chartCoordinate(axis.max));
    out->setStartValue(chartCoordinate(axis.min));
    for (qsizetype i = 0; i < axis.ticks.size(); ++i)
        out->append(axis.labels.value(i), chartCoordinate(axis.ticks[i]));
    return out;
}
