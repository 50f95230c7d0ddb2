#pragma once
// The cell painter of the category tree: a folder before a category, a tag before a subcategory.

#include <QIcon>
#include <QStyledItemDelegate>

// The picture of a category (a small folder) or of a subcategory (a tag).
QIcon categoryIcon(bool sub);

class CategoryDelegate : public QStyledItemDelegate
{
public:
    explicit CategoryDelegate(QObject *parent);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QIcon m_category;
    QIcon m_sub;
};
