#pragma once

// "Presupuesto": one budget line (period, dates, category, subcategory,
// amount). The caller sets the title and the fields, runs the dialog and,
// after OK, reads fields() and check() (the checked dates and amount).

#include "budget/BudgetLineRules.h"
#include "ui/widgets/DatedLineDialog.h"

class QComboBox;
class QPushButton;
class QToolButton;
class AlignedDateEdit;
class AlignedEdit;
class UserPrompts;
struct Workspace;
class CategoryTree;

class BudgetLineDialog : public DatedLineDialog
{
    Q_OBJECT
public:
    // `workspace`: the category tree and the option that completes the lists.
    explicit BudgetLineDialog(const Workspace &workspace, QWidget *parent = nullptr);

    void setFields(const BudgetLineFields &fields);
    // The fields as they stand; after OK the dates and the amount are the checked ones.
    BudgetLineFields fields() const;
    const BudgetLineCheck &check() const { return m_check; }

private:
    void okClicked();
    // "Una vez" leaves no end date.
    void periodChosen();

    const CategoryTree *m_categoryTree = nullptr;
    void buildControls();
    QWidget *controlOf(BudgetLineField field) const;

    AlignedDateEdit *m_startEdit = nullptr;
    AlignedDateEdit *m_endEdit = nullptr;
    QToolButton *m_startPickButton = nullptr;
    QToolButton *m_endPickButton = nullptr;
    QComboBox *m_periodCombo = nullptr;
    QComboBox *m_categoryCombo = nullptr;
    QComboBox *m_subcategoryCombo = nullptr;
    AlignedEdit *m_amountEdit = nullptr;
    QToolButton *m_calculatorButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;

    BudgetLineCheck m_check;
};
