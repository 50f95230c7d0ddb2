/*
 * Turns date text into QDate or day numbers and back, independent of locale. Parsing takes day,
 * month and year in turn, expands a short year around today, and leaves the final calendar check
 * to QDate. Because today() supplies that reference, a pinned date also shifts how short years are
 * read.
 */
#include "model/Dates.h"

namespace {

// Stops after maxDigits, so in "123/1/2000" the leftover 3 fails the caller's separator test; pos
// stays advanced even on failure.
bool readNumber(QStringView text, qsizetype &pos, int minDigits, int maxDigits, int &value)
{
    int digits = 0;
    value = 0;
    while (pos < text.size() && digits < maxDigits && text[pos] >= u'0' && text[pos] <= u'9') {
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
        ++digits;
    }
    return digits >= minDigits;
}
} // namespace


int Dates::expandYear(int year, int referenceYear)
{
    // Window: reference - 50 .. reference + 49.
    const int low = referenceYear - 50;
    // With reference 2024, low is 1974: 75 gives 1975, while 30 gives 1930, below low, and becomes
    // 2030.
    int candidate = (low / 100) * 100 + year;
    if (candidate < low)
        candidate += 100;
    return candidate;
}

std::optional<QDate> Dates::parse(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    qsizetype pos = 0;
    int day, month, year;
    if (!readNumber(text, pos, 1, 2, day) || pos >= text.size() || text[pos] != u'/')
        return std::nullopt;
    ++pos;
    if (!readNumber(text, pos, 1, 2, month) || pos >= text.size() || text[pos] != u'/')
        return std::nullopt;
    ++pos;
    const qsizetype yearStart = pos;
    if (!readNumber(text, pos, 1, 4, year) || pos != text.size())
        return std::nullopt;
    // Counts digits typed, not the value: "75" is expanded but "0075" stays year 75.
    if (pos - yearStart <= 2)
        year = expandYear(year, today().year());
    const QDate d(year, month, day);
    if (!d.isValid() || year < 1)
        return std::nullopt;
    return d;
}

qint32 Dates::parseDay(QStringView text)
{
    const auto d = parse(text);
    return d ? toDay(*d) : 0;
}

QString Dates::format(const QDate &date)
{
    if (!date.isValid())
        return QString();
    QString s;
    s.reserve(10);
    const auto two = [&s](int v) {
        s.append(QLatin1Char(char('0' + v / 10)));
        s.append(QLatin1Char(char('0' + v % 10)));
    };
    two(date.day());
    s.append(QLatin1Char('/'));
    two(date.month());
    s.append(QLatin1Char('/'));
    // Padding to four digits keeps parse from expanding an early year when reading it back.
    s.append(QString::number(date.year()).rightJustified(4, QLatin1Char('0')));
    return s;
}

QString Dates::formatDay(qint32 day) { return format(fromDay(day)); }

QDate Dates::today() { return s_pinnedToday.isValid() ? s_pinnedToday : QDate::currentDate(); }

qint32 Dates::todayDay() { return toDay(today()); }


