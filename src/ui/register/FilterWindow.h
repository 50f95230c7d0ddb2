#pragma once

#include "FilterCriteria.h"
#include "ToolWindows.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TKXDateEdit;
class TSC_Label;

// "Filtrar los registros": the criteria of the register's filter. Every
// change of a control is passed on at once to the register's filter
// (SetRegisterFilterCriteria); the register shows it at its next refill,
// which "Aplicar el filtro" runs. Closing the window keeps the criteria in
// force.
class TFormFilter : public TToolDialog
{
    Q_OBJECT
public:
    explicit TFormFilter(QWidget *parent = nullptr);

    // Period
    QComboBox *ComboMois = nullptr;
    QComboBox *ComboAnnee = nullptr;
    TSC_Label *SC_LabelMois = nullptr;
    TSC_Label *SC_LabelAnnee = nullptr;
    TSC_Label *SC_LabelTous = nullptr;
    QCheckBox *CheckDate_Filter = nullptr;
    TKXDateEdit *EditDate_D = nullptr;
    TKXDateEdit *EditDate_F = nullptr;
    QToolButton *SpeedB_D = nullptr;
    QToolButton *SpeedB_F = nullptr;
    // Pointing
    QComboBox *ComboPointage = nullptr;
    QCheckBox *CheckDateRapp = nullptr;
    TKXDateEdit *EditDate_R = nullptr;
    QToolButton *SpeedB_R = nullptr;
    // Data
    QComboBox *ComboType = nullptr;
    QComboBox *ComboTier = nullptr;
    QComboBox *ComboCat = nullptr;
    QComboBox *ComboScat = nullptr;
    QLineEdit *EditNotes = nullptr;
    QCheckBox *CheckType = nullptr;
    QCheckBox *CheckTiers = nullptr;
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
    TFilterCriteria Criteria() const;
    void SetCriteria(const TFilterCriteria &criteria);

    // Selects the item of a combo whose text is `name` exactly; no selection
    // (and an empty text) when the list does not hold it.
    static void SelectItem(QComboBox *combo, const QString &name);

public slots:
    void ButtonFilterClick();
    void ButtonNoFilterClick();
    void SC_LabelMoisClick();
    void SC_LabelAnneeClick();
    void SC_LabelTousClick();
    void ComboPeriodeChange();
    void CheckDate_FilterClick();
    void CheckDateRappClick();
    void SpeedB_DClick();
    void SpeedB_FClick();
    void SpeedB_RClick();
    void CheckTypeClick();
    void CheckTiersClick();
    void CheckCatClick();
    void CheckSCatClick();
    void CheckNoteClick();
    void ComboScatEnter();

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyEnabledStates();
    void emptyWhileChecked(QCheckBox *box, QWidget *field);
    void refillLists();
    void syncCriteria();
    void selectCurrentYear();
    bool m_loading = false;
};

// The one filter window, created on first use.
TFormFilter *GetFormFilter();

// "Ver las operaciones" of the payees, categories, types and budget pages,
// once they have made their own checks: the account page is shown, the filter
// cleared ("Cancelar el filtro"), the window shown with the given names put
// into its combos (each by exact name; an empty name is left alone) and the
// filter applied.
void FilterRegisterOn(const QString &type, const QString &tiers, const QString &cat, const QString &scat);
