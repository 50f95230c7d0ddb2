#pragma once

// The filter window of the register ("Filtrar los registros").

#include "FilterCriteria.h"
#include "ToolWindows.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class DateEdit;
class LinkLabel;
class AccountSession;
class RegisterNavigator;
struct Workspace;

// "Filtrar los registros": the criteria of the register's filter. Every
// change of a control is passed on at once to the register's filter
// (RegisterNavigator::registerFilter()); the register shows it at its next refill,
// which "Aplicar el filtro" runs. Closing the window keeps the criteria in
// force.
class FilterWindow : public ToolDialog
{
    Q_OBJECT
public:
    FilterWindow(AccountSession &session, const Workspace &workspace, RegisterNavigator &navigator, QWidget *parent = nullptr);

    // Period
    QComboBox *ComboMonth = nullptr;
    QComboBox *ComboYear = nullptr;
    LinkLabel *SC_LabelMonth = nullptr;
    LinkLabel *SC_LabelYear = nullptr;
    LinkLabel *SC_LabelTous = nullptr;
    QCheckBox *CheckDate_Filter = nullptr;
    DateEdit *EditDate_D = nullptr;
    DateEdit *EditDate_F = nullptr;
    QToolButton *SpeedB_D = nullptr;
    QToolButton *SpeedB_F = nullptr;
    // Pointing
    QComboBox *ComboPointage = nullptr;
    QCheckBox *CheckReconciliationDate = nullptr;
    DateEdit *EditDate_R = nullptr;
    QToolButton *SpeedB_R = nullptr;
    // Data
    QComboBox *ComboType = nullptr;
    QComboBox *ComboTier = nullptr;
    QComboBox *ComboCat = nullptr;
    QComboBox *ComboScat = nullptr;
    QLineEdit *EditNotes = nullptr;
    QCheckBox *CheckType = nullptr;
    QCheckBox *CheckPayee = nullptr;
    QCheckBox *CheckCat = nullptr;
    QCheckBox *CheckSCat = nullptr;
    QCheckBox *CheckNote = nullptr;
    QCheckBox *CheckOcc = nullptr;
    // Buttons
    QPushButton *ButtonFilter = nullptr;
    QPushButton *ButtonNoFilter = nullptr;
    QPushButton *ButtonClose = nullptr;
    QPushButton *ButtonHelp = nullptr;

    // The criteria the controls hold, and the reverse.
    FilterCriteria Criteria() const;
    void setCriteria(const FilterCriteria &criteria);

    // Selects the item of a combo whose text is `name` exactly; no selection
    // (and an empty text) when the list does not hold it.
    static void selectItem(QComboBox *combo, const QString &name);

public slots:
    void buttonFilterClick();
    void buttonNoFilterClick();
    void sC_LabelMonthClick();
    void sC_LabelYearClick();
    void sC_LabelTousClick();
    void comboPeriodeChange();
    void checkDate_FilterClick();
    void toggleReconciliationDate();
    void speedB_DClick();
    void speedB_FClick();
    void speedB_RClick();
    void checkTypeClick();
    void togglePayeeEmpty();
    void checkCatClick();
    void checkSCatClick();
    void checkNoteClick();
    void comboScatEnter();

protected:
    void formShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // The register was refilled with the criteria and its last row selected.
    void filterApplied();

private:
    // Refills the register with the criteria when an account is open.
    void refreshRegisterFiltered();
    void applyEnabledStates();
    void emptyWhileChecked(QCheckBox *box, QWidget *field);
    void refillLists();
    void syncCriteria();
    void selectCurrentYear();
    bool m_loading = false;
    AccountSession &m_session;
    const Workspace &m_workspace;
    RegisterNavigator &m_navigator;
};

