#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The desk calculator as an adding machine with a paper tape: every number,
// operator, equals sign, result and rule is a line of the tape.
//
// Line kinds: an operator line ("+", "-", "x" or "/" followed by 18 blanks),
// the equals line ("=" followed by 18 blanks), the rule (19 hyphens) and
// number lines (any other text, the empty line included). A line index
// outside the tape reads as an empty line.
class TapeCalculator
{
public:
    // The keys, numbered as the window's buttons.
    enum Key {
        Digit0 = 0, Digit9 = 9,
        Plus = 10, Minus = 11, Times = 12, Divide = 13,
        Backspace = 14, Equals = 15, Decimal = 16, Clear = 17, Percent = 18
    };
    enum Op { OpAdd = 0, OpSubtract = 1, OpMultiply = 2, OpDivide = 3 };

    enum class Outcome {
        Done,            // the key was handled (or did nothing)
        DivisionByZero,  // a division by zero was refused: no result written
        Failure          // a line could not be read or the result overflowed: tape cleared
    };

    static constexpr int MaxPrecision = 18;

    static QString divisionByZeroMessage() { return QStringLiteral("División por \"0\" imposible"); }
    static QString failureMessage() { return QStringLiteral("Error"); }

    static QString operatorLine(Op op);
    static QString equalsLine();
    static QString rule();
    static bool isOperatorLine(const QString &line, Op *op = nullptr);
    static bool isNumberLine(const QString &line);

    Outcome processKey(int key);
    void clearTape();

    const QStringList &tape() const { return m_tape; }
    int currentLine() const { return m_current; }
    Op pendingOp() const { return m_pending; }
    double result() const { return m_result; }

    // Decimals of the results: 0 for the shortest form, else 2, 4, ..., 18.
    int precision() const { return m_precision; }
    void setPrecision(int precision) { m_precision = sanitizePrecision(precision); }
    // A stored precision that is not one of 0, 2, 4, ..., 18 reads as 0.
    static int sanitizePrecision(int precision);

    // The result text: up to 15 significant digits in the shortest form
    // (precision 0) or fixed with `precision` decimals; decimal comma.
    static QString formatResult(double value, int precision);
    // A number line read with the decimal comma ("0," reads as 0); false when
    // it is not a number.
    static bool readNumber(const QString &line, double *value);

    // The arithmetic; false for a division by zero.
    static bool compute(Op op, double a, double b, double *result);
    // With p = a x b / 100: a + p, a - p, p, a x a / p; false when the
    // divisor is zero.
    static bool computePercent(Op op, double a, double b, double *result);

private:
    QString line(int index) const;
    void setLine(int index, const QString &text);
    // A calculation is waiting for "=": L a non-empty number line, P an operator line.
    bool calculationPending() const;
    // Completes the pending calculation on the tape (for "=", "%" and the
    // operators); false with `outcome` set when it could not.
    bool completeCalculation(bool percent, Op op, Outcome *outcome);
    void repeatResultWith(Op op);

    QStringList m_tape;
    int m_current = 0;
    double m_operand1 = 0;
    double m_operand2 = 0;
    double m_result = 0;
    Op m_pending = OpAdd;
    int m_precision = 0;
    QChar m_separator = QLatin1Char(',');
};
