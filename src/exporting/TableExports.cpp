/*
 * Lays out the texts of the budget, report and loan tables as delimited text and HTML pages, and
 * the loan table also as XML. The HTML writers follow one path: page head, heading, column heads
 * made by th, one htmlRowLines call a row, then the line from generatedLine. Budget and report
 * choose plain or bold templates from gridTemplates by the text of a row's first cell. The loan
 * writers all take their cells from loanExportCells, whose seven columns set the order of headings
 * and tags. Beyond constant HTML fragments nothing is shared between calls.
 */
#include "exporting/TableExports.h"

namespace {

const QString kTdClose = QStringLiteral("</font></td>");
// Closes in reverse order of opening: the bold tag is added after the font tag in gridTemplates,
// so it must end first.
const QString kTdBoldClose = QStringLiteral("</b></font></td>");
const QString kTdLeft = QStringLiteral("   <td align=\"left\"><font size=\"-1\">");
const QString kTdRight = QStringLiteral("   <td align=\"right\"><font size=\"-1\">");

// Escapes the title itself, so callers must pass plain text; a name already escaped would have its
// ampersands escaped twice.
QString pageHead(const QString &title)
{
    return QStringLiteral("  <title>") + escapeHtml(title) + QStringLiteral("</title>");
}

QString generatedLine(const char *align, const QDate &today)
{
    // The alignment is filled in before the text is appended, so a percent sign in that text
    // cannot be taken for a place marker.
    return QStringLiteral("<p align=\"%1\"><font size=\"-1\">").arg(QLatin1String(align)) + escapeHtml(generatedByText(today))
        + QStringLiteral("</font></p>");
}

// Neither argument is escaped: `attributes` is markup, and a `text` that is not a fixed literal
// must be escaped by the caller, as loanHtmlLines does with its headings.
QString th(const QString &attributes, const QString &text)
{
    return QStringLiteral("  <th ") + attributes + QStringLiteral(" bgcolor=\"#000000\"><font color=\"#FFFFFF\">")
        + text + QStringLiteral("</font></th>");
}

// Plain or bold cells: left-aligned for the first `leftColumns` columns, right-aligned beyond.
QList<HtmlCellTemplate> gridTemplates(int leftColumns, int columns, bool bold)
{
    QList<HtmlCellTemplate> t;
    for (int c = 0; c < columns; ++c) {
        // With 2 left columns of 5, columns 0 and 1 are left-aligned and 2, 3 and 4 right-aligned.
        const QString open = c < leftColumns ? kTdLeft : kTdRight;
        // The bold tag is part of the opening, so it needs the matching closing. The third part,
        // an empty cell, is built from the same pieces: it keeps the column's alignment and its
        // tags stay balanced.
        if (bold)
            t.append({open + QStringLiteral("<b>"), kTdBoldClose, open + QStringLiteral("<b>") + kTdBoldClose});
        else
            t.append({open, kTdClose, open + kTdClose});
    }
    return t;
}

QStringList budgetCells(const BudgetTableRow &row)
{
    // Exactly five cells, matching the five titles and the five templates of the budget writers.
    return {row.cells[0], row.cells[1], row.cells[2], row.cells[3], row.cells[4]};
}

bool isBudgetBoldRow(const QString &first)
{
    // A row has no flag for its kind, so it is told by its first cell. The comparison is exact:
    // these must remain the same constants that the table's rows are filled with, or the headings
    // and totals lose their bold.
    return first == kBudgetIncomeHeading || first == kBudgetExpenseHeading || first == kBudgetIncomeTotal
        || first == kBudgetExpenseTotal || first == kBudgetBalance;
}

} // namespace

// ---- Budget ------------------------------------------------------------------------------------

QByteArray budgetDelimitedText(const QList<BudgetTableRow> &rows, const QString &separator, bool withHeader)
{
    QList<QStringList> cells;
    cells.reserve(rows.size());
    // Row 0 is the page's own header row. A list that is empty or holds just that row gives no
    // cells, since the loop never starts.
    for (qsizetype r = 1; r < rows.size(); ++r)
        cells.append(budgetCells(rows[r]));
    // The titles are written out here and not read from row 0, so `withHeader` alone decides
    // whether they appear.
    const QStringList header = withHeader ? QStringList{QStringLiteral("Categorías"), QStringLiteral("Subcategorías"),
                                                        QStringLiteral("Real"), QStringLiteral("Presupuestado"),
                                                        QStringLiteral("Diferencia")}
                                          : QStringList();
    return delimitedText(cells, separator, header);
}

QStringList budgetHtmlLines(const QList<BudgetTableRow> &rows, const QString &caption, const QString &accountName,
                            const QDate &today)
{
    // The escaped form is for the heading; pageHead below gets the raw `accountName` because it
    // escapes by itself.
    const QString name = escapeHtml(accountName);
    QStringList lines;
    lines << QStringLiteral("<html>") << QStringLiteral("<head>") << pageHead(QStringLiteral("Presupuesto - ") + accountName)
          << QStringLiteral("  <meta name=\"GENERATOR\" content=\"VLK Talvera\">") << QStringLiteral("</head>")
          << QStringLiteral("<body bgcolor=\"#FFFFFF\" text=\"#000000\">")
          << QStringLiteral("<h2 align=\"left\"><font color=\"#000080\"> Presupuesto de la cuenta: ") + name
            + QStringLiteral("</font></h2>")
          << QStringLiteral("<font color=\"#000080\">") + escapeHtml(caption) + QStringLiteral("</font>")
          << QStringLiteral("<hr align=\"left\" width =\"100%\" size=\"1\">") << QStringLiteral("<br>")
          << QStringLiteral("<br>")
          << QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"2\" bgcolor=\"#FFFFDF\" width =\"100%\">")
          << QStringLiteral(" <tr>") << th(QStringLiteral("align=\"left\" width=\"30%\""), QStringLiteral("Categoría"))
          << th(QStringLiteral("align=\"left\" width=\"30%\""), QStringLiteral("Subcategoría"))
          << th(QStringLiteral("align=\"right\" width=\"13%\""), QStringLiteral("Real"))
          << th(QStringLiteral("align=\"right\" width=\"13%\""), QStringLiteral("Presupuestado"))
          << th(QStringLiteral("align=\"right\" width=\"13%\""), QStringLiteral("Diferencia")) << QStringLiteral(" </tr>");
    // Both sets are built once, before the loop: two text columns, then three amounts.
    const QList<HtmlCellTemplate> plain = gridTemplates(2, 5, false);
    const QList<HtmlCellTemplate> bold = gridTemplates(2, 5, true);
    // Starts at 1 for the same reason as the delimited text: the heads written above take the
    // place of row 0.
    for (qsizetype r = 1; r < rows.size(); ++r)
        lines << htmlRowLines(QStringLiteral("  <tr>"), budgetCells(rows[r]),
                              isBudgetBoldRow(rows[r].cells[0]) ? bold : plain);
    lines << QStringLiteral("</table>") << QStringLiteral("<br>") << generatedLine("left", today)
          << QStringLiteral("</body>") << QStringLiteral("</html>");
    return lines;
}

// ---- Report ------------------------------------------------------------------------------------

QByteArray reportDelimitedText(const ReportResult &report, const QString &separator)
{
    QList<QStringList> cells;
    // Five leading lines come before the rows: a report of 4 rows gives 9 lines.
    cells.reserve(report.rows.size() + 5);
    // Every line has three cells, padded with empty ones, so the columns stay aligned. Both totals
    // sit in the third cell, whichever side they belong to; the column heads come fifth, after the
    // summary.
    cells << QStringList{report.periodText, QString(), QString()}
          << QStringList{QStringLiteral("Total ingresos"), QString(), report.incomeText}
          << QStringList{QStringLiteral("Total gastos"), QString(), report.expenseText}
          << QStringList{report.detailTitle, QString(), QString()}
          << QStringList{QString(), QStringLiteral("Ingresos"), QStringLiteral("Gastos")};
    for (const ReportRow &row : report.rows)
        cells << QStringList{row.name, row.income, row.expenses};
    // No header is passed: the column heads are already among the cells, and as a header they
    // would land above the period.
    return delimitedText(cells, separator);
}

QStringList reportHtmlLines(const ReportResult &report, const QString &accountName, const QDate &today)
{
    QStringList lines;
    // Gives the four lines of one table row, which the stream operator below appends one after
    // another. The caption is a fixed ASCII text and goes in as it is; the value is escaped.
    const auto total = [](const char *caption, const QString &value) {
        return QStringList{QStringLiteral("  <tr>"), QStringLiteral("   <td width=\"200\">%1</td>").arg(QLatin1String(caption)),
                           QStringLiteral("   <td align=\"right\" width=\"150\"><b>") + escapeHtml(value)
                               + QStringLiteral("</b></td>"),
                           QStringLiteral("  </tr>")};
    };
    // Two tables follow: the totals in the first, then, under the detail's title, the one that the
    // loop below fills.
    lines << QStringLiteral("<html>") << QStringLiteral("<head>") << pageHead(QStringLiteral("Estado - ") + accountName)
          << QStringLiteral("  <meta name=\"GENERATOR\" content=\"VLK Talvera\">") << QStringLiteral("</head>")
          << QStringLiteral("<body bgcolor=\"#FFFFFF\" text=\"#000000\">")
          << QStringLiteral("<h2 align=\"left\"><font color=\"#000080\"> Informe de la cuenta: ") + escapeHtml(accountName)
            + QStringLiteral("</font></h2>")
          << QStringLiteral("<font color=\"#000080\">") + escapeHtml(report.periodText) + QStringLiteral("</font>")
          << QStringLiteral("<hr align=\"left\" width =\"500\" size=\"1\">")
          << QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\">")
          << total("Total ingresos", report.incomeText) << total("Total gastos", report.expenseText)
          << QStringLiteral("</table>") << QStringLiteral("<hr align=\"left\" width =\"500\" size=\"1\">")
          << QStringLiteral("<font color=\"#000000\">") + escapeHtml(report.detailTitle) + QStringLiteral("</font>")
          << QStringLiteral("<br>") << QStringLiteral("<br>")
          << QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"2\" bgcolor=\"#FFFFDF\">")
          << QStringLiteral(" <tr align=\"right\">") << QStringLiteral("  <th width=\"200\" bgcolor=\"#000000\"></th>")
          << th(QStringLiteral("align=\"right\" width=\"150\""), QStringLiteral("Ingresos"))
          << th(QStringLiteral("align=\"right\" width=\"150\""), QStringLiteral("Gastos")) << QStringLiteral(" </tr>");
    // One text column for the name, then two amounts.
    const QList<HtmlCellTemplate> plain = gridTemplates(1, 3, false);
    const QList<HtmlCellTemplate> bold = gridTemplates(1, 3, true);
    for (const ReportRow &row : report.rows) {
        // Bold rows are recognised by their name, case included: "TOTAL" is bold, "Total" is not.
        const bool isBold = row.name == QLatin1String("Subtotal") || row.name == QLatin1String("TOTAL");
        lines << htmlRowLines(QStringLiteral("  <tr>"), {row.name, row.income, row.expenses}, isBold ? bold : plain);
    }
    lines << QStringLiteral("</table>") << QStringLiteral("<br>") << generatedLine("left", today)
          << QStringLiteral("</body>") << QStringLiteral("</html>");
    return lines;
}

// ---- Loan table ---------------------------------------------------------------------------------

QStringList loanExportCells(const LoanSimulator::Row &row)
{
    QStringList cells;
    // Seven columns, the count that the XML tags and the viewer's columns rely on; a column added
    // to the table needs a change in all three places.
    for (int c = 0; c < 7; ++c)
        cells << LoanSimulator::Table::cellText(row, c);
    return cells;
}

QByteArray loanDelimitedText(const LoanSimulator::Table &table, const QString &separator, bool withHeader)
{
    QList<QStringList> cells;
    cells.reserve(qsizetype(table.rows.size()));
    // Every row is written, even one with an empty first cell, which the XML export leaves out.
    for (const LoanSimulator::Row &row : table.rows)
        cells << loanExportCells(row);
    // The titles come from the simulator and pair with the cells by position, so both must keep
    // the same column order.
    return delimitedText(cells, separator, withHeader ? LoanSimulator::headers() : QStringList());
}

QStringList loanHtmlLines(const LoanSimulator::Table &table, const QDate &today)
{
    QStringList lines;
    lines << QStringLiteral("<html>") << QStringLiteral("<head>") << QStringLiteral("  <title>Amortización</title>")
          << QStringLiteral("  <meta name=\"GENERATOR\" content=\"VLK Talvera\">") << QStringLiteral("</head>")
          << QStringLiteral("<body bgcolor=\"#FFFFFF\" text=\"#000000\">")
          << QStringLiteral("<h2 align=\"left\"><font color=\"#000080\"> Tabla de amortización</font></h2>")
          << QStringLiteral("<div align=\"center\">") << QStringLiteral("<hr width =\"100%\" size=\"2\"><br>")
          << QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\" bgcolor=\"#FFFFDF\">")
          << QStringLiteral(" <tr>");
    const QStringList heads = LoanSimulator::headers();
    // The number column takes 10% and the other six 15% each: 10 + 6 * 15 = 100.
    for (qsizetype c = 0; c < heads.size(); ++c)
        lines << th(c == 0 ? QStringLiteral("align=\"right\" width=\"10%\"") : QStringLiteral("align=\"right\" width=\"15%\""),
                    escapeHtml(heads[c]));
    lines << QStringLiteral(" </tr>");
    // A single template is given for all seven cells: the alignment comes from the row's own tag,
    // so no column needs one of its own.
    const QList<HtmlCellTemplate> cells{{QStringLiteral("   <td><font size=\"-1\">"), kTdClose, kHtmlBlankCell}};
    for (const LoanSimulator::Row &row : table.rows)
        lines << htmlRowLines(QStringLiteral("  <tr align=\"right\">"), loanExportCells(row), cells);
    // Closes the instalments table and opens a second one, with borders, for the totals.
    lines << QStringLiteral("</table>") << QStringLiteral("<br>") << QStringLiteral("<br>")
          << QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">");
    // The totals grid as the page lays it out: the first line holds the
    // instalments, the interest and the insurance, the second the amortisation
    // and the total cost.
    const auto total = [&table](int row, int column) {
        return QStringLiteral("  <td width=\"33%\"><font size=\"-1\">") + escapeHtml(table.totalsCell(row, column))
            + kTdClose;
    };
    // Five totals in a grid of two lines by three: the last place gets a non-breaking space so
    // that the second line also has three cells.
    lines << QStringLiteral(" <tr>") << total(0, 0) << total(0, 1) << total(0, 2) << QStringLiteral(" </tr>")
          << QStringLiteral(" <tr>") << total(1, 0) << total(1, 1) << QStringLiteral("  <td width=\"33%\">&nbsp;</td>")
          << QStringLiteral(" </tr>") << QStringLiteral("</table>") << QStringLiteral("</div>")
          << generatedLine("right", today) << QStringLiteral("</body>") << QStringLiteral("</html>");
    return lines;
}

QStringList loanXmlLines(const LoanSimulator::Table &table)
{
    QList<QStringList> rows;
    rows.reserve(qsizetype(table.rows.size()));
    for (const LoanSimulator::Row &row : table.rows)
        rows << loanExportCells(row);
    // A list of cell lists picks the other overload, so this is not a recursion; the rows without
    // an instalment number are dropped there.
    return loanXmlLines(rows);
}

QStringList loanXmlLines(const QList<QStringList> &tableCells)
{
    QList<QStringList> rows;
    // value(0) gives an empty string for a row with no cells, where an index would be out of
    // range, so such a row is skipped too. First cells "1", "" and "2" give two records.
    for (const QStringList &cells : tableCells)
        if (!cells.value(0).isEmpty())
            rows << cells;
    // Seven tags pair by position with the cells of loanExportCells; a row passed in by a caller
    // must follow that same order.
    return xmlRecordLines(QStringLiteral("SIMU2004"), QStringLiteral("RECORDSIMU"),
                          {QStringLiteral("NO"), QStringLiteral("DATE"), QStringLiteral("ECHEANCE"), QStringLiteral("INTERET"),
                           QStringLiteral("ASSURANCE"), QStringLiteral("AMORTISSEMENT"), QStringLiteral("CAPITAL")},
                          rows);
}

QList<XmlViewerColumn> loanXmlViewerColumns()
{
    // Read below with value(), so a shorter list would leave a heading empty instead of reading
    // past its end.
    const QStringList heads = LoanSimulator::headers();
    const QString left = QStringLiteral("LEFT"), right = QStringLiteral("RIGHT");
    // The second entry of each column must equal a tag of loanXmlLines, case included, for the
    // viewer to find its field. Number and date are left-aligned here, unlike in the HTML page.
    // The widths add up: 5 + 5 * 15 + 20 = 100.
    return {{heads.value(0), QStringLiteral("NO"), left, QStringLiteral("5%"), left},
            {heads.value(1), QStringLiteral("DATE"), left, QStringLiteral("15%"), left},
            {heads.value(2), QStringLiteral("ECHEANCE"), right, QStringLiteral("15%"), right},
            {heads.value(3), QStringLiteral("INTERET"), right, QStringLiteral("15%"), right},
            {heads.value(4), QStringLiteral("ASSURANCE"), right, QStringLiteral("15%"), right},
            {heads.value(5), QStringLiteral("AMORTISSEMENT"), right, QStringLiteral("15%"), right},
            {heads.value(6), QStringLiteral("CAPITAL"), right, QStringLiteral("20%"), right}};
}
