// The budget, report and loan table exports: the exact lines of each format,
// and every file opened by a real consumer (a strict CSV reader, an XML
// checker, an HTML parser) with hostile names read back unchanged.

#include "exporting/ExportWriter.h"
#include "exporting/TableExports.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Runs the exporters on small fixed tables and checks the result at two levels. The builders
// budgetRows, report and loanTable make the input; the "Lines" tests compare the returned text
// directly, with linesOf cutting delimited bytes into lines. The "ReadBack" tests write a file
// into a temporary folder, pass it to an outside parser and compare the cells that come back. The
// Python scripts answer in JSON on standard output, which readCsv and readHtml turn into string
// lists. A helper that fails returns an empty or placeholder result, so the failure shows in the
// comparisons of the calling test.
const QString kHostile = QStringLiteral("Ca\"sa; <b>&amp; \"x\",\r\nnueva\tlínea €");

// Reads a delimited file back with Python's csv module in strict mode: the rows as lists of cells.
const char *kCsvScript = R"(
import csv, json, sys
with open(sys.argv[1], encoding='cp1252', newline='') as f:
    rows = list(csv.reader(f, delimiter=sys.argv[2], strict=True))
sys.stdout.write(json.dumps(rows))
)";

// Parses an HTML page: every tag but the void ones must be closed in order;
// prints the texts of the table cells (entities decoded) or the first fault.
const char *kHtmlScript = R"(
import json, sys
from html.parser import HTMLParser
VOID = {'br', 'hr', 'meta', 'img', 'input', 'link', '!doctype'}
class P(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack, self.cells, self.errors, self.cell = [], [], [], None
    def handle_starttag(self, tag, attrs):
        if tag in VOID: return
        self.stack.append(tag)
        if tag in ('td', 'th', 'title'): self.cell = ''
    def handle_endtag(self, tag):
        if tag in VOID: return
        if not self.stack or self.stack[-1] != tag:
            self.errors.append('unexpected </%s> (open: %s)' % (tag, self.stack[-1:] ))
            return
        self.stack.pop()
        if tag in ('td', 'th', 'title'):
            self.cells.append(self.cell); self.cell = None
    def handle_data(self, data):
        if self.cell is not None: self.cell += data
p = P()
with open(sys.argv[1], encoding=sys.argv[2], newline='') as f:
    p.feed(f.read())
p.close()
if p.stack: p.errors.append('unclosed: %s' % p.stack)
sys.stdout.write(json.dumps({'errors': p.errors, 'cells': p.cells}))
)";

// The distribution's interpreter (the one scripts/deps.sh installs) before the
// first on the PATH: a version manager's shim there costs a second or more
// at each start.
QString python()
{
    // Looked up once per run: the static keeps the answer for later calls. The path is empty when
    // neither search finds python3, and the read-back tests test for that before they start a
    // script.
    static const QString found = [] {
        const QString system = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
        return system.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("python3")) : system;
    }();
    return found;
}

// Runs the script with "-c", so the first entry of args is sys.argv[1] in it. A failed start, a
// run over 30 seconds, a crash or a non-zero exit code all give an empty array, with standard
// error sent to the test log. Both scripts print at least some JSON when they succeed, so empty
// output can only mean failure.
QByteArray runPython(const char *script, const QStringList &args)
{
    QProcess p;
    p.start(python(), QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return QByteArray();
    }
    return p.readAllStandardOutput();
}

// The rows of a delimited file as a strict CSV reader sees them.
QList<QStringList> readCsv(const QString &path, const QString &separator)
{
    // The script opens the file with newline='' so that a line break inside a quoted cell reaches
    // the csv module as written. json.dumps escapes non-ASCII characters, so the console encoding
    // cannot alter a cell on its way back. Empty output parses to an empty array and gives no
    // rows, which is why callers compare the row count before they index.
    const QByteArray out = runPython(kCsvScript, {path, separator});
    QList<QStringList> rows;
    for (const QJsonValue &row : QJsonDocument::fromJson(out).array()) {
        QStringList cells;
        for (const QJsonValue &c : row.toArray())
            cells << c.toString();
        rows << cells;
    }
    return rows;
}

// The cell texts of an HTML page; fails the test on unbalanced tags.
QStringList readHtml(const QString &path, const char *encoding = "cp1252")
{
    // The encoding must be the one the page was written in, since the script decodes the bytes
    // with it. The title is collected along with the td and th texts, so in a page with a title in
    // its head it is the first entry of the list.
    const QByteArray out = runPython(kHtmlScript, {path, QString::fromLatin1(encoding)});
    const QJsonObject o = QJsonDocument::fromJson(out).object();
    const QJsonArray errors = o.value(QStringLiteral("errors")).toArray();
    for (const QJsonValue &e : errors)
        qWarning() << "html:" << e.toString();
    // Nothing fails at this point: the placeholder is a single cell that matches no expected text,
    // so the caller's next comparison fails, and the log already holds the parser's messages.
    if (out.isEmpty() || !errors.isEmpty())
        return {QStringLiteral("<not parsed>")};
    QStringList cells;
    for (const QJsonValue &c : o.value(QStringLiteral("cells")).toArray())
        cells << c.toString();
    return cells;
}

// Well-formed XML: xmllint when present, else Qt's reader.
bool xmlWellFormed(const QString &path, QString *why)
{
    // With --noout xmllint prints only its error messages, and these become the text of *why.
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (!xmllint.isEmpty()) {
        QProcess p;
        p.start(xmllint, {QStringLiteral("--noout"), path});
        p.waitForFinished(30000);
        *why = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader r(&f);
    // atEnd() also turns true after a parse error, so the loop ends on a malformed file as well;
    // hasError() then tells the two cases apart.
    while (!r.atEnd())
        r.readNext();
    *why = r.errorString();
    return !r.hasError();
}

// Decodes as Latin-1 so that each byte becomes the character of the same number: the Windows-1252
// euro, byte 0x80, appears as "\x80" in the expected strings, and the comparison is exact to the
// byte. One empty entry is dropped, the one that the final line break leaves; a further blank line
// at the end would still show. Cells with a line break inside would be cut in two, so hostile
// names go through readCsv instead.
QStringList linesOf(const QByteArray &bytes)
{
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

BudgetTableRow budgetRow(BudgetRowStyle style, const QStringList &cells)
{
    BudgetTableRow r;
    r.style = style;
    // value() gives an empty string past the end of the list, so a row may be given with fewer
    // than five texts: the heading row passes one and gets four empty cells.
    for (int c = 0; c < 5; ++c)
        r.cells[c] = cells.value(c);
    return r;
}

// Four rows in a fixed order: header, income heading, one group called name, income total. The
// tests rely on these positions: the group is at index 2 when the header is written, and the
// header is taken on its own with constFirst().
QList<BudgetTableRow> budgetRows(const QString &name)
{
    return {budgetRow(BudgetRowStyle::Header, {QStringLiteral("Categoría"), QStringLiteral("Subcategoría"),
                                               QStringLiteral("Real"), QStringLiteral("Presupuestado"),
                                               QStringLiteral("Diferencia")}),
            budgetRow(BudgetRowStyle::Heading, {kBudgetIncomeHeading}),
            budgetRow(BudgetRowStyle::Group, {name, QString(), QStringLiteral("1000,00"), QStringLiteral("1000,00"),
                                              QStringLiteral("0,00")}),
            budgetRow(BudgetRowStyle::Total, {kBudgetIncomeTotal, QString(), QStringLiteral("1000,00"),
                                              QStringLiteral("1000,00"), QStringLiteral("0,00")})};
}

// The amounts are ready-made texts, euro sign included. As delimited text this gives seven lines:
// period, income total, expense total, detail title, column names, the group called name and
// TOTAL, so the group is at index 5.
ReportResult report(const QString &name)
{
    ReportResult r;
    r.periodText = QStringLiteral("Enero 2005");
    r.incomeText = QStringLiteral("1.000,00 €");
    r.expenseText = QStringLiteral("12,50 €");
    r.detailTitle = QStringLiteral("Por categorías");
    r.rows = {{name, QString(), QStringLiteral("12,50 €")},
              {QStringLiteral("TOTAL"), QStringLiteral("1.000,00 €"), QStringLiteral("12,50 €")}};
    return r;
}

// Two rows that agree with each other: 5,00 of interest, 1,00 of insurance and 94,00 of
// amortisation make the 100,00 instalment, and the debt falls by 94,00 from 906,00 to 812,00.
// push_back stores a copy, so the second row keeps all values of the first but the number and the
// debt. An empty date stands for a loan without a first due date.
LoanSimulator::Table loanTable(const QString &date)
{
    LoanSimulator::Table t;
    LoanSimulator::Row r;
    r.number = 1;
    r.date = date;
    r.instalment = Money::fromCents(10000);
    r.interest = Money::fromCents(500);
    r.insurance = Money::fromCents(100);
    r.amortisation = Money::fromCents(9400);
    r.owed = Money::fromCents(90600);
    t.rows.push_back(r);
    r.number = 2;
    r.owed = Money::fromCents(81200);
    t.rows.push_back(r);
    t.count = 2;
    return t;
}

} // namespace

// Qt Test calls the private slots by itself: initTestCase first, then the tests in the order they
// are declared. A slot ending in _data fills the table for the test of the same name, which then
// runs once for each row.
class TestTableExports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_folders = std::make_unique<IsolatedFolders>(); }

    void budgetLines()
    {
        const QStringList csv = linesOf(budgetDelimitedText(budgetRows(QStringLiteral("Nómina")), QStringLiteral(";"), true));
        // The literal is split after \xed because a hex escape takes in every hex digit that
        // follows: written together, the "a" of "as" would become part of the number. No split is
        // needed in "N\xf3mina", as "m" is not a hex digit.
        QCOMPARE(csv.value(0), QString::fromLatin1("Categor\xed" "as;Subcategor\xed" "as;Real;Presupuestado;Diferencia"));
        // The space after INGRESOS belongs to the expected text. The four empty cells of the
        // heading are still written, which gives the four separators.
        QCOMPARE(csv.value(1), QStringLiteral("INGRESOS ;;;;"));
        QCOMPARE(csv.value(2), QString::fromLatin1("N\xf3mina;;1000,00;1000,00;0,00"));
        // Without the header the income heading comes first.
        QCOMPARE(linesOf(budgetDelimitedText(budgetRows(QStringLiteral("x")), QStringLiteral(";"), false)).value(0),
                 QStringLiteral("INGRESOS ;;;;"));
        // A page never refreshed: one line of empty cells.
        const QList<BudgetTableRow> reset{budgetRows(QString()).constFirst(), BudgetTableRow()};
        // The list holds the header and one default row. With the header left out, only the
        // default row is written: five empty cells, so four separators.
        QCOMPARE(linesOf(budgetDelimitedText(reset, QStringLiteral(";"), false)), QStringList{QStringLiteral(";;;;")});

        const QStringList html = budgetHtmlLines(budgetRows(QStringLiteral("Nómina")), QStringLiteral("Enero\r2005"),
                                                 QStringLiteral("Casa"), QDate(2024, 5, 10));
        // contains() on a string list compares whole entries, so the indentation and every
        // attribute must match. The total row is bold and the group row is not.
        QVERIFY(html.contains(QStringLiteral("   <td align=\"left\"><font size=\"-1\"><b>TOTAL INGRESOS </b></font></td>")));
        QVERIFY(html.contains(QStringLiteral("   <td align=\"left\"><font size=\"-1\">Nómina</font></td>")));
        // The empty subcategory gives an empty font element here, unlike the empty loan date,
        // which is expected as kHtmlBlankCell.
        QVERIFY(html.contains(QStringLiteral("   <td align=\"left\"><font size=\"-1\"></font></td>")));
        QVERIFY(html.contains(QStringLiteral("  <title>Presupuesto - Casa</title>")));
    }

    void reportLines()
    {
        const QStringList csv = linesOf(reportDelimitedText(report(QStringLiteral("Casa")), QStringLiteral(";")));
        const QStringList expected{QStringLiteral("Enero 2005;;"), QString::fromLatin1("Total ingresos;;1.000,00 \x80"),
                                   QString::fromLatin1("Total gastos;;12,50 \x80"),
                                   QString::fromLatin1("Por categor\xed" "as;;"), QStringLiteral(";Ingresos;Gastos"),
                                   QString::fromLatin1("Casa;;12,50 \x80"),
                                   QString::fromLatin1("TOTAL;1.000,00 \x80;12,50 \x80")};
        // Compares the complete list, so an extra, missing or moved line fails too. The two totals
        // stand in the third column, behind an empty second one.
        QCOMPARE(csv, expected);
        const QStringList html = reportHtmlLines(report(QStringLiteral("Casa")), QStringLiteral("Casa"), QDate(2024, 5, 10));
        QVERIFY(html.contains(QStringLiteral("   <td align=\"right\"><font size=\"-1\"><b>1.000,00 €</b></font></td>")));
        QVERIFY(html.contains(QStringLiteral("   <td align=\"right\" width=\"150\"><b>12,50 €</b></td>")));
    }

    void loanLines()
    {
        const QStringList csv = linesOf(loanDelimitedText(loanTable(QStringLiteral("15/02/2005")), QStringLiteral(";"), true));
        QCOMPARE(csv.value(0), QString::fromLatin1("N\xb0;Fecha;Vencimiento;Intereses;Seguro;Amortizaci\xf3n;Capital debido"));
        QCOMPARE(csv.value(1), QStringLiteral("1;15/02/2005;100,00;5,00;1,00;94,00;906,00"));
        // Without a first due date: two separators in a row, a blank HTML cell, an empty DATE.
        QCOMPARE(linesOf(loanDelimitedText(loanTable(QString()), QStringLiteral(";"), false)).value(0),
                 QStringLiteral("1;;100,00;5,00;1,00;94,00;906,00"));
        QVERIFY(loanHtmlLines(loanTable(QString()), QDate(2024, 5, 10)).contains(kHtmlBlankCell));
        const QStringList xml = loanXmlLines(loanTable(QStringLiteral("15/02/2005")));
        const QStringList head{QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>"), QStringLiteral("<SIMU2004>"),
                               QStringLiteral("<RECORDSIMU>"), QStringLiteral("<NO>1</NO>"),
                               QStringLiteral("<DATE>15/02/2005</DATE>"), QStringLiteral("<ECHEANCE>100,00</ECHEANCE>"),
                               QStringLiteral("<INTERET>5,00</INTERET>"), QStringLiteral("<ASSURANCE>1,00</ASSURANCE>"),
                               QStringLiteral("<AMORTISSEMENT>94,00</AMORTISSEMENT>"),
                               QStringLiteral("<CAPITAL>906,00</CAPITAL>"), QStringLiteral("</RECORDSIMU>")};
        // Only the first record is compared line by line; the tags and their order are part of the
        // format, and the first line declares ISO-8859-1, the encoding in which the file is
        // written later.
        QCOMPARE(xml.mid(0, head.size()), head);
        QCOMPARE(xml.constLast(), QStringLiteral("</SIMU2004>"));
        // An empty date keeps its element, so a record has the same number of lines with or
        // without one.
        QVERIFY(loanXmlLines(loanTable(QString())).contains(QStringLiteral("<DATE></DATE>")));
    }

    // The totals under the HTML table, laid out as the page shows them:
    // 10.000 at 3 % over one year, monthly, with 5 of insurance an instalment.
    void loanHtmlTotals()
    {
        LoanSimulator::Parameters p;
        p.amount = QStringLiteral("10000");
        p.rate = QStringLiteral("3");
        p.duration = QStringLiteral("1");
        p.insurance = QStringLiteral("5");
        p.period = 3;
        const LoanSimulator::Table table = LoanSimulator::compute(p);
        // Checked before the pages are built, so that a rejected parameter shows up as a wrong
        // status and not as a puzzling difference in the HTML.
        QCOMPARE(table.status, LoanSimulator::Table::Ok);
        const QStringList html = loanHtmlLines(table, QDate(2024, 5, 10));
        const qsizetype start = html.indexOf(QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\">"));
        // indexOf gives -1 when the line is missing; without this check mid() below would start
        // from a meaningless place.
        QVERIFY(start > 0);
        // Twelve instalments of 846,94 and 5,00 of insurance make 10.223,28. Of that, 60,00 is
        // insurance and 163,28 interest, together the total cost of 223,28; the remaining
        // 10.000,00 is the amount lent. Five totals fill a grid of two rows by three, so the sixth
        // place is a cell with only a non-breaking space.
        const QStringList expected{
            QStringLiteral(" <tr>"),
            QStringLiteral("  <td width=\"33%\"><font size=\"-1\"> Vencimientos : 10.223,28</font></td>"),
            QStringLiteral("  <td width=\"33%\"><font size=\"-1\"> Intereses : 163,28</font></td>"),
            QStringLiteral("  <td width=\"33%\"><font size=\"-1\"> Seguros : 60,00</font></td>"),
            QStringLiteral(" </tr>"),
            QStringLiteral(" <tr>"),
            QStringLiteral("  <td width=\"33%\"><font size=\"-1\"> Amortización : 10.000,00</font></td>"),
            QStringLiteral("  <td width=\"33%\"><font size=\"-1\"> Coste total : 223,28</font></td>"),
            QStringLiteral("  <td width=\"33%\">&nbsp;</td>"),
            QStringLiteral(" </tr>"),
            QStringLiteral("</table>")};
        QCOMPARE(html.mid(start + 1, expected.size()), expected);
    }

    // The XML file leaves out a row without an instalment number; the other
    // formats write every row.
    void loanXmlSkipsRowsWithoutNumber()
    {
        // The second row is wholly empty, while the third lacks only its number. The third shows
        // that the number alone decides: a row with a date and amounts is left out all the same.
        const QList<QStringList> cells{
            {QStringLiteral("1"), QStringLiteral("15/02/2005"), QStringLiteral("100,00"), QStringLiteral("5,00"),
             QStringLiteral("1,00"), QStringLiteral("94,00"), QStringLiteral("906,00")},
            {QString(), QString(), QString(), QString(), QString(), QString(), QString()},
            {QString(), QStringLiteral("15/03/2005"), QStringLiteral("100,00"), QStringLiteral("4,00"),
             QStringLiteral("1,00"), QStringLiteral("95,00"), QStringLiteral("811,00")},
            {QStringLiteral("3"), QStringLiteral("15/04/2005"), QStringLiteral("100,00"), QStringLiteral("3,00"),
             QStringLiteral("1,00"), QStringLiteral("96,00"), QStringLiteral("715,00")}};
        const QStringList xml = loanXmlLines(cells);
        QCOMPARE(xml.count(QStringLiteral("<RECORDSIMU>")), 2);
        QCOMPARE(xml.count(QStringLiteral("<NO></NO>")), 0);
        QVERIFY(xml.contains(QStringLiteral("<NO>1</NO>")));
        QVERIFY(xml.contains(QStringLiteral("<NO>3</NO>")));
        QVERIFY(!xml.contains(QStringLiteral("<DATE>15/03/2005</DATE>")));
        // Two opening lines, nine for each of the two records written (the opening tag, seven
        // fields, the closing tag) and the closing root tag: 21 lines.
        QCOMPARE(xml.size(), 2 + 2 * 9 + 1);
    }

    // Every file read back by a strict CSV reader, with each separator, hostile names unchanged.
    void delimitedReadBack_data()
    {
        // Each separator also occurs inside the data, so quoting is needed in every run: the
        // hostile name holds a semicolon, a comma and a tab, and the dot stands in amounts such as
        // "1.000,00 €".
        QTest::addColumn<QString>("separator");
        QTest::newRow("semicolon") << QStringLiteral(";");
        QTest::newRow("comma") << QStringLiteral(",");
        QTest::newRow("tab") << QStringLiteral("\t");
        QTest::newRow("dot") << QStringLiteral(".");
    }
    void delimitedReadBack()
    {
        if (python().isEmpty())
            SKIP_WITHOUT("python3 is not installed: the files are not read back by a strict reader");
        QFETCH(QString, separator);
        // What Windows-1252 holds comes back as it was.
        const QString name = kHostile;
        QTemporaryDir dir;
        const QString budget = dir.filePath(QStringLiteral("b.csv"));
        QVERIFY(writeExportFile(budget, budgetDelimitedText(budgetRows(name), separator, true)));
        const QList<QStringList> b = readCsv(budget, separator);
        // A failed QCOMPARE leaves the test function, so the size check protects the indexing
        // below it. The line break inside the name must not add a row: four rows go in and four
        // come back.
        QCOMPARE(b.size(), 4);
        QCOMPARE(b[0].size(), 5);
        // The extra parentheses keep the preprocessor from taking the commas between the braces as
        // further macro arguments.
        QCOMPARE(b[2], (QStringList{name, QString(), QStringLiteral("1000,00"), QStringLiteral("1000,00"), QStringLiteral("0,00")}));

        const QString rep = dir.filePath(QStringLiteral("r.csv"));
        ReportResult r = report(name);
        r.periodText = name;
        QVERIFY(writeExportFile(rep, reportDelimitedText(r, separator)));
        const QList<QStringList> rr = readCsv(rep, separator);
        // The name now stands in two places, the period at row 0 and the group at row 5, so a cell
        // that is not quoted properly shifts the count or one of these rows.
        QCOMPARE(rr.size(), 7);
        QCOMPARE(rr[0], (QStringList{name, QString(), QString()}));
        // Holds both a dot and a comma, so with either as separator the amount comes back as one
        // cell only if it was quoted.
        QCOMPARE(rr[1], (QStringList{QStringLiteral("Total ingresos"), QString(), QStringLiteral("1.000,00 €")}));
        QCOMPARE(rr[5], (QStringList{name, QString(), QStringLiteral("12,50 €")}));

        const QString loan = dir.filePath(QStringLiteral("l.csv"));
        QVERIFY(writeExportFile(loan, loanDelimitedText(loanTable(QStringLiteral("15/02/2005")), separator, true)));
        const QList<QStringList> l = readCsv(loan, separator);
        QCOMPARE(l.size(), 3);
        QCOMPARE(l[0], (QStringList{QStringLiteral("N°"), QStringLiteral("Fecha"), QStringLiteral("Vencimiento"),
                                    QStringLiteral("Intereses"), QStringLiteral("Seguro"), QStringLiteral("Amortización"),
                                    QStringLiteral("Capital debido")}));
        QCOMPARE(l[1], (QStringList{QStringLiteral("1"), QStringLiteral("15/02/2005"), QStringLiteral("100,00"),
                                    QStringLiteral("5,00"), QStringLiteral("1,00"), QStringLiteral("94,00"),
                                    QStringLiteral("906,00")}));
    }

    // The HTML pages parse with balanced tags and give the hostile names back.
    void htmlReadBack()
    {
        if (python().isEmpty())
            SKIP_WITHOUT("python3 is not installed: the files are not read back by a strict reader");
        const QString name = kHostile + QStringLiteral(" \u0141\u20ac");   // beyond Windows-1252: a reference
        QTemporaryDir dir;
        const QString budget = dir.filePath(QStringLiteral("b.htm"));
        // The name is passed as row text, as period and as the name in the title, so each of these
        // places has to escape it.
        QVERIFY(writeExportFile(budget, exportHtmlBytes(budgetHtmlLines(budgetRows(name), name, name, QDate(2024, 5, 10)))));
        QStringList cells = readHtml(budget);
        QCOMPARE(cells.value(0), QStringLiteral("Presupuesto - ") + name);
        // On failure the message lists all the cells read, joined by bars, which shows how the
        // name was changed.
        QVERIFY2(cells.contains(name), qPrintable(cells.join(QLatin1Char('|'))));
        QVERIFY(cells.contains(QStringLiteral("TOTAL INGRESOS ")));

        const QString rep = dir.filePath(QStringLiteral("r.htm"));
        ReportResult r = report(name);
        r.incomeText = name;
        QVERIFY(writeExportFile(rep, exportHtmlBytes(reportHtmlLines(r, name, QDate(2024, 5, 10)))));
        cells = readHtml(rep);
        QCOMPARE(cells.value(0), QStringLiteral("Estado - ") + name);
        // An exact count: the name was put into incomeText as well as the group row, and each must
        // come back as a whole cell of its own.
        QCOMPARE(cells.count(name), 2);   // the income total and the group
        QVERIFY(cells.contains(QStringLiteral("12,50 €")));

        const QString loan = dir.filePath(QStringLiteral("l.htm"));
        QVERIFY(writeExportFile(loan, exportHtmlBytes(loanHtmlLines(loanTable(QString()), QDate(2024, 5, 10)))));
        cells = readHtml(loan);
        QVERIFY(cells.contains(QStringLiteral("906,00")));
        QVERIFY(cells.contains(QStringLiteral("Capital debido")));
        QVERIFY(cells.contains(QStringLiteral("\u00a0")));   // &nbsp; of the empty date
    }

    // The loan XML is well formed, its values read back; the viewer page parses,
    // a hostile title included, with and without paging.
    void xmlReadBack_data()
    {
        QTest::addColumn<int>("linesPerPage");
        QTest::newRow("all on one page") << 0;
        QTest::newRow("paged by 20") << 20;
    }
    void xmlReadBack()
    {
        QFETCH(int, linesPerPage);
        QTemporaryDir dir;
        const QString xml = dir.filePath(QStringLiteral("prestamo.xml"));
        // The bytes have to be Latin-1 because the XML declaration names ISO-8859-1; another
        // encoding would make a parser misread accented letters.
        QVERIFY(writeExportFile(xml, exportLatin1Bytes(loanXmlLines(loanTable(QStringLiteral("15/02/2005"))))));
        QString why;
        QVERIFY2(xmlWellFormed(xml, &why), qPrintable(why));
        QFile f(xml);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QXmlStreamReader reader(&f);
        QStringList capital;
        while (!reader.atEnd()) {
            reader.readNext();
            // readElementText() moves the reader on to the closing tag, so the loop goes on from
            // there and collects the values in document order.
            if (reader.isStartElement() && reader.name() == QLatin1String("CAPITAL"))
                capital << reader.readElementText();
        }
        QVERIFY(!reader.hasError());
        QCOMPARE(capital, (QStringList{QStringLiteral("906,00"), QStringLiteral("812,00")}));

        // Placed after the XML checks so that these still run on a machine without Python; only
        // the viewer page is skipped.
        if (python().isEmpty())
            SKIP_WITHOUT("python3 is not installed: the files are not read back by a strict reader");
        XmlViewerOptions options;
        options.linesPerPage = linesPerPage;
        options.title = kHostile;
        const QString page = dir.filePath(QStringLiteral("prestamo.html"));
        const QStringList lines = xmlViewerLines(xml, options, loanXmlViewerColumns());
        // filter() keeps the lines that contain the text. Paging by 20 must give one page size
        // attribute and four buttons, and a value of 0 must give neither.
        QCOMPARE(lines.filter(QStringLiteral("DATAPAGESIZE = \"20\"")).size(), linesPerPage == 20 ? 1 : 0);
        QCOMPARE(lines.filter(QStringLiteral("<BUTTON")).size(), linesPerPage == 20 ? 4 : 0);
        QVERIFY(writeExportFile(page, exportLatin1Bytes(lines)));
        // Read as Latin-1, the encoding the page was written in. That set has no euro sign, so the
        // one in the title can only come back if it was written as a character reference. The
        // viewer writes its tags in capitals; Python's parser reports them in lower case, so the
        // script still finds the title.
        const QStringList cells = readHtml(page, "latin-1");
        QCOMPARE(cells.value(0), kHostile);
        QVERIFY(cells.contains(QStringLiteral("Capital debido")));
        // An empty title: the XML file's name.
        options.title.clear();
        // The expected title is the name without folder or extension: prestamo.xml gives
        // "prestamo".
        QVERIFY(xmlViewerLines(xml, options, loanXmlViewerColumns()).contains(QStringLiteral("<TITLE>prestamo</TITLE>")));
    }

private:
    // Held by the test object, so it outlives every single test and is released when that object
    // is destroyed after the run.
    std::unique_ptr<IsolatedFolders> m_folders;
};

// Supplies main() with a QCoreApplication, so no display is needed. The .moc file is included
// below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestTableExports)
#include "tst_tableexports.moc"
