// "Imprimir CCC": the bank details of the open account, shown and printed as
// a sheet to hand out.

#include "MainWindow.h"

#include "Account.h"
#include "AccountSession.h"
#include "BankDetailsDialog.h"

#include <QAction>

void MainWindow::wireBankDetailsCommand()
{
    QAction *ccc = Action(QStringLiteral("AccountPrintCCC"));
    ccc->setStatusTip(QStringLiteral("Imprimir los datos bancarios"));
    ccc->setVisible(true);
    connect(ccc, &QAction::triggered, this, &MainWindow::printBankDetailsClick);
}

void MainWindow::printBankDetailsClick()
{
    if (!m_session->isOpen())
        return;
    BankDetailsDialog form(m_session->prompts(), m_session->account().User, this);
    form.exec();
}
