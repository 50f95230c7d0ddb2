#pragma once
// The schedules page: the scheduled operations of the open account, the
// details of the selected one, the due occurrences waiting to be entered, and
// the commands on them.

#include <QObject>

class AccountSession;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTableView;
class QToolButton;
class QWidget;
class RegisterNavigator;
class ScheduleDialog;
class ScheduleModel;
struct Schedule;
struct Workspace;

class SchedulesPage : public QObject
{
    Q_OBJECT
public:
    // `window`: the main window, parent of the page's dialogs and menus.
    SchedulesPage(AccountSession &session, Workspace &workspace, RegisterNavigator &navigator, QWidget *window);

    // The page's panels around its two grids: the schedules and the due
    // occurrences.
    QWidget *buildPanels(QTableView *scheduleGrid, QTableView *dueGrid);
    // Connects the commands. `page`: the page's widget in `pages`, where the
    // command keys work; `pageButton`: the page's button; `print`: the print
    // command; `toSchedule`: the register's "Añadir al vencimiento".
    void buildCommands(QWidget *page, QStackedWidget *pages, QAction *pageButton, QAction *print,
                       QAction *toSchedule);

    void addSchedule();
    void modifySchedule();
    void deleteSchedule();
    void scheduleFromOperation();
    void addScheduleToBudget();
    void enterDueSchedule();
    // The print command on this page (with an account open): the schedules as the grid shows them.
    void printSchedules();
    void scheduleRowClicked();
    void showSelectedScheduleOnly();
    // Lists (or inserts, as the walk decides) the due occurrences of `schedule` alone.
    void showOccurrencesOf(const Schedule &schedule);
    void dueRowClicked();
    void clearDetails();
    Schedule *currentSchedule() const;
    void selectScheduleRow(int row);             // 0-based, -1 for none
    int currentScheduleRow() const;              // 0-based, -1 when none
    // What entering the page does: colours, column widths, the first row selected.
    void pageEntry();
    void updateCommands();

    QTableView *grid = nullptr;                  // the schedules
    ScheduleModel *model = nullptr;              // the open account's schedules; the page keeps it in step with the session
    QTableView *due = nullptr;                   // the due occurrences listed, not inserted
    QPushButton *btnAjouter = nullptr;
    QPushButton *btnModifier = nullptr;
    QPushButton *btnSupprimer = nullptr;
    QPushButton *btnImprimer = nullptr;
    QToolButton *more = nullptr;
    QCheckBox *showSelected = nullptr;           // lists the current schedule's occurrences only
    QLabel *lblCat = nullptr;
    QLabel *lblPeriod = nullptr;
    QLabel *lblKind = nullptr;
    QLabel *lblNote = nullptr;
    QLabel *lblLinkedAccount = nullptr;
    QToolButton *saisir = nullptr;               // enters the chosen due occurrence
    QMenu *popup = nullptr;                      // the schedules grid's menu
    QMenu *popupInsert = nullptr;                // the due occurrences' menu
    QAction *actAdd = nullptr;
    QAction *actModify = nullptr;
    QAction *actDelete = nullptr;
    QAction *actBudget = nullptr;
    QAction *actInsert = nullptr;

signals:
    // The page must be shown (before the dialog of "Añadir al vencimiento").
    void pageWanted();
    // The list grids' columns must be fitted to their width.
    void gridsResizeWanted();

private:
    // Sorts the account's schedules and fills the grid.
    void refreshScheduleGrid();
    bool isShown() const;
    void storeFromDialog(ScheduleDialog &dialog, Schedule &schedule);

    AccountSession &m_session;
    Workspace &m_workspace;
    RegisterNavigator &m_navigator;
    QWidget *m_window = nullptr;
    QWidget *m_page = nullptr;
    QStackedWidget *m_pages = nullptr;

    int lastRow = -1;                            // the current row before a refill
    const Schedule *pending = nullptr;           // the schedule to select after a refill
    bool entered = false;                        // the page entry already ran for this switch
};
