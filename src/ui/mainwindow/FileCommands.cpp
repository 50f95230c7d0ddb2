// The "&Archivo" commands and the account combo: the main window's actions,
// handed to its AccountCommands, and what those commands ask of the window.

#include "ui/mainwindow/MainWindow.h"
#include "session/AccountSession.h"

#include "accounts/AccountFiles.h"
#include "accounts/AccountList.h"
#include "accounts/BackupSets.h"
#include "app/SingleInstance.h"
#include "storage/Settings.h"
#include "model/Account.h"
#include "ui/widgets/ListBox.h"
#include "ui/accounts/NewAccountDialog.h"
#include "ui/register/RegisterPage.h"
#include "ui/accounts/RestoreDialog.h"
#include "ui/accounts/BackupDialog.h"
#include "model/UserPrompts.h"
#include "model/Utils.h"
#include "storage/AccountFile.h"
#include "storage/SharedFile.h"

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

// Connects the file menu to the window's handlers, which pass the work on to AccountCommands. That
// object in turn calls back into the window, through the small methods below, to close tool
// windows, fill the account list, open an account or show that none is open. The handlers use
// m_accountCommands without a null check, so buildFileCommands must have run before any of them is
// called. The account combo takes the same road, through switchTo.
void MainWindow::buildFileCommands()
{
    const struct { const char *name; void (MainWindow::*handler)(); } commands[] = {
        {"FileNew", &MainWindow::fileNewClick},         {"FileOpen", &MainWindow::fileOpenClick},
        {"FileSave", &MainWindow::filesaveClick},       {"FileSaveAs", &MainWindow::fileSaveAsClick},
        {"FileDelete", &MainWindow::fileDeleteClick},   {"FileBackup", &MainWindow::fileSaveAllClick},
        {"FileRestore", &MainWindow::fileRestaureAllClick}};
    for (const auto &c : commands) {
        QAction *a = Action(QString::fromLatin1(c.name));
        a->setVisible(true);
        // A copy for the lambda, which runs long after the loop variable `c` has gone.
        const auto handler = c.handler;
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    }
    QAction *close = Action(QStringLiteral("FileClose"));
    close->setVisible(true);
    // fileCloseClick takes a bool, fromRestore. Connected directly it would receive the checked
    // state that triggered() carries; the lambda calls it with its default instead.
    connect(close, &QAction::triggered, this, [this] { fileCloseClick(); });

    // Shown, never enabled: there is no reopen command.
    QAction *reopen = Action(QStringLiteral("FileReopen"));
    reopen->setVisible(true);
    reopen->setEnabled(false);
    reopen->setStatusTip(QStringLiteral("Reabrir el archivo sin registrar los cambios eventuales"));

    m_accountCombo->setToolTip(QStringLiteral("Seleccionar cuenta"));
    // The window is passed twice: as the object the commands call back, and as a pointer.
    m_accountCommands = std::make_unique<AccountCommands>(*m_session, m_workspace, *this, this);
}

// ---- What the account commands ask of the window -----------------------------------------

void MainWindow::closeToolWindows(bool withFilter) { CloseToolWindows(withFilter); }
void MainWindow::showNoAccount(bool showWelcome) { resetAfterClose(showWelcome); }
void MainWindow::fillAccountList() { FillAccountList(); }
bool MainWindow::openAndShowAccount(const QString &fileName) { return OpenAccount(fileName); }
void MainWindow::showNotesPage() { setActivePage(MainPage::Notes); }
void MainWindow::reloadSharedFile() { readSharedFile(); }

void MainWindow::writeSharedFileIfRead()
{
    // Data that was never read must not replace what the shared file holds.
    if (m_sharedFileRead)
        writeSharedFile();
}

void MainWindow::resetAfterClose(bool showWelcome)
{
    // The session is emptied first, so that the widgets and actions updated below find no account.
    m_session->clear();
    m_session->setFileName(QString());
    setWindowTitle(kProductTitle);
    m_registerPage->showAccountDates(QString(), QString());
    ShowRecordCount();
    // Index -1 leaves the combo with no account chosen.
    m_accountCombo->setCurrentIndex(-1);
    const MainPage page = activePage();
    // These five pages give way to the notes when the account closes; any other active page stays.
    if (page == MainPage::Register || page == MainPage::Charts || page == MainPage::Reports || page == MainPage::Schedules || page == MainPage::Budget)
        setActivePage(MainPage::Notes);
    // Comes after the page change, so the actions are set for the page that is now active.
    updateActions();
    // The welcome screen needs both the caller's request and the user's option.
    if (showWelcome && m_workspace.options.WelcomeScreen)
        Action(QStringLiteral("ViewWelcome"))->trigger();
}

// ---- Commands ----------------------------------------------------------------------------

bool MainWindow::fileCloseClick(bool fromRestore) { return m_accountCommands->close(fromRestore); }
// Drops the result, so a caller that must know whether the account really closed has to use
// fileCloseClick.
void MainWindow::CloseAccount() { fileCloseClick(); }
void MainWindow::fileNewClick() { m_accountCommands->newAccount(); }
void MainWindow::fileOpenClick() { m_accountCommands->openAccount(); }
void MainWindow::filesaveClick() { m_accountCommands->save(); }
void MainWindow::fileSaveAsClick() { m_accountCommands->saveAs(); }
// False stops convertCurrencyClick when the user had asked for a copy.
bool MainWindow::SaveCopyAs() { return m_accountCommands->saveCopyAs(); }
void MainWindow::fileDeleteClick() { m_accountCommands->deleteAccount(); }
void MainWindow::fileSaveAllClick() { m_accountCommands->backupAll(); }
void MainWindow::fileRestaureAllClick() { m_accountCommands->restoreAll(); }

void MainWindow::openAccountFromCombo(int index)
{
    const QList<AccountRecord> &list = m_accountsModel->records();
    // A combo without a choice gives -1, which ends here, as does an index past the end of the
    // list.
    if (index < 0 || index >= list.size())
        return;
    // A relative Path is taken from the data folder; QDir::filePath returns an absolute one
    // unchanged.
    const QString path = QDir(m_workspace.dataFolder).filePath(list[index].Path);
    if (!m_accountCommands->switchTo(path)) {
        // The open account stays: the list shows it again.
        m_accountCombo->setCurrentIndex(indexOfOpenAccount(m_accountsModel->records(), m_session->fileName()));
        return;
    }
    // After a switch the keyboard goes from the combo to the pages, so the next keys do not change
    // the account again.
    m_pages->setFocus(Qt::OtherFocusReason);
}
