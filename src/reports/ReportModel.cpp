/*
 * Serves the rows of a report to a Qt view from a copy of its own, so a new report shows only
 * after setRows. Fonts and the total colour are chosen by the row's name, not its position, and so
 * depend on the ReportRowNames texts.
 */
#include "reports/ReportModel.h"

#include <QFont>

ReportModel::ReportModel(QObject *parent) : QAbstractTableModel(parent) {}

void ReportModel::setRows(const QList<ReportRow> &rows)
{
    // The copy must change between these two calls, which make attached views discard their old
    // indexes and read everything again.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

// A valid parent is a cell, and cells of a table have no children.
int ReportModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int ReportModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 3; }

QVariant ReportModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ReportRow &row = m_rows[index.row()];
    const bool total = row.name == ReportRowNames::Subtotal || row.name == ReportRowNames::Total;
    switch (role) {
    case Qt::DisplayRole:
        // The added spaces belong to the value returned; compare names through rows() instead.
        return QLatin1Char(' ') + (index.column() == 0 ? row.name : index.column() == 1 ? row.income : row.expenses)
            + QLatin1Char(' ');
    case Qt::TextAlignmentRole:
        return int(Qt::AlignVCenter | (index.column() == 0 ? Qt::AlignLeft : Qt::AlignRight));
    case Qt::ForegroundRole:
        return index.column() == 0 ? QColor(Qt::darkBlue) : QVariant();
    case Qt::BackgroundRole:
        return total ? m_totalColor : QVariant();
    case Qt::FontRole: {
        // Past this test a row that is not a total can only be "Traspasos", hence italic as the
        // opposite of bold.
        if (!total && row.name != ReportRowNames::Transfers)
            return {};
        QFont f;
        f.setBold(total);
        f.setItalic(!total);
        return f;
    }
    default:
        return {};
    }
}
