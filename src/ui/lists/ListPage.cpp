// What the payees, categories and types pages share: showing the register
// filtered on one record, and the pieces of their panels and grids.

#include "ListPage.h"

#include "ListGridDelegate.h"
#include "ListPageWidgets.h"

#include <QAction>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QMenu>

ListPage::ListPage(AccountSession &session, Workspace &workspace, std::function<bool()> filterShown, QWidget *window)
    : QObject(window), m_session(session), m_workspace(workspace), m_filterShown(std::move(filterShown)),
      m_window(window)
{
}

QString escaped(const QString &text) { return text.toHtmlEscaped(); }

QString detailLine(const QString &caption, const QString &value)
{
    return QStringLiteral("<b>%1</b><br>%2").arg(escaped(caption), value.isEmpty() ? QStringLiteral("-") : value);
}

// ---- Building the pages ----------------------------------------------------------------------

// A command of a list page's pop-up menu; its shortcut works while the focus is in the page.
QAction *listAction(QMenu *menu, QWidget *page, const char *name, const QString &text, const QString &shortcut,
                    const char *icon)
{
    QAction *a = menu->addAction(listCommandIcon(QString::fromLatin1(icon)), text);
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) {
        a->setShortcut(QKeySequence(shortcut));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        page->addAction(a);
    }
    return a;
}
// A list page's grid: its painter, and its pop-up menu on a right click.
void attachListPopup(QTableView *grid, QMenu *popup, QObject *context)
{
    grid->setItemDelegate(new ListGridDelegate(grid));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, context,
                     [grid, popup](const QPoint &pos) { popup->exec(grid->viewport()->mapToGlobal(pos)); });
}

// The page's content: the panel of commands at the left of the grid.
void placeBesideGrid(QWidget *content, QWidget *panel, QTableView *grid)
{
    auto *l = new QHBoxLayout(content);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(panel);
    l->addWidget(grid, 1);
}

// ---- Grid rows and the register filtered on one record -------------------------------------

void selectGridRow(QTableView *grid, int row)
{
    if (row < 0 || row >= grid->model()->rowCount()) {
        grid->selectionModel()->clearCurrentIndex();
        grid->clearSelection();
        return;
    }
    const QModelIndex index = grid->model()->index(row, 0);
    grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid->scrollTo(index);
}

// After a deletion the row that took the deleted record's place (or the new last row) is current.
void selectRowAfterDeletion(QTableView *grid, int row)
{
    const int rows = grid->model()->rowCount();
    if (rows > 0)
        selectGridRow(grid, qMin(row, rows - 1));
}

// The checks of "Ver las operaciones": nothing while the filter window is
// shown; a message when no account is open or nothing is selected.
bool operationsWanted(UserPrompts &prompts, bool filterShown, bool noAccount, bool selected, const QString &noneSelected)
{
    if (filterShown)
        return false;
    if (noAccount) {
        prompts.messageDialog(QStringLiteral("¡Ninguna cuenta seleccionada!"), mtError, mbOK);
        return false;
    }
    if (!selected) {
        prompts.messageDialog(noneSelected, mtError, mbOK);
        return false;
    }
    return true;
}

void ListPage::showFilteredRegister(const ListFilterRequest &request)
{
    // The page switch closes the tool windows; the filter window opens after it.
    const ListFilterRequest r = request;
    emit registerPageWanted();
    emit filterRequested(r);
}
