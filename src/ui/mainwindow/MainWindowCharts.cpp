// The charts and reports pages of the main window.

#include "ui/mainwindow/MainWindow.h"

#include "ui/charts/ChartPanel.h"
#include "ui/budget/BudgetPage.h"
#include "ui/charts/ChartsPage.h"
#include "ui/register/RegisterPage.h"
#include "ui/reports/MultiAccountWindows.h"
#include "ui/reports/ReportsPage.h"
#include "session/Workspace.h"

#include <QAction>
#include <QLabel>

QWidget *MainWindow::buildChartsPage()
{
    m_chartsPage = new ChartsPage(*m_session, m_workspace, [this] { return activePage() == MainPage::Charts; });
    return m_chartsPage;
}

QWidget *MainWindow::buildReportsPage()
{
    m_reportsPage = new ReportsPage(*m_session, m_workspace, [this] { return activePage() == MainPage::Reports; });
    connect(m_chartsPage, &ChartsPage::multiAccountRequested, this, &MainWindow::showMultiAccountWindow);
    connect(m_reportsPage, &ReportsPage::multiAccountRequested, this, &MainWindow::showMultiAccountWindow);
    return m_reportsPage;
}

void MainWindow::showMultiAccountWindow()
{
    if (m_multiWindow || !m_session->isOpen())
        return;
    auto *w = new MultiAccountWindow(*m_session, m_workspace, [this] { return activePage() == MainPage::Budget; }, this);
    m_multiWindow = w;
    FormSelectMultiShown = true;
    const auto source = [this]() -> std::unique_ptr<OperationSource> {
        if (!m_multiWindow || !FormSelectMultiShown)
            return nullptr;
        return std::make_unique<BorrowedSource>(m_multiWindow->selection());
    };
    m_chartsPage->setSource(source);
    m_reportsPage->setSource(source);
    if (m_budgetPage)
        m_budgetPage->setSource(source);
    const auto refresh = [this] {
        if (activePage() == MainPage::Charts)
            m_chartsPage->redraw();
        else if (activePage() == MainPage::Reports)
            m_reportsPage->build();
        else if (activePage() == MainPage::Budget && m_budgetPage)
            m_budgetPage->refresh();
    };
    connect(w, &MultiAccountWindow::selectionChanged, this, refresh);
    // Closing the window ends the mode at once: the page shown is redrawn
    // over the open account alone.
    const auto leave = [this, refresh] {
        if (!FormSelectMultiShown)
            return;
        FormSelectMultiShown = false;
        m_chartsPage->setSource({});
        m_reportsPage->setSource({});
        if (m_budgetPage)
            m_budgetPage->setSource({});
        refresh();
    };
    // (Not on its destruction: it goes with the main window's end too, when
    // the pages are no longer there to redraw.)
    connect(w, &QDialog::finished, this, leave);
    // The merged operations never outlive the account they started from.
    connect(m_session, &AccountSession::fileNameChanged, w, &QWidget::close);
    w->show();
    refresh();
}

void MainWindow::closeMultiAccountWindow()
{
    if (m_multiWindow)
        m_multiWindow->close();
}

void MainWindow::showMultiBalances()
{
    OpenAccountBalance open;
    if (m_session->isOpen()) {
        open.fileName = m_session->fileName();
        open.group = m_session->account().User.Group;
        open.balance = m_registerPage->finalBalanceText();
    }
    BalanceWindow w(m_workspace, open, this);
    w.exec();
}

MultiAccountWindow *MainWindow::multiAccountWindow() const { return m_multiWindow; }
