#pragma once
// What the payees, categories and types pages share: the request of their
// "Ver las operaciones" commands, the session and window they work on, and
// the pieces their panels and grids are built from.

#include "RecordGridModel.h"
#include "UserPrompts.h"

#include <QObject>
#include <QTableView>
#include <QString>
#include <functional>

class AccountSession;
class QAction;
class QMenu;
class QPoint;
class QTableView;
class QWidget;
struct Workspace;

// What "Ver las operaciones" of the payees, categories and types pages asks
// of the filter window: the filter cleared, then set on the one field given
// (a payee, a type, or a category with or without a subcategory, each by
// exact name) and run.
struct ListFilterRequest
{
    QString Payee;
    QString Type;
    QString Category;
    QString Subcategory;
};

class ListPage : public QObject
{
    Q_OBJECT
public:
    // `filterShown`: whether the filter window is shown; `window`: the main
    // window, parent of the dialogs.
    ListPage(AccountSession &session, Workspace &workspace, std::function<bool()> filterShown, QWidget *window);

signals:
    // "Ver las operaciones": first the register page must be shown, then the
    // filter window set on `request`. Until something takes filterRequested,
    // the pages' "Ver las operaciones" commands stay hidden.
    void registerPageWanted();
    void filterRequested(const ListFilterRequest &request);

protected:
    void showFilteredRegister(const ListFilterRequest &request);

    AccountSession &m_session;
    Workspace &m_workspace;
    std::function<bool()> m_filterShown;
    QWidget *m_window = nullptr;
    QAction *m_print = nullptr;
};

QString escaped(const QString &text);
QString detailLine(const QString &caption, const QString &value);

// A command of a list page's pop-up menu; its shortcut works while the focus is in the page.
QAction *listAction(QMenu *menu, QWidget *page, const char *name, const QString &text, const QString &shortcut,
                    const char *icon);
// A list page's grid: its painter, and its pop-up menu on a right click.
void attachListPopup(QTableView *grid, QMenu *popup, QObject *context);

// The page's content: the panel of commands at the left of the grid.
void placeBesideGrid(QWidget *content, QWidget *panel, QTableView *grid);

template <class T>
T *currentRecord(const QTableView *grid, const RecordGridModel<T> *model)
{
    if (!grid || !model)
        return nullptr;
    const QModelIndex i = grid->currentIndex();
    return i.isValid() ? model->recordAt(i.row()) : nullptr;
}

void selectGridRow(QTableView *grid, int row);

// After a deletion the row that took the deleted record's place (or the new last row) is current.
void selectRowAfterDeletion(QTableView *grid, int row);

// The checks of "Ver las operaciones": nothing while the filter window is
// shown; a message when no account is open or nothing is selected.
bool operationsWanted(UserPrompts &prompts, bool filterShown, bool noAccount, bool selected, const QString &noneSelected);
