#pragma once
// The categories page: its widgets, the commands on the category tree, and
// the requests it makes of the main window.

#include "lists/CategoryRules.h"
#include "ui/lists/ListPage.h"

class QLabel;
class QPoint;
class CategoryTreeModel;
class CategoryTreeView;

class CategoryPage : public ListPage
{
    Q_OBJECT
public:
    CategoryPage(AccountSession &session, Workspace &workspace, std::function<bool()> filterShown, QWidget *window);

    // The contents of the page, around a tree view of the category tree's model.
    QWidget *buildContent(CategoryTreeModel *model);
    // Connects the commands of the built page; `print` is the print command.
    void buildCommands(QWidget *page, QAction *print);

    void addCategory();
    void addSubcategory();
    void modifyCategory();
    void deleteCategory();
    void expandAll();
    void collapseAll();
    void showCategoryOperations();
    bool categoryDragOver(const QPoint &pos);   // viewport position of the tree view
    void categoryDrop(const QPoint &pos);
    CategoryNode selectedCategory() const;
    void selectCategory(CategoryNode node);
    // The print command on the page: the tree as the page shows it.
    void printList();

private:
    CategoryTreeView *m_tree = nullptr;
    CategoryTreeModel *m_model = nullptr;
    QAction *m_addAction = nullptr;
    QAction *m_addSubcategoryAction = nullptr;
    QAction *m_modifyAction = nullptr;
    QAction *m_deleteAction = nullptr;
    QAction *m_operationsAction = nullptr;
    QLabel *m_detailsLabel = nullptr;
};
