/*
 * Turns a month entry, a year and two optional typed dates into a range with both ends included,
 * and writes the text that names it. Reports refuse typed dates that do not read, while charts put
 * today in their place; both turn to listPeriod when the typed dates do not count. A month entry
 * is a position in periodMonthNames, so the order of those names and the ranges of listPeriod must
 * change together.
 */
#include "reports/PeriodChoice.h"

#include "model/Dates.h"

int PeriodChoice::effectiveYear() const
{
    return year >= 1 && year <= 9999 ? year : Dates::today().year();
}

QString PeriodChoice::monthText() const
{
    const QStringList names = periodMonthNames();
    return monthIndex >= 0 && monthIndex < names.size() ? names[monthIndex] : names[0];
}

Period listPeriod(int monthIndex, int year)
{
    Period p;
    // The first day of m2 is built only to ask how long that month is, so a range ending in
    // February stops on the 28th or 29th as the year requires.
    const auto range = [&](int m1, int m2) {
        p.start = QDate(year, m1, 1);
        const QDate last(year, m2, 1);
        p.end = QDate(year, m2, last.daysInMonth());
    };
    // Quarters are counted from 13: entry 14 gives (14 - 13) * 3 + 1 = 4 to 6, April to June.
    if (monthIndex >= 1 && monthIndex <= 12)
        range(monthIndex, monthIndex);
    else if (monthIndex >= 13 && monthIndex <= 16)
        range((monthIndex - 13) * 3 + 1, (monthIndex - 13) * 3 + 3);
    else if (monthIndex == 17)
        range(1, 6);
    else if (monthIndex == 18)
        range(7, 12);
    else
        range(1, 12);
    return p;
}

ReportPeriod reportPeriod(const PeriodChoice &choice)
{
    ReportPeriod r;
    if (choice.usesTypedDates()) {
        const auto start = Dates::parse(choice.startText);
        const auto end = Dates::parse(choice.endText);
        if (!start || !end) {
            r.error = QStringLiteral("El periodo seleccionado es erróneo.");
            return r;
        }
        // Equal dates pass and make a period of one day.
        if (*start > *end) {
            r.error = QStringLiteral("El periodo seleccionado es erróneo:\rla fecha de inicio es superior a la fecha de fin.");
            return r;
        }
        r.period = {*start, *end};
        r.text = QStringLiteral("Periodo del %1 al %2").arg(Dates::format(*start), Dates::format(*end));
        return r;
    }
    r.period = listPeriod(choice.monthIndex, choice.effectiveYear());
    r.text = QStringLiteral("Mes: ") + choice.monthText() + QLatin1Char(' ') + QString::number(choice.effectiveYear());
    return r;
}

Period chartPeriod(const PeriodChoice &choice, const QDate &today)
{
    // Each end falls back by itself: an unreadable start with a good end runs from today to that
    // end.
    if (choice.usesTypedDates())
        return {Dates::parse(choice.startText).value_or(today), Dates::parse(choice.endText).value_or(today)};
    return listPeriod(choice.monthIndex, choice.effectiveYear());
}

QString chartPeriodText(const PeriodChoice &choice, const Period &period)
{
    // Only the tick is tested here, not whether both fields hold text; the dates written are those
    // of the period passed in, not the typed texts.
    if (choice.otherPeriod)
        return QStringLiteral("Del ") + Dates::format(period.start) + QStringLiteral(" al ") + Dates::format(period.end);
    const QString year = QString::number(choice.effectiveYear());
    if (choice.monthIndex >= 1 && choice.monthIndex <= 18)
        return choice.monthText() + QLatin1Char(' ') + year;
    return QStringLiteral("Año ") + year;
}

TypedPeriodCheck checkTypedPeriod(const QString &startText, const QString &endText)
{
    // Tested before parsing, so a pair with one blank field is Incomplete even when the other does
    // not read.
    if (startText.trimmed().isEmpty() || endText.trimmed().isEmpty())
        return TypedPeriodCheck::Incomplete;
    const auto start = Dates::parse(startText);
    const auto end = Dates::parse(endText);
    if (!start || !end || *end < *start)
        return TypedPeriodCheck::Invalid;
    return TypedPeriodCheck::Valid;
}

QStringList periodMonthNames()
{
    return {QStringLiteral("-Todos-"), QStringLiteral("Enero"), QStringLiteral("Febrero"),
            QStringLiteral("Marzo"), QStringLiteral("Abril"), QStringLiteral("Mayo"),
            QStringLiteral("Junio"), QStringLiteral("Julio"), QStringLiteral("Agosto"),
            QStringLiteral("Septiembre"), QStringLiteral("Octubre"), QStringLiteral("Noviembre"),
            QStringLiteral("Diciembre"), QStringLiteral("1er Trimestre"), QStringLiteral("2º Trimestre"),
            QStringLiteral("3er Trimestre"), QStringLiteral("4º Trimestre"), QStringLiteral("1er Semestre"),
            QStringLiteral("2º Semestre")};
}

QStringList periodYearNames()
{
    QStringList years;
    years.reserve(61);
    for (int y = 1990; y <= 2050; ++y)
        years.append(QString::number(y));
    return years;
}

PeriodSelection currentPeriodSelection()
{
    const QDate today = Dates::today();
    PeriodSelection s;
    s.MonthIndex = today.month();
    // The bounds and the subtraction follow the loop of periodYearNames: 2024 gives 34, the place
    // of "2024" in that list.
    s.YearIndex = today.year() >= 1990 && today.year() <= 2050 ? today.year() - 1990 : -1;
    return s;
}
