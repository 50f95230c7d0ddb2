#pragma once
// The pictures, command buttons and side panels the payees, categories and
// types pages are built from.

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>
#include <functional>

class QAbstractItemView;
class QAction;
class QLabel;
class QMenu;
class QPainter;
class QPushButton;
class QWidget;

// A transparent square picture of `size` points drawn by `draw`, at the screen's pixel ratio.
QPixmap drawnPicture(int size, const std::function<void(QPainter &)> &draw);
// The pictures of the payee and type grids, by the models' image index:
// 0 expense, 2 income, 5 payee.
QPixmap listGridPicture(int index);
// The pictures of the page buttons ("add", "addsub", "edit", "delete", "search", "list", "print",
// "expand", "collapse").
QIcon listCommandIcon(const QString &kind);
// A command button of a list page.
QPushButton *listPageButton(const char *objectName, const QString &text, const QString &icon);
// A command of a list page's pop-up menu; its shortcut works while the focus is in `page`.
QAction *popupMenuAction(QMenu *menu, QWidget *page, const char *objectName, const QString &text,
                         const QString &shortcut, const char *icon);
// A right click in `view` pops up `popup` where the mouse is.
void popUpOnRightClick(QAbstractItemView *view, QMenu *popup, QObject *context);
// The left panel of a list page: its title, the command buttons, an optional
// details label and the "Más opciones" button that pops up `popup`.
QWidget *buildListPanel(const QString &title, const QList<QPushButton *> &buttons, QLabel *details,
                        QMenu *popup, const char *moreName);
