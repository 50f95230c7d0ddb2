#pragma once

#include <QObject>

class QLineEdit;

// The key filter of the number fields of the calculators and the loan page:
// digits, Backspace and Enter; with decimals allowed, a typed "." or ","
// becomes the decimal comma, once. Every other printable key is refused.
class NumberKeyFilter : public QObject
{
public:
    NumberKeyFilter(QLineEdit *edit, bool decimals);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit;
    bool m_decimals;
};
