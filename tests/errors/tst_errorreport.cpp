// Error reports without a window: the report's text, what the machine
// description reads (and what it never reads), the upload against local
// FTP and HTTP servers, and the crash file written by the signal handler.

#include "errors/CrashReport.h"
#include "errors/ErrorReport.h"
#include "LocalServers.h"
#include "errors/ReportUpload.h"
#include "storage/Settings.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Not derived from std::exception, so a handler has no what() to call: the type name is the one
// thing a report can show, and the message is expected to be empty.
struct CustomFailure
{
    int code = 3;
};

// The fixed machine behind the expected report text. Sizes are in bytes and chosen to give exact
// figures after division, so reportLines() can compare whole lines without depending on the
// computer that runs the test.
SystemDescription fixedSystem()
{
    SystemDescription s;
    s.computerName = QStringLiteral("equipo");
    s.cpuMHz = 2400;
    s.system = QStringLiteral("Debian GNU/Linux 12, Linux 6.1, x86_64");
    s.toolkit = QStringLiteral("Qt 6.4.2");
    // 16 * 1024 * 1048576 bytes is 16384 units of 1048576, printed as "16.384,00 Mb". The qint64
    // cast comes first because the product doesn't fit in an int.
    s.totalMemory = qint64(16) * 1024 * 1048576;
    s.freeMemory = qint64(1536) * 1048576;
    s.diskSize = qint64(500) * 1073741824;
    // Twelve units of 1073741824 plus half a unit (536870912), printed as "12,50 Gb".
    s.diskFree = qint64(12) * 1073741824 + 536870912;
    s.screen = QSize(1400, 900);
    s.printers = {QStringLiteral("Oficina")};
    return s;
}

// Runs an upload on another thread while this one serves the local servers.
UploadResult uploadWhileServing(const UploadSettings &settings, const QString &name, const QByteArray &body,
                                std::function<bool(UploadStep)> progress = {})
{
    // The worker writes here through a reference capture, so this local has to outlive the thread;
    // that is why wait() comes before the return.
    UploadResult result;
    bool done = false;
    QThread *worker = QThread::create([&] { result = uploadReport(settings, name, body, progress); });
    QObject::connect(worker, &QThread::finished, [&done] { done = true; });
    worker->start();
    // Bounds the serving loop to 60 seconds. It doesn't stop the upload: wait() below still blocks
    // until uploadReport() has returned.
    QDeadlineTimer deadline(60000);
    // The local servers live in the calling thread and answer from its event loop. A plain wait()
    // here would leave the upload talking to servers that never reply.
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    worker->wait();
    delete worker;
    return result;
}

// Gives a port where a connection should be refused: listening on port 0 makes the system pick a
// free one, and closing the probe leaves it without a listener. Another process could still take
// it before the caller connects.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// A child process that installs the handler and then crashes.
int crashChild(const QString &folder, int sig)
{
    // The crash happens in a forked copy, so the test process survives it and can read the file
    // left behind. The child leaves through _exit() or a signal and never returns into the test
    // framework.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Exit code 2 is a normal exit, so a failed install reaches the parent as -1 and not as a
        // crash.
        if (!CrashReport::install(folder, QStringLiteral("VLK Talvera 2010 5.1.0.0"), QStringLiteral("Linux de prueba")))
            ::_exit(2);
        // A real bad write is needed for SIGSEGV because the report must carry the faulting
        // address, which raise() would not supply. Address 16 is 0x10, the ending that
        // crashFileWrittenByHandler() looks for. Other signals go straight to raise().
        if (sig == SIGSEGV) {
            volatile int *nowhere = reinterpret_cast<volatile int *>(uintptr_t(16));
            *nowhere = 1;
        }
        ::raise(sig);
        ::_exit(3);
    }
    // waitpid() fills this in; it also reaps the child, so no zombie keeps the pid.
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that left by _exit(2) or _exit(3) was not killed by a signal: the handler was not
    // installed, or it swallowed the signal.
    if (!WIFSIGNALED(status))
        return -1;
    // The child must die of the very signal it was sent, so the handler has to let the signal take
    // its course after writing. The pid is returned because the crash file is named after it.
    return WTERMSIG(status) == sig ? int(pid) : -1;
}

} // namespace

class TestErrorReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failureOfCurrentException();
    void reportLines_data();
    void reportLines();
    void numbers_data();
    void numbers();
    void machineFilesBadInput();
    void processListHasNamesOnly();
    void fileNamesDiffer();
    void uploadAddresses_data();
    void uploadAddresses();
    void uploadSettingsFromFiles();
    void ftpUpload();
    void ftpFailures();
    void httpUpload();
    void crashFileWrittenByHandler();
    void crashFileBadInput();
};

// Checks how a caught exception is turned into a class name and a message, from standard
// exceptions down to a thrown int.
void TestErrorReport::failureOfCurrentException()
{
    // currentFailure() takes no argument and looks at the exception being handled, so it has to be
    // called inside the catch block; after it there is no current exception to describe.
    const auto caught = [](const std::function<void()> &thrower) {
        try {
            thrower();
        } catch (...) {
            return currentFailure();
        }
        // Reached when nothing was thrown. The empty info then fails the name comparison of the
        // caller.
        return FailureInfo();
    };
    FailureInfo f = caught([] { throw std::runtime_error("boom"); });
    QCOMPARE(f.className, QStringLiteral("std::runtime_error"));
    QCOMPARE(f.message, QStringLiteral("boom"));
    f = caught([] { throw std::out_of_range("índice fuera"); });
    QCOMPARE(f.className, QStringLiteral("std::out_of_range"));
    QCOMPARE(f.message, QStringLiteral("índice fuera"));
    f = caught([] { throw CustomFailure(); });
    // A substring check, because the type sits in an unnamed namespace and its full name carries a
    // qualifier whose spelling depends on the compiler.
    QVERIFY2(f.className.contains(QStringLiteral("CustomFailure")), qPrintable(f.className));
    QVERIFY(f.message.isEmpty());
    // A thrown value needn't be a class: the type name must still come out for an int.
    f = caught([] { throw 42; });
    QCOMPARE(f.className, QStringLiteral("int"));
}

// Rows give what the user typed and the text the report must begin with. The start is a prefix,
// cut where the row has shown its point.
void TestErrorReport::reportLines_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("start");

    // Common to the rows: title with version, exception class, message. Lines end in CRLF.
    const QString head = QStringLiteral("Error en VLK Talvera 2010 5.1.0.0\r\nstd::runtime_error\r\nboom\r\n");
    // Without name or email the comment follows the message directly, with no blank line between
    // them.
    QTest::newRow("anonymous") << QString() << QString() << QStringLiteral("Abrí la cuenta")
                               << head + QStringLiteral("Abrí la cuenta\r\n\r\n\r\nNombre del equipo: equipo\r\n");
    // A name or an email adds a blank line before the user block, and a line is written just for
    // the one that was given.
    QTest::newRow("name only") << QStringLiteral("Ana") << QString() << QStringLiteral("Abrí la cuenta")
                               << head + QStringLiteral("\r\nUsuario: Ana\r\nAbrí la cuenta\r\n\r\n");
    QTest::newRow("email only") << QString() << QStringLiteral("ana@example.org") << QString()
                                << head + QStringLiteral("\r\nEmail: ana@example.org\r\n\r\n\r\nNombre");
    // The comment brings its own CRLF, which must come out as one line break and not be doubled.
    QTest::newRow("both, two comment lines")
        << QStringLiteral("Ana") << QStringLiteral("ana@example.org") << QStringLiteral("uno\r\ndos")
        << head + QStringLiteral("\r\nUsuario: Ana\r\nEmail: ana@example.org\r\nuno\r\ndos\r\n\r\n\r\n");
    // Three spaces count as no name: neither a "Usuario" line nor the blank line before it
    // appears, as in the anonymous row.
    QTest::newRow("blank name is not given") << QStringLiteral("   ") << QString() << QStringLiteral("x")
                                             << head + QStringLiteral("x\r\n\r\n\r\nNombre");
}

void TestErrorReport::reportLines()
{
    QFETCH(QString, name);
    QFETCH(QString, email);
    QFETCH(QString, comment);
    QFETCH(QString, start);
    // The empty list is the place for extra lines; the second report below fills it.
    const QStringList lines = buildReportLines(QStringLiteral("VLK Talvera 2010"), QStringLiteral("5.1.0.0"),
                                               {QStringLiteral("std::runtime_error"), QStringLiteral("boom")},
                                               {name, email, comment}, {}, fixedSystem());
    const QString text = QString::fromUtf8(reportBytes(lines));
    QVERIFY2(text.startsWith(start), qPrintable(text.left(300)));
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    // The text ends with a line break, but blank lines must not pile up after the last section.
    QVERIFY(!text.endsWith(QStringLiteral("\r\n\r\n\r\n")));
    // 2400 MHz divided by 1000, with a decimal comma.
    QVERIFY(text.contains(QStringLiteral("\r\nVelocidad de la CPU: 2,40 GHz\r\n")));
    QVERIFY(text.contains(QStringLiteral("\r\nSistema operativo: Debian GNU/Linux 12, Linux 6.1, x86_64\r\n")));
    QVERIFY(text.contains(QStringLiteral("\r\nMemoria: 16.384,00 Mb (libre: 1.536,00 Mb)\r\n")));
    QVERIFY(text.contains(QStringLiteral("\r\nDisco duro: 500,00 Gb (12,50 Gb libres)\r\n")));
    QVERIFY(text.contains(QStringLiteral("\r\nResolución pantalla: 1400x900\r\n\r\nImpresoras instaladas:\r\nOficina\r\n")));
    // Without the user's choice, no process list.
    QVERIFY(!text.contains(QStringLiteral("Lista de procesos corriendo:")));
    // A blank line between CRLF endings reads "\n\r\n", so two adjacent "\n" would mean that a
    // bare line feed slipped in.
    QVERIFY(!text.contains(QStringLiteral("\n\n")));

    // The same machine with a process list, which the first description left empty. This report
    // also has an empty failure and one extra line.
    SystemDescription withProcesses = fixedSystem();
    withProcesses.processes = {QStringLiteral("init"), QStringLiteral("talvera")};
    const QString full = QString::fromUtf8(reportBytes(buildReportLines(
        QStringLiteral("VLK Talvera 2010"), QStringLiteral("5.1.0.0"), {}, {name, email, comment},
        {QStringLiteral("Línea añadida")}, withProcesses)));
    // The process list is the last section, after the printers, one name per line.
    QVERIFY(full.endsWith(QStringLiteral("Oficina\r\n\r\nLista de procesos corriendo:\r\ninit\r\ntalvera\r\n")));
    // Extra lines get a blank line on both sides and stand between the user's comment and the
    // machine description.
    QVERIFY(full.contains(QStringLiteral("\r\n\r\nLínea añadida\r\n\r\nNombre del equipo: ")));
}

// Report numbers use a dot for thousands, a comma for decimals and two decimals, whatever the
// locale of the machine.
void TestErrorReport::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0,00");
    QTest::newRow("small") << 2.4 << QStringLiteral("2,40");
    QTest::newRow("thousands") << 16384.0 << QStringLiteral("16.384,00");
    QTest::newRow("millions") << 1234567.891 << QStringLiteral("1.234.567,89");
    // A half in the third decimal goes up: 0.005 gives 0,01 and not 0,00.
    QTest::newRow("rounding") << 0.005 << QStringLiteral("0,01");
    // The sign stays outside the grouping: 1500.5 becomes 1.500,50 with the minus in front.
    QTest::newRow("negative") << -1500.5 << QStringLiteral("-1.500,50");
    // NaN and infinity have no digits to group, so both are written as zero.
    QTest::newRow("not a number") << std::nan("") << QStringLiteral("0,00");
    QTest::newRow("infinite") << HUGE_VAL << QStringLiteral("0,00");
}

void TestErrorReport::numbers()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(formatReportNumber(value), text);
}

// Feeds the parsers text in the form of the system's CPU and memory files, then damaged versions
// of it. What can't be read must come out as zero, not as an error or a leftover value.
void TestErrorReport::machineFilesBadInput()
{
    // One entry per processor is normal; the first speed counts, so the later 1.0 is ignored.
    QCOMPARE(cpuMHzFrom("processor\t: 0\nmodel name\t: X\ncpu MHz\t\t: 2394.560\ncpu MHz\t\t: 1.0\n"), 2394.56);
    QCOMPARE(cpuMHzFrom(""), 0.0);
    QCOMPARE(cpuMHzFrom("cpu MHz : fast\n"), 0.0);
    // A negative speed parses as a number but makes no sense, so it gives zero like the word
    // above.
    QCOMPARE(cpuMHzFrom("cpu MHz : -5\n"), 0.0);
    QCOMPARE(cpuMHzFrom(QByteArray(5000, '\xff')), 0.0);

    // Starting at -1 tells a written result from an untouched one.
    qint64 total = -1, free = -1;
    // MemAvailable wins over MemFree: the expected free memory is 8000000 kB, not 100. Values in
    // kB are multiplied by 1024 to give bytes.
    memoryFrom("MemTotal:       16314060 kB\nMemFree:  100 kB\nMemAvailable:    8000000 kB\n", &total, &free);
    QCOMPARE(total, qint64(16314060) * 1024);
    QCOMPARE(free, qint64(8000000) * 1024);
    memoryFrom("MemTotal: 2048 kB\nMemFree: 1024 kB\n", &total, &free); // an old kernel
    // With no MemAvailable line, MemFree is taken instead.
    QCOMPARE(free, qint64(1024) * 1024);
    // The total is too large for 64 bits and counts as unreadable. Both variables still hold the
    // previous call's values (2048 and 1024 kB in bytes), so the zeros also show that old results
    // are cleared.
    memoryFrom("MemTotal: 99999999999999999999999 kB\n\0\0garbage", &total, &free);
    QCOMPARE(total, qint64(0));
    QCOMPARE(free, qint64(0));
}

// Checks the process list twice: against the real system, for what it must leave out, and against
// a made-up folder, for how it handles odd entries.
void TestErrorReport::processListHasNamesOnly()
{
    // A process started with a secret among its arguments: its name is
    // listed, the argument never.
    QProcess child;
    // With sh -c, the argument after the command becomes $0: it stands in the process's command
    // line without changing what runs.
    child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 30"),
                                            QStringLiteral("clave-secreta-9731")});
    QVERIFY(child.waitForStarted());
    // Taken while the child is alive; the kill has to come after it.
    const QStringList names = runningProcessNames();
    child.kill();
    child.waitForFinished();
    QVERIFY(!names.isEmpty());
    // Some shells replace themselves with the last command instead of forking, so the child may
    // show up under either name.
    QVERIFY(names.contains(QStringLiteral("sh")) || names.contains(QStringLiteral("sleep")));
    QVERIFY(!names.join(QLatin1Char('\n')).contains(QStringLiteral("clave-secreta")));

    // A /proc of strange entries: binary names, a huge one, no comm at all.
    QTemporaryDir proc;
    QDir root(proc.path());
    // "33" gets a folder but no comm file, like a process that ended between listing and reading;
    // it must be skipped quietly.
    for (const char *pid : {"10", "2", "33", "notapid"})
        root.mkdir(QString::fromLatin1(pid));
    // The literal is split because "\x7f" followed by "a" would be read as one longer hex escape.
    // The three control characters must disappear, leaving "binario".
    writeAll(root.filePath(QStringLiteral("10/comm")), QByteArray("bin\x01\x02\x7f" "ario\n"));
    writeAll(root.filePath(QStringLiteral("2/comm")), QByteArray(100000, 'a'));
    // A readable comm file under a name that isn't a number: this is not a process, so it must not
    // be listed.
    writeAll(root.filePath(QStringLiteral("notapid/comm")), "nunca\n");
    const QStringList fake = runningProcessNames(proc.path());
    // Two of the four entries remain. The 100000 letters are cut to 64, and the order fits both
    // sorting by name and numeric pid order (2 before 10).
    QCOMPARE(fake, (QStringList{QString(64, QLatin1Char('a')), QStringLiteral("binario")}));
}

// Names come from the time, to the millisecond: 8 digits of date, 6 of time and 3 of milliseconds
// make the 17 checked below.
void TestErrorReport::fileNamesDiffer()
{
    const QDateTime moment(QDate(2024, 6, 15), QTime(10, 20, 30, 45));
    ReportFileNames names;
    const QString first = names.next(moment);
    // The same moment again: the generator remembers its last name and moves on one millisecond,
    // from 045 to 046, so two reports can't overwrite each other.
    const QString second = names.next(moment);
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{17}\\.txt$")).match(first).hasMatch());
    QCOMPARE(first, QStringLiteral("20240615102030045.txt"));
    QCOMPARE(second, QStringLiteral("20240615102030046.txt"));
    QVERIFY(names.next() != names.next());
}

// An empty url means that the address is refused. The tls column says whether TLS must be
// requested on a connection that starts plain, so it is false for ftps and https, which are
// encrypted from the start.
void TestErrorReport::uploadAddresses_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("tls");
    // In an FTP URL the path is relative to the login folder; the encoded slash %2F makes
    // /InfError absolute.
    QTest::newRow("bare host: FTP with TLS") << QStringLiteral("informes.example.org") << QStringLiteral("/InfError")
                                            << QStringLiteral("ftp://informes.example.org/%2FInfError/r.txt") << true;
    // Without a scheme TLS is asked for even on this machine. ftpFailures() relies on this to test
    // a server that lacks it.
    QTest::newRow("bare host and port") << QStringLiteral("127.0.0.1:2121") << QStringLiteral("/InfError")
                                        << QStringLiteral("ftp://127.0.0.1:2121/%2FInfError/r.txt") << true;
    // Plain FTP sends USER and PASS readable: to another machine TLS is asked for first.
    QTest::newRow("ftp to another machine: TLS") << QStringLiteral("ftp://h.example") << QStringLiteral("/InfError")
                                                 << QStringLiteral("ftp://h.example/%2FInfError/r.txt") << true;
    // The scheme may be in capitals and comes out in lower case. An empty folder puts the file
    // straight after the host.
    QTest::newRow("ftp by address: TLS") << QStringLiteral("FTP://192.0.2.7:2121") << QString()
                                         << QStringLiteral("ftp://192.0.2.7:2121/r.txt") << true;
    QTest::newRow("plain ftp to this machine") << QStringLiteral("ftp://127.0.0.1:2121") << QStringLiteral("/InfError")
                                               << QStringLiteral("ftp://127.0.0.1:2121/%2FInfError/r.txt") << false;
    QTest::newRow("plain ftp to localhost") << QStringLiteral("ftp://LocalHost") << QString()
                                            << QStringLiteral("ftp://localhost/r.txt") << false;
    QTest::newRow("plain ftp to ::1") << QStringLiteral("ftp://[::1]:2121") << QString()
                                      << QStringLiteral("ftp://[::1]:2121/r.txt") << false;
    // No leading slash in the folder, so there is no %2F and the path stays relative to the login
    // folder.
    QTest::newRow("ftps") << QStringLiteral("FTPS://h.example") << QStringLiteral("InfError")
                          << QStringLiteral("ftps://h.example/InfError/r.txt") << false;
    // The slash ending the address and the one starting the folder must join into one.
    QTest::newRow("https with a path") << QStringLiteral("https://h.example/subir/") << QStringLiteral("/InfError")
                                       << QStringLiteral("https://h.example/subir/InfError/r.txt") << false;
    QTest::newRow("folder with spaces") << QStringLiteral("https://h.example") << QStringLiteral("/Mis informes/")
                                        << QStringLiteral("https://h.example/Mis%20informes/r.txt") << false;
    QTest::newRow("no folder") << QStringLiteral("https://h.example") << QString()
                               << QStringLiteral("https://h.example/r.txt") << false;
    QTest::newRow("file scheme refused") << QStringLiteral("file:///tmp") << QString() << QString() << false;
    QTest::newRow("sftp refused") << QStringLiteral("sftp://h.example") << QString() << QString() << false;
    // User and password have their own settings; an address that carries them is turned down.
    QTest::newRow("credentials in the address refused")
        << QStringLiteral("ftp://user:pw@h.example") << QString() << QString() << false;
    QTest::newRow("query refused") << QStringLiteral("https://h.example/?x=1") << QString() << QString() << false;
    // A ".." part would leave the configured folder, so the whole address is refused instead of
    // being tidied up.
    QTest::newRow("folder going up refused") << QStringLiteral("https://h.example") << QStringLiteral("/a/../b")
                                             << QString() << false;
    QTest::newRow("empty") << QString() << QString() << QString() << false;
    // Plain http sends the password readable: only to this machine.
    QTest::newRow("plain http refused") << QStringLiteral("http://h.example") << QStringLiteral("/InfError")
                                        << QString() << false;
    QTest::newRow("plain http by address refused") << QStringLiteral("HTTP://192.0.2.7:8080") << QString()
                                                   << QString() << false;
    QTest::newRow("plain http to this machine") << QStringLiteral("http://127.0.0.1:8080") << QStringLiteral("/InfError")
                                                << QStringLiteral("http://127.0.0.1:8080/InfError/r.txt") << false;
    QTest::newRow("plain http to localhost") << QStringLiteral("http://localhost") << QString()
                                             << QStringLiteral("http://localhost/r.txt") << false;
}

// Runs one row of the table, then tries bad file names against the same server.
void TestErrorReport::uploadAddresses()
{
    QFETCH(QString, server);
    QFETCH(QString, folder);
    QFETCH(QString, url);
    QFETCH(bool, tls);
    UploadSettings s;
    s.server = server;
    s.folder = folder;
    // Starts as the opposite of the expected value, so the check fails if the function leaves it
    // unwritten, also for a refused address.
    bool gotTls = !tls;
    QString why;
    QCOMPARE(reportUploadUrl(s, QStringLiteral("r.txt"), &gotTls, &why), url);
    QCOMPARE(gotTls, tls);
    // A reason is given exactly when there is no URL: a refusal without an explanation fails, and
    // so does a reason beside a good address.
    QCOMPARE(why.isEmpty(), !url.isEmpty());
    // A file name is a plain name.
    for (const char *bad : {"../x.txt", "a/b.txt", ".oculto", "", "a b.txt"})
        QVERIFY(reportUploadUrl(s, QString::fromLatin1(bad)).isEmpty());
}

// Follows the upload settings from nothing to complete, with shared values first and the user's
// own on top.
void TestErrorReport::uploadSettingsFromFiles()
{
    IsolatedFolders folders;
    HeadlessPrompts prompts;
    {
        Settings settings(prompts, QStringLiteral("VLK"), QStringLiteral("Talvera"));
        // Nothing built in: not configured.
        const UploadSettings none = UploadSettings::fromSettings(settings);
        QVERIFY(!none.isConfigured());
        // The folder has a default even when nothing is configured; server, user and password have
        // none.
        QCOMPARE(none.folder, QStringLiteral("/InfError"));
        settings.writeValue(QStringLiteral("ErrorReportServer"), QStringLiteral("maquina.example"));
        settings.writeValue(QStringLiteral("ErrorReportUser"), QStringLiteral("subida"));
        QVERIFY(!UploadSettings::fromSettings(settings).isConfigured()); // no password yet
        settings.writeValue(QStringLiteral("ErrorReportPassword"), QStringLiteral("pw"));
        // Written in the user's own settings while the shared server stays in place, to see which
        // of the two is used.
        settings.writeLocalValue(QStringLiteral("ErrorReportServer"), QStringLiteral("propio.example"));
        settings.writeLocalValue(QStringLiteral("ErrorReportFolder"), QStringLiteral("/Otros"));
        const UploadSettings s = UploadSettings::fromSettings(settings);
        QVERIFY(s.isConfigured());
        QCOMPARE(s.server, QStringLiteral("propio.example")); // the user's value wins
        // The user name has no local value, so the shared one still applies: the override works
        // per value and not for the whole group.
        QCOMPARE(s.user, QStringLiteral("subida"));
        QCOMPARE(s.folder, QStringLiteral("/Otros"));
    }
    // Without the settings nothing is even tried.
    const UploadResult r = uploadReport(UploadSettings(), QStringLiteral("r.txt"), "x");
    // Called without the serving helper, since the missing configuration is found before there is
    // anything to connect to.
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("El envío de informes no está configurado."));
}

void TestErrorReport::ftpUpload()
{
    LocalFtpServer server("subida", "clave-ftp");
    UploadSettings s;
    s.server = QStringLiteral("ftp://127.0.0.1:%1").arg(server.port());
    s.user = QStringLiteral("subida");
    s.password = QStringLiteral("clave-ftp");
    // The "ñ" takes two bytes in UTF-8; comparing the stored file with these bytes shows that the
    // transfer changes nothing.
    const QByteArray body = reportBytes({QStringLiteral("Error en VLK Talvera 2010 5.1.0.0"), QStringLiteral("ñ")});
    QList<UploadStep> steps;
    // The callback's result decides whether the upload goes on; returning false cancels it, as
    // ftpFailures() does.
    const UploadResult r = uploadWhileServing(s, QStringLiteral("20240615102030045.txt"), body, [&steps](UploadStep st) {
        steps << st;
        return true;
    });
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(server.files.value(QStringLiteral("/InfError/20240615102030045.txt")), body);
    // Just the first and last steps are fixed; the ones between are left free.
    QCOMPARE(steps.first(), UploadStep::Connecting);
    QCOMPARE(steps.last(), UploadStep::Done);
    QVERIFY(!server.commands.join('\n').contains("clave-ftp"));
}

// One server is shared by several failing uploads, and its file list must still be empty at the
// end. The settings are changed step by step, so the order of the cases matters.
void TestErrorReport::ftpFailures()
{
    LocalFtpServer server("subida", "clave-ftp");
    UploadSettings s;
    s.server = QStringLiteral("ftp://127.0.0.1:%1").arg(server.port());
    s.user = QStringLiteral("subida");
    s.password = QStringLiteral("otra-clave");

    // A wrong password: not sent, and the password is not in the message.
    UploadResult r = uploadWhileServing(s, QStringLiteral("a.txt"), "x");
    QVERIFY(!r.ok);
    // A refusal by the server must not look like the user's own cancellation.
    QVERIFY(!r.cancelled);
    QVERIFY(!r.message.isEmpty());
    QVERIFY(!r.message.contains(QStringLiteral("otra-clave")));
    QVERIFY(server.files.isEmpty());

    // A folder the server doesn't have.
    s.password = QStringLiteral("clave-ftp");
    // The password is right from here on, so the failure comes from the folder.
    s.folder = QStringLiteral("/NoExiste");
    r = uploadWhileServing(s, QStringLiteral("b.txt"), "x");
    QVERIFY(!r.ok);
    QVERIFY(server.files.isEmpty());

    // A bare host asks for TLS: a server without it gets neither the
    // password nor the report.
    LocalFtpServer plain("subida", "clave-ftp");
    s.server = QStringLiteral("127.0.0.1:%1").arg(plain.port());
    s.folder = QStringLiteral("/InfError");
    r = uploadWhileServing(s, QStringLiteral("c.txt"), "x");
    QVERIFY(!r.ok);
    // Checked on the server's side: the client has to give up before it sends the password, not
    // merely report an error afterwards.
    QVERIFY(!plain.sawPassword);
    QVERIFY(plain.files.isEmpty());
    // The first command must be the request for TLS, before any login.
    QVERIFY(plain.commands.value(0).startsWith("AUTH"));

    // Nobody listening: a failure, quickly.
    s.server = QStringLiteral("ftp://127.0.0.1:%1").arg(closedPort());
    r = uploadWhileServing(s, QStringLiteral("d.txt"), "x");
    QVERIFY(!r.ok);
    QVERIFY(!r.message.isEmpty());

    // Cancelled from the progress.
    s.server = QStringLiteral("ftp://127.0.0.1:%1").arg(server.port());
    // Refuses at the first progress call. The server, password and folder are valid here, so
    // nothing but the callback can make this upload fail.
    r = uploadWhileServing(s, QStringLiteral("e.txt"), "x", [](UploadStep) { return false; });
    QVERIFY(!r.ok);
    QVERIFY(r.cancelled);
    QVERIFY(server.files.isEmpty());
}

// Uploads by PUT with basic authentication against a local server, then covers a refused address
// and a server error.
void TestErrorReport::httpUpload()
{
    // Captured by reference in the server's reply, so changing it later switches the same server
    // to failing.
    int status = 201;
    LocalHttpServer server([&status](const HttpRequest &) { return HttpResponse{status, "ok"}; });
    UploadSettings s;
    s.server = QString::fromLatin1(server.base());
    s.user = QStringLiteral("subida");
    s.password = QStringLiteral("clave-http");
    // 9 bytes repeated 500 times, 4500 in total, with CRLF endings that must arrive unchanged.
    const QByteArray body = QByteArray("informe\r\n").repeated(500);
    UploadResult r = uploadWhileServing(s, QStringLiteral("20240615102030045.txt"), body);
    QVERIFY2(r.ok, qPrintable(r.message));
    // A single request: the credentials go with the first one, without waiting for the server to
    // ask for them.
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(server.requests[0].method, QByteArray("PUT"));
    QCOMPARE(server.requests[0].path, QByteArray("/InfError/20240615102030045.txt"));
    QCOMPARE(server.requests[0].body, body);
    QVERIFY(server.requests[0].headers.value("authorization").startsWith("Basic "));

    // Plain http to another machine: refused with the reason, nothing sent.
    UploadSettings away = s;
    away.server = QStringLiteral("http://informes.example.org");
    // Called directly, with no events being served, because the address is turned down before a
    // connection is made.
    r = uploadReport(away, QStringLiteral("y.txt"), "x");
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("El servidor de informes usa http sin cifrar: la contraseña viajaría legible "
                                       "por la red. Use una dirección https://."));
    // Still the one request from the successful upload.
    QCOMPARE(server.requests.size(), 1);

    // A server error is a failure, with its code.
    status = 500;
    r = uploadWhileServing(s, QStringLiteral("x.txt"), "x");
    QVERIFY(!r.ok);
    QVERIFY2(r.message.contains(QStringLiteral("500")), qPrintable(r.message));
    QVERIFY(!r.message.contains(QStringLiteral("clave-http")));
}

// Crashes real child processes, reads the files they leave, and then plays the next start of the
// program: pending reports are found, discarded and gone.
void TestErrorReport::crashFileWrittenByHandler()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Fallos"));
    // A killed run leaves an empty file: it is cleared, never offered.
    QDir().mkpath(folder);
    // The number is above the largest pid Linux gives out, so the file can't belong to a running
    // process or to one of the children below.
    writeAll(folder + QStringLiteral("/fallo-999999999.txt"), QByteArray());

    const int pid = crashChild(folder, SIGSEGV);
    QVERIFY(pid > 0);
    const QString path = folder + QStringLiteral("/fallo-%1.txt").arg(pid);
    const CrashReport::Record r = CrashReport::read(path);
    QCOMPARE(r.program, QStringLiteral("VLK Talvera 2010 5.1.0.0"));
    QCOMPARE(r.platform, QStringLiteral("Linux de prueba"));
    QCOMPARE(r.signal, QStringLiteral("SIGSEGV (11)"));
    // The bad write went to address 16, which is 0x10. Checking the two ends allows for zeros
    // padded in between.
    QVERIFY2(r.address.startsWith(QStringLiteral("0x")) && r.address.endsWith(QStringLiteral("10")),
             qPrintable(r.address));
    QVERIFY(r.complete);
    QVERIFY(r.text.contains(QStringLiteral("Señal: SIGSEGV (11)")));

    // This one goes through raise(), so the second file covers a signal without a bad memory
    // access.
    const int aborted = crashChild(folder, SIGABRT);
    QVERIFY(aborted > 0);
    QCOMPARE(CrashReport::read(folder + QStringLiteral("/fallo-%1.txt").arg(aborted)).signal,
             QStringLiteral("SIGABRT (6)"));

    // The next start finds both, and only those.
    const QList<CrashReport::Record> found = CrashReport::pending(folder);
    QCOMPARE(found.size(), 2);
    QVERIFY(!QFile::exists(folder + QStringLiteral("/fallo-999999999.txt")));
    // Discarding has to delete the file, otherwise the same crash would be offered again at the
    // next start.
    for (const CrashReport::Record &record : found)
        QVERIFY(CrashReport::discard(record));
    QVERIFY(CrashReport::pending(folder).isEmpty());

    // This process installing and leaving normally: nothing stays behind.
    QVERIFY(CrashReport::install(folder, QStringLiteral("p"), QStringLiteral("q")));
    // The file exists from the moment of installing, before any crash, since a signal handler can
    // do very little by itself.
    QVERIFY(QFile::exists(CrashReport::currentFile()));
    QVERIFY(CrashReport::pending(folder).isEmpty()); // its own file is not offered
    CrashReport::uninstall();
    // The two crash files were discarded above, so an empty folder means that uninstall() removed
    // this process's own file.
    QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
}

// A crash file may be cut, binary, huge or not a file at all. Reading must keep what makes sense
// and give an empty text when nothing does.
void TestErrorReport::crashFileBadInput()
{
    QTemporaryDir dir;
    // Writes to the same path each time, so the last bytes tried are what pending() finds at the
    // end.
    const auto readBack = [&](const QByteArray &bytes) {
        const QString path = dir.filePath(QStringLiteral("fallo-1.txt"));
        writeAll(path, bytes);
        return CrashReport::read(path);
    };
    // Cut in the middle of a line: what is there is shown, not complete.
    CrashReport::Record r = readBack("Programa: VLK Talvera 2010 5.1.0.0\nPlataforma: Lin");
    QCOMPARE(r.program, QStringLiteral("VLK Talvera 2010 5.1.0.0"));
    // The unfinished last line keeps the part that was written.
    QCOMPARE(r.platform, QStringLiteral("Lin"));
    QVERIFY(r.signal.isEmpty());
    QVERIFY(!r.complete);

    // Binary: no control characters reach the text.
    QByteArray binary;
    // Random bytes differ from run to run, so the checks below hold for a rule and not for one
    // known sample.
    for (int i = 0; i < 4096; ++i)
        binary.append(char(QRandomGenerator::global()->bounded(256)));
    // The literal is split after "\xb1" because the "a" that follows would be taken as another hex
    // digit. The good first line must survive the noise behind it.
    r = readBack("Se\xc3\xb1" "al: SIGBUS (7)\n" + binary);
    QCOMPARE(r.signal, QStringLiteral("SIGBUS (7)"));
    for (QChar c : r.text)
        QVERIFY2(c == QLatin1Char('\n') || c.isPrint(), qPrintable(QString::number(c.unicode(), 16)));

    // Huge: only the start is read, and it says it was cut.
    QByteArray huge = "Programa: X\n";
    // 20 MiB on a single line with no end, so a reader that looks for the next line break before
    // applying its limit would load it whole.
    huge += QByteArray(20 * 1024 * 1024, 'z');
    r = readBack(huge);
    QCOMPARE(r.program, QStringLiteral("X"));
    QVERIFY(r.text.size() < 2000);
    // The mark lets the reader of the report know that the text doesn't end there by itself.
    QVERIFY(r.text.endsWith(QStringLiteral("(informe cortado)")));

    // Not readable text at all, or missing, or a folder: nothing to offer.
    r = readBack(QByteArray(300, '\0'));
    QVERIFY(r.text.isEmpty());
    QVERIFY(CrashReport::read(dir.filePath(QStringLiteral("no-existe.txt"))).text.isEmpty());
    // A folder whose name fits the pattern of a crash file: it exists but can't be read as one.
    QDir().mkpath(dir.filePath(QStringLiteral("fallo-2.txt")));
    QVERIFY(CrashReport::read(dir.filePath(QStringLiteral("fallo-2.txt"))).text.isEmpty());
    // pending() drops the unreadable one and keeps nothing.
    QVERIFY(CrashReport::pending(dir.path()).isEmpty());
    // Here the file holds the 300 zero bytes written last; being unreadable, it is deleted so that
    // it doesn't come back at every start.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("fallo-1.txt"))));
}

// Creates a QCoreApplication and no window, so the tests run without a display while the local
// servers still have an event loop.
QTEST_GUILESS_MAIN(TestErrorReport)
#include "tst_errorreport.moc"
