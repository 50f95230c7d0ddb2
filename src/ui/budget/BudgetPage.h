#pragma once
// The budget page: the state of the budget over a chosen period (its result
// tab) and the budget lines with their commands (its editing tab), plus the
// budget overrun text of the alerts and "Añadir al presupuesto" of the register.

#include "budget/BudgetPeriod.h"
#include "ui/widgets/CommandPage.h"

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

class BudgetPage : public CommandPage
{
    Q_OBJECT
public:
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
    // The result as the grid shows it.
    const BudgetTableModel *resultModel() const { return m_resultModel; }

    // Whether the register's filter window is shown ("Ver las operaciones" then does nothing).
    std::function<bool()> isFilterShown;

signals:
    // The budget page must be shown (before "Añadir al presupuesto" opens its dialog).
    void pageWanted();
    // The register must show the operations of a line through its filter window.
    void lineOperationsWanted(const BudgetLineFilter &filter);
    // "Varias cuentas" of the result's menu: the window that chooses the accounts must open.
    void multiAccountWanted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Sorts the account's budget lines and fills the two grids.
    void refreshLineGrids();
    // Empties the grids and the result when the records are emptied.
    void clearLines();
    BudgetLinesModel *m_incomeModel = nullptr;
    BudgetLinesModel *m_expenseModel = nullptr;
    QTableView *linesGrid(int kind) const;
    bool runDialog(const QString &title, BudgetLineFields &fields);
    // Runs the dialog on `fields` and adds the line of `kind` it gives, unless
    // the budget holds the same line already.
    void addLineThroughDialog(const QString &title, BudgetLineFields fields, int kind);
    void linesChanged(AccountEdit &edit, const BudgetLine *select);
    void pickPeriodDate(DateEdit *edit, DateEdit *other);
    void periodListClicked();
    void otherPeriodClicked();

    QString m_caption;
    QString m_lastWarning;
    std::function<std::unique_ptr<OperationSource>()> m_source;
    bool m_refreshing = false;

    QComboBox *m_monthCombo = nullptr;
    QComboBox *m_yearCombo = nullptr;
    QCheckBox *m_otherPeriodCheck = nullptr;
    DateEdit *m_periodStartEdit = nullptr;
    DateEdit *m_periodEndEdit = nullptr;
    QToolButton *m_periodStartButton = nullptr;
    QToolButton *m_periodEndButton = nullptr;
    QPushButton *m_resultButton = nullptr;
    QPushButton *m_linesButton = nullptr;
    QPushButton *m_printButton = nullptr;
    QToolButton *m_moreButton = nullptr;
    QStackedWidget *m_tabs = nullptr;
    QWidget *m_resultTab = nullptr;
    QWidget *m_linesTab = nullptr;
    QLabel *m_captionLabel = nullptr;
    QTableView *m_resultGrid = nullptr;
    BudgetTableModel *m_resultModel = nullptr;
    QTableView *m_incomeGrid = nullptr;
    QTableView *m_expenseGrid = nullptr;
    QMenu *m_resultMenu = nullptr;           // the budget table's menu
    QMenu *m_incomeMenu = nullptr;           // the income lines' menu
    QMenu *m_expenseMenu = nullptr;          // the expense lines' menu
    QAction *m_copyAction = nullptr;
    QAction *m_multiAccountAction = nullptr;
    QAction *m_exportTextAction = nullptr;
    QAction *m_exportHtmlAction = nullptr;
    QPushButton *m_lineButtons[2][5] = {};  // [kind][add, duplicate, modify, delete, operations]
    QAction *m_lineActions[2][5] = {};
};
