/*
 * Adds a 16-pixel picture to the cells whose model answers ImageIndexRole; other cells keep the
 * standard look.
 */
#include "ui/lists/ListGridDelegate.h"

#include "ui/lists/ListPageWidgets.h"
#include "register/RegisterModel.h"

void ListGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant image = index.data(ImageIndexRole);
    if (!image.isValid())
        return;
    const int i = image.toInt();
    // Each picture is drawn once per delegate, then reused at every repaint.
    if (!m_icons.contains(i))
        m_icons.insert(i, QIcon(listGridPicture(i)));
    option->icon = m_icons.value(i);
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->decorationSize = QSize(16, 16);
}
