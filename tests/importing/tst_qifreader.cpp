// QIF statements: the shared amount parser, the date formats, the text
// decoding, the QIF reader and the QIF side of the import wizard.

#include "model/AmountParser.h"
#include "model/Account.h"
#include "model/Dates.h"
#include "importing/StatementDates.h"
#include "importing/QifReader.h"
#include "importing/QifOfxImport.h"
#include "TestSupport.h"
#include "importing/TextDecoding.h"
#include "storage/Windows1252.h"

#include <QDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

// The macro has to expand to a string literal, because it is joined to "/" at compile time. The
// name is read as Latin-1, so plain ASCII fixture names are expected.
QString data(const char *name) { return QStringLiteral(TALVERA_TEST_DATA "/") + QLatin1String(name); }

// Flattens a row into one comparable string with eight places and seven bars, so an empty field
// still shows. In "15/01/2005||||||1,00|" the six bars after the date put 1,00 in Debit, and the
// last bar leaves Credit empty. State is not part of the text and needs its own check.
QString rowText(const ImportRow &r)
{
    return QStringList{r.Date, r.Type, r.Payee, r.Category, r.Subcategory, r.Notes, r.Debit, r.Credit}.join(QLatin1Char('|'));
}

// Only the type and payee letters and the date format are changed. The other letters stay at the
// QifOptions defaults, under which "P" fills Type and "N" fills Payee, as specRecord shows.
QifOptions quickenLetters(int dateFormat)
{
    // Quicken writes the payee on "P" and the cheque number on "N".
    QifOptions o;
    o.tags.type = QifTagLetters::indexOf(u'N');
    o.tags.payee = QifTagLetters::indexOf(u'P');
    o.dateFormat = dateFormat;
    return o;
}

} // namespace

// Qt Test runs each private slot as a test, except init, cleanup and the slots ending in _data,
// which supply the rows for the slot of the same name. A new test has to be declared here under
// that naming, or it does not run.
class TestImportQif : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void amounts_data();
    void amounts();
    void amountNotationGuess();
    void debitCredit();
    void dates_data();
    void dates();
    void dateFormatGuess();
    void decoding_data();
    void decoding();
    void encodingBack();

    void specRecord();
    void recordsAndAmounts();
    void invalidDateStopsReading();
    void amountsThatCantBeRead_data();
    void amountsThatCantBeRead();
    void memoShowsLargeStatementsInPart_data();
    void memoShowsLargeStatementsInPart();
    void valuesNeverRunOn();
    void sameLetterForTwoFields();
    void fixtures();
    void realData_data();
    void realData();

    void wizardMessages();
    void wizardShowsProgressOnALargeFile();
    void wizardLoadsAndGuesses();
    void loadRefusesWhatIsNotAFile();
    void settingsRoundTrip();
    void saveMemo();

private:
    // Both objects belong to the fixture: init creates them and cleanup deletes them, once per
    // test function or data row. The wizards built in the tests only borrow them by reference.
    ScriptedUi *m_ui = nullptr;
    Account *m_data = nullptr;
};

// Runs before each test function and before each row of a data-driven one, so boxes, answers and
// progress recorded by one test can't be seen by the next.
void TestImportQif::init()
{
    // Pins today, so that no expectation can depend on the day the tests are run.
    Dates::setTodayForTesting(QDate(2024, 5, 10));
    m_ui = new ScriptedUi;
    m_data = new Account;
}

// Also runs after a failed check, since a failing QCOMPARE only returns from the test function. By
// then the wizards, being locals of the tests, are gone, so nothing refers to these objects any
// more.
void TestImportQif::cleanup()
{
    delete m_data;
    delete m_ui;
    // The pinned day is static state that would outlive this object, so it is handed a null date
    // here.
    Dates::setTodayForTesting(QDate());
}

// ---- Amounts ---------------------------------------------------------------------

void TestImportQif::amounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("notation");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("cents");
    // Kept apart from the cents because zero has no sign of its own: "-0" gives 0 cents and is
    // still negative, which later decides between debit and credit.
    QTest::addColumn<bool>("negative");
    // The notations travel as int, a type QTest columns accept without registration, and amounts()
    // casts them back to the enum.
    const int a = int(AmountNotation::Auto);
    const int ofx = int(AmountNotation::SingleSeparatorIsDecimal);
    const int point = int(AmountNotation::DecimalPoint);
    const int comma = int(AmountNotation::DecimalComma);
    // With both marks present the last one is the decimal mark and the other groups thousands, so
    // this row and the next give 123456 cents from opposite notations.
    QTest::newRow("european") << "1.234,56" << a << true << qint64(123456) << false;
    QTest::newRow("american") << "1,234.56" << a << true << qint64(123456) << false;
    QTest::newRow("point decimal") << "12.50" << a << true << qint64(1250) << false;
    QTest::newRow("comma decimal") << "12,50" << a << true << qint64(1250) << false;
    QTest::newRow("minus zero") << "-0" << a << true << qint64(0) << true;
    QTest::newRow("plus") << "+5" << a << true << qint64(500) << false;
    QTest::newRow("negative european") << "-1.234,56" << a << true << qint64(-123456) << true;
    QTest::newRow("millions") << "1.000.000,00" << a << true << qint64(100000000) << false;
    // A single mark followed by exactly three digits is taken as a thousands mark under Auto:
    // "1.234" is 1234 units, or 123400 cents. Two digits after it, as in "12.50", make it decimal.
    QTest::newRow("lone thousands") << "1.234" << a << true << qint64(123400) << false;
    QTest::newRow("lone thousands comma") << "12,500" << a << true << qint64(1250000) << false;
    // A thousands group can't begin with a lone zero, so the three digits after the mark are
    // decimals here: 0.750 is 75 cents and not 75000.
    QTest::newRow("leading zero is decimal") << "0.750" << a << true << qint64(75) << false;
    QTest::newRow("four decimals") << "+00000000001234.5600" << a << true << qint64(123456) << false;
    // -0.125 is -12.5 cents, and the half goes away from zero to -13. Under Auto the three digits
    // would have made the point a thousands mark, hence the OFX notation.
    QTest::newRow("rounds half away") << "-0.125" << ofx << true << qint64(-13) << true;
    // The same text shape as "12,500" above, but this notation makes a lone mark decimal: 12.345
    // is 1234.5 cents, rounded to 1235.
    QTest::newRow("ofx lone comma") << "12,345" << ofx << true << qint64(1235) << false;
    QTest::newRow("ofx no decimals") << "-80" << ofx << true << qint64(-8000) << true;
    QTest::newRow("euro after") << "12,50 €" << a << true << qint64(1250) << false;
    // The sign may stand between the currency symbol and the digits, so the symbol has to be taken
    // off before the sign is looked for.
    QTest::newRow("euro before") << "€-3,10" << a << true << qint64(-310) << true;
    QTest::newRow("dollar") << "$120" << a << true << qint64(12000) << false;
    QTest::newRow("code") << "EUR 1.234,56" << a << true << qint64(123456) << false;
    QTest::newRow("parentheses") << "(12,00)" << a << true << qint64(-1200) << true;
    QTest::newRow("trailing minus") << "1.234,56-" << a << true << qint64(-123456) << true;
    QTest::newRow("unicode minus") << "\u221212.50" << a << true << qint64(-1250) << true;
    QTest::newRow("blank groups") << "1 234,56" << a << true << qint64(123456) << false;
    QTest::newRow("narrow nbsp groups") << "1\u202F234,56" << a << true << qint64(123456) << false;
    QTest::newRow("swiss") << "1'234.56" << a << true << qint64(123456) << false;
    QTest::newRow("blanks around") << "  7,25\t" << a << true << qint64(725) << false;
    QTest::newRow("leading mark") << ".5" << a << true << qint64(50) << false;
    QTest::newRow("trailing mark") << "12." << a << true << qint64(1200) << false;
    // Invisible direction marks can sit before, inside and after the amount. They have to be
    // dropped without hiding the minus between them.
    QTest::newRow("bidi marks") << "\u200F-\u200E12,50\u200F" << a << true << qint64(-1250) << true;
    // The currency abbreviation has points of its own, which must not count as number marks. What
    // remains is "4.750": 4750 units under Auto, and 4.75 units when the next row states that the
    // point is decimal.
    QTest::newRow("dinar auto") << "\u062F.\u0627.\u200F4.750" << a << true << qint64(475000) << false;
    QTest::newRow("dinar point") << "\u062F.\u0627.\u200F4.750" << point << true << qint64(475) << false;
    // A stated notation also settles the other mark: with a decimal comma the point can only
    // group, so "1.234" is 1234 units. The next row is the mirror case.
    QTest::newRow("comma notation") << "1.234" << comma << true << qint64(123400) << false;
    QTest::newRow("point notation") << "1,234" << point << true << qint64(123400) << false;
    // From here on the text is refused. The 0 and false in the last two columns are fillers, which
    // amounts() doesn't compare.
    QTest::newRow("empty") << "" << a << false << qint64(0) << false;
    QTest::newRow("blank") << "   " << a << false << qint64(0) << false;
    QTest::newRow("sign only") << "-" << a << false << qint64(0) << false;
    QTest::newRow("letters") << "abc" << a << false << qint64(0) << false;
    QTest::newRow("letters inside") << "12abc34" << a << false << qint64(0) << false;
    QTest::newRow("two signs") << "--5" << a << false << qint64(0) << false;
    // Parentheses already mean negative, so a minus inside them is a second sign and the text is
    // refused instead of being turned positive.
    QTest::newRow("sign and parentheses") << "(-5)" << a << false << qint64(0) << false;
    QTest::newRow("open parenthesis") << "(5" << a << false << qint64(0) << false;
    // A group before the decimal mark needs three digits. "12.34" has two, so the text is refused
    // rather than read by dropping the point.
    QTest::newRow("bad groups") << "12.34,56" << a << false << qint64(0) << false;
    QTest::newRow("group after decimal") << "1,234.567,8" << a << false << qint64(0) << false;
    QTest::newRow("two decimals marks") << "1.2.3" << a << false << qint64(0) << false;
    QTest::newRow("word") << "TCash" << a << false << qint64(0) << false;
    QTest::newRow("date") << "15/01/2005" << a << false << qint64(0) << false;
    QTest::newRow("huge") << "99999999999999999999999" << a << false << qint64(0) << false;
    // Letters beside the number are accepted only when they can pass for a currency code: "EUR"
    // above is taken, this seven-letter word is not.
    QTest::newRow("long affix") << "dollars 5" << a << false << qint64(0) << false;
}

void TestImportQif::amounts()
{
    QFETCH(QString, text);
    QFETCH(int, notation);
    QFETCH(bool, ok);
    QFETCH(qint64, cents);
    QFETCH(bool, negative);
    const auto a = parseImportAmount(text, AmountNotation(notation));
    QCOMPARE(a.has_value(), ok);
    // A refused text gives an empty optional, and dereferencing that is undefined, so the value is
    // looked at only when one is expected.
    if (ok) {
        QCOMPARE(a->value.cents(), cents);
        QCOMPARE(a->negative, negative);
    }
}

// The guess looks at all amounts of a file together, because one clear value can settle how the
// ambiguous ones are read.
void TestImportQif::amountNotationGuess()
{
    // "4.750" and "93.210" could be thousands, but "0.000" can't be a group starting at zero, so
    // the point has to be decimal for the whole list.
    QCOMPARE(guessAmountNotation({"4.750", "0.000", "93.210"}), AmountNotation::DecimalPoint);
    // "1.234" fits both notations. "12,5" has a single digit after its comma, which no thousands
    // group allows, so the comma is decimal and the point groups.
    QCOMPARE(guessAmountNotation({"1.234", "12,5"}), AmountNotation::DecimalComma);
    // A mark that occurs twice in one number can only be grouping, which leaves the comma as the
    // decimal mark although no comma appears in the list.
    QCOMPARE(guessAmountNotation({"1.000.000", "3"}), AmountNotation::DecimalComma);
    QCOMPARE(guessAmountNotation({"1,234.56"}), AmountNotation::DecimalPoint);
    // Without a deciding value the answer stays Auto. The next check has evidence for both marks,
    // one against the other, and ends the same way.
    QCOMPARE(guessAmountNotation({"1.234", "5.678"}), AmountNotation::Auto);
    QCOMPARE(guessAmountNotation({"1.5", "2,5"}), AmountNotation::Auto);
    QCOMPARE(guessAmountNotation({}), AmountNotation::Auto);
}

// The amount becomes text for one of two columns: unsigned, ungrouped, with a comma and two
// decimals. The side comes from the negative flag and not from the value, so zero can land on
// either side.
void TestImportQif::debitCredit()
{
    auto dc = splitDebitCredit(*parseImportAmount(u"-12.5"));
    QCOMPARE(dc.debit, QStringLiteral("12,50"));
    QVERIFY(dc.credit.isEmpty());
    dc = splitDebitCredit(*parseImportAmount(u"1,234.56"));
    QVERIFY(dc.debit.isEmpty());
    QCOMPARE(dc.credit, QStringLiteral("1234,56"));
    dc = splitDebitCredit(*parseImportAmount(u"-0"));
    QCOMPARE(dc.debit, QStringLiteral("0,00"));   // the bank said debit; never "-0,00"
    dc = splitDebitCredit(*parseImportAmount(u"0.00"));
    QCOMPARE(dc.credit, QStringLiteral("0,00"));
}

// ---- Dates -----------------------------------------------------------------------

void TestImportQif::dates_data()
{
    // Formats are numbers from 0 to 12. Whatever the input order, an accepted date comes out as
    // dd/mm/yyyy with a four-digit year, and an empty expectation means the text is refused.
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0 plain") << 0 << "15/01/2005" << "15/01/2005";
    QTest::newRow("0 time after") << 0 << "15/01/2005 10:30" << "15/01/2005";
    QTest::newRow("0 unpadded") << 0 << "1/2/2005" << "01/02/2005";
    QTest::newRow("0 dots") << 0 << "15.01.2005" << "15/01/2005";
    QTest::newRow("0 two-digit year") << 0 << "22/12/17" << "22/12/2017";
    // A four-digit first group can only be the year, so it overrides the day-first order of format
    // 0.
    QTest::newRow("0 iso wins") << 0 << "2005-01-15" << "15/01/2005";
    QTest::newRow("0 impossible") << 0 << "31/02/2005" << "";
    // Format 0 takes 2 as the day and 14 as the month. The text is refused and the two are not
    // swapped, so a wrong format shows up instead of giving mixed dates.
    QTest::newRow("0 month 13") << 0 << "2/14'2020" << "";
    QTest::newRow("0 compact refused") << 0 << "15012005" << "";
    // Two-digit years fall in a window around the present: 75 becomes 1975 and 50 becomes 2050,
    // with today pinned to 2024 by init.
    QTest::newRow("1 window past") << 1 << "15/01/75" << "15/01/1975";
    QTest::newRow("1 window future") << 1 << "15/01/50" << "15/01/2050";
    QTest::newRow("2 compact") << 2 << "15012005" << "15/01/2005";
    QTest::newRow("3 compact") << 3 << "150105" << "15/01/2005";
    QTest::newRow("4 iso") << 4 << "2005/01/15" << "15/01/2005";
    QTest::newRow("4 dashes") << 4 << "2005-01-15" << "15/01/2005";
    QTest::newRow("5 short") << 5 << "05/01/15" << "15/01/2005";
    QTest::newRow("6 ofx") << 6 << "20050115" << "15/01/2005";
    // Format 6 uses the first eight digits and ignores the time and zone after them. No shift to
    // another zone is made: the day stays as written.
    QTest::newRow("6 ofx time") << 6 << "20140920170000[0:GMT]" << "20/09/2014";
    QTest::newRow("6 ofx millis tz") << 6 << "20090401122017.000[-5:EST]" << "01/04/2009";
    // Twelve digits that start like a date are still checked: 2011, month 20, day 00 is refused.
    QTest::newRow("6 ofx month 20") << 6 << "201120000000" << "";
    QTest::newRow("6 ofx feb 31") << 6 << "20120231" << "";
    QTest::newRow("6 ofx too short") << 6 << "2005011" << "";
    QTest::newRow("6 year zero") << 6 << "00000101" << "";
    QTest::newRow("6 dashed") << 6 << "2005-01-15" << "15/01/2005";
    QTest::newRow("7 compact") << 7 << "050115" << "15/01/2005";
    QTest::newRow("8 quicken") << 8 << "2/10'2020" << "10/02/2020";
    QTest::newRow("8 us") << 8 << "08/27/2021" << "27/08/2021";
    QTest::newRow("9 quicken padded") << 9 << "1/ 1'00" << "01/01/2000";
    // After an apostrophe the year may be padded with a blank, so "' 5" is 2005. The same single
    // digit without that form, "15/01/5" below, is refused.
    QTest::newRow("9 quicken one digit") << 9 << "12/31' 5" << "31/12/2005";
    QTest::newRow("9 us") << 9 << "08/27/21" << "27/08/2021";
    QTest::newRow("10 compact") << 10 << "01152005" << "15/01/2005";
    QTest::newRow("11 compact") << 11 << "011505" << "15/01/2005";
    QTest::newRow("12 other") << 12 << "15.1.2005" << "15/01/2005";
    QTest::newRow("12 other blanks") << 12 << " 15 - 1 - 05 " << "15/01/2005";
    // Any number outside 0 to 12 gives an empty result, even for a date that is easy to read.
    QTest::newRow("no format") << -1 << "15/01/2005" << "";
    QTest::newRow("format 13") << 13 << "15/01/2005" << "";
    QTest::newRow("empty") << 0 << "" << "";
    QTest::newRow("two groups") << 0 << "15/01" << "";
    QTest::newRow("three-digit year") << 0 << "15/01/205" << "";
    QTest::newRow("one-digit year") << 0 << "15/01/5" << "";
    QTest::newRow("huge year") << 0 << "15/01/200512" << "";
    QTest::newRow("garbage") << 0 << "abc" << "";
}

void TestImportQif::dates()
{
    QFETCH(int, format);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(convertDate(format, text), expected);
}

// The second argument is the format in use. It is returned when it reads the values, and also when
// no format does, so a guess never leaves the caller without a valid number.
void TestImportQif::dateFormatGuess()
{
    // "2/10'2020" alone would read day first as well. The 14 in the second place of the other
    // value can't be a month, which leaves month first.
    QCOMPARE(guessDateFormat({"2/10'2020", "2/14'2020"}, 0), 8);
    // Format 9 reads this value too, as the date rows show, but the lower number is the one
    // proposed.
    QCOMPARE(guessDateFormat({"08/27/21"}, 0), 8);
    QCOMPARE(guessDateFormat({"22/12/2017", "01/01/2018"}, 0), 0);
    QCOMPARE(guessDateFormat({"01/02/2018"}, 8), 8);        // the current one reads it: kept
    // Eight digits without marks are tried as a whole date: 01/15 can't be day and month, and as
    // year first the month would be 20, so month first remains.
    QCOMPARE(guessDateFormat({"01152005"}, 0), 10);
    // Taken day first these digits would be 20/05/0115. The year-first reading has to win.
    QCOMPARE(guessDateFormat({"20050115"}, 0), 6);
    QCOMPARE(guessDateFormat({"garbage"}, 3), 3);
    QCOMPARE(guessDateFormat({}, 4), 4);
    // The position in the name list serves as the format number, so the list has to be exactly as
    // long as the range of formats.
    QCOMPARE(qifDateFormatNames().size(), kDateFormatCount);
    QCOMPARE(ofxDateFormatNames().at(6), QStringLiteral("aaaammdd"));
    QCOMPARE(qifDateFormatNames().at(12), QStringLiteral("Otro"));
}

// ---- Text decoding -----------------------------------------------------------------

void TestImportQif::decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ofx");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("encoding");
    // The accented letter and the euro sign tell the encodings apart: both take several bytes in
    // UTF-8, and the euro is 0x80 in Windows-1252, where Latin-1 has a control code.
    const QString word = QStringLiteral("Nómina €");
    QTest::newRow("utf8") << word.toUtf8() << false << word << int(TextEncoding::Utf8);
    QTest::newRow("utf8 bom") << QByteArray("\xEF\xBB\xBF") + word.toUtf8() << false << word << int(TextEncoding::Utf8);
    QTest::newRow("cp1252") << QByteArray("N\xF3mina \x80") << false << word << int(TextEncoding::Windows1252);
    // The code units are copied as they lie in memory, so this row and the next expect a
    // little-endian machine.
    QTest::newRow("utf16le bom") << QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char *>(word.utf16()), word.size() * 2)
                                 << false << word << int(TextEncoding::Utf16LE);
    // Twelve characters make 24 bytes. The length is given because every second byte is zero and
    // would end the array at the first letter. Without a mark, those zeros are what reveals
    // UTF-16.
    QTest::newRow("utf16le no bom") << QByteArray(reinterpret_cast<const char *>(u"Nomina 12,50"), 24) << false
                                    << QStringLiteral("Nomina 12,50") << int(TextEncoding::Utf16LE);
    // 0xC3 opens a two-byte sequence, but "(" can't continue it. One such fault is enough for the
    // whole text to be read as Windows-1252.
    QTest::newRow("bad utf8 is 1252") << QByteArray("a\xC3(b") << false << QStringLiteral("a\u00C3(b")
                                      << int(TextEncoding::Windows1252);
    // 0xC0 0xAF is an overlong form of "/", which valid UTF-8 forbids, so a decoder that only
    // looks at lead and continuation bits would fail here.
    QTest::newRow("overlong utf8 is 1252") << QByteArray("\xC0\xAF") << false << QStringLiteral("\u00C0\u00AF")
                                           << int(TextEncoding::Windows1252);
    // These are the first two of the three bytes of a euro sign. A sequence cut by the end of the
    // data counts as invalid, and 0x82 then reads as U+201A.
    QTest::newRow("cut utf8 is 1252") << QByteArray("ab\xE2\x82") << false << QStringLiteral("ab\u00E2\u201A")
                                      << int(TextEncoding::Windows1252);
    QTest::newRow("nul becomes blank") << QByteArray("a\0b", 3) << false << QStringLiteral("a b") << int(TextEncoding::Utf8);
    // The last two bytes are a valid UTF-8 "é", but the header declares 1252 and is believed, so
    // they stay two characters.
    QTest::newRow("ofx header 1252 wins over utf8")
        << QByteArray("OFXHEADER:100\nCHARSET:1252\n\n<NAME>\xC3\xA9") << true
        << QStringLiteral("OFXHEADER:100\nCHARSET:1252\n\n<NAME>\u00C3\u00A9") << int(TextEncoding::Windows1252);
    QTest::newRow("ofx header utf8") << QByteArray("OFXHEADER:100\nENCODING:UTF-8\nCHARSET:NONE\n<NAME>\xC3\xA9") << true
                                     << QStringLiteral("OFXHEADER:100\nENCODING:UTF-8\nCHARSET:NONE\n<NAME>\u00E9")
                                     << int(TextEncoding::Utf8);
    // A charset of NONE says nothing, so the bytes decide: a lone 0xE9 is not valid UTF-8 and
    // falls to Windows-1252.
    QTest::newRow("ofx charset none decides by bytes") << QByteArray("CHARSET:NONE\n<NAME>\xE9") << true
                                                       << QStringLiteral("CHARSET:NONE\n<NAME>\u00E9")
                                                       << int(TextEncoding::Windows1252);
    // A declaration of UTF-8 is believed only while the bytes agree. The lone 0xE9 contradicts it,
    // and the text is read as Windows-1252 without losing the letter.
    QTest::newRow("xml declared utf8 but is not") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><N>\xE9</N>")
                                                  << true << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><N>\u00E9</N>")
                                                  << int(TextEncoding::Windows1252);
    // Text declared as ISO-8859-1 is decoded as Windows-1252: 0x80 becomes the euro sign and not a
    // control code.
    QTest::newRow("xml latin1") << QByteArray("<?xml version='1.0' encoding='ISO-8859-1'?><N>\x80</N>") << true
                                << QStringLiteral("<?xml version='1.0' encoding='ISO-8859-1'?><N>\u20AC</N>")
                                << int(TextEncoding::Windows1252);
    QTest::newRow("xml usascii decides by bytes") << QByteArray("<?xml version=\"1.0\" encoding=\"USASCII\"?>\xC3\xA9") << true
                                                  << QStringLiteral("<?xml version=\"1.0\" encoding=\"USASCII\"?>\u00E9")
                                                  << int(TextEncoding::Utf8);
    QTest::newRow("bom wins over header") << QByteArray("\xEF\xBB\xBFOFXHEADER:100\nCHARSET:1252\n\xC3\xA9") << true
                                          << QStringLiteral("OFXHEADER:100\nCHARSET:1252\n\u00E9") << int(TextEncoding::Utf8);
}

void TestImportQif::decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ofx);
    QFETCH(QString, text);
    QFETCH(int, encoding);
    const DecodedText d = ofx ? decodeOfxText(bytes) : decodeStatementText(bytes);
    QCOMPARE(d.text, text);
    QCOMPARE(int(d.encoding), encoding);
}

void TestImportQif::encodingBack()
{
    const QString s = QStringLiteral("Peñalver € “x” ✓");
    // The check mark has no Windows-1252 code and becomes "?". The literal is split after \xF1
    // because the following "a" is a hex digit and would be taken into the escape.
    QCOMPARE(encodeWindows1252(s), QByteArray("Pe\xF1" "alver \x80 \x93x\x94 ?"));
    QCOMPARE(decodeWindows1252(encodeWindows1252(QStringLiteral("Peñalver € “x”"))), QStringLiteral("Peñalver € “x”"));
    // This character is a surrogate pair in a QString. It has to give one "?" and not one for each
    // half, with the "a" after it intact.
    QCOMPARE(encodeWindows1252(QString::fromUcs4(U"\U0001F600a")), QByteArray("?a"));
    // The codes 0x80-0x9F are looked for eight bytes at a time: one at every
    // place of a longer text, the bytes next to them (0x7F, 0xA0) left as Latin-1.
    for (int at = 0; at < 20; ++at) {
        // Twenty bytes are two full blocks of eight and a rest of four, so the moving byte visits
        // every place of a block and the tail. 0x9F and 0x80 are the two ends of the range looked
        // for.
        QByteArray bytes(20, 'a');
        bytes[at] = '\x9F';
        QString expected(20, QLatin1Char('a'));
        expected[at] = QChar(0x0178);
        QCOMPARE(decodeWindows1252(bytes), expected);
        bytes[at] = '\x80';
        expected[at] = QChar(0x20AC);
        QCOMPARE(decodeWindows1252(bytes), expected);
    }
    // Nine bytes fill one block and leave one over, so the values just outside the range are
    // checked on both paths.
    QCOMPARE(decodeWindows1252(QByteArray("\x7F\xA0\xFF\x7F\xA0\xFF\x7F\xA0\xFF")),
             QStringLiteral("\u007F\u00A0\u00FF\u007F\u00A0\u00FF\u007F\u00A0\u00FF"));
    const QByteArray utf16 = encodeStatementText(QStringLiteral("ñ"), TextEncoding::Utf16LE, true);
    // The length is stated because the last byte is zero. The first two bytes are the mark
    // requested by the true argument.
    QCOMPARE(utf16, QByteArray("\xFF\xFE\xF1\x00", 4));
    QCOMPARE(decodeStatementText(utf16).text, QStringLiteral("ñ"));
}

// ---- QIF reader --------------------------------------------------------------------

void TestImportQif::specRecord()
{
    // With the default letters "P" goes to Type and "N" to Payee, which is the reverse of
    // Quicken's use, and the negative amount goes to Debit without its sign.
    const QString qif = QStringLiteral("D15/01/2005\nT-12.50\nPCheque\nNSupermercado\nMCompra\nLAlimentación\n^\n");
    const auto r = readQIF(qif, QifOptions());
    QVERIFY(r.ok);
    QCOMPARE(r.rows.size(), 1);
    QCOMPARE(rowText(r.rows[0]), QStringLiteral("15/01/2005|Cheque|Supermercado|Alimentación||Compra|12,50|"));
    // The reader itself doesn't compare anything and leaves each row as Present. The New state
    // checked in wizardMessages comes from the wizard's comparison with the account.
    QCOMPARE(r.rows[0].State, RowState::Present);
}

void TestImportQif::recordsAndAmounts()
{
    const QString qif = QStringLiteral("!Type:Bank\nD15/01/2005\nT-12.50\nPCheque\nNSupermercado\nMCompra\n"
                                       "LAlimentación\n^\nD16/01/2005\nT1,234.56\nNEmpresa & Hijos\nLNómina:Enero\n^\n"
                                       "D17/01/2005\nT-1.234,56\n^\nD18/01/2005\nT12,50\n^\nD19/01/2005\nT+3\n^\n");
    const auto r = readQIF(qif, QifOptions());
    QVERIFY(r.ok);
    QCOMPARE(r.rows.size(), 5);
    // "Nómina:Enero" stays whole in Category. The reader doesn't split it at the colon, so
    // Subcategory is empty.
    QCOMPARE(rowText(r.rows[1]), QStringLiteral("16/01/2005||Empresa & Hijos|Nómina:Enero||||1234,56"));
    QCOMPARE(r.rows[2].Debit, QStringLiteral("1234,56"));   // not 1,23: the last mark is the decimal one
    QCOMPARE(r.rows[3].Credit, QStringLiteral("12,50"));
    QCOMPARE(r.rows[4].Credit, QStringLiteral("3,00"));
    // (an amount that can't be read stops the reading: amountsThatCantBeRead)
    QVERIFY(r.warnings.isEmpty());
}

void TestImportQif::invalidDateStopsReading()
{
    const auto r = readQIF(QStringLiteral("D15/01/2005\nT-1\n^\nD31/02/2005\nT-2\n^\n"), QifOptions());
    // One bad date cancels the whole import: the first record was readable, yet no row is handed
    // out, so a statement can't be imported in part.
    QVERIFY(!r.ok);
    QCOMPARE(r.error, QStringLiteral("Fecha < 31/02/2005 > no válida.\n\nImportación cancelada"));
    QVERIFY(r.rows.isEmpty());

    // A hostile value is cut in the message.
    const auto r2 = readQIF(QStringLiteral("D") + QString(500, QLatin1Char('x')) + QStringLiteral("\n^\n"), QifOptions());
    QVERIFY(!r2.ok);
    QVERIFY(r2.error.size() < 120);
}

void TestImportQif::amountsThatCantBeRead_data()
{
    QTest::addColumn<QString>("qif");
    QTest::addColumn<QString>("error");   // empty: read, with `debit` and `credit`
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QString>("credit");
    const QString head = QStringLiteral("!Type:Bank\nD01/02/2020\n");
    const auto refused = [](const char *value, int line) {
        return QStringLiteral("Importe no válido \"%1\" (línea %2)\nImportación abandonada")
            .arg(QString::fromUtf8(value))
            .arg(line);
    };
    // One cent more than the largest amount accepted further down, 999,999,999,999.99, so the two
    // rows hold the limit from both sides.
    QTest::newRow("past the limit") << head + "T1000000000000.00\nPPayee\n^\n" << refused("1000000000000.00", 3) << ""
                                    << "";
    QTest::newRow("negative past the limit") << head + "T-1000000000000.00\n^\n" << refused("-1000000000000.00", 3)
                                             << "" << "";
    QTest::newRow("trillions") << head + "T-5000000000000\n^\n" << refused("-5000000000000", 3) << "" << "";
    // This and the next two texts are numbers to the usual floating-point conversions. The reader
    // has to refuse them as text, before any of them becomes a value.
    QTest::newRow("exponent") << head + "T1e308\n^\n" << refused("1e308", 3) << "" << "";
    QTest::newRow("not a number") << head + "TNaN\n^\n" << refused("NaN", 3) << "" << "";
    QTest::newRow("infinity") << head + "T-inf\n^\n" << refused("-inf", 3) << "" << "";
    QTest::newRow("words") << head + "Tdoce euros\n^\n" << refused("doce euros", 3) << "" << "";
    QTest::newRow("in the second record, CR LF")
        << "!Type:Bank\r\nD01/02/2020\r\nT-1,00\r\n^\r\nD02/02/2020\r\nPX\r\nT12..5\r\n^\r\n" << refused("12..5", 7) << ""
        << "";
    // The last record is closed by the end of the text, and its amount is checked like the others.
    QTest::newRow("the last record without its caret") << head + "T-1\n^\nD03/02/2020\nT99999999999999999" << refused("99999999999999999", 6)
                                                       << "" << "";
    // What can be read still is.
    QTest::newRow("the largest amount") << head + "T-999,999,999,999.99\n^\n" << "" << "999999999999,99" << "";
    // An empty "T" is no error. The record still makes a row, with neither a debit nor a credit.
    QTest::newRow("empty amount line") << head + "T\nPPayee\n^\n" << "" << "" << "";
    // A "$" line belongs to the split opened by "S". Its value isn't parsed, so even an unreadable
    // one doesn't stop the reading, and the record keeps the amount of its own "T".
    QTest::newRow("a split amount is not the record's") << head + "T5\nSCasa\n$1e308\n^\n" << "" << "" << "5,00";
}

void TestImportQif::amountsThatCantBeRead()
{
    QFETCH(QString, qif);
    QFETCH(QString, error);
    const auto r = readQIF(qif, QifOptions());
    if (!error.isEmpty()) {
        QVERIFY(!r.ok);
        QCOMPARE(r.error, error);
        QVERIFY(r.rows.isEmpty());
        return;
    }
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows.size(), 1);
    // QTEST compares with the column of that name in the current row, so debit and credit need no
    // QFETCH.
    QTEST(r.rows[0].Debit, "debit");
    QTEST(r.rows[0].Credit, "credit");
}

void TestImportQif::memoShowsLargeStatementsInPart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("firstShownLine");   // the first line after the notice, when not whole
    const QString record = QStringLiteral("D01/02/2020\r\nT-1.00\r\n^\r\n");
    QTest::newRow("a statement") << record.repeated(3) << true << "";
    QTest::newRow("empty") << QString() << true << "";
    // 99999 ended lines plus the last one without an end make 100000, the most that is still shown
    // whole.
    QTest::newRow("100000 lines") << QStringLiteral("a\n").repeated(99999) + QStringLiteral("a") << true << "";
    // The empty line after the last line end counts too, so 100000 line ends make 100001 lines.
    QTest::newRow("100001 lines") << QStringLiteral("\n").repeated(100000) << false << "";
    // Were CR and LF counted apart, this text would have nearly twice the lines and would not be
    // shown whole.
    QTest::newRow("CR LF is one line end") << QStringLiteral("a\r\n").repeated(99999) + QStringLiteral("a") << true << "";
    QTest::newRow("lone CR ends a line") << QStringLiteral("a\r").repeated(100000) << false << "a";
    QTest::newRow("a line of 5000") << QStringLiteral("D01/02/2020\nP") + QString(4999, QLatin1Char('x')) << true << "";
    // With "P" the line has 5001 characters, one too many. A long line is shown as its first 200
    // characters and an ellipsis, here "P", 199 times "x" and U+2026.
    QTest::newRow("a line of 5001") << QStringLiteral("P") + QString(5000, QLatin1Char('x')) + QStringLiteral("\n^")
                                    << false << QStringLiteral("P") + QString(199, QLatin1Char('x')) + QChar(0x2026);
    // The length limit holds for a last line without a line end as well. The lines before it are
    // still shown as they are.
    QTest::newRow("a long line at the end") << record + QString(6000, QLatin1Char('x')) << false << "D01/02/2020";
}

void TestImportQif::memoShowsLargeStatementsInPart()
{
    QFETCH(QString, text);
    QFETCH(bool, whole);
    QFETCH(QString, firstShownLine);
    const MemoContent memo = statementMemoContent(text);
    QCOMPARE(memo.whole, whole);
    if (whole) {
        QCOMPARE(memo.shown, text);
        return;
    }
    QVERIFY2(memo.shown.startsWith(QStringLiteral("[Archivo demasiado grande para mostrarlo aquí (")), qPrintable(memo.shown.left(200)));
    const QStringList lines = memo.shown.split(QLatin1Char('\n'));
    // The allowance of three covers the lines around the preview, such as the notice and the line
    // after it, which put the first statement line at index 2.
    QVERIFY(lines.size() <= kMemoPreviewLines + 3);
    // value() returns an empty string past the end instead of failing, so a missing line would
    // only be noticed in the rows that expect text here.
    QCOMPARE(lines.value(2), firstShownLine);
    for (const QString &l : lines)
        QVERIFY(l.size() <= 201 || l.startsWith(QLatin1Char('[')));
}

void TestImportQif::valuesNeverRunOn()
{
    // The account block's "N" and "T" (a type name, not an amount) stay out; a
    // dateless record is counted, not merged into the next one.
    const QString qif = QStringLiteral("!Account\nNCaja\nTBank\n^\n!Type:Bank\nD15/01/2005\nT-1.00\n^\n"
                                       "NHuérfano\nT-9\n^\nD16/01/2005\nT-2.00\n^\n");
    const auto r = readQIF(qif, QifOptions());
    QVERIFY(r.ok);
    QCOMPARE(r.rows.size(), 2);
    QCOMPARE(rowText(r.rows[0]), QStringLiteral("15/01/2005||||||1,00|"));
    QCOMPARE(rowText(r.rows[1]), QStringLiteral("16/01/2005||||||2,00|"));
    // Only the record with payee and amount but no date is counted. The "!Account" block has no
    // date either, and must not raise the number to 2.
    QCOMPARE(r.warnings.size(), 1);
    QVERIFY(r.warnings[0].startsWith(QStringLiteral("1 registro(s) sin fecha")));

    // A header ends the record too, and the last record needs no "^".
    const auto r2 = readQIF(QStringLiteral("!Type:Bank\nD01/03/2005\nNA\n!Type:Cash\nD02/03/2005\nT5"), QifOptions());
    QVERIFY(r2.ok);
    QCOMPARE(r2.rows.size(), 2);
    QCOMPARE(r2.rows[0].Payee, QStringLiteral("A"));
    QCOMPARE(r2.rows[1].Credit, QStringLiteral("5,00"));
    // The payee "A" of the record closed by the header must not carry over into the next one.
    QVERIFY(r2.rows[1].Payee.isEmpty());
}

void TestImportQif::sameLetterForTwoFields()
{
    QifOptions o;
    o.tags.type = QifTagLetters::indexOf(u'N');   // type and payee both on "N"
    const auto r = readQIF(QStringLiteral("D01/03/2005\nNLuz\nT-3\n^\n"), o);
    QVERIFY(r.ok);
    QCOMPARE(r.rows[0].Type, QStringLiteral("Luz"));
    QCOMPARE(r.rows[0].Payee, QStringLiteral("Luz"));
    // An index outside the list gives "?" and not an out-of-range access.
    QCOMPARE(QifTagLetters::letter(9), QChar(u'?'));
}

void TestImportQif::fixtures()
{
    // UTF-8 with a mark: accents, an account block, a split, an investment section, no final "^".
    LoadedStatement f = loadStatementFile(data("qif_utf8_bom.qif"), StatementFileKind::Text);
    QVERIFY(f.ok);
    QVERIFY(f.decoded.byteOrderMark);
    auto r = readQIF(f.decoded.text, QifOptions());
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows.size(), 4);
    QCOMPARE(rowText(r.rows[0]), QStringLiteral("15/01/2005|Cheque|Supermercado Peñalver|Alimentación||Compra semanal|12,50|"));
    QCOMPARE(rowText(r.rows[1]), QStringLiteral("16/01/2005||Empresa & Hijos|Nómina:Enero||||1234,56"));
    // The split's own lines (and the stray date among them) do not touch the operation.
    QCOMPARE(rowText(r.rows[2]), QStringLiteral("20/01/2005|Tarjeta|El Corte Inglés|--Split--|||1234,56|"));
    QCOMPARE(rowText(r.rows[3]), QStringLiteral("31/01/2005||Café Ñandú|||||3,00"));
    // A skipped section beside readable operations is only a warning. In qif_no_bank.qif below,
    // where nothing else is left, the same kind of section makes the reading fail.
    QCOMPARE(r.warnings.size(), 1);
    QVERIFY(r.warnings[0].contains(QStringLiteral("!Type:Invst")));

    // Windows-1252, CR LF, parentheses for a negative amount.
    f = loadStatementFile(data("qif_cp1252.qif"), StatementFileKind::Text);
    QVERIFY(f.ok);
    QCOMPARE(f.decoded.encoding, TextEncoding::Windows1252);
    r = readQIF(f.decoded.text, QifOptions());
    QVERIFY(r.ok);
    QCOMPARE(r.rows.size(), 2);
    QCOMPARE(rowText(r.rows[0]), QStringLiteral("03/02/2006||Peluquería Begoña|||Corte € 45|45,00|"));
    QCOMPARE(r.rows[1].Payee, QStringLiteral("Farmacia López"));
    QCOMPARE(r.rows[1].Debit, QStringLiteral("12,00"));

    // Quicken US dates with the payee on "P".
    f = loadStatementFile(data("qif_us_dates.qif"), StatementFileKind::Text);
    // The default format takes 31 as the month and stops, which shows that the month-first format
    // and not some leniency makes the next reading work.
    QCOMPARE(readQIF(f.decoded.text, QifOptions()).error,
             QStringLiteral("Fecha < 12/31' 5 > no válida.\n\nImportación cancelada"));
    r = readQIF(f.decoded.text, quickenLetters(9));
    QVERIFY(r.ok);
    // With Quicken's letters the cheque number on "N" arrives in Type, and the payee on "P" in
    // Payee.
    QCOMPARE(rowText(r.rows[0]), QStringLiteral("05/01/2021|1042|Landlord LLC|Rent|||1500,00|"));
    QCOMPARE(rowText(r.rows[1]), QStringLiteral("31/12/2005||Employer|||||2000,00"));

    // Faults inside the repository: a bad date; nothing but lists and investments.
    f = loadStatementFile(data("qif_bad_date.qif"), StatementFileKind::Text);
    r = readQIF(f.decoded.text, QifOptions());
    QVERIFY(!r.ok);
    QVERIFY(r.error.startsWith(QStringLiteral("Fecha < 31/02/2005 >")));
    f = loadStatementFile(data("qif_no_bank.qif"), StatementFileKind::Text);
    r = readQIF(f.decoded.text, QifOptions());
    QVERIFY(!r.ok);
    QVERIFY(r.error.startsWith(QStringLiteral("Este archivo no contiene ninguna operación bancaria")));
    QVERIFY(r.error.contains(QStringLiteral("!Type:Invst")));
    QVERIFY(!readQIF(QString(), QifOptions()).ok);
}

void TestImportQif::realData_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("dateFormat");
    // Chooses the letters only. The date format has its own column, because files with Quicken's
    // letters come with different date orders.
    QTest::addColumn<bool>("quicken");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("warnings");
    QTest::newRow("qifparse") << "qif/giacomos_qifparse_file.qif" << 0 << false << 3
                              << "23/10/2013|||food:lunch|||6,50|" << "11/10/2013||||||48,00|" << 1;
    QTest::newRow("quiffen") << "qif/isaacharrisholt_quiffen_test.qif" << 8 << true << 6
                             << "10/02/2020||Opening Balance|[TestExport]||||0,00"
                             << "10/02/2020||Amazon.com|Food:Groceries||test order 1|100,00|" << 1;
    QTest::newRow("split") << "qif/isaacharrisholt_quiffen_test_split.qif" << 9 << true << 1
                           << "01/01/2000||A Payee|--Split--|||10,00|" << "01/01/2000||A Payee|--Split--|||10,00|" << 0;
    QTest::newRow("category override") << "qif/isaacharrisholt_quiffen_test_category_override.qif" << 0 << true << 4
                                       << "22/12/2017||Income For January|Income:Available next month||||1000,00"
                                       << "02/01/2018||GOUSTO.CO.UK - A LONDON  W3 VIS|Everyday Expenses:Gousto|||9,99|" << 0;
    QTest::newRow("circular") << "qif/isaacharrisholt_quiffen_test_circular_reference.qif" << 9 << true << 2
                              << "27/08/2021||ANDREAS APOTHEKE|Eigene Kategorien:Einkauf||Andreas Apotheke 26.08.2021 um 13:26:43 Uhr|9,00|"
                              << "27/08/2021||BROTHAUS GMBH|Eigene Kategorien:Einkauf||BROTHAUS GMBH 26.08.2021 um 13:23:55 Uhr|5,59|"
                              << 0;
}

void TestImportQif::realData()
{
    // The folder is not part of the test data above, so its absence skips the rows instead of
    // failing them.
    const QString dir = sharedRealDataDir();
    if (dir.isEmpty())
        QSKIP("the shared real-data folder is absent");
    QFETCH(QString, file);
    QFETCH(int, dateFormat);
    QFETCH(bool, quicken);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, warnings);
    const LoadedStatement f = loadStatementFile(dir + QLatin1Char('/') + file, StatementFileKind::Text);
    QVERIFY2(f.ok, qPrintable(f.error));
    QifOptions o = quicken ? quickenLetters(dateFormat) : QifOptions();
    // Needed for the rows without Quicken's letters, whose options were built without a format.
    // For the others it repeats the same value.
    o.dateFormat = dateFormat;
    const auto r = readQIF(f.decoded.text, o);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows.size(), count);
    QCOMPARE(rowText(r.rows.first()), first);
    QCOMPARE(rowText(r.rows.last()), last);
    QCOMPARE(r.warnings.size(), warnings);
    // Starting from the default format, the wizard proposes one that reads the file.
    QifOptions guessed = o;
    // The proposal may differ from the listed format, since several can read the same dates. So
    // only a successful reading is asked for, not equal rows.
    guessed.dateFormat = guessDateFormat(qifDateValues(f.decoded.text, o.tags), 0);
    QVERIFY(readQIF(f.decoded.text, guessed).ok);
}

// ---- The wizard, QIF side ------------------------------------------------------------

void TestImportQif::wizardMessages()
{
    QifOfxImport w(*m_data, *m_ui, ImportMode::QIF);
    QCOMPARE(w.importFormat(), QStringLiteral("QIF"));
    QCOMPARE(w.Caption(), QStringLiteral("Importar un archivo en formato QIF (formato de intercambio de Quicken)"));
    QCOMPARE(w.HelpContext(), 408);
    QVERIFY(!w.subcategoryCriterionVisible());

    // Nothing loaded.
    QVERIFY(!w.parseQIF(QStringLiteral("D01/01/2005\n^")));
    // The text itself is readable. It is the empty source file name that makes the wizard refuse,
    // which is why the later steps set a name by hand.
    QCOMPARE(m_ui->lastText(), QStringLiteral("No hay ningún archivo QIF para importar."));
    QCOMPARE(m_ui->boxes.last().caption, QStringLiteral("Información"));

    // An invalid date: the error box, an empty list, no hourglass left on.
    w.sourceFileName = QStringLiteral("x.qif");
    // parseFirstPage reports failure both ways: it returns false and shows the reader's error text
    // in a box.
    QVERIFY(!w.parseFirstPage(QStringLiteral("D32/01/2005\nT-1\n^\n")));
    QCOMPARE(m_ui->lastText(), QStringLiteral("Fecha < 32/01/2005 > no válida.\n\nImportación cancelada"));
    QCOMPARE(m_ui->boxes.last().caption, QStringLiteral("Error"));
    QVERIFY(w.Import.Rows.isEmpty());
    // The wait state has to be undone on the failing path as well. Otherwise the hourglass would
    // stay on behind the error box.
    QCOMPARE(m_ui->waitNesting(), 0);
    QCOMPARE(m_ui->waitOn, 0);

    // Read, compared with the account (empty: every row new), the count label.
    const int before = int(m_ui->boxes.size());
    QVERIFY(w.parseFirstPage(QStringLiteral("D01/03/2005\nT-3\n^\nD02/03/2005\nT4\n^\n")));
    // An unchanged number of boxes shows that a clean reading says nothing to the user.
    QCOMPARE(int(m_ui->boxes.size()), before);
    QCOMPARE(w.Import.Rows.size(), 2);
    QCOMPARE(w.Import.Rows[0].State, RowState::New);
    QCOMPARE(w.Import.recordCountText(2, StatementImport::CountContext::AfterReading), QStringLiteral("2 registros"));

    // Records left out are told once the file is read.
    QVERIFY(w.parseFirstPage(QStringLiteral("D01/03/2005\nT-3\n^\nNsin fecha\n^\n")));
    // The dateless record doesn't make parseFirstPage fail. It returned true, and the warning came
    // as a message afterwards.
    QVERIFY(m_ui->lastText().contains(QStringLiteral("sin fecha")));
}

void TestImportQif::wizardShowsProgressOnALargeFile()
{
    QifOfxImport w(*m_data, *m_ui, ImportMode::QIF);
    w.sourceFileName = QStringLiteral("x.qif");
    // A small file is read without a progress window.
    QVERIFY(w.parseFirstPage(QStringLiteral("D01/03/2005\nT-3\n^\n")));
    QVERIFY(m_ui->progress.isEmpty());

    // 60.000 records of 21 characters (1.260.000): one window, its bar
    // moving forward to the end, closed once read.
    const QString text = QStringLiteral("D01/03/2005\nT-3.00\n^\n").repeated(60000);
    QVERIFY(w.parseFirstPage(text));
    QCOMPARE(w.Import.Rows.size(), 60000);
    QCOMPARE(m_ui->progress.size(), 1);
    const ScriptedUi::Progress &p = m_ui->progress.first();
    QCOMPARE(p.title, QStringLiteral("Lectura del archivo QIF en curso ..."));
    QCOMPARE(p.bars, QStringList{QStringLiteral("Archivo leído :")});
    QVERIFY(p.ended);
    // Fifty steps over 1260000 characters mean one at least every 25200 on average, so the bar
    // moves visibly and doesn't just jump to the end.
    QVERIFY2(p.steps.size() >= 50, qPrintable(QString::number(p.steps.size())));
    for (qsizetype i = 0; i < p.steps.size(); ++i) {
        // Each step holds the bar's index, the position and the total. There is one bar, so the
        // index stays 0, and the total must not change during the reading.
        QCOMPARE(p.steps[i][0], qint64(0));
        QCOMPARE(p.steps[i][2], qint64(1260000));
        if (i > 0)
            QVERIFY(p.steps[i][1] >= p.steps[i - 1][1]);
    }
    // The last step has to equal the total, or the window would close on a bar that never filled.
    QCOMPARE(p.steps.last()[1], qint64(1260000));
}

void TestImportQif::wizardLoadsAndGuesses()
{
    QifOfxImport w(*m_data, *m_ui, ImportMode::QIF);
    ImportSettingsMap settings;
    // An empty settings map stands for a first start and gives the defaults, among them date
    // format 0.
    w.openDialog(settings);
    QCOMPARE(w.QifDateFormat, 0);
    const QString text = w.loadQIFFile(data("qif_us_dates.qif"));
    QCOMPARE(w.sourceFileName, data("qif_us_dates.qif"));
    QVERIFY(text.contains(QStringLiteral("Landlord")));
    QCOMPARE(w.QifDateFormat, 8);   // 0 cannot read "12/31' 5": the M/D/Y form is proposed
    QVERIFY(w.parseQIF(text));
    QCOMPARE(w.Import.Rows.size(), 2);
    QCOMPARE(w.Import.Rows[1].Date, QStringLiteral("31/12/2005"));

    // A file that reads in the current format keeps it.
    w.loadQIFFile(data("qif_cp1252.qif"));
    // A date such as 03/02/2006 also reads month first, so the format left by the previous file is
    // kept although it gives another day. The guess protects only against unreadable dates, not
    // against ambiguous ones.
    QCOMPARE(w.QifDateFormat, 8);
    w.QifDateFormat = 0;
    w.loadQIFFile(data("qif_cp1252.qif"));
    QCOMPARE(w.QifDateFormat, 0);
    QCOMPARE(w.LoadedEncoding, TextEncoding::Windows1252);
}

void TestImportQif::loadRefusesWhatIsNotAFile()
{
    QTemporaryDir tmp;
    QifOfxImport w(*m_data, *m_ui, ImportMode::QIF);
    QString error;
    // Failure gives an empty text and a message, and leaves the source file name empty, so a later
    // parse still finds nothing to import.
    QVERIFY(w.loadQIFFile(tmp.filePath(QStringLiteral("missing.qif")), &error).isEmpty());
    QVERIFY(w.sourceFileName.isEmpty());
    QVERIFY(error.contains(QStringLiteral("no existe")));
    QVERIFY(w.loadQIFFile(tmp.path(), &error).isEmpty());
    QVERIFY(error.contains(QStringLiteral("no es un archivo normal")));
    // A pipe is refused without waiting for a writer.
    const QString fifo = tmp.filePath(QStringLiteral("pipe.qif"));
    // Opening a pipe for reading normally blocks until something opens it for writing, so the file
    // type has to be checked first, or this test would hang.
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(w.loadQIFFile(fifo, &error).isEmpty());
    QVERIFY(error.contains(QStringLiteral("no es un archivo normal")));
    // An empty file reads as an empty text; Next then says there is nothing.
    const QString empty = tmp.filePath(QStringLiteral("empty.qif"));
    writeAll(empty, QByteArray());
    // Clears the pipe's message. An empty text is the result of a failure and of an empty file
    // alike, and only the error string tells them apart.
    error.clear();
    QVERIFY(w.loadQIFFile(empty, &error).isEmpty());
    QVERIFY(error.isEmpty());
    QVERIFY(!w.parseQIF(QString()));
    QCOMPARE(m_ui->lastText(), QStringLiteral("No hay ningún archivo QIF para importar."));
}

void TestImportQif::settingsRoundTrip()
{
    ImportSettingsMap s;
    QifOfxImport w(*m_data, *m_ui, ImportMode::QIF);
    w.openDialog(s);
    // The numbers are positions in the list of tag letters and not the letters themselves.
    QCOMPARE(w.QifTags.date, 0);
    QCOMPARE(w.QifTags.amount, 1);
    QCOMPARE(w.QifTags.type, 3);
    QCOMPARE(w.QifTags.payee, 2);
    QCOMPARE(w.QifTags.category, 5);
    QCOMPARE(w.QifTags.memo, 4);
    QVERIFY(!w.QifEditable);

    // Exchanges the positions of type and payee, so a value stored under the wrong key would be
    // noticed.
    w.QifTags.type = 2;
    w.QifTags.payee = 3;
    w.QifEditable = true;
    w.SaveSettings(s);
    QCOMPARE(s.values.value(QStringLiteral("QIF_TYPE")).toInt(), 2);
    QCOMPARE(s.values.value(QStringLiteral("QIF_TIERS")).toInt(), 3);
    // QifEditable is stored as it is and not inverted: true under this key means that the letters
    // can be edited.
    QCOMPARE(s.values.value(QStringLiteral("QIF_READONLY")).toBool(), true);
    QCOMPARE(s.values.value(QStringLiteral("ImportReleve_CB_Date")).toBool(), true);

    // Out-of-range or unreadable values fall back to the defaults.
    s.values.insert(QStringLiteral("QIF_DATE"), 99);
    // A plain conversion of "abc" to int gives 0, which is a valid position. The expected 4 shows
    // that the failed conversion itself is noticed.
    s.values.insert(QStringLiteral("QIF_MEMO"), QStringLiteral("abc"));
    QifOfxImport w2(*m_data, *m_ui, ImportMode::QIF);
    w2.openDialog(s);
    QCOMPARE(w2.QifTags.date, 0);
    QCOMPARE(w2.QifTags.memo, 4);
    // A bad value resets only its own field. The good ones from the same map are still used.
    QCOMPARE(w2.QifTags.type, 2);
    QVERIFY(w2.QifEditable);
    w2.resetQifDefaults();
    QCOMPARE(w2.QifTags.type, 3);
}

void TestImportQif::saveMemo()
{
    QTemporaryDir tmp;
    QifOfxImport w(*m_data, *m_ui, ImportMode::QIF);
    const QString text = w.loadQIFFile(data("qif_cp1252.qif"));
    const QString target = tmp.filePath(QStringLiteral("edited.qif"));
    // The added lines end in a bare LF and the last one has no end at all, so the saved file shows
    // how both are brought to CR LF.
    QVERIFY(w.SaveMemo(target, text + QStringLiteral("D05/02/2006\nT-1\nNÑu\n^")));
    const QByteArray written = ReadAll(target);
    QVERIFY(written.startsWith("!Type:Bank\r\nD03/02/2006\r\n"));
    QVERIFY(written.contains("Peluquer\xED" "a Bego\xF1" "a\r\n"));
    QVERIFY(written.endsWith("N\xD1u\r\n^\r\n"));
    // Line ends that already were CR LF must not get a second CR when the others are converted.
    QVERIFY(!written.contains("\r\r"));

    // Replacing asks first; Cancel keeps the file.
    m_ui->answers = {mrCancel};
    // Cancel makes SaveMemo return false, and the byte comparison below shows that the file wasn't
    // opened for writing before the question was answered.
    QVERIFY(!w.SaveMemo(target, QStringLiteral("x")));
    QCOMPARE(m_ui->lastText(), QStringLiteral("El archivo < ") + target
                                   + QStringLiteral(" > ya existe.\n\n¿Reemplazar el archivo existente?"));
    QCOMPARE(ReadAll(target), written);
    m_ui->answers = {mrOk};
    QVERIFY(w.SaveMemo(target, QStringLiteral("x")));
    // Replacing leaves nothing of the longer old file, and the missing final line end is added
    // here too.
    QCOMPARE(ReadAll(target), QByteArray("x\r\n"));
}

// Runs without a GUI application, which is enough because boxes and progress go to ScriptedUi. The
// .moc include below is needed because the Q_OBJECT class is declared in a source file, and its
// name has to follow this file's name.
QTEST_GUILESS_MAIN(TestImportQif)
#include "tst_qifreader.moc"
