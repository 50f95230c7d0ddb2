#pragma once

// The period selectors shared by the reports and the charts: a month entry
// (19 of them: "-Todos-", the months, the quarters, the halves), a year, and
// "Otro periodo" with two typed dates. Both ends are inclusive.

#include <QDate>
#include <QString>
#include <QStringList>

struct Period
{
    QDate start;
    QDate end;
    qint32 startDay() const { return start.isValid() ? qint32(start.toJulianDay()) : 0; }
    qint32 endDay() const { return end.isValid() ? qint32(end.toJulianDay()) : 0; }
    // A day number inside the period (0, no date, never is).
    bool contains(qint32 day) const { return day != 0 && day >= startDay() && day <= endDay(); }
};

struct PeriodChoice
{
    int monthIndex = 0;      // 0 "-Todos-", 1..12 the months, 13..16 the quarters, 17..18 the halves
    int year = 0;            // the year entry; 0 (none chosen) stands for the current year
    bool otherPeriod = false; // "Otro periodo" ticked
    QString startText;       // its two date fields
    QString endText;

    // The typed dates count only when the box is ticked and both hold text.
    bool usesTypedDates() const { return otherPeriod && !startText.trimmed().isEmpty() && !endText.trimmed().isEmpty(); }
    int effectiveYear() const;
    // The text of the month entry ("Marzo", "2º Trimestre"; "-Todos-" for an index out of range).
    QString monthText() const;
};

// The period of a month entry and a year (an index out of range counts as the whole year).
Period listPeriod(int monthIndex, int year);

// The reports' reading: typed dates that do not read, or a start after the
// end, refuse the period with `error` set to the message to show.
struct ReportPeriod
{
    Period period;
    QString text;   // "Periodo del 01/03/2024 al 31/03/2024" or "Mes: Marzo 2024"
    QString error;  // empty when the period is usable
};
ReportPeriod reportPeriod(const PeriodChoice &choice);

// The charts' reading: a typed date that does not read counts as `today`.
Period chartPeriod(const PeriodChoice &choice, const QDate &today);
// The charts' subtitle after the chart's title and " - ": "Del a al b" with
// the box ticked, the month entry and the year, or "Año " and the year.
QString chartPeriodText(const PeriodChoice &choice, const Period &period);

// The charts page's check of the typed period: nothing to do while a field is
// empty; a usable period when both read and the end is not before the start;
// otherwise refused (the page says "El periodo seleccionado no es válido").
enum class TypedPeriodCheck { Incomplete, Valid, Invalid };
TypedPeriodCheck checkTypedPeriod(const QString &startText, const QString &endText);

// The 19 entries of the month combos and the years "1990" to "2050".
QStringList periodMonthNames();
QStringList periodYearNames();

// The period choice of the charts, reports and budget pages after a reset.
struct PeriodSelection
{
    int MonthIndex = 0;       // index in periodMonthNames(): the current month (1..12)
    int YearIndex = -1;       // index in periodYearNames() of the current year, -1 when absent
    bool OtherPeriod = false; // "Otro periodo" unchecked; its two date edits disabled, greyed, emptied
    int ListIndex = 0;        // the list of charts or reports
    int AnalyseIndex = 0;     // the "analyse by" combo
};

// The selection a reset applies, for today's date.
PeriodSelection currentPeriodSelection();
