// A stand-in for the program in the single-instance tests: it runs the check
// with its arguments and reports on stdout, one line per event:
//   "SECOND DELIVERED" / "SECOND UNDELIVERED"  (then exits 0)
//   "FIRST", "SOCKET <path>", then "RAISE" and "FILE <path>" for each hand-over.
// Commands on stdin: "release" (prints "RELEASED"), "quit"; end of input quits.
// INSTANCE_PEER_CLIENT_TIMEOUT_MS in the environment sets the client time limit.
#include "app/SingleInstance.h"
#include "model/Utils.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

static void say(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VLK Talvera"));

    SingleInstance instance;
    // The tests wait for silent clients to be dropped: a short limit keeps them fast.
    bool limitSet = false;
    const int clientTimeout = qEnvironmentVariableIntValue("INSTANCE_PEER_CLIENT_TIMEOUT_MS", &limitSet);
    if (limitSet)
        instance.setClientTimeout(clientTimeout);
    if (instance.checkPreviousInstance(CommandLineText())) {
        say(instance.delivered() ? QStringLiteral("SECOND DELIVERED") : QStringLiteral("SECOND UNDELIVERED"));
        return 0;
    }
    say(QStringLiteral("FIRST"));
    say(QStringLiteral("SOCKET ") + instance.serverPath());

    QObject::connect(&instance, &SingleInstance::raiseRequested, [] { say(QStringLiteral("RAISE")); });
    QObject::connect(&instance, &SingleInstance::fileReceived,
                     [](const QString &path) { say(QStringLiteral("FILE ") + path); });

    QByteArray input;
    QSocketNotifier notifier(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            notifier.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        input.append(buffer, int(n));
        int end;
        while ((end = input.indexOf('\n')) >= 0) {
            const QByteArray command = input.left(end).trimmed();
            input.remove(0, end + 1);
            if (command == "release") {
                instance.Release();
                say(QStringLiteral("RELEASED"));
            } else if (command == "quit") {
                QCoreApplication::quit();
            }
        }
    });

    const int code = app.exec();
    instance.Release();
    return code;
}
