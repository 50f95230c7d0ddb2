#pragma once
// The schedules page: the scheduled operations of the open account, the
// details of the selected one, the due occurrences waiting to be entered, and
// the commands on them.

#include "ui/widgets/CommandPage.h"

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

class SchedulesPage : public CommandPage
{
    Q_OBJECT
public:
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
    Schedule *currentSchedule() const;
    void selectScheduleRow(int row);             // 0-based, -1 for none
    int currentScheduleRow() const;              // 0-based, -1 when none
    // The open account's schedules; the page keeps them in step with the session.
    ScheduleModel *scheduleModel() const { return m_scheduleModel; }
    // The account now inserts its due operations (nothing left to choose
    // from: "Ver solo la selección" off and unticked) or lists them.
    void setDueOperationsInserted(bool inserted);

signals:
    // The page must be shown (before the dialog of "Añadir al vencimiento").
    void pageWanted();
    // The list grids' columns must be fitted to their width.
    void gridsResizeWanted();

private:
    void scheduleRowClicked();
    void showSelectedScheduleOnly();
    // Lists (or inserts, as the walk decides) the due occurrences of `schedule` alone.
    void showOccurrencesOf(const Schedule &schedule);
    void dueRowClicked();
    void clearDetails();
    // What entering the page does: colours, column widths, the first row selected.
    void enterPage();
    void updateCommands();
    // Sorts the account's schedules and fills the grid.
    void refreshScheduleGrid();
    void storeFromDialog(ScheduleDialog &dialog, Schedule &schedule);

    int m_lastRow = -1;                          // the current row before a refill
    const Schedule *m_pending = nullptr;         // the schedule to select after a refill

    ScheduleModel *m_scheduleModel = nullptr;
    QTableView *m_scheduleGrid = nullptr;        // the schedules
    QTableView *m_dueGrid = nullptr;             // the due occurrences listed, not inserted
    QPushButton *m_addButton = nullptr;
    QPushButton *m_modifyButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_printButton = nullptr;
    QToolButton *m_moreButton = nullptr;
    QCheckBox *m_selectedOnlyCheck = nullptr;    // lists the current schedule's occurrences only
    QLabel *m_categoryLabel = nullptr;
    QLabel *m_periodLabel = nullptr;
    QLabel *m_kindLabel = nullptr;
    QLabel *m_noteLabel = nullptr;
    QLabel *m_linkedAccountLabel = nullptr;
    QToolButton *m_enterButton = nullptr;        // enters the chosen due occurrence
    QMenu *m_scheduleMenu = nullptr;             // the schedules grid's menu
    QMenu *m_dueMenu = nullptr;                  // the due occurrences' menu
    QAction *m_addAction = nullptr;
    QAction *m_modifyAction = nullptr;
    QAction *m_deleteAction = nullptr;
    QAction *m_budgetAction = nullptr;
    QAction *m_enterAction = nullptr;
};
