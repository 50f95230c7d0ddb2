#pragma once

#include "ScheduleRules.h"
#include "EntryCombos.h"

#include <QDialog>

class AccountListModel;
class CategoryTree;
struct Workspace;

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class AlignedDateEdit;
class AlignedEdit;
class Account;

// "Añadir un vencimiento" / "Modificar un vencimiento": one scheduled
// operation. The caller presets the fields, runs the dialog and, after OK,
// reads DebutText, FinText and RememberedAmount and the other fields (Fields()).
// The state of "Actualizar la cuenta al cerrar" is kept in the machine-wide
// setting "ActualizarCuenta" whatever button closes the dialog.
class AccountSession;
class Settings;
struct Workspace;

class ScheduleDialog : public QDialog
{
    Q_OBJECT
public:
    // `session`: the open account, whose types tell the direction and which
    // takes the payees typed; `workspace`: the data folder, where the linked
    // accounts are looked for, the settings, where the state of "Actualizar la
    // cuenta al cerrar" is kept (none: not kept), the category tree and the
    // option that completes the lists.
    ScheduleDialog(AccountSession &session, const Workspace &workspace, QWidget *parent = nullptr);
    ~ScheduleDialog() override;

    // Results of the OK button.
    QString DebutText;
    QString FinText;
    QString RememberedAmount;

    // Presets every field; the type and the period are chosen by their exact
    // name (none when absent) without the type's change event, the linked
    // account only when it is in the list.
    void setFields(const ScheduleFields &fields);
    // The fields as they stand.
    ScheduleFields Fields() const;
    // Chooses a type by name (none when absent) and applies its direction.
    void SelectType(const QString &typeName);

    AlignedDateEdit *EditDebut = nullptr;
    QToolButton *Speed_D1 = nullptr;
    AlignedDateEdit *EditFin = nullptr;
    QToolButton *Speed_D2 = nullptr;
    QComboBox *ComboPeriode = nullptr;
    QComboBox *ComboType = nullptr;
    QComboBox *ComboTier = nullptr;
    QComboBox *ComboCat = nullptr;
    QComboBox *ComboScat = nullptr;
    AlignedEdit *EditNote = nullptr;
    QComboBox *ComboLinkedAccount = nullptr;
    AlignedEdit *EditAmount = nullptr;
    QToolButton *SpeedB_Calc = nullptr;
    QComboBox *ComboDebCred = nullptr;
    QCheckBox *CheckPrev = nullptr;
    QCheckBox *CheckActualise = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;

public slots:
    void buttonOkClick();
    void comboTypeChange();
    void comboPeriodeClick();
    void linkedAccountClicked();
    void comboTierExit();
    void comboCatClick();
    void comboCatExit();
    void comboScatEnter();
    void comboScatExit();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void formCreate();
    void formShow();
    void buildControls();
    // What leaving the focused field does, run before the OK button's checks.
    void leaveFocusedField();
    QWidget *controlOf(ScheduleField field) const;

    const AccountSession &m_session;
    const Account &m_account;
    QString m_dataPath;
    Settings *m_settings = nullptr;
    const CategoryTree *m_categories = nullptr;
    const AccountListModel *m_accounts = nullptr;
    EntryCombos m_entryCombos;
    bool m_shown = false;
    bool m_closing = false;
    QString m_category; // the category the subcategory belongs to
};
