#pragma once

#include "AccountFiles.h"
#include "AccountParameters.h"
#include "GroupCombo.h"
#include "OwnerBankEdits.h"

#include <QDialog>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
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

    ListBox *ListOptionP = nullptr;
    QStackedWidget *Pages = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonHelp = nullptr;
    QPushButton *ButtonCancel = nullptr;

    QLineEdit *EditDateCreation = nullptr;
    QLineEdit *openingBalanceEdit = nullptr;
    AlignedEdit *EditAllowedOverdraft = nullptr;
    AlignedEdit *EditMaxAmount = nullptr;

    QLineEdit *EditActuel = nullptr;
    QLabel *Label_Age = nullptr, *LabelNbr_Enr = nullptr, *LabelTaille_F = nullptr;

    SpinEdit *SpinDayMin = nullptr;
    QCheckBox *checkScheduleInsert = nullptr;
    QCheckBox *checkScheduleDetails = nullptr;
    QPushButton *scheduleDefaultsButton = nullptr;

    QCheckBox *CheckContreValeur = nullptr;
    QComboBox *ComboOperande = nullptr;
    QLineEdit *EditConvertTaux = nullptr;
    QComboBox *ComboMoney = nullptr;

    QCheckBox *checkShowBalance = nullptr;
    QCheckBox *CheckCrypt = nullptr;
    QLineEdit *EditMoney = nullptr;
    QPushButton *ButtonDefMoney = nullptr;
    GroupCombo *ComboGroup = nullptr;
    QMenu *PopupGroup = nullptr;
    QAction *DeleteGroup = nullptr;

    QLineEdit *EditPassword = nullptr;
    QLineEdit *EditPasswordConfirm = nullptr;

    QCheckBox *CheckOverdraftAlert = nullptr;
    QCheckBox *CheckMaxAmountAlert = nullptr;
    QCheckBox *checkScheduleAlert = nullptr;
    QCheckBox *CBAlerteBudget = nullptr;
    QRadioButton *RBAlerteBudgetDetail = nullptr;
    QRadioButton *RBAlerteBudgetTotal = nullptr;

    QStringList groupNames() const;

public slots:
    void buttonOkClick();
    void scheduleDefaultsClick();
    void buttonDefMoneyClick();
    void checkContreValeurClick();
    void cbAlerteBudgetClick();
    void sbSiteWebBClick();
    void dellGroupe1Click();

protected:
    void showEvent(QShowEvent *e) override;
    void done(int result) override;

private:
    QWidget *page(const QString &title, QLayout *content);
    void showPageOf(QWidget *field);
    void comboGroupExit();
    void fillFilePage();

    QString m_fileName;
    int m_recordCount = 0;
    QString m_dataPath;
    UserPrompts &m_prompts;
    QString m_systemCurrency;
    GroupFile m_groupFile;
    bool m_shown = false;
    bool m_closed = false;
};
