// The main window's side of the budget page: what the page asks of the
// window (showing itself, the register filtered on a line) and the commands
// of the window it connects.

#include "ui/mainwindow/MainWindow.h"

#include "ui/budget/BudgetPage.h"
#include "ui/widgets/DateEdit.h"
#include "ui/register/FilterWindow.h"

#include <QAction>
#include <QCheckBox>

void MainWindow::buildBudgetCommands()
{
    if (!m_budgetPage)
        return;
    m_budgetPage->isFilterShown = [this] { return FormFilterShown; };
    connect(m_budgetPage, &BudgetPage::pageWanted, this, [this] { setActivePage(MainPage::Budget); });
    connect(m_budgetPage, &BudgetPage::lineOperationsWanted, this,
            [this](const BudgetLineFilter &line) { filterRegisterOnBudgetLine(line); });
    m_budgetPage->buildCommands(pageWidget(MainPage::Budget), m_pages, m_pageActions.value(MainPage::Budget),
                                Action(QStringLiteral("FilePrint")), Action(QStringLiteral("RecordToBudget")));
    connect(m_budgetPage, &BudgetPage::multiAccountWanted, this, &MainWindow::showMultiAccountWindow);
}

void MainWindow::filterRegisterOnBudgetLine(const BudgetLineFilter &line)
{
    if (FormFilterShown)
        return;
    setActivePage(MainPage::Register);
    FilterWindow *f = filterWindow();
    f->clearFilter();
    f->show();
    f->raise();
    if (line.useDates)
        f->setOtherPeriod(line.start, line.end);
    if (!line.category.isEmpty()) {
        f->selectCategory(line.category);
        // An empty subcategory still lists those of the category.
        f->selectSubcategory(line.subcategory);
    }
    f->applyFilter();
}
