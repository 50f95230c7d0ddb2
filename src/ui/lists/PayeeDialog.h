#pragma once

#include "lists/PayeeRules.h"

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
// presets the fields; on OK it reads them (fields()) and amountText().
class PayeeDialog : public QDialog
{
    Q_OBJECT
public:
    // `prompts` carry the dialog's messages; `categoryTree`: the tree the combos
    // list and complete; `completeLists`: the "Ok_CompletList" option.
    PayeeDialog(UserPrompts &prompts, CategoryTree *categoryTree, bool completeLists, QWidget *parent = nullptr);
    ~PayeeDialog() override;

    void setFields(const PayeeFields &f);
    PayeeFields fields() const;
    // The name can be shown without being changed.
    void setNameReadOnly(bool readOnly);

    // The remembered amount "%.2f", set by OK when the remember box is checked
    // and the amount field holds an amount; empty otherwise.
    QString amountText() const { return m_amountText; }

    // What leaving or entering a field does (also run by OK for the field
    // being left): the category chosen from its list empties the subcategory;
    // a category or subcategory left is tidied and, with completion, listed;
    // entering the subcategory lists the category's subcategories; the amount
    // left is emptied when it is no number.
    void categoryChosen();
    void categoryLeft();
    void subcategoryEntered();
    void subcategoryLeft();
    void amountLeft();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rememberToggled();
    void checkAndAccept();
    QWidget *buildPersonalPage();
    QWidget *buildOperationPage();
    void updateBankHint();
    void fillCategoryCombo();
    bool m_shownOnce = false;
    QMetaObject::Connection m_focusWatch;
    UserPrompts &m_prompts;

    QString m_amountText;
    // The category tree the combos list and complete.
    CategoryTree *m_categoryTree = nullptr;
    // New categories and subcategories typed in the combos join the tree.
    bool m_completeLists = true;

    QTabWidget *m_tabs = nullptr;
    // "Personal"
    AlignedEdit *m_nameEdit = nullptr;
    AlignedEdit *m_phoneEdit = nullptr;
    AlignedEdit *m_addressEdit = nullptr;
    AlignedEdit *m_townEdit = nullptr;
    AlignedEdit *m_commentEdit = nullptr;
    AlignedEdit *m_bankNameEdit = nullptr;
    AlignedEdit *m_bankCodeEdit = nullptr;
    AlignedEdit *m_branchCodeEdit = nullptr;
    AlignedEdit *m_controlDigitsEdit = nullptr;
    AlignedEdit *m_accountNumberEdit = nullptr;
    QLabel *m_bankHintLabel = nullptr; // the hint on the account number's control digits
    // "Operación"
    QCheckBox *m_rememberCheck = nullptr;
    QComboBox *m_categoryCombo = nullptr;
    QComboBox *m_subcategoryCombo = nullptr;
    AlignedEdit *m_noteEdit = nullptr;
    AlignedEdit *m_amountEdit = nullptr;
    QToolButton *m_calculatorButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

// The payee dialog as the operation editor opens it, "Memorizar esta
// operación": the name read-only, the remember box checked, every field
// preset from `payee` (whose Category, Subcategory, Note and Amount hold the operation
// being entered). On OK `payee` takes the dialog's values as a change of the
// payee would store them (the remembered category kept when the split
// marker is chosen) and true is returned; the caller stores what it needs.
bool memorizePayeeOperation(UserPrompts &prompts, QWidget *parent, Payee &payee, CategoryTree *categoryTree, bool completeLists);
