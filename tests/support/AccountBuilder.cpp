/*
 * Fills accounts in memory for tests, writes them out and reads operations back. The setters write
 * through a reference to an operation already held by its account or list, so there is no final
 * build step, and the holder must outlive the TestOperation. The bytes from document() are what
 * write() puts on disk; readOperations() goes the other way.
 */
#include "AccountBuilder.h"

#include "storage/AccountFile.h"
#include "storage/AtomicFile.h"
#include "model/Utils.h"

#include <memory>

TestOperation &TestOperation::valueDate(const QString &date)
{
    m_op.DateValue = date;
    return *this;
}

TestOperation &TestOperation::type(const QString &type)
{
    m_op.Type = type;
    return *this;
}

TestOperation &TestOperation::payee(const QString &payee)
{
    m_op.Payee = payee;
    return *this;
}

// Sets both fields on each call, so leaving out the subcategory clears one set earlier.
TestOperation &TestOperation::category(const QString &category, const QString &subcategory)
{
    m_op.Category = category;
    m_op.Subcategory = subcategory;
    return *this;
}

TestOperation &TestOperation::notes(const QString &notes)
{
    m_op.Notes = notes;
    return *this;
}

TestOperation &TestOperation::debit(const QString &amount)
{
    m_op.Debit = amount;
    return *this;
}

TestOperation &TestOperation::credit(const QString &amount)
{
    m_op.Credit = amount;
    return *this;
}

// As with category(), a call without `markDate` clears an earlier date.
TestOperation &TestOperation::mark(const QString &mark, const QString &markDate)
{
    m_op.Mark = mark;
    m_op.MarkDate = markDate;
    return *this;
}

TestOperation &TestOperation::linkedAccount(const QString &file)
{
    m_op.LinkedAccount = file;
    return *this;
}

TestOperation &TestOperation::balance(const Money &balance)
{
    m_op.Balance = balance;
    return *this;
}

TestOperation &TestOperation::split(const QString &category, const QString &subcategory, const QString &amount)
{
    SplitLine line;
    line.Category = category;
    line.Subcategory = subcategory;
    line.Amount = amount;
    m_op.Splits.append(line);
    return *this;
}

AccountBuilder::AccountBuilder() { m_account.User.Crypt = false; }

TestOperation AccountBuilder::operation(const QString &date) { return appendOperation(m_account, date); }

// Returns a reference to the new record, so the test's changes reach the account directly.
Schedule &AccountBuilder::schedule() { return *m_account.Schedules.append(new Schedule); }

BudgetLine &AccountBuilder::budgetLine() { return *m_account.Budgets.append(new BudgetLine); }

QByteArray AccountBuilder::document() const { return buildAccountDocument(m_account); }

bool AccountBuilder::write(const QString &path) const { return writeFileAtomically(path, document()); }

// An empty result can mean a failed read or a file with no operations; a test that must tell them
// apart needs its own check.
std::vector<std::unique_ptr<Operation>> readOperations(const QString &file)
{
    AccountDocument doc;
    OperationList list;
    std::vector<std::unique_ptr<Operation>> out;
    if (!doc.load(file) || !doc.ReadOperations(list))
        return out;
    // Taking from the front until the list is empty hands each operation to the caller and keeps
    // the file's order.
    while (!list.isEmpty())
        out.push_back(list.take(0));
    return out;
}

namespace {

// Shared by both appendOperation overloads. A later valueDate() replaces just the second date.
std::unique_ptr<Operation> datedOperation(const QString &date)
{
    auto op = std::make_unique<Operation>();
    op->Date = date;
    op->DateValue = date;
    return op;
}

} // namespace

TestOperation appendOperation(Account &account, const QString &date)
{
    return TestOperation(*account.appendOperation(datedOperation(date)));
}

TestOperation appendOperation(OperationList &list, const QString &date)
{
    return TestOperation(*list.append(datedOperation(date)));
}

Operation *addOp(Account &account, const QString &date, const QString &debit, const QString &credit,
                 const QString &payee, const QString &mark)
{
    // The TestOperation is a temporary that ends with this statement, but record() refers to the
    // operation in the account, so the pointer stays good after it.
    return &appendOperation(account, date).debit(debit).credit(credit).payee(payee).mark(mark).record();
}
