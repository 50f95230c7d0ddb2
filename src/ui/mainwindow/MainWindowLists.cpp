// The main window's side of the payees, categories and types pages: the
// pages' object, what they ask of the window, and the window's commands they follow.

#include "MainWindow.h"

#include "ListPages.h"

#include <QAction>

ListPages *MainWindow::buildListPages()
{
    if (!m_lists)
        m_lists = new ListPages(*m_session, m_workspace, [this] { return FormFilterShown; }, this);
    return m_lists;
}

void MainWindow::buildListCommands()
{
    ListPages *lp = buildListPages();
    connect(lp, &ListPages::registerPageWanted, this, [this] {
        if (QAction *a = m_pageActions.value(MainPage::Register))
            a->trigger();
    });
    lp->buildCommands(pageWidget(MainPage::Payees), pageWidget(MainPage::Categories), pageWidget(MainPage::PaymentTypes),
                      Action(QStringLiteral("FilePrint")));
}

void MainWindow::updateListCommands()
{
    if (m_lists)
        m_lists->updateCommands();
}
