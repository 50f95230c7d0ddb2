/*
 * Builds the main window, moves between its pages and carries an account from opening to closing.
 * The constructor runs formCreate, which makes the settings, the session, the pages and the
 * commands in that order; formShow then asks for the password and reads the shared file before an
 * account can be opened. Page changes end in pageControlChange, which closes the tool windows and
 * refreshes the new page. The session's signals lead to afterAccountOpened and afterAccountClosed,
 * and a non-empty session file name marks an account as open. The destructor stores the settings
 * and takes the objects apart in a fixed order.
 */
#include "ui/mainwindow/MainWindow.h"
#include "ui/notes/NotesPage.h"
#include "session/AccountSession.h"

#include "accounts/AccountList.h"
#include "ui/accounts/AlertsWindow.h"
#include "ui/accounts/WelcomeWindow.h"
#include "ui/charts/ChartsPage.h"
#include "ui/reports/ReportsPage.h"
#include "ui/widgets/DatePicker.h"
#include "model/CategoryTree.h"
#include "ui/tools/DeskCalculatorWindow.h"
#include "app/SingleInstance.h"
#include "storage/Settings.h"
#include "ui/widgets/WindowPositions.h"
#include "model/Account.h"
#include "ui/widgets/DialogSound.h"
#include "ui/register/OperationEditor.h"
#include "register/RegisterModel.h"
#include "ui/help/HelpViewer.h"
#include <QTextBrowser>
#include "ui/charts/ChartsPage.h"
#include "ui/budget/BudgetPage.h"
#include "reports/PeriodChoice.h"
#include "ui/register/RegisterPage.h"
#include "ui/schedules/SchedulesPage.h"
#include "storage/ProgramPassword.h"
#include "ui/register/RegisterDelegate.h"
#include "ui/widgets/ToolWindows.h"
#include "accounts/AccountFiles.h"
#include "model/UserPrompts.h"
#include "model/Utils.h"
#include "app/Application.h"
#include "storage/AccountFile.h"
#include "storage/SharedFile.h"
#include "ui/widgets/StatusHints.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <algorithm>
#include <QStyle>
#include <QLabel>
#include <QLineEdit>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMenu>
#include <QMenuBar>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPainter>
#include <QSoundEffect>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>


namespace {

// What the window needs to know of one page. The object name serves three times: for the page's
// action, as that action's key in m_actions and, with its start replaced, for the page widget.
struct PageInfo
{
    MainPage page;
    const char16_t *caption;
    const char16_t *objectName;
    QColor color;
    int helpContext;
};

// The order of the rows is the order in which the pages enter the stack and their actions are
// made. Each object name must begin with the five letters "Speed", which buildPages cuts off, and
// the first row is what pageInfo falls back on.
const PageInfo kPages[] = {
    {MainPage::Register, u"Cuenta", u"SpeedCompte", QColor(0x2F, 0x6F, 0xB5), HelpContext::AccountPage},
    {MainPage::Charts, u"Gráficos", u"SpeedGraphiques", QColor(0xC0, 0x5A, 0x1C), HelpContext::ChartsPage},
    {MainPage::Reports, u"Informes", u"SpeedEtats", QColor(0x6A, 0x4C, 0x9C), HelpContext::ReportsPage},
    {MainPage::Schedules, u"Vencimientos", u"SpeedEcheancier", QColor(0x2E, 0x8B, 0x57), HelpContext::SchedulesPage},
    {MainPage::Budget, u"Presupuesto", u"SpeedBudget", QColor(0xB8, 0x86, 0x0B), HelpContext::BudgetPage},
    {MainPage::Payees, u"Terceros", u"SpeedTiers", QColor(0x1F, 0x8A, 0x9A), HelpContext::PayeesPage},
    {MainPage::CategoryList, u"Categorías", u"SpeedCategories", QColor(0x8B, 0x45, 0x13), HelpContext::CategoryPage},
    {MainPage::PaymentTypes, u"Tipos", u"SpeedTypes", QColor(0x55, 0x6B, 0x2F), HelpContext::TypesPage},
    {MainPage::Simulation, u"Simulación", u"SpeedSimulation", QColor(0xA0, 0x32, 0x5A), HelpContext::LoanPage},
    {MainPage::Notes, u"Notas", u"SpeedNotes", QColor(0x70, 0x70, 0x70), HelpContext::NotesPage},
    {MainPage::Training, u"Formación", u"SpeedFormacion", QColor(0x33, 0x55, 0x88), HelpContext::TrainingPage},
};

// A page without a row gets the first one, the register's, so the returned reference is valid for
// any value.
const PageInfo &pageInfo(MainPage page)
{
    for (const PageInfo &p : kPages)
        if (p.page == page)
            return p;
    return kPages[0];
}

// A page button's picture: a rounded square in the page's colour with a simple symbol.
QIcon pageIcon(MainPage page, const QColor &color)
{
    QPixmap pm(64, 64);
    // A new pixmap holds undefined pixels; without this the corners outside the rounded square
    // would show them.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Runs from top to bottom, from the colour made 35 % brighter to the colour itself.
    QLinearGradient g(0, 0, 0, 64);
    g.setColorAt(0, color.lighter(135));
    g.setColorAt(1, color);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(4, 4, 56, 56), 12, 12);
    // From here on only white outlines are drawn. The gradient brush has to go, or the closed
    // shapes below would be filled with it.
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (page) {
    case MainPage::Register: // a ledger
        p.drawRect(QRectF(18, 16, 28, 32));
        p.drawLine(QPointF(24, 26), QPointF(40, 26));
        p.drawLine(QPointF(24, 34), QPointF(40, 34));
        p.drawLine(QPointF(24, 42), QPointF(34, 42));
        break;
    case MainPage::Charts: // bars
        p.drawLine(QPointF(20, 46), QPointF(20, 32));
        p.drawLine(QPointF(30, 46), QPointF(30, 20));
        p.drawLine(QPointF(40, 46), QPointF(40, 28));
        break;
    case MainPage::Reports: // a report
        p.drawLine(QPointF(18, 20), QPointF(46, 20));
        p.drawLine(QPointF(18, 30), QPointF(46, 30));
        p.drawLine(QPointF(18, 40), QPointF(46, 40));
        break;
    case MainPage::Schedules: // a clock
        p.drawEllipse(QRectF(16, 16, 32, 32));
        p.drawLine(QPointF(32, 32), QPointF(32, 22));
        p.drawLine(QPointF(32, 32), QPointF(40, 36));
        break;
    case MainPage::Budget: // a pie
        p.drawEllipse(QRectF(16, 16, 32, 32));
        p.drawLine(QPointF(32, 32), QPointF(32, 16));
        p.drawLine(QPointF(32, 32), QPointF(46, 38));
        break;
    case MainPage::Payees: // a person
        p.drawEllipse(QRectF(25, 14, 14, 14));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: 180 *
        // 16 is the upper half of the ellipse, the shoulders under the head.
        p.drawArc(QRectF(18, 32, 28, 24), 0, 180 * 16);
        break;
    case MainPage::CategoryList: // a tree
        p.drawLine(QPointF(22, 18), QPointF(22, 46));
        p.drawLine(QPointF(22, 28), QPointF(40, 28));
        p.drawLine(QPointF(22, 42), QPointF(40, 42));
        break;
    case MainPage::PaymentTypes: // a card
        p.drawRoundedRect(QRectF(14, 20, 36, 24), 4, 4);
        p.drawLine(QPointF(14, 28), QPointF(50, 28));
        break;
    case MainPage::Simulation: // a percent sign
        p.drawLine(QPointF(20, 46), QPointF(44, 18));
        p.drawEllipse(QRectF(17, 17, 8, 8));
        p.drawEllipse(QRectF(39, 39, 8, 8));
        break;
    case MainPage::Notes: // a note
        p.drawRect(QRectF(18, 16, 28, 32));
        p.drawLine(QPointF(24, 26), QPointF(40, 26));
        p.drawLine(QPointF(24, 34), QPointF(36, 34));
        break;
    case MainPage::Training: // a globe
        p.drawEllipse(QRectF(16, 16, 32, 32));
        p.drawLine(QPointF(16, 32), QPointF(48, 32));
        p.drawEllipse(QRectF(26, 16, 12, 32));
        break;
    }
    return QIcon(pm);
}

QLabel *boldLabel(const QString &text = QString())
{
    // Made without a parent; the layout the caller puts it in gives it one.
    auto *l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

// ---- Creation --------------------------------------------------------------------------

MainWindow::MainWindow(UserPrompts &prompts, Application *app, QWidget *parent)
    : QMainWindow(parent), m_prompts(prompts), m_app(app)
{
    setObjectName(QStringLiteral("frmMainQZ"));
    setWindowTitle(kProductTitle);
    setMinimumSize(790, 580);
    formCreate();
}

// The order of the steps matters. The settings and the session come before the pages, the pages
// before the commands that look up their widgets, and loadSettings after all of them, since it
// ticks an action, applies options to the register page and restores the tool bars.
void MainWindow::formCreate()
{
    // The settings store of the whole run.
    m_settings = std::make_unique<Settings>(m_prompts, QStringLiteral("VLK"), QStringLiteral("Talvera"));
    m_settings->MaximizeForm = true;
    m_settings->Loaded();
    m_workspace.settings = m_settings.get();
    m_workspace.prompts = &m_prompts;
    if (m_app) {
        m_app->setConfig(m_settings.get());
        m_app->closeSplash();
    }

    m_session = new AccountSession(m_prompts, this);
    m_session->setLastPassword(QString());
    m_workspace.exeFolder = QCoreApplication::applicationDirPath();
    // Asked of the system's own locale, which the Spanish default set below does not change, so
    // the symbol follows the user's system while the texts stay Spanish.
    m_workspace.currencySymbol = QLocale::system().currencySymbol();
    // Every date and amount text of the program is Spanish whatever the system says.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // Looked up at creation; while this is false, playSound returns at once.
    SoundDevicePresent = !QMediaDevices::audioOutputs().isEmpty();

    buildPages();
    buildPageActions();
    buildActions();
    buildMenus();
    buildToolBars();
    buildStatusBar();
    buildFileCommands();
    buildRegisterCommands();
    buildImportCommands();
    buildArchiveCommands();
    buildExportCommands();
    buildScheduleCommands();
    buildBudgetCommands();
    buildFilterCommands();
    buildListCommands();
    buildReconcileCommands();
    buildAccountToolCommands();

    wireFeatures();

    // restoreState can only place tool bars that exist already, so this stays behind the building
    // of the bars.
    loadSettings();

    // Cleared before the fileNameChanged handler below is connected, so this call does not reach
    // it and the title set in the constructor stays.
    m_session->setFileName(QString());
    m_status[3]->setText(QLocale(QLocale::Spanish, QLocale::Spain)
                             .toString(Dates::today(), QStringLiteral(" dddd, d MMMM yyyy")));

    // The windows around the account file.
    connect(m_session, &AccountSession::opened, this, [this] { afterAccountOpened(); });
    connect(m_session, &AccountSession::openFailed, this, [this] { afterAccountClosed(); });
    // completeBaseName drops the last extension only: a file called casa.2.dat gives the title
    // text "casa.2".
    connect(m_session, &AccountSession::fileNameChanged, this, [this](const QString &fileName) {
        setWindowTitle(QFileInfo(fileName).completeBaseName() + QStringLiteral(" - ") + kProductTitle);
        FillAccountList();
    });

    m_registerPage->restartQuickSearch();
    resetPeriodSelectors();
    setActivePage(MainPage::Notes);

    // The size for a run without a kept position; loadFormPosition comes after it so that a kept
    // one can replace it.
    resize(1100, 720);
    loadFormPosition(this, m_settings.get());
}

MainWindow::~MainWindow()
{
    // No hint may reach the status panels while the window comes apart.
    delete m_hints;
    // event() tests this pointer when a status tip arrives, so it must not go on pointing to the
    // deleted object.
    m_hints = nullptr;
    delete m_deskCalculator.data(); // it keeps its precision in the settings
    // The settings always; the shared file only when it was read this run.
    SaveSettings();
    // When the password is refused, formShow returns before reading the file. Writing then would
    // replace the shared data with an empty set.
    if (m_sharedFileRead)
        writeSharedFile();
    if (m_settings->SaveFormPosition)
        storeFormPosition(this, m_settings.get());
    // Hidden while the session is still there: the focus leaving a page (the
    // note being typed, which then saves itself) must not reach a freed session.
    if (isVisible())
        hide();
    // As a child of the window the session would be deleted only after this class's members, the
    // settings and the workspace among them, are gone. Deleting it here lets it go while they
    // still exist.
    delete m_session; // before the models that show its records
    m_session = nullptr;
    delete m_categoryModel; // it watches the tree
    // The workspace holds a plain pointer to the tree that readSharedFile made, so it is freed
    // here. It is null if that never ran, which delete accepts.
    delete m_workspace.categoryTree;
}

// ---- Settings ----------------------------------------------------------------------------

void MainWindow::loadSettings()
{
    // The data location is read ahead of the other options, because they are loaded relative to
    // the base folder worked out from it.
    const QString location = m_settings->readMachineString(QStringLiteral("DataLocation"), defaultDataLocation());
    const QString base = BaseDataFolder(m_workspace.exeFolder, location);
    m_workspace.options.load(*m_settings, base);
    // cleanPath removes double separators and dot parts, so D:/cuentas/../datos/ becomes D:/datos,
    // and the folders built from it below have one form.
    m_workspace.dataFolder = QDir::cleanPath(m_workspace.options.DataPath);
    ensureDataFolders(m_workspace.dataFolder);
    m_session->setDataFolder(m_workspace.dataFolder);
    m_workspace.attachmentsFolder = QDir(m_workspace.dataFolder).filePath(QStringLiteral("Adjuntos"));
    m_workspace.notesFolder = QDir(m_workspace.dataFolder).filePath(QStringLiteral("Notas"));
    m_session->setBackupFolder(m_workspace.options.SavePath);
    m_session->setSortOrder(m_workspace.options.TriGrid);
    // The start-up sound: "Ok_Wave" (the program's sounds) does not silence it.
    // It plays once the window's events run, without holding up the start.
    if (!m_workspace.options.WavFile.isEmpty())
        QTimer::singleShot(0, this, [this, file = m_workspace.options.WavFile] { playSound(file); });
    applyRegisterSettings();

    // The bar layout, unless the program's version changed since it was kept.
    const QString version = m_settings->readLocalValueDef(QStringLiteral("Version"), QString()).toString();
    if (version != getFileVersionText()) {
        // Only this start skips the kept layout. SaveSettings stores the present one at exit, so
        // the next start finds equal versions and restores that.
        m_settings->writeLocalValue(QStringLiteral("Version"), getFileVersionText());
    } else {
        // The bar state is binary data, kept as Base64 so that it fits a text value. SaveSettings
        // encodes it the same way, and the two must stay in step.
        const QByteArray state = QByteArray::fromBase64(
            m_settings->readLocalValueDef(QStringLiteral("BarsState"), QString()).toString().toLatin1());
        // Empty when no layout was stored yet; the bars then stay as buildToolBars placed them.
        if (!state.isEmpty())
            restoreState(state);
    }
}

void MainWindow::SaveSettings()
{
    if (!m_settings)
        return;
    // These values live elsewhere during the run, in the workspace, the session and an action, so
    // they are copied back into the options before saving. An option changed only in the options
    // object would be overwritten here.
    m_workspace.options.DataPath = m_workspace.dataFolder;
    m_workspace.options.SavePath = m_session->backupFolder();
    m_workspace.options.TriGrid = m_session->sortOrder();
    m_workspace.options.ThreeLineView = Action(QStringLiteral("CheckVue"))->isChecked();
    if (m_chartsPage)
        m_chartsPage->storeChoices();
    m_workspace.options.save(*m_settings);
    m_settings->writeLocalValue(QStringLiteral("BarsState"), QString::fromLatin1(saveState().toBase64()));
}

void MainWindow::applyRegisterSettings()
{
    m_registerPage->applySettings(m_workspace.options);
    // setChecked never emits triggered, and emits nothing when the state is already right. The
    // view is therefore switched by the direct call that follows.
    Action(QStringLiteral("CheckVue"))->setChecked(m_workspace.options.ThreeLineView);
    checkVueClick(m_workspace.options.ThreeLineView);
}

void MainWindow::applyThemeColors()
{
    // Every screen has more than 256 colours here.
    HighColorDisplay = true;
    TotalRowColor = QColor(0xE6, 0xE6, 0xE6);
    // A palette change also leads here through changeEvent, so the pages are tested before they
    // are used.
    if (m_chartsPage)
        m_chartsPage->setHighColor(HighColorDisplay);
    if (m_reportsPage)
        m_reportsPage->setTotalRowColor(TotalRowColor);
}

// ---- Showing ----------------------------------------------------------------------------

bool MainWindow::formShow(const QString &commandLineText)
{
    // Asked before anything is read. The refusal is remembered so that closeEvent lets the window
    // go without questions, and the shared file counts as not read.
    if (!checkProgramPassword(m_prompts, *m_settings, m_workspace.passwordHashCost)) {
        m_passwordRefused = true;
        return false;
    }
    // Before an account is opened, so that the category tree exists by then.
    readSharedFile();
    applyThemeColors();
    FillAccountList();
    if (!commandLineText.isEmpty()) {
        // Another extension is ignored; a missing account file is said.
        const AccountArgumentCheck check = checkAccountArgument(commandLineText, m_workspace.dataFolder);
        // A missing file is reported here and leaves the name below empty, so
        // acceptAccountArgument is not called for it and no account is opened.
        if (check.result == AccountArgument::FileMissing)
            m_prompts.showError(check.message, commandLineText);
        const QString file = check.result == AccountArgument::FileMissing ? QString()
                                                                            : acceptAccountArgument(m_prompts, commandLineText, m_workspace.dataFolder);
        if (!file.isEmpty()) {
            // The name is set before opening and taken back on failure, as OpenAccount does: the
            // rest of the window takes a non-empty name for an open account.
            m_session->setFileName(file);
            QString alerts; // not shown at start
            if (!m_session->open(file, alerts))
                m_session->setFileName(QString());
        }
    }
    checkVueClick(Action(QStringLiteral("CheckVue"))->isChecked());
    if (m_notesPage)
        m_notesPage->showStartNote();
    // Runs when control is back in the event loop, because handleAfterShow offers the welcome page
    // only if the window is visible by then.
    QTimer::singleShot(0, this, [this] { handleAfterShow(); });
    return true;
}

void MainWindow::handleAfterShow()
{
    // No account reopens by itself: the welcome page offers them.
    if (isVisible() && m_session->fileName().isEmpty() && m_workspace.options.WelcomeScreen)
        Action(QStringLiteral("ViewWelcome"))->trigger();
}

void MainWindow::readSharedFile()
{
    // Made once and reused if the file is read again, since models may hold on to the same tree.
    if (!m_workspace.categoryTree)
        m_workspace.categoryTree = new CategoryTree;
    const QString file = sharedFilePath(m_workspace.dataFolder);
    ReadSharedFile(m_prompts, m_sharedFileGuard, file, m_session->account(), *m_workspace.categoryTree);
    m_sharedFileRead = true;
    // The payee, type and note pages show what was read.
    m_session->sharedFileRead();
}

void MainWindow::writeSharedFile()
{
    // Without a tree the shared file was never read, so there is nothing to write back.
    if (!m_workspace.categoryTree || !m_session)
        return;
    WriteSharedFile(m_prompts, m_sharedFileGuard, sharedFilePath(m_workspace.dataFolder), m_session->account(), *m_workspace.categoryTree, m_session->backupFolder());
}

// ---- Closing ----------------------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent *event)
{
    // No question and no saving: after a refused password formShow returned before opening an
    // account.
    if (m_passwordRefused) {
        event->accept();
        return;
    }
    // closeWithoutAsking skips only this question. The one about an account that could not be
    // saved can still come up below and keep the window open.
    if (m_workspace.options.ConfirmExit && !m_closing) {
        const int answer = m_prompts.messageBox(QStringLiteral("¿Está seguro de que desea salir de %1?").arg(productName()),
                                                QStringLiteral("Confirmar"), BoxIcon::Question, BoxButtons::YesNo);
        if (answer != mrYes) {
            event->ignore();
            return;
        }
    }
    CloseToolWindows();
    // Stands outside the account test, so a note being edited is kept even when no account is
    // open.
    if (m_notesPage)
        m_notesPage->saveBody();
    if (!m_session->fileName().isEmpty()) {
        // A failed write said why; quitting would lose the session's changes,
        // so the user chooses, as the file commands ask. No keeps the window
        // open with the account in memory (it can still be saved elsewhere).
        if (!m_session->save()
            && m_prompts.showMessage(unsavedAccountQuestion(m_session->fileName()), mtWarning, mbYes | mbNo, mrNo)
                   != mrYes) {
            event->ignore();
            return;
        }
        // With the name cleared, a later close or handleQueryEndSession does not save the account
        // again.
        m_session->setFileName(QString());
    }
    event->accept();
}

// Saves without asking anything and leaves the file name set, so a closeEvent that follows goes
// through its own saving as usual.
void MainWindow::handleQueryEndSession()
{
    if (!m_session->fileName().isEmpty())
        m_session->save();
}

void MainWindow::closeWithoutAsking()
{
    // Must be set first, because close() calls closeEvent before it returns.
    m_closing = true;
    close();
}

void MainWindow::handleCopyData(const QString &path)
{
    // Never switch accounts under an open dialog: wait until it is closed.
    // The welcome page gives way at once: the account handed over is the choice.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        auto *welcome = qobject_cast<WelcomeWindow *>(modal);
        if (welcome)
            welcome->reject();
        // Tries again with its own copy of the path until no modal window is left: after 50 ms
        // when the welcome page was just rejected, since its exec has to return first, otherwise
        // every 300 ms. If the window is destroyed meanwhile, the timer is dropped.
        QTimer::singleShot(welcome ? 50 : 300, this, [this, path] { handleCopyData(path); });
        return;
    }
    // An empty result means the path was not accepted. That is settled before the window is
    // raised, so such a request leaves the window where it is.
    const QString file = acceptAccountArgument(m_prompts, path, m_workspace.dataFolder);
    if (file.isEmpty())
        return;
    // raise() alone does not bring back a minimised window.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    CloseToolWindows();
    // As on closing: a failed write is not passed over without asking.
    if (!m_session->fileName().isEmpty() && !m_session->save()
        && m_prompts.showMessage(unsavedAccountQuestion(m_session->fileName()), mtWarning, mbYes | mbNo, mrNo) != mrYes)
        return;
    OpenAccount(file);
}

void MainWindow::CloseToolWindows(bool withFilter)
{
    // The tool windows register themselves as they are built.
    closeOperationEditor(); // the operation editor first, then the registered tool windows
    closeShownToolWindows(withFilter ? ToolWindowOrder::Filter : ToolWindowOrder::Reconciliation);
}

// ---- Accounts ----------------------------------------------------------------------------

bool MainWindow::OpenAccount(const QString &fileName)
{
    // Callers need not clean up after a failure: the name is set for the opening and cleared again
    // when open() returns false. Alerts do not count as a failure; they are shown after a
    // successful opening.
    m_session->setFileName(fileName);
    QString alerts;
    const bool ok = m_session->open(fileName, alerts);
    if (!ok) {
        m_session->setFileName(QString());
        return false;
    }
    if (!alerts.isEmpty())
        showAlertsBox(alerts);
    return true;
}

void MainWindow::showAlertsBox(const QString &alerts)
{
    // exec() holds the caller until the window is closed. Being modal, it also makes
    // handleCopyData wait meanwhile.
    AlertsWindow window(m_prompts, alerts, this);
    window.exec();
}

bool MainWindow::saveAccount()
{
    // False means either that no account is open or that the write failed; a caller that must tell
    // them apart has to test the file name itself.
    if (m_session->fileName().isEmpty())
        return false;
    return m_session->save();
}

void MainWindow::afterAccountOpened()
{
    setWindowTitle(QFileInfo(m_session->fileName()).completeBaseName() + QStringLiteral(" - ") + kProductTitle);
    formResize();
    ShowRecordCount();
    const MainPage page = activePage();
    if (page != MainPage::Register)
        playPageSound();
    // These five pages give way to the register. The others, such as the charts or the schedules,
    // stay in front and are refreshed by pageControlChange, which setActivePage also runs, so both
    // branches do the same page entry work.
    if (page == MainPage::Notes || page == MainPage::Payees || page == MainPage::CategoryList || page == MainPage::PaymentTypes || page == MainPage::Simulation)
        setActivePage(MainPage::Register);
    else
        pageControlChange();
    const int rows = registerModel()->rowCount();
    // Row numbers start at 0 and -1 stands for no row. With 40 operations the last one, row 39, is
    // selected, or row 0 under sort order 12; an empty account gives -1.
    selectRegisterRow(rows == 0 ? -1 : (m_session->sortOrder() == 12 ? 0 : rows - 1));
    registerRowClicked();
    m_registerPage->showAccountDates(m_session->account().User.Reconciliation.text(),
                                     m_session->account().User.LastSaved.text());
    // The index found among the model's records is used as the combo's index too. FillAccountList
    // selects the account itself, so neither branch needs more.
    const int index = indexOfOpenAccount(m_accountsModel->records(), m_session->fileName());
    // An account file that came into the data folder after the list was made: the list is made again.
    if (index < 0)
        FillAccountList();
    else
        m_accountCombo->setCurrentIndex(index);
    updateActions();
}

// Runs after a failed opening as well, as formCreate connects openFailed to it.
void MainWindow::afterAccountClosed()
{
    setWindowTitle(kProductTitle);
    m_registerPage->showAccountDates(QString(), QString());
    ShowRecordCount();
    setActivePage(MainPage::Notes);
    // Comes after the page switch, which refills the account list on the notes page and may select
    // an entry there.
    m_accountCombo->setCurrentIndex(-1);
    updateActions();
}

void MainWindow::resetPeriodSelectors()
{
    // Taken once and handed to all three pages, so they start from the same period.
    const PeriodSelection today = currentPeriodSelection();
    m_chartsPage->applyPeriodSelection(today);
    m_reportsPage->applyPeriodSelection(today);
    m_budgetPage->applyPeriodSelection(today);
}

void MainWindow::FillAccountList()
{
    // -1 means no selection in the combo and stands unless listAccountFiles puts the open
    // account's row here. The selection is set again after the records are replaced.
    int open = -1;
    m_accountsModel->setRecords(
        listAccountFiles(m_prompts, m_workspace.dataFolder, m_workspace.options.ShowBalances, m_session->fileName(),
                         &open));
    m_accountCombo->setCurrentIndex(m_session->fileName().isEmpty() ? -1 : open);
}

// ---- Pages -----------------------------------------------------------------------------

void MainWindow::buildPages()
{
    m_pages = new QStackedWidget;
    setCentralWidget(m_pages);
    for (const PageInfo &p : kPages) {
        QWidget *w = nullptr;
        // Of the rows in kPages only the training page reaches the default. wireInternetFeatures
        // later empties that placeholder and puts the browser in it. A new page without a case
        // here would show just its caption.
        switch (p.page) {
        case MainPage::Register: w = buildRegisterPage(); break;
        case MainPage::Schedules: w = buildSchedulesPage(); break;
        case MainPage::Budget: w = buildBudgetPage(); break;
        case MainPage::Charts: w = buildChartsPage(); break;
        case MainPage::Reports: w = buildReportsPage(); break;
        case MainPage::Payees: w = buildPayeesPage(); break;
        case MainPage::CategoryList: w = buildCategoryPage(); break;
        case MainPage::PaymentTypes: w = buildTypesPage(); break;
        case MainPage::Notes: w = buildNotesPage(); break;
        case MainPage::Simulation: w = buildSimulationPage(); break;
        default: w = buildPlaceholderPage(QString::fromUtf16(p.caption), QString()); break;
        }
        // Replaces the first five letters: SpeedCompte becomes TabCompte.
        w->setObjectName(QStringLiteral("Tab") + QString::fromUtf16(p.objectName).mid(5));
        m_pageWidgets.insert(p.page, w);
        m_pages->addWidget(w);
    }
}

QWidget *MainWindow::buildPlaceholderPage(const QString &title, const QString &text)
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    auto *t = boldLabel(title);
    QFont f = t->font();
    // Enlarges the font in proportion to the user's own: 10 points become 16.
    f.setPointSizeF(f.pointSizeF() * 1.6);
    t->setFont(f);
    l->addWidget(t);
    if (!text.isEmpty())
        l->addWidget(new QLabel(text));
    // Takes up the free height, so the title stays at the top.
    l->addStretch();
    return w;
}

void MainWindow::resizeListGrids()
{
    // Each column is at least as wide as its heading's text.
    const auto apply = [](QTableView *v, std::initializer_list<int> widths) {
        // A page may have no grid registered, in which case there is nothing to size.
        if (!v)
            return;
        QHeaderView *h = v->horizontalHeader();
        const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h) + 8;
        int i = 0;
        for (int w : widths) {
            const QString heading = v->model() ? v->model()->headerData(i, Qt::Horizontal).toString() : QString();
            // The larger of 40, the wish and the heading's need wins. This also catches wishes
            // that turn negative in a narrow window: with a viewport of 100, w / 4 - 50 is -25,
            // and the column still gets at least 40.
            h->resizeSection(i, std::max({40, w, h->fontMetrics().horizontalAdvance(heading) + margin}));
            ++i;
        }
    };
    // A date column: its heading or a date, whichever is wider.
    const auto dateWidth = [](QTableView *v, int least) {
        // Measures a date pattern in the grid's own font, so a larger font widens the column;
        // least applies when the text needs less.
        return qMax(least, v->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 12);
    };
    if (QTableView *v = m_listGrids.value(int(MainPage::Payees))) {
        // Shares of the visible width: at 700 the columns ask for 216, 100, 233 and 125, which is
        // 674 and leaves some room at the side.
        const int w = v->viewport()->width();
        apply(v, {w / 3 - 17, w / 7, w / 3, w / 4 - 50});
    }
    if (QTableView *v = m_listGrids.value(int(MainPage::PaymentTypes))) {
        const int w = v->viewport()->width();
        apply(v, {w / 3 - 17, w / 2, w / 6});
    }
    if (QTableView *v = m_listGrids.value(int(MainPage::Notes)))
        apply(v, {qMax(120, v->viewport()->width() - 90), 70});
    if (QTableView *v = m_listGrids.value(int(MainPage::Schedules))) {
        const int w = v->viewport()->width();
        const int date = dateWidth(v, 90);
        // The fourth column takes what the others leave. At a width of 800 with dates of 90 it
        // gets 800 - 205 - 180 = 415, and the five add up to 782, 18 less than the viewport.
        apply(v, {date, date, 110, w - 205 - 2 * date, 77});
    }
    // The budget page has two grids, so they are kept under its number times 100 and the one
    // after, while the pages with one grid use their plain number.
    for (int key : {int(MainPage::Budget) * 100, int(MainPage::Budget) * 100 + 1})
        if (QTableView *v = m_listGrids.value(key)) {
            // The dates and the amount get the room their texts need, the
            // category and subcategory share the rest.
            const QFontMetrics fm = v->fontMetrics();
            const int period = qMax(110, fm.horizontalAdvance(QStringLiteral("Trimestral")) + 44);
            const int date = qMax(70, fm.horizontalAdvance(QStringLiteral("Fecha inicio")) + 16);
            const int amount = qMax(74, fm.horizontalAdvance(QStringLiteral("000.000.000,00")) + 16);
            QHeaderView *h = v->horizontalHeader();
            // A stretching last section would widen the amount column; only columns 3 and 4,
            // counted from 0, are to take the spare width.
            h->setStretchLastSection(false);
            h->setSectionResizeMode(3, QHeaderView::Stretch);
            h->setSectionResizeMode(4, QHeaderView::Stretch);
            apply(v, {period, date, date, 100, 100, amount});
        }
}

// Stands outside the unnamed namespace so that other source files can call it. A page without a
// row gives the register's help context.
int helpContextOfPage(MainPage page) { return pageInfo(page).helpContext; }

void MainWindow::buildPageActions()
{
    for (const PageInfo &p : kPages) {
        auto *a = new QAction(pageIcon(p.page, p.color), QString::fromUtf16(p.caption), this);
        a->setObjectName(QString::fromUtf16(p.objectName));
        a->setCheckable(true);
        a->setData(int(p.page));
        const MainPage page = p.page;
        // Listens to triggered, which setChecked does not emit, so the setChecked in
        // pageControlChange cannot lead back here. Clicking the button of the page already in
        // front plays no sound but still refreshes it.
        connect(a, &QAction::triggered, this, [this, page] {
            if (activePage() != page) {
                playPageSound();
                if (QWidget *w = m_pageWidgets.value(page))
                    m_pages->setCurrentWidget(w);
            }
            pageControlChange();
        });
        // Kept twice: by page, for pageControlChange to tick, and by object name among the
        // window's other actions.
        m_pageActions.insert(p.page, a);
        m_actions.insert(a->objectName(), a);
    }
}

// Gives null for a page that has no widget, so callers have to be sure that it was built.
QWidget *MainWindow::pageWidget(MainPage page) const { return m_pageWidgets.value(page); }

MainPage MainWindow::activePage() const
{
    QWidget *current = m_pages->currentWidget();
    for (auto it = m_pageWidgets.begin(); it != m_pageWidgets.end(); ++it)
        if (it.value() == current)
            return MainPage(it.key());
    // Reached when the current widget belongs to no known page, for example while the stack is
    // still empty.
    return MainPage::Notes;
}

// Also refreshes when the page is in front already, and plays no sound; callers that want one call
// playPageSound first.
void MainWindow::setActivePage(MainPage page)
{
    if (QWidget *w = m_pageWidgets.value(page))
        m_pages->setCurrentWidget(w);
    pageControlChange();
}

// The common end of every page change made by a button or by setActivePage. Since it closes the
// tool windows first, a window that belongs to the new page must be shown after this returns.
void MainWindow::pageControlChange()
{
    CloseToolWindows();
    const MainPage page = activePage();
    // Several accounts stay chosen between the charts and reports pages only.
    if (page != MainPage::Charts && page != MainPage::Reports)
        closeMultiAccountWindow();
    m_registerPage->restartQuickSearch();
    if (QAction *a = m_pageActions.value(page))
        a->setChecked(true);
    switch (page) {
    case MainPage::Notes:
        // The open account is saved before the list is made, because the list is drawn up from the
        // account files in the data folder.
        if (!m_session->fileName().isEmpty())
            m_session->save();
        FillAccountList();
        break;
    case MainPage::Register:
        formResize();
        registerRowClicked();
        break;
    case MainPage::Charts:
        m_chartsPage->pageEntry();
        break;
    case MainPage::Reports:
        m_reportsPage->pageEntry();
        break;
    case MainPage::CategoryList:
        // Moves and renames since the last visit may have left the tree out of order.
        formResize();
        // The tree is null until readSharedFile has run.
        if (m_workspace.categoryTree)
            m_workspace.categoryTree->sortByText();
        break;
    case MainPage::Payees:
    case MainPage::PaymentTypes:
    case MainPage::Schedules:
    case MainPage::Simulation:
        formResize();
        break;
    // The budget and training pages need only the steps shared by all pages.
    default:
        break;
    }
    resizeListGrids();
    updateActions();
}

void MainWindow::buildStatusBar()
{
    // Minimum widths; 0 sets none. Panel 0 shows the record count, panel 2 the hints and panel 3
    // the date.
    const int widths[4] = {90, 70, 400, 0};
    for (int i = 0; i < 4; ++i) {
        m_status[i] = new QLabel;
        m_status[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        if (widths[i])
            m_status[i]->setMinimumWidth(widths[i]);
        // Only panel 2 has a stretch factor, so it takes the free width of the bar.
        statusBar()->addWidget(m_status[i], i == 2 ? 1 : 0);
    }
    // Hints go to the text panel; the other panels stay as they are.
    m_hints = new StatusHints(this, [this](const QString &hint) { ShowStatusText(hint); });
}

bool MainWindow::event(QEvent *event)
{
    // Qt would show a status tip as a passing message of the status bar, which
    // hides the record count, the line and the date while it shows: the text
    // panel takes it instead. An empty tip (a menu item without one, or the
    // mouse leaving it) puts back the hint of the control under the mouse.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        // m_hints is null before buildStatusBar has made it and again during destruction; an empty
        // tip then simply clears the panel.
        ShowStatusText(tip.isEmpty() && m_hints ? m_hints->currentHint() : tip);
        // Reported as handled without calling the base class, which would show the message over
        // the panels.
        return true;
    }
    return QMainWindow::event(event);
}

void MainWindow::ShowStatusText(const QString &text) { m_status[2]->setText(text); }

void MainWindow::ShowRecordCount()
{
    // Without an account both panels are emptied, rather than showing a count of 0.
    if (m_session->fileName().isEmpty()) {
        m_status[0]->clear();
        m_status[1]->clear();
        return;
    }
    m_status[0]->setText(recordCountText(registerModel()->rowCount(), true));
}

// ---- Sounds -------------------------------------------------------------------------------

void MainWindow::playSoundFile(const QString &path)
{
    // The user's sound option is tested only here. The start-up sound calls playSound directly and
    // so passes this test by.
    if (m_workspace.options.Ok_Wave)
        playSound(path);
}

void MainWindow::playSound(const QString &path)
{
    if (!SoundDevicePresent || !QFileInfo::exists(path))
        return;
    // Emitted once a device and the file are known to be there, before playback starts.
    emit soundPlayed(path);
    // One effect per file is kept as a child of the window. Playing goes on after this method
    // returns, so a local object would be destroyed before it is heard, and a repeated sound need
    // not be loaded again.
    QSoundEffect *effect = m_sounds.value(path);
    if (!effect) {
        effect = new QSoundEffect(this);
        effect->setSource(QUrl::fromLocalFile(path));
        m_sounds.insert(path, effect);
    }
    effect->play();
}

void MainWindow::playDialogSound()
{
    playSoundFile(QDir(m_workspace.exeFolder).filePath(QStringLiteral("004.wav")));
    // Sent even when the sound is switched off or its file is missing, unlike soundPlayed.
    emit dialogSoundPlayed();
}

void MainWindow::playPageSound() { playSoundFile(QDir(m_workspace.exeFolder).filePath(QStringLiteral("002.wav"))); }

// ---- Layout ----------------------------------------------------------------------------

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    formResize();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Colours are set again when the system or the program changes its palette during the run.
    if (event->type() == QEvent::PaletteChange)
        applyThemeColors();
}

void MainWindow::formResize()
{
    // A resize can arrive before the register page exists.
    if (!m_registerPage)
        return;
    resizeListGrids();
    // The columns are worked out from the width of the whole window, not from that of the
    // register's own view.
    m_registerPage->resizeColumns(width(), m_workspace.options.Ok_Line);
}
