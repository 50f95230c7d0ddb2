#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

// Locale-free dates in the files' form "dd/mm/yyyy".
//
// A day number is QDate's Julian day; 0 stands for "no date" (empty or
// unreadable text), so it sorts before every real date.
class Dates
{
public:
    // Reads "d/m/y" with one or two digits for day and month and a year of one to
    // four digits; blanks around are ignored. A year of one or two digits falls in
    // the window current year - 50 .. + 49. Impossible dates (31/02) are invalid.
    static std::optional<QDate> parse(QStringView text);
    // The same as a day number, 0 when unreadable.
    static qint32 parseDay(QStringView text);

    static QString format(const QDate &date);       // "dd/mm/yyyy", empty when invalid
    static QString formatDay(qint32 day);           // from a day number
    static QDate fromDay(qint32 day) { return day ? QDate::fromJulianDay(day) : QDate(); }
    static qint32 toDay(const QDate &d) { return d.isValid() ? qint32(d.toJulianDay()) : 0; }

    // Today's date. Tests may pin it.
    static QDate today();
    static qint32 todayDay();
    // Tests pin today to a fixed date and unpin it (an invalid date) when done.
    static void setTodayForTesting(const QDate &date) { s_pinnedToday = date; }

    // The year that a one- or two-digit year stands for.
    static int expandYear(int year, int referenceYear);

private:
    static inline QDate s_pinnedToday;
};
