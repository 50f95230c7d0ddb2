/*
 * Holds the fixed table of charts and the lists the user chooses from. A choice arrives as a pair
 * of indexes: chartGroupKind maps the group index to a kind, chartsOfGroup filters the table by
 * it, and chartOfGroup picks from the result, falling back to its first chart. The texts and the
 * enums are tied together by position only, so reordering one side without the other changes what
 * a choice means.
 */
#include "charts/ChartCatalogue.h"

const QList<ChartInfo> &chartCatalogue()
{
    using K = ChartKind;
    using D = ChartDrawing;
    using M = ChartMode;
    // Built once and never changed, which keeps the ChartInfo pointers handed out below valid for
    // the rest of the run. The order of the entries sets the list indexes: chart 11 is index 0 of
    // group 1.
    static const QList<ChartInfo> catalogue = {
        {1, QStringLiteral("Gastos por categoría"), K::ByCategory, false, D::ByCategory, M::Expenses, 0},
        {2, QStringLiteral("Ingresos por categoría"), K::ByCategory, false, D::ByCategory, M::Income, 0},
        {3, QStringLiteral("Saldo por categoría"), K::ByCategory, false, D::ByCategory, M::Balance, 0},
        {4, QStringLiteral("Evolución de gastos de una categoría"), K::ByCategory, true, D::Evolution, M::Expenses, 5},
        {5, QStringLiteral("Evolución de ingresos de una categoría"), K::ByCategory, true, D::Evolution, M::Income, 5},
        {6, QStringLiteral("Comparación mes anterior por categoría"), K::ByCategory, false, D::MonthComparison, M::Expenses, 0},
        {7, QStringLiteral("Gastos por subcategoría"), K::BySubcategory, true, D::ByCategory, M::Expenses, 0},
        {8, QStringLiteral("Ingresos por subcategoría"), K::BySubcategory, true, D::ByCategory, M::Income, 0},
        {9, QStringLiteral("Saldo por subcategoría"), K::BySubcategory, true, D::ByCategory, M::Balance, 0},
        {10, QStringLiteral("Comparación mes anterior por subcategoría"), K::BySubcategory, true, D::MonthComparison, M::Expenses, 0},
        {11, QStringLiteral("Gastos por tercero"), K::ByPayee, false, D::ByPayee, M::Expenses, 0},
        {12, QStringLiteral("Ingresos por tercero"), K::ByPayee, false, D::ByPayee, M::Income, 0},
        {13, QStringLiteral("Saldo por tercero"), K::ByPayee, false, D::ByPayee, M::Balance, 0},
        {14, QStringLiteral("Gastos por tipo"), K::ByType, false, D::ByType, M::Expenses, 0},
        {15, QStringLiteral("Ingresos por tipo"), K::ByType, false, D::ByType, M::Income, 0},
        {16, QStringLiteral("Saldo por tipo"), K::ByType, false, D::ByType, M::Balance, 0},
        {17, QStringLiteral("Ingresos y Gastos"), K::None, false, D::IncomeExpenses, M::Expenses, 0},
    };
    return catalogue;
}

QStringList chartGroupNames()
{
    return {QStringLiteral("Por categoría"), QStringLiteral("Por terceros"), QStringLiteral("Por tipo"),
            QStringLiteral("Sin agrupación")};
}

ChartKind chartGroupKind(int groupIndex)
{
    // The cases follow the order of chartGroupNames; index 0 is served by the default.
    switch (groupIndex) {
    case 1: return ChartKind::ByPayee;
    case 2: return ChartKind::ByType;
    case 3: return ChartKind::None;
    default: return ChartKind::ByCategory;
    }
}

QList<const ChartInfo *> chartsOfGroup(int groupIndex)
{
    const ChartKind kind = chartGroupKind(groupIndex);
    QList<const ChartInfo *> charts;
    // The category group takes two kinds, charts 1 to 10, so its indexes 6 to 9 are the
    // subcategory charts.
    for (const ChartInfo &c : chartCatalogue())
        if (c.kind == kind || (kind == ChartKind::ByCategory && c.kind == ChartKind::BySubcategory))
            charts.append(&c);
    return charts;
}

const ChartInfo *chartOfGroup(int groupIndex, int listIndex)
{
    const QList<const ChartInfo *> charts = chartsOfGroup(groupIndex);
    // first() needs a list that is not empty, which holds because each kind a group can have owns
    // at least one entry; removing chart 17 would empty the last group.
    return listIndex >= 0 && listIndex < charts.size() ? charts[listIndex] : charts.first();
}

QStringList chartStyleNames()
{
    // The positions must match the values of ChartStyle, because resolveChartStyle casts the index
    // directly.
    return {QStringLiteral("Barras horizontales"), QStringLiteral("Barras verticales"), QStringLiteral("Puntos"),
            QStringLiteral("Líneas"), QStringLiteral("Área"), QStringLiteral("Líneas 2D"), QStringLiteral("Sectores")};
}

QStringList barStyleNames()
{
    return {QStringLiteral("Rectángulos"), QStringLiteral("Rectángulos con degradado"), QStringLiteral("Pirámides"),
            QStringLiteral("Pirámides invertidas"), QStringLiteral("Cilindros"), QStringLiteral("Elipses"),
            QStringLiteral("Flechas")};
}

ChartStyle resolveChartStyle(int chosen, int defaultStyle)
{
    // 6 is ChartStyle::Pie, the last style; a style added after it needs both bounds raised.
    if (chosen >= 0 && chosen <= 6)
        return ChartStyle(chosen);
    if (defaultStyle >= 0 && defaultStyle <= 6)
        return ChartStyle(defaultStyle);
    return ChartStyle::HorizontalBars;
}
