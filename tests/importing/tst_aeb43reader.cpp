// AEB 43 statements: records, payee and reference, the debit/credit key,
// totals, several accounts, padding, bad input, the real files (count, sum
// and dates of each account), and the import step: every movement lands,
// and a statement imported twice asks first.

#include "RecordingEditOwner.h"
#include "importing/Aeb43Reader.h"
#include "importing/Aeb43Import.h"
#include "model/Account.h"
#include "model/Dates.h"
#include "TestSupport.h"
#include "importing/TextDecoding.h"

#include <QDir>
#include <QtTest>

namespace {

// Seven records: header 11, two movements of a 22 and its 23, totals 33 and end 88. The figures
// agree with each other, so a change to one record must be carried into the 33: opening 1000,00
// less 45,00 plus 1234,56 gives the final 2189,56, with 1 debit and 1 credit counted. Amounts are
// 14 digits with two decimals implied, so 00000000004500 is 45,00. The second movement ends before
// the reference column, so its reference reads as empty.
const char *const kStatement[] = {
    "112100000101234567890501010501312000000001000009783JUAN ESPANOL GARCIA",
    "22    0001050115050116120011000000000045000000000000000000000000REF0001",
    "2301SUPERMERCADO SOL                      COMPRA TARJETA 1234",
    "22    0001050131050131020012000000001234560000000000000000000000",
    "2301NOMINA ENERO & CIA",
    "3321000001012345678900001000000000045000000100000000123456200000000218956978",
    "88999999999999999999000006",
};

// The statement with every record padded to 80 characters (or left as written).
QString statement(bool padded, const QString &eol = QStringLiteral("\r\n"))
{
    // The join also ends the last record with `eol`, so splitting the result on the same `eol`
    // leaves one empty string at the tail. Tests that edit the list count on it, either to drop it
    // or to join the text back unchanged. With `eol` empty the records run together, which can be
    // read only when `padded` is true, since the 80-character width is then the one thing that
    // separates them.
    QStringList lines;
    for (const char *l : kStatement)
        lines.append(padded ? QString::fromLatin1(l).leftJustified(80) : QString::fromLatin1(l));
    return lines.join(eol) + eol;
}

// Entries are "code=name", the code being the two digits after the value date in record 22: 12 for
// the first movement of kStatement and 02 for the second.
const QStringList kConcepts = {QStringLiteral("12=Tarjetas"), QStringLiteral("02=Ingresos")};

// Runs the reader's three steps in order: split the text into lines, list the accounts, read the
// first account out of those same lines. The payee default of 2 makes the first concept text the
// payee, which leaves the reference in the notes. A text with no account returns a default
// statement, so callers check `ok` before they index `rows`.
Aeb43Statement readFirst(const QString &text, int payee = 2, const QStringList &concepts = kConcepts)
{
    const Aeb43Lines lines = splitAeb43Text(text);
    const QList<Aeb43Account> accounts = listAeb43Accounts(lines);
    if (accounts.isEmpty())
        return {};
    Aeb43Options o;
    o.payeeConcept = payee;
    o.conceptTable = concepts;
    return readAeb43Account(lines, accounts.first(), o);
}

// One movement (debit 12,50 on 15/01/2005, reference `reference`) followed by
// records 23 holding `concepts` two a record, then the totals.
QString movementWithConcepts(const QString &reference, const QStringList &concepts, QChar key = u'1')
{
    // Columns are fixed: the first 27 characters run up to the debit/credit key, the amount takes
    // 14, the 22 zeros reach column 64 and the reference fills the last 16. leftJustified() pads
    // but does not cut, so a reference over 16 characters or a concept over 38 would push what
    // follows out of its column.
    QStringList lines;
    lines.append(QString::fromLatin1(kStatement[0]));
    lines.append(QStringLiteral("22    000105011505011512001") + key + QStringLiteral("00000000001250")
                 + QString(22, QLatin1Char('0')) + reference.leftJustified(16));
    // With an odd number of concepts, value(i + 1) is past the end and gives an empty string,
    // which pads to a blank second half; operator[] would assert there. Three concepts make two
    // records 23, the last half empty.
    for (int i = 0; i < concepts.size(); i += 2)
        lines.append(QStringLiteral("2301") + concepts[i].leftJustified(38) + concepts.value(i + 1).leftJustified(38));
    for (QString &l : lines)
        l = l.leftJustified(80);
    // The text stops after the last record 23, with no record 33, so tests built on it look at
    // `ok` and the rows and leave the warnings alone.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// The real statement whose two equal tolls on 19/11/2011 the old comparison lost.
QString tolls() { return QStringLiteral("NaN-tic_trytond-account_bank_statement_es_csb43_c43.txt"); }

Aeb43Statement readRealLines(const QStringList &lines)
{
    // The lines come from splitting a file on CR LF, so the breaks are put back before reading.
    // Payee 1 and an empty concept table are passed because the tests that use this compare
    // counts, dates and amounts, not the texts.
    return readFirst(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), 1, {});
}

// Credits less debits of the whole account, as "1287,67".
QString accountSum(const Account &account)
{
    // Adds up the operations as they are stored in the account, not the rows read, so comparing it
    // with a file's known sum also shows that the import step kept every amount and side.
    Money sum;
    for (const Operation *op : account.Operations)
        sum = sum + op->Net();
    return sum.toFixed();
}

// The first account of a shared real statement, read as the dialog reads it
// with the payee in concept text `payee` and no concept names.
Aeb43Statement readRealFile(const QString &file, int payee)
{
    // The loader finds the encoding and hands over decoded text, as opposed to the tests that take
    // the raw bytes as Latin-1 because they need to cut the file at known lines. A file that can't
    // be loaded gives a default statement, which the callers catch through `ok` or the row count.
    const LoadedStatement loaded = loadStatementFile(sharedRealDataDir() + "/n43/" + file, StatementFileKind::Text);
    if (!loaded.ok)
        return {};
    const Aeb43Lines lines = splitAeb43Text(loaded.decoded.text);
    const QList<Aeb43Account> accounts = listAeb43Accounts(lines);
    if (accounts.isEmpty())
        return {};
    Aeb43Options o;
    o.payeeConcept = payee;
    return readAeb43Account(lines, accounts.first(), o);
}

QString rowText(const ImportRow &r)
{
    // Empty fields keep their bars, so a value in the wrong column shows up: a credit with no
    // notes ends in "|||1234,56", a debit ends in "45,00|". The reference is not part of the text
    // and is compared on its own where it matters.
    return QStringList{r.Date, r.DateValue, r.Type, r.Payee, r.Notes, r.Debit, r.Credit}.join(QLatin1Char('|'));
}

} // namespace

// Qt Test calls each private slot as a test, and for a slot X with an X_data beside it runs X once
// per row added there. The class has no fields: accounts, scripted answers and flags are locals of
// each test, so a test can be run alone or moved without changing the others. Reader tests come
// first, then those that import into an account and import again.
class TestAeb43Reader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void headerMovementsAndTotals();
    void payeeConceptNumber_data();
    void payeeConceptNumber();
    void referenceSkipsTextsAlreadyThere_data();
    void referenceSkipsTextsAlreadyThere();
    void debitCreditKey_data();
    void debitCreditKey();
    void layouts_data();
    void layouts();
    void totalsMismatchIsReported();
    void totalsPastTheLimit();
    void severalAccounts();
    void badInput_data();
    void badInput();
    void sameStatementTwiceAsks();
    void realFiles_data();
    void realFiles();
    void realFileInTwoParts();
    void realFileAgainAsks();
    void conceptNumberChanged_data();
    void conceptNumberChanged();
    void editedTextsStillMatch_data();
    void editedTextsStillMatch();
    void identicalMovementsLeaveOneNew();
    void referencesTellMovementsApart();
};

void TestAeb43Reader::headerMovementsAndTotals()
{
    // The padded layout is used for the exact check of every header field; the other layouts are
    // compared later by their amounts alone.
    const Aeb43Lines lines = splitAeb43Text(statement(true));
    const QList<Aeb43Account> accounts = listAeb43Accounts(lines);
    QCOMPARE(accounts.size(), 1);
    const Aeb43Account &a = accounts.first();
    QCOMPARE(a.bank, QStringLiteral("2100"));
    QCOMPARE(a.office, QStringLiteral("0001"));
    QCOMPARE(a.number, QStringLiteral("0123456789"));
    QCOMPARE(a.firstDate, QStringLiteral("01/01/2005"));
    QCOMPARE(a.lastDate, QStringLiteral("31/01/2005"));
    QCOMPARE(a.holder, QStringLiteral("JUAN ESPANOL GARCIA"));

    const Aeb43Statement st = readFirst(statement(true));
    QVERIFY2(st.ok, qPrintable(st.error));
    QVERIFY2(st.warnings.isEmpty(), qPrintable(st.warnings.join('\n')));
    QCOMPARE(st.rows.size(), 2);
    // Payee number 2 takes "SUPERMERCADO SOL" out of the texts, and what is left is joined with
    // "/" behind the reference. The two dates differ by a day in this movement, so swapping
    // operation date and value date would fail here; in the second movement they are equal and
    // would hide it.
    QCOMPARE(rowText(st.rows[0]), QStringLiteral("15/01/2005|16/01/2005|Tarjetas|SUPERMERCADO SOL|REF0001/COMPRA TARJETA 1234|45,00|"));
    QCOMPARE(rowText(st.rows[1]), QStringLiteral("31/01/2005|31/01/2005|Ingresos|NOMINA ENERO & CIA|||1234,56"));
    QCOMPARE(st.rows[1].Credit, QStringLiteral("1234,56"));
    QCOMPARE(st.rows[1].Debit, QString());
    QVERIFY(st.totalsRead);
    // The balance is the one in record 33, 00000000218956 with the credit key 2 before it. It
    // equals 1000,00 - 45,00 + 1234,56, so the sample holds together.
    QCOMPARE(st.finalBalance.toFixed(), QStringLiteral("2189,56"));

    // With no names at all, code 12 can't be looked up. The type then carries the code itself, and
    // the movement is still read.
    const Aeb43Statement unknown = readFirst(statement(true), 2, {});
    QCOMPARE(unknown.rows[0].Type, QStringLiteral("Concepto no encontrado (12)"));
}

void TestAeb43Reader::payeeConceptNumber_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("payee");
    QTest::addColumn<QString>("notes");
    // The texts are numbered from 1 with the reference in front: 1 REF0001, 2 SUPERMERCADO SOL, 3
    // COMPRA TARJETA 1234. The one chosen becomes the payee and leaves the notes, so with 1 the
    // notes start at the first concept.
    QTest::newRow("1: the reference") << 1 << "REF0001" << "SUPERMERCADO SOL/COMPRA TARJETA 1234";
    QTest::newRow("2: first concept") << 2 << "SUPERMERCADO SOL" << "REF0001/COMPRA TARJETA 1234";
    // This movement has three texts, so number 5 picks none: the payee stays empty, nothing is
    // taken out and the notes hold all three. A number past the end is no error.
    QTest::newRow("5: beyond the texts") << 5 << "" << "REF0001/SUPERMERCADO SOL/COMPRA TARJETA 1234";
}

void TestAeb43Reader::payeeConceptNumber()
{
    QFETCH(int, number);
    const Aeb43Statement st = readFirst(statement(true), number);
    QVERIFY(st.ok);
    QFETCH(QString, payee);
    QFETCH(QString, notes);
    QCOMPARE(st.rows[0].Payee, payee);
    QCOMPARE(st.rows[0].Notes, notes);
}

// The rule runs one way: a concept is skipped when it is contained in a text already added, and
// kept when it contains one. Payee number 9 is past the five texts that the longest row here can
// have, so in those rows the payee is empty and the notes show the rule alone.
void TestAeb43Reader::referenceSkipsTextsAlreadyThere_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QStringList>("concepts");
    QTest::addColumn<int>("payee");
    QTest::addColumn<QString>("expectedPayee");
    QTest::addColumn<QString>("notes");
    QTest::newRow("a concept inside the reference adds nothing")
        << "COMPRA 1234" << QStringList{"COMPRA", "TIENDA"} << 9 << "" << "COMPRA 1234/TIENDA";
    QTest::newRow("a concept inside one added before adds nothing")
        << "" << QStringList{"TIENDA SOL", "SOL"} << 9 << "" << "TIENDA SOL";
    QTest::newRow("the same concept twice is added once")
        << "R1" << QStringList{"TIENDA", "TIENDA"} << 9 << "" << "R1/TIENDA";
    // The opposite direction of the first row: "COMPRA 1234 X" contains "1234" but is not
    // contained in it, so it brings something new and is added. A test for containment either way
    // round would lose the words around the number.
    QTest::newRow("a concept that holds the reference is added")
        << "1234" << QStringList{"COMPRA 1234 X"} << 9 << "" << "1234/COMPRA 1234 X";
    QTest::newRow("A, B, C, D with payee 2: payee A, the rest after the reference")
        << "REF" << QStringList{"A1", "B2", "C3", "D4"} << 2 << "A1" << "REF/B2/C3/D4";
    // The order of the two steps matters. The texts are ANA (reference), ANA and PAGO, and number
    // 2 takes the second one. If repeats were dropped first, the second ANA would be gone and
    // number 2 would give PAGO. The reference is not the text chosen, so it still heads the notes.
    QTest::newRow("the payee leaves the list before the rule")
        << "ANA" << QStringList{"ANA", "PAGO"} << 2 << "ANA" << "ANA/PAGO";
    // Blank halves of a record 23 must not leave separators behind. Here the reference and three
    // of the four concepts are empty and the notes are "X", not "/X//".
    QTest::newRow("empty texts add nothing") << "" << QStringList{"", "X", "", ""} << 9 << "" << "X";
}

void TestAeb43Reader::referenceSkipsTextsAlreadyThere()
{
    QFETCH(QString, reference);
    QFETCH(QStringList, concepts);
    QFETCH(int, payee);
    QFETCH(QString, expectedPayee);
    QFETCH(QString, notes);
    const Aeb43Statement st = readFirst(movementWithConcepts(reference, concepts), payee);
    QVERIFY2(st.ok, qPrintable(st.error));
    QCOMPARE(st.rows.size(), 1);
    QCOMPARE(st.rows[0].Payee, expectedPayee);
    QCOMPARE(st.rows[0].Notes, notes);
}

void TestAeb43Reader::debitCreditKey_data()
{
    QTest::addColumn<QChar>("key");
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QString>("credit");
    QTest::addColumn<QString>("error");
    QTest::newRow("1: debit") << QChar(u'1') << "12,50" << "" << "";
    QTest::newRow("2: credit") << QChar(u'2') << "" << "12,50" << "";
    QTest::newRow("0 refused") << QChar(u'0') << "" << "" << "Línea 2: clave de debe/haber no válida \"0\"";
    QTest::newRow("X refused") << QChar(u'X') << "" << "" << "Línea 2: clave de debe/haber no válida \"X\"";
    QTest::newRow("3 refused") << QChar(u'3') << "" << "" << "Línea 2: clave de debe/haber no válida \"3\"";
    // A key with nothing to show is said to be blank, not quoted as "".
    QTest::newRow("blank refused") << QChar(u' ') << "" << ""
                                   << "Línea 2: clave de debe/haber en blanco (se espera 1 o 2).\nImportación abandonada";
    // A tab would be as invisible between quotes as a space, so both take the message for a blank
    // key.
    QTest::newRow("tab refused") << QChar(u'\t') << "" << ""
                                 << "Línea 2: clave de debe/haber en blanco (se espera 1 o 2).\nImportación abandonada";
}

void TestAeb43Reader::debitCreditKey()
{
    QFETCH(QChar, key);
    QFETCH(QString, debit);
    QFETCH(QString, credit);
    QFETCH(QString, error);
    const Aeb43Statement st = readFirst(movementWithConcepts(QStringLiteral("R"), {QStringLiteral("TIENDA")}, key));
    if (!error.isEmpty()) {
        QVERIFY(!st.ok);
        // Just the start is compared, so the rows for a wrong key can leave out the rest of the
        // message. The check on the rows below matters as much: a refused statement hands over no
        // movements, so a caller can't import half of it.
        QVERIFY2(st.error.startsWith(error), qPrintable(st.error));
        QVERIFY(st.rows.isEmpty());
        return;
    }
    QVERIFY2(st.ok, qPrintable(st.error));
    QCOMPARE(st.rows.size(), 1);
    QCOMPARE(st.rows[0].Debit, debit);
    QCOMPARE(st.rows[0].Credit, credit);
}

void TestAeb43Reader::layouts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("padded, CR LF") << statement(true);
    // Without padding, records end at their last written character: the second record 22 has 64
    // and no reference column. The reader has to take missing columns as blank and not as a broken
    // record.
    QTest::newRow("trailing blanks stripped, LF") << statement(false, "\n");
    QTest::newRow("lone CR") << statement(false, "\r");
    // Without line breaks the records can be told apart by width alone, so this row has to use the
    // padded form.
    QTest::newRow("no line break") << statement(true, "");
    QTest::newRow("blank lines between") << statement(false, "\n\n");
}

void TestAeb43Reader::layouts()
{
    QFETCH(QString, text);
    const Aeb43Statement st = readFirst(text);
    QVERIFY2(st.ok, qPrintable(st.error));
    QCOMPARE(st.rows.size(), 2);
    QCOMPARE(st.rows[0].Debit, QStringLiteral("45,00"));
    QCOMPARE(st.rows[1].Credit, QStringLiteral("1234,56"));
    // No warnings is the stronger check here: a record lost or cut in the wrong place would upset
    // the totals, and blank lines between records must pass without a word.
    QVERIFY2(st.warnings.isEmpty(), qPrintable(st.warnings.join('\n')));
}

void TestAeb43Reader::totalsMismatchIsReported()
{
    QString text = statement(true);
    // The text searched for spans three fields of record 33: debit total 00000000004500, credit
    // count 00001 and credit total 00000000123456. Together they occur in no other record, so the
    // debit total becomes 46,00 while the movement itself stays at 45,00.
    text.replace(QStringLiteral("000000000045000000100000000123456"), QStringLiteral("000000000046000000100000000123456"));
    const Aeb43Statement st = readFirst(text);
    QVERIFY(st.ok);
    QCOMPARE(st.rows.size(), 2);
    QCOMPARE(st.warnings.size(), 1);
    // Record 33 is the sixth line. A mismatch is a warning and the statement stays usable, with
    // both movements in it.
    QVERIFY2(st.warnings[0].startsWith(QStringLiteral("Línea 6: ")), qPrintable(st.warnings[0]));
    QVERIFY(st.warnings[0].contains(QStringLiteral("no coinciden")));

    // No record 33 at all.
    QStringList lines = statement(true).split("\r\n");
    // Index 5 is record 33, so record 88 now follows the last record 23 directly. The last
    // movement must still be delivered with its payee although no totals record closes it, and the
    // lack of totals is told by one warning and by `totalsRead` staying false.
    lines.removeAt(5);
    const Aeb43Statement open = readFirst(lines.join("\r\n"));
    QVERIFY(open.ok);
    QCOMPARE(open.rows.size(), 2);
    QCOMPARE(open.rows[1].Payee, QStringLiteral("NOMINA ENERO & CIA"));
    QVERIFY(!open.totalsRead);
    QCOMPARE(open.warnings.size(), 1);
}

void TestAeb43Reader::totalsPastTheLimit()
{
    // 92234 debits of the largest amount add up past what a sum can hold:
    // the warning says so instead of giving the capped sum as if it were read.
    const int count = 92234;
    // 14 nines are 999999999999,99, the most the amount field can hold. Counted in cents, 92233 of
    // them make 9223299999999907767, still under the signed 64-bit limit of 9223372036854775807;
    // one more passes it. A smaller count would not reach the case tested here.
    QStringList lines;
    lines.append(QString::fromLatin1(kStatement[0]).leftJustified(80));
    // The amount is spliced in after the 28 characters that end in the debit key 1, and 22 zeros
    // bring the reference to column 64. No record 23 follows, so each record 22 makes a row by
    // itself.
    const QString movement = QStringLiteral("22    0001050115050116120011") + QStringLiteral("99999999999999")
                             + QString(22, QLatin1Char('0')) + QStringLiteral("REF");
    for (int i = 0; i < count; ++i)
        lines.append(movement.leftJustified(80));
    // The counts agree, 92234 debits and no credits, so the sum is what differs. Its line number
    // is 1 header + 92234 movements + 1 = 92236.
    lines.append(QStringLiteral("3321000001012345678992234999999999999990000000000000000000200000000000000978"));
    const Aeb43Statement st = readFirst(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // Passing the limit is not an error either: all the movements are read and just the comparison
    // of the totals is affected.
    QVERIFY2(st.ok, qPrintable(st.error));
    QCOMPARE(st.rows.size(), count);
    QCOMPARE(st.warnings, QStringList{QStringLiteral(
                              "Línea 92236: los totales del registro final no coinciden con los movimientos leídos "
                              "(debe: 92234 por 999999999999,99 en el archivo, 92234 leídos, cuya suma pasa del límite "
                              "de los importes; haber: 0 por 0,00 en el archivo, 0 por 0,00 leídos).")});

    // Sums that stay inside the limit are given as read.
    QString text = statement(true);
    text.replace(QStringLiteral("000000000045000000100000000123456"), QStringLiteral("000000000046000000100000000123456"));
    QCOMPARE(readFirst(text).warnings,
             QStringList{QStringLiteral("Línea 6: los totales del registro final no coinciden con los movimientos leídos "
                                        "(debe: 1 por 46,00 en el archivo, 1 por 45,00 leídos; haber: 1 por 1234,56 en el "
                                        "archivo, 1 por 1234,56 leídos).")});
}

void TestAeb43Reader::severalAccounts()
{
    // The second account lacks its record 33 and is followed by a third:
    // each account reads its own block only.
    QStringList block = statement(true).split("\r\n");
    // After the two removals the block has six records, indexes 0 to 5: header, 22, 23, 22, 23 and
    // 33. The removals below count from there.
    block.removeLast();            // the empty tail
    block.removeLast();            // record 88
    QStringList second = block;
    // The holder starts at column 51 of the header and the replacement is exactly 19 characters
    // long, so the record stays 80 wide. The three accounts share bank, office and number; the
    // holder is what tells them apart in the checks.
    second[0] = second[0].replace(51, 19, QStringLiteral("ANA                ").left(19));
    second.removeAt(5);            // its record 33
    QStringList third = block;
    third[0] = third[0].replace(51, 19, QStringLiteral("LUIS               ").left(19));
    third.removeAt(1);
    // The first removal took the record 22 and moved its 23 down to index 1, so the same index is
    // removed again. What stays is header, 22, 23 and 33, with the totals at index 3.
    third.removeAt(1);             // only the second movement
    // With the debit gone, the totals have to say 0 debits for 0,00 and 1 credit for 1234,56. Left
    // as they were, the check for no warnings at the end would fail.
    third[3] = QStringLiteral("3321000001012345678900000000000000000000000100000000123456200000000218956978").leftJustified(80);
    const QString text = (block + second + third).join("\r\n");
    const Aeb43Lines lines = splitAeb43Text(text);
    const QList<Aeb43Account> accounts = listAeb43Accounts(lines);
    QCOMPARE(accounts.size(), 3);
    QCOMPARE(accounts[1].holder, QStringLiteral("ANA"));
    Aeb43Options o;
    o.payeeConcept = 2;
    QCOMPARE(readAeb43Account(lines, accounts[0], o).rows.size(), 2);
    // Without a record 33 of its own, this account must end at the next header. Reading on would
    // add the third account's movement, giving 3 rows, and would take that account's totals as its
    // own.
    const Aeb43Statement ana = readAeb43Account(lines, accounts[1], o);
    QCOMPARE(ana.rows.size(), 2);
    QVERIFY(!ana.totalsRead);
    const Aeb43Statement luis = readAeb43Account(lines, accounts[2], o);
    QCOMPARE(luis.rows.size(), 1);
    QVERIFY2(luis.warnings.isEmpty(), qPrintable(luis.warnings.join('\n')));
}

void TestAeb43Reader::badInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");     // start of the error, empty: read with a warning
    // Number of movements expected. -1 stands for a text in which no account is found at all; 0
    // goes with an error, as a refused statement has no rows.
    QTest::addColumn<int>("rows");
    QString badDate = statement(true);
    // The pair of dates occurs in the first movement alone. 051315 is month 13, so the field has
    // six good digits and fails as a date.
    badDate.replace(QStringLiteral("050115050116"), QStringLiteral("051315050116"));
    QTest::newRow("impossible date") << badDate << "Línea 2: fecha de operación no válida \"051315\"" << 0;
    QString badAmount = statement(true);
    badAmount.replace(QStringLiteral("00000000123456"), QStringLiteral("0000000012345X"));
    QTest::newRow("letter in the amount") << badAmount
                                          << "Línea 4: importe no válido \"0000000012345X\".\nImportación abandonada" << 0;
    QString blankAmount = statement(true);
    blankAmount.replace(QStringLiteral("00000000123456"), QString(14, QLatin1Char(' ')));
    QTest::newRow("blank amount") << blankAmount << "Línea 4: importe en blanco.\nImportación abandonada" << 0;
    QString signedAmount = statement(true);
    signedAmount.replace(QStringLiteral("00000000123456"), QStringLiteral("-0000000123456"));
    QTest::newRow("sign in the amount") << signedAmount
                                        << "Línea 4: importe no válido \"-0000000123456\".\nImportación abandonada" << 0;
    QString badValueDate = statement(true);
    // The operation date can't be missing, but a value date can: 000000 is no date and the
    // movement is still read, with the operation date in its place.
    badValueDate.replace(QStringLiteral("050115050116"), QStringLiteral("050115000000"));
    QTest::newRow("value date 000000: the operation date") << badValueDate << "" << 2;
    // 80 * 2 + 4 covers the header and the first record 22 with their two CR LF; the 30 characters
    // more are the start of its record 23, without a line end. The movement is kept with the text
    // that is there.
    QTest::newRow("truncated after the first movement") << statement(true).left(80 * 2 + 4 + 30) << "" << 1;
    QString longLine = statement(true);
    // The line is put before the header, so the reader has to get past 200000 characters that are
    // no record and still find the account behind them.
    longLine.insert(0, QString(200000, QLatin1Char('7')) + "\r\n");
    QTest::newRow("very long line") << longLine << "" << 2;
    QTest::newRow("no header") << QStringLiteral("hola\nadios\n") << "" << -1;
    QTest::newRow("binary") << QString::fromLatin1(QByteArray(3000, '\x01')) << "" << -1;
}

void TestAeb43Reader::badInput()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    QFETCH(int, rows);
    const Aeb43Lines lines = splitAeb43Text(text);
    const QList<Aeb43Account> accounts = listAeb43Accounts(lines);
    if (rows < 0) {
        QVERIFY(accounts.isEmpty());
        return;
    }
    QCOMPARE(accounts.size(), 1);
    // Default options are used here, so the cases do not depend on a payee number or a concept
    // table.
    Aeb43Options o;
    const Aeb43Statement st = readAeb43Account(lines, accounts.first(), o);
    if (!error.isEmpty()) {
        QVERIFY(!st.ok);
        QVERIFY2(st.error.startsWith(error), qPrintable(st.error));
        QVERIFY(st.rows.isEmpty());
        return;
    }
    QVERIFY2(st.ok, qPrintable(st.error));
    QCOMPARE(st.rows.size(), rows);
    // Ten characters is the length of dd/mm/yyyy. This is what the row with value date 000000 is
    // for: an empty value date would fail here.
    for (const ImportRow &r : st.rows)
        QCOMPARE(r.DateValue.size(), 10);
}

void TestAeb43Reader::sameStatementTwiceAsks()
{
    // Two equal movements in one statement are both real.
    QStringList lines = statement(true).split("\r\n");
    // Copies of the first movement, its 22 and its 23, go in behind the original. The totals move
    // from index 5 to 7 and are rewritten for 2 debits of 90,00 in all, so the statement reads
    // without warnings.
    lines.insert(3, lines[1]);
    lines.insert(4, lines[2]);
    lines[7] = QStringLiteral("3321000001012345678900002000000000090000000100000000123456200000000218956978").leftJustified(80);
    const Aeb43Statement st = readFirst(lines.join("\r\n"));
    QVERIFY2(st.warnings.isEmpty(), qPrintable(st.warnings.join('\n')));
    QCOMPARE(st.rows.size(), 3);

    ScriptedUi ui;
    Account account;
    auto payee = std::make_unique<Payee>();
    // The payee is stored in lower case and the statement has it in capitals. The import has to
    // find it regardless of case to take over its category and subcategory, which is checked on
    // the first operation below.
    payee->Name = QStringLiteral("supermercado sol");
    payee->Category = QStringLiteral("Alimentación");
    payee->Subcategory = QStringLiteral("Super");
    account.Payees.append(std::move(payee));
    bool modified = false;
    Aeb43ImportResult r = importAeb43Rows(editOf(account, &modified), ui, st.rows);
    QCOMPARE(r.appended, 3);
    QCOMPARE(r.alreadyPresent, 0);
    // The two equal debits raise no question between themselves: rows are compared with what the
    // account held before the import, not with each other.
    QVERIFY(ui.boxes.isEmpty());   // nothing to ask
    QVERIFY(modified);
    QCOMPARE(account.Operations.count(), 3);
    const Operation *op = account.Operations.at(0);
    QCOMPARE(op->Category, QStringLiteral("Alimentación"));
    QCOMPARE(op->Subcategory, QStringLiteral("Super"));
    QCOMPARE(op->DateValue, QStringLiteral("16/01/2005"));
    // The import puts a space where the "&" was, so with the spaces on both sides there are three.
    // The row read from the statement still has the "&".
    QCOMPARE(account.Operations.at(2)->Payee, QStringLiteral("NOMINA ENERO   CIA"));

    // Again: the three match one to one; "No" leaves them out.
    modified = false;
    ui.answers = {mrNo};
    r = importAeb43Rows(editOf(account, &modified), ui, st.rows);
    QCOMPARE(ui.boxes.size(), 1);
    QCOMPARE(ui.lastText(), QStringLiteral("3 movimientos parecen estar ya en la cuenta. ¿Importarlos también?"));
    // Enter leaves them out.
    QCOMPARE(ui.lastDefault(), int(mrNo));
    QCOMPARE(r.alreadyPresent, 3);
    QCOMPARE(r.leftOut, 3);
    QCOMPARE(r.appended, 0);
    QVERIFY(!modified);
    QCOMPARE(account.Operations.count(), 3);

    // One of the two equal movements gone from the account: only one matches
    // it, the other is new.
    account.Operations.removeAt(1);
    ui.answers = {mrNo};
    r = importAeb43Rows(editOf(account, &modified), ui, st.rows);
    QCOMPARE(r.alreadyPresent, 2);
    QCOMPARE(r.appended, 1);
    QCOMPARE(account.Operations.count(), 3);
    QCOMPARE(account.Operations.at(2)->Debit, QStringLiteral("45,00"));

    // A movement whose reference, date, value date, side or amount differs
    // is not the same (the operation carries the reference REF0001).
    // (A movement of another reference alone in the file can't be told from
    // an operation whose notes were edited: the account's operation answers
    // for it. Beside the movement whose reference it carries, it is new.)
    QList<ImportRow> changed = st.rows.mid(0, 1);
    QCOMPARE(changed[0].Reference, QStringLiteral("REF0001"));
    changed.prepend(changed[0]);
    changed[0].Reference = QStringLiteral("REF0002");
    // The changed row comes first in the file and is still the one found to be new. Both debits in
    // the account carry REF0001, and a row with that reference is in the list, so neither
    // operation is given to REF0002. Taking rows in file order without looking at the references
    // would give true for it.
    QCOMPARE(aeb43RowsAlreadyInAccount(account.Operations, changed), (QList<bool>{false, true}));
    // Each case starts from a fresh copy of the first row, so one thing differs at a time and the
    // result can be laid to it.
    changed = st.rows.mid(0, 1);
    changed[0].Date = QStringLiteral("16/01/2005");
    QCOMPARE(aeb43RowsAlreadyInAccount(account.Operations, changed), QList<bool>{false});
    changed = st.rows.mid(0, 1);
    changed[0].DateValue = QStringLiteral("20/01/2005");
    QCOMPARE(aeb43RowsAlreadyInAccount(account.Operations, changed), QList<bool>{false});
    changed = st.rows.mid(0, 1);
    // The same amount on the other side: the text moves to the credit and the debit is emptied, as
    // a row has one of the two.
    changed[0].Credit = changed[0].Debit;
    changed[0].Debit.clear();
    QCOMPARE(aeb43RowsAlreadyInAccount(account.Operations, changed), QList<bool>{false});
    changed = st.rows.mid(0, 1);
    changed[0].Debit = QStringLiteral("45,01");
    QCOMPARE(aeb43RowsAlreadyInAccount(account.Operations, changed), QList<bool>{false});
    // Payee, type and notes play no part: they follow the dialog's concept
    // number and setting.
    changed = st.rows.mid(0, 1);
    changed[0].Payee = QStringLiteral("OTRO");
    changed[0].Type = QStringLiteral("Otro");
    changed[0].Notes = QStringLiteral("REF0001/OTRA");
    QCOMPARE(aeb43RowsAlreadyInAccount(account.Operations, changed), QList<bool>{true});

    // "Cancelar" imports nothing; "Sí" imports them all.
    ui.answers = {mrCancel};
    r = importAeb43Rows(editOf(account, &modified), ui, st.rows);
    QVERIFY(r.cancelled);
    QCOMPARE(r.appended, 0);
    QCOMPARE(account.Operations.count(), 3);
    ui.answers = {mrYes};
    r = importAeb43Rows(editOf(account, &modified), ui, st.rows);
    QCOMPARE(r.appended, 3);
    QCOMPARE(account.Operations.count(), 6);
    // An answer left over would mean that one of the imports above did not ask.
    QVERIFY(ui.answers.isEmpty());
}

void TestAeb43Reader::realFiles_data()
{
    // Read from the files by hand (awk over the records 22): per account the
    // number of movements, credits less debits, and the first and last
    // operation dates.
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("account");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    // Warnings expected in all, those of the splitting step and those of the account added
    // together, so a case does not depend on which of the two steps gives them.
    QTest::addColumn<int>("warnings");
    QTest::newRow("trytond") << tolls() << 0 << 22 << "1287,67" << "11/11/2011" << "20/11/2011" << 0;
    QTest::newRow("OCA, 24 record and a zero amount")
        << "OCA_l10n-spain_test.n43" << 0 << 4 << "101,96" << "12/05/2016" << "26/05/2016" << 0;
    QTest::newRow("OCA multi, first") << "OCA_l10n-spain_testmulti.n43" << 0 << 3 << "101,96" << "12/05/2016"
                                      << "26/05/2016" << 0;
    QTest::newRow("OCA multi, second") << "OCA_l10n-spain_testmulti.n43" << 1 << 3 << "101,96" << "12/05/2016"
                                       << "26/05/2016" << 0;
    // Its record 33 counts 15 debits for the 5 present: said, not refused.
    QTest::newRow("n43 go") << "Xumeiquer_n43_n43_test.go.extracted.n43" << 0 << 5 << "-304,14" << "03/02/2020"
                            << "03/02/2020" << 1;
    // Its record 33 gives 4 debits for the 4 credits present.
    QTest::newRow("sequra 1") << "sequra_norma43_parser_example1.n43" << 0 << 4 << "49,36" << "05/04/2004"
                              << "05/08/2004" << 1;
    // Cut short: no record 33.
    QTest::newRow("sequra 2") << "sequra_norma43_parser_example2.n43" << 0 << 4 << "342,78" << "17/03/2025"
                              << "17/03/2025" << 1;
}

void TestAeb43Reader::realFiles()
{
    const QString dir = sharedRealDataDir();
    if (dir.isEmpty())
        QSKIP("the shared real statements are not here");
    QFETCH(QString, file);
    QFETCH(int, account);
    QFETCH(int, count);
    QFETCH(QString, sum);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, warnings);
    // As the dialog reads it.
    const LoadedStatement loaded = loadStatementFile(dir + "/n43/" + file, StatementFileKind::Text);
    QVERIFY2(loaded.ok, qPrintable(loaded.error));
    const Aeb43Lines lines = splitAeb43Text(loaded.decoded.text);
    const QList<Aeb43Account> accounts = listAeb43Accounts(lines);
    // Checked before the index is used: a file in which fewer accounts are found then fails the
    // test and does not read past the list.
    QVERIFY(account < accounts.size());
    const Aeb43Statement st = readAeb43Account(lines, accounts[account], Aeb43Options());
    QVERIFY2(st.ok, qPrintable(st.error));
    QCOMPARE(st.warnings.size() + lines.warnings.size(), warnings);
    QCOMPARE(st.rows.size(), count);
    Money total;
    QDate firstDate, lastDate;
    for (const ImportRow &r : st.rows) {
        // Exactly one side is filled in. This also covers the movement of zero amount, which must
        // say 0,00 on its side and not leave both empty.
        QVERIFY(r.Debit.isEmpty() != r.Credit.isEmpty());
        total = total + Money::parseOrZero(r.Credit) - Money::parseOrZero(r.Debit);
        const auto d = Dates::parse(r.Date);
        QVERIFY2(d, qPrintable(r.Date));
        // First and last are the earliest and latest dates, found by comparing, so the movements
        // of a file need not be in order of date.
        if (!firstDate.isValid() || *d < firstDate)
            firstDate = *d;
        if (!lastDate.isValid() || *d > lastDate)
            lastDate = *d;
    }
    QCOMPARE(total.toFixed(), sum);
    QCOMPARE(Dates::format(firstDate), first);
    QCOMPARE(Dates::format(lastDate), last);

    // Imported into an empty account, every movement lands.
    ScriptedUi ui;
    Account into;
    bool modified = false;
    // Files with equal movements must not lose any against an empty account, and nothing may be
    // asked. The sum is then taken again from the operations, so the check covers the way from
    // file to account.
    QCOMPARE(importAeb43Rows(editOf(into, &modified), ui, st.rows).appended, count);
    QCOMPARE(accountSum(into), sum);
    QVERIFY(ui.boxes.isEmpty());
}

void TestAeb43Reader::realFileInTwoParts()
{
    // Lines 1-39, then the header and lines 40-47: parts that do not overlap.
    const QString dir = sharedRealDataDir();
    if (dir.isEmpty())
        QSKIP("the shared real statements are not here");
    // The file is cut by line, so its raw bytes are split here. Skipping the empty parts drops the
    // tail behind the last CR LF; the 47 checked next makes sure that the cut falls where it is
    // meant to.
    const QStringList all = QString::fromLatin1(ReadAll(dir + "/n43/" + tolls())).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(all.size(), 47);
    const Aeb43Statement one = readRealLines(all.mid(0, 39));
    // The header is repeated because an account is found by it; without it the second part would
    // have none. The cut parts the movements from the totals that cover all 22, so `ok` and the
    // numbers of rows are checked here, 19 + 3, and the warnings are not.
    const Aeb43Statement two = readRealLines(QStringList{all[0]} + all.mid(39));
    QVERIFY2(one.ok && two.ok, qPrintable(one.error + two.error));
    QCOMPARE(one.rows.size(), 19);
    QCOMPARE(two.rows.size(), 3);

    ScriptedUi ui;
    Account account;
    bool modified = false;
    QCOMPARE(importAeb43Rows(editOf(account, &modified), ui, one.rows).appended, 19);
    const Aeb43ImportResult r = importAeb43Rows(editOf(account, &modified), ui, two.rows);
    // The second part holds both tolls, equal in everything. Neither counts as already present,
    // since the account has no toll of that day yet.
    QCOMPARE(r.alreadyPresent, 0);
    QCOMPARE(r.appended, 3);
    QVERIFY2(ui.boxes.isEmpty(), qPrintable(ui.lastText()));
    QCOMPARE(account.Operations.count(), 22);
    QCOMPARE(accountSum(account), QStringLiteral("1287,67"));
    // Both equal tolls of 19/11/2011 are there.
    int tollsOn19 = 0;
    for (const Operation *op : account.Operations)
        tollsOn19 += op->Date == QStringLiteral("19/11/2011") && op->Debit == QStringLiteral("3,55");
    QCOMPARE(tollsOn19, 2);
}

void TestAeb43Reader::realFileAgainAsks()
{
    const QString dir = sharedRealDataDir();
    if (dir.isEmpty())
        QSKIP("the shared real statements are not here");
    const QStringList all = QString::fromLatin1(ReadAll(dir + "/n43/" + tolls())).split("\r\n", Qt::SkipEmptyParts);
    const Aeb43Statement whole = readRealLines(all);
    QCOMPARE(whole.rows.size(), 22);

    ScriptedUi ui;
    Account account;
    bool modified = false;
    // The first part, then the whole file: the 19 already there are asked
    // about, "No" adds the 3 others.
    QCOMPARE(importAeb43Rows(editOf(account, &modified), ui, readRealLines(all.mid(0, 39)).rows).appended, 19);
    ui.answers = {mrNo};
    Aeb43ImportResult r = importAeb43Rows(editOf(account, &modified), ui, whole.rows);
    QCOMPARE(ui.lastText(), QStringLiteral("19 movimientos parecen estar ya en la cuenta. ¿Importarlos también?"));
    QCOMPARE(r.appended, 3);
    QCOMPARE(account.Operations.count(), 22);
    QCOMPARE(accountSum(account), QStringLiteral("1287,67"));

    // The whole file once more: all 22 asked about, "No" adds nothing.
    ui.answers = {mrNo};
    modified = false;
    r = importAeb43Rows(editOf(account, &modified), ui, whole.rows);
    // Boxes add up over the whole test: one from the import before and one from this. The first
    // import, into the empty account, showed none.
    QCOMPARE(ui.boxes.size(), 2);
    QCOMPARE(ui.lastText(), QStringLiteral("22 movimientos parecen estar ya en la cuenta. ¿Importarlos también?"));
    QCOMPARE(r.appended, 0);
    QVERIFY(!modified);
    QCOMPARE(account.Operations.count(), 22);
}

void TestAeb43Reader::conceptNumberChanged_data()
{
    // The dialog's concept number starts at 1 each time it opens: a statement
    // imported with another number and again is the same statement.
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("sum");
    // Changing the number moves texts between payee and notes, so nearly every stored text may
    // differ between the two readings. Both orders are tried because the reference may be in the
    // payee the first time and in the notes the second, or the other way round.
    QTest::newRow("trytond, 2 then 1") << tolls() << 2 << 1 << 22 << "1287,67";
    QTest::newRow("trytond, 1 then 2") << tolls() << 1 << 2 << 22 << "1287,67";
    QTest::newRow("OCA, 2 then 1") << "OCA_l10n-spain_test.n43" << 2 << 1 << 4 << "101,96";
    QTest::newRow("OCA, 1 then 3") << "OCA_l10n-spain_test.n43" << 1 << 3 << 4 << "101,96";
}

void TestAeb43Reader::conceptNumberChanged()
{
    if (sharedRealDataDir().isEmpty())
        QSKIP("the shared real statements are not here");
    QFETCH(QString, file);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, count);
    QFETCH(QString, sum);
    const Aeb43Statement one = readRealFile(file, first);
    const Aeb43Statement two = readRealFile(file, second);
    QVERIFY2(one.ok && two.ok, qPrintable(one.error + two.error));
    QCOMPARE(one.rows.size(), count);

    ScriptedUi ui;
    Account account;
    bool modified = false;
    QCOMPARE(importAeb43Rows(editOf(account, &modified), ui, one.rows).appended, count);
    QVERIFY(ui.boxes.isEmpty());
    ui.answers = {mrNo};
    modified = false;
    const Aeb43ImportResult r = importAeb43Rows(editOf(account, &modified), ui, two.rows);
    QCOMPARE(ui.boxes.size(), 1);
    QCOMPARE(ui.lastDefault(), int(mrNo));
    // Every row has to be recognised. A comparison that used payee or notes would find some of
    // them new and, after the "No", add them a second time.
    QCOMPARE(r.alreadyPresent, count);
    QCOMPARE(r.appended, 0);
    QVERIFY(!modified);
    QCOMPARE(account.Operations.count(), count);
    QCOMPARE(accountSum(account), sum);
}

void TestAeb43Reader::editedTextsStillMatch_data()
{
    // What the user changes in an imported operation: its notes, its payee
    // (renamed), or both. `row` is the operation changed.
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("payee");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("editNotes");
    QTest::addColumn<bool>("renamePayee");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("sum");
    // Payee concept 2: the bank's reference heads the notes.
    QTest::newRow("OCA, note edited (reference in it)") << "OCA_l10n-spain_test.n43" << 2 << 0 << true << false << 4
                                                        << "101,96";
    // Payee concept 1: the reference is the payee.
    QTest::newRow("OCA, payee renamed (it was the reference)") << "OCA_l10n-spain_test.n43" << 1 << 0 << false << true
                                                               << 4 << "101,96";
    QTest::newRow("OCA, both") << "OCA_l10n-spain_test.n43" << 1 << 1 << true << true << 4 << "101,96";
    // No references in this file.
    QTest::newRow("trytond, note edited") << tolls() << 2 << 3 << true << false << 22 << "1287,67";
    QTest::newRow("trytond, payee renamed") << tolls() << 2 << 0 << false << true << 22 << "1287,67";
}

void TestAeb43Reader::editedTextsStillMatch()
{
    if (sharedRealDataDir().isEmpty())
        QSKIP("the shared real statements are not here");
    QFETCH(QString, file);
    QFETCH(int, payee);
    QFETCH(int, row);
    QFETCH(bool, editNotes);
    QFETCH(bool, renamePayee);
    QFETCH(int, count);
    QFETCH(QString, sum);
    const Aeb43Statement st = readRealFile(file, payee);
    QVERIFY2(st.ok, qPrintable(st.error));
    QCOMPARE(st.rows.size(), count);

    ScriptedUi ui;
    Account account;
    bool modified = false;
    QCOMPARE(importAeb43Rows(editOf(account, &modified), ui, st.rows).appended, count);
    // The operations stand in the order of the rows when imported into an empty account, so `row`
    // counts the same in both. The change is made straight on the operation, past the import.
    Operation *op = account.Operations.at(row);
    if (editNotes)
        op->Notes = QStringLiteral("Comida con Juan & Ana");
    if (renamePayee)
        op->Payee = QStringLiteral("Mi banco");
    // Twice: a "No" leaves the account as it was, also for the next import.
    for (int round = 0; round < 2; ++round) {
        ui.answers = {mrNo};
        const Aeb43ImportResult r = importAeb43Rows(editOf(account, &modified), ui, st.rows);
        // The edited operation has to answer for its row like the others. The sum, compared after
        // each round, shows that nothing was added or replaced meanwhile.
        QCOMPARE(r.alreadyPresent, count);
        QCOMPARE(r.appended, 0);
        QCOMPARE(account.Operations.count(), count);
        QCOMPARE(accountSum(account), sum);
    }
}

void TestAeb43Reader::identicalMovementsLeaveOneNew()
{
    // The account holds one of the two equal tolls of 19/11/2011 (the file
    // without its second one); the whole file then adds the other one only.
    if (sharedRealDataDir().isEmpty())
        QSKIP("the shared real statements are not here");
    const QStringList all = QString::fromLatin1(ReadAll(sharedRealDataDir() + "/n43/" + tolls()))
                                .split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(all.size(), 47);
    // Lines 40-43 (1-based) are the two tolls of 19/11/2011, each a record 22 and its 23.
    QVERIFY(all[39].startsWith(QStringLiteral("22    0961111119111119")));
    // The two pairs are compared before one is removed, so a test file in which the tolls were
    // told apart by some text would fail here and not give a false result below.
    QCOMPARE(all[39], all[41]);
    QCOMPARE(all[40], all[42]);
    QStringList withOne = all;
    withOne.remove(41, 2);
    for (int payee : {1, 2}) {
        const Aeb43Statement part = readFirst(withOne.join("\r\n") + "\r\n", payee, {});
        // 3 - payee turns 1 into 2 and 2 into 1: the whole file is read with the other concept
        // number. The stored texts then differ from those of the rows, and the count of equal
        // movements has to do the work: two rows, one operation, one new.
        const Aeb43Statement whole = readFirst(all.join("\r\n") + "\r\n", 3 - payee, {});
        QCOMPARE(part.rows.size(), 21);
        QCOMPARE(whole.rows.size(), 22);
        ScriptedUi ui;
        Account account;
        bool modified = false;
        QCOMPARE(importAeb43Rows(editOf(account, &modified), ui, part.rows).appended, 21);
        ui.answers = {mrNo};
        const Aeb43ImportResult r = importAeb43Rows(editOf(account, &modified), ui, whole.rows);
        QCOMPARE(r.alreadyPresent, 21);
        QCOMPARE(r.appended, 1);
        QCOMPARE(account.Operations.count(), 22);
        QCOMPARE(accountSum(account), QStringLiteral("1287,67"));
        int tollsOn19 = 0;
        for (const Operation *op : account.Operations)
            tollsOn19 += op->Date == QStringLiteral("19/11/2011") && op->Debit == QStringLiteral("3,55");
        QCOMPARE(tollsOn19, 2);
    }
}

void TestAeb43Reader::referencesTellMovementsApart()
{
    // Two card payments of one day and amount, told apart by the bank's reference.
    const Aeb43Statement a = readFirst(movementWithConcepts(QStringLiteral("REF-A"), {QStringLiteral("TIENDA UNO")}), 2);
    const Aeb43Statement b = readFirst(movementWithConcepts(QStringLiteral("REF-B"), {QStringLiteral("TIENDA DOS")}), 2);
    const Aeb43Statement blank = readFirst(movementWithConcepts(QString(), {QStringLiteral("TIENDA DOS")}), 1);
    QVERIFY(a.ok && b.ok && blank.ok);
    QCOMPARE(a.rows.size(), 1);
    QCOMPARE(a.rows[0].Reference, QStringLiteral("REF-A"));
    QCOMPARE(a.rows[0].Notes, QStringLiteral("REF-A"));
    QCOMPARE(blank.rows[0].Reference, QString());

    ScriptedUi ui;
    Account account;
    bool modified = false;
    QCOMPARE(importAeb43Rows(editOf(account, &modified), ui, a.rows).appended, 1);
    // Both movements: the account's operation carries A's reference, so B is new.
    QCOMPARE(aeb43RowsAlreadyInAccount(account.Operations, b.rows + a.rows), (QList<bool>{false, true}));
    // No reference from the bank: the days, side and amount decide.
    QCOMPARE(aeb43RowsAlreadyInAccount(account.Operations, blank.rows), QList<bool>{true});
    // A reference holding "/" is found among the texts of the notes (its
    // payee renamed meanwhile). A credit of that day and amount.
    const Aeb43Statement slash =
        readFirst(movementWithConcepts(QStringLiteral("N/003434152"), {QStringLiteral("REMESA")}, u'2'), 2);
    QCOMPARE(importAeb43Rows(editOf(account, &modified), ui, slash.rows).appended, 1);
    // The notes are joined with "/" and this reference has one inside, so cutting the notes at
    // each "/" would give "N" and "003434152" and not find it. The payee is renamed next so that
    // the notes are the one place left to look.
    QCOMPARE(account.Operations.at(1)->Notes, QStringLiteral("N/003434152"));
    account.Operations.at(1)->Payee = QStringLiteral("Remesa de recibos");
    // B comes first and is of the same day, side and amount as A, but A's operation is kept for
    // the row whose reference it carries. The list returned follows the order of the rows passed
    // in.
    QCOMPARE(aeb43RowsAlreadyInAccount(account.Operations, b.rows + slash.rows + a.rows),
             (QList<bool>{false, true, true}));
    // A's note edited: the reference is gone, A's operation still answers for
    // A (the first of them in the file), and B stays new.
    account.Operations.at(0)->Notes = QStringLiteral("regalo");
    QCOMPARE(aeb43RowsAlreadyInAccount(account.Operations, a.rows + slash.rows + b.rows),
             (QList<bool>{true, true, false}));
    // The calls to aeb43RowsAlreadyInAccount just compare; the two imports had no match, so no
    // question was due in the whole test.
    QVERIFY(ui.boxes.isEmpty());
}

// Runs on a QCoreApplication, so no display is needed; the questions of the import go to
// ScriptedUi. The moc output is included below because the class with Q_OBJECT is declared in this
// source and not in a header.
QTEST_GUILESS_MAIN(TestAeb43Reader)
#include "tst_aeb43reader.moc"
