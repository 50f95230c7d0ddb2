// The version check window against a local server: a newer version offers
// the update's address, the same version says none is needed, a malformed
// reply, a server error and a refused connection end quietly as "ERROR";
// coming back to the window asks again.

#include "ui/updates/CheckVersionWindow.h"
#include "LocalServers.h"
#include "Controls.h"
#include "TestSupport.h"

#include <QDesktopServices>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// Stands in for the desktop's address handler: it records each address handed to it, in order, and
// starts no program, so a test can compare exactly what would have been opened.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl &url) { urls << url; }
};

// Qt Test runs the private slots in turn. replies() runs once for each row of replies_data(), with
// a new window and local server each time, while askedAgainOnReturn() keeps one window through
// several checks and counts the requests the server received.
class TestCheckVersionWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replies_data();
    void replies();
    void askedAgainOnReturn();
};

void TestCheckVersionWindow::replies_data()
{
    // Status 0 is not an HTTP reply: it marks the row where nothing listens at the address.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("version2");
    // "update" and "none" are the expected visibility of lblUpdate and lblNo. They are never both
    // true, and both are false in the rows that expect "ERROR".
    QTest::addColumn<bool>("update");
    QTest::addColumn<bool>("none");
    QTest::newRow("newer") << 200 << QByteArray("1.0.0.10\r\nhttps://example.org/u\r\n") << QStringLiteral("1.0.0.10")
                           << true << false;
    QTest::newRow("same") << 200 << QByteArray("1.0.0.9\r\nhttps://example.org/u\r\n") << QStringLiteral("1.0.0.9")
                          << false << true;
    QTest::newRow("older") << 200 << QByteArray("1.0.0.8\r\nhttps://example.org/u") << QStringLiteral("1.0.0.8")
                           << false << true;
    // The first two lines match the "newer" row; the extra empty line alone turns the reply into
    // "ERROR".
    QTest::newRow("third empty line") << 200 << QByteArray("1.0.0.10\r\nhttps://example.org/u\r\n\r\n")
                                      << QStringLiteral("ERROR") << false << false;
    QTest::newRow("a program to run") << 200 << QByteArray("9.0.0.0\r\nfile:///bin/sh\r\n") << QStringLiteral("ERROR")
                                      << false << false;
    QTest::newRow("not a version") << 200 << QByteArray("última\r\nhttps://example.org/u") << QStringLiteral("ERROR")
                                   << false << false;
    // Same body as "newer": the status decides, and the body must not be used.
    QTest::newRow("server error") << 503 << QByteArray("1.0.0.10\r\nhttps://example.org/u\r\n")
                                  << QStringLiteral("ERROR") << false << false;
    QTest::newRow("refused") << 0 << QByteArray() << QStringLiteral("ERROR") << false << false;
}

void TestCheckVersionWindow::replies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, version2);
    QFETCH(bool, update);
    QFETCH(bool, none);
    ScriptedUi ui;
    UrlCatcher catcher;
    // Both schemes go to the catcher, so a file address opened by mistake would show up in its
    // list instead of reaching the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");

    LocalHttpServer server([&](const HttpRequest &) { return HttpResponse{status, body}; });
    QString base = QString::fromLatin1(server.base());
    if (status == 0) {
        QTcpServer probe;
        // Port 0 lets the system pick a free port. The probe stops listening when this block ends,
        // so the number is read inside it and the later connection is refused.
        probe.listen(QHostAddress::LocalHost, 0);
        base = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    }
    CheckVersionWindow w(versionFileUrl(base, QStringLiteral("talvera"), QStringLiteral("10")), QStringLiteral("1.0.0.9"), ui);
    QCOMPARE(w.windowTitle(), QStringLiteral("Conexión a Internet"));
    QCOMPARE(child<QLabel>(&w, "lblVersion1")->text(), QStringLiteral("1.0.0.9"));
    QCOMPARE(child<QLabel>(&w, "lblVersion2")->text(), QStringLiteral("Espere..."));
    QSignalSpy done(&w, &CheckVersionWindow::checkFinished);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // wait() only sees signals emitted after it starts; the size check covers a check that
    // finished while the window was being activated.
    QVERIFY(done.wait(20000) || done.size() == 1);
    QCOMPARE(child<QLabel>(&w, "lblVersion2")->text(), version2);
    // isVisible() is true only while the window itself is shown, so these checks depend on the
    // show() above.
    QCOMPARE(child<QLabel>(&w, "lblUpdate")->isVisible(), update);
    QCOMPARE(child<QLabel>(&w, "lblNo")->isVisible(), none);
    QVERIFY(!child<QLabel>(&w, "lblChecking")->isVisible());
    QVERIFY(child<QPushButton>(&w, "btnCancel")->isEnabled());
    QCOMPARE(child<QProgressBar>(&w, "ProgressBar")->value(), 0);
    if (version2 == QLatin1String("ERROR"))
        QVERIFY(child<QLabel>(&w, "lblReason")->isVisible());
    // Nothing said in a box, whatever happened.
    QVERIFY(ui.boxes.isEmpty());

    // Called in every row, even with no update on offer: "same" carries a valid address too, yet
    // nothing may be opened.
    w.openUpdateAddress();
    QCOMPARE(catcher.urls, update ? QList<QUrl>{QUrl(QStringLiteral("https://example.org/u"))} : QList<QUrl>{});
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void TestCheckVersionWindow::askedAgainOnReturn()
{
    HeadlessPrompts prompts;
    LocalHttpServer server([](const HttpRequest &) { return HttpResponse{200, "1.0.0.9\r\nhttps://example.org/u"}; });
    CheckVersionWindow w(versionFileUrl(QString::fromLatin1(server.base()), QStringLiteral("talvera"), QStringLiteral("10")),
                         QStringLiteral("1.0.0.9"), prompts);
    QSignalSpy done(&w, &CheckVersionWindow::checkFinished);
    w.show();
    w.activateWindow();
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 20000);
    QCOMPARE(server.requests.size(), 1);

    // Going to another window and back asks again.
    QWidget other;
    other.show();
    other.activateWindow();
    // The other window must really be active first; otherwise activating w again would be no
    // change and would ask nothing.
    QVERIFY(QTest::qWaitForWindowActive(&other));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 2, 20000);
    QCOMPARE(server.requests.size(), 2);

    // An activation while a request is pending starts nothing more.
    w.checkForUpdate();
    // The request is still pending when checkForUpdate() returns, so the second call falls within
    // it: the totals reach 3, not 4.
    QVERIFY(w.isChecking());
    w.checkForUpdate();
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 3, 20000);
    QCOMPARE(server.requests.size(), 3);

    // Without a configured server: "ERROR" and the reason, no request.
    CheckVersionWindow unconfigured(versionFileUrl(QString(), QStringLiteral("talvera"), QStringLiteral("10")),
                                    QStringLiteral("1.0.0.9"), prompts);
    // This window is never shown, so the check is started by hand and the reason is read as text,
    // not tested for visibility.
    QSignalSpy quiet(&unconfigured, &CheckVersionWindow::checkFinished);
    unconfigured.checkForUpdate();
    QTRY_COMPARE(quiet.size(), 1);
    QCOMPARE(child<QLabel>(&unconfigured, "lblVersion2")->text(), QStringLiteral("ERROR"));
    QVERIFY(child<QLabel>(&unconfigured, "lblReason")->text().contains(QStringLiteral("no está configurada")));
}

QTEST_MAIN(TestCheckVersionWindow)
#include "tst_checkversionwindow.moc"
