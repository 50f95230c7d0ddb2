#pragma once

// Computes a chart of the catalogue: its title lines and its points (label,
// value, colour), ready to be drawn by any chart component. Every sum is
// Money; nothing here draws.

#include "charts/ChartCatalogue.h"
#include "model/Money.h"
#include "reports/PeriodChoice.h"
#include "reports/Report.h"

#include <QDate>
#include <QList>
#include <QString>

class OperationSource;

struct ChartRequest
{
    int group = 0;            // index in chartGroupNames()
    int chart = -1;           // index in the group's list; out of range: the group's first
    int style = -1;           // index in chartStyleNames(); out of range: the chart's default
    PeriodChoice period;
    int analyse = 0;          // 0 the operation date, 1 the value date, else no operation counts
    QString category;         // the category chosen in the category list ("" none)
    bool hideZero = false;    // points of value 0 are left out
    bool groupSlices = false; // a pie folds its small slices into "Otros"
    int groupPercent = 5;     // below this share of the pie
    QDate today;              // the month comparison's "now" (invalid: the real today)
};

struct ChartPoint
{
    QString label;
    Money value;          // what is drawn
    Money realValue;      // the value the legend shows (differs for a negative pie slice)
    int color = 0;        // palette index
};

struct ChartResult
{
    const ChartInfo *chart = nullptr;
    QString titleLine0;   // the account (or accounts)
    QString titleLine1;   // the chart and its period
    ChartStyle style = ChartStyle::HorizontalBars;
    QList<ChartPoint> points;
    bool periodControlsEnabled = true;
    bool showCategoryList = false;
    bool barStyleEnabled = false; // the chosen style is one of the two bar styles

    Money total() const;  // the sum of the drawn values
};

ChartResult buildChart(const ChartRequest &request, const OperationSource &source, const ReportLists &lists);

// The month slots of the evolution charts: the first starts on `start`, each
// ends one day before the same day of the next month (or on `end` when that
// comes first). No slot when a date is missing or the end is before the start.
QList<Period> buildMonthSlots(const QDate &start, const QDate &end);
// "15/1/2024 - 14/2/2024".
QString monthSlotLabel(const Period &slot);

// A pie's slices: a negative value is drawn as 0 and keeps its real value
// for the legend; then, when `percent` > 0, the slices below that share of the
// total are folded into one slice "Otros" at the end (slices drawn as 0 for a
// negative value stay, so the legend still shows them). A pie whose total is 0
// folds nothing.
QList<ChartPoint> preparePieSlices(QList<ChartPoint> points, int percent);
// The share of `value` in `total` in percent; 0 when the total is 0.
double pieShare(Money value, Money total);
