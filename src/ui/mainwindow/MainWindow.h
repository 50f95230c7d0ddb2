#pragma once

#include "ui/accounts/AccountCommands.h"
#include "session/AccountSession.h"
#include "ui/widgets/DialogSound.h"
#include "ui/register/OperationEditor.h"
#include "ui/printing/PrintJob.h"
#include "ui/printing/RegisterPrintCommand.h"
#include "ui/exporting/ExportDialogs.h"
#include "ui/importing/StatementImportWizard.h"
#include "storage/SharedFile.h"
#include "ui/widgets/ToolWindows.h"
#include "session/Workspace.h"

#include <QColor>
#include <QMainWindow>
#include <QPrinter>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class AccountSession;
class Application;
class DeskCalculatorWindow;
class UserPrompts;
class Settings;
class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSoundEffect;
class QStackedWidget;
class QTableView;
class QToolBar;
class QToolButton;
class AccountListModel;
class RegisterModel;
class RegisterPage;
class MultiAccountWindow;
class CategoryTree;
class SchedulesPage;
class BudgetPage;
struct BudgetLineFilter;
class ChartsPage;
class ReportsPage;
class CategoryPage;
class PayeesPage;
class PaymentTypesPage;
class NotesPage;
struct Operation;
enum class ImportMode;
class SearchWindow;
class ReplaceWindow;
class FilterWindow;
class ReconciliationWindow;
class OperationEditor;
class StatusHints;

// The pages, by the tag of their button.
enum class MainPage {
    Register = 2,
    Charts = 3,
    Reports = 4,
    Schedules = 5,
    Budget = 6,
    Payees = 7,
    CategoryList = 8,
    PaymentTypes = 9,
    Simulation = 10,
    Notes = 11,
    Training = 12
};

// The program's main window.
class MainWindow : public QMainWindow, public ToolWindowHost,
                   public AccountCommandsHost, public DialogSoundPlayer, public PrinterKeeper,
                   public PrintDialogsOwner, public DataFolderOwner, public ExportDialogsOwner,
                   public ImportDialogsOwner
{
    Q_OBJECT

public:
    // `prompts` asks and tells the user for every window and for the account
    // session; `app` (none in tests) is the running program's application
    // object: its splash, about window and settings store.
    explicit MainWindow(UserPrompts &prompts, Application *app = nullptr, QWidget *parent = nullptr);
    ~MainWindow() override;

    UserPrompts &prompts() const override { return m_prompts; }

    // The start-up steps that follow the window's creation (program password,
    // shared file, account list, command-line account). False when the
    // program must end (the password was not given).
    bool formShow(const QString &commandLineText);

    // ---- State other windows use -------------------------------------------
    Workspace &workspace() { return m_workspace; }
    const Workspace &workspace() const { return m_workspace; }
    AccountSession &session() { return *m_session; }
    bool SoundDevicePresent = false;
    QColor TotalRowColor = QColor(0xE6, 0xE6, 0xE6);
    bool HighColorDisplay = true;

    // Window-open flags of the tool windows.
    bool FormEditShown = false;
    bool FormSearchShown = false;
    bool FormReplaceShown = false;
    bool FormFilterShown = false;
    bool ReconciliationShown = false;
    bool FormSelectMultiShown = false;
    QPointer<MultiAccountWindow> m_multiWindow;   // while several accounts are shown
    void showMultiAccountWindow();
    void closeMultiAccountWindow();
    MultiAccountWindow *multiAccountWindow() const;
    void showMultiBalances();
    // The print command: the page shown prints itself (false when it can't).
    bool printActivePage();

    // ---- Operations other parts call -----------------------------------------
    bool OpenAccount(const QString &fileName);   // opens and shows the alerts
    void CloseAccount();                          // the close command (fileCloseClick)
    bool saveAccount();                           // writes the open account now
    void pageControlChange();
    void setActivePage(MainPage page);
    MainPage activePage() const;
    void ShowRecordCount();
    // The register page, which the windows working on its rows are given, and
    // its commands for the window's own code.
    RegisterPage *registerPage() const { return m_registerPage; }
    void registerRowClicked();
    void selectOperation(const Operation *op);
    void selectRegisterRow(int row);
    int currentRegisterRow() const;
    Operation *currentOperation() const;
    // Plays the dialogs' opening sound (for the dialogs whose parent this is) and says so.
    void playDialogSound() override;

    // The printer settings every print job of this window's dialogs starts from.
    QPrinter &printer() override { return *m_printer; }
    // How the print jobs of this window's pages and dialogs run their dialogs
    // (the real ones unless set).
    const PrintDialogRunners &printDialogRunners() const override { return m_printDialogRunners; }
    void setPrintDialogRunners(const PrintDialogRunners &runners) { m_printDialogRunners = runners; }
    // The folders whose files no save dialog of this window may replace.
    DataFolderPlaces dataFolderPlaces() const override { return m_workspace.protectedPlaces(); }

signals:
    void dialogSoundPlayed();
    // A sound file starts playing.
    void soundPlayed(const QString &path);

public:
    void playPageSound();
    // Plays a sound of the program: only while the sounds are on ("Ok_Wave").
    void playSoundFile(const QString &path);
    // Plays a sound file whatever "Ok_Wave" says (the start-up sound); nothing
    // without a sound device or without the file.
    void playSound(const QString &path);
    void ShowStatusText(const QString &text);
    void formResize();
    void FillAccountList();
    // Closes the shown tool windows (operation editor, search, replace,
    // reconciliation, filter, in that order); all but the filter when
    // `withFilter` is false.
    void CloseToolWindows(bool withFilter = true);

    // The file commands (FileCommands.cpp).
    void fileNewClick();
    void fileOpenClick();
    void filesaveClick();
    void fileSaveAsClick();
    bool SaveCopyAs();                            // true when a copy was written
    bool fileCloseClick(bool fromRestore = false); // false when the account stayed open
    void fileDeleteClick();
    void fileSaveAllClick();
    void fileRestaureAllClick();
    void openAccountFromCombo(int index);
    void resetAfterClose(bool showWelcome);

    // The entry points of the QIF and OFX imports (ImportCommands.cpp): the
    // wizard, with the file loaded when `path` is not empty, then the backup
    // offer and the import into the open account. The number of operations
    // appended, or -1 when nothing was imported (cancelled at any step).
    int importQIFFile(const QString &path);
    int importOFXFile(const QString &path);

    // A second instance handed over a file (already checked).
    void handleCopyData(const QString &path);
    // The session is ending: write the open account.
    void handleQueryEndSession();
    // Closes the window without the exit question (end of session, a signal).
    void closeWithoutAsking();

    // The register commands on the current row's operation (MainWindowRecords.cpp).
    void buildRegisterCommands();
    void addOperation();
    void modifyOperation();
    void deleteOperation();
    void markOperation();
    void unmarkOperation();
    void duplicateOperation();
    void showOperationDetails();

    // The register exports (ExportCommands.cpp).
    void exportTexteCSVClick();
    void exportQIFClick();
    void exportHTMLClick();
    void exportXMLClick();

    // Pages that later parts of the program fill in register here.
    QWidget *pageWidget(MainPage page) const;

    // Every command of the menus and bars, by name ("FileNew", "Filter1", ...).
    // A command whose feature is not there yet is hidden; the code that brings
    // the feature shows it and connects it.
    QAction *Action(const QString &name) const;
    QMenu *Menu(const QString &name) const; // "FichierMenu", "EnregistrementMenu", ...
    // The register's pop-up menu.
    QMenu *registerPopup() const { return m_registerPopup; }
    // How "Imprimir la cuenta" shows its options and preview (exec() unless set).
    void setRegisterPrintDialogs(const RegisterPrintDialogs &dialogs) { m_registerPrintDialogs = dialogs; }
    // How the export windows opened from this window show their save dialog,
    // run themselves and pick the period's dates (null parts: the real ones).
    void setExportDialogs(const ExportDialogs &dialogs) { m_exportDialogs = dialogs; }
    const ExportDialogs &exportDialogs() const override { return m_exportDialogs; }
    // How the import dialogs opened from this window are run (null: exec()).
    void setImportDialogRunner(const ImportDialogRunner &runner) { m_importDialogRunner = runner; }
    const ImportDialogRunner &importDialogRunner() const override { return m_importDialogRunner; }
    // Brings the enabled states of the commands up to date.
    void updateActions();

    // The schedules page.
    SchedulesPage *schedulesPage() const { return m_schedulePage; }
    // The budget page.
    BudgetPage *budgetPage() const { return m_budgetPage; }
    // The charts and reports pages.
    ChartsPage *chartsPage() const { return m_chartsPage; }
    ReportsPage *reportsPage() const { return m_reportsPage; }
    // The payees, categories and types pages.
    PayeesPage *payeesPage() const { return m_payeesPage; }
    CategoryPage *categoryPage() const { return m_categoryPage; }
    PaymentTypesPage *paymentTypesPage() const { return m_paymentTypesPage; }

    RegisterModel *registerModel() const;
    CategoryTree *categoryTree() const { return m_workspace.categoryTree; }
    QTableView *registerView() const;

    static QString productName() { return QStringLiteral("VLK Talvera"); }
    // The machine-wide settings holding the maker's web site (the about window
    // shows it too) and support page, opened from the "?" menu.
    static constexpr const char *kWebSiteSetting = "AboutWeb";
    static constexpr const char *kSupportSetting = "SupportWeb";

    // The register's tool windows, each created on first use.
    SearchWindow *searchWindow();
    ReplaceWindow *replaceWindow();
    FilterWindow *filterWindow();
    ReconciliationWindow *reconciliationWindow();
    // The reconciliation window if it was created, else null (nothing is created).
    ReconciliationWindow *existingReconciliationWindow() const;
    // The reconciliation window's statement date, or today without one.
    QString pointingDate() const;
    // A new operation editor on the open account, wired to this window.
    OperationEditor *newOperationEditor();
    // The windows the operation editors are lent (split window, payee dialog).
    EditorDialogs &editorDialogs() { return m_editorDialogs; }
    // The operation editor that is shown, if any.
    OperationEditor *shownOperationEditor() const;
    // Closes and frees the shown editor (the register commands and the page switch do).
    void closeOperationEditor();
    // "Ver las operaciones" of the payees, categories, types and budget pages:
    // the register page, the filter cleared, the names put into the filter
    // window's combos (an empty name is left alone) and the filter applied.
    void filterRegisterOn(const QString &type, const QString &payee, const QString &category,
                          const QString &subcategory);
    // "Ver las operaciones" of a budget line: the same, with the line's dates
    // as the filter's other period when it has any.
    void filterRegisterOnBudgetLine(const BudgetLineFilter &line);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void formCreate();
    void loadSettings();
    void SaveSettings();
    void applyThemeColors();
    void handleAfterShow();
    void buildPageActions();
    void wireFeatures();
    bool isToolWindowShown(const QString &name) const override;
    void setToolWindowShown(const QString &name, bool shown) override;
    void buildActions();
    void wirePrinting(); // PrintCommands.cpp
    void wireRegisterPrinting(); // RegisterPrintCommands.cpp
    void wireOptionsCommand(); // OptionsCommands.cpp
    void wireWelcome();  // WelcomeCommands.cpp
    // "Imprimir CCC" (BankDetailsCommands.cpp).
    void wireBankDetailsCommand();
    void printBankDetailsClick();
    void wireInternetFeatures(); // InternetCommands.cpp
    void buildImportCommands();
    void buildArchiveCommands();
    void archiveOperationsClick();
    void insertArchiveClick();
    // After operations were appended in bulk: the count, the register's row, the commands.
    void showRegisterAfterAppend();
    // Marks `op` (or unmarks it with empty texts), the register's rows staying where they are.
    void setOperationMark(Operation &op, const QString &mark, const QString &markDate);
    int runQifOfxImport(ImportMode format, const QString &path);
    void buildExportCommands();
    void buildMenus();
    // Opens the address kept in a machine-wide setting; says so when it is not set.
    void openMakerAddress(const QString &settingName, const QString &what);
    void buildToolBars();
    void buildStatusBar();
    void buildPages();
    QWidget *buildRegisterPage();
    QWidget *buildPlaceholderPage(const QString &title, const QString &text);
    QWidget *buildSchedulesPage();
    QWidget *buildBudgetPage();
    QWidget *buildChartsPage();    // MainWindowCharts.cpp
    QWidget *buildReportsPage();
    QWidget *buildSimulationPage();
    void openDeskCalculator();
    void openFinancialCalculator();
    QWidget *buildPayeesPage();
    QWidget *buildCategoryPage();
    QWidget *buildTypesPage();
    QWidget *buildNotesPage();
    void applyRegisterSettings();
    void resizeListGrids();
    void updateRegisterMenu();
    void setSortOrder(int order);
    void checkVueClick(bool threeLines);
    void readSharedFile();
    void writeSharedFile();
    void afterAccountOpened();
    void afterAccountClosed();
    void buildFileCommands();
    void buildFilterCommands();
    void buildListCommands();
    void buildReconcileCommands();   // MainWindowReconciliation.cpp
    // "Parámetros", "Alertas", the currency conversion and the cheque numbers (AccountToolCommands.cpp).
    void buildAccountToolCommands();
    void accountParametersClick();
    void accountAlertsClick();
    void convertCurrencyClick();
    void convertChequeNumbersClick();
    // The alerts box shown at opening and by "Alertas".
    void showAlertsBox(const QString &alerts);
    void updateListCommands();
    // What the account commands ask of the window (FileCommands.cpp).
    void closeToolWindows(bool withFilter) override;
    void showNoAccount(bool showWelcome) override;
    void fillAccountList() override;
    bool openAndShowAccount(const QString &fileName) override;
    void showNotesPage() override;
    void writeSharedFileIfRead() override;
    void reloadSharedFile() override;
    void resetPeriodSelectors() override;
    void buildScheduleCommands();
    SchedulesPage *m_schedulePage = nullptr;
    void buildBudgetCommands();      // MainWindowBudget.cpp
    BudgetPage *m_budgetPage = nullptr;
    ChartsPage *m_chartsPage = nullptr;
    ReportsPage *m_reportsPage = nullptr;
    class LoanSimulatorPage *m_loanPage = nullptr;

    UserPrompts &m_prompts;
    Application *m_app = nullptr;
    std::unique_ptr<Settings> m_settings;
    RegisterPrintDialogs m_registerPrintDialogs;
    PrintDialogRunners m_printDialogRunners;
    ExportDialogs m_exportDialogs;
    ImportDialogRunner m_importDialogRunner;
    AccountSession *m_session = nullptr;
    std::unique_ptr<AccountCommands> m_accountCommands;
    Workspace m_workspace;
    std::unique_ptr<QPrinter> m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    SharedFileGuard m_sharedFileGuard; // the shared files this run must not write over
    EditorDialogs m_editorDialogs;

    // Widgets
    QStackedWidget *m_pages = nullptr;
    QHash<MainPage, QWidget *> m_pageWidgets;
    QHash<int, QTableView *> m_listGrids;
    RegisterPage *m_registerPage = nullptr;
    AccountListModel *m_accountsModel = nullptr;
    QComboBox *m_accountCombo = nullptr;
    QMenu *m_registerPopup = nullptr;
    QLabel *m_status[4] = {};
    StatusHints *m_hints = nullptr; // the hint under the mouse, into status panel 2
    QToolBar *m_pageBar = nullptr;
    QToolBar *m_optionsBar = nullptr;
    QToolBar *m_toolsBar = nullptr;

    // Actions
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QHash<MainPage, QAction *> m_pageActions;
    QActionGroup *m_pageGroup = nullptr;
    QActionGroup *m_sortGroup = nullptr;
    QHash<int, QAction *> m_sortActions;
    QAction *newAction(const QString &name, const QString &caption, const QString &shortcut = QString(),
                       bool implemented = true);

    QObject *m_categoryModel = nullptr;
    PayeesPage *m_payeesPage = nullptr;
    CategoryPage *m_categoryPage = nullptr;
    PaymentTypesPage *m_paymentTypesPage = nullptr;
    NotesPage *m_notesPage = nullptr;
    QHash<QString, QSoundEffect *> m_sounds;
    bool m_sharedFileRead = false;
    bool m_closing = false;
    bool m_passwordRefused = false;
    // The register's tool windows once created, and the operation editor shown.
    QPointer<SearchWindow> m_searchWindow;
    QPointer<ReplaceWindow> m_replaceWindow;
    QPointer<FilterWindow> m_filterWindow;
    QPointer<ReconciliationWindow> m_reconciliationWindow;
    QPointer<OperationEditor> m_shownEditor;
    QPointer<DeskCalculatorWindow> m_deskCalculator; // made on first use, freed with this window
};


// The help context of a page (0 for none).
int helpContextOfPage(MainPage page);
