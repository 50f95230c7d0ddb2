// The main window's import commands: the QIF and OFX entry points, the bank
// web import, and the refresh of the main window after an import.

#include "ui/mainwindow/MainWindow.h"

#include "model/Account.h"
#include "session/AccountSession.h"
#include "ui/importing/StatementImportWizard.h"
#include "ui/importing/BankWebImportDialog.h"
#include "ui/importing/Aeb43ImportDialog.h"
#include "ui/importing/CsvImportWizard.h"
#include "register/RegisterModel.h"
#include "importing/StatementImport.h"
#include "ui/register/RegisterPage.h"

#include <QAction>

namespace {

// After an import appended operations (its edit closed on the session, so the
// account is marked modified, the register was re-sorted and refilled and the
// payee and type lists follow): the new current row and the account page.
void refreshAfterImport(MainWindow &w)
{
    const int rows = w.registerModel()->rowCount();
    if (rows > 0)
        w.selectRegisterRow(registerRowAfterImport(rows, w.session().sortOrder()) - 1);
    w.registerRowClicked();
    if (w.activePage() != MainPage::Register) {
        w.playPageSound();
        w.setActivePage(MainPage::Register);
    }
}

} // namespace

int MainWindow::runQifOfxImport(ImportMode format, const QString &path)
{
    StatementImportWizard dialog(*m_session, format, m_workspace, *m_registerPage, this);
    if (!path.isEmpty()) {
        if (format == ImportMode::QIF)
            dialog.loadQIFFile(path);
        else
            dialog.loadOFXFile(path);
    }
    const bool accepted = runImportDialog(dialog) == QDialog::Accepted;
    const int added = importHandOver(
        prompts(), accepted, [this] { return SaveCopyAs(); }, [&dialog] { return dialog.ImportIntoAccount(); });
    if (added > 0)
        refreshAfterImport(*this);
    return added;
}

int MainWindow::importQIFFile(const QString &path) { return runQifOfxImport(ImportMode::QIF, path); }

int MainWindow::importOFXFile(const QString &path) { return runQifOfxImport(ImportMode::OFX, path); }

void MainWindow::buildImportCommands()
{
    const auto startImport = [this](int (MainWindow::*entryPoint)(const QString &)) {
        if (!m_session->isOpen())
            return;
        CloseToolWindows();
        (this->*entryPoint)(QString());
    };
    QAction *qif = Action(QStringLiteral("ImportQIF"));
    qif->setVisible(true);
    connect(qif, &QAction::triggered, this, [startImport] { startImport(&MainWindow::importQIFFile); });
    QAction *ofx = Action(QStringLiteral("ImportOFX"));
    ofx->setVisible(true);
    connect(ofx, &QAction::triggered, this, [startImport] { startImport(&MainWindow::importOFXFile); });

    // AEB 43: no comparison page and no backup question; the dialog appends
    // what the account does not hold yet.
    const auto importN43 = [this](const QString &path) {
        Aeb43ImportDialog dialog(*m_session, m_workspace, this);
        if (!path.isEmpty())
            dialog.loadFile(path);
        runImportDialog(dialog);
        if (dialog.lastAdded() > 0)
            refreshAfterImport(*this);
    };
    QAction *n43 = Action(QStringLiteral("ImportN43"));
    n43->setVisible(true);
    connect(n43, &QAction::triggered, this, [this, importN43] {
        if (!m_session->isOpen())
            return;
        CloseToolWindows();
        importN43(QString());
    });

    // Delimited text: the wizard, then the backup offer and the append.
    const auto importCsv = [this](const QString &path) {
        CsvImportWizard dialog(*m_session, m_workspace, *m_registerPage, this);
        if (!path.isEmpty())
            dialog.loadCSVFile(path);
        const bool accepted = runImportDialog(dialog) == QDialog::Accepted;
        const int added = importHandOver(
            prompts(), accepted, [this] { return SaveCopyAs(); }, [&dialog] { return dialog.ImportIntoAccount(); });
        if (added > 0)
            refreshAfterImport(*this);
    };
    QAction *csv = Action(QStringLiteral("ImportCSV"));
    csv->setVisible(true);
    connect(csv, &QAction::triggered, this, [this, importCsv] {
        if (!m_session->isOpen())
            return;
        CloseToolWindows();
        importCsv(QString());
    });

    // A downloaded statement goes to the import of its format.
    WebImportHandlers webImports;
    webImports.delimited = importCsv;
    webImports.aeb43 = importN43;
    webImports.ofx = [this](const QString &path) { importOFXFile(path); };
    webImports.qif = [this](const QString &path) { importQIFFile(path); };
    QAction *web = Action(QStringLiteral("ToolImportStatement"));
    web->setVisible(true);
    connect(web, &QAction::triggered, this, [this, webImports] {
        if (!m_session->isOpen())
            return;
        CloseToolWindows();
        runWebImport(*m_session, m_workspace, webImports, this);
    });
}
