/*
 * Picks the operations of a register and turns them into delimited text, QIF, HTML and XML.
 * selectOperationsForExport runs first and gives a list of pointers; the writers then walk that
 * list in its order and filter nothing themselves. The delimited and XML writers share the ten
 * cells of registerExportCells, so their titles and tags depend on its order, while QIF and HTML
 * pick their own fields. The list does not own its operations: they must outlive it. No state is
 * kept between calls.
 */
#include "exporting/RegisterExport.h"

#include <QFileInfo>

namespace {

// A value on a QIF line: the line ends the field, so breaks inside become blanks.
QString qifValue(const QString &text)
{
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    QString out = text;
    // The pair goes first so that CR LF gives one blank: "a\r\nb" becomes "a b". With the single
    // characters replaced first it would become two.
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    out.replace(u'\r', u' ');
    out.replace(u'\n', u' ');
    return out;
}

// Looks at the text, not the value: blanks alone count as empty, a written zero does not.
bool isEmptyAmount(const AmountText &amount) { return amount.text().trimmed().isEmpty(); }

} // namespace

ExportSelection selectOperationsForExport(const OperationList &operations, const ExportPeriod &period,
                                           const std::function<bool(const Operation &)> &shown)
{
    ExportSelection selection;
    selection.operations.reserve(operations.count());
    for (const Operation *op : operations) {
        // An empty `shown` accepts every operation; calling it would throw, hence the first test.
        // It runs before the period check, so an unreadable date in an operation it rejects does
        // not stop the export.
        if (shown && !shown(*op))
            continue;
        // Without a period the dates are not examined, so an operation with an unreadable date is
        // exported with its text as stored.
        if (period.use) {
            bool readable = false;
            const bool inside = period.contains(op->Date.text(), &readable);
            // Tested before `inside`: otherwise an unreadable date could pass for one outside the
            // period and its operation would vanish silently.
            if (!readable) {
                selection.ok = false;
                selection.error = QStringLiteral("La fecha \"%1\" de una operación no es una fecha válida.")
                                      .arg(op->Date.text());
                // What was gathered so far is dropped, so a failed selection never carries a
                // partial list.
                selection.operations.clear();
                return selection;
            }
            if (!inside)
                continue;
        }
        selection.operations.append(op);
    }
    return selection;
}

QString accountNameForExport(const QString &accountFile)
{
    // Works on the path's text alone; the file need not exist.
    QString name = QFileInfo(accountFile).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Cuts at the last dot only: "casa.2020.abc" gives "casa.2020". A name without a dot (-1) or
    // with its only dot in front (0) stays whole, so the result is not emptied.
    if (dot > 0)
        name.truncate(dot);
    return name;
}

QStringList registerExportCells(const Operation &op, const QString &currencySymbol)
{
    // The order is a contract: registerDelimitedHeader and the tags in registerXmlLines match
    // these cells by position, so a cell added or moved here must be changed there too.
    return {op.Date.text(), op.Type, op.Payee, op.Category, op.Subcategory, op.Notes,
            op.Debit.text(), op.Credit.text(), op.Mark, op.BalanceText(currencySymbol)};
}

QStringList registerDelimitedHeader()
{
    return {QStringLiteral("Fecha"), QStringLiteral("Tipo"), QStringLiteral("Tercero"),
            QStringLiteral("Categoría"), QStringLiteral("Subcategoría"), QStringLiteral("Notas"),
            QStringLiteral("Gasto"), QStringLiteral("Ingreso"), QStringLiteral("P"), QStringLiteral("Saldo")};
}

QByteArray registerDelimitedText(const ExportOperations &ops, const QString &separator, bool withHeader,
                                 const QString &currencySymbol)
{
    QList<QStringList> rows;
    rows.reserve(ops.size());
    for (const Operation *op : ops)
        rows.append(registerExportCells(*op, currencySymbol));
    // The cells go in raw, separators and all; turning them into lines is left to delimitedText.
    // An empty list stands for no header.
    return delimitedText(rows, separator, withHeader ? registerDelimitedHeader() : QStringList());
}

QStringList registerQifLines(const ExportOperations &ops)
{
    QStringList lines;
    // Seven lines an operation (D, P, N, L, M, T, "^") after the type line: 3 operations give 22
    // lines.
    lines.reserve(1 + ops.size() * 7);
    lines.append(QStringLiteral("!Type:Bank"));
    for (const Operation *op : ops) {
        // In QIF the first character of a line is the field's code, so the value follows it with
        // no blank between.
        lines.append(QLatin1Char('D') + qifValue(op->Date.text()));
        lines.append(QLatin1Char('P') + qifValue(op->Type));
        lines.append(QLatin1Char('N') + qifValue(op->Payee));
        lines.append(QLatin1Char('L') + qifValue(op->Category));
        lines.append(QLatin1Char('M') + qifValue(op->Notes));
        // The sign is put in front as text and comes from the side filled in: a debit "12,50"
        // gives "T-12,50", a credit "T12,50". The debit wins if both have text; with neither, a
        // bare "T" is written.
        if (!isEmptyAmount(op->Debit))
            lines.append(QStringLiteral("T-") + qifValue(op->Debit.text()));
        else
            lines.append(QLatin1Char('T') + qifValue(op->Credit.text()));
        lines.append(QStringLiteral("^"));
    }
    return lines;
}

QStringList registerHtmlLines(const ExportOperations &ops, const QString &accountName, const QDate &today,
                              const QString &currencySymbol)
{
    // Escaped once here for both the title and the heading.
    const QString name = escapeHtml(accountName);
    QStringList lines;
    lines.reserve(20 + ops.size() * 10);
    lines << QStringLiteral("<html>") << QStringLiteral("<head>")
          << QStringLiteral("  <title>") + name + QStringLiteral("</title>")
          << QStringLiteral("  <meta name=\"GENERATOR\" content=\"VLK Talvera\">") << QStringLiteral("</head>")
          << QStringLiteral("<body bgcolor=\"#FFFFFF\" text=\"#000000\">")
          << QStringLiteral("<h2 align=\"left\"><font color=\"#000080\">") + name + QStringLiteral("</font></h2>")
          << QStringLiteral("<hr width =\"100%\" size=\"1\"><br>") << QStringLiteral("<div align=\"center\">")
          << QStringLiteral("<table BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"2\" WIDTH=\"100%\" BGCOLOR=\"#FFFFDF\">")
          << QStringLiteral(" <tr>");
    // `text` goes in unescaped, so it must hold no markup characters, as the fixed headings below
    // do not.
    const auto head = [](const char *width, const char *align, const QString &text) {
        return QStringLiteral("  <th width=\"%1\" align=\"%2\" bgcolor=\"#000000\"><font color=\"#FFFFFF\">")
                   .arg(QLatin1String(width), QLatin1String(align))
            + text + QStringLiteral("</font></th>");
    };
    lines << head("10%", "left", QStringLiteral("Fecha")) << head("16%", "left", QStringLiteral("Tipo"))
          << head("20%", "left", QStringLiteral("Tercero")) << head("20%", "left", QStringLiteral("Categoría"))
          << head("10%", "right", QStringLiteral("Gasto")) << head("10%", "right", QStringLiteral("Ingreso"))
          << head("3%", "center", QStringLiteral("P")) << head("14%", "right", QStringLiteral("Saldo"))
          << QStringLiteral(" </tr>");

    const QString close = QStringLiteral("</font></td>");
    const HtmlCellTemplate text{QStringLiteral("   <td><font size=\"-1\">"), close, kHtmlBlankCell};
    const HtmlCellTemplate amount{QStringLiteral("   <td align=\"right\"><font size=\"-1\">"), close, kHtmlBlankCell};
    const HtmlCellTemplate mark{QStringLiteral("   <td align=\"center\"><font size=\"-1\">"), close, kHtmlBlankCell};
    const HtmlCellTemplate balance{QStringLiteral("   <td align=\"right\"><font color=\"#0000FF\" size =\"-1\">"), close,
                                    kHtmlBlankCell};
    // One template a column, matched by position with the eight cells below: four texts, debit and
    // credit to the right, the mark centred, the balance in blue. Subcategory and notes have no
    // column in this page.
    const QList<HtmlCellTemplate> templates{text, text, text, text, amount, amount, mark, balance};
    for (const Operation *op : ops)
        lines << htmlRowLines(QStringLiteral("  <tr>"),
                              {op->Date.text(), op->Type, op->Payee, op->Category, op->Debit.text(), op->Credit.text(),
                               op->Mark, op->BalanceText(currencySymbol)},
                              templates);
    lines << QStringLiteral("</table>") << QStringLiteral("</Div>")
          << QStringLiteral("<p align=\"right\"><font size=\"-1\">") + escapeHtml(generatedByText(today))
            + QStringLiteral("</font></p>")
          << QStringLiteral("</body>") << QStringLiteral("</html>");
    return lines;
}

QStringList registerXmlLines(const ExportOperations &ops, const QString &currencySymbol)
{
    QList<QStringList> rows;
    rows.reserve(ops.size());
    // The file is ISO-8859-1: the balance's euro sign (and any other character
    // above U+00FF, in any field) is written as its reference "&#8364;" when
    // the lines are encoded (exportLatin1Bytes).
    for (const Operation *op : ops)
        rows.append(registerExportCells(*op, currencySymbol));
    // Tags and cells pair by position: DATE takes the first cell, SOLDE the tenth.
    return xmlRecordLines(QStringLiteral("COMPTEDATA"), QStringLiteral("RECORDCOMPTE"),
                          {QStringLiteral("DATE"), QStringLiteral("TYPE"), QStringLiteral("TIERS"),
                           QStringLiteral("CAT"), QStringLiteral("SCAT"), QStringLiteral("NOTES"),
                           QStringLiteral("DEBIT"), QStringLiteral("CREDIT"), QStringLiteral("P"),
                           QStringLiteral("SOLDE")},
                          rows);
}

QList<XmlViewerColumn> registerXmlViewerColumns()
{
    // Headings are UTF-16 because some hold accents, which QLatin1String would garble from UTF-8
    // source; the other arguments are plain ASCII.
    const auto col = [](const char16_t *heading, const char *field, const char *headAlign, const char *width,
                        const char *cellAlign) {
        return XmlViewerColumn{QString::fromUtf16(heading), QLatin1String(field), QLatin1String(headAlign),
                                QLatin1String(width), QLatin1String(cellAlign)};
    };
    // Nine columns for the ten fields: NOTES is in the data but not shown. The field names must
    // equal the tags of registerXmlLines, case included. The widths add up to 100%.
    return {col(u"Fecha", "DATE", "LEFT", "7%", "LEFT"),
            col(u"Tipo", "TYPE", "LEFT", "15%", "LEFT"),
            col(u"Tercero", "TIERS", "LEFT", "15%", "LEFT"),
            col(u"Categorías", "CAT", "LEFT", "15%", "LEFT"),
            col(u"Subcategorías", "SCAT", "LEFT", "15%", "LEFT"),
            col(u"Gasto", "DEBIT", "RIGHT", "8%", "RIGHT"),
            col(u"Ingreso", "CREDIT", "RIGHT", "8%", "RIGHT"),
            col(u"P", "P", "CENTER", "5%", "CENTER"),
            col(u"Saldo", "SOLDE", "RIGHT", "12%", "RIGHT")};
}
