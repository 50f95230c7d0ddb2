#pragma once
// "Añadir un vencimiento" / "Modificar un vencimiento": one scheduled
// operation. The caller presets the fields, runs the dialog and, after OK,
// reads acceptedStart(), acceptedEnd() and acceptedAmount() and the other
// fields (fields()). The state of "Actualizar la cuenta al cerrar" is kept in
// the machine-wide setting "ActualizarCuenta" whatever button closes the dialog.

#include "ui/widgets/DatedLineDialog.h"
#include "schedules/ScheduleRules.h"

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
class AccountSession;
class Settings;

class ScheduleDialog : public DatedLineDialog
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

    // Results of the OK button: the dates as checked and the amount as stored.
    QString acceptedStart() const { return m_acceptedStart; }
    QString acceptedEnd() const { return m_acceptedEnd; }
    QString acceptedAmount() const { return m_acceptedAmount; }

    // Presets every field; the type and the period are chosen by their exact
    // name (none when absent) without the type's change event, the linked
    // account only when it is in the list.
    void setFields(const ScheduleFields &fields);
    // The fields as they stand.
    ScheduleFields fields() const;
    // Chooses a type by name (none when absent) and applies its direction.
    void selectType(const QString &typeName);
    // Sets the direction: 0 expense, 1 income.
    void setDirection(int direction);
    // Whether "Actualizar la cuenta al cerrar" is ticked.
    bool updatesAccount() const;
    // What leaving the payee does: the payee is trimmed, a new one joins the
    // payees, and the empty fields are filled from a payee set to fill them.
    void leavePayee();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void formCreate();
    void buildControls();
    // What leaving the focused field does, run before the OK button's checks.
    void leaveFocusedField();
    QWidget *controlOf(ScheduleField field) const;
    void okClicked();
    // A type chosen sets its direction.
    void typeChosen();
    // "Una vez" leaves no end date.
    void periodChosen();
    // A linked account is kept only when its file can be written.
    void linkedAccountChosen();

    const AccountSession &m_session;
    const Account &m_account;
    QString m_dataPath;
    Settings *m_settings = nullptr;
    const CategoryTree *m_categoryTree = nullptr;
    const AccountListModel *m_accounts = nullptr;
    QString m_acceptedStart;
    QString m_acceptedEnd;
    QString m_acceptedAmount;

    AlignedDateEdit *m_startEdit = nullptr;
    QToolButton *m_startPickButton = nullptr;
    AlignedDateEdit *m_endEdit = nullptr;
    QToolButton *m_endPickButton = nullptr;
    QComboBox *m_periodCombo = nullptr;
    QComboBox *m_typeCombo = nullptr;
    QComboBox *m_payeeCombo = nullptr;
    QComboBox *m_categoryCombo = nullptr;
    QComboBox *m_subcategoryCombo = nullptr;
    AlignedEdit *m_noteEdit = nullptr;
    QComboBox *m_linkedAccountCombo = nullptr;
    AlignedEdit *m_amountEdit = nullptr;
    QToolButton *m_calculatorButton = nullptr;
    QComboBox *m_directionCombo = nullptr;
    QCheckBox *m_insertUntilEndCheck = nullptr;
    QCheckBox *m_updateAccountCheck = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
