#pragma once

// "Presupuesto": one budget line (period, dates, category, subcategory,
// amount). The caller sets the title and the fields, runs the dialog and,
// after OK, reads fields() and check() (the checked dates and amount).

#include "BudgetLineRules.h"
#include "EntryCombos.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QToolButton;
class AlignedDateEdit;
class AlignedEdit;
class UserPrompts;
struct Workspace;
class CategoryTree;

class BudgetLineDialog : public QDialog
{
    Q_OBJECT
public:
    // `workspace`: the category tree and the option that completes the lists.
    explicit BudgetLineDialog(const Workspace &workspace, QWidget *parent = nullptr);

    void setFields(const BudgetLineFields &fields);
    // The fields as they stand; after OK the dates and the amount are the checked ones.
    BudgetLineFields fields() const;
    const BudgetLineCheck &check() const { return m_check; }

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void okClicked();
    // "Una vez" leaves no end date.
    void periodChosen();

    UserPrompts &m_prompts;
    const CategoryTree *m_categoryTree = nullptr;
    void buildControls();
    void leaveFocusedField();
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

    EntryCombos m_entryCombos;
    BudgetLineCheck m_check;
    QString m_category;
    bool m_shown = false;
    bool m_closing = false;
};
