#pragma once

// The "&Archivo" commands on account files: create, open, save, save as,
// save a copy, close, delete, back up and restore all accounts, and the
// switch to an account chosen in the account list.

#include <QString>
#include <QStringList>

class QWidget;
class AccountSession;
struct Workspace;
class UserPrompts;

// What the account commands need of the window that shows the account.
class AccountCommandsHost
{
public:
    virtual ~AccountCommandsHost() = default;
    // Closes the tool windows (all but the filter when `withFilter` is false).
    virtual void closeToolWindows(bool withFilter) = 0;
    // The window without an account; the welcome page when `showWelcome`
    // (and the option asks for it).
    virtual void showNoAccount(bool showWelcome) = 0;
    // The account list filled again from the data folder.
    virtual void fillAccountList() = 0;
    // Opens `fileName` and shows it with its alerts; false when it failed.
    virtual bool openAndShowAccount(const QString &fileName) = 0;
    virtual void showNotesPage() = 0;
    // Writes the shared file when it was read this run.
    virtual void writeSharedFileIfRead() = 0;
    // Reads the shared file again (after a restore).
    virtual void reloadSharedFile() = 0;
    // The period selectors of the charts, reports and budget pages back at today.
    virtual void resetPeriodSelectors() = 0;
};

class AccountCommands
{
public:
    // `parent`: the window the dialogs and messages belong to.
    AccountCommands(AccountSession &session, const Workspace &workspace, AccountCommandsHost &host,
                    QWidget *parent);

    void newAccount();
    void openAccount();
    void save();
    void saveAs();
    bool saveCopyAs();                           // true when a copy was written
    bool close(bool fromRestore = false);        // false when the account stayed open
    void deleteAccount();
    void backupAll();
    void restoreAll();
    // Leaves the open account for `path` (an account of the list). False when
    // the open account stayed (the same, a missing file, or not written).
    bool switchTo(const QString &path);

private:
    bool closeAccount(bool showWelcome);
    bool writeBeforeLeaving();
    bool copyOpenAccountTo(const QString &target);
    bool copyWithProgress(const QString &from, const QString &to, const QStringList &names, QString *failed,
                          QString *error);
    QString chooseAccountFile(bool save, const QString &title, const QString &proposedName);

    AccountSession &m_session;
    UserPrompts &m_prompts; // the session's
    const Workspace &m_workspace;
    AccountCommandsHost &m_host;
    QWidget *m_parent;
};
