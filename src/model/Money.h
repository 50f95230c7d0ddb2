#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Fixed-point money: a signed count of hundredths. Every stored or summed
// amount goes through this type; texts are parsed once and formatted back.
class Money
{
public:
    constexpr Money() = default;
    static constexpr Money fromCents(qint64 cents) { Money m; m.m_cents = cents; return m; }

    constexpr qint64 cents() const { return m_cents; }
    constexpr bool isZero() const { return m_cents == 0; }
    constexpr bool isNegative() const { return m_cents < 0; }
    Money abs() const { return fromCents(m_cents < 0 ? -m_cents : m_cents); }

    // The stored form of the account files: blanks, an optional sign, digits,
    // an optional decimal comma and digits ("1234,56", "-0,5", "12").
    // More than two decimals are rounded half away from zero. Nothing else
    // parses (no thousands separators, no point): those give nullopt.
    static std::optional<Money> parse(QStringView text);
    static Money parseOrZero(QStringView text) { return parse(text).value_or(Money()); }

    // "%.2f" with the decimal comma: "1234,56", "-0,50"; never "-0,00".
    QString toFixed() const;
    // "%.2m": thousands separators, decimal comma, then a blank and the
    // currency symbol ("1.234,56 €", "-1.234,56 €"). An empty symbol gives no blank.
    QString toMoney(const QString &symbol) const;
    // "%.2m" with the process-wide currency symbol.
    QString toMoney() const { return toMoney(currentCurrencySymbol()); }
    // "%.2n": thousands separators and two decimals, no symbol.
    QString toNumber() const;

    // Multiplies by a rate (rates are not money; they may be binary floating
    // point) and rounds half away from zero to the hundredth.
    Money multipliedBy(long double factor) const;
    Money dividedBy(long double divisor) const;

    // The process-wide currency symbol: opening an account makes its symbol current.
    static QString currentCurrencySymbol();
    static void setCurrentCurrencySymbol(const QString &symbol);

    constexpr Money operator+(Money o) const { return fromCents(m_cents + o.m_cents); }
    constexpr Money operator-(Money o) const { return fromCents(m_cents - o.m_cents); }
    constexpr Money operator-() const { return fromCents(-m_cents); }
    Money &operator+=(Money o) { m_cents += o.m_cents; return *this; }
    Money &operator-=(Money o) { m_cents -= o.m_cents; return *this; }
    constexpr auto operator<=>(const Money &) const = default;

private:
    qint64 m_cents = 0;
};

// Format helpers used by the grids and files ("%.2f" and "%.2m").
inline QString formatAmount(Money m) { return m.toFixed(); }
inline QString formatMoney(Money m) { return m.toMoney(); }
