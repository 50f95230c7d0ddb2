#pragma once

// Converting every amount of an account into another currency by one rate,
// and turning bare cheque numbers in the type column into "Cheque <nº>".

#include "model/AccountEdit.h"
#include "model/Money.h"

#include <QString>

class Account;
class UserPrompts;
struct Operation;

enum class ConvertDirection { Divide = 0, Multiply = 1 };

// One amount converted: divided or multiplied by the rate, rounded half away
// from zero to the hundredth.
Money convertAmount(Money amount, long double rate, ConvertDirection direction);

struct ConversionResult
{
    bool ok = false;
    QString error;              // why nothing was converted
    Money oldBalance;           // before, in the old currency
    Money expectedBalance;      // the old balance converted and rounded
    Money newBalance;           // after, rounding operation included
    Operation *roundingOperation = nullptr; // the operation added, or null
};

// The rounding operation's payee and note.
inline const QString kRoundingNote = QStringLiteral("Gestión de errores de redondeo");

// Converts the amounts of the operations (split lines included, the last line
// taking what the rounding of the others leaves), the schedules, the budget
// lines, the opening balance, overdraft and maximum, and makes `symbol` the
// account's currency. The payees belong to the shared file of every account
// and keep their amounts. Each amount is rounded on its own;
// when their sum differs from the old final balance converted and rounded,
// one operation dated `today` makes up the difference, so that the new final
// balance is exactly that converted balance. Unreadable amounts are left as
// they are. Nothing is changed when the rate is not a positive number or a
// converted amount would be too large.
// Converts every stored amount of the account by Rate (times when Multiply, else divided):
// debits, credits and split lines of the operations (an amount that does not
// read is kept; split lines that added up to their operation still do, the
// rounding going to the last line), the amounts of the scheduled operations
// and the non-empty amounts of the budget lines (one that does not read
// becomes "0"). A rate of 0 or one that is not finite changes nothing and
// returns false; so does a rate that would take an amount beyond the largest
// one (Money::kMaxCents).
bool ConvertAmounts(Account &account, UserPrompts &prompts, bool Multiply, double Rate);

// A conversion that fails is discarded; one that ran selects the rounding operation.
ConversionResult convertAccount(AccountEdit &edit, UserPrompts &prompts, long double rate, ConvertDirection direction,
                                const QString &symbol, const QString &today, const QString &payee);

// Rewrites every type made only of blanks and digits (at least one) into
// "Cheque " and the number written with at least `digits` figures. Returns
// how many operations changed (none: `edit` is discarded).
int renumberCheques(AccountEdit &edit, int digits);
