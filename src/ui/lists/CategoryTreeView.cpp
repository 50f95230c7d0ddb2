// The category tree view: its pictures, and the drag and drop of its nodes.

#include "CategoryTreeView.h"

#include "ListPageWidgets.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

namespace {

const char kCategoryMime[] = "application/x-talvera-category-node";

// A category: a small folder; a subcategory: a tag.
QIcon categoryIcon(bool sub)
{
    return QIcon(DrawnPicture(16, [sub](QPainter &p) {
        if (!sub) {
            p.setPen(QPen(QColor(0xA0, 0x6A, 0x10), 1));
            p.setBrush(QColor(0xF2, 0xC1, 0x4E));
            QPainterPath path;
            path.moveTo(1.5, 4);
            path.lineTo(6, 4);
            path.lineTo(7.5, 5.5);
            path.lineTo(14.5, 5.5);
            path.lineTo(14.5, 13.5);
            path.lineTo(1.5, 13.5);
            path.closeSubpath();
            p.drawPath(path);
            p.setPen(QPen(QColor(0xFF, 0xE2, 0x9A), 1));
            p.drawLine(QPointF(2.5, 7), QPointF(13.5, 7));
        } else {
            p.setPen(QPen(QColor(0x2F, 0x6F, 0xB5), 1));
            p.setBrush(QColor(0xCF, 0xE0, 0xF5));
            QPainterPath path;
            path.moveTo(2.5, 4.5);
            path.lineTo(9.5, 4.5);
            path.lineTo(13.5, 8);
            path.lineTo(9.5, 11.5);
            path.lineTo(2.5, 11.5);
            path.closeSubpath();
            p.drawPath(path);
            p.setBrush(QColor(0x2F, 0x6F, 0xB5));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QRectF(4.5, 7, 2, 2));
        }
    }));
}

// The categories' pictures: a folder for a category, a tag for a subcategory.
class CategoryDelegate : public QStyledItemDelegate
{
public:
    explicit CategoryDelegate(QObject *parent)
        : QStyledItemDelegate(parent), m_category(categoryIcon(false)), m_sub(categoryIcon(true))
    {
    }

private:
    QIcon m_category;
    QIcon m_sub;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->icon = index.parent().isValid() ? m_sub : m_category;
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationSize = QSize(16, 16);
    }
};

} // namespace

CategoryTreeView::CategoryTreeView(QWidget *parent) : QTreeView(parent)
{
    setItemDelegate(new CategoryDelegate(this));
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setIndentation(50);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    QFont f = font();
    f.setFamilies({QStringLiteral("Arial"), f.family()});
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::Text, QColor(0x00, 0x00, 0x80)); // navy
    setPalette(p);
}

CategoryNode CategoryTreeView::nodeOf(const QModelIndex &index) const
{
    CategoryNode n;
    if (!index.isValid())
        return n;
    if (index.parent().isValid()) {
        n.Category = index.parent().row();
        n.Sub = index.row();
    } else {
        n.Category = index.row();
    }
    return n;
}

QModelIndex CategoryTreeView::indexOf(CategoryNode node) const
{
    if (!model() || node.Category < 0)
        return QModelIndex();
    const QModelIndex cat = model()->index(node.Category, 0);
    return node.Sub < 0 ? cat : model()->index(node.Sub, 0, cat);
}

CategoryDropZone CategoryTreeView::dropZoneAt(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return CategoryDropZone::Elsewhere;
    const QRect item = visualRect(index);
    // The label: the picture, its margins and the name.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int labelRight = item.left() + 16 + 3 * margin + 4 + fontMetrics().horizontalAdvance(index.data().toString());
    int buttonLeft = -1, buttonRight = -1;
    if (model()->hasChildren(index)) {
        // The expand arrow sits in the middle of the indentation left of the row.
        const int centre = item.left() - indentation() / 2;
        buttonLeft = centre - 8;
        buttonRight = centre + 8;
    }
    return ClassifyCategoryDrop(pos.x(), item.left(), qMin(labelRight, item.right() + 1), buttonLeft, buttonRight);
}

void CategoryTreeView::mousePressEvent(QMouseEvent *e)
{
    m_pressed = e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid();
    m_pressPos = e->position().toPoint();
    QTreeView::mousePressEvent(e);
}

void CategoryTreeView::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_pressed || !(e->buttons() & Qt::LeftButton)
        || (e->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance()) {
        QTreeView::mouseMoveEvent(e);
        return;
    }
    m_pressed = false;
    auto *drag = new QDrag(this);
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(kCategoryMime), QByteArray());
    drag->setMimeData(data);
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        const QIcon icon = categoryIcon(current.parent().isValid());
        drag->setPixmap(icon.pixmap(16, 16));
    }
    drag->exec(Qt::MoveAction);
    setDropTarget(QModelIndex());
}

void CategoryTreeView::dragEnterEvent(QDragEnterEvent *e)
{
    // Only nodes of this tree are taken.
    if (e->source() == this && e->mimeData()->hasFormat(QString::fromLatin1(kCategoryMime)))
        e->acceptProposedAction();
    else
        e->ignore();
}

void CategoryTreeView::dragMoveEvent(QDragMoveEvent *e)
{
    const QPoint pos = e->position().toPoint();
    const bool ok = e->source() == this && dragOver && dragOver(pos);
    setDropTarget(ok ? indexAt(pos) : QModelIndex());
    if (ok)
        e->acceptProposedAction();
    else
        e->ignore();
}

void CategoryTreeView::dragLeaveEvent(QDragLeaveEvent *e)
{
    setDropTarget(QModelIndex());
    QTreeView::dragLeaveEvent(e);
}

void CategoryTreeView::dropEvent(QDropEvent *e)
{
    setDropTarget(QModelIndex());
    const QPoint pos = e->position().toPoint();
    if (e->source() != this || !dragOver || !dragOver(pos)) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    if (dragDrop)
        dragDrop(pos);
}

void CategoryTreeView::setDropTarget(const QModelIndex &index)
{
    if (m_dropTarget == index)
        return;
    m_dropTarget = index;
    viewport()->update();
}

void CategoryTreeView::paintEvent(QPaintEvent *e)
{
    QTreeView::paintEvent(e);
    if (!m_dropTarget.isValid())
        return;
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette().color(QPalette::Highlight), 1.5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    const QRect r = visualRect(m_dropTarget);
    p.drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 3, 3);
}
