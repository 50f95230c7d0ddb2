// The main window's commands: the menus, the bars and their enabled states.

#include "ui/mainwindow/MainWindow.h"
#include "ui/register/RegisterPage.h"
#include "updates/MissingAddress.h"
#include "session/AccountSession.h"

#include "accounts/AccountList.h"
#include "ui/widgets/DatePicker.h"
#include "app/SingleInstance.h"
#include "storage/Settings.h"
#include "model/Account.h"
#include "register/RegisterModel.h"
#include "ui/help/HelpViewer.h"
#include "app/Application.h"
#include "storage/AccountFile.h"
#include "model/UserPrompts.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTextBrowser>
#include <QToolBar>

// Builds the main window's commands once as named QAction objects, then places those same objects
// in the menu bar, the register's pop-up and the tool bars, so one change of state shows wherever
// a command appears. The order matters: the page actions must already be in m_pageActions, and
// buildActions must run before buildMenus and buildToolBars, which fetch commands by name or sort
// tag. Opening a menu of the bar runs updateActions, which recomputes the enabled states from the
// session's file name, the page shown and the open filter or replace forms. The commands that act
// on one operation are left to updateRegisterMenu, which the pop-up also calls by itself.
QAction *MainWindow::newAction(const QString &name, const QString &caption, const QString &shortcut, bool implemented)
{
    auto *a = new QAction(caption, this);
    // The name serves both as Qt object name and as key in m_actions, so it must be unique: a
    // second insert under the same name would replace the first entry, and Action() would no
    // longer find the earlier object.
    a->setObjectName(name);
    if (!shortcut.isEmpty())
        a->setShortcut(QKeySequence(shortcut));
    // A command passed with false exists but stays hidden until some code makes it visible. It can
    // still be put in menus and bars and have its enabled state set, so the code below treats
    // hidden and shown commands alike; updateActions changes no visibility.
    a->setVisible(implemented);
    m_actions.insert(name, a);
    return a;
}

// Looks a command up by the exact, case-sensitive name given to newAction. The callers here use
// the result without a null check, so an unknown name is a programming error. The assertion names
// the culprit, but only in builds that keep Qt's assertions.
QAction *MainWindow::Action(const QString &name) const
{
    QAction *a = m_actions.value(name);
    Q_ASSERT_X(a, "Action", qPrintable(name));
    return a;
}

// The key is the object name set in buildMenus, such as "FichierMenu", not the caption the user
// reads. Unlike Action(), an unknown name quietly gives null, so the caller has to check.
QMenu *MainWindow::Menu(const QString &name) const { return m_menus.value(name); }

// Must run once, before any menu or bar is built. Commands connected here work on their own; the
// others are only created and registered, to be fetched through Action() and connected elsewhere,
// as buildBudgetCommands does with "FilePrint".
void MainWindow::buildActions()
{
    // Pages.
    m_pageGroup = new QActionGroup(this);
    // Exclusive, so that checking one page's action unchecks the page checked before it.
    m_pageGroup->setExclusive(true);
    for (MainPage page : {MainPage::Register, MainPage::Charts, MainPage::Reports, MainPage::Schedules, MainPage::Budget, MainPage::Payees, MainPage::CategoryList,
                           MainPage::PaymentTypes, MainPage::Simulation, MainPage::Notes, MainPage::Training}) {
        // The page actions are not created here. A page without one is skipped, so the group holds
        // only the pages that have an action.
        QAction *a = m_pageActions.value(page);
        if (!a)
            continue;
        m_pageGroup->addAction(a);
    }

    // "&Archivo"
    newAction("FileNew", "Crear una nueva cuenta", "Ctrl+N", false);
    newAction("FileOpen", "Abrir una cuenta", "Ctrl+O");
    newAction("FileReopen", "Reabrir la cuenta en su versión anterior", QString(), false);
    newAction("FileSave", "Guardar la cuenta ahora", "Ctrl+G");
    newAction("FileSaveAs", "Guardar la cuenta como...", QString(), false);
    newAction("FileBackup", "Copia de seguridad de todas las cuentas", QString(), false);
    newAction("FileRestore", "Restaurar todas las cuentas", QString(), false);
    newAction("FileClose", "Cerrar la cuenta", "Ctrl+W");
    newAction("FileDelete", "Eliminar la cuenta", QString(), false);
    newAction("FilePrint", "&Imprimir", "Ctrl+I", false);
    newAction("FilePrintSetup", "Configurar la impresora", QString(), false);
    QAction *exit = newAction("FileExit", "&Salir");
    // Leaving goes through QWidget::close, so the window's close event still runs and may refuse,
    // just as with the window's own close button.
    connect(exit, &QAction::triggered, this, &QWidget::close);

    // "&Edición"
    newAction("EditCut", "Cortar", "Ctrl+X", false);
    newAction("EditCopy", "Copiar", "Ctrl+C", false);
    newAction("EditPaste", "Pegar", "Ctrl+V", false);
    newAction("EditSearch", "Buscar", "Ctrl+F", false);
    newAction("EditReplace", "Reemplazar", "Ctrl+R", false);

    // "&Cuenta"
    newAction("AccountParameters", "Parámetros", "Ctrl+F7", false);
    newAction("AccountAlerts", "Alertas", QString(), false);
    newAction("AccountReconcile", "Conciliar", "Ctrl+P", false);
    newAction("AccountPrintCCC", "Imprimir CCC", QString(), false);
    newAction("AccountArchive", "Archivar registros", QString(), false);
    newAction("AccountInsertArchive", "Insertar los registros de un archivo", QString(), false);
    newAction("ImportCSV", "Importar un archivo en formato CSV o Texto delimitado", QString(), false);
    newAction("ImportQIF", "Importar un archivo en formato QIF", QString(), false);
    newAction("ImportOFX", "Importar un archivo con formato OFX", QString(), false);
    newAction("ImportN43", "Importar un archivo bancario N43", QString(), false);
    newAction("ExportCSV", "Exportar la cuenta a formato texto o CSV", QString(), false);
    newAction("ExportQIF", "Exportar la cuenta a formato QIF", QString(), false);
    newAction("ExportHTML", "Exportar la cuenta a formato HTML", QString(), false);
    newAction("ExportXML", "Exportar la cuenta a formato XML", QString(), false);
    newAction("AccountConvert", "Convertir esta cuenta a otra divisa", QString(), false);
    newAction("AccountMultiBalance", "Saldo multi-cuentas", "F11", false);
    // Visible from the start, unlike its neighbours. updateActions enables it only with an account
    // open and the charts, reports or budget page shown.
    newAction("SC_MultiCPT", "Varias cuentas", QString(), true);

    // "&Registro"
    newAction("RecordAdd", "Añadir un registro", "F2", false);
    newAction("RecordModify", "Modificar el registro", "F3", false);
    newAction("RecordDelete", "Eliminar el registro", "F4", false);
    newAction("RecordDuplicate", "Duplicar este registro", QString(), false);
    newAction("RecordPoint", "Marcar como punteado (P)", "F5", false);
    newAction("RecordUnpoint", "Marcar como no punteado", "F6", false);
    newAction("RecordToSchedule", "Añadir al vencimiento", QString(), false);
    newAction("RecordToBudget", "Añadir al presupuesto", QString(), false);
    newAction("RecordDetails", "Detalles del registro", "F7", false);
    newAction("Filter1", "Filtrar la cuenta", "F8", false);
    newAction("NoFilter1", "Desactivar el filtro", "F9", false);
    newAction("RecordPrint", "&Imprimir", QString(), false);
    newAction("RecordReconcileHelp", "Ayuda sobre la conciliación", QString(), false);

    // "&Ver"
    QAction *vue = newAction("CheckVue", "Mostrar en 3 líneas");
    vue->setCheckable(true);
    // Checked before the connection below is made, so the initial state does not call
    // checkVueClick while the window is still being built.
    vue->setChecked(true);
    connect(vue, &QAction::toggled, this, [this](bool on) { checkVueClick(on); });
    newAction("ViewWelcome", "Pantalla de &bienvenida", QString(), false);

    // "&Ordenar por"
    m_sortGroup = new QActionGroup(this);
    m_sortGroup->setExclusive(true);
    // Each tag is the sort order handed to setSortOrder and also the key in m_sortActions, which
    // updateActions looks up with the session's sortOrder(). The numbers must therefore stay in
    // step with the session's: "SortDateUp" carries 11, so a session sorted by 11 gets that entry
    // checked.
    const struct { const char *name; const char16_t *caption; int tag; } sorts[] = {
        {"SortDateUp", u"Fecha (orden creciente)", 11}, {"SortDateDown", u"Fecha (orden decreciente)", 12},
        {"SortType", u"Tipo", 1}, {"SortTiers", u"Tercero", 2}, {"SortCat", u"Categoría", 3},
        {"SortSCat", u"Subcategoría", 4}, {"SortNote", u"Nota", 5}, {"SortNone", u"Ninguno", 10}};
    for (const auto &s : sorts) {
        QAction *a = newAction(QString::fromLatin1(s.name), QString::fromUtf16(s.caption));
        a->setCheckable(true);
        a->setData(s.tag);
        m_sortGroup->addAction(a);
        const int tag = s.tag;
        // Connected to triggered, not toggled: updateActions checks an entry to mirror the
        // session's order, and with toggled that would call setSortOrder again. The tag is copied
        // into the lambda because the loop variable is gone by the time the user clicks.
        connect(a, &QAction::triggered, this, [this, tag] { setSortOrder(tag); });
        m_sortActions.insert(s.tag, a);
    }

    // "&Herramientas"
    QAction *desk = newAction("ToolCalculator", "Calculadora", "Alt+F11");
    connect(desk, &QAction::triggered, this, [this] { openDeskCalculator(); });
    QAction *calendar = newAction("ToolCalendar", "Calendario", "Alt+F10");
    connect(calendar, &QAction::triggered, this, [this] {
        DatePicker cal(this);
        // Played before exec(), which does not return until the calendar is closed. The date
        // picked is not read: the calendar is only for looking at.
        playDialogSound();
        cal.exec();
    });
    newAction("ToolChequeNumbers", "Buscar un número y convertirlo en referencia de cheque", QString(), false);
    QAction *finance = newAction("ToolFinancialCalculator", "Calculadora financiera", "Ctrl+F10");
    connect(finance, &QAction::triggered, this, [this] { openFinancialCalculator(); });
    newAction("ToolImportStatement", "&Importar un extracto", QString(), false);
    newAction("ToolOptions", "Opciones del programa", "F10", false);

    // "?"
    // F1: the help of the page shown (the general page where a page has none).
    QAction *help = newAction("HelpContents", "A&yuda", "F1");
    connect(help, &QAction::triggered, this, [this] {
        // A context of 0 means the page has no help of its own, and the general page is opened
        // instead.
        const int context = helpContextOfPage(activePage());
        ShowHelp(m_prompts, context ? context : int(HelpContext::General));
    });
    QAction *index = newAction("HelpIndex", "&Índice de la ayuda");
    connect(index, &QAction::triggered, this, [this] { ShowHelp(m_prompts, HelpContext::General); });
    // The maker's addresses are settings of the installation (machine-wide).
    QAction *web = newAction("HelpWeb", "&Visitar VLK en Internet");
    connect(web, &QAction::triggered, this,
            [this] { openMakerAddress(QString::fromLatin1(kWebSiteSetting), QStringLiteral("del sitio web de VLK")); });
    QAction *support = newAction("HelpSupport", "&Soporte técnico");
    connect(support, &QAction::triggered, this, [this] {
        openMakerAddress(QString::fromLatin1(kSupportSetting), QStringLiteral("de la página de soporte técnico"));
    });
    newAction("HelpUpdate", "&Comprobar si &existe una actualización", QString(), false);
    QAction *about = newAction("HelpAbout", "&Acerca de...");
    connect(about, &QAction::triggered, this, [this] {
        // m_app may be null, in which case the command does nothing.
        if (m_app)
            m_app->showAbout(this);
    });
}

// Reads the address at each call, so a changed setting counts at the next click. `what` is a
// Spanish phrase that already carries its preposition ("del sitio web...", "de la página..."),
// since it is inserted into the message shown when the address is missing; a new caller must word
// it the same way.
void MainWindow::openMakerAddress(const QString &settingName, const QString &what)
{
    // Trimmed so that a setting holding only spaces counts as missing, like an absent one.
    const QString address = m_settings->readValueDef(settingName, QString()).toString().trimmed();
    if (address.isEmpty()) {
        // The message is given the path of the machine-wide settings file, so the user can be told
        // where the address belongs.
        m_prompts.showMessage(missingAddressMessage(what, m_settings->globalIniPath()), mtInformation, mbOK);
        return;
    }
    openWebAddress(m_prompts, address); // only http, https or mailto addresses; anything else is refused with a message
}

// Needs the commands and sort actions of buildActions, and the register page, which receives the
// pop-up at the end.
void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();
    // Builds one menu from command names, where a null pointer stands for a separator. It
    // registers the menu under its object name and refreshes the commands each time the menu is
    // about to open, so states that changed since the last refresh are right when the user sees
    // them. Each name listed must have been created by newAction.
    const auto menu = [&](const char *name, const QString &caption, std::initializer_list<const char *> items) {
        QMenu *m = bar->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        for (const char *item : items) {
            if (!item)
                m->addSeparator();
            else
                m->addAction(Action(QString::fromLatin1(item)));
        }
        connect(m, &QMenu::aboutToShow, this, [this] { updateActions(); });
        m_menus.insert(QString::fromLatin1(name), m);
        return m;
    };
    menu("FichierMenu", QStringLiteral("&Archivo"),
         {"FileNew", "FileOpen", "FileReopen", nullptr, "FileSave", "FileSaveAs", nullptr, "FileBackup",
          "FileRestore", nullptr, "FileClose", "FileDelete", nullptr, "FilePrint", "FilePrintSetup", nullptr,
          "FileExit"});
    menu("EditionMenu", QStringLiteral("&Edición"),
         {"EditCut", "EditCopy", "EditPaste", nullptr, "EditSearch", "EditReplace"});
    menu("CompteMenu", QStringLiteral("&Cuenta"),
         {"AccountParameters", "AccountAlerts", "AccountReconcile", "AccountPrintCCC", nullptr, "AccountArchive",
          "AccountInsertArchive", nullptr, "ImportCSV", "ImportQIF", "ImportOFX", "ImportN43", nullptr, "ExportCSV",
          "ExportQIF", "ExportHTML", "ExportXML", nullptr, "AccountConvert", "AccountMultiBalance"});
    QMenu *records = menu("EnregistrementMenu", QStringLiteral("&Registro"),
                          {"RecordAdd", "RecordModify", "RecordDelete", nullptr, "RecordDuplicate", nullptr,
                           "RecordPoint", "RecordUnpoint", nullptr, "RecordToSchedule", "RecordToBudget", nullptr,
                           "RecordDetails", nullptr, "Filter1", "NoFilter1"});
    connect(records, &QMenu::aboutToShow, this, [this] { updateRegisterMenu(); });
    // Built by hand because the page actions are kept by page in m_pageActions, not by name, so
    // the helper above cannot find them. It therefore needs its own registration in m_menus and
    // its own refresh connection.
    QMenu *view = bar->addMenu(QStringLiteral("&Ver"));
    view->setObjectName(QStringLiteral("VoirMenu"));
    m_menus.insert(QStringLiteral("VoirMenu"), view);
    for (MainPage page : {MainPage::Register, MainPage::Charts, MainPage::Reports, MainPage::Schedules, MainPage::Budget, MainPage::Payees, MainPage::CategoryList,
                           MainPage::PaymentTypes, MainPage::Simulation, MainPage::Notes, MainPage::Training})
        view->addAction(m_pageActions.value(page));
    view->addSeparator();
    view->addAction(Action("ViewWelcome"));
    view->addAction(Action("CheckVue"));
    connect(view, &QMenu::aboutToShow, this, [this] { updateActions(); });
    menu("TriMenu", QStringLiteral("&Ordenar por"),
         {"SortDateUp", "SortDateDown", "SortType", "SortTiers", "SortCat", "SortSCat", "SortNote", nullptr,
          "SortNone"});
    menu("OutilsMenu", QStringLiteral("&Herramientas"),
         {"ToolCalculator", "ToolCalendar", nullptr, "ToolChequeNumbers", nullptr, "ToolFinancialCalculator",
          nullptr, "ToolImportStatement", nullptr, "ToolOptions"});
    menu("HelpMenu", QStringLiteral("?"),
         {"HelpContents", "HelpIndex", nullptr, "HelpWeb", "HelpSupport", "HelpUpdate", nullptr, "HelpAbout"});

    // The register's pop-up menu.
    m_registerPopup = new QMenu(this);
    // The pop-up is not entered in m_menus, so Menu() does not find it; it is reached through
    // m_registerPopup.
    m_registerPopup->setObjectName(QStringLiteral("mnupopCuenta"));
    const std::initializer_list<const char *> popupItems = {
        "RecordAdd", "RecordModify", "RecordDelete", "RecordDuplicate", "RecordDetails", nullptr, "RecordPoint",
        "RecordUnpoint", nullptr, "RecordToSchedule", "RecordToBudget", nullptr, "Filter1", "NoFilter1"};
    for (const char *item : popupItems) {
        if (item)
            m_registerPopup->addAction(Action(QString::fromLatin1(item)));
        else
            m_registerPopup->addSeparator();
    }
    QMenu *sort = m_registerPopup->addMenu(QStringLiteral("&Ordenar por"));
    // The tags are listed in the order of the "&Ordenar por" menu: both date orders first (11,
    // 12), then the fields 1 to 5, then 10 for none. The actions are the same objects as in that
    // menu, so the check mark agrees in both.
    for (int tag : {11, 12, 1, 2, 3, 4, 5, 10})
        sort->addAction(m_sortActions.value(tag));
    m_registerPopup->addAction(Action("CheckVue"));
    m_registerPopup->addSeparator();
    // These last two commands are in the pop-up alone; no menu of the bar lists them.
    m_registerPopup->addAction(Action("RecordPrint"));
    m_registerPopup->addAction(Action("RecordReconcileHelp"));
    // Only the register commands are recomputed here. The sort entries and "CheckVue" keep the
    // state given by the last updateActions, which depends on the page shown.
    connect(m_registerPopup, &QMenu::aboutToShow, this, [this] { updateRegisterMenu(); });
    m_registerPage->setPopupMenu(m_registerPopup);
}

// Needs the page actions and those of buildActions. It also creates the account list model that
// the workspace shares, so code that reads m_workspace.accounts has to run after this.
void MainWindow::buildToolBars()
{
    m_pageBar = addToolBar(QStringLiteral("Botones principales"));
    m_pageBar->setObjectName(QStringLiteral("BarPages"));
    m_pageBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_pageBar->setIconSize(QSize(32, 32));
    m_pageBar->setMovable(false);
    for (MainPage page : {MainPage::Register, MainPage::Charts, MainPage::Reports, MainPage::Schedules, MainPage::Budget, MainPage::Payees, MainPage::CategoryList,
                           MainPage::PaymentTypes, MainPage::Simulation, MainPage::Notes, MainPage::Training})
        m_pageBar->addAction(m_pageActions.value(page));

    // Starts a new row, so the options and tools bars sit under the large page buttons.
    addToolBarBreak();
    m_optionsBar = addToolBar(QStringLiteral("Opciones"));
    m_optionsBar->setObjectName(QStringLiteral("BarOptions"));
    m_optionsBar->addWidget(new QLabel(QStringLiteral(" Cuenta: ")));
    m_accountCombo = new QComboBox;
    m_accountCombo->setObjectName(QStringLiteral("ComboCompteOpen"));
    m_accountCombo->setMinimumWidth(260);
    m_accountsModel = new AccountListModel(this);
    // The combo box and the workspace hold the same model, so a change to the account list shows
    // in both. The window is the model's parent and deletes it.
    m_workspace.accounts = m_accountsModel;
    m_accountCombo->setModel(m_accountsModel);
    // activated is emitted only when the user picks an entry, so selecting the current account
    // from code does not open it again.
    connect(m_accountCombo, &QComboBox::activated, this, [this](int i) { openAccountFromCombo(i); });
    m_optionsBar->addWidget(m_accountCombo);
    m_optionsBar->addSeparator();
    for (const char *name : {"AccountParameters", "AccountAlerts", "AccountReconcile", "EditSearch"})
        m_optionsBar->addAction(Action(QString::fromLatin1(name)));
    m_optionsBar->addAction(Action("CheckVue"));
    m_optionsBar->addAction(Action("AccountMultiBalance"));
    m_optionsBar->addAction(Action("FilePrint"));
    m_optionsBar->addAction(Action("SC_MultiCPT"));

    m_toolsBar = addToolBar(QStringLiteral("Herramientas"));
    m_toolsBar->setObjectName(QStringLiteral("BarTools"));
    m_toolsBar->addAction(Action("ToolCalendar"));
    m_toolsBar->addAction(Action("ToolCalculator"));
    m_toolsBar->addAction(Action("HelpContents"));
}

// Recomputes the states from scratch and may be called at any time once the commands and sort
// group exist. Whatever changes the open account, the page or the forms must call it if the bars
// are to follow at once, since bars, unlike menus, have no moment of opening to refresh them.
void MainWindow::updateActions()
{
    // An account counts as open when the session has a file name.
    const bool open = !m_session->fileName().isEmpty();
    const MainPage page = activePage();
    const bool onAccount = page == MainPage::Register;
    // These five pages show the open account's data and are disabled without one. The other pages
    // are not touched here, so they stay reachable with no account open.
    for (MainPage p : {MainPage::Register, MainPage::Charts, MainPage::Reports, MainPage::Schedules, MainPage::Budget})
        if (QAction *a = m_pageActions.value(p))
            a->setEnabled(open);
    for (const char *name : {"FileSave", "FileSaveAs", "FileClose", "FileDelete"})
        Action(QString::fromLatin1(name))->setEnabled(open);
    Action("FileReopen")->setEnabled(false);
    // Also disabled while the replace form is shown, so a second one cannot be started from this
    // command.
    Action("EditReplace")->setEnabled(open && onAccount && !FormReplaceShown);
    Action("EditSearch")->setEnabled(onAccount);
    Action("AccountReconcile")->setEnabled(onAccount && open);
    Action("CheckVue")->setEnabled(onAccount);
    Action("AccountParameters")->setEnabled(open);
    Action("AccountAlerts")->setEnabled(open);
    // These pages can be printed with no account open. With none open, the notes page still
    // enables "FilePrint" while the charts page disables it; with one open, it is enabled on every
    // page.
    const bool printAlways = page == MainPage::Notes || page == MainPage::Payees || page == MainPage::CategoryList || page == MainPage::PaymentTypes
        || page == MainPage::Simulation;
    Action("FilePrint")->setEnabled(open || printAlways);
    Action("SC_MultiCPT")->setEnabled(open && (page == MainPage::Charts || page == MainPage::Reports || page == MainPage::Budget));
    for (const char *name : {"AccountArchive", "AccountInsertArchive", "AccountConvert", "ToolChequeNumbers"})
        Action(QString::fromLatin1(name))->setEnabled(open && onAccount);
    for (const char *name : {"AccountPrintCCC", "ImportCSV", "ImportQIF", "ImportOFX", "ImportN43", "ExportCSV",
                             "ExportQIF", "ExportHTML", "ExportXML"})
        Action(QString::fromLatin1(name))->setEnabled(open);
    Action("ToolImportStatement")->setEnabled(open);
    for (QAction *a : m_sortActions)
        a->setEnabled(onAccount);
    // Checking the entry of the session's order unchecks the previous one through the exclusive
    // group. An order without an entry, 7 for instance, finds no action, so the mark left from
    // before is removed instead of showing a wrong order.
    if (QAction *a = m_sortActions.value(m_session->sortOrder()))
        a->setChecked(true);
    else if (QAction *checked = m_sortGroup->checkedAction())
        checked->setChecked(false);
    updateRegisterMenu();
    updateListCommands();
}

// Runs at the end of updateActions and when the register's menu or pop-up opens, because the
// current operation can change without the page or the account changing.
void MainWindow::updateRegisterMenu()
{
    const bool a = !m_session->fileName().isEmpty() && activePage() == MainPage::Register;
    // The current operation is asked for only with an account open and the register shown;
    // otherwise it counts as none, and the commands that need one are disabled below.
    const Operation *op = a ? currentOperation() : nullptr;
    const bool r = op != nullptr;
    if (r) {
        // An empty Mark means the operation is not yet marked, so exactly one of the two commands
        // is enabled: with an empty Mark "RecordPoint" is on and "RecordUnpoint" off, and with any
        // text in it the reverse.
        Action("RecordPoint")->setEnabled(op->Mark.isEmpty());
        Action("RecordUnpoint")->setEnabled(!op->Mark.isEmpty());
    }
    // Adding needs only the register of an open account, not a current operation, so it also works
    // in an empty register.
    Action("RecordAdd")->setEnabled(a);
    for (const char *name : {"RecordModify", "RecordDelete", "RecordDetails", "RecordToSchedule", "RecordToBudget",
                             "RecordDuplicate"})
        Action(QString::fromLatin1(name))->setEnabled(r);
    // Disabled while the filter window is shown, the same condition under which
    // filterRegisterOnBudgetLine returns at once. Removing the filter stays possible meanwhile.
    Action("Filter1")->setEnabled(a && !FormFilterShown);
    Action("NoFilter1")->setEnabled(a);
}
