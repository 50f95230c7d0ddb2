// The main window's status bar (hints and status tips in the text panel, the
// other panels kept), the "?" menu's web and support commands, and the
// categories page putting its tree back in order on entry.

#include "model/Account.h"
#include "storage/AccountFile.h"
#include "storage/AtomicFile.h"
#include "model/CategoryTree.h"
#include "ui/mainwindow/MainWindow.h"
#include "storage/Settings.h"
#include "ui/widgets/StatusHints.h"
#include "AccountBuilder.h"
#include "TestSupport.h"
#include "model/Utils.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

QLabel *panel(MainWindow &w, int i)
{
    return w.findChild<QLabel *>(QStringLiteral("StatusPanel%1").arg(i));
}

void enter(QWidget *w)
{
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(w, &e);
}

void leave(QWidget *w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

void writeAccount(const QString &path, int operations)
{
    AccountBuilder b;
    for (int i = 0; i < operations; ++i)
        b.operation(QStringLiteral("0%1/06/2024").arg(i + 1)).payee(QStringLiteral("Tercero %1").arg(i)).debit(QStringLiteral("10,00"));
    QVERIFY(b.write(path));
}

} // namespace

// Takes the addresses the program hands to the desktop, instead of a browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl &url) { urls << url; }
};

class TestStatusAndHelpMenu : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<IsolatedFolders> m_folders;
    UrlCatcher m_catcher;

private Q_SLOTS:
    void init()
    {
        m_folders = std::make_unique<IsolatedFolders>();
        Dates::setTodayForTesting(QDate(2024, 6, 15));
        m_catcher.urls.clear();
        for (const char *scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_catcher, "open");
    }
    void cleanup()
    {
        for (const char *scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        m_folders.reset();
        Dates::setTodayForTesting(QDate());
    }

    void statusTipsGoToTheTextPanel();
    void hintsFollowTheMouse();
    void webAndSupportCommands();
    void categoryListSortedOnEntry();
};

void TestStatusAndHelpMenu::statusTipsGoToTheTextPanel()
{
    ScriptedUi ui;
    const QString file = m_folders->dataFolder() + QStringLiteral("/Casa.qzf");
    writeAccount(file, 3);
    MainWindow w(ui);
    w.workspace().options.ConfirmExit = false;
    QVERIFY(w.formShow(file));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(panel(w, 0)->text(), QStringLiteral("Reg : 3"));
    const QString date = panel(w, 3)->text();
    QVERIFY(date.contains(QStringLiteral("2024")));

    // A status tip sent from deep inside the window: the text panel shows it,
    // the other panels stay visible with their texts, no passing message.
    QStatusTipEvent tip(QStringLiteral("Texto de ayuda de prueba"));
    QApplication::sendEvent(w.registerView()->viewport(), &tip);
    QCOMPARE(panel(w, 2)->text(), QStringLiteral("Texto de ayuda de prueba"));
    QVERIFY(w.statusBar()->currentMessage().isEmpty());
    for (int i : {0, 1, 3})
        QVERIFY2(panel(w, i)->isVisible(), qPrintable(QString::number(i)));
    QCOMPARE(panel(w, 0)->text(), QStringLiteral("Reg : 3"));
    QCOMPARE(panel(w, 3)->text(), date);

    // A menu item's status tip (what a menu sends while the mouse is on it).
    QAction *reopen = w.Action(QStringLiteral("FileReopen"));
    QVERIFY(reopen->showStatusText(&w));
    QCOMPARE(panel(w, 2)->text(), QStringLiteral("Reabrir el archivo sin registrar los cambios eventuales"));
    QVERIFY(panel(w, 0)->isVisible() && panel(w, 3)->isVisible());

    // The same item is always disabled: its hint still shows while the mouse
    // is on it in the open menu.
    QVERIFY(!reopen->isEnabled());
    w.ShowStatusText(QString());
    QMenu *fileMenu = w.Menu(QStringLiteral("FichierMenu"));
    QVERIFY(fileMenu);
    fileMenu->popup(w.mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(fileMenu));
    const QPoint onReopen = fileMenu->actionGeometry(reopen).center();
    QMouseEvent move(QEvent::MouseMove, onReopen, fileMenu->mapToGlobal(onReopen), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(fileMenu, &move);
    QCOMPARE(panel(w, 2)->text(), QStringLiteral("Reabrir el archivo sin registrar los cambios eventuales"));
    fileMenu->close();

    // Messages of the program itself.
    w.ShowStatusText(QStringLiteral("50% página cargada"));
    QCOMPARE(panel(w, 2)->text(), QStringLiteral("50% página cargada"));
    QVERIFY(ui.boxes.isEmpty());
}

void TestStatusAndHelpMenu::hintsFollowTheMouse()
{
    ScriptedUi ui;
    MainWindow w(ui);
    w.workspace().options.ConfirmExit = false;
    w.workspace().options.WelcomeScreen = false;
    QVERIFY(w.formShow(QString()));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // A control's tool tip is its hint; leaving it gives its container's (none here).
    auto *combo = w.findChild<QComboBox *>(QStringLiteral("ComboCompteOpen"));
    QVERIFY(combo);
    enter(combo);
    QCOMPARE(panel(w, 2)->text(), QStringLiteral("Seleccionar cuenta"));
    leave(combo);
    QCOMPARE(panel(w, 2)->text(), QString());

    // A toolbar button: the hint of its command.
    auto *tools = w.findChild<QToolBar *>(QStringLiteral("BarTools"));
    QVERIFY(tools);
    QWidget *calendar = tools->widgetForAction(w.Action(QStringLiteral("ToolCalendar")));
    QVERIFY(calendar);
    enter(calendar);
    QCOMPARE(panel(w, 2)->text(), QStringLiteral("Calendario"));
    // An empty status tip (a menu item without one) puts back the hint under the mouse.
    QStatusTipEvent empty{QString()};
    QApplication::sendEvent(&w, &empty);
    QCOMPARE(panel(w, 2)->text(), QStringLiteral("Calendario"));
    QVERIFY(w.statusBar()->currentMessage().isEmpty());

    // A control without a hint inside one that has one shows the container's;
    // a rich-text hint is shown as plain text.
    QWidget box(&w, Qt::Dialog);
    box.setToolTip(QStringLiteral("<b>Ficha</b> del tercero"));
    auto *button = new QPushButton(QStringLiteral("Aceptar"), &box);
    enter(button);
    QCOMPARE(panel(w, 2)->text(), QStringLiteral("Ficha del tercero"));
    button->setStatusTip(QStringLiteral("Guardar la ficha"));
    enter(button);
    QCOMPARE(panel(w, 2)->text(), QStringLiteral("Guardar la ficha"));

    // A window that does not belong to the main window leaves the panel alone.
    QWidget stranger;
    stranger.setToolTip(QStringLiteral("Ajeno"));
    enter(&stranger);
    QCOMPARE(panel(w, 2)->text(), QStringLiteral("Guardar la ficha"));
    QCOMPARE(StatusHints::hintOf(&stranger), QStringLiteral("Ajeno"));
    QVERIFY(StatusHints::hintOf(nullptr).isEmpty());
}

void TestStatusAndHelpMenu::webAndSupportCommands()
{
    ScriptedUi ui;
    MainWindow w(ui);
    w.workspace().options.ConfirmExit = false;
    QVERIFY(w.formShow(QString()));

    // Both commands are in the "?" menu, after the index.
    QMenu *help = w.Menu(QStringLiteral("HelpMenu"));
    QVERIFY(help);
    QStringList captions;
    for (QAction *a : help->actions())
        if (!a->isSeparator() && a->isVisible())
            captions << a->text();
    const int index = int(captions.indexOf(QStringLiteral("&Índice de la ayuda")));
    QVERIFY(index >= 0);
    QCOMPARE(captions.value(index + 1), QStringLiteral("&Visitar VLK en Internet"));
    QCOMPARE(captions.value(index + 2), QStringLiteral("&Soporte técnico"));

    // Not set in this installation: said, nothing opened.
    w.Action(QStringLiteral("HelpWeb"))->trigger();
    QCOMPARE(ui.boxes.size(), 1);
    // Plain words and the file where it is set, never the setting's internal name.
    const QString common = w.workspace().settings->globalIniPath();
    QCOMPARE(ui.lastText(), QStringLiteral("Esta instalación no tiene configurada la dirección del sitio web de VLK."
                                           "\n\nQuien administra este equipo puede indicarla en la configuración "
                                           "común del programa, en el archivo:\n")
                                + common);
    QVERIFY(common.endsWith(QStringLiteral("/MainData.ini")));
    w.Action(QStringLiteral("HelpSupport"))->trigger();
    QCOMPARE(ui.boxes.size(), 2);
    QVERIFY(ui.lastText().startsWith(
        QStringLiteral("Esta instalación no tiene configurada la dirección de la página de soporte técnico.\n\n")));
    QVERIFY(!ui.lastText().contains(QStringLiteral("SupportWeb")));
    // The version check says the same instead of a window that ends on "ERROR".
    w.Action(QStringLiteral("HelpUpdate"))->trigger();
    QCOMPARE(ui.boxes.size(), 3);
    QVERIFY(ui.lastText().startsWith(
        QStringLiteral("Esta instalación no tiene configurada la dirección del servidor de actualizaciones.\n\n")));
    QVERIFY(m_catcher.urls.isEmpty());

    // Set: each opens its own address through the desktop.
    Settings *settings = w.workspace().settings;
    QVERIFY(settings);
    QVERIFY(settings->writeValue(QStringLiteral("AboutWeb"), QStringLiteral("https://www.ejemplo.es/vlk")));
    QVERIFY(settings->writeValue(QStringLiteral("SupportWeb"), QStringLiteral(" http://soporte.ejemplo.es/ayuda?id=1 ")));
    w.Action(QStringLiteral("HelpWeb"))->trigger();
    w.Action(QStringLiteral("HelpSupport"))->trigger();
    QCOMPARE(m_catcher.urls.size(), 2);
    QCOMPARE(m_catcher.urls.at(0), QUrl(QStringLiteral("https://www.ejemplo.es/vlk")));
    QCOMPARE(m_catcher.urls.at(1), QUrl(QStringLiteral("http://soporte.ejemplo.es/ayuda?id=1")));
    QCOMPARE(ui.boxes.size(), 3);

    // Anything but a web (or mail) address is refused with a message.
    const QStringList unsafe = {QStringLiteral("file:///etc/passwd"), QStringLiteral("javascript:alert(1)"),
                                QStringLiteral("/usr/bin/xterm"), QStringLiteral("https://")};
    for (const QString &address : unsafe) {
        QVERIFY(settings->writeValue(QStringLiteral("SupportWeb"), address));
        const int boxes = int(ui.boxes.size());
        w.Action(QStringLiteral("HelpSupport"))->trigger();
        QVERIFY2(ui.boxes.size() == boxes + 1, qPrintable(address));
    }
    QCOMPARE(m_catcher.urls.size(), 2);
}

void TestStatusAndHelpMenu::categoryListSortedOnEntry()
{
    ScriptedUi ui;
    MainWindow w(ui);
    w.workspace().options.ConfirmExit = false;
    QVERIFY(w.formShow(QString()));
    CategoryTree *tree = w.categoryTree();
    QVERIFY(tree && tree->count() > 2);
    // Out of order, as a move or a rename can leave it.
    tree->insertCategory(0, QStringLiteral("Zoológico"), {QStringLiteral("Osos"), QStringLiteral("Aves")});
    tree->insertCategory(1, QStringLiteral("ábaco"));
    QCOMPARE(tree->name(0), QStringLiteral("Zoológico"));

    w.setActivePage(MainPage::CategoryList);
    QCOMPARE(w.activePage(), MainPage::CategoryList);
    QCOMPARE(tree->name(0), QStringLiteral("ábaco"));
    QCOMPARE(tree->name(tree->count() - 1), QStringLiteral("Zoológico"));
    QCOMPARE(tree->subcategories(tree->count() - 1), (QStringList{QStringLiteral("Aves"), QStringLiteral("Osos")}));
    for (int i = 1; i < tree->count(); ++i)
        QVERIFY2(compareTextLocale(tree->name(i - 1), tree->name(i)) <= 0, qPrintable(tree->name(i)));
}

QTEST_MAIN(TestStatusAndHelpMenu)
#include "tst_statusandhelpmenu.moc"
