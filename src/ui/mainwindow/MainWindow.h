#pragma once

#include "MainSettings.h"

#include <QColor>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>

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
class TAccountListModel;
class TRegisterModel;
class TRegisterDelegate;
class TBalanceGrid;
class TCategoryTree;
class TFormModif_Eche;
class TSchedulePage;
struct TBalancePanel;
struct TKXEcheance;
class TListPages;
struct TCategoryNode;
struct TKXTiers;
struct TKXType;
struct TListFilterRequest;
struct TKXOperation;

// The pages, by the tag of their button.
enum TMainPage {
    TabCompte = 2,
    TabGraphiques = 3,
    TabEtats = 4,
    TabEcheanciers = 5,
    TabBudget = 6,
    TabTiers = 7,
    TabCategories = 8,
    TabTypes = 9,
    TabSimulation = 10,
    TabNotes = 11,
    TabFormacion = 12
};

// The program's main window.
class TfrmMainQZ : public QMainWindow
{
    Q_OBJECT

public:
    // `exeFolder` is the program's folder (the data folder "Cuentas" may sit beside it).
    explicit TfrmMainQZ(QWidget *parent = nullptr);
    ~TfrmMainQZ() override;

    // The start-up steps that follow the window's creation (program password,
    // shared file, account list, command-line account). False when the
    // program must end (the password was not given).
    bool FormShow(const QString &commandLineText);

    // ---- State other windows use -------------------------------------------
    QString ExeFolder;
    QString DataPath;
    QString AttachmentsFolder;
    QString NotesFolder;
    QString WindowsCurrencySymbol;
    bool SoundDevicePresent = false;
    TMainSettings Settings;              // every stored option
    QColor TotalRowColor = QColor(0xE6, 0xE6, 0xE6);
    int QuickSearchRow = 1;
    bool HighColorDisplay = true;

    // Window-open flags of the tool windows.
    bool FormEditShown = false;
    bool FormSearchShown = false;
    bool FormReplaceShown = false;
    bool FormFilterShown = false;
    bool FormRappShown = false;
    bool FormSelectMultiShown = false;

    // ---- Operations other parts call -----------------------------------------
    bool OpenAccount(const QString &fileName);   // opens and shows the alerts
    void CloseAccount();                          // the close command (FileCloseClick)
    bool SaveAccount();                           // writes the open account now
    void PageControlChange();
    void SetActivePage(TMainPage page);
    TMainPage ActivePage() const;
    void ShowRecordCount();
    void GrilleCompteClick();
    void SelectOperationRow(const TKXOperation *op);
    void SelectRegisterRow(int row);             // 0-based model row, -1 for none
    int CurrentRegisterRow() const;              // 0-based, -1 when none
    TKXOperation *CurrentOperation() const;
    void RefreshRegister(bool resort);            // RefreshOperationsGrid and the panel
    void PlayDialogSound();
    void PlayPageSound();
    void PlaySoundFile(const QString &path);
    void ShowStatusText(const QString &text);
    void FormResize();
    void FillAccountList();
    // Closes the shown tool windows (operation editor, search, replace,
    // reconciliation, filter, in that order); all but the filter when
    // `withFilter` is false.
    void CloseToolWindows(bool withFilter = true);

    // The file commands (FileCommands.cpp).
    void FileNewClick();
    void FileOpenClick();
    void FilesaveClick();
    void FileSaveAsClick();
    bool SaveCopyAs();                            // true when a copy was written
    bool FileCloseClick(bool fromRestore = false); // false when the account stayed open
    void FileDeleteClick();
    void FileSaveAllClick();
    void FileRestaureAllClick();
    void ComboCompteOpenClick(int index);
    void ResetAfterClose(bool showWelcome);

    // A second instance handed over a file (already checked).
    void HandleCopyData(const QString &path);
    // The session is ending: write the open account.
    void HandleQueryEndSession();
    // Closes the window without the exit question (end of session, a signal).
    void CloseWithoutAsking();

    // The register commands on the current row's operation (MainRecords.cpp).
    void buildRegisterCommands();
    void btnCompteAjouterClick();
    void btnCompteModifierClick();
    void btnCompteSupprimerClick();
    void mnuComptePointerClick();
    void mnuCompteDepointerClick();
    void mnuCompteDupliquerClick();
    void mnuCompteDetailClick();

    // The register exports (ExportCommands.cpp).
    void ExportTexteCSVClick();
    void ExportQIFClick();
    void ExportHTMLClick();
    void ExportXMLClick();

    // Pages that later parts of the program fill in register here.
    QWidget *PageWidget(TMainPage page) const;

    // Every command of the menus and bars, by name ("FileNew", "Filter1", ...).
    // A command whose feature is not there yet is hidden; the code that brings
    // the feature shows it and connects it.
    QAction *Action(const QString &name) const;
    QMenu *Menu(const QString &name) const; // "FichierMenu", "EnregistrementMenu", ...
    // The register's pop-up menu.
    QMenu *RegisterPopup() const { return m_registerPopup; }
    // Brings the enabled states of the commands up to date.
    void updateActions();

    // The schedules page (MainSchedules.cpp).
    void btnEcheancierAjouterClick();
    void btnEcheancierModifierClick();
    void btnEcheancierSupprimerClick();
    void mnuCompteAddEcheancierClick();
    void mnuEcheancierAddToBudClick();
    void SpeedBSaisirEcheClick();
    void GrilleEcheClick();
    void CBShowSelectedEcheanceClick();
    void ListViewEcheInsClick();
    void ClearScheduleDetails();
    TKXEcheance *CurrentSchedule() const;
    void SelectScheduleRow(int row);             // 0-based, -1 for none
    int CurrentScheduleRow() const;              // 0-based, -1 when none
    // The payees, categories and types pages (MainLists.cpp).
    void btnTiersAjouterClick();
    void btnTiersModifierClick();
    void btnTiersSupprimerClick();
    void btnTiersRechercherClick();
    void btnTiersOperationsClick();
    TKXTiers *GetSelectedTiers() const;
    void SelectTiers(const TKXTiers *t);
    void btnCategoriesAjouterClick();
    void btnCategoriesAjouterSClick();
    void btnCategoriesModifierClick();
    void btnCategoriesSupprimerClick();
    void btnCategoriesDevelopperClick();
    void btnCategoriesReduireClick();
    void btnCategoriesOperationsClick();
    bool TreeCatDragOver(const QPoint &pos);   // viewport position of TreeCat
    void TreeCatDragDrop(const QPoint &pos);
    TCategoryNode GetSelectedCategory() const;
    void SelectCategory(TCategoryNode node);
    void btnTypesAjouterClick();
    void btnTypesModifierClick();
    void btnTypesSupprimerClick();
    void btnTypesOperationsClick();
    TKXType *GetSelectedType() const;
    void SelectType(const TKXType *t);

    TRegisterModel *RegisterModel() const { return m_registerModel; }
    TCategoryTree *Categories() const { return m_categories; }
    QTableView *RegisterView() const { return m_register; }

    static QString ProductName() { return QStringLiteral("VLK Talvera"); }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void FormCreate();
    void LoadSettings();
    void SaveSettings();
    void ApplyThemeColors();
    void HandleAfterShow();
    void buildPageActions();
    void wireFeatures();
    void buildActions();
    void buildImportCommands();
    void buildExportCommands();
    void buildMenus();
    void buildToolBars();
    void buildStatusBar();
    void buildPages();
    QWidget *buildRegisterPage();
    QWidget *buildPlaceholderPage(const QString &title, const QString &text);
    QWidget *buildSchedulesPage();
    QWidget *buildBudgetPage();
    QWidget *buildTiersPage();
    QWidget *buildCategoriesPage();
    QWidget *buildTypesPage();
    QWidget *buildNotesPage();
    void applyRegisterSettings();
    void resizeListGrids();
    void showBalances(const TBalancePanel &panel);
    void updateRegisterMenu();
    void setSortOrder(int order);
    void quickSearch();
    void CheckVueClick(bool threeLines);
    void readSharedFile();
    void writeSharedFile();
    void afterAccountOpened();
    void afterAccountClosed();
    void buildFileCommands();
    void buildFilterCommands();
    void buildListCommands();
    void buildReconcileCommands();   // Rapp.cpp
    void updateListCommands();
    TListPages *listPages();
    void showFilteredRegister(const TListFilterRequest &request);
    bool writeBeforeLeaving();
    bool copyOpenAccountTo(const QString &target);
    bool copyWithProgress(const QString &from, const QString &to, const QStringList &names, QString *failed,
                          QString *error);
    QString chooseAccountFile(bool save, const QString &title, const QString &proposedName);
    // The schedules page: its panels around the two grids, its commands.
    QWidget *buildSchedulesPanels(QTableView *grid, QTableView *due);
    void buildScheduleCommands();
    void schedulesPageEntry();
    void updateScheduleCommands();
    void storeScheduleFromDialog(TFormModif_Eche &dialog, TKXEcheance &schedule);
    TSchedulePage *m_schedulePage = nullptr;

    // Widgets
    QStackedWidget *m_pages = nullptr;
    QHash<int, QWidget *> m_pageWidgets;
    QHash<int, QTableView *> m_listGrids;
    QTableView *m_register = nullptr;
    TRegisterModel *m_registerModel = nullptr;
    TRegisterDelegate *m_registerDelegate = nullptr;
    TBalanceGrid *m_balanceGrid = nullptr;
    TAccountListModel *m_accountsModel = nullptr;
    QComboBox *m_accountCombo = nullptr;
    QLabel *m_labelSolde = nullptr;
    QLabel *m_labelSoldePointe = nullptr;
    QLabel *m_labelSoldeJour = nullptr;
    QLabel *m_labelSoldeValeur = nullptr;
    QLabel *m_labelInfoRap = nullptr;
    QLabel *m_labelModif = nullptr;
    QLabel *m_labelFiltre = nullptr;
    QLineEdit *m_editAtteindre = nullptr;
    QMenu *m_registerPopup = nullptr;
    QLabel *m_status[4] = {};
    QToolBar *m_pageBar = nullptr;
    QToolBar *m_optionsBar = nullptr;
    QToolBar *m_toolsBar = nullptr;

    // Actions
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QHash<int, QAction *> m_pageActions;
    QActionGroup *m_pageGroup = nullptr;
    QActionGroup *m_sortGroup = nullptr;
    QHash<int, QAction *> m_sortActions;
    QAction *newAction(const QString &name, const QString &caption, const QString &shortcut = QString(),
                       bool implemented = true);

    TCategoryTree *m_categories = nullptr;
    QObject *m_categoryModel = nullptr;
    TListPages *m_lists = nullptr;
    QHash<QString, QSoundEffect *> m_sounds;
    bool m_sharedFileRead = false;
    bool m_closing = false;
    bool m_passwordRefused = false;
};

extern TfrmMainQZ *frmMainQZ;

// The help context of a page (0 for none).
int HelpContextOfPage(TMainPage page);
