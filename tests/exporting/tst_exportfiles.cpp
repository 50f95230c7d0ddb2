// The register exports without windows: the exact bytes of each format for a
// small account (separators, decimal comma, dates, CR LF, Windows-1252 or
// ISO-8859-1, quoting and escaping), the period and the register's filter,
// the QIF file read back by our QIF reader, the XML file read back by our XML
// reader, the viewer page, the dialogs' period rules, and atomic writes.

#include "model/Account.h"
#include "model/Dates.h"
#include "exporting/ExportWriter.h"
#include "exporting/ExportPeriod.h"
#include "accounts/ProtectedFiles.h"
#include "exporting/RegisterExport.h"
#include "importing/QifReader.h"
#include "AccountBuilder.h"
#include "TestSupport.h"
#include "importing/TextDecoding.h"
#include "storage/XmlReader.h"

#include <QDir>
#include <QTemporaryDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// The account "Casa": a card payment and a transfer in.
void fillCasa(OperationList &ops)
{
    // The balance is given by hand, in cents: nothing here adds it up. -1250 is the -12,50 of this
    // debit on an account that starts at zero, and the exports are expected to print it as it
    // stands.
    appendOperation(ops, QStringLiteral("15/01/2005"))
        .type(QStringLiteral("Tarjeta"))
        .payee(QStringLiteral("Supermercado"))
        .category(QStringLiteral("Alimentación"), QStringLiteral("Super"))
        .notes(QStringLiteral("Compra"))
        .debit(QStringLiteral("12,50"))
        .mark(QStringLiteral("P"))
        .balance(Money::fromCents(-1250));
    // This one leaves the subcategory, notes, debit and mark unset, so each format has to show
    // what it does with empty fields. Its balance follows from the first: -1250 + 100000 = 98750
    // cents, written 987,50.
    appendOperation(ops, QStringLiteral("20/01/2005"))
        .type(QStringLiteral("Transferencia"))
        .payee(QStringLiteral("Empresa"))
        .category(QStringLiteral("Nómina"))
        .credit(QStringLiteral("1000,00"))
        .balance(Money::fromCents(98750));
}

// Turns the whole list into the selection the writers take, in list order, with no period or
// filter. Only the pointers are copied, so the result can be used just as long as the list keeps
// its operations.
ExportOperations all(const OperationList &list)
{
    ExportOperations ops;
    for (const Operation *op : list)
        ops.append(op);
    return ops;
}

// The records of a COMPTEDATA file as "FIELD=value|..." lines.
class RecordCollector : public XmlHandler
{
public:
    QStringList records;
    // The record being built; it goes into records when its element closes.
    QString current;
    QString field;
    QString value;
    // How many elements are open: 1 inside the root, 2 inside a record, 3 inside a field. The
    // handler goes by this depth alone, so it works whatever the root and the records are called.
    int depth = 0;
    // The depth goes up before the tests, so that they see the level of the element that is
    // opening.
    void startElement(QByteArrayView name) override
    {
        ++depth;
        // A new record starts from nothing; without this its line would also hold the fields of
        // the records before it.
        if (depth == 2)
            current.clear();
        // The name is kept here because endElement() takes no notice of the one it is given. The
        // value is emptied so that an element without text, such as CREDIT in the card payment,
        // gives "CREDIT=" and not the previous field's text.
        if (depth == 3) {
            field = QString::fromLatin1(name.data(), name.size());
            value.clear();
        }
    }
    // Mirror of startElement(): the tests come before the depth goes down, so they still see the
    // level of the element that is closing. Closing a field adds "NAME=value|" to the record, and
    // closing the record stores the line.
    void endElement(QByteArrayView) override
    {
        if (depth == 3)
            current += field + QLatin1Char('=') + value + QLatin1Char('|');
        if (depth == 2)
            records.append(current);
        --depth;
    }
    // Text is appended, not assigned, so a value that arrives in several pieces, for example
    // around a character reference, is put together again. The line breaks the file has between
    // elements come at depth 1 or 2 and are dropped.
    void characters(const XmlText &text) override
    {
        if (depth == 3)
            text.appendTo(value);
    }
};

// Lets the expected texts be typed with a plain \n. The text must not hold CR LF already, as that
// would become CR CR LF, and it must be in the bytes of the target encoding, since nothing is
// converted here.
QByteArray crlf(const char *text)
{
    QByteArray b(text);
    b.replace("\n", "\r\n");
    return b;
}

} // namespace

// The expected texts are typed out by hand, not built with the writers under test, so a change of
// one blank or one attribute in a format makes a test fail. The test functions share only m_casa
// and the fixed date, both set again before each of them, so they can run alone or in another
// order.
class TestExportFiles : public QObject
{
    Q_OBJECT

private:
    // The account "Casa", filled by init(). A test may append operations of its own; they are gone
    // before the next one runs.
    OperationList m_casa;

private Q_SLOTS:
    // Qt Test calls this before each test function, and before each row of those that have a data
    // table.
    void init()
    {
        // Fixes the day for whatever asks Dates for it, so results do not depend on when the tests
        // run. The functions that take the day as an argument are given the same 10/05/2024.
        Dates::setTodayForTesting(QDate(2024, 5, 10));
        m_casa.clear();
        fillCasa(m_casa);
    }
    // Qt Test calls this after each function or row, failed ones included, so the day fixed in
    // init() does not outlast the test.
    void cleanup() { Dates::setTodayForTesting(QDate()); }

    // Qt Test finds the slots by name: one ending in _data fills the table for the slot of the
    // same name, which then runs once per row. The type in each QFETCH has to be that of the
    // column with that name.
    void delimitedTextExactBytes_data();
    void delimitedTextExactBytes();
    void delimitedQuotingOnlyWhenNeeded_data();
    void delimitedQuotingOnlyWhenNeeded();
    void qifExactBytes();
    void qifReadsBackThroughOurReader();
    void htmlPage();
    void htmlEscapesAndEncodes();
    void xmlExactBytesAndWellFormed();
    void xmlEscapesAndReadsBack();
    void xmlViewerPage_data();
    void xmlViewerPage();
    void viewerPagePath_data();
    void viewerPagePath();
    void euroSign();
    void periodAndFilterSelect();
    void unreadableDateStopsPeriodExport();
    void dialogPeriods_data();
    void dialogPeriods();
    void dialogPeriodErrors_data();
    void dialogPeriodErrors();
    void reusableTableWriters();
    void atomicWrites();
    void typedTargets_data();
    void typedTargets();
    void programFilesRefused_data();
    void programFilesRefused();
};

void TestExportFiles::delimitedTextExactBytes_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("header");
    QTest::addColumn<QByteArray>("expected");

    // The literals are cut after \xED because a hexadecimal escape takes in every hexadecimal
    // digit that follows: "\xEDa" would be a single escape, not í and a. "\xF3n" needs no cut, as
    // n is not such a digit. The transfer has four separators before 1000,00: they close the
    // category, the subcategory, the notes and the debit, the last three of them empty.
    QTest::newRow("csv with header")
        << QStringLiteral(";") << true
        << crlf("Fecha;Tipo;Tercero;Categor\xED" "a;Subcategor\xED" "a;Notas;Gasto;Ingreso;P;Saldo\n"
                "15/01/2005;Tarjeta;Supermercado;Alimentaci\xF3n;Super;Compra;12,50;;P;-12,50 \x80\n"
                "20/01/2005;Transferencia;Empresa;N\xF3mina;;;;1000,00;;987,50 \x80\n");
    // Without the header the first operation is the first line. The tab is in none of the cells,
    // so nothing is quoted.
    QTest::newRow("tab without header")
        << QStringLiteral("\t") << false
        << crlf("15/01/2005\tTarjeta\tSupermercado\tAlimentaci\xF3n\tSuper\tCompra\t12,50\t\tP\t-12,50 \x80\n"
                "20/01/2005\tTransferencia\tEmpresa\tN\xF3mina\t\t\t\t1000,00\t\t987,50 \x80\n");
    // With the comma the amounts hold the separator: they are quoted, so the
    // lines keep as many fields as the header.
    QTest::newRow("comma quotes the amounts")
        << QStringLiteral(",") << true
        << crlf("Fecha,Tipo,Tercero,Categor\xED" "a,Subcategor\xED" "a,Notas,Gasto,Ingreso,P,Saldo\n"
                "15/01/2005,Tarjeta,Supermercado,Alimentaci\xF3n,Super,Compra,\"12,50\",,P,\"-12,50 \x80\"\n"
                "20/01/2005,Transferencia,Empresa,N\xF3mina,,,,\"1000,00\",,\"987,50 \x80\"\n");
    // The amounts are written with a decimal comma, so a point is in none of these cells and even
    // this separator calls for no quotes. The cells alone decide on quoting, not the kind of
    // separator.
    QTest::newRow("point")
        << QStringLiteral(".") << false
        << crlf("15/01/2005.Tarjeta.Supermercado.Alimentaci\xF3n.Super.Compra.12,50..P.-12,50 \x80\n"
                "20/01/2005.Transferencia.Empresa.N\xF3mina....1000,00..987,50 \x80\n");
}

void TestExportFiles::delimitedTextExactBytes()
{
    QFETCH(QString, separator);
    QFETCH(bool, header);
    QFETCH(QByteArray, expected);
    // The last argument is the currency text. It follows the balance only; the debit and the
    // credit are bare amounts.
    QCOMPARE(registerDelimitedText(all(m_casa), separator, header, QStringLiteral("€")), expected);
}

void TestExportFiles::delimitedQuotingOnlyWhenNeeded_data()
{
    // In these rows a cell is quoted for what it contains: the separator in use, a quote or a line
    // break.
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("written");

    QTest::newRow("clean") << QStringLiteral("Pérez") << QStringLiteral(";") << QStringLiteral("Pérez");
    // An empty cell stays empty and does not become a pair of quotes, which is why a row of empty
    // cells is just separators.
    QTest::newRow("empty") << QString() << QStringLiteral(";") << QString();
    // Blanks at the ends are neither trimmed nor a reason to quote.
    QTest::newRow("blanks kept") << QStringLiteral("  a  ") << QStringLiteral(";") << QStringLiteral("  a  ");
    QTest::newRow("separator") << QStringLiteral("Super; Centro") << QStringLiteral(";")
                               << QStringLiteral("\"Super; Centro\"");
    // The semicolon is plain text once the separator is a tab; the same cell is quoted in the row
    // above.
    QTest::newRow("other separator") << QStringLiteral("Super; Centro") << QStringLiteral("\t")
                                     << QStringLiteral("Super; Centro");
    // A quote inside is doubled and the whole is then quoted: El "Sol" ends in three quotes, two
    // for the inner one and one that closes the field.
    QTest::newRow("quote") << QStringLiteral("El \"Sol\"") << QStringLiteral(";")
                           << QStringLiteral("\"El \"\"Sol\"\"\"");
    // Inside quotes the line break is kept as it is, so one record may cover several lines of the
    // file.
    QTest::newRow("line feed") << QStringLiteral("a\nb") << QStringLiteral(";") << QStringLiteral("\"a\nb\"");
    QTest::newRow("carriage return") << QStringLiteral("a\rb") << QStringLiteral(";") << QStringLiteral("\"a\rb\"");
    QTest::newRow("tab in tab file") << QStringLiteral("a\tb") << QStringLiteral("\t") << QStringLiteral("\"a\tb\"");
}

void TestExportFiles::delimitedQuotingOnlyWhenNeeded()
{
    QFETCH(QString, cell);
    QFETCH(QString, separator);
    QFETCH(QString, written);
    QCOMPARE(quoteDelimitedField(cell, separator), written);
}

void TestExportFiles::qifExactBytes()
{
    // A lone T for an operation with neither debit nor credit, and a note
    // holding a line break kept on its line.
    appendOperation(m_casa, QStringLiteral("21/01/2005"))
        .notes(QStringLiteral("línea 1\r\nlínea 2"))
        .balance(Money::fromCents(98750));
    // Each operation is a block that ends in ^. P takes the type and N the payee, L the category,
    // M the notes and T the amount, with a minus for a debit and no sign for a credit. The
    // subcategory, the mark and the balance are not in the file. Empty fields keep their letter,
    // as the M of the transfer shows, and the CR LF inside the note becomes one blank, since a
    // real break would start a new field.
    const QByteArray expected = crlf("!Type:Bank\n"
                                     "D15/01/2005\nPTarjeta\nNSupermercado\nLAlimentaci\xF3n\nMCompra\nT-12,50\n^\n"
                                     "D20/01/2005\nPTransferencia\nNEmpresa\nLN\xF3mina\nM\nT1000,00\n^\n"
                                     "D21/01/2005\nP\nN\nL\nMl\xEDnea 1 l\xEDnea 2\nT\n^\n");
    QCOMPARE(exportTextBytes(registerQifLines(all(m_casa))), expected);
}

void TestExportFiles::qifReadsBackThroughOurReader()
{
    // Values that could upset a line-based format: a ^ inside a note, a colon in the category, an
    // ampersand, accents, and a leap day as the date. A ^ ends a block only when it opens the
    // line, and here it comes after "M50% ". The subcategory and the mark are set too, but the QIF
    // lines do not carry them, so they are not compared below.
    appendOperation(m_casa, QStringLiteral("29/02/2008"))
        .type(QStringLiteral("CHQ 0000123"))
        .payee(QStringLiteral("Café & Té"))
        .category(QStringLiteral("Ocio:Bares"), QStringLiteral("x"))
        .notes(QStringLiteral("50% ^ no"))
        .debit(QStringLiteral("1234,56"))
        .mark(QStringLiteral("R"))
        .balance(Money::fromCents(0));
    // The smallest amount, one cent, checks that the leading zero and both decimals come back.
    appendOperation(m_casa, QStringLiteral("01/03/2008"))
        .type(QStringLiteral("Ingreso"))
        .payee(QStringLiteral("Banco"))
        .credit(QStringLiteral("0,01"))
        .balance(Money::fromCents(0));

    const QByteArray bytes = exportTextBytes(registerQifLines(all(m_casa)));
    const DecodedText decoded = decodeStatementText(bytes);
    // The decoder has to find the encoding from the bytes alone. The ó of Alimentación is the byte
    // F3 followed by a plain n, which is not valid UTF-8, so the text can't be taken for that.
    QCOMPARE(decoded.encoding, TextEncoding::Windows1252);
    const StatementReadResult read = readQIF(decoded.text, QifOptions());
    QVERIFY2(read.ok, qPrintable(read.error));
    // A warning would mean that our reader took something in our own file as odd, even if the rows
    // came out right.
    QVERIFY(read.warnings.isEmpty());
    // The number of rows is compared first because the loop reads one row for each operation; a
    // QCOMPARE that fails leaves the function, so the loop can't run past the end.
    QCOMPARE(read.rows.size(), m_casa.count());
    for (int i = 0; i < m_casa.count(); ++i) {
        const Operation *op = m_casa.at(i);
        const ImportRow &r = read.rows[i];
        // Dates and amounts are compared as text, so "0,01" has to come back as "0,01" and not
        // merely as an equal amount.
        QCOMPARE(r.Date, op->Date.text());
        QCOMPARE(r.Type, op->Type);
        QCOMPARE(r.Payee, op->Payee);
        QCOMPARE(r.Category, op->Category);
        QCOMPARE(r.Notes, op->Notes);
        // The file has one signed amount, from which the reader must find the side again:
        // T-1234,56 comes back as the debit 1234,56 with no sign and an empty credit, T0,01 as a
        // credit.
        QCOMPARE(r.Debit, op->Debit.text());
        QCOMPARE(r.Credit, op->Credit.text());
    }
}

void TestExportFiles::htmlPage()
{
    // The page has fewer columns than the delimited text: the subcategory and the notes are left
    // out. The day is an argument and shows only in the last paragraph, "viernes, 10 mayo, 2024".
    const QStringList lines = registerHtmlLines(all(m_casa), QStringLiteral("Casa"), QDate(2024, 5, 10), QStringLiteral("€"));
    const QStringList expected = {
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("  <title>Casa</title>"),
        QStringLiteral("  <meta name=\"GENERATOR\" content=\"VLK Talvera\">"),
        QStringLiteral("</head>"),
        QStringLiteral("<body bgcolor=\"#FFFFFF\" text=\"#000000\">"),
        QStringLiteral("<h2 align=\"left\"><font color=\"#000080\">Casa</font></h2>"),
        QStringLiteral("<hr width =\"100%\" size=\"1\"><br>"),
        QStringLiteral("<div align=\"center\">"),
        QStringLiteral("<table BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"2\" WIDTH=\"100%\" BGCOLOR=\"#FFFFDF\">"),
        QStringLiteral(" <tr>"),
        QStringLiteral("  <th width=\"10%\" align=\"left\" bgcolor=\"#000000\"><font color=\"#FFFFFF\">Fecha</font></th>"),
        QStringLiteral("  <th width=\"16%\" align=\"left\" bgcolor=\"#000000\"><font color=\"#FFFFFF\">Tipo</font></th>"),
        QStringLiteral("  <th width=\"20%\" align=\"left\" bgcolor=\"#000000\"><font color=\"#FFFFFF\">Tercero</font></th>"),
        QStringLiteral("  <th width=\"20%\" align=\"left\" bgcolor=\"#000000\"><font color=\"#FFFFFF\">Categoría</font></th>"),
        QStringLiteral("  <th width=\"10%\" align=\"right\" bgcolor=\"#000000\"><font color=\"#FFFFFF\">Gasto</font></th>"),
        QStringLiteral("  <th width=\"10%\" align=\"right\" bgcolor=\"#000000\"><font color=\"#FFFFFF\">Ingreso</font></th>"),
        QStringLiteral("  <th width=\"3%\" align=\"center\" bgcolor=\"#000000\"><font color=\"#FFFFFF\">P</font></th>"),
        QStringLiteral("  <th width=\"14%\" align=\"right\" bgcolor=\"#000000\"><font color=\"#FFFFFF\">Saldo</font></th>"),
        QStringLiteral(" </tr>"),
        QStringLiteral("  <tr>"),
        QStringLiteral("   <td><font size=\"-1\">15/01/2005</font></td>"),
        QStringLiteral("   <td><font size=\"-1\">Tarjeta</font></td>"),
        QStringLiteral("   <td><font size=\"-1\">Supermercado</font></td>"),
        QStringLiteral("   <td><font size=\"-1\">Alimentación</font></td>"),
        QStringLiteral("   <td align=\"right\"><font size=\"-1\">12,50</font></td>"),
        QStringLiteral("   <td>&nbsp;</td>"),
        QStringLiteral("   <td align=\"center\"><font size=\"-1\">P</font></td>"),
        QStringLiteral("   <td align=\"right\"><font color=\"#0000FF\" size =\"-1\">-12,50 €</font></td>"),
        QStringLiteral("  </tr>"),
        QStringLiteral("  <tr>"),
        QStringLiteral("   <td><font size=\"-1\">20/01/2005</font></td>"),
        QStringLiteral("   <td><font size=\"-1\">Transferencia</font></td>"),
        QStringLiteral("   <td><font size=\"-1\">Empresa</font></td>"),
        QStringLiteral("   <td><font size=\"-1\">Nómina</font></td>"),
        QStringLiteral("   <td>&nbsp;</td>"),
        QStringLiteral("   <td align=\"right\"><font size=\"-1\">1000,00</font></td>"),
        QStringLiteral("   <td>&nbsp;</td>"),
        QStringLiteral("   <td align=\"right\"><font color=\"#0000FF\" size =\"-1\">987,50 €</font></td>"),
        QStringLiteral("  </tr>"),
        QStringLiteral("</table>"),
        QStringLiteral("</Div>"),
        QStringLiteral("<p align=\"right\"><font size=\"-1\">Generado por VLK Talvera el viernes, 10 mayo, 2024</font></p>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>")};
    // The lines are still Unicode text, with € and accents as such. The encoding is a separate
    // step, tested on the bytes below.
    QCOMPARE(lines, expected);

    // Windows-1252 with CR LF: the euro sign is the byte 0x80, the accents one byte each.
    const QByteArray bytes = exportHtmlBytes(lines);
    QVERIFY(bytes.startsWith("<html>\r\n<head>\r\n"));
    QVERIFY(bytes.endsWith("</body>\r\n</html>\r\n"));
    QVERIFY(bytes.contains("size =\"-1\">-12,50 \x80</font></td>\r\n"));
    QVERIFY(bytes.contains("<font size=\"-1\">N\xF3mina</font>"));
    // Each line ends in one CR LF and holds no break of its own, so both bytes occur as many times
    // as there are lines. A lone LF or a doubled CR would make the two counts differ.
    QCOMPARE(bytes.count('\n'), expected.size());
    QCOMPARE(bytes.count('\r'), expected.size());
}

void TestExportFiles::htmlEscapesAndEncodes()
{
    OperationList list;
    // A category of blanks only is a blank cell too.
    appendOperation(list, QStringLiteral("15/01/2005"))
        .type(QStringLiteral("<script>alert(1)</script>"))
        .payee(QStringLiteral("Pérez & Hijos"))
        .category(QStringLiteral("   "))
        .debit(QStringLiteral("1,00"))
        .balance(Money::fromCents(-100));
    // Three kinds of character meet here: ó, which Windows-1252 and ISO-8859-1 share, Œ, which
    // only Windows-1252 has, and Ł, ź and the snowman, which neither has.
    appendOperation(list, QStringLiteral("16/01/2005"))
        .type(QStringLiteral("a\"b"))
        .payee(QStringLiteral("Łódź ☃"))
        .category(QStringLiteral("Œuvre"))
        .credit(QStringLiteral("2,00"))
        .balance(Money::fromCents(100));
    // The account name is escaped like the cells. Escaping belongs to the step that makes the
    // lines, and character references to the step that makes the bytes; the two are tested apart.
    const QStringList lines = registerHtmlLines(all(list), QStringLiteral("Mi <cuenta> & \"yo\""), QDate(2024, 5, 10), QStringLiteral("€"));
    QVERIFY(lines.contains(QStringLiteral("  <title>Mi &lt;cuenta&gt; &amp; &quot;yo&quot;</title>")));
    QVERIFY(lines.contains(QStringLiteral("   <td><font size=\"-1\">&lt;script&gt;alert(1)&lt;/script&gt;</font></td>")));
    QVERIFY(lines.contains(QStringLiteral("   <td><font size=\"-1\">Pérez &amp; Hijos</font></td>")));
    QVERIFY(lines.contains(QStringLiteral("   <td><font size=\"-1\">a&quot;b</font></td>")));
    // The first operation has three blank cells, the category, the credit and the mark, and the
    // second has two, the debit and the mark: 3 + 2 = 5. The missing notes and subcategories do
    // not count, as the page has no column for them.
    QCOMPARE(lines.count(QStringLiteral("   <td>&nbsp;</td>")), 5);
    const QByteArray bytes = exportHtmlBytes(lines);
    QVERIFY(!bytes.contains("<script>"));
    // Characters Windows-1252 holds are bytes; the others references.
    QVERIFY(bytes.contains("P\xE9rez &amp; Hijos"));
    // Ł is U+0141, 321 in decimal, ź is 378 and the snowman 9731. The ó between them stays the
    // byte F3. The literal is cut after it because d is a hexadecimal digit too.
    QVERIFY(bytes.contains("&#321;\xF3" "d&#378; &#9731;"));
    QVERIFY(bytes.contains("\x8Cuvre"));
    // None of the texts has a question mark, so one in the bytes would be a character lost in the
    // conversion.
    QVERIFY(!bytes.contains('?'));
}

void TestExportFiles::xmlExactBytesAndWellFormed()
{
    // Two steps, as for the page: the lines with their markup, then the bytes.
    const QByteArray bytes = exportLatin1Bytes(registerXmlLines(all(m_casa), QStringLiteral("€")));
    // Every record has the same ten elements in the same order, empty ones included, so a reader
    // can count on each field being there. The euro sign is not in ISO-8859-1, the encoding the
    // first line declares, so it is written as its number, 8364.
    const QByteArray expected = crlf("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"
                                     "<COMPTEDATA>\n"
                                     "<RECORDCOMPTE>\n"
                                     "<DATE>15/01/2005</DATE>\n"
                                     "<TYPE>Tarjeta</TYPE>\n"
                                     "<TIERS>Supermercado</TIERS>\n"
                                     "<CAT>Alimentaci\xF3n</CAT>\n"
                                     "<SCAT>Super</SCAT>\n"
                                     "<NOTES>Compra</NOTES>\n"
                                     "<DEBIT>12,50</DEBIT>\n"
                                     "<CREDIT></CREDIT>\n"
                                     "<P>P</P>\n"
                                     "<SOLDE>-12,50 &#8364;</SOLDE>\n"
                                     "</RECORDCOMPTE>\n"
                                     "<RECORDCOMPTE>\n"
                                     "<DATE>20/01/2005</DATE>\n"
                                     "<TYPE>Transferencia</TYPE>\n"
                                     "<TIERS>Empresa</TIERS>\n"
                                     "<CAT>N\xF3mina</CAT>\n"
                                     "<SCAT></SCAT>\n"
                                     "<NOTES></NOTES>\n"
                                     "<DEBIT></DEBIT>\n"
                                     "<CREDIT>1000,00</CREDIT>\n"
                                     "<P></P>\n"
                                     "<SOLDE>987,50 &#8364;</SOLDE>\n"
                                     "</RECORDCOMPTE>\n"
                                     "</COMPTEDATA>\n");
    QCOMPARE(bytes, expected);

    // Equal bytes do not prove that the file is valid XML, so it is parsed as well. The accents
    // then have to come back through the declared encoding, and the reference as a euro sign.
    RecordCollector records;
    const XmlParseResult parsed = parseXml(bytes, records);
    QVERIFY2(parsed.ok, qPrintable(parsed.error));
    QCOMPARE(records.records,
             QStringList({QStringLiteral("DATE=15/01/2005|TYPE=Tarjeta|TIERS=Supermercado|CAT=Alimentación|SCAT=Super|"
                                         "NOTES=Compra|DEBIT=12,50|CREDIT=|P=P|SOLDE=-12,50 €|"),
                          QStringLiteral("DATE=20/01/2005|TYPE=Transferencia|TIERS=Empresa|CAT=Nómina|SCAT=|NOTES=|"
                                         "DEBIT=|CREDIT=1000,00|P=|SOLDE=987,50 €|")}));
    // An empty register is a well-formed document too.
    RecordCollector none;
    // With no operations only the first line and the root element are left. The root closes at
    // depth 1, so the collector stores no record.
    QVERIFY(parseXml(exportLatin1Bytes(registerXmlLines({}, QStringLiteral("€"))), none).ok);
    QVERIFY(none.records.isEmpty());
}

void TestExportFiles::xmlEscapesAndReadsBack()
{
    OperationList list;
    // The subcategory holds the control character 7, which XML 1.0 does not allow even as a
    // reference. The category holds an emoji, which takes two units in a QString.
    appendOperation(list, QStringLiteral("15/01/2005"))
        .type(QStringLiteral("<b>\"T\"</b>"))
        .payee(QStringLiteral("Pérez & Hijos"))
        .category(QStringLiteral("Œuvre ☃ 😀"), QStringLiteral("bell\x07here"))
        .notes(QStringLiteral("línea 1\r\nlínea 2"))
        .debit(QStringLiteral("1,00"))
        .balance(Money::fromCents(-100));
    const QByteArray bytes = exportLatin1Bytes(registerXmlLines(all(list), QStringLiteral("€")));
    QVERIFY(bytes.contains("<TYPE>&lt;b&gt;&quot;T&quot;&lt;/b&gt;</TYPE>"));
    QVERIFY(bytes.contains("<TIERS>P\xE9rez &amp; Hijos</TIERS>"));
    // The emoji has to become one reference, 128512, and not one for each half of its surrogate
    // pair. Œ is a reference here, though it is a single byte in the page: ISO-8859-1 lacks it.
    QVERIFY(bytes.contains("<CAT>&#338;uvre &#9731; &#128512;</CAT>"));
    // The control character is dropped and the letters around it close up. This field is the one
    // that does not read back as it was, so it is not compared below.
    QVERIFY(bytes.contains("<SCAT>bellhere</SCAT>"));

    RecordCollector records;
    const XmlParseResult parsed = parseXml(bytes, records);
    QVERIFY2(parsed.ok, qPrintable(parsed.error));
    // Compared before first(), which must not be called on an empty list.
    QCOMPARE(records.records.size(), 1);
    const QString r = records.records.first();
    QVERIFY(r.contains(QStringLiteral("TYPE=<b>\"T\"</b>|")));
    QVERIFY(r.contains(QStringLiteral("TIERS=Pérez & Hijos|")));
    QVERIFY(r.contains(QStringLiteral("CAT=Œuvre ☃ 😀|")));
    // The note comes back with its CR LF, where the QIF file has a single blank.
    QVERIFY(r.contains(QStringLiteral("NOTES=línea 1\r\nlínea 2|")));
}

void TestExportFiles::xmlViewerPage_data()
{
    QTest::addColumn<int>("linesPerPage");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("titleLine");
    QTest::addColumn<QString>("tableLine");
    QTest::addColumn<bool>("buttons");

    // The table tag without paging, shared by the first two rows.
    const QString unpaged = QStringLiteral("<TABLE ID=\"CompteTable\" DATASRC=\"#dsoCompte\" BORDER=\"0\" CELLSPACING=\"0\" "
                                           "CELLPADDING=\"2\" WIDTH=\"100%\" BGCOLOR=\"#E1E1F0\">");
    QTest::newRow("all lines") << 0 << QStringLiteral("Mis cuentas") << QStringLiteral("<TITLE>Mis cuentas</TITLE>")
                               << unpaged << false;
    // A page size below zero counts as zero. The empty title is replaced by the name of the XML
    // file without folder or extension: "/tmp/x/casa 2005.xml" gives "casa 2005".
    QTest::newRow("negative is all") << -3 << QString() << QStringLiteral("<TITLE>casa 2005</TITLE>") << unpaged << false;
    // With a page size the table tag gains DATAPAGESIZE and the buttons appear; the two go
    // together. The title is escaped, as it goes into the markup.
    QTest::newRow("paged") << 20 << QStringLiteral("A&B <x>") << QStringLiteral("<TITLE>A&amp;B &lt;x&gt;</TITLE>")
                           << QStringLiteral("<TABLE ID=\"CompteTable\" DATASRC=\"#dsoCompte\" DATAPAGESIZE = \"20\" "
                                             "BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"2\" WIDTH=\"100%\" "
                                             "BGCOLOR=\"#E1E1F0\">")
                           << true;
}

void TestExportFiles::xmlViewerPage()
{
    QFETCH(int, linesPerPage);
    QFETCH(QString, title);
    QFETCH(QString, titleLine);
    QFETCH(QString, tableLine);
    QFETCH(bool, buttons);

    XmlViewerOptions options;
    options.title = title;
    options.linesPerPage = linesPerPage;
    // The page names the XML file without its folder, as the SRC below shows, so the two have to
    // stay side by side for the page to find its data.
    const QStringList lines = xmlViewerLines(QStringLiteral("/tmp/x/casa 2005.xml"), options, registerXmlViewerColumns());
    // The heading repeats the title already escaped. It is cut out of the title line: "<TITLE>"
    // has 7 characters and "</TITLE>" 8, so the text starts at 7 and is 15 shorter than the line.
    // "<TITLE>Mis cuentas</TITLE>" has 26, which leaves 11.
    QStringList expected = {
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">"),
        QStringLiteral("<HTML>"),
        QStringLiteral("<HEAD>"),
        QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">"),
        titleLine,
        QStringLiteral("</HEAD>"),
        QStringLiteral("<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\">"),
        QStringLiteral("<XML ID=\"dsoCompte\" SRC=\"casa 2005.xml\"></XML>"),
        QStringLiteral("<H2 ALIGN=\"CENTER\">") + titleLine.mid(7, titleLine.size() - 15) + QStringLiteral("</H2>")};
    // The buttons call methods of CompteTable, which has to be the ID in the table tag; a new name
    // there needs the same change in all four.
    if (buttons)
        expected << QStringLiteral("<DIV ALIGN=\"CENTER\">")
                 << QStringLiteral("<BUTTON ONCLICK=\"CompteTable.firstPage()\">Primera página</BUTTON>")
                 << QStringLiteral("<BUTTON ONCLICK=\"CompteTable.previousPage()\">Página anterior</BUTTON>")
                 << QStringLiteral("<BUTTON ONCLICK=\"CompteTable.nextPage()\">Página siguiente</BUTTON>")
                 << QStringLiteral("<BUTTON ONCLICK=\"CompteTable.lastPage()\">Última página</BUTTON>")
                 << QStringLiteral("</DIV>") << QStringLiteral("<BR>");
    expected << tableLine << QStringLiteral("<THEAD BGCOLOR=\"#6A6AB5\">");
    // The double blanks are part of the expected text. The arguments go in with a single arg()
    // call, which replaces the markers in one pass, so the % of a width can't be taken for a
    // marker.
    const QString th = QStringLiteral("<TH ALIGN=\"%1\" WIDTH=\"%2\"><FONT  COLOR=\"#FFFFFF\"  SIZE=\"-1\">%3</FONT></TH>");
    // The headings come in the order of the data cells below. The widths add up to the full table:
    // 7 + 4 x 15 + 2 x 8 + 5 + 12 = 100.
    expected << th.arg(QStringLiteral("LEFT"), QStringLiteral("7%"), QStringLiteral("Fecha"))
             << th.arg(QStringLiteral("LEFT"), QStringLiteral("15%"), QStringLiteral("Tipo"))
             << th.arg(QStringLiteral("LEFT"), QStringLiteral("15%"), QStringLiteral("Tercero"))
             << th.arg(QStringLiteral("LEFT"), QStringLiteral("15%"), QStringLiteral("Categorías"))
             << th.arg(QStringLiteral("LEFT"), QStringLiteral("15%"), QStringLiteral("Subcategorías"))
             << th.arg(QStringLiteral("RIGHT"), QStringLiteral("8%"), QStringLiteral("Gasto"))
             << th.arg(QStringLiteral("RIGHT"), QStringLiteral("8%"), QStringLiteral("Ingreso"))
             << th.arg(QStringLiteral("CENTER"), QStringLiteral("5%"), QStringLiteral("P"))
             << th.arg(QStringLiteral("RIGHT"), QStringLiteral("12%"), QStringLiteral("Saldo"))
             << QStringLiteral("</THEAD>") << QStringLiteral("<TR>");
    // The row is written once, and the browser repeats it for each record of the data source.
    const QString td = QStringLiteral("<TD ALIGN=\"%1\"><FONT   SIZE=\"-1\"><SPAN DATAFLD=\"%2\"></SPAN></FONT></TD>");
    // These names tie the page to the file: they have to be the elements registerXmlLines()
    // writes. A field renamed on one side only would leave its column empty.
    for (const char *f : {"DATE", "TYPE", "TIERS", "CAT", "SCAT"})
        expected << td.arg(QStringLiteral("LEFT"), QLatin1String(f));
    expected << td.arg(QStringLiteral("RIGHT"), QStringLiteral("DEBIT"))
             << td.arg(QStringLiteral("RIGHT"), QStringLiteral("CREDIT"))
             << td.arg(QStringLiteral("CENTER"), QStringLiteral("P"))
             << td.arg(QStringLiteral("RIGHT"), QStringLiteral("SOLDE"));
    expected << QStringLiteral("</TR>") << QStringLiteral("</TABLE>") << QStringLiteral("</BODY>")
             << QStringLiteral("</HTML>");
    QCOMPARE(lines, expected);

    const QByteArray bytes = exportLatin1Bytes(lines);
    // Compared with the flag so that it works both ways: the buttons must be missing when the
    // table is not paged. The á is the byte E1, in line with the charset the page declares.
    QVERIFY(bytes.contains("Primera p\xE1gina") == buttons);
    QVERIFY(bytes.endsWith("</HTML>\r\n"));
}

void TestExportFiles::viewerPagePath_data()
{
    // The paths are handled as text; none of these files exists.
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("viewer");
    QTest::newRow("plain") << QStringLiteral("/d/casa.xml") << QStringLiteral("/d/casa.html");
    // Only the last extension is replaced, so the name keeps its ".2005".
    QTest::newRow("two dots") << QStringLiteral("/d/casa.2005.xml") << QStringLiteral("/d/casa.2005.html");
    // The dot belongs to the folder, not to the file, so the extension is added and "/d.x" stays
    // whole.
    QTest::newRow("no extension") << QStringLiteral("/d.x/casa") << QStringLiteral("/d.x/casa.html");
    // A dot that opens the name does not start an extension; taking it for one would leave
    // "/d/.html".
    QTest::newRow("hidden") << QStringLiteral("/d/.casa") << QStringLiteral("/d/.casa.html");
    // The extension is replaced in capitals too, and a path without a folder stays without one.
    QTest::newRow("relative") << QStringLiteral("casa.XML") << QStringLiteral("casa.html");
}

void TestExportFiles::viewerPagePath()
{
    QFETCH(QString, xml);
    QFETCH(QString, viewer);
    QCOMPARE(xmlViewerPath(xml), viewer);
}

void TestExportFiles::euroSign()
{
    // Replaces the sign alone, each time it occurs, and leaves the rest as it is; it is no general
    // escaping of markup.
    QCOMPARE(escapeEuroSign(QStringLiteral("-12,50 €")), QStringLiteral("-12,50 &#8364;"));
    QCOMPARE(escapeEuroSign(QStringLiteral("€€")), QStringLiteral("&#8364;&#8364;"));
    QCOMPARE(escapeEuroSign(QStringLiteral("12,50 Pta")), QStringLiteral("12,50 Pta"));
    // The delimited text writes the sign as the Windows-1252 byte 0x80.
    QCOMPARE(exportTextBytes({QStringLiteral("1 €")}), QByteArray("1 \x80\r\n"));
    // A character Windows-1252 lacks becomes "?" in text files.
    QCOMPARE(exportTextBytes({QStringLiteral("Łx")}), QByteArray("?x\r\n"));
}

void TestExportFiles::periodAndFilterSelect()
{
    // A third operation, a debit outside January: the period and the filter each leave out
    // something the other would let through.
    appendOperation(m_casa, QStringLiteral("01/02/2005"))
        .type(QStringLiteral("Recibo"))
        .payee(QStringLiteral("Luz"))
        .debit(QStringLiteral("30,00"))
        .balance(Money::fromCents(0));
    ExportPeriod january;
    // The two dates count only while this is set; a default ExportPeriod selects by date not at
    // all.
    january.use = true;
    january.from = QDate(2005, 1, 1);
    january.to = QDate(2005, 1, 15);

    // Both ends included.
    ExportSelection s = selectOperationsForExport(m_casa, january);
    QVERIFY(s.ok);
    // This compares pointers: the selection has to hold the list's own operations, not equal
    // copies. Here the last day of the period is the date of the operation, 15/01.
    QVERIFY(s.operations == ExportOperations({m_casa.at(0)}));
    // Now the first day is the date of the operation, 20/01, so each end is tried on its own.
    january.to = QDate(2005, 1, 31);
    january.from = QDate(2005, 1, 20);
    QVERIFY(selectOperationsForExport(m_casa, january).operations == ExportOperations({m_casa.at(1)}));
    // No period: every operation in list order.
    s = selectOperationsForExport(m_casa, ExportPeriod());
    QVERIFY(s.operations == all(m_casa));

    // The register's filter: only what it shows, with the period on top.
    const auto onlyDebits = [](const Operation &op) { return !op.Debit.text().isEmpty(); };
    // The credit in the middle is left out and the other two keep their order.
    QVERIFY(selectOperationsForExport(m_casa, ExportPeriod(), onlyDebits).operations
            == ExportOperations({m_casa.at(0), m_casa.at(2)}));
    // January now holds the payment and the transfer. The filter drops the transfer, the period
    // drops the February debit, and only the payment passes both.
    january.from = QDate(2005, 1, 1);
    QVERIFY(selectOperationsForExport(m_casa, january, onlyDebits).operations == ExportOperations({m_casa.at(0)}));
}

void TestExportFiles::unreadableDateStopsPeriodExport()
{
    // February has no day 31, so this operation can be placed neither inside the period nor
    // outside it.
    appendOperation(m_casa, QStringLiteral("31/02/2005"))
        .debit(QStringLiteral("1,00"))
        .balance(Money::fromCents(0));
    ExportPeriod period;
    period.use = true;
    period.from = QDate(2005, 1, 1);
    period.to = QDate(2005, 12, 31);
    const ExportSelection s = selectOperationsForExport(m_casa, period);
    // The whole export is refused: leaving the operation out without a word would give a file that
    // looks complete. The message quotes the date as written so that the user can find it, and no
    // part of the selection is handed over.
    QVERIFY(!s.ok);
    QVERIFY(s.error.contains(QStringLiteral("31/02/2005")));
    QVERIFY(s.operations.isEmpty());
    // Without a period the date is written as it stands.
    QCOMPARE(selectOperationsForExport(m_casa, ExportPeriod()).operations.size(), 3);
    // ...and a filter that hides it keeps it from stopping the export.
    const auto readable = [](const Operation &op) { return op.Date.text() != QLatin1String("31/02/2005"); };
    // This works only because the filter is applied before the date is read; in the other order a
    // hidden operation could stop the export.
    QVERIFY(selectOperationsForExport(m_casa, period, readable).ok);
}

void TestExportFiles::dialogPeriods_data()
{
    // The month is an index in a list, not just a month: 0 is no month, 2 is February and 12
    // December, 13 to 16 are the quarters, 17 and 18 the halves of the year. A year of 0 means
    // none was chosen.
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("use");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");

    // With neither month nor year there is no period, and the dates stay null.
    QTest::newRow("all") << 0 << 0 << false << QDate() << QDate();
    // A year alone is the whole year.
    QTest::newRow("year only") << 0 << 2010 << true << QDate(2010, 1, 1) << QDate(2010, 12, 31);
    // The last day depends on the year: 29 in 2024, 28 in the next row's 2023.
    QTest::newRow("february leap") << 2 << 2024 << true << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("february") << 2 << 2023 << true << QDate(2023, 2, 1) << QDate(2023, 2, 28);
    // A part of the year without a year takes that of the day passed to checkExportPeriod(), here
    // 2024.
    QTest::newRow("second quarter this year") << 14 << 0 << true << QDate(2024, 4, 1) << QDate(2024, 6, 30);
    QTest::newRow("first quarter") << 13 << 2005 << true << QDate(2005, 1, 1) << QDate(2005, 3, 31);
    QTest::newRow("third quarter") << 15 << 2005 << true << QDate(2005, 7, 1) << QDate(2005, 9, 30);
    QTest::newRow("fourth quarter") << 16 << 2005 << true << QDate(2005, 10, 1) << QDate(2005, 12, 31);
    QTest::newRow("first half") << 17 << 2010 << true << QDate(2010, 1, 1) << QDate(2010, 6, 30);
    QTest::newRow("second half") << 18 << 2010 << true << QDate(2010, 7, 1) << QDate(2010, 12, 31);
    // The month after December is in another year, so this is where an end worked out from the
    // next month could slip.
    QTest::newRow("december") << 12 << 1990 << true << QDate(1990, 12, 1) << QDate(1990, 12, 31);
}

void TestExportFiles::dialogPeriods()
{
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(bool, use);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    ExportPeriodChoice c;
    c.monthIndex = month;
    c.year = year;
    // The day goes in as an argument, so the rows hold in whatever year the tests run.
    const ExportPeriodCheck check = checkExportPeriod(c, QDate(2024, 5, 10));
    QVERIFY(check.ok());
    QCOMPARE(check.period.use, use);
    QCOMPARE(check.period.from, from);
    QCOMPARE(check.period.to, to);
}

void TestExportFiles::dialogPeriodErrors_data()
{
    QTest::addColumn<QString>("startText");
    QTest::addColumn<QString>("endText");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("lastField");
    // The fields are kept as int to fit the column, and 0 is used for a row without errors.
    const int start = int(ExportPeriodField::Start), end = int(ExportPeriodField::End), none = 0;

    // Both faults are reported in one go, the start first. A text of blanks counts as missing, not
    // as invalid.
    QTest::newRow("both missing") << QString() << QStringLiteral("  ")
                                  << QStringList{QStringLiteral("La fecha de inicio no ha sido indicada"),
                                                 QStringLiteral("La fecha de fin no ha sido indicada")}
                                  << QDate() << QDate() << end;
    // The end is still read and returned though the start is wrong. The order of the two is not
    // judged, as there is only one date to go by.
    QTest::newRow("invalid start") << QStringLiteral("32/01/2005") << QStringLiteral("10/01/2005")
                                   << QStringList{QStringLiteral("La fecha de inicio no es válida")} << QDate()
                                   << QDate(2005, 1, 10) << start;
    // 2005 is not a leap year, so 29/02 is well written but no date.
    QTest::newRow("invalid end") << QStringLiteral("01/01/2005") << QStringLiteral("29/02/2005")
                                 << QStringList{QStringLiteral("La fecha de fin no es válida")} << QDate(2005, 1, 1)
                                 << QDate() << end;
    // Both dates are valid, so both are kept; the fault is laid on the end.
    QTest::newRow("end before start") << QStringLiteral("10/01/2005") << QStringLiteral("09/01/2005")
                                      << QStringList{QStringLiteral("La fecha de fin no es superior o igual a la de inicio")}
                                      << QDate(2005, 1, 10) << QDate(2005, 1, 9) << end;
    // Equal dates are a period of one day, since both ends are included.
    QTest::newRow("one day") << QStringLiteral("10/01/2005") << QStringLiteral("10/01/2005") << QStringList()
                             << QDate(2005, 1, 10) << QDate(2005, 1, 10) << none;
    // Days and months may have one digit, and the year 05 is read as 2005.
    QTest::newRow("two-digit years") << QStringLiteral("1/1/05") << QStringLiteral("31/12/05") << QStringList()
                                     << QDate(2005, 1, 1) << QDate(2005, 12, 31) << none;
}

void TestExportFiles::dialogPeriodErrors()
{
    QFETCH(QString, startText);
    QFETCH(QString, endText);
    QFETCH(QStringList, errors);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, lastField);
    ExportPeriodChoice c;
    c.otherPeriod = true;
    c.start = startText;
    c.end = endText;
    c.monthIndex = 3; // the lists do not count while "Otro periodo" is ticked
    const ExportPeriodCheck check = checkExportPeriod(c, QDate(2024, 5, 10));
    QStringList messages;
    // The messages alone are compared, in the order the function gives them.
    for (const ExportPeriodError &e : check.errors)
        messages.append(e.message);
    QCOMPARE(messages, errors);
    // The period is marked as used even when there are errors and its dates may be null. A caller
    // therefore has to look at the errors before it selects anything with it.
    QVERIFY(check.period.use);
    QCOMPARE(check.period.from, from);
    QCOMPARE(check.period.to, to);
    // Only the field of the last error is compared. The empty list is dealt with first, because
    // last() must not be called on it.
    QCOMPARE(check.errors.isEmpty() ? 0 : int(check.errors.last().field), lastField);
}

// The pieces the budget, report and loan exports reuse.
void TestExportFiles::reusableTableWriters()
{
    // Rows of cells to delimited text, with an empty row as separators only.
    const QList<QStringList> rows = {{QStringLiteral("INGRESOS "), QString(), QString(), QString(), QString()},
                                     {QStringLiteral("Nómina"), QString(), QStringLiteral("1000,00"),
                                      QStringLiteral("1000,00"), QStringLiteral("0,00")},
                                     {QString(), QString(), QString(), QString(), QString()}};
    // The rows are free text here, with no operation behind them. "INGRESOS " keeps its final
    // blank, and a row of five empty cells gives four separators.
    QCOMPARE(delimitedText(rows, QStringLiteral(";"),
                           {QStringLiteral("Categorías"), QStringLiteral("Subcategorías"), QStringLiteral("Real"),
                            QStringLiteral("Presupuestado"), QStringLiteral("Diferencia")}),
             crlf("Categor\xED" "as;Subcategor\xED" "as;Real;Presupuestado;Diferencia\n"
                  "INGRESOS ;;;;\nN\xF3mina;;1000,00;1000,00;0,00\n;;;;\n"));

    // A table row from cells and per-column templates (the last serves the rest).
    const HtmlCellTemplate bold{QStringLiteral("   <td align=\"left\"><font size=\"-1\"><b>"),
                                 QStringLiteral("</b></font></td>"), QString()};
    // A template is the text before the cell, the text after it, and what stands in for a blank
    // cell. With no such text, as in these two, a blank cell gets the same tags with nothing
    // between them.
    const HtmlCellTemplate right{QStringLiteral("   <td align=\"right\"><font size=\"-1\"><b>"),
                                  QStringLiteral("</b></font></td>"), QString()};
    // There are three cells and two templates, so the third cell uses the second one again. The
    // cell text is escaped while the tags of the templates are not, and the euro sign stays a
    // character until the page is turned into bytes.
    QCOMPARE(htmlRowLines(QStringLiteral("  <tr>"),
                          {QStringLiteral("TOTAL INGRESOS "), QString(), QStringLiteral("1,00 <€>")}, {bold, right}),
             QStringList({QStringLiteral("  <tr>"),
                          QStringLiteral("   <td align=\"left\"><font size=\"-1\"><b>TOTAL INGRESOS </b></font></td>"),
                          QStringLiteral("   <td align=\"right\"><font size=\"-1\"><b></b></font></td>"),
                          QStringLiteral("   <td align=\"right\"><font size=\"-1\"><b>1,00 &lt;€&gt;</b></font></td>"),
                          QStringLiteral("  </tr>")}));
    // The loan table's rows: blank cells as &nbsp;.
    const HtmlCellTemplate loan{QStringLiteral("   <td><font size=\"-1\">"), QStringLiteral("</font></td>"),
                                 kHtmlBlankCell};
    // kHtmlBlankCell takes the place of the whole cell, tags included, so the font tags of the
    // template are not written around it.
    QCOMPARE(htmlRowLines(QStringLiteral("  <tr align=\"right\">"), {QStringLiteral("1"), QString()}, {loan}),
             QStringList({QStringLiteral("  <tr align=\"right\">"), QStringLiteral("   <td><font size=\"-1\">1</font></td>"),
                          QStringLiteral("   <td>&nbsp;</td>"), QStringLiteral("  </tr>")}));

    // Flat XML records (the loan table's SIMU2004).
    QCOMPARE(exportLatin1Bytes(xmlRecordLines(QStringLiteral("SIMU2004"), QStringLiteral("RECORDSIMU"),
                                              {QStringLiteral("NO"), QStringLiteral("DATE")},
                                              {{QStringLiteral("1")}})),
             crlf("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<SIMU2004>\n<RECORDSIMU>\n<NO>1</NO>\n"
                  "<DATE></DATE>\n</RECORDSIMU>\n</SIMU2004>\n"));
    // A day and month of one digit get no leading zero.
    QCOMPARE(generatedByText(QDate(2005, 1, 3)), QStringLiteral("Generado por VLK Talvera el lunes, 3 enero, 2005"));
}

void TestExportFiles::atomicWrites()
{
    // The folder and what is in it are deleted when the function ends, also when a comparison
    // fails halfway.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("casa.csv"));

    // A new file, then a replacement: whole contents each time.
    QString error;
    // The empty list in place of the headings means no header line.
    QVERIFY(writeDelimitedFile(path, {{QStringLiteral("a"), QStringLiteral("b")}}, QStringLiteral(";"), {}, &error));
    QCOMPARE(ReadAll(path), QByteArray("a;b\r\n"));
    // The same path again, now with a shorter or longer text of another kind: nothing of the first
    // contents may be left. The function does not look at the .csv extension.
    QVERIFY(writeHtmlFile(path, {QStringLiteral("<p>€</p>")}, &error));
    QCOMPARE(ReadAll(path), QByteArray("<p>\x80</p>\r\n"));

    // A folder that does not exist: nothing written, a reason given.
    error.clear();
    // The error is emptied before each call that has to fail; otherwise a reason left by an
    // earlier one would pass for this one's.
    QVERIFY(!writeExportFile(dir.filePath(QStringLiteral("missing/casa.csv")), "x", &error));
    QVERIFY(!error.isEmpty());
    // The writer does not create the folder it lacks.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));

    // A folder as target.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    error.clear();
    QVERIFY(!writeExportFile(dir.filePath(QStringLiteral("sub")), "x", &error));
    QVERIFY(!error.isEmpty());
    // The folder must still be there as a folder, not replaced by a file of that name.
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("sub"))).isDir());

    // A read-only file is left as it was (even though its folder is writable).
    const QString locked = dir.filePath(QStringLiteral("locked.csv"));
    writeAll(locked, "old\r\n");
    // Putting a new file in the place of an old one asks for rights on the folder, not on the
    // file. The folder is open here, so the refusal has to come from the file's own permissions.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner));
    error.clear();
    QVERIFY(!writeExportFile(locked, "new", &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(ReadAll(locked), QByteArray("old\r\n"));

    // A folder we may not write into, and a disk that fills up: the old file
    // stays whole, and no temporary file is left behind.
    const QString closedDir = dir.filePath(QStringLiteral("closed"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("closed")));
    const QString target = closedDir + QStringLiteral("/casa.xml");
    // Written while the folder is still open; nothing could be created in it later.
    writeAll(target, "<old/>");
    {
        // The limit of 4096 bytes stands in for a full disk: the 100000 bytes below start well and
        // fail on the way. The braces end its life before the next files are written.
        FileSizeLimit fullDisk(4096);
        error.clear();
        QVERIFY(!writeExportFile(target, QByteArray(100000, 'x'), &error));
    }
    QCOMPARE(error, QStringLiteral("El archivo supera el tamaño máximo permitido"));
    QCOMPARE(ReadAll(target), QByteArray("<old/>"));
    // Hidden files are listed too, since a temporary file may have a hidden name. The list has to
    // be exactly the target, so any leftover shows.
    QCOMPARE(QDir(closedDir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("casa.xml")});
    {
        // Also held in braces, so the folder is closed for this one attempt only and can be read
        // and deleted afterwards.
        ClosedFolder closed(closedDir);
        // Permissions do not hold back root, so for such a user the attempt would succeed and
        // prove nothing. The test comes after the part with the size limit, which has therefore
        // run already.
        if (!closed.closed())
            SKIP_WITHOUT("a folder can't be closed to this user (root without the right to set the immutable attribute)");
        error.clear();
        QVERIFY(!writeExportFile(target, QByteArray(100000, 'x'), &error));
        QVERIFY(!error.isEmpty());
    }
    QCOMPARE(ReadAll(target), QByteArray("<old/>"));
    QCOMPARE(QDir(closedDir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("casa.xml")});
}

// The target typed in an export dialog: where it goes and why it cannot be written.
void TestExportFiles::typedTargets_data()
{
    // Plain literals can fill a QString column, as Qt Test converts them.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("path");   // relative to the base folder; "~" the home folder
    QTest::addColumn<QString>("fault");  // the start of the message, or empty
    // A name without a folder goes to the base folder given to the function, not to the current
    // folder of the process.
    QTest::newRow("bare name") << "casa.csv" << "casa.csv" << "";
    QTest::newRow("blanks around") << "  casa.csv " << "casa.csv" << "";
    QTest::newRow("sub-folder") << "sub/casa.csv" << "sub/casa.csv" << "";
    // The dots are worked out in the path that is returned, so what the user is shown is where the
    // file goes.
    QTest::newRow("dot-dot inside is cleaned") << "sub/../casa.csv" << "casa.csv" << "";
    QTest::newRow("home") << "~/casa.csv" << "~/casa.csv" << "";
    // Blanks only count as no name. The row gives no path, and the test then does not compare one.
    QTest::newRow("empty") << "   " << "" << "No ha indicado el nombre del archivo";
    // The path is worked out even when it can't be used; the fault comes on top of it.
    QTest::newRow("missing folder") << "nada/casa.csv" << "nada/casa.csv" << "La carpeta";
    QTest::newRow("a folder") << "sub" << "sub" << "\"";
    // The final separator is removed, and what is left is the existing folder, refused as in the
    // row above.
    QTest::newRow("ends with a separator") << "sub/" << "sub" << "\"";
    // The parent exists but is a file, so it gets the same message as a missing folder.
    QTest::newRow("under a file") << "file.txt/casa.csv" << "file.txt/casa.csv" << "La carpeta";
}

void TestExportFiles::typedTargets()
{
    QFETCH(QString, typed);
    QFETCH(QString, path);
    QFETCH(QString, fault);
    // Made anew for each row, with just the sub-folder and the file the rows mention.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    writeAll(dir.filePath(QStringLiteral("file.txt")), "x");
    const ExportTarget t = checkExportTarget(typed, dir.path());
    // For a refusal only the start of the message is compared: enough to tell the reasons apart
    // without fixing the whole wording in the table.
    if (fault.isEmpty())
        QVERIFY2(t.fault.isEmpty(), qPrintable(t.fault));
    else
        QVERIFY2(t.fault.startsWith(fault), qPrintable(t.fault));
    // The home folder is asked for at run time, as it depends on the user; mid(1) drops the "~"
    // and keeps the separator. Nothing is written there.
    if (path.startsWith(QLatin1Char('~')))
        QCOMPARE(t.path, QDir::homePath() + path.mid(1));
    else if (!path.isEmpty())
        QCOMPARE(t.path, QDir::cleanPath(dir.filePath(path)));
}

// No export or save may write over one of the program's own files: every
// account file, the shared file, the group file, a loan, a note's text or an
// operation's document, however the path is spelled.
void TestExportFiles::programFilesRefused_data()
{
    QTest::addColumn<QString>("target");  // under the temporary folder; "Cuentas" is the data folder
    // Passed as int and cast back in the test. It names the one kind of file the caller is itself
    // saving.
    QTest::addColumn<int>("allowed");     // a ProgramFileKind the caller may write
    QTest::addColumn<QString>("fault");   // what the message says of it; empty: taken

    const int none = int(ProgramFileKind::None);
    QTest::newRow("account") << "Cuentas/Comp.qzf" << none << "es un archivo de cuenta";
    // No file has this spelling where case counts, yet it is refused: the extension is compared
    // without regard to case.
    QTest::newRow("account in capitals") << "Cuentas/COMP.QZF" << none << "es un archivo de cuenta";
    QTest::newRow("closed account elsewhere") << "Otra/Vieja.qzf" << none << "es un archivo de cuenta";
    // The file does not exist. The extension is enough, so an export can't take a name that would
    // pass for an account.
    QTest::newRow("new account name") << "Cuentas/Nueva.qzf" << none << "es un archivo de cuenta";
    QTest::newRow("account through ..") << "Cuentas/Notas/../Comp.qzf" << none << "es un archivo de cuenta";
    // The name ends in .csv, so only following the link shows that the account would be
    // overwritten.
    QTest::newRow("link to an account") << "Otra/enlace.csv" << none << "es un archivo de cuenta";
    QTest::newRow("shared file") << "Cuentas/Talvera.xmf" << none << "es el archivo común de las cuentas";
    QTest::newRow("shared file copy") << "Otra/copia.XMF" << none << "es el archivo común de las cuentas";
    // This file is known by its name and its folder together. The same name under "Otra" is
    // accepted further down, as .txt is an ordinary extension.
    QTest::newRow("group file") << "Cuentas/Grupos.txt" << none << "es el archivo de los grupos de cuentas";
    QTest::newRow("group file, other case") << "Cuentas/grupos.TXT" << none << "es el archivo de los grupos de cuentas";
    QTest::newRow("loan") << "Cuentas/Hipoteca.emp" << none << "es un archivo de préstamo";
    // Saving a loan over a loan is the normal case, so the permitted kind is let through. It lifts
    // the refusal for that kind alone: the next row still refuses an account.
    QTest::newRow("loan saved as a loan") << "Cuentas/Hipoteca.emp" << int(ProgramFileKind::Loan) << "";
    QTest::newRow("account saved as a loan") << "Cuentas/Comp.qzf" << int(ProgramFileKind::Loan) << "es un archivo de cuenta";
    // The folder alone does not make a note: "lista.html" beside it is accepted below. The name
    // made of digits is what sets the two apart.
    QTest::newRow("note body") << "Cuentas/Notas/20240101120000000.html" << none << "es el texto de una nota";
    QTest::newRow("attachment") << "Cuentas/Adjuntos/20240101120000000-factura.pdf" << none
                                << "es el documento adjunto de una operación";
    QTest::newRow("new file in the notes folder") << "Cuentas/Notas/lista.html" << none << "";
    // The data folder is not closed to exports; it is the kind of file that counts.
    QTest::newRow("export in the data folder") << "Cuentas/Comp.csv" << none << "";
    QTest::newRow("export beside it") << "Otra/Comp.csv" << none << "";
    QTest::newRow("a group file elsewhere") << "Otra/Grupos.txt" << none << "";
    QTest::newRow("pdf") << "Otra/Estado.pdf" << none << "";
}

void TestExportFiles::programFilesRefused()
{
    QFETCH(QString, target);
    QFETCH(int, allowed);
    QFETCH(QString, fault);
    QTemporaryDir dir;
    QDir root(dir.path());
    for (const char *sub : {"Cuentas/Notas", "Cuentas/Adjuntos", "Otra"})
        QVERIFY(root.mkpath(QString::fromLatin1(sub)));
    // These exist on disk for each row; other targets, such as Nueva.qzf or copia.XMF, are names
    // only. Nothing is written to a target here, as just the message is asked for.
    for (const char *file : {"Cuentas/Comp.qzf", "Cuentas/Talvera.xmf", "Cuentas/Grupos.txt", "Cuentas/Hipoteca.emp",
                             "Cuentas/Notas/20240101120000000.html", "Cuentas/Adjuntos/20240101120000000-factura.pdf",
                             "Otra/Vieja.qzf"})
        writeAll(root.filePath(QString::fromLatin1(file)), "keep");
    // Made after the account file, so the link has something to lead to.
    QVERIFY(QFile::link(root.filePath(QStringLiteral("Cuentas/Comp.qzf")), root.filePath(QStringLiteral("Otra/enlace.csv"))));
    const DataFolderPlaces places{root.filePath(QStringLiteral("Cuentas")), QString(), QString()};
    // The path is joined but not cleaned, so the ".." row reaches the function with its dots.
    const QString path = root.filePath(target);
    const QString message = protectedTargetFault(path, places, ProgramFileKind(allowed));
    if (fault.isEmpty()) {
        QCOMPARE(message, QString());
        // An accepted target ends here, as what follows deals with the text of a refusal.
        return;
    }
    // The message quotes the path as it was given, with its dots or the name of the link, so the
    // user recognises what was typed and not the file it leads to.
    QCOMPARE(message, QStringLiteral("No se puede guardar en <") + path + QStringLiteral(">: ") + fault
                          + QStringLiteral(".\nIndique otro nombre de archivo."));
    // The folders given apart are the ones looked at.
    const DataFolderPlaces apart{places.dataFolder, root.filePath(QStringLiteral("Otra")), root.filePath(QStringLiteral("Otra"))};
    // With notes and documents kept in "Otra", the same names under "Cuentas" are ordinary files
    // and are accepted. The "2" in the prefix picks the note body and leaves out
    // "Cuentas/Notas/../Comp.qzf", which is an account wherever the notes are.
    if (target.startsWith(QLatin1String("Cuentas/Notas/2")) || target.startsWith(QLatin1String("Cuentas/Adjuntos/")))
        QCOMPARE(protectedTargetFault(path, apart), QString());
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The .moc file
// is included after it because the class with Q_OBJECT is declared in this source file and not in
// a header.
QTEST_GUILESS_MAIN(TestExportFiles)
#include "tst_exportfiles.moc"
