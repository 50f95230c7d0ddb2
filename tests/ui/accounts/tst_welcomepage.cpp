// The welcome page over the main window (shown at start when the setting
// asks for it, its list, notes, chart and tasks) and the alerts window.

#include "model/Account.h"
#include "storage/AccountFile.h"
#include "ui/accounts/AlertsWindow.h"
#include "storage/AtomicFile.h"
#include "model/Dates.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/notes/NotesPage.h"
#include "ui/printing/PrintJob.h"
#include "model/RecordGridModel.h"
#include "AccountBuilder.h"
#include "Controls.h"
#include "TestSupport.h"
#include "model/Utils.h"
#include "ui/accounts/WelcomeWindow.h"

#include <QAbstractBarSeries>
#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

namespace {

// Used both as the currency of the accounts written and in the expected texts, such as "1.234,56 "
// followed by this sign.
const QString kEuro = QStringLiteral("\u20AC");

// Hands each modal window, as it comes up, to the next step whose class it
// is; a modal window that no step expects is closed. Every class met is kept.
class ModalScript
{
public:
    struct Step
    {
        // Kept as a bare pointer, so the text must outlive the script: a literal, or a buffer that
        // the test holds until the end.
        const char *className;
        // Called from the timer while the window's own event loop runs. It needn't close the
        // window, because tick() does so afterwards.
        std::function<void(QWidget *)> run;
    };

    // Starts watching at once, so a script has to be built before the call that opens the window:
    // that call may not return until the window closes.
    explicit ModalScript(QList<Step> steps) : m_steps(std::move(steps))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start();
    }

    // Holds the exact class name of each window met, in order, expected or not; tests compare the
    // whole list to prove that nothing else came up.
    QStringList seen;

private:
    // Runs on each pass of the event loop. It acts once on a newly met modal window: notes its
    // class, gives it to the first waiting step if the class fits, and then closes it if it is
    // still open. A step whose class doesn't fit stays first in the list.
    void tick()
    {
        QWidget *m = QApplication::activeModalWidget();
        // The same window is seen again on later passes, for instance while its step waits for
        // events; without this test the step would be entered twice.
        if (!m || m == m_current)
            return;
        m_current = m;
        seen << QString::fromLatin1(m->metaObject()->className());
        // The step may close or even delete the window, so it is looked at again only through this
        // guarded pointer.
        QPointer<QWidget> guard = m;
        // inherits() also accepts classes derived from the one named, whereas `seen` keeps the
        // actual class.
        if (!m_steps.isEmpty() && m->inherits(m_steps.first().className)) {
            // Taken off the list before it runs: a step that processes events can let tick() in
            // again for a further window, which must then find the next step first.
            const Step step = m_steps.takeFirst();
            step.run(m);
        }
        if (guard && guard->isVisible()) {
            // A dialog is rejected, so that its caller gets a cancelled result; other windows are
            // closed.
            if (auto *d = qobject_cast<QDialog *>(guard.data()))
                d->reject();
            else
                guard->close();
        }
    }

    QList<Step> m_steps;
    QTimer m_timer;
    // Becomes null by itself when the window is deleted, so a later window at the same address
    // isn't mistaken for it.
    QPointer<QWidget> m_current;
};

struct AccountFixture
{
    const char *file;
    QString group;
    // Each amount becomes one credit operation, so the balance is their sum: "1000,00" and
    // "234,56" give 1.234,56.
    QStringList credits;
    // When false, the list shows the account with an empty balance and the chart has no bar for
    // it.
    bool showsBalance = true;
};

// Writes an account at `path` with one operation for each credit, all of the same date and payee.
// A failed QVERIFY leaves this helper, not the calling test, which goes on with the failure
// recorded.
void writeAccount(const QString &path, const AccountFixture &fixture)
{
    AccountBuilder b;
    b.details().Group = fixture.group;
    b.details().BalanceAllowed = fixture.showsBalance;
    b.details().CurrencyString = kEuro;
    for (const QString &credit : fixture.credits)
        b.operation(QStringLiteral("01/06/2024")).payee(QStringLiteral("Empresa")).credit(credit);
    QVERIFY(b.write(path));
}

// Gives each top-level row as "caption|second column", so that order, indentation and balance are
// compared at once. Groups and accounts are both top-level rows; a group gives " Ahorro|".
QStringList rowTexts(QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0) + QLatin1Char('|') + list->topLevelItem(i)->text(1);
    return out;
}

// The caption must match exactly, with its leading spaces: " Ahorro" for a group, "       - Casa"
// for an account. Gives null when there is no such row.
QTreeWidgetItem *rowOf(WelcomeWindow *w, const QString &caption)
{
    for (int i = 0; i < child<QTreeWidget>(w, "ListViewGeneral")->topLevelItemCount(); ++i)
        if (child<QTreeWidget>(w, "ListViewGeneral")->topLevelItem(i)->text(0) == caption)
            return child<QTreeWidget>(w, "ListViewGeneral")->topLevelItem(i);
    return nullptr;
}

// The item's rectangle is in the coordinates of the viewport, so the click has to be sent there
// and not to the tree itself.
void clickRow(QTreeWidget *list, QTreeWidgetItem *item)
{
    const QRect r = list->visualItemRect(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

// Finds the help window by its title among the visible top-level windows, and gives null when none
// is up. Tests that open help close it afterwards through window(), so that a later search doesn't
// find the old one.
QTextBrowser *shownHelpBrowser()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QStringLiteral("Ayuda de VLK Talvera"))
            return w->findChild<QTextBrowser *>();
    return nullptr;
}

} // namespace

// Each test starts from init(), with new folders and a fixed day, writes the account files it
// needs and then opens a main window on them. The page is modal, so what a test does on it runs as
// a step of a ModalScript while the command that opened it is still waiting.
class TestWelcomePage : public QObject
{
    Q_OBJECT

    std::unique_ptr<IsolatedFolders> m_folders;
    // Valid between init() and cleanup(), while `m_folders` is set.
    QString dataFile(const QString &name) const { return m_folders->dataFolder() + QLatin1Char('/') + name; }

    // The main window on the screen (the welcome page is shown over it only).
    std::unique_ptr<MainWindow> shownWindow(UserPrompts &prompts, const QString &file = QString(),
                                            bool welcomeAtStart = false)
    {
        auto w = std::make_unique<MainWindow>(prompts);
        w->workspace().options.ConfirmExit = false;
        // Set before the window is shown, because showing it is what brings up the welcome page at
        // start; most tests want it to come from the command alone.
        w->workspace().options.WelcomeScreen = welcomeAtStart;
        // A null result means that the window couldn't be prepared with this file.
        if (!w->formShow(file))
            return nullptr;
        w->resize(1100, 720);
        w->show();
        return w;
    }

    // Four files for the four cases of the list: no group, two amounts to add up, a balance kept
    // hidden, and a file that can't be read. With them the list shows 100,00 for Casa, 1.234,56
    // for Libreta, nothing for Bolsa and "ilegible" for Rota.
    void writeFolder()
    {
        writeAccount(dataFile("Casa.qzf"), {"Casa.qzf", QString(), {"100,00"}});
        writeAccount(dataFile("Libreta.qzf"), {"Libreta.qzf", QStringLiteral("Ahorro"), {"1000,00", "234,56"}});
        writeAccount(dataFile("Bolsa.qzf"), {"Bolsa.qzf", QStringLiteral("Ahorro"), {"50,00"}, false});
        // The text breaks off inside a closing tag, so it isn't well-formed XML.
        writeAll(dataFile("Rota.qzf"), "<?xml version=\"1.0\"?><VLK_KX_V5><INFOSDATA><Version>1</Ver");
    }

    // Runs the welcome command; `script` gets the page.
    bool withWelcome(MainWindow *w, const std::function<void(WelcomeWindow *)> &script,
                     QList<ModalScript::Step> after = {})
    {
        // Turns true when the page comes up; callers check the result, since otherwise a script
        // that never ran would pass unnoticed.
        bool seen = false;
        // Put before the steps in `after`, as the page comes first. The references it captures
        // stay valid because trigger() returns after the page has closed.
        after.prepend({"WelcomeWindow", [&](QWidget *m) {
                           seen = true;
                           auto *page = static_cast<WelcomeWindow *>(m);
                           // Clicks and geometry need a window that is really on the screen. A
                           // failure here leaves this step only, and ModalScript then closes the
                           // page.
                           QVERIFY(QTest::qWaitForWindowExposed(page));
                           script(page);
                       }});
        // Has to exist before the command is triggered: the page blocks in its own event loop, and
        // this timer is what gets into it.
        ModalScript modal(after);
        w->Action(QStringLiteral("ViewWelcome"))->trigger();
        return seen;
    }

private slots:
    // Tests close main windows and help windows as they go; with the default setting, closing the
    // last one would ask the application to quit.
    void initTestCase() { QGuiApplication::setQuitOnLastWindowClosed(false); }
    void init()
    {
        m_folders = std::make_unique<IsolatedFolders>();
        // Which notes count as due depends on today's date, so it is fixed at 15 June 2024 for the
        // expected lists to hold on any day.
        Dates::setTodayForTesting(QDate(2024, 6, 15));
    }
    void cleanup()
    {
        m_folders.reset();
        Dates::setTodayForTesting(QDate());
    }

    // At start, the page comes when no account was opened and the setting
    // (the user's "WelcomeScreen") asks for it.
    void shownAtStart_data()
    {
        QTest::addColumn<bool>("option");
        // Chooses where the setting comes from: the settings file when true, else the window's
        // options directly. In the last row `option` is true but isn't applied.
        QTest::addColumn<bool>("offInFile");
        QTest::addColumn<bool>("withAccount");
        QTest::addColumn<bool>("expected");
        QTest::newRow("on, no account") << true << false << false << true;
        QTest::newRow("on, account given") << true << false << true << false;
        QTest::newRow("off") << false << false << false << false;
        QTest::newRow("off in the settings file") << true << true << false << false;
    }
    void shownAtStart()
    {
        QFETCH(bool, option);
        QFETCH(bool, offInFile);
        QFETCH(bool, withAccount);
        QFETCH(bool, expected);
        ScriptedUi ui;
        writeAccount(dataFile("Casa.qzf"), {"Casa.qzf", QString(), {"100,00"}});
        if (offInFile) {
            // The folder of the settings file may not exist yet, and writing the file would then
            // fail.
            QDir().mkpath(QFileInfo(m_folders->userIni()).path());
            // Written before the main window is built, so that the window finds it whenever it
            // reads its settings.
            writeAll(m_folders->userIni(), "[main]\nWelcomeScreen-bol=0\n");
        }
        MainWindow w(ui);
        w.workspace().options.ConfirmExit = false;
        // Left alone in the settings file case, as setting it here would hide what was read from
        // the file.
        if (!offInFile)
            w.workspace().options.WelcomeScreen = option;
        QVERIFY(w.formShow(withAccount ? dataFile("Casa.qzf") : QString()));
        // Set up before show(), to prove that the page at start comes through the same command as
        // the menu's, and just once.
        QSignalSpy command(w.Action(QStringLiteral("ViewWelcome")), &QAction::triggered);
        // No step is given: the page is recorded as seen and closed at once, which is all this
        // test needs.
        ModalScript modal({});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The page may come some time after show(), so its arrival is waited for and not tested at
        // once.
        if (expected)
            QTRY_COMPARE(modal.seen, QStringList{"WelcomeWindow"});
        // A few more passes of the event loop give a page that shouldn't come, or a second one,
        // the chance to appear before the counts are compared.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(command.count(), expected ? 1 : 0);
        QCOMPARE(modal.seen, expected ? QStringList{"WelcomeWindow"} : QStringList());
    }

    // The command is there with or without an account; never over a window
    // that isn't on the screen.
    void command()
    {
        ScriptedUi ui;
        auto w = std::make_unique<MainWindow>(ui);
        QAction *a = w->Action(QStringLiteral("ViewWelcome"));
        QCOMPARE(a->text(), QStringLiteral("Pantalla de &bienvenida"));
        QVERIFY(a->isVisible());
        QVERIFY(a->isEnabled());
        QVERIFY(w->Menu(QStringLiteral("VoirMenu"))->actions().contains(a));
        ModalScript hidden({});
        a->trigger(); // the window isn't shown: nothing
        QCOMPARE(hidden.seen, QStringList());

        QAction *print = w->Action(QStringLiteral("PrintGrafWelcome"));
        QCOMPARE(print->text(), QStringLiteral("Imprimir gráfico"));
        // The chart's print command belongs to the chart view's own actions, checked in content(),
        // so no menu of the menu bar may offer it.
        for (QMenu *m : w->menuBar()->findChildren<QMenu *>())
            QVERIFY2(!m->actions().contains(print), qPrintable(m->title()));
        ModalScript none({});
        print->trigger(); // without the page: nothing
        QCOMPARE(none.seen, QStringList());
    }

    // The page: its captions, tasks, the accounts by group with balances,
    // the due notes and a bar for each balance shown.
    void content()
    {
        ScriptedUi ui;
        writeFolder();
        auto w = shownWindow(ui);
        Account &a = w->session().account();
        // With today at 15/06/2024, the notes of 20/06 and 16/07 have to be listed and the one of
        // 01/06, already past, left out.
        a.Notes.append(new Note{QStringLiteral("Seguro del coche"), QStringLiteral("20/06/2024"), QString(), QString()});
        a.Notes.append(new Note{QStringLiteral("Pasada"), QStringLiteral("01/06/2024"), QString(), QString()});
        a.Notes.append(new Note{QStringLiteral("IBI"), QStringLiteral("16/07/2024"), QString(), QString()});
        // All the checks in this lambda run while the page is open; `p` is not to be kept beyond
        // it.
        QVERIFY(withWelcome(w.get(), [&](WelcomeWindow *p) {
            QCOMPARE(p->windowTitle(), QStringLiteral("Bienvenido"));
            QCOMPARE(p->size(), QSize(700, 500));
            QStringList labels;
            for (QLabel *l : p->findChildren<QLabel *>())
                labels << l->text();
            // The two leading spaces are part of the captions as shown, so they must be in the
            // expected texts too.
            for (const char *caption : {"  Seleccionar una tarea", "  Apertura rápida de una cuenta", "  Notas",
                                        "  Gráfico de cuentas"})
                QVERIFY2(labels.contains(QString::fromUtf8(caption)), caption);
            QCOMPARE(child<QToolButton>(p, "btnAccueilCreer")->text(), QStringLiteral("Crear una nueva cuenta"));
            QCOMPARE(child<QToolButton>(p, "btnAccueilOuvrir")->text(), QStringLiteral("Abrir una cuenta existente"));
            QCOMPARE(child<QToolButton>(p, "btnAccueilSauvegarder")->text(), QStringLiteral("Copia de seguridad de todas las cuentas"));
            QCOMPARE(child<QToolButton>(p, "btnAccueilAide")->text(), QStringLiteral("Ayuda de VLK Talvera"));
            QCOMPARE(child<QToolButton>(p, "btnAccueilQuitter")->text(), QStringLiteral("Salir de VLK Talvera"));

            // The accounts without a group come first, then the named group; within each the
            // accounts are in order of name. Bolsa keeps its row though its balance is hidden, and
            // Rota shows a word in place of an amount.
            QCOMPARE(rowTexts(child<QTreeWidget>(p, "ListViewGeneral")),
                     QStringList({" Sin grupo|", "       - Casa|100,00 " + kEuro, "       - Rota|ilegible",
                                  " Ahorro|", "       - Bolsa|", "       - Libreta|1.234,56 " + kEuro}));
            QVERIFY(child<QTreeWidget>(p, "ListViewGeneral")->isHeaderHidden());
            QVERIFY(rowOf(p, " Ahorro")->toolTip(0).contains("1.234,56 " + kEuro));
            QVERIFY(rowOf(p, "       - Rota")->toolTip(1).contains(QStringLiteral("Rota.qzf")));

            QCOMPARE(child<QListWidget>(p, "ListBoxNotes")->count(), 2);
            QCOMPARE(child<QListWidget>(p, "ListBoxNotes")->item(0)->text(), QStringLiteral("Seguro del coche"));
            QCOMPARE(child<QListWidget>(p, "ListBoxNotes")->item(1)->text(), QStringLiteral("IBI"));

            // value(0) gives null instead of failing when the chart has no series, and the check
            // below then reports it.
            auto *series = qobject_cast<QAbstractBarSeries *>(p->chartView()->chart()->series().value(0));
            QVERIFY(series);
            // Collects the bars as "category=value", for example "0=1234.56". A set holds a value
            // for each category, so the zeros that merely fill the other places are skipped.
            QStringList bars;
            for (QBarSet *set : series->barSets())
                for (int i = 0; i < set->count(); ++i)
                    if (set->at(i) != 0)
                        bars << QString::number(i) + QLatin1Char('=') + QString::number(set->at(i));
            // Sorted so that the result doesn't depend on the order of the sets.
            bars.sort();
            QCOMPARE(bars, QStringList({"0=1234.56", "1=100"}));
            // The first account at the top.
            QChart *chart = p->chartView()->chart();
            // The accounts stand on the vertical axis, so the bars are horizontal. Bolsa and Rota,
            // without a balance to show, have no category either.
            auto *axis = qobject_cast<QBarCategoryAxis *>(chart->axes(Qt::Vertical).value(0));
            QVERIFY(axis);
            QCOMPARE(axis->count(), 2);
            QCOMPARE(axis->at(0), QStringLiteral("Libreta "));
            QCOMPARE(axis->at(1), QStringLiteral("Casa "));
            // Positions on the screen grow downwards while categories count upwards: Casa at index
            // 1 must have the smaller y, to stand above Libreta at index 0 as it does in the list.
            QVERIFY(chart->mapToPosition(QPointF(0, 1), series).y() < chart->mapToPosition(QPointF(0, 0), series).y());
            QVERIFY(!p->chartView()->chart()->legend()->isVisible());
            QVERIFY(p->chartView()->actions().contains(w->Action(QStringLiteral("PrintGrafWelcome"))));

            // "Imprimir gráfico" prints this chart while the page is up.
            QString printed;
            QWidget *printParent = nullptr;
            PrintDialogRunners runners;
            // Stands in for the print dialog: keeps the job's title and parent, and answers yes
            // without printing.
            runners.print = [&](QWidget *parent, const printing::Printout &printout) {
                printed = printout.jobTitle();
                printParent = parent;
                return true;
            };
            w->setPrintDialogRunners(runners);
            w->Action(QStringLiteral("PrintGrafWelcome"))->trigger();
            // The runner refers to locals of this lambda, so it is taken out before they go.
            w->setPrintDialogRunners({});
            QCOMPARE(printed, QStringLiteral("Gráfico de cuentas"));
            // The print dialog must belong to the page, which is modal, and not to the main window
            // behind it.
            QCOMPARE(printParent, static_cast<QWidget *>(p));
        }));
    }

    // The value axis of the chart: the label at its end is centred there,
    // so the chart keeps beside it half of the widest label in the axis's
    // own font ("10.000.000,00" is otherwise cut to "10.000.000,…").
    void chartAxisLabelsWhole()
    {
        WelcomeData data;
        // The amounts are in cents: 9.999.999,99 and -120,50. They make the axis reach from
        // -10.000.000 to 10.000.000, the widest labels this test wants.
        data.bars = {{QStringLiteral("Herencia "), Money::fromCents(999999999), 0},
                     {QStringLiteral("Casa "), Money::fromCents(-12050), 1}};
        // Built straight from its data, with no main window or account file, and shown without
        // blocking, so no ModalScript is needed.
        WelcomeWindow window(data, m_folders->dataFolder(), WelcomeWindow::Look());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Saves a picture of the page when this environment variable names a folder; otherwise
        // nothing is written.
        if (const QString shots = qEnvironmentVariable("TALVERA_SCREENSHOTS"); !shots.isEmpty())
            window.grab().save(shots + QStringLiteral("/welcome_chart.png"));
        QChart *chart = window.chartView()->chart();
        auto *values = qobject_cast<QCategoryAxis *>(chart->axes(Qt::Horizontal).value(0));
        QVERIFY(values);
        // The axis is the same on both sides of zero, although the negative balance is small: the
        // larger amount sets both ends.
        const QStringList labels = {QStringLiteral("-10.000.000,00"), QStringLiteral("0,00"),
                                    QStringLiteral("10.000.000,00")};
        QCOMPARE(values->count(), int(labels.size()));
        const QFontMetrics metrics(values->labelsFont());
        // Half of the label lies beyond the end of the axis, so twice the margin must cover its
        // width: a label 80 pixels wide needs a margin of at least 40.
        for (const QString &label : labels)
            QVERIFY2(2 * chart->margins().right() >= metrics.horizontalAdvance(label), qPrintable(label));
        // What the chart draws: the labels whole, none cut to "…".
        QStringList drawn;
        // QGraphicsItem isn't a QObject, so the text items are picked out of the scene with
        // dynamic_cast; hidden ones don't count as drawn.
        for (QGraphicsItem *item : window.chartView()->scene()->items())
            if (auto *text = dynamic_cast<QGraphicsTextItem *>(item); text && text->isVisible())
                drawn << text->toPlainText();
        for (const QString &label : labels)
            QVERIFY2(drawn.contains(label), qPrintable(drawn.join(QLatin1Char('|'))));
    }

    // A click (or Enter) on an account opens it and closes the page, after
    // writing the open account; a group row does nothing.
    void openFromList_data()
    {
        // `closes` tells whether the page goes away, and `opened` which file the session has
        // afterwards: an empty name means none, as after the damaged file.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("opened");
        QTest::newRow("click an account") << "       - Libreta" << false << true << "Libreta.qzf";
        QTest::newRow("Enter on an account") << "       - Casa" << true << true << "Casa.qzf";
        QTest::newRow("click a group") << " Ahorro" << false << false << "Abierta.qzf";
        // Listed, so offered: opening it says why it can't be read.
        QTest::newRow("click a damaged account") << "       - Rota" << false << true << QString();
    }
    void openFromList()
    {
        QFETCH(QString, caption);
        QFETCH(bool, byKey);
        QFETCH(bool, closes);
        QFETCH(QString, opened);
        ScriptedUi ui;
        writeFolder();
        // The account that is open at the start, in a group of its own, so that the rows of the
        // others stay as writeFolder() makes them.
        writeAccount(dataFile("Abierta.qzf"), {"Abierta.qzf", QStringLiteral("Otro"), {"1,00"}});
        auto w = shownWindow(ui, dataFile("Abierta.qzf"));
        // A change made in memory and not saved: it can get into the file only if the window
        // writes the account before it opens another.
        auto op = std::make_unique<Operation>();
        op->Date = QStringLiteral("10/06/2024");
        op->Payee = QStringLiteral("Cambio sin guardar");
        op->Debit = QStringLiteral("5,00");
        w->session().account().appendOperation(std::move(op));
        w->session().edit(RecordChanges()).commit();
        bool stillShown = false;
        QVERIFY(withWelcome(w.get(), [&](WelcomeWindow *p) {
            QTreeWidgetItem *item = rowOf(p, caption);
            QVERIFY(item);
            if (byKey) {
                // Enter acts on the current row, so the row has to be made current first; a click
                // does this by itself.
                child<QTreeWidget>(p, "ListViewGeneral")->setCurrentItem(item);
                QTest::keyClick(child<QTreeWidget>(p, "ListViewGeneral"), Qt::Key_Return);
            } else {
                clickRow(child<QTreeWidget>(p, "ListViewGeneral"), item);
            }
            // Read inside the script, because ModalScript closes a page that is still open right
            // after it, and the two cases would then look alike.
            stillShown = p->isVisible();
        }));
        QCOMPARE(stillShown, !closes);
        QCOMPARE(QFileInfo(w->session().fileName()).fileName(), opened);
        QCOMPARE(ReadAll(dataFile("Abierta.qzf")).contains("Cambio sin guardar"), closes); // written before leaving
        // A message is expected just for the damaged account, the one row that closes the page and
        // leaves no file open.
        QCOMPARE(ui.boxes.isEmpty(), !opened.isEmpty() || !closes);
    }

    // An account file put into the data folder after the start: the page
    // lists it, and once opened from there the "Cuenta:" combo shows it.
    void openFromListAccountAddedLater()
    {
        ScriptedUi ui;
        writeAccount(dataFile("Casa.qzf"), {"Casa.qzf", QString(), {"100,00"}});
        auto w = shownWindow(ui);
        // The combo was filled when the window came up, with the single file there was then; the
        // count of 2 below shows that opening the new account refreshed it.
        auto *combo = w->findChild<QComboBox *>(QStringLiteral("ComboCompteOpen"));
        QVERIFY(combo);
        QCOMPARE(combo->count(), 1);
        // Written after the window is on the screen, so that neither the window nor its combo can
        // know of it from the start.
        writeAccount(dataFile("Nueva.qzf"), {"Nueva.qzf", QString(), {"20,00"}});
        QVERIFY(withWelcome(w.get(), [&](WelcomeWindow *p) {
            QTreeWidgetItem *item = rowOf(p, QStringLiteral("       - Nueva"));
            QVERIFY(item);
            clickRow(child<QTreeWidget>(p, "ListViewGeneral"), item);
        }));
        QCOMPARE(QFileInfo(w->session().fileName()).fileName(), QStringLiteral("Nueva.qzf"));
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->currentText(), QStringLiteral("Nueva"));
        QVERIFY(ui.boxes.isEmpty());
    }

    // The tasks close the page, then run the window's commands.
    void tasks_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("new account") << "btnAccueilCreer" << "NewAccountDialog";
        QTest::newRow("open an account") << "btnAccueilOuvrir" << "QFileDialog";
        QTest::newRow("backup") << "btnAccueilSauvegarder" << "BackupDialog";
    }
    void tasks()
    {
        QFETCH(QString, button);
        QFETCH(QString, dialog);
        ScriptedUi ui;
        writeFolder();
        auto w = shownWindow(ui);
        bool hidden = false;
        QPointer<WelcomeWindow> page;
        // Keeps the characters alive for the step's bare `className` pointer; a temporary would be
        // gone before the script compares it.
        const QByteArray className = dialog.toLatin1();
        // Runs when the task's own dialog comes up, and notes whether the page had gone by then,
        // hidden or deleted. The first step sets `page`, the guarded pointer that this one reads.
        ModalScript::Step next{className.constData(), [&](QWidget *) { hidden = page.isNull() || !page->isVisible(); }};
        QVERIFY(withWelcome(w.get(), [&](WelcomeWindow *p) {
            page = p;
            p->findChild<QToolButton *>(button)->click();
        }, {next}));
        QVERIFY(hidden); // the page was closed before the command ran
        // ModalScript cancels the task's dialog after the step, so no account may have been
        // opened.
        QVERIFY(w->session().fileName().isEmpty());
    }

    // "Ayuda" shows the help index, and so does F1 with the page left open;
    // "Salir" quits the ordinary way, writing the open account.
    void helpAndQuit()
    {
        ScriptedUi ui;
        writeFolder();
        writeAccount(dataFile("Abierta.qzf"), {"Abierta.qzf", QString(), {"1,00"}});
        auto w = shownWindow(ui, dataFile("Abierta.qzf"));
        QString f1Page;
        bool pageStayed = false;
        QVERIFY(withWelcome(w.get(), [&](WelcomeWindow *p) {
            // No help window may be left from before, or the search after F1 would find that one.
            QVERIFY(!shownHelpBrowser());
            QTest::keyClick(child<QTreeWidget>(p, "ListViewGeneral"), Qt::Key_F1);
            QTextBrowser *shown = shownHelpBrowser();
            f1Page = shown ? shown->source().fileName() : QString();
            // Choice::None means that F1 wasn't taken for a task: the help comes up beside the
            // page, which stays open.
            pageStayed = p->isVisible() && p->choice() == WelcomeWindow::Choice::None;
            // Closed so that the help found after the "Ayuda" button is surely the one that button
            // opened.
            if (shown)
                shown->window()->close();
        }));
        QCOMPARE(f1Page, QStringLiteral("1801.html"));
        QVERIFY(pageStayed);

        QVERIFY(withWelcome(w.get(), [](WelcomeWindow *p) { child<QToolButton>(p, "btnAccueilAide")->click(); }));
        QTextBrowser *help = shownHelpBrowser();
        QVERIFY(help);
        QCOMPARE(help->source().fileName(), QStringLiteral("1801.html"));
        help->window()->close();

        // An unsaved change once more; this time quitting has to write it to the file.
        auto op = std::make_unique<Operation>();
        op->Date = QStringLiteral("10/06/2024");
        op->Payee = QStringLiteral("Antes de salir");
        op->Debit = QStringLiteral("5,00");
        w->session().account().appendOperation(std::move(op));
        w->session().edit(RecordChanges()).commit();
        QVERIFY(withWelcome(w.get(), [](WelcomeWindow *p) { child<QToolButton>(p, "btnAccueilQuitter")->click(); }));
        QVERIFY(!w->isVisible());
        QVERIFY(ReadAll(dataFile("Abierta.qzf")).contains("Antes de salir"));
    }

    // A click on a due note shows it on the notes page.
    void showNote()
    {
        ScriptedUi ui;
        auto w = shownWindow(ui);
        Account &a = w->session().account();
        // Has no date, so the page doesn't list it, but the notes page does hold it. The due note
        // is thus first in one list and second in the record, and a page that passed on its row
        // number would show the wrong note.
        a.Notes.append(new Note{QStringLiteral("Primera"), QString(), QString(), QString()});
        a.Notes.append(new Note{QStringLiteral("Revisión"), QStringLiteral("20/06/2024"), QStringLiteral("Texto de la revisión"), QString()});
        w->session().edit(RecordChange::Notes).commit();
        // Starts on another page, so that the change to the notes page can be put down to the
        // click.
        w->setActivePage(MainPage::Payees);
        QVERIFY(withWelcome(w.get(), [](WelcomeWindow *p) {
            QCOMPARE(child<QListWidget>(p, "ListBoxNotes")->count(), 1);
            const QRect r = child<QListWidget>(p, "ListBoxNotes")->visualItemRect(child<QListWidget>(p, "ListBoxNotes")->item(0));
            QTest::mouseClick(child<QListWidget>(p, "ListBoxNotes")->viewport(), Qt::LeftButton, {}, r.center());
        }));
        QCOMPARE(w->activePage(), MainPage::Notes);
        QTableView *grid = w->findChild<QTableView *>(QStringLiteral("GrilleNote"));
        QVERIFY(grid);
        // The grid gives the record behind a row as an untyped pointer, so the cast must name the
        // type that this grid shows. The pointer is just read here; the test doesn't own the note.
        const auto *shown = static_cast<const Note *>(grid->currentIndex().data(RecordRole).value<const void *>());
        QVERIFY(shown);
        QCOMPARE(shown->Name, QStringLiteral("Revisión"));
    }

    // The alerts window: the text split at its line breaks, read only, on top.
    void alertsWindow()
    {
        ScriptedUi ui;
        QWidget owner;
        // Mixes the three kinds of line break: "\r\n" counts as one and gives no empty line
        // between, and a lone "\r" or "\n" splits as well.
        AlertsWindow window(ui, QStringLiteral("- uno\r\n- dos\rtres\ncuatro"), &owner);
        QCOMPARE(window.windowTitle(), QStringLiteral("Alertas"));
        QCOMPARE(window.size(), QSize(617, 270));
        QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(window.lines(), QStringList({"- uno", "- dos", "tres", "cuatro"}));
        QVERIFY(child<QPlainTextEdit>(&window, "Memo")->isReadOnly());
        // A fixed-pitch font is asked for (what the machine resolves it to is its own affair).
        QVERIFY(child<QPlainTextEdit>(&window, "Memo")->font().fixedPitch());
        QCOMPARE(child<QPlainTextEdit>(&window, "Memo")->font().styleHint(), QFont::Monospace);
        QCOMPARE(child<QPlainTextEdit>(&window, "Memo")->font().pointSize(), 8);
        QCOMPARE(child<QPushButton>(&window, "ButtonOK")->text(), QStringLiteral("Aceptar"));
        QCOMPARE(child<QPushButton>(&window, "ButtonHelp")->text(), QStringLiteral("&Ayuda"));
        window.show();
        // Keyboard focus is given in the active window only, so the focus check below needs the
        // window to be active first.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        child<QPlainTextEdit>(&window, "Memo")->setFocus();
        // Focus set on the text must pass on to the button. The check retries, since the move may
        // happen after setFocus() has returned.
        QTRY_VERIFY(child<QPushButton>(&window, "ButtonOK")->hasFocus()); // the text is only read
        child<QPushButton>(&window, "ButtonHelp")->click();
        QTextBrowser *help = shownHelpBrowser();
        QVERIFY(help);
        QCOMPARE(help->source().fileName(), QStringLiteral("1901.html"));
        help->window()->close();
        child<QPushButton>(&window, "ButtonOK")->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }

    // "Alertas": a message when no alert is chosen in the account's
    // parameters, else the alerts window with the alerts that hold.
    void alertsCommand_data()
    {
        QTest::addColumn<bool>("overdraft");
        QTest::addColumn<bool>("maximum");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none chosen") << false << false
                                     << "No existe ninguna alerta seleccionada en los parámetros de la cuenta" << QString();
        // The single operation is a debit of 300,00, so the balance is -300,00; with 100,00
        // allowed, the limit is passed by 200,00.
        QTest::newRow("overdraft passed") << true << false << QString()
                                          << "- El importe de descubierto autorizado (fijado a 100,00 " + kEuro
                                                 + ") ha sido superado por 200,00 " + kEuro + ".";
        // The balance of -300,00 is well below the maximum of 5.000,00: an alert is chosen but
        // doesn't hold, so the window still opens and says so.
        QTest::newRow("maximum not passed") << false << true << QString() << "- No existe ninguna alerta.";
    }
    void alertsCommand()
    {
        QFETCH(bool, overdraft);
        QFETCH(bool, maximum);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        ScriptedUi ui;
        Account d;
        d.User.Crypt = false;
        d.User.CurrencyString = kEuro;
        // Both limits are set in all the rows; what differs is which alert is switched on.
        d.User.AllowedOverdraft = QStringLiteral("100,00");
        d.User.MaxAmount = QStringLiteral("5000,00");
        d.User.AlertOverdraft = overdraft;
        d.User.AlertMaxAmount = maximum;
        auto op = std::make_unique<Operation>();
        op->Date = QStringLiteral("01/06/2024");
        op->Debit = QStringLiteral("300,00");
        d.appendOperation(std::move(op));
        QVERIFY(writeFileAtomically(dataFile("Alertas.qzf"), buildAccountDocument(d)));
        auto w = shownWindow(ui, dataFile("Alertas.qzf"));
        QString text;
        // Set up after the account is open, so an alerts window shown during the opening would not
        // be counted here, only the one from the command.
        ModalScript modal({{"AlertsWindow", [&](QWidget *m) {
                                // Trimmed because the text may end in a line break that the
                                // expected message doesn't have.
                                text = child<QPlainTextEdit>(m, "Memo")->toPlainText().trimmed();
                                child<QPushButton>(m, "ButtonOK")->click();
                            }}});
        w->Action(QStringLiteral("AccountAlerts"))->trigger();
        // The row without alerts expects the message and no window; the others expect the window
        // and an empty last message.
        QCOMPARE(ui.lastText(), message);
        QCOMPARE(text, shown);
        QCOMPARE(modal.seen, shown.isEmpty() ? QStringList() : QStringList{"AlertsWindow"});
    }

    // The alerts found when an account is opened come in the same window.
    void alertsAtOpening()
    {
        ScriptedUi ui;
        Account d;
        d.User.Crypt = false;
        d.User.CurrencyString = kEuro;
        // Nothing is allowed below zero, so the debit of 10,00 passes the limit by 10,00, the
        // amount looked for in the text.
        d.User.AllowedOverdraft = QStringLiteral("0,00");
        d.User.MaxAmount = QStringLiteral("0,00");
        d.User.AlertOverdraft = true;
        auto op = std::make_unique<Operation>();
        op->Date = QStringLiteral("01/06/2024");
        op->Debit = QStringLiteral("10,00");
        d.appendOperation(std::move(op));
        QVERIFY(writeFileAtomically(dataFile("Roja.qzf"), buildAccountDocument(d)));
        auto w = shownWindow(ui);
        QString text;
        // The step just reads the text and leaves the window open; ModalScript then rejects it,
        // which lets OpenAccount() return.
        ModalScript modal({{"AlertsWindow", [&](QWidget *m) { text = child<QPlainTextEdit>(m, "Memo")->toPlainText(); }}});
        QVERIFY(w->OpenAccount(dataFile("Roja.qzf")));
        QVERIFY2(text.contains(QStringLiteral("superado por 10,00")), qPrintable(text));
    }
};

QTEST_MAIN(TestWelcomePage)
#include "tst_welcomepage.moc"
