// The main window's side of the schedules page: what the page asks of the
// window, and the commands of the window the page connects.

#include "ui/mainwindow/MainWindow.h"

#include "ui/schedules/SchedulesPage.h"

void MainWindow::buildScheduleCommands()
{
    if (!m_schedulePage)
        return;
    connect(m_schedulePage, &SchedulesPage::pageWanted, this, [this] { setActivePage(MainPage::Schedules); });
    connect(m_schedulePage, &SchedulesPage::gridsResizeWanted, this, [this] { resizeListGrids(); });
    m_schedulePage->buildCommands(pageWidget(MainPage::Schedules), m_pages, m_pageActions.value(MainPage::Schedules),
                                  Action(QStringLiteral("FilePrint")), Action(QStringLiteral("RecordToSchedule")));
}
