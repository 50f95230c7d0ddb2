/*
 * Turns each key into lines of text on a growing tape, and that tape is the working state:
 * operands are read back from its lines, not from the number fields. processKey looks at the
 * current line to decide what a key means, completeCalculation adds the equals line, result and
 * rule, and repeatResultWith carries the result into the next calculation. While the tape has
 * lines, m_current is the index of the last one, and the appending code depends on that.
 * Formatting, reading and arithmetic are static helpers without state.
 */
#include "tools/TapeCalculator.h"

#include <charconv>
#include <cmath>

namespace {

const QString kBlanks18 = QString(18, QLatin1Char(' '));

// `value` with a decimal point, whatever the desktop's language: `decimals`
// significant digits (general form, "%.*g") or decimals (fixed form, "%.*f").
QString cFormat(std::chars_format form, int decimals, double value)
{
    // formatResult asks for the fixed form only below 1e15 and with at most 18 decimals, so the
    // text stays far shorter than this buffer.
    char buffer[512];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, form, decimals);
    if (written.ec != std::errc())
        return QString();
    return QString::fromLatin1(buffer, written.ptr - buffer);
}

// "-0", "-0,00": a zero never shows a sign.
QString dropNegativeZero(const QString &text)
{
    if (!text.startsWith(QLatin1Char('-')))
        return text;
    // One digit other than zero keeps the sign: "-0,05" stays, while -0.001 at two decimals
    // arrives as "-0,00" and leaves as "0,00".
    for (QChar c : text)
        if (c.isDigit() && c != QLatin1Char('0'))
            return text;
    if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return text;
    return text.mid(1);
}

} // namespace

QString TapeCalculator::operatorLine(Op op)
{
    static const char signs[] = {'+', '-', 'x', '/'};
    // The mask keeps the index within the four signs.
    return QLatin1Char(signs[int(op) & 3]) + kBlanks18;
}

QString TapeCalculator::equalsLine() { return QLatin1Char('=') + kBlanks18; }

QString TapeCalculator::rule() { return QString(19, QLatin1Char('-')); }

bool TapeCalculator::isOperatorLine(const QString &line, Op *op)
{
    // The whole line is compared, so a negative number such as "-7" is not taken for a minus line.
    // `op` is written only on a match.
    for (Op o : {OpAdd, OpSubtract, OpMultiply, OpDivide})
        if (line == operatorLine(o)) {
            if (op)
                *op = o;
            return true;
        }
    return false;
}

bool TapeCalculator::isNumberLine(const QString &line)
{
    return !isOperatorLine(line) && line != equalsLine() && line != rule();
}

int TapeCalculator::sanitizePrecision(int precision)
{
    return (precision >= 0 && precision <= MaxPrecision && precision % 2 == 0) ? precision : 0;
}

QString TapeCalculator::formatResult(double value, int precision)
{
    QString text;
    precision = sanitizePrecision(precision);
    const double magnitude = std::fabs(value);
    if (precision == 0 || magnitude >= 1e15) {
        text = cFormat(std::chars_format::general, 15, value);
    } else {
        // Fifteen significant digits: beyond them the decimals are zeros.
        const int leading = magnitude == 0 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
        // 1234.5 has 4 leading digits, which leaves 11 decimals; at precision 12 it gets those 11
        // and one added zero. The lower bound of 0 matters just under 1e15, where log10 can round
        // up to 15.
        const int available = std::max(0, 15 - leading);
        if (precision <= available) {
            text = cFormat(std::chars_format::fixed, precision, value);
        } else {
            text = cFormat(std::chars_format::fixed, available, value);
            // The fixed form without decimals has no point, so one is added before the zeros:
            // 123456789012345 at precision 2 gives "123456789012345,00".
            if (available == 0)
                text += QLatin1Char('.');
            text += QString(precision - available, QLatin1Char('0'));
        }
    }
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return dropNegativeZero(text);
}

bool TapeCalculator::readNumber(const QString &line, double *value)
{
    QString text = line.trimmed();
    if (text.isEmpty())
        return false;
    // A number may end in its comma: "5," reads as 5, but a lone comma is no number.
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    if (text.isEmpty() || text.contains(QLatin1Char('.')))
        return false;
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    for (QChar c : text)
        if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+')
              || c == QLatin1Char('e') || c == QLatin1Char('E')))
            return false;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

bool TapeCalculator::compute(Op op, double a, double b, double *result)
{
    switch (op) {
    case OpAdd: *result = a + b; return true;
    case OpSubtract: *result = a - b; return true;
    case OpMultiply: *result = a * b; return true;
    case OpDivide:
        if (b == 0)
            return false;
        *result = a / b;
        return true;
    }
    *result = 0;
    return true;
}

bool TapeCalculator::computePercent(Op op, double a, double b, double *result)
{
    // For 200 and 10, p is 20: the four operators give 220, 180, 20 and 200 x 200 / 20 = 2000, the
    // last being 200 / 0.1.
    const double p = a * b / 100;
    switch (op) {
    case OpAdd: *result = a + p; return true;
    case OpSubtract: *result = a - p; return true;
    case OpMultiply: *result = p; return true;
    case OpDivide:
        if (p == 0)
            return false;
        *result = a * a / p;
        return true;
    }
    *result = 0;
    return true;
}

QString TapeCalculator::line(int index) const
{
    return (index >= 0 && index < m_tape.size()) ? m_tape.at(index) : QString();
}

void TapeCalculator::setLine(int index, const QString &text)
{
    while (m_tape.size() <= index)
        m_tape.append(QString());
    m_tape[index] = text;
}

void TapeCalculator::clearTape()
{
    m_tape.clear();
    m_current = 0;
    m_operand1 = m_operand2 = m_result = 0;
    m_pending = OpAdd;
}

bool TapeCalculator::calculationPending() const
{
    const QString l = line(m_current);
    return m_current != 0 && !m_tape.isEmpty() && !l.isEmpty() && isNumberLine(l)
        && isOperatorLine(line(m_current - 1));
}

bool TapeCalculator::completeCalculation(bool percent, Op op, Outcome *outcome)
{
    double a = 0;
    double b = 0;
    // The operands are the lines on either side of the operator. Being printed text, a carried
    // result counts as rounded: at precision 2, 10 / 3 prints "3,33", and times 3 then gives
    // "9,99".
    if (!readNumber(line(m_current - 2), &a) || !readNumber(line(m_current), &b)) {
        clearTape();
        *outcome = Outcome::Failure;
        return false;
    }
    double r = 0;
    const bool ok = percent ? computePercent(op, a, b, &r) : compute(op, a, b, &r);
    if (!ok) {
        // The divisor is wrong: no result is written, so it can be corrected.
        *outcome = Outcome::DivisionByZero;
        return false;
    }
    if (!std::isfinite(r)) {
        clearTape();
        *outcome = Outcome::Failure;
        return false;
    }
    m_operand1 = a;
    m_operand2 = b;
    m_result = r;
    if (percent)
        setLine(m_current, line(m_current) + QStringLiteral(" %"));
    m_tape.append(equalsLine());
    m_tape.append(formatResult(r, m_precision));
    m_tape.append(rule());
    // The current line is now the rule, so a digit starts a new number and an operator picks up
    // the result just above.
    m_current += 3;
    *outcome = Outcome::Done;
    return true;
}

void TapeCalculator::repeatResultWith(Op op)
{
    m_tape.append(line(m_current - 1));
    m_tape.append(operatorLine(op));
    m_pending = op;
    m_current += 2;
}

TapeCalculator::Outcome TapeCalculator::processKey(int key)
{
    const QString l = line(m_current);
    if (key >= Digit0 && key <= Digit9) {
        // After an operator line or a rule the digit opens a new line; otherwise it extends the
        // number being typed.
        if (!isNumberLine(l)) {
            ++m_current;
            m_tape.append(QString());
        }
        setLine(m_current, line(m_current) + QChar(u'0' + key));
        return Outcome::Done;
    }
    switch (key) {
    case Decimal:
        if (l.isEmpty())
            setLine(m_current, QStringLiteral("0") + m_separator);
        else if (isNumberLine(l) && !l.contains(m_separator))
            setLine(m_current, l + m_separator);
        return Outcome::Done;
    case Backspace:
        if (!m_tape.isEmpty() && !l.isEmpty() && isNumberLine(l))
            setLine(m_current, l.left(l.size() - 1));
        return Outcome::Done;
    case Clear:
        clearTape();
        return Outcome::Done;
    case Plus:
    case Minus:
    case Times:
    case Divide: {
        const Op op = Op(key - Plus);
        if (m_tape.isEmpty())
            return Outcome::Done;
        if (isOperatorLine(l)) {
            setLine(m_current, operatorLine(op));
            m_pending = op;
        } else if (l == rule()) {
            repeatResultWith(op);
        } else if (isNumberLine(l) && !l.isEmpty()) {
            Op previous;
            // `previous` is set only when the line above is an operator. Without one this is a
            // first operand, and the operator just follows it.
            if (!isOperatorLine(line(m_current - 1), &previous) || m_current == 0) {
                m_tape.append(operatorLine(op));
                m_pending = op;
                ++m_current;
            } else {
                Outcome outcome;
                if (!completeCalculation(false, previous, &outcome))
                    return outcome;
                // Typing 2 + 3 x prints "=", "5" and the rule, then repeats "5" and adds the "x"
                // line, moving the current line from 2 to 5 to 7.
                repeatResultWith(op);
            }
        }
        return Outcome::Done;
    }
    case Equals:
    case Percent: {
        if (!calculationPending())
            return Outcome::Done;
        Outcome outcome = Outcome::Done;
        completeCalculation(key == Percent, m_pending, &outcome);
        return outcome;
    }
    default:
        return Outcome::Done;
    }
}
