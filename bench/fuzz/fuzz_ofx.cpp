// libFuzzer target for the OFX reader (1.x SGML and 2.x XML) and the OFX
// encoding rules. Built and run by bench/fuzz_import.sh.

#include "importing/StatementDates.h"
#include "importing/OfxReader.h"
#include "importing/TextDecoding.h"
#include "fuzz_common.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const DecodedText text = decodeOfxText(bytes);
    OfxOptions options;
    fuzzCheckResult(readOFX(text.text, options));
    if (size > 0 && data[size - 1] % 4 == 0) {
        // Another date format and a short type map.
        options.dateFormat = data[0] % 13;
        options.typeMap = QStringList{QStringLiteral("Cheque")};
        fuzzCheckResult(readOFX(text.text, options));
    }
    return 0;
}
