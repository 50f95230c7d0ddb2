/*
 * Turns the text of an AEB 43 statement into import rows, in steps that share one Aeb43Lines.
 * splitAeb43Text cuts the text into padded records, listAeb43Accounts finds the headers among
 * them, and readAeb43Account walks from a chosen header to its totals, gathering the texts of a
 * movement until a record other than 23 closes it. setAeb43PayeeConcept goes back to the same
 * records through the line number kept in a row, so it needs the Aeb43Lines the statement was read
 * from. An error empties the rows and returns before `ok` is set; a warning keeps them.
 */
#include "importing/Aeb43Reader.h"

#include "model/AmountParser.h"
#include "model/Dates.h"
#include "importing/StatementDates.h"

#include <QHash>
#include <algorithm>

namespace {

constexpr int kRecordLength = 80;
constexpr int kYyMmDd = 7;   // "aammdd" in the date format list

// Characters of the record from `start` (1-based) for `length`, trimmed.
QStringView fieldView(const QString &record, int start, int length)
{
    // Record columns count from 1 and mid() from 0, hence the -1: start 65 with length 16 covers
    // indexes 64 to 79. The view points into `record`, which must outlive it.
    return QStringView(record).mid(start - 1, length).trimmed();
}

QString field(const QString &record, int start, int length) { return fieldView(record, start, length).toString(); }

// Gives 0 when the first two characters are not a number. The reader has no branch for 0, so such
// a record is passed over like those with unused codes.
int recordCode(const QString &record)
{
    bool ok = false;
    const int code = QStringView(record).left(2).toInt(&ok);
    return ok ? code : 0;
}

QString aeb43Date(QStringView text)
{
    // Length and digits are tested before the date is read, so a field with blanks or separators
    // inside is no date. Callers tell failure by the empty result: it refuses the account in an
    // operation date, while a value date falls back on the operation date.
    if (text.size() != 6)
        return {};
    for (QChar c : text)
        if (!c.isDigit())
            return {};
    const auto date = readImportDate(kYyMmDd, text);
    return date ? Dates::format(*date) : QString();
}

// The dates of the movements, read once per distinct text: movements of a
// day share one date text.
class DateTexts
{
public:
    const QString &operator()(QStringView text)
    {
        // Only the last text is remembered, which is enough while equal dates follow each other.
        // The reference returned changes with the next different text, so a caller must copy the
        // date to keep it.
        if (!m_any || text != m_lastText) {
            m_lastText = text.toString();
            m_lastDate = aeb43Date(text);
            m_any = true;
        }
        return m_lastDate;
    }

private:
    QString m_lastText, m_lastDate;
    bool m_any = false;
};

// 14 digits, the last two of them decimals.
std::optional<Money> aeb43Amount(QStringView text)
{
    // The field must come untrimmed, because a blank anywhere in it has to refuse the amount.
    // "00000000012345" gives 12345 cents, that is 123,45. Fourteen digits stay far below the limit
    // of qint64, so the sum below cannot overflow.
    if (text.size() != 14)
        return std::nullopt;
    qint64 cents = 0;
    for (QChar c : text) {
        // isDigit() also accepts the digits of other scripts, whose distance from '0' is not their
        // value; the second test leaves just 0 to 9.
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
        cents = cents * 10 + (c.unicode() - '0');
    }
    return Money::fromCents(cents);
}

QString lineRef(int line) { return QStringLiteral("Línea %1: ").arg(line); }

// What is wrong with a field, for a message: `what` + " no válido \"12345X\"",
// or `what` + " en blanco" when it holds nothing to show.
QString badField(const QString &what, QStringView text, bool feminine = false)
{
    const QString shown = quoteForMessage(text);
    if (shown.isEmpty())
        return what + QStringLiteral(" en blanco");
    return what + (feminine ? QStringLiteral(" no válida \"") : QStringLiteral(" no válido \"")) + shown
           + QLatin1Char('"');
}

// "N por 1234,56 leídos" for the movements read, or what stands for their sum
// when it went past the largest sum a count can hold.
QString readTotalText(int count, Money sum)
{
    if (sum.isSaturated())
        return QStringLiteral("%1 leídos, cuya suma pasa del límite de los importes").arg(count);
    return QStringLiteral("%1 por %2 leídos").arg(count).arg(sum.toFixed());
}

// The records 23 of one movement number themselves with two digits (the norm
// uses 01 to 05): more than that is no statement. The bound also keeps the
// reference, searched for each text added to it, short.
constexpr int kMaxConceptRecords = 99;

// A text joins the reference unless it is empty or already found in it.
void appendReference(ImportRow &row, const QString &text)
{
    // The search is for a substring, so order matters: "123" followed by "12" leaves "123", while
    // "12" followed by "123" gives "12/123".
    if (text.isEmpty() || row.Notes.contains(text))
        return;
    if (!row.Notes.isEmpty())
        row.Notes += QLatin1Char('/');
    row.Notes += text;
}

// The payee and reference of a movement from its concept texts: the reference
// of its record 22, then the two texts of each record 23.
void assignConcepts(ImportRow &row, const QStringList &texts, int payeeConcept)
{
    // Both fields are cleared first because setAeb43PayeeConcept runs this again on rows that are
    // already filled.
    row.Payee.clear();
    row.Notes.clear();
    // A concept number outside the texts leaves the payee empty and sends every text to the notes.
    // With the texts R, A and B, number 2 makes A the payee and "R/B" the notes.
    const qsizetype payeeAt = payeeConcept >= 1 && payeeConcept <= texts.size() ? payeeConcept - 1 : -1;
    if (payeeAt >= 0)
        row.Payee = texts[payeeAt];
    for (qsizetype i = 0; i < texts.size(); ++i)
        if (i != payeeAt)
            appendReference(row, texts[i]);
}

QString movementReference(const QString &record) { return cleanFieldText(fieldView(record, 65, 16)); }

void appendConceptTexts(QStringList &texts, const QString &record)
{
    // Both halves are added even when blank, so that a concept number means the same place in
    // every movement: 2 and 3 are the first record 23, 4 and 5 the second. appendReference drops
    // the blanks later.
    texts.append(cleanFieldText(fieldView(record, 5, 38)));
    texts.append(cleanFieldText(fieldView(record, 43, 38)));
}

} // namespace

Aeb43Lines splitAeb43Text(const QString &text)
{
    Aeb43Lines out;
    const QStringView all(text);
    const auto addLine = [&out](QStringView l, int number) {
        // A blank line gives no record, but the caller has already counted it, so the numbers in
        // messages still match the text.
        if (l.trimmed().isEmpty())
            return;
        if (l.size() > kRecordLength) {
            // Blanks beyond column 80 are just cut off. Real text there means the columns cannot
            // be relied on, so the whole line is left out with a warning.
            if (!l.mid(kRecordLength).trimmed().isEmpty()) {
                out.warnings.append(lineRef(number)
                                    + QStringLiteral("registro de más de 80 caracteres; no se ha leído."));
                return;
            }
            l = l.left(kRecordLength);
        }
        QString record;
        record.reserve(kRecordLength);
        record.append(l);
        // The padding lets the reader take fixed positions, such as r.at(27), without testing the
        // length of the record.
        record.resize(kRecordLength, QLatin1Char(' '));
        // The two lists grow together: index i of one belongs to index i of the other, and the
        // numbers rise, which setAeb43PayeeConcept needs for its binary search.
        out.records.append(std::move(record));
        out.lineNumbers.append(number);
    };
    // Lines end with LF (a CR before it dropped), or with a lone CR when the
    // text holds no LF at all (old Mac files).
    const bool lf = all.contains(u'\n');
    const char16_t end = lf ? u'\n' : u'\r';
    if (lf || all.contains(u'\r')) {
        qsizetype start = 0;
        int number = 0;
        for (;;) {
            const qsizetype at = all.indexOf(QChar(end), start);
            QStringView l = all.mid(start, (at < 0 ? all.size() : at) - start);
            if (lf && l.endsWith(u'\r'))
                l.chop(1);
            addLine(l, ++number);
            // The piece after the last break is handed over before leaving, so a last line without
            // a break is read; when the text ends in a break that piece is empty and addLine drops
            // it.
            if (at < 0)
                break;
            start = at + 1;
        }
    } else if (all.size() > kRecordLength) {
        // No line break at all: the records follow each other.
        int number = 0;
        // Without line breaks the number is the position of the 80-character piece: characters 160
        // to 239 are "line" 3 in the messages.
        for (qsizetype i = 0; i < all.size(); i += kRecordLength)
            addLine(all.mid(i, kRecordLength), ++number);
    } else {
        addLine(all, 1);
    }
    return out;
}

QList<Aeb43Account> listAeb43Accounts(const Aeb43Lines &lines)
{
    QList<Aeb43Account> accounts;
    for (int i = 0; i < lines.records.size(); ++i) {
        const QString &r = lines.records[i];
        if (recordCode(r) != 11)
            continue;
        Aeb43Account a;
        // readAeb43Account starts at this index, so the account is valid only with the same
        // Aeb43Lines.
        a.record = i;
        a.bank = field(r, 3, 4);
        a.office = field(r, 7, 4);
        a.number = field(r, 11, 10);
        a.firstDate = aeb43Date(field(r, 21, 6));
        a.lastDate = aeb43Date(field(r, 27, 6));
        a.holder = cleanFieldText(field(r, 52, 26));
        accounts.append(a);
    }
    return accounts;
}

QString aeb43ConceptName(const QStringList &conceptTable, const QString &code)
{
    for (const QString &entry : conceptTable) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        // The first entry with the code wins. An entry without "=", or starting with it, is
        // skipped.
        if (eq > 0 && entry.left(eq).trimmed() == code)
            return entry.mid(eq + 1);
    }
    return QStringLiteral("Concepto no encontrado (") + code + QLatin1Char(')');
}

Aeb43Statement readAeb43Account(const Aeb43Lines &lines, const Aeb43Account &account, const Aeb43Options &options,
                                const ReadProgress &progress)
{
    Aeb43Statement st;
    ProgressStep step(progress, lines.records.size());
    st.account = account;
    QStringList pending;
    // Points into st.rows and is set again after each append, since an append may move the rows.
    // It stays null until the first movement.
    ImportRow *current = nullptr;
    Money debits, credits;
    int nDebits = 0, nCredits = 0;

    // Closes the open movement: its payee and notes can be made only once its last record 23 is
    // known. With nothing pending it does nothing, so calling it before every other record is
    // harmless.
    const auto complete = [&] {
        if (current && !pending.isEmpty())
            assignConcepts(*current, pending, options.payeeConcept);
        pending.clear();
    };

    // Two caches, because each holds a single text: with one, operation and value dates that
    // differ would push each other out at every movement.
    DateTexts dates, valueDates;
    // Concept names by code (its length and two characters as a number).
    QHash<quint64, QString> conceptNames;
    for (int i = account.record; i < lines.records.size(); ++i) {
        step.at(i);
        const QString &r = lines.records[i];
        const int line = lines.lineNumbers.value(i);
        const int code = recordCode(r);
        // Runs before the code is looked at, so a new movement, the totals or a new header all
        // find the previous movement finished.
        if (code != 23)
            complete();
        if (code == 11) {
            if (i != account.record)
                break;   // the next account: this one lacked its record 33
            continue;
        }
        if (code == 22) {
            const QStringView dateText = fieldView(r, 11, 6);
            const QString date = dates(dateText);
            if (date.isEmpty()) {
                // One unreadable movement gives up the whole account: the rows already read are
                // dropped so that no part of it can be imported.
                st.error = lineRef(line) + QStringLiteral("fecha de operación no válida \"%1\".\nImportación abandonada")
                                               .arg(quoteForMessage(dateText));
                st.rows.clear();
                return st;
            }
            // Index 28 is column 29. The field is not trimmed, as aeb43Amount expects its 14
            // characters.
            const QStringView amountText = QStringView(r).mid(28, 14);
            const auto amount = aeb43Amount(amountText);
            if (!amount) {
                st.error = lineRef(line) + badField(QStringLiteral("importe"), amountText)
                           + QStringLiteral(".\nImportación abandonada");
                st.rows.clear();
                return st;
            }
            // "1" debit, "2" credit; any other key would put the amount on a side the bank did not say.
            const QChar key = r.at(27);
            if (key != u'1' && key != u'2') {
                st.error = lineRef(line) + badField(QStringLiteral("clave de debe/haber"), QStringView(&key, 1), true)
                           + QStringLiteral(" (se espera 1 o 2).\nImportación abandonada");
                st.rows.clear();
                return st;
            }
            // Tested before the append, so the list does not grow past kMaxStatementRows.
            if (st.rows.size() >= kMaxStatementRows) {
                st.error = tooManyRowsMessage(line);
                st.tooManyRows = true;
                st.rows.clear();
                return st;
            }
            ImportRow row;
            row.Date = date;
            const QString valueDate = valueDates(fieldView(r, 17, 6));
            // A blank or unreadable value date is no error: the movement takes its operation date.
            row.DateValue = valueDate.isEmpty() ? date : valueDate;
            const QStringView code = fieldView(r, 23, 2);
            // Packs the trimmed code into one number, so a lookup builds no string: the length
            // goes above bit 32, the first character in bits 16 to 31 and the second below. The
            // length keeps a one-character code apart from a two-character one.
            const quint64 codeKey = quint64(code.size()) << 32 | (code.size() > 0 ? quint64(code[0].unicode()) << 16 : 0)
                                    | (code.size() > 1 ? quint64(code[1].unicode()) : 0);
            auto name = conceptNames.constFind(codeKey);
            if (name == conceptNames.cend())
                name = conceptNames.insert(codeKey, aeb43ConceptName(options.conceptTable, code.toString()));
            row.Type = *name;
            const bool debit = key == u'1';
            // A debit goes in as a negative amount to land on the debit side, while the sums below
            // add the positive one, as the totals of record 33 carry no sign.
            const DebitCreditTexts dc = splitDebitCredit(ImportAmount{debit ? -*amount : *amount, debit});
            row.Debit = dc.debit;
            row.Credit = dc.credit;
            row.SourceLine = line;
            if (debit) {
                debits += *amount;
                ++nDebits;
            } else {
                credits += *amount;
                ++nCredits;
            }
            st.rows.append(std::move(row));
            current = &st.rows.last();
            // The reference is kept apart from payee and notes, whatever concept is chosen, and is
            // also the first pending text, which makes it concept 1.
            current->Reference = movementReference(r);
            pending.append(current->Reference);
            continue;
        }
        if (code == 23) {
            // A record 23 before any movement has nothing to describe.
            if (!current)
                continue;
            // The list holds the reference and two texts per record 23: after 99 of them it has 1
            // + 198 = 199 texts, so the hundredth is refused.
            if (pending.size() >= 1 + 2 * kMaxConceptRecords) {
                st.error = lineRef(line)
                           + QStringLiteral("más de %1 registros de concepto (23) en un mismo movimiento.\n"
                                            "Importación abandonada")
                                 .arg(kMaxConceptRecords);
                st.rows.clear();
                return st;
            }
            appendConceptTexts(pending, r);
            continue;
        }
        if (code == 33) {
            st.totalsRead = true;
            st.totalsLine = line;
            // Offsets here count from 0. In order they hold the debit count (20) and total (25),
            // the credit count (39) and total (44), then the sign (58) and amount (59) of the
            // balance. What cannot be read is stored as zero.
            const auto dTotal = aeb43Amount(r.mid(25, 14));
            const auto cTotal = aeb43Amount(r.mid(44, 14));
            const auto balance = aeb43Amount(r.mid(59, 14));
            bool okD = false, okC = false;
            st.debitCount = r.mid(20, 5).toInt(&okD);
            st.creditCount = r.mid(39, 5).toInt(&okC);
            st.debitTotal = dTotal.value_or(Money());
            st.creditTotal = cTotal.value_or(Money());
            st.finalBalance = balance.value_or(Money());
            // The balance amount has no sign of its own; a "1" before it marks a debit balance,
            // kept as negative.
            if (r.mid(58, 1) == QLatin1String("1"))
                st.finalBalance = -st.finalBalance;
            // Unreadable totals are reported as such and not compared, since their zeros would
            // look like a disagreement.
            if (!dTotal || !cTotal || !okD || !okC) {
                st.warnings.append(lineRef(line) + QStringLiteral("los totales del registro final no pueden leerse."));
            } else if (st.debitCount != nDebits || st.creditCount != nCredits || st.debitTotal != debits
                       || st.creditTotal != credits) {
                st.warnings.append(
                    lineRef(line)
                    + QStringLiteral("los totales del registro final no coinciden con los movimientos leídos "
                                     "(debe: %1 por %2 en el archivo, %3; haber: %4 por %5 en el archivo, %6).")
                          .arg(QString::number(st.debitCount), st.debitTotal.toFixed(), readTotalText(nDebits, debits),
                               QString::number(st.creditCount), st.creditTotal.toFixed(),
                               readTotalText(nCredits, credits)));
            }
            break;
        }
        // Records 24 (currency equivalence), 88 (end of file) and others: not used.
    }
    // Needed when the records end on a 23 with no totals after it; in the other cases the movement
    // is already closed.
    complete();
    if (!st.totalsRead)
        st.warnings.append(QStringLiteral("Falta el registro final (33) de la cuenta %1; no se han podido comprobar los "
                                          "totales.")
                               .arg(account.number));
    step.finish();
    st.ok = true;
    return st;
}

void setAeb43PayeeConcept(Aeb43Statement &statement, const Aeb43Lines &lines, int payeeConcept)
{
    const QList<int> &numbers = lines.lineNumbers;
    QStringList texts;
    for (ImportRow &row : statement.rows) {
        // The row's record 22, found by its line (the lines only grow).
        const auto at = std::lower_bound(numbers.cbegin(), numbers.cend(), row.SourceLine);
        if (at == numbers.cend() || *at != row.SourceLine)
            continue;
        qsizetype i = at - numbers.cbegin();
        if (i >= lines.records.size() || recordCode(lines.records[i]) != 22)
            continue;
        texts.clear();
        // The texts are gathered in the order used by readAeb43Account, so a concept number picks
        // the same text in both.
        texts.append(movementReference(lines.records[i]));
        for (++i; i < lines.records.size() && recordCode(lines.records[i]) == 23; ++i)
            appendConceptTexts(texts, lines.records[i]);
        assignConcepts(row, texts, payeeConcept);
    }
}
