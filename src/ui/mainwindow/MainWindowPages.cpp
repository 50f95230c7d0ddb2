// The list pages of the main window: schedules, budget, payees, categories,
// types and notes, each showing its list from the open account or the shared file.

#include "ui/mainwindow/MainWindow.h"
#include "ui/register/RegisterPage.h"

#include "model/CategoryTree.h"
#include "model/Account.h"
#include "schedules/ScheduleDates.h"
#include "register/RegisterModel.h"
#include "schedules/ScheduleModel.h"
#include "budget/BudgetLinesModel.h"
#include "ui/budget/BudgetPage.h"
#include "ui/tools/DeskCalculatorWindow.h"
#include "ui/tools/FinancialCalculatorDialog.h"
#include "ui/tools/LoanSimulatorPage.h"
#include "lists/PayeesModel.h"
#include "lists/PaymentTypesModel.h"
#include "notes/NotesModel.h"
#include "ui/notes/NotesPage.h"
#include <QTextEdit>
#include "ui/lists/CategoryPage.h"
#include "ui/lists/PayeesPage.h"
#include "ui/lists/PaymentTypesPage.h"
#include "ui/schedules/SchedulesPage.h"

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTextBrowser>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QLabel *pageTitle(const QString &text)
{
    auto *t = new QLabel(text);
    QFont f = t->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    t->setFont(f);
    t->setStyleSheet(QStringLiteral("color: #1F4F8A; padding: 2px 0 4px 0;"));
    return t;
}

// A read-only grid over one of the record models.
QTableView *listGrid(QAbstractItemModel *model, const char *objectName)
{
    auto *v = new QTableView;
    v->setObjectName(QString::fromLatin1(objectName));
    v->setModel(model);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setAlternatingRowColors(true);
    v->setWordWrap(false);
    v->verticalHeader()->hide();
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 6);
    v->horizontalHeader()->setHighlightSections(false);
    v->horizontalHeader()->setStretchLastSection(true);
    v->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return v;
}

QWidget *pageFrame(const QString &title, QWidget *content)
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(8, 6, 8, 8);
    l->addWidget(pageTitle(title));
    l->addWidget(content, 1);
    return w;
}

} // namespace

QWidget *MainWindow::buildSimulationPage()
{
    m_loanPage = new LoanSimulatorPage(*m_session, m_workspace, this);
    m_loanPage->setObjectName(QStringLiteral("PageSimulation"));
    connect(m_loanPage, &LoanSimulatorPage::financialCalculatorRequested, this, [this] { openFinancialCalculator(); });
    return pageFrame(QStringLiteral("Simulación de préstamo"), m_loanPage);
}

void MainWindow::openDeskCalculator()
{
    if (!m_deskCalculator) {
        // A window of its own (no parent), freed with this one.
        m_deskCalculator = new DeskCalculatorWindow(m_prompts, m_workspace.settings);
        m_deskCalculator->setAttribute(Qt::WA_QuitOnClose, false);
    }
    m_deskCalculator->showCalculator();
    playDialogSound();
}

void MainWindow::openFinancialCalculator()
{
    FinancialCalculatorDialog dialog(m_prompts, [this] { openDeskCalculator(); }, this);
    playDialogSound();
    dialog.exec();
}

QWidget *MainWindow::buildSchedulesPage()
{
    // The page owns its model; the commands, the details and the due list go around the two grids.
    m_schedulePage = new SchedulesPage(*m_session, m_workspace, *m_registerPage, this);
    QTableView *grid = listGrid(m_schedulePage->scheduleModel(), "GrilleEcheancier");
    QTableView *due = listGrid(m_session->dueOccurrences(), "ListViewEcheIns");
    for (int c = 5; c < m_session->dueOccurrences()->columnCount(); ++c)
        due->setColumnHidden(c, true);
    m_listGrids.insert(int(MainPage::Schedules), grid);
    return pageFrame(QStringLiteral("Vencimientos"), m_schedulePage->buildPanels(grid, due));
}

QWidget *MainWindow::buildBudgetPage()
{
    // The page owns the models of its two grids; the period, the result and
    // the line commands go around them.
    m_budgetPage = new BudgetPage(*m_session, m_workspace, *m_registerPage, this);
    QTableView *incomeGrid = listGrid(m_budgetPage->linesModel(1), "GrilleBudgetRevenus");
    QTableView *expenseGrid = listGrid(m_budgetPage->linesModel(0), "GrilleBudgetDepenses");
    m_listGrids.insert(int(MainPage::Budget) * 100, incomeGrid);
    m_listGrids.insert(int(MainPage::Budget) * 100 + 1, expenseGrid);
    return pageFrame(QStringLiteral("Presupuesto"), m_budgetPage->buildPage(incomeGrid, expenseGrid));
}

QWidget *MainWindow::buildPayeesPage()
{
    m_payeesPage = new PayeesPage(*m_session, m_workspace, [this] { return FormFilterShown; }, this);
    QTableView *grid = listGrid(m_payeesPage->model(), "GrilleTiers");
    m_listGrids.insert(int(MainPage::Payees), grid);
    return pageFrame(QStringLiteral("Terceros"), m_payeesPage->buildContent(grid));
}

QWidget *MainWindow::buildTypesPage()
{
    m_paymentTypesPage = new PaymentTypesPage(*m_session, m_workspace, [this] { return FormFilterShown; }, this);
    QTableView *grid = listGrid(m_paymentTypesPage->model(), "GrilleTypes");
    m_listGrids.insert(int(MainPage::PaymentTypes), grid);
    return pageFrame(QStringLiteral("Tipos de operación"), m_paymentTypesPage->buildContent(grid));
}

QWidget *MainWindow::buildCategoryPage()
{
    if (!m_workspace.categoryTree)
        m_workspace.categoryTree = new CategoryTree;
    // The tree is shown sorted by text, as read and after each addition.
    m_workspace.categoryTree->setSortOnAssign(true);
    m_workspace.categoryTree->sortByText();
    auto *model = new CategoryTreeModel(m_workspace.categoryTree, this);
    m_categoryModel = model;
    m_categoryPage = new CategoryPage(*m_session, m_workspace, [this] { return FormFilterShown; }, this);
    return pageFrame(QStringLiteral("Categorías"), m_categoryPage->buildContent(model));
}

QWidget *MainWindow::buildNotesPage()
{
    m_notesPage = new NotesPage(*m_session, m_workspace, this);
    QTableView *grid = listGrid(m_notesPage->model(), "GrilleNote");
    // The name takes what the reminder date leaves, at any width of the grid:
    // the date column never goes out of sight behind a scroll bar.
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_listGrids.insert(int(MainPage::Notes), grid);
    QWidget *content = m_notesPage->buildContent(grid);
    return pageFrame(QStringLiteral("Notas"), content);
}
