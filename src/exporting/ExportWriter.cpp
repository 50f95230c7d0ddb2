/*
 * Builds the lines of delimited text, HTML and XML exports, encodes them and writes the files.
 * Line builders quote or escape the cell values first; the export...Bytes functions then encode
 * each line and end it with CR LF, so the "&#N;" references they insert are not escaped again.
 * writeExportFile checks the path and hands the finished bytes to the atomic write. The XML record
 * and viewer lines declare ISO-8859-1 and so belong with exportLatin1Bytes, whereas writeHtmlFile
 * encodes in Windows-1252. The functions keep no state between calls.
 */
#include "exporting/ExportWriter.h"

#include "storage/AtomicFile.h"
#include "register/RegisterModel.h"
#include "storage/Windows1252.h"
#include "model/Utils.h"
#include "storage/AccountFile.h"

#include <QFileInfo>

namespace {

// Written out explicitly, so the files have the same line ends on every platform.
const QByteArray kLineEnd("\r\n");

// Writes the code point in decimal: U+20AC becomes "&#8364;".
void appendReference(QByteArray &out, uint code)
{
    out.append("&#", 2);
    out.append(QByteArray::number(code));
    out.append(';');
}

// Appends one character given at text[i] (a surrogate pair moves i on).
// `single` turns a character into its byte, or returns false when the
// encoding cannot hold it.
template <class Single>
void appendWithReferences(QByteArray &out, const QString &text, Single single)
{
    // Walks UTF-16 units, not characters, so a character above U+FFFF takes two steps unless its
    // pair is joined below.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        char byte = 0;
        if (single(c, &byte)) {
            out.append(byte);
            continue;
        }
        uint code = c;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                // The halves D83D and DE00 give 128512, written as one reference "&#128512;"; the
                // extra ++i keeps the low half from being handled again.
                code = QChar::surrogateToUcs4(c, text[i + 1].unicode());
                ++i;
            } else {
                continue; // a lone half of a pair is no character
            }
        } else if (QChar::isLowSurrogate(c)) {
            // A low half that gets here has no high half before it, since complete pairs were
            // consumed above.
            continue;
        }
        appendReference(out, code);
    }
}

bool windows1252Byte(char16_t c, char *byte)
{
    // In these two ranges Windows-1252 and Unicode share the same numbers, so the unit is the
    // byte.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        *byte = char(c);
        return true;
    }
    // Half a pair must not be encoded alone; refusing it lets appendWithReferences join the two
    // halves.
    if (QChar::isSurrogate(c))
        return false;
    const QByteArray one = encodeWindows1252(QString(QChar(c)));
    // A "?" here means the character could not be encoded: a real question mark is below 0x80 and
    // has already returned.
    if (one.size() == 1 && one.at(0) != '?') {
        *byte = one.at(0);
        return true;
    }
    return false;
}

bool latin1Byte(char16_t c, char *byte)
{
    // Codes 0x80 to 0x9F are refused along with everything above 0xFF, so U+0085 is written as
    // "&#133;".
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        *byte = char(c);
        return true;
    }
    return false;
}

// True for empty text too. Just the plain space counts as blank; a tab or a no-break space makes
// the cell non-blank.
bool isBlank(const QString &text)
{
    for (const QChar c : text)
        if (c != u' ')
            return false;
    return true;
}

} // namespace

// ---- Text ---------------------------------------------------------------------------------

QByteArray exportTextBytes(const QStringList &lines)
{
    // The last line gets its CR LF as well, and an empty list gives empty bytes.
    QByteArray out;
    for (const QString &line : lines) {
        out.append(encodeWindows1252(line));
        out.append(kLineEnd);
    }
    return out;
}

QByteArray exportHtmlBytes(const QStringList &lines)
{
    // The lines must already be escaped: markup characters pass through here unchanged.
    QByteArray out;
    for (const QString &line : lines) {
        appendWithReferences(out, line, windows1252Byte);
        out.append(kLineEnd);
    }
    return out;
}

QByteArray exportLatin1Bytes(const QStringList &lines)
{
    // Differs from exportHtmlBytes for characters such as the euro sign, which has a byte in
    // Windows-1252 but becomes "&#8364;" here.
    QByteArray out;
    for (const QString &line : lines) {
        appendWithReferences(out, line, latin1Byte);
        out.append(kLineEnd);
    }
    return out;
}

// ---- Delimited text ------------------------------------------------------------------------

QString quoteDelimitedField(const QString &cell, const QString &separator)
{
    // An empty separator is skipped because contains() is true for an empty string, which would
    // quote every cell.
    const bool needsQuotes = (!separator.isEmpty() && cell.contains(separator)) || cell.contains(u'"')
        || cell.contains(u'\r') || cell.contains(u'\n');
    if (!needsQuotes)
        return cell;
    QString quoted = cell;
    // Inner quotes are doubled before the outer ones go on: a "b" becomes "a ""b""".
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString delimitedLine(const QStringList &cells, const QString &separator)
{
    // With separator ";" the cells a, b;c and an empty one give a;"b;c"; where the trailing
    // separator marks the empty last cell.
    QString line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line.append(separator);
        line.append(quoteDelimitedField(cells[i], separator));
    }
    return line;
}

QByteArray delimitedText(const QList<QStringList> &rows, const QString &separator, const QStringList &header)
{
    // Rows are neither padded nor cut to the header's length; each line has as many cells as its
    // row.
    QStringList lines;
    lines.reserve(rows.size() + 1);
    if (!header.isEmpty())
        lines.append(delimitedLine(header, separator));
    for (const QStringList &row : rows)
        lines.append(delimitedLine(row, separator));
    return exportTextBytes(lines);
}

// ---- HTML ---------------------------------------------------------------------------------------

QString escapeHtml(const QString &text)
{
    // Looks for the first character to escape, so text without one is returned without building a
    // new string.
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'&' || c == u'<' || c == u'>' || c == u'"')
            break;
    }
    if (i == text.size())
        return text;
    // Copies the part already scanned and continues from there in a single pass, so the "&" of an
    // inserted entity is not escaped again. Escaping the same text twice would do that: "<" would
    // end up as "&amp;lt;".
    QString out = text.left(i);
    out.reserve(text.size() + 16);
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'&': out.append(QLatin1String("&amp;")); break;
        case u'<': out.append(QLatin1String("&lt;")); break;
        case u'>': out.append(QLatin1String("&gt;")); break;
        case u'"': out.append(QLatin1String("&quot;")); break;
        default: out.append(c); break;
        }
    }
    return out;
}

// Apply this after escapeHtml, not before: the "&" of "&#8364;" would otherwise turn into "&amp;".
QString escapeEuroSign(const QString &text)
{
    if (!text.contains(QChar(0x20AC)))
        return text;
    QString out = text;
    out.replace(QChar(0x20AC), QLatin1String("&#8364;"));
    return out;
}

QString htmlCellLine(const QString &open, const QString &value, const QString &close, const QString &blankCell)
{
    // The blank cell replaces the whole line, tags included, so it must bring its own opening and
    // closing tags.
    if (!blankCell.isEmpty() && isBlank(value))
        return blankCell;
    return open + escapeHtml(value) + close;
}

QString generatedByText(const QDate &day)
{
    // Both values go into one arg() call, so a "%2" inside the first would not be taken for the
    // place of the day.
    return QStringLiteral("Generado por %1 el %2")
        .arg(kProductName, formatShortDate(day, QStringLiteral("dddd, d mmmm, yyyy")));
}

QStringList htmlRowLines(const QString &rowOpen, const QStringList &cells, const QList<HtmlCellTemplate> &templates,
                         const QString &rowClose)
{
    QStringList lines;
    lines.reserve(cells.size() + 2);
    lines.append(rowOpen);
    for (qsizetype i = 0; i < cells.size(); ++i) {
        // constLast() is evaluated even when value() finds an entry, and it must not be called on
        // an empty list, hence the test. With two templates and four cells, cells 2 and 3 use the
        // second template; with none, a line is just the escaped value.
        const HtmlCellTemplate t = templates.isEmpty() ? HtmlCellTemplate()
                                                        : templates.value(i, templates.constLast());
        lines.append(htmlCellLine(t.open, cells[i], t.close, t.blank));
    }
    lines.append(rowClose);
    return lines;
}

// ---- XML -------------------------------------------------------------------------------------------

QString escapeXmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Inside this switch `continue` moves on to the next character, while the default `break`
        // leads to the checks below it.
        switch (c) {
        case u'&': out.append(QLatin1String("&amp;")); continue;
        case u'<': out.append(QLatin1String("&lt;")); continue;
        case u'>': out.append(QLatin1String("&gt;")); continue;
        case u'"': out.append(QLatin1String("&quot;")); continue;
        // A raw CR would be turned into a line feed by an XML parser; the reference preserves it.
        case u'\r': out.append(QLatin1String("&#13;")); continue;
        case u'\t': case u'\n': out.append(QChar(c)); continue;
        default: break;
        }
        if (c < 0x20 || c == 0xFFFE || c == 0xFFFF)
            continue; // not allowed in XML 1.0
        // A complete pair is kept as two units, which exportLatin1Bytes later joins into one
        // reference; a lone half is dropped.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                out.append(QChar(c));
                out.append(text[++i]);
            }
            continue;
        }
        if (QChar::isLowSurrogate(c))
            continue;
        out.append(QChar(c));
    }
    return out;
}

// Element names go in unescaped, so `root`, `record` and `fields` must be valid XML names.
QStringList xmlRecordLines(const QString &root, const QString &record, const QStringList &fields,
                           const QList<QStringList> &rows)
{
    QStringList lines;
    // Declaration, root opening and root closing make three lines, plus two per row around its
    // fields: two rows of three fields need 2 + 2 * 5 + 1 = 13.
    lines.reserve(2 + rows.size() * (fields.size() + 2) + 1);
    lines.append(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>"));
    lines.append(QLatin1Char('<') + root + QLatin1Char('>'));
    const QString recordOpen = QLatin1Char('<') + record + QLatin1Char('>');
    const QString recordClose = QStringLiteral("</") + record + QLatin1Char('>');
    for (const QStringList &row : rows) {
        lines.append(recordOpen);
        // The field list sets the count: cells beyond it are ignored, and value() gives an empty
        // string for a missing one.
        for (qsizetype f = 0; f < fields.size(); ++f)
            lines.append(QLatin1Char('<') + fields[f] + QLatin1Char('>') + escapeXmlText(row.value(f))
                         + QStringLiteral("</") + fields[f] + QLatin1Char('>'));
        lines.append(recordClose);
    }
    lines.append(QStringLiteral("</") + root + QLatin1Char('>'));
    return lines;
}

QString xmlViewerPath(const QString &xmlPath)
{
    // Only the last extension of the file's name is replaced ("a.b.xml" gives "a.b.html").
    const qsizetype slash = xmlPath.lastIndexOf(QLatin1Char('/'));
    // The dot must come after the first character of the name, so "/d/.xml" gives "/d/.xml.html",
    // and the dot in "/a.b/c" is passed over. Without a slash, `slash` is -1 and the test becomes
    // dot > 0. The path is expected with "/" separators.
    const qsizetype dot = xmlPath.lastIndexOf(QLatin1Char('.'));
    if (dot > slash + 1)
        return xmlPath.left(dot) + QStringLiteral(".html");
    return xmlPath + QStringLiteral(".html");
}

QStringList xmlViewerLines(const QString &xmlPath, const XmlViewerOptions &options,
                           const QList<XmlViewerColumn> &columns)
{
    const QFileInfo fi(xmlPath);
    QString title = options.title;
    // "a.b.xml" gives the title "a.b"; a name whose sole dot comes first, such as ".xml", is kept
    // whole.
    if (title.isEmpty()) {
        title = fi.fileName();
        const qsizetype dot = title.lastIndexOf(QLatin1Char('.'));
        if (dot > 0)
            title.truncate(dot);
    }
    const QString safeTitle = escapeHtml(title);
    const QString tableColour = colorToHtml(options.tableBack);
    const QString headText = colorToHtml(options.headText);

    QStringList lines;
    // SRC holds the bare file name, so the page must be in the same folder as the XML file. The ID
    // "dsoCompte" is what the table's DATASRC refers to, and the two must stay equal.
    lines << QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">") << QStringLiteral("<HTML>")
          << QStringLiteral("<HEAD>")
          << QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">")
          << QStringLiteral("<TITLE>") + safeTitle + QStringLiteral("</TITLE>") << QStringLiteral("</HEAD>")
          << QStringLiteral("<BODY BGCOLOR=\"") + colorToHtml(options.pageBack) + QStringLiteral("\" TEXT=\"#000000\">")
          << QStringLiteral("<XML ID=\"dsoCompte\" SRC=\"") + escapeHtml(fi.fileName()) + QStringLiteral("\"></XML>")
          << QStringLiteral("<H2 ALIGN=\"CENTER\">") + safeTitle + QStringLiteral("</H2>");
    // Both branches open the table that is closed at the end. The buttons call methods on
    // "CompteTable", so that name must match the table's ID, and DATAPAGESIZE sets how many
    // records a page shows.
    if (options.linesPerPage < 1) {
        lines << QStringLiteral("<TABLE ID=\"CompteTable\" DATASRC=\"#dsoCompte\" BORDER=\"0\" CELLSPACING=\"0\" "
                                "CELLPADDING=\"2\" WIDTH=\"100%\" BGCOLOR=\"")
                + tableColour + QStringLiteral("\">");
    } else {
        lines << QStringLiteral("<DIV ALIGN=\"CENTER\">")
              << QStringLiteral("<BUTTON ONCLICK=\"CompteTable.firstPage()\">Primera página</BUTTON>")
              << QStringLiteral("<BUTTON ONCLICK=\"CompteTable.previousPage()\">Página anterior</BUTTON>")
              << QStringLiteral("<BUTTON ONCLICK=\"CompteTable.nextPage()\">Página siguiente</BUTTON>")
              << QStringLiteral("<BUTTON ONCLICK=\"CompteTable.lastPage()\">Última página</BUTTON>")
              << QStringLiteral("</DIV>") << QStringLiteral("<BR>")
              << QStringLiteral("<TABLE ID=\"CompteTable\" DATASRC=\"#dsoCompte\" DATAPAGESIZE = \"")
                + QString::number(options.linesPerPage)
                + QStringLiteral("\" BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"2\" WIDTH=\"100%\" BGCOLOR=\"")
                + tableColour + QStringLiteral("\">");
    }
    lines << QStringLiteral("<THEAD BGCOLOR=\"") + colorToHtml(options.headBack) + QStringLiteral("\">");
    // Headings are escaped, but alignments, widths and field names are written as they stand and
    // must be fit for an attribute.
    for (const XmlViewerColumn &c : columns)
        lines << QStringLiteral("<TH ALIGN=\"") + c.headAlign + QStringLiteral("\" WIDTH=\"") + c.width
                + QStringLiteral("\"><FONT  COLOR=\"") + headText + QStringLiteral("\"  SIZE=\"-1\">")
                + escapeHtml(c.heading) + QStringLiteral("</FONT></TH>");
    lines << QStringLiteral("</THEAD>") << QStringLiteral("<TR>");
    // One row is written however many records there are: the browser's data binding repeats it for
    // each. Each `field` must equal an element name passed to xmlRecordLines, or its column has
    // nothing to show.
    for (const XmlViewerColumn &c : columns)
        lines << QStringLiteral("<TD ALIGN=\"") + c.cellAlign + QStringLiteral("\"><FONT   SIZE=\"-1\"><SPAN DATAFLD=\"")
                + c.field + QStringLiteral("\"></SPAN></FONT></TD>");
    lines << QStringLiteral("</TR>") << QStringLiteral("</TABLE>") << QStringLiteral("</BODY>")
          << QStringLiteral("</HTML>");
    return lines;
}

// ---- Files -------------------------------------------------------------------------------------------

bool writeExportFile(const QString &path, const QByteArray &bytes, QString *error)
{
    // `error` may be null, so each refusal tests it before setting the message.
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("No ha indicado el nombre del archivo");
        return false;
    }
    const QFileInfo fi(path);
    // Refuses a folder or other non-file; a path that does not exist yet passes.
    if (fi.exists() && !fi.isFile()) {
        if (error)
            *error = QStringLiteral("<%1> no es un archivo").arg(path);
        return false;
    }
    // Refused before any write is tried, with its own message for the user.
    if (isReadOnlyFile(path)) {
        if (error)
            *error = readOnlyFileMessage(path);
        return false;
    }
    return writeFileAtomically(path, bytes, error);
}

bool writeDelimitedFile(const QString &path, const QList<QStringList> &rows, const QString &separator,
                        const QStringList &header, QString *error)
{
    // The complete content is built in memory before the file is touched.
    return writeExportFile(path, delimitedText(rows, separator, header), error);
}

bool writeHtmlFile(const QString &path, const QStringList &lines, QString *error)
{
    // A page that declares ISO-8859-1 needs exportLatin1Bytes with writeExportFile instead, as
    // Windows-1252 uses bytes 0x80 to 0x9F for characters of its own.
    return writeExportFile(path, exportHtmlBytes(lines), error);
}

// Builds the text without looking at the disk; the caller has to find out whether the file exists
// and act on the answer.
QString replaceExistingFileQuestion(const QString &path)
{
    return QStringLiteral("El archivo <%1> ya existe\n¿Reemplazar archivo existente?").arg(path);
}
