#pragma once

// An owner of edits over a bare Account for the headless tests: it hands out
// the edits a rule takes and records every change their closing tells.

#include "model/Account.h"
#include "model/AccountEdit.h"

#include <QList>

class RecordingEditOwner : public AccountEditOwner
{
public:
    explicit RecordingEditOwner(Account &account) : m_account(account) {}

    AccountEdit edit(RecordChanges kinds = {}) { return openEdit(m_account, kinds); }

    // What each outermost close told, in order.
    QList<AccountChange> changes;

protected:
    void editsClosed(const AccountChange &change) override { changes.append(change); }

private:
    Account &m_account;
};

// An edit of `account` for one call of a rule: it closes at the end of the
// full expression (`rule(editOf(account), ...)`); `modified`, when given,
// becomes true when the close told a change (it is never set back to false).
class TestEdit
{
public:
    explicit TestEdit(Account &account, bool *modified = nullptr)
        : m_owner(account), m_edit(m_owner.edit()), m_modified(modified)
    {
    }
    TestEdit(const TestEdit &) = delete;
    TestEdit &operator=(const TestEdit &) = delete;
    ~TestEdit()
    {
        m_edit.commit();
        if (m_modified && !m_owner.changes.isEmpty())
            *m_modified = true;
    }

    operator AccountEdit &() { return m_edit; }

private:
    RecordingEditOwner m_owner;
    AccountEdit m_edit;
    bool *m_modified;
};

inline TestEdit editOf(Account &account, bool *modified = nullptr) { return TestEdit(account, modified); }
