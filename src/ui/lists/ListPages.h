#pragma once
// The payees, categories and types pages: their widgets, the commands on
// their records, and the requests they make of the main window.

#include "CategoryRules.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class AccountSession;
class QAction;
class QLabel;
class QMenu;
class QPoint;
class QPushButton;
class QTableView;
class QWidget;
class CategoryTreeModel;
class CategoryTreeView;
class PayeesModel;
class PaymentTypesModel;
struct Payee;
struct PaymentType;
struct Workspace;

// What "Ver las operaciones" of the payees, categories and types pages asks
// of the filter window: the filter cleared, then set on the one field given
// (a payee, a type, or a category with or without a subcategory, each by
// exact name) and run.
struct ListFilterRequest
{
    QString Payee;
    QString Type;
    QString Category;
    QString Subcategory;
};

class ListPages : public QObject
{
    Q_OBJECT
public:
    // `filterShown`: whether the filter window is shown; `window`: the main
    // window, parent of the dialogs.
    ListPages(AccountSession &session, Workspace &workspace, std::function<bool()> filterShown, QWidget *window);

    // The contents of the payees, types and categories pages, around their
    // grids (PayeesModel, PaymentTypesModel) and the category tree's model.
    QWidget *buildPayeesContent(QTableView *grid);
    QWidget *buildTypesContent(QTableView *grid);
    QWidget *buildCategoriesContent(CategoryTreeModel *model);
    // Connects the commands of the three built pages; `print` is the print command.
    void buildCommands(QWidget *payeesPage, QWidget *categoriesPage, QWidget *typesPage, QAction *print);
    // Brings the visibility of the pages' commands and the grids' colours up to date.
    void updateCommands();

    // Payees
    void addPayee();
    void modifyPayee();
    void deletePayee();
    void searchPayee();
    void showPayeeOperations();
    Payee *selectedPayee() const;
    void selectPayee(const Payee *t);
    // Categories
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
    // Types
    void addPaymentType();
    void modifyPaymentType();
    void deletePaymentType();
    void showPaymentTypeOperations();
    PaymentType *selectedType() const;
    void selectType(const PaymentType *t);
    // The print command on each page: the list as the page shows it.
    void printPayees();
    void printCategories();
    void printPaymentTypes();

    // Payees
    QTableView *GridPayees = nullptr;
    PayeesModel *payeesModel = nullptr;
    QMenu *mnupopPayees = nullptr;
    QAction *PayeeAdd = nullptr;
    QAction *PayeeModify = nullptr;
    QAction *PayeeDelete = nullptr;
    QAction *PayeeSearch = nullptr;
    QAction *PayeeOperations = nullptr;
    QPushButton *btnPayeeOperations = nullptr;
    QLabel *PayeeDetails = nullptr;

    // Categories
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

    // Types
    QTableView *GrilleTypes = nullptr;
    PaymentTypesModel *TypesModel = nullptr;
    QMenu *mnupopTipos = nullptr;
    QAction *TypeAdd = nullptr;
    QAction *TypeModify = nullptr;
    QAction *TypeDelete = nullptr;
    QAction *TypeOperations = nullptr;
    QPushButton *btnTypesOperations = nullptr;
    QLabel *TypeDetails = nullptr;

    // The three pages' print buttons (shown with the print command).
    QList<QPushButton *> PrintButtons;

signals:
    // "Ver las operaciones": first the register page must be shown, then the
    // filter window set on `request`. Until something takes filterRequested,
    // the pages' "Ver las operaciones" commands stay hidden.
    void registerPageWanted();
    void filterRequested(const ListFilterRequest &request);

private:
    // Each sorts the account's list and fills its grid.
    void refreshPayeesGrid();
    void refreshTypesGrid();
    void showFilteredRegister(const ListFilterRequest &request);

    AccountSession &m_session;
    Workspace &m_workspace;
    std::function<bool()> m_filterShown;
    QWidget *m_window = nullptr;
    QAction *m_print = nullptr;
};
