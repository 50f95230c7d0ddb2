#pragma once

// How a printout reaches paper: the print dialog, then the printer; or, when
// no printer is installed, a PDF file chosen by the user. Tests give the
// window a print job belongs to their own runners for the whole step (a PDF
// in a temporary folder, a record).

#include "printing/PageSink.h"

#include <functional>

class QPrinter;
class QWidget;
class UserPrompts;

// Prints pages first..last (from 0; -1 for the last) on a printer that is
// already set up; the printer's orientation and job name are set from the
// printout. False when the printer failed.
bool printOnPrinter(QPrinter &printer, const printing::Printout &printout, int first = 0, int last = -1);

// Sets up `printer` for a printout: A4 in its orientation, the whole sheet as
// the painter's page, the job title as the document name.
void preparePrinter(QPrinter &printer, const printing::Printout &printout);

// Shows the print dialog (owned by `parent`) and prints on OK. Without a
// printer, says so through `prompts` and offers a PDF file instead. True when
// something was printed or saved; a cancelled dialog prints nothing and says nothing.
// When the window `parent` belongs to gives a print runner (see
// printDialogRunners), that runner does all of it instead.
bool runPrintout(UserPrompts &prompts, QWidget *parent, const printing::Printout &printout);

using PrintRunner = std::function<bool(QWidget *parent, const printing::Printout &printout)>;

// What keeps the printer settings every print job of its windows starts
// from: the printer, paper and options chosen in the page set-up ("Configurar
// la impresora") and in the last print dialog. The main window is one.
class PrinterKeeper
{
public:
    virtual ~PrinterKeeper() = default;
    virtual QPrinter &printer() = 0;
};

// The printer kept by the window `from` belongs to (see windowOwner); null
// when none keeps one (a job then starts from a printer of its own).
QPrinter *keptPrinter(const QWidget *from);

// The page set-up dialog on `printer`; or the page set-up runner of the
// window `parent` belongs to, when it gives one. True on OK.
bool runPageSetup(QWidget *parent, QPrinter &printer);
using PageSetupRunner = std::function<bool(QWidget *parent, QPrinter &printer)>;

// What runs the print jobs' dialogs in place of the real ones: runPrintout()'s
// dialogs and runPageSetup()'s dialog. A null runner shows the real dialog.
struct PrintDialogRunners
{
    PrintRunner print;
    PageSetupRunner pageSetup;
};

// A window that decides how the print jobs of its dialogs and pages run their
// dialogs (see windowOwner). The main window is one; a test sets its runners there.
class PrintDialogsOwner
{
public:
    virtual ~PrintDialogsOwner() = default;
    virtual const PrintDialogRunners &printDialogRunners() const = 0;
};

// Asks where to save a PDF and writes it, with progress on long printouts.
// True when written; a failure is said in a message through `prompts`.
bool savePrintoutAsPdf(UserPrompts &prompts, QWidget *parent, const printing::Printout &printout, int first = 0, int last = -1);
