#pragma once

#include <QObject>

class QLineEdit;

// The key filter of the number fields of the calculators and the loan page:
// digits, Backspace and Enter, and
// - for a decimal number, a typed "." or "," becomes the decimal comma, once;
// - for an amount, "." and "," go in as typed, as in every amount field of
//   the program ("10.000", "1.234,56"), the text being read as a whole;
// - for a whole number, nothing else.
// Every other printable key is refused.
class NumberKeyFilter : public QObject
{
public:
    enum class Kind { Whole, Decimal, Amount };

    NumberKeyFilter(QLineEdit *edit, Kind kind);
    void setKind(Kind kind) { m_kind = kind; }
    Kind kind() const { return m_kind; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit;
    Kind m_kind;
};
