#pragma once
// The cell painter of the schedules grid: the income or expense mark before
// the start date, texts cut with an ellipsis.

#include <QStyledItemDelegate>

class ScheduleGridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
