/*
 * Runs the export commands of the budget, report and loan tables, from the user's choices to the
 * finished file. The text exports go through askDelimited and the HTML exports through askHtml;
 * the loan XML export drives its own dialog because it can produce a second file, the viewer page.
 * Each command gives up with false as soon as its dialog is cancelled or its path refused, before
 * any bytes are built. All the bytes pass through write, which reports a failure to the user
 * itself, so callers need only the returned bool.
 */
#include "ui/exporting/TableExportCommands.h"

#include "session/AccountSession.h"
#include "ui/exporting/CsvExportDialog.h"
#include "model/Dates.h"
#include "ui/exporting/ExportDialogs.h"
#include "exporting/ExportWriter.h"
#include "exporting/RegisterExport.h"
#include "exporting/TableExports.h"
#include "model/UserPrompts.h"
#include "session/Workspace.h"
#include "ui/exporting/XmlExportDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// Returns false after showing the failure, with the detail from writeExportFile below the general
// text when there is one.
bool write(UserPrompts &prompts, const QString &path, const QByteArray &bytes)
{
    QString error;
    bool ok;
    {
        // The inner block ends the wait cursor before the error message below can open.
        WaitCursor wait(prompts);
        ok = writeExportFile(path, bytes, &error);
    }
    if (!ok)
        prompts.showMessage(error.isEmpty() ? kExportWriteError : kExportWriteError + QStringLiteral("\n\n") + error,
                            mtError, mbOK);
    return ok;
}

// The delimited-text dialog without its period; the file name, separator and
// header choice after OK, or false on Cancel.
bool askDelimited(QWidget *parent, const Workspace &workspace, bool headerChoice, QString *path, QString *separator,
                  bool *header)
{
    // The out parameters are filled only on OK; after Cancel they keep what the caller put in
    // them.
    CsvExportDialog dialog(workspace, parent);
    dialog.disablePeriod();
    if (!headerChoice)
        dialog.disableHeaderLine();
    if (runExportDialog(dialog) != QDialog::Accepted)
        return false;
    *path = dialog.FileName;
    *separator = dialog.Separator;
    *header = dialog.WithHeader;
    return true;
}

// The HTML save dialog, then the replacement question; the path, or empty.
QString askHtml(QWidget *parent, const Workspace &workspace, const QString &title, const QString &proposedName)
{
    ExportFileRequest request;
    request.title = title;
    request.filter = QStringLiteral("Archivo HTML(*.htm)|*.htm");
    request.defaultSuffix = QStringLiteral("htm");
    request.folder = exportStartFolder(workspace.dataFolder);
    request.proposedName = proposedName;
    // This path has no line edit to fill, so the checks that chooseExportFileInto makes for the
    // dialogs are made here, the program's own files first: a refused path raises no replacement
    // question.
    const QString path = chooseExportFile(parent, request);
    if (path.isEmpty())
        return QString();
    if (const QString fault = protectedTargetFault(path, workspace.protectedPlaces()); !fault.isEmpty()) {
        workspace.prompts->showMessage(fault, mtError, mbOK);
        return QString();
    }
    if (!confirmExportTarget(*workspace.prompts, path, mtWarning))
        return QString();
    return path;
}

// Only the last extension is dropped: "Estado - " with "/d/casa.viejo.dat" gives "Estado -
// casa.viejo.htm".
QString htmlNameFor(const QString &prefix, const QString &accountFile)
{
    return prefix + QFileInfo(accountFile).completeBaseName() + QStringLiteral(".htm");
}

} // namespace

bool exportBudgetText(QWidget *parent, const Workspace &workspace, const QList<BudgetTableRow> &rows)
{
    QString path, separator;
    bool header = true;
    if (!askDelimited(parent, workspace, true, &path, &separator, &header))
        return false;
    return write(*workspace.prompts, path, budgetDelimitedText(rows, separator, header));
}

bool exportBudgetHtml(QWidget *parent, const Workspace &workspace, const QString &accountFile,
                      const QList<BudgetTableRow> &rows, const QString &caption)
{
    const QString path = askHtml(parent, workspace, QStringLiteral("Guardar el presupuesto en formato HTML"),
                                 htmlNameFor(QStringLiteral("Presupuesto - "), accountFile));
    if (path.isEmpty())
        return false;
    return write(*workspace.prompts, path, exportHtmlBytes(budgetHtmlLines(rows, caption, accountNameForExport(accountFile), Dates::today())));
}

bool exportReportText(QWidget *parent, const Workspace &workspace, const ReportResult &report)
{
    QString path, separator;
    bool header = true;
    // The header choice is disabled here, and the value that comes back in `header` is not passed
    // to reportDelimitedText.
    if (!askDelimited(parent, workspace, false, &path, &separator, &header))
        return false;
    return write(*workspace.prompts, path, reportDelimitedText(report, separator));
}

bool exportReportHtml(QWidget *parent, const Workspace &workspace, const QString &accountFile, const ReportResult &report)
{
    const QString path = askHtml(parent, workspace, QStringLiteral("Guardar el estado en formato HTML"),
                                 htmlNameFor(QStringLiteral("Estado - "), accountFile));
    if (path.isEmpty())
        return false;
    return write(*workspace.prompts, path, exportHtmlBytes(reportHtmlLines(report, accountNameForExport(accountFile), Dates::today())));
}

bool exportLoanText(QWidget *parent, const Workspace &workspace, const LoanSimulator::Table &table)
{
    QString path, separator;
    bool header = true;
    if (!askDelimited(parent, workspace, true, &path, &separator, &header))
        return false;
    return write(*workspace.prompts, path, loanDelimitedText(table, separator, header));
}

bool exportLoanHtml(QWidget *parent, const Workspace &workspace, const LoanSimulator::Table &table)
{
    const QString path = askHtml(parent, workspace, QStringLiteral("Guardar la tabla en formato HTML"),
                                 QStringLiteral("Amortización"));
    if (path.isEmpty())
        return false;
    return write(*workspace.prompts, path, exportHtmlBytes(loanHtmlLines(table, Dates::today())));
}

bool exportLoanXml(QWidget *parent, const AccountSession &session, const Workspace &workspace,
                   const LoanSimulator::Table &table)
{
    XmlExportDialog dialog(session, workspace, parent);
    dialog.disablePeriod();
    if (runExportDialog(dialog) != QDialog::Accepted)
        return false;
    const QString xmlPath = dialog.FileName;
    const XmlViewerOptions viewer = dialog.viewerOptions();
    // Asked for before the XML is written, so a replacement question comes ahead of both files.
    // Refusing it empties viewerPath and drops the page alone; the XML is still exported. The
    // dialog must still exist, as its controls are read.
    const QString viewerPath = dialog.viewerPageToWrite();
    bool ok = write(session.prompts(), xmlPath, exportLatin1Bytes(loanXmlLines(table)));
    // The viewer page is written even when the XML file failed.
    if (!viewerPath.isEmpty())
        ok = write(session.prompts(), viewerPath, exportLatin1Bytes(xmlViewerLines(xmlPath, viewer, loanXmlViewerColumns()))) && ok;
    // With the page attempted, its write stands left of &&, so it runs even when `ok` is already
    // false. XML failed and page written gives true && false, hence false; two failures show two
    // messages.
    return ok;
}
