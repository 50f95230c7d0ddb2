#pragma once
// The payees page: its widgets, the commands on the payees, and the requests
// it makes of the main window.

#include "ui/lists/ListPage.h"

class QLabel;
class PayeesModel;
struct Payee;

class PayeesPage : public ListPage
{
    Q_OBJECT
public:
    PayeesPage(AccountSession &session, Workspace &workspace, std::function<bool()> filterShown, QWidget *window);

    // The payees of the open account, as the grid shows them.
    PayeesModel *model() const { return m_model; }
    // The contents of the page, around `grid` (showing model()).
    QWidget *buildContent(QTableView *grid);
    // Connects the commands of the built page; `print` is the print command.
    void buildCommands(QWidget *page, QAction *print);

    void addPayee();
    void modifyPayee();
    void deletePayee();
    void searchPayee();
    void showPayeeOperations();
    Payee *selectedPayee() const;
    void selectPayee(const Payee *t);
    // The print command on the page: the list as the page shows it.
    void printList();

private:
    // Sorts the account's list and fills the grid.
    void refreshGrid();

    PayeesModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QAction *m_addAction = nullptr;
    QAction *m_modifyAction = nullptr;
    QAction *m_deleteAction = nullptr;
    QAction *m_searchAction = nullptr;
    QAction *m_operationsAction = nullptr;
    QLabel *m_detailsLabel = nullptr;
};
