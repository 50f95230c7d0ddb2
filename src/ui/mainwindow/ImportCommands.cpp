// The main window's import commands: the QIF and OFX entry points, the bank
// web import, and the refresh of the main window after an import.

#include "MainWindow.h"

#include "Account.h"
#include "AccountSession.h"
#include "StatementImportWizard.h"
#include "BankWebImportDialog.h"
#include "RegisterModel.h"
#include "StatementImport.h"
#include "PageFillers.h"

#include <QAction>
#include <QPointer>

namespace {

// After an import appended operations: the register re-sorted and refilled,
// its count, the new current row, the account page, the payee and type lists.
void refreshAfterImport(MainWindow &w)
{
    w.refreshRegister(true);
    const int rows = w.registerModel()->rowCount();
    if (rows > 0)
        w.selectRegisterRow(RegisterRowAfterImport(rows, w.session().sortOrder()) - 1);
    w.registerRowClicked();
    w.session().setModified(true);
    if (w.ActivePage() != MainPage::Register) {
        w.PlayPageSound();
        w.SetActivePage(MainPage::Register);
    }
    RefreshPayeesGrid(w.session().account());
    RefreshTypesGrid(w.session().account());
}

} // namespace

int MainWindow::runQifOfxImport(ImportMode format, const QString &path)
{
    StatementImportWizard dialog(*m_session, format, m_workspace, *this, this);
    if (!path.isEmpty()) {
        if (format == ImportMode::QIF)
            dialog.LoadQIFFile(path);
        else
            dialog.LoadOFXFile(path);
    }
    const bool accepted = RunImportDialog(dialog) == QDialog::Accepted;
    return ImportHandOver(
        accepted, [this] { return SaveCopyAs(); }, [&dialog] { return dialog.ImportIntoAccount(); });
}

int MainWindow::ImportQIFFile(const QString &path) { return runQifOfxImport(ImportMode::QIF, path); }

int MainWindow::ImportOFXFile(const QString &path) { return runQifOfxImport(ImportMode::OFX, path); }

void MainWindow::buildImportCommands()
{
    SetImportRefreshHook([window = QPointer<MainWindow>(this)] {
        if (window)
            refreshAfterImport(*window);
    });

    const auto startImport = [this](int (MainWindow::*entryPoint)(const QString &)) {
        if (!m_session->isOpen())
            return;
        CloseToolWindows();
        (this->*entryPoint)(QString());
    };
    QAction *qif = Action(QStringLiteral("ImportQIF"));
    qif->setVisible(true);
    connect(qif, &QAction::triggered, this, [startImport] { startImport(&MainWindow::ImportQIFFile); });
    QAction *ofx = Action(QStringLiteral("ImportOFX"));
    ofx->setVisible(true);
    connect(ofx, &QAction::triggered, this, [startImport] { startImport(&MainWindow::ImportOFXFile); });

    QAction *web = Action(QStringLiteral("ToolImportStatement"));
    web->setVisible(true);
    connect(web, &QAction::triggered, this, [this] {
        if (!m_session->isOpen())
            return;
        CloseToolWindows();
        RunWebImport(*m_session, m_workspace, this);
    });
}
