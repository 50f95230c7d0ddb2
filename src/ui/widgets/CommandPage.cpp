// The page entry shared by the pages that run their own commands: a switch to
// the page or a press of its button while it is shown, run once for a press
// that switches.

#include "ui/widgets/CommandPage.h"

#include <QAction>
#include <QStackedWidget>
#include <QTimer>

CommandPage::CommandPage(AccountSession &session, Workspace &workspace, RegisterNavigator &navigator, QWidget *window)
    : QObject(window), m_session(session), m_workspace(workspace), m_navigator(navigator), m_window(window)
{
}

bool CommandPage::isShown() const { return m_pages && m_page && m_pages->currentWidget() == m_page; }

void CommandPage::watchEntry(QWidget *page, QStackedWidget *pages, QAction *pageButton, std::function<void()> entry)
{
    m_page = page;
    m_pages = pages;
    connect(m_pages, &QStackedWidget::currentChanged, this, [this, entry](int index) {
        if (m_pages->widget(index) != m_page)
            return;
        // The page button that made the switch must not run the entry again.
        m_entered = true;
        QTimer::singleShot(0, this, [this] { m_entered = false; });
        entry();
    });
    if (pageButton)
        connect(pageButton, &QAction::triggered, this, [this, entry] {
            // The button of the page already shown runs the entry again.
            if (!m_entered && isShown())
                entry();
            m_entered = false;
        });
}
