#pragma once

#include "CategoryRules.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <functional>

class QAbstractButton;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class CategoryTree;
class CategoryTreeModel;
class PayeesModel;
class PaymentTypesModel;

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
// Set by the filter window. Until it is, the pages' "Ver las operaciones"
// commands stay hidden.
std::function<void(const ListFilterRequest &)> &ListFilterHook();

// Set by the operation editor: called with the new type's name after the
// types page added a type while the editor is shown (FormEditShown), so that
// the editor refills its type list and takes the new type.
std::function<void(const QString &typeName)> &TypeAddedHook();

// The pictures of the payee and type grids, by the models' image index:
// 0 expense, 2 income, 5 payee.
QPixmap ListGridPicture(int index);

// Draws a grid cell with the row's picture at the cell's left edge.
class ListGridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    mutable QHash<int, QIcon> m_icons;
};

// `TreeCat`: the category tree view. A node is dragged with the left
// button; the main window decides whether a drop is taken and what it does.
class CategoryTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit CategoryTreeView(QWidget *parent = nullptr);

    // The node of an index of the tree's model (invalid for none).
    CategoryNode nodeOf(const QModelIndex &index) const;
    QModelIndex indexOf(CategoryNode node) const;
    // Where a point of the viewport falls in the row of a category.
    CategoryDropZone dropZoneAt(const QPoint &pos) const;

    std::function<bool(const QPoint &)> dragOver;   // MainWindow::TreeCatDragOver
    std::function<void(const QPoint &)> dragDrop;   // MainWindow::TreeCatDragDrop

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dragLeaveEvent(QDragLeaveEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void setDropTarget(const QModelIndex &index);
    QPoint m_pressPos;
    bool m_pressed = false;
    QPersistentModelIndex m_dropTarget;
};

// The widgets of the payees, categories and types pages.
class ListPages : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Payees
    QTableView *GridPayees = nullptr;
    PayeesModel *payeesModel = nullptr;
    QMenu *mnupopTerceros = nullptr;
    QAction *PayeeAdd = nullptr;
    QAction *PayeeModify = nullptr;
    QAction *PayeeDelete = nullptr;
    QAction *PayeeSearch = nullptr;
    QAction *PayeeOperations = nullptr;
    QPushButton *btnPayeeOperations = nullptr;
    QLabel *PayeeDetails = nullptr;

    // Categories
    CategoryTreeView *TreeCat = nullptr;
    CategoryTreeModel *CategoryModel = nullptr;
    QMenu *mnupopCat = nullptr;
    QAction *CatAdd = nullptr;
    QAction *CatAddSub = nullptr;
    QAction *CatModify = nullptr;
    QAction *CatDelete = nullptr;
    QAction *CatOperations = nullptr;
    QPushButton *btnCategoriesOperations = nullptr;
    QLabel *CategoryDetails = nullptr;

    // Types
    QTableView *GrilleTypes = nullptr;
    PaymentTypesModel *TypesModel = nullptr;
    QMenu *mnupopTipos = nullptr;
    QAction *TypeAdd = nullptr;
    QAction *TypeModify = nullptr;
    QAction *TypeDelete = nullptr;
    QAction *TypeOperations = nullptr;
    QPushButton *btnTypesOperations = nullptr;
    QLabel *TypeDetails = nullptr;

    // The three pages' print buttons (shown with the print command).
    QList<QPushButton *> PrintButtons;
};

// The left panel of a list page: its title, the command buttons, an optional
// details label and the "Más opciones" button that pops up `popup`.
QWidget *BuildListPanel(const QString &title, const QList<QPushButton *> &buttons, QLabel *details,
                        QMenu *popup, const char *moreName);
// A command button of a list page.
QPushButton *ListPageButton(const char *objectName, const QString &text, const QString &icon);
// The pictures of the page buttons ("add", "addsub", "edit", "delete", "search", "list", "print",
// "expand", "collapse").
QIcon ListCommandIcon(const QString &kind);
