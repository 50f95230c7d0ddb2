#pragma once

#include <QString>

// The pop-up amount calculator as a state machine: a display text, a pending
// operation and a flag saying that the next digit starts a new number.
// Results are shown with two decimals and the decimal comma ("15,00").
class CalcEngine
{
public:
    enum Key {
        Digit0 = 0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
        Add = 10, Subtract = 11, Multiply = 12, Divide = 13,
        Backspace = 14, Enter = 15, Decimal = 16, Escape = 17, Percent = 18
    };
    enum Operation { None = 0, OpAdd = 1, OpSubtract = 2, OpMultiply = 3, OpDivide = 4 };
    // What a key led to, beside the new display.
    enum Outcome { Done, DivisionByZero, UnknownError };

    static constexpr int MaxDisplayLength = 15;
    static constexpr int Decimals = 2;

    static QString divisionByZeroMessage() { return QStringLiteral("División por \"0\" imposible"); }
    static QString unknownErrorMessage() { return QStringLiteral("Error desconocido"); }
    static QString negativeRefusedMessage() { return QStringLiteral("No puede introducir un número negativo"); }

    // Feeds one key. On DivisionByZero the accumulator stands as the result;
    // on UnknownError everything has been cleared.
    Outcome HandleKey(Key key);
    // Empties the display, zeroes the numbers and the pending operation.
    void clearAll();

    // The arithmetic of an operation (A accumulator, B operand); `ok` false
    // for a division by zero, which leaves A.
    static long double Compute(Operation op, long double operand, long double accumulator, bool *ok);
    // The percent form, with P = A x B / 100: A + P, A - P, P, A x A / P.
    static long double computePercentOp(Operation op, long double percent, long double accumulator, bool *ok);

    // Two decimals, decimal comma, no thousands separators; never "-0,00".
    static QString formatResult(long double value);
    // Reads a display text ("12", "-3,5", "0,"); false when it is not a number.
    static bool ReadNumber(const QString &text, long double *value);

    QString display() const { return m_display; }
    void setDisplay(const QString &text) { m_display = text; }
    bool newNumber() const { return m_newNumber; }
    Operation pending() const { return m_pending; }
    long double accumulator() const { return m_accumulator; }

    bool AllowNegative = true;
    // False when AllowNegative is off and the display shows a negative number.
    bool acceptsDisplay() const;
    // The display as an amount field takes it ("15" -> "15,00"); empty for an
    // empty display; `ok` false when the display is not an amount a field can hold.
    QString AmountText(bool *ok) const;

private:
    Outcome showResult(long double value);

    QString m_display;
    long double m_accumulator = 0;
    long double m_operand = 0;
    long double m_result = 0;
    Operation m_pending = None;
    bool m_newNumber = false;
    QChar m_separator = QLatin1Char(',');
};
