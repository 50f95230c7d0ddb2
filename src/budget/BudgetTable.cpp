/*
 * Lays out evaluated budget rows as a grid table, as tab-separated clipboard text and as a
 * fixed-width alert. buildBudgetTable and the row-based budgetAlertText each walk the rows once,
 * summing income and expense apart; budgetClipboardText starts from finished table rows instead.
 * Differences are signed so that a negative one is bad news for both kinds. The account-based
 * budgetAlertText resolves the period and runs the evaluation before handing its rows on.
 */
#include "budget/BudgetTable.h"

#include "model/Account.h"

namespace {

const QChar CR = QLatin1Char('\r');

BudgetTableRow makeRow(BudgetRowStyle style, const QString &c0, const QString &c1 = QString(),
                       const QString &c2 = QString(), const QString &c3 = QString(), const QString &c4 = QString())
{
    BudgetTableRow r;
    r.style = style;
    r.cells[0] = c0;
    r.cells[1] = c1;
    r.cells[2] = c2;
    r.cells[3] = c3;
    r.cells[4] = c4;
    return r;
}

QString alertTotalLine(const QString &caption, Money value)
{
    // 2 spaces, 27 for the caption and 20 for the value make 49 characters, the same width as the
    // alert's group lines (2 + 20 + 17 + 10) and its dashed rule (2 + 47). Change these widths
    // together or the columns stop lining up.
    return QStringLiteral("  ") + caption.leftJustified(27) + value.toFixed().rightJustified(20);
}

} // namespace

BudgetTableRow budgetHeaderRow()
{
    return makeRow(BudgetRowStyle::Header, QStringLiteral("Categoría"), QStringLiteral("Subcategoría"),
                   QStringLiteral("Real"), QStringLiteral("Presupuestado"), QStringLiteral("Diferencia"));
}

BudgetTable buildBudgetTable(const QList<BudgetRow> &rows, bool hideNull, const QString &currencySymbol)
{
    BudgetTable t;
    t.rows.append(budgetHeaderRow());
    bool incomeHeading = false, expenseHeading = false;
    for (const BudgetRow &r : rows) {
        // The heading is added before the hideNull test, so it appears even when all the rows of
        // its kind are hidden. The flags give each heading once, which relies on the rows arriving
        // sorted by kind.
        if (r.income && !incomeHeading) {
            t.rows.append(makeRow(BudgetRowStyle::Heading, kBudgetIncomeHeading));
            incomeHeading = true;
        } else if (!r.income && !expenseHeading) {
            t.rows.append(makeRow(BudgetRowStyle::Heading, kBudgetExpenseHeading));
            expenseHeading = true;
        }
        // Only the real amount counts: a row with 300 budgeted and 0 real is hidden. It is also
        // skipped before the sums, so the totals cover just the rows shown.
        if (hideNull && r.real.isZero())
            continue;
        t.rows.append(makeRow(BudgetRowStyle::Group, r.category, r.subcategory, r.real.toFixed(), r.budget.toFixed(),
                              r.difference().toFixed()));
        if (r.income) {
            t.incomeReal += r.real;
            t.incomeBudget += r.budget;
        } else {
            t.expenseReal += r.real;
            t.expenseBudget += r.budget;
        }
    }
    t.rows.append(makeRow(BudgetRowStyle::Blank, QString()));
    t.rows.append(makeRow(BudgetRowStyle::Total, kBudgetIncomeTotal, QString(), t.incomeReal.toFixed(),
                          t.incomeBudget.toFixed(), (t.incomeReal - t.incomeBudget).toFixed()));
    // Expenses subtract the other way round from income: 120 spent against 100 budgeted gives -20.
    t.rows.append(makeRow(BudgetRowStyle::Total, kBudgetExpenseTotal, QString(), t.expenseReal.toFixed(),
                          t.expenseBudget.toFixed(), (t.expenseBudget - t.expenseReal).toFixed()));
    t.rows.append(makeRow(BudgetRowStyle::Balance, kBudgetBalance, QString(), QString(), QString(),
                          t.balance().toMoney(currencySymbol)));
    return t;
}

QString budgetClipboardText(const QString &caption, const QList<BudgetTableRow> &rows)
{
    const QString tab = QStringLiteral("\t");
    const QString eol = QStringLiteral("\r\n");
    QString out = caption + tab.repeated(4) + eol;
    for (const BudgetTableRow &r : rows) {
        const QString &c0 = r.cells[0];
        // The first cell's caption decides the layout. Each branch writes four tabs, so headings,
        // totals and balance still fill five columns when pasted.
        if (c0 == kBudgetIncomeHeading || c0 == kBudgetExpenseHeading)
            out += c0 + tab.repeated(4);
        else if (c0 == kBudgetIncomeTotal || c0 == kBudgetExpenseTotal)
            out += c0 + tab + tab + r.cells[2] + tab + r.cells[3] + tab + r.cells[4];
        else if (c0 == kBudgetBalance)
            out += c0 + tab.repeated(4) + r.cells[4];
        else
            out += QStringList{r.cells[0], r.cells[1], r.cells[2], r.cells[3], r.cells[4]}.join(tab);
        out += eol;
    }
    return out;
}

QString budgetAlertText(const QList<BudgetRow> &rows, const QString &periodText, bool detail)
{
    QString text = QStringLiteral("- Alertas sobre el presupuesto:") + periodText + CR;
    QString incomeLines, expenseLines;
    Money incomeReal, incomeBudget, expenseReal, expenseBudget;
    for (const BudgetRow &r : rows) {
        const Money d = r.difference();
        // Only groups that went wrong get a line, but the sums below take every row, including
        // those on or better than budget.
        if (d.isNegative()) {
            const QString line = CR + QStringLiteral("  ") + r.category.leftJustified(20)
                + r.subcategory.leftJustified(17) + d.toFixed().rightJustified(10);
            (r.income ? incomeLines : expenseLines) += line;
        }
        if (r.income) {
            incomeReal += r.real;
            incomeBudget += r.budget;
        } else {
            expenseReal += r.real;
            expenseBudget += r.budget;
        }
    }
    const Money dI = incomeReal - incomeBudget;
    const Money dG = expenseBudget - expenseReal;
    // Income of 900 against 1000 gives dI = -100, and expenses of 450 against 500 give dG = 50, so
    // S = -50. One negative figure is enough to print all three.
    const Money S = dI + dG;
    QString totals;
    if (dI.isNegative() || dG.isNegative() || S.isNegative())
        totals = alertTotalLine(QStringLiteral("Total ingresos:"), dI) + CR
            + alertTotalLine(QStringLiteral("Total gastos:"), dG) + CR + alertTotalLine(QStringLiteral("Saldo:"), S);
    const QString rule = QStringLiteral("  ") + QString(47, QLatin1Char('-'));
    if (detail && (!incomeLines.isEmpty() || !expenseLines.isEmpty())) {
        text += QStringLiteral("  Categorías          S/Categorías          Saldo") + CR + rule + CR;
        QStringList parts;
        if (!incomeLines.isEmpty())
            parts.append(QStringLiteral("  [Ingresos]") + incomeLines);
        if (!expenseLines.isEmpty())
            parts.append(QStringLiteral("  [Gastos]") + expenseLines);
        text += parts.join(QString(CR) + CR);
        if (!totals.isEmpty())
            text += CR + rule + CR + totals;
        return text;
    }
    // Without detail, groups can offset each other: expense differences of -20 and 50 total 30,
    // and if income is not negative either, no alert is given.
    if (!totals.isEmpty())
        return text + totals;
    return QString();
}

QString budgetAlertText(const Account &account, const BudgetPeriodChoice &choice, bool detail, const QDate &today)
{
    const BudgetPeriod period = resolveBudgetPeriod(choice, today);
    // The evaluator requires a period that is ok(), so this test must come first. A refused period
    // gives the same empty text as a budget with nothing to report.
    if (!period.ok())
        return QString();
    const BudgetEvaluation e = evaluateBudget(account.Operations, account.Budgets, period, today);
    return budgetAlertText(e.rows, budgetAlertPeriodText(choice, period), detail);
}
