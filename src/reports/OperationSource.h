#pragma once

// Where the reports, the charts and the budget take their operations from:
// the open account, or the merged operations of several accounts.

#include "model/Account.h"

#include <QFileInfo>
#include <QString>

class OperationSource
{
public:
    virtual ~OperationSource() = default;
    // The operations, in the order they are to be walked.
    virtual const OperationList &operations() const = 0;
    // What the report header and the chart title name: the account (or accounts).
    virtual QString accountText() const = 0;
    // How many accounts the operations come from.
    virtual int accountCount() const { return 1; }
};

// The open account: its operations and its file name without folder and extension.
class SingleAccountSource : public OperationSource
{
public:
    SingleAccountSource(const Account &account, const QString &fileName) : m_account(account), m_fileName(fileName) {}
    const OperationList &operations() const override { return m_account.Operations; }
    QString accountText() const override { return QFileInfo(m_fileName).completeBaseName(); }

private:
    const Account &m_account;
    QString m_fileName;
};
