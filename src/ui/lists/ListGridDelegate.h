#pragma once
// The cell painter of the payee and type grids: the row's picture at the cell's left edge.

#include <QHash>
#include <QIcon>
#include <QStyledItemDelegate>

class ListGridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    mutable QHash<int, QIcon> m_icons;
};
