#pragma once

// The two windows over several account files: the choice of accounts whose
// operations the charts, reports and budget show merged, and the balances
// of every account by group.

#include "reports/AccountBalances.h"
#include "reports/MultiAccount.h"

#include <QDialog>
#include <functional>

class AccountSession;
class QListWidget;
class QPushButton;
class QTreeWidget;
struct Workspace;

// "Seleccionar varias cuentas": non-modal; while it is open the merged
// operations stand in for the open account's.
class MultiAccountWindow : public QDialog
{
    Q_OBJECT
public:
    // `budgetShown` tells whether the budget page is the page shown (the
    // open account can't be removed there).
    MultiAccountWindow(AccountSession &session, const Workspace &workspace, std::function<bool()> budgetShown,
                       QWidget *parent = nullptr);

    const MultiAccountSelection &selection() const { return m_selection; }

    bool addAccount(const QString &name);
    void addAll();
    // Adds the accounts named (read at once); returns how many were added.
    int addAccounts(const QStringList &names);
    void removeSelected();
    void keepReferenceOnly();

signals:
    // The merged operations changed: the page shown redraws.
    void selectionChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    class Reading;
    void refreshLists();
    void updateButtons();
    void reportError(const QString &error);

    AccountSession &m_session;
    const Workspace &m_workspace;
    std::function<bool()> m_budgetShown;
    MultiAccountSelection m_selection;
    bool m_soundPlayed = false;
    QListWidget *m_availableList = nullptr;  // the accounts not chosen
    QListWidget *m_chosenList = nullptr;     // the accounts chosen
    QPushButton *m_addButton = nullptr;
    QPushButton *m_addAllButton = nullptr;
    QPushButton *m_removeButton = nullptr;
    QPushButton *m_removeAllButton = nullptr;
};

// "Saldo multi cuentas": modal; reads the account files each time it is shown.
class BalanceWindow : public QDialog
{
    Q_OBJECT
public:
    BalanceWindow(const Workspace &workspace, const OpenAccountBalance &open, QWidget *parent = nullptr);

    // Reads the files and fills the list (with progress on many files).
    void build();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showHelp();

    const Workspace &m_workspace;
    OpenAccountBalance m_open;
    bool m_built = false;
    QTreeWidget *m_balanceTree = nullptr;  // one row per account with its balance
    QPushButton *m_okButton = nullptr;
    QPushButton *m_helpButton = nullptr;
};
