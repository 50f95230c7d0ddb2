/*
 * Puts the direction mark into the cells of the schedule grid. When the view styles a cell,
 * initStyleOption() lets the base class fill the option, then asks the model for an image number:
 * a valid one adds a round icon, and its value picks which of the two. directionIcon() paints both
 * once and hands out shared copies afterwards.
 */
#include "ui/schedules/ScheduleGridDelegate.h"

#include "register/RegisterModel.h"

#include <QPainter>

namespace {

// The income and expense marks of the grid's first column.
QIcon directionIcon(bool income)
{
    // Painted on the first call, because a QPixmap needs the running application; index 0 is the
    // red down arrow, index 1 the green up arrow.
    static const QIcon icons[2] = {
        [] {
            QPixmap pm(16, 16);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xC0, 0x39, 0x2B));
            p.drawEllipse(QRectF(1, 1, 14, 14));
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(QPointF(8, 4), QPointF(8, 11.5));
            p.drawPolyline(QPolygonF({QPointF(5, 8.5), QPointF(8, 11.5), QPointF(11, 8.5)}));
            return QIcon(pm);
        }(),
        [] {
            QPixmap pm(16, 16);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x2E, 0x8B, 0x57));
            p.drawEllipse(QRectF(1, 1, 14, 14));
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(QPointF(8, 12), QPointF(8, 4.5));
            p.drawPolyline(QPolygonF({QPointF(5, 7.5), QPointF(8, 4.5), QPointF(11, 7.5)}));
            return QIcon(pm);
        }()};
    return icons[income ? 1 : 0];
}

} // namespace

void ScheduleGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->textElideMode = Qt::ElideRight;
    const QVariant image = index.data(ImageIndexRole);
    if (image.isValid()) {
        option->features |= QStyleOptionViewItem::HasDecoration;
        // Only the value 2 gives the income mark; another valid number, such as 1, gives the
        // expense mark.
        option->icon = directionIcon(image.toInt() == 2);
        option->decorationSize = QSize(14, 14);
    }
}
