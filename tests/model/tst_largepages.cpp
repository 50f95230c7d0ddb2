// The start-over that puts the heap on large pages: the variable added once,
// the caller's own tunables and arguments kept, its choice respected.
// This program is its own subject: started with "--child" it calls
// useLargeMemoryPages() and prints what the run that goes on sees.

#include "CiRun.h"
#include "model/LargePages.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

class TestLargePages : public QObject
{
    Q_OBJECT
private slots:
    void startsOverOnce_data();
    void startsOverOnce();
};

void TestLargePages::startsOverOnce_data()
{
    QTest::addColumn<QString>("before");       // GLIBC_TUNABLES given; "-" for none
    QTest::addColumn<QString>("after");        // what the run that goes on sees
    QTest::addColumn<int>("starts");           // times main() began
    QTest::newRow("none") << "-" << "glibc.malloc.hugetlb=1" << 2;
    QTest::newRow("empty") << "" << "glibc.malloc.hugetlb=1" << 2;
    QTest::newRow("other tunables kept") << "glibc.malloc.arena_max=2" << "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1" << 2;
    QTest::newRow("small pages asked") << "glibc.malloc.hugetlb=0" << "glibc.malloc.hugetlb=0" << 1;
    QTest::newRow("already on") << "glibc.malloc.hugetlb=1" << "glibc.malloc.hugetlb=1" << 1;
}

void TestLargePages::startsOverOnce()
{
    if (!largeMemoryPagesAvailable())
        SKIP_WITHOUT("large pages can't be had in this run (valgrind, a sanitizer, or a kernel whose "
                     "/sys/kernel/mm/transparent_hugepage/enabled says never)");
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, starts);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GLIBC_TUNABLES"));
    if (before != QLatin1String("-"))
        env.insert(QStringLiteral("GLIBC_TUNABLES"), before);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--child"), QStringLiteral("con espacios"), QStringLiteral("año"), QString()});
    QVERIFY(p.waitForStarted(30000));
    const qint64 pid = p.processId();
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // The same process and program name, started over at most once, with
    // its arguments intact.
    QCOMPARE(out, QStringLiteral("tunables=%1\nstarts=%2\narg=con espacios\narg=año\narg=\npid=%3\nname=tst_largepages\n")
                      .arg(after).arg(starts).arg(pid));
}

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--child") == 0) {
        // Counts the starts through a variable the start-over keeps.
        const char *seen = std::getenv("TALVERA_TEST_STARTS");
        const int starts = seen ? std::atoi(seen) + 1 : 1;
        const std::string count = std::to_string(starts);
        ::setenv("TALVERA_TEST_STARTS", count.c_str(), 1);
        useLargeMemoryPages(argv);
        const char *tunables = std::getenv("GLIBC_TUNABLES");
        std::printf("tunables=%s\nstarts=%d\n", tunables ? tunables : "-", starts);
        for (int i = 2; i < argc; ++i)
            std::printf("arg=%s\n", argv[i]);
        std::printf("pid=%d\n", int(::getpid()));
        // The process keeps its name (what ps and pgrep show).
        char name[64] = {};
        if (FILE *f = std::fopen("/proc/self/comm", "re")) {
            if (!std::fgets(name, sizeof name, f))
                name[0] = '\0';
            std::fclose(f);
        }
        std::printf("name=%s", name);
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestLargePages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_largepages.moc"
