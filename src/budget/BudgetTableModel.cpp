/*
 * Serves the budget rows to a Qt view as a flat, read-only table. The first element of m_rows is
 * the header row, put there by the constructor and again by setRows when it is given nothing, so
 * model row n is read from m_rows[n + 1] and headerData reads the first element. The row's style
 * decides the shading, the column decides alignment and bold, and both take part in the text
 * colour.
 */
#include "budget/BudgetTableModel.h"

#include <QFont>

namespace {

const QColor kNavy(0x00, 0x00, 0x80);
const QColor kRed(0xFF, 0x00, 0x00);

bool isShaded(BudgetRowStyle style)
{
    return style == BudgetRowStyle::Heading || style == BudgetRowStyle::Total || style == BudgetRowStyle::Balance;
}

} // namespace

BudgetTableModel::BudgetTableModel(QObject *parent) : QAbstractTableModel(parent) { m_rows.append(budgetHeaderRow()); }

void BudgetTableModel::setRows(const QList<BudgetTableRow> &rows)
{
    beginResetModel();
    m_rows = rows.isEmpty() ? QList<BudgetTableRow>{budgetHeaderRow()} : rows;
    endResetModel();
}

int BudgetTableModel::rowCount(const QModelIndex &parent) const
{
    // The header is not counted, which relies on m_rows never being empty: an empty list would
    // give -1.
    return parent.isValid() ? 0 : int(m_rows.size()) - 1;
}

int BudgetTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 5; }

QVariant BudgetTableModel::data(const QModelIndex &index, int role) const
{
    // With 4 stored rows the last model row accepted is 2, which reads element 3.
    if (!index.isValid() || index.row() + 1 >= m_rows.size() || index.column() < 0 || index.column() > 4)
        return QVariant();
    const BudgetTableRow &r = m_rows.at(index.row() + 1);
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
        // One blank on each side keeps the texts off the grid lines.
        return r.cells[c].isEmpty() ? QString() : QLatin1Char(' ') + r.cells[c] + QLatin1Char(' ');
    case Qt::ToolTipRole:
        return r.cells[c].isEmpty() ? QVariant() : QVariant(r.cells[c]);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (c < 2 ? Qt::AlignLeft : Qt::AlignRight));
    case Qt::FontRole:
        if (c == 4) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return QVariant();
    case Qt::ForegroundRole:
        // The colour follows the formatted text, not an amount: a minus sign anywhere in the cell
        // turns it red.
        if (c == 4)
            return r.cells[4].contains(QLatin1Char('-')) ? kRed : kNavy;
        if (isShaded(r.style) || c > 1)
            return QVariant();
        return kNavy;
    case Qt::BackgroundRole:
        return isShaded(r.style) ? QVariant(m_totalColor) : QVariant();
    default:
        return QVariant();
    }
}

QVariant BudgetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section > 4)
        return QVariant();
    if (role == Qt::DisplayRole)
        return QLatin1Char(' ') + m_rows.first().cells[section] + QLatin1Char(' ');
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (section < 2 ? Qt::AlignLeft : Qt::AlignRight));
    return QVariant();
}
