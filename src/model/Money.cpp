/*
 * Turns amount texts into signed counts of hundredths and back, and scales amounts by a rate.
 * Reading and writing use integers alone, so a text never passes through binary floating point;
 * multiplying and dividing go through long double and share one rounding helper. The three text
 * forms share one formatter and differ only in grouping and symbol.
 */
#include "model/Money.h"

#include <cmath>
#include <limits>

namespace {

// Groups the integer digits by three with "." and appends ",dd".
QString formatCents(qint64 cents, bool thousands)
{
    const bool negative = cents < 0;
    // Careful with the most negative value: work on an unsigned magnitude.
    const quint64 magnitude = negative ? quint64(0) - quint64(cents) : quint64(cents);
    quint64 units = magnitude / 100;
    const int hundredths = int(magnitude % 100);
    // Written from the right into a buffer (20 digits, 6 marks, the sign and
    // the decimals at most), then made a text at once.
    char buffer[40];
    char *const end = buffer + sizeof buffer;
    char *p = end;
    *--p = char('0' + hundredths % 10);
    *--p = char('0' + hundredths / 10);
    *--p = ',';
    int written = 0;
    // Runs at least once, so 5 hundredths give "0,05". With grouping, 1234567 gives "12.345,67":
    // the mark goes in before the fourth digit from the right.
    do {
        if (thousands && written > 0 && written % 3 == 0)
            *--p = '.';
        *--p = char('0' + units % 10);
        units /= 10;
        ++written;
    } while (units != 0);
    if (negative && magnitude != 0)
        *--p = '-';
    return QString::fromLatin1(p, end - p);
}

// Takes units, not hundredths, and rounds the magnitude: -0.125 gives 12.5 + 0.5, floor 13, so -13
// hundredths. A result that isn't finite or lies beyond 9.0e17 hundredths becomes zero before the
// cast, which is undefined outside the range of qint64.
Money roundLongDouble(long double value)
{
    const long double rounded = value < 0 ? -std::floor(-value * 100.0L + 0.5L)
                                          : std::floor(value * 100.0L + 0.5L);
    if (!std::isfinite(rounded) || std::fabs(rounded) > 9.0e17L)
        return Money();
    return Money::fromCents(qint64(rounded));
}
} // namespace

std::optional<Money> Money::parse(QStringView text)
{
    qsizetype i = 0, n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    while (n > i && text[n - 1].isSpace())
        --n;
    if (i >= n)
        return std::nullopt;
    bool negative = false;
    if (text[i] == u'-' || text[i] == u'+') {
        negative = text[i] == u'-';
        ++i;
    }
    quint64 units = 0;
    int intDigits = 0;
    constexpr quint64 limit = quint64(kMaxCents) / 100;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
        units = units * 10 + (text[i].unicode() - u'0');
        // Checked at each digit, so a long run of digits is refused before units can overflow.
        if (units > limit)
            return std::nullopt;
        ++intDigits;
        ++i;
    }
    int fracDigits = 0;
    quint64 frac = 0;   // first two decimals
    bool roundUp = false;
    if (i < n && text[i] == u',') {
        ++i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            const int d = text[i].unicode() - u'0';
            // The third decimal alone decides the rounding; later ones are only skipped: "1,2349"
            // gives 123 hundredths.
            if (fracDigits < 2)
                frac = frac * 10 + d;
            else if (fracDigits == 2)
                roundUp = d >= 5;
            ++fracDigits;
            ++i;
        }
    }
    if (i != n || (intDigits == 0 && fracDigits == 0))
        return std::nullopt;
    if (fracDigits == 1)
        frac *= 10;
    // The carry may reach the units: "0,999" is 0 + 99 + 1 = 100. It can also pass kMaxCents,
    // hence the second check.
    const qint64 cents = qint64(units * 100 + frac + (roundUp ? 1 : 0));
    if (cents > kMaxCents)
        return std::nullopt;
    return fromCents(negative ? -cents : cents);
}

QString Money::toFixed() const { return formatCents(m_cents, false); }

QString Money::toNumber() const { return formatCents(m_cents, true); }

QString Money::toMoney(const QString &symbol) const
{
    QString s = formatCents(m_cents, true);
    if (!symbol.isEmpty()) {
        s.append(QLatin1Char(' '));
        s.append(symbol);
    }
    return s;
}

Money Money::multipliedBy(long double factor) const
{
    return roundLongDouble((long double)m_cents / 100.0L * factor);
}

Money Money::dividedBy(long double divisor) const
{
    if (divisor == 0 || !std::isfinite(divisor))
        return Money();
    return roundLongDouble((long double)m_cents / 100.0L / divisor);
}

