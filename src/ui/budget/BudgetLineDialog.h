#pragma once

// "Presupuesto": one budget line (period, dates, category, subcategory,
// amount). The caller sets the title and the fields, runs the dialog and,
// after OK, reads fields() and check() (the checked dates and amount).

#include "BudgetLineRules.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QToolButton;
class AlignedDateEdit;
class AlignedEdit;
class CategoryTree;

class BudgetLineDialog : public QDialog
{
    Q_OBJECT
public:
    // `categories`: the shared category tree the category combo lists (may be null).
    explicit BudgetLineDialog(const CategoryTree *categories, QWidget *parent = nullptr);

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
    AlignedEdit *EditMontant = nullptr;
    QToolButton *SpeedB_Calc = nullptr;
    QPushButton *ButtonValider = nullptr;
    QPushButton *ButtonCancel = nullptr;

public slots:
    void buttonValiderClick();
    void comboPeriodeClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    const CategoryTree *m_categories = nullptr;
    void buildControls();
    void leaveFocusedField();
    QWidget *controlOf(BudgetLineField field) const;

    BudgetLineCheck m_check;
    QString m_category;
    bool m_shown = false;
    bool m_closing = false;
};
