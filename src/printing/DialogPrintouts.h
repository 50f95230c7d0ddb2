#pragma once

// What four windows print of what they show, on portrait A4: the desk
// calculator's paper tape, the balances of every account, a financial
// calculation and the details of one operation. Each printout takes the
// texts to print, already laid out in pages when it is built.

#include "printing/PageSink.h"

#include <QList>
#include <QStringList>

namespace printing {

// The lines of the desk calculator's tape, right-aligned, 42 to a page,
// under a boxed title ("(sigue)" on the following pages).
class CalculatorTapePrintout : public Printout
{
public:
    explicit CalculatorTapePrintout(QStringList tapeLines);

    static constexpr int kLinesPerPage = 42;

    QString jobTitle() const override;
    int pageCount() const override;
    void drawPage(int index, PageSink &sink) const override;

private:
    QStringList m_lines;
};

// One row of the balances: the caption (account, group, subtotal or total)
// and the balance shown beside it.
struct BalancePrintRow
{
    QString caption;
    QString balance;
};

// The balances of the accounts, 42 rows a page under the boxed heading and
// the two column headings; subtotals and totals in bold.
class BalancesPrintout : public Printout
{
public:
    explicit BalancesPrintout(QList<BalancePrintRow> rows);

    static constexpr int kRowsPerPage = 42;
    // Subtotal and total rows are printed in bold.
    static bool isTotalRow(const QString &caption);

    QString jobTitle() const override;
    int pageCount() const override;
    void drawPage(int index, PageSink &sink) const override;

private:
    QList<BalancePrintRow> m_rows;
};

// A financial calculation on one page: line 0 is its title, the others its
// inputs, the last one its result (in bold).
class FinancialCalcPrintout : public Printout
{
public:
    explicit FinancialCalcPrintout(QStringList lines);

    QString jobTitle() const override;
    int pageCount() const override { return 1; }
    void drawPage(int index, PageSink &sink) const override;

private:
    QStringList m_lines;
};

// The texts of the operation details window.
struct RecordDetail
{
    QString date;
    QString valueDate;
    QString type;
    QString payee;
    QString category;
    QString subcategory;
    QString notes;
    QString debit;
    QString credit;
    QString mark;
    QString markDate;
    QString linkedAccount;
    QString linkId;
    QString balance;
    struct Split
    {
        QString category;
        QString subcategory;
        QString amount;
    };
    QList<Split> splits;
};

// The details of one operation: its fields, its split lines and the link and
// balance lines under them. Split lines that do not fit on the sheet go on
// to the next page, from its top, and the closing lines follow them.
class RecordDetailPrintout : public Printout
{
public:
    explicit RecordDetailPrintout(RecordDetail detail);

    // Where the split lines start on the first page, where a following page
    // starts, and how low a line may start.
    static constexpr double kFirstSplitMm = 108;
    static constexpr double kTopOfNextPageMm = 15;
    static constexpr double kLowestLineMm = 282;

    QString jobTitle() const override;
    int pageCount() const override;
    void drawPage(int index, PageSink &sink) const override;

private:
    // What a page holds: split lines [first, end) from y `top`, and the
    // closing lines after them when `closing`.
    struct Page
    {
        int first = 0;
        int end = 0;
        double top = 0;
        bool closing = false;
    };
    RecordDetail m_detail;
    QList<Page> m_pages;
};

} // namespace printing
