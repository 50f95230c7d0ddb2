#pragma once

#include "model/Account.h"

#include <QString>
#include <memory>
#include <vector>

// The rules of the payee dialog and of the payees page, free of widgets:
// the dialog's fields and their check, the record built from them, the
// additions, changes and deletions of the payee list, and the payee search.
// Operations, schedules and budget lines name their payee as text: nothing
// here ever touches them.

// The field lengths of the payee dialog.
namespace PayeeLimits {
constexpr int Name = 50, Phone = 20, Address = 50, Town = 50, Comment = 50, BankName = 50;
constexpr int BankCode = 4, BranchCode = 4, ControlDigits = 2, AccountNumber = 10;
constexpr int Category = 30, Subcategory = 30, Note = 100, Amount = 15;
} // namespace PayeeLimits

// The payee dialog's fields as they stand.
struct PayeeFields
{
    QString Name;
    QString Phone;
    QString Address;
    QString Town;
    QString Comment;
    QString BankName;
    QString BankCode;
    QString BranchCode;
    QString ControlDigits;
    QString AccountNumber;
    bool Memorize = false; // "Memorizar esta operación"
    QString Category;
    QString Subcategory;
    QString Note;
    QString Amount;
};

// The fields preset from a payee (the remembered operation as stored).
PayeeFields payeeFieldsOf(const Payee &t);

// The amount field when it is left: a blank text stays as it is, a text that
// is not a number is emptied, a non-zero number is written with two decimals
// ("12.5" and "12,5" give "12,50") and zero stays as typed.
QString payeeAmountTextOnExit(const QString &text);

// What the dialog's OK button finds.
inline const QString kPayeeNameMissing = QStringLiteral("Nombre de tercero no introducido");
inline const QString kPayeeAmountInvalid = QStringLiteral("Importe no válido");
inline const QString kPayeeCheckTitle = QStringLiteral("Este tercero no puede validarse");

struct PayeeCheck
{
    bool NameMissing = false;   // the name is blank (also once its reserved characters are replaced)
    bool AmountInvalid = false; // remembered amount that is not an amount
    // `PayeeAmountText`: the remembered amount "%.2f" when the remember box
    // is checked and the amount field holds an amount; empty otherwise.
    QString RememberedAmount;
    bool ok() const { return !NameMissing && !AmountInvalid; }
};
PayeeCheck checkPayeeFields(const PayeeFields &f);

// The name a payee is stored under: the reserved characters replaced by
// blanks, then the trailing blanks removed.
QString storedPayeeName(const QString &typed);

// A new payee from the fields: every text through replaceReservedChars; the
// remembered operation only when the remember box is checked (the split
// marker as category stores no category). `amountString` is the check's
// RememberedAmount.
std::unique_ptr<Payee> payeeFromFields(const PayeeFields &f, const QString &amountString);

// Overwrites a payee with the fields: every personal and bank field; with the
// remember box checked the remembered category (kept when the split marker
// is chosen), subcategory, amount and note, and the flag on; unchecked, the
// four remembered fields emptied and the flag off.
void applyPayeeFields(Payee &t, const PayeeFields &f, const QString &amountString);

// The same for a payee of the list, whose new name the list indexes.
void ModifyPayee(PayeeList &list, Payee &t, const PayeeFields &f, const QString &amountString);

// Adding a payee to the list.
enum class PayeeAddResult { Added, Duplicate, NameMissing };
inline const QString kPayeeDuplicate = QStringLiteral("Este tercero ya existe en la lista");
// Appends the payee unless one of the same stored name exists (letter case
// aside). `added` receives the new payee.
PayeeAddResult AddPayee(PayeeList &list, const PayeeFields &f, const QString &amountString,
                         Payee **added = nullptr);

// The question before a deletion.
QString deletePayeeQuestion(const QString &name);
// Frees and removes the payee when it is in the list.
bool DeletePayee(PayeeList &list, const Payee *t);

// The state of the four parts of a payee's bank account number, shown as a
// hint beside them (nothing is refused): Incomplete while the four parts are
// not all digits of their full lengths.
enum class BankKeyState { Incomplete, Valid, Invalid };
BankKeyState bankKeyStateOf(const QString &bankCode, const QString &oficina, const QString &dc, const QString &accountNumber);

// ---- Search ---------------------------------------------------------------------------

inline const QString kPayeeNotFound = QStringLiteral("Registro no encontrado");

// Whether a payee's name answers the search: exact, the name equals the text
// letter case aside; otherwise the text occurs in the name, letter case aside.
bool payeeNameMatches(const QString &name, const QString &text, bool exact);

// The search of the payee search dialog over the grid's rows. Rows are
// counted as the grid counts them, the first payee being row 1.
class PayeeSearch
{
public:
    int StartRow = 1; // `searchStartRow`: where the next search starts

    enum Outcome { Blank, Found, NotFound };
    // Visits the rows from StartRow to the last (null rows skipped). On a
    // match, *row (1-based) is the matching row and StartRow the next row, or
    // the match itself when it is the last row. Without a match StartRow goes
    // back to 1. A text blank after trimming does nothing.
    Outcome Next(const std::vector<Payee *> &rows, const QString &text, bool exact, int *row = nullptr);
};
