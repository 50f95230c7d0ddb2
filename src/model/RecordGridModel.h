#pragma once

// Base of the grids' table models. Each holds only pointers to the records of
// the open account, set in one model reset when its page refreshes; data()
// formats the cell that is asked for and nothing else. After records are
// removed from the account the grid must be refilled (or cleared) before the
// view can paint again, exactly as the rows of a grid must be.

#include "model/Account.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDate>
#include <QStringList>
#include <vector>

// Roles beyond Qt's.
enum GridRole {
    // The record of the row, as a const void * (see the typed accessors).
    RecordRole = Qt::UserRole + 1,
    // The index of the picture drawn in the cell (data) or beside the heading
    // (header), an int, or no value when there is none. The register's
    // pictures are those of its image list: 0 link to another account,
    // 1 ascending sort, 2 split, 3 descending sort, 4 pointed, 5 reconciled,
    // 6 attachment. The other grids use the main image list: 0 expense,
    // 2 income, 5 payee or note.
    ImageIndexRole,
};

// A date shown in a display format written with the date tokens of the
// options dialog ("dd/mm/yyyy", "dd/mmm/yyyy", "d/m/yy", "dd-mm-yyyy", ...):
// d, dd, ddd, dddd, m, mm, mmm, mmmm, yy, yyyy; text between quotes and every
// other character are copied. Month and day names are Spanish.
QString formatShortDate(const QDate &date, const QString &format);
// The files' own form, which needs no formatting.
inline const QString kPlainDateFormat = QStringLiteral("dd/mm/yyyy");

// The most text a grid cell shows: a field of megabytes (a note pasted by
// mistake, a crafted file) would otherwise be laid out whole at every paint.
// Each line longer than kMaxCellTextLength is cut there and ends with an
// ellipsis, and only the first kMaxCellTextLines lines are kept; editing
// still gets the whole text.
inline constexpr qsizetype kMaxCellTextLength = 1000;
inline constexpr int kMaxCellTextLines = 8;
QString cappedCellText(const QString &text, qsizetype maxLength = kMaxCellTextLength);

// Base of the record grids: a vector of record pointers and fixed headings.
template <class T>
class RecordGridModel : public QAbstractTableModel
{
public:
    explicit RecordGridModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(headings().size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= int(m_rows.size()) || index.column() >= columnCount())
            return QVariant();
        const T *rec = m_rows[size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            return cappedCellText(cellText(*rec, index.column()));
        case Qt::EditRole:
            return cellText(*rec, index.column());
        case Qt::TextAlignmentRole:
            return QVariant(int(alignment(index.column()) | Qt::AlignVCenter));
        case RecordRole:
            return QVariant::fromValue(static_cast<const void *>(rec));
        case ImageIndexRole: {
            const int image = imageIndex(*rec, index.column());
            return image >= 0 ? QVariant(image) : QVariant();
        }
        default:
            return QVariant();
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
            return QAbstractTableModel::headerData(section, orientation, role);
        if (role == Qt::DisplayRole)
            return headings().at(section);
        if (role == Qt::TextAlignmentRole)
            return QVariant(int(alignment(section) | Qt::AlignVCenter));
        return QVariant();
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // Replaces the rows (one model reset).
    void setRecords(std::vector<T *> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    void clear() { setRecords({}); }

    T *recordAt(int row) const
    {
        return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)] : nullptr;
    }
    // The row that carries the record, -1 when none.
    int rowOf(const T *rec) const
    {
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i] == rec)
                return int(i);
        return -1;
    }
    const std::vector<T *> &records() const { return m_rows; }

    // Tells the views that the headings are to be read again.
    void refreshHeadings() { emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); }

    virtual QStringList headings() const = 0;

protected:
    virtual QString cellText(const T &rec, int column) const = 0;
    virtual Qt::Alignment alignment(int column) const { Q_UNUSED(column); return Qt::AlignLeft; }
    virtual int imageIndex(const T &rec, int column) const { Q_UNUSED(rec); Q_UNUSED(column); return -1; }

    std::vector<T *> m_rows;
};
