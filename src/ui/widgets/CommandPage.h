#pragma once
// The base of the main window's pages that run their own commands on the open
// account (the schedules, the budget): what they work with, where they stand
// among the pages, and what entering one does.

#include <QObject>
#include <functional>

class AccountSession;
class QAction;
class QStackedWidget;
class QWidget;
class RegisterNavigator;
struct Workspace;

class CommandPage : public QObject
{
    Q_OBJECT
protected:
    // `window`: the main window, parent of the page's dialogs and menus.
    CommandPage(AccountSession &session, Workspace &workspace, RegisterNavigator &navigator, QWidget *window);

    // `page`: the page's widget in `pages`. `entry` runs when `pages` switches
    // to the page, and when `pageButton` (may be null) is pressed while the
    // page is shown already; the press that makes the switch runs it once.
    void watchEntry(QWidget *page, QStackedWidget *pages, QAction *pageButton, std::function<void()> entry);
    // Whether the page is the one shown.
    bool isShown() const;

    AccountSession &m_session;
    Workspace &m_workspace;
    RegisterNavigator &m_navigator;
    QWidget *m_window = nullptr;

private:
    QWidget *m_page = nullptr;
    QStackedWidget *m_pages = nullptr;
    bool m_entered = false;                      // the entry already ran for this switch
};
