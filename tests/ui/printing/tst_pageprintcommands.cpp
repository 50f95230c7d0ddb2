// The print command (and each page's own print button) on the pages that
// print what they show: lists, schedules, budget, report, loan table, chart
// and note. The print step is replaced by a runner that records the printout.

#include "model/Account.h"
#include "storage/AccountFile.h"
#include "storage/AtomicFile.h"
#include "ui/charts/ChartPanel.h"
#include "model/Dates.h"
#include "ui/charts/ChartsPage.h"
#include "ui/tools/LoanSimulatorPage.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/printing/PrintJob.h"
#include "printing/RecordingSink.h"
#include "AccountBuilder.h"
#include "Controls.h"
#include "TestSupport.h"
#include "model/Utils.h"

#include <QAction>
#include <QMenu>
#include <QTextEdit>
#include <QChart>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace printing;

namespace {

// Saves an account with one income, one expense and one monthly schedule. QVERIFY returns from
// this helper alone, so after a failed write openWindow still goes on to OpenAccount.
void writeAccount(const QString &path)
{
    AccountBuilder b;
    // Date, payee, debit, credit and category, in the order the loop below reads them. An
    // operation fills one of the two amounts and leaves the other empty.
    const QStringList ops[] = {{"01/06/2024", "Empresa", "", "1000,00", "Salario"},
                               {"03/06/2024", "Eléctrica", "60,00", "", "Casa"}};
    for (const QStringList &o : ops)
        b.operation(o[0]).payee(o[1]).debit(o[2]).credit(o[3]).category(o[4]);
    Schedule &schedule = b.schedule();
    schedule.StartDate = QStringLiteral("01/07/2024");
    schedule.Type = QStringLiteral("Transferencia");
    schedule.Payee = QStringLiteral("Casero");
    schedule.Amount = QStringLiteral("700,00");
    schedule.Period = QStringLiteral("Mensual");
    QVERIFY(b.write(path));
}

// One print job as the runner saw it. The runner appends one to m_printed per job, so a position
// in that list is the order of printing. The texts are in the order they were drawn.
struct Printed
{
    QString title;
    QPageLayout::Orientation orientation;
    int pages = 0;
    QStringList texts;
};

// Notes the chart's background at the moment the chart is drawn.
class ChartWatchingSink : public RecordingSink
{
public:
    std::function<bool()> gradientShown;
    QList<bool> gradientWhileDrawn;
    // Asks first and then hands the drawing to the base class, so the answer describes the chart
    // as it stands when its drawing starts. One entry is added per free drawing.
    void drawFreely(const QRectF &rectMm, const QString &what, const Drawing &draw) override
    {
        gradientWhileDrawn << gradientShown();
        RecordingSink::drawFreely(rectMm, what, draw);
    }
};

bool hasGradient(ChartsPage *page) { return child<ChartPanel>(page, "ChartPanel")->chart()->backgroundBrush().gradient() != nullptr; }

} // namespace

class PagePrintCommandsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyPagePrintsWhatItShows();
    void pageButtonsFollowThePrintCommand();
    void accountPagesPrintNothingWithoutAccount();
    void noteNeedsASelection();
    void chartGradientLeftOutOfThePrintout_data();
    void chartGradientLeftOutOfThePrintout();

private:
    // The window asks and tells through `ui`, made by the test before it.
    std::unique_ptr<MainWindow> openWindow(ScriptedUi &ui);
    void print(MainWindow &w, MainPage page);

    std::unique_ptr<IsolatedFolders> m_folders;
    QList<Printed> m_printed;
    // Optional look at a printout before it is recorded. It may hold references to a test's
    // locals, so init() empties it before the next test.
    std::function<void(const Printout &)> m_watch;
    // What every window's print jobs run in place of the print dialog.
    PrintRunner m_printRunner;
};

void PagePrintCommandsTest::init()
{
    m_folders = std::make_unique<IsolatedFolders>();
    Dates::setTodayForTesting(QDate(2024, 6, 15));
    m_printed.clear();
    m_watch = nullptr;
    // Runs the watcher first, then draws the printout into a recording sink and keeps what the
    // tests compare. It returns true, as for a print that went through.
    m_printRunner = [this](QWidget *, const Printout &printout) {
        if (m_watch)
            m_watch(printout);
        const RecordingSink sink = recordPrintout(printout);
        QStringList texts;
        for (const PrintedItem &i : sink.items())
            if (i.kind == PrintedItem::Text)
                texts << i.text;
        m_printed << Printed{printout.jobTitle(), printout.orientation(), sink.pageCount(), texts};
        return true;
    };
}

void PagePrintCommandsTest::cleanup()
{
    m_printRunner = nullptr;
    m_folders.reset();
}

// Gives a window with the written account open, or null when the window does not start or the file
// does not open; the tests check that with QVERIFY. They declare ui before the window, so it is
// destroyed after the window that was built on it.
std::unique_ptr<MainWindow> PagePrintCommandsTest::openWindow(ScriptedUi &ui)
{
    auto w = std::make_unique<MainWindow>(ui);
    w->workspace().options.ConfirmExit = false;
    w->setPrintDialogRunners({m_printRunner, {}});
    if (!w->formShow(QString()))
        return nullptr;
    w->resize(1200, 760);
    const QString file = m_folders->dataFolder() + QStringLiteral("/Paginas.qzf");
    writeAccount(file);
    if (!w->OpenAccount(file))
        return nullptr;
    Account &a = w->session().account();
    auto *payee = a.Payees.append(new Payee);
    payee->Name = QStringLiteral("Empresa");
    payee->Phone = QStringLiteral("91 555 55 55");
    auto *type = a.Types.append(new PaymentType);
    type->Name = QStringLiteral("Transferencia");
    type->OperationType = 1;
    w->session().edit(RecordChange::Lists).commit();
    return w;
}

// Goes through the command as a user would, and so also checks that it is offered on that page. A
// failed check returns from here without printing and the caller carries on; it then finds that
// m_printed did not grow.
void PagePrintCommandsTest::print(MainWindow &w, MainPage page)
{
    w.setActivePage(page);
    QAction *command = w.Action(QStringLiteral("FilePrint"));
    QVERIFY(command->isVisible());
    QVERIFY(command->isEnabled());
    command->trigger();
}

// Prints the pages in the order of the table with one window, so the job of case n is
// m_printed.at(n). The checks after the loop rely on that: 1 is the category tree and 6 the loan
// table. A new case therefore belongs at the end.
void PagePrintCommandsTest::everyPagePrintsWhatItShows()
{
    ScriptedUi ui;
    auto w = openWindow(ui);
    QVERIFY(w);
    // The loan table needs a calculation first.
    auto *loan = w->findChild<LoanSimulatorPage *>();
    QVERIFY(loan);
    w->setActivePage(MainPage::Simulation);
    // Amount and insurance are set and the rest keeps the defaults of Parameters. Those give the
    // 180 instalments, and the rate of 6 that the printout is searched for.
    LoanSimulator::Parameters loanInput;
    loanInput.amount = QStringLiteral("100000");
    loanInput.insurance = QStringLiteral("0");
    loan->setParameters(loanInput);
    loan->calculate();
    QCOMPARE(loan->model()->rowCount(), 180);

    // An empty text skips the text check, which suits the chart, the one landscape page here. For
    // the categories the title itself serves as the text.
    const struct
    {
        MainPage page;
        QString title;
        QString text;
        QPageLayout::Orientation orientation;
    } cases[] = {
        {MainPage::Payees, QStringLiteral("Impresión de terceros"), QStringLiteral("91 555 55 55"), QPageLayout::Portrait},
        {MainPage::CategoryList, QStringLiteral("Impresión de categorías"), QStringLiteral("Impresión de categorías"),
         QPageLayout::Portrait},
        {MainPage::PaymentTypes, QStringLiteral("Impresión de tipos"), QStringLiteral("Ingreso"), QPageLayout::Portrait},
        {MainPage::Schedules, QStringLiteral("Impresión de vencimientos"), QStringLiteral("Casero"), QPageLayout::Portrait},
        {MainPage::Budget, QStringLiteral("Impresión del Presupuesto"), QStringLiteral("Paginas"), QPageLayout::Portrait},
        {MainPage::Reports, QStringLiteral("Impresión :Paginas.qzf"), QStringLiteral("Salario"), QPageLayout::Portrait},
        {MainPage::Simulation, QStringLiteral("Impresión de la tabla de amortización"), QStringLiteral("Tasa (%) : 6"),
         QPageLayout::Portrait},
        {MainPage::Charts, QStringLiteral("Impresión del gráfico"), QString(), QPageLayout::Landscape},
    };
    for (const auto &c : cases) {
        const qsizetype before = m_printed.size();
        print(*w, c.page);
        QCOMPARE(m_printed.size(), before + 1);
        const Printed &p = m_printed.last();
        QCOMPARE(p.title, c.title);
        QCOMPARE(p.orientation, c.orientation);
        // contains() on a string list compares whole entries: "Ingreso" has to be drawn as a text
        // of its own, not as part of a longer one.
        if (!c.text.isEmpty())
            QVERIFY2(p.texts.contains(c.text), qPrintable(c.title + QStringLiteral(": ") + p.texts.join(QLatin1Char('|'))));
    }
    // The categories print the tree the page shows, categories at x 20 and subcategories without their tab.
    const Printed &categoryPage = m_printed.at(1);
    for (const QString &t : categoryPage.texts)
        QVERIFY2(!t.startsWith(QLatin1Char('\t')), qPrintable(t));
    // Guards the loop above, which would pass on an empty list.
    QVERIFY(categoryPage.texts.size() > 3);
    // The loan table: 180 instalments on 4 pages.
    QCOMPARE(m_printed.at(6).pages, 4);
}

void PagePrintCommandsTest::pageButtonsFollowThePrintCommand()
{
    ScriptedUi ui;
    auto w = openWindow(ui);
    QVERIFY(w);
    const struct
    {
        MainPage page;
        const char *button;
        QString title;
    } cases[] = {
        {MainPage::Payees, "btnTiersImprimer", QStringLiteral("Impresión de terceros")},
        {MainPage::CategoryList, "btnCategoriesImprimer", QStringLiteral("Impresión de categorías")},
        {MainPage::PaymentTypes, "btnTypesImprimer", QStringLiteral("Impresión de tipos")},
        {MainPage::Schedules, "btnEcheancierImprimer", QStringLiteral("Impresión de vencimientos")},
        {MainPage::Budget, "btnBudgetImprimer", QStringLiteral("Impresión del Presupuesto")},
        {MainPage::Reports, "btnEtatsImprimer", QStringLiteral("Impresión :Paginas.qzf")},
        {MainPage::Simulation, "btnImprimerEmprunt", QStringLiteral("Impresión de la tabla de amortización")},
        {MainPage::Charts, "btnGraphiquesImprimer", QStringLiteral("Impresión del gráfico")},
        {MainPage::Notes, "btnNotesImprimer", QString()},
    };
    for (const auto &c : cases) {
        w->setActivePage(c.page);
        auto *button = w->findChild<QPushButton *>(QString::fromLatin1(c.button));
        QVERIFY2(button, c.button);
        // isHidden() tells whether the button itself was hidden, so the check does not depend on
        // whether the widgets around it are on screen.
        QVERIFY2(!button->isHidden(), c.button);
        QVERIFY2(button->isEnabled(), c.button);
        const qsizetype before = m_printed.size();
        button->click();
        if (c.title.isEmpty())
            continue; // the notes: see noteNeedsASelection
        QCOMPARE(m_printed.size(), before + 1);
        QCOMPARE(m_printed.last().title, c.title);
    }
    // The reports' pop-up menu holds the print command.
    auto *reports = w->findChild<QMenu *>(QStringLiteral("mnupopInformes"));
    QVERIFY(reports);
    QVERIFY(reports->actions().contains(w->Action(QStringLiteral("FilePrint"))));

    // Without an account, the account pages' buttons are off with the command; the lists' stay on.
    w->CloseAccount();
    w->updateActions();
    for (MainPage page : {MainPage::Reports, MainPage::Charts, MainPage::Budget, MainPage::Schedules}) {
        w->setActivePage(page);
        QVERIFY(!w->Action(QStringLiteral("FilePrint"))->isEnabled());
    }
    for (const char *name : {"btnEtatsImprimer", "btnGraphiquesImprimer", "btnBudgetImprimer", "btnEcheancierImprimer"}) {
        // The reports page is active for all four names, so the other three buttons are checked
        // while their own page is not in front.
        w->setActivePage(MainPage::Reports);
        QVERIFY2(!w->findChild<QPushButton *>(QString::fromLatin1(name))->isEnabled(), name);
    }
    w->setActivePage(MainPage::Simulation);
    QVERIFY(w->findChild<QPushButton *>(QStringLiteral("btnImprimerEmprunt"))->isEnabled());
}

// Calls printActivePage() directly, because triggering a disabled action does nothing and would
// not show that printing itself refuses without an account.
void PagePrintCommandsTest::accountPagesPrintNothingWithoutAccount()
{
    ScriptedUi ui;
    auto w = openWindow(ui);
    QVERIFY(w);
    w->CloseAccount();
    for (MainPage page : {MainPage::Reports, MainPage::Charts, MainPage::Budget, MainPage::Schedules}) {
        w->setActivePage(page);
        w->printActivePage();
    }
    QCOMPARE(m_printed.size(), 0);
    // The lists print without an account.
    w->setActivePage(MainPage::Payees);
    w->printActivePage();
    QCOMPARE(m_printed.size(), 1);
    QCOMPARE(m_printed.last().title, QStringLiteral("Impresión de terceros"));
}

void PagePrintCommandsTest::noteNeedsASelection()
{
    ScriptedUi ui;
    auto w = openWindow(ui);
    QVERIFY(w);
    auto *note = w->session().account().Notes.append(new Note);
    note->Name = QStringLiteral("Contrato");
    note->Date = QStringLiteral("01/01/2025");
    note->Payee = QStringLiteral("Casero");
    w->session().edit(RecordChange::Notes).commit();
    w->setActivePage(MainPage::Notes);
    auto *grid = w->findChild<QTableView *>(QStringLiteral("GrilleNote"));
    QVERIFY(grid);
    QCOMPARE(grid->model()->rowCount(), 1);
    // An invalid index leaves the grid without a current row, whatever it had chosen when the page
    // opened.
    grid->setCurrentIndex(QModelIndex());
    const qsizetype boxes = ui.boxes.size();
    w->printActivePage();
    QCOMPARE(m_printed.size(), 0);
    QCOMPARE(ui.boxes.size(), boxes + 1);
    QCOMPARE(ui.lastText(), QStringLiteral("Ninguna nota seleccionada"));

    grid->setCurrentIndex(grid->model()->index(0, 0));
    auto *editor = w->findChild<QTextEdit *>(QStringLiteral("RichNote"));
    QVERIFY(editor);
    editor->setPlainText(QStringLiteral("Renovar en enero"));
    w->printActivePage();
    QCOMPARE(m_printed.size(), 1);
    QCOMPARE(m_printed.last().title, QStringLiteral("Impresión de una nota"));
    // The whole list is compared, so neither the date nor the note's body may appear among the
    // drawn texts.
    QCOMPARE(m_printed.last().texts, (QStringList{QStringLiteral("Contrato"), QStringLiteral("Casero")}));
    QCOMPARE(editor->toPlainText(), QStringLiteral("Renovar en enero"));
}

// The columns whileDrawn and after say whether the chart's background has a gradient during the
// print and once it is done. With many colours it is taken away for the drawing and comes back if
// the option is on. With few colours it stays for the drawing and is gone afterwards.
void PagePrintCommandsTest::chartGradientLeftOutOfThePrintout_data()
{
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("highColor");
    QTest::addColumn<bool>("whileDrawn");
    QTest::addColumn<bool>("after");
    QTest::newRow("gradient on") << true << true << false << true;
    QTest::newRow("gradient off") << false << true << false << false;
    QTest::newRow("few colours") << true << false << true << false;
}

void PagePrintCommandsTest::chartGradientLeftOutOfThePrintout()
{
    QFETCH(bool, option);
    QFETCH(bool, highColor);
    QFETCH(bool, whileDrawn);
    QFETCH(bool, after);
    ScriptedUi ui;
    auto w = openWindow(ui);
    QVERIFY(w);
    // The option is changed after the account was opened, so redraw() below has to follow before
    // the background can be compared with it.
    w->workspace().options.GradianGraph = option;
    auto *charts = w->findChild<ChartsPage *>();
    QVERIFY(charts);
    charts->setHighColor(highColor);
    w->setActivePage(MainPage::Charts);
    charts->redraw();
    QCOMPARE(hasGradient(charts), option);
    QList<bool> seen;
    // Called by the print runner while the page is printing, before the runner draws the printout
    // again for its own record. gradientShown must be set before drawPrintout(), since calling an
    // empty std::function throws. The lambda writes to locals, so it must not run after this
    // function returns.
    m_watch = [&](const Printout &printout) {
        ChartWatchingSink sink;
        sink.gradientShown = [charts] { return hasGradient(charts); };
        drawPrintout(printout, sink);
        seen = sink.gradientWhileDrawn;
    };
    w->printActivePage();
    QCOMPARE(m_printed.size(), 1);
    // Comparing with a one-entry list also proves that the chart was drawn exactly once in this
    // pass.
    QCOMPARE(seen, QList<bool>{whileDrawn});
    QCOMPARE(hasGradient(charts), after);
}

QTEST_MAIN(PagePrintCommandsTest)
#include "tst_pageprintcommands.moc"
