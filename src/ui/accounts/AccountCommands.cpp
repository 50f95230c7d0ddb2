/*
 * Runs the account file commands from the user's choice to the final message, checking each step
 * before the next one touches the disk. Commands that leave or copy the open account first write
 * it through writeBeforeLeaving, because copies are made from the files and not from memory. An
 * empty file name in the session means that no account is open. The host does what concerns the
 * window: closing tool windows, showing an account or none, and refilling the list. Backup and
 * restore share one copying helper and one remembered folder.
 */
#include "ui/accounts/AccountCommands.h"

#include "accounts/AccountFiles.h"
#include "session/AccountSession.h"
#include "storage/AtomicFile.h"
#include "ui/accounts/BackupDialog.h"
#include "accounts/BackupSets.h"
#include "ui/accounts/RestoreDialog.h"
#include "storage/Settings.h"
#include "storage/SharedFile.h"
#include "app/SingleInstance.h"
#include "model/UserPrompts.h"
#include "model/Utils.h"
#include "session/Workspace.h"
#include "ui/accounts/NewAccountDialog.h"
#include "storage/AccountFile.h"
#include "accounts/AccountList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressDialog>

namespace {
// The last folder of a backup or a restore, when it is still there.
QString lastBackupFolder(Settings *settings)
{
    // Without settings, or when the folder has gone, the result is empty and the dialogs start
    // with no folder.
    const QString folder = settings ? settings->readValueDef(QStringLiteral("BackupPath"), QString()).toString() : QString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}
} // namespace

// The session, workspace and host are kept as references, so they must outlive this object.
AccountCommands::AccountCommands(AccountSession &session, const Workspace &workspace, AccountCommandsHost &host,
                                 QWidget *parent)
    : m_session(session), m_prompts(session.prompts()), m_workspace(workspace), m_host(host), m_parent(parent)
{
}

// ---- Shared steps ---------------------------------------------------------------------

bool AccountCommands::writeBeforeLeaving()
{
    // With no account open there is nothing to write, and that counts as success.
    if (m_session.fileName().isEmpty() || m_session.save())
        return true;
    // The write failed and said why; going on would lose the changes in memory.
    return m_prompts.showMessage(unsavedAccountQuestion(m_session.fileName()), mtWarning, mbYes | mbNo, mrNo) == mrYes;
}

// Returns an empty string when the dialog is cancelled; callers take that as the end of the
// command.
QString AccountCommands::chooseAccountFile(bool save, const QString &title, const QString &proposedName)
{
    QFileDialog dialog(m_parent, title, m_workspace.dataFolder,
                       QStringLiteral("Archivos ") + kProductName + QStringLiteral(" (*.qzf)"));
    dialog.setObjectName(QStringLiteral("AccountFileDialog"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A name typed without an extension gets this one: "casa" becomes "casa.qzf".
    dialog.setDefaultSuffix(QStringLiteral("qzf"));
    // Replacing an existing file is asked by the command itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!proposedName.isEmpty())
        dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

// Copies the account's file as it stands on disk, so the caller must have written the session
// first. Failures are reported here, and callers need only stop on false.
bool AccountCommands::copyOpenAccountTo(const QString &target)
{
    if (isReadOnlyFile(target)) {
        m_prompts.showMessage(QStringLiteral("Imposible guardar la cuenta:\n\n") + readOnlyFileMessage(QFileInfo(target).fileName()),
                              mtError, mbOK);
        return false;
    }
    QString error;
    if (!copyFileStream(m_session.fileName(), target, &error)) {
        m_prompts.showMessage(QStringLiteral("Imposible guardar la cuenta:\n\n%1\n\n%2").arg(QDir::toNativeSeparators(target), error),
                              mtError, mbOK);
        return false;
    }
    return true;
}

bool AccountCommands::copyWithProgress(const QString &from, const QString &to, const QStringList &names,
                                       QString *failed, QString *error)
{
    // The null button text leaves out the cancel button, so the user cannot stop a copy halfway.
    QProgressDialog progress(QStringLiteral("Proceso en curso, por favor espere"), QString(), 0, int(names.size()),
                             m_parent);
    progress.setObjectName(QStringLiteral("FormProgress"));
    progress.setWindowTitle(QStringLiteral("Progresión"));
    // The copy lets events run between files; being modal, the dialog keeps the user from starting
    // another command in the parent window meanwhile.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // Otherwise the dialog would close itself on reaching the maximum; it is closed below, once
    // the copy has returned.
    progress.setAutoClose(false);
    progress.setValue(0);
    bool ok = false;
    {
        WaitCursor wait(m_prompts);
        ok = copyFileSet(from, to, names, [&progress](int i) {
            // The index counts from 0 and the bar from 1: with three files, index 2 fills it.
            progress.setValue(i + 1);
            QCoreApplication::processEvents();
        }, failed, error);
    }
    progress.close();
    return ok;
}

// "La copia ha terminado." and what was copied: the files of the list, the
// notes and the attachments.
static QString finishedText(const QString &done, qsizetype files, const QList<SubfolderCopy> &extra)
{
    QString text = done + QStringLiteral("\n\nArchivos copiados: %1.").arg(files);
    const QString more = subfolderCopyText(extra);
    if (!more.isEmpty())
        text += QLatin1Char('\n') + more;
    return text;
}

// ---- Commands ----------------------------------------------------------------------------

bool AccountCommands::closeAccount(bool showWelcome)
{
    // This comes before the write, so the tool windows are gone even when the user then chooses to
    // stay with the account.
    m_host.closeToolWindows(true);
    if (!writeBeforeLeaving())
        return false;
    m_host.showNoAccount(showWelcome);
    m_host.fillAccountList();
    return true;
}

// A restore goes on to its own dialog, so it closes the account without asking for the welcome
// page.
bool AccountCommands::close(bool fromRestore) { return closeAccount(!fromRestore); }

void AccountCommands::newAccount()
{
    // The open account is closed first, without the welcome page.
    if (!closeAccount(false))
        return;

    NewAccountDialog form(m_workspace, m_parent);
    // Cancelling here does not bring the former account back: it is already closed.
    if (form.exec() != QDialog::Accepted)
        return;
    const NewAccountFields fields = form.fields();

    m_host.resetPeriodSelectors();
    // The new account is built in the session's own account object, which is why the former one
    // had to be closed first.
    buildNewAccount(m_session.account(), fields, m_workspace.currencySymbol);
    m_session.markUnchanged();
    m_session.setFileName(fields.FilePath);
    if (!m_session.save()) {
        // Said by the writer; nothing was created.
        m_host.showNoAccount(false);
        return;
    }
    QString alerts; // not shown for a new account
    // The file just written is read back, so the session works from what is on disk. If that fails
    // the name is dropped, and the other commands then see no open account.
    if (!m_session.open(m_session.fileName(), alerts))
        m_session.setFileName(QString());
    m_host.fillAccountList();
}

void AccountCommands::openAccount()
{
    m_host.closeToolWindows(true);
    // The file is chosen before anything is written, so cancelling leaves the open account as it
    // was.
    const QString chosen = chooseAccountFile(false, QStringLiteral("Abrir una Cuenta ") + kProductName, QString());
    if (chosen.isEmpty())
        return;
    // The user chose this very file: a namesake in the data folder does not
    // matter here (only a name given on the command line is refused for one).
    // A file of the data folder keeps the folder's spelling of its path.
    const AccountArgumentCheck check = checkAccountArgument(chosen, m_workspace.dataFolder);
    const QString path = check.result == AccountArgument::Open ? check.path : chosen;
    if (!writeBeforeLeaving())
        return;
    m_session.setFileName(QString()); // written: the notes page must not write it again
    m_host.showNotesPage();
    // Handles waiting events, so that the notes page can appear before the opening starts.
    QCoreApplication::processEvents();
    // The former account has been left by now; a failed opening ends with no account rather than a
    // return to it.
    if (!m_host.openAndShowAccount(path))
        m_host.showNoAccount(false);
}

bool AccountCommands::switchTo(const QString &path)
{
    // Both refusals come before the write, so choosing the same account or a missing file changes
    // nothing.
    if (isSameAccountPath(path, m_session.fileName()) || !QFileInfo(path).isFile())
        return false;
    if (!writeBeforeLeaving())
        return false;
    if (!m_host.openAndShowAccount(path))
        m_host.showNoAccount(false);
    // True even when the opening failed: it tells that the former account was left, not that the
    // new one is shown.
    return true;
}

void AccountCommands::save()
{
    if (m_session.fileName().isEmpty())
        return;
    // The result is not needed: the account stays open either way, and the list is refilled.
    m_session.save();
    m_host.fillAccountList();
}

// Writes a copy and leaves the session on its original file: the file name is not changed, so
// later saves still go to the first file.
void AccountCommands::saveAs()
{
    m_host.closeToolWindows(true);
    if (m_session.fileName().isEmpty() || !writeBeforeLeaving())
        return;
    const QString target = chooseAccountFile(true, QStringLiteral("Guardar la cuenta como..."),
                                             saveAsProposedName(m_session.fileName()));
    if (target.isEmpty())
        return;
    // The file dialog does not ask about overwriting, so this is where an existing target is
    // confirmed and the account's own file refused.
    switch (checkCopyTarget(m_session.fileName(), target)) {
    case CopyTarget::SameFile:
        m_prompts.showMessage(saveOntoItselfMessage(), mtWarning, mbOK);
        return;
    case CopyTarget::Exists:
        if (m_prompts.showMessage(saveAsReplaceQuestion(target), mtConfirmation, mbYes | mbNo, mrNo) != mrYes)
            return;
        break;
    case CopyTarget::Ok:
        break;
    }
    if (copyOpenAccountTo(target))
        m_host.fillAccountList();
}

bool AccountCommands::saveCopyAs()
{
    // Unlike saveAs, this leaves the filter window open and tells the caller whether a copy was
    // made.
    m_host.closeToolWindows(false);
    if (m_session.fileName().isEmpty() || !writeBeforeLeaving())
        return false;
    const QString target = chooseAccountFile(true, QStringLiteral("Guardar la Cuenta como..."),
                                             saveCopyProposedName(m_session.fileName()));
    if (target.isEmpty())
        return false;
    switch (checkCopyTarget(m_session.fileName(), target)) {
    case CopyTarget::SameFile:
        m_prompts.showMessage(saveOntoItselfMessage(), mtError, mbOK);
        return false;
    case CopyTarget::Exists:
        // This question has OK and Cancel buttons where saveAs has Yes and No, so the answer is
        // compared with mrOk.
        if (m_prompts.showMessage(saveCopyReplaceQuestion(target), mtConfirmation, mbOK | mbCancel, mrCancel) != mrOk)
            return false;
        break;
    case CopyTarget::Ok:
        break;
    }
    if (!copyOpenAccountTo(target))
        return false;
    m_host.fillAccountList();
    return true;
}

void AccountCommands::deleteAccount()
{
    m_host.closeToolWindows(true);
    if (m_session.fileName().isEmpty())
        return;
    // Any answer but Yes leaves the files alone. The account is not written first, as its file is
    // about to go.
    if (m_prompts.showMessage(deleteAccountQuestion(m_session.fileName()), mtWarning, mbYes | mbNo, mrNo) != mrYes)
        return;
    QString error;
    if (!deleteAccountFiles(m_session.fileName(), &error)) {
        m_prompts.showMessage(QStringLiteral("Imposible eliminar la cuenta:\n\n%1\n\n%2")
                                  .arg(QDir::toNativeSeparators(m_session.fileName()), error),
                              mtError, mbOK);
        // After a failure the session keeps its file name and the window still shows the account.
        return;
    }
    m_host.showNoAccount(true);
    m_host.fillAccountList();
}

// ---- Backup and restore of all accounts ---------------------------------------------------

void AccountCommands::backupAll()
{
    m_host.closeToolWindows(true);
    // The backup copies files from the data folder, so the open account, and then the shared file,
    // must be written before it starts.
    if (!writeBeforeLeaving())
        return;
    m_host.writeSharedFileIfRead();

    BackupDialog form(m_workspace, m_parent);
    const QString preset = lastBackupFolder(m_workspace.settings);
    form.setFolder(preset);
    // Free space is worked out only for a known folder; without one the dialog opens with an empty
    // choice.
    if (!preset.isEmpty())
        form.updateFreeSpace(preset);
    if (form.exec() != QDialog::Accepted)
        return;
    const QString target = form.folder();
    QString failed, error;
    if (!copyWithProgress(m_workspace.dataFolder, target, form.checkedFiles(), &failed, &error)) {
        m_prompts.showMessage(QStringLiteral("Imposible copiar el archivo <%1>:\n\n%2\n\nLa copia de seguridad no ha terminado.")
                                  .arg(failed, error),
                              mtError, mbOK);
        return;
    }
    // The note bodies and the attachments go with the accounts.
    QList<SubfolderCopy> extra;
    // This second step runs only after all the checked files were copied, and its failure also
    // ends the command without the closing message.
    if (!copyBackupSubfolders(m_workspace.dataFolder, target, &extra, &failed, &error)) {
        m_prompts.showMessage(QStringLiteral("Imposible copiar el archivo <%1>:\n\n%2\n\nLa copia de seguridad no ha terminado.")
                                  .arg(failed, error),
                              mtError, mbOK);
        return;
    }
    // The folder is remembered only after a complete backup. restoreAll reads and writes the same
    // setting, so each command proposes the folder last used by either.
    if (m_workspace.settings)
        m_workspace.settings->writeValue(QStringLiteral("BackupPath"), target);
    m_prompts.showMessage(finishedText(QStringLiteral("La copia ha terminado."), form.checkedFiles().size(), extra),
                          mtInformation, mbOK);
}

void AccountCommands::restoreAll()
{
    // The restore may replace the open account's file, so the account has to be closed first;
    // declining ends the command.
    if (!m_session.fileName().isEmpty()) {
        const QString name = QFileInfo(m_session.fileName()).completeBaseName();
        const QString question = QStringLiteral("La cuenta <%1> debe cerrarse,").arg(name) + QStringLiteral("\n\n")
            + QStringLiteral(" ¿quiere cerrar esta cuenta ahora?");
        if (m_prompts.showMessage(question, mtConfirmation, mbYes | mbNo) != mrYes)
            return;
        // False when the account could not be written and the user chose to stay with it; nothing
        // has been restored then.
        if (!close(true))
            return;
    }
    RestoreDialog form(m_workspace, m_parent);
    form.setFolder(lastBackupFolder(m_workspace.settings));
    if (form.exec() != QDialog::Accepted)
        return;
    const QString source = form.folder();
    const QStringList names = form.checkedFiles();

    // What this run changed in the payees, categories, types and notes goes to
    // the file first, so that reading it again keeps it when it is not restored;
    // the files about to be replaced are kept aside in the data folder.
    m_host.writeSharedFileIfRead();
    QString kept, failed, error;
    // Must come before the copy, which overwrites the files of the same names. If they cannot be
    // kept, the command stops with the data folder's accounts unreplaced.
    if (!keepFilesBeforeRestore(m_workspace.dataFolder, names, &kept, &error)) {
        m_prompts.showMessage(QStringLiteral("Imposible conservar los archivos actuales antes de restaurar:\n\n%1\n\n"
                                             "No se ha restaurado nada.").arg(error),
                              mtError, mbOK);
        return;
    }
    // The same helper as for the backup, with the folders the other way round.
    bool ok = copyWithProgress(source, m_workspace.dataFolder, names, &failed, &error);
    // The note bodies and the attachments of the backup; one written here
    // since then is newer and stays.
    QList<SubfolderCopy> extra;
    // Skipped when the files failed, so `failed` and `error` still describe the first problem.
    if (ok)
        ok = copyBackupSubfolders(source, m_workspace.dataFolder, &extra, &failed, &error);
    // Done before looking at `ok`: a run that stopped halfway may already have replaced this file
    // or some accounts, and memory and the list must match the disk.
    if (QFileInfo(sharedFilePath(m_workspace.dataFolder)).isFile())
        m_host.reloadSharedFile();
    m_host.fillAccountList();
    if (!ok) {
        QString text = QStringLiteral("Imposible restaurar el archivo <%1>:\n\n%2\n\nLa restauración no ha terminado.")
                           .arg(failed, error);
        // `kept` names the folder of the earlier files; when it is empty there is no folder to
        // point to.
        if (!kept.isEmpty())
            text += QStringLiteral("\n\nLos archivos anteriores se conservan en la carpeta <%1>.").arg(kept);
        m_prompts.showMessage(text, mtError, mbOK);
        return;
    }
    // Reached only after a complete restore, so a failed one does not change the remembered
    // folder.
    if (m_workspace.settings)
        m_workspace.settings->writeValue(QStringLiteral("BackupPath"), source);
    m_prompts.showMessage(finishedText(QStringLiteral("La restauración ha terminado."), names.size(), extra),
                          mtInformation, mbOK);
}
