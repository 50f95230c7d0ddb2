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

    AlignedDateEdit *EditDebut = nullptr;
    AlignedDateEdit *EditFin = nullptr;
    QToolButton *Speed_D1 = nullptr;
    QToolButton *Speed_D2 = nullptr;
    QComboBox *ComboPeriode = nullptr;
    QComboBox *ComboCat = nullptr;
    QComboBox *ComboScat = nullptr;
    AlignedEdit *EditAmount = nullptr;
    QToolButton *SpeedB_Calc = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;

public slots:
    void buttonOkClick();
    void comboPeriodeClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    UserPrompts &m_prompts;
    const CategoryTree *m_categories = nullptr;
    void buildControls();
    void leaveFocusedField();
    QWidget *controlOf(BudgetLineField field) const;

    EntryCombos m_entryCombos;
    BudgetLineCheck m_check;
    QString m_category;
    bool m_shown = false;
    bool m_closing = false;
};
