#pragma once
// The payees page: its widgets, the commands on the payees, and the requests
// it makes of the main window.

#include "ListPage.h"

#include <QList>

class QLabel;
class QPushButton;
class PayeesModel;
struct Payee;

class PayeesPage : public ListPage
{
    Q_OBJECT
public:
    PayeesPage(AccountSession &session, Workspace &workspace, std::function<bool()> filterShown, QWidget *window);

    // The contents of the payees page, around its grid (PayeesModel).
    QWidget *buildPayeesContent(QTableView *grid);
    // Connects the commands of the built page; `print` is the print command.
    void buildCommands(QWidget *payeesPage, QAction *print);
    // Brings the visibility of the page's commands and the grid's colours up to date.
    void updateCommands();

    void addPayee();
    void modifyPayee();
    void deletePayee();
    void searchPayee();
    void showPayeeOperations();
    Payee *selectedPayee() const;
    void selectPayee(const Payee *t);
    // The print command on the page: the list as the page shows it.
    void printPayees();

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

    // The page's print button (shown with the print command).
    QList<QPushButton *> PrintButtons;

private:
    // Sorts the account's list and fills the grid.
    void refreshPayeesGrid();
};
