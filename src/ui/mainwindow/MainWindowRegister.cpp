// The main window's side of the account page: it creates the register page
// with the session and wires it to the status bar, the menus and the
// reconciliation window.

#include "ui/mainwindow/MainWindow.h"

#include "session/AccountSession.h"
#include "ui/reconciliation/ReconciliationWindow.h"
#include "register/RegisterModel.h"
#include "ui/register/RegisterPage.h"

#include <QAction>
#include <QLabel>

QWidget *MainWindow::buildRegisterPage()
{
    m_registerPage = new RegisterPage(*m_session);
    m_registerPage->setPointingDateSource([this] { return pointingDate(); });
    connect(m_registerPage, &RegisterPage::sortRequested, this, [this](int order) {
        setSortOrder(order);
        // The header moved its arrow to the clicked heading; only a heading
        // that sorts keeps it.
        m_registerPage->showSortMark();
    });
    connect(m_registerPage, &RegisterPage::viewResized, this, [this] { formResize(); });
    connect(m_registerPage, &RegisterPage::refilled, this, [this] { ShowRecordCount(); });
    connect(m_registerPage, &RegisterPage::currentRowShown, this, [this](int row) {
        if (!m_session->fileName().isEmpty())
            m_status[1]->setText(row >= 0 ? QStringLiteral("Li : %1").arg(row + 1) : QString());
    });
    connect(m_registerPage, &RegisterPage::differenceChanged, this, [this](const QString &text) {
        if (m_reconciliationWindow)
            m_reconciliationWindow->showDifference(text);
    });
    return m_registerPage;
}

void MainWindow::checkVueClick(bool threeLines)
{
    m_workspace.options.ThreeLineView = threeLines;
    m_registerPage->setThreeLineView(threeLines, m_workspace.options.HLine);
}

void MainWindow::setSortOrder(int order)
{
    if (activePage() != MainPage::Register)
        return;
    m_registerPage->sortBy(order);
    updateActions();
}

RegisterModel *MainWindow::registerModel() const { return m_registerPage->registerModel(); }
QTableView *MainWindow::registerView() const { return m_registerPage->registerView(); }
int MainWindow::currentRegisterRow() const { return m_registerPage->currentRegisterRow(); }
Operation *MainWindow::currentOperation() const { return m_registerPage->currentOperation(); }
void MainWindow::selectRegisterRow(int row) { m_registerPage->selectRegisterRow(row); }
void MainWindow::selectOperation(const Operation *op) { m_registerPage->selectOperation(op); }
void MainWindow::registerRowClicked() { m_registerPage->registerRowClicked(); }
