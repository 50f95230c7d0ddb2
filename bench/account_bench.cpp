// Times the account file on a large account.
//
//   account_bench --generate FILE.qzf [COUNT]   writes an account of COUNT operations (100000)
//   account_bench FILE.qzf [COPY.qzf]           opens it, computes the balances, writes it back
//                                               to a temporary file (or to COPY, which is kept)
//                                               and prints the figures
//
// Prints one "name=value" a line: open_ms, balance_ms, refill_ms (the register
// refilled with re-sorting after one edit, a model attached), refill_filtered_ms
// (the same with a payee filter active), write_ms, open_peak_rss_mb (the peak
// right after the open), peak_rss_mb (the peak of the whole run), file_mb, the
// two peaks divided by the file's size (open_rss_ratio, peak_rss_ratio: both
// should stay under 3), and when xmllint is installed xmllint_ms (the
// reference for the open time: "xmllint --noout" as a user runs it),
// xmllint_large_pages_ms (the same on large pages) and open_ms divided by
// each (open_xmllint_ratio, open_xmllint_large_pages_ratio). open_cpu_ms,
// write_cpu_ms and the *_cpu_ms of xmllint are the CPU times of the same
// steps, which a shared machine disturbs less.
// large_pages=1 when the heap is on large pages, as the program's is (see
// LargePages.h; GLIBC_TUNABLES=glibc.malloc.hugetlb=0 runs it on small ones).
// Exits non-zero when the file cannot be opened.

#include "BenchNumbers.h"
#include "storage/AtomicFile.h"
#include "register/FilterCriteria.h"
#include "model/Account.h"
#include "register/RegisterModel.h"
#include "register/RegisterWalk.h"
#include "model/UserPrompts.h"
#include "model/Utils.h"
#include "storage/AccountFile.h"
#include "session/AccountSession.h"
#include "model/LargePages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

// CPU time of the process: on a shared machine the wall-clock times grow with
// the others' load, the work done much less.
qint64 cpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

double peakRssMb()
{
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_maxrss) / 1024.0; // kilobytes on Linux
}

int generate(const QString &path, int count)
{
    Account data;
    QRandomGenerator rng(42);
    const QStringList payees = {"Mercadona", "Iberdrola", "Telefónica", "Farmacia López", "Gasolinera Repsol",
                                "El Corte Inglés", "Ayuntamiento", "Seguros Mapfre", "Peña & Hijos", "Café Central",
                                "Amazon", "Renfe", "Nómina Empresa", "Librería Ñandú", "Comunidad de vecinos"};
    const QStringList types = {"Tarjeta", "Cheque", "Gasto", "Cajero", "Ingreso", "Traspasos"};
    const QStringList cats = {"Alimentación", "Vivienda", "Transporte", "Ocio", "Sanidad", "Salario", "Impuestos"};
    const QStringList scats = {"Supermercado", "Electricidad", "Gasolina", "Cine", "Farmacia", "", "IBI"};
    data.User.Name = QStringLiteral("García Pérez");
    data.User.Surname = QStringLiteral("Ana");
    data.User.Bank = QStringLiteral("Banco Ejemplo");
    data.User.Crypt = true;
    const QDate start(2015, 1, 1);
    for (int i = 0; i < count; ++i) {
        auto op = std::make_unique<Operation>();
        const QDate d = start.addDays(qint64(i) * 3650 / qMax(count, 1));
        op->Date = Dates::format(d);
        op->DateValue = Dates::format(d.addDays(int(rng.bounded(3))));
        const int p = int(rng.bounded(payees.size()));
        op->Payee = payees[p];
        op->Type = types[int(rng.bounded(types.size()))];
        const int c = int(rng.bounded(cats.size()));
        op->Category = cats[c];
        op->Subcategory = scats[c];
        const Money amount = Money::fromCents(c == 5 ? qint64(rng.bounded(120000, 160000)) : qint64(rng.bounded(100, 15000)));
        if (c == 5)
            op->Credit = amount.toFixed();
        else
            op->Debit = amount.toFixed();
        if (i % 7 == 0)
            op->Notes = QStringLiteral("Nota %1 con acentos: camión, pingüino & más").arg(i);
        if (i % 50 == 0) {
            op->Category = kSplitCategory;
            op->Subcategory.clear();
            SplitLine a, b;
            a.Category = QStringLiteral("Alimentación");
            a.Subcategory = QStringLiteral("Supermercado");
            a.Amount = QStringLiteral("10,00");
            b.Category = QStringLiteral("Ocio");
            b.Amount = (amount - Money::fromCents(1000)).toFixed();
            op->Splits = {a, b};
        }
        op->Mark = i < count - 200 ? QStringLiteral("R") : QString();
        if (!op->Mark.isEmpty())
            op->MarkDate = op->Date.text();
        data.appendOperation(std::move(op));
    }
    QString error;
    const bool ok = writeFileAtomically(path, buildAccountDocument(data), &error);
    if (!ok) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(error));
        return 1;
    }
    std::printf("generated=%d operations in %s (%s MB)\n", count, qPrintable(path), fixedText(double(QFileInfo(path).size()) / 1048576.0, 1).c_str());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    useLargeMemoryPages(argv); // as the program does
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("--generate"))
        return generate(args[2], args.size() >= 4 ? args[3].toInt() : 100000);
    if (args.size() != 2 && args.size() != 3) {
        std::fprintf(stderr, "usage: account_bench FILE.qzf [COPY.qzf] | --generate FILE.qzf [COUNT]\n");
        return 2;
    }
    const QString file = args[1];

    HeadlessPrompts prompts;
    AccountSession session(prompts);
    Account &data = session.account();
    QElapsedTimer t;
    t.start();
    qint64 cpu = cpuMs();
    QString alerts;
    if (!session.open(file, alerts)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
        return 1;
    }
    const qint64 openMs = t.elapsed();
    const qint64 openCpuMs = cpuMs() - cpu;
    // The peak so far is the open's: the file's bytes while they are parsed,
    // then the operations built from them.
    const double openPeakMb = peakRssMb();

    t.restart();
    const Balances b = data.ComputeBalances(QString());
    const qint64 balanceMs = t.elapsed();

    // Refill after one edit: the register model attached, the list already in order.
    RegisterModel registerModel;
    RegisterFilter filter;
    // What the register page does on a refill: the walk, then its rows into the model.
    const auto refill = [&](bool resort) {
        RegisterWalk w = walkRegister(data, session.sortOrder(), resort, QString(), filter);
        registerModel.setSortOrder(session.sortOrder());
        registerModel.setOperations(std::move(w.rows));
        w.rows.clear();
        return w;
    };
    session.setSortOrder(11);
    refill(true); // first fill sorts
    // The edited operation, when there is one (an empty account is timed too).
    Operation *edited = data.Operations.isEmpty() ? nullptr : data.Operations.at(data.Operations.count() / 2);
    if (edited) {
        edited->Debit = QStringLiteral("12,34");
        edited->Credit = QString();
    }
    t.restart();
    const RegisterWalk panel = refill(true);
    const qint64 refillMs = t.elapsed();

    // The same with a payee filter active (the register's compiled filter).
    FilterCriteria criteria;
    criteria.Payee = QStringLiteral("mercadona");
    filter.setCriteria(criteria);
    if (edited)
        edited->Debit = QStringLiteral("43,21");
    t.restart();
    const RegisterWalk filteredPanel = refill(true);
    const qint64 refillFilteredMs = t.elapsed();
    filter.setCriteria(FilterCriteria());
    refill(false);

    QTemporaryDir dir;
    const QString out = args.size() == 3 ? args[2] : dir.filePath(QStringLiteral("copy.qzf"));
    t.restart();
    cpu = cpuMs();
    if (!session.write(out)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    const qint64 writeMs = t.elapsed();
    const qint64 writeCpuMs = cpuMs() - cpu;

    std::printf("operations=%d\n", data.Operations.count());
    std::printf("large_pages=%d\n", largeMemoryPagesAsked() ? 1 : 0);
    std::printf("final_balance=%s\n", qPrintable(b.Final.toFixed()));
    std::printf("open_ms=%lld\n", openMs);
    std::printf("open_cpu_ms=%lld\n", openCpuMs);
    std::printf("balance_ms=%lld\n", balanceMs);
    std::printf("refill_ms=%lld\n", refillMs);
    std::printf("refill_rows=%d\n", panel.recordCount);
    std::printf("refill_filtered_ms=%lld\n", refillFilteredMs);
    std::printf("refill_filtered_rows=%d\n", filteredPanel.recordCount);
    std::printf("write_ms=%lld\n", writeMs);
    std::printf("write_cpu_ms=%lld\n", writeCpuMs);
    const double fileMb = double(QFileInfo(file).size()) / 1048576.0;
    const double peakMb = peakRssMb();
    std::printf("open_peak_rss_mb=%s\n", fixedText(openPeakMb, 1).c_str());
    std::printf("peak_rss_mb=%s\n", fixedText(peakMb, 1).c_str());
    std::printf("file_mb=%s\n", fixedText(fileMb, 1).c_str());
    // Peak memory against the file's size: it should stay under 3.
    std::printf("open_rss_ratio=%s\n", fixedText(fileMb > 0 ? openPeakMb / fileMb : 0.0, 2).c_str());
    std::printf("peak_rss_ratio=%s\n", fixedText(fileMb > 0 ? peakMb / fileMb : 0.0, 2).c_str());

    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (!xmllint.isEmpty()) {
        // xmllint as a user runs it (small pages: the reference), then on
        // large pages as ours: the times and the CPU times of both.
        QProcessEnvironment plain = QProcessEnvironment::systemEnvironment();
        QStringList tunables = plain.value(QStringLiteral("GLIBC_TUNABLES")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
        tunables.removeIf([](const QString &t) { return t.startsWith(QLatin1String("glibc.malloc.hugetlb")); });
        if (tunables.isEmpty())
            plain.remove(QStringLiteral("GLIBC_TUNABLES"));
        else
            plain.insert(QStringLiteral("GLIBC_TUNABLES"), tunables.join(QLatin1Char(':')));
        QProcessEnvironment large = plain;
        tunables << QStringLiteral("glibc.malloc.hugetlb=1");
        large.insert(QStringLiteral("GLIBC_TUNABLES"), tunables.join(QLatin1Char(':')));
        qint64 childCpuBefore = 0;
        const auto runXmllint = [&](const QProcessEnvironment &env, const char *name) {
            QProcess p;
            p.setProcessEnvironment(env);
            t.restart();
            p.start(xmllint, {QStringLiteral("--noout"), file});
            p.waitForFinished(-1);
            const qint64 ms = t.elapsed();
            std::printf("%s_ms=%lld\n", name, ms);
            struct rusage ru {};
            getrusage(RUSAGE_CHILDREN, &ru);
            const qint64 childCpu = qint64(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000
                                    + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1000;
            std::printf("%s_cpu_ms=%lld\n", name, childCpu - childCpuBefore);
            childCpuBefore = childCpu;
            return ms;
        };
        const qint64 plainMs = runXmllint(plain, "xmllint");
        const qint64 largeMs = runXmllint(large, "xmllint_large_pages");
        // The open against each; the goal is on the first (0.2 at most).
        std::printf("open_xmllint_ratio=%s\n", fixedText(plainMs > 0 ? double(openMs) / double(plainMs) : 0.0, 2).c_str());
        std::printf("open_xmllint_large_pages_ratio=%s\n", fixedText(largeMs > 0 ? double(openMs) / double(largeMs) : 0.0, 2).c_str());
    }
    return 0;
}
