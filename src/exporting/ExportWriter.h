#pragma once

#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The pieces every export shares (register, budget, report, loan table):
// rows of cells in, file bytes out. Nothing here knows a page or a dialog.
//
// - Text files are Windows-1252, each line ended by CR LF; a character that
//   Windows-1252 cannot hold becomes "?" in delimited text and QIF, and a
//   numeric character reference "&#N;" in HTML and XML.
// - Delimited text quotes a cell (RFC 4180) only when it holds the
//   separator, a double quote or a line break, so clean cells are written as
//   they are.
// - HTML and XML escape & < > and the double quote in every value taken
//   from the data; the templates around them are written as they stand.
// - Files are written whole and atomically (writeExportFile): a failure
//   leaves the old file as it was.

// ---- Text ---------------------------------------------------------------------------------

// The lines joined with CR LF after each, in Windows-1252 ("?" for what it cannot hold).
QByteArray exportTextBytes(const QStringList &lines);
// The same for an HTML page: characters Windows-1252 cannot hold become "&#N;".
QByteArray exportHtmlBytes(const QStringList &lines);
// The same in ISO-8859-1: every character above U+00FF (the euro sign
// included) and the C1 codes become "&#N;" (pages declared iso-8859-1, XML).
QByteArray exportLatin1Bytes(const QStringList &lines);

// ---- Delimited text ------------------------------------------------------------------------

// A cell as written: unchanged, or between double quotes (inner quotes
// doubled) when it holds the separator, a double quote, CR or LF.
QString quoteDelimitedField(const QString &cell, const QString &separator);
// The cells of one line joined by the separator.
QString delimitedLine(const QStringList &cells, const QString &separator);
// Whole file: one line a row (an optional header row first when given).
QByteArray delimitedText(const QList<QStringList> &rows, const QString &separator,
                         const QStringList &header = QStringList());

// ---- HTML ---------------------------------------------------------------------------------------

// & < > " as entities; everything else unchanged.
QString escapeHtml(const QString &text);
// Every euro sign replaced by "&#8364;"; the text unchanged when it holds none.
QString escapeEuroSign(const QString &text);

// One table cell line: open + escaped value + close; or `blankCell` when the
// value is empty or only blanks and `blankCell` is given.
QString htmlCellLine(const QString &open, const QString &value, const QString &close,
                     const QString &blankCell = QString());
// The usual blank cell of the exports' tables.
inline const QString kHtmlBlankCell = QStringLiteral("   <td>&nbsp;</td>");

// "Generado por VLK Talvera el viernes, 10 mayo, 2024": the program's name and
// a day written "dddd, d mmmm, yyyy" with Spanish day and month names.
QString generatedByText(const QDate &day);

// The lines of one table row: `rowOpen`, one cell line a cell after the
// template of its column (the last template serves the columns beyond), and
// `rowClose`. Budget, report and loan pages build their tables with it.
struct HtmlCellTemplate
{
    QString open;                       // "   <td align=\"right\"><font size=\"-1\">"
    QString close;                      // "</font></td>"
    QString blank;                      // the line for a blank cell; empty: open + close
};
QStringList htmlRowLines(const QString &rowOpen, const QStringList &cells,
                         const QList<HtmlCellTemplate> &templates,
                         const QString &rowClose = QStringLiteral("  </tr>"));

// ---- XML -------------------------------------------------------------------------------------------

// A value for an XML element or attribute: & < > " escaped, characters XML
// cannot hold dropped (Latin-1 encoding is left to exportLatin1Bytes).
QString escapeXmlText(const QString &text);

// A data file of flat records, one element a line, without indentation:
// the declaration, <root>, then per row <record>, one <field>value</field>
// line a field, </record>, and </root>. Missing cells are empty.
QStringList xmlRecordLines(const QString &root, const QString &record, const QStringList &fields,
                           const QList<QStringList> &rows);

// The HTML page that shows such a file as a table through the browser's XML
// data binding, optionally paged.
struct XmlViewerColumn
{
    QString heading;
    QString field;                      // element name of the record
    QString headAlign;                  // "LEFT", "RIGHT", "CENTER"
    QString width;                      // "7%"
    QString cellAlign;
};
struct XmlViewerOptions
{
    QString title;                      // empty: the XML file's name without extension
    int linesPerPage = 20;              // below 1: everything on one page, no buttons
    QColor pageBack = Qt::white;
    QColor headBack = QColor(0x6A, 0x6A, 0xB5);
    QColor headText = Qt::white;
    QColor tableBack = QColor(0xE1, 0xE1, 0xF0);
};
// The viewer page of the XML file at `xmlPath`.
QStringList xmlViewerLines(const QString &xmlPath, const XmlViewerOptions &options,
                           const QList<XmlViewerColumn> &columns);
// Where the viewer page of an XML file goes: the same name with ".html".
QString xmlViewerPath(const QString &xmlPath);

// ---- Files -------------------------------------------------------------------------------------------

// The message of every failed export write.
inline const QString kExportWriteError = QStringLiteral("Imposible guardar el archivo");

// Writes the whole file atomically. On failure returns false and sets
// *error to a readable reason; the old file (if any) is left as it was.
bool writeExportFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);
// Rows of cells to a delimited-text file; lines of a page to an HTML file.
bool writeDelimitedFile(const QString &path, const QList<QStringList> &rows, const QString &separator,
                        const QStringList &header = QStringList(), QString *error = nullptr);
bool writeHtmlFile(const QString &path, const QStringList &lines, QString *error = nullptr);

// "El archivo <path> ya existe" + line break + "¿Reemplazar archivo existente?"
QString replaceExistingFileQuestion(const QString &path);
