#pragma once

#include "model/Account.h"
#include "model/AccountEdit.h"
#include "model/Money.h"

#include <QString>
#include <QStringList>
#include <memory>

// The rules of the reconciliation window, free of widgets: the statement
// balance field, the statement date, marking the pointed operations as
// reconciled and the operation that adjusts the pointed balance to the
// statement.

namespace Reconciliation {

inline const QString kStatementMissing = QStringLiteral("La introducción del saldo final del extracto es obligatorio");
inline const QString kDone = QStringLiteral("La conciliación se ha realizado con éxito");
inline const QString kChoiceText =
    QStringLiteral("El saldo punteado no corresponde con el saldo de su extracto bancario, Puede :");
inline const QString kAdjustmentPayee = QStringLiteral("VLK Talvera");
inline const QString kAdjustmentTooLarge =
    QStringLiteral("La diferencia supera el importe más alto que admite el programa (999.999.999.999,99): "
                   "no se puede ajustar el saldo. Revise el saldo del extracto.");

// The two choices offered when the difference is not zero, by row.
enum Choice { ContinuePointing = 0, AdjustBalance = 1 };
QStringList choiceItems();

// ---- Statement balance ----------------------------------------------------------

// No statement balance: the field is blank or holds only a minus sign.
bool statementMissing(const QString &text);
// The balance the field stands for: 0 while it is missing or does not read.
Money StatementValue(const QString &text);
// The minus key: never typed, it toggles a minus sign at the start of the
// text (added when absent, else the first character goes).
QString toggleStatementSign(const QString &text);
// What leaving the field makes of it: a blank text stays; a text that does
// not read is emptied; a non-zero amount is written "%.2f"; zero stays as typed.
QString statementTextOnExit(const QString &text);

// ---- Statement date ---------------------------------------------------------------

struct StatementDate
{
    bool ok = true;        // false: the text is not a date (the field is emptied, nothing done)
    QString date;          // "dd/mm/yyyy"
};
// The date of the field: a blank field gives today; otherwise the text completed and
// written "dd/mm/yyyy".
StatementDate statementDateOf(const QString &text);

// ---- Reconciling --------------------------------------------------------------------

// Every pointed operation ("P") becomes reconciled ("R") on `date`; the
// account's last reconciliation date becomes `date`. Unmarked and already
// reconciled operations are left alone. Returns how many were marked.
int reconcilePointed(AccountEdit &edit, const QString &date);

// The operation that brings the pointed balance to the statement's: a
// positive difference (pointed above the statement) is an expense "Gasto" of
// that amount, a negative one an income "Ingreso"; payee "VLK Talvera", note
// "Ajuste de la conciliación el <date>", pointed on `date`. Null for a zero difference.
std::unique_ptr<Operation> adjustmentOperation(Money difference, const QString &date);
// Whether the adjustment for `difference` can be stored (within the largest amount).
bool adjustmentFits(Money difference);

} // namespace Reconciliation
