// OFX statements: the tolerant reader for 1.x SGML and 2.x XML, real bank
// files, hostile files, and the OFX side of the import wizard.

#include "model/Account.h"
#include "model/Dates.h"
#include "importing/OfxReader.h"
#include "importing/QifOfxImport.h"
#include "TestSupport.h"
#include "importing/TextDecoding.h"

#include <QDir>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// TALVERA_TEST_DATA has to be a string literal, because the compiler joins it to "/" here; a path
// held in a variable would not build.
QString data(const char *name) { return QStringLiteral(TALVERA_TEST_DATA "/") + QLatin1String(name); }

// Eight fields give seven bars, empty ones included, so a value in the wrong column changes the
// text: "20/01/2005|FEE||||||3,00" is a credit with no payee, category, notes or debit. FitId and
// Statement are not part of it and are compared on their own where they matter.
QString rowText(const ImportRow &r)
{
    return QStringList{r.Date, r.Type, r.Payee, r.Category, r.Subcategory, r.Notes, r.Debit, r.Credit}.join(QLatin1Char('|'));
}

// Goes through the same two steps for each file, loading and then parsing. A load failure is
// handed back as a result holding the loader's message, so callers look at ok and error the same
// way whichever step failed.
StatementReadResult readFile(const QString &path)
{
    const LoadedStatement f = loadStatementFile(path, StatementFileKind::Ofx);
    if (!f.ok) {
        StatementReadResult r;
        r.error = f.error;
        return r;
    }
    return readOFX(f.decoded.text, OfxOptions());
}

// SGML style: the elements with a value have no closing tag, so a value ends at the line break or
// at the next tag. The first date carries a time and a zone; the second transaction has no NAME or
// MEMO. The text is plain ASCII, so fromLatin1 reads it unchanged.
const char *kSgmlExample = "OFXHEADER:100\n"
                           "DATA:OFXSGML\n"
                           "CHARSET:1252\n"
                           "\n"
                           "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKTRANLIST>\n"
                           "<STMTTRN>\n"
                           "<TRNTYPE>POS\n"
                           "<DTPOSTED>20050115120000[+1:CET]\n"
                           "<TRNAMT>-12.50\n"
                           "<NAME>SUPERMERCADO\n"
                           "<MEMO>COMPRA\n"
                           "</STMTTRN>\n"
                           "<STMTTRN>\n"
                           "<TRNTYPE>FEE\n"
                           "<DTPOSTED>20050120\n"
                           "<TRNAMT>3.00\n"
                           "</STMTTRN>\n"
                           "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";

} // namespace

// Most tests call readOFX directly, on inline text or through readFile; the last two drive
// QifOfxImport with the account and the scripted user interface. QtTest calls init and cleanup
// around each test function, and around each row of the data-driven ones, so no account or message
// passes from one to the next.
class TestImportOfx : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void sgmlAnyLayout();
    void xmlWithClosingTags();
    void typeMap();
    void statusAndEmptyFiles();
    void fixtures();
    void realData_data();
    void realData();
    void malformedNeverCrash();
    void hostileInputs();
    void amountsThatCantBeRead_data();
    void amountsThatCantBeRead();
    void cutAndDamagedFiles();

    void wizard();
    void typeMapSettings();

private:
    // Both are made in init and deleted in cleanup. The wizards take them by reference, so a
    // wizard must be a local of its test, gone before cleanup runs.
    ScriptedUi *m_ui = nullptr;
    Account *m_data = nullptr;
};

// The fixed day keeps results from depending on the date of the run.
void TestImportOfx::init()
{
    Dates::setTodayForTesting(QDate(2024, 5, 10));
    m_ui = new ScriptedUi;
    m_data = new Account;
}

// Also runs after a failed check, since a failing QVERIFY or QCOMPARE just returns from the test
// function. The null date replaces the fixed day so that it doesn't outlive the test.
void TestImportOfx::cleanup()
{
    delete m_data;
    delete m_ui;
    Dates::setTodayForTesting(QDate());
}

// The example as written gives the reference rows; each other layout must then give the same two,
// which shows that line breaks and indentation carry no meaning in the body.
void TestImportOfx::sgmlAnyLayout()
{
    const QString text = QString::fromLatin1(kSgmlExample);
    const auto r = readOFX(text, OfxOptions());
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows.size(), 2);
    // The time and zone are dropped from the date, POS goes through the default type map to
    // "Tarjeta", and the sign of -12.50 picks the debit column, where the amount stands without
    // sign and with a decimal comma.
    QCOMPARE(rowText(r.rows[0]), QStringLiteral("15/01/2005|Tarjeta|SUPERMERCADO|||COMPRA|12,50|"));
    // The sign alone decides the column: a FEE of 3.00 is positive and so lands in credit. FEE has
    // no translation in the default map and is kept as written.
    QCOMPARE(rowText(r.rows[1]), QStringLiteral("20/01/2005|FEE||||||3,00"));

    // The same statement on one line, indented, or with CR line ends reads the same.
    QString oneLine = text;
    // With every line break gone, "<TRNTYPE>POS<DTPOSTED>" leaves the next tag as the only end of
    // a value. The header lines run together too, so the next replacement puts an empty line back
    // between header and body.
    oneLine.replace(QLatin1Char('\n'), QString());
    oneLine.replace(QLatin1String("CHARSET:1252"), QLatin1String("CHARSET:1252\n\n"));
    QString indented = text;
    // Only breaks followed by a tag match, so the header lines stay as they are. Each value is now
    // followed by a break, a tab and spaces, none of which may end up in the row.
    indented.replace(QLatin1String("\n<"), QLatin1String("\n\t    <"));
    QString crOnly = text;
    crOnly.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    for (const QString &variant : {oneLine, indented, crOnly}) {
        const auto v = readOFX(variant, OfxOptions());
        QVERIFY2(v.ok, qPrintable(v.error));
        QCOMPARE(v.rows.size(), 2);
        QCOMPARE(rowText(v.rows[0]), rowText(r.rows[0]));
        QCOMPARE(rowText(v.rows[1]), rowText(r.rows[1]));
    }

    // Lower-case tags, a transaction closed by the next one and by the list end.
    const auto lower = readOFX(QStringLiteral("<ofx><stmttrn><trntype>atm<dtposted>20050301<trnamt>-20"
                                              "<stmttrn><dtposted>20050302<trnamt>5</banktranlist></ofx>"),
                               OfxOptions());
    // The first transaction has no end tag and is ended by the second <stmttrn>; the second is
    // ended by </banktranlist>. Without either rule the two would merge or the last one would be
    // lost.
    QVERIFY(lower.ok);
    QCOMPARE(lower.rows.size(), 2);
    // The type is matched in any letter case too, "atm" giving "Cajero", and a whole amount gets
    // its two decimals: -20 becomes 20,00.
    QCOMPARE(rowText(lower.rows[0]), QStringLiteral("01/03/2005|Cajero|||||20,00|"));
    QCOMPARE(lower.rows[1].Credit, QStringLiteral("5,00"));
}

// The XML form differs from the SGML one in its prologue, its closing tags and its self-closed
// elements. The text is already a QString here, so the encoding named in the prologue plays no
// part; decoding is covered by the fixture files.
void TestImportOfx::xmlWithClosingTags()
{
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?OFX OFXHEADER=\"200\" VERSION=\"211\"?>\n"
        "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKTRANLIST>\n  <STMTTRN>\n    <TRNTYPE>DEBIT</TRNTYPE>\n"
        "    <DTPOSTED>20050115</DTPOSTED>\n    <TRNAMT>-12.50</TRNAMT>\n    <NAME>Café &amp; Bar</NAME>\n"
        "    <MEMO/>\n  </STMTTRN>\n</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n");
    const auto r = readOFX(xml, OfxOptions());
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows.size(), 1);
    // "&amp;" is resolved to a plain "&", and the self-closed <MEMO/> counts as an empty memo: it
    // neither swallows what follows nor drops the transaction.
    QCOMPARE(rowText(r.rows[0]), QStringLiteral("15/01/2005|Transferencia emitida|Café & Bar||||12,50|"));
}

// Names, setting keys and translations are parallel lists tied by position alone. Adding or moving
// a type in one of them means doing the same in the others, or settings would be saved under
// another type's key.
void TestImportOfx::typeMap()
{
    const QStringList &d = ofxDefaultTypeMap();
    QCOMPARE(ofxTypeNames().size(), 13);
    QCOMPARE(d.size(), 13);
    // Checking both ends catches a list that was shifted or reordered while keeping its size.
    QCOMPARE(ofxTypeSettingKeys().first(), QStringLiteral("OFX_CHECK"));
    QCOMPARE(ofxTypeSettingKeys().last(), QStringLiteral("OFX_OTHER"));
    QCOMPARE(mapOfxType(QStringLiteral("pos"), d), QStringLiteral("Tarjeta"));
    QCOMPARE(mapOfxType(QStringLiteral("Credit"), d), QStringLiteral("Transferencia recibida"));
    QCOMPARE(mapOfxType(QStringLiteral("DIRECTDEBIT"), d), QStringLiteral("Domiciliación"));
    // A type without a translation comes back as it is, so the user still sees what the bank sent;
    // an empty type stays empty.
    QCOMPARE(mapOfxType(QStringLiteral("FEE"), d), QStringLiteral("FEE"));
    QCOMPARE(mapOfxType(QString(), d), QString());
    // A copy, as the default list is shared by all callers and is compared again in later tests.
    QStringList custom = d;
    // Position 6, counted from 0, belongs to POS. The wizard numbers the same entry 7, because its
    // row 0 is the heading.
    custom[6] = QStringLiteral("Tarjeta de débito");
    QCOMPARE(mapOfxType(QStringLiteral("POS"), custom), QStringLiteral("Tarjeta de débito"));
    QCOMPARE(mapOfxType(QStringLiteral("OTHER"), QStringList()), QStringLiteral("Otro")); // a short map takes the defaults
}

void TestImportOfx::statusAndEmptyFiles()
{
    // An error status is reported with the bank's message, not read as an empty statement.
    auto r = readFile(data("ofx_error_status.ofx"));
    // The refusal carries the bank's code and text, so the user can tell a bank error from a file
    // without movements.
    QVERIFY(!r.ok);
    QCOMPARE(r.error, QStringLiteral("El banco ha respondido con un error (código 2000):\nCuenta no disponible\n\n"
                                     "Importación abandonada"));
    // Even when transactions come with it.
    r = readOFX(QStringLiteral("<OFX><STATUS><CODE>15500<SEVERITY>ERROR</STATUS><STMTTRN><DTPOSTED>20050101"
                               "<TRNAMT>1</STMTTRN></OFX>"),
                OfxOptions());
    // Severity ERROR outweighs the dated transaction that comes with it: the reading fails and its
    // row is not handed over. With no MESSAGE element the text says "(sin mensaje)".
    QVERIFY(!r.ok);
    QVERIFY(r.error.contains(QStringLiteral("15500")) && r.error.contains(QStringLiteral("(sin mensaje)")));
    QVERIFY(r.rows.isEmpty());
    // A warning status keeps the rows and is told.
    r = readOFX(QStringLiteral("<OFX><STATUS><CODE>2003<SEVERITY>WARN<MESSAGE>Parcial</STATUS><STMTTRN>"
                               "<DTPOSTED>20050101<TRNAMT>1</STMTTRN></OFX>"),
                OfxOptions());
    // Severity WARN differs only in the outcome: the row stays and the bank's message goes to the
    // warnings, not to the error.
    QVERIFY(r.ok);
    QCOMPARE(r.warnings, QStringList{QStringLiteral("Aviso del banco (código 2003): Parcial")});

    r = readOFX(QStringLiteral("OFXHEADER:100\n\n<OFX></OFX>"), OfxOptions());
    // An <OFX> root with nothing in it is a valid but empty statement; text without that root is
    // not OFX at all. The two cases have separate messages, and the real files further down rely
    // on the difference.
    QCOMPARE(r.error, QStringLiteral("Este archivo no contiene ninguna operación para importar."));
    r = readOFX(QStringLiteral("this is totally not an ofx file"), OfxOptions());
    QCOMPARE(r.error, QStringLiteral("Este archivo no es un extracto en formato OFX."));
    r = readOFX(QString(), OfxOptions());
    QVERIFY(!r.ok);
    r = readOFX(QStringLiteral("<OFX><INVSTMTRS><INVTRANLIST><BUYMF><INVBUY><INVTRAN><FITID>1<DTTRADE>20050101"
                               "</INVTRAN><TOTAL>-120</INVBUY></BUYMF></INVTRANLIST></INVSTMTRS></OFX>"),
                OfxOptions());
    // Securities operations are counted but not imported. Here one purchase gives the "(1)", and
    // the user is told why the list is empty, not just that it is.
    QVERIFY(r.error.startsWith(QStringLiteral("Este extracto solo contiene operaciones de valores (1)")));
}

void TestImportOfx::fixtures()
{
    // One line, 1252 bytes, an entity, a comment inside a value, a PAYEE aggregate,
    // a decimal comma, a NUL byte, an unknown type.
    auto r = readFile(data("ofx_sgml_oneline_1252.ofx"));
    // The text is read from bytes here, so this covers decoding as well as parsing: the accents
    // and the euro sign in the expected rows come out right only if the code page is recognised.
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows.size(), 3);
    QCOMPARE(rowText(r.rows[0]), QStringLiteral("15/01/2005|Tarjeta|Café & Bar|||Compra  tarjeta|12,50|"));
    // The bank's own identifier of the transaction, which rowText leaves out.
    QCOMPARE(r.rows[0].FitId, QStringLiteral("A1"));
    QCOMPARE(rowText(r.rows[1]), QStringLiteral("20/01/2005|FEE|Comisión €|||||3,00"));
    // Inner double spaces are kept as they are, and the amount is written without a thousands
    // separator.
    QCOMPARE(rowText(r.rows[2]), QStringLiteral("25/01/2005|Depósito|Nómina  enero|||||1000,00"));
    QCOMPARE(r.statements.size(), 1);
    // The account number is text, so its leading zero survives.
    QCOMPARE(r.statements[0].accountId, QStringLiteral("0123456789"));
    QCOMPARE(r.statements[0].currency, QStringLiteral("EUR"));
    QVERIFY(r.warnings.isEmpty());

    // XML in UTF-8 with two statements: CDATA, references, a comment between elements.
    r = readFile(data("ofx_xml_utf8_two_statements.ofx"));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows.size(), 2);
    QCOMPARE(rowText(r.rows[0]), QStringLiteral("15/01/2005|Transferencia emitida|Café <Bar> & Co|||Señor € 12,50|12,50|"));
    QCOMPARE(rowText(r.rows[1]), QStringLiteral("31/01/2005|Intereses|Intereses|||||0,75"));
    // Rows of all statements come in a single list; Statement tells, counting from 0, which one a
    // row belongs to. As the wizard would import both accounts into one, the reader warns and
    // names them.
    QCOMPARE(r.rows[0].Statement, 0);
    QCOMPARE(r.rows[1].Statement, 1);
    QCOMPARE(r.warnings.size(), 1);
    QVERIFY(r.warnings[0].contains(QStringLiteral("2 extractos (cuentas 111, 222)")));

    // A transaction without a date is left out and told; alone, nothing is left to import.
    r = readFile(data("ofx_no_date.ofx"));
    // With no dated transaction left the reading is refused, and the note on what was left out is
    // added to the error after an empty line. It names the payee, the amount as the file writes it
    // and the FITID.
    QVERIFY(!r.ok);
    QCOMPARE(r.error, QStringLiteral("Este archivo no contiene ninguna operación para importar.\n\n"
                                     "1 operación(es) sin fecha (<DTPOSTED>) omitida(s): Sin fecha, -5.00, FITID Z9"));
    r = readFile(data("ofx_bad_date.ofx"));
    // A missing date costs one transaction, but a date that can't exist, here 31 February, refuses
    // the whole file.
    QCOMPARE(r.error, QStringLiteral("Fecha < 20050231 > no válida.\n\nImportación cancelada"));
    // Beside dated ones, the others are read and the undated ones told (the first three named).
    r = readOFX(QStringLiteral("<OFX><STMTTRN><DTPOSTED>20050101<TRNAMT>1</STMTTRN>"
                               "<STMTTRN><TRNAMT>-2<NAME>Sin</STMTTRN><STMTTRN><DTPOSTED></DTPOSTED><FITID>F2</STMTTRN>"
                               "<STMTTRN><NAME>C</STMTTRN><STMTTRN><NAME>D</STMTTRN>"
                               "<STMTTRN><DTPOSTED>20050102<TRNAMT>3</STMTTRN></OFX>"),
                OfxOptions());
    QVERIFY(r.ok);
    QCOMPARE(r.rows.size(), 2);
    QCOMPARE(r.rows[1].Date, QStringLiteral("02/01/2005"));
    // An empty <DTPOSTED> counts as no date. Four are left out: the first shows its name and
    // amount, the second has just its FITID, the third its name, and the fourth is only counted,
    // behind the "...".
    QCOMPARE(r.warnings,
             QStringList{QStringLiteral("4 operación(es) sin fecha (<DTPOSTED>) omitida(s): Sin, -2; FITID F2; C...")});
    // The cut transaction has no date: it is left out and told, the whole one is kept.
    r = readFile(data("ofx_truncated.ofx"));
    QVERIFY(r.ok);
    QCOMPARE(r.rows.size(), 1);
    QCOMPARE(rowText(r.rows[0]), QStringLiteral("01/03/2005|Transferencia recibida||||||10,00"));
    // The "?" stands for a transaction that was cut before its name, amount or FITID could be
    // read.
    QCOMPARE(r.warnings, QStringList{QStringLiteral("1 operación(es) sin fecha (<DTPOSTED>) omitida(s): ?")});
    r = readFile(data("ofx_not_ofx.ofx"));
    QCOMPARE(r.error, QStringLiteral("Este archivo no es un extracto en formato OFX."));
}

void TestImportOfx::realData_data()
{
    // Paths are relative to the shared folder. The column names and types must match the QFETCH
    // lines of realData, which looks them up by name while the test runs.
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("count");        // 0: refused
    QTest::addColumn<QString>("first");    // first row, or a part of the message when refused
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("warnings");

    // For a file with a single row `last` stays empty and is not compared, as it would repeat
    // `first`.
    QTest::newRow("latin1 accents") << "ofx1/egh_ledger-autosync_accented_characters_latin1.ofx" << 1
                                    << "20/09/2014|Adeudo|Virement Interac à: Jean||||58,73|" << "" << 0;
    QTest::newRow("apostrophe") << "ofx1/egh_ledger-autosync_apostrophe.ofx" << 1
                                << "20/09/2014|Adeudo|TRADER JOE'S #541 QPS||||58,73|" << "" << 0;
    // The last row shows that a zero amount is still written, as 0,00, and not left blank.
    QTest::newRow("comments") << "ofx1/egh_ledger-autosync_comments.ofx" << 2
                              << "27/10/2016|Transferencia recibida|AMAZON MKTPLACE PMTS AMZN.COM/BI|||||123,45"
                              << "27/10/2016|Transferencia emitida|XXXEXTRASTUFFXXX||||0,00|" << 0;
    QTest::newRow("income") << "ofx1/egh_ledger-autosync_income.ofx" << 0 << "operaciones de valores" << "" << 0;
    QTest::newRow("no institution") << "ofx1/egh_ledger-autosync_no-institution.ofx" << 3
                                    << "31/03/2011|Transferencia recibida|DIVIDEND EARNED FOR PERIOD OF 03|||DIVIDEND EARNED FOR "
                                       "PERIOD OF 03/01/2011 THROUGH 03/31/2011 ANNUAL PERCENTAGE YIELD EARNED IS 0.05%||0,01"
                                    << "07/04/2011|Cheque|RETURNED CHECK FEE, CHECK # 319|||RETURNED CHECK FEE, CHECK # 319 "
                                       "FOR $45.33 ON 04/07/11|25,00|"
                                    << 0;
    QTest::newRow("bank medium") << "ofx1/jseutter_ofxparse_bank_medium.ofx" << 3
                                 << "01/04/2009|Tarjeta|MCDONALD'S #112|||POS MERCHANDISE;MCDONALD'S #112|6,60|"
                                 << "03/04/2009|Tarjeta|CONNIE'S HAIR D|||POS MERCHANDISE;CONNIE'S HAIR D|22,00|" << 0;
    QTest::newRow("checking") << "ofx1/jseutter_ofxparse_checking.ofx" << 3
                              << "31/03/2011|Transferencia recibida|DIVIDEND EARNED FOR PERIOD OF 03|||DIVIDEND EARNED FOR "
                                 "PERIOD OF 03/01/2011 THROUGH 03/31/2011 ANNUAL PERCENTAGE YIELD EARNED IS 0.05%||0,01"
                              << "07/04/2011|Cheque|RETURNED CHECK FEE, CHECK # 319|||RETURNED CHECK FEE, CHECK # 319 "
                                 "FOR $45.33 ON 04/07/11|25,00|"
                              << 0;
    // When there is a memo but no name, the memo stays in the notes and the payee is left empty;
    // neither fills in for the other.
    QTest::newRow("empty tags") << "ofx1/jseutter_ofxparse_ofx-v102-empty-tags.ofx" << 1
                                << "07/05/2018|Transferencia recibida||||CBA:Transfer||12,34" << "" << 0;
    QTest::newRow("spec 1.6") << "ofx1/libofx_libofx_ofx_spec160_stmtrs_example.sgml" << 2
                              << "04/10/1996|Cheque|||||200,00|" << "20/10/1996|Cajero|||||300,00|" << 0;
    QTest::newRow("credit card") << "ofx2/jseutter_ofxparse_anzcc.ofx" << 1
                                 << "08/05/2017|Transferencia emitida||||SOME MEMO|5,50|" << "" << 0;
    QTest::newRow("error message") << "ofx2/jseutter_ofxparse_error_message.ofx" << 0
                                   << "(código 2000):\nGeneral Server Error" << "" << 0;
    QTest::newRow("two empty accounts") << "ofx2/jseutter_ofxparse_multiple_accounts.ofx" << 0
                                        << "ninguna operación para importar" << "" << 0;
    QTest::newRow("suncorp cdata") << "ofx2/jseutter_ofxparse_suncorp.ofx" << 1
                                   << "15/12/2013|Transferencia emitida|EFTPOS WDL HANDYWAY ALDI STORE|||EFTPOS WDL HANDYWAY "
                                      "ALDI STORE   GEELONG WEST VICAU|16,85|"
                                   << "" << 0;
    QTest::newRow("investment gbp") << "ofx2/libofx_libofx_another-example.xml" << 0 << "operaciones de valores" << "" << 0;
    // Two accounts in one file, hence the one warning. Rows keep the order of the file and are not
    // sorted by date: 24 August comes before 11 August.
    QTest::newRow("bank and card") << "ofx2/libofx_libofx_ofx-2.1.1-sect-16.5.3.2.ofx" << 3
                                   << "24/08/2005|Tarjeta|FrogKick Scuba Gear||||80,00|"
                                   << "11/08/2005|Transferencia recibida|Payment - Thank You|||||350,00" << 1;
    QTest::newRow("xml header sgml body") << "ofx2/libofx_libofx_ofx-2.1.1-sect-16.5.6.5.ofx" << 0
                                          << "operaciones de valores" << "" << 0;
    QTest::newRow("spec 2.0.1") << "ofx2/libofx_libofx_ofx_spec201_stmtrs_example.xml" << 2
                                << "04/10/1999|Cheque|||||200,00|" << "20/10/1999|Cajero|||||300,00|" << 0;
    QTest::newRow("empty OFX") << "ofx-malformed/jseutter_ofxparse_bank_small.ofx" << 0 << "ninguna operación" << "" << 0;
    // Despite the row's name, what is refused is a date that is there but doesn't exist, 31
    // February 2012.
    QTest::newRow("date missing") << "ofx-malformed/jseutter_ofxparse_date_missing.ofx" << 0
                                  << "Fecha < 20120231 > no válida." << "" << 0;
    QTest::newRow("month 20") << "ofx-malformed/jseutter_ofxparse_decimal_error.ofx" << 0
                              << "Fecha < 201120000000 > no válida." << "" << 0;
    // Damage outside the transactions doesn't refuse a file: the empty balance is passed over and
    // the movement is read.
    QTest::newRow("empty balance") << "ofx-malformed/jseutter_ofxparse_empty_balance.ofx" << 1
                                   << "08/03/2011|Otro|Foobar|||||120,00" << "" << 0;
    QTest::newRow("downcast") << "ofx-malformed/libofx_libofx_downcast.ofx" << 0 << "ninguna operación" << "" << 0;
    // From here on the message tells how far the reader got: "no es un extracto" when no OFX root
    // was recognised, "ninguna operación" when there was one but no transaction came out of it.
    QTest::newRow("plain text") << "ofx-malformed/libofx_libofx_failing-ofx-file1.xml" << 0 << "no es un extracto" << "" << 0;
    QTest::newRow("garbage tags") << "ofx-malformed/libofx_libofx_failing-ofx-file2.xml" << 0 << "ninguna operación" << "" << 0;
    QTest::newRow("never closed") << "ofx-malformed/libofx_libofx_heap-buffer-overflow-1.ofx" << 0 << "ninguna operación" << "" << 0;
    QTest::newRow("nul in header") << "ofx-malformed/libofx_libofx_heap-buffer-overflow-2.ofx" << 0 << "no es un extracto" << "" << 0;
    QTest::newRow("nested OFX") << "ofx-malformed/libofx_libofx_null-ptr-deref-1.ofx" << 0 << "ninguna operación" << "" << 0;
    QTest::newRow("OFC root") << "ofx-malformed/libofx_libofx_use-after-free.ofx" << 0 << "no es un extracto" << "" << 0;
}

void TestImportOfx::realData()
{
    // The folder is optional, so a machine without it reports these tests as skipped, not as
    // failed.
    const QString dir = sharedRealDataDir();
    if (dir.isEmpty())
        QSKIP("the shared real-data folder is absent");
    QFETCH(QString, file);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, warnings);
    const auto r = readFile(dir + QLatin1Char('/') + file);
    // For a refused file `first` is a part of the expected message and not a row; returning here
    // keeps it from being compared as one.
    if (count == 0) {
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(first), qPrintable(r.error));
        QVERIFY(r.rows.isEmpty());
        return;
    }
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows.size(), count);
    QCOMPARE(rowText(r.rows.first()), first);
    if (!last.isEmpty())
        QCOMPARE(rowText(r.rows.last()), last);
    // Only the number of warnings is checked; their wording is covered by the fixture tests.
    QCOMPARE(r.warnings.size(), warnings);
}

// Complements realData: that one knows the answer for the files it lists, this one holds any file
// to the general rule, so a new sample can be dropped in without touching the code.
void TestImportOfx::malformedNeverCrash()
{
    const QString dir = sharedRealDataDir();
    if (dir.isEmpty())
        QSKIP("the shared real-data folder is absent");
    // Every file of the folder, also ones added later: read, and either rows or a message.
    const QStringList files = QDir(dir + QStringLiteral("/ofx-malformed")).entryList(QDir::Files);
    // Without this an empty folder would pass with nothing read.
    QVERIFY(!files.isEmpty());
    for (const QString &name : files) {
        const auto r = readFile(dir + QStringLiteral("/ofx-malformed/") + name);
        // The rule of every result: ok exactly when there is no error text, and no rows with an
        // error. Callers test ok alone and count on it.
        QVERIFY2(r.ok == r.error.isEmpty(), qPrintable(name));
        QVERIFY2(r.ok || r.rows.isEmpty(), qPrintable(name));
    }
}

void TestImportOfx::hostileInputs()
{
    // None of these may crash, recurse or take quadratic time.
    const QStringList inputs = {
        QStringLiteral("<A>").repeated(200000),
        QStringLiteral("<STMTTRN>").repeated(50000),
        QString(1000000, QLatin1Char('<')),
        QStringLiteral("<") + QString(1000000, QLatin1Char('N')),
        QStringLiteral("<OFX><!--") + QString(1000000, QLatin1Char('-')),
        QStringLiteral("<OFX><NAME><![CDATA[") + QString(1000000, QLatin1Char(']')),
        QStringLiteral("<OFX><?") + QString(1000000, QLatin1Char('?')),
        QStringLiteral("<OFX><NAME>") + QStringLiteral("&#").repeated(500000),
        QStringLiteral("<OFX><NAME>") + QStringLiteral("&#99999999999;&#0;&#xD800;&bogus;&"),
        QStringLiteral("</").repeated(300000),
        QStringLiteral("<OFX a=\"").repeated(100000),
        QStringLiteral("<OFX><STMTTRN><DTPOSTED>20050101<TRNAMT>1<NAME>") + QString(2000000, QLatin1Char('x')),
        QString(100000, QChar(0)) + QStringLiteral("<OFX>"),
    };
    // Just the ok/error rule is checked, as what matters is that each call returns. The sizes are
    // large enough for recursion per tag to exhaust the stack and for repeated rescans to show in
    // the running time.
    for (const QString &input : inputs) {
        const auto r = readOFX(input, OfxOptions());
        QVERIFY(r.ok == r.error.isEmpty());
    }
    // The long value was read whole, as one payee.
    const auto big = readOFX(inputs[11], OfxOptions());
    // Index 11 is the entry with the 2,000,000 "x"; adding an input above it means changing this
    // number. Its transaction is open when the text ends, and it is kept all the same.
    QVERIFY(big.ok);
    QCOMPARE(big.rows.size(), 1);
    QCOMPARE(big.rows[0].Payee.size(), 2000000);
    // Invalid references stay as they are written.
    const auto refs = readOFX(QStringLiteral("<OFX><STMTTRN><DTPOSTED>20050101<NAME>a&#0;b&bogus;c&#x41;"),
                              OfxOptions());
    // "&#0;" and "&bogus;" are left letter by letter, while "&#x41;" is a valid reference and
    // becomes "A", so the payee ends in "cA".
    QCOMPARE(refs.rows[0].Payee, QStringLiteral("a&#0;b&bogus;cA"));
}

// An amount that can't be read refuses the whole file and names value and line, since skipping it
// would leave the account's balance wrong without a word.
void TestImportOfx::amountsThatCantBeRead_data()
{
    QTest::addColumn<QString>("ofx");
    QTest::addColumn<QString>("error");   // empty: read, with `debit` and `credit`
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QString>("credit");
    // TRNAMT on line 5.
    const auto one = [](const QString &amount) {
        return QStringLiteral("OFXHEADER:100\n\n<OFX>\n<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20200201\n<TRNAMT>%1\n"
                              "<NAME>Tienda\n</STMTTRN>\n</OFX>\n")
            .arg(amount);
    };
    const auto refused = [](const char *value, int line) {
        return QStringLiteral("Importe no válido \"%1\" (línea %2)\nImportación abandonada")
            .arg(QString::fromUtf8(value))
            .arg(line);
    };
    // Together with the largest amount below, these rows fix the limit: 999999999999.99 is read
    // and 1000000000000.00 is refused.
    QTest::newRow("trillions") << one("-5000000000000") << refused("-5000000000000", 5) << "" << "";
    QTest::newRow("past the limit") << one("1000000000000.00") << refused("1000000000000.00", 5) << "" << "";
    QTest::newRow("exponent") << one("1e308") << refused("1e308", 5) << "" << "";
    QTest::newRow("not a number") << one("NaN") << refused("NaN", 5) << "" << "";
    QTest::newRow("two decimal marks") << one("1.2.3") << refused("1.2.3", 5) << "" << "";
    // The message quotes the value after its references are resolved: "&#45;" has become "-". The
    // closing tag is not part of it.
    QTest::newRow("closed element, reference") << one("&#45;1e308</TRNAMT>") << refused("-1e308", 5) << "" << "";
    QTest::newRow("in CDATA") << one("<![CDATA[NaN]]>") << refused("NaN", 5) << "" << "";
    QTest::newRow("one line, second transaction")
        << QStringLiteral("<OFX><STMTTRN><DTPOSTED>20200201<TRNAMT>-1.00<STMTTRN><DTPOSTED>20200202<TRNAMT>1e308</OFX>")
        << refused("1e308", 1) << "" << "";
    QTest::newRow("CR line ends") << one("Infinity").replace(QLatin1Char('\n'), QLatin1Char('\r')) << refused("Infinity", 5)
                                  << "" << "";
    // What can be read still is.
    QTest::newRow("the largest amount") << one("-999999999999.99") << "" << "999999999999,99" << "";
    // An empty amount is neither an error nor a zero: the row is kept with both columns blank.
    QTest::newRow("empty amount") << one("") << "" << "" << "";
}

void TestImportOfx::amountsThatCantBeRead()
{
    QFETCH(QString, ofx);
    QFETCH(QString, error);
    const auto r = readOFX(ofx, OfxOptions());
    if (!error.isEmpty()) {
        QVERIFY(!r.ok);
        QCOMPARE(r.error, error);
        QVERIFY(r.rows.isEmpty());
        return;
    }
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows.size(), 1);
    // QTEST compares with the column of that name in the current data row, so the two amounts are
    // looked up only for rows that are read.
    QTEST(r.rows[0].Debit, "debit");
    QTEST(r.rows[0].Credit, "credit");
}

void TestImportOfx::cutAndDamagedFiles()
{
    // Every prefix of a real-looking file, and random damage to it: rows or a message, never both.
    QStringList sources{QString::fromLatin1(kSgmlExample)};
    // The files are decoded first, so the cuts and the damage fall on characters of the text and
    // not on bytes, and the parser alone is under test.
    for (const char *name : {"ofx_sgml_oneline_1252.ofx", "ofx_xml_utf8_two_statements.ofx"})
        sources.append(decodeOfxText(ReadAll(data(name))).text);
    // The fixed seed gives the same damage in each run, so a failure can be repeated.
    QRandomGenerator rng(7);
    for (const QString &source : sources) {
        // Prefixes grow by three characters, from the empty text up, so cuts fall inside tags,
        // values, references and comments at a third of the cost of trying each length.
        for (qsizetype cut = 0; cut <= source.size(); cut += 3) {
            const auto r = readOFX(source.left(cut), OfxOptions());
            QVERIFY(r.ok == r.error.isEmpty());
        }
        // Each round starts again from the whole source; damage that piled up would soon leave
        // nothing like a statement and test only the first refusal.
        for (int round = 0; round < 300; ++round) {
            QString damaged = source;
            for (int k = 0; k < 8; ++k) {
                const int at = int(rng.bounded(int(damaged.size())));
                // Mostly characters with a meaning in markup, plus NUL, a line break and a letter,
                // so that tags, references, comments and CDATA sections are opened, broken or left
                // unclosed far more often than random letters would do.
                const char16_t choices[] = {u'<', u'>', u'/', u'&', u';', u'!', u'-', u'[', u']', u'?', 0, u'\n', u'A'};
                damaged[at] = QChar(choices[rng.bounded(int(std::size(choices)))]);
            }
            const auto r = readOFX(damaged, OfxOptions());
            QVERIFY(r.ok == r.error.isEmpty());
        }
    }
}

// Follows the user's path: open the dialog, load a file into the memo, parse the memo. The steps
// share one wizard and build on each other, so their order matters.
void TestImportOfx::wizard()
{
    QifOfxImport w(*m_data, *m_ui, ImportMode::OFX);
    QCOMPARE(w.importFormat(), QStringLiteral("OFX"));
    QCOMPARE(w.Caption(), QStringLiteral("Importar un archivo OFX"));
    QCOMPARE(w.HelpContext(), 409);
    QVERIFY(w.subcategoryCriterionVisible());
    ImportSettingsMap settings;
    // Opened with an empty settings map, so the 6 checked next is the default date format.
    w.openDialog(settings);
    QCOMPARE(w.OfxDateFormat, 6);

    QVERIFY(!w.parseOFX(QString()));
    QCOMPARE(m_ui->lastText(), QStringLiteral("No hay ningún archivo OFX para importar."));

    // The bank's error reaches the user; the list stays empty.
    QString text = w.loadOFXFile(data("ofx_error_status.ofx"));
    // Loading succeeds, as it just yields text; the bank's error is found when that text is
    // parsed.
    QVERIFY(!text.isEmpty());
    QVERIFY(!w.parseFirstPage(text));
    QVERIFY(m_ui->lastText().contains(QStringLiteral("Cuenta no disponible")));
    QCOMPARE(m_ui->boxes.last().caption, QStringLiteral("Error"));
    QVERIFY(w.Import.Rows.isEmpty());

    // A good file: rows compared (every one new in an empty account), the warning told once.
    text = w.loadOFXFile(data("ofx_xml_utf8_two_statements.ofx"));
    QCOMPARE(w.LoadedEncoding, TextEncoding::Utf8);
    QVERIFY(w.parseFirstPage(text));
    QCOMPARE(w.Import.Rows.size(), 2);
    // Rows are compared with the account while parsing; this account is empty, so both count as
    // new.
    QCOMPARE(w.Import.countNew(), 2);
    QVERIFY(m_ui->lastText().contains(QStringLiteral("2 extractos")));

    // The memo is what is read: an edit is imported.
    text.replace(QLatin1String("Intereses"), QLatin1String("Intereses editados"));
    // The text is parsed again from what is passed in, not from the file. Only the payee changes
    // through the edit: the type "Intereses" comes from the map.
    QVERIFY(w.parseFirstPage(text));
    QCOMPARE(w.Import.Rows[1].Payee, QStringLiteral("Intereses editados"));

    // A custom map and date format are used.
    w.setOfxCorrespondence(5, QStringLiteral("Cargo"));
    QVERIFY(w.parseFirstPage(text));
    QCOMPARE(w.Import.Rows[0].Type, QStringLiteral("Cargo"));
    w.OfxDateFormat = 0;
    QVERIFY(!w.parseFirstPage(text));
    // The chosen format is not replaced by a guess when it doesn't fit: parsing fails and shows
    // the date as the file has it, time and zone included.
    QVERIFY(m_ui->lastText().startsWith(QStringLiteral("Fecha < 20050115000000.000[-5:EST] > no válida.")));

    QString error;
    QVERIFY(w.loadOFXFile(data("missing.ofx"), &error).isEmpty());
    // The wizard loaded good files before this, and a failed load must not leave the name of one
    // of them behind.
    QVERIFY(w.sourceFileName.isEmpty());
    QVERIFY(!error.isEmpty());
}

// Takes a changed map through saving and loading: one wizard edits and saves it, and a second one,
// sharing only the settings map, must come up with the same values.
void TestImportOfx::typeMapSettings()
{
    ImportSettingsMap s;
    QifOfxImport w(*m_data, *m_ui, ImportMode::OFX);
    w.openDialog(s);
    QCOMPARE(w.OfxTypeMap, ofxDefaultTypeMap());
    QVERIFY(!w.OfxEditable);
    QVERIFY(w.setOfxCorrespondence(7, QStringLiteral("Tarjeta de débito")));
    // Valid rows are 1 to 13. Row 0 is the heading and 14 is past the last type; both are turned
    // down by the return value and leave the map as it was.
    QVERIFY(!w.setOfxCorrespondence(0, QStringLiteral("header row")));
    QVERIFY(!w.setOfxCorrespondence(14, QStringLiteral("outside")));
    QCOMPARE(w.mapOfxType(QStringLiteral("pos")), QStringLiteral("Tarjeta de débito"));
    w.OfxEditable = true;
    w.SaveSettings(s);
    // Each type is stored under its own key, those left at their default included, as OFX_CHECK
    // shows.
    QCOMPARE(s.values.value(QStringLiteral("OFX_POS")).toString(), QStringLiteral("Tarjeta de débito"));
    QCOMPARE(s.values.value(QStringLiteral("OFX_CHECK")).toString(), QStringLiteral("Cheque"));
    // The key holds the value of OfxEditable as it is, true here, and the second wizard reads it
    // back the same way. Changing the sense on one side only would flip the user's choice at each
    // opening.
    QCOMPARE(s.values.value(QStringLiteral("OFX_READONLY")).toBool(), true);

    QifOfxImport w2(*m_data, *m_ui, ImportMode::OFX);
    w2.openDialog(s);
    QCOMPARE(w2.OfxTypeMap[6], QStringLiteral("Tarjeta de débito"));
    QVERIFY(w2.OfxEditable);
    // Brings back all the defaults at once, the entry just loaded from the settings included.
    w2.resetOfxTypeMap();
    QCOMPARE(w2.OfxTypeMap, ofxDefaultTypeMap());
}

// The guiless main starts no graphical application, so the test runs without a display. The moc
// file is included after it because a class with Q_OBJECT defined in a .cpp needs its generated
// code in the same file.
QTEST_GUILESS_MAIN(TestImportOfx)
#include "tst_ofxreader.moc"
