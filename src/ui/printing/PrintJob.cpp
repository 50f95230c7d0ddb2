/*
 * Takes a printout from the user's choice of output to a printer or a PDF file. runPrintout() is
 * the way in: a runner given by the window replaces the whole step, a machine without printers is
 * offered savePrintoutAsPdf(), and otherwise preparePrinter(), the print dialog and
 * printOnPrinter() follow in that order. The printer may belong to the window and then carries its
 * settings from one job to the next. Page numbers count from 0 here and from 1 in the dialog.
 */
#include "ui/printing/PrintJob.h"

#include "printing/PainterSink.h"
#include "printing/PdfOutput.h"
#include "accounts/ProtectedFiles.h"
#include "model/UserPrompts.h"
#include "ui/widgets/WindowOwner.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QPainter>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// The runners the window `parent` belongs to gives its print jobs; none when
// it gives none.
const PrintDialogRunners *givenRunners(const QWidget *parent)
{
    const PrintDialogsOwner *owner = windowOwner<PrintDialogsOwner>(parent);
    return owner ? &owner->printDialogRunners() : nullptr;
}

// Long printouts show their progress and can be stopped.
constexpr int kPagesBeforeProgress = 20;

// Gives the function that reports each page and answers false to stop; it is empty below 20 pages,
// and `dialog` then stays null. The caller owns `dialog` and must keep it alive while the function
// is in use, since the function holds a plain pointer to it.
std::function<bool(int, int)> progressFor(QWidget *parent, const printing::Printout &printout,
                                          std::unique_ptr<QProgressDialog> &dialog)
{
    const int total = std::max(1, printout.pageCount());
    if (total < kPagesBeforeProgress)
        return {};
    dialog = std::make_unique<QProgressDialog>(QStringLiteral("Imprimiendo..."), QStringLiteral("Cancelar"), 0, total,
                                               parent);
    dialog->setWindowTitle(printout.jobTitle());
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(300);
    QProgressDialog *raw = dialog.get();
    return [raw](int done, int) {
        // On a modal dialog setValue() processes events itself, which lets a click on the cancel
        // button in; the pass after it leaves user input out.
        raw->setValue(done);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return !raw->wasCanceled();
    };
}
} // namespace

void preparePrinter(QPrinter &printer, const printing::Printout &printout)
{
    printer.setFullPage(true);
    printer.setPageLayout(printing::a4Layout(printout.orientation()));
    printer.setDocName(printout.jobTitle());
}

bool printOnPrinter(QPrinter &printer, const printing::Printout &printout, int first, int last)
{
    // Set again because the print dialog may have changed them since preparePrinter(). Only the
    // orientation is forced; the paper size stays as chosen.
    printer.setFullPage(true);
    printer.setPageOrientation(printout.orientation());
    printer.setDocName(printout.jobTitle());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // begin() has already opened the first page, so the function serves the later ones; newPage()
    // answers false when the printer fails.
    printing::PainterSink sink(painter, printer.resolution(), printer.resolution(),
                               [&printer] { return printer.newPage(); });
    printing::drawPrintout(printout, sink, first, last);
    painter.end();
    return sink.ok();
}

bool savePrintoutAsPdf(UserPrompts &prompts, QWidget *parent, const printing::Printout &printout, int first, int last)
{
    // The documents folder when there is one, else the home folder (never
    // the program's working folder).
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    QString name = printout.jobTitle();
    // Characters that file names can't hold become spaces, and simplified() below joins the runs:
    // "Cuenta: 1/2" gives "Cuenta 1 2.pdf".
    name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral(" "));
    const QString fileName =
        QFileDialog::getSaveFileName(parent, QStringLiteral("Guardar la impresión en PDF"),
                                     folder + QLatin1Char('/') + name.simplified() + QStringLiteral(".pdf"),
                                     QStringLiteral("Documentos PDF (*.pdf)"));
    if (fileName.isEmpty())
        return false;
    // The target is checked before anything is written; a window without data folder places is
    // checked against default ones.
    const DataFolderOwner *owner = windowOwner<DataFolderOwner>(parent);
    if (const QString fault = protectedTargetFault(fileName, owner ? owner->dataFolderPlaces() : DataFolderPlaces());
        !fault.isEmpty()) {
        prompts.messageDialog(fault, mtError, mbOK);
        return false;
    }
    std::unique_ptr<QProgressDialog> dialog;
    QString error;
    if (!printing::printToPdf(printout, fileName, &error, first, last, progressFor(parent, printout, dialog))) {
        // Stopping on purpose is no error and gets no message. `dialog` is null for short
        // printouts, hence the first test.
        if (!(dialog && dialog->wasCanceled()))
            prompts.messageDialog(QStringLiteral("No se pudo guardar la impresión en \"%1\".\n%2").arg(fileName, error),
                                  mtError, mbOK);
        return false;
    }
    return true;
}

bool runPrintout(UserPrompts &prompts, QWidget *parent, const printing::Printout &printout)
{
    // This comes before the search for printers, so a runner also works on a machine that has
    // none.
    if (const PrintDialogRunners *given = givenRunners(parent); given && given->print)
        return given->print(parent, printout);

    if (QPrinterInfo::availablePrinters().isEmpty()) {
        const int choice = prompts.askChoice(
            QStringLiteral("Imprimir"),
            QStringLiteral("No hay ninguna impresora instalada en este equipo.\n"
                           "Puede guardar la impresión en un archivo PDF."),
            {QStringLiteral("Guardar en PDF..."), QStringLiteral("Cancelar")});
        if (choice != 0)
            return false;
        return savePrintoutAsPdf(prompts, parent, printout);
    }

    // A kept printer is used in place, so what the user picks in the dialog remains for the next
    // job; `own` lasts only for this one.
    QPrinter *kept = keptPrinter(parent);
    std::unique_ptr<QPrinter> own;
    if (!kept)
        own = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter &printer = kept ? *kept : *own;
    preparePrinter(printer, printout);
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, std::max(1, printout.pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // From 0 to -1 is the whole printout, and stays so unless a page range was chosen. Pages 2 to
    // 4 in the dialog become 1 to 3.
    int first = 0;
    int last = -1;
    if (printer.printRange() == QPrinter::PageRange) {
        first = printer.fromPage() - 1;
        last = printer.toPage() - 1;
    }
    if (!printOnPrinter(printer, printout, first, last)) {
        prompts.messageDialog(QStringLiteral("La impresora no ha aceptado la impresión."), mtError, mbOK);
        return false;
    }
    return true;
}

QPrinter *keptPrinter(const QWidget *from)
{
    // The window keeps the ownership; callers must not delete the printer.
    PrinterKeeper *keeper = windowOwner<PrinterKeeper>(from);
    return keeper ? &keeper->printer() : nullptr;
}

bool runPageSetup(QWidget *parent, QPrinter &printer)
{
    if (const PrintDialogRunners *given = givenRunners(parent); given && given->pageSetup)
        return given->pageSetup(parent, printer);
    QPageSetupDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Configurar la impresora"));
    return dialog.exec() == QDialog::Accepted;
}

