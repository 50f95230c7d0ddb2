#pragma once

// An edit of the open account's records: whoever changes the records takes
// one, says what kinds of records change, and its owner (the session) tells
// the windows once, when the outermost edit closes.

#include <QFlags>
#include <QString>

class Account;
struct Operation;

// The kinds of records an edit changes.
enum class RecordChange {
    Operations = 0x01, // the register's operations
    Lists = 0x02,      // payees, categories, types of payment
    Schedules = 0x04,  // scheduled operations
    Budget = 0x08,     // budget lines
    Notes = 0x10,      // the notes of the shared file
};
Q_DECLARE_FLAGS(RecordChanges, RecordChange)
Q_DECLARE_OPERATORS_FOR_FLAGS(RecordChanges)

// What the closed edits changed, as the windows are told it.
struct AccountChange
{
    RecordChanges kinds;
    // The operation the register shows as its current row (may be null).
    const Operation *select = nullptr;
    // False: the register keeps the rows where they are instead of sorting again.
    bool resort = true;
    // The name of a type of payment the edit added (empty: none).
    QString addedType;

    bool operations() const { return kinds.testFlag(RecordChange::Operations); }
    bool lists() const { return kinds.testFlag(RecordChange::Lists); }
    bool schedules() const { return kinds.testFlag(RecordChange::Schedules); }
    bool budget() const { return kinds.testFlag(RecordChange::Budget); }
    bool notes() const { return kinds.testFlag(RecordChange::Notes); }
};

class AccountEdit;

// Who hands out the edits of an account and hears when they close. Edits
// may nest: only the close of the outermost one reaches editsClosed(), with
// every kind the edits inside it touched. Nothing reaches it when every edit
// was discarded.
class AccountEditOwner
{
public:
    virtual ~AccountEditOwner() = default;

protected:
    // Opens an edit of `account` changing `kinds`.
    AccountEdit openEdit(Account &account, RecordChanges kinds);
    // The outermost edit closed with `change`.
    virtual void editsClosed(const AccountChange &change) = 0;

private:
    friend class AccountEdit;
    void close(const AccountChange &change, bool kept);

    int m_depth = 0;
    bool m_kept = false;
    AccountChange m_pending;
};

// One edit (move-only). It closes when it is destroyed, or at commit().
class AccountEdit
{
public:
    AccountEdit(AccountEdit &&other) noexcept;
    AccountEdit &operator=(AccountEdit &&) = delete;
    AccountEdit(const AccountEdit &) = delete;
    AccountEdit &operator=(const AccountEdit &) = delete;
    ~AccountEdit();

    Account &account() const { return *m_account; }
    // Adds kinds of records found to change on the way.
    void also(RecordChanges kinds) { m_change.kinds |= kinds; }
    // The register's current row after the edit; `resort` false keeps the rows
    // where they are.
    void select(const Operation *op, bool resort = true)
    {
        m_change.select = op;
        m_change.resort = resort;
    }
    // A type of payment named `name` was added (an editor open takes it).
    void typeAdded(const QString &name)
    {
        m_change.addedType = name;
        also(RecordChange::Lists);
    }
    // Nothing changed after all (the user cancelled, nothing matched): the
    // close tells nobody and the account is not marked modified.
    void discard() { m_discarded = true; }
    // Closes the edit now (the destructor then does nothing).
    void commit();

private:
    friend class AccountEditOwner;
    AccountEdit(Account &account, AccountEditOwner &owner, RecordChanges kinds);

    Account *m_account;
    AccountEditOwner *m_owner;
    AccountChange m_change;
    bool m_discarded = false;
};
