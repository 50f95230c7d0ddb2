/*
 * Turns the text of a QIF statement into import rows, and scans the same text beforehand for hints
 * on how to read it. The scans share forEachLine and carry the same state from line to line: the
 * current section, which changes only at a section header, and whether the record has reached its
 * split lines, which "^" and "!" reset. readQIF gathers the fields in one Record and makes a row
 * of it when the record ends; a failure leaves no rows at all. qifDateValues and qifWantsPayeeOnP
 * build no rows: they give the evidence for the date format and for swapping the type and payee
 * letters.
 */
#include "importing/QifReader.h"

#include "model/AmountParser.h"
#include "model/Dates.h"
#include "importing/StatementDates.h"

#include <QMap>
#include <QSet>

#include <utility>

namespace {

// Bank records become rows, List and Account records are dropped silently, Other records are
// dropped but counted for a warning.
enum class Section { Bank, List, Account, Other };

// Calls f(line, lineNumber) for every line; CR LF, LF and CR all end a line.
template <class F>
bool forEachLine(const QString &text, F f)
{
    const QStringView all(text);
    qsizetype start = 0;
    int number = 0;
    const qsizetype n = all.size();
    // With "<=" a text ending in a line break still gives a last empty line, and an empty text
    // gives one: "D1" plus LF calls f twice, with the numbers 1 and 2.
    while (start <= n) {
        qsizetype end = start;
        while (end < n && all[end] != u'\n' && all[end] != u'\r')
            ++end;
        ++number;
        if (!f(all.mid(start, end - start), number))
            return false;
        if (end >= n)
            break;
        // CR LF is skipped as one break; taken as two it would add an empty line and shift every
        // later line number.
        start = end + ((all[end] == u'\r' && end + 1 < n && all[end + 1] == u'\n') ? 2 : 1);
    }
    return true;
}

// Sets name only for "Type:" headers, keeping the file's own capitals after the prefix because the
// name is shown in a warning. An account header leaves the earlier name, which does no harm as its
// records are not counted.
Section sectionOfHeader(QStringView header, QString &name)
{
    // header is the line after "!", e.g. "Type:Bank", "type:oth a", "Account".
    const QString lower = header.trimmed().toString().toLower();
    if (lower.startsWith(QLatin1String("type:"))) {
        QString kind = lower.mid(5).trimmed();
        name = QStringLiteral("!Type:") + header.trimmed().mid(5).trimmed().toString();
        // Inner blanks go, so "Oth A" and "OthA" both compare as "otha".
        kind.remove(QLatin1Char(' '));
        if (kind == QLatin1String("bank") || kind == QLatin1String("cash") || kind == QLatin1String("ccard")
            || kind == QLatin1String("otha") || kind == QLatin1String("othl"))
            return Section::Bank;
        if (kind == QLatin1String("cat") || kind == QLatin1String("class") || kind == QLatin1String("memorized")
            || kind == QLatin1String("security") || kind == QLatin1String("prices")
            || kind == QLatin1String("budget") || kind == QLatin1String("invitem")
            || kind == QLatin1String("template") || kind == QLatin1String("tag"))
            return Section::List;
        return Section::Other;
    }
    if (lower.startsWith(QLatin1String("account")))
        return Section::Account;
    return Section::Bank; // not a section header ("!Option:AutoSwitch"...): the caller keeps its section
}

// Must accept exactly the prefixes sectionOfHeader tells apart. For any other line that function
// answers Bank, so without this test first an option line inside a list would turn the list into
// bank records.
bool isSectionHeader(QStringView header)
{
    const QString lower = header.trimmed().toString().toLower();
    return lower.startsWith(QLatin1String("type:")) || lower.startsWith(QLatin1String("account"));
}

// The record being read. date holds text already rewritten by Dates::format, so a filled one means
// a valid date was read; any tells a record that has content but no date from an empty one, such
// as two "^" in a row.
struct Record
{
    QString date;
    QString type, payee, category, note, debit, credit;
    bool any = false;       // some field was read
    bool inSplit = false;

    void clear() { *this = Record(); }
};

} // namespace

int QifTagLetters::indexOf(QChar letter)
{
    // Bounded by kQifLetterCount rather than the array size, which also counts the terminating
    // null of the literal.
    for (int i = 0; i < kQifLetterCount; ++i)
        if (kQifLetters[i] == letter.unicode())
            return i;
    return -1;
}

StatementReadResult readQIF(const QString &text, const QifOptions &options, const ReadProgress &progress)
{
    StatementReadResult result;
    ProgressStep step(progress, text.size());
    bool tooMany = false;
    const QChar dateLetter = QifTagLetters::letter(options.tags.date);
    const QChar typeLetter = QifTagLetters::letter(options.tags.type);
    const QChar payeeLetter = QifTagLetters::letter(options.tags.payee);
    const QChar amountLetter = QifTagLetters::letter(options.tags.amount);
    const QChar categoryLetter = QifTagLetters::letter(options.tags.category);
    const QChar memoLetter = QifTagLetters::letter(options.tags.memo);

    Section section = Section::Bank;
    QString sectionName;
    Record rec;
    int undated = 0;
    int firstUndatedLine = 0;
    QMap<QString, int> skipped;    // section name -> records left out

    // Closes the record under the section it was read in, so it has to run before section changes.
    // An empty record adds nothing, which lets "^", "!" and the end of the text all call it
    // without checking first.
    const auto endRecord = [&](int line) {
        if (section == Section::Bank) {
            if (!rec.date.isEmpty()) {
                // The record that would pass the limit raises tooMany instead of being added. This
                // lambda can't stop the scan itself: the next line does, or the test after the
                // last endRecord when no line follows.
                if (result.rows.size() >= kMaxStatementRows) {
                    if (!tooMany)
                        result.error = tooManyRowsMessage(line);
                    result.tooManyRows = true;
                    tooMany = true;
                    rec.clear();
                    return;
                }
                ImportRow row;
                row.Date = rec.date;
                row.Type = rec.type;
                row.Payee = rec.payee;
                row.Category = rec.category;
                row.Notes = rec.note;
                row.Debit = rec.debit;
                row.Credit = rec.credit;
                // The line that ended the record ("^", the next header or the last line of the
                // text), not the line of its date.
                row.SourceLine = line;
                result.rows.append(std::move(row));
            } else if (rec.any) {
                // Only fields with a chosen letter set rec.any, so a bank record holding nothing
                // but a "C" line, a letter that is not offered, is passed over without being
                // counted here.
                if (!undated)
                    firstUndatedLine = line;
                ++undated;
            }
        } else if (section == Section::Other && rec.any) {
            ++skipped[sectionName];
        }
        rec.clear();
    };

    int lastLine = 0;
    QString lastDateValue, lastDate;
    const bool complete = forEachLine(text, [&](QStringView raw, int line) {
        lastLine = line;
        if (tooMany)
            return false;
        // raw is a view into text, so the difference of the two pointers is the number of
        // characters already read.
        if (raw.data())
            step.at(raw.data() - text.constData());
        const QStringView l = raw.trimmed();
        if (l.isEmpty())
            return true;
        const QChar tag = l[0];
        if (tag == u'!') {
            // Before the section changes: an unfinished record belongs to the section above the
            // header.
            endRecord(line);
            const QStringView header = l.mid(1);
            if (isSectionHeader(header))
                section = sectionOfHeader(header, sectionName);
            return true;
        }
        if (tag == u'^') {
            endRecord(line);
            return true;
        }
        // Outside the bank sections the letters mean other things, so a line only shows that the
        // record has content; that is enough to count it.
        if (section != Section::Bank) {
            rec.any = true;
            return true;
        }
        // Split lines: "S" category, "E" memo, "$" amount, "%" share. They
        // are left out; the record's own lines may still follow them.
        if (tag == u'S') {
            // Stays set until the record ends, so each later "E", "$" or "%" line is skipped even
            // when a line of the record itself comes between.
            rec.inSplit = true;
            return true;
        }
        if (rec.inSplit && (tag == u'E' || tag == u'$' || tag == u'%'))
            return true;
        const QStringView value = l.mid(1).trimmed();
        // A date among the split lines belongs to the split: the record keeps its own.
        if (tag == dateLetter && !(rec.inSplit && !rec.date.isEmpty())) {
            // Records of a day follow each other: the same date line shares its reading.
            if (value != lastDateValue || lastDate.isEmpty()) {
                // An empty date line gets here too, even as the first one of the file, because
                // lastDate is still empty then. It holds no digits, so it cancels the reading like
                // any other bad date.
                const auto d = readImportDate(options.dateFormat, value);
                if (!d) {
                    result.error = QStringLiteral("Fecha < %1 > no válida.\n\nImportación cancelada")
                                       .arg(quoteForMessage(value));
                    return false;
                }
                lastDateValue = value.toString();
                lastDate = Dates::format(*d);
            }
            rec.date = lastDate;
            rec.any = true;
        }
        // These tests are separate, not an else chain: when two options use the same letter, one
        // line fills both fields.
        if (tag == typeLetter) {
            rec.type = cleanFieldText(value);
            rec.any = true;
        }
        if (tag == payeeLetter) {
            rec.payee = cleanFieldText(value);
            rec.any = true;
        }
        if (tag == amountLetter) {
            // Both sides are cleared because a later amount line replaces the earlier one;
            // otherwise a debit could remain beside a new credit.
            rec.debit.clear();
            rec.credit.clear();
            if (!value.isEmpty()) {
                // An amount that can't be read stops the reading, as a bad
                // date does: a row without it would import as nothing.
                const auto amount = parseImportAmount(value, AmountNotation::Auto);
                if (!amount) {
                    result.error = invalidAmountMessage(value, line);
                    return false;
                }
                const DebitCreditTexts dc = splitDebitCredit(*amount);
                rec.debit = dc.debit;
                rec.credit = dc.credit;
            }
            rec.any = true;
        }
        if (tag == categoryLetter) {
            rec.category = cleanFieldText(value);
            rec.any = true;
        }
        if (tag == memoLetter) {
            rec.note = cleanFieldText(value);
            rec.any = true;
        }
        return true;
    });

    // A bad date, a bad amount or the row limit stopped the scan, and each has already set the
    // error. The rows read before it are dropped, so a statement is never imported in part.
    if (!complete) {
        result.rows.clear();
        return result;
    }
    endRecord(lastLine); // a last record without its "^"
    // Reached when the limit was hit on the very last line, or by a last record without its "^".
    if (tooMany) {
        result.rows.clear();
        return result;
    }
    step.finish();

    if (undated)
        result.warnings.append(QStringLiteral("%1 registro(s) sin fecha omitido(s) (el primero termina en la línea %2).")
                                   .arg(undated)
                                   .arg(firstUndatedLine));
    // The map is sorted, so the warnings come in the order of the section names, not of the file.
    for (auto it = skipped.cbegin(); it != skipped.cend(); ++it)
        result.warnings.append(QStringLiteral("%1 registro(s) de la sección «%2» omitido(s): solo se importan las operaciones bancarias.")
                                   .arg(it.value())
                                   .arg(quoteForMessage(it.key())));

    // The warnings move into the error because they explain why nothing was left: a file with only
    // "!Type:Invst" records says how many were omitted.
    if (result.rows.isEmpty()) {
        result.error = QStringLiteral("Este archivo no contiene ninguna operación bancaria para importar.");
        if (!result.warnings.isEmpty())
            result.error += QStringLiteral("\n\n") + result.warnings.join(QLatin1Char('\n'));
        result.warnings.clear();
        return result;
    }
    result.ok = true;
    return result;
}

// Follows the sections as readQIF does, so dates in lists or investment records don't influence
// the guess. Values come back as written, empty ones included, and the scan stops once maxCount
// are found.
QStringList qifDateValues(const QString &text, const QifTagLetters &tags, int maxCount)
{
    QStringList values;
    const QChar dateLetter = QifTagLetters::letter(tags.date);
    Section section = Section::Bank;
    QString name;
    bool inSplit = false;
    forEachLine(text, [&](QStringView raw, int) {
        const QStringView l = raw.trimmed();
        if (l.isEmpty())
            return true;
        if (l[0] == u'!') {
            if (isSectionHeader(l.mid(1)))
                section = sectionOfHeader(l.mid(1), name);
            inSplit = false;
            return true;
        }
        if (l[0] == u'^') {
            inSplit = false;
            return true;
        }
        if (l[0] == u'S')
            inSplit = true;
        else if (section == Section::Bank && !inSplit && l[0] == dateLetter)
            values.append(l.mid(1).trimmed().toString());
        // (a date among the split lines is the split's: not the record's)
        return values.size() < maxCount;
    });
    return values;
}

// Works on its own copy, and a second call undoes the first. The default letters become type on
// "N" and payee on "P".
QifTagLetters withTypeAndPayeeSwapped(QifTagLetters tags)
{
    std::swap(tags.type, tags.payee);
    return tags;
}

bool isQifBankCode(QStringView value)
{
    const QStringView v = value.trimmed();
    if (v.isEmpty())
        return false;
    // A cheque number: digits, possibly with "#", "-", "/" or blanks.
    bool digit = false;
    // Cleared by any character that can't be part of a cheque number: "12-34" passes, "12A" does
    // not.
    bool onlyNumber = true;
    for (QChar c : v) {
        if (c.isDigit())
            digit = true;
        else if (c != u'#' && c != u'-' && c != u'/' && c != u' ' && c != u'.')
            onlyNumber = false;
    }
    // The digit is required, so a lone "#" or "-" is not taken for a number.
    if (digit && onlyNumber)
        return true;
    static const QSet<QString> codes = {
        QStringLiteral("DEP"),      QStringLiteral("DEPOSIT"),   QStringLiteral("ATM"),
        QStringLiteral("TXFR"),     QStringLiteral("XFER"),      QStringLiteral("TFR"),
        QStringLiteral("TRANSFER"), QStringLiteral("EFT"),       QStringLiteral("POS"),
        QStringLiteral("DEBIT"),    QStringLiteral("CREDIT"),    QStringLiteral("PRINT"),
        QStringLiteral("CHECK"),    QStringLiteral("CHK"),       QStringLiteral("CHQ"),
        QStringLiteral("INT"),      QStringLiteral("DIV"),       QStringLiteral("FEE"),
        QStringLiteral("SRVCHG"),   QStringLiteral("DIRECTDEP"), QStringLiteral("DIRECTDEBIT"),
        QStringLiteral("PAYMENT"),  QStringLiteral("CASH"),      QStringLiteral("OTHER"),
        QStringLiteral("WD"),       QStringLiteral("WITHDRAWAL"), QStringLiteral("REPEATPMT"),
        QStringLiteral("ONLINE"),   QStringLiteral("SEND"),      QStringLiteral("BILLPAY"),
        QStringLiteral("ACH"),      QStringLiteral("WIRE"),      QStringLiteral("DD"),
        QStringLiteral("SO"),       QStringLiteral("BP"),        QStringLiteral("BGC"),
        QStringLiteral("DR"),       QStringLiteral("CR"),        QStringLiteral("DEB"),
        QStringLiteral("FPI"),      QStringLiteral("FPO"),       QStringLiteral("CPT"),
        QStringLiteral("DDR"),      QStringLiteral("EDI"),       QStringLiteral("N/A"),
    };
    // The whole value must match, in any case: "atm" is a code, "ATM 123" is not. New entries must
    // be in capitals.
    return codes.contains(v.toString().toUpper());
}

bool qifWantsPayeeOnP(const QString &text, const QifTagLetters &tags, const QStringList &knownTypes)
{
    // Only the default pair is questioned; other letters for type or payee are left as they are.
    if (QifTagLetters::letter(tags.type) != u'P' || QifTagLetters::letter(tags.payee) != u'N')
        return false;
    // Case-folded here and at each lookup, so capitals don't matter.
    QSet<QString> types;
    for (const QString &t : knownTypes)
        types.insert(t.trimmed().toCaseFolded());
    // A type as our own exports write it: a known name, or a cheque type
    // followed by its number ("Cheque 0001234").
    const auto readsAsType = [&types](QStringView v) {
        if (types.contains(v.toString().toCaseFolded()))
            return true;
        // With "Cheque" known, "Cheque 0001234" is cut at its last blank: the right part is all
        // digits and the left part a known type, so it reads as a type and not as a name.
        const qsizetype blank = v.lastIndexOf(u' ');
        if (blank > 0) {
            bool digits = blank + 1 < v.size();
            for (QChar c : v.mid(blank + 1))
                digits = digits && c.isDigit();
            if (digits && types.contains(v.left(blank).trimmed().toString().toCaseFolded()))
                return true;
        }
        return false;
    };

    Section section = Section::Bank;
    QString name;
    bool inSplit = false;
    int pValues = 0;
    int pNames = 0;
    bool nName = false;
    // The lines of each record, by letter: the register's export writes
    // D, P, N, L, M and T in this order, empty ones included.
    QString recordTags;
    int records = 0;
    bool exportLayout = true;
    forEachLine(text, [&](QStringView raw, int) {
        const QStringView l = raw.trimmed();
        if (l.isEmpty())
            return true;
        const QChar tag = l[0];
        if (tag == u'!') {
            if (isSectionHeader(l.mid(1)))
                section = sectionOfHeader(l.mid(1), name);
            inSplit = false;
            return true;
        }
        if (tag == u'^') {
            if (section == Section::Bank) {
                ++records;
                exportLayout = exportLayout && recordTags == QLatin1String("DPNLMT");
            }
            recordTags.clear();
            inSplit = false;
            return true;
        }
        if (section != Section::Bank)
            return true;
        if (tag == u'S') {
            inSplit = true;
            // The export layout has no split lines, so a single one in a bank section rules it out
            // for the whole file.
            exportLayout = false;
            return true;
        }
        if (inSplit && (tag == u'E' || tag == u'$' || tag == u'%'))
            return true;
        // Noted before the test for an empty value, since empty lines count for the layout though
        // not as evidence. Eight letters are enough: anything longer than the six of the layout
        // already differs from it.
        if (recordTags.size() < 8)
            recordTags += tag;
        const QStringView value = l.mid(1).trimmed();
        if (value.isEmpty())
            return true;
        if (tag == u'P') {
            ++pValues;
            bool letter = false;
            for (QChar c : value)
                letter = letter || c.isLetter();
            // A name must hold a letter, so amounts or references made of digits count as "P"
            // values but not as names.
            if (letter && !isQifBankCode(value) && !readsAsType(value))
                ++pNames;
        } else if (tag == u'N' && !isQifBankCode(value)) {
            // One free text on an "N" line settles the answer, so the rest of the file isn't
            // scanned.
            nName = true;
            return false;
        }
        return true;
    });
    // Names must be more than half of the filled "P" values: 3 of 6 keeps the letters (6 <= 6), 4
    // of 6 goes on (8 > 6).
    if (nName || pValues == 0 || pNames * 2 <= pValues)
        return false;
    // Empty "N" lines and "P" values that are no type known here are weak
    // evidence: the register's export writes them for operations without
    // payee whose types this profile lacks (and its payees may look like bank
    // codes). A file laid out as that export (every record D, P, N, L, M, T
    // in this order, empty lines included) is read with its letters.
    const bool laidOutAsExport = records > 0 && exportLayout && recordTags.isEmpty();
    // A last record without "^" leaves letters in recordTags, and the file then doesn't pass for
    // the export.
    return !laidOutAsExport;
}
