// The main window's search, replace and filter commands: "Buscar" and
// "Reemplazar" of the Edit menu, "Filtrar la cuenta" and "Desactivar el
// filtro" of the register's menus and of the account page's left panel.

#include "ui/mainwindow/MainWindow.h"
#include "ui/register/RegisterPage.h"

#include "register/FilterCriteria.h"
#include "ui/register/FilterWindow.h"
#include "ui/register/SearchWindow.h"
#include "ui/widgets/ToolWindows.h"
#include "ui/register/ReplaceWindow.h"
#include "session/AccountSession.h"

#include <QAction>
#include <QToolButton>

// Builds the search window at the first request and then hands out the same one. It is a child of
// the main window, so it lives until that is destroyed.
SearchWindow *MainWindow::searchWindow()
{
    if (!m_searchWindow)
        m_searchWindow = new SearchWindow(*m_registerPage, prompts(), this);
    return m_searchWindow;
}

ReplaceWindow *MainWindow::replaceWindow()
{
    // A null pointer means the window was not asked for yet. The first call needs the session and
    // the register page to exist, since both are dereferenced here.
    if (!m_replaceWindow)
        m_replaceWindow = new ReplaceWindow(*m_session, *m_registerPage, this);
    return m_replaceWindow;
}

FilterWindow *MainWindow::filterWindow()
{
    // The connection belongs inside this branch: made at every call, it would pile up and run
    // updateActions once per earlier request.
    if (!m_filterWindow) {
        m_filterWindow = new FilterWindow(*m_session, m_workspace, *m_registerPage, this);
        connect(m_filterWindow, &FilterWindow::filterApplied, this, &MainWindow::updateActions);
    }
    return m_filterWindow;
}

void MainWindow::filterRegisterOn(const QString &type, const QString &payee, const QString &category,
                                  const QString &subcategory)
{
    // The page comes first, because setActivePage ends in CloseToolWindows. A tool window shown
    // before the switch could be closed again by it.
    setActivePage(MainPage::Register);
    FilterWindow *f = filterWindow();
    // Criteria left from an earlier filter would otherwise narrow the new one. Each empty argument
    // below then leaves its criterion unset: with only a payee given, selectPayee alone is called
    // before applyFilter.
    f->clearFilter();
    f->show();
    f->raise();
    if (!type.isEmpty())
        f->selectType(type);
    if (!payee.isEmpty())
        f->selectPayee(payee);
    if (!category.isEmpty())
        f->selectCategory(category);
    if (!subcategory.isEmpty())
        f->selectSubcategory(subcategory);
    f->applyFilter();
}

void MainWindow::buildFilterCommands()
{
    QAction *filter = Action(QStringLiteral("Filter1"));
    filter->setVisible(true);
    connect(filter, &QAction::triggered, this, [this] {
        // The filter window, unless it is already shown.
        if (FormFilterShown)
            return;
        FilterWindow *f = filterWindow();
        f->show();
        f->raise();
        f->activateWindow();
    });
    QAction *noFilter = Action(QStringLiteral("NoFilter1"));
    noFilter->setVisible(true);
    // Going through filterWindow() means this also works before the filter window was ever shown;
    // it is then built but stays hidden.
    connect(noFilter, &QAction::triggered, this, [this] {
        // What the filter window's "Cancelar el filtro" does.
        filterWindow()->clearFilter();
    });

    QAction *search = Action(QStringLiteral("EditSearch"));
    search->setVisible(true);
    connect(search, &QAction::triggered, this, [this] {
        if (FormSearchShown)
            return;
        SearchWindow *s = searchWindow();
        s->show();
        s->raise();
        s->activateWindow();
    });
    QAction *replace = Action(QStringLiteral("EditReplace"));
    replace->setVisible(true);
    connect(replace, &QAction::triggered, this, [this] {
        // Replacing needs the register in front and an open account, whereas the search command
        // above only tests that its window is not shown yet.
        if (FormReplaceShown || activePage() != MainPage::Register || !m_session->isOpen())
            return;
        ReplaceWindow *r = replaceWindow();
        r->show();
        r->raise();
        r->activateWindow();
    });

    // The account page's two filter buttons.
    const struct { const char *button; const char *action; } buttons[] = {
        {"btnCompteFiltrer", "Filter1"}, {"btnCompteAnnulerFiltre", "NoFilter1"}};
    // The buttons are looked up by object name among the window's children, so the pages must be
    // built first. A button that is not found is skipped.
    for (const auto &b : buttons)
        if (auto *button = findChild<QToolButton *>(QString::fromLatin1(b.button))) {
            // With a default action the button takes its text, icon and enabled state from the
            // menu command and triggers it, so no separate click handler is needed.
            button->setDefaultAction(Action(QString::fromLatin1(b.action)));
            button->setVisible(true);
        }
}
