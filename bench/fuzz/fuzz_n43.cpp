// libFuzzer target for the AEB 43 reader. Built and run by bench/fuzz_import.sh.

#include "importing/Aeb43Reader.h"
#include "importing/TextDecoding.h"
#include "fuzz_common.h"

#include <QByteArray>

// Decodes the input, splits it into 80-character records paired with their line numbers, then
// reads up to 20 of the accounts listed from them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const DecodedText text = decodeStatementText(bytes);
    const Aeb43Lines lines = splitAeb43Text(text.text);
    fuzzCheck(lines.records.size() == lines.lineNumbers.size());
    for (const QString &r : lines.records)
        fuzzCheck(r.size() == 80);
    Aeb43Options options;
    // The first byte gives 0 to 9, so 67 gives 7; an empty input has no byte to read and takes 1.
    options.payeeConcept = size > 0 ? data[0] % 10 : 1;
    options.conceptTable = {QStringLiteral("12=Tarjetas"), QStringLiteral("=x"), QStringLiteral("02")};
    const QList<Aeb43Account> accounts = listAeb43Accounts(lines);
    int n = 0;
    for (const Aeb43Account &a : accounts) {
        if (++n > 20)
            break;
        const Aeb43Statement st = readAeb43Account(lines, a, options);
        // A refused statement with no rows has nothing to check; one that still carries rows is
        // checked.
        if (!st.ok || !st.rows.isEmpty())
            fuzzCheckResult(st);
    }
    return 0;
}
