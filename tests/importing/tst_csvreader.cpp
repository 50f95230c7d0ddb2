// Delimited-text statements: splitting, the mapping, dates and amounts, the
// ".imp" files, bad input, the real files, and importing the same rows twice.

#include "RecordingEditOwner.h"
#include "importing/CsvReader.h"
#include "model/Account.h"
#include "model/Dates.h"
#include "importing/StatementImport.h"
#include "TestSupport.h"
#include "importing/TextDecoding.h"

#include <QDir>
#include <QtTest>

namespace {

// Fields left out of the list keep the default column set by CsvImportParameters. Columns count
// from 0 but firstLine counts from 1, so column 0 with firstLine 2 means the first cell, read from
// the second line on. Giving CsvDebit and CsvCredit the same column asks for one signed amount
// column.
CsvImportParameters mapping(std::initializer_list<std::pair<CsvField, int>> fields, int firstLine = 1, int delimiter = 1,
                            int dateFormat = 0)
{
    CsvImportParameters p;
    p.delimiter = delimiter;
    p.firstLine = firstLine;
    p.dateFormat = dateFormat;
    for (const auto &[field, column] : fields)
        p.columns[field] = column;
    return p;
}

// Flattens a row so that one comparison covers six fields. Empty fields still leave their bar:
// "20/01/2005||Nomina|||1234,56" has no value date, no notes and no debit, so a value landing in
// the wrong field shows. SourceLine is not part of the text and needs its own check.
QString rowText(const ImportRow &r)
{
    return QStringList{r.Date, r.DateValue, r.Payee, r.Notes, r.Debit, r.Credit}.join(QLatin1Char('|'));
}

// Takes text that is already decoded; tests that start from bytes call decodeStatementText or
// loadStatementFile first. The delimiter comes from the mapping, so the same parameters drive both
// the splitting and the reading.
StatementReadResult read(const QString &text, const CsvImportParameters &p)
{
    return readCsvRows(splitDelimitedText(text, csvDelimiter(p.delimiter)), p);
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs a "name_data" slot before
// "name", which then runs once per data row. The two names must stay in step, or the test loses
// its rows. There are no data members, so no test depends on another having run.
class TestCsvReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void splitting_data();
    void splitting();
    void bomStatement();
    void amounts_data();
    void amounts();
    void errorsNameTheLine_data();
    void errorsNameTheLine();
    void quotedFieldOfMillionsOfLineBreaks();
    void importParameters();
    void importParametersOutOfRange();
    void encodings();
    void sameStatementTwiceAddsNothing();
    void realFiles_data();
    void realFiles();
};

void TestCsvReader::splitting_data()
{
    QTest::addColumn<QString>("text");
    // The width of the widest row, not of the first: the title line case expects 3 although its
    // first row has one cell.
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("firstRow");
    QTest::addColumn<int>("rows");
    QTest::newRow("first field quoted") << "\"a\";b;c\n" << 3 << QStringList{"a", "b", "c"} << 1;
    QTest::newRow("delimiter inside quotes") << "\"Super; Centro\";x" << 2 << QStringList{"Super; Centro", "x"} << 1;
    QTest::newRow("doubled quote") << "\"dice \"\"hola\"\"\";1\n" << 2 << QStringList{"dice \"hola\"", "1"} << 1;
    // Three text lines make two rows, because a line break inside quotes becomes a blank within
    // the cell.
    QTest::newRow("line break inside quotes") << "\"a\nb\";1\nc;2\n" << 2 << QStringList{"a b", "1"} << 2;
    QTest::newRow("no final line break") << "a;b\nc;d" << 2 << QStringList{"a", "b"} << 2;
    // CR LF ends one row, not two, and a lone CR ends a row as well.
    QTest::newRow("CR LF and CR") << "a;b\r\nc;d\re;f\r\n" << 2 << QStringList{"a", "b"} << 3;
    // A short row is not padded to the grid's width, so row(0) keeps its single cell.
    QTest::newRow("title line with one cell") << "Movimientos\nFecha;Importe;X\n" << 3 << QStringList{"Movimientos"} << 2;
    QTest::newRow("no-break spaces trimmed") << QString::fromUtf8("\u00A0a\u00A0;b \n") << 2 << QStringList{"a", "b"} << 1;
    // A quote that opens a field and is never closed takes in the rest of the text: delimiters
    // become plain characters, line breaks become blanks, and the final one is trimmed away.
    QTest::newRow("unbalanced quote") << "\"a;b\nc;d\n" << 1 << QStringList{"a;b c;d"} << 1;
    // A quote in the middle of a field is dropped but still hides the delimiter after it, so the
    // first row is the single cell "5 tubo;1". Unlike the unbalanced quote above, it does not
    // reach past the line break: "x;2" remains a row of two cells.
    QTest::newRow("quote inside a field") << "5\" tubo;1\nx;2\n" << 2 << QStringList{"5 tubo;1"} << 2;
}

void TestCsvReader::splitting()
{
    QFETCH(QString, text);
    const CsvGrid grid = splitDelimitedText(text, QLatin1Char(';'));
    // QTEST compares with the named column of the current data row, so these strings must match
    // those given to addColumn.
    QTEST(grid.columns, "columns");
    QTEST(grid.row(0), "firstRow");
    QTEST(grid.rowCount(), "rows");
}

void TestCsvReader::bomStatement()
{
    // The literal is cut after \xBF because a hex escape takes every hex digit that follows, and
    // the "F" of "Fecha" is one.
    const QByteArray bytes = "\xEF\xBB\xBF" "Fecha;F.Valor;Concepto;Importe\r\n"
                             "15/01/2005;16/01/2005;\"Super; Centro\";-45,00\r\n"
                             "20/01/2005;;Nomina;1.234,56\r\n";
    const DecodedText decoded = decodeStatementText(bytes);
    const CsvGrid grid = splitDelimitedText(decoded.text, QLatin1Char(';'));
    QCOMPARE(grid.columns, 4);
    // Fails if the byte order mark survives decoding, since it would then be stuck to the front of
    // the first header cell.
    QCOMPARE(grid.row(0).first(), QStringLiteral("Fecha"));
    const auto p = mapping({{CsvDate, 0}, {CsvDateValue, 1}, {CsvPayee, 2}, {CsvDebit, 3}, {CsvCredit, 3}}, 2);
    const StatementReadResult r = readCsvRows(grid, p);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows.size(), 2);
    // "-45,00" arrives as a debit without its sign, and in the next row "1.234,56" loses its
    // thousands point.
    QCOMPARE(rowText(r.rows[0]), QStringLiteral("15/01/2005|16/01/2005|Super; Centro||45,00|"));
    QCOMPARE(rowText(r.rows[1]), QStringLiteral("20/01/2005||Nomina|||1234,56"));

    // A first line beyond the rows falls back to 1: the header is then an invalid date.
    int used = 0;
    auto beyond = p;
    beyond.firstLine = 40;
    const StatementReadResult b = readCsvRows(grid, beyond, &used);
    QCOMPARE(used, 1);
    QVERIFY(!b.ok);
}

void TestCsvReader::amounts_data()
{
    QTest::addColumn<QString>("text");
    // With equal column numbers the sign decides between debit and credit; with different ones the
    // column decides.
    QTest::addColumn<int>("debitColumn");
    QTest::addColumn<int>("creditColumn");
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QString>("credit");
    QTest::newRow("signed -45,00") << "15/01/2005;-45,00" << 1 << 1 << "45,00" << "";
    QTest::newRow("signed 45,00") << "15/01/2005;45,00" << 1 << 1 << "" << "45,00";
    // A lone point with two digits after it is the decimal mark here, while in "1.234,56-" below
    // the point groups thousands. Both results are written with a comma and no grouping.
    QTest::newRow("signed 12.50") << "15/01/2005;12.50" << 1 << 1 << "" << "12,50";
    QTest::newRow("trailing minus") << "15/01/2005;1.234,56-" << 1 << 1 << "1234,56" << "";
    QTest::newRow("parentheses") << "15/01/2005;(45,00)" << 1 << 1 << "45,00" << "";
    QTest::newRow("currency") << "15/01/2005;45,00 EUR" << 1 << 1 << "" << "45,00";
    // In a column of its own the side is already known, so "-45,00" is a debit of 45,00 and does
    // not turn into a credit.
    QTest::newRow("debit column, sign dropped") << "15/01/2005;-45,00;" << 1 << 2 << "45,00" << "";
    QTest::newRow("credit column") << "16/01/2005;;12,00" << 1 << 2 << "" << "12,00";
    // A zero counts as no amount: the debit is expected empty, not "0,00", which leaves the row
    // with one side only.
    QTest::newRow("zero in the other column") << "16/01/2005;0,00;12,00" << 1 << 2 << "" << "12,00";
    // Eleven whole digits are still accepted; the error cases below refuse 1000000000000.00, which
    // has thirteen.
    QTest::newRow("large") << "16/01/2005;99.999.999.999,99" << 1 << 1 << "" << "99999999999,99";
}

void TestCsvReader::amounts()
{
    QFETCH(QString, text);
    QFETCH(int, debitColumn);
    QFETCH(int, creditColumn);
    const StatementReadResult r = read(text, mapping({{CsvDate, 0}, {CsvDebit, debitColumn}, {CsvCredit, creditColumn}}));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows.size(), 1);
    QTEST(r.rows[0].Debit, "debit");
    QTEST(r.rows[0].Credit, "credit");
}

void TestCsvReader::errorsNameTheLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("dateColumn");
    QTest::addColumn<QString>("error");
    QTest::newRow("no date column") << "15/01/2005;1" << -1 << "¡La primera columna es imprescindible!\n\nImportación abandonada";
    // The date has the right shape but is not a day of the calendar. The valid first line does not
    // save the import, as the test also expects no rows.
    QTest::newRow("impossible date") << "15/01/2005;1\n31/02/2005;x;1,00" << 0
                                     << "Fecha no válida \"31/02/2005\" (línea 2)\nImportación abandonada";
    QTest::newRow("amount with letters") << "15/01/2005;1\n\n16/01/2005;doce" << 0
                                         << "Importe no válido \"doce\" (línea 3)\nImportación abandonada";
    QTest::newRow("huge amount") << "15/01/2005;99999999999999999999999999,00" << 0
                                 << "Importe no válido \"99999999999999999999999999,00\" (línea 1)";
    // The limit applies to the size of the amount whatever its sign.
    QTest::newRow("trillions") << "15/01/2005;-5000000000000" << 0
                               << "Importe no válido \"-5000000000000\" (línea 1)\nImportación abandonada";
    QTest::newRow("past the limit") << "15/01/2005;1\n16/01/2005;1000000000000.00" << 0
                                    << "Importe no válido \"1000000000000.00\" (línea 2)\nImportación abandonada";
    // Common floating-point conversions accept "1e308" and "NaN", so an amount parser that relied
    // on one alone would let both cases through.
    QTest::newRow("exponent") << "15/01/2005;1e308" << 0 << "Importe no válido \"1e308\" (línea 1)\nImportación abandonada";
    QTest::newRow("not a number") << "15/01/2005;NaN" << 0 << "Importe no válido \"NaN\" (línea 1)\nImportación abandonada";
    // A line holding nothing but delimiters is as empty as a blank one. A statement without
    // operations is an error, not an empty success.
    QTest::newRow("only empty lines") << "\n;;\n\n" << 0
                                      << "El archivo no contiene ninguna operación a partir de la línea 1.\nImportación abandonada";
    // The expected text stops after 40 of the 300000 characters, so only the start of the quoted
    // value is checked.
    QTest::newRow("very long line") << "15/01/2005;1\n" + QString(300000, QLatin1Char('x')) << 0
                                    << "Fecha no válida \"" + QString(40, QLatin1Char('x'));
}

void TestCsvReader::errorsNameTheLine()
{
    QFETCH(QString, text);
    QFETCH(int, dateColumn);
    QFETCH(QString, error);
    // A dateColumn of -1 stands for an unmapped date, as in the first data row.
    const StatementReadResult r = read(text, mapping({{CsvDate, dateColumn}, {CsvDebit, 1}, {CsvCredit, 1}}));
    QVERIFY(!r.ok);
    // Reading is all or nothing: rows read before the bad line must not be handed back.
    QVERIFY(r.rows.isEmpty());
    // Only the beginning is compared, since some data rows give just the first part of the
    // message.
    QVERIFY2(r.error.startsWith(error), qPrintable(r.error));
}

void TestCsvReader::quotedFieldOfMillionsOfLineBreaks()
{
    // One quoted field holding a million line breaks is one cell of one row,
    // its line breaks made blanks; the row after it knows its line.
    const QString text = QStringLiteral("01/01/2020;\"") + QStringLiteral("x\n").repeated(1000000)
                         + QStringLiteral("\";1,00\n02/01/2020;Tienda;-2,50\n");
    const CsvGrid grid = splitDelimitedText(text, QLatin1Char(';'));
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.lineNumber(1), 1000002);
    const StatementReadResult r = read(text, mapping({{CsvDate, 0}, {CsvNote, 1}, {CsvDebit, 2}, {CsvCredit, 2}}));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows.size(), 2);
    // A million "x" and a million blanks make 2000000 characters; trimming takes the last blank.
    QCOMPARE(r.rows[0].Notes.size(), 1999999);
    QVERIFY(r.rows[0].Notes.startsWith(QStringLiteral("x x x")));
    QCOMPARE(r.rows[0].Credit, QStringLiteral("1,00"));
    // The line number must pass from the grid to the row, or later messages would point at the
    // second line.
    QCOMPARE(r.rows[1].SourceLine, 1000002);
    QCOMPARE(r.rows[1].Debit, QStringLiteral("2,50"));
}

void TestCsvReader::importParameters()
{
    IsolatedFolders folders;
    const auto p = mapping({{CsvDate, 0}, {CsvDateValue, 1}, {CsvPayee, 2}, {CsvDebit, 3}, {CsvCredit, 3}}, 2);
    // Compares the exact bytes: key order, CR LF endings, and an empty value for an unmapped field
    // instead of -1. Line counts from 1 while the column numbers count from 0.
    QCOMPARE(importParametersText(p),
             QByteArray("[Importation]\r\nDelimiteur=1\r\nFormatDate=0\r\nLine=2\r\nDate=0\r\nDateValue=1\r\nType=\r\n"
                        "Tiers=2\r\nCategorie=\r\nS/categorie=\r\nNote=\r\nDebit=3\r\nCredit=3\r\n"));
    const QString path = folders.root() + "/banco.imp";
    QString error;
    QVERIFY(saveImportParameters(path, p, &error));
    const auto back = loadImportParameters(path, &error);
    QVERIFY(back);
    // Compares whole objects, so the keys written empty must come back as unmapped columns.
    QVERIFY(*back == p);
    QVERIFY(!loadImportParameters(folders.root() + "/no.imp", &error));
    QVERIFY(error.contains(QStringLiteral("no.imp")));
    // Saving does not create missing folders; it reports failure.
    QVERIFY(!saveImportParameters(folders.root() + "/no/such/dir/x.imp", p, &error));
}

void TestCsvReader::importParametersOutOfRange()
{
    // Each unusable value falls back on its own without spoiling its neighbours. The section is
    // found despite its lower-case name, and the blanks around the 4 in "Debit= 4 " are ignored.
    const CsvImportParameters p = parseImportParameters(
        "[importation]\nDELIMITEUR=9\nFormatDate=40\nLine=abc\nDate=99999\nTiers=-2\nDebit= 4 \n[Otra]\nCredit=1\n");
    QCOMPARE(p.delimiter, 1);
    QCOMPARE(p.dateFormat, 0);
    QCOMPARE(p.firstLine, 1);
    // Columns that are too large or negative become -1, unmapped, and are not clamped to some
    // other column that would then be read by mistake.
    QCOMPARE(p.columns[CsvDate], -1);
    QCOMPARE(p.columns[CsvPayee], -1);
    QCOMPARE(p.columns[CsvDebit], 4);
    // The Credit key sits under [Otra], and keys of other sections are not taken.
    QCOMPARE(p.columns[CsvCredit], -1);
    // Input with no section or key at all gives the defaults.
    QVERIFY(parseImportParameters(QByteArray(5000, '\0')) == CsvImportParameters());
}

void TestCsvReader::encodings()
{
    const auto p = mapping({{CsvDate, 0}, {CsvPayee, 1}, {CsvDebit, 2}, {CsvCredit, 2}});
    // The same row in three encodings. The single byte E9 followed by a blank is not valid UTF-8,
    // which is what tells the first sample apart from the second; the third also carries a byte
    // order mark.
    for (const QByteArray &bytes : {QByteArray("15/01/2005;Caf\xE9 \x80;-1,00\n"),            // Windows-1252
                                    QByteArray("15/01/2005;Caf\xC3\xA9 \xE2\x82\xAC;-1,00\n"),  // UTF-8
                                    QByteArray("\xEF\xBB\xBF" "15/01/2005;Caf\xC3\xA9 \xE2\x82\xAC;-1,00\n")}) {
        const StatementReadResult r = read(decodeStatementText(bytes).text, p);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.rows[0].Payee, QString::fromUtf8("Café €"));
    }
}

void TestCsvReader::sameStatementTwiceAddsNothing()
{
    const QString text = QStringLiteral("15/01/2005;Luz;-30,00\n15/01/2005;Luz;-30,00\n20/01/2005;Agua;-12,50\n");
    const auto p = mapping({{CsvDate, 0}, {CsvPayee, 1}, {CsvDebit, 2}, {CsvCredit, 2}});
    Account account;
    // Only the account lives through both rounds. The first finds it empty and adds three
    // operations; the second compares the same rows with those three and adds none.
    for (int round = 0; round < 2; ++round) {
        // A new import each round, so nothing remembered from the first can explain the second
        // result. The criteria are set before the comparison with the account, and the final list
        // is built after it.
        StatementImport import(ImportMode::CSV);
        import.Criteria = CompareCriteria{};
        import.Criteria.Payee = true;
        import.Criteria.DebitCredit = true;
        const StatementReadResult r = read(text, p);
        import.setRows(r.rows);
        import.compareWithAccount(account.Operations);
        import.buildFinalList();
        bool modified = false;
        const int added = import.ImportIntoAccount(editOf(account, &modified), ImportScope::All, {}, ImportMark::None);
        QCOMPARE(added, round == 0 ? 3 : 0);   // the two equal rows are both real
        // Checks the account itself as well as the returned count, so an operation added without
        // being counted would show.
        QCOMPARE(account.Operations.count(), 3);
    }
}

// Lets the parameters travel in a QVariant, which addColumn and QFETCH need for a type of our own.
// It must stand at file scope before the first use below.
Q_DECLARE_METATYPE(CsvImportParameters)

void TestCsvReader::realFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<CsvImportParameters>("params");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("first");   // rowText of the first row
    // Left empty where the last row is not compared.
    QTest::addColumn<QString>("last");
    // Read from the files by hand: credits less debits of the rows as the
    // mapping takes them, and the earliest and latest dates.
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");

    // Mint writes the side in a "Transaction Type" column that no field
    // takes: the amounts read right, all as credits.
    QTest::newRow("mint") << "egh_ledger-autosync_mint.csv"
                          << mapping({{CsvDate, 0}, {CsvPayee, 1}, {CsvNote, 2}, {CsvDebit, 3}, {CsvCredit, 3}}, 2, 2, 8)
                          << 2 << "02/08/2016||Amazon|AMAZON MKTPLACE PMTS AMZN.COM/BILL WA||29,99"
                          << "02/06/2016||Autopay Rautopay Auto|AUTOPAY 000000000000000RAUTOPAY AUTO-PMT||123,45"
                          << "153,44" << "02/06/2016" << "02/08/2016";
    // One debit and one credit: 1120,00 less 20,00 gives 1100,00.
    QTest::newRow("paypal") << "egh_ledger-autosync_paypal.csv"
                            << mapping({{CsvDate, 0}, {CsvPayee, 3}, {CsvNote, 4}, {CsvDebit, 7}, {CsvCredit, 7}}, 2, 2, 8)
                            << 2 << "04/06/2016||Jane Doe|Recurring Payment Sent|20,00|"
                            << "04/06/2016||Debit Card|Charge From Debit Card||1120,00"
                            << "1100,00" << "04/06/2016" << "04/06/2016";
    QTest::newRow("ING") << "fabolhak_ofxstatement-de-ing_test_with_saldo_1.csv"
                         << mapping({{CsvDate, 0}, {CsvDateValue, 1}, {CsvPayee, 2}, {CsvNote, 4}, {CsvDebit, 7},
                                     {CsvCredit, 7}}, 16, 1, 0)
                         << 9 << "28/12/2018|28/12/2018|PayDude (Europe) S.a.r.l. et Cie., S .C.A.|PP.1234.PP . Blumen Berther|5,50|"
                         << "" << "-178,60" << "09/12/2018" << "28/12/2018";
    // The fields need not follow the order of the columns: the payee is in column 11, the note in
    // column 4. The sum is 123,00 less 1234,56.
    QTest::newRow("Sparkasse") << "omarkohl_ofxstatement-sparkasse-freiburg_simple1.csv"
                               << mapping({{CsvDate, 1}, {CsvDateValue, 2}, {CsvPayee, 11}, {CsvNote, 4}, {CsvDebit, 14},
                                           {CsvCredit, 14}}, 2, 1, 1)
                               << 2 << "28/03/2018|03/04/2018|ASDF Immobilien GmbH|1234123412341 1234123412 MIETE04/18|1234,56|"
                               << QString::fromUtf8("28/03/2018|28/03/2018|Sabrina Mustermann|Geschenk Hans Meyer abzügl. Schulden||123,00")
                               << "-1111,56" << "28/03/2018" << "28/03/2018";
    // The second row is not spelled out, but the sum pins it down: 1500,00 in the first leaves a
    // debit of 500,00.
    QTest::newRow("csb43 as text") << "simonmichael_hledger_csb43.csv"
                                   << mapping({{CsvDate, 23}, {CsvDateValue, 24}, {CsvNote, 19}, {CsvDebit, 25}, {CsvCredit, 25}}, 2, 2, 4)
                                   << 2 << "02/11/2019|02/11/2019||MY_INCOME_LINE||1500,00" << ""
                                   << "1000,00" << "02/11/2019" << "10/11/2019";
    QTest::newRow("import_a") << "simonmichael_hledger_import_a.csv" << mapping({{CsvDate, 0}, {CsvDebit, 1}, {CsvCredit, 1}}, 1, 2, 4)
                              << 1 << "01/01/2020|||||1000000,00" << "" << "1000000,00" << "01/01/2020" << "01/01/2020";
    QTest::newRow("cp1252") << "simonmichael_hledger_sample.fr.cp1252.csv"
                            << mapping({{CsvDate, 0}, {CsvPayee, 1}, {CsvDebit, 2}, {CsvCredit, 2}}, 2, 2, 4)
                            << 3 << QString::fromUtf8("22/03/2012||DÉPÔT|||50,00")
                            << QString::fromUtf8("24/03/2012||CAFÉ — €20 REÇU||20,00|") << "20,00" << "22/03/2012"
                            << "24/03/2012";
    // ISO 8859-1 has no code for the long dash or the euro sign, so question marks are expected
    // where the Windows-1252 sample has them.
    QTest::newRow("iso-8859-1") << "simonmichael_hledger_sample.fr.iso88591.csv"
                                << mapping({{CsvDate, 0}, {CsvPayee, 1}, {CsvDebit, 2}, {CsvCredit, 2}}, 2, 2, 4)
                                << 3 << QString::fromUtf8("22/03/2012||DÉPÔT|||50,00")
                                << QString::fromUtf8("24/03/2012||CAFÉ ? ?20 REÇU||20,00|") << "20,00" << "22/03/2012"
                                << "24/03/2012";
    // Debit and credit have separate columns here. The full row text is compared, so an invisible
    // mark left in a cell would make it differ.
    QTest::newRow("ynab, right-to-left marks") << "simonmichael_hledger_ynab4-rtl.csv"
                                              << mapping({{CsvDate, 3}, {CsvPayee, 4}, {CsvNote, 8}, {CsvDebit, 9}, {CsvCredit, 10}}, 2, 2, 4)
                                              << 2 << "07/11/2022||shop1|Lunch|4,75|" << "11/12/2022||coffeeshop|Coffee|93,21|"
                                              << "-97,96" << "07/11/2022" << "11/12/2022";
}

void TestCsvReader::realFiles()
{
    const QString dir = sharedRealDataDir();
    if (dir.isEmpty())
        QSKIP("the shared real statements are not here");
    QFETCH(QString, file);
    QFETCH(CsvImportParameters, params);
    QFETCH(int, rows);
    QFETCH(QString, first);
    QFETCH(QString, last);
    // Only the decoded text is taken from the loaded file; the split uses the delimiter of this
    // row's mapping.
    const LoadedStatement loaded = loadStatementFile(dir + "/csv/" + file, StatementFileKind::Text);
    QVERIFY2(loaded.ok, qPrintable(loaded.error));
    const StatementReadResult r = read(loaded.decoded.text, params);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows.size(), rows);
    QCOMPARE(rowText(r.rows.first()), first);
    if (!last.isEmpty())
        QCOMPARE(rowText(r.rows.last()), last);
    QFETCH(QString, sum);
    QFETCH(QString, from);
    QFETCH(QString, to);
    Money total;
    QDate earliest, latest;
    for (const ImportRow &row : r.rows) {
        // The side without an amount counts as zero, so both can be applied without asking which
        // one is filled.
        total = total + Money::parseOrZero(row.Credit) - Money::parseOrZero(row.Debit);
        const auto d = Dates::parse(row.Date);
        // QVERIFY2 returns from the test on failure, so the date is not dereferenced below when
        // parsing gave nothing.
        QVERIFY2(d, qPrintable(row.Date));
        // Both dates start invalid, so the first row sets them. The row order cannot be relied on:
        // the mint sample runs from 02/08/2016 back to 02/06/2016.
        if (!earliest.isValid() || *d < earliest)
            earliest = *d;
        if (!latest.isValid() || *d > latest)
            latest = *d;
    }
    QCOMPARE(total.toFixed(), sum);
    QCOMPARE(Dates::format(earliest), from);
    QCOMPARE(Dates::format(latest), to);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestCsvReader)
#include "tst_csvreader.moc"
