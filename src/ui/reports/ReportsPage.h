#pragma once

// The reports page: the report list, the period and the category chosen on
// the left; the account, the period, the totals and the report's grid on the
// right; "Más opciones" with the copy to the clipboard. It builds the chosen
// report whenever a choice changes or the account changes, while it is the
// page shown.

#include "Report.h"

#include "WrappedList.h"

#include <QWidget>
#include <functional>
#include <memory>

class AccountSession;
class QAction;
class QColor;
class QIcon;
class OperationSource;
class PeriodPanel;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;
class ReportModel;
struct PeriodSelection;
struct Workspace;


class ReportsPage : public QWidget
{
    Q_OBJECT
public:
    // `isActive` says whether the page is the one shown (a build does nothing otherwise).
    ReportsPage(AccountSession &session, Workspace &workspace, std::function<bool()> isActive,
                QWidget *parent = nullptr);
    ~ReportsPage() override;

    // Where the operations come from (the open account until set).
    void setSource(std::function<std::unique_ptr<OperationSource>()> source);

    // Entering the page: the category list refilled, then a build.
    void pageEntry();
    // Builds the chosen report (nothing unless the page is shown).
    void build();
    // Empties the page.
    void clear();
    // Copies the report to the clipboard as text and says so.
    void copyToClipboard();
    void applyPeriodSelection(const PeriodSelection &s);
    // The print command: put in "Más opciones", run by "Imprimir el informe",
    // whose state it gives.
    void setPrintCommand(QAction *print);
    // Prints the report as shown (with an account open).
    void printReport();

    const ReportResult &result() const { return m_result; }
    void setTotalRowColor(const QColor &c);

    WrappedList *reportList = nullptr;      // the reports to choose from
    PeriodPanel *period = nullptr;
    QListWidget *categoryList = nullptr;    // the categories a report covers
    QLabel *categoryLabel = nullptr;
    QToolButton *moreButton = nullptr;
    QMenu *moreMenu = nullptr;              // "Más opciones"
    QAction *copyAction = nullptr;
    QAction *exportTextAction = nullptr;    // delimited text
    QAction *exportHtmlAction = nullptr;
    QAction *multiAction = nullptr;   // "Varias cuentas"
    QPushButton *printButton = nullptr;     // "Imprimir el informe"
    QPushButton *printAccountButton = nullptr;  // "Imprimir la cuenta"
    QAction *printAccountAction = nullptr;      // the same in "Más opciones"
    QLabel *accountLabel = nullptr;         // the account's name
    QLabel *periodLabel = nullptr;          // the period shown
    QLabel *incomeLabel = nullptr;
    QLabel *expenseLabel = nullptr;
    QLabel *detailLabel = nullptr;          // the category of the detail shown
    QTableView *grid = nullptr;             // the report
    ReportModel *model = nullptr;

signals:
    // "Imprimir la cuenta": the account printed for the page's period.
    void printAccountRequested();

private:
    void addAccountPrintCommand();
    void show(const ReportResult &r);
    void reportChosen();
    void refillCategories();

    AccountSession &m_session;
    Workspace &m_workspace;
    std::function<bool()> m_isActive;
    std::function<std::unique_ptr<OperationSource>()> m_source;
    ReportResult m_result;
    QWidget *m_lineWidgetsHolder = nullptr; // the line above the category list
};

