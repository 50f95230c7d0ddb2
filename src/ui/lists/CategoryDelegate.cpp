/*
 * Draws the two small pictures of the category tree and puts one before each cell's text. The
 * constructor draws both once and keeps them, so painting a cell only picks one. The choice rests
 * on the index alone: a cell with a valid parent is a subcategory.
 */
#include "ui/lists/CategoryDelegate.h"

#include "ui/lists/ListPageWidgets.h"

#include <QPainter>
#include <QPainterPath>

QIcon categoryIcon(bool sub)
{
    // Both shapes use coordinates of a 16 by 16 picture, the size initStyleOption() sets as
    // decorationSize; change them together.
    return QIcon(drawnPicture(16, [sub](QPainter &p) {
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

CategoryDelegate::CategoryDelegate(QObject *parent)
    : QStyledItemDelegate(parent), m_category(categoryIcon(false)), m_sub(categoryIcon(true))
{
}

void CategoryDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base call comes first because it fills the option from the model and could overwrite
    // what follows.
    QStyledItemDelegate::initStyleOption(option, index);
    option->icon = index.parent().isValid() ? m_sub : m_category;
    // Without this flag the style draws no icon, as the base sets it only when the model supplies
    // a decoration.
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->decorationSize = QSize(16, 16);
}
