/*
 * Turns the rows of a statement import into a table and fits that table to the window. The model
 * maps a list position to an index into Rows, directly for the comparison list and through
 * FinalRows for the final one, and reads a cell when the view asks for it. Whoever changes the
 * import therefore changes its data first and then calls reload, or statesChanged when just the
 * states differ. A model reset makes the view measure the texts again into m_wanted; a window
 * resize only shares out those stored widths anew.
 */
#include "ui/importing/ImportLists.h"
#include "model/RecordGridModel.h"

#include <QColor>
#include <QHeaderView>
#include <QItemSelection>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// Whole rows are selected: the frame of the current cell is left out.
class RowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The option arrives const, so the focus flag is cleared in a copy; selection and the
        // other state flags pass through unchanged.
        QStyleOptionViewItem o(option);
        o.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, o, index);
    }
};

const QColor kNewRowColor(0x00, 0x00, 0xFF);

QString headingOf(ImportRowsModel::Column c)
{
    switch (c) {
    case ImportRowsModel::ColDate: return QStringLiteral("Fecha");
    case ImportRowsModel::ColDateValue: return QStringLiteral("Fecha valor");
    case ImportRowsModel::ColType: return QStringLiteral("Tipo");
    case ImportRowsModel::ColPayee: return QStringLiteral("Tercero");
    case ImportRowsModel::ColCat: return QStringLiteral("Categoría");
    case ImportRowsModel::ColSCat: return QStringLiteral("Subcategoría");
    case ImportRowsModel::ColNotes: return QStringLiteral("Nota");
    case ImportRowsModel::ColDebit: return QStringLiteral("Débito");
    case ImportRowsModel::ColCredit: return QStringLiteral("Crédito");
    case ImportRowsModel::ColumnCount: break;
    }
    return QString();
}

} // namespace

// ---- Model -------------------------------------------------------------------------

ImportRowsModel::ImportRowsModel(const StatementImport *import, View view, QObject *parent)
    : QAbstractTableModel(parent), m_import(import), m_view(view)
{
}

void ImportRowsModel::setShowValueDate(bool on)
{
    if (on == m_valueDate)
        return;
    // A full reset, because the column count goes from 8 to 9 or back and the sections after the
    // date change their meaning.
    beginResetModel();
    m_valueDate = on;
    endResetModel();
}

void ImportRowsModel::reload()
{
    // The rows are already replaced when this is called, so nothing happens between begin and end.
    // The reset makes attached views drop their selection and read the counts again, and
    // ImportListView sizes its columns anew.
    beginResetModel();
    endResetModel();
}

void ImportRowsModel::statesChanged()
{
    // Unlike a reset, dataChanged keeps the selection, the scroll position and the column widths.
    // An empty list is skipped, since it has no last row to build an index for.
    const int rows = rowCount();
    if (rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1), {Qt::ForegroundRole, Qt::UserRole});
}

int ImportRowsModel::importRow(int row) const
{
    if (!m_import || row < 0)
        return -1;
    if (m_view == View::Comparison)
        return row < m_import->Rows.size() ? row : -1;
    // The final list goes through one more step: with FinalRows = {0, 3}, list row 1 gives index 3
    // of Rows. An entry that points outside Rows gives -1, which data() shows as an empty cell.
    if (row >= m_import->FinalRows.size())
        return -1;
    const int i = m_import->FinalRows[row];
    return i >= 0 && i < m_import->Rows.size() ? i : -1;
}

ImportRowsModel::Column ImportRowsModel::columnKind(int section) const
{
    // Without the value date the sections from 1 on move up by one: section 1 becomes ColType (2)
    // and the last section, 7, becomes ColCredit (8). Section 0 stays ColDate. A section out of
    // range gives ColumnCount, for which the heading and the cell text are empty.
    if (!m_valueDate && section >= ColDateValue)
        ++section;
    return section >= 0 && section < ColumnCount ? Column(section) : ColumnCount;
}

int ImportRowsModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    if (parent.isValid() || !m_import)
        return 0;
    return int(m_view == View::Comparison ? m_import->Rows.size() : m_import->FinalRows.size());
}

int ImportRowsModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_valueDate ? int(ColumnCount) : int(ColumnCount) - 1;
}

QString ImportRowsModel::cellText(const ImportRow &r, Column c)
{
    switch (c) {
    case ColDate: return r.Date;
    case ColDateValue: return r.DateValue;
    case ColType: return r.Type;
    case ColPayee: return r.Payee;
    case ColCat: return r.Category;
    case ColSCat: return r.Subcategory;
    case ColNotes: return r.Notes;
    case ColDebit: return r.Debit;
    case ColCredit: return r.Credit;
    case ColumnCount: break;
    }
    return QString();
}

QVariant ImportRowsModel::data(const QModelIndex &index, int role) const
{
    const int i = importRow(index.row());
    // Positions are checked here before Rows is indexed, so a view that asks for a row that is
    // gone gets an empty value.
    if (i < 0)
        return QVariant();
    const ImportRow &r = m_import->Rows[i];
    const Column c = columnKind(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return cappedCellText(cellText(r, c)); // a statement may carry a field of megabytes
    case Qt::ToolTipRole: {
        const QString t = cellText(r, c);
        // Only texts longer than 24 characters get a tooltip. The length tested is that of the
        // whole text, the text shown is the capped one.
        return t.size() > 24 ? cappedCellText(t) : QVariant();
    }
    case Qt::TextAlignmentRole:
        if (c == ColDebit || c == ColCredit)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        // The final list keeps the normal text colour even for new rows; the colour tells states
        // apart in the comparison list alone.
        if (m_view == View::Comparison && r.State == RowState::New)
            return kNewRowColor;
        return QVariant();
    case Qt::UserRole:
        return int(r.State);
    default:
        return QVariant();
    }
}

QVariant ImportRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    const Column c = columnKind(section);
    if (role == Qt::DisplayRole)
        return headingOf(c);
    if (role == Qt::TextAlignmentRole)
        return int((c == ColDebit || c == ColCredit ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return QVariant();
}

// ---- View --------------------------------------------------------------------------

ImportListView::ImportListView(QWidget *parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setShowGrid(false);
    setAlternatingRowColors(true);
    setCornerButtonEnabled(false);
    setTextElideMode(Qt::ElideRight);
    setItemDelegate(new RowDelegate(this));
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One fixed height for all rows, taken from the font, so the view need not measure the
    // contents of thousands of rows.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setMinimumSectionSize(40);
    // The selection stays as visible when the list loses the focus.
    QPalette p = palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        p.setColor(QPalette::Inactive, role, p.color(QPalette::Active, role));
    setPalette(p);
}

void ImportListView::setModel(QAbstractItemModel *model)
{
    QTableView::setModel(model);
    if (model) {
        // Connected after the base class has set the model, so on a reset the view and its headers
        // take in the new columns before fitColumns sizes them. The direct call below covers the
        // rows the model already holds.
        connect(model, &QAbstractItemModel::modelReset, this, &ImportListView::fitColumns);
        fitColumns();
    }
}

void ImportListView::fitColumns()
{
    auto *m = qobject_cast<ImportRowsModel *>(model());
    if (!m)
        return;
    // The header may use another font than the cells, so its texts are measured with its own
    // metrics.
    const QFontMetrics fm = fontMetrics();
    const QFontMetrics hfm = horizontalHeader()->fontMetrics();
    const int pad = 16;
    const int columns = m->columnCount();
    m_wanted.clear();
    // The texts of the first rows are enough to size the columns.
    const int sample = qMin(m->rowCount(), 400);
    for (int c = 0; c < columns; ++c) {
        const ImportRowsModel::Column kind = m->columnKind(c);
        int w = hfm.horizontalAdvance(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + pad + 8;
        // Dates and amounts start from a sample text, so these columns have a sensible width even
        // when the list is empty.
        if (kind == ImportRowsModel::ColDate || kind == ImportRowsModel::ColDateValue)
            w = qMax(w, fm.horizontalAdvance(QStringLiteral("00/00/0000")) + pad);
        else if (kind == ImportRowsModel::ColDebit || kind == ImportRowsModel::ColCredit)
            w = qMax(w, fm.horizontalAdvance(QStringLiteral("00000,00")) + pad);
        for (int r = 0; r < sample; ++r)
            w = qMax(w, fm.horizontalAdvance(m->index(r, c).data().toString()) + pad);
        // One long text must not push the other columns out of sight: a payee measured at 900
        // pixels counts as 360, a category of the same length as 220. The rest of the text is
        // elided.
        int cap = 220;
        if (kind == ImportRowsModel::ColPayee || kind == ImportRowsModel::ColNotes)
            cap = 360;
        m_wanted.append(qMin(w, cap));
    }
    spreadColumns();
}

void ImportListView::spreadColumns()
{
    auto *m = qobject_cast<ImportRowsModel *>(model());
    // A resize can come before the first fitColumns, when m_wanted is still empty, or while its
    // size does not match the model's columns; the widths then wait for the next fit.
    if (!m || m_wanted.size() != m->columnCount())
        return;
    // Works on a copy, so that m_wanted keeps the full widths and a window made narrow and then
    // wide again gets them back.
    QList<int> widths = m_wanted;
    int total = 0;
    for (int w : widths)
        total += w;
    const int room = viewport()->width();
    int payeeName = -1, notes = -1;
    for (int c = 0; c < widths.size(); ++c) {
        if (m->columnKind(c) == ImportRowsModel::ColPayee)
            payeeName = c;
        else if (m->columnKind(c) == ImportRowsModel::ColNotes)
            notes = c;
    }
    if (room > total && payeeName >= 0 && notes >= 0) {
        // The spare room goes to the payee and the note, the payee first.
        const int extra = room - total;
        // With 101 pixels to spare the payee gets 51 and the note 50: the odd pixel goes to the
        // payee and none is lost.
        widths[payeeName] += extra - extra / 2;
        widths[notes] += extra / 2;
    } else if (room < total && payeeName >= 0 && notes >= 0) {
        // Narrow: the payee and the note give up room down to a readable width.
        int missing = total - room;
        for (int c : {notes, payeeName}) {
            // The note gives first and neither goes below 140. With 200 missing, a note of 200 and
            // a payee of 300, the note gives 60 and the payee the other 140, ending at 140 and
            // 160. A column already under 140 gives nothing, and what is still missing is left to
            // the horizontal scroll bar.
            const int give = qMin(missing, qMax(0, widths[c] - 140));
            widths[c] -= give;
            missing -= give;
        }
    }
    for (int c = 0; c < widths.size(); ++c)
        horizontalHeader()->resizeSection(c, widths[c]);
}

void ImportListView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // Each resize sets the columns from m_wanted again, so widths the user dragged last until the
    // next resize.
    spreadColumns();
}

QList<int> ImportListView::selectedPositions() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    // Ranges, not indexes: a select-all of thousands of rows is one range.
    for (const QItemSelectionRange &range : selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.append(r);
    // Several ranges can cover the same row and come in any order: ranges 4-6 and 2-4 list row 4
    // twice. unique removes only neighbouring duplicates, so the sort must come first.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int ImportListView::selectedCount() const { return int(selectedPositions().size()); }

void ImportListView::invertSelection()
{
    if (!model() || !selectionModel())
        return;
    const int rows = model()->rowCount();
    const int columns = model()->columnCount();
    if (rows == 0 || columns == 0)
        return;
    // The toggle spans every column, so whole rows flip in one step: with rows 1 and 3 of five
    // selected, 0, 2 and 4 are selected afterwards. An empty list has returned above, as it has no
    // corner cells to form the range.
    const QItemSelection all(model()->index(0, 0), model()->index(rows - 1, columns - 1));
    selectionModel()->select(all, QItemSelectionModel::Toggle);
}
