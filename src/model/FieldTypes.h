#pragma once

#include "model/Dates.h"
#include "model/Money.h"

#include <QString>

// Field types of the records. Every value is kept as the text the files store,
// and dates and amounts also keep their parsed value, computed once when the
// text is assigned, so that balances and sorts never parse again.
//
// They convert to const QString& so that they read like the plain texts.

// A text cut to at most N characters when assigned.
template <int N>
class ShortText
{
public:
    ShortText() = default;
    ShortText(const QString &s) : m_text(s.left(N)) {}
    ShortText(const char16_t *s) : ShortText(QString::fromUtf16(s)) {}
    ShortText &operator=(const QString &s) { m_text = s.left(N); return *this; }
    operator const QString &() const { return m_text; }
    const QString &text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    static constexpr int maxLength = N;
    friend bool operator==(const ShortText &a, const QString &b) { return a.m_text == b; }
    friend bool operator==(const ShortText &a, const ShortText &b) { return a.m_text == b.m_text; }
    friend bool operator==(const ShortText &a, QLatin1StringView b) { return a.m_text == b; }
    friend QString operator+(const ShortText &a, const QString &b) { return a.m_text + b; }
    friend QString operator+(const QString &a, const ShortText &b) { return a + b.m_text; }

private:
    QString m_text;
};

// A date text "dd/mm/yyyy" and its day number (0 when empty or unreadable).
class DateText
{
public:
    DateText() = default;
    DateText(const QString &s) { *this = s; }
    DateText &operator=(const QString &s)
    {
        m_text = s;
        m_day = s.isEmpty() ? 0 : Dates::parseDay(s);
        return *this;
    }
    // Assigns a text whose day number is already known (the reader's interning).
    void assign(const QString &s, qint32 day) { m_text = s; m_day = day; }
    operator const QString &() const { return m_text; }
    const QString &text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    bool isValid() const { return m_day != 0; }
    qint32 day() const { return m_day; }
    QDate date() const { return Dates::fromDay(m_day); }
    friend bool operator==(const DateText &a, const QString &b) { return a.m_text == b; }
    friend bool operator==(const DateText &a, QLatin1StringView b) { return a.m_text == b; }
    friend bool operator==(const DateText &a, const DateText &b) { return a.m_text == b.m_text; }
    friend QString operator+(const DateText &a, const QString &b) { return a.m_text + b; }
    friend QString operator+(const QString &a, const DateText &b) { return a + b.m_text; }

private:
    QString m_text;
    qint32 m_day = 0;
};

// An amount text ("1234,56") and its value (0 and not valid when empty or unreadable).
class AmountText
{
public:
    AmountText() = default;
    AmountText(const QString &s) { *this = s; }
    AmountText &operator=(const QString &s)
    {
        m_text = s;
        const auto m = s.isEmpty() ? std::nullopt : Money::parse(s);
        m_valid = m.has_value();
        m_value = m.value_or(Money());
        return *this;
    }
    void assign(const QString &s, Money value, bool valid) { m_text = s; m_value = value; m_valid = valid; }
    operator const QString &() const { return m_text; }
    const QString &text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    bool isValid() const { return m_valid; }
    Money value() const { return m_value; }
    friend bool operator==(const AmountText &a, const QString &b) { return a.m_text == b; }
    friend bool operator==(const AmountText &a, QLatin1StringView b) { return a.m_text == b; }
    friend bool operator==(const AmountText &a, const AmountText &b) { return a.m_text == b.m_text; }
    friend QString operator+(const AmountText &a, const QString &b) { return a.m_text + b; }
    friend QString operator+(const QString &a, const AmountText &b) { return a + b.m_text; }

private:
    QString m_text;
    Money m_value;
    bool m_valid = false;
};
