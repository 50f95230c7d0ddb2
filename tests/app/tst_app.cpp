// The program as real processes: a second start hands its account to the
// first, and killing the program at any moment leaves every file whole.

#include "model/Account.h"
#include "AccountBuilder.h"
#include "storage/AtomicFile.h"
#include "TestSupport.h"
#include "model/Utils.h"
#include "storage/AccountFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QtTest>
#include <csignal>

namespace {
const QString kProgram = QStringLiteral(TALVERA_BINARY_DIR "/app/talvera");

// An account whose monthly schedule has an occurrence due, so that opening it
// changes it and closing it writes something new.
void writeAccountWithDueSchedule(const QString &path, int operations)
{
    AccountBuilder b;
    b.details().ScheduleInsert = true;
    b.details().ScheduleDetails = true;
    Schedule &e = b.schedule();
    e.StartDate = Dates::format(QDate::currentDate().addDays(-20));
    e.Type = QStringLiteral("Gasto");
    e.Payee = QStringLiteral("Iberdrola");
    e.Amount = QStringLiteral("45,30");
    e.Period = QStringLiteral("Mensual");
    for (int i = 0; i < operations; ++i)
        b.operation(Dates::format(QDate(2020, 1, 1).addDays(i % 1500)))
            .payee(QStringLiteral("Mercadona %1").arg(i % 50))
            .debit(Money::fromCents(100 + i % 9000).toFixed())
            .notes(QStringLiteral("Nota número %1 con acentos").arg(i));
    QVERIFY(b.write(path));
}

int recordCount(const QByteArray &bytes) { return int(bytes.count("<RECORDCOMPTE>")); }

bool waitFor(const std::function<bool()> &condition, int ms) { return QTest::qWaitFor(condition, ms); }

// What a child process has read and written so far through read and write
// calls (the "rchar" and "wchar" lines of /proc/PID/io), -1 when unknown.
qint64 ioCount(qint64 pid, const char *field)
{
    QFile io(QStringLiteral("/proc/%1/io").arg(pid));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().toLongLong();
    return -1;
}

// True once the program has read, since it had read `before` bytes, at least
// as much as the whole account and then reads nothing more for a moment: it
// reads the account more than once at start (the account list, the opening),
// each in one go within one turn of its event loop, so a signal sent after
// that is handled with the account open.
bool waitUntilRead(qint64 pid, const QString &file, int ms, qint64 before = 0)
{
    const qint64 size = QFileInfo(file).size();
    qint64 last = -1;
    QElapsedTimer still;
    return QTest::qWaitFor(
        [&] {
            const qint64 now = ioCount(pid, "rchar");
            if (now != last) {
                last = now;
                still.start();
                return false;
            }
            return now >= before + size && still.elapsed() >= 300;
        },
        ms);
}

// Sends a signal to a child we started (never to a pid of 0, which means our own group).
void signalChild(qint64 pid, int sig)
{
    if (pid > 0)
        ::kill(pid_t(pid), sig);
}

// Whether the child holds a file of `folder` open that has no name yet: the
// temporary file of an atomic write (made unnamed, "#NNN (deleted)", and
// linked into place on commit), i.e. a write is under way.
bool writingInto(qint64 pid, const QString &folder)
{
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    const QString unnamed = QDir(folder).canonicalPath() + QStringLiteral("/#");
    for (const QString &fd : QDir(fds).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fds + QLatin1Char('/') + fd);
        if (target.startsWith(unnamed) || (target.startsWith(QDir(folder).canonicalPath() + QLatin1Char('/'))
                                           && target.endsWith(QLatin1String(" (deleted)"))))
            return true;
    }
    return false;
}

bool socketExists(const QString &runDir)
{
    return !QDir(runDir).entryList({QStringLiteral("talvera-*.sock")}, QDir::System | QDir::Files | QDir::Hidden)
                .isEmpty();
}
} // namespace

class TestApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!QFileInfo::exists(kProgram))
            SKIP_WITHOUT("the program " TALVERA_BINARY_DIR "/app/talvera is not built");
    }
    void secondStartHandsOverItsAccount();
    void killAtAnyMomentLeavesWholeFiles();
};

void TestApp::secondStartHandsOverItsAccount()
{
    IsolatedFolders folders;
    const QString file = folders.dataFolder() + "/Casa.qzf";
    writeAccountWithDueSchedule(file, 3);
    const int before = recordCount(ReadAll(file));

    QProcess first;
    first.setProcessEnvironment(folders.environment());
    first.start(kProgram, {});
    QVERIFY(first.waitForStarted());
    QVERIFY2(waitFor([&] { return socketExists(folders.root() + "/run"); }, 15000), "the first instance never listened");
    const qint64 readBefore = ioCount(first.processId(), "rchar");
    QVERIFY(readBefore >= 0);

    QProcess second;
    second.setProcessEnvironment(folders.environment());
    second.start(kProgram, {file});
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    // The first instance opened the account (its due occurrence is inserted)
    // and writes it when it is told to end.
    QVERIFY2(waitUntilRead(first.processId(), file, 15000, readBefore), "the first instance never read the account");
    QCOMPARE(first.state(), QProcess::Running);
    signalChild(first.processId(), SIGTERM);
    QVERIFY(first.waitForFinished(15000));
    QCOMPARE(first.exitCode(), 0);
    QVERIFY2(recordCount(ReadAll(file)) > before, "the handed-over account was not opened by the first instance");
    QVERIFY(QFileInfo::exists(folders.dataFolder() + "/Talvera.xmf"));
    QVERIFY(QFileInfo::exists(folders.userIni()));
}

void TestApp::killAtAnyMomentLeavesWholeFiles()
{
    IsolatedFolders folders;
    const QString file = folders.dataFolder() + "/Grande.qzf";
    writeAccountWithDueSchedule(file, 20000);
    const QByteArray old = ReadAll(file);

    // What a clean end writes.
    QByteArray clean;
    {
        QProcess p;
        p.setProcessEnvironment(folders.environment());
        p.start(kProgram, {file});
        QVERIFY(p.waitForStarted());
        QVERIFY(waitFor([&] { return socketExists(folders.root() + "/run"); }, 15000));
        QVERIFY(waitUntilRead(p.processId(), file, 15000));
        signalChild(p.processId(), SIGTERM);
        QVERIFY(p.waitForFinished(20000));
        clean = ReadAll(file);
        QVERIFY(clean != old);
    }

    // Now kill -9 at moments around that write, each one found by watching
    // the program rather than by a clock: as soon as it is told to end
    // (before it writes), as soon as its temporary file is open (inside the
    // write), and once the new file is in place (after it). Each time the file
    // is the old or the new one, whole.
    enum Moment { AtOnce, InsideWrite, AfterWrite };
    int landedInside = 0;
    int round = 0;
    for (const Moment moment : {AtOnce, InsideWrite, InsideWrite, InsideWrite, AfterWrite}) {
        ++round;
        writeAll(file, old);
        QProcess p;
        p.setProcessEnvironment(folders.environment());
        p.start(kProgram, {file});
        QVERIFY(p.waitForStarted());
        const qint64 pid = p.processId();
        QVERIFY(waitFor([&] { return socketExists(folders.root() + "/run"); }, 15000));
        QVERIFY(waitUntilRead(pid, file, 15000));
        signalChild(pid, SIGTERM);
        // No event loop: the pid can't be reaped meanwhile.
        bool inside = false;
        QElapsedTimer t;
        t.start();
        if (moment == InsideWrite) {
            while (!inside && t.elapsed() < 10000) {
                inside = writingInto(pid, folders.dataFolder());
                if (!inside)
                    QThread::usleep(50);
            }
        } else if (moment == AfterWrite) {
            while (ReadAll(file) != clean && t.elapsed() < 10000)
                QThread::usleep(500);
        }
        signalChild(pid, SIGKILL);
        p.waitForFinished(10000);
        const QByteArray now = ReadAll(file);
        if (inside && now == old)
            ++landedInside;
        QVERIFY2(now == old || now == clean, qPrintable(QStringLiteral("round %1: a half-written account").arg(round)));
        if (moment == AfterWrite)
            QVERIFY2(now == clean, "the new file was not in place after the write");
        AccountDocument doc;
        QVERIFY(doc.loadData(now));
    }
    // A write takes long enough (the account is a few megabytes) for the
    // watch to see it at least once in three tries, even on a busy machine.
    QVERIFY2(landedInside > 0, "no kill landed inside a write");
}

QTEST_GUILESS_MAIN(TestApp)
#include "tst_app.moc"
