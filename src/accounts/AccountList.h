#pragma once

#include "model/FieldTypes.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

class UserPrompts;

// One entry of a list of account files.
struct AccountRecord
{
    QString Path;               // the file name as listed, without folder
    ShortText<60> Name;         // the file name without its extension
    ShortText<40> Group;        // the file's GROUP
    ShortText<20> Balance;      // the file's SOLDE, or empty
};

// The account files ("*.qzf", any letter case) of a folder, sorted by name
// without regard to case. Group and balance come from each file's INFOSDATA;
// the balance only when the file shows it (OKSOLDE) and `showBalances` (the
// "Ok_Solde" option) is on. A file that cannot be read gets an empty group
// and balance. Folders and hidden files are not listed.
QList<AccountRecord> buildAccountList(const QString &dataFolder, bool showBalances);

// The row of the open account (the file name of `currentAccountFile` without
// extension) in a list, -1 when none is open or it is not listed.
int indexOfOpenAccount(const QList<AccountRecord> &list, const QString &currentAccountFile);

// The account files of the data folder (buildAccountList, under the wait
// cursor); *openIndex (when given) receives the row of the open account's file
// `openAccountFile`, -1 when none. The window that shows the list fills its
// combo from the result.
QList<AccountRecord> listAccountFiles(UserPrompts &prompts, const QString &dataFolder, bool balanceVisible,
                                      const QString &openAccountFile, int *openIndex = nullptr);

// The account combo of the main window: one row per account, showing its name.
class AccountListModel : public QAbstractListModel
{
public:
    enum Role { PathRole = Qt::UserRole + 1, GroupRole, BalanceRole };

    explicit AccountListModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    void setRecords(const QList<AccountRecord> &records); // one model reset
    const QList<AccountRecord> &records() const { return m_records; }
    // The row whose name is `name`, -1 when none.
    int indexOfName(const QString &name) const;
    QStringList names() const;

private:
    QList<AccountRecord> m_records;
};
