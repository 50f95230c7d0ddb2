/*
 * Turns what is typed for an operation into what is stored, and carries attachment changes through
 * to disk. The cheque functions read numbers through chequeNumberValue and write them through
 * formatChequeNumber, so parsing and zero-padding stay alike wherever a number is proposed,
 * incremented or appended to a type. AttachmentEdit only records choices: Choose and Remove touch
 * no file, and storeAttachment later copies or deletes, updates the operation and brings the edit
 * back in step. Refusals come back as nullopt, an empty text or a result struct, leaving it to the
 * caller to tell the user.
 */
#include "register/OperationEntry.h"
#include "storage/AtomicFile.h"
#include "model/EntryRules.h"

#include "model/Utils.h"
#include "storage/AccountFile.h"
#include "model/Dates.h"
#include "schedules/ScheduleDates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>

namespace OperationEntry {

namespace {
// Cuts only the blank character, and only at the end: leading blanks, tabs and line breaks stay,
// unlike with QString::trimmed().
QString trimRight(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return text.left(end);
}
} // namespace

bool isChequeType(const QString &type)
{
    const QString upper = type.toUpper();
    return upper.startsWith(QLatin1String("CHQ")) || upper.startsWith(QLatin1String("CHECK"))
        || upper.startsWith(QLatin1String("CHEQUE")) || type.left(6).toLower() == QLatin1String("cheque");
}

QString extractDigits(const QString &text)
{
    QString digits;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    return digits;
}

// Trimmed twice because taking the digits out exposes the blank that stood before them: "CHQ
// 0000123" becomes "CHQ " and then "CHQ".
QString removeDigits(const QString &text)
{
    QString out;
    for (QChar c : trimRight(text))
        if (!(c >= u'0' && c <= u'9'))
            out.append(c);
    return trimRight(out);
}

QString formatChequeNumber(qint64 number, int idPrec)
{
    const bool negative = number < 0;
    QString digits = QString::number(negative ? -number : number);
    // Padding only ever lengthens: 12345678 with 7 digits stays whole, since cutting it would give
    // another cheque's number. The sign is added afterwards and is not counted in the width.
    if (digits.size() < idPrec)
        digits.prepend(QString(idPrec - digits.size(), QLatin1Char('0')));
    return negative ? QLatin1Char('-') + digits : digits;
}

std::optional<qint64> chequeNumberValue(const QString &text)
{
    // toLongLong alone would accept a sign or surrounding blanks; comparing with the extracted
    // digits refuses them first. What is left to fail in the conversion is a number too large for
    // 64 bits.
    if (text.isEmpty() || extractDigits(text) != text)
        return std::nullopt;
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

QString nextChequeNumber(const QString &current, int idPrec)
{
    const auto n = chequeNumberValue(current);
    // The maximum is tested before adding one, as signed overflow is undefined behaviour.
    if (!n || *n == std::numeric_limits<qint64>::max())
        return current;
    return formatChequeNumber(*n + 1, idPrec);
}

QString proposeChequeNumber(const OperationList &operations, int sortOrder, int idPrec)
{
    const int n = operations.count();
    for (int k = 0; k < n; ++k) {
        // Both directions aim at the newest operation first: with order 12 it is at index 0,
        // otherwise at n - 1.
        const Operation *op = operations.at(sortOrder == 12 ? k : n - 1 - k);
        if (!isChequeType(op->Type))
            continue;
        const auto value = chequeNumberValue(extractDigits(op->Type));
        // The first cheque operation met settles the answer. When its number can't be used the
        // search does not go on to older ones, so the user gets no proposal rather than one based
        // on an earlier cheque.
        if (!value || *value == std::numeric_limits<qint64>::max())
            return QString();
        return formatChequeNumber(*value + 1, idPrec);
    }
    return QString();
}

std::optional<bool> typeIsIncome(const PaymentTypeList &types, const QString &name)
{
    const int i = indexOfType(types, name);
    if (i < 0)
        return std::nullopt;
    return types.at(i)->OperationType == 1;
}

QString followingValueDate(const QString &type, const QString &date, const QString &shown, const QString &lastDate,
                           const PaymentTypeList &types)
{
    // An empty result means the type gave no value date, and only then does the shown one matter.
    // Example: the date moves from the 1st to the 5th; a value date still on the 1st equals
    // lastDate and moves to the 5th, while one set to the 3rd stays.
    const QString value = computeValueDate(type, date, types);
    if (!value.isEmpty())
        return value;
    // An unreadable date is never copied over the value date, so a half-typed date does not wipe
    // what is shown.
    if (Dates::parse(date) && (shown.isEmpty() || shown == lastDate))
        return date;
    return shown;
}

QString buildTypeText(const QString &typeText, bool linked, bool chequeShown, const QString &cheque, int idPrec)
{
    if (linked)
        return QStringLiteral("Traspasos");
    QString type = trimRight(typeText);
    if (chequeShown && !cheque.isEmpty()) {
        // A cheque text that does not convert is left out and the type is stored alone. With 7
        // digits, "CHQ " and "124" give "CHQ 0000124".
        if (const auto n = chequeNumberValue(cheque))
            type += QLatin1Char(' ') + formatChequeNumber(*n, idPrec);
    }
    return type;
}

std::optional<QString> storedAmountText(const QString &field)
{
    if (field.trimmed().isEmpty())
        return QStringLiteral("0");
    // A sign is refused because the direction is held apart, by the income flag or by the debit
    // and credit fields. A blank field has already returned "0", so nullopt here means text that
    // was really typed wrong.
    const auto m = enteredAmount(field);
    if (!m || m->isNegative())
        return std::nullopt;
    return m->toFixed();
}

Money amountFieldValue(const QString &field) { return enteredAmount(field).value_or(Money()); }

QStringList markItems()
{
    return {QStringLiteral("Ninguno"), QStringLiteral("Punteado  [P] "), QStringLiteral("Conciliado  [C]")};
}

QString markCode(int row)
{
    switch (row) {
    case 1: return QStringLiteral("P");
    case 2: return QStringLiteral("R");
    default: return QString();
    }
}

// Inverse of markCode. A mark other than "P" or "R" falls to row 0, whose code is empty, so saving
// from that row does not bring the unknown mark back.
int markRow(const QString &mark)
{
    if (mark == QLatin1String("P"))
        return 1;
    if (mark == QLatin1String("R"))
        return 2;
    return 0;
}

// Works on the text, so the amount must come without a sign, as storedAmountText returns it.
QString signedOpeningAmount(const QString &amount, bool income)
{
    return income ? amount : QLatin1Char('-') + amount;
}

// The order of the tests decides which message is given: a linked operation without an amount is
// reported as having no amount. The sum is filled only once the first three tests have passed.
SplitCheckResult checkSplitLines(const QList<SplitLine> &lines, Money amount, bool linked)
{
    const QString tail = QStringLiteral("este registro se registrará sin desglose.");
    SplitCheckResult r;
    if (amount.isZero()) {
        r.result = SplitCheck::NoAmount;
        r.message = QStringLiteral("Esta operación no tiene importe,\n") + tail;
        r.kind = 2;
        return r;
    }
    if (linked) {
        r.result = SplitCheck::Linked;
        r.message = QStringLiteral("No es posible desglosar una operación relacionada con otra cuenta,\n") + tail;
        r.kind = 0;
        return r;
    }
    if (lines.isEmpty()) {
        r.result = SplitCheck::NoLines;
        return r;
    }
    for (const SplitLine &l : lines)
        r.sum += Money::parse(l.Amount.text()).value_or(Money());
    // Lines of 60.00 and 50.00 against 100.00 add up to 110.00 and are refused; 60.00 and 40.00
    // pass, as equality is allowed.
    if (r.sum > amount) {
        r.result = SplitCheck::OverSplit;
        r.message = QStringLiteral("El importe desglosado de esta operación [%1] es superior al importe total [%2]")
                        .arg(r.sum.toFixed(), amount.toFixed())
            + QLatin1Char('\n') + tail;
        r.kind = 2;
    }
    return r;
}

QString attachmentStoredName(const QDateTime &when, const QString &fileName)
{
    return when.toString(QStringLiteral("yyyyMMddhhmmsszzz")) + QLatin1Char('-') + fileName;
}

// The prefix is 17 timestamp digits and a hyphen, 18 characters in all, so the name starts at
// index 18. This must change together with the format in attachmentStoredName.
QString attachmentOwnName(const QString &storedName) { return storedName.mid(18, 100); }

QString attachmentClipCaption(const QString &fileName)
{
    return QLatin1Char('(') + QFileInfo(fileName).completeBaseName().left(34) + QLatin1Char(')');
}

QString attachmentPath(const QString &folder, const QString &storedName)
{
    if (folder.isEmpty() || !isPlainFileName(storedName))
        return QString();
    return QDir(folder).filePath(storedName);
}

QString badFileNameMessage(const QString &name)
{
    return QStringLiteral("El nombre <%1> no es un nombre de archivo válido.").arg(name);
}

void AttachmentEdit::Choose(const QString &source, const QDateTime &when)
{
    PendingSource = source;
    PendingName = attachmentStoredName(when, QFileInfo(source).fileName());
}

void AttachmentEdit::Remove()
{
    // A pending document goes first and the stored one shows again; it takes a second call to mark
    // that one for deletion.
    if (hasPending()) {
        PendingSource.clear();
        PendingName.clear();
    } else if (!Stored.isEmpty()) {
        DeleteStored = true;
    }
}

namespace {
// An empty path, from an empty folder or a name that is not plain, deletes nothing, and neither
// does a path that leads to a directory.
void deleteStoredFile(const QString &folder, const QString &name)
{
    const QString path = attachmentPath(folder, name);
    if (!path.isEmpty() && QFileInfo(path).isFile())
        QFile::remove(path);
}
} // namespace

AttachmentResult storeAttachment(AttachmentEdit &edit, const QString &folder, Operation &op)
{
    AttachmentResult r;
    // Kept before op.Attachment is overwritten, since the replaced file still has to be found by
    // its old name.
    const QString previous = op.Attachment;
    if (edit.hasPending()) {
        const QString target = attachmentPath(folder, edit.PendingName);
        QString error;
        if (target.isEmpty()) {
            error = QStringLiteral("Nombre de archivo no válido.");
        } else if (QFileInfo::exists(target)) {
            error = QStringLiteral("Ya existe un archivo con ese nombre.");
        } else if (!QFileInfo(edit.PendingSource).isFile()) {
            error = QStringLiteral("El archivo no existe.");
        } else {
            QDir().mkpath(folder);
            // A copy may fail without giving a reason. The text is filled in here because an empty
            // error counts as success below.
            if (!copyFileStream(edit.PendingSource, target, &error) && error.isEmpty())
                error = QStringLiteral("Error de escritura");
        }
        if (error.isEmpty()) {
            // The old file is deleted only after the copy succeeded, so a failure never leaves the
            // operation without its document.
            op.Attachment = edit.PendingName;
            // The document it replaces goes.
            if (!previous.isEmpty() && previous != edit.PendingName)
                deleteStoredFile(folder, previous);
        } else {
            r.copyFailed = true;
            r.failedName = QFileInfo(edit.PendingSource).fileName();
            r.error = error;
        }
    } else if (edit.DeleteStored) {
        deleteStoredFile(folder, previous);
        op.Attachment.clear();
    }
    // Cleared after a failure too: the document has to be chosen again before another save tries
    // to copy it.
    edit.PendingSource.clear();
    edit.PendingName.clear();
    edit.DeleteStored = false;
    edit.Stored = op.Attachment;
    return r;
}

// Fields not assigned here keep their defaults, so a field added to Operation is not copied until
// it is listed. The caller owns the copy, which belongs to no account yet.
std::unique_ptr<Operation> DuplicateOperation(const Operation &s)
{
    auto op = std::make_unique<Operation>();
    op->Date = s.Date;
    op->DateValue = s.DateValue;
    op->Type = s.Type;
    op->Payee = s.Payee;
    op->Debit = s.Debit;
    op->Credit = s.Credit;
    op->Category = s.Category;
    op->Subcategory = s.Subcategory;
    op->Splits = s.Splits;
    op->Notes = s.Notes;
    return op;
}

QString modifyReconciledWarning()
{
    return QStringLiteral("Esta operación ha sido punteada por ") + kProductName
        + QStringLiteral(".\n¿Esta seguro de querer continuar?");
}

QString changeReconciledWarning()
{
    return QStringLiteral("Esta operación ha sido punteada por ") + kProductName
        + QStringLiteral("\n¿está seguro(a) de querer continuar?");
}

QString deleteDetail(const Operation &op) { return QStringLiteral("%1 del %2").arg(op.Payee, op.Date.text()); }

} // namespace OperationEntry
