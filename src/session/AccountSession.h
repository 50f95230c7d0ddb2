#pragma once

// The open account: the records in memory, the file they came from, the
// password typed for it, whether it changed and the register's order. It
// opens (reading the file, inserting the due schedules, building the alerts),
// writes and closes the account. Every change of the records goes through an
// edit taken here; when it closes the session marks the account modified and
// tells the windows what changed, once.

#include "model/AccountEdit.h"
#include "model/AccountHolder.h"
#include "budget/BudgetPeriod.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class Account;
class DueOccurrencesModel;
class UserPrompts;
struct OpenAccountFile;
struct Operation;

class AccountSession : public QObject, public AccountHolder, private AccountEditOwner
{
    Q_OBJECT

public:
    // Every question, message and hourglass of the account's work goes
    // through `prompts`, which must outlive the session.
    explicit AccountSession(UserPrompts &prompts, QObject *parent = nullptr);
    ~AccountSession() override;

    UserPrompts &prompts() const override { return m_prompts; }

    // The records; they always exist (empty while no account is open).
    Account &account() override { return *m_account; }
    const Account &account() const override { return *m_account; }

    // An edit of the records changing `kinds` (more may be added on the
    // way). When the outermost edit closes, the account is marked modified
    // and changed() tells what changed; nothing happens when it was discarded.
    AccountEdit edit(RecordChanges kinds) { return openEdit(*m_account, kinds); }

    // Full path of the open account; empty when none is open.
    QString fileName() const override { return m_fileName; }
    // Another file forgets what was known of the previous one on disk.
    void setFileName(const QString &fileName);
    bool isOpen() const { return !fileName().isEmpty(); }
    // The password of the account opened last (asked again only for another one).
    QString lastPassword() const override { return m_lastPassword; }
    void setLastPassword(const QString &password) { m_lastPassword = password; }
    // Whether the open account changed since it was opened.
    bool isModified() const { return m_modified; }
    // The records are as their file holds them: just read, or just built for
    // a new account about to be written. Nothing is modified.
    void markUnchanged() { m_modified = false; }
    // The register's order (1..5, 10 none, 11 date ascending, 12 descending).
    int sortOrder() const { return m_sortOrder; }
    void setSortOrder(int order) { m_sortOrder = order; }
    // The automatic backup folder (empty: none): every account write is copied there.
    QString backupFolder() const;
    // The data folder: where the accounts that a linked schedule names are.
    QString dataFolder() const { return m_dataFolder; }
    void setDataFolder(const QString &folder) { m_dataFolder = folder; }
    void setBackupFolder(const QString &folder);

    // Opens the account of `fileName`; `alertText` receives the alerts to show.
    // False (after a message) when no account is open afterwards.
    bool open(const QString &fileName, QString &alertText);
    // Writes the records over `fileName`; false (after a message) when it could
    // not or the user cancelled. When `fileName` is the open account's own file
    // and another program changed it on disk since it was opened or last
    // written here (another copy of the program, a sync tool, a restore), the
    // user chooses first: keep these changes under another name (the session
    // goes on with that file), overwrite, or cancel.
    bool write(const QString &fileName);
    // Writes the open account over its own file.
    bool save() { return write(fileName()); }
    // Whether the open account's file can be written where it is: not
    // read-only, in a folder we may write in. True when no file is named.
    bool canWriteInPlace() const;
    // The open file as the walks over due schedules need it.
    OpenAccountFile openAccountFile() const;
    // The due occurrences the last walk listed instead of inserting them (the
    // schedules page shows them); owned by the session.
    DueOccurrencesModel *dueOccurrences() const { return m_dueOccurrences; }

    // The overdraft, maximum and budget alerts of the open account into `text`;
    // empty when none of them is enabled, "- No existe ninguna alerta." when
    // none is reached, and `text` left as it was while the overdraft or the
    // maximum is not a number.
    void buildBalanceAlerts(QString &text);
    // Says that the file could not be read (and why, when `reason` is given:
    // the reader's fault and line) and empties the records.
    void showOpenError(const QString &reason = QString());

    // The statement balance typed for the reconciliation (empty: none); it
    // enters the register's balances and the alerts.
    QString statementBalance() const { return m_statementBalance; }
    void setStatementBalance(const QString &text) { m_statementBalance = text; }
    // The period the budget is shown for; the budget alert is evaluated over
    // it. No budget alert while no period was given.
    void setBudgetPeriod(const BudgetPeriodChoice &choice) { m_budgetPeriod = choice; }

    // Empties the records (operations, schedules, budget lines and the
    // account's own data) and says so through cleared().
    void clear();
    // The payees, types and notes of the shared file were read into the
    // records: changed() tells the pages (lists and notes); reading modifies
    // nothing.
    void sharedFileRead();

signals:
    // The records were emptied: before reading a file, after a failure, or
    // when the account was closed.
    void cleared();
    // The file could not be read (after cleared()).
    void readFailed();
    // No account is open after a failed opening.
    void openFailed();
    // The records of a file were read and the due schedules inserted.
    void loaded();
    // The opening is complete (after the alerts were built).
    void opened(const QString &fileName);
    // The records changed (the outermost edit closed): `change` says which
    // kinds, and the operation the register shows (may be null). The account
    // is marked modified already.
    void changed(const AccountChange &change);
    // The open account goes on in another file (its changes were kept under
    // another name because the file had changed on disk).
    void fileNameChanged(const QString &fileName);

private:
    void editsClosed(const AccountChange &change) override;

    UserPrompts &m_prompts;
    std::unique_ptr<Account> m_account;
    DueOccurrencesModel *m_dueOccurrences; // child of this session
    QString m_fileName;
    QString m_dataFolder;
    QString m_lastPassword;
    bool m_modified = false;
    int m_sortOrder = 11;
    QString m_backupFolder;
    QString m_statementBalance;
    std::optional<BudgetPeriodChoice> m_budgetPeriod;

    // What the open account's file was on disk when it was read or last
    // written here; `known` false while nothing was read or written.
    struct DiskStamp
    {
        bool known = false;
        bool exists = false;
        qint64 size = 0;
        qint64 mtimeNs = 0;
        quint64 inode = 0;
        quint64 device = 0;
        bool operator==(const DiskStamp &) const = default;
    };
    static DiskStamp stampOf(const QString &fileName);
    DiskStamp m_stamp;
    // Asks what to do when the file changed on disk; returns the file to write
    // (the same, another name) or an empty text to cancel.
    QString resolveChangedOnDisk(const QString &fileName);
};
