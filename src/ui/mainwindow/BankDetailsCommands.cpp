// "Imprimir CCC": the bank details of the open account, shown and printed as
// a sheet to hand out.

#include "ui/mainwindow/MainWindow.h"

#include "model/Account.h"
#include "session/AccountSession.h"
#include "ui/accounts/BankDetailsDialog.h"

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
