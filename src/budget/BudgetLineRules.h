#pragma once

// What the budget line dialog and the budget page's line commands do,
// without widgets: the dialog's fields as texts, their checks in the order
// the dialog shows them, the duplicate test, storing a line, and the presets
// (new line, from a line, from a register operation).

#include "model/Account.h"

#include <QList>
#include <QString>

inline const QString kBudgetLineErrorsTitle = QStringLiteral("Esta operación no puede validarse");
inline const QString kBudgetLineExists = QStringLiteral("Esta operación ya existe en el presupuesto");
inline const QString kBudgetLineExistsShort = QStringLiteral("Esta operación ya existe");
inline const QString kBudgetLineFromOperationExists = QStringLiteral("¡Esta operación ya está incluida en el presupuesto!");
inline const QString kBudgetLineDeleteQuestion = QStringLiteral("¿Confirma la eliminación de esta operación?");
inline const QString kBudgetSplitRefused = QStringLiteral("Una operación desglosada no puede añadirse de forma automática ")
    + QStringLiteral("a gestión de vencimientos.");
inline const QString kBudgetNoIncomeSelected = QStringLiteral("Ningún ingreso ha sido seleccionado");
inline const QString kBudgetNoExpenseSelected = QStringLiteral("Ningún gasto ha sido seleccionado");

// The dialog's titles by command and kind (1 income, 0 expense).
QString budgetAddTitle(int kind);
QString budgetDuplicateTitle(int kind);
QString budgetModifyTitle(int kind);
QString budgetFromOperationTitle(int kind);

// The dialog's fields as the user left them.
struct BudgetLineFields
{
    QString start;        // "dd/mm/yyyy" or empty
    QString end;
    QString period;       // one of budgetPeriodNames()
    QString category;
    QString subcategory;
    QString amount;
};

enum class BudgetLineField { StartDate, EndDate, Category, Amount };

struct BudgetLineFault
{
    QString message;
    BudgetLineField field;
};

struct BudgetLineCheck
{
    QList<BudgetLineFault> faults;   // in the order they are shown
    QString start;                   // the results kept when the checks pass
    QString end;
    QString amount;                  // "%.2f"
    bool ok() const { return faults.isEmpty(); }
};

// The checks of the OK button: start date, start date needed by an end
// date, start date needed by a period other than "Mensual", end date, end
// not before start, category, amount (given, a valid amount, not negative).
BudgetLineCheck checkBudgetLineFields(const BudgetLineFields &fields);

// The amount field's text when it is left: blank stays, an amount (read as
// every amount field reads it: "10.000" is ten thousand, "12.5" and "12,5"
// twelve and a half) is written with two decimals and anything else becomes
// "0,00".
QString budgetAmountOnExit(const QString &text);

// The line of `lines` that the fields repeat, or null: the same dates and
// period (exactly), the same category and subcategory (letter case aside)
// and, when `kind` is 0 or 1, the same kind. `skip` is left out (the line
// being modified).
const BudgetLine *findDuplicateBudgetLine(const BudgetLineList &lines, const BudgetLineFields &fields, int kind,
                                          const BudgetLine *skip = nullptr);

// Writes the checked fields into a line (its kind is left alone): the
// period, the dates and the amount of the check, the category and the
// subcategory through replaceReservedChars.
void storeBudgetLine(const BudgetLineFields &fields, const BudgetLineCheck &check, BudgetLine &line);

// The preset of a new line: "Mensual", everything else empty.
BudgetLineFields newBudgetLineFields();
// The preset of the duplicate and modify commands.
BudgetLineFields budgetLineFieldsFrom(const BudgetLine &line);
// The preset of "Añadir al presupuesto" from the register: "Mensual", the
// operation's category and subcategory, its credit (kind 1) or else its
// debit (kind 0), no dates.
BudgetLineFields budgetLineFieldsFromOperation(const Operation &op, int *kind);
