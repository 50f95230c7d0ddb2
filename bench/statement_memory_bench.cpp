// Peak memory and time of the statement readers and of their windows on
// hostile files as large as an import takes (just under 32 MB).
//
//   QT_QPA_PLATFORM=offscreen statement_memory_bench [--size MB] [CASE...]
//
// Cases (every case when none is named):
//   csv_quoted_breaks  '01/01/2020;"' + "x\n" repeated + '";1,00': one quoted
//                      field holding the whole file's line breaks
//   csv_line_breaks    line breaks only
//   csv_one_line       one line of "x", no delimiter
//   csv_one_cell_line  '01/01/2020;' + one cell of "x" + ';1,00'
//   csv_records        movements of one short line each, as many as fit
//   csv_limit_records  200.000 movements (the most a statement holds) whose
//                      notes fill the file
//   qif_line_breaks    one record, then line breaks only
//   qif_one_line       one record whose payee line is the whole file
//   qif_records        records of one line each ("D", "T", "^") one after the other
//   qif_limit_records  200.000 records whose payee and memo fill the file
//   ofx_one_value      one transaction whose NAME is the whole file
//   ofx_line_breaks    one transaction, then line breaks only
//   ofx_one_line       transactions without any line break
//   n43_line_breaks    one account of one movement, then line breaks only
//   n43_one_line       one account of one movement, then one line of "7"
//   n43_no_break       one account of movements without any line break
//
// Each case is written to a temporary file, then read in a process of its
// own twice: "reader" reads it as the headless code behind the window does
// (decoding, the grid or the reader, the comparison with an empty account);
// "window" runs the window offscreen: the file loaded, the window painted,
// "&Siguiente >>" (the comparison page) and that page painted; the AEB 43
// dialog shows its movements on loading. One line a case and stage: case,
// stage, file_mb, ms, peak_rss_mb (the process's own), then what was read:
// rows=N, or refused with the message's first line, and the longest time
// the window's thread was busy at once (busy_ms).

#include "model/Account.h"
#include "storage/AccountFile.h"
#include "ui/importing/Aeb43ImportDialog.h"
#include "importing/Aeb43Reader.h"
#include "storage/AtomicFile.h"
#include "ui/importing/CsvImportWizard.h"
#include "importing/CsvReader.h"
#include "model/Dates.h"
#include "model/LargePages.h"
#include "ui/mainwindow/MainWindow.h"
#include "importing/QifOfxImport.h"
#include "ui/importing/StatementImportWizard.h"
#include "importing/TextDecoding.h"
#include "model/UserPrompts.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Out = std::function<void(const QByteArray &)>;

struct Case
{
    const char *name;
    const char *format;   // csv, qif, ofx, n43
    // Writes the file's bytes, about `size` of them, through `out`.
    void (*write)(qint64 size, const Out &out);
};

// `piece` repeated until `size` bytes (whole pieces) went out, in large chunks.
void repeat(const QByteArray &piece, qint64 size, const Out &out)
{
    const qint64 per = std::max<qint64>(1, (1 << 20) / piece.size());
    const QByteArray chunk = piece.repeated(per);
    qint64 left = size / piece.size();
    while (left > 0) {
        const qint64 n = std::min(left, per);
        out(n == per ? chunk : piece.repeated(n));
        left -= n;
    }
}

const char kN43Head[] = "112100000101234567890501010501312000000001000009783JUAN ESPANOL GARCIA            \r\n"
                        "22    0001050115050116120011000000000045000000000000000000000000REF0001         \r\n";

const Case kCases[] = {
    {"csv_quoted_breaks", "csv",
     [](qint64 size, const Out &out) {
         out("01/01/2020;\"");
         repeat("x\n", size - 20, out);
         out("\";1,00\n");
     }},
    {"csv_line_breaks", "csv", [](qint64 size, const Out &out) { repeat("\n", size, out); }},
    {"csv_one_line", "csv", [](qint64 size, const Out &out) { repeat("x", size, out); }},
    {"csv_one_cell_line", "csv",
     [](qint64 size, const Out &out) {
         out("01/01/2020;");
         repeat("x", size - 20, out);
         out(";1,00\n");
     }},
    {"csv_records", "csv", [](qint64 size, const Out &out) { repeat("01/01/2020;x;1,00\n", size, out); }},
    {"csv_limit_records", "csv",
     [](qint64 size, const Out &out) {
         const qint64 note = std::max<qint64>(1, size / 200000 - 17);
         const QByteArray line = "01/01/2020;" + QByteArray(note, 'x') + ";1,00\n";
         repeat(line, line.size() * 200000, out);
     }},
    {"qif_line_breaks", "qif",
     [](qint64 size, const Out &out) {
         out("!Type:Bank\nD01/02/2020\nT-1.00\nPTienda\n^\n");
         repeat("\n", size - 50, out);
     }},
    {"qif_one_line", "qif",
     [](qint64 size, const Out &out) {
         out("!Type:Bank\nD01/02/2020\nT-1.00\nP");
         repeat("x", size - 50, out);
         out("\n^\n");
     }},
    {"qif_records", "qif",
     [](qint64 size, const Out &out) {
         out("!Type:Bank\n");
         repeat("D01/02/2020\nT-1.00\nPTienda\n^\n", size - 20, out);
     }},
    {"qif_limit_records", "qif",
     [](qint64 size, const Out &out) {
         out("!Type:Bank\n");
         const qint64 text = std::max<qint64>(1, (size - 20) / 200000 / 2 - 14);
         const QByteArray record =
             "D01/02/2020\nT-1.00\nN" + QByteArray(text, 'x') + "\nM" + QByteArray(text, 'y') + "\n^\n";
         repeat(record, record.size() * 200000, out);
     }},
    {"ofx_one_value", "ofx",
     [](qint64 size, const Out &out) {
         out("<OFX><STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20200201<TRNAMT>-1.00<NAME>");
         repeat("x", size - 100, out);
         out("</NAME></STMTTRN></OFX>\n");
     }},
    {"ofx_line_breaks", "ofx",
     [](qint64 size, const Out &out) {
         out("<OFX><STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20200201<TRNAMT>-1.00<NAME>Tienda</STMTTRN>");
         repeat("\n", size - 100, out);
         out("</OFX>");
     }},
    {"ofx_one_line", "ofx",
     [](qint64 size, const Out &out) {
         out("<OFX>");
         repeat("<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20200201<TRNAMT>-1.00<NAME>Tienda</STMTTRN>", size - 20, out);
         out("</OFX>");
     }},
    {"n43_line_breaks", "n43",
     [](qint64 size, const Out &out) {
         out(kN43Head);
         repeat("\n", size - 200, out);
     }},
    {"n43_one_line", "n43",
     [](qint64 size, const Out &out) {
         out(kN43Head);
         repeat("7", size - 200, out);
         out("\r\n");
     }},
    {"n43_no_break", "n43",
     [](qint64 size, const Out &out) {
         out(QByteArray(kN43Head).left(80));
         repeat(QByteArray(kN43Head).mid(82, 80), size - 100, out);
     }},
};

double peakMb(const rusage &ru) { return double(ru.ru_maxrss) / 1024.0; }

// The longest stretch the event loop was kept from running, measured by a
// timer that should fire every 10 ms.
class BusyWatch : public QObject
{
public:
    BusyWatch()
    {
        m_clock.start();
        startTimer(10);
    }
    qint64 longest() const { return m_longest; }
    // A stretch of work done outside the event loop counts too.
    void noteStretch(qint64 ms) { m_longest = std::max(m_longest, ms); }

protected:
    void timerEvent(QTimerEvent *) override
    {
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

private:
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

QString firstLine(const QString &text) { return text.section(QLatin1Char('\n'), 0, 0).left(120); }

// ---- The headless reading --------------------------------------------------------

QString readAsTheWindowDoes(const QString &path, const QString &format)
{
    Account account;
    HeadlessPrompts prompts;
    if (format == QLatin1String("csv")) {
        const LoadedStatement loaded = loadStatementFile(path, StatementFileKind::Text);
        if (!loaded.ok)
            return QStringLiteral("refused: ") + firstLine(loaded.error);
        const CsvGrid grid(loaded.decoded.text, QLatin1Char(';'));
        CsvImportParameters p;
        p.columns[CsvDate] = 0;
        p.columns[CsvNote] = 1;
        p.columns[CsvDebit] = 2;
        p.columns[CsvCredit] = 2;
        StatementReadResult r = readCsvRows(grid, p);
        if (!r.ok)
            return QStringLiteral("refused: ") + firstLine(r.error);
        StatementImport import(ImportMode::CSV);
        const int n = int(r.rows.size());
        import.setRows(std::move(r.rows));
        import.compareWithAccount(account.Operations);
        return QStringLiteral("rows=%1").arg(n);
    }
    if (format == QLatin1String("n43")) {
        const LoadedStatement loaded = loadStatementFile(path, StatementFileKind::Text);
        if (!loaded.ok)
            return QStringLiteral("refused: ") + firstLine(loaded.error);
        const Aeb43Lines lines = splitAeb43Text(loaded.decoded.text);
        const QList<Aeb43Account> accounts = listAeb43Accounts(lines);
        if (accounts.isEmpty())
            return QStringLiteral("refused: no account");
        const Aeb43Statement st = readAeb43Account(lines, accounts.first(), Aeb43Options());
        if (!st.ok)
            return QStringLiteral("refused: ") + firstLine(st.error);
        return QStringLiteral("rows=%1 warnings=%2").arg(st.rows.size()).arg(lines.warnings.size() + st.warnings.size());
    }
    QifOfxImport wizard(account, prompts, format == QLatin1String("qif") ? ImportMode::QIF : ImportMode::OFX);
    QString error;
    const QString text = format == QLatin1String("qif") ? wizard.loadQIFFile(path, &error) : wizard.loadOFXFile(path, &error);
    if (!error.isEmpty())
        return QStringLiteral("refused: ") + firstLine(error);
    if (!wizard.parseFirstPage(text))
        return QStringLiteral("refused");
    return QStringLiteral("rows=%1").arg(wizard.Import.Rows.size());
}

// ---- The window -----------------------------------------------------------------------

// Prompts that keep the first message instead of showing a box.
class NotingPrompts final : public UserPrompts
{
public:
    QString first;
    int messageBox(const QString &text, const QString &, BoxIcon, BoxButtons, int) override
    {
        note(text);
        return 1;
    }
    bool askYesNo(const QString &, const QString &text, const QString &, int) override
    {
        note(text);
        return false;
    }
    void showInfo(const QString &, const QString &text, const QString &) override { note(text); }
    void showError(const QString &text, const QString &) override { note(text); }
    bool promptPassword(const QString &, const QString &, QString *) override { return false; }
    void setWaitCursor(bool) override {}

private:
    void note(const QString &text)
    {
        if (first.isEmpty())
            first = firstLine(text);
    }
};

QString runTheWindow(const QString &path, const QString &format, const QString &folder, qint64 &busyMs)
{
    const QString accountPath = folder + QStringLiteral("/Cuenta.qzf");
    Account empty;
    empty.User.Crypt = false;
    if (!writeFileAtomically(accountPath, buildAccountDocument(empty)))
        return QStringLiteral("no account");
    NotingPrompts prompts;
    MainWindow main(prompts);
    main.workspace().options.ConfirmExit = false;
    if (!main.formShow(accountPath))
        return QStringLiteral("no account");
    main.show();
    QCoreApplication::processEvents();

    BusyWatch watch;
    QString outcome;
    // Runs `step`, lets the window paint, and counts the stretch.
    const auto step = [&watch](QWidget *window, const std::function<void()> &work) {
        QElapsedTimer t;
        t.start();
        work();
        window->repaint();
        QCoreApplication::processEvents();
        watch.noteStretch(t.elapsed());
    };
    main.setImportDialogRunner([&](QDialog &d) {
        d.show();
        QCoreApplication::processEvents();
        if (auto *csv = qobject_cast<CsvImportWizard *>(&d)) {
            step(csv, [&] { csv->loadCSVFile(path); });
            CsvImportParameters p;
            p.columns[CsvDate] = 0;
            p.columns[CsvNote] = 1;
            p.columns[CsvDebit] = 2;
            p.columns[CsvCredit] = 2;
            csv->setParameters(p);
            step(csv, [&] { csv->nextButton()->click(); });
            outcome = csv->currentPage() == WizardPage::Compare
                          ? QStringLiteral("rows=%1").arg(csv->import().Rows.size())
                          : QStringLiteral("refused: ") + (prompts.first.isEmpty() ? firstLine(csv->messageLabel()->text())
                                                                                    : prompts.first);
        } else if (auto *wizard = qobject_cast<StatementImportWizard *>(&d)) {
            step(wizard, [&] {
                if (format == QLatin1String("qif"))
                    wizard->loadQIFFile(path);
                else
                    wizard->loadOFXFile(path);
            });
            step(wizard, [&] { wizard->NextButton()->click(); });
            outcome = wizard->CurrentPage() == WizardPage::Compare
                          ? QStringLiteral("rows=%1").arg(wizard->Wizard().Import.Rows.size())
                          : QStringLiteral("refused: ") + prompts.first;
        } else if (auto *n43 = qobject_cast<Aeb43ImportDialog *>(&d)) {
            step(n43, [&] { n43->loadFile(path); });
            outcome = n43->statement().ok ? QStringLiteral("rows=%1").arg(n43->statement().rows.size())
                                          : QStringLiteral("refused: ") + firstLine(n43->messageLabel()->text());
        }
        return int(QDialog::Rejected);
    });
    const char *action = format == QLatin1String("csv")   ? "ImportCSV"
                         : format == QLatin1String("qif") ? "ImportQIF"
                         : format == QLatin1String("ofx") ? "ImportOFX"
                                                          : "ImportN43";
    main.updateActions();
    main.Action(QString::fromLatin1(action))->trigger();
    main.setImportDialogRunner(nullptr);
    busyMs = watch.longest();
    main.session().markUnchanged();
    return outcome;
}

int runStage(const Case &c, const QString &stage, const QString &path, const QString &folder)
{
    QElapsedTimer timer;
    timer.start();
    QString outcome;
    qint64 busy = -1;
    if (stage == QLatin1String("reader")) {
        outcome = readAsTheWindowDoes(path, QLatin1String(c.format));
    } else {
        outcome = runTheWindow(path, QLatin1String(c.format), folder, busy);
    }
    const qint64 ms = timer.elapsed();
    rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("%-18s %-6s file_mb=%6.2f ms=%6lld peak_rss_mb=%7.1f", c.name, qPrintable(stage),
                double(QFileInfo(path).size()) / (1024.0 * 1024.0), static_cast<long long>(ms), peakMb(ru));
    if (busy >= 0)
        std::printf(" busy_ms=%6lld", static_cast<long long>(busy));
    std::printf("  %s\n", qPrintable(outcome));
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    useLargeMemoryPages(argv); // as the program does
    // A child: statement_memory_bench --run CASE STAGE FILE FOLDER
    if (argc == 6 && std::strcmp(argv[1], "--run") == 0) {
        qputenv("XDG_CONFIG_HOME", QByteArray(argv[5]) + "/config");
        qputenv("XDG_DATA_HOME", QByteArray(argv[5]) + "/data");
        qputenv("XDG_CONFIG_DIRS", QByteArray(argv[5]) + "/etc");
        const QByteArray runtime = QByteArray(argv[5]) + "/runtime";
        QDir().mkpath(QString::fromLocal8Bit(runtime));
        QFile::setPermissions(QString::fromLocal8Bit(runtime), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                   | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime);
        Dates::setTodayForTesting(QDate(2025, 6, 1));
        QApplication app(argc, argv);
        for (const Case &c : kCases)
            if (std::strcmp(c.name, argv[2]) == 0)
                return runStage(c, QString::fromLatin1(argv[3]), QString::fromLocal8Bit(argv[4]),
                                QString::fromLocal8Bit(argv[5]));
        return 2;
    }

    qint64 size = 32 * 1024 * 1024 - 4096;
    QList<QByteArray> wanted;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc)
            size = qint64(std::atof(argv[++i]) * 1024 * 1024);
        else
            wanted.append(argv[i]);
    }
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    for (const Case &c : kCases) {
        if (!wanted.isEmpty() && !wanted.contains(QByteArray(c.name)))
            continue;
        const QString path = folder.filePath(QString::fromLatin1(c.name) + QLatin1Char('.') + QLatin1String(c.format));
        {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                return 1;
            c.write(size, [&file](const QByteArray &bytes) { file.write(bytes); });
        }
        for (const char *stage : {"reader", "window"}) {
            std::fflush(stdout);
            const pid_t child = fork();
            if (child < 0)
                return 1;
            if (child == 0) {
                const QByteArray p = path.toLocal8Bit();
                const QByteArray f = folder.path().toLocal8Bit();
                execl("/proc/self/exe", argv[0], "--run", c.name, stage, p.constData(), f.constData(),
                      static_cast<char *>(nullptr));
                _exit(3);
            }
            int status = 0;
            waitpid(child, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                std::printf("%-18s %-6s failed (status %d)\n", c.name, stage, status);
        }
        QFile::remove(path);
    }
    return 0;
}
