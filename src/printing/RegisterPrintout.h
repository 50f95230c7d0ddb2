#pragma once

// The printouts of the account register: the operations of a period or those
// the register shows, in two column layouts (categories or notes) or in
// three lines an operation as in a paper account book. Landscape, "Arial".

#include "model/Account.h"
#include "printing/PageSink.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace printing {

// The period chosen in the print options.
struct RegisterPrintPeriod
{
    int year = 0;              // the year entry; 0 (none chosen) stands for today's year
    int monthIndex = 0;        // 0 "-Todos-", 1..12 the months, 13..16 the quarters, 17..18 the halves
    QString monthText;         // the text of that entry ("Marzo", "2º Trimestre")
    bool otherPeriod = false;  // "Otro periodo" ticked
    QString startText;         // its two typed dates
    QString endText;
};

// The days a period covers (both included) and its text in the title.
struct ResolvedPrintPeriod
{
    qint32 fromDay = 0;
    qint32 toDay = 0;
    QString text;              // "del 01/03/2008 al 31/03/2008" or "Marzo  2008"
};

// The typed dates count when "Otro periodo" is ticked and both are filled;
// a typed date that can't be read counts as `today`, while the text keeps
// what was typed. Otherwise the month entry in the year (an index out of
// range counts as the whole year).
ResolvedPrintPeriod resolvePrintPeriod(const RegisterPrintPeriod &period, const QDate &today);

enum class RegisterLayout { CategoryColumn = 0, Notes = 1, ThreeLines = 2 };

struct RegisterPrintRequest
{
    RegisterLayout layout = RegisterLayout::ThreeLines;
    bool screenEntries = false;   // what the register shows, whatever the period
    RegisterPrintPeriod period;
    QString currencySymbol = QStringLiteral("\u20AC"); // the account's, after each balance
};

class RegisterPrintout : public Printout
{
public:
    using Filter = std::function<bool(const Operation &)>;

    static constexpr int kRowsPerPage = 36;     // column layouts
    static constexpr int kBlocksPerPage = 14;   // three-line layout

    // Takes the rows at once, in list order: with `screenEntries` those that
    // `shown` accepts (all without a filter), otherwise those dated in the
    // period. An operation whose date can't be read belongs to no period: it
    // is left out of a period printout (see undatedLeftOut()).
    RegisterPrintout(const OperationList &operations, const QString &accountFile,
                     const RegisterPrintRequest &request, const Filter &shown = {},
                     const QDate &today = Dates::today());

    QString jobTitle() const override;
    QPageLayout::Orientation orientation() const override { return QPageLayout::Landscape; }
    int pageCount() const override;
    void drawPage(int index, PageSink &sink) const override;

    // The title at the top of each page: the file name without its
    // extension, and the period's text for a period printout.
    QString title() const { return m_title; }
    int rowCount() const { return int(m_rows.size()); }
    // Operations of a period printout left out because their date can't be read.
    int undatedLeftOut() const { return m_undated; }

private:
    struct Row
    {
        QString date, type, payee, category, subcategory, notes, debit, credit, mark;
        Money balance;
    };
    void drawHeader(int index, PageSink &sink) const;
    void drawColumnRows(int index, PageSink &sink) const;
    void drawThreeLineRows(int index, PageSink &sink) const;
    int perPage() const;

    RegisterLayout m_layout;
    QString m_currencySymbol;
    QString m_fileName;   // with its extension
    QString m_title;
    std::vector<Row> m_rows;
    int m_undated = 0;
};

} // namespace printing
