#pragma once
// The types of payment page: its widgets, the commands on the types, and the
// requests it makes of the main window.

#include "ui/lists/ListPage.h"

class QLabel;
class PaymentTypesModel;
struct PaymentType;

class PaymentTypesPage : public ListPage
{
    Q_OBJECT
public:
    PaymentTypesPage(AccountSession &session, Workspace &workspace, std::function<bool()> filterShown, QWidget *window);

    // The types of the open account, as the grid shows them.
    PaymentTypesModel *model() const { return m_model; }
    // The contents of the page, around `grid` (showing model()).
    QWidget *buildContent(QTableView *grid);
    // Connects the commands of the built page; `print` is the print command.
    void buildCommands(QWidget *page, QAction *print);

    void addPaymentType();
    void modifyPaymentType();
    void deletePaymentType();
    void showPaymentTypeOperations();
    PaymentType *selectedType() const;
    void selectType(const PaymentType *t);
    // The print command on the page: the list as the page shows it.
    void printList();

private:
    // Sorts the account's list and fills the grid.
    void refreshGrid();

    PaymentTypesModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QAction *m_addAction = nullptr;
    QAction *m_modifyAction = nullptr;
    QAction *m_deleteAction = nullptr;
    QAction *m_operationsAction = nullptr;
    QLabel *m_detailsLabel = nullptr;
};
