#pragma once

// The reports page: the report list, the period and the category chosen on
// the left; the account, the period, the totals and the report's grid on the
// right; "Más opciones" with the copy to the clipboard. It builds the chosen
// report whenever a choice changes or the account changes, while it is the
// page shown.

#include "reports/PeriodChoice.h"
#include "reports/Report.h"

#include "ui/widgets/WrappedList.h"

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

    // The period chosen on the page.
    PeriodChoice periodChoice() const;

signals:
    // "Imprimir la cuenta": the account printed for the page's period.
    void printAccountRequested();
    // "Varias cuentas" was chosen.
    void multiAccountRequested();

private:
    void addAccountPrintCommand();
    void show(const ReportResult &r);
    void reportChosen();
    void refillCategoryChoices();

    AccountSession &m_session;
    Workspace &m_workspace;
    std::function<bool()> m_isActive;
    std::function<std::unique_ptr<OperationSource>()> m_source;
    ReportResult m_result;
    QWidget *m_lineWidgetsHolder = nullptr; // the line above the category list
    WrappedList *m_reportList = nullptr;      // the reports to choose from
    PeriodPanel *m_periodPanel = nullptr;
    QListWidget *m_categoryList = nullptr;    // the categories a report covers
    QLabel *m_categoryLabel = nullptr;
    QToolButton *m_moreButton = nullptr;
    QMenu *m_moreMenu = nullptr;              // "Más opciones"
    QAction *m_copyAction = nullptr;
    QAction *m_exportTextAction = nullptr;    // delimited text
    QAction *m_exportHtmlAction = nullptr;
    QAction *m_multiAccountAction = nullptr;   // "Varias cuentas"
    QPushButton *m_printButton = nullptr;     // "Imprimir el informe"
    QPushButton *m_printAccountButton = nullptr;  // "Imprimir la cuenta"
    QAction *m_printAccountAction = nullptr;      // the same in "Más opciones"
    QLabel *m_accountLabel = nullptr;         // the account's name
    QLabel *m_periodLabel = nullptr;          // the period shown
    QLabel *m_incomeLabel = nullptr;
    QLabel *m_expenseLabel = nullptr;
    QLabel *m_detailLabel = nullptr;          // the category of the detail shown
    QTableView *m_grid = nullptr;             // the report
    ReportModel *m_model = nullptr;
};

