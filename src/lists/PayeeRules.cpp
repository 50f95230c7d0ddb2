/*
 * Turns the payee dialog's texts into stored payees and back, and searches the payee rows. Names
 * pass through storedPayeeName for the check, the duplicate test and the record alike, so these
 * agree on one spelling. checkPayeeFields comes first, because AddPayee and ModifyPayee take the
 * amount text it produced and do not read the amount from the fields. PayeeSearch keeps its
 * position between calls, so repeated calls walk through the matches.
 */
#include "lists/PayeeRules.h"
#include "model/EntryRules.h"

#include "model/Money.h"
#include "model/Utils.h"

namespace {

// Compares with the ASCII digits because QChar::isDigit would also accept digits of other scripts.
bool allDigits(const QString &text, int length)
{
    if (text.size() != length)
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The typed amount read the way the amount fields read it ("1.234,56" is 1234,56).
std::optional<Money> typedAmount(const QString &text) { return enteredAmount(text); }

// Shared by payeeFromFields and applyPayeeFields, so that new and changed payees are cleaned
// alike. Only the name also loses its trailing blanks. The remembered operation is left to the
// callers, which treat it differently.
void setPersonalFields(Payee &t, const PayeeFields &f)
{
    t.Name = storedPayeeName(f.Name);
    t.Phone = replaceReservedChars(f.Phone);
    t.Comment = replaceReservedChars(f.Comment);
    t.Address = replaceReservedChars(f.Address);
    t.Town = replaceReservedChars(f.Town);
    t.BankName = replaceReservedChars(f.BankName);
    t.BankCode = replaceReservedChars(f.BankCode);
    t.BranchCode = replaceReservedChars(f.BranchCode);
    t.ControlDigits = replaceReservedChars(f.ControlDigits);
    t.AccountNumber = replaceReservedChars(f.AccountNumber);
}

} // namespace

PayeeFields payeeFieldsOf(const Payee &t)
{
    PayeeFields f;
    f.Name = t.Name;
    f.Phone = t.Phone;
    f.Address = t.Address;
    f.Town = t.Town;
    f.Comment = t.Comment;
    f.BankName = t.BankName;
    f.BankCode = t.BankCode;
    f.BranchCode = t.BranchCode;
    f.ControlDigits = t.ControlDigits;
    f.AccountNumber = t.AccountNumber;
    f.Memorize = t.AutoComplete;
    f.Category = t.Category;
    f.Subcategory = t.Subcategory;
    f.Note = t.Note;
    f.Amount = t.Amount;
    return f;
}

QString payeeAmountTextOnExit(const QString &text)
{
    if (text.trimmed().isEmpty())
        return text;
    const std::optional<Money> m = typedAmount(text);
    if (!m)
        return QString();
    if (m->isZero())
        return text;
    return m->toFixed();
}

PayeeCheck checkPayeeFields(const PayeeFields &f)
{
    PayeeCheck c;
    c.NameMissing = storedPayeeName(f.Name).trimmed().isEmpty();
    // An empty amount is valid and leaves RememberedAmount empty. Without the remember box the
    // amount is not read at all, so a bad text there cannot block the dialog.
    if (f.Memorize && !f.Amount.isEmpty()) {
        const std::optional<Money> m = typedAmount(f.Amount);
        if (m)
            c.RememberedAmount = m->toFixed();
        else
            c.AmountInvalid = true;
    }
    return c;
}

QString storedPayeeName(const QString &typed) { return trimRightBlanks(replaceReservedChars(typed)); }

std::unique_ptr<Payee> payeeFromFields(const PayeeFields &f, const QString &amountString)
{
    auto t = std::make_unique<Payee>();
    setPersonalFields(*t, f);
    if (f.Memorize) {
        // Skipping the assignment leaves the new payee's initial category, whereas the same test
        // in applyPayeeFields keeps the category stored earlier.
        if (f.Category != kSplitCategory)
            t->Category = replaceReservedChars(f.Category);
        t->Subcategory = replaceReservedChars(f.Subcategory);
        t->Note = replaceReservedChars(f.Note);
        t->Amount = amountString;
        t->AutoComplete = true;
    }
    return t;
}

void applyPayeeFields(Payee &t, const PayeeFields &f, const QString &amountString)
{
    setPersonalFields(t, f);
    if (f.Memorize) {
        if (f.Category != kSplitCategory)
            t.Category = replaceReservedChars(f.Category);
        t.Subcategory = replaceReservedChars(f.Subcategory);
        t.Amount = amountString;
        t.Note = replaceReservedChars(f.Note);
        t.AutoComplete = true;
    } else {
        // These must be emptied and not just switched off: payeeFieldsOf copies them whatever the
        // flag says, so old values would show up in the dialog again.
        t.Category.clear();
        t.Subcategory.clear();
        t.Amount.clear();
        t.Note.clear();
        t.AutoComplete = false;
    }
}

void ModifyPayee(PayeeList &list, Payee &t, const PayeeFields &f, const QString &amountString)
{
    // The name changes through the list because the list finds payees by it. applyPayeeFields then
    // writes the same stored name again; if the two were cleaned differently, index and record
    // would disagree.
    list.rename(&t, storedPayeeName(f.Name));
    applyPayeeFields(t, f, amountString);
}

PayeeAddResult AddPayee(PayeeList &list, const PayeeFields &f, const QString &amountString, Payee **added)
{
    // Reset before the tests, so that a refusal leaves the caller with null and not with an old
    // pointer.
    if (added)
        *added = nullptr;
    const QString name = storedPayeeName(f.Name);
    if (name.trimmed().isEmpty())
        return PayeeAddResult::NameMissing;
    if (list.find(name))
        return PayeeAddResult::Duplicate;
    Payee *t = list.append(payeeFromFields(f, amountString));
    if (added)
        *added = t;
    return PayeeAddResult::Added;
}

QString deletePayeeQuestion(const QString &name)
{
    return QStringLiteral("¿Eliminar el tercero <%1>?").arg(name);
}

bool DeletePayee(PayeeList &list, const Payee *t)
{
    return t && list.remove(t);
}

BankKeyState bankKeyStateOf(const QString &bankCode, const QString &oficina, const QString &dc, const QString &accountNumber)
{
    if (!allDigits(bankCode, 4) || !allDigits(oficina, 4) || !allDigits(dc, 2) || !allDigits(accountNumber, 10))
        return BankKeyState::Incomplete;
    // Here the control digits go last, unlike in this function's own parameters. All four are
    // strings, so the compiler would not notice a swap.
    return checkBankAccountKey(bankCode, oficina, accountNumber, dc) ? BankKeyState::Valid : BankKeyState::Invalid;
}

// ---- Search ---------------------------------------------------------------------------

bool payeeNameMatches(const QString &name, const QString &text, bool exact)
{
    if (exact)
        return name.compare(text, Qt::CaseInsensitive) == 0;
    // An empty text would occur in any name; Next turns blank texts away before it gets here.
    return name.toLower().contains(text.toLower());
}

PayeeSearch::Outcome PayeeSearch::Next(const std::vector<Payee *> &rows, const QString &text, bool exact, int *row)
{
    if (text.trimmed().isEmpty())
        return Blank;
    const int last = int(rows.size());
    // Rows count from 1 while the vector counts from 0, hence the r - 1 below. qMax keeps a
    // StartRow under 1 from giving a negative index.
    for (int r = qMax(1, StartRow); r <= last; ++r) {
        const Payee *t = rows[size_t(r - 1)];
        if (!t || !payeeNameMatches(t->Name, text, exact))
            continue;
        if (row)
            *row = r;
        // With five rows, a match in row 3 sets the next start to 4. A match in row 5 leaves it at
        // 5, so the same search finds row 5 again.
        StartRow = r == last ? r : r + 1;
        return Found;
    }
    // The search does not wrap round within a call: rows before StartRow were not visited, and the
    // next call covers them by starting at the top.
    StartRow = 1;
    return NotFound;
}
