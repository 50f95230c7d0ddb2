#pragma once

// The budget set against the real amounts over a period: for each group of
// budget lines (kind, category, subcategory) how much was budgeted for the
// period and how much was really received or spent. The budget page shows
// the groups as a table; the alerts list those that went wrong.

#include "model/Account.h"
#include "budget/BudgetPeriod.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

inline const QString kBudgetKindIncome = QStringLiteral("Ingreso");
inline const QString kBudgetKindExpense = QStringLiteral("Gasto");

// One group of budget lines and its amounts over the period.
struct BudgetRow
{
    bool income = false;
    QString category;
    QString subcategory;       // empty: the row takes the whole category
    Money real;
    Money budget;

    QString kind() const { return income ? kBudgetKindIncome : kBudgetKindExpense; }
    // Positive is good news: more income or less spending than budgeted.
    Money difference() const { return income ? real - budget : budget - real; }
};

// Which date of an operation places it in the period.
enum class BudgetDateBasis { Date, ValueDate };

// The periods a budget line may have, in the dialog's order ("Mensual" at 2, "Una vez" last).
const QStringList &budgetPeriodNames();
inline constexpr int kBudgetPeriodMonthly = 2;
inline constexpr int kBudgetPeriodOnce = 7;

// How many months one occurrence of a period stands for ("Semanal" 0.25 ...
// "Anual" 12); none for "Una vez" and for a name that is not a period.
std::optional<long double> budgetPeriodMonths(const QString &periodName);

// The occurrence dates of a line from `start`: "Una vez" gives the start
// alone; every other period one date a month, keeping the start's day of
// month cut to the month's length, while the date is before `end` (or not
// after it when `endIncluded`). An invalid start gives none; an invalid end
// gives none except for "Una vez".
QList<QDate> budgetOccurrenceDates(const QDate &start, const QDate &end, bool endIncluded, const QString &periodName);

// Income rows first, then expense rows, each by category then subcategory
// (letter case aside, Spanish order): -1, 0 or 1.
int compareBudgetRows(const BudgetRow &a, const BudgetRow &b);

struct BudgetEvaluation
{
    QList<BudgetRow> rows;    // sorted
    // What could not be counted: budget lines whose dates or amount do not
    // read (or end before they start), operations whose date or amounts do
    // not read. They are left out; the rest is evaluated.
    QStringList warnings;
    int moreWarnings = 0;     // warnings beyond those listed
    bool hasWarnings() const { return !warnings.isEmpty(); }
};

// Evaluates the budget lines over a resolved period (period.ok() must hold).
// Feed it the operations, then take the result.
class BudgetEvaluator
{
public:
    BudgetEvaluator(const BudgetLineList &lines, const BudgetPeriod &period, const QDate &today,
                    BudgetDateBasis basis = BudgetDateBasis::Date);

    void addOperation(const Operation &op);
    template <class Range>
    void addOperations(const Range &operations)
    {
        for (const Operation *op : operations)
            addOperation(*op);
    }
    BudgetEvaluation result() const;

private:
    void addLine(const BudgetLine &line);
    void warn(const QString &text);
    int rowFor(bool income, const QString &category, const QString &subcategory);
    void addToRows(bool income, const QString &category, const QString &subcategory, Money amount);

    BudgetPeriod m_period;
    qint32 m_start = 0;
    qint32 m_end = 0;
    QDate m_monthEnd;
    BudgetDateBasis m_basis;
    QList<BudgetRow> m_rows;
    // Rows by kind and folded category; each entry lists (row, folded subcategory).
    QHash<QString, std::vector<std::pair<int, QString>>> m_byCategory[2];
    BudgetEvaluation m_out;
};

// The evaluation of the account's lines over `operations` (a range of Operation pointers).
template <class Range>
BudgetEvaluation evaluateBudget(const Range &operations, const BudgetLineList &lines, const BudgetPeriod &period,
                                const QDate &today, BudgetDateBasis basis = BudgetDateBasis::Date)
{
    BudgetEvaluator e(lines, period, today, basis);
    e.addOperations(operations);
    return e.result();
}
