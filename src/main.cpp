#include "app/SingleInstance.h"
#include "ui/mainwindow/MainWindow.h"
#include "model/Utils.h"
#include "app/Application.h"
#include "storage/AccountFile.h"
#include "errors/CrashReport.h"
#include "app/DesktopLocale.h"
#include "errors/ErrorReport.h"
#include "app/GuardedApplication.h"
#include "model/LargePages.h"
#include "storage/Settings.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTimer>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// SIGTERM (the session ending, a shutdown) is turned into a normal close from
// the event loop, so that the open account is written.
int g_signalPipe[2] = {-1, -1};
void onTerminate(int)
{
    const char c = 1;
    [[maybe_unused]] auto n = ::write(g_signalPipe[1], &c, 1);
}
} // namespace

int main(int argc, char *argv[])
{
    useLargeMemoryPages(argv); // may start the program over: before anything else
    // The training page's web view shares its graphics context with the windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Dead keys need a UTF-8 character type (the desktop's may be Latin-1).
    chooseUtf8CharacterType();
    GuardedApplication app(argc, argv);
    setProgramNames();
    // Qt's own texts (standard buttons, file and print dialogs, edit menus,
    // the web view's menu) speak Spanish too.
    installQtTranslations(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));

    SingleInstance instance;
    if (instance.checkPreviousInstance(CommandLineText())) {
        // Handed over: the running instance shows itself. When it never took
        // the request, say so rather than end without a word.
        if (!instance.delivered())
            QMessageBox::warning(nullptr, QApplication::applicationDisplayName(), SingleInstance::notAnsweringMessage());
        return 0;
    }

    // A crash leaves a short report, offered at the next start.
    CrashReport::install(CrashReport::defaultFolder(), kProductTitle + QLatin1Char(' ') + getFileVersionText(),
                         platformText());

    auto *application = new Application;
    auto *w = new MainWindow(application->widgetUi(), application);
    QObject::connect(&instance, &SingleInstance::raiseRequested, w, [w] {
        if (w->isMinimized())
            w->showNormal();
        w->show();
        w->raise();
        w->activateWindow();
    });
    QObject::connect(&instance, &SingleInstance::fileReceived, w, &MainWindow::handleCopyData);

    // The end of the session writes the open account, whatever the answer.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, w, [w](QSessionManager &) {
        w->handleQueryEndSession();
    });
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) == 0) {
        auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, w);
        QObject::connect(notifier, &QSocketNotifier::activated, w, [w] {
            char c;
            [[maybe_unused]] auto n = ::read(g_signalPipe[0], &c, 1);
            w->closeWithoutAsking();
        });
        std::signal(SIGTERM, onTerminate);
        std::signal(SIGHUP, onTerminate);
    }

    int code = 0;
    if (w->formShow(CommandLineText())) {
        w->show();
        // Support: TALVERA_TEST_FAILURE=1 makes the program fail once, on
        // purpose, so that the error report window can be seen.
        if (qEnvironmentVariableIntValue("TALVERA_TEST_FAILURE") == 1)
            QTimer::singleShot(1000, w, [] {
                throw std::runtime_error("Fallo de prueba pedido con TALVERA_TEST_FAILURE");
            });
        code = app.exec();
    }
    delete w; // writes the settings and the shared file
    delete application;
    CrashReport::uninstall();
    instance.Release(); // last, so no second instance starts while the files are written
    return code;
}
