// Every command the main window offers (menu bar, tool bars, pop-up menus):
// none is hidden unless its feature is still being built, and every shown
// one does something when chosen.

#include "model/Account.h"
#include "storage/AccountFile.h"
#include "storage/AtomicFile.h"
#include "ui/mainwindow/MainWindow.h"
#include "model/Utils.h"
#include "TestSupport.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QShortcut>
#include <QToolBar>
#include <QWidgetAction>
#include <QtTest>

namespace {

// The commands still hidden on purpose: their features are on their way.
// Remove an entry when its feature lands; the test then keeps it shown.
const QStringList kHiddenUntilBuilt = {};

QString nameOf(const QAction *a)
{
    if (!a->objectName().isEmpty())
        return a->objectName();
    return QString(a->text()).remove(QLatin1Char('&'));
}

// The actions reachable from the menu bar, the tool bars and the pop-up
// menus of the window, submenus included, each once.
QList<QAction *> reachableActions(MainWindow &w)
{
    QList<QAction *> out;
    QSet<QAction *> seen;
    std::function<void(QAction *)> add = [&](QAction *a) {
        if (!a || a->isSeparator() || seen.contains(a))
            return;
        seen.insert(a);
        out.append(a);
        if (QMenu *m = a->menu())
            for (QAction *x : m->actions())
                add(x);
    };
    for (QAction *a : w.menuBar()->actions())
        add(a);
    for (QToolBar *t : w.findChildren<QToolBar *>())
        for (QAction *a : t->actions())
            add(a);
    for (QMenu *m : w.findChildren<QMenu *>())
        for (QAction *a : m->actions())
            add(a);
    return out;
}

// QObject::isSignalConnected is protected: reached through a member pointer.
struct SignalPeek : QObject
{
    static constexpr auto connected = &SignalPeek::isSignalConnected;
};

bool isConnected(QObject *sender, const char *signal)
{
    const QMetaObject *mo = sender->metaObject();
    const int index = mo->indexOfSignal(QMetaObject::normalizedSignature(signal).constData());
    return index >= 0 && (sender->*SignalPeek::connected)(mo->method(index));
}

// An action that does something: a submenu, or someone listening to it or to its group.
bool doesSomething(QAction *a)
{
    if (a->menu() || qobject_cast<QWidgetAction *>(a)) // a submenu, or a control on a bar
        return true;
    if (isConnected(a, "triggered(bool)") || isConnected(a, "toggled(bool)"))
        return true;
    if (QActionGroup *g = a->actionGroup())
        return isConnected(g, "triggered(QAction*)");
    return false;
}

// A key the window reacts to: the key, the widget whose focus tree it is
// live in, and whether it is live only on that widget itself.
struct LiveKey
{
    QString name;
    QKeySequence key;
    const QWidget *scope = nullptr;
    bool widgetOnly = false;
};

// A menu whose actions' keys work while it is closed: one reached from the
// window's menu bar or a tool button of the window (a pop-up menu's keys work
// only while it is open, over the window).
bool reachableMenu(const QMenu *menu, QWidget &window, int depth = 0)
{
    if (!menu || depth > 8)
        return false;
    for (QObject *o : menu->menuAction()->associatedObjects()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w)
            continue;
        if (auto *parent = qobject_cast<QMenu *>(w)) {
            if (reachableMenu(parent, window, depth + 1))
                return true;
        } else if (w == &window || window.isAncestorOf(w)) {
            return true;
        }
    }
    return false;
}

// Every key of the window's actions and shortcut objects that can fire in
// the window's present state: enabled and visible, on a widget of the window
// that is not hidden, their context applied.
QList<LiveKey> liveKeys(QWidget &window)
{
    QList<LiveKey> out;
    const auto scopeOf = [&window](Qt::ShortcutContext context, const QWidget *on) -> const QWidget * {
        return context == Qt::WindowShortcut || context == Qt::ApplicationShortcut ? &window : on;
    };
    const auto shown = [&window](const QWidget *w) { return w == &window || w->isVisibleTo(&window); };
    for (QAction *a : window.findChildren<QAction *>()) {
        if (!a->isVisible() || !a->isEnabled())
            continue;
        for (const QKeySequence &key : a->shortcuts()) {
            if (key.isEmpty())
                continue;
            for (QObject *o : a->associatedObjects()) {
                auto *on = qobject_cast<QWidget *>(o);
                if (!on)
                    continue;
                if (auto *menu = qobject_cast<QMenu *>(on)) {
                    if (!reachableMenu(menu, window))
                        continue;
                } else if (!(on == &window || window.isAncestorOf(on)) || !shown(on)) {
                    continue;
                }
                out.append({nameOf(a), key, scopeOf(a->shortcutContext(), on),
                            a->shortcutContext() == Qt::WidgetShortcut});
            }
        }
    }
    for (QShortcut *s : window.findChildren<QShortcut *>()) {
        auto *on = qobject_cast<QWidget *>(s->parent());
        if (!on || s->key().isEmpty() || !s->isEnabled() || !shown(on))
            continue;
        out.append({s->objectName().isEmpty() ? QStringLiteral("QShortcut on ") + on->objectName() : s->objectName(),
                    s->key(), scopeOf(s->context(), on), s->context() == Qt::WidgetShortcut});
    }
    return out;
}

// Two keys are ambiguous when some focus makes both live.
bool overlap(const LiveKey &a, const LiveKey &b)
{
    const auto within = [](const QWidget *inner, const QWidget *outer) {
        return inner == outer || outer->isAncestorOf(inner);
    };
    if (within(b.scope, a.scope))
        return !a.widgetOnly || a.scope == b.scope;
    if (within(a.scope, b.scope))
        return !b.widgetOnly || a.scope == b.scope;
    return false;
}

} // namespace

class TestHiddenActions : public QObject
{
    Q_OBJECT

    std::unique_ptr<IsolatedFolders> m_folders;

private Q_SLOTS:
    void init() { m_folders = std::make_unique<IsolatedFolders>(); }
    void cleanup() { m_folders.reset(); }

    void onlyUnbuiltCommandsAreHidden();
    void editCommandsActOnTheFocusedField();
    void noShortcutIsAmbiguous();
};

void TestHiddenActions::onlyUnbuiltCommandsAreHidden()
{
    ScriptedUi ui;
    MainWindow w(ui);
    w.workspace().options.ConfirmExit = false;
    w.workspace().options.WelcomeScreen = false;
    QVERIFY(w.formShow(QString()));
    const QList<QAction *> actions = reachableActions(w);
    QVERIFY(actions.size() > 80);

    QStringList hidden, dead;
    for (QAction *a : actions) {
        if (!a->isVisible())
            hidden << nameOf(a);
        else if (!doesSomething(a))
            dead << nameOf(a);
    }
    hidden.sort();
    hidden.removeDuplicates();
    QStringList unexpected;
    for (const QString &name : hidden)
        if (!kHiddenUntilBuilt.contains(name))
            unexpected << name;
    QVERIFY2(unexpected.isEmpty(), qPrintable(QStringLiteral("hidden: ") + unexpected.join(QStringLiteral(", "))));
    QVERIFY2(dead.isEmpty(), qPrintable(QStringLiteral("shown but doing nothing: ") + dead.join(QStringLiteral(", "))));
    // An entry of the list that is shown by now can leave the list.
    for (const QString &name : kHiddenUntilBuilt)
        if (!hidden.contains(name))
            qInfo("\"%s\" is shown now: it can leave kHiddenUntilBuilt", qPrintable(name));
}

void TestHiddenActions::editCommandsActOnTheFocusedField()
{
    ScriptedUi ui;
    MainWindow w(ui);
    w.workspace().options.ConfirmExit = false;
    w.workspace().options.WelcomeScreen = false;
    QVERIFY(w.formShow(QString()));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    auto *edit = new QLineEdit(&w);
    edit->show();
    edit->setText(QStringLiteral("importe 12,50"));
    edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    edit->setSelection(8, 5);
    QApplication::clipboard()->clear();
    w.Action(QStringLiteral("EditCopy"))->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("12,50"));
    w.Action(QStringLiteral("EditCut"))->trigger();
    QCOMPARE(edit->text(), QStringLiteral("importe "));
    w.Action(QStringLiteral("EditPaste"))->trigger();
    w.Action(QStringLiteral("EditPaste"))->trigger();
    QCOMPARE(edit->text(), QStringLiteral("importe 12,5012,50"));
    // A control that is no text field is left alone.
    auto *view = w.findChild<QTableView *>();
    QVERIFY(view);
    view->setFocus();
    w.Action(QStringLiteral("EditPaste"))->trigger();
    QCOMPARE(edit->text(), QStringLiteral("importe 12,5012,50"));
}

void TestHiddenActions::noShortcutIsAmbiguous()
{
    ScriptedUi ui;
    Account data;
    data.User.Crypt = false;
    auto op = std::make_unique<Operation>();
    op->Date = QStringLiteral("01/06/2024");
    op->Payee = QStringLiteral("Mercado");
    op->Debit = QStringLiteral("12,50");
    data.appendOperation(std::move(op));
    const QString file = QDir(m_folders->dataFolder()).filePath(QStringLiteral("Casa.qzf"));
    QVERIFY(writeFileAtomically(file, buildAccountDocument(data)));
    MainWindow w(ui);
    w.workspace().options.ConfirmExit = false;
    w.workspace().options.WelcomeScreen = false;
    QVERIFY(w.formShow(QString()));
    QVERIFY(w.OpenAccount(file));
    // Each page in turn, with the commands it enables: no key may be live
    // twice for any focus (Qt then runs neither, "Ambiguous shortcut overload").
    QStringList clashes;
    int live = 0;
    for (MainPage page : {MainPage::Register, MainPage::Charts, MainPage::Reports, MainPage::Schedules,
                          MainPage::Budget, MainPage::Payees, MainPage::CategoryList, MainPage::PaymentTypes,
                          MainPage::Simulation, MainPage::Notes, MainPage::Training}) {
        w.setActivePage(page);
        w.updateActions();
        const QList<LiveKey> keys = liveKeys(w);
        live += int(keys.size());
        for (qsizetype i = 0; i < keys.size(); ++i)
            for (qsizetype j = i + 1; j < keys.size(); ++j)
                if (keys[i].key == keys[j].key && keys[i].name != keys[j].name && overlap(keys[i], keys[j]))
                    clashes << keys[i].key.toString() + QStringLiteral(": ") + keys[i].name + QStringLiteral(" / ")
                                   + keys[j].name;
    }
    QVERIFY(live > 100);
    clashes.removeDuplicates();
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestHiddenActions)
#include "tst_hiddenactions.moc"
