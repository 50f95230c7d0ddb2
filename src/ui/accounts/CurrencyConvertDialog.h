#pragma once

#include "accounts/CurrencyConversion.h"

#include <QDialog>

class UserPrompts;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Convertir la cuenta en otra divisa": the direction, the rate and the new
// currency symbol. OK ("&Convertir") closes only when the rate is a positive
// number and the symbol is not empty; otherwise both faults are shown together.
class CurrencyConvertDialog : public QDialog
{
    Q_OBJECT
public:
    // `systemCurrency`: the desktop's currency symbol, which its button puts in.
    CurrencyConvertDialog(UserPrompts &prompts, const QString &systemCurrency, QWidget *parent = nullptr);

    // Results of OK.
    ConvertDirection direction() const;
    double rate() const { return m_rate; }
    QString symbol() const { return m_symbol; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void okClicked();

    UserPrompts &m_prompts;
    QString m_systemCurrency;
    double m_rate = 0;
    QString m_symbol;

    QComboBox *m_operationCombo = nullptr;
    QLineEdit *m_rateEdit = nullptr;
    QComboBox *m_currencyCombo = nullptr;
    QPushButton *m_defaultCurrencyButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_helpButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
