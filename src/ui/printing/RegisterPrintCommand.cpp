/*
 * Turns the choices of the print options dialog into a register printout and sends it to the
 * preview or to the printer. Both ways build the printout anew with buildPrintout() from the
 * request of that moment and report undated operations through tellUndated() first. The dialogs
 * run through replaceable functions, and PrintCommandHolder wraps a print function as a child
 * object.
 */
#include "ui/printing/RegisterPrintCommand.h"

#include "session/AccountSession.h"
#include "model/Account.h"
#include "ui/printing/PrintJob.h"
#include "ui/printing/PrintOptionsDialog.h"
#include "ui/printing/PrintPreviewWindow.h"
#include "printing/RegisterPrintout.h"
#include "model/UserPrompts.h"

namespace {
printing::RegisterPrintout buildPrintout(AccountSession &session, const printing::RegisterPrintRequest &request,
                                         const OperationFilter &accepts)
{
    // The register's own filter: what it shows is what the screen printout prints.
    printing::RegisterPrintRequest withSymbol = request;
    // The dialog doesn't know the account, so its symbol is added to a copy of the request.
    withSymbol.currencySymbol = session.account().currencySymbol();
    // The filter is captured by reference, so `accepts` must stay alive while the printout is in
    // use; printRegister() holds it until it returns. An empty filter lets each operation through.
    return printing::RegisterPrintout(session.account().Operations, session.fileName(), withSymbol,
                                      [&accepts](const Operation &op) { return !accepts || accepts(op); },
                                      Dates::today());
}

// Operations whose date can't be read belong to no period: said before printing.
void tellUndated(UserPrompts &prompts, const printing::RegisterPrintout &printout)
{
    if (printout.undatedLeftOut() == 0)
        return;
    prompts.showInfo(QStringLiteral("Imprimir la cuenta"),
                     printout.undatedLeftOut() == 1
                         ? QStringLiteral("Una operación tiene una fecha que no se puede leer: no se imprime en este periodo.")
                         : QStringLiteral("%1 operaciones tienen una fecha que no se puede leer: no se imprimen en este periodo.")
                               .arg(printout.undatedLeftOut()),
                     QString());
}
} // namespace

RegisterPrintDialogs::RegisterPrintDialogs()
    : runOptions([](PrintOptionsDialog &dialog) { return dialog.exec(); }),
      runPreview([](PrintPreviewWindow &preview) { return preview.exec(); })
{
}

bool printRegister(QWidget *parent, AccountSession &session, Settings *settings, const OperationFilter &accepts,
                   const std::function<void(PrintOptionsDialog &)> &preset, const RegisterPrintDialogs &dialogs)
{
    if (!session.isOpen())
        return false;
    PrintOptionsDialog dialog(session.prompts(), parent);
    if (preset)
        preset(dialog);
    // Capturing locals by reference works because the handler belongs to `dialog`, which ends with
    // this function.
    dialog.onPreview = [&session, settings, &dialog, &accepts, &dialogs](const printing::RegisterPrintRequest &request) {
        const printing::RegisterPrintout printout = buildPrintout(session, request, accepts);
        tellUndated(session.prompts(), printout);
        // The preview refers to the printout, so the printout is declared first and destroyed
        // last.
        PrintPreviewWindow preview(session.prompts(), printout, settings, &dialog);
        dialogs.runPreview(preview);
    };
    const int result = dialogs.runOptions(dialog);
    if (result != QDialog::Accepted)
        return false;
    // Built from the dialog's final state, whatever was previewed before.
    const printing::RegisterPrintout printout = buildPrintout(session, dialog.request(), accepts);
    tellUndated(session.prompts(), printout);
    return runPrintout(session.prompts(), parent, printout);
}

PrintCommandHolder::PrintCommandHolder(std::function<void()> print, QObject *parent)
    : QObject(parent), m_print(std::move(print))
{
    setObjectName(QStringLiteral("RegisterPrintCommand"));
}

void PrintCommandHolder::printPage()
{
    // Calling an empty std::function would throw, so a holder without one does nothing.
    if (m_print)
        m_print();
}
