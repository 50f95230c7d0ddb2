#pragma once

#include <QString>
#include <QStringView>
#include <limits>
#include <optional>

// Fixed-point money: a signed count of hundredths. Every stored or summed
// amount goes through this type; texts are parsed once and formatted back.
class Money
{
public:
    // The largest amount a text may hold: 999.999.999.999,99. Far above any
    // real account, and small enough that tens of thousands of such amounts
    // still add up inside the 64-bit count. Sums that would go beyond the
    // count stop at its ends (kSumLimit) instead of wrapping round to the
    // other sign.
    static constexpr qint64 kMaxCents = 99'999'999'999'999;
    static constexpr qint64 kSumLimit = std::numeric_limits<qint64>::max();

    constexpr Money() = default;
    static constexpr Money fromCents(qint64 cents) { Money m; m.m_cents = cents; return m; }

    constexpr qint64 cents() const { return m_cents; }
    constexpr bool isZero() const { return m_cents == 0; }
    constexpr bool isNegative() const { return m_cents < 0; }
    Money abs() const { return fromCents(m_cents < 0 ? -m_cents : m_cents); }

    // The stored form of the account files: blanks, an optional sign, digits,
    // an optional decimal comma and digits ("1234,56", "-0,5", "12").
    // More than two decimals are rounded half away from zero. Nothing else
    // parses (no thousands separators, no point): those give nullopt, and so
    // does an amount beyond kMaxCents.
    static std::optional<Money> parse(QStringView text);
    static Money parseOrZero(QStringView text) { return parse(text).value_or(Money()); }

    // "%.2f" with the decimal comma: "1234,56", "-0,50"; never "-0,00".
    QString toFixed() const;
    // "%.2m": thousands separators, decimal comma, then a blank and the
    // currency symbol ("1.234,56 €", "-1.234,56 €"). An empty symbol gives no blank.
    QString toMoney(const QString &symbol) const;
    // "%.2n": thousands separators and two decimals, no symbol.
    QString toNumber() const;

    // Multiplies by a rate (rates are not money; they may be binary floating
    // point) and rounds half away from zero to the hundredth.
    Money multipliedBy(long double factor) const;
    Money dividedBy(long double divisor) const;

    // Saturating: a result beyond +-kSumLimit is kSumLimit with its sign.
    constexpr Money operator+(Money o) const { return fromCents(saturatedAdd(m_cents, o.m_cents)); }
    constexpr Money operator-(Money o) const { return fromCents(saturatedAdd(m_cents, negated(o.m_cents))); }
    constexpr Money operator-() const { return fromCents(negated(m_cents)); }
    Money &operator+=(Money o) { return *this = *this + o; }
    Money &operator-=(Money o) { return *this = *this - o; }
    // Whether a sum reached the end of the count (and so is not exact).
    constexpr bool isSaturated() const { return m_cents >= kSumLimit || m_cents <= -kSumLimit; }
    constexpr auto operator<=>(const Money &) const = default;

private:
    static constexpr qint64 negated(qint64 c) { return c < -kSumLimit ? kSumLimit : -c; }
    static constexpr qint64 saturatedAdd(qint64 a, qint64 b)
    {
        qint64 r = 0;
        if (__builtin_add_overflow(a, b, &r))
            return a < 0 ? -kSumLimit : kSumLimit;
        return r < -kSumLimit ? -kSumLimit : r;
    }

    qint64 m_cents = 0;
};

// Format helpers used by the grids and files ("%.2f" and "%.2m").
inline QString formatAmount(Money m) { return m.toFixed(); }
