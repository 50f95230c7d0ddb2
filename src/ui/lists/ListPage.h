#pragma once
// What the payees, categories and types pages share: the request of their
// "Ver las operaciones" commands, the session and window they work on, their
// pop-up menu, operations and print commands, and the colours of their view.

#include "model/RecordGridModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTableView>
#include <functional>

class AccountSession;
class QAbstractItemView;
class QAction;
class QMenu;
class QPushButton;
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
    // Brings the visibility of the page's commands and its view's colours up to date.
    void updateCommands();

signals:
    // "Ver las operaciones": first the register page must be shown, then the
    // filter window set on `request`. Until something takes filterRequested,
    // the page's "Ver las operaciones" commands stay hidden.
    void registerPageWanted();
    void filterRequested(const ListFilterRequest &request);

protected:
    // `filterShown`: whether the filter window is shown; `window`: the main
    // window, parent of the dialogs and of the pop-up menu.
    ListPage(AccountSession &session, Workspace &workspace, std::function<bool()> filterShown, QWidget *window);

    // The page's pop-up menu, made by the page's content; `objectName` is the menu's.
    QMenu *newPopupMenu(const char *objectName);
    // The page's "Ver las operaciones" entry and button and its print button.
    void setCommandWidgets(QAbstractItemView *view, QAction *operationsAction, QPushButton *operationsButton,
                           QPushButton *printButton);
    QMenu *popupMenu() const { return m_popupMenu; }

    // Runs `handler` on a click of the page's button named `button` and, when
    // given, on the pop-up menu's `action`.
    void connectCommand(QWidget *page, const char *button, QAction *action, const std::function<void()> &handler);
    // The pop-up menu offers `actions` (the commands on one record) only when `selected()`.
    void enableWhenSelected(const QList<QAction *> &actions, const std::function<bool()> &selected);
    // The print command of the page: at the end of the pop-up menu, behind the
    // print button, and printing what `printList` prints while the page is shown.
    void connectPrint(QWidget *page, QAction *print, const std::function<void()> &printList);

    // The checks of "Ver las operaciones": nothing while the filter window is
    // shown; a message when no account is open or nothing is selected
    // (`noneSelected`). True when the request may go.
    bool operationsWanted(bool selected, const QString &noneSelected);
    void showFilteredRegister(const ListFilterRequest &request);

    AccountSession &m_session;
    Workspace &m_workspace;
    QWidget *m_window = nullptr;

private:
    std::function<bool()> m_filterShown;
    QAction *m_print = nullptr;
    QAbstractItemView *m_view = nullptr;
    QMenu *m_popupMenu = nullptr;
    QAction *m_operationsAction = nullptr;
    QPushButton *m_operationsButton = nullptr;
    QPushButton *m_printButton = nullptr;
};

// The details panel's texts: `text` made safe for a rich-text label, and a
// caption in bold over its value ("-" for an empty one).
QString escaped(const QString &text);
QString detailLine(const QString &caption, const QString &value);

// A list page's grid: its painter, and its pop-up menu on a right click.
void attachListPopup(QTableView *grid, QMenu *popup, QObject *context);
// The page's content: the panel of commands at the left of the grid.
void placeBesideGrid(QWidget *content, QWidget *panel, QAbstractItemView *grid);

// The record of the grid's current row, or null.
template <class T>
T *currentRecord(const QTableView *grid, const RecordGridModel<T> *model)
{
    if (!grid || !model)
        return nullptr;
    const QModelIndex i = grid->currentIndex();
    return i.isValid() ? model->recordAt(i.row()) : nullptr;
}

// Makes `row` the grid's current row; none for a row out of the grid.
void selectGridRow(QTableView *grid, int row);
// After a deletion the row that took the deleted record's place (or the new last row) is current.
void selectRowAfterDeletion(QTableView *grid, int row);
