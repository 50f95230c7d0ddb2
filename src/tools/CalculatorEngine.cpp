/*
 * Runs a calculator one key at a time. HandleKey() edits the display text; an operator key stores
 * the number shown in m_accumulator and the operation in m_pending until a second number follows.
 * Operations go from left to right without precedence, so 2 + 3 x 4 gives 20. The display is the
 * source of the numbers: ReadNumber() reads it back for each calculation, so a result is carried
 * on with the two decimals shown. AmountText() turns the display into an amount through Money.
 */
#include "tools/CalculatorEngine.h"

#include "model/Money.h"

#include <charconv>
#include <cmath>

QString CalcEngine::formatResult(long double value)
{
    char buffer[128];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, Decimals);
    // Reached when the number needs more characters than the buffer has.
    if (r.ec != std::errc())
        return QString();
    QString s = QString::fromLatin1(buffer, int(r.ptr - buffer));
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    // A small negative value rounds to zero but keeps its sign: -0.001 gives "-0,00", which
    // becomes "0,00".
    if (s.startsWith(QLatin1Char('-'))) {
        bool allZero = true;
        for (qsizetype i = 1; i < s.size(); ++i)
            if (s[i] != u'0' && s[i] != u',')
                allZero = false;
        if (allZero)
            s.remove(0, 1);
    }
    return s;
}

bool CalcEngine::ReadNumber(const QString &text, long double *value)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == u'-') {
        negative = true;
        ++i;
    }
    // The digits are gathered as one whole number and scaled once at the end: "-3,5" gives
    // mantissa 35 and fraction 1, so -3.5. On failure *value is left untouched.
    long double mantissa = 0;
    int digits = 0, fraction = 0;
    bool comma = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            mantissa = mantissa * 10 + (c.unicode() - u'0');
            ++digits;
            if (comma)
                ++fraction;
        } else if (c == u',' && !comma) {
            comma = true;
        } else {
            return false;
        }
    }
    if (digits == 0)
        return false;
    const long double v = mantissa / std::pow(10.0L, fraction);
    if (!std::isfinite(v))
        return false;
    *value = negative ? -v : v;
    return true;
}

long double CalcEngine::Compute(Operation op, long double operand, long double accumulator, bool *ok)
{
    *ok = true;
    switch (op) {
    case OpAdd: return accumulator + operand;
    case OpSubtract: return accumulator - operand;
    case OpMultiply: return accumulator * operand;
    case OpDivide:
        if (operand == 0) {
            *ok = false;
            return accumulator;
        }
        return accumulator / operand;
    case None: break;
    }
    return accumulator;
}

long double CalcEngine::computePercentOp(Operation op, long double percent, long double accumulator, bool *ok)
{
    *ok = true;
    // For 200 and 10 percent p is 20, so the four operations give 220, 180, 20 and 200 x 200 / 20
    // = 2000, which is 200 divided by 0.10.
    const long double p = accumulator * percent / 100;
    switch (op) {
    case OpAdd: return accumulator + p;
    case OpSubtract: return accumulator - p;
    case OpMultiply: return p;
    case OpDivide:
        if (p == 0) {
            *ok = false;
            return accumulator;
        }
        return accumulator * accumulator / p;
    case None: break;
    }
    return accumulator;
}

void CalcEngine::clearAll()
{
    // m_newNumber is left alone: on an empty display the next digit or comma gives the same text
    // whether it is set or not.
    m_display.clear();
    m_accumulator = m_operand = m_result = 0;
    m_pending = None;
}

CalcEngine::Outcome CalcEngine::showResult(long double value)
{
    // An infinite or NaN result clears everything, so callers must return at once on UnknownError
    // and not go on to set the pending operation.
    if (!std::isfinite(value)) {
        clearAll();
        return UnknownError;
    }
    m_result = value;
    m_display = formatResult(value);
    return Done;
}

CalcEngine::Outcome CalcEngine::HandleKey(Key key)
{
    switch (key) {
    case Backspace:
        m_display.chop(1);
        return Done;
    case Escape:
        clearAll();
        return Done;
    case Decimal:
        // A new number that starts with the comma is "0,".
        if (m_newNumber || m_display.isEmpty()) {
            m_display = QStringLiteral("0") + m_separator;
            m_newNumber = false;
        } else if (!m_display.contains(m_separator) && m_display.size() < MaxDisplayLength) {
            m_display.append(m_separator);
        }
        return Done;
    case Add:
    case Subtract:
    case Multiply:
    case Divide: {
        if (m_display.isEmpty())
            return Done;
        long double value;
        if (!ReadNumber(m_display, &value)) {
            clearAll();
            return UnknownError;
        }
        Outcome outcome = Done;
        // A second number has been typed, so the waiting operation is worked out first. When
        // m_newNumber is still set, the user only changes the operator: 12 + x keeps 12 and waits
        // to multiply.
        if (!m_newNumber && m_pending != None) {
            bool ok;
            m_operand = value;
            const long double r = Compute(m_pending, m_operand, m_accumulator, &ok);
            outcome = showResult(r);
            if (outcome == UnknownError)
                return outcome;
            if (!ok)
                outcome = DivisionByZero;
            // Takes the result as shown, not at full precision: 10 / 3 + goes on with 3.33.
            ReadNumber(m_display, &value);
        }
        m_accumulator = value;
        // Relies on both enums listing the operations in the same order: Add (10) gives OpAdd (1),
        // Divide (13) gives OpDivide (4).
        m_pending = Operation(key - Add + 1);
        m_newNumber = true;
        return outcome;
    }
    case Enter:
    case Percent: {
        // m_newNumber is not tested here, so Enter right after an operator uses the shown number
        // twice: 5 + Enter gives "10,00".
        if (m_display.isEmpty() || m_pending == None)
            return Done;
        long double value;
        if (!ReadNumber(m_display, &value)) {
            clearAll();
            return UnknownError;
        }
        bool ok;
        m_operand = value;
        const long double r = key == Enter ? Compute(m_pending, value, m_accumulator, &ok)
                                           : computePercentOp(m_pending, value, m_accumulator, &ok);
        Outcome outcome = showResult(r);
        if (outcome == UnknownError)
            return outcome;
        m_pending = None;
        m_newNumber = true;
        return ok ? Done : DivisionByZero;
    }
    default:
        break;
    }
    if (key >= Digit0 && key <= Digit9) {
        const QChar digit = QLatin1Char(char('0' + int(key)));
        // Replacing a lone "0" avoids leading zeros such as "05".
        if (m_newNumber || m_display == QLatin1String("0")) {
            m_display = digit;
            m_newNumber = false;
        } else if (m_display.size() < MaxDisplayLength) {
            m_display.append(digit);
        }
    }
    return Done;
}

bool CalcEngine::acceptsDisplay() const
{
    return AllowNegative || !m_display.contains(QLatin1Char('-'));
}

QString CalcEngine::AmountText(bool *ok) const
{
    *ok = true;
    if (m_display.isEmpty())
        return QString();
    long double value;
    if (!ReadNumber(m_display, &value)) {
        *ok = false;
        return QString();
    }
    // A comma just typed has no decimals yet, so "15," is passed on as "15".
    QString text = m_display;
    if (text.endsWith(m_separator))
        text.chop(1);
    const auto m = Money::parse(text);
    if (!m) {
        *ok = false;
        return QString();
    }
    return m->toFixed();
}
