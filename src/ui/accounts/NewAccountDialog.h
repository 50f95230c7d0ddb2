#pragma once

#include "accounts/AccountFiles.h"
#include "ui/accounts/GroupCombo.h"
#include "ui/accounts/OwnerBankEdits.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class DateEdit;
class ListBox;
class AlignedEdit;
struct Workspace;
class UserPrompts;

// "Crear una nueva cuenta": the name and folder of a new account, its creation
// date, opening balance, currency, group, limits, and the owner's and the
// bank's details, on three pages chosen from the list on the left. The group
// list is the group file of the data folder, read when the dialog is shown
// and written back whole when it closes (OK or cancel).
class NewAccountDialog : public QDialog, public OwnerBankEdits
{
    Q_OBJECT
public:
    // From `workspace`: the data folder (the default folder and the group
    // file's folder), the default currency symbol and the colours.
    explicit NewAccountDialog(const Workspace &workspace, QWidget *parent = nullptr);

    // Every field, for building the account (after OK: the file's full path,
    // the creation date and the opening balance as checked).
    NewAccountFields fields() const;
    // The group list as it stands, and the file it came from.
    QStringList groupNames() const;
    const GroupFile &groupFile() const { return m_groupFile; }

protected:
    void showEvent(QShowEvent *e) override;
    void done(int result) override;

private:
    void okClicked();
    void syncPageToList();
    void syncListToPage();
    void changeFolder();
    void useSystemCurrency();
    void showHelp();
    void bankSiteClicked();
    void formShow();
    void formClose();
    QWidget *buildGeneralPage();
    QWidget *buildPersonalPage();
    QWidget *buildBankPage();
    // Shows the page that holds a field.
    void showPageOf(QWidget *field);
    // What leaving the focused field does, run before the OK button's checks.
    void leaveFocusedField();

    QString m_dataPath;
    UserPrompts &m_prompts;
    QString m_systemCurrency;
    GroupFile m_groupFile;
    bool m_shown = false;
    bool m_closed = false;

    // Results of the OK button.
    QString m_filePath;
    QString m_creationDate;
    QString m_openingBalance;

    // The list on the left and its pages.
    ListBox *m_pageList = nullptr;
    QStackedWidget *m_pages = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_helpButton = nullptr;
    QPushButton *m_cancelButton = nullptr;

    // "General"
    AlignedEdit *m_nameEdit = nullptr;
    QLineEdit *m_folderEdit = nullptr;
    QPushButton *m_changeFolderButton = nullptr;
    DateEdit *m_creationDateEdit = nullptr;
    QToolButton *m_datePickerButton = nullptr;
    AlignedEdit *m_openingBalanceEdit = nullptr;
    QToolButton *m_balanceCalculatorButton = nullptr;
    QComboBox *m_currencyCombo = nullptr;
    QPushButton *m_defaultCurrencyButton = nullptr;
    GroupCombo *m_groupCombo = nullptr;
    AlignedEdit *m_overdraftEdit = nullptr;
    QToolButton *m_overdraftCalculatorButton = nullptr;
    AlignedEdit *m_maxAmountEdit = nullptr;
    QToolButton *m_maxAmountCalculatorButton = nullptr;
};
