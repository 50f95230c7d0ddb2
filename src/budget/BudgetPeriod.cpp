/*
 * Turns the page's selectors into a pair of dates and into the texts that name them.
 * resolveBudgetPeriod returns either a refusal or both dates, and marks whether the dates were
 * typed. The text functions use that mark to choose between dates and list entries, so they need
 * the same choice the period was resolved from.
 */
#include "budget/BudgetPeriod.h"

#include "model/Dates.h"
#include "register/FilterCriteria.h"
#include "reports/PeriodChoice.h"

BudgetPeriod resolveBudgetPeriod(const BudgetPeriodChoice &choice, const QDate &today)
{
    BudgetPeriod p;
    // With either date blank the tick is ignored and the month and year lists decide, without a
    // refusal.
    if (choice.otherPeriod && !choice.start.trimmed().isEmpty() && !choice.end.trimmed().isEmpty()) {
        p.custom = true;
        const auto start = Dates::parse(choice.start);
        const auto end = Dates::parse(choice.end);
        if (!start || !end) {
            p.refusal = BudgetPeriodRefusal::Unreadable;
            return p;
        }
        // Equal dates are allowed and give a period of one day. A refused period keeps custom set
        // but has no dates, so test ok() before using them.
        if (*start > *end) {
            p.refusal = BudgetPeriodRefusal::StartAfterEnd;
            return p;
        }
        p.start = *start;
        p.end = *end;
        return p;
    }
    bool isNumber = false;
    int year = choice.yearText.trimmed().toInt(&isNumber);
    // Text such as "abc", "0" or "12024" ends up as 0 here, while "2024" is kept.
    if (!isNumber || year < 1 || year > 9999)
        year = 0; // today's year
    qint32 from = 0, to = 0;
    if (!periodRange(choice.monthIndex, year, today, &from, &to)) {
        p.refusal = BudgetPeriodRefusal::Unreadable;
        return p;
    }
    p.start = Dates::fromDay(from);
    p.end = Dates::fromDay(to);
    return p;
}

BudgetPeriodChoice budgetPeriodChoice(int monthIndex, int year)
{
    BudgetPeriodChoice c;
    c.monthIndex = monthIndex;
    const QStringList months = periodMonthNames();
    // The bounds test is needed because QStringList::at must not be given an index outside the
    // list.
    c.monthText = monthIndex >= 0 && monthIndex < months.size() ? months.at(monthIndex) : QString();
    c.yearText = QString::number(year);
    return c;
}

QString budgetPeriodText(const BudgetPeriodChoice &choice, const BudgetPeriod &period)
{
    if (period.custom)
        return QStringLiteral("periodo del %1 al %2").arg(Dates::format(period.start), Dates::format(period.end));
    return QStringLiteral("mes: ") + choice.monthText + QLatin1Char(' ') + choice.yearText;
}

QString budgetAlertPeriodText(const BudgetPeriodChoice &choice, const BudgetPeriod &period)
{
    if (period.custom)
        return QStringLiteral(" (Del %1 al %2)").arg(Dates::format(period.start), Dates::format(period.end));
    return QStringLiteral(" (") + choice.monthText + QLatin1Char(' ') + choice.yearText + QLatin1Char(')');
}

QString budgetPeriodRefusalMessage(BudgetPeriodRefusal refusal)
{
    switch (refusal) {
    case BudgetPeriodRefusal::Unreadable:
        return QStringLiteral("Periodo seleccionado incorrecto") + QLatin1Char('.');
    case BudgetPeriodRefusal::StartAfterEnd:
        return QStringLiteral("Periodo seleccionado incorrecto") + QLatin1Char(':') + QLatin1Char('\r')
            + QStringLiteral("la fecha de inicio supera al la fecha de fin.");
    case BudgetPeriodRefusal::None:
        break;
    }
    return QString();
}
