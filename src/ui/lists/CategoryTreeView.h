#pragma once
// `TreeCat`: the category tree view of the categories page. A node is dragged
// with the left button; the page decides whether a drop is taken and what it does.

#include "lists/CategoryRules.h"

#include <QPersistentModelIndex>
#include <QPoint>
#include <QTreeView>
#include <functional>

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

    std::function<bool(const QPoint &)> dragOver;   // CategoryPage::categoryDragOver
    std::function<void(const QPoint &)> dragDrop;   // CategoryPage::categoryDrop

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
