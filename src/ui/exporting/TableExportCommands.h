#pragma once

#include "budget/BudgetTable.h"
#include "tools/LoanSimulator.h"
#include "reports/Report.h"

#include <QList>
#include <QString>

class AccountSession;
class QWidget;
struct Workspace;

// The export commands of the budget, report and loan table pages: each asks
// its options (an export dialog or a save dialog), writes the table as the
// page shows it, and tells the user when the file could not be written.
// True when a file was written.

bool exportBudgetText(QWidget *parent, const Workspace &workspace, const QList<BudgetTableRow> &rows);
bool exportBudgetHtml(QWidget *parent, const Workspace &workspace, const QString &accountFile,
                      const QList<BudgetTableRow> &rows, const QString &caption);

bool exportReportText(QWidget *parent, const Workspace &workspace, const ReportResult &report);
bool exportReportHtml(QWidget *parent, const Workspace &workspace, const QString &accountFile,
                      const ReportResult &report);

bool exportLoanText(QWidget *parent, const Workspace &workspace, const LoanSimulator::Table &table);
bool exportLoanHtml(QWidget *parent, const Workspace &workspace, const LoanSimulator::Table &table);
bool exportLoanXml(QWidget *parent, const AccountSession &session, const Workspace &workspace,
                   const LoanSimulator::Table &table);
