// The error report window: a failure thrown inside an event handler shows
// it; the report's text (version, platform, failure; no account data, no
// password); the sending to a local server only after the user's yes; a
// failed sending; "Terminar"; the crash report of an earlier run offered at
// the next start.

#include "model/Account.h"
#include "storage/AccountFile.h"
#include "storage/AtomicFile.h"
#include "errors/CrashReport.h"
#include "ui/errors/ErrorReportWindow.h"
#include "ui/errors/ErrorReporter.h"
#include "app/GuardedApplication.h"
#include "LocalServers.h"
#include "ui/mainwindow/MainWindow.h"
#include "storage/Settings.h"
#include "Controls.h"
#include "TestSupport.h"
#include "model/Utils.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// An object whose event handler fails.
class Thrower : public QObject
{
public:
    // Read when the event is handled, not when it is posted, so a test must set it before the
    // event loop runs.
    QString message = QStringLiteral("boom");
    // Raised before the throw, so it counts failed deliveries too.
    int handled = 0;
    bool event(QEvent *e) override
    {
        // Only the User event fails. The others go to QObject, so the object otherwise behaves
        // normally.
        if (e->type() == QEvent::User) {
            ++handled;
            throw std::runtime_error(message.toStdString());
        }
        return QObject::event(e);
    }
};

// Queues a failure instead of causing it at once: the exception is thrown later, when the event
// loop delivers the event, and so passes through GuardedApplication. That is why callers wait with
// the QTRY macros. The queue takes ownership of the event, and the thrower must live until the
// delivery.
void postFailure(Thrower &thrower)
{
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
}

// Stores the three settings the sending needs; without them btnSend stays disabled. The user and
// password are the ones LocalFtpServer is given in the tests that send, and the tests also look
// for this password in reports and messages, where it must not appear.
void configureUpload(Settings &settings, const QString &server)
{
    settings.writeValue(QStringLiteral("ErrorReportServer"), server);
    settings.writeValue(QStringLiteral("ErrorReportUser"), QStringLiteral("subida"));
    settings.writeValue(QStringLiteral("ErrorReportPassword"), QStringLiteral("clave-de-subida-77"));
}

} // namespace

// Most tests build a reporter, set its windowShown hook, install it and post a failure. The hook
// plays the user: it reads the window and clicks its buttons while the window is open. The button
// btnSend changes its role with the page: first it opens the form, on page 1 it sends, and on page
// 2 it cancels. Questions and warnings go to ScriptedUi, where they can be counted.
class TestErrorReportWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<IsolatedFolders> m_folders;

private Q_SLOTS:
    // New folders for each test keep settings and crash files of one test from turning up in the
    // next.
    void init() { m_folders = std::make_unique<IsolatedFolders>(); }
    void cleanup() { m_folders.reset(); }

    void failureInEventHandlerShowsWindow();
    void reportHoldsNoSecrets();
    void sendingAfterTheYesOnly();
    void failedSendingWarns();
    void cancelStopsTheSending();
    void terminateAsksFirst();
    void crashOfferedAtNextStart();
    void mainWindowHandlesFailures();
};

void TestErrorReportWindow::failureInEventHandlerShowsWindow()
{
    ScriptedUi ui;
    Settings settings(ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
    ErrorReporter reporter(ui, &settings, nullptr);
    reporter.install();
    QList<QStringList> seen;
    // Nobody sits in front of the window, so the hook has to close it itself. It collects what it
    // saw in a list outside, which the test checks once the window is gone.
    reporter.windowShown = [&seen](ErrorReportWindow *w) {
        QVERIFY(w->isVisible());
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        seen << QStringList{w->windowTitle(), child<QLabel>(w, "lblType")->text(), child<QLabel>(w, "lblMsg")->text()};
        QCOMPARE(child<QLabel>(w, "lblType")->palette().color(QPalette::WindowText), QColor(0x00, 0x5A, 0xCE));
        // Sending is not configured: the button stays off and says why.
        QVERIFY(!child<QPushButton>(w, "btnSend")->isEnabled());
        QVERIFY(child<QLabel>(w, "lblNotConfigured")->isVisible());
        child<QPushButton>(w, "btnContinue")->click();
    };

    Thrower thrower;
    postFailure(thrower);
    // The macro keeps the event loop running while it waits, and so the posted event is delivered
    // in here.
    QTRY_COMPARE(seen.size(), 1);
    QCOMPARE(seen[0], (QStringList{QStringLiteral("Error"), QStringLiteral("std::runtime_error"), QStringLiteral("boom")}));
    QCOMPARE(reporter.lastFailure().message, QStringLiteral("boom"));

    // The program goes on, and the next failure shows the window again.
    thrower.message = QStringLiteral("otra vez");
    postFailure(thrower);
    QTRY_COMPARE(seen.size(), 2);
    QCOMPARE(seen[1].last(), QStringLiteral("otra vez"));
    // Both deliveries reached the same object, so the first exception did not stop later events
    // from arriving.
    QCOMPARE(thrower.handled, 2);

    // Without the reporter, a failure is written to the log and the program goes on.
    reporter.remove();
    // The count belongs to the application, which all tests share, so only the increase over this
    // starting value is meaningful.
    const int dropped = GuardedApplication::instance()->droppedFailures();
    // Announced before the failure is posted. The test also fails if this exact message never
    // arrives, so the line in the log is checked as well.
    QTest::ignoreMessage(QtCriticalMsg, "Fallo no controlado: std::runtime_error: otra vez");
    postFailure(thrower);
    QTRY_COMPARE(GuardedApplication::instance()->droppedFailures(), dropped + 1);
    // Still two: the hook is in place, but the removed reporter no longer opens a window.
    QCOMPARE(seen.size(), 2);
    QVERIFY(ui.boxes.isEmpty());
}

void TestErrorReportWindow::reportHoldsNoSecrets()
{
    ScriptedUi ui;
    // An open account with a password, a payee and an owner's name; the
    // sending's password and the program's password in the settings.
    const QString file = m_folders->dataFolder() + QStringLiteral("/CuentaPrivada.qzf");
    {
        Account d;
        d.User.Crypt = false;
        d.User.Password = QStringLiteral("Clave1234");
        d.User.IdIban = QStringLiteral("ES7620770024003102575766");
        auto op = std::make_unique<Operation>();
        op->Date = QStringLiteral("01/06/2024");
        // The date is held twice, as typed and as a value, and the second is derived from the
        // first.
        op->DateValue = op->Date.text();
        op->Payee = QStringLiteral("Farmacia Quintanilla");
        op->Debit = QStringLiteral("12,34");
        d.appendOperation(std::move(op));
        QVERIFY(writeFileAtomically(file, buildAccountDocument(d)));
    }
    // The answer lies ready before formShow opens the protected file and asks for the password.
    ui.passwords = {QStringLiteral("Clave1234")};
    MainWindow w(ui);
    w.workspace().options.ConfirmExit = false;
    w.workspace().options.WelcomeScreen = false;
    QVERIFY(w.formShow(file));
    // Proves that the account is really open when the failure comes; otherwise the search for its
    // data in the report would show nothing.
    QVERIFY(!w.session().fileName().isEmpty());
    // Set only until the report's text has been read. The report lists running processes here, and
    // the environment must not come along.
    qputenv("TALVERA_SECRET_IN_ENVIRONMENT", "secreto-del-entorno");
    Settings settings(ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
    // An address is needed only to enable btnSend and reach the form. The hook leaves with
    // btnContinue, so no connection is attempted.
    configureUpload(settings, QStringLiteral("ftp:/" "/127.0.0.1:1"));

    ErrorReporter reporter(ui, &settings, &w);
    // The main window installs a reporter of its own when it is built. This one is installed
    // later, so the failure comes to it and to the hook below.
    reporter.install();
    QString preview;
    reporter.windowShown = [&preview](ErrorReportWindow *win) {
        child<QPushButton>(win, "btnSend")->click(); // to the send form: the text is shown
        child<QLineEdit>(win, "edtName")->setText(QStringLiteral("Ana"));
        child<QPlainTextEdit>(win, "mmoMsg")->setPlainText(QStringLiteral("Estaba punteando"));
        // The list of processes is included on request, and its heading is looked for further
        // down.
        child<QCheckBox>(win, "chkProcesses")->setChecked(true);
        preview = win->reportText();
        child<QPushButton>(win, "btnContinue")->click(); // and not sent
    };
    Thrower thrower;
    thrower.message = QStringLiteral("fallo al puntear");
    postFailure(thrower);
    QTRY_VERIFY(!preview.isEmpty());
    qunsetenv("TALVERA_SECRET_IN_ENVIRONMENT");

    const QStringList lines = preview.split(QLatin1Char('\n'));
    // Reading with value gives an empty string past the end, so a report that is too short fails
    // the comparison instead of breaking the test. The first lines have a fixed order: program and
    // version, type of failure, message, and the user's name at index 4.
    QCOMPARE(lines.value(0), QStringLiteral("Error en VLK Talvera 2010 ") + getFileVersionText());
    QCOMPARE(lines.value(1), QStringLiteral("std::runtime_error"));
    QCOMPARE(lines.value(2), QStringLiteral("fallo al puntear"));
    QCOMPARE(lines.value(4), QStringLiteral("Usuario: Ana"));
    QVERIFY(preview.contains(QStringLiteral("Sistema operativo: ") + platformText()));
    QVERIFY(preview.contains(QStringLiteral("Lista de procesos corriendo:")));
    // One sample of each kind: the account's password, the upload password, the file name, the
    // payee, the start of the IBAN, the environment variable and an amount. A failed check names
    // the text that was found.
    for (const char *secret : {"Clave1234", "clave-de-subida-77", "CuentaPrivada", "Farmacia", "ES7620770024",
                               "secreto-del-entorno", "12,34"})
        QVERIFY2(!preview.contains(QString::fromLatin1(secret)), secret);
    // The folder path would give away where the user's files lie, so it must be absent too.
    QVERIFY(!preview.contains(m_folders->root()));
    QVERIFY(ui.boxes.isEmpty());
}

void TestErrorReportWindow::sendingAfterTheYesOnly()
{
    ScriptedUi ui;
    // Runs in this process and records commands and received files, so a test can see both that
    // nothing was sent and exactly what was.
    LocalFtpServer server("subida", "clave-de-subida-77");
    Settings settings(ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
    configureUpload(settings, QStringLiteral("ftp:/" "/127.0.0.1:%1").arg(server.port()));
    ErrorReporter reporter(ui, &settings, nullptr);
    // Extra lines from the program, expected in the report on a line of their own.
    reporter.additionalText = {QStringLiteral("Línea de la instalación")};
    reporter.install();
    QString preview;
    QStringList steps;
    reporter.windowShown = [&](ErrorReportWindow *w) {
        QVERIFY(child<QPushButton>(w, "btnSend")->isEnabled());
        // The first click only opens the form. That the server has seen no command by then shows
        // that sending waits for the second click.
        child<QPushButton>(w, "btnSend")->click();
        QCOMPARE(w->windowTitle(), QStringLiteral("Formulario"));
        QCOMPARE(w->page(), 1);
        QVERIFY(!child<QPushButton>(w, "btnClose")->isVisible());
        QVERIFY(server.commands.isEmpty()); // nothing sent yet
        child<QLineEdit>(w, "edtName")->setText(QStringLiteral("Ana"));
        child<QLineEdit>(w, "edtEmail")->setText(QStringLiteral("ana@example.org"));
        child<QPlainTextEdit>(w, "mmoMsg")->setPlainText(QStringLiteral("Abrí la cuenta"));
        // Taken after the fields are filled and before the sending, so that it can be compared
        // byte by byte with what arrives.
        preview = w->reportText();
        child<QPushButton>(w, "btnSend")->click(); // the yes
    };
    connect(&reporter, &ErrorReporter::reportSent, this, [&steps](const QString &name) { steps << name; });
    Thrower thrower;
    postFailure(thrower);
    // The signal comes only after a finished sending, hence the longer limit.
    QTRY_COMPARE_WITH_TIMEOUT(steps.size(), 1, 30000);
    // The name is seventeen digits followed by ".txt". It comes with the signal and is the key
    // under which the server holds the file.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{17}\\.txt$")).match(steps[0]).hasMatch());
    const QByteArray sent = server.files.value(QStringLiteral("/InfError/") + steps[0]);
    // What the window showed, line by line in UTF-8, each line ended by CR LF.
    QByteArray shown = preview.toUtf8();
    // Rebuilds the expected bytes: "a\nb" becomes "a\r\nb", and the line after it adds the last
    // line end, which the window's text does not have.
    shown.replace("\n", "\r\n");
    shown += "\r\n";
    QCOMPARE(sent, shown);
    QVERIFY(sent.contains("\r\nUsuario: Ana\r\nEmail: ana@example.org\r\nAbr\xc3\xad la cuenta\r\n"));
    QVERIFY(preview.contains(QStringLiteral("\nLínea de la instalación\n")));
    QVERIFY(!sent.contains("clave-de-subida-77"));

    // The next report offers the name and address given this time.
    QString name;
    // The same reporter is used again with a new hook that only reads the two fields and closes
    // the window, so the server must still hold a single file.
    reporter.windowShown = [&name](ErrorReportWindow *w) {
        name = child<QLineEdit>(w, "edtName")->text() + QLatin1Char('|') + child<QLineEdit>(w, "edtEmail")->text();
        child<QPushButton>(w, "btnContinue")->click();
    };
    postFailure(thrower);
    QTRY_COMPARE(name, QStringLiteral("Ana|ana@example.org"));
    QCOMPARE(server.files.size(), 1);
    QVERIFY(ui.boxes.isEmpty());
}

void TestErrorReportWindow::failedSendingWarns()
{
    ScriptedUi ui;
    QTcpServer probe;
    // Port 0 lets the system choose a free port. Closing the probe leaves a port number on which
    // nothing listens, so the connection is refused quickly and without a real server.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 closed = probe.serverPort();
    probe.close();
    Settings settings(ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
    configureUpload(settings, QStringLiteral("ftp:/" "/127.0.0.1:%1").arg(closed));
    ErrorReporter reporter(ui, &settings, nullptr);
    reporter.install();
    bool shown = false;
    reporter.windowShown = [&shown](ErrorReportWindow *w) {
        shown = true;
        child<QPushButton>(w, "btnSend")->click();
        child<QPushButton>(w, "btnSend")->click();
    };
    Thrower thrower;
    postFailure(thrower);
    // The warning comes after the window's second click, once the connection has failed, so the
    // test waits for the box and not for the hook.
    QTRY_COMPARE_WITH_TIMEOUT(ui.boxes.size(), 1, 30000);
    QVERIFY(shown);
    QCOMPARE(ui.boxes[0].caption, QStringLiteral("Error de envío"));
    // Only the beginning is compared, which leaves room for details of the failure after it.
    QVERIFY(ui.boxes[0].text.startsWith(QStringLiteral("No se ha podido enviar el informe, inténtelo más tarde")));
    QVERIFY(!ui.boxes[0].text.contains(QStringLiteral("clave-de-subida-77")));
    // Nothing is kept on disk.
    QVERIFY(QDir(CrashReport::defaultFolder()).entryList(QDir::Files).isEmpty());
}

void TestErrorReportWindow::cancelStopsTheSending()
{
    // A server that takes the connection and never answers.
    ScriptedUi ui;
    QTcpServer silent;
    silent.listen(QHostAddress::LocalHost, 0);
    QList<QTcpSocket *> held;
    // The accepted connections are kept and left unanswered, so the sending hangs until it is
    // cancelled.
    connect(&silent, &QTcpServer::newConnection, this, [&] { held << silent.nextPendingConnection(); });
    Settings settings(ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
    configureUpload(settings, QStringLiteral("ftp:/" "/127.0.0.1:%1").arg(silent.serverPort()));
    ErrorReporter reporter(ui, &settings, nullptr);
    QString title, button;
    reporter.windowShown = [&](ErrorReportWindow *w) {
        child<QPushButton>(w, "btnSend")->click();
        child<QPushButton>(w, "btnSend")->click();
        // While it waits, "Cancelar" stops it.
        QTimer::singleShot(300, w, [&, w] {
            // Runs 300 ms after the second click, while the sending waits for the silent server.
            // The timer is tied to the window, so it does not fire if the window is already gone.
            title = w->windowTitle();
            button = child<QPushButton>(w, "btnSend")->text();
            QCOMPARE(w->page(), 2);
            // The same button that started the sending now stops it.
            child<QPushButton>(w, "btnSend")->click();
        });
    };
    QElapsedTimer clock;
    // Started before the failure is posted, so the limit below covers the whole course from
    // failure to closed window.
    clock.start();
    reporter.install();
    Thrower thrower;
    postFailure(thrower);
    QTRY_VERIFY_WITH_TIMEOUT(!button.isEmpty(), 20000);
    QCOMPARE(title, QStringLiteral("Enviando informe..."));
    QCOMPARE(button, QStringLiteral("Cancelar"));
    // Cancelled: no warning, well before the connection's own time limit.
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 15000);
    QVERIFY(clock.elapsed() < 15000);
    QVERIFY(ui.boxes.isEmpty());
    // The sockets are children of the server. Deleting them here is in order, since a deleted
    // child leaves its parent, and the server will not delete it again.
    qDeleteAll(held);
}

void TestErrorReportWindow::terminateAsksFirst()
{
    ScriptedUi ui;
    // Without settings the reporter still works, only sending has nothing to go by.
    ErrorReporter reporter(ui, nullptr, nullptr);
    int terminated = 0;
    // Replaces the real ending of the program, which would take the test process with it, by a
    // counter.
    reporter.terminate = [&terminated] { ++terminated; };
    reporter.install();
    // Used up in order: No for the first click on btnClose, Yes for the second.
    ui.answers = {mrNo, mrYes};
    bool stillOpen = false;
    reporter.windowShown = [&](ErrorReportWindow *w) {
        child<QPushButton>(w, "btnClose")->click(); // No: the window stays
        // Read between the two clicks, because after the second one the window's state no longer
        // tells anything about the No.
        stillOpen = w->isVisible();
        child<QPushButton>(w, "btnClose")->click(); // Yes: the program ends
    };
    Thrower thrower;
    postFailure(thrower);
    QTRY_COMPARE(terminated, 1);
    QVERIFY(stillOpen);
    QCOMPARE(ui.boxes.size(), 2);
    QCOMPARE(ui.boxes[0].caption, QStringLiteral("Terminar aplicación"));
    QCOMPARE(ui.boxes[0].text,
             QStringLiteral("Si cierra la aplicación ahora perderá los datos no guardados\n¿Está seguro?"));
}

void TestErrorReportWindow::crashOfferedAtNextStart()
{
    ScriptedUi ui;
    const QString folder = CrashReport::defaultFolder();
    // An earlier run crashed: a child process with the handler installed.
    const pid_t pid = ::fork();
    // Only the child enters here. It installs the handler and sends itself a real SIGSEGV, so the
    // test process stays whole. The _exit is reached only if the signal fails to end the child,
    // and it skips the cleanup that belongs to the parent.
    if (pid == 0) {
        CrashReport::install(folder, QStringLiteral("VLK Talvera 2010 5.0.9.1"), QStringLiteral("Linux de prueba"));
        ::raise(SIGSEGV);
        ::_exit(3);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The child must have died of the signal itself. This shows that the handler, after writing
    // its file, does not swallow the crash; with _exit(3) the check would fail.
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV);
    // The file bears the number of the crashed process, so for process 4321 it is fallo-4321.txt.
    const QString crashFile = folder + QStringLiteral("/fallo-%1.txt").arg(pid);
    QVERIFY(QFile::exists(crashFile));

    // Declined: shown with its text, then removed.
    Settings settings(ui, QStringLiteral("VLK"), QStringLiteral("Talvera"));
    ErrorReporter reporter(ui, &settings, nullptr);
    QString type, preview, intro;
    bool closeShown = true;
    reporter.windowShown = [&](ErrorReportWindow *w) {
        type = child<QLabel>(w, "lblType")->text();
        intro = child<QLabel>(w, "lblIntro")->text();
        closeShown = child<QPushButton>(w, "btnClose")->isVisible();
        QVERIFY(!child<QPushButton>(w, "btnSend")->isEnabled()); // not configured
        child<QPushButton>(w, "btnContinue")->click();
    };
    // Called directly, without install. The values set by the hook are checked right after the
    // call, so the window has been shown and closed by the time it returns true.
    QVERIFY(reporter.offerCrashReports(folder));
    QCOMPARE(type, QStringLiteral("Señal SIGSEGV (11)"));
    QVERIFY(intro.contains(QStringLiteral("se cerró de forma inesperada")));
    QVERIFY(!closeShown);
    QVERIFY(!QFile::exists(crashFile));
    // With the file removed there is nothing left to offer, and the result is false.
    QVERIFY(!reporter.offerCrashReports(folder)); // offered once

    // A failed sending keeps the file for the next start; a good one removes it.
    writeAll(crashFile, "Programa: VLK Talvera 2010 5.0.9.1\nPlataforma: Linux\nSe\xc3\xb1" "al: SIGBUS (7)\nFin\n");
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 closed = probe.serverPort();
    probe.close();
    // Changed while the reporter already exists: the button that was off a moment ago now sends,
    // so the settings are read again for each window.
    configureUpload(settings, QStringLiteral("ftp:/" "/127.0.0.1:%1").arg(closed));
    reporter.windowShown = [&](ErrorReportWindow *w) {
        child<QPushButton>(w, "btnSend")->click();
        preview = w->reportText();
        child<QPushButton>(w, "btnSend")->click();
    };
    QVERIFY(reporter.offerCrashReports(folder));
    QTRY_COMPARE(ui.boxes.size(), 1);
    // The file must outlast the failed sending, as it is the only copy of that crash, and the
    // third offer below needs it.
    QVERIFY(QFile::exists(crashFile));
    QVERIFY(preview.contains(QStringLiteral("Señal SIGBUS (7)")));
    QVERIFY(preview.contains(QStringLiteral("Programa: VLK Talvera 2010 5.0.9.1")));

    LocalFtpServer server("subida", "clave-de-subida-77");
    configureUpload(settings, QStringLiteral("ftp:/" "/127.0.0.1:%1").arg(server.port()));
    // The hook of the failed attempt is still set and clicks through the form again; only the
    // server is different. The file has arrived by the time the call returns.
    QVERIFY(reporter.offerCrashReports(folder));
    QCOMPARE(server.files.size(), 1);
    QVERIFY(server.files.begin().value().contains("SIGBUS"));
    QVERIFY(!QFile::exists(crashFile));
}

void TestErrorReportWindow::mainWindowHandlesFailures()
{
    // The main window installs the reporter; a crash file left by an earlier
    // run is offered once the window shows.
    ScriptedUi ui;
    const QString folder = CrashReport::defaultFolder();
    // The folder may not exist yet, as no crash handler has run in this test's own folders.
    QDir().mkpath(folder);
    // The text is split after "\xb1" because the "a" that follows would otherwise be read as a
    // further hexadecimal digit of the escape.
    writeAll(folder + QStringLiteral("/fallo-999999998.txt"),
             "Programa: VLK Talvera 2010 5.1.0.0\nSe\xc3\xb1" "al: SIGFPE (8)\nFin\n");
    MainWindow w(ui);
    w.workspace().options.ConfirmExit = false;
    w.workspace().options.WelcomeScreen = false;
    // Building the window is enough to install the handler; it does not have to be shown.
    QVERIFY(GuardedApplication::instance()->hasFailureHandler());
    auto *reporter = w.findChild<ErrorReporter *>(QStringLiteral("ExceptionHnd"));
    QVERIFY(reporter);
    QStringList seen;
    // Set before the window is shown, because the offer of the old crash follows the showing and
    // would otherwise find no one to close it.
    reporter->windowShown = [&seen](ErrorReportWindow *win) {
        seen << child<QLabel>(win, "lblType")->text();
        child<QPushButton>(win, "btnContinue")->click();
    };
    QVERIFY(w.formShow(QString()));
    w.show();
    QTRY_COMPARE(seen, QStringList{QStringLiteral("Señal SIGFPE (8)")});
    // Declining with btnContinue also removes the file, so the folder is empty again.
    QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());

    Thrower thrower;
    postFailure(thrower);
    // The same reporter handles both kinds: first the stored crash, now a failure in the running
    // program.
    QTRY_COMPARE(seen.size(), 2);
    QCOMPARE(seen[1], QStringLiteral("std::runtime_error"));
}

// Written out instead of using QTEST_MAIN, which would create a plain QApplication. The tests need
// GuardedApplication, which catches what event handlers throw and hands it to the installed
// reporter or the log.
int main(int argc, char **argv)
{
    GuardedApplication app(argc, argv);
    // Makes Qt assume 96 dots per inch, so that font sizes do not depend on the screen.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestErrorReportWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_errorreportwindow.moc"
