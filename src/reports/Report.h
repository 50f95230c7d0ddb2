#pragma once

// The six reports: income and expenses of a period by category, by
// subcategory of one category, by payee, the ten payees that brought in or
// took out the most, and by type of payment; with the period's totals, the
// part no shown group took ("Otro"), the transfers and the balance at the
// period's last operation date. Sums are Money; the rows hold the texts shown.

#include "model/Money.h"
#include "reports/PeriodChoice.h"

#include <QList>
#include <QString>
#include <QStringList>

class CategoryTree;
class OperationSource;
struct Payee;
struct PaymentType;
template <class T> class RecordList;

enum class ReportKind { ByCategory = 0, BySubcategory = 1, ByPayee = 2, TopIncome = 3, TopExpenses = 4, ByType = 5 };

// The titles of the report list, by index.
QStringList reportTitles();

// The row texts the grid, the copy and the exports recognise.
namespace ReportRowNames {
inline const QString Subtotal = QStringLiteral("Subtotal");
inline const QString Other = QStringLiteral("Otro");
inline const QString Total = QStringLiteral("TOTAL");
inline const QString Transfers = QStringLiteral("Traspasos");
inline const QString Others = QStringLiteral("Otros");
inline const QString BalanceAt = QStringLiteral("Saldo a ");
}

struct ReportRequest
{
    int report = 0;            // ReportKind
    PeriodChoice period;
    int analyse = 0;           // 0 the operation date, 1 the value date
    QString category;          // the category chosen for the subcategory report
    bool hideZero = false;     // groups without income nor expenses are left out
    QString currencySymbol = QStringLiteral("\u20AC"); // the open account's, after each amount
};

// What the report reads besides the operations. Any may be null (no groups).
struct ReportLists
{
    const CategoryTree *categoryTree = nullptr;
    const RecordList<Payee> *payees = nullptr;
    const RecordList<PaymentType> *types = nullptr;
};

// One group while the report is built.
struct ReportGroup
{
    QString name;
    Money income;
    Money expenses;
    Money key;
};

struct ReportRow
{
    QString name;
    QString income;
    QString expenses;
};

struct ReportResult
{
    // Empty when the report was built; else the message to show, as an error
    // box, or as a warning when `warning` is set. The texts below are then those
    // of an empty page.
    QString error;
    bool warning = false;

    QString accountText = QStringLiteral("Estado de la cuenta: ");
    QString periodText = QStringLiteral("Mes de: ");
    QString incomeText;
    QString expenseText;
    QString detailTitle = QStringLiteral("Detalle de categorías");
    QList<ReportRow> rows;

    Money income, expenses, transferIncome, transferExpenses;
};

ReportResult buildReport(const ReportRequest &request, const OperationSource &source, const ReportLists &lists);

// The top-ten steps. Sorts by key, largest income first (byIncome) or largest
// expenses first; equal keys keep their order.
void sortReportGroups(QList<ReportGroup> &groups, bool byIncome);
// Keeps the first n groups and folds the rest into one group "Otros".
void foldReportGroups(QList<ReportGroup> &groups, int n);
// "1 - name" ... for the first n groups, cut to 30 characters.
void numberReportGroups(QList<ReportGroup> &groups, int n);

// The copy command's text: the header, the captions, then every row by tabs,
// each line ended by CR LF.
QString reportClipboardText(const ReportResult &report);
