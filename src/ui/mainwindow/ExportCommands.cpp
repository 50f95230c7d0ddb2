// The main window's register exports: delimited text, QIF, HTML and XML
// with its viewer page. Each closes the tool windows, asks its options in an
// export dialog, then writes every operation of the account (in the
// register's order), or those of the chosen period, into one file written
// whole. The register's filter does not apply to the exports.

#include "ui/mainwindow/MainWindow.h"

#include "model/Account.h"
#include "session/AccountSession.h"
#include "model/Dates.h"
#include "ui/exporting/CsvExportDialog.h"
#include "ui/exporting/ExportDialogs.h"
#include "exporting/ExportWriter.h"
#include "ui/exporting/HtmlQifExportDialog.h"
#include "exporting/RegisterExport.h"
#include "ui/register/RegisterPage.h"
#include "ui/exporting/XmlExportDialog.h"
#include "model/UserPrompts.h"
#include "model/Utils.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSpinBox>

namespace {

ExportPeriod periodOf(bool use, const QDate &from, const QDate &to)
{
    ExportPeriod p;
    p.use = use;
    p.from = from;
    p.to = to;
    return p;
}

// Every operation of the account, in the register's order, within the period,
// also those the register's filter hides; their running balances are then
// those of the whole account (the register shows its filtered ones again
// once the file is written).
ExportSelection operationsToWrite(Account &account, const ExportPeriod &period, bool filterActive)
{
    if (filterActive)
        account.ComputeBalances(QString());
    return selectOperationsForExport(account.Operations, period, nullptr);
}

void showWriteFailure(UserPrompts &prompts, const QString &reason)
{
    prompts.showMessage(reason.isEmpty() ? kExportWriteError : kExportWriteError + QStringLiteral("\n\n") + reason,
                        mtError, mbOK);
}

// Builds the bytes (only when the selection is good) and writes them; the
// failure, if any, is shown once the hourglass is gone.
bool writeExport(UserPrompts &prompts, RegisterNavigator &navigator, const QString &path,
                 const ExportSelection &selection, const std::function<QByteArray(const ExportOperations &)> &build)
{
    QString error;
    bool ok = selection.ok;
    if (!ok) {
        error = selection.error;
    } else {
        WaitCursor wait(prompts);
        ok = writeExportFile(path, build(selection.operations), &error);
    }
    if (!ok)
        showWriteFailure(prompts, error);
    // The register shows its filtered balances again.
    if (navigator.registerFilter().recompile())
        navigator.refreshRegister(false);
    return ok;
}

} // namespace

void MainWindow::buildExportCommands()
{
    const struct { const char *name; void (MainWindow::*handler)(); } commands[] = {
        {"ExportCSV", &MainWindow::exportTexteCSVClick},
        {"ExportQIF", &MainWindow::exportQIFClick},
        {"ExportHTML", &MainWindow::exportHTMLClick},
        {"ExportXML", &MainWindow::exportXMLClick}};
    for (const auto &c : commands) {
        QAction *a = Action(QString::fromLatin1(c.name));
        a->setVisible(true);
        connect(a, &QAction::triggered, this, c.handler);
    }
}

void MainWindow::exportTexteCSVClick()
{
    if (!m_session->isOpen())
        return;
    CloseToolWindows();
    CsvExportDialog dialog(m_workspace, this);
    if (runExportDialog(dialog) != QDialog::Accepted)
        return;
    const ExportSelection selection = operationsToWrite(m_session->account(), periodOf(dialog.UsePeriod, dialog.DateFrom, dialog.DateTo),
                                                        m_registerPage->registerFilter().recompile());
    const QString separator = dialog.Separator;
    const bool header = dialog.WithHeader;
    const QString symbol = m_session->account().currencySymbol();
    writeExport(m_prompts, *m_registerPage, dialog.FileName, selection, [&](const ExportOperations &ops) {
        return registerDelimitedText(ops, separator, header, symbol);
    });
}

void MainWindow::exportQIFClick()
{
    if (!m_session->isOpen())
        return;
    CloseToolWindows();
    HtmlQifExportDialog dialog(m_workspace, this);
    dialog.IsQIF = true;
    dialog.setWindowTitle(QStringLiteral("Exportar la cuenta a formato QIF"));
    if (runExportDialog(dialog) != QDialog::Accepted)
        return;
    const ExportSelection selection = operationsToWrite(m_session->account(), periodOf(dialog.UsePeriod, dialog.DateFrom, dialog.DateTo),
                                                        m_registerPage->registerFilter().recompile());
    writeExport(m_prompts, *m_registerPage, dialog.FileName, selection,
                [](const ExportOperations &ops) { return exportTextBytes(registerQifLines(ops)); });
}

void MainWindow::exportHTMLClick()
{
    if (!m_session->isOpen())
        return;
    CloseToolWindows();
    HtmlQifExportDialog dialog(m_workspace, this);
    dialog.IsQIF = false;
    dialog.setWindowTitle(QStringLiteral("Exportar la cuenta a formato HTML"));
    if (runExportDialog(dialog) != QDialog::Accepted)
        return;
    const ExportSelection selection = operationsToWrite(m_session->account(), periodOf(dialog.UsePeriod, dialog.DateFrom, dialog.DateTo),
                                                        m_registerPage->registerFilter().recompile());
    const QString account = accountNameForExport(m_session->fileName());
    const QString symbol = m_session->account().currencySymbol();
    writeExport(m_prompts, *m_registerPage, dialog.FileName, selection, [&](const ExportOperations &ops) {
        return exportHtmlBytes(registerHtmlLines(ops, account, Dates::today(), symbol));
    });
}

void MainWindow::exportXMLClick()
{
    if (!m_session->isOpen())
        return;
    CloseToolWindows();
    XmlExportDialog dialog(*m_session, m_workspace, this);
    if (runExportDialog(dialog) != QDialog::Accepted)
        return;
    const QString xmlPath = dialog.FileName;
    const XmlViewerOptions viewer = dialog.viewerOptions();
    const QString viewerPath = dialog.viewerPageToWrite();

    const ExportSelection selection = operationsToWrite(m_session->account(), periodOf(dialog.UsePeriod, dialog.DateFrom, dialog.DateTo),
                                                        m_registerPage->registerFilter().recompile());
    const QString symbol = m_session->account().currencySymbol();
    writeExport(m_prompts, *m_registerPage, xmlPath, selection, [&symbol](const ExportOperations &ops) {
        return exportLatin1Bytes(registerXmlLines(ops, symbol));
    });
    // The viewer page is written even when the XML file failed.
    if (!viewerPath.isEmpty())
        writeExport(m_prompts, *m_registerPage, viewerPath, ExportSelection(), [&](const ExportOperations &) {
            return exportLatin1Bytes(xmlViewerLines(xmlPath, viewer, registerXmlViewerColumns()));
        });
}
