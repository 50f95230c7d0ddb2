// The training page's browser: which addresses it loads (only http and
// https), the home address missing or unusable, the first showing opening
// the home page, and the main window's training page, "Navegador" bar,
// version-check command and about window.

#include "LocalServers.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/about/ProgramAboutDialog.h"
#include "storage/Settings.h"
#include "Controls.h"
#include "TestSupport.h"
#include "ui/training/TrainingBrowser.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QToolBar>
#include <QWebEngineView>
#include <QtTest>

#if defined(__SANITIZE_ADDRESS__)
// Chromium inside the web engine library deletes some of its own objects
// through a pointer of another size (AddressSanitizer's new-delete-type-
// mismatch, reported when a page goes). That one check is off for this
// program, so that the browsing runs under the sanitizers too; every other
// check stays on, and the other programs keep this one.
// The web engine's own memory, and the fontconfig configuration left behind
// with it, kept until exit, are left out of the leak report by name
// (scripts/lsan.supp); the system libraries have no frame pointers, so the
// allocations are traced the slow, full way here, or those names would not
// show in their traces (fontconfig's first frame would end them).
extern "C" __attribute__((visibility("default"), used)) const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0:fast_unwind_on_malloc=0";
}
#endif

class TestTrainingBrowser : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<IsolatedFolders> m_folders;

private Q_SLOTS:
    void init() { m_folders = std::make_unique<IsolatedFolders>(); }
    void cleanup() { m_folders.reset(); }

    void loadableAddresses_data();
    void loadableAddresses();
    void homeAddressMissingOrRefused();
    void browsesLocalPages();
    void mainWindowCommands();
    void aboutWindow();
};

void TestTrainingBrowser::loadableAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("loadable");
    QTest::newRow("https") << QStringLiteral("https://formacion.example.org/curso") << true;
    QTest::newRow("http with port") << QStringLiteral("http://127.0.0.1:8080/") << true;
    QTest::newRow("upper-case scheme") << QStringLiteral("HTTPS://formacion.example.org") << true;
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
    QTest::newRow("data") << QStringLiteral("data:text/html,<b>x</b>") << false;
    QTest::newRow("ftp") << QStringLiteral("ftp://formacion.example.org") << false;
    QTest::newRow("no host") << QStringLiteral("http:///ruta") << false;
    QTest::newRow("relative") << QStringLiteral("formacion.example.org") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestTrainingBrowser::loadableAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, loadable);
    QCOMPARE(TrainingBrowser::isLoadable(QUrl(address)), loadable);
    // Refused addresses never start the web engine.
    if (!loadable) {
        TrainingBrowser browser(QStringLiteral("https://formacion.example.org"));
        QSignalSpy status(&browser, &TrainingBrowser::statusText);
        QVERIFY(!browser.navigate(QUrl(address)));
        QVERIFY(!browser.view());
        QCOMPARE(status.size(), 1);
        QVERIFY(status.first().first().toString().startsWith(QStringLiteral("Dirección no permitida")));
    }
}

void TestTrainingBrowser::homeAddressMissingOrRefused()
{
    // Not configured: the page says so when first shown, without a browser.
    {
        TrainingBrowser browser(QString(), nullptr, QStringLiteral("/etc/xdg/VLK/Talvera/MainData.ini"));
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QVERIFY(child<QLabel>(&browser, "lblNavegadorMensaje")->isVisible());
        QCOMPARE(child<QLabel>(&browser, "lblNavegadorMensaje")->text(),
                 QStringLiteral("Esta instalación no tiene configurada la dirección de la página de formación.\n\n"
                                "Quien administra este equipo puede indicarla en la configuración común del "
                                "programa, en el archivo:\n/etc/xdg/VLK/Talvera/MainData.ini"));
        QVERIFY(!browser.view());
        QVERIFY(!child<QAction>(&browser, "actStop")->isEnabled());
        QVERIFY(!child<QAction>(&browser, "actBack")->isEnabled());
        QVERIFY(!child<QAction>(&browser, "actForward")->isEnabled());
    }
    // A home address that is not a web page: refused, said, nothing loaded.
    {
        TrainingBrowser browser(QStringLiteral("file:///etc/passwd"));
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QVERIFY(child<QLabel>(&browser, "lblNavegadorMensaje")->text().contains(QStringLiteral("no es válida")));
        QVERIFY(!browser.view());
    }
    // The actions' texts and hints.
    TrainingBrowser browser{QString()};
    const QList<QPair<QAction *, QStringList>> expected = {
        {child<QAction>(&browser, "actBack"), {QStringLiteral("Atrás"), QStringLiteral("Ir a la página anterior")}},
        {child<QAction>(&browser, "actForward"), {QStringLiteral("Adelante"), QStringLiteral("Ir a la página siguiente")}},
        {child<QAction>(&browser, "actRefresh"), {QStringLiteral("Actualizar"), QStringLiteral("Actualizar página")}},
        {child<QAction>(&browser, "actStop"), {QStringLiteral("Detener"), QStringLiteral("Detener la descarga de la página")}},
        {child<QAction>(&browser, "actHome"), {QStringLiteral("Inicio"), QStringLiteral("Volver al principio")}},
        {child<QAction>(&browser, "actPrint"), {QStringLiteral("Imprimir"), QStringLiteral("Imprimir la página actual")}}};
    for (const auto &e : expected) {
        QCOMPARE(e.first->text(), e.second[0]);
        QCOMPARE(e.first->toolTip(), e.second[1]);
    }
}

void TestTrainingBrowser::browsesLocalPages()
{
    LocalHttpServer server([](const HttpRequest &r) {
        if (r.path == "/uno")
            return HttpResponse{200, "<html><body>uno</body></html>", "text/html"};
        return HttpResponse{200, "<html><body>dos</body></html>", "text/html"};
    });
    const QString base = QString::fromLatin1(server.base());
    TrainingBrowser browser(base + QStringLiteral("/uno"));
    QStringList statuses;
    connect(&browser, &TrainingBrowser::statusText, this, [&statuses](const QString &t) { statuses << t; });
    browser.resize(600, 400);
    browser.show(); // the first showing opens the home page
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    QVERIFY(browser.view());
    QSignalSpy loaded(browser.view(), &QWebEngineView::loadFinished);
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty() || browser.view()->url().path() == QLatin1String("/uno"), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!child<QAction>(&browser, "actStop")->isEnabled(), 30000);
    QVERIFY(statuses.contains(QStringLiteral("100% página cargada")));
    QCOMPARE(statuses.last(), QString());
    QVERIFY(!child<QAction>(&browser, "actBack")->isEnabled());

    QVERIFY(browser.navigate(QUrl(base + QStringLiteral("/dos"))));
    QTRY_COMPARE_WITH_TIMEOUT(browser.view()->url().path(), QStringLiteral("/dos"), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(child<QAction>(&browser, "actBack")->isEnabled(), 30000);
    child<QAction>(&browser, "actBack")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(browser.view()->url().path(), QStringLiteral("/uno"), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(child<QAction>(&browser, "actForward")->isEnabled(), 30000);

    // What the page decides on a navigation of its own (a link, a script).
    QVERIFY(TrainingBrowser::acceptsNavigation(QUrl(base + QStringLiteral("/tres")), true));
    QVERIFY(!TrainingBrowser::acceptsNavigation(QUrl(QStringLiteral("file:///etc/passwd")), true));
    QVERIFY(!TrainingBrowser::acceptsNavigation(QUrl(QStringLiteral("javascript:alert(1)")), true));
    QVERIFY(!TrainingBrowser::acceptsNavigation(QUrl(QStringLiteral("about:blank")), true));
    QVERIFY(TrainingBrowser::acceptsNavigation(QUrl(QStringLiteral("about:blank")), false));
    QVERIFY(!TrainingBrowser::acceptsNavigation(QUrl(QStringLiteral("file:///etc/passwd")), false));
    QCOMPARE(browser.view()->url().path(), QStringLiteral("/uno"));

    // Showing the page again keeps it.
    browser.hide();
    browser.show();
    QCOMPARE(browser.view()->url().path(), QStringLiteral("/uno"));
    QCOMPARE(server.requests.size() >= 3, true);
}

void TestTrainingBrowser::mainWindowCommands()
{
    ScriptedUi ui;
    MainWindow w(ui);
    w.workspace().options.ConfirmExit = false;
    w.workspace().options.WelcomeScreen = false;
    QVERIFY(w.formShow(QString()));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // Every command of the "?" menu is there.
    for (const char *name : {"HelpContents", "HelpIndex", "HelpWeb", "HelpSupport", "HelpUpdate", "HelpAbout"})
        QVERIFY2(w.Action(QString::fromLatin1(name))->isVisible(), name);
    QCOMPARE(w.Action(QStringLiteral("HelpUpdate"))->text(), QStringLiteral("&Comprobar si &existe una actualización"));

    // The training page: its button, its browser, its bar shown with it only.
    QAction *training = w.Action(QStringLiteral("SpeedFormacion"));
    QVERIFY(training->isVisible());
    auto *bar = w.findChild<QToolBar *>(QStringLiteral("BarNavegador"));
    QVERIFY(bar);
    QVERIFY(!bar->isVisible());
    auto *browser = w.pageWidget(MainPage::Training)->findChild<TrainingBrowser *>();
    QVERIFY(browser);
    QCOMPARE(bar->actions().size(), 6);
    QCOMPARE(bar->actions().first(), child<QAction>(browser, "actBack"));
    training->trigger();
    QCOMPARE(w.activePage(), MainPage::Training);
    QVERIFY(bar->isVisible());
    // No home address in this installation: the page says so, no web engine started.
    QVERIFY(child<QLabel>(browser, "lblNavegadorMensaje")->isVisible());
    QVERIFY(!browser->view());
    w.setActivePage(MainPage::Notes);
    QVERIFY(!bar->isVisible());
    QVERIFY(ui.boxes.isEmpty());
}

void TestTrainingBrowser::aboutWindow()
{
    HeadlessPrompts prompts;
    Settings settings(prompts, QStringLiteral("VLK"), QStringLiteral("Talvera"));
    settings.writeValue(QStringLiteral("AboutWeb"), QStringLiteral("https://vlk.example.org"));
    ProgramAboutDialog about(prompts, &settings);
    QCOMPARE(about.windowTitle(), QStringLiteral("Acerca de"));
    auto *version = about.findChild<QLabel *>(QStringLiteral("lblVersion"));
    auto *memoEdit = about.findChild<QPlainTextEdit *>() /* the about text, the one such control */;
    auto *web = about.findChild<QLabel *>(QStringLiteral("lblWeb"));
    QVERIFY(version && memoEdit && web);
    QVERIFY(version->text().contains(getFileVersionText()));
    QVERIFY(child<QLabel>(&about, "lblNotice")->text().contains(QStringLiteral("Todos los derechos reservados")));
    const QString memo = memoEdit->toPlainText();
    QVERIFY(memo.contains(QStringLiteral("\n\nCréditos:\n")));
    QVERIFY(memo.contains(QStringLiteral("libcurl")));
    QVERIFY(!child<QLabel>(&about, "imgLogo")->pixmap().isNull());
    QVERIFY(web->text().contains(QStringLiteral("vlk.example.org")));
}

QTEST_MAIN(TestTrainingBrowser)
#include "tst_trainingbrowser.moc"
