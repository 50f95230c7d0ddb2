#pragma once

// The seventeen charts of the charts page, in catalogue order, and the four
// groups of the group list. A chart sums amounts by category, subcategory,
// payee, type of payment or month over a period; what it sums and how is
// told by its drawing and its mode.

#include <QList>
#include <QString>
#include <QStringList>

// How a chart groups what it sums.
enum class ChartKind { None = 0, ByCategory = 1, BySubcategory = 2, ByPayee = 3, ByType = 4 };

enum class ChartDrawing { ByCategory, Evolution, MonthComparison, ByPayee, ByType, IncomeExpenses };

// The amount an operation brings: its debit, its credit, or the credit less the debit.
enum class ChartMode { Expenses = 0, Income = 1, Balance = 2 };

// The styles of the style list, by index.
enum class ChartStyle { HorizontalBars = 0, Bars = 1, Points = 2, Lines = 3, Area = 4, FastLines = 5, Pie = 6 };

struct ChartInfo
{
    int number;            // 1..17
    QString title;
    ChartKind kind;
    bool needsCategory;    // works on one category chosen by the user
    ChartDrawing drawing;
    ChartMode mode;        // evolution: Expenses sums debits, Income credits
    int defaultStyle;      // the style when none is chosen
};

const QList<ChartInfo> &chartCatalogue();

// "Por categoría", "Por terceros", "Por tipo", "Sin agrupación".
QStringList chartGroupNames();
// The kind of a group (an index out of range counts as by category).
ChartKind chartGroupKind(int groupIndex);
// The charts of a group, in catalogue order (the category group also lists the subcategory charts).
QList<const ChartInfo *> chartsOfGroup(int groupIndex);
// The chart at `listIndex` of the group, or the group's first when out of range.
const ChartInfo *chartOfGroup(int groupIndex, int listIndex);

// The style list's texts; the bar-style list's texts.
QStringList chartStyleNames();
QStringList barStyleNames();
// The style drawn for a chosen index: the index when 0..6, else the default,
// else horizontal bars.
ChartStyle resolveChartStyle(int chosen, int defaultStyle);
