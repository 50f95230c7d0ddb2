#pragma once

#include "PaymentTypeRules.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class UserPrompts;
class AlignedEdit;

// "Gestión de tipos": edits one type of payment, its name, comment, default
// direction and value-date rule. The caller gives the title and presets the
// fields; on OK it reads them (Fields()).
class PaymentTypeDialog : public QDialog
{
    Q_OBJECT
public:
    // `prompts` carry the dialog's messages.
    explicit PaymentTypeDialog(UserPrompts &prompts, QWidget *parent = nullptr);

    void setFields(const PaymentTypeFields &f);
    PaymentTypeFields Fields() const;
    bool IsIncome() const;

    AlignedEdit *EditNom = nullptr;
    AlignedEdit *EditComment = nullptr;
    QRadioButton *chkIngreso = nullptr;
    QRadioButton *chkGasto = nullptr;
    QComboBox *ComboModeValue = nullptr;
    AlignedEdit *EditDayValue = nullptr;
    AlignedEdit *EditArreteValue = nullptr;
    QLabel *LabelExample = nullptr; // the value date the rule gives an operation of today
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;

    void comboModeValueChange();
    void buttonOkClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void updateExample();

    UserPrompts &m_prompts;
};
