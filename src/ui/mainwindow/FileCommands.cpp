// The "&Archivo" commands and the account combo: create, open, save, copy,
// close and delete account files.

#include "MainWindow.h"
#include "AccountSession.h"

#include "AccountFiles.h"
#include "AccountList.h"
#include "BackupSets.h"
#include "SingleInstance.h"
#include "Settings.h"
#include "Account.h"
#include "ListBox.h"
#include "NewAccountDialog.h"
#include "PageFillers.h"
#include "RestoreDialog.h"
#include "BackupDialog.h"
#include "UserPrompts.h"
#include "Utils.h"
#include "AccountFile.h"
#include "SharedFile.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QStackedWidget>

void MainWindow::buildFileCommands()
{
    const struct { const char *name; void (MainWindow::*handler)(); } commands[] = {
        {"FileNew", &MainWindow::FileNewClick},         {"FileOpen", &MainWindow::FileOpenClick},
        {"FileSave", &MainWindow::FilesaveClick},       {"FileSaveAs", &MainWindow::FileSaveAsClick},
        {"FileDelete", &MainWindow::FileDeleteClick},   {"FileBackup", &MainWindow::FileSaveAllClick},
        {"FileRestore", &MainWindow::FileRestaureAllClick}};
    for (const auto &c : commands) {
        QAction *a = Action(QString::fromLatin1(c.name));
        a->setVisible(true);
        const auto handler = c.handler;
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    }
    QAction *close = Action(QStringLiteral("FileClose"));
    close->setVisible(true);
    connect(close, &QAction::triggered, this, [this] { FileCloseClick(); });

    // Shown, never enabled: there is no reopen command.
    QAction *reopen = Action(QStringLiteral("FileReopen"));
    reopen->setVisible(true);
    reopen->setEnabled(false);
    reopen->setStatusTip(QStringLiteral("Reabrir el archivo sin registrar los cambios eventuales"));

    m_accountCombo->setToolTip(QStringLiteral("Seleccionar cuenta"));
}

// ---- Shared steps ---------------------------------------------------------------------

bool MainWindow::writeBeforeLeaving()
{
    if (CurrentAccountFile.isEmpty() || m_session->write(CurrentAccountFile))
        return true;
    // The write failed and said why; going on would lose the changes in memory.
    return ShowMessageKind(UnsavedAccountQuestion(CurrentAccountFile), mtWarning, mbYes | mbNo) == mrYes;
}

QString MainWindow::chooseAccountFile(bool save, const QString &title, const QString &proposedName)
{
    QFileDialog dialog(this, title, m_workspace.dataFolder, QStringLiteral("Archivos ") + kProductName + QStringLiteral(" (*.qzf)"));
    dialog.setObjectName(QStringLiteral("AccountFileDialog"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("qzf"));
    // Replacing an existing file is asked by the command itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!proposedName.isEmpty())
        dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

bool MainWindow::copyOpenAccountTo(const QString &target)
{
    if (IsReadOnlyFile(target)) {
        ShowMessageKind(QStringLiteral("Imposible guardar la cuenta:\n\n") + ReadOnlyFileMessage(QFileInfo(target).fileName()),
                        mtError, mbOK);
        return false;
    }
    QString error;
    if (!CopyFileStream(CurrentAccountFile, target, &error)) {
        ShowMessageKind(QStringLiteral("Imposible guardar la cuenta:\n\n%1\n\n%2").arg(QDir::toNativeSeparators(target), error),
                        mtError, mbOK);
        return false;
    }
    return true;
}

void MainWindow::ResetAfterClose(bool showWelcome)
{
    ResetAccountView(m_session->account());
    CurrentAccountFile.clear();
    setWindowTitle(kProductTitle);
    m_labelInfoRap->clear();
    m_labelModif->clear();
    ShowRecordCount();
    m_accountCombo->setCurrentIndex(-1);
    const MainPage page = ActivePage();
    if (page == MainPage::Register || page == MainPage::Charts || page == MainPage::Reports || page == MainPage::Schedules || page == MainPage::Budget)
        SetActivePage(MainPage::Notes);
    updateActions();
    if (showWelcome && m_workspace.options.WelcomeScreen)
        Action(QStringLiteral("ViewWelcome"))->trigger();
}

// ---- Commands ----------------------------------------------------------------------------

bool MainWindow::FileCloseClick(bool fromRestore)
{
    CloseToolWindows();
    if (!writeBeforeLeaving())
        return false;
    ResetAfterClose(!fromRestore);
    FillAccountList();
    return true;
}

void MainWindow::CloseAccount() { FileCloseClick(); }

void MainWindow::FileNewClick()
{
    // The open account is closed first, without the welcome page.
    const bool welcome = m_workspace.options.WelcomeScreen;
    m_workspace.options.WelcomeScreen = false;
    const bool closed = FileCloseClick();
    m_workspace.options.WelcomeScreen = welcome;
    if (!closed)
        return;

    NewAccountDialog form(m_workspace.dataFolder, m_workspace.currencySymbol, this);
    if (form.exec() != QDialog::Accepted)
        return;
    const NewAccountFields fields = form.Fields();

    ResetPeriodSelectors();
    BuildNewAccount(*DataObject, fields, m_workspace.currencySymbol);
    AccountModified = false;
    CurrentAccountFile = fields.FilePath;
    if (!m_session->write(CurrentAccountFile)) {
        // Said by the writer; nothing was created.
        ResetAfterClose(false);
        return;
    }
    QString alerts; // not shown for a new account
    if (!m_session->open(CurrentAccountFile, alerts))
        CurrentAccountFile.clear();
    FillAccountList();
}

void MainWindow::FileOpenClick()
{
    CloseToolWindows();
    const QString chosen = chooseAccountFile(false, QStringLiteral("Abrir una Cuenta ") + kProductName, QString());
    if (chosen.isEmpty())
        return;
    // A file named like an account of the data folder would be taken for it
    // by the transfers: refused, as on the command line.
    const AccountArgumentCheck check = CheckAccountArgument(chosen, m_workspace.dataFolder);
    if (check.result == AccountArgument::SameNameInDataFolder) {
        ShowMessageKind(check.message, mtWarning, mbOK);
        return;
    }
    const QString path = check.result == AccountArgument::Open ? check.path : chosen;
    if (!writeBeforeLeaving())
        return;
    CurrentAccountFile.clear(); // written: the notes page must not write it again
    SetActivePage(MainPage::Notes);
    QCoreApplication::processEvents();
    if (!OpenAccount(path))
        ResetAfterClose(false);
}

void MainWindow::openAccountFromCombo(int index)
{
    const QList<AccountRecord> &list = m_accountsModel->records();
    const auto showOpenAccount = [this] {
        m_accountCombo->setCurrentIndex(IndexOfOpenAccount(m_accountsModel->records(), CurrentAccountFile));
    };
    if (index < 0 || index >= list.size())
        return;
    const QString path = QDir(m_workspace.dataFolder).filePath(list[index].Path);
    if (IsSameAccountPath(path, CurrentAccountFile) || !QFileInfo(path).isFile()) {
        showOpenAccount();
        return;
    }
    if (!writeBeforeLeaving()) {
        showOpenAccount();
        return;
    }
    if (!OpenAccount(path))
        ResetAfterClose(false);
    m_pages->setFocus(Qt::OtherFocusReason);
}

void MainWindow::FilesaveClick()
{
    if (CurrentAccountFile.isEmpty())
        return;
    m_session->write(CurrentAccountFile);
    FillAccountList();
}

void MainWindow::FileSaveAsClick()
{
    CloseToolWindows();
    if (CurrentAccountFile.isEmpty() || !writeBeforeLeaving())
        return;
    const QString target = chooseAccountFile(true, QStringLiteral("Guardar la cuenta como..."),
                                             SaveAsProposedName(CurrentAccountFile));
    if (target.isEmpty())
        return;
    switch (CheckCopyTarget(CurrentAccountFile, target)) {
    case CopyTarget::SameFile:
        ShowMessageKind(SaveOntoItselfMessage(), mtWarning, mbOK);
        return;
    case CopyTarget::Exists:
        if (ShowMessageKind(SaveAsReplaceQuestion(target), mtConfirmation, mbYes | mbNo) != mrYes)
            return;
        break;
    case CopyTarget::Ok:
        break;
    }
    if (copyOpenAccountTo(target))
        FillAccountList();
}

bool MainWindow::SaveCopyAs()
{
    CloseToolWindows(false);
    if (CurrentAccountFile.isEmpty() || !writeBeforeLeaving())
        return false;
    const QString target = chooseAccountFile(true, QStringLiteral("Guardar la Cuenta como..."),
                                             SaveCopyProposedName(CurrentAccountFile));
    if (target.isEmpty())
        return false;
    switch (CheckCopyTarget(CurrentAccountFile, target)) {
    case CopyTarget::SameFile:
        ShowMessageKind(SaveOntoItselfMessage(), mtError, mbOK);
        return false;
    case CopyTarget::Exists:
        if (ShowMessageKind(SaveCopyReplaceQuestion(target), mtConfirmation, mbOK | mbCancel) != mrOk)
            return false;
        break;
    case CopyTarget::Ok:
        break;
    }
    if (!copyOpenAccountTo(target))
        return false;
    FillAccountList();
    return true;
}

void MainWindow::FileDeleteClick()
{
    CloseToolWindows();
    if (CurrentAccountFile.isEmpty())
        return;
    if (ShowMessageKind(DeleteAccountQuestion(CurrentAccountFile), mtWarning, mbYes | mbNo) != mrYes)
        return;
    QString error;
    if (!DeleteAccountFiles(CurrentAccountFile, &error)) {
        ShowMessageKind(QStringLiteral("Imposible eliminar la cuenta:\n\n%1\n\n%2")
                            .arg(QDir::toNativeSeparators(CurrentAccountFile), error),
                        mtError, mbOK);
        return;
    }
    ResetAfterClose(true);
    FillAccountList();
}

// ---- Backup and restore of all accounts ---------------------------------------------------

namespace {
// The last folder of a backup or a restore, when it is still there.
QString lastBackupFolder()
{
    const QString folder = cfgMain ? cfgMain->ReadValueDef(QStringLiteral("BackupPath"), QString()).toString() : QString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}
} // namespace

bool MainWindow::copyWithProgress(const QString &from, const QString &to, const QStringList &names, QString *failed,
                                  QString *error)
{
    QProgressDialog progress(QStringLiteral("Proceso en curso, por favor espere"), QString(), 0, int(names.size()), this);
    progress.setObjectName(QStringLiteral("FormProgress"));
    progress.setWindowTitle(QStringLiteral("Progresión"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setValue(0);
    BeginWait();
    const bool ok = CopyFileSet(from, to, names, [&progress](int i) {
        progress.setValue(i + 1);
        QCoreApplication::processEvents();
    }, failed, error);
    EndWait();
    progress.close();
    return ok;
}

void MainWindow::FileSaveAllClick()
{
    CloseToolWindows();
    if (!writeBeforeLeaving())
        return;
    if (m_sharedFileRead)
        writeSharedFile();

    BackupDialog form(m_workspace.dataFolder, this);
    const QString preset = lastBackupFolder();
    form.EditSave->setText(preset);
    if (!preset.isEmpty())
        form.UpdateFreeSpace(preset);
    if (form.exec() != QDialog::Accepted)
        return;
    const QString target = form.Folder();
    QString failed, error;
    if (!copyWithProgress(m_workspace.dataFolder, target, form.CheckedFiles(), &failed, &error)) {
        ShowMessageKind(QStringLiteral("Imposible copiar el archivo <%1>:\n\n%2\n\nLa copia de seguridad no ha terminado.")
                            .arg(failed, error),
                        mtError, mbOK);
        return;
    }
    if (cfgMain)
        cfgMain->WriteValue(QStringLiteral("BackupPath"), target);
    ShowMessageKind(QStringLiteral("La copia ha terminado."), mtInformation, mbOK);
}

void MainWindow::FileRestaureAllClick()
{
    if (!CurrentAccountFile.isEmpty()) {
        const QString question = QStringLiteral("La cuenta <%1> debe cerrarse,").arg(QFileInfo(CurrentAccountFile).completeBaseName())
            + QStringLiteral("\n\n") + QStringLiteral(" ¿quiere cerrar esta cuenta ahora?");
        if (ShowMessageKind(question, mtConfirmation, mbYes | mbNo) != mrYes)
            return;
        if (!FileCloseClick(true))
            return;
    }
    RestoreDialog form(m_workspace.dataFolder, this);
    form.EditSave->setText(lastBackupFolder());
    if (form.exec() != QDialog::Accepted)
        return;
    const QString source = form.Folder();
    const QStringList names = form.CheckedFiles();

    // What this run changed in the payees, categories, types and notes goes to
    // the file first, so that reading it again keeps it when it is not restored;
    // the files about to be replaced are kept aside in the data folder.
    if (m_sharedFileRead)
        writeSharedFile();
    QString kept, failed, error;
    if (!KeepFilesBeforeRestore(m_workspace.dataFolder, names, &kept, &error)) {
        ShowMessageKind(QStringLiteral("Imposible conservar los archivos actuales antes de restaurar:\n\n%1\n\n"
                                       "No se ha restaurado nada.").arg(error),
                        mtError, mbOK);
        return;
    }
    const bool ok = copyWithProgress(source, m_workspace.dataFolder, names, &failed, &error);
    if (QFileInfo(SharedFilePath(m_workspace.dataFolder)).isFile())
        readSharedFile();
    FillAccountList();
    if (!ok) {
        QString text = QStringLiteral("Imposible restaurar el archivo <%1>:\n\n%2\n\nLa restauración no ha terminado.")
                           .arg(failed, error);
        if (!kept.isEmpty())
            text += QStringLiteral("\n\nLos archivos anteriores se conservan en la carpeta <%1>.").arg(kept);
        ShowMessageKind(text, mtError, mbOK);
        return;
    }
    if (cfgMain)
        cfgMain->WriteValue(QStringLiteral("BackupPath"), source);
    ShowMessageKind(QStringLiteral("La restauración ha terminado."), mtInformation, mbOK);
}
