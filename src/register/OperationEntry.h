#pragma once

#include "model/Account.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The rules of the operation editor and the register commands, free of
// widgets: cheque numbers, the stored type and amount, the reconciliation
// mark, the split check, the attached document and the copy of an operation.

namespace OperationEntry {

// ---- Cheques ----------------------------------------------------------------------

// A cheque type: upper-cased it begins with "CHQ", "CHECK" or "CHEQUE" (so
// "Cheque", "cheque" and "CHEQUERA" are cheque types too).
bool isChequeType(const QString &type);
// The characters "0".."9" of a text, in order.
QString extractDigits(const QString &text);
// The text without trailing blanks, without any digit and again without
// trailing blanks: "CHQ 0000123 " gives "CHQ".
QString removeDigits(const QString &text);
// A number zero-padded to `idPrec` digits ("%.*d"): 124 with 7 gives "0000124".
QString formatChequeNumber(qint64 number, int idPrec);
// The value of a cheque text of digits; nullopt for an empty text, a
// character that is not a digit or a number beyond a 64-bit integer.
std::optional<qint64> chequeNumberValue(const QString &text);
// The cheque number after `current` ("0000123" gives "0000124" with 7
// digits); `current` itself when it does not convert or cannot grow.
QString nextChequeNumber(const QString &current, int idPrec);
// The cheque number proposed for a new operation: the newest cheque
// operation (the list walked from its end, or from its start when the order
// is 12, date descending) gives its number plus one; empty when there is no
// cheque operation, its type holds no digits or the number does not convert.
QString proposeChequeNumber(const OperationList &operations, int sortOrder, int idPrec);

// ---- Type and value date -------------------------------------------------------------

// The direction of the type of that name (case aside, the first match): true
// for an income type, false for an expense type; nullopt when the list has none.
std::optional<bool> typeIsIncome(const PaymentTypeList &types, const QString &name);

// The value date the editor shows once its type or its date changed: the
// type's rule applied to `date` ("Ninguno" gives the date itself). A type the
// list doesn't know has no rule: the value date `shown` then goes with the
// date when it was empty or followed the date (`lastDate`, the date it was
// last computed from), and stays as it is when the user set it apart.
QString followingValueDate(const QString &type, const QString &date, const QString &shown, const QString &lastDate,
                           const PaymentTypeList &types);

// ---- What is stored ---------------------------------------------------------------------

// The stored type: "Traspasos" for a linked operation; else the type without
// trailing blanks, followed by a blank and the cheque number padded to
// `idPrec` digits when the cheque field is shown and holds a number that
// converts.
QString buildTypeText(const QString &typeText, bool linked, bool chequeShown, const QString &cheque, int idPrec);
// The stored amount: "0" for a blank field, "%.2f" otherwise; nullopt when
// the text is not a number or is negative.
std::optional<QString> storedAmountText(const QString &field);
// The value of an amount field: 0 when it is blank or not a number.
Money amountFieldValue(const QString &field);

// The marks of the editor's "Marcar" list by row: "" "Ninguno", "P"
// "Punteado  [P] ", "R" "Conciliado  [C]".
QStringList markItems();
QString markCode(int row);
int markRow(const QString &mark);

// The opening operation's amount with its sign: the amount for an income,
// "-" followed by it for an expense.
QString signedOpeningAmount(const QString &amount, bool income);

// ---- Split check ------------------------------------------------------------------------

enum class SplitCheck { Passed, NoAmount, Linked, NoLines, OverSplit };
struct SplitCheckResult
{
    SplitCheck result = SplitCheck::Passed;
    Money sum;          // the split lines' total (lines that do not read add 0)
    QString message;    // what to tell the user (empty when nothing)
    int kind = 2;       // the box's kind as UserPrompts::showMessage takes it (0 warning, 2 information)
};
// Whether the split lines of an operation of that amount may be stored: not
// for a zero amount, a linked operation, no lines, or lines totalling more
// than the amount (less is fine: the rest stays unsplit).
SplitCheckResult checkSplitLines(const QList<SplitLine> &lines, Money amount, bool linked);

// ---- Attached documents ----------------------------------------------------------------

// The stored name of a document chosen at `when`: "yyyymmddhhnnsszzz", a hyphen
// and the document's own file name.
QString attachmentStoredName(const QDateTime &when, const QString &fileName);
// The document's own name in a stored name: from its 19th character, at most 100.
QString attachmentOwnName(const QString &storedName);
// The clip's caption: "(" + the first 34 characters of the name without its
// extension + ")".
QString attachmentClipCaption(const QString &fileName);
// The path of a stored attachment inside the attachments folder; empty when
// the name is not a plain file name (a name read from a file never leads
// outside the folder).
QString attachmentPath(const QString &folder, const QString &storedName);

// What the user is told when a name read from a file is not a plain file name.
QString badFileNameMessage(const QString &name);

// The attachment changes made in the editor, applied when the operation is saved.
struct AttachmentEdit
{
    QString Stored;         // the operation's attachment when the editor took it
    QString PendingSource;  // a document chosen in the editor, still to be copied
    QString PendingName;    // its stored name
    bool DeleteStored = false;

    bool hasPending() const { return !PendingSource.isEmpty(); }
    // Whether the editor shows an attachment (the clip) or the attach button.
    bool Shown() const { return hasPending() || (!Stored.isEmpty() && !DeleteStored); }
    // A document chosen at `when`.
    void Choose(const QString &source, const QDateTime &when);
    // "Eliminar": drops a pending document, else marks the stored one for deletion.
    void Remove();
    // Forgets everything (a new entry).
    void Reset() { *this = AttachmentEdit(); }
};

// What saving did with the attachment.
struct AttachmentResult
{
    bool copyFailed = false;
    QString failedName;     // the document that could not be copied
    QString error;          // why
};

// Applies the changes to the operation: a pending document is copied into
// the folder under its stored name (never over an existing file) and becomes
// the operation's attachment; the stored one is deleted when it was removed
// or replaced. A failed copy keeps the operation's attachment and its file as
// they were. The edit is then in step with the operation.
AttachmentResult storeAttachment(AttachmentEdit &edit, const QString &folder, Operation &op);

// ---- Register commands ------------------------------------------------------------------

// A copy of an operation: date, value date, type, payee, debit, credit,
// category, subcategory, split lines and note; no mark, reconciliation date,
// link or attachment.
std::unique_ptr<Operation> DuplicateOperation(const Operation &source);

// The warnings on a reconciled operation.
QString modifyReconciledWarning();   // the modify command's
QString changeReconciledWarning();   // the delete and unpoint commands'
// The delete question's detail: "<payee> del <date>".
QString deleteDetail(const Operation &op);

} // namespace OperationEntry
