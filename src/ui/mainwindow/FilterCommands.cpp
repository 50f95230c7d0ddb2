// The main window's search, replace and filter commands: "Buscar" and
// "Reemplazar" of the Edit menu, "Filtrar la cuenta" and "Desactivar el
// filtro" of the register's menus and of the account page's left panel.

#include "MainWindow.h"

#include "FilterCriteria.h"
#include "FilterWindow.h"
#include "SearchWindow.h"
#include "ToolWindows.h"
#include "ReplaceWindow.h"

#include <QAction>
#include <QToolButton>

void MainWindow::buildFilterCommands()
{
    // The register, its balances and "Filtro activado" follow the filter's criteria.
    InstallRegisterFilter();

    QAction *filter = Action(QStringLiteral("Filter1"));
    filter->setVisible(true);
    connect(filter, &QAction::triggered, this, [this] {
        // btnCompteFiltrerClick: the window, unless it is already shown.
        if (FormFilterShown)
            return;
        FilterWindow *f = GetFormFilter();
        f->show();
        f->raise();
        f->activateWindow();
    });
    QAction *noFilter = Action(QStringLiteral("NoFilter1"));
    noFilter->setVisible(true);
    connect(noFilter, &QAction::triggered, this, [] {
        // btnCompteAnnulerFiltreClick: the window's "Cancelar el filtro".
        GetFormFilter()->ButtonNoFilterClick();
    });

    QAction *search = Action(QStringLiteral("EditSearch"));
    search->setVisible(true);
    connect(search, &QAction::triggered, this, [this] {
        if (FormSearchShown)
            return;
        SearchWindow *s = GetFormSearch();
        s->show();
        s->raise();
        s->activateWindow();
    });
    QAction *replace = Action(QStringLiteral("EditReplace"));
    replace->setVisible(true);
    connect(replace, &QAction::triggered, this, [this] {
        if (FormReplaceShown || ActivePage() != MainPage::Register || CurrentAccountFile.isEmpty())
            return;
        ReplaceWindow *r = GetFormReplace();
        r->show();
        r->raise();
        r->activateWindow();
    });

    // The account page's two filter buttons.
    const struct { const char *button; const char *action; } buttons[] = {
        {"btnCompteFiltrer", "Filter1"}, {"btnCompteAnnulerFiltre", "NoFilter1"}};
    for (const auto &b : buttons)
        if (auto *button = findChild<QToolButton *>(QString::fromLatin1(b.button))) {
            button->setDefaultAction(Action(QString::fromLatin1(b.action)));
            button->setVisible(true);
        }
}
