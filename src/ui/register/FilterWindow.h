#pragma once

// The filter window of the register ("Filtrar los registros").

#include "register/FilterCriteria.h"
#include "ui/widgets/ToolWindows.h"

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

    // The criteria the controls hold, and the reverse.
    FilterCriteria criteria() const;
    void setCriteria(const FilterCriteria &criteria);

    // "Aplicar el filtro": refills the register with the criteria (after the
    // check of a period typed with "Otro periodo").
    void applyFilter();
    // "Cancelar el filtro": empties the criteria and refills the register.
    void clearFilter();

    // "Otro periodo" checked, from `start` to `end`.
    void setOtherPeriod(const QString &start, const QString &end);
    // Each selects the item of its list whose text is `name` exactly; no
    // selection (and an empty text) when the list does not hold it.
    void selectType(const QString &name);
    void selectPayee(const QString &name);
    void selectCategory(const QString &name);
    // The subcategories of the category typed are listed first.
    void selectSubcategory(const QString &name);

protected:
    void formShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // The register was refilled with the criteria and its last row selected.
    void filterApplied();

private:
    void showCurrentMonth();
    void showCurrentYear();
    void showAllDates();
    void periodChosen();
    void otherPeriodToggled();
    void reconciliationDateToggled();
    void pickStartDate();
    void pickEndDate();
    void pickReconciliationDate();
    // A field whose "Vacío" box is checked is emptied and disabled.
    void updateTypeField();
    void updatePayeeField();
    void updateCategoryField();
    void updateSubcategoryField();
    void updateNoteField();
    // Lists the subcategories of the category typed.
    void fillSubcategories();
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

    // Period
    QComboBox *m_monthCombo = nullptr;
    QComboBox *m_yearCombo = nullptr;
    LinkLabel *m_currentMonthLink = nullptr;
    LinkLabel *m_currentYearLink = nullptr;
    LinkLabel *m_allDatesLink = nullptr;
    QCheckBox *m_otherPeriodCheck = nullptr;
    DateEdit *m_startDateEdit = nullptr;
    DateEdit *m_endDateEdit = nullptr;
    QToolButton *m_startDateButton = nullptr;
    QToolButton *m_endDateButton = nullptr;
    // Pointing
    QComboBox *m_markCombo = nullptr;
    QCheckBox *m_reconciliationDateCheck = nullptr;
    DateEdit *m_reconciliationDateEdit = nullptr;
    QToolButton *m_reconciliationDateButton = nullptr;
    // Data, and the "Vacío" boxes
    QComboBox *m_typeCombo = nullptr;
    QComboBox *m_payeeCombo = nullptr;
    QComboBox *m_categoryCombo = nullptr;
    QComboBox *m_subcategoryCombo = nullptr;
    QLineEdit *m_noteEdit = nullptr;
    QCheckBox *m_emptyTypeCheck = nullptr;
    QCheckBox *m_emptyPayeeCheck = nullptr;
    QCheckBox *m_emptyCategoryCheck = nullptr;
    QCheckBox *m_emptySubcategoryCheck = nullptr;
    QCheckBox *m_emptyNoteCheck = nullptr;
    QCheckBox *m_exactCheck = nullptr;
    // Buttons
    QPushButton *m_applyButton = nullptr;
    QPushButton *m_clearButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QPushButton *m_helpButton = nullptr;
};

