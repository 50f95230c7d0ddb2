// The category tree view: the drag and drop of its nodes.

#include "ui/lists/CategoryTreeView.h"

#include "ui/lists/CategoryDelegate.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyle>

namespace {

// The format name alone marks a drag as a node: mouseMoveEvent stores no bytes under it, and
// dragEnterEvent only tests that it is present.
const char kCategoryMime[] = "application/x-talvera-category-node";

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
    // Qt's own drop indicator is off because paintEvent draws a frame around the target row
    // instead.
    setDropIndicatorShown(false);
    QFont f = font();
    // The previous family stays second in the list, as the fallback where Arial is not installed.
    f.setFamilies({QStringLiteral("Arial"), f.family()});
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::Text, QColor(0x00, 0x00, 0x80)); // navy
    setPalette(p);
}

// The model is read as two levels deep: the second child of the fourth top-level row gives
// Category 3 and Sub 1, while a top-level row leaves Sub at its default.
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

// The inverse of nodeOf. A negative Category, or no model, gives an invalid index; a negative Sub
// means the category row itself.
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
    // With the item at 50, a margin of 3 and a name 40 pixels wide, the label ends at 50 + 16 + 9
    // + 4 + 40 = 119.
    const int labelRight = item.left() + 16 + 3 * margin + 4 + fontMetrics().horizontalAdvance(index.data().toString());
    int buttonLeft = -1, buttonRight = -1;
    if (model()->hasChildren(index)) {
        // The expand arrow sits in the middle of the indentation left of the row.
        const int centre = item.left() - indentation() / 2;
        // With the indentation of 50 and an item starting at 50, the centre is 25 and the arrow
        // spans 17 to 33. A row without children keeps -1 for both edges.
        buttonLeft = centre - 8;
        buttonRight = centre + 8;
    }
    // QRect::right() is the last pixel inside the row, so the + 1 makes the limit exclusive like
    // labelRight; a long name is cut off there.
    return classifyCategoryDrop(pos.x(), item.left(), qMin(labelRight, item.right() + 1), buttonLeft, buttonRight);
}

void CategoryTreeView::mousePressEvent(QMouseEvent *e)
{
    m_pressed = e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid();
    m_pressPos = e->position().toPoint();
    QTreeView::mousePressEvent(e);
}

void CategoryTreeView::mouseMoveEvent(QMouseEvent *e)
{
    // Until the pointer has travelled the platform's drag distance from the press, moves stay with
    // the base class.
    if (!m_pressed || !(e->buttons() & Qt::LeftButton)
        || (e->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance()) {
        QTreeView::mouseMoveEvent(e);
        return;
    }
    // Cleared before exec(), which blocks until the drag ends, so another drag needs a new press.
    m_pressed = false;
    auto *drag = new QDrag(this);
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(kCategoryMime), QByteArray());
    drag->setMimeData(data);
    // The base class handled the press first, so the current index is normally the row under it.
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

// The page is asked again at each move, and the frame follows its answer; without a dragOver
// callback every position is refused.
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
    // The final position is checked once more, so dragDrop runs only where dragOver has just
    // agreed.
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
    // The persistent index follows its row when the model changes and turns invalid if the row is
    // removed, so paintEvent never frames a stale position.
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
    // The inset of 1 pixel keeps the 1.5-pixel pen, which reaches 0.75 to each side of the line,
    // inside the row.
    p.drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 3, 3);
}
