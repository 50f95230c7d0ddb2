/*
 * Presents an account's operations as a grid, one row each, and supplies the texts around it.
 * data() answers for stored text, alignment and colours itself and passes other roles to
 * RecordGridModel; cellText and imageIndex give the displayed text and pictures. The setters keep
 * view state (three-line mode, date format, colours) and signal just the cells affected. Sort
 * order codes are translated to a header column and picture by two free functions, which
 * headerData combines.
 */
#include "register/RegisterModel.h"

#include <QBrush>
#include <cmath>

// ---- Register ------------------------------------------------------------------

RegisterModel::RegisterModel(QObject *parent) : RecordGridModel(parent) {}

QStringList RegisterModel::headings() const
{
    return {QStringLiteral("Fecha"), QStringLiteral("Tipo"),
            m_threeLines ? QStringLiteral("Tercero/Categoría/Nota") : QStringLiteral("Tercero"),
            QStringLiteral("Gasto"), QStringLiteral("Ingreso"), QStringLiteral("P"), QStringLiteral("Saldo")};
}

void RegisterModel::setThreeLineView(bool on, int lineHeight)
{
    // Compared before the members are overwritten, otherwise no change would ever be seen and the
    // view would not repaint.
    const bool changed = on != m_threeLines || lineHeight != m_lineHeight;
    m_threeLines = on;
    m_lineHeight = lineHeight > 0 ? lineHeight : kRowHeight;
    if (!changed)
        return;
    // The payee heading depends on the mode as well, so the header is refreshed even when there
    // are no rows.
    emit headerDataChanged(Qt::Horizontal, ColPayee, ColPayee);
    if (!m_rows.empty())
        emit dataChanged(index(0, ColPayee), index(rowCount() - 1, ColPayee));
}

void RegisterModel::setShortDateFormat(const QString &format)
{
    m_dateFormat = format.isEmpty() ? kPlainDateFormat : format;
    // Worked out once here so that cellText, which runs for each date cell drawn, tests a flag
    // instead of comparing format strings.
    m_plainDateFormat = m_dateFormat == kPlainDateFormat;
    // Without rows, rowCount() - 1 would be -1 and give an invalid index, hence the test.
    if (!m_rows.empty())
        emit dataChanged(index(0, ColDate), index(rowCount() - 1, ColDate));
}

void RegisterModel::setColors(const RegisterColors &colors)
{
    m_colors = colors;
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

// Both line breaks are added even around empty parts, so the note starts on the third line
// whatever is missing. "Luz", "Casa" and "Electricidad" without a note give "Luz", then "Casa :
// Electricidad", then an empty line.
QString registerThreeLineText(const Operation &op)
{
    // Only what a cell can show is copied: one character more than a line
    // holds marks a text to be cut (see cappedCellText).
    const auto part = [](const QString &t) { return QStringView(t).left(kMaxCellTextLength + 1); };
    QString s;
    s.append(part(op.Payee));
    s.append(QLatin1Char('\n'));
    s.append(part(op.Category));
    // The separator needs both sides: a category alone, or a subcategory alone, is shown without
    // it.
    if (!op.Category.isEmpty() && !op.Subcategory.isEmpty())
        s.append(QLatin1String(" :  "));
    s.append(part(op.Subcategory));
    s.append(QLatin1Char('\n'));
    s.append(QStringView(op.Notes).left(kMaxCellTextLength * kMaxCellTextLines));
    return s;
}

// The values as the operation holds them, used for Qt::EditRole. They differ from cellText in the
// date, which is not reformatted, the payee, which stays a single field, and the mark, which is
// given as its letter.
QString RegisterModel::storedText(const Operation &op, int column) const
{
    switch (column) {
    case ColDate: return op.Date.text();
    case ColType: return op.Type;
    case ColPayee: return op.Payee;
    case ColDebit: return op.Debit.text();
    case ColCredit: return op.Credit.text();
    case ColP: return op.Mark;
    case ColBalance: return op.BalanceText(m_currencySymbol);
    default: return QString();
    }
}

QString RegisterModel::cellText(const Operation &op, int column) const
{
    switch (column) {
    case ColDate:
        // A date that does not read is shown as stored.
        if (!op.Date.isValid())
            return op.Date.text();
        return m_plainDateFormat ? Dates::formatDay(op.Date.day()) : formatShortDate(op.Date.date(), m_dateFormat);
    case ColPayee:
        return m_threeLines ? registerThreeLineText(op) : op.Payee;
    case ColP:
        return QString(); // drawn as a picture (ImageIndexRole)
    default:
        return storedText(op, column);
    }
}

Qt::Alignment RegisterModel::alignment(int column) const
{
    switch (column) {
    case ColDebit:
    case ColCredit:
    case ColBalance:
        return Qt::AlignRight;
    case ColP:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

// Returns a picture number, or -1 for none. A cell has room for one, so the order of the tests
// sets the priority.
int RegisterModel::imageIndex(const Operation &op, int column) const
{
    switch (column) {
    case ColType:
        // The attachment mark is drawn over the link mark.
        if (!op.Attachment.isEmpty())
            return 6;
        return op.LinkedAccount.isEmpty() ? -1 : 0;
    case ColPayee:
        return op.isSplit() ? 2 : -1;
    case ColP:
        if (op.Mark == QLatin1String("R"))
            return 5;
        return op.Mark == QLatin1String("P") ? 4 : -1;
    default:
        return -1;
    }
}

QVariant RegisterModel::data(const QModelIndex &index, int role) const
{
    // The row is checked against the current count before m_rows is indexed, which does no check
    // of its own.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return QVariant();
    const Operation &op = *m_rows[size_t(index.row())];
    switch (role) {
    case Qt::EditRole:
        return storedText(op, index.column());
    case Qt::TextAlignmentRole: {
        // Data cells are drawn from the top (three lines); the mark sits at the left.
        const Qt::Alignment h = index.column() == ColP ? Qt::AlignLeft : alignment(index.column());
        return QVariant(int(h | Qt::AlignTop));
    }
    case Qt::BackgroundRole:
        // The grid's first data row is row 1, an odd row.
        return QBrush(index.row() % 2 == 0 ? m_colors.Imp : m_colors.Pair);
    case Qt::ForegroundRole:
        // The sign is taken from the balance value, not from the displayed text, which carries the
        // currency symbol.
        if (index.column() == ColBalance && op.Balance.isNegative())
            return QBrush(m_colors.Negative);
        return QBrush(m_colors.Text);
    default:
        return RecordGridModel::data(index, role);
    }
}

QVariant RegisterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == ImageIndexRole) {
        if (section == sortMarkColumn(m_sortOrder))
            return sortMarkImage(m_sortOrder);
        return QVariant();
    }
    return RecordGridModel::headerData(section, orientation, role);
}

// Orders 11 and 12 share the date column and 2 to 5 the payee column. Any other order gives -1,
// and the header then shows no mark.
int sortMarkColumn(int sortOrder)
{
    switch (sortOrder) {
    case 11:
    case 12: return RegisterModel::ColDate;
    case 1: return RegisterModel::ColType;
    case 2: case 3: case 4: case 5: return RegisterModel::ColPayee;
    default: return -1;
    }
}

int sortMarkImage(int sortOrder)
{
    // Relies on sortMarkColumn, so a picture exists exactly for the orders that have a column.
    // Order 12, date descending, gets its own picture to tell it from 11.
    if (sortMarkColumn(sortOrder) < 0)
        return -1;
    return sortOrder == 12 ? 3 : 1;
}

// An open account without operations still reads "Reg : 0"; only a closed one gives an empty text.
QString recordCountText(int rows, bool accountOpen)
{
    return accountOpen ? QStringLiteral("Reg : %1").arg(rows) : QString();
}

QString rowCounterValueText(const Operation &op, const AccountDetails &user)
{
    if (!user.CounterValue)
        return QString();
    const double rate = user.CounterRate;
    // A rate of zero, infinity or NaN gives no usable conversion, so the whole text is left out,
    // date included.
    if (!std::isfinite(rate) || rate == 0.0)
        return QString();
    QString value;
    if (op.Debit.isEmpty() && op.Credit.isEmpty()) {
        value = QStringLiteral("0,00");
    } else {
        // Chosen by whether the debit text is empty, not by its value: when both are filled the
        // debit is converted and the credit ignored.
        const AmountText &amount = op.Debit.isEmpty() ? op.Credit : op.Debit;
        value = counterValueText(amount.value(), user); // an amount that does not read counts as 0
    }
    return QStringLiteral("Fecha %1 : contra valor %2").arg(op.Date.text(), value);
}
