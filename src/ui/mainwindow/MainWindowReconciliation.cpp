// The main window's reconciliation commands: "Conciliar" of the register
// and the one reconciliation window they show.

#include "ui/mainwindow/MainWindow.h"
#include "ui/register/RegisterPage.h"

#include "session/AccountSession.h"
#include "ui/widgets/DateEdit.h"
#include "model/Dates.h"
#include "model/EntryRules.h"
#include "ui/reconciliation/ReconciliationWindow.h"
#include "ui/help/HelpViewer.h"

#include <QAction>
#include <QLabel>

// Keeps a single reconciliation window for the main window and supplies the date written when an
// operation is pointed. The register command goes through reconciliationWindow(), which creates
// the window on first use and connects its signals once, so later calls get the same object back.
// pointingDate() only looks at the pointer, so pointing an operation does not create the window.
ReconciliationWindow *MainWindow::reconciliationWindow()
{
    if (!m_reconciliationWindow) {
        m_reconciliationWindow = new ReconciliationWindow(*m_session, *m_registerPage, this);
        connect(m_reconciliationWindow, &ReconciliationWindow::reconciled, this, [this](const QString &date) {
            if (auto *info = findChild<QLabel *>(QStringLiteral("LabelInfoRap")))
                info->setText(date);
        });
        // Emptying the records resets its fields.
        connect(m_session, &AccountSession::cleared, m_reconciliationWindow, &ReconciliationWindow::resetFields);
    }
    return m_reconciliationWindow;
}

ReconciliationWindow *MainWindow::existingReconciliationWindow() const { return m_reconciliationWindow; }

QString MainWindow::pointingDate() const
{
    // The window only has to exist, not be visible: a statement date left in it still counts.
    const QString d = m_reconciliationWindow
        ? normalizeDateEntry(m_reconciliationWindow->statementDateText()).text : QString();
    // Today's date stands in when there is no window or the normalized entry comes back empty.
    return d.isEmpty() ? Dates::format(Dates::today()) : d;
}

void MainWindow::buildReconcileCommands()
{
    QAction *reconcile = Action(QStringLiteral("AccountReconcile"));
    reconcile->setVisible(true);
    connect(reconcile, &QAction::triggered, this, [this] {
        // Rapprochement1Click: on the account page, unless the window is shown already.
        if (activePage() != MainPage::Register || ReconciliationShown || !m_session->isOpen())
            return;
        // Created only after the checks above have passed, so a refused command leaves no window
        // behind.
        ReconciliationWindow *f = reconciliationWindow();
        f->show();
        f->raise();
        f->activateWindow();
    });
    QAction *help = Action(QStringLiteral("RecordReconcileHelp"));
    help->setVisible(true);
    connect(help, &QAction::triggered, this, [this] { ShowHelp(m_prompts, HelpContext::Reconciliation); });
}
