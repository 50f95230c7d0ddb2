// libFuzzer target for the QIF reader, the amount parser and the date formats.
// Built and run by bench/fuzz_import.sh.

#include "model/AmountParser.h"
#include "importing/StatementDates.h"
#include "importing/QifReader.h"
#include "importing/TextDecoding.h"
#include "fuzz_common.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const DecodedText text = decodeStatementText(bytes);

    // The options come from the input too, so that every letter and format gets its turn.
    QifOptions options;
    if (size > 0) {
        options.dateFormat = data[0] % 14 - 1;               // -1 .. 12, -1 reads no date
        if (data[0] & 0x80) {
            options.tags.type = QifTagLetters::indexOf(u'N');
            options.tags.payee = QifTagLetters::indexOf(u'P');
        }
        if (size > 1 && (data[1] & 0x01))
            options.tags.memo = options.tags.date;            // two fields on one letter
    }
    fuzzCheckResult(readQIF(text.text, options));
    guessDateFormat(qifDateValues(text.text, options.tags, 50), options.dateFormat);

    // Every line through the amount parser and the date formats.
    const QStringView all(text.text);
    qsizetype start = 0;
    int lines = 0;
    while (start < all.size() && lines < 200) {
        qsizetype end = all.indexOf(u'\n', start);
        if (end < 0)
            end = all.size();
        const QStringView line = all.sliced(start, end - start);
        for (int n = 0; n <= 3; ++n) {
            if (const auto a = parseImportAmount(line, AmountNotation(n))) {
                const DebitCreditTexts dc = splitDebitCredit(*a);
                fuzzCheck(dc.debit.isEmpty() != dc.credit.isEmpty());
            }
        }
        const QString d = convertDate(lines % 14, line);
        fuzzCheck(d.isEmpty() || Dates::parseDay(d) != 0);
        start = end + 1;
        ++lines;
    }
    // Writing the text back never fails.
    encodeStatementText(text.text, text.encoding, text.byteOrderMark);
    return 0;
}
