// The charts and reports pages of the main window.

#include "MainWindow.h"

#include "ChartPanel.h"
#include "ChartsPage.h"
#include "PageFillers.h"
#include "ReportsPage.h"

QWidget *MainWindow::buildChartsPage()
{
    m_chartsPage = new ChartsPage(*m_session, m_workspace, [this] { return activePage() == MainPage::Charts; });
    return m_chartsPage;
}

QWidget *MainWindow::buildReportsPage()
{
    m_reportsPage = new ReportsPage(*m_session, m_workspace, [this] { return activePage() == MainPage::Reports; });
    PageFillerHooks &ph = pageHooks();
    // The account is gone: no report, and no chart of it either.
    ph.clearReport = [this, previous = ph.clearReport] {
        if (previous)
            previous();
        m_reportsPage->clear();
        m_chartsPage->chart->drawNothing();
    };
    // The budget page may have put its own before: both follow the selectors.
    ph.applyPeriodSelection = [this, previous = ph.applyPeriodSelection](const PeriodSelection &s) {
        if (previous)
            previous(s);
        m_chartsPage->applyPeriodSelection(s);
        m_reportsPage->applyPeriodSelection(s);
    };
    return m_reportsPage;
}
