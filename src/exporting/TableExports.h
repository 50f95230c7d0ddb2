#pragma once

#include "budget/BudgetTable.h"
#include "exporting/ExportWriter.h"
#include "tools/LoanSimulator.h"
#include "reports/Report.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The exports of the budget, report and loan table pages: the tables as the
// pages show them (their last refresh), written as delimited text, an HTML
// page and, for the loan table, XML with its viewer page. Nothing is computed
// here: the cells are the pages' texts.

// ---- Budget ----------------------------------------------------------------------------------

// `rows`: the page's rows from its header row on (the header row is not written).
QByteArray budgetDelimitedText(const QList<BudgetTableRow> &rows, const QString &separator, bool withHeader);
// `caption`: the period's title (its parts separated by CR).
QStringList budgetHtmlLines(const QList<BudgetTableRow> &rows, const QString &caption, const QString &accountName,
                            const QDate &today);

// ---- Report ----------------------------------------------------------------------------------

// The period, the two totals, the detail's title and the column heads, then every row.
QByteArray reportDelimitedText(const ReportResult &report, const QString &separator);
QStringList reportHtmlLines(const ReportResult &report, const QString &accountName, const QDate &today);

// ---- Loan table -------------------------------------------------------------------------------

QStringList loanExportCells(const LoanSimulator::Row &row);
QByteArray loanDelimitedText(const LoanSimulator::Table &table, const QString &separator, bool withHeader);
QStringList loanHtmlLines(const LoanSimulator::Table &table, const QDate &today);
// SIMU2004, one RECORDSIMU an instalment.
QStringList loanXmlLines(const LoanSimulator::Table &table);
// The same from the table's cells, seven a row: a row whose first cell is
// empty (no instalment number) is left out.
QStringList loanXmlLines(const QList<QStringList> &tableCells);
QList<XmlViewerColumn> loanXmlViewerColumns();
