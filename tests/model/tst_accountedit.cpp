// The edits of an account: the kinds they say, one change told when the
// outermost edit closes, nothing told for a discarded one, and the session
// marking the account modified with one changed signal.

#include "model/Account.h"
#include "model/AccountEdit.h"
#include "session/AccountSession.h"
#include "RecordingEditOwner.h"
#include "TestSupport.h"

#include <QtTest>

// Most tests use a RecordingEditOwner, which keeps each change it is told of; the last two use a
// real AccountSession. The inner braces matter: an edit that is still open closes when it goes out
// of scope, so the checks after a brace see the result of the close.
class TestAccountEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void closingTellsTheKindsOnce();
    void kindsAddedOnTheWay();
    void nestedEditsTellOnceAtTheOuterClose();
    void discardedEditTellsNothing();
    void discardedInnerEditKeepsTheOuterOne();
    void selectionAndResortAreCarried();
    void commitClosesOnce();
    void movedEditClosesOnce();
    void typeAddedIsCarried();
    void sessionMarksModifiedAndEmitsOnce();
    void sessionDiscardLeavesItUnmodified();
};

// Also fixes what a change carries when the edit asks for nothing special: no operation to select,
// a resort wanted, and no added type.
void TestAccountEdit::closingTellsTheKindsOnce()
{
    Account account;
    RecordingEditOwner owner(account);
    {
        AccountEdit edit = owner.edit(RecordChange::Operations | RecordChange::Lists);
        QCOMPARE(&edit.account(), &account);
        QVERIFY(owner.changes.isEmpty()); // nothing told while it is open
    }
    QCOMPARE(owner.changes.size(), 1);
    const AccountChange &c = owner.changes.first();
    QVERIFY(c.operations());
    QVERIFY(c.lists());
    QVERIFY(!c.schedules());
    QVERIFY(!c.budget());
    QVERIFY(!c.notes());
    QCOMPARE(c.select, nullptr);
    QVERIFY(c.resort);
    QVERIFY(c.addedType.isEmpty());
}

void TestAccountEdit::kindsAddedOnTheWay()
{
    Account account;
    RecordingEditOwner owner(account);
    {
        // The kinds given at opening are only a start. Each also call adds to them, and the single
        // change told at the close has all three.
        AccountEdit edit = owner.edit(RecordChange::Schedules);
        edit.also(RecordChange::Budget);
        edit.also(RecordChange::Notes);
    }
    QCOMPARE(owner.changes.size(), 1);
    QCOMPARE(owner.changes.first().kinds,
             RecordChanges(RecordChange::Schedules | RecordChange::Budget | RecordChange::Notes));
}

// Each inner close only hands its kinds to the owner. The owner tells their union when the last
// open edit closes, so three edits give one change.
void TestAccountEdit::nestedEditsTellOnceAtTheOuterClose()
{
    Account account;
    RecordingEditOwner owner(account);
    {
        AccountEdit outer = owner.edit(RecordChange::Operations);
        {
            AccountEdit inner = owner.edit(RecordChange::Lists);
            {
                AccountEdit innermost = owner.edit(RecordChange::Notes);
            }
        }
        QVERIFY(owner.changes.isEmpty());
    }
    QCOMPARE(owner.changes.size(), 1);
    QCOMPARE(owner.changes.first().kinds,
             RecordChanges(RecordChange::Operations | RecordChange::Lists | RecordChange::Notes));

    // The owner starts afresh after the outer close.
    {
        AccountEdit again = owner.edit(RecordChange::Budget);
    }
    // The second change holds Budget alone, which shows that the kinds collected for the first one
    // were cleared.
    QCOMPARE(owner.changes.size(), 2);
    QCOMPARE(owner.changes.last().kinds, RecordChanges(RecordChange::Budget));
}

void TestAccountEdit::discardedEditTellsNothing()
{
    Account account;
    RecordingEditOwner owner(account);
    {
        AccountEdit edit = owner.edit(RecordChange::Operations);
        // A selection made before the discard must not cause a change on its own.
        edit.select(nullptr, false);
        edit.discard();
    }
    QVERIFY(owner.changes.isEmpty());
    // Nested, all discarded: still nothing.
    {
        AccountEdit outer = owner.edit(RecordChange::Operations);
        {
            AccountEdit inner = owner.edit(RecordChange::Lists);
            inner.discard();
        }
        outer.discard();
    }
    QVERIFY(owner.changes.isEmpty());
}

// A discard drops only the kinds of the edit it is called on. First the inner Lists is dropped and
// the outer Operations is told, then the other way round.
void TestAccountEdit::discardedInnerEditKeepsTheOuterOne()
{
    Account account;
    RecordingEditOwner owner(account);
    {
        AccountEdit outer = owner.edit(RecordChange::Operations);
        {
            AccountEdit inner = owner.edit(RecordChange::Lists);
            inner.discard();
        }
    }
    QCOMPARE(owner.changes.size(), 1);
    QCOMPARE(owner.changes.first().kinds, RecordChanges(RecordChange::Operations));

    // A discarded outer edit around a kept inner one: the inner change is told.
    {
        AccountEdit outer = owner.edit(RecordChange::Operations);
        {
            AccountEdit inner = owner.edit(RecordChange::Lists);
        }
        // The outer edit gives up its own kinds but still marks the outermost level, so the inner
        // Lists change is told only once this scope ends.
        outer.discard();
    }
    QCOMPARE(owner.changes.size(), 2);
    QCOMPARE(owner.changes.last().kinds, RecordChanges(RecordChange::Lists));
}

void TestAccountEdit::selectionAndResortAreCarried()
{
    Account account;
    Operation *op = account.appendOperation(std::make_unique<Operation>());
    RecordingEditOwner owner(account);
    {
        AccountEdit edit = owner.edit(RecordChange::Operations);
        // The second argument is the resort wish. Passing false lets the list keep its order; the
        // inner edit below leaves it out and the change then asks for a resort.
        edit.select(op, false);
    }
    QCOMPARE(owner.changes.size(), 1);
    QCOMPARE(owner.changes.first().select, op);
    QVERIFY(!owner.changes.first().resort);

    // Chosen in an inner edit, carried to the outer close.
    {
        AccountEdit outer = owner.edit(RecordChange::Lists);
        {
            AccountEdit inner = owner.edit(RecordChange::Operations);
            inner.select(op);
        }
    }
    QCOMPARE(owner.changes.size(), 2);
    QCOMPARE(owner.changes.last().select, op);
    QVERIFY(owner.changes.last().resort);
    QVERIFY(owner.changes.last().operations());
    QVERIFY(owner.changes.last().lists());
}

// Commit tells the change at once, without waiting for the end of the scope. After that the edit
// is closed, so neither a second commit nor the destructor tells it again.
void TestAccountEdit::commitClosesOnce()
{
    Account account;
    RecordingEditOwner owner(account);
    {
        AccountEdit edit = owner.edit(RecordChange::Budget);
        edit.commit();
        QCOMPARE(owner.changes.size(), 1);
        edit.commit();
        QCOMPARE(owner.changes.size(), 1);
    }
    QCOMPARE(owner.changes.size(), 1);
}

void TestAccountEdit::movedEditClosesOnce()
{
    Account account;
    RecordingEditOwner owner(account);
    {
        AccountEdit first = owner.edit(RecordChange::Notes);
        // The move hands the open edit over without closing it. Both objects are destroyed at the
        // brace, and only the one that now holds the edit may tell the change; otherwise there
        // would be two.
        AccountEdit second(std::move(first));
        QVERIFY(owner.changes.isEmpty());
    }
    QCOMPARE(owner.changes.size(), 1);
    QCOMPARE(owner.changes.first().kinds, RecordChanges(RecordChange::Notes));
}

void TestAccountEdit::typeAddedIsCarried()
{
    Account account;
    RecordingEditOwner owner(account);
    {
        // Opened with no kinds at all. Naming an added type brings in the Lists kind by itself,
        // which the last check relies on.
        AccountEdit edit = owner.edit(RecordChanges());
        edit.typeAdded(QStringLiteral("Bizum"));
    }
    QCOMPARE(owner.changes.size(), 1);
    QCOMPARE(owner.changes.first().addedType, QStringLiteral("Bizum"));
    QVERIFY(owner.changes.first().lists());
}

// The same nesting rule against the real session: the modified mark and the changed signal both
// wait for the outer close, and two edits give one signal with both kinds.
void TestAccountEdit::sessionMarksModifiedAndEmitsOnce()
{
    ScriptedUi prompts;
    AccountSession session(prompts);
    QVERIFY(!session.isModified());
    QList<AccountChange> told;
    // Sender and receiver live in the same thread, so the lambda runs during the emit and the list
    // is already filled when the checks read it.
    connect(&session, &AccountSession::changed, this, [&told](const AccountChange &c) { told.append(c); });
    {
        AccountEdit outer = session.edit(RecordChange::Operations);
        {
            AccountEdit inner = session.edit(RecordChange::Lists);
            // The payee is added through the inner edit's account and must turn up in the
            // session's own account afterwards.
            inner.account().addPayeeIfMissing(QStringLiteral("Luz"));
        }
        QVERIFY(!session.isModified()); // nothing until the outer close
        QVERIFY(told.isEmpty());
    }
    QVERIFY(session.isModified());
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.first().kinds, RecordChanges(RecordChange::Operations | RecordChange::Lists));
    QCOMPARE(session.account().Payees.count(), 1);

    // Clears the modified mark, so the session counts as unmodified again although the payee stays
    // in the account.
    session.markUnchanged();
    QVERIFY(!session.isModified());
}

// A discarded edit must leave no trace in the session: the counter shows that no signal was sent,
// and the modified mark stays off.
void TestAccountEdit::sessionDiscardLeavesItUnmodified()
{
    ScriptedUi prompts;
    AccountSession session(prompts);
    int told = 0;
    connect(&session, &AccountSession::changed, this, [&told] { ++told; });
    {
        AccountEdit edit = session.edit(RecordChange::Schedules);
        edit.discard();
    }
    QCOMPARE(told, 0);
    QVERIFY(!session.isModified());
}

QTEST_GUILESS_MAIN(TestAccountEdit)
#include "tst_accountedit.moc"
