#pragma once

// The budget page's result grid: the rows of buildBudgetTable after its
// header row, which the view shows as its heading. Only the cells drawn are
// formatted; the colours and fonts follow the row's kind.

#include "budget/BudgetTable.h"

#include <QAbstractTableModel>
#include <QColor>

class BudgetTableModel : public QAbstractTableModel
{
public:
    explicit BudgetTableModel(QObject *parent = nullptr);

    // Replaces the rows (the first must be the header row); an empty list
    // leaves the header alone.
    void setRows(const QList<BudgetTableRow> &rows);
    void clear() { setRows({budgetHeaderRow()}); }
    // Every row, the header included, as the copy command reads them.
    const QList<BudgetTableRow> &rows() const { return m_rows; }
    // The background of the heading, total and balance rows.
    void setTotalRowColor(const QColor &color) { m_totalColor = color; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<BudgetTableRow> m_rows;
    QColor m_totalColor = QColor(0xE6, 0xE6, 0xE6);
};
