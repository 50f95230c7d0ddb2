// The hostile shapes of statement and list files at 1x, 10x and 100x of a base
// size, to show that time and memory grow with the input and no faster.
//
//   hostile_bench [CASE...]      (every case when none is named)
//
// Cases:
//   aeb43_records23    AEB 43 movements of 99 records 23 each (the most a
//                      movement may have), distinct texts: split, read, then
//                      the payee taken from concept 2 (the dialog's spin box)
//   aeb43_one_movement one movement followed by N records 23 (refused at the
//                      100th): split and read
//   import_payees      N statement rows of N distinct payees appended to an
//                      account: the payees created by the import
//   group_file         a group file of N distinct names, read
//   csv_line_breaks    a delimited text of N line breaks: decoded, cut into
//                      the grid, cut again with another delimiter, then read
//                      for the import
//   csv_wide_grid      N lines of 256 cells: the same
//
// Each size runs in a process of its own, so that its peak memory is its own.
// One line a size: case, size, input bytes, time in ms, rss_mb before the
// work (the input generated), peak_rss_mb, and work_ratio = (peak - before) /
// input bytes.

#include "BenchNumbers.h"
#include "model/Account.h"
#include "accounts/AccountFiles.h"
#include "importing/Aeb43Reader.h"
#include "importing/CsvReader.h"
#include "model/Dates.h"
#include "RecordingEditOwner.h"
#include "importing/StatementImport.h"
#include "importing/TextDecoding.h"
#include "model/LargePages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double rssMb()
{
    FILE *f = std::fopen("/proc/self/statm", "r");
    long pages = 0, resident = 0;
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peakRssMb()
{
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_maxrss) / 1024.0;
}

// A text of exactly `width` characters.
QString fixed(const QString &text, int width) { return text.leftJustified(width, QLatin1Char(' '), true); }

QString record22(int n)
{
    // Operation and value dates, concept 12, debit, amount, reference.
    return fixed(QStringLiteral("22    0000") + QStringLiteral("250115250115") + QStringLiteral("12001")
                     + QStringLiteral("1") + QStringLiteral("%1").arg(100 + n % 900, 14, 10, QLatin1Char('0'))
                     + QStringLiteral("0000000000000000000000")
                     + QStringLiteral("REF%1").arg(n, 13, 10, QLatin1Char('0')),
                 80);
}

QString record23(int movement, int k)
{
    const QString a = fixed(QStringLiteral("CONCEPTO A %1 %2").arg(movement).arg(k), 38);
    const QString b = fixed(QStringLiteral("CONCEPTO B %1 %2").arg(movement).arg(k), 38);
    return QStringLiteral("23%1").arg(k % 100, 2, 10, QLatin1Char('0')) + a + b;
}

QByteArray aeb43File(int movements, int conceptsEach)
{
    QString text = fixed(QStringLiteral("1200490001123456789025010125013120000000000000009783CLIENTE DE PRUEBA"), 80)
                   + QStringLiteral("\r\n");
    for (int m = 0; m < movements; ++m) {
        text += record22(m) + QStringLiteral("\r\n");
        for (int k = 1; k <= conceptsEach; ++k)
            text += record23(m, k) + QStringLiteral("\r\n");
    }
    text += fixed(QStringLiteral("33"), 80) + QStringLiteral("\r\n");
    return text.toLatin1();
}

struct Work
{
    QByteArray input;                 // what the case reads
    std::function<QString()> run;     // the work timed; returns a check printed with the figures
};

Work aeb43Records23(int size)
{
    Work w;
    w.input = aeb43File(size / 99, 99);
    w.run = [&w] {
        const Aeb43Lines lines = splitAeb43Text(decodeStatementText(w.input).text);
        const QList<Aeb43Account> accounts = listAeb43Accounts(lines);
        Aeb43Options options;
        Aeb43Statement st = readAeb43Account(lines, accounts.value(0), options);
        setAeb43PayeeConcept(st, lines, 2);
        return QStringLiteral("rows=%1 first_payee=%2").arg(st.rows.size()).arg(st.rows.value(0).Payee.simplified());
    };
    return w;
}

Work aeb43OneMovement(int size)
{
    Work w;
    w.input = aeb43File(1, size);
    w.run = [&w] {
        const Aeb43Lines lines = splitAeb43Text(decodeStatementText(w.input).text);
        const QList<Aeb43Account> accounts = listAeb43Accounts(lines);
        const Aeb43Statement st = readAeb43Account(lines, accounts.value(0), Aeb43Options());
        return QStringLiteral("refused=%1").arg(st.ok ? 0 : 1);
    };
    return w;
}

Work importPayees(int size)
{
    Work w;
    QString text;
    for (int i = 0; i < size; ++i)
        text += QStringLiteral("15/01/2025;Tercero número %1;12,50\n").arg(i);
    w.input = text.toUtf8();
    w.run = [&w] {
        StatementImport import(ImportMode::CSV);
        QList<ImportRow> rows;
        const QString text = QString::fromUtf8(w.input);
        for (QStringView line : QStringView(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const auto cells = line.split(QLatin1Char(';'));
            ImportRow r;
            r.Date = cells[0].toString();
            r.Payee = cells[1].toString();
            r.Debit = cells[2].toString();
            r.State = RowState::New;
            rows.append(r);
        }
        import.setRows(std::move(rows));
        import.buildFinalList();
        Account account;
        const int appended = import.ImportIntoAccount(editOf(account), ImportScope::All, {}, ImportMark::None);
        return QStringLiteral("appended=%1 payees=%2").arg(appended).arg(account.Payees.count());
    };
    return w;
}

Work groupFile(int size)
{
    Work w;
    for (int i = 0; i < size; ++i)
        w.input += QStringLiteral("Grupo número %1\r\n").arg(i).toLatin1();
    w.run = [&w] { return QStringLiteral("names=%1").arg(decodeGroupLines(w.input).size()); };
    return w;
}

QString readCsv(const QByteArray &bytes)
{
    const DecodedText decoded = decodeStatementText(bytes);
    CsvGrid grid(decoded.text, QLatin1Char(','));
    grid = CsvGrid(grid.text(), QLatin1Char(';'));   // another delimiter
    CsvImportParameters p;
    p.columns[CsvDate] = 0;
    p.columns[CsvDebit] = 1;
    p.columns[CsvCredit] = 1;
    p.columns[CsvPayee] = 2;
    const StatementReadResult r = readCsvRows(grid, p);
    return QStringLiteral("grid_rows=%1 columns=%2 imported=%3").arg(grid.rowCount()).arg(grid.columns).arg(r.rows.size());
}

Work csvLineBreaks(int size)
{
    Work w;
    w.input = QByteArray(size, '\n');
    w.run = [&w] { return readCsv(w.input); };
    return w;
}

Work csvWideGrid(int size)
{
    Work w;
    QByteArray line = "15/01/2025;-12,50";
    for (int c = 2; c < 256; ++c)
        line += ";x";
    line += '\n';
    w.input.reserve(line.size() * size);
    for (int i = 0; i < size; ++i)
        w.input += line;
    w.run = [&w] { return readCsv(w.input); };
    return w;
}

struct Case
{
    const char *name;
    int base;
    Work (*make)(int);
};

const Case kCases[] = {
    {"aeb43_records23", 1980, aeb43Records23},   // 20 movements of 99 records 23
    {"aeb43_one_movement", 2000, aeb43OneMovement},
    {"import_payees", 2000, importPayees},
    {"group_file", 2000, groupFile},
    {"csv_line_breaks", 335544, csvLineBreaks},  // 100x: 32 MB
    {"csv_wide_grid", 655, csvWideGrid},         // 100x: 65,500 lines
};

void runOne(const Case &c, int factor)
{
    const int size = c.base * factor;
    Work w = c.make(size);
    const double before = rssMb();
    QElapsedTimer timer;
    timer.start();
    const QString check = w.run();
    const qint64 ms = timer.elapsed();
    const double peak = peakRssMb();
    const double inputMb = double(w.input.size()) / (1024.0 * 1024.0);
    std::printf("%-18s x%-3d size=%-8d input_mb=%7s ms=%7lld rss_mb=%7s peak_rss_mb=%7s work_ratio=%5s  %s\n",
                c.name, factor, size, fixedText(inputMb, 2).c_str(), static_cast<long long>(ms), fixedText(before, 1).c_str(), fixedText(peak, 1).c_str(), fixedText(inputMb > 0 ? (peak - before) / inputMb : 0.0, 2).c_str(), qPrintable(check));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    useLargeMemoryPages(argv); // as the program does
    QCoreApplication app(argc, argv);
    Dates::setTodayForTesting(QDate(2025, 6, 1));
    QStringList wanted;
    for (int i = 1; i < argc; ++i)
        wanted.append(QString::fromLocal8Bit(argv[i]));
    for (const Case &c : kCases) {
        if (!wanted.isEmpty() && !wanted.contains(QLatin1String(c.name)))
            continue;
        for (int factor : {1, 10, 100}) {
            std::fflush(stdout);
            const pid_t child = fork();
            if (child < 0)
                return 1;
            if (child == 0) {
                runOne(c, factor);
                std::fflush(stdout);
                _exit(0);
            }
            int status = 0;
            waitpid(child, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::printf("%s x%d: failed\n", c.name, factor);
                return 1;
            }
        }
    }
    return 0;
}
