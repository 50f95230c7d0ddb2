#pragma once

// Moving a period of operations out of the open account into an archive file
// (itself an account file), and appending the operations of such a file back.

#include "model/Account.h"
#include "model/AccountEdit.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

struct ArchiveRequest
{
    QDate start;                 // first day of the period, inclusive
    QDate end;                   // last day, inclusive
    QString startText;           // the dates as typed, for the balancing operation's note
    QString endText;
    bool saveToFile = true;      // false: the operations are discarded
    QString archivePath;         // the archive file (when saveToFile)
    bool balance = true;         // append one operation that keeps the balance
    QString archiveDateText;     // date of the balancing operation
    QString openAccountPath;     // the open account's file, never taken as the archive
    // Called once the archive file is written, before it is read back (a
    // check point for the tests; empty otherwise).
    std::function<void(const QString &path)> afterArchiveWritten;
};

struct ArchiveOutcome
{
    bool ok = false;
    QString error;               // a readable reason when !ok
    int moved = 0;               // operations taken out of the account
    bool balancingAdded = false;
};

// Writes the account file of the open account; false with a reason when it
// could not be written (the file is then as it was).
using AccountWriter = std::function<bool(QString *error)>;
// Progress: done out of total; false when the user asks to stop.
using ArchiveProgress = std::function<bool(int done, int total)>;

// The archive run, in this order: the archive file is built and written
// atomically, read back and compared with what was meant to go in it; only
// then are the operations removed (and the balancing one appended) and the
// account written through `writeAccount` (when given). A failure at any step
// puts the account back as it was, restores an archive file that was replaced
// (or removes one that was created), says why, and discards `edit`.
ArchiveOutcome archiveOperations(AccountEdit &edit, const ArchiveRequest &request,
                                 const AccountWriter &writeAccount = {}, const ArchiveProgress &progress = {});

// The balancing operation's values, exposed for the dialog and the tests.
inline const QString kArchivePayee = QStringLiteral("VLK Talvera");

// The archive document of `ops` as written by archiveOperations.
QByteArray buildArchiveDocument(const Account &account, const std::vector<const Operation *> &ops);

struct InsertOutcome
{
    enum Status { Inserted, Missing, Incompatible, WrongPassword };
    Status status = Incompatible;
    QString message;             // the box to show when not Inserted
    int inserted = 0;
    // The balancing operation that archiving this file left in the account,
    // taken out with the insertion (its note, "Archivado (...)"); empty when
    // none was found.
    QString balancingRemoved;
};

// Returns true when the password was given (asked only when the file has one
// that differs from `lastAccountPassword`).
using PasswordCheck = std::function<bool(const QString &filePassword)>;

// Appends every dated operation of the account file `path` to the edited
// account (no duplicate test; attachments are not read). Nothing is appended
// (and `edit` is discarded) unless the whole file reads. The balancing operation the archiving left behind
// ("VLK Talvera", "Archivado (start - end)", an income of exactly the
// archived credits less debits) would count the archived operations twice:
// when the account holds one, it leaves in the same step. Among several, the
// one whose period holds the archive's dates is taken; with none, nothing is
// taken out.
InsertOutcome insertArchive(AccountEdit &edit, const QString &path, const QString &lastAccountPassword,
                            const PasswordCheck &checkPassword = {});

// That balancing operation of `account` for the operations of an archive, or null.
Operation *archiveBalancingOperation(Account &account, const OperationList &archived);

inline const QString kIncompatibleArchive = QStringLiteral("Archivo no compatible con esta versión de VLK Talvera");
