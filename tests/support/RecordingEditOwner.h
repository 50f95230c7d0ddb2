#pragma once

// An owner of edits over a bare Account for the headless tests: it hands out
// the edits a rule takes and records every change their closing tells.

#include "Account.h"
#include "AccountEdit.h"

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
