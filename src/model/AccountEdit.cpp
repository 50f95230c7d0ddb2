/*
 * Counts open edits and merges what the kept ones changed, so the owner hears one combined change
 * when the last open edit closes.
 */
#include "model/AccountEdit.h"

AccountEdit AccountEditOwner::openEdit(Account &account, RecordChanges kinds)
{
    return AccountEdit(account, *this, kinds);
}

void AccountEditOwner::close(const AccountChange &change, bool kept)
{
    if (kept) {
        m_kept = true;
        m_pending.kinds |= change.kinds;
        // The innermost edit that chose a row had the last word; an outer one
        // choosing later wins.
        if (change.select || !change.resort) {
            m_pending.select = change.select;
            m_pending.resort = change.resort;
        }
        if (!change.addedType.isEmpty())
            m_pending.addedType = change.addedType;
    }
    if (--m_depth > 0)
        return;
    // State is copied out and reset before the call, so an edit opened inside editsClosed() starts
    // from a blank record.
    const AccountChange done = m_pending;
    const bool tell = m_kept;
    m_pending = AccountChange();
    m_kept = false;
    if (tell)
        editsClosed(done);
}

AccountEdit::AccountEdit(Account &account, AccountEditOwner &owner, RecordChanges kinds)
    : m_account(&account), m_owner(&owner)
{
    m_change.kinds = kinds;
    ++owner.m_depth;
}

AccountEdit::AccountEdit(AccountEdit &&other) noexcept
    : m_account(other.m_account), m_owner(other.m_owner), m_change(other.m_change), m_discarded(other.m_discarded)
{
    // Without an owner the moved-from edit closes nothing, and the depth drops once per opened
    // edit.
    other.m_owner = nullptr;
}

AccountEdit::~AccountEdit() { commit(); }

void AccountEdit::commit()
{
    if (AccountEditOwner *owner = m_owner) {
        // Cleared first, so a second commit() or the destructor does nothing.
        m_owner = nullptr;
        owner->close(m_change, !m_discarded);
    }
}
