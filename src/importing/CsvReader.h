#pragma once

#include "importing/StatementLine.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <optional>

// Bank statements as delimited text, one operation a line: the file as a
// grid of cells, the mapping of columns to the nine fields of an operation,
// the import parameter files (".imp") and the rows of the comparison list.

// The nine fields, in the order of the mapping grid.
enum CsvField { CsvDate, CsvDateValue, CsvType, CsvPayee, CsvCategory, CsvSubcategory, CsvNote, CsvDebit, CsvCredit };
constexpr int kCsvFieldCount = 9;
const QStringList &csvFieldLabels();   // "Fecha", "Fecha valor", ... "Ingreso"
const QStringList &csvFieldKeys();     // the ".imp" keys: "Date", "DateValue", ... "Credit"

// The delimiter list: "Tabulación", "Punto y coma (;)", "Coma (,)", "Punto (.)".
const QStringList &csvDelimiterNames();
QChar csvDelimiter(int index);          // ";" outside 0..3
// The date format list of this wizard (the same formats as the QIF and OFX ones).
QStringList csvDateFormatNames();

// The largest number of columns kept (cells beyond are dropped with a warning).
constexpr int kCsvMaxColumns = 256;
constexpr int kCsvMaxFirstLine = 100;

struct CsvImportParameters
{
    int delimiter = 1;      // index of csvDelimiterNames()
    int dateFormat = 0;     // index of csvDateFormatNames()
    int firstLine = 1;      // 1 = the file's first line
    std::array<int, kCsvFieldCount> columns;   // file column of each field, -1 when not mapped
    CsvImportParameters() { columns.fill(-1); }
    bool operator==(const CsvImportParameters &o) const = default;
};

// The ".imp" file: section "Importation", keys "Delimiteur", "FormatDate",
// "Line", then the nine field keys, lines ended by CR LF. Reading is
// case-insensitive, and a value out of range takes its default (an unreadable
// column is not mapped).
QByteArray importParametersText(const CsvImportParameters &p);
CsvImportParameters parseImportParameters(const QByteArray &text);
// Written atomically; false with the reason in *error.
bool saveImportParameters(const QString &path, const CsvImportParameters &p, QString *error);
std::optional<CsvImportParameters> loadImportParameters(const QString &path, QString *error);

// The file as a grid. A cell is cut at the delimiter outside double quotes;
// the quotes of a quoted stretch are removed and a doubled quote inside one
// stands for a quote. A field that starts with a quote may hold line breaks;
// a quote opened later in a field closes at the end of its line. Every cell
// is cleaned of control characters and of the blanks around it.
//
// The grid keeps the text and where every 32nd row starts, and cuts the
// cells of a row when they are asked for: it holds little more than the
// text itself, whatever the shape of the file (millions of empty lines or of
// cells), and another delimiter cuts the same text again.
class CsvGrid
{
public:
    CsvGrid() = default;
    // `progress` is told how many characters of the text were cut.
    CsvGrid(QString text, QChar delimiter, const ReadProgress &progress = {});

    int columns = 0;           // the most cells of any row (at most kCsvMaxColumns)
    QStringList warnings;

    // One row per line of the file (a last empty line adds none).
    int rowCount() const { return m_rowCount; }
    // The cells of a row (none outside the grid).
    QStringList row(int r) const;
    // The file line a row starts on.
    int lineNumber(int r) const;

    const QString &text() const { return m_text; }
    QChar delimiter() const { return m_delimiter; }

    // The rows in order, from row `first` (0-based), each cut once.
    class Reader
    {
    public:
        Reader(const CsvGrid &grid, int first);
        // Only the cells of the columns given are read; the others come empty.
        Reader(const CsvGrid &grid, int first, const std::bitset<kCsvMaxColumns> &columns);
        // Moves to the next row; false after the last.
        bool next();
        int index() const { return m_index; }
        int line() const { return m_line; }
        const QStringList &cells() const { return m_cells; }

    private:
        const CsvGrid &m_grid;
        qsizetype m_pos = 0;
        int m_next = 0;        // the row next() reads
        int m_nextLine = 1;
        int m_index = -1;
        int m_line = 0;
        QStringList m_cells;
        std::optional<std::bitset<kCsvMaxColumns>> m_columns;
    };

private:
    struct Mark
    {
        qsizetype pos;
        int line;
    };
    static constexpr int kMarkEvery = 32;
    // Where row r starts, and its line, found from the mark before it.
    void seek(int r, qsizetype &pos, int &line) const;

    QString m_text;
    QChar m_delimiter = QLatin1Char(';');
    int m_rowCount = 0;
    QList<Mark> m_marks;       // the start of rows 0, 32, 64...
};
CsvGrid splitDelimitedText(const QString &text, QChar delimiter);

// The rows of the comparison list from the grid: from the first line
// (1 when out of range) to the last, skipping empty rows. Errors (no date
// column, an invalid date, an amount that cannot be read, no row at all) stop the reading
// with a message naming the line, and so do more than kMaxStatementRows
// rows (tooManyRowsMessage); `usedFirstLine` gets the first line read,
// `progress` is told how many rows of the grid were read.
StatementReadResult readCsvRows(const CsvGrid &grid, const CsvImportParameters &p, int *usedFirstLine = nullptr,
                                const ReadProgress &progress = {});
