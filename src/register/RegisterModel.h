#pragma once

#include "Account.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDate>
#include <QStringList>
#include <vector>

// The main window's grids as table models. Each holds only pointers to the
// records of the open account, set in one model reset by the page fillers;
// data() formats the cell that is asked for and nothing else. After records
// are removed from the account the grid must be refilled (or cleared) before
// the view can paint again, exactly as the rows of a grid must be.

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

// The register's default colours ("ColorImp", "ColorPair", "ColorSelect",
// "ColorFontSelect" of the settings).
struct RegisterColors
{
    QColor Imp = QColor(0xEE, 0xF2, 0xF7);        // odd rows ($F7F2EE)
    QColor Pair = QColor(Qt::white);              // even rows (the window colour)
    QColor Select = QColor(0x6B, 0x80, 0xAD);     // selected row ($AD806B), for the view
    QColor FontSelect = QColor(Qt::white);        // selected row text, for the view
    QColor Text = QColor(Qt::black);              // the window text colour
    QColor Negative = QColor(Qt::red);            // a negative running balance
};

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

// The register `GrilleCompte`: the operations the filter accepts, in the
// list's order. Column 6 shows the running balance that the balance walk
// left in Operation::Balance.
class RegisterModel : public RecordGridModel<Operation>
{
public:
    enum Column { ColDate, ColType, ColPayee, ColDebit, ColCredit, ColP, ColBalance, ColumnCount };
    static constexpr int kRowHeight = 18;  // one-line view and the heading row

    explicit RegisterModel(QObject *parent = nullptr);

    QStringList headings() const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setOperations(std::vector<Operation *> rows) { setRecords(std::move(rows)); }
    // The register's order (see sortMarkColumn), for the sort mark of the headings.
    void setSortOrder(int sortOrder) { m_sortOrder = sortOrder; }
    int sortOrder() const { return m_sortOrder; }
    Operation *operationAt(int row) const { return recordAt(row); }

    // The three-line view ("Mostrar en 3 líneas"): column 2 shows payee,
    // category and note, its heading becomes "Tercero/Categoría/Nota" and the
    // rows are `lineHeight` high (the "HLine" setting); otherwise rows are 18.
    void setThreeLineView(bool on, int lineHeight);
    bool threeLineView() const { return m_threeLines; }
    int rowHeight() const { return m_threeLines ? m_lineHeight : kRowHeight; }

    // The date display format (the "ShortDate" setting).
    void setShortDateFormat(const QString &format);
    QString shortDateFormat() const { return m_dateFormat; }

    void setColors(const RegisterColors &colors);
    const RegisterColors &colors() const { return m_colors; }

protected:
    QString cellText(const Operation &op, int column) const override;
    Qt::Alignment alignment(int column) const override;
    int imageIndex(const Operation &op, int column) const override;

private:
    QString storedText(const Operation &op, int column) const;

    bool m_threeLines = false;
    int m_sortOrder = 11;
    int m_lineHeight = 46;
    QString m_dateFormat = QStringLiteral("dd/mm/yyyy");
    bool m_plainDateFormat = true;
    RegisterColors m_colors;
};

// The text of column 2 in the three-line view: payee, a line break, the
// category, " :  " when both category and subcategory are set, the
// subcategory, a line break and the note.
QString registerThreeLineText(const Operation &op);

// The heading column that carries the sort mark of an order (0 for 11 and
// 12, 1 for 1, 2 for 2 to 5, -1 for none) and the mark's picture (1
// ascending, 3 descending).
int sortMarkColumn(int sortOrder);
int sortMarkImage(int sortOrder);

// The status-bar count "Reg : %d"; empty when no account is open.
QString recordCountText(int rows, bool accountOpen);

// What a click on a register row shows in the balance panel's cell (0, 1):
// "Fecha %s : contra valor %s" with the operation's date and the counter-value
// of its debit (else its credit). Empty when the account shows no
// counter-value or its rate is 0 or not finite.
QString rowCounterValueText(const Operation &op, const AccountDetails &user);

// `GrilleEcheancier`: every scheduled operation.
class ScheduleModel : public RecordGridModel<Schedule>
{
public:
    using RecordGridModel::RecordGridModel;
    QStringList headings() const override;
protected:
    QString cellText(const Schedule &e, int column) const override;
    Qt::Alignment alignment(int column) const override;
    int imageIndex(const Schedule &e, int column) const override;
};

// `GrilleBudgetRevenus` (income lines) or `GrilleBudgetDepenses` (expense lines).
class BudgetLinesModel : public RecordGridModel<BudgetLine>
{
public:
    explicit BudgetLinesModel(bool income, QObject *parent = nullptr)
        : RecordGridModel(parent), m_income(income) {}
    bool isIncome() const { return m_income; }
    QStringList headings() const override;
protected:
    QString cellText(const BudgetLine &b, int column) const override;
    Qt::Alignment alignment(int column) const override;
    int imageIndex(const BudgetLine &b, int column) const override;
private:
    bool m_income;
};

// `GridPayees`: every payee.
class PayeesModel : public RecordGridModel<Payee>
{
public:
    using RecordGridModel::RecordGridModel;
    QStringList headings() const override;
protected:
    QString cellText(const Payee &t, int column) const override;
    int imageIndex(const Payee &t, int column) const override;
};

// `GrilleTypes`: every type of payment.
class PaymentTypesModel : public RecordGridModel<PaymentType>
{
public:
    using RecordGridModel::RecordGridModel;
    QStringList headings() const override;
protected:
    QString cellText(const PaymentType &t, int column) const override;
    int imageIndex(const PaymentType &t, int column) const override;
};

// `GrilleNote`: every note.
class NotesModel : public RecordGridModel<Note>
{
public:
    using RecordGridModel::RecordGridModel;
    QStringList headings() const override;
protected:
    QString cellText(const Note &n, int column) const override;
    int imageIndex(const Note &n, int column) const override;
};
