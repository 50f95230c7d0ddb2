// The register's printouts from the main window: the print command on the
// account page, the register's pop-up entry, the reports page's "Imprimir la
// cuenta", and the printer set-up.

#include "ui/mainwindow/MainWindow.h"

#include "ui/printing/PrintJob.h"
#include "ui/printing/PrintOptionsDialog.h"
#include "ui/printing/RegisterPrintCommand.h"
#include "ui/register/RegisterPage.h"
#include "ui/reports/ReportsPage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>

namespace {
// The register's filter as the printout tests each operation.
OperationFilter registerFilterTestOf(RegisterPage *page)
{
    return [page](const Operation &op) { return page->registerFilter().accepts(op); };
}
} // namespace

void MainWindow::wireRegisterPrinting()
{
    // The account page prints the register: the print command finds this
    // object among the page's children.
    const auto printAccountPage = [this] {
        if (!m_session->isOpen())
            return;
        CloseToolWindows(false);
        printRegister(this, *m_session, m_settings.get(), registerFilterTestOf(m_registerPage), {}, m_registerPrintDialogs);
    };
    new PrintCommandHolder(printAccountPage, pageWidget(MainPage::Register));

    QAction *recordPrint = Action(QStringLiteral("RecordPrint"));
    connect(recordPrint, &QAction::triggered, this, printAccountPage);
    recordPrint->setVisible(true);

    // "Imprimir la cuenta" of the reports page: the period of the page, never
    // the register's rows.
    connect(m_reportsPage, &ReportsPage::printAccountRequested, this, [this] {
        if (!m_session->isOpen())
            return;
        const PeriodChoice choice = m_reportsPage->periodChoice();
        printRegister(this, *m_session, m_settings.get(), registerFilterTestOf(m_registerPage), [&choice](PrintOptionsDialog &dialog) {
            dialog.presetPeriod(choice.monthIndex, choice.year, choice.otherPeriod, choice.startText, choice.endText);
            dialog.disableScreenEntries();
        }, m_registerPrintDialogs);
    });

    // "Configurar la impresora": the page set-up of the printer every print job uses.
    QAction *setup = Action(QStringLiteral("FilePrintSetup"));
    connect(setup, &QAction::triggered, this, [this] { runPageSetup(this, printer()); });
    setup->setVisible(true);
    setup->setEnabled(true);
}
