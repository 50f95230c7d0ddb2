/*
 * Supplies the titles, cell texts, alignment and image index of the budget line grid. The column
 * numbers tie the methods together: the order of the headings, the cases of cellText and the
 * right-aligned amount in column 5 must change together.
 */
#include "budget/BudgetLinesModel.h"

QStringList BudgetLinesModel::headings() const
{
    return {QStringLiteral("Periodicidad"), QStringLiteral("Fecha inicio"), QStringLiteral("Fecha fin"),
            QStringLiteral("Categoría"), QStringLiteral("Subcategoría"), QStringLiteral("Importe")};
}

QString BudgetLinesModel::cellText(const BudgetLine &b, int column) const
{
    switch (column) {
    case 0: return b.Period;
    case 1: return b.StartDate;
    case 2: return b.EndDate;
    case 3: return b.Category;
    case 4: return b.Subcategory;
    case 5: return b.Amount;
    default: return QString();
    }
}

Qt::Alignment BudgetLinesModel::alignment(int column) const
{
    return column == 5 ? Qt::AlignRight : Qt::AlignLeft;
}

int BudgetLinesModel::imageIndex(const BudgetLine &, int column) const
{
    if (column != 0)
        return -1;
    // The index depends on the model's kind, not on the line.
    return m_income ? 2 : 0;
}
