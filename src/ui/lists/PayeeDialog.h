#pragma once

#include "PayeeRules.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class TCategoryTree;
class TLsAlignEdit;

// "Terceros": edits one payee, its personal and bank details on the first
// tab and, on the second, the operation it remembers for new operations
// (category, subcategory, note and amount). The caller gives the title and
// presets the fields; on OK it reads them (Fields()) and TiersMontantText.
class TFormModifTier : public QDialog
{
    Q_OBJECT
public:
    explicit TFormModifTier(QWidget *parent = nullptr);
    ~TFormModifTier() override;

    void SetFields(const TTiersFields &f);
    TTiersFields Fields() const;

    // The remembered amount "%.2f", set by OK when the remember box is checked
    // and the amount field holds an amount; empty otherwise.
    QString TiersMontantText;

    // The category tree the combos list and complete (the main window's by default).
    TCategoryTree *Categories = nullptr;
    // New categories and subcategories typed in the combos join the tree (the
    // "Ok_CompletList" option; on by default, the main window's when there is one).
    bool CompleteLists = true;

    QTabWidget *PageControl = nullptr;
    // "Personal"
    TLsAlignEdit *EditNom = nullptr;
    TLsAlignEdit *EditTele = nullptr;
    TLsAlignEdit *edtDir = nullptr;
    TLsAlignEdit *edtPob = nullptr;
    TLsAlignEdit *EditComment = nullptr;
    TLsAlignEdit *edtBanco = nullptr;
    TLsAlignEdit *edtCodBanco = nullptr;
    TLsAlignEdit *edtOficina = nullptr;
    TLsAlignEdit *edtDC = nullptr;
    TLsAlignEdit *edtCuenta = nullptr;
    QLabel *LabelCCC = nullptr; // the hint on the account number's control digits
    // "Operación"
    QCheckBox *CheckVentile = nullptr;
    QComboBox *ComboCat = nullptr;
    QComboBox *ComboScat = nullptr;
    TLsAlignEdit *EditNote = nullptr;
    TLsAlignEdit *EditMontant = nullptr;
    QToolButton *SpeedB_Calc = nullptr;
    QPushButton *ButtonValider = nullptr;
    QPushButton *ButtonCancel = nullptr;

    // ---- Handlers ----------------------------------------------------------------------
    void CheckVentileClick();
    void ComboCatClick();
    void ComboCatExit();
    void ComboScatEnter();
    void ComboScatExit();
    void EditMontantExit();
    void ButtonValiderClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildPersonalPage();
    QWidget *buildOperationPage();
    void updateBankHint();
    void fillCategoryCombo();
    bool m_shownOnce = false;
    QMetaObject::Connection m_focusWatch;
};

// The payee dialog as the operation editor opens it, "Memorizar esta
// operación": the name read-only, the remember box checked, every field
// preset from `payee` (whose Cat, SCat, Note and Montant hold the operation
// being entered). On OK `payee` takes the dialog's values as a change of the
// payee would store them (the remembered category kept when the split
// marker is chosen) and true is returned; the caller stores what it needs.
bool MemorizeTiersOperation(QWidget *parent, TKXTiers &payee);
