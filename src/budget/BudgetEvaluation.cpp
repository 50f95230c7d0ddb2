/*
 * Compares budget lines with actual operations over a period. Building the evaluator turns the
 * lines into rows holding the share of the budget that falls in the period; operations fed in
 * afterwards add their amounts to the rows that match by kind, category and subcategory, and
 * result() gives the sorted rows with the warnings. The lines must come first, since an operation
 * that finds no row leaves no trace. Input that cannot be read is skipped with a warning, so one
 * bad line does not stop the rest.
 */
#include "budget/BudgetEvaluation.h"

#include "model/Dates.h"

#include <algorithm>

namespace {

// A budget amount beyond this (a thousand billion) is no amount a user typed:
// the line is left out rather than risk overflowing the sums.
constexpr qint64 kLargestLineCents = 100'000'000'000'000LL;
constexpr int kListedWarnings = 10;

QString folded(const QString &text) { return text.toCaseFolded(); }

// The date `months` months after `start`, on `start`'s day cut to that month.
QDate monthsAfter(const QDate &start, int months)
{
    // The day is cut from the original start on each call, so a short month does not carry over:
    // from 31 January 2023, one month gives 28 February and two give 31 March.
    const QDate first = QDate(start.year(), start.month(), 1).addMonths(months);
    return QDate(first.year(), first.month(), qMin(start.day(), first.daysInMonth()));
}

QString lineName(const BudgetLine &b)
{
    QString name = (b.OperationType != 0 ? kBudgetKindIncome : kBudgetKindExpense) + QLatin1Char(' ') + b.Category;
    if (!b.Subcategory.isEmpty())
        name += QStringLiteral(" / ") + b.Subcategory;
    return name + QStringLiteral(" (") + b.Period + QLatin1Char(')');
}

QString operationName(const Operation &op)
{
    return QStringLiteral("Operación «%1» %2 %3").arg(op.Date.text(), op.Payee, op.Category).trimmed();
}

} // namespace

const QStringList &budgetPeriodNames()
{
    static const QStringList names = {QStringLiteral("Semanal"),    QStringLiteral("Quincenal"),
                                      QStringLiteral("Mensual"),    QStringLiteral("Bimensual"),
                                      QStringLiteral("Trimestral"), QStringLiteral("Semestral"),
                                      QStringLiteral("Anual"),      QStringLiteral("Una vez")};
    return names;
}

// The table runs parallel to budgetPeriodNames(), so both must keep the same order. "Una vez" has
// index 7, past the 7 entries, and gives nullopt like an unknown name.
std::optional<long double> budgetPeriodMonths(const QString &periodName)
{
    static const long double months[] = {0.25L, 0.5L, 1.0L, 2.0L, 3.0L, 6.0L, 12.0L};
    const int i = int(budgetPeriodNames().indexOf(periodName));
    if (i < 0 || i >= int(std::size(months)))
        return std::nullopt;
    return months[i];
}

QList<QDate> budgetOccurrenceDates(const QDate &start, const QDate &end, bool endIncluded, const QString &periodName)
{
    QList<QDate> dates;
    if (!start.isValid())
        return dates;
    if (periodName == budgetPeriodNames().at(kBudgetPeriodOnce)) {
        dates.append(start);
        return dates;
    }
    if (!end.isValid())
        return dates;
    // One date a month, whatever the length of the period. From 31 January to 31 March 2023 this
    // gives 31 January and 28 February, and 31 March only with endIncluded.
    for (int k = 0;; ++k) {
        const QDate d = monthsAfter(start, k);
        if (!d.isValid() || d > end || (d == end && !endIncluded))
            break;
        dates.append(d);
    }
    return dates;
}

int compareBudgetRows(const BudgetRow &a, const BudgetRow &b)
{
    if (a.income != b.income)
        return a.income ? -1 : 1;
    const int c = compareTextLocale(a.category, b.category);
    if (c != 0)
        return c < 0 ? -1 : 1;
    const int s = compareTextLocale(a.subcategory, b.subcategory);
    return s < 0 ? -1 : (s > 0 ? 1 : 0);
}

// ---- Evaluator ----------------------------------------------------------------------

BudgetEvaluator::BudgetEvaluator(const BudgetLineList &lines, const BudgetPeriod &period, const QDate &today,
                                 BudgetDateBasis basis)
    : m_period(period), m_basis(basis)
{
    m_start = Dates::toDay(period.start);
    m_end = Dates::toDay(period.end);
    m_monthEnd = QDate(today.year(), today.month(), today.daysInMonth());
    // An invalid period leaves no rows, and addOperation returns early on the same test.
    if (!period.ok())
        return;
    for (const BudgetLine *b : lines)
        addLine(*b);
}

void BudgetEvaluator::warn(const QString &text)
{
    if (m_out.warnings.size() < kListedWarnings)
        m_out.warnings.append(text);
    else
        ++m_out.moreWarnings;
}

int BudgetEvaluator::rowFor(bool income, const QString &category, const QString &subcategory)
{
    const QString cat = folded(category);
    const QString scat = folded(subcategory);
    auto &entries = m_byCategory[income ? 1 : 0][cat];
    for (const auto &[row, rowScat] : entries)
        if (rowScat == scat)
            return row;
    // The row keeps the spelling of the line that made it; later lines that differ only in case
    // join it. An index is handed out because appending may move the rows in memory.
    BudgetRow r;
    r.income = income;
    r.category = category;
    r.subcategory = subcategory;
    m_rows.append(r);
    entries.emplace_back(int(m_rows.size() - 1), scat);
    return int(m_rows.size() - 1);
}

void BudgetEvaluator::addLine(const BudgetLine &b)
{
    const auto amount = Money::parse(b.Amount);
    if (!amount || amount->isNegative() || amount->cents() >= kLargestLineCents) {
        warn(lineName(b) + QStringLiteral(": el importe «%1» no es válido").arg(b.Amount));
        return;
    }
    std::optional<QDate> start, end;
    if (!b.StartDate.trimmed().isEmpty()) {
        start = Dates::parse(b.StartDate);
        if (!start) {
            warn(lineName(b) + QStringLiteral(": la fecha de inicio «%1» no es válida").arg(b.StartDate));
            return;
        }
    }
    if (!b.EndDate.trimmed().isEmpty()) {
        end = Dates::parse(b.EndDate);
        if (!end) {
            warn(lineName(b) + QStringLiteral(": la fecha de fin «%1» no es válida").arg(b.EndDate));
            return;
        }
    }
    if (start && end && *end < *start) {
        warn(lineName(b) + QStringLiteral(": la fecha de fin es anterior a la fecha de inicio"));
        return;
    }
    const int periodIndex = int(budgetPeriodNames().indexOf(b.Period));
    if (periodIndex < 0) {
        warn(lineName(b) + QStringLiteral(": la periodicidad no es válida"));
        return;
    }
    const bool once = periodIndex == kBudgetPeriodOnce;
    const QDate S = m_period.start, E = m_period.end;
    const QDate lineStart = start.value_or(S);
    // Without an end date the line runs to the period's end or to the end of
    // the current month, whichever is later, that day included (an occurrence
    // on the last day of a month counts).
    const bool derivedEnd = !end.has_value();
    const QDate lineEnd = end ? *end : qMax(E, m_monthEnd);

    Money q;
    if (once) {
        // The whole amount or nothing, both ends of the period included. A line without a start
        // date took the period's first day above, so it counts in full.
        q = lineStart >= S && lineStart <= E ? *amount : Money();
    } else if (m_period.custom) {
        // The line's amount per 30 days times the days of the period it
        // covers (the period's last day is not counted).
        const qint64 first = qMax(S.toJulianDay(), lineStart.toJulianDay());
        const qint64 last = qMin(E.toJulianDay() - 1, lineEnd.toJulianDay());
        // When line and period do not overlap, last falls before first and the maximum turns the
        // negative count into 0.
        const qint64 covered = qMax<qint64>(0, last - first + 1);
        // 90.00 "Trimestral" over 15 covered days gives 90 * 15 / (30 * 3) = 15.00. The optional
        // holds a value here, as "Una vez" and unknown names were dealt with before.
        q = amount->multipliedBy((long double)covered / (30.0L * *budgetPeriodMonths(b.Period)));
    } else {
        // One period's share of the line for each monthly occurrence in the period.
        // Occurrences before the period's month are skipped without walking them.
        const int first = qMax(0, (S.year() - lineStart.year()) * 12 + S.month() - lineStart.month() - 1);
        int occurrences = 0;
        // The count starts one month early and the test against S drops what is too soon: a line
        // from 15 January 2023 in a period from 1 March 2024 starts at k = 13, 15 February 2024,
        // which is not counted; k = 14 is. An occurrence on an end date given by the user is left
        // out.
        for (int k = first;; ++k) {
            const QDate d = monthsAfter(lineStart, k);
            if (!d.isValid() || d > E || d > lineEnd || (d == lineEnd && !derivedEnd))
                break;
            if (d >= S)
                ++occurrences;
        }
        // With 3 occurrences, 120.00 "Anual" gives 120 * 3 / 12 = 30.00, and 10.00 "Semanal" gives
        // 10 * 3 / 0.25 = 120.00.
        q = amount->multipliedBy((long double)occurrences / *budgetPeriodMonths(b.Period));
    }
    // The row is made even when the share is zero, so that operations of its category are still
    // tallied.
    const int row = rowFor(b.OperationType != 0, b.Category, b.Subcategory.left(30));
    m_rows[row].budget += q;
}

void BudgetEvaluator::addToRows(bool income, const QString &category, const QString &subcategory, Money amount)
{
    const auto &byCategory = m_byCategory[income ? 1 : 0];
    if (byCategory.isEmpty())
        return;
    const auto it = byCategory.constFind(folded(category));
    if (it == byCategory.cend())
        return;
    QString scat;
    bool scatFolded = false;
    // A row without subcategory takes every operation of its category, so one amount can land in
    // two rows: 20.00 in a subcategory with its own row also counts in the general one. Adding up
    // the real amounts of all rows may therefore count it twice.
    for (const auto &[row, rowScat] : *it) {
        if (!rowScat.isEmpty()) {
            if (!scatFolded) {
                scat = folded(subcategory);
                scatFolded = true;
            }
            if (rowScat != scat)
                continue;
        }
        m_rows[row].real += amount;
    }
}

void BudgetEvaluator::addOperation(const Operation &op)
{
    if (!m_period.ok())
        return;
    const DateText &date = m_basis == BudgetDateBasis::Date ? op.Date : op.DateValue;
    const qint32 day = date.day();
    if (day == 0) {
        // An operation without a value date simply has none to count by.
        if (m_basis == BudgetDateBasis::Date || !date.isEmpty())
            warn(operationName(op) + QStringLiteral(": la fecha no es válida"));
        return;
    }
    if (day < m_start || day > m_end)
        return;
    // A credit decides the kind, and the debit is then not looked at. Split lines below inherit
    // this kind.
    const bool income = !op.Credit.isEmpty();
    const AmountText &amount = income ? op.Credit : op.Debit;
    if (!amount.isEmpty() && !amount.isValid()) {
        warn(operationName(op) + QStringLiteral(": el importe «%1» no es válido").arg(amount.text()));
        return;
    }
    if (amount.isEmpty())
        return; // neither a debit nor a credit: nothing to count
    if (!op.isSplit()) {
        addToRows(income, op.Category, op.Subcategory, amount.value());
        return;
    }
    // The operation's own category and total are not used here; only its parts count, and an
    // unreadable part is skipped without losing the others.
    for (const SplitLine &line : op.Splits) {
        if (line.Amount.isEmpty())
            continue;
        const auto value = Money::parse(line.Amount.text());
        if (!value) {
            warn(operationName(op) + QStringLiteral(": el importe desglosado «%1» no es válido").arg(line.Amount.text()));
            continue;
        }
        addToRows(income, line.Category, line.Subcategory, *value);
    }
}

BudgetEvaluation BudgetEvaluator::result() const
{
    BudgetEvaluation out = m_out;
    out.rows = m_rows;
    // Sorting a copy leaves m_rows in place, which the indexes in m_byCategory depend on, so more
    // operations can be added after a result. Rows that compare equal keep the order of their
    // lines.
    std::stable_sort(out.rows.begin(), out.rows.end(),
                     [](const BudgetRow &a, const BudgetRow &b) { return compareBudgetRows(a, b) < 0; });
    return out;
}
