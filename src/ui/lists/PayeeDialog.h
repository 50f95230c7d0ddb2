#pragma once

#include "PayeeRules.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class CategoryTree;
class AlignedEdit;
class UserPrompts;

// "Terceros": edits one payee, its personal and bank details on the first
// tab and, on the second, the operation it remembers for new operations
// (category, subcategory, note and amount). The caller gives the title and
// presets the fields; on OK it reads them (Fields()) and PayeeAmountText.
class PayeeDialog : public QDialog
{
    Q_OBJECT
public:
    // `prompts` carry the dialog's messages; `categories`: the tree the combos
    // list and complete; `completeLists`: the "Ok_CompletList" option.
    PayeeDialog(UserPrompts &prompts, CategoryTree *categories, bool completeLists, QWidget *parent = nullptr);
    ~PayeeDialog() override;

    void setFields(const PayeeFields &f);
    PayeeFields Fields() const;

    // The remembered amount "%.2f", set by OK when the remember box is checked
    // and the amount field holds an amount; empty otherwise.
    QString PayeeAmountText;

    // The category tree the combos list and complete.
    CategoryTree *Categories = nullptr;
    // New categories and subcategories typed in the combos join the tree.
    bool CompleteLists = true;

    QTabWidget *PageControl = nullptr;
    // "Personal"
    AlignedEdit *EditNom = nullptr;
    AlignedEdit *EditTele = nullptr;
    AlignedEdit *edtDir = nullptr;
    AlignedEdit *edtPob = nullptr;
    AlignedEdit *EditComment = nullptr;
    AlignedEdit *edtBankName = nullptr;
    AlignedEdit *edtBankCode = nullptr;
    AlignedEdit *edtOficina = nullptr;
    AlignedEdit *edtDC = nullptr;
    AlignedEdit *edtAccountNumber = nullptr;
    QLabel *LabelCCC = nullptr; // the hint on the account number's control digits
    // "Operación"
    QCheckBox *CheckSplits = nullptr;
    QComboBox *ComboCat = nullptr;
    QComboBox *ComboScat = nullptr;
    AlignedEdit *EditNote = nullptr;
    AlignedEdit *EditAmount = nullptr;
    QToolButton *SpeedB_Calc = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;

    // ---- Handlers ----------------------------------------------------------------------
    void toggleSplits();
    void comboCatClick();
    void comboCatExit();
    void comboScatEnter();
    void comboScatExit();
    void editAmountExit();
    void buttonOkClick();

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
    UserPrompts &m_prompts;
};

// The payee dialog as the operation editor opens it, "Memorizar esta
// operación": the name read-only, the remember box checked, every field
// preset from `payee` (whose Category, Subcategory, Note and Amount hold the operation
// being entered). On OK `payee` takes the dialog's values as a change of the
// payee would store them (the remembered category kept when the split
// marker is chosen) and true is returned; the caller stores what it needs.
bool memorizePayeeOperation(UserPrompts &prompts, QWidget *parent, Payee &payee, CategoryTree *categories, bool completeLists);
