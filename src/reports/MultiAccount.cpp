/*
 * Merges the operations of several accounts into one list ordered by date. start() copies the
 * reference account from memory and drops any earlier selection, so it comes before the accounts
 * are added. Files are read by worker threads, each into its own slot, and merge() then moves the
 * results into m_operations on the calling thread. Names and operations are added together there,
 * so an account that can't be read appears in neither. Removing an account reads the remaining
 * ones again from their files.
 */
#include "reports/MultiAccount.h"

#include "storage/AccountFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

// Moves every item of `from` to the end of `to`, in order.
void moveAll(OperationList &from, OperationList &to)
{
    // Taken from the end, A, B, C are gathered as C, B, A; the reverse loop below restores their
    // order.
    std::vector<std::unique_ptr<Operation>> items;
    items.reserve(size_t(from.count()));
    while (!from.isEmpty())
        items.push_back(from.take(from.count() - 1));
    to.reserve(to.count() + int(items.size()));
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        to.append(std::move(*it));
}

bool readAccountFile(const QString &fileName, OperationList &list, QString *error, QString *password)
{
    AccountDocument doc;
    if (!QFileInfo(fileName).isFile()) {
        if (error)
            *error = QStringLiteral("No se encuentra el archivo %1").arg(QDir::toNativeSeparators(fileName));
        return false;
    }
    AccountInfos infos;
    // Reading into a local list first means that a file failing halfway leaves the caller's list
    // as it was.
    OperationList read;
    if (!doc.load(fileName) || !doc.ReadInfos(infos) || !doc.ReadOperations(read)) {
        if (error) {
            const QString why = doc.error();
            *error = QStringLiteral("El archivo %1 está dañado o no es una cuenta").arg(QDir::toNativeSeparators(fileName))
                     + (why.isEmpty() ? QString() : QStringLiteral("\n") + why);
        }
        return false;
    }
    // Operations from a file get Id 0 and lose their attachment, while start() numbers those of
    // the reference account by position.
    for (Operation *op : read) {
        op->Id = 0;
        op->Attachment.clear();
    }
    moveAll(read, list);
    if (password)
        *password = infos.Idc;
    return true;
}

} // namespace

bool readAccountOperations(const QString &fileName, OperationList &list, QString *error)
{
    return readAccountFile(fileName, list, error, nullptr);
}

void sortOperationsByDate(OperationList &list)
{
    // One key per operation, its day above its position: sorting the keys
    // keeps the operations of a day in their order, and never has to reach
    // the operations themselves (a million of them are read this way).
    const int n = list.count();
    std::vector<quint64> keys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Flipping the top bit makes negative days sort first: day -1 becomes 0x7FFFFFFF and day 0
        // becomes 0x80000000.
        const quint32 day = quint32(list.at(i)->Date.day()) ^ 0x80000000u; // signed order as unsigned
        // The position in the low half makes each key unique, so std::sort, which is not stable,
        // still keeps equal days in order.
        keys[size_t(i)] = (quint64(day) << 32) | quint32(i);
    }
    if (std::is_sorted(keys.begin(), keys.end()))
        return;
    std::sort(keys.begin(), keys.end());
    std::vector<std::unique_ptr<Operation>> items(static_cast<size_t>(n));
    // Taking from the last position down keeps the lower positions valid, so items[i] is the
    // operation that key i was made from.
    for (int i = n - 1; i >= 0; --i)
        items[size_t(i)] = list.take(i);
    list.reserve(n);
    for (quint64 k : keys)
        list.append(std::move(items[size_t(k & 0xFFFFFFFFu)]));
}

std::vector<AccountFileRead> readAccountsOperations(const QList<QPair<QString, QString>> &files,
                                                    const std::function<void(int, int)> &progress, int threads)
{
    const int total = int(files.size());
    // Sized once before the threads start: the workers hold references to its elements, which a
    // later resize would break.
    std::vector<AccountFileRead> out(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i) {
        out[size_t(i)].name = files[i].first;
        out[size_t(i)].fileName = files[i].second;
    }
    if (progress)
        progress(0, total);
    if (total == 0)
        return out;
    // hardware_concurrency() may return 0 when the number is not known, hence the minimum of 1.
    // With 8 threads available and 3 files, 3 workers are started.
    int workers = threads > 0 ? threads : int(std::max(1u, std::thread::hardware_concurrency()));
    workers = std::min(workers, total);

    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable doneChanged;
    int done = 0;
    const auto work = [&] {
        for (;;) {
            // fetch_add gives each index to exactly one worker, so the slots of `out` need no
            // lock.
            const int i = next.fetch_add(1);
            if (i >= total)
                return;
            AccountFileRead &r = out[size_t(i)];
            // An exception that left the thread's function would end the whole program.
            try {
                r.ok = readAccountFile(r.fileName, r.operations, &r.error, &r.password);
            } catch (const std::bad_alloc &) {
                // Too big for the memory left: said like a damaged file, nothing of it kept.
                r.operations.clear();
                r.ok = false;
                r.error = QStringLiteral("No hay memoria suficiente para leer el archivo %1")
                              .arg(QDir::toNativeSeparators(r.fileName));
            }
            {
                // A failed file is counted too. The waiting loop below ends only when done reaches
                // total, so a file left uncounted would keep it waiting forever.
                std::lock_guard<std::mutex> lock(mutex);
                ++done;
            }
            doneChanged.notify_one();
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(size_t(workers));
    for (int k = 0; k < workers; ++k)
        pool.emplace_back(work);
    // This thread only tells how far the reading is, at least every tenth
    // of a second (so that a window showing it is kept drawn).
    for (int shown = 0; shown < total;) {
        std::unique_lock<std::mutex> lock(mutex);
        // Returns when another file is done or when the time is up, so progress may be called
        // several times with the same number.
        doneChanged.wait_for(lock, std::chrono::milliseconds(100), [&] { return done > shown; });
        shown = done;
        // Released before the callback, so that a slow progress doesn't hold up workers that want
        // to count a file.
        lock.unlock();
        if (progress)
            progress(shown, total);
    }
    // The workers use the local variables of this function by reference, and may still be fetching
    // their last index when done reaches total. They must have ended before it returns.
    for (std::thread &t : pool)
        t.join();
    return out;
}

void MultiAccountSelection::clear()
{
    m_operations.clear();
    m_names.clear();
    m_reference.clear();
}

void MultiAccountSelection::start(const QString &referenceName, const OperationList &referenceOperations)
{
    clear();
    m_reference = referenceName;
    m_names.append(referenceName);
    m_operations.reserve(referenceOperations.count());
    for (int i = 0; i < referenceOperations.count(); ++i) {
        // Copied, not moved: the reference operations stay with the caller.
        const Operation *from = referenceOperations.at(i);
        auto op = std::make_unique<Operation>();
        // The Id keeps the position in referenceOperations, since the sort below may move the copy
        // elsewhere in m_operations.
        op->Id = i;
        op->Date = from->Date;
        op->DateValue = from->DateValue;
        op->Type = from->Type;
        op->Payee = from->Payee;
        op->Debit = from->Debit;
        op->Credit = from->Credit;
        op->Category = from->Category;
        op->Subcategory = from->Subcategory;
        op->Splits = from->Splits;
        op->Notes = from->Notes;
        m_operations.append(std::move(op));
    }
    sortOperationsByDate(m_operations);
}

void MultiAccountSelection::merge(std::vector<AccountFileRead> &reads)
{
    for (AccountFileRead &r : reads) {
        if (!r.ok)
            continue;
        // Appending before a sort that keeps the order within a day puts the operations already
        // merged ahead of the new ones of the same day.
        moveAll(r.operations, m_operations);
        m_names.append(r.name);
    }
    sortOperationsByDate(m_operations);
}

bool MultiAccountSelection::addAccount(const QString &name, const QString &fileName, QString *error)
{
    // A name already in the selection also returns false, but leaves `error` untouched.
    if (m_names.contains(name))
        return false;
    std::vector<AccountFileRead> reads(1);
    reads[0].name = name;
    reads[0].ok = readAccountOperations(fileName, reads[0].operations, error);
    if (!reads[0].ok)
        return false;
    merge(reads);
    return true;
}

QStringList MultiAccountSelection::addAccounts(const QList<QPair<QString, QString>> &files, QStringList *errors,
                                               const std::function<void(int, int)> &progress)
{
    QList<QPair<QString, QString>> wanted;
    // Starting from the current names covers both kinds of duplicate: with A selected, the files
    // A, B, B lead to one reading of B.
    QStringList seen = m_names;
    for (const auto &f : files) {
        if (seen.contains(f.first))
            continue;
        seen.append(f.first);
        wanted.append(f);
    }
    std::vector<AccountFileRead> reads = readAccountsOperations(wanted, progress);
    QStringList added;
    for (const AccountFileRead &r : reads) {
        if (r.ok)
            added.append(r.name);
        else if (errors)
            errors->append(r.error);
    }
    merge(reads);
    return added;
}

bool MultiAccountSelection::reloadAll(const QString &dataFolder, QString *error,
                                      const std::function<void(int, int)> &progress)
{
    m_operations.clear();
    QList<QPair<QString, QString>> files;
    for (const QString &name : std::as_const(m_names))
        files.append({name, QDir(dataFolder).filePath(name + QStringLiteral(".qzf"))});
    // merge() puts back the names of the files that were read, so an account whose file fails
    // drops out of the selection. The reference account is read from its file here as well, not
    // from memory.
    m_names.clear();
    std::vector<AccountFileRead> reads = readAccountsOperations(files, progress);
    QStringList failures;
    for (const AccountFileRead &r : reads)
        if (!r.ok)
            failures.append(r.error);
    merge(reads);
    // Also written on success, when it becomes empty.
    if (error)
        *error = failures.join(QStringLiteral("\n\n"));
    return failures.isEmpty();
}

bool MultiAccountSelection::removeAccount(const QString &name, const QString &dataFolder, QString *error,
                                          const std::function<void(int, int)> &progress)
{
    // The last account can't be removed. This refusal leaves `error` as it was, while a false from
    // reloadAll comes after the name is already gone.
    if (m_names.size() <= 1 || !m_names.contains(name))
        return false;
    m_names.removeAll(name);
    // Merging leaves no mark of the account an operation came from, so its operations can't be
    // picked out of the list and the others are read again.
    return reloadAll(dataFolder, error, progress);
}

bool MultiAccountSelection::keepReferenceOnly(const QString &dataFolder, QString *error,
                                              const std::function<void(int, int)> &progress)
{
    // The merged operations always belong to the accounts listed: the open
    // account alone, even after it was removed from the choice.
    m_names = QStringList{m_reference};
    return reloadAll(dataFolder, error, progress);
}

QString MultiAccountSelection::accountText() const
{
    // The selection window's list sorts its names as plain texts: so do we.
    QStringList sorted = m_names;
    // compare() goes by character code, so "Z" comes before "a". Only the copy is sorted; m_names
    // keeps the order in which the accounts were added.
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.compare(b) < 0; });
    return sorted.join(QStringLiteral(", "));
}
