// The help pages built into the program: one for every help context that the
// code asks for, links that lead only to other pages, a message for a context
// without a page, and the main window's help commands.

#include "ui/help/HelpViewer.h"
#include "ui/mainwindow/MainWindow.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextBrowser>
#include <QtTest>

namespace {

// The macro must be a string literal, since it is joined to the rest at compile time. cleanPath()
// folds the two steps up: a data folder /p/tests/data gives /p/src.
QString sourceFolder() { return QDir::cleanPath(QStringLiteral(TALVERA_TEST_DATA "/../../src")); }

// A file that cannot be opened gives a null string, which callers search like an empty text; the
// tests therefore check separately that the source tree and the pages are there.
QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// The numbers of the named contexts, from the header that declares them.
QHash<QString, int> namedContexts()
{
    QHash<QString, int> named;
    const QString header = readText(sourceFolder() + QStringLiteral("/ui/help/HelpViewer.h"));
    // Only the text from the namespace's name to the first closing brace is searched, so constants
    // declared elsewhere in the header do not count.
    const int start = header.indexOf(QStringLiteral("namespace HelpContext"));
    const int end = header.indexOf(QLatin1Char('}'), start);
    // Captures the name and the decimal value: "constexpr int X = 12;" gives X and 12.
    static const QRegularExpression constant(QStringLiteral("constexpr\\s+int\\s+(\\w+)\\s*=\\s*(\\d+)\\s*;"));
    auto it = constant.globalMatch(header.mid(start, end - start));
    while (it.hasNext()) {
        const auto m = it.next();
        named.insert(m.captured(1), m.captured(2).toInt());
    }
    return named;
}

// Every help context the code asks for, with the files where it was seen:
// the named contexts used outside their declaration, the numbers passed to
// ShowHelp, and the numbers a HelpContext() function returns.
QMap<int, QStringList> contextsUsedInCode()
{
    const QHash<QString, int> named = namedContexts();
    // Sorted by number, so failures are listed in order. The key -1 is no context: it collects the
    // names that the header does not declare.
    QMap<int, QStringList> used;
    static const QRegularExpression byName(QStringLiteral("HelpContext::(\\w+)"));
    // Allows one optional argument before the number: "ShowHelp(ui, 12)" gives 12, while a call
    // with a named constant has no digits there and is left to byName.
    static const QRegularExpression byNumber(QStringLiteral("ShowHelp\\((?:[^(),]+,)?\\s*(\\d+)\\s*\\)"));
    // Takes the body up to its first closing brace. The whole numbers in it are then collected, so
    // "return a ? 12 : 15;" counts as both 12 and 15.
    static const QRegularExpression function(QStringLiteral("\\bint\\s+HelpContext\\(\\)\\s*const\\s*\\{([^}]*)\\}"));
    static const QRegularExpression number(QStringLiteral("\\b(\\d+)\\b"));
    QDirIterator files(sourceFolder(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // Relative to the source folder, with forward slashes, so that a test can compare it with
        // a fixed path.
        const QString where = QDir(sourceFolder()).relativeFilePath(path);
        const QString text = readText(path);
        for (auto it = byName.globalMatch(text); it.hasNext();) {
            const QString name = it.next().captured(1);
            // Without this check named.value() would return 0 for an unknown name and hide the
            // mistake under context 0.
            if (!named.contains(name)) {
                used[-1] << where + QStringLiteral(": unknown context ") + name;
                continue;
            }
            // A file is added once per occurrence, so one that names a context twice stands twice
            // in the list.
            used[named.value(name)] << where;
        }
        for (auto it = byNumber.globalMatch(text); it.hasNext();)
            used[it.next().captured(1).toInt()] << where;
        for (auto it = function.globalMatch(text); it.hasNext();) {
            const QString body = it.next().captured(1);
            for (auto n = number.globalMatch(body); n.hasNext();)
                used[n.next().captured(1).toInt()] << where;
        }
    }
    return used;
}

// Lists the pages compiled into the program as resources, not those on disk, and without
// subfolders. Sorted so that failures come in a stable order.
QStringList pages()
{
    QStringList list;
    QDirIterator it(QStringLiteral(":/help"), {QStringLiteral("*.html")}, QDir::Files);
    while (it.hasNext())
        list << it.next();
    list.sort();
    return list;
}

// Finds the help by its window title among the visible top-level windows. Null means that no help
// is shown, even if a closed help window still exists.
QTextBrowser *shownHelpBrowser()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QStringLiteral("Ayuda de VLK Talvera"))
            return w->findChild<QTextBrowser *>();
    return nullptr;
}

} // namespace

// The tests share one application, and the help viewer belongs to it, so a viewer opened by one
// test would still be there in the next; cleanup() closes it after each one.
class TestHelp : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<IsolatedFolders> m_folders;

private Q_SLOTS:
    void init() { m_folders = std::make_unique<IsolatedFolders>(); }
    void cleanup()
    {
        closeHelp();
        m_folders.reset();
    }

    void everyContextInTheCodeHasAPage();
    void pagesAreSpanishHtmlWithSafeLinks();
    void builtInPagesAreShown();
    void missingPageIsSaid();
    void usableFromAModalDialog();
    void mainWindowHelpCommands();
    void f1OnTheMainWindowAndEscapeOnTheHelp();
    void helpOpensBesideItsCaller_data();
    void helpOpensBesideItsCaller();
};

void TestHelp::everyContextInTheCodeHasAPage()
{
    // Without the source tree the scan would find nothing; this stops first and prints the folder
    // that was tried.
    QVERIFY2(QFileInfo(sourceFolder() + QStringLiteral("/ui/help/HelpViewer.h")).isFile(), qPrintable(sourceFolder()));
    const QMap<int, QStringList> used = contextsUsedInCode();
    QVERIFY2(!used.contains(-1), qPrintable(used.value(-1).join(QLatin1Char(' '))));
    // The windows with a help button and the general help: far more than a handful.
    QVERIFY2(used.size() >= 15, qPrintable(QString::number(used.size())));
    // A sample of contexts that must turn up, so that a pattern that no longer matches the code
    // fails here instead of quietly shortening the list.
    for (int context : {201, 207, 208, 301, 302, 401, 403, 408, 409, 410, 501, 502, 505, 506, 1601, 1801})
        QVERIFY2(used.contains(context), qPrintable(QString::number(context)));

    HelpViewer help(HelpFolder());
    QCOMPARE(help.helpFolder(), QStringLiteral(":/help"));

    // The main window's pages name their context in the page table; a page
    // whose button is hidden (its content is not there yet) cannot ask for
    // help, every other one needs its page.
    ScriptedUi ui;
    MainWindow w(ui);
    w.workspace().options.ConfirmExit = false;
    // Written in the same relative form as the file names that contextsUsedInCode() collects.
    const QString pageTable = QStringLiteral("ui/mainwindow/MainWindow.cpp");
    QSet<int> hiddenPages;
    QStringList missing;
    // Treats the pages as consecutive numbers from Register to Training; a page added outside that
    // range is not visited.
    for (int tag = int(MainPage::Register); tag <= int(MainPage::Training); ++tag) {
        const int context = helpContextOfPage(MainPage(tag));
        QAction *button = nullptr;
        for (QAction *a : w.findChildren<QAction *>())
            if (a->data().toInt() == tag && a->isCheckable() && a->objectName().startsWith(QLatin1String("Speed")))
                button = a;
        QVERIFY2(button, qPrintable(QString::number(tag)));
        // Zero means that the page has no help context, so there is nothing to look up.
        if (!context)
            continue;
        // Ties the running table to the scan: a context that helpContextOfPage() returns must also
        // have been seen in the main window's source.
        QVERIFY2(used.value(context).contains(pageTable), qPrintable(QString::number(context)));
        if (!button->isVisible())
            hiddenPages.insert(context);
        else if (help.topicPath(context).isEmpty())
            missing << QStringLiteral("%1 (page %2)").arg(context).arg(button->text());
    }
    for (auto it = used.begin(); it != used.end(); ++it) {
        // The exemption holds only if the page table names the context exactly once and no other
        // file uses it. If a dialog asks for the same number, the list has two entries and the
        // page is required.
        const bool onlyHiddenPage = hiddenPages.contains(it.key()) && it.value() == QStringList{pageTable};
        if (!onlyHiddenPage && help.topicPath(it.key()).isEmpty())
            missing << QStringLiteral("%1 (%2)").arg(it.key()).arg(it.value().join(QStringLiteral(", ")));
    }
    // The gaps are gathered first and reported together, so one run shows them all.
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("; "))));
}

void TestHelp::pagesAreSpanishHtmlWithSafeLinks()
{
    const QStringList list = pages();
    // A lower bound, because with an empty list the loops below would pass without checking
    // anything.
    QVERIFY(list.size() >= 20);
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    static const QRegularExpression title(QStringLiteral("<title>([^<]+)</title>"));
    for (const QString &path : list) {
        const QString name = QFileInfo(path).fileName();
        // Page names are the context number and nothing else, as in 401.html, which lets a page be
        // found from its number.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.html$")).match(name).hasMatch(), qPrintable(name));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // UTF-8 as declared, with a title and a heading, in Spanish.
        QVERIFY2(bytes.contains("<meta charset=\"utf-8\">"), qPrintable(name));
        const QString text = QString::fromUtf8(bytes);
        // fromUtf8() puts U+FFFD in place of invalid bytes, so finding none shows that the page
        // decodes cleanly.
        QVERIFY2(!text.contains(QChar::ReplacementCharacter), qPrintable(name));
        QVERIFY2(title.match(text).hasMatch() && text.contains(QStringLiteral("<h1>")), qPrintable(name));
        // A rough language check: the articles stand between spaces, so the same letters inside a
        // word do not count.
        QVERIFY2(text.contains(QStringLiteral(" la ")) || text.contains(QStringLiteral(" las ")), qPrintable(name));
        // Every link leads to another page of the help or to the web.
        for (auto it = href.globalMatch(text); it.hasNext();) {
            const QString target = it.next().captured(1);
            if (target.startsWith(QLatin1String("https:/" "/")) || target.startsWith(QLatin1String("http:/" "/")))
                continue;
            // The part from "#" on is cut before the lookup: "506.html#x" looks for 506.html. A
            // bare "#x" would leave only the folder, which is not a file, so a link within a page
            // must name the page too.
            QVERIFY2(QFileInfo(QStringLiteral(":/help/") + target.section(QLatin1Char('#'), 0, 0)).isFile(),
                     qPrintable(name + QStringLiteral(" -> ") + target));
        }
        // Tags a page must close for the browser to show the rest.
        for (const char *tag : {"table", "ol", "p", "h2"}) {
            // The space or ">" after the name keeps longer tags out: "p" counts a plain or an
            // attributed paragraph but not "pre".
            const int open = int(text.count(QRegularExpression(QStringLiteral("<%1[ >]").arg(QLatin1String(tag)))));
            const int close = int(text.count(QStringLiteral("</%1>").arg(QLatin1String(tag))));
            QVERIFY2(open == close, qPrintable(name + QStringLiteral(": <") + QLatin1String(tag) + QLatin1Char('>')));
        }
    }
    // The index names every other page.
    const QString index = readText(QStringLiteral(":/help/1801.html"));
    for (const QString &path : list) {
        const QString name = QFileInfo(path).fileName();
        if (name != QLatin1String("1801.html"))
            QVERIFY2(index.contains(QStringLiteral("href=\"%1\"").arg(name)), qPrintable(name));
    }
}

void TestHelp::builtInPagesAreShown()
{
    HelpViewer help(QStringLiteral(":/help"));
    QVERIFY(help.showContext(401));
    QVERIFY(help.window() && help.window()->isVisible());
    QVERIFY(help.browser()->toPlainText().contains(QStringLiteral("Página Cuenta")));
    // A link to another page follows; one leaving the help folder is ignored.
    emit help.browser()->anchorClicked(QUrl(QStringLiteral("506.html")));
    QVERIFY(help.browser()->toPlainText().contains(QStringLiteral("Filtrar los registros")));
    emit help.browser()->anchorClicked(QUrl(QStringLiteral("../../ui/something.html")));
    emit help.browser()->anchorClicked(QUrl(QStringLiteral("file:/" "/" "/etc/passwd")));
    // Both links must leave the filter page in place: the first climbs out of the help folder by a
    // relative path, the second names a local file outright.
    QVERIFY(help.browser()->toPlainText().contains(QStringLiteral("Filtrar los registros")));
    QCOMPARE(help.browser()->source().scheme(), QStringLiteral("qrc"));
}

void TestHelp::missingPageIsSaid()
{
    ScriptedUi ui;
    // A number without a page gives one message box that names it, and no help window.
    ShowHelp(ui, 9999);
    QCOMPARE(ui.boxes.size(), 1);
    QCOMPARE(ui.lastText(), QStringLiteral("No hay ninguna página de ayuda para esta ventana (tema 9999)."));
    QVERIFY(ui.lastText().contains(QStringLiteral("9999")));
    QVERIFY(!shownHelpBrowser());
    // A page that exists is shown without a word.
    ShowHelp(ui, HelpContext::Search);
    // Still one box, the one from the missing page above.
    QCOMPARE(ui.boxes.size(), 1);
    QTextBrowser *browser = shownHelpBrowser();
    QVERIFY(browser);
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Buscar un registro")));
    // One help viewer, owned by the application: the next page reuses its
    // window, and closing the help frees it with its window.
    QCOMPARE(qApp->findChildren<HelpViewer *>(Qt::FindDirectChildrenOnly).size(), 1);
    ShowHelp(ui, HelpContext::Replace);
    QCOMPARE(shownHelpBrowser(), browser);
    QCOMPARE(qApp->findChildren<HelpViewer *>(Qt::FindDirectChildrenOnly).size(), 1);
    // Becomes null when the browser is destroyed. It is checked right after closeHelp(), with no
    // event loop run by the test in between, so a deletion merely put off until later would fail.
    QPointer<QTextBrowser> watched(browser);
    closeHelp();
    QVERIFY(qApp->findChildren<HelpViewer *>(Qt::FindDirectChildrenOnly).isEmpty());
    QVERIFY(watched.isNull());
    QVERIFY(!shownHelpBrowser());
}

void TestHelp::usableFromAModalDialog()
{
    ScriptedUi ui;
    // From a modal dialog's "Ayuda" button: the help window takes the input
    // (links, scrolling, closing) until it is closed.
    QDialog dialog;
    // Set before show(), because a change of modality on a visible window takes effect only once
    // it is hidden and shown again.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    QCOMPARE(QApplication::activeModalWidget(), &dialog);
    ShowHelp(ui, HelpContext::NewAccount);
    QTextBrowser *browser = shownHelpBrowser();
    QVERIFY(browser);
    QWidget *help = browser->window();
    // An ordinary window would be blocked by the modal dialog, so the help must be application
    // modal itself and become the active modal window.
    QCOMPARE(help->windowModality(), Qt::ApplicationModal);
    QCOMPARE(QApplication::activeModalWidget(), help);
    emit browser->anchorClicked(QUrl(QStringLiteral("1801.html")));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Primeros pasos")));
    // Closing by the window hands the input back to the dialog but keeps the viewer, unlike
    // closeHelp(); the same browser is found again below.
    help->close();
    QCOMPARE(QApplication::activeModalWidget(), &dialog);
    dialog.close();
    // Asked again from the main window: an ordinary window beside it.
    ShowHelp(ui, HelpContext::General);
    QCOMPARE(shownHelpBrowser(), browser);
    // The reused window must drop the modality it had for the dialog, or it would block the main
    // window.
    QCOMPARE(help->windowModality(), Qt::NonModal);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(ui.boxes.isEmpty());
}

void TestHelp::mainWindowHelpCommands()
{
    ScriptedUi ui;
    MainWindow w(ui);
    w.workspace().options.ConfirmExit = false;
    QVERIFY(w.formShow(QString()));
    // "A&yuda" shows the page of the active page; the index its own page.
    w.setActivePage(MainPage::CategoryList);
    // The command must look up the active page when it is triggered, not when the window is built:
    // the same action gives another page after each setActivePage().
    w.Action(QStringLiteral("HelpContents"))->trigger();
    QTextBrowser *browser = shownHelpBrowser();
    QVERIFY(browser);
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Página Categorías")));
    w.setActivePage(MainPage::Notes);
    w.Action(QStringLiteral("HelpContents"))->trigger();
    // The pointer from the first request is still used, so this also needs the help to stay in the
    // same browser.
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Página Notas")));
    w.Action(QStringLiteral("HelpIndex"))->trigger();
    // The phrase is also the help window's title, but toPlainText() reads only the page, so it
    // must stand in the index itself.
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Ayuda de VLK Talvera")));
    QVERIFY(ui.boxes.isEmpty());
}

void TestHelp::f1OnTheMainWindowAndEscapeOnTheHelp()
{
    ScriptedUi ui;
    MainWindow w(ui);
    w.workspace().options.ConfirmExit = false;
    w.workspace().options.WelcomeScreen = false;
    QVERIFY(w.formShow(QString()));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    // Activation is granted by the window system some time after the request, so it is polled for;
    // F1 is sent only once the window is active.
    QTRY_VERIFY(w.isActiveWindow());
    w.setActivePage(MainPage::Payees);
    // Makes sure that the help found after F1 was opened by the key and not earlier.
    QVERIFY(!shownHelpBrowser());
    QTest::keyClick(&w, Qt::Key_F1);
    QTextBrowser *browser = shownHelpBrowser();
    QVERIFY(browser);
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Página Terceros")));
    QWidget *help = browser->window();
    help->activateWindow();
    QTRY_VERIFY(help->isActiveWindow());
    QTest::keyClick(help, Qt::Key_Escape);
    // Polled, so the test also holds if the window closes only after further events.
    QTRY_VERIFY(!help->isVisible());
    QVERIFY(ui.boxes.isEmpty());
}

void TestHelp::helpOpensBesideItsCaller_data()
{
    // The column names must match those in QFETCH. The places are tried in the order right, left,
    // below, above, and the result is then kept inside the screen.
    QTest::addColumn<QRect>("caller");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("expected");
    // Screen 1920 x 1080 (work area from y 0), help 720 x 560.
    QTest::newRow("room on the right") << QRect(100, 100, 800, 600) << QSize(720, 560) << QPoint(900, 100);
    // On the right 1800 + 720 = 2520 is too wide; on the left 1000 - 720 = 280 fits.
    QTest::newRow("right full, room on the left") << QRect(1000, 50, 800, 600) << QSize(720, 560) << QPoint(280, 50);
    // The left side is taken again, but 900 + 560 = 1460 passes the bottom, so the top moves up to
    // 1080 - 560 = 520.
    QTest::newRow("top kept inside the screen") << QRect(1000, 900, 800, 150) << QSize(720, 560) << QPoint(280, 520);
    // No side has room, so the help covers the caller from its own corner.
    QTest::newRow("maximised caller: over it, inside")
        << QRect(0, 0, 1920, 1080) << QSize(720, 560) << QPoint(0, 0);
    // Right needs 2520 and left gives 200 - 720 = -520, both outside. Below, 400 + 560 = 960 fits
    // in 1080.
    QTest::newRow("wide caller: below it") << QRect(200, 0, 1600, 400) << QSize(720, 560) << QPoint(200, 400);
    // The sides and the space below are too small; above, 700 - 560 = 140 fits. Starting at the
    // caller's x 1400 the help would end at 2900, so x is pulled back to 1920 - 1500 = 420.
    QTest::newRow("wide caller low: above it") << QRect(1400, 700, 500, 380) << QSize(1500, 560)
                                                << QPoint(420, 140);
    // The visible part of the caller ends at -300 + 400 = 100, and the help starts there.
    QTest::newRow("caller off the left edge") << QRect(-300, 100, 400, 300) << QSize(720, 560) << QPoint(100, 100);
    // Neither dimension fits, so the top left corner wins and the overflow goes to the right and
    // the bottom.
    QTest::newRow("help larger than the screen") << QRect(100, 100, 400, 300) << QSize(2500, 1500) << QPoint(0, 0);
}

void TestHelp::helpOpensBesideItsCaller()
{
    QFETCH(QRect, caller);
    QFETCH(QSize, size);
    QFETCH(QPoint, expected);
    // The work area is passed in as a plain rectangle, so the result does not depend on the screen
    // of the machine that runs the test.
    QCOMPARE(placeBeside(caller, size, QRect(0, 0, 1920, 1080)), expected);
}

// Creates the QApplication that owns the help viewer and runs the slots. The .moc include must
// follow because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
