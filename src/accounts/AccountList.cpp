/*
 * Builds the list of accounts in a data folder and serves it to item views. buildAccountList scans
 * the folder and reads a summary from each file, listAccountFiles wraps that scan and finds the
 * open account's row, and the caller passes the records to AccountListModel. The model holds its
 * own copy, so a change on disk appears only after a new scan and setRecords.
 */
#include "accounts/AccountList.h"

#include "storage/AccountFile.h"
#include "model/UserPrompts.h"

#include <QDir>
#include <QFileInfo>

QList<AccountRecord> buildAccountList(const QString &dataFolder, bool showBalances)
{
    QList<AccountRecord> list;
    // An empty path would make QDir list the current directory.
    if (dataFolder.isEmpty())
        return list;
    const QDir dir(dataFolder);
    // Name filters of QDir match without regard to case unless told otherwise.
    const QStringList names = dir.entryList({QStringLiteral("*.qzf")}, QDir::Files,
                                            QDir::Name | QDir::IgnoreCase);
    list.reserve(names.size());
    for (const QString &name : names) {
        AccountRecord r;
        r.Path = name;
        r.Name = QFileInfo(name).completeBaseName();
        QString balance, group;
        // entryList gives bare names, so the folder is joined again to open the file. The result
        // decides only about the balance; the group is taken either way.
        const bool shown = readAccountSummary(dir.filePath(name), balance, group);
        r.Group = group;
        if (shown && showBalances)
            r.Balance = balance;
        list.append(r);
    }
    return list;
}

// Matches by name only, with regard to case; the folder of the open file plays no part.
int indexOfOpenAccount(const QList<AccountRecord> &list, const QString &currentAccountFile)
{
    if (currentAccountFile.isEmpty())
        return -1;
    const QString name = QFileInfo(currentAccountFile).completeBaseName();
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).Name.text() == name)
            return i;
    return -1;
}

int AccountListModel::rowCount(const QModelIndex &parent) const
{
    // Rows exist only under the invisible root; a list model must report no children for a real
    // row.
    return parent.isValid() ? 0 : int(m_records.size());
}

QVariant AccountListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_records.size())
        return QVariant();
    const AccountRecord &r = m_records.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return r.Name.text();
    case PathRole: return r.Path;
    case GroupRole: return r.Group.text();
    case BalanceRole: return r.Balance.text();
    default: return QVariant();
    }
}

void AccountListModel::setRecords(const QList<AccountRecord> &records)
{
    // The swap must stay between these two calls, so that views drop their indexes into the old
    // records before reading the new ones.
    beginResetModel();
    m_records = records;
    endResetModel();
}

int AccountListModel::indexOfName(const QString &name) const
{
    for (int i = 0; i < m_records.size(); ++i)
        if (m_records.at(i).Name.text() == name)
            return i;
    return -1;
}

QStringList AccountListModel::names() const
{
    QStringList out;
    out.reserve(m_records.size());
    for (const AccountRecord &r : m_records)
        out.append(r.Name.text());
    return out;
}

QList<AccountRecord> listAccountFiles(UserPrompts &prompts, const QString &dataFolder, bool balanceVisible,
                                      const QString &openAccountFile, int *openIndex)
{
    // Held until the function returns, so it covers both the scan and the search.
    WaitCursor wait(prompts);
    QList<AccountRecord> list = buildAccountList(dataFolder, balanceVisible);
    // The index belongs to the list returned here and is stale once the folder is scanned again.
    if (openIndex)
        *openIndex = indexOfOpenAccount(list, openAccountFile);
    return list;
}
