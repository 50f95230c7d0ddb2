/*
 * Reads delimited text into import rows and keeps the chosen settings in ".imp" files. scanRow is
 * the one place that cuts a row: CsvGrid runs it once over the text to count rows and note
 * starting points, and later runs it again from the nearest point, so the cells are not stored.
 * readCsvRows goes through the grid twice with a Reader, first to learn how amounts are written
 * and then to build the rows. An error there empties the rows and returns before `ok` is set.
 */
#include "importing/CsvReader.h"

#include "model/AmountParser.h"
#include "storage/AtomicFile.h"
#include "storage/FileErrors.h"
#include "importing/StatementDates.h"

#include <QFile>
#include <QVarLengthArray>

#include <cerrno>

namespace {

QString lineRef(int line) { return QStringLiteral(" (línea %1)").arg(line); }

QString cleanCell(QStringView text)
{
    // Non-breaking spaces become ordinary ones before the cleaning. Text without them, the usual
    // case, is passed on without a copy.
    if (!text.contains(QChar(0xA0)))
        return cleanFieldText(text);
    QString s = text.toString();
    s.replace(QChar(0xA0), QLatin1Char(' '));
    return cleanFieldText(s);
}

} // namespace

const QStringList &csvFieldLabels()
{
    static const QStringList labels = {QStringLiteral("Fecha"), QStringLiteral("Fecha valor"), QStringLiteral("Tipo"),
                                       QStringLiteral("Tercero"), QStringLiteral("Categoría"),
                                       QStringLiteral("Subcategoría"), QStringLiteral("Nota"), QStringLiteral("Gasto"),
                                       QStringLiteral("Ingreso")};
    return labels;
}

const QStringList &csvFieldKeys()
{
    // These names are written to the ".imp" files and matched on reading, so changing one makes
    // the files already saved lose that column. Position i belongs to columns[i], and
    // csvFieldLabels follows the same order.
    static const QStringList keys = {QStringLiteral("Date"),      QStringLiteral("DateValue"),   QStringLiteral("Type"),
                                     QStringLiteral("Tiers"),     QStringLiteral("Categorie"),   QStringLiteral("S/categorie"),
                                     QStringLiteral("Note"),      QStringLiteral("Debit"),       QStringLiteral("Credit")};
    return keys;
}

const QStringList &csvDelimiterNames()
{
    // The order is that of the numbers taken by csvDelimiter and saved as "Delimiteur": 0 is the
    // tab and 3 the dot.
    static const QStringList names = {QStringLiteral("Tabulación"), QStringLiteral("Punto y coma (;)"),
                                      QStringLiteral("Coma (,)"), QStringLiteral("Punto (.)")};
    return names;
}

QChar csvDelimiter(int index)
{
    switch (index) {
    case 0: return QLatin1Char('\t');
    case 2: return QLatin1Char(',');
    case 3: return QLatin1Char('.');
    // Covers index 1 and any number outside the list.
    default: return QLatin1Char(';');
    }
}

QStringList csvDateFormatNames()
{
    // The position in this list is the date format number that is saved and passed to convertDate;
    // entries must not be reordered. The AEB 43 reader counts on "aammdd" being number 7.
    return {QStringLiteral("dd/mm/aaaa"), QStringLiteral("dd/mm/aa"), QStringLiteral("ddmmaaaa"),
            QStringLiteral("ddmmaa"),     QStringLiteral("aaaa/mm/dd"), QStringLiteral("aa/mm/dd"),
            QStringLiteral("aaaammdd"),   QStringLiteral("aammdd"),   QStringLiteral("mm/dd/aaaa"),
            QStringLiteral("mm/dd/aa"),   QStringLiteral("mmddaaaa"), QStringLiteral("mmddaa"),
            QStringLiteral("Otro")};
}

// ---- ".imp" files -------------------------------------------------------------------

QByteArray importParametersText(const CsvImportParameters &p)
{
    QString out = QStringLiteral("[Importation]\r\n");
    out += QStringLiteral("Delimiteur=%1\r\n").arg(p.delimiter);
    out += QStringLiteral("FormatDate=%1\r\n").arg(p.dateFormat);
    out += QStringLiteral("Line=%1\r\n").arg(p.firstLine);
    // A column that is not assigned (-1) is written with nothing after the "=", which
    // parseImportParameters turns back into -1 because an empty text is not a number.
    for (int i = 0; i < kCsvFieldCount; ++i)
        out += csvFieldKeys()[i] + QLatin1Char('=') + (p.columns[i] >= 0 ? QString::number(p.columns[i]) : QString())
               + QStringLiteral("\r\n");
    return out.toUtf8();
}

CsvImportParameters parseImportParameters(const QByteArray &bytes)
{
    CsvImportParameters p;
    const QString text = QString::fromUtf8(bytes);
    bool inSection = false;
    // A value that is not a number or falls outside its range becomes the default instead of an
    // error: "Line=0" gives 1 and "Delimiteur=9" gives 1, the semicolon.
    const auto number = [](const QString &v, int low, int high, int def) {
        bool ok = false;
        const int n = v.trimmed().toInt(&ok);
        return ok && n >= low && n <= high ? n : def;
    };
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Trimming also takes off the CR left by the split at LF.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inSection = line.compare(QStringLiteral("[Importation]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Keys outside [Importation] are ignored, and so are lines without a key before the "=".
        if (!inSection || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1);
        if (key.compare(QStringLiteral("Delimiteur"), Qt::CaseInsensitive) == 0)
            p.delimiter = number(value, 0, 3, 1);
        else if (key.compare(QStringLiteral("FormatDate"), Qt::CaseInsensitive) == 0)
            p.dateFormat = number(value, 0, kDateFormatCount - 1, 0);
        else if (key.compare(QStringLiteral("Line"), Qt::CaseInsensitive) == 0)
            p.firstLine = number(value, 1, kCsvMaxFirstLine, 1);
        else
            for (int i = 0; i < kCsvFieldCount; ++i)
                if (key.compare(csvFieldKeys()[i], Qt::CaseInsensitive) == 0)
                    p.columns[i] = number(value, 0, kCsvMaxColumns - 1, -1);
    }
    return p;
}

bool saveImportParameters(const QString &path, const CsvImportParameters &p, QString *error)
{
    QString reason;
    if (!writeFileAtomically(path, importParametersText(p), &reason)) {
        if (error)
            *error = QStringLiteral("Imposible guardar el archivo %1: %2").arg(path, reason);
        return false;
    }
    return true;
}

std::optional<CsvImportParameters> loadImportParameters(const QString &path, QString *error)
{
    QFile file(path);
    // Cleared so that the reason given below cannot come from an earlier failure.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("No se puede leer el archivo %1: %2").arg(path, fileErrorReason(file, errno));
        return std::nullopt;
    }
    // At most 64 KiB are read: the settings need far less, and a large file chosen by mistake is
    // not loaded whole.
    const QByteArray bytes = file.read(64 * 1024);
    return parseImportParameters(bytes);
}

// ---- The grid ----------------------------------------------------------------------

namespace {

// One row cut from the text.
struct RowScan
{
    qsizetype end = 0;     // where the next row starts
    int lines = 0;         // line breaks taken, those inside a quoted field included
    int cells = 0;         // cells of the row, beyond kCsvMaxColumns included
    bool exists = false;   // false only for an empty last line
    bool unclosed = false; // the text ended inside a quoted field that started it
};

// Cuts the row that starts at `pos`; its cells (the first kCsvMaxColumns)
// go to `out` when given.
RowScan scanRow(QStringView text, qsizetype pos, QChar delimiter, QStringList *out,
               const std::bitset<kCsvMaxColumns> *columns = nullptr)
{
    RowScan scan;
    const QChar quote(u'"');
    const qsizetype n = text.size();
    QVarLengthArray<char16_t, 256> cell;   // the cell's characters, cleaned into the list at its end
    bool cellText = false;   // something read into the cell (blanks included)
    bool cellBlank = true;   // the cell holds blanks only
    bool inQuotes = false;
    bool spanning = false;   // the open quote started the field: line breaks belong to it
    int cells = 0;
    // Whether the cell being read goes to `out`.
    const auto kept = [&] { return out && cells < kCsvMaxColumns && (!columns || columns->test(size_t(cells))); };
    // Notes that the cell has content even when the cell is not kept, because the end of the text
    // and the opening quote are judged by it.
    const auto add = [&](QChar c) {
        if (kept())
            cell.append(c.unicode());
        cellText = true;
        cellBlank = cellBlank && c.isSpace();
    };
    const auto endCell = [&] {
        // A column that was not asked for still gets an empty entry, so the others keep their
        // index: asking for column 2 gives "", "" and the text. Cells past kCsvMaxColumns add
        // nothing but are counted, which lets the grid warn about them.
        if (kept())
            out->append(cleanCell(QStringView(cell.constData(), cell.size())));
        else if (out && cells < kCsvMaxColumns)
            out->append(QString());
        ++cells;
        cell.clear();
        cellText = false;
        cellBlank = true;
    };
    for (qsizetype i = pos; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR and LF together are one break; counting both would put the line numbers out.
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            ++scan.lines;
            // Inside a field that began with a quote the break becomes a blank and the row goes
            // on. A quote in mid-field, as in 5" tubo, does not have this effect, so it cannot
            // swallow the following rows.
            if (inQuotes && spanning) {
                add(QLatin1Char(' '));
                continue;
            }
            endCell();
            scan.end = i + 1;
            scan.cells = cells;
            scan.exists = true;
            return scan;
        }
        if (c == quote) {
            if (inQuotes) {
                // Two quotes inside quotes stand for one: "a ""b""" reads as a "b".
                if (i + 1 < n && text[i + 1] == quote) {
                    add(quote);
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                inQuotes = true;
                // Blanks before the quote are allowed: the field counts as quoted when nothing
                // else came first.
                spanning = cellBlank;
            }
            continue;
        }
        // Within quotes the delimiter is ordinary text and falls through to the run below.
        if (c == delimiter && !inQuotes) {
            endCell();
            continue;
        }
        // A run of ordinary characters, taken at once.
        qsizetype j = i + 1;
        // The run also stops at a delimiter inside quotes; the next turn of the loop then takes
        // that character as the start of a new run.
        while (j < n) {
            const QChar d = text[j];
            if (d == QLatin1Char('\r') || d == QLatin1Char('\n') || d == quote || d == delimiter)
                break;
            ++j;
        }
        if (kept())
            cell.append(text.utf16() + i, j - i);
        cellText = true;
        // Stops at the first character that is not a blank, since the cell can no longer become
        // blank.
        for (qsizetype k = i; cellBlank && k < j; ++k)
            cellBlank = text[k].isSpace();
        // The loop adds 1, so reading resumes at j, the character that ended the run.
        i = j - 1;
    }
    // A last line without a line break still counts; an empty one adds no row.
    scan.end = n;
    scan.unclosed = inQuotes && spanning;
    // A text that ends right after a delimiter has a last empty cell: "a;" gives two cells,
    // although nothing was read into the second.
    scan.exists = cellText || cells > 0;
    if (scan.exists)
        endCell();
    scan.cells = cells;
    return scan;
}

} // namespace

CsvGrid::CsvGrid(QString text, QChar delimiter, const ReadProgress &progress)
    : m_text(std::move(text)), m_delimiter(delimiter)
{
    ProgressStep step(progress, m_text.size());
    bool tooWide = false;
    int unclosedLine = 0;
    qsizetype pos = 0;
    int line = 1;
    while (pos < m_text.size()) {
        step.at(pos);
        // Without an output list the cells are only counted, so this pass over the whole text
        // builds no strings.
        const RowScan scan = scanRow(m_text, pos, m_delimiter, nullptr);
        if (!scan.exists)
            break;
        // Taken before the count goes up, so mark k holds the start and line of row k *
        // kMarkEvery; seek relies on this.
        if (m_rowCount % kMarkEvery == 0)
            m_marks.append(Mark{pos, line});
        ++m_rowCount;
        columns = std::max(columns, std::min(scan.cells, kCsvMaxColumns));
        tooWide = tooWide || scan.cells > kCsvMaxColumns;
        // An unclosed quote runs to the end of the text, so this can happen just in the last row;
        // the line kept is the one where that row starts.
        if (scan.unclosed)
            unclosedLine = line;
        // A row may cover several lines, so the line number grows by the breaks it took and not by
        // one.
        line += scan.lines;
        pos = scan.end;
    }
    step.finish();
    if (unclosedLine > 0)
        warnings.append(QStringLiteral("Comillas sin cerrar desde la línea %1: el resto del archivo se ha leído como "
                                       "un solo campo.")
                            .arg(unclosedLine));
    if (tooWide)
        warnings.append(QStringLiteral("Algunas líneas tienen más de %1 columnas; las demás no se han leído.")
                            .arg(kCsvMaxColumns));
}

void CsvGrid::seek(int r, qsizetype &pos, int &line) const
{
    // `r` must be a row of the grid; the callers check it. If kMarkEvery were 100, row 250 would
    // start from mark 2 and cut 50 rows to reach its place.
    const Mark &mark = m_marks[r / kMarkEvery];
    pos = mark.pos;
    line = mark.line;
    for (int k = r / kMarkEvery * kMarkEvery; k < r; ++k) {
        const RowScan scan = scanRow(m_text, pos, m_delimiter, nullptr);
        pos = scan.end;
        line += scan.lines;
    }
}

QStringList CsvGrid::row(int r) const
{
    QStringList cells;
    // A row outside the grid gives an empty list. Each call seeks from a mark again, so reading
    // many rows in order is cheaper with a Reader.
    if (r < 0 || r >= m_rowCount)
        return cells;
    qsizetype pos = 0;
    int line = 1;
    seek(r, pos, line);
    scanRow(m_text, pos, m_delimiter, &cells);
    return cells;
}

int CsvGrid::lineNumber(int r) const
{
    // Lines count from 1, so 0 stands for no such row.
    if (r < 0 || r >= m_rowCount)
        return 0;
    qsizetype pos = 0;
    int line = 1;
    seek(r, pos, line);
    return line;
}

CsvGrid::Reader::Reader(const CsvGrid &grid, int first) : m_grid(grid)
{
    // A negative start means the first row. A start past the end skips the seek, which has no mark
    // for it, and next() then answers false at once.
    m_next = std::max(first, 0);
    if (m_next < grid.m_rowCount)
        grid.seek(m_next, m_pos, m_nextLine);
}

CsvGrid::Reader::Reader(const CsvGrid &grid, int first, const std::bitset<kCsvMaxColumns> &columns)
    : Reader(grid, first)
{
    // Set after the other constructor has found the starting row; from then on next() leaves the
    // cells of other columns empty.
    m_columns = columns;
}

bool CsvGrid::Reader::next()
{
    // Cleared first because scanRow appends to the list; the cells of the previous row are gone
    // after this, also when there is no next row.
    m_cells.clear();
    if (m_next >= m_grid.m_rowCount)
        return false;
    const RowScan scan = scanRow(m_grid.m_text, m_pos, m_grid.m_delimiter, &m_cells, m_columns ? &*m_columns : nullptr);
    m_index = m_next++;
    // index() and line() must describe the row just read, so its line is stored before m_nextLine
    // moves on to the following row.
    m_line = m_nextLine;
    m_nextLine += scan.lines;
    m_pos = scan.end;
    return true;
}

CsvGrid splitDelimitedText(const QString &text, QChar delimiter) { return CsvGrid(text, delimiter); }

// ---- The rows ----------------------------------------------------------------------

StatementReadResult readCsvRows(const CsvGrid &grid, const CsvImportParameters &p, int *usedFirstLine,
                                const ReadProgress &progress)
{
    StatementReadResult result;
    int first = p.firstLine;
    // A first row outside the grid falls back on row 1, and `usedFirstLine` tells the caller which
    // one was really used. The count is of rows, so a quoted field spanning lines makes it differ
    // from the line in the file.
    if (first < 1 || first > grid.rowCount())
        first = 1;
    if (usedFirstLine)
        *usedFirstLine = first;
    const auto col = [&p](CsvField f) { return p.columns[f]; };
    if (col(CsvDate) < 0) {
        result.error = QStringLiteral("¡La primera columna es imprescindible!\n\nImportación abandonada");
        return result;
    }
    const auto cellOf = [](const QStringList &row, int column) {
        // A column that is not assigned and a row too short to reach it both read as empty.
        return column >= 0 && column < row.size() ? row[column] : QString();
    };

    // The notation of the amounts, from all the values of both columns:
    // "1.234" next to "0.750" tells which mark is the decimal one.
    const int debitCol = col(CsvDebit), creditCol = col(CsvCredit);
    // The same column chosen for debit and credit means that the amount itself tells the side.
    const bool signedColumn = debitCol >= 0 && debitCol == creditCol;
    QStringList samples;
    std::bitset<kCsvMaxColumns> amountColumns;
    for (int column : {debitCol, creditCol})
        if (column >= 0 && column < kCsvMaxColumns)
            amountColumns.set(size_t(column));
    // This first pass asks just for the amount columns, which saves cleaning and storing the other
    // cells.
    for (CsvGrid::Reader rows(grid, first - 1, amountColumns); rows.next();)
        for (int column : {debitCol, creditCol}) {
            const QString v = cellOf(rows.cells(), column);
            if (!v.isEmpty())
                samples.append(v);
        }
    const AmountNotation debitNotation = guessAmountNotation(samples);
    // One notation serves both columns, as the samples of both were put together.
    const AmountNotation creditNotation = debitNotation;
    samples.clear();

    QString lastDateText, lastDate;
    ProgressStep step(progress, grid.rowCount());
    for (CsvGrid::Reader rows(grid, first - 1); rows.next();) {
        step.at(rows.index());
        const QStringList &cells = rows.cells();
        const int line = rows.line();
        bool empty = true;
        for (const QString &c : cells)
            if (!c.isEmpty()) {
                empty = false;
                break;
            }
        // Blank rows are skipped before the date is checked; otherwise an empty line at the end of
        // the file would refuse it as an invalid date.
        if (empty)
            continue;
        if (result.rows.size() >= kMaxStatementRows) {
            result.error = tooManyRowsMessage(line);
            result.tooManyRows = true;
            result.rows.clear();
            return result;
        }
        ImportRow row;
        row.SourceLine = line;
        const QString dateText = cellOf(cells, col(CsvDate));
        // Lines of a day follow each other: the same date text shares its reading.
        if (dateText != lastDateText) {
            // Failed readings are remembered too. An empty first date equals the initial text, and
            // lastDate is then still empty, so the row is refused below.
            lastDateText = dateText;
            lastDate = convertDate(p.dateFormat, dateText);
        }
        row.Date = lastDate;
        // One date that cannot be read abandons the file and drops the rows before it, so nothing
        // is imported in part.
        if (row.Date.isEmpty()) {
            result.error = QStringLiteral("Fecha no válida \"%1\"%2\nImportación abandonada")
                               .arg(quoteForMessage(dateText), lineRef(line));
            result.rows.clear();
            return result;
        }
        // Unlike the operation date, the result is not tested: a value date that cannot be read
        // does not stop the import.
        if (col(CsvDateValue) >= 0)
            row.DateValue = convertDate(p.dateFormat, cellOf(cells, col(CsvDateValue)));
        row.Type = cellOf(cells, col(CsvType));
        row.Payee = cellOf(cells, col(CsvPayee));
        row.Category = cellOf(cells, col(CsvCategory));
        row.Subcategory = cellOf(cells, col(CsvSubcategory));
        row.Notes = cellOf(cells, col(CsvNote));

        const auto amount = [&](int column, AmountNotation notation, std::optional<ImportAmount> &out) {
            const QString text = cellOf(cells, column);
            // An empty cell is a success that leaves `out` without a value. False means that the
            // error is already set and the rows dropped, so the callers return at once.
            if (column < 0 || text.isEmpty())
                return true;
            out = parseImportAmount(text, notation);
            if (out)
                return true;
            result.error = invalidAmountMessage(text, line);
            result.rows.clear();
            return false;
        };
        if (signedColumn) {
            std::optional<ImportAmount> a;
            if (!amount(debitCol, debitNotation, a))
                return result;
            if (a) {
                // splitDebitCredit chooses the side here, and the other text stays empty.
                const DebitCreditTexts dc = splitDebitCredit(*a);
                row.Debit = dc.debit;
                row.Credit = dc.credit;
            }
        } else {
            std::optional<ImportAmount> d, c;
            if (!amount(debitCol, debitNotation, d) || !amount(creditCol, creditNotation, c))
                return result;
            // Signs are dropped: the column tells the side. When both hold
            // an amount, the row carries their difference.
            const Money debit = d ? d->value.abs() : Money();
            const Money credit = c ? c->value.abs() : Money();
            // A zero in the other column counts as no amount, since some files fill both: 30,00
            // and 0,00 is a plain debit of 30,00.
            if (d && (!c || credit.isZero()))
                row.Debit = debit.toFixed();
            else if (c && (!d || debit.isZero()))
                row.Credit = credit.toFixed();
            else if (d && c) {
                // Debit 50,00 and credit 30,00 give -20,00, stored as a debit of 20,00; the other
                // way round gives a credit of 20,00. Equal amounts leave a credit of zero.
                const Money net = credit - debit;
                if (net.isNegative())
                    row.Debit = net.abs().toFixed();
                else
                    row.Credit = net.toFixed();
            }
        }
        result.rows.append(std::move(row));
    }
    // Reached when the rows from the first one on are all blank, or there are none: an empty
    // result is an error, not a success with nothing to import.
    if (result.rows.isEmpty()) {
        result.error = QStringLiteral("El archivo no contiene ninguna operación a partir de la línea %1.\n"
                                      "Importación abandonada")
                           .arg(first);
        return result;
    }
    // The warnings of the grid (unclosed quotes, too many columns) are handed on here, so they
    // come with rows that were read and not with an error.
    result.warnings = grid.warnings;
    step.finish();
    result.ok = true;
    return result;
}
