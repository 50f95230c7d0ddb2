#pragma once
// The budget page: the state of the budget over a chosen period (its result
// tab) and the budget lines with their commands (its editing tab), plus the
// budget overrun text of the alerts and "Añadir al presupuesto" of the register.

#include "BudgetPeriod.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class AccountEdit;
class AccountSession;
class OperationSource;
class BudgetLinesModel;
class BudgetTableModel;
class DateEdit;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTableView;
class QToolButton;
class QWidget;
class RegisterNavigator;
struct BudgetLine;
struct BudgetLineFields;
struct PeriodSelection;
struct Workspace;

// What "Ver las operaciones" asks the register's filter to show.
struct BudgetLineFilter
{
    QString start;            // "" when the line has no start date
    QString end;              // the line's end date, or today when it has a start but no end
    bool useDates = false;    // the line has a start or an end date
    QString category;
    QString subcategory;
};

class BudgetPage : public QObject
{
    Q_OBJECT
public:
    // `window`: the main window, parent of the page's dialogs and menus.
    BudgetPage(AccountSession &session, Workspace &workspace, RegisterNavigator &navigator, QWidget *window);

    // The page's content around the two line grids (income lines, expense lines).
    QWidget *buildPage(QTableView *incomeGrid, QTableView *expenseGrid);
    // Connects the commands. `page`: the page's widget in `pages`; `pageButton`:
    // the page's button; `print`: the print command; `toBudget`: the
    // register's "Añadir al presupuesto".
    void buildCommands(QWidget *page, QStackedWidget *pages, QAction *pageButton, QAction *print, QAction *toBudget);

    // Recomputes the result for the selected period while the page is shown.
    void refresh();
    // Where the result takes its operations from while several accounts are
    // shown (null: the open account's); the budget lines stay the open account's.
    void setSource(std::function<std::unique_ptr<OperationSource>()> source);
    // The result grid with its headings only.
    void initGrid();
    // The budget overrun text for the alerts (empty when nothing to report).
    QString alertText(bool detail) const;
    void copyToClipboard();
    // The print command on this page (with an account open): the result as shown.
    void printBudget();
    // The selectors after a reset: the month and year given, "Otro periodo"
    // unticked, the result tab shown.
    void applyPeriodSelection(const PeriodSelection &selection);
    BudgetPeriodChoice periodChoice() const;
    // The budget lines of the open account, kind 1 income, 0 expense; the
    // page keeps them in step with the session.
    BudgetLinesModel *linesModel(int kind) const { return kind == 1 ? m_incomeModel : m_expenseModel; }

    // The line commands; kind 1 income, 0 expense.
    void addLine(int kind);
    void duplicateLine(int kind);
    void modifyLine(int kind);
    void deleteLine(int kind);
    void showLineOperations(int kind);
    void addFromOperation();
    BudgetLine *selectedLine(int kind) const;
    void selectLine(int kind, int row);
    void showResultTab();
    void showLinesTab();
    void updateCommands();
    // The caption of the result's title (parts separated by a bare CR).
    QString caption() const { return m_caption; }

    // Whether the register's filter window is shown ("Ver las operaciones" then does nothing).
    std::function<bool()> isFilterShown;

    QComboBox *ComboMonthBudget = nullptr;
    QComboBox *ComboYearBudget = nullptr;
    QCheckBox *CheckBud = nullptr;
    DateEdit *EditD_Bud = nullptr;
    DateEdit *EditDF_Bud = nullptr;
    QToolButton *btnBudgetDebut = nullptr;
    QToolButton *btnBudgetFin = nullptr;
    QPushButton *btnBudgetVoir = nullptr;
    QPushButton *btnBudgetModifier = nullptr;
    QPushButton *btnBudgetImprimer = nullptr;
    QToolButton *more = nullptr;
    QStackedWidget *PageControlBud = nullptr;
    QWidget *TabBud_Bud = nullptr;
    QWidget *TabBud_Add = nullptr;
    QLabel *LabelPeriodeBudget = nullptr;
    QTableView *GridBudget = nullptr;
    BudgetTableModel *table = nullptr;
    QTableView *incomeGrid = nullptr;
    QTableView *expenseGrid = nullptr;
    QMenu *popup = nullptr;                 // the budget table's menu
    QMenu *incomePopup = nullptr;           // the income lines' menu
    QMenu *expensePopup = nullptr;          // the expense lines' menu
    QAction *actCopy = nullptr;
    QAction *actMulti = nullptr;
    QAction *actExportText = nullptr;
    QAction *actExportHtml = nullptr;
    QPushButton *lineButtons[2][5] = {};    // [kind][add, duplicate, modify, delete, operations]
    QAction *lineActions[2][5] = {};

signals:
    // The budget page must be shown (before "Añadir al presupuesto" opens its dialog).
    void pageWanted();
    // The register must show the operations of a line through its filter window.
    void lineOperationsWanted(const BudgetLineFilter &filter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isShown() const;
    // Sorts the account's budget lines and fills the two grids.
    void refreshLineGrids();
    // Empties the grids and the result when the records are emptied.
    void clearLines();
    BudgetLinesModel *m_incomeModel = nullptr;
    BudgetLinesModel *m_expenseModel = nullptr;
    QTableView *linesGrid(int kind) const;
    bool runDialog(const QString &title, BudgetLineFields &fields);
    void linesChanged(AccountEdit &edit, const BudgetLine *select);
    void pickPeriodDate(DateEdit *edit, DateEdit *other);
    void periodListClicked();
    void checkBudClicked();

    AccountSession &m_session;
    Workspace &m_workspace;
    RegisterNavigator &m_navigator;
    QWidget *m_window = nullptr;
    QWidget *m_page = nullptr;
    QStackedWidget *m_pages = nullptr;
    QString m_caption;
    QString m_lastWarning;
    std::function<std::unique_ptr<OperationSource>()> m_source;
    bool m_refreshing = false;
    bool m_entered = false;
};
