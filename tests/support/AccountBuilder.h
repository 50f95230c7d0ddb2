#pragma once

// The small account a test needs (its own settings, operations, schedules,
// budget lines), built in a few lines and written as an account file in the
// test's temporary folder:
//
//     AccountBuilder b;
//     b.operation("01/06/2024").payee("Mercado").debit("10,00").mark("P");
//     QVERIFY(b.write(dir.filePath("cuenta.qzf")));

#include "model/Account.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

// An operation being written: each call sets one field and gives the
// operation back for the next.
class TestOperation
{
public:
    explicit TestOperation(Operation &op) : m_op(op) {}

    TestOperation &valueDate(const QString &date);
    TestOperation &type(const QString &type);
    TestOperation &payee(const QString &payee);
    TestOperation &category(const QString &category, const QString &subcategory = QString());
    TestOperation &notes(const QString &notes);
    TestOperation &debit(const QString &amount);
    TestOperation &credit(const QString &amount);
    TestOperation &mark(const QString &mark, const QString &markDate = QString());
    TestOperation &linkedAccount(const QString &file);
    TestOperation &balance(const Money &balance);
    // Appends a line to the split.
    TestOperation &split(const QString &category, const QString &subcategory, const QString &amount);

    Operation &record() { return m_op; }

private:
    Operation &m_op;
};

class AccountBuilder
{
public:
    // An account with its texts stored plainly (not scrambled) and nothing else set.
    AccountBuilder();

    Account &account() { return m_account; }
    AccountDetails &details() { return m_account.User; }

    // Appends an operation of that date; its value date is the date too.
    TestOperation operation(const QString &date);
    // Append an empty record for the test to fill.
    Schedule &schedule();
    BudgetLine &budgetLine();

    // The account file's bytes.
    QByteArray document() const;
    // Writes the account file (atomically); false when it can't be written.
    [[nodiscard]] bool write(const QString &path) const;

private:
    Account m_account;
};

// The operations of an account file, read as the program reads them (none
// when the file can't be read).
std::vector<std::unique_ptr<Operation>> readOperations(const QString &file);

// Appends to `account` an operation of that date (its value date too), to be
// filled through the calls of TestOperation.
TestOperation appendOperation(Account &account, const QString &date);
// The same for a bare list of operations (their ids stay as they are).
TestOperation appendOperation(OperationList &list, const QString &date);

// Appends to `account` an operation of that date (its value date too), with
// these amounts, payee and mark.
Operation *addOp(Account &account, const QString &date, const QString &debit, const QString &credit,
                 const QString &payee, const QString &mark = QString());
