#pragma once

#include "importing/Aeb43Reader.h"

#include <QDialog>

class AccountSession;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;
class Aeb43RowsModel;
struct Workspace;

// "Importar archivo AEB 43": the accounts of an AEB 43 file, the movements of
// the chosen one with its header data and final balance, and the concept
// text that holds the payee. "&Importar" appends the movements and closes
// the dialog (see importIntoAccount).
class Aeb43ImportDialog : public QDialog
{
    Q_OBJECT

public:
    Aeb43ImportDialog(AccountSession &session, const Workspace &workspace, QWidget *parent = nullptr);
    ~Aeb43ImportDialog() override;

    // Loads a file; one that cannot be read or holds no account is said in the dialog.
    void loadFile(const QString &path);

    // The movements shown (for the caller and the tests).
    const Aeb43Statement &statement() const { return m_statement; }
    QComboBox *accountList() const { return m_accounts; }
    QSpinBox *payeeConcept() const { return m_payee; }
    QPushButton *importButton() const { return m_import; }
    QLabel *messageLabel() const { return m_message; }

    // "&Importar": appends the movements shown, after asking about those
    // that seem to be in the account already; the number appended. The
    // dialog closes with OK unless that question was cancelled.
    int importIntoAccount();
    int lastAdded() const { return m_added; }
    int lastAlreadyPresent() const { return m_present; }
    bool lastCancelled() const { return m_cancelled; }

private:
    void chooseFile();
    void clearDisplay();
    void parseAccount();
    void payeeConceptChanged();

    AccountSession &m_session;
    const Workspace &m_workspace;
    Aeb43Lines m_lines;
    QList<Aeb43Account> m_accountList;
    Aeb43Statement m_statement;
    int m_added = 0;
    int m_present = 0;
    bool m_cancelled = false;

    QComboBox *m_accounts = nullptr;
    QLabel *m_bank = nullptr, *m_office = nullptr, *m_number = nullptr, *m_first = nullptr, *m_last = nullptr,
           *m_holder = nullptr, *m_balance = nullptr, *m_count = nullptr, *m_message = nullptr, *m_file = nullptr;
    QSpinBox *m_payee = nullptr;
    QTableView *m_grid = nullptr;
    Aeb43RowsModel *m_model = nullptr;
    QPushButton *m_import = nullptr;
};
