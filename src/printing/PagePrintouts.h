#pragma once

// The printouts of the budget, of a report and of a loan's amortisation
// table, from the texts their pages show. Portrait.

#include "printing/PageSink.h"

#include <QList>
#include <QStringList>
#include <array>

namespace printing {

// The budget's result: its period label in three lines, then the rows of the
// grid below its heading row (category, subcategory, real, budgeted,
// difference), 40 per page.
class BudgetPrintout : public Printout
{
public:
    static constexpr int RowsPerPage = 40;

    BudgetPrintout(const QString &periodLabel, QList<QStringList> rows);

    // The label cut at its carriage returns: before the first, between the
    // first and the second, after the second. With one only, the second line
    // stays empty; with none, the whole text is the third line.
    static std::array<QString, 3> labelLines(const QString &label);

    QString jobTitle() const override { return QStringLiteral("Impresión del Presupuesto"); }
    int pageCount() const override;
    void drawPage(int index, PageSink &sink) const override;

private:
    std::array<QString, 3> m_label;
    QList<QStringList> m_rows;
};

// A report: on the first page its header (account, period, the two totals,
// the detail's title, the column captions), then the grid's rows (name,
// income, expenses), 29 per page; later pages have neither header nor page
// number.
class ReportPrintout : public Printout
{
public:
    static constexpr int RowsPerPage = 29;

    struct Header
    {
        QString account;   // as the page shows it ("Estado de la cuenta: ...")
        QString period;
        QString income;
        QString expenses;
        QString detail;
    };

    // `accountFileName`: the open account's file name with its extension.
    ReportPrintout(const QString &accountFileName, Header header, QList<QStringList> rows);

    QString jobTitle() const override { return m_jobTitle; }
    int pageCount() const override;
    void drawPage(int index, PageSink &sink) const override;

private:
    QString m_jobTitle;
    Header m_header;
    QList<QStringList> m_rows;
};

// A loan's amortisation table: the seven cells of each instalment, 45 rows per
// page, and after the last one the totals and the rate.
class LoanTablePrintout : public Printout
{
public:
    static constexpr int RowsPerPage = 45;

    // `totals`: the totals grid's cells in the order printed: instalments,
    // interest, insurance, amortisation, total cost.
    LoanTablePrintout(QList<QStringList> rows, QStringList totals, const QString &rateText);

    QString jobTitle() const override { return QStringLiteral("Impresión de la tabla de amortización"); }
    int pageCount() const override;
    void drawPage(int index, PageSink &sink) const override;

private:
    QList<QStringList> m_rows;
    QStringList m_totals;
    QString m_rate;
};

} // namespace printing
