// The print command of the main window: the page shown prints itself.

#include "ui/mainwindow/MainWindow.h"

#include "ui/charts/ChartsPage.h"
#include "ui/tools/LoanSimulatorPage.h"
#include "ui/printing/PrintablePage.h"
#include "ui/reports/ReportsPage.h"

#include <QAction>

namespace {
// Tries the object itself first, then its descendants at any depth, and returns the first that is
// also a PrintablePage. The search asks for plain QObjects, so each one is tested with a dynamic
// cast. A null root or no match gives null.
PrintablePage *printableIn(QObject *root)
{
    if (!root)
        return nullptr;
    if (auto *printable = dynamic_cast<PrintablePage *>(root))
        return printable;
    for (QObject *child : root->findChildren<QObject *>())
        if (auto *printable = dynamic_cast<PrintablePage *>(child))
            return printable;
    return nullptr;
}
} // namespace

// Returns false, with nothing printed, when no printable object is found in the active page.
bool MainWindow::printActivePage()
{
    PrintablePage *printable = printableIn(pageWidget(activePage()));
    if (!printable)
        return false;
    printable->printPage();
    return true;
}

void MainWindow::wirePrinting()
{
    QAction *print = Action(QStringLiteral("FilePrint"));
    connect(print, &QAction::triggered, this, [this] { printActivePage(); });
    print->setVisible(true);
    // The pages' own print buttons run the same command.
    m_reportsPage->setPrintCommand(print);
    m_chartsPage->setPrintCommand(print);
    m_loanPage->setPrintCommand(print);
    wireRegisterPrinting();
}
