#pragma once

// What the budget page, its copy command and the budget alert make of an
// evaluation: the table's rows with the totals and the balance, the text put
// on the clipboard, and the overrun text of the alerts.

#include "budget/BudgetEvaluation.h"
#include "budget/BudgetPeriod.h"

#include <QList>
#include <QString>

class Account;

// Column 0 of the heading and total rows; their trailing blank tells them apart.
inline const QString kBudgetIncomeHeading = QStringLiteral("INGRESOS ");
inline const QString kBudgetExpenseHeading = QStringLiteral("GASTOS ");
inline const QString kBudgetIncomeTotal = QStringLiteral("TOTAL INGRESOS ");
inline const QString kBudgetExpenseTotal = QStringLiteral("TOTAL GASTOS ");
inline const QString kBudgetBalance = QStringLiteral("SALDO ");

inline const QString kBudgetFailureMessage = QStringLiteral("Ha ocurrido un error, verifique las fechas del presupuesto.");
inline const QString kBudgetCopiedMessage = QStringLiteral("El presupuesto ha sido copiado en el portapapeles");

enum class BudgetRowStyle { Header, Heading, Group, Blank, Total, Balance };

struct BudgetTableRow
{
    BudgetRowStyle style = BudgetRowStyle::Group;
    QString cells[5];
};

struct BudgetTable
{
    QList<BudgetTableRow> rows;   // from the header row on
    Money incomeReal, incomeBudget, expenseReal, expenseBudget;
    Money balance() const { return (incomeReal - incomeBudget) + (expenseBudget - expenseReal); }
};

// The header row alone ("Categoría", "Subcategoría", "Real", "Presupuestado", "Diferencia").
BudgetTableRow budgetHeaderRow();
// The page's rows: the header, "INGRESOS " and the income groups, "GASTOS "
// and the expense groups (each heading only when its kind has groups), a
// blank row, the two totals and "SALDO " with the balance as money. With
// `hideNull` a group whose real amount is exactly 0 is left out, and out of
// the totals too.
BudgetTable buildBudgetTable(const QList<BudgetRow> &rows, bool hideNull, const QString &currencySymbol);

// The clipboard text: the caption and four tabs, then each row (headings
// with four tabs, totals without their empty second column, the balance with
// only its last column), each line ended by CR LF.
QString budgetClipboardText(const QString &caption, const QList<BudgetTableRow> &rows);

// The budget overrun text of the alerts; empty when nothing is to be said.
// `periodText` is budgetAlertPeriodText's. With `detail` the groups that went
// wrong are listed; the totals appear when any of them is below 0.
QString budgetAlertText(const QList<BudgetRow> &rows, const QString &periodText, bool detail);

// The budget overrun text of the alerts for `account`'s lines over the period
// of `choice` on `today`; empty when the period is refused.
QString budgetAlertText(const Account &account, const BudgetPeriodChoice &choice, bool detail, const QDate &today);
