// Times the budget evaluation on a large account.
//
//   budget_bench FILE.qzf     opens the account (see account_bench --generate),
//                             adds 50 budget lines over its categories and
//                             evaluates them for a whole year, by date
//
// Prints one "name=value" a line: operations, lines, rows, budget_ms (the
// slowest of five evaluations of the year), budget_value_date_ms (the same by
// value date) and budget_custom_ms (a custom period of the same year).
// Exits non-zero when the file cannot be opened.

#include "model/Account.h"
#include "session/AccountSession.h"
#include "model/UserPrompts.h"
#include "budget/BudgetEvaluation.h"
#include "budget/BudgetPeriod.h"
#include "model/Dates.h"
#include "model/LargePages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>

namespace {

qint64 slowestOfFive(const std::function<void()> &run)
{
    qint64 worst = 0;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        worst = qMax(worst, t.elapsed());
    }
    return worst;
}

} // namespace

int main(int argc, char **argv)
{
    useLargeMemoryPages(argv); // as the program does
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: budget_bench FILE.qzf\n");
        return 2;
    }
    HeadlessPrompts prompts;
    AccountSession session(prompts);
    QString alerts;
    if (!session.open(args[1], alerts)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(args[1]));
        return 1;
    }
    Account &a = session.account();
    a.clearBudgets();
    const QStringList cats = {"Alimentación", "Vivienda", "Transporte", "Ocio", "Sanidad", "Salario", "Impuestos"};
    const QStringList scats = {"Supermercado", "Electricidad", "Gasolina", "Cine", "Farmacia", "", "IBI"};
    const QStringList &periods = budgetPeriodNames();
    for (int i = 0; i < 50; ++i) {
        auto *b = new BudgetLine;
        const int c = i % cats.size();
        b->OperationType = c == 5 ? 1 : 0;
        b->Period = periods.at(i % periods.size());
        b->StartDate = i % 3 == 0 ? QString() : QStringLiteral("01/0%1/2019").arg(1 + i % 9);
        if (b->StartDate.isEmpty())
            b->Period = QStringLiteral("Mensual");
        b->Category = cats.at(c);
        b->Subcategory = i % 2 ? scats.at(c) : QString();
        b->Amount = QStringLiteral("%1,50").arg(20 + i * 7);
        a.Budgets.append(b);
    }
    const QDate today(2020, 6, 15);
    const BudgetPeriod year = resolveBudgetPeriod(budgetPeriodChoice(0, 2020), today);
    BudgetPeriodChoice customChoice = budgetPeriodChoice(0, 2020);
    customChoice.otherPeriod = true;
    customChoice.start = QStringLiteral("01/01/2020");
    customChoice.end = QStringLiteral("31/12/2020");
    const BudgetPeriod custom = resolveBudgetPeriod(customChoice, today);

    int rows = 0;
    const qint64 byDate = slowestOfFive([&] { rows = int(evaluateBudget(a.Operations, a.Budgets, year, today).rows.size()); });
    const qint64 byValue = slowestOfFive(
        [&] { evaluateBudget(a.Operations, a.Budgets, year, today, BudgetDateBasis::ValueDate); });
    const qint64 byCustom = slowestOfFive([&] { evaluateBudget(a.Operations, a.Budgets, custom, today); });
    std::printf("operations=%d\nlines=%d\nrows=%d\nbudget_ms=%lld\nbudget_value_date_ms=%lld\nbudget_custom_ms=%lld\n",
                a.Operations.count(), a.Budgets.count(), rows, byDate, byValue, byCustom);
    return 0;
}
