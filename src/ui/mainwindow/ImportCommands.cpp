// The main window's import commands: the QIF and OFX entry points, the bank
// web import, and the refresh of the main window after an import.

#include "MainWindow.h"

#include "Account.h"
#include "StatementImportWizard.h"
#include "BankWebImportDialog.h"
#include "RegisterModel.h"
#include "StatementImport.h"
#include "PageFillers.h"

#include <QAction>

namespace {

int runQifOfxImport(ImportMode format, const QString &path)
{
    if (!DataObject)
        return -1;
    StatementImportWizard dialog(format, frmMainQZ);
    if (!path.isEmpty()) {
        if (format == ImportMode::QIF)
            dialog.LoadQIFFile(path);
        else
            dialog.LoadOFXFile(path);
    }
    const bool accepted = RunImportDialog(dialog) == QDialog::Accepted;
    return ImportHandOver(
        accepted, [] { return frmMainQZ && frmMainQZ->SaveCopyAs(); }, [&dialog] { return dialog.ImportIntoAccount(); });
}

// After an import appended operations: the register re-sorted and refilled,
// its count, the new current row, the account page, the payee and type lists.
void refreshAfterImport()
{
    MainWindow *w = frmMainQZ;
    if (!w)
        return;
    w->refreshRegister(true);
    const int rows = w->registerModel()->rowCount();
    if (rows > 0)
        w->selectRegisterRow(RegisterRowAfterImport(rows, AccountSortOrder) - 1);
    w->registerRowClicked();
    AccountModified = true;
    if (w->ActivePage() != MainPage::Register) {
        w->PlayPageSound();
        w->SetActivePage(MainPage::Register);
    }
    RefreshPayeesGrid(*DataObject);
    RefreshTypesGrid(*DataObject);
}

} // namespace

int ImportQIFFile(const QString &path) { return runQifOfxImport(ImportMode::QIF, path); }

int ImportOFXFile(const QString &path) { return runQifOfxImport(ImportMode::OFX, path); }

void MainWindow::buildImportCommands()
{
    SetImportRefreshHook(&refreshAfterImport);

    const auto startImport = [this](int (*entryPoint)(const QString &)) {
        if (CurrentAccountFile.isEmpty())
            return;
        CloseToolWindows();
        entryPoint(QString());
    };
    QAction *qif = Action(QStringLiteral("ImportQIF"));
    qif->setVisible(true);
    connect(qif, &QAction::triggered, this, [startImport] { startImport(&ImportQIFFile); });
    QAction *ofx = Action(QStringLiteral("ImportOFX"));
    ofx->setVisible(true);
    connect(ofx, &QAction::triggered, this, [startImport] { startImport(&ImportOFXFile); });

    QAction *web = Action(QStringLiteral("ToolImportStatement"));
    web->setVisible(true);
    connect(web, &QAction::triggered, this, [this] {
        if (CurrentAccountFile.isEmpty())
            return;
        CloseToolWindows();
        RunWebImport();
    });
}
