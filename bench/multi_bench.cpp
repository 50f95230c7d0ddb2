// Times the reports and the charts over several accounts merged.
//
//   multi_bench FOLDER [ACCOUNTS [OPERATIONS]] [--serial]
//
// Reads every "*.qzf" of FOLDER into one merged list (a line of progress per
// file read; the files at once, or one after the other with --serial), then builds the six reports and the 17 charts over it for the
// latest year. When FOLDER holds no account, ACCOUNTS accounts (10) of
// OPERATIONS operations (100000) are made there first with
// `account_bench --generate` (beside this program). Prints "name=value"
// lines: multi_load_ms (reading and merging), multi_report_ms (reading,
// merging and the slowest report), multi_chart_ms (the slowest chart), and
// without --serial multi_read_files_ms (the reading alone).

#include "model/CategoryTree.h"
#include "charts/ChartBuilder.h"
#include "reports/MultiAccount.h"
#include "reports/Report.h"
#include "model/LargePages.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <cstdio>

int main(int argc, char **argv)
{
    useLargeMemoryPages(argv); // as the program does
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool serialWanted = args.removeAll(QStringLiteral("--serial")) > 0;
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: multi_bench FOLDER [ACCOUNTS [OPERATIONS]] [--serial]\n");
        return 2;
    }
    QDir dir(args[1]);
    dir.mkpath(QStringLiteral("."));
    QStringList files = dir.entryList({QStringLiteral("*.qzf")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        const int accounts = args.size() >= 3 ? args[2].toInt() : 10;
        const QString count = args.size() >= 4 ? args[3] : QStringLiteral("100000");
        const QString generator = QDir(app.applicationDirPath()).filePath(QStringLiteral("account_bench"));
        for (int i = 0; i < accounts; ++i) {
            const QString file = dir.filePath(QStringLiteral("cuenta%1.qzf").arg(i + 1, 2, 10, QLatin1Char('0')));
            if (QProcess::execute(generator, {QStringLiteral("--generate"), file, count}) != 0) {
                std::fprintf(stderr, "cannot generate %s\n", qPrintable(file));
                return 1;
            }
        }
        files = dir.entryList({QStringLiteral("*.qzf")}, QDir::Files, QDir::Name);
    }

    const bool serial = serialWanted;
    QElapsedTimer total;
    total.start();
    MultiAccountSelection sel;
    if (serial) {
        // One file after the other, as "Añadir" does: for comparison.
        // The first account plays the open one: its operations copied in.
        OperationList reference;
        if (!readAccountOperations(dir.filePath(files.first()), reference))
            std::fprintf(stderr, "cannot read %s\n", qPrintable(files.first()));
        sel.start(QFileInfo(files.first()).completeBaseName(), reference);
        int done = 1;
        std::fprintf(stderr, "leídas 1 de %d cuentas\n", int(files.size()));
        for (const QString &f : files.mid(1)) {
            QString error;
            if (!sel.addAccount(QFileInfo(f).completeBaseName(), dir.filePath(f), &error) && !error.isEmpty())
                std::fprintf(stderr, "%s\n", qPrintable(error));
            std::fprintf(stderr, "leídas %d de %d cuentas\n", ++done, int(files.size()));
        }
    } else {
        // "Añadir todo": the files read at once, the first one among them.
        QList<QPair<QString, QString>> all;
        for (const QString &f : std::as_const(files))
            all.append({QFileInfo(f).completeBaseName(), dir.filePath(f)});
        std::vector<AccountFileRead> reads = readAccountsOperations(all, [&](int done, int count) {
            std::fprintf(stderr, "leídas %d de %d cuentas\n", done, count);
        });
        for (const AccountFileRead &r : reads)
            if (!r.ok)
                std::fprintf(stderr, "%s\n", qPrintable(r.error));
        const qint64 readMs = total.elapsed();
        // The first account plays the open one: its operations copied in.
        sel.start(reads.front().name, reads.front().operations);
        reads.erase(reads.begin());
        sel.merge(reads);
        std::printf("multi_read_files_ms=%lld\n", readMs);
    }
    const qint64 loadMs = total.elapsed();

    CategoryTree tree;
    PayeeList payees;
    PaymentTypeList types;
    QSet<QString> seenPayees, seenTypes;
    int year = 0;
    for (const Operation *op : sel.operations()) {
        year = std::max(year, op->Date.date().year());
        const QString cat = op->isSplit() && !op->Splits.isEmpty() ? op->Splits.first().Category.text() : op->Category;
        int i = tree.indexOf(cat);
        if (i < 0)
            i = tree.addCategory(cat);
        if (!op->Subcategory.isEmpty() && tree.indexOfSub(i, op->Subcategory) < 0)
            tree.addSubCategory(i, op->Subcategory);
        if (!op->Payee.isEmpty() && !seenPayees.contains(op->Payee)) {
            seenPayees.insert(op->Payee);
            payees.append(new Payee{op->Payee});
        }
        if (!op->Type.isEmpty() && !seenTypes.contains(op->Type)) {
            seenTypes.insert(op->Type);
            types.append(new PaymentType{op->Type});
        }
    }
    const ReportLists lists{&tree, &payees, &types};
    const QString category = tree.count() ? tree.name(0) : QString();
    std::printf("accounts=%d\noperations=%d\nyear=%d\nmulti_load_ms=%lld\n", int(sel.names().size()),
                sel.operations().count(), year, loadMs);

    qint64 worstReport = 0;
    for (int r = 0; r < 6; ++r) {
        ReportRequest q;
        q.report = r;
        q.period.monthIndex = 0;
        q.period.year = year;
        q.category = category;
        QElapsedTimer t;
        t.start();
        buildReport(q, sel, lists);
        worstReport = std::max(worstReport, t.elapsed());
    }
    std::printf("multi_report_ms=%lld\n", loadMs + worstReport);
    qint64 worstChart = 0;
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
            buildChart(q, sel, lists);
            worstChart = std::max(worstChart, t.elapsed());
        }
    }
    std::printf("multi_chart_ms=%lld\n", worstChart);
    return 0;
}
