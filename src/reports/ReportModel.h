#pragma once

// The report grid: three columns (the group, its income, its expenses), one
// row per row of the report. "Subtotal" and "TOTAL" rows are bold on the
// total-row colour, the "Traspasos" row italic; the first column is navy,
// the amounts right-aligned.

#include "reports/Report.h"

#include <QAbstractTableModel>
#include <QColor>

class ReportModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ReportModel(QObject *parent = nullptr);

    void setRows(const QList<ReportRow> &rows);
    const QList<ReportRow> &rows() const { return m_rows; }
    void setTotalRowColor(const QColor &c) { m_totalColor = c; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<ReportRow> m_rows;
    QColor m_totalColor = QColor(0xE6, 0xE6, 0xE6);
};
