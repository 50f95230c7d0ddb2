#pragma once

// The period a budget is evaluated over: a month, a quarter, a half or a
// whole year of the page's lists, or "Otro periodo" with two dates; and the
// texts that name it on the page and in the alerts. The reports and charts
// pages choose their periods from the same lists.

#include <QDate>
#include <QString>

// The page's selectors as they stand.
struct BudgetPeriodChoice
{
    int monthIndex = 0;       // 0 "-Todos-", 1..12 months, 13..16 quarters, 17..18 halves
    QString monthText;        // the month entry shown ("Marzo")
    QString yearText;         // the year entry shown ("2024"); today's year when not a number
    bool otherPeriod = false; // "Otro periodo" ticked
    QString start;            // its two dates as typed
    QString end;
};

// Why a custom period is refused.
enum class BudgetPeriodRefusal { None, Unreadable, StartAfterEnd };

struct BudgetPeriod
{
    QDate start;              // both days included
    QDate end;
    bool custom = false;      // "Otro periodo" with both dates given
    BudgetPeriodRefusal refusal = BudgetPeriodRefusal::None;
    bool ok() const { return refusal == BudgetPeriodRefusal::None && start.isValid() && end.isValid(); }
};

// The period of the selectors. It is custom when "Otro periodo" is ticked and
// both dates are given: both must read as dates and the start must not lie
// after the end. Otherwise the month list's period in the chosen year.
BudgetPeriod resolveBudgetPeriod(const BudgetPeriodChoice &choice, const QDate &today);

// The selectors for a month index and a year, with the texts of the lists.
BudgetPeriodChoice budgetPeriodChoice(int monthIndex, int year);

// The period as the page's title says it: "periodo del 01/03/2024 al
// 16/03/2024" for a custom period, else "mes: Marzo 2024".
QString budgetPeriodText(const BudgetPeriodChoice &choice, const BudgetPeriod &period);
// The period as the budget alert says it, after its title: " (Du 01/03/2024
// au 16/03/2024)" for a custom period, else " (Marzo 2024)".
QString budgetAlertPeriodText(const BudgetPeriodChoice &choice, const BudgetPeriod &period);

// The messages of a refused custom period.
QString budgetPeriodRefusalMessage(BudgetPeriodRefusal refusal);
