// libFuzzer target for the delimited-text reader and the ".imp" files.
// Built and run by bench/fuzz_import.sh.

#include "importing/CsvReader.h"
#include "importing/TextDecoding.h"
#include "fuzz_common.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const DecodedText text = decodeStatementText(bytes);

    // The options come from the first bytes, so that every delimiter, format
    // and mapping gets its turn.
    CsvImportParameters p;
    if (size >= 4) {
        p.delimiter = data[0] % 4;
        p.dateFormat = data[1] % 13;
        p.firstLine = data[2] % 5;
        for (int i = 0; i < kCsvFieldCount; ++i)
            p.columns[i] = int((data[3] >> (i % 8)) & 1) ? (i + data[0]) % 6 : -1;
        if (data[3] & 0x80)
            p.columns[CsvCredit] = p.columns[CsvDebit];
    }
    const CsvGrid grid = splitDelimitedText(text.text, csvDelimiter(p.delimiter));
    int line = 0;
    for (CsvGrid::Reader rows(grid, 0); rows.next();) {
        fuzzCheck(rows.cells().size() <= grid.columns && grid.columns <= kCsvMaxColumns);
        fuzzCheck(rows.line() > line && rows.line() == grid.lineNumber(rows.index()));
        fuzzCheck(rows.cells() == grid.row(rows.index()));
        line = rows.line();
    }
    const StatementReadResult r = readCsvRows(grid, p);
    if (!r.ok || !r.rows.isEmpty())
        fuzzCheckResult(r);

    // The same bytes as an ".imp" file: every value within its range.
    const CsvImportParameters q = parseImportParameters(bytes);
    fuzzCheck(q.delimiter >= 0 && q.delimiter <= 3 && q.firstLine >= 1 && q.firstLine <= kCsvMaxFirstLine);
    fuzzCheck(parseImportParameters(importParametersText(q)) == q);
    return 0;
}
