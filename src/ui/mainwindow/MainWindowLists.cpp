// The main window's side of the payees, categories and types pages: what
// the pages ask of the window, and the window's commands they follow.

#include "ui/mainwindow/MainWindow.h"

#include "ui/lists/CategoryPage.h"
#include "ui/lists/PayeesPage.h"
#include "ui/lists/PaymentTypesPage.h"

#include <QAction>

void MainWindow::buildListCommands()
{
    QAction *print = Action(QStringLiteral("FilePrint"));
    for (ListPage *page : {static_cast<ListPage *>(m_payeesPage), static_cast<ListPage *>(m_categoryPage),
                           static_cast<ListPage *>(m_paymentTypesPage)})
        connect(page, &ListPage::registerPageWanted, this, [this] {
            if (QAction *a = m_pageActions.value(MainPage::Register))
                a->trigger();
        });
    m_payeesPage->buildCommands(pageWidget(MainPage::Payees), print);
    m_categoryPage->buildCommands(pageWidget(MainPage::CategoryList), print);
    m_paymentTypesPage->buildCommands(pageWidget(MainPage::PaymentTypes), print);
}

void MainWindow::updateListCommands()
{
    if (m_payeesPage)
        m_payeesPage->updateCommands();
    if (m_categoryPage)
        m_categoryPage->updateCommands();
    if (m_paymentTypesPage)
        m_paymentTypesPage->updateCommands();
}
