// Times the reports and the charts on a large account.
//
//   report_bench FILE.qzf [YEAR]
//
// Opens the account, takes its categories, payees and types from its
// operations, then builds each of the six reports for the year (the latest
// operation's year by default) and the points of each of the 17 charts in
// that year. Prints one "name=value" a line: report_ms_<n> for each report,
// report_ms (the slowest), chart_ms_<n> for each chart, chart_ms (the
// slowest). The pages answer at once while each stays under 100 ms.

#include "model/Account.h"
#include "session/AccountSession.h"
#include "model/UserPrompts.h"
#include "model/CategoryTree.h"
#include "charts/ChartBuilder.h"
#include "reports/OperationSource.h"
#include "reports/Report.h"
#include "model/LargePages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <cstdio>

int main(int argc, char **argv)
{
    useLargeMemoryPages(argv); // as the program does
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: report_bench FILE.qzf [YEAR]\n");
        return 2;
    }
    HeadlessPrompts prompts;
    AccountSession session(prompts);
    QString alerts;
    if (!session.open(args[1], alerts)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(args[1]));
        return 1;
    }
    Account &account = session.account();
    CategoryTree tree;
    int year = 0;
    QSet<QString> payees, types;
    for (const Operation *op : account.Operations) {
        year = std::max(year, op->Date.date().year());
        const QString cat = op->isSplit() && !op->Splits.isEmpty() ? op->Splits.first().Category.text() : op->Category;
        int i = tree.indexOf(cat);
        if (i < 0)
            i = tree.addCategory(cat);
        if (!op->Subcategory.isEmpty() && tree.indexOfSub(i, op->Subcategory) < 0)
            tree.addSubCategory(i, op->Subcategory);
        if (!op->Payee.isEmpty() && !payees.contains(op->Payee)) {
            payees.insert(op->Payee);
            account.Payees.append(new Payee{op->Payee});
        }
        if (!op->Type.isEmpty() && !types.contains(op->Type)) {
            types.insert(op->Type);
            account.Types.append(new PaymentType{op->Type});
        }
    }
    if (args.size() >= 3)
        year = args[2].toInt();
    const SingleAccountSource source(account, args[1]);
    const ReportLists lists{&tree, &account.Payees, &account.Types};
    const QString category = tree.count() ? tree.name(0) : QString();

    std::printf("operations=%d\nyear=%d\n", account.Operations.count(), year);
    qint64 worst = 0;
    for (int r = 0; r < 6; ++r) {
        ReportRequest q;
        q.report = r;
        q.period.monthIndex = 0;
        q.period.year = year;
        q.category = category;
        QElapsedTimer t;
        t.start();
        const ReportResult result = buildReport(q, source, lists);
        const qint64 ms = t.elapsed();
        worst = std::max(worst, ms);
        std::printf("report_ms_%d=%lld rows=%d%s\n", r, ms, int(result.rows.size()),
                    result.error.isEmpty() ? "" : " (failed)");
    }
    std::printf("report_ms=%lld\n", worst);
    worst = 0;
    for (int group = 0; group < 4; ++group) {
        const auto charts = chartsOfGroup(group);
        for (int i = 0; i < charts.size(); ++i) {
            ChartRequest q;
            q.group = group;
            q.chart = i;
            q.period.monthIndex = 0;
            q.period.year = year;
            q.category = category;
            QElapsedTimer t;
            t.start();
            const ChartResult result = buildChart(q, source, lists);
            const qint64 ms = t.elapsed();
            worst = std::max(worst, ms);
            std::printf("chart_ms_%d=%lld points=%d\n", charts[i]->number, ms, int(result.points.size()));
        }
    }
    std::printf("chart_ms=%lld\n", worst);
    return 0;
}
