// "Pantalla de bienvenida" and "Imprimir gráfico": the welcome page over the
// main window, and what its choices do once it is closed.

#include "ui/mainwindow/MainWindow.h"

#include "model/Account.h"
#include "session/AccountSession.h"
#include "ui/printing/ChartPrintout.h"
#include "model/Dates.h"
#include "ui/help/HelpViewer.h"
#include "ui/notes/NotesPage.h"
#include "model/RecordGridModel.h"
#include "ui/register/RegisterPage.h"
#include "model/UserPrompts.h"
#include "accounts/WelcomeData.h"
#include "ui/accounts/WelcomeWindow.h"

#include <QAction>
#include <QChartView>
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QTextBrowser>
#include <memory>

void MainWindow::wireWelcome()
{
    // The welcome page while it is shown (the chart's print command needs it).
    auto shown = std::make_shared<QPointer<WelcomeWindow>>();

    // Placed in no menu: the chart's own pop-up menu offers it.
    QAction *print = newAction(QStringLiteral("PrintGrafWelcome"), QStringLiteral("Imprimir gráfico"));
    print->setStatusTip(QStringLiteral("Imprimir el gráfico de la pantalla de bienvenida"));
    connect(print, &QAction::triggered, this, [shown, prompts = &prompts()] {
        if (WelcomeWindow *w = *shown)
            printChart(*prompts, w, w->chartView(), QStringLiteral("Gráfico de cuentas"));
    });

    QAction *welcome = Action(QStringLiteral("ViewWelcome"));
    welcome->setVisible(true);
    welcome->setEnabled(true);
    welcome->setStatusTip(QStringLiteral("Mostrar la pantalla de bienvenida"));
    connect(welcome, &QAction::triggered, this, [this, shown, print] {
        // Shown over the window only: never over a window that isn't on the
        // screen, nor twice.
        if (!isVisible() || *shown)
            return;
        Account &account = m_session->account();
        WelcomeOpenAccount open;
        if (m_session->isOpen()) {
            open.fileName = m_session->fileName();
            open.group = account.User.Group;
            if (account.User.BalanceAllowed && m_registerPage)
                open.balance = m_registerPage->finalBalanceText();
        }
        WelcomeData data;
        {
            WaitCursor wait(m_prompts);
            data = Welcome::gather(m_workspace.dataFolder, m_workspace.options.ShowBalances, HighColorDisplay,
                                   account.Notes, Dates::today(), m_workspace.options.NoteValue, open);
        }
        WelcomeWindow::Look look;
        look.panel = colorFromValue(m_workspace.options.ColorGradientStart);
        look.backgroundTop = colorFromValue(m_workspace.options.ColorGradientStart);
        look.backgroundBottom = colorFromValue(m_workspace.options.ColorGradientEnd);
        look.select = colorFromValue(m_workspace.options.ColorSelect);
        look.fontSelect = colorFromValue(m_workspace.options.ColorFontSelect);
        look.highColor = HighColorDisplay;

        WelcomeWindow window(data, m_workspace.dataFolder, look, this);
        connect(&window, &WelcomeWindow::helpRequested, this, [this] { ShowHelp(m_prompts, HelpContext::General); });
        window.chartView()->addAction(print);
        window.chartView()->setContextMenuPolicy(Qt::ActionsContextMenu);
        *shown = &window;
        playDialogSound();
        window.exec();
        *shown = nullptr;

        switch (window.choice()) {
        case WelcomeWindow::Choice::None:
            break;
        case WelcomeWindow::Choice::NewAccount:
            fileNewClick();
            break;
        case WelcomeWindow::Choice::OpenAccount:
            fileOpenClick();
            break;
        case WelcomeWindow::Choice::BackupAll:
            fileSaveAllClick();
            break;
        case WelcomeWindow::Choice::Help:
            ShowHelp(m_prompts, HelpContext::General);
            break;
        case WelcomeWindow::Choice::Quit:
            // The ordinary way out: the exit question, then the open account written.
            close();
            break;
        case WelcomeWindow::Choice::OpenFile:
            // The open account is written first; a failed write asks before leaving it.
            m_accountCommands->switchTo(window.chosenFile());
            break;
        case WelcomeWindow::Choice::ShowNote: {
            const Note *note = nullptr;
            for (const Note *n : account.Notes)
                if (n->Name.compare(window.chosenNote(), Qt::CaseInsensitive) == 0) {
                    note = n;
                    break;
                }
            if (!note)
                break;
            if (m_notesPage)
                m_notesPage->showNote(note);
            setActivePage(MainPage::Notes);
            break;
        }
        }
    });
}
