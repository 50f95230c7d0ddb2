/*
 * Shows wrapped entries that share one icon drawn in code, with selection colours the caller can
 * set.
 */
#include "ui/widgets/WrappedList.h"

#include <QPainter>

WrappedList::WrappedList(const QString &objectName, QWidget *parent) : QListWidget(parent)
{
    setObjectName(objectName);
    setWordWrap(true);
    setTextElideMode(Qt::ElideNone);
    // Lays the items out again when the list is resized, as the wrapped lines depend on its width.
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(false);
    setSpacing(1);
    setIconSize(QSize(16, 16));
}

void WrappedList::addEntry(const QString &text) { addItem(new QListWidgetItem(itemIcon(), text)); }

void WrappedList::setSelectionColors(const QColor &fill, const QColor &text)
{
    QPalette pal = palette();
    // Without a colour group, a colour is set for the active, inactive and disabled states alike.
    pal.setColor(QPalette::Highlight, fill);
    pal.setColor(QPalette::HighlightedText, text);
    setPalette(pal);
}

QIcon WrappedList::itemIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(0x40, 0x40, 0x80));
    p.setBrush(QColor(0xF4, 0xF4, 0xFF));
    p.drawRect(2, 1, 11, 13);
    for (int y = 4; y <= 11; y += 3)
        p.drawLine(4, y, 11, y);
    return QIcon(pm);
}
