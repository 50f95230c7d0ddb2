#pragma once

#include "lists/PaymentTypeRules.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class UserPrompts;
class AlignedEdit;

// "Gestión de tipos": edits one type of payment, its name, comment, default
// direction and value-date rule. The caller gives the title and presets the
// fields; on OK it reads them (fields()).
class PaymentTypeDialog : public QDialog
{
    Q_OBJECT
public:
    // `prompts` carry the dialog's messages.
    explicit PaymentTypeDialog(UserPrompts &prompts, QWidget *parent = nullptr);

    void setFields(const PaymentTypeFields &f);
    PaymentTypeFields fields() const;
    bool isIncome() const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void valueDateRuleChanged();
    void updateExample();
    void checkAndAccept();

    UserPrompts &m_prompts;
    AlignedEdit *m_nameEdit = nullptr;
    AlignedEdit *m_commentEdit = nullptr;
    QRadioButton *m_incomeRadio = nullptr;
    QRadioButton *m_expenseRadio = nullptr;
    QComboBox *m_valueDateRuleCombo = nullptr;
    AlignedEdit *m_dayEdit = nullptr;
    AlignedEdit *m_cutOffDayEdit = nullptr;
    QLabel *m_exampleLabel = nullptr; // the value date the rule gives an operation of today
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
