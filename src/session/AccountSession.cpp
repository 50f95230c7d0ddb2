/*
 * Opens, checks and writes the account held in memory, and tells the windows about each stage
 * through signals. Opening empties the records, reads the file section by section, then runs the
 * walk over due schedules and builds the alert text. Writing compares the file on disk with the
 * stamp taken at the last read or write, lets the user decide when they differ, and adds a copy in
 * the backup folder. The file name, the disk stamp and the last password are shared by these
 * paths, so the name must be set before open() for the stamp to be kept.
 */
#include "session/AccountSession.h"
#include "storage/RegularFile.h"

#include "model/Account.h"
#include "storage/AccountFile.h"
#include "budget/BudgetTable.h"
#include "model/Dates.h"
#include "schedules/ScheduleDates.h"
#include "model/UserPrompts.h"
#include "model/Utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

// The account is created here and stays for the session's life, so references from account()
// remain valid across clear() and a new opening. The occurrences model has the session as QObject
// parent, which deletes it.
AccountSession::AccountSession(UserPrompts &prompts, QObject *parent)
    : QObject(parent), m_prompts(prompts), m_account(std::make_unique<Account>()), m_dueOccurrences(new DueOccurrencesModel(this))
{
}

// Defined here because the header only forward-declares Account, and the unique_ptr needs the
// complete type to delete it.
AccountSession::~AccountSession() = default;

QString AccountSession::backupFolder() const { return m_backupFolder; }

void AccountSession::setFileName(const QString &fileName)
{
    // A stamp describes one file only. Back at its default, `known` is false and write() skips the
    // comparison with the disk. Setting the same name again keeps the stamp.
    if (fileName != m_fileName)
        m_stamp = DiskStamp();
    m_fileName = fileName;
}

OpenAccountFile AccountSession::openAccountFile() const
{
    // The name is the session's own, not the argument of open(), and the right to write is
    // evaluated at the moment of the call.
    return OpenAccountFile{m_fileName, m_lastPassword, canWriteInPlace(), m_dataFolder};
}

bool AccountSession::canWriteInPlace() const
{
    if (m_fileName.isEmpty())
        return true;
    if (isReadOnlyFile(m_fileName))
        return false;
    // The folder counts as well as the file: a writable file in a folder closed to writing gives
    // false.
    const QFileInfo folder(QFileInfo(m_fileName).absolutePath());
    return folder.isDir() && folder.isWritable();
}

AccountSession::DiskStamp AccountSession::stampOf(const QString &fileName)
{
    DiskStamp stamp;
    // Set before stat() so that a missing file also gives a known stamp, with `exists` false. It
    // then differs from the stamp of a file that was there, and a deletion is noticed like a
    // change.
    stamp.known = true;
    struct stat st {};
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = qint64(st.st_size);
    // Seconds and nanoseconds are joined into one number, so 2 s and 5 ns give 2000000005. Two
    // writes within the same second can thus still differ.
    stamp.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec);
    // Inode and device reveal a file replaced by another one even when size and time are equal.
    stamp.inode = quint64(st.st_ino);
    stamp.device = quint64(st.st_dev);
    return stamp;
}

namespace {
bool isSamePath(const QString &a, const QString &b)
{
    // Relative and absolute spellings of a path match, but symbolic links are not resolved. An
    // empty name matches nothing, so a session without a file never treats a write as one to its
    // own file.
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}
} // namespace

QString AccountSession::resolveChangedOnDisk(const QString &fileName)
{
    const QFileInfo fi(fileName);
    const QString what = fi.exists()
                             ? QStringLiteral("El archivo <%1> ha cambiado en el disco desde que se abrió")
                             : QStringLiteral("El archivo <%1> ha desaparecido del disco desde que se abrió");
    const QString text = what.arg(fi.fileName())
                         + QStringLiteral("\n(otra copia del programa, una sincronización o una restauración).\n\n"
                                          "Si lo sobrescribe, esos cambios se perderán.");
    const int choice = m_prompts.askChoice(QStringLiteral("Advertencia"), text,
                                           {QStringLiteral("Guardar mis cambios con otro nombre"),
                                            QStringLiteral("Sobrescribir"), QStringLiteral("Cancelar")});
    // The numbers are positions in the list of answers above. Anything other than 0 or 1 cancels,
    // and the empty result makes write() stop before touching the disk.
    if (choice == 1)
        return fileName;
    if (choice != 0)
        return QString();
    // A free name beside it: the file on disk stays as the other program left it.
    const QString base = fi.completeBaseName() + QStringLiteral(" (mis cambios)");
    // Only the last extension is split off: "casa.old.dat" becomes "casa.old (mis cambios).dat",
    // and if that exists, "casa.old (mis cambios) 2.dat", then 3 and so on.
    const QString suffix = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    QString target = fi.dir().filePath(base + suffix);
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = fi.dir().filePath(base + QLatin1Char(' ') + QString::number(n) + suffix);
    return target;
}
void AccountSession::setBackupFolder(const QString &folder) { m_backupFolder = folder; }

void AccountSession::editsClosed(const AccountChange &change)
{
    // Marked before the signal, so that slots asking isModified() already get true.
    m_modified = true;
    emit changed(change);
}

// Empties the records only; the file name, the password and the modified mark stay as they are.
// The signal goes out once everything is empty.
void AccountSession::clear()
{
    Account &a = account();
    a.clearOperations();
    a.clearSchedules();
    a.clearBudgets();
    a.clearUserData();
    emit cleared();
}

void AccountSession::sharedFileRead()
{
    AccountChange change;
    change.kinds = RecordChange::Lists | RecordChange::Notes;
    emit changed(change);
}

void AccountSession::showOpenError(const QString &reason)
{
    // The progress window would hide the message: it ends first.
    m_prompts.progressEnd();
    QString text = QStringLiteral("No se ha podido abrir el archivo.");
    if (!reason.isEmpty())
        text += QStringLiteral("\n\n") + reason;
    m_prompts.showMessage(text, mtError, mbOK);
    // The order matters to the slots: during cleared() and readFailed() the session still has its
    // file name, and by openFailed() it has none.
    clear();
    emit readFailed();
    setFileName(QString());
    emit openFailed();
}

void AccountSession::buildBalanceAlerts(QString &text)
{
    Account &a = account();
    const AccountDetails &u = a.User;
    const Money f = a.ComputeBalances(m_statementBalance).Final;
    const auto d = Money::parse(u.AllowedOverdraft);
    const auto m = Money::parse(u.MaxAmount);
    // Both amounts must parse even if their alert is off; otherwise the budget alert is not
    // evaluated either.
    if (!d || !m)
        return; // left unchanged while the amounts are not numbers
    const QString sym = a.currencySymbol();
    QString lines;
    // With 100 allowed and a balance of -150 the sum is -50, reported as exceeded by 50. At
    // exactly -100 the sum is zero and there is no alert; the maximum below likewise alerts only
    // above its value.
    if (u.AlertOverdraft && (f + *d).isNegative()) {
        lines += QStringLiteral("- El importe de descubierto autorizado (fijado a %1 %2) ha sido superado por %3 %4.")
                     .arg(d->toFixed(), sym, (f + *d).abs().toFixed(), sym);
        lines += QStringLiteral("\n\n");
    }
    if (u.AlertMaxAmount && f > *m) {
        lines += QStringLiteral("- El saldo máximo fijado a %1 %2 ha sido superado por %3 %4.")
                     .arg(m->toFixed(), sym, (f - *m).toFixed(), sym);
        lines += QStringLiteral("\n  Puede ahorrar o invertir.\n\n");
    }
    if (u.AlertBudget && m_budgetPeriod)
        lines += budgetAlertText(a, *m_budgetPeriod, u.AlertBudgetDetail, Dates::today());
    if (!u.AlertOverdraft && !u.AlertMaxAmount && !u.AlertBudget)
        text = QString();
    else
        text = lines.isEmpty() ? QStringLiteral("- No existe ninguna alerta.") : lines;
}

bool AccountSession::open(const QString &fileName, QString &alertText)
{
    alertText.clear();
    // A folder, a pipe or a device is no account (and reading a pipe would wait for ever).
    if (!isRegularFile(fileName)) {
        // This refusal comes before clear(), so the account already in memory is left untouched.
        // Every later failure leaves the records empty.
        m_prompts.showError(notRegularFileReason(fileName), fileName);
        return false;
    }
    WaitCursor wait(m_prompts);

    clear();
    Account &a = account();
    m_prompts.progressBegin(QStringLiteral("Apertura de la cuenta en curso ..."),
                            {QStringLiteral("Lectura de vencimientos :"), QStringLiteral("Lectura de presupuestos :"),
                             QStringLiteral("Lectura de operaciones :")});
    // Ends the progress on every return. Some paths also end it earlier, before a message, so
    // progressEnd() can run more than once in one opening.
    struct ProgressGuard { UserPrompts &prompts; ~ProgressGuard() { prompts.progressEnd(); } } progressGuard{m_prompts};

    // Taken before reading: a change made while the file is read is seen as one.
    const DiskStamp stamp = stampOf(fileName);
    AccountDocument doc;
    if (!doc.load(fileName)) {
        showOpenError(doc.error());
        return false;
    }
    AccountInfos infos;
    if (!doc.ReadInfos(infos)) {
        // The records are still empty from clear() at this point, so only the name has to be
        // dropped.
        m_prompts.progressEnd();
        m_prompts.showMessage(QStringLiteral("Archivo no compatible con esta versión de ") + kProductName, mtWarning,
                              mbOK);
        setFileName(QString());
        emit openFailed();
        return false;
    }
    // A blank password counts as none, and one equal to the last accepted is not asked again.
    if (!infos.Idc.trimmed().isEmpty() && infos.Idc != lastPassword()) {
        m_prompts.progressEnd();
        if (!m_prompts.askPassword(QStringLiteral("Esta cuenta está protegida por contraseña"), infos.Idc)) {
            setFileName(QString());
            emit openFailed();
            return false;
        }
    }
    // Stored even when empty: after an unprotected account, a protected one asks for its password
    // again.
    setLastPassword(infos.Idc);

    AccountDetails &u = a.User;
    const int ns = doc.scheduleCount(), nb = doc.budgetCount(), no = doc.operationCount();
    if (!doc.readPrivateData(u, infos.Crypt, infos.Version) || !doc.readSchedules(a.Schedules)) {
        showOpenError();
        return false;
    }
    // An empty section passes 1 as its last argument instead of 0: without schedules the call is
    // (0, 0, 1).
    m_prompts.progressSet(0, ns, qMax(ns, 1));
    if (!doc.readBudgets(a.Budgets)) {
        showOpenError();
        return false;
    }
    m_prompts.progressSet(1, nb, qMax(nb, 1));
    if (!doc.ReadOperations(a.Operations, &u)) {
        showOpenError();
        return false;
    }
    m_prompts.progressSet(2, no, qMax(no, 1));
    // The reading is over: the questions and messages that follow (due
    // schedules, alerts) must not sit under the progress window.
    m_prompts.progressEnd();

    u.Password = infos.Idc;
    u.Crypt = infos.Crypt;
    u.Group = infos.Group;

    // Inserts or lists the due occurrences; a bad schedule date is reported
    // there and ends only the walk, not the opening.
    DueSummary due;
    const QString dueText = generateDueOperations(account(), openAccountFile(), m_prompts, *m_dueOccurrences, &due);
    // Sent before the alerts are built, so a directly connected slot can still set the budget
    // period or statement balance they use.
    emit loaded();
    QString balanceText;
    buildBalanceAlerts(balanceText);

    if (isSamePath(fileName, m_fileName))
        m_stamp = stamp;
    emit opened(fileName);
    markUnchanged();
    // The counterparts of linked schedules are in the other files now: this
    // file must hold their operations at once, or every later opening would
    // insert them (and write them into the other account) again. The walk
    // writes no counterpart when this file can't be written.
    if (due.counterpartWritten && isSamePath(fileName, m_fileName))
        save();

    // This text must stay identical to the one in buildBalanceAlerts(). At opening, having nothing
    // to report yields an empty text rather than that sentence.
    if (balanceText == QLatin1String("- No existe ninguna alerta."))
        balanceText.clear();
    if (u.AlertSchedules && !dueText.isEmpty())
        balanceText = balanceText.isEmpty() ? dueText : balanceText + QStringLiteral("\n\n") + dueText;
    alertText = balanceText;
    return true;
}

bool AccountSession::write(const QString &requested)
{
    const bool own = isSamePath(requested, m_fileName);
    QString fileName = requested;
    if (own && m_stamp.known && !(stampOf(requested) == m_stamp)) {
        fileName = resolveChangedOnDisk(requested);
        if (fileName.isEmpty())
            return false;
    }
    // Checked after the question above, so it applies to the name finally chosen.
    if (isReadOnlyFile(fileName)) {
        m_prompts.showMessage(QStringLiteral("Imposible guardar la cuenta:\n\n")
                                  + readOnlyFileMessage(QFileInfo(fileName).fileName()),
                              mtError, mbOK);
        return false;
    }
    const bool modified = isModified();
    QString error;
    if (!saveAccount(m_prompts, account(), modified, fileName, &error)) {
        m_prompts.showMessage(QStringLiteral("Imposible guardar la cuenta:\n\n%1\n\n%2")
                                  .arg(QDir::toNativeSeparators(fileName), error),
                              mtError, mbOK);
        return false;
    }
    const QString backup = backupFolder();
    if (!backup.isEmpty() && QFileInfo(backup).isDir()) {
        const QString target = QDir(backup).filePath(QFileInfo(fileName).fileName());
        // A backup folder that is the account's own folder would make the copy write the same file
        // again. A failed copy only warns; the write still counts as done.
        if (QFileInfo(target).absoluteFilePath() != QFileInfo(fileName).absoluteFilePath()
            && !saveAccount(m_prompts, account(), modified, target))
            m_prompts.showMessage(QStringLiteral("No se ha podido hacer la copia de seguridad automática."), mtWarning,
                                  mbOK);
    }
    if (own) {
        if (fileName != requested) {
            m_fileName = fileName;
            emit fileNameChanged(fileName);
            m_prompts.showMessage(QStringLiteral("Sus cambios se han guardado en <%1>.\n"
                                                 "El archivo <%2> queda como está en el disco.")
                                      .arg(QFileInfo(fileName).fileName(), QFileInfo(requested).fileName()),
                                  mtInformation, mbOK);
        }
        // Without a fresh stamp the next save would take this write for another program's change.
        // Writes to other files leave the stamp alone.
        m_stamp = stampOf(fileName);
    }
    return true;
}
