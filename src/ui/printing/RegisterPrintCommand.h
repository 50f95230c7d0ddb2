#pragma once

// Printing the account register: the print options, then the printout they
// choose, on the printer (or in a PDF file); "Vista previa" shows the same
// printout while the options stay open.

#include <QObject>
#include <functional>

#include "model/Account.h"
#include "ui/printing/PrintablePage.h"

class AccountSession;
class PrintOptionsDialog;
class PrintPreviewWindow;
class QWidget;
class Settings;

// How printRegister shows the print options and their preview: exec() unless
// other runners are given (tests drive the dialogs through them).
struct RegisterPrintDialogs
{
    RegisterPrintDialogs();
    std::function<int(PrintOptionsDialog &)> runOptions;
    std::function<int(PrintPreviewWindow &)> runPreview;
};

// Shows the print options over `parent` and prints what they choose.
// `accepts`: the register's filter (empty: every operation); `preset` (may be
// empty) prepares the dialog before it is shown. Nothing without an open
// account. True when something was printed or saved.
bool printRegister(QWidget *parent, AccountSession &session, Settings *settings, const OperationFilter &accepts = {},
                   const std::function<void(PrintOptionsDialog &)> &preset = {},
                   const RegisterPrintDialogs &dialogs = {});

// A page's print command as an object among its children: printPage() calls
// `print`.
class PrintCommandHolder : public QObject, public PrintablePage
{
    Q_OBJECT
public:
    PrintCommandHolder(std::function<void()> print, QObject *parent);
    void printPage() override;

private:
    std::function<void()> m_print;
};
