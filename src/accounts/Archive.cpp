/*
 * Moves a period of operations from the open account into an archive file, and appends the
 * operations of such a file back. An archive run checks the request, scans the register for the
 * period and its sums, writes the archive and reads it back, and only then takes the operations
 * out and has the account saved; a failed save undoes both sides. An insertion reads the whole
 * file first, then removes the balancing operation that archiving left and appends copies. Both
 * entry points change the account held by the AccountEdit and discard the edit when the inner
 * function reports a failure.
 */
#include "accounts/Archive.h"

#include "model/Account.h"
#include "storage/AccountFile.h"
#include "storage/AtomicFile.h"
#include "model/Dates.h"
#include "storage/FileErrors.h"
#include "storage/FileTags.h"
#include "model/Utils.h"
#include "storage/XmlWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

// canonicalFilePath() resolves links but is empty for a file that does not exist, so a new file is
// compared by its absolute path instead. Case is ignored, so two names that differ only in case
// count as one file on every system.
bool samePath(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.exists() ? fa.canonicalFilePath() : fa.absoluteFilePath();
    const QString cb = fb.exists() ? fb.canonicalFilePath() : fb.absoluteFilePath();
    return ca.compare(cb, Qt::CaseInsensitive) == 0;
}

// Puts the archive path back as it was before the run.
void restoreArchiveFile(const QString &path, bool existed, const QByteArray &oldContent)
{
    // `oldContent` counts only when a file was there before; a file the run created is removed
    // instead of being left behind.
    if (existed)
        writeFileAtomically(path, oldContent);
    else
        QFile::remove(path);
}

} // namespace

// The archive carries the account's own password, encryption flag, group and private data, but its
// schedules and budget sections are written empty. The operations are written in the order of
// `ops`; an archive run passes them from the last register entry to the first.
QByteArray buildArchiveDocument(const Account &account, const std::vector<const Operation *> &ops)
{
    const AccountDetails &u = account.User;
    XmlWriter w(4096 + qsizetype(ops.size()) * 420);
    w.startElement(FileTags::kRootAccount);
    writeInfosData(w, u.Password.text(), false, u.Crypt, u.Group.text(), QString());
    writePrivateData(w, account, u.Crypt, false);
    w.startElement(FileTags::kSchedulesData);
    w.endElement(FileTags::kSchedulesData);
    w.startElement(FileTags::kBudgetData);
    w.endElement(FileTags::kBudgetData);
    w.startElement(FileTags::kAccountData);
    for (const Operation *o : ops)
        writeOperationRecord(w, *o, false);
    w.endElement(FileTags::kAccountData);
    w.endElement(FileTags::kRootAccount);
    return w.take();
}

namespace {
// Every return before the operations are taken out leaves the account untouched. After that point
// only a failed account save can end the run with an error, and that branch undoes the changes
// itself.
ArchiveOutcome archiveFrom(Account &account, const ArchiveRequest &request, const AccountWriter &writeAccount,
                           const ArchiveProgress &progress)
{
    ArchiveOutcome out;
    // Equal dates are accepted and archive a single day.
    if (!request.start.isValid() || !request.end.isValid() || request.end < request.start) {
        out.error = QStringLiteral("El periodo a archivar no es válido.");
        return out;
    }
    if (request.saveToFile) {
        if (request.archivePath.isEmpty()) {
            out.error = QStringLiteral("El nombre del archivo de la copia de seguridad no ha sido introducido");
            return out;
        }
        // Without this check the archive would replace the file of the account being archived.
        if (samePath(request.archivePath, request.openAccountPath)) {
            out.error = QStringLiteral("¡Imposible guardar con el nombre de la cuenta abierta!");
            return out;
        }
    }
    const qint32 first = Dates::toDay(request.start);
    const qint32 last = Dates::toDay(request.end);

    // The operations of the period, from the last register entry to the first.
    std::vector<int> indexes;
    std::vector<const Operation *> chosen;
    Money debits, credits;
    const int total = account.Operations.count();
    // Going backwards makes `indexes` descending, which the removal further down relies on.
    for (int i = total - 1; i >= 0; --i) {
        const Operation *o = account.Operations.at(i);
        // The callback is asked once per 256 operations: with 1000 entries the first call comes at
        // i = 744 as (256, 1002). The two extra units leave room for the steps after the scan.
        // This is the only place where a stop request is honoured, while nothing has been written
        // yet.
        if (progress && (total - i) % 256 == 0 && !progress(total - i, total + 2)) {
            out.error = QStringLiteral("Archivo interrumpido: la cuenta no ha sido modificada.");
            return out;
        }
        const qint32 day = o->Date.day();
        // Day 0 means the operation has no usable date; it belongs to no period and stays in the
        // account.
        if (day == 0 || day < first || day > last)
            continue;
        indexes.push_back(i);
        chosen.push_back(o);
        // An amount that is not valid adds nothing to the sums, but its operation is still
        // archived.
        if (o->Debit.isValid())
            debits += o->Debit.value();
        if (o->Credit.isValid())
            credits += o->Credit.value();
    }

    // The balancing operation must hold an amount the account file can keep:
    // checked before anything is written.
    const Money balance = credits - debits;
    // Both signs are tested because the balance may be negative: credits of 100.00 and debits of
    // 250.00 give -150.00.
    const Money largest = Money::fromCents(Money::kMaxCents);
    if (request.balance && (balance > largest || balance < -largest)) {
        out.error = QStringLiteral("El saldo de los registros del periodo supera el importe más alto que admite el "
                                   "programa (%1).\nNo se ha archivado ningún registro.")
                        .arg(largest.toNumber());
        return out;
    }

    // The archive first: written, then read back and compared, before the
    // account loses anything.
    bool archiveExisted = false;
    // Held in memory until the run ends, because a failed read-back and a failed account save both
    // need it to put the replaced file back.
    QByteArray archiveOld;
    if (request.saveToFile) {
        QFileInfo target(request.archivePath);
        archiveExisted = target.exists();
        if (archiveExisted) {
            QFile f(request.archivePath);
            // Cleared so that the reason given below cannot come from an earlier, unrelated error.
            errno = 0;
            if (!f.open(QIODevice::ReadOnly)) {
                out.error = QStringLiteral("No se puede leer el archivo existente \"%1\": %2")
                                .arg(QDir::toNativeSeparators(request.archivePath), fileErrorReason(f, errno));
                return out;
            }
            archiveOld = f.readAll();
        }
        const QByteArray document = buildArchiveDocument(account, chosen);
        QString error;
        if (!writeFileAtomically(request.archivePath, document, &error)) {
            out.error = QStringLiteral("No se ha podido escribir el archivo \"%1\":\n%2\nLa cuenta no ha sido modificada.")
                            .arg(QDir::toNativeSeparators(request.archivePath), error);
            return out;
        }
        // The answer is not used here: the archive is already on disk and the run goes on to its
        // end.
        if (progress)
            progress(total + 1, total + 2);
        if (request.afterArchiveWritten)
            request.afterArchiveWritten(request.archivePath);
        // Read back: the very bytes meant, and an account file this program reads.
        QFile written(request.archivePath);
        bool same = written.open(QIODevice::ReadOnly) && written.readAll() == document;
        // Closed before the file is loaded again or put back, since an open handle can block
        // replacing a file on Windows.
        written.close();
        if (same) {
            AccountDocument doc;
            AccountInfos infos;
            OperationList back;
            // Equal bytes show that the write succeeded; loading them as an account with the same
            // number of operations shows that they can be inserted again later.
            same = doc.load(request.archivePath) && doc.ReadInfos(infos) && doc.ReadOperations(back)
                && back.count() == int(chosen.size());
        }
        if (!same) {
            restoreArchiveFile(request.archivePath, archiveExisted, archiveOld);
            out.error = QStringLiteral("El archivo \"%1\" no se ha podido releer tal como se escribió.\n"
                                       "La cuenta no ha sido modificada.")
                            .arg(QDir::toNativeSeparators(request.archivePath));
            return out;
        }
    }

    // The operations leave the account (kept aside until the account is written).
    std::vector<std::pair<int, std::unique_ptr<Operation>>> removed;
    removed.reserve(indexes.size());
    // With positions 7, 4 and 2, taking 7 first leaves 4 and 2 where they were. `removed` owns the
    // operations from here on and frees them when the run succeeds.
    for (int i : indexes) // descending, so the positions still hold
        removed.emplace_back(i, account.Operations.take(i));
    Operation *balancing = nullptr;
    if (request.balance) {
        auto op = std::make_unique<Operation>();
        op->Date = request.archiveDateText;
        op->DateValue = request.archiveDateText;
        op->Payee = kArchivePayee;
        op->Type = request.saveToFile ? QStringLiteral("Ingreso") : QStringLiteral("Saldo Intermedio");
        // The balance goes into Credit even when it is negative, and Debit stays empty.
        // archiveBalancingOperation relies on this when it looks for the operation again.
        op->Credit = balance.toFixed();
        // archivedPeriod parses this exact form, so the wording, the " - " and the brackets must
        // change in both places together.
        op->Notes = QStringLiteral("Archivado (%1 - %2)").arg(request.startText, request.endText);
        // The account now owns the operation; the pointer is kept only so that a failed save can
        // take it out again.
        balancing = account.appendOperation(std::move(op));
    }

    // Without a writer the run succeeds with the account changed in memory only, and saving it is
    // left to the caller.
    if (writeAccount) {
        QString error;
        if (!writeAccount(&error)) {
            // Back as it was: the balancing operation out, the operations in
            // their places, the archive file as before the run.
            if (balancing)
                account.Operations.remove(balancing);
            // Reversed, the positions ascend (2, 4, 7). Each insertion finds the lower ones
            // already back, so every operation lands at its old index.
            for (auto it = removed.rbegin(); it != removed.rend(); ++it)
                account.Operations.insert(it->first, it->second.release());
            if (request.saveToFile)
                restoreArchiveFile(request.archivePath, archiveExisted, archiveOld);
            out.error = QStringLiteral("No se ha podido guardar la cuenta%1\nNo se ha archivado ningún registro.")
                            .arg(error.isEmpty() ? QStringLiteral(".") : QStringLiteral(":\n") + error);
            return out;
        }
    }
    out.ok = true;
    out.moved = int(removed.size());
    out.balancingAdded = balancing != nullptr;
    return out;
}
} // namespace

// On success the edit is left open, neither committed nor discarded here.
ArchiveOutcome archiveOperations(AccountEdit &edit, const ArchiveRequest &request, const AccountWriter &writeAccount,
                                 const ArchiveProgress &progress)
{
    const ArchiveOutcome out = archiveFrom(edit.account(), request, writeAccount, progress);
    if (!out.ok)
        edit.discard(); // the account is as it was
    return out;
}

namespace {

// The period of a balancing operation's note "Archivado (start - end)".
std::optional<std::pair<qint32, qint32>> archivedPeriod(const QString &notes)
{
    static const QString head = QStringLiteral("Archivado (");
    if (!notes.startsWith(head) || !notes.endsWith(QLatin1Char(')')))
        return std::nullopt;
    // Cuts off the head and the closing bracket: "Archivado (A - B)" has 17 characters and the
    // head 11, so the 5 of "A - B" remain. A date text that itself contains " - " gives more than
    // two parts and the note is rejected.
    const QStringList parts = notes.mid(head.size(), notes.size() - head.size() - 1).split(QStringLiteral(" - "));
    if (parts.size() != 2)
        return std::nullopt;
    const qint32 from = Dates::parseDay(parts[0].trimmed()), to = Dates::parseDay(parts[1].trimmed());
    if (!from || !to)
        return std::nullopt;
    return std::make_pair(from, to);
}

} // namespace

// Sums credits less debits over the dated operations of the archive and looks for an operation
// with exactly that credit: 300.00 in and 120.00 out looks for 180.00. The result still belongs to
// the account.
Operation *archiveBalancingOperation(Account &account, const OperationList &archived)
{
    Money sum;
    qint32 first = 0, last = 0;
    for (const Operation *o : archived) {
        const qint32 day = o->Date.day();
        if (!day)
            continue;
        sum += o->Credit.value();
        sum -= o->Debit.value();
        // 0 stands for no day seen yet; a plain qMin would keep it at 0 for good.
        first = first ? qMin(first, day) : day;
        last = qMax(last, day);
    }
    if (!first)
        return nullptr;
    std::vector<Operation *> candidates;
    // The payee alone is not enough, as the user could type it: the note must parse as a period,
    // there must be no debit, and the credit must match to the cent.
    for (Operation *o : account.Operations)
        if (o->Payee == kArchivePayee && archivedPeriod(o->Notes) && o->Debit.isEmpty() && o->Credit.isValid()
            && o->Credit.value() == sum)
            candidates.push_back(o);
    for (Operation *o : candidates) {
        const auto period = archivedPeriod(o->Notes);
        // The noted period is the one requested, so it may be wider than the dates found in the
        // archive; it has to enclose them. The first match in register order wins.
        if (period->first <= first && last <= period->second)
            return o;
    }
    return nullptr;
}

namespace {
// All checks and reading come before the first change, so each early return leaves the account as
// it was.
InsertOutcome insertFrom(Account &account, const QString &path, const QString &lastAccountPassword,
                         const PasswordCheck &checkPassword)
{
    InsertOutcome out;
    if (!QFileInfo(path).isFile()) {
        out.status = InsertOutcome::Missing;
        out.message = QStringLiteral("El archivo no existe");
        return out;
    }
    AccountDocument doc;
    AccountInfos infos;
    OperationList read;
    if (!doc.load(path) || !doc.ReadInfos(infos) || !doc.ReadOperations(read)) {
        out.status = InsertOutcome::Incompatible;
        out.message = kIncompatibleArchive;
        return out;
    }
    // A file without a password passes, as does one whose password equals the last one used.
    // Otherwise the callback decides, and without a callback the file is refused. No message is
    // set in that case, only the status.
    if (!infos.Idc.isEmpty() && infos.Idc != lastAccountPassword && !(checkPassword && checkPassword(infos.Idc))) {
        out.status = InsertOutcome::WrongPassword;
        return out;
    }
    // Searched before anything is appended, so that a balancing operation contained in the archive
    // itself cannot be mistaken for the one to remove. Its note is copied before the removal.
    if (Operation *balancing = archiveBalancingOperation(account, read)) {
        out.balancingRemoved = balancing->Notes;
        account.Operations.remove(balancing);
    }
    for (const Operation *o : read) {
        if (o->Date.isEmpty())
            continue;
        // The account takes ownership of a copy, while `read` keeps its own operations.
        auto op = std::make_unique<Operation>(*o);
        op->Attachment.clear();
        account.appendOperation(std::move(op));
        ++out.inserted;
    }
    out.status = InsertOutcome::Inserted;
    return out;
}
} // namespace

InsertOutcome insertArchive(AccountEdit &edit, const QString &path, const QString &lastAccountPassword,
                            const PasswordCheck &checkPassword)
{
    const InsertOutcome out = insertFrom(edit.account(), path, lastAccountPassword, checkPassword);
    if (out.status != InsertOutcome::Inserted)
        edit.discard(); // nothing was read into the account
    return out;
}
