#pragma once

#include "accounts/AccountFiles.h"
#include "accounts/AccountParameters.h"
#include "ui/accounts/GroupCombo.h"
#include "ui/accounts/OwnerBankEdits.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class AlignedEdit;
class ListBox;
class SpinEdit;
struct Workspace;
class UserPrompts;

// "Parámetros": the account record on nine pages chosen from the list on the
// left (limits, owner, bank, file, due schedules, counter-value, other
// switches with the currency and the group, password, alerts). The group
// list is the group file of the data folder, written back when the dialog
// closes (OK or cancel). OK keeps the dialog open while a check fails.
class AccountParametersDialog : public QDialog, public OwnerBankEdits
{
    Q_OBJECT
public:
    // `fileName`: the open account's full path; `recordCount`: the register's rows.
    AccountParametersDialog(const AccountParameterFields &fields, const QString &fileName, int recordCount,
                            const Workspace &workspace, QWidget *parent = nullptr);

    // The fields as they stand (after OK: as checked).
    AccountParameterFields fields() const;

    QStringList groupNames() const;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int result) override;

private:
    void okClicked();
    void restoreScheduleDefaults();
    void useSystemCurrency();
    void counterValueToggled();
    void budgetAlertToggled();
    void bankSiteClicked();
    QWidget *page(const QString &title, QLayout *content);
    void showPageOf(QWidget *field);
    void fillFilePage();

    QString m_fileName;
    int m_recordCount = 0;
    QString m_dataPath;
    UserPrompts &m_prompts;
    QString m_systemCurrency;
    GroupFile m_groupFile;
    bool m_shown = false;
    bool m_closed = false;

    ListBox *m_pageList = nullptr;
    QStackedWidget *m_pages = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_helpButton = nullptr;
    QPushButton *m_cancelButton = nullptr;

    QLineEdit *m_creationDateEdit = nullptr;
    QLineEdit *m_openingBalanceEdit = nullptr;
    AlignedEdit *m_overdraftEdit = nullptr;
    AlignedEdit *m_maxAmountEdit = nullptr;

    QLineEdit *m_fileNameEdit = nullptr;
    QLabel *m_modifiedLabel = nullptr, *m_recordCountLabel = nullptr, *m_fileSizeLabel = nullptr;

    SpinEdit *m_scheduleDaysSpin = nullptr;
    QCheckBox *m_scheduleInsertCheck = nullptr;
    QCheckBox *m_scheduleMonthStartCheck = nullptr;
    QPushButton *m_scheduleDefaultsButton = nullptr;

    QCheckBox *m_counterValueCheck = nullptr;
    QComboBox *m_operationCombo = nullptr;
    QLineEdit *m_rateEdit = nullptr;
    QComboBox *m_counterCurrencyCombo = nullptr;

    QCheckBox *m_balanceAllowedCheck = nullptr;
    QCheckBox *m_encryptCheck = nullptr;
    QLineEdit *m_currencyEdit = nullptr;
    QPushButton *m_defaultCurrencyButton = nullptr;
    GroupCombo *m_groupCombo = nullptr;

    QLineEdit *m_passwordEdit = nullptr;
    QLineEdit *m_passwordConfirmEdit = nullptr;

    QCheckBox *m_overdraftAlertCheck = nullptr;
    QCheckBox *m_maxAmountAlertCheck = nullptr;
    QCheckBox *m_scheduleAlertCheck = nullptr;
    QCheckBox *m_budgetAlertCheck = nullptr;
    QRadioButton *m_budgetDetailRadio = nullptr;
    QRadioButton *m_budgetTotalRadio = nullptr;
};
