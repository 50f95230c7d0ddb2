#pragma once

// Several accounts looked at together: the operations of the chosen account
// files merged in date order, for the reports, the charts and the budget.
// The files are only read, never written; the merged operations are copies.

#include "reports/OperationSource.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// Reads the operations of an account file and appends copies to `list`
// (their Id 0). A file that can't be read whole (missing, damaged, an
// unknown version) appends nothing: false, and `error` says why.
bool readAccountOperations(const QString &fileName, OperationList &list, QString *error = nullptr);

// Sorts by operation date, oldest first; operations of the same day keep
// their order, and those whose date can't be read come first.
void sortOperationsByDate(OperationList &list);

// One account file read by readAccountsOperations.
struct AccountFileRead
{
    QString name;
    QString fileName;
    OperationList operations;   // empty when the file couldn't be read
    bool ok = false;
    QString error;
    QString password;           // the account's password, empty when it has none
};

// Reads several account files at once, each on a thread of its own (at most
// `threads` at a time, 0 for as many as the machine has cores), each exactly
// as readAccountOperations reads it. The results come in the order of
// `files` (name, path). `progress(done, total)` is called on the calling
// thread once at the start with done 0, as the files are done, and at least
// every tenth of a second meanwhile.
std::vector<AccountFileRead> readAccountsOperations(const QList<QPair<QString, QString>> &files,
                                                    const std::function<void(int, int)> &progress = {},
                                                    int threads = 0);

// The chosen accounts and their merged operations.
class MultiAccountSelection : public OperationSource
{
public:
    MultiAccountSelection() = default;

    // Starts over with the open account alone: its name and copies of its
    // operations as they are in memory (unsaved changes included), each
    // with its position as Id and no pointing, link or attachment.
    void start(const QString &referenceName, const OperationList &referenceOperations);

    // Adds the account stored in `fileName` under `name`. Nothing changes
    // when it is already chosen or its file can't be read (false, `error`).
    bool addAccount(const QString &name, const QString &fileName, QString *error = nullptr);

    // Adds several accounts (name, path) read at once. Those already chosen
    // are skipped; a file that can't be read adds nothing and is named in
    // `errors`; the others are added in the order given. Returns the names
    // added. `progress` as for readAccountsOperations.
    QStringList addAccounts(const QList<QPair<QString, QString>> &files, QStringList *errors = nullptr,
                            const std::function<void(int, int)> &progress = {});

    // Removes one account and reads every remaining one again from its file
    // in `dataFolder` (the open account as stored). When a file can't be
    // read, its account is dropped from the choice and named in `error`.
    bool removeAccount(const QString &name, const QString &dataFolder, QString *error = nullptr,
                       const std::function<void(int, int)> &progress = {});

    // Keeps only the open account, read again from its file.
    bool keepReferenceOnly(const QString &dataFolder, QString *error = nullptr,
                           const std::function<void(int, int)> &progress = {});

    void clear();

    const QStringList &names() const { return m_names; }
    const QString &referenceName() const { return m_reference; }
    bool contains(const QString &name) const { return m_names.contains(name); }

    const OperationList &operations() const override { return m_operations; }
    // The chosen accounts' names, as the report header and chart title show
    // them: in the order of the selection window's list (sorted by name).
    QString accountText() const override;
    int accountCount() const override { return int(m_names.size()); }

    // Adds the accounts of `reads` that were read whole (their operations are
    // moved out), in their order, and puts the list back in date order.
    void merge(std::vector<AccountFileRead> &reads);

private:
    bool reloadAll(const QString &dataFolder, QString *error, const std::function<void(int, int)> &progress);

    OperationList m_operations;
    QStringList m_names;
    QString m_reference;
};

// A source that reads another one without owning it, for the pages that
// take a fresh source each time they redraw.
class BorrowedSource : public OperationSource
{
public:
    explicit BorrowedSource(const OperationSource &source) : m_source(source) {}
    const OperationList &operations() const override { return m_source.operations(); }
    QString accountText() const override { return m_source.accountText(); }
    int accountCount() const override { return m_source.accountCount(); }

private:
    const OperationSource &m_source;
};
