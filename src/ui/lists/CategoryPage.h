#pragma once
// The categories page: its widgets, the commands on the category tree, and
// the requests it makes of the main window.

#include "CategoryRules.h"
#include "ListPage.h"

#include <QList>

class QLabel;
class QPushButton;
class CategoryTreeModel;
class CategoryTreeView;

class CategoryPage : public ListPage
{
    Q_OBJECT
public:
    CategoryPage(AccountSession &session, Workspace &workspace, std::function<bool()> filterShown, QWidget *window);

    // The contents of the categories page, around the category tree's model.
    QWidget *buildCategoriesContent(CategoryTreeModel *model);
    // Connects the commands of the built page; `print` is the print command.
    void buildCommands(QWidget *categoriesPage, QAction *print);
    // Brings the visibility of the page's commands and the tree's colours up to date.
    void updateCommands();

    void addCategory();
    void addSubcategory();
    void modifyCategory();
    void deleteCategory();
    void expandCategories();
    void collapseCategories();
    void showCategoryOperations();
    bool categoryDragOver(const QPoint &pos);   // viewport position of TreeCat
    void categoryDrop(const QPoint &pos);
    CategoryNode selectedCategory() const;
    void selectCategory(CategoryNode node);
    // The print command on the page: the list as the page shows it.
    void printCategories();

    CategoryTreeView *TreeCat = nullptr;
    CategoryTreeModel *CategoryModel = nullptr;
    QMenu *mnupopCat = nullptr;
    QAction *CatAdd = nullptr;
    QAction *CatAddSub = nullptr;
    QAction *CatModify = nullptr;
    QAction *CatDelete = nullptr;
    QAction *CatOperations = nullptr;
    QPushButton *btnCategoriesOperations = nullptr;
    QLabel *CategoryDetails = nullptr;

    // The page's print button (shown with the print command).
    QList<QPushButton *> PrintButtons;
};
