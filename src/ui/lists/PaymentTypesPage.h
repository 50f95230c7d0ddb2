#pragma once
// The types of payment page: its widgets, the commands on the types, and the
// requests it makes of the main window.

#include "ListPage.h"

#include <QList>

class QLabel;
class QPushButton;
class PaymentTypesModel;
struct PaymentType;

class PaymentTypesPage : public ListPage
{
    Q_OBJECT
public:
    // `editorShown`: whether the operation editor is shown.
    PaymentTypesPage(AccountSession &session, Workspace &workspace, std::function<bool()> filterShown,
                     std::function<bool()> editorShown, QWidget *window);

    // The contents of the types page, around its grid (PaymentTypesModel).
    QWidget *buildTypesContent(QTableView *grid);
    // Connects the commands of the built page; `print` is the print command.
    void buildCommands(QWidget *typesPage, QAction *print);
    // Brings the visibility of the page's commands and the grid's colours up to date.
    void updateCommands();

    void addPaymentType();
    void modifyPaymentType();
    void deletePaymentType();
    void showPaymentTypeOperations();
    PaymentType *selectedType() const;
    void selectType(const PaymentType *t);
    // The print command on the page: the list as the page shows it.
    void printPaymentTypes();

    QTableView *GrilleTypes = nullptr;
    PaymentTypesModel *TypesModel = nullptr;
    QMenu *mnupopTipos = nullptr;
    QAction *TypeAdd = nullptr;
    QAction *TypeModify = nullptr;
    QAction *TypeDelete = nullptr;
    QAction *TypeOperations = nullptr;
    QPushButton *btnTypesOperations = nullptr;
    QLabel *TypeDetails = nullptr;

    // The page's print button (shown with the print command).
    QList<QPushButton *> PrintButtons;

signals:
    // A type was added while the operation editor is shown: the editor refills
    // its type list and takes the new type.
    void typeAddedWhileEditing(const QString &typeName);

private:
    // Sorts the account's list and fills the grid.
    void refreshTypesGrid();

    std::function<bool()> m_editorShown;
};
