// The windows over several accounts run in the main window: the choice of
// accounts merged on the reports and budget pages (the budget lines stay the
// open account's), the command's pages and the window closed on a page
// change, a damaged or protected account, the progress of the reading; the
// balances of every account by group and currency, with its keys, help and
// sound.

#include "model/Account.h"
#include "storage/AccountFile.h"
#include "storage/AtomicFile.h"
#include "ui/budget/BudgetPage.h"
#include "budget/BudgetTableModel.h"
#include "ui/widgets/DialogSound.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/reports/MultiAccountWindows.h"
#include "ui/reports/ReportsPage.h"
#include "AccountBuilder.h"
#include "Controls.h"
#include "TestSupport.h"
#include "model/Utils.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Filled by position as date, debit, credit and category, with the side that isn't used left
// empty.
struct OpRow
{
    QString date, debit, credit, cat;
};

// Describes an account file to write. The defaults let a test give only the first values, such as
// the operations and the group; a later one, such as the currency, needs all those before it
// because they are matched by position.
struct AccountFixture
{
    QList<OpRow> ops;
    QString group = {};
    QString password = {};
    bool balanceVisible = true;
    QString currency = QStringLiteral("\u20AC");
    // Chooses between two sets of budget lines in writeAccount(). Without it the account still
    // gets one line, so the file is not free of a budget.
    bool withBudget = false;
};

// Writes one account file. Details, operations and budget lines are collected in the builder, and
// nothing reaches the disk before the final write.
void writeAccount(const QString &path, const AccountFixture &fixture)
{
    AccountBuilder b;
    b.details().Group = fixture.group;
    b.details().Password = fixture.password;
    b.details().BalanceAllowed = fixture.balanceVisible;
    b.details().CurrencyString = fixture.currency;
    // The file's base name becomes the payee of every operation. After a merge the tests can tell
    // from the payee which account an operation came from.
    const QString name = QFileInfo(path).completeBaseName();
    for (const OpRow &o : fixture.ops)
        b.operation(o.date).type(QStringLiteral("Tarjeta")).payee(name).debit(o.debit).credit(o.credit).category(o.cat);
    // Each account has budget lines of its own: only the open account's count.
    const QList<std::tuple<int, QString, QString>> lines =
        fixture.withBudget ? QList<std::tuple<int, QString, QString>>{{1, "Salario", "1000,00"}, {0, "Alimentación", "300,00"}}
                        : QList<std::tuple<int, QString, QString>>{{0, "Ocio", "999,00"}};
    // The account with the budget gets Salario 1000,00 as kind 1 and Alimentación 300,00 as kind
    // 0. The others get Ocio 999,00, a line easy to spot if it were wrongly counted in the open
    // account's budget.
    for (const auto &[kind, cat, amount] : lines) {
        BudgetLine &line = b.budgetLine();
        line.OperationType = quint8(kind);
        line.Period = QStringLiteral("Mensual");
        line.Category = cat;
        line.Amount = amount;
    }
    QVERIFY(b.write(path));
}

// One text per budget row, made of its first five cells. "Salario||1200,00|1000,00|200,00" reads
// as the category, an empty cell, the amount reached, the amount planned and the difference.
QStringList gridLines(const BudgetTableModel *m)
{
    QStringList out;
    for (const BudgetTableRow &r : m->rows())
        out.append(QStringList{r.cells[0], r.cells[1], r.cells[2], r.cells[3], r.cells[4]}.join(QLatin1Char('|')));
    return out;
}

// The texts in the order listed, so comparisons check the order of the accounts as well as their
// presence.
QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Makes the entry current, as a click would, which is what enables the add and remove buttons. A
// missing name fails here and returns before first() is called on an empty list.
void select(QListWidget *list, const QString &text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    list->setCurrentItem(found.first());
}

// Records the progress window's calls besides the boxes.
class ProgressUi : public ScriptedUi
{
public:
    // The calls as texts in the order they came: "begin title/bars", then "bar:value/maximum" for
    // each step, such as "0:1/4", and "end". Opening the main window may write here too, so tests
    // clear it before the part they check.
    QStringList progress;
    void progressBegin(const QString &title, const QStringList &bars) override
    {
        progress << QStringLiteral("begin ") + title + QLatin1Char('/') + bars.join(QLatin1Char('/'));
    }
    void progressSet(int bar, qint64 value, qint64 maximum) override
    {
        progress << QStringLiteral("%1:%2/%3").arg(bar).arg(value).arg(maximum);
    }
    void progressEnd() override { progress << QStringLiteral("end"); }
};

// Looks through the top-level windows by title, since the help isn't reached through the main
// window here. Gives null when no help is shown, which the caller has to test.
QTextBrowser *shownHelpBrowser()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QStringLiteral("Ayuda de VLK Talvera"))
            return w->findChild<QTextBrowser *>();
    return nullptr;
}

} // namespace

class TestMultiAccountWindows : public QObject
{
    Q_OBJECT

private:
    // Each test has its window and answers as local variables, so they are gone before cleanup()
    // deletes the folders.
    std::unique_ptr<IsolatedFolders> m_folders;
    // Counts the dialog sounds of one test. The connection is made after the account is opened, so
    // a sound during the opening isn't counted.
    int m_sounds = 0;

    QString dataFile(const QString &name) const { return m_folders->dataFolder() + QLatin1Char('/') + name + ".qzf"; }

    // The window asks and tells through `ui`, made by the test before it.
    std::unique_ptr<MainWindow> openWindow(ScriptedUi &ui, const QString &file)
    {
        // The window keeps using `ui`, so the test must declare it before the window: locals are
        // destroyed in reverse order.
        auto w = std::make_unique<MainWindow>(ui);
        w->workspace().options.ConfirmExit = false;
        w->resize(1100, 720);
        // A null result means the account didn't open, and the tests check for it before going on.
        if (!w->formShow(file))
            return nullptr;
        // Counted here rather than played.
        connect(w.get(), &MainWindow::dialogSoundPlayed, this, [this] { ++m_sounds; });
        return w;
    }

    // The usual folder: the open account "Casa" with its budget, "Viaje" and "Otra".
    void writeAccounts()
    {
        // Income of 1.200,00 and expenses of 350,00 give a balance of 850,00. This is the one
        // account here with the Salario and Alimentación budget lines.
        writeAccount(dataFile("Casa"), {{{"05/03/2024", "350,00", "", "Alimentación"}, {"20/03/2024", "", "1200,00", "Salario"}},
                                        "Bancos", {}, true, "\u20AC", true});
        // Its dates, 01/03 and 10/03, fall before and between those of Casa, so a merge that just
        // appended one account to the other would show. Its balance is 300 - 50 = 250,00.
        writeAccount(dataFile("Viaje"), {{{"01/03/2024", "", "300,00", "Salario"}, {"10/03/2024", "50,00", "", "Alimentación"}},
                                         "Bancos"});
        // One expense of 7,00 and no group, which puts it apart in the list of balances.
        writeAccount(dataFile("Otra"), {{{"02/03/2024", "7,00", "", "Ocio"}}});
    }

private Q_SLOTS:
    void init()
    {
        m_folders = std::make_unique<IsolatedFolders>();
        m_sounds = 0;
        // The day falls in March 2024, the month of all the operations written here. It makes the
        // budget page open on "Marzo 2024".
        Dates::setTodayForTesting(QDate(2024, 3, 25));
    }
    void cleanup()
    {
        m_folders.reset();
        Dates::setTodayForTesting(QDate());
    }

    void budgetOverSeveralAccounts();
    void commandPagesAndPageChange();
    void reportsMergeInDateOrder();
    void damagedAndProtectedAccounts();
    void balances();
    void balanceKeysHelpAndSound();
};

// Adds an account to the budget and takes it away again. The operations of both are counted, but
// the amounts planned stay those of the open account.
void TestMultiAccountWindows::budgetOverSeveralAccounts()
{
    ProgressUi ui;
    writeAccounts();
    auto w = openWindow(ui, dataFile("Casa"));
    QVERIFY(w);
    w->Action(QStringLiteral("SpeedBudget"))->trigger();
    BudgetPage *page = w->budgetPage();
    // Kept to the end of the test, where closing the window must bring back exactly these rows.
    const QStringList alone = gridLines(page->resultModel());
    QVERIFY(alone.contains("Salario||1200,00|1000,00|200,00"));
    QVERIFY(alone.contains("Alimentación||350,00|300,00|-50,00"));

    QVERIFY(child<QAction>(w.get(), "SC_MultiCPT_Budget")->isVisible());
    // Clears what opening the account may have recorded, so that first() is the start of this
    // reading.
    ui.progress.clear();
    child<QAction>(w.get(), "SC_MultiCPT_Budget")->trigger();
    MultiAccountWindow *multi = w->multiAccountWindow();
    QVERIFY(multi);
    QVERIFY(w->FormSelectMultiShown);
    QCOMPARE(items(child<QListWidget>(multi, "ListBoxSelect")), QStringList{"Casa"});
    QCOMPARE(m_sounds, 1);
    QVERIFY(multi->addAccount("Viaje"));
    QCOMPARE(items(child<QListWidget>(multi, "ListBoxSelect")), (QStringList{"Casa", "Viaje"}));

    // The operations of both against the open account's lines only.
    const QStringList both = gridLines(page->resultModel());
    // Income is 1200 + 300 = 1.500,00 against the planned 1.000,00, a difference of 500,00.
    // Expenses are 350 + 50 = 400,00 against 300,00, which gives -100,00.
    QVERIFY2(both.contains("Salario||1500,00|1000,00|500,00"), qPrintable(both.join('\n')));
    QVERIFY(both.contains("Alimentación||400,00|300,00|-100,00"));
    // Viaje has its own budget line for Ocio. Its absence shows that the lines of added accounts
    // aren't read into the table.
    QVERIFY(!both.join('\n').contains("Ocio"));
    QCOMPARE(page->caption(), QStringLiteral("Casa, Viaje\rDesde el presupuesto de la cuenta: Casa\r"
                                             "Estado del presupuesto, mes: Marzo 2024"));
    // The caption now has three lines instead of two, so the label is allowed 70 in height. It
    // goes back to 50 with the open account alone.
    QCOMPARE(child<QLabel>(w.get(), "LabelPeriodeBudget")->maximumHeight(), 70);
    // The file was read with its progress shown.
    QCOMPARE(ui.progress.first(), QStringLiteral("begin Lectura de las cuentas en curso .../Cuentas leídas :"));
    // The maximum is 1, for Viaje: Casa is already open and isn't counted among the files to read.
    QCOMPARE(ui.progress.mid(ui.progress.size() - 2), (QStringList{"0:1/1", "end"}));

    // The open account can't be removed here.
    select(child<QListWidget>(multi, "ListBoxSelect"), "Casa");
    // The budget lines come from the open account, so it is the account of reference and must stay
    // among those chosen. The reports page has no such rule.
    multi->removeSelected();
    QCOMPARE(ui.lastText(), QStringLiteral("La cuenta de referencia no puede eliminarse"));
    QCOMPARE(items(child<QListWidget>(multi, "ListBoxSelect")), (QStringList{"Casa", "Viaje"}));

    // Closing the window: the open account alone again.
    multi->close();
    // Waited for rather than checked at once, as the window may be deleted by a later turn of the
    // event loop.
    QTRY_VERIFY(!w->multiAccountWindow());
    QVERIFY(!w->FormSelectMultiShown);
    QCOMPARE(gridLines(page->resultModel()), alone);
    QCOMPARE(page->caption(), QStringLiteral("Casa\rEstado del presupuesto, mes: Marzo 2024"));
    QCOMPARE(child<QLabel>(w.get(), "LabelPeriodeBudget")->maximumHeight(), 50);
}

// Checks where the command is available, and how long the window and its choice last when the page
// changes.
void TestMultiAccountWindows::commandPagesAndPageChange()
{
    ScriptedUi ui;
    writeAccounts();
    auto w = openWindow(ui, dataFile("Casa"));
    QVERIFY(w);
    QAction *command = w->Action(QStringLiteral("SC_MultiCPT"));
    QVERIFY(command && command->isVisible());
    // Enabled on the charts, reports and budget pages, and off on the other four. The loop prints
    // the page's number when one is wrong.
    const QList<std::pair<MainPage, bool>> pages = {
        {MainPage::Register, false}, {MainPage::Charts, true},  {MainPage::Reports, true}, {MainPage::Schedules, false},
        {MainPage::Budget, true},    {MainPage::Payees, false}, {MainPage::Notes, false}};
    for (const auto &[page, enabled] : pages) {
        w->setActivePage(page);
        QVERIFY2(command->isEnabled() == enabled, qPrintable(QString::number(int(page))));
    }

    w->setActivePage(MainPage::Charts);
    command->trigger();
    // A QPointer turns null by itself when the window is destroyed, so the later checks don't read
    // a dangling pointer.
    QPointer<MultiAccountWindow> multi = w->multiAccountWindow();
    QVERIFY(multi && multi->isVisible());
    command->trigger(); // one window at a time
    QCOMPARE(w->multiAccountWindow(), multi.data());
    // The choice made on the charts page must carry over to the reports, since both draw on the
    // same merged operations.
    QVERIFY(multi->addAccount("Viaje"));
    // Kept between the charts and reports pages; the reports show both accounts.
    w->setActivePage(MainPage::Reports);
    QVERIFY(multi && multi->isVisible());
    QCOMPARE(child<QLabel>(w->reportsPage(), "LabelEtatCompte")->text(), QStringLiteral("Casa, Viaje"));
    w->setActivePage(MainPage::Charts);
    QVERIFY(multi && multi->isVisible());
    // Any other page closes it, the budget page too.
    w->setActivePage(MainPage::Budget);
    QTRY_VERIFY(!multi);
    QVERIFY(!w->FormSelectMultiShown);
    // The budget page takes part in several accounts too, yet it starts with Casa alone: the
    // earlier choice ended with its window.
    QCOMPARE(w->budgetPage()->caption(), QStringLiteral("Casa\rEstado del presupuesto, mes: Marzo 2024"));

    w->setActivePage(MainPage::Reports);
    command->trigger();
    multi = w->multiAccountWindow();
    QVERIFY(multi);
    w->setActivePage(MainPage::Register);
    QTRY_VERIFY(!multi);
    w->setActivePage(MainPage::Reports);
    // Closing the window also ends the merge on the reports. Coming back to the page shows the
    // open account alone.
    QCOMPARE(child<QLabel>(w->reportsPage(), "LabelEtatCompte")->text(), QStringLiteral("Casa"));
    QVERIFY(ui.boxes.isEmpty());
}

// Goes through the window's own lists and buttons, and checks after each step that the reports
// were worked out again.
void TestMultiAccountWindows::reportsMergeInDateOrder()
{
    ScriptedUi ui;
    writeAccounts();
    auto w = openWindow(ui, dataFile("Casa"));
    QVERIFY(w);
    w->show();
    w->setActivePage(MainPage::Reports);
    ReportsPage *reports = w->reportsPage();
    QCOMPARE(child<QLabel>(reports, "LabelRevenu")->text(), QStringLiteral("1.200,00 \u20AC"));
    child<QAction>(reports, "ReportsMultiAccounts")->trigger();
    MultiAccountWindow *multi = w->multiAccountWindow();
    QVERIFY(multi);
    // Every account of the data folder is offered, the open one too.
    QCOMPARE(items(child<QListWidget>(multi, "ListBoxDispo")), (QStringList{"Casa", "Otra", "Viaje"}));
    // Nothing is selected among the accounts on offer yet, so there is nothing to add.
    QVERIFY(!child<QPushButton>(multi, "ButtonAdd")->isEnabled());
    select(child<QListWidget>(multi, "ListBoxDispo"), "Viaje");
    QVERIFY(child<QPushButton>(multi, "ButtonAdd")->isEnabled());
    child<QPushButton>(multi, "ButtonAdd")->click();
    QCOMPARE(items(child<QListWidget>(multi, "ListBoxSelect")), (QStringList{"Casa", "Viaje"}));

    QStringList merged;
    // Payee and date together tell the account and the place of each operation, as the payee is
    // the name of the file.
    for (const Operation *op : multi->selection().operations())
        merged << op->Payee + "@" + op->Date.text();
    // The two accounts alternate by date, 1, 5, 10 and 20 March. A list of one account followed by
    // the other would fail here.
    QCOMPARE(merged, (QStringList{"Viaje@01/03/2024", "Casa@05/03/2024", "Viaje@10/03/2024", "Casa@20/03/2024"}));
    QCOMPARE(child<QLabel>(reports, "LabelEtatCompte")->text(), QStringLiteral("Casa, Viaje"));
    // 1.200,00 from Casa and 300,00 from Viaje.
    QCOMPARE(child<QLabel>(reports, "LabelRevenu")->text(), QStringLiteral("1.500,00 \u20AC"));

    // On the reports page the open account may be removed: the rest is read again.
    select(child<QListWidget>(multi, "ListBoxSelect"), "Casa");
    QVERIFY(child<QPushButton>(multi, "ButtonRemove")->isEnabled());
    child<QPushButton>(multi, "ButtonRemove")->click();
    QCOMPARE(items(child<QListWidget>(multi, "ListBoxSelect")), QStringList{"Viaje"});
    // Only Viaje's income is left, which shows that the open account's operations have really gone
    // from the merge.
    QCOMPARE(child<QLabel>(reports, "LabelRevenu")->text(), QStringLiteral("300,00 \u20AC"));
    select(child<QListWidget>(multi, "ListBoxSelect"), "Viaje");
    // At least one account must remain, so the button is off even though an entry is selected.
    QVERIFY(!child<QPushButton>(multi, "ButtonRemove")->isEnabled()); // the last one stays

    // "Añadir todo", then "Quitar todas": the open account alone, as stored.
    child<QPushButton>(multi, "ButtonAddAll")->click();
    QCOMPARE(items(child<QListWidget>(multi, "ListBoxSelect")), (QStringList{"Casa", "Otra", "Viaje"}));
    // Two operations from Casa, one from Otra and two from Viaje. Viaje was already chosen and
    // must not be counted twice.
    QCOMPARE(multi->selection().operations().count(), 5);
    child<QPushButton>(multi, "ButtonRemoveAll")->click();
    // Casa comes back although it had been removed earlier: removing all means returning to the
    // open account, not to an empty choice.
    QCOMPARE(items(child<QListWidget>(multi, "ListBoxSelect")), QStringList{"Casa"});
    QCOMPARE(child<QLabel>(reports, "LabelRevenu")->text(), QStringLiteral("1.200,00 \u20AC"));
    QVERIFY(ui.boxes.isEmpty());
}

// An account that can't be read must not spoil the choice already made, whether it is added alone
// or with all the others.
void TestMultiAccountWindows::damagedAndProtectedAccounts()
{
    ProgressUi ui;
    writeAccounts();
    QByteArray good = ReadAll(dataFile("Otra"));
    // The first half of a good file, so it begins like a real account and breaks off in the
    // middle.
    writeAll(dataFile("Rota"), good.left(good.size() / 2));
    writeAccount(dataFile("Secreta"), {{{"03/03/2024", "", "5,00", "Salario"}}, {}, "clave"});
    auto w = openWindow(ui, dataFile("Casa"));
    QVERIFY(w);
    w->setActivePage(MainPage::Reports);
    child<QAction>(w->reportsPage(), "ReportsMultiAccounts")->trigger();
    MultiAccountWindow *multi = w->multiAccountWindow();
    QVERIFY(multi);

    // One damaged file: named, nothing of it added.
    QVERIFY(!multi->addAccount("Rota"));
    QCOMPARE(ui.boxes.size(), 1);
    QVERIFY2(ui.lastText().contains("Rota.qzf"), qPrintable(ui.lastText()));
    QCOMPARE(items(child<QListWidget>(multi, "ListBoxSelect")), QStringList{"Casa"});

    // A protected account: its password asked; cancelled, it isn't added.
    ui.passwords.clear();
    QVERIFY(!multi->addAccount("Secreta"));
    QCOMPARE(ui.attempts.size(), 1);
    QCOMPARE(items(child<QListWidget>(multi, "ListBoxSelect")), QStringList{"Casa"});

    // "Añadir todo": every file read at once with its progress; the damaged
    // one named and left out, the protected one added with its password.
    ui.progress.clear();
    // The password is given beforehand, as addAll() asks for it in the middle of its run.
    ui.passwords = {"clave"};
    multi->addAll();
    QCOMPARE(items(child<QListWidget>(multi, "ListBoxSelect")), (QStringList{"Casa", "Otra", "Secreta", "Viaje"}));
    // One message came from the single attempt above and one from this run. The damaged file
    // doesn't stop the reading of the rest.
    QCOMPARE(ui.boxes.size(), 2);
    QVERIFY(ui.lastText().contains("Rota.qzf"));
    QVERIFY(!ui.lastText().contains("Viaje"));
    QCOMPARE(ui.progress.first(), QStringLiteral("begin Lectura de las cuentas en curso .../Cuentas leídas :"));
    // Four files are read: Otra, Rota, Secreta and Viaje. The damaged one counts as a step, so the
    // bar still reaches 4/4, and the open account isn't counted.
    QCOMPARE(ui.progress.at(1), QStringLiteral("0:0/4"));
    QCOMPARE(ui.progress.mid(ui.progress.size() - 2), (QStringList{"0:4/4", "end"}));
    // Two each from Casa and Viaje, and one each from Otra and Secreta.
    QCOMPARE(multi->selection().operations().count(), 2 + 2 + 1 + 1);
    // The damaged file is left as it was.
    QCOMPARE(ReadAll(dataFile("Rota")), good.left(good.size() / 2));
}

void TestMultiAccountWindows::balances()
{
    ScriptedUi ui;
    writeAccounts();
    // In the same group as Casa but in dollars. Amounts of different currencies can't be added, so
    // the group needs two subtotals.
    writeAccount(dataFile("Dolares"), {{{"01/03/2024", "", "50,00", "Salario"}}, "Bancos", {}, true, "$"});
    // Protected: listed only when its balance may be shown.
    writeAccount(dataFile("Secreta"), {{{"01/03/2024", "", "9,00", "Salario"}}, "Bancos", "clave", false});
    writeAccount(dataFile("Visible"), {{{"01/03/2024", "", "7,00", "Salario"}}, {}, "clave", true});
    // Breaks off inside a closing tag, so it can't be read as a whole document.
    writeAll(dataFile("Rota"), "<VLK_KX_V5><INFOSDATA><Version>1</Vers");
    auto w = openWindow(ui, dataFile("Casa"));
    QVERIFY(w);
    // "Otra" has no group; the open account shows the main window's balance.
    BalanceWindow balances(w->workspace(), {dataFile("Casa"), "Bancos", "850,00 \u20AC"}, w.get());
    // Fills the list without running the dialog, so the rows can be read at once.
    balances.build();
    QStringList rows;
    for (int i = 0; i < child<QTreeWidget>(&balances, "ListViewSolde")->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = child<QTreeWidget>(&balances, "ListViewSolde")->topLevelItem(i);
        rows << item->text(0) + "|" + item->text(1);
    }
    const QString sub = QStringLiteral("         SUBTOTAL en ");
    const QString dots64 = QLatin1Char(' ') + QString(64, QLatin1Char('.'));
    const QString dots67 = QLatin1Char(' ') + QString(67, QLatin1Char('.'));
    // In Bancos the euros are 850 + 250 = 1.100,00 and the 50,00 dollars stand apart. Without a
    // group, -7 + 7 gives 0,00, and the subtotal is still listed. The grand totals then add up by
    // currency. Secreta doesn't appear, as its balance may not be shown, while Visible does
    // without its password being asked.
    QCOMPARE(rows, (QStringList{" Bancos|", "       - Casa|850,00 \u20AC", "       - Dolares|50,00 $",
                                "       - Viaje|250,00 \u20AC", sub + "\u20AC" + dots64 + "|1.100,00 \u20AC",
                                sub + "$" + dots64 + "|50,00 $", " Sin asociación |", "       - Otra|-7,00 \u20AC",
                                "       - Visible|7,00 \u20AC", sub + "\u20AC" + dots64 + "|0,00 \u20AC", "|",
                                "TOTAL GENERAL en \u20AC" + dots67 + "|1.100,00 \u20AC",
                                "TOTAL GENERAL en $" + dots67 + "|50,00 $"}));
    // Group and total rows stand out.
    QVERIFY(child<QTreeWidget>(&balances, "ListViewSolde")->topLevelItem(0)->font(0).bold());
    QVERIFY(!child<QTreeWidget>(&balances, "ListViewSolde")->topLevelItem(1)->font(0).bold());
    // Row 11 is the first grand total, after two groups and the blank row 10.
    QVERIFY(child<QTreeWidget>(&balances, "ListViewSolde")->topLevelItem(11)->font(0).bold());
    // Masked, because the alignment can hold a vertical flag as well as the horizontal one.
    QCOMPARE(child<QTreeWidget>(&balances, "ListViewSolde")->topLevelItem(1)->textAlignment(1) & Qt::AlignRight, int(Qt::AlignRight));
    // The damaged file is named.
    QCOMPARE(ui.boxes.size(), 1);
    QVERIFY(ui.lastText().contains("Rota.qzf"));
    // Leaving out a protected account is not an error, so it must not be mentioned in the message
    // either.
    QVERIFY(!ui.lastText().contains("Secreta"));
}

// The balance window is modal, so trigger() doesn't return until it is closed. The checks inside
// it are run by a timer and leave their results in local variables for afterwards.
void TestMultiAccountWindows::balanceKeysHelpAndSound()
{
    ScriptedUi ui;
    writeAccounts();
    auto w = openWindow(ui, dataFile("Casa"));
    QVERIFY(w);
    w->show();
    // F11 of the main window opens it; F1 shows its help; F11 closes it.
    QAction *f11 = w->Action(QStringLiteral("AccountMultiBalance"));
    QVERIFY(f11->isVisible() && f11->isEnabled());
    QCOMPARE(f11->shortcut(), QKeySequence(Qt::Key_F11));
    // Set from the timer and checked once the window has closed. If the window never appeared,
    // `seen` stays false and the test fails.
    bool seen = false;
    bool closedByF11 = false;
    QString helpText;
    int rows = 0;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        // The cast gives null when there is no modal window or another kind is in front, and the
        // timer then tries again 20 ms later.
        auto *b = qobject_cast<BalanceWindow *>(QApplication::activeModalWidget());
        if (!b || child<QTreeWidget>(b, "ListViewSolde")->topLevelItemCount() == 0)
            return; // not built yet
        // Stopped before the keys are sent, so no further tick can run these steps a second time
        // while the help or the balance window is still open.
        poll.stop();
        seen = true;
        rows = child<QTreeWidget>(b, "ListViewSolde")->topLevelItemCount();
        // A failed comparison returns from this lambda only and leaves the balance window open.
        // The 10-second timer below then closes it, so the test ends.
        QCOMPARE(b->windowTitle(), QStringLiteral("Saldo multi cuentas"));
        QCOMPARE(child<QPushButton>(b, "ButtonHelp")->text(), QStringLiteral("&Ayuda"));
        QCOMPARE(child<QPushButton>(b, "ButtonOk")->text(), QStringLiteral("Aceptar"));
        QTest::keyClick(b, Qt::Key_F1);
        if (QTextBrowser *help = shownHelpBrowser()) {
            helpText = help->toPlainText();
            // The browser sits inside the help window, so it is the window around it that has to
            // be closed.
            help->window()->close();
        }
        QTest::keyClick(b, Qt::Key_F11);
        // Read before the fallback below, which closes the window by other means and would hide
        // that F11 hadn't worked.
        closedByF11 = !b->isVisible();
        if (b->isVisible())
            b->reject();
    });
    poll.start();
    // Never left waiting on a window that doesn't come.
    QTimer::singleShot(10000, this, [&] {
        // Runs inside the window's own event loop, and does nothing if no modal window is left by
        // then.
        if (QWidget *m = QApplication::activeModalWidget())
            m->close();
    });
    f11->trigger();
    QVERIFY(seen);
    QVERIFY(closedByF11);
    // The three accounts, two groups and totals give more than this. The exact rows are the matter
    // of balances().
    QVERIFY(rows >= 6);
    QVERIFY2(helpText.contains(QStringLiteral("Saldo de varias cuentas")), qPrintable(helpText));
    // The dialog sound once the list is built.
    QCOMPARE(m_sounds, 1);
    QVERIFY(ui.boxes.isEmpty());
}

// A test program of its own, with its own main(), so its anonymous helpers may share names such as
// writeAccount with those of other tests.
QTEST_MAIN(TestMultiAccountWindows)
#include "tst_multiaccountwindows.moc"
