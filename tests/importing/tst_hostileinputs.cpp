// Statement files of hostile shapes, generated at a size where a reader that
// walks its input more than once a line would take far longer (the growth
// itself is shown by bench/hostile_bench): AEB 43 movements with many
// records 23, imports of many new payees, delimited text of millions of line
// breaks or of too many cells, and quotes that used to be re-read.

#include "RecordingEditOwner.h"
#include "model/Account.h"
#include "importing/Aeb43Reader.h"
#include "importing/CsvReader.h"
#include "importing/OfxReader.h"
#include "importing/QifReader.h"
#include "importing/StatementImport.h"
#include "importing/TextDecoding.h"
#include "TestSupport.h"

#include <QtTest>

namespace {

QString padded(const QString &text) { return text.leftJustified(80, QLatin1Char(' '), true); }

const QString kHeader =
    padded(QStringLiteral("112100000101234567890501010501312000000001000009783JUAN ESPANOL GARCIA"));

// A movement record 22 of 45,00 (debit) with the reference "REF<n>".
QString movement(int n)
{
    return padded(QStringLiteral("22    0001050115050116120011000000000045000000000000000000000000REF%1")
                      .arg(n, 5, 10, QLatin1Char('0')));
}

// A record 23 whose two texts are "A<m>-<k>" and "B<m>-<k>".
QString concepts(int m, int k)
{
    const auto text = [&](QChar side) {
        return QStringLiteral("%1%2-%3").arg(side).arg(m, 5, 10, QLatin1Char('0')).arg(k, 3, 10, QLatin1Char('0'))
            .leftJustified(38);
    };
    return QStringLiteral("2301") + text(u'A') + text(u'B');
}

Aeb43Statement readText(const QString &text, int payee, Aeb43Lines *keep = nullptr)
{
    const Aeb43Lines lines = splitAeb43Text(text);
    const QList<Aeb43Account> accounts = listAeb43Accounts(lines);
    Aeb43Options o;
    o.payeeConcept = payee;
    Aeb43Statement st = readAeb43Account(lines, accounts.value(0), o);
    if (keep)
        *keep = lines;
    return st;
}

// `count` copies of `piece` between `head` and `tail`, written to a file of
// the temporary folder and read back as the wizards read it (the size limit
// of a statement file included).
QString statementFile(const QTemporaryDir &dir, const QByteArray &head, const QByteArray &piece, int count,
                      const QByteArray &tail)
{
    const QString path = dir.filePath(QStringLiteral("statement.txt"));
    writeAll(path, head + piece.repeated(count) + tail);
    const LoadedStatement loaded = loadStatementFile(path, StatementFileKind::Text);
    if (!loaded.ok)
        qWarning("%s", qPrintable(loaded.error));
    return loaded.decoded.text;
}

// The limit's message for the given line.
QString limitMessage(int line)
{
    return QStringLiteral("El extracto tiene más de 200.000 movimientos (línea %1): no se importan tantos de una "
                          "vez.\nDivida el archivo o pida al banco un extracto de un periodo más corto.\n"
                          "Importación abandonada")
        .arg(line);
}

// What a reader told its progress: (done, total) calls in order.
struct ProgressLog
{
    QList<QPair<qint64, qint64>> calls;
    ReadProgress reporter()
    {
        return [this](qint64 done, qint64 total) { calls.append({done, total}); };
    }
    // Calls never going back, all of the same total, the last one at the end.
    bool sound(qint64 total) const
    {
        if (calls.isEmpty() || calls.last() != qMakePair(total, total))
            return false;
        for (qsizetype i = 0; i < calls.size(); ++i)
            if (calls[i].second != total || calls[i].first < 0 || calls[i].first > total
                || (i > 0 && calls[i].first < calls[i - 1].first))
                return false;
        return true;
    }
};

QString rowText(const ImportRow &r)
{
    return QStringList{r.Date, r.Payee, r.Notes, r.Debit, r.Credit}.join(QLatin1Char('|'));
}

} // namespace

class TestHostileInputs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aeb43MostConceptRecords();
    void aeb43TooManyConceptRecords();
    void aeb43PayeeConceptChangedOnManyMovements();
    void importOfManyNewPayees();
    void csvMillionsOfLineBreaks();
    void csvTooManyCells();
    void csvRowsAnyOrderMatchTheReading();
    void csvManyQuotesInOneField();
    void qifMovementLimit_data();
    void qifMovementLimit();
    void ofxMovementLimit_data();
    void ofxMovementLimit();
    void aeb43MovementLimit_data();
    void aeb43MovementLimit();
    void csvMovementLimit_data();
    void csvMovementLimit();
    void readersTellTheirProgress();
};

void TestHostileInputs::aeb43MostConceptRecords()
{
    // One movement with the 99 records 23 a movement may have: every text
    // reaches the reference, in order.
    QStringList lines{kHeader, movement(1)};
    for (int k = 1; k <= 99; ++k)
        lines.append(concepts(1, k));
    lines.append(padded(QStringLiteral("33")));
    const Aeb43Statement st = readText(lines.join(QStringLiteral("\r\n")), 1);
    QVERIFY2(st.ok, qPrintable(st.error));
    QCOMPARE(st.rows.size(), 1);
    QCOMPARE(st.rows[0].Payee, QStringLiteral("REF00001"));
    const QStringList parts = st.rows[0].Notes.split(QLatin1Char('/'));
    QCOMPARE(parts.size(), 198);
    QCOMPARE(parts.first(), QStringLiteral("A00001-001"));
    QCOMPARE(parts[1], QStringLiteral("B00001-001"));
    QCOMPARE(parts.last(), QStringLiteral("B00001-099"));
}

void TestHostileInputs::aeb43TooManyConceptRecords()
{
    // A movement followed by 20,000 records 23: the account is refused at
    // the 100th, naming its line, with no row kept.
    QStringList lines{kHeader, movement(1)};
    for (int k = 1; k <= 20000; ++k)
        lines.append(concepts(1, k % 1000));
    lines.append(padded(QStringLiteral("33")));
    const Aeb43Statement st = readText(lines.join(QStringLiteral("\n")), 1);
    QVERIFY(!st.ok);
    QVERIFY(st.rows.isEmpty());
    QCOMPARE(st.error, QString::fromUtf8("Línea 102: más de 99 registros de concepto (23) en un mismo movimiento.\n"
                                         "Importación abandonada"));
}

void TestHostileInputs::aeb43PayeeConceptChangedOnManyMovements()
{
    // 3,000 movements of five records 23: the payee taken from another
    // concept number without reading the account again gives what reading
    // it with that number gives.
    QStringList lines{kHeader};
    constexpr int kMovements = 3000;
    for (int m = 1; m <= kMovements; ++m) {
        lines.append(movement(m));
        for (int k = 1; k <= 5; ++k)
            lines.append(concepts(m, k));
    }
    lines.append(padded(QStringLiteral("33")));
    const QString text = lines.join(QStringLiteral("\r\n"));

    Aeb43Lines kept;
    Aeb43Statement st = readText(text, 1, &kept);
    QVERIFY2(st.ok, qPrintable(st.error));
    QCOMPARE(st.rows.size(), kMovements);
    QCOMPARE(st.rows[0].Payee, QStringLiteral("REF00001"));

    for (int payee : {3, 12}) {
        setAeb43PayeeConcept(st, kept, payee);
        const Aeb43Statement fresh = readText(text, payee);
        QCOMPARE(st.rows.size(), fresh.rows.size());
        for (int i = 0; i < st.rows.size(); ++i)
            if (rowText(st.rows[i]) != rowText(fresh.rows[i]))
                QFAIL(qPrintable(QStringLiteral("concept %1, row %2: %3 instead of %4")
                                     .arg(payee).arg(i).arg(rowText(st.rows[i]), rowText(fresh.rows[i]))));
    }
    // Concept 3 is the second text of the first record 23; 12 is past the
    // eleven texts of a movement, which then all go to the reference.
    setAeb43PayeeConcept(st, kept, 3);
    QCOMPARE(st.rows[2999].Payee, QStringLiteral("B03000-001"));
    QVERIFY(st.rows[2999].Notes.startsWith(QStringLiteral("REF03000/A03000-001/A03000-002/B03000-002/")));
    setAeb43PayeeConcept(st, kept, 12);
    QCOMPARE(st.rows[5].Payee, QString());
    QVERIFY(st.rows[5].Notes.startsWith(QStringLiteral("REF00006/A00006-001/B00006-001/")));
}

void TestHostileInputs::importOfManyNewPayees()
{
    // 20,000 rows naming 10,000 payees, each twice in another letter case,
    // into an account that already knows two of them.
    Account account;
    account.addPayeeIfMissing(QStringLiteral("Tercero 00007"));
    account.addPayeeIfMissing(QStringLiteral("Otro"));
    StatementImport import(ImportMode::CSV);
    QList<ImportRow> rows;
    constexpr int kPayees = 10000;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < kPayees; ++i) {
            ImportRow r;
            r.Date = QStringLiteral("15/01/2025");
            const QString name = QStringLiteral("Tercero %1").arg(i, 5, 10, QLatin1Char('0'));
            r.Payee = round == 0 ? name : name.toUpper();
            r.Debit = QStringLiteral("1,00");
            r.State = RowState::New;
            rows.append(r);
        }
    import.setRows(rows);
    QCOMPARE(import.buildFinalList(), 2 * kPayees);
    bool modified = false;
    QCOMPARE(import.ImportIntoAccount(editOf(account, &modified), ImportScope::All, {}, ImportMark::None), 2 * kPayees);
    QCOMPARE(account.Payees.count(), kPayees + 1);
    QCOMPARE(account.Payees.at(0)->Name, QStringLiteral("Tercero 00007"));
    QCOMPARE(account.Payees.at(2)->Name, QStringLiteral("Tercero 00000"));
    QCOMPARE(account.Payees.last()->Name, QStringLiteral("Tercero 09999"));
    QCOMPARE(indexOfPayee(account.Payees, QStringLiteral("TERCERO 09999")), kPayees);
    QCOMPARE(indexOfPayee(account.Payees, QStringLiteral("Tercero 10000")), -1);
}

void TestHostileInputs::csvMillionsOfLineBreaks()
{
    // 2 MB of line breaks: one empty row a line, nothing to import.
    const CsvGrid grid(QString(2 * 1024 * 1024, QLatin1Char('\n')), QLatin1Char(';'));
    QCOMPARE(grid.rowCount(), 2097152);
    QCOMPARE(grid.columns, 1);
    QCOMPARE(grid.row(2097151), QStringList{QString()});
    QCOMPARE(grid.lineNumber(2097151), 2097152);
    QCOMPARE(grid.row(2097152), QStringList());
    CsvImportParameters p;
    p.columns[CsvDate] = 0;
    const StatementReadResult r = readCsvRows(grid, p);
    QVERIFY(!r.ok);
    QCOMPARE(r.error, QString::fromUtf8("El archivo no contiene ninguna operación a partir de la línea 1.\n"
                                        "Importación abandonada"));
}

void TestHostileInputs::csvTooManyCells()
{
    // 2,000 lines of 400 cells: 256 columns kept, with a warning, and every
    // line imported.
    QString text;
    QString cells;
    for (int c = 2; c < 400; ++c)
        cells += QStringLiteral(";c%1").arg(c);
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("%1/01/2025;-%2,50").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(i) + cells
                + QStringLiteral("\r\n");
    const CsvGrid grid(text, QLatin1Char(';'));
    QCOMPARE(grid.rowCount(), 2000);
    QCOMPARE(grid.columns, 256);
    QCOMPARE(grid.warnings, QStringList{QString::fromUtf8(
                                "Algunas líneas tienen más de 256 columnas; las demás no se han leído.")});
    const QStringList last = grid.row(1999);
    QCOMPARE(last.size(), 256);
    QCOMPARE(last.first(), QStringLiteral("12/01/2025"));
    QCOMPARE(last.last(), QStringLiteral("c255"));
    CsvImportParameters p;
    p.columns[CsvDate] = 0;
    p.columns[CsvDebit] = 1;
    p.columns[CsvCredit] = 1;
    p.columns[CsvNote] = 255;
    const StatementReadResult r = readCsvRows(grid, p);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows.size(), 2000);
    QCOMPARE(r.rows.last().Date, QStringLiteral("12/01/2025"));
    QCOMPARE(r.rows.last().Debit, QStringLiteral("1999,50"));
    QCOMPARE(r.rows.last().Notes, QStringLiteral("c255"));
    QCOMPARE(r.rows.last().SourceLine, 2000);
}

void TestHostileInputs::csvRowsAnyOrderMatchTheReading()
{
    // Rows asked for one by one, backwards, give what the reading in order
    // gives, quoted line breaks and both line ends included.
    QString text;
    QList<QStringList> expected;
    QList<int> lines;
    int line = 1;
    for (int i = 0; i < 300; ++i) {
        switch (i % 4) {
        case 0:
            text += QStringLiteral("a%1;b\r\n").arg(i);
            expected.append({QStringLiteral("a%1").arg(i), QStringLiteral("b")});
            lines.append(line++);
            break;
        case 1:
            text += QStringLiteral("\"x\n%1\";\"y;z\"\n").arg(i);
            expected.append({QStringLiteral("x %1").arg(i), QStringLiteral("y;z")});
            lines.append(line);
            line += 2;
            break;
        case 2:
            text += QStringLiteral("\n");
            expected.append({QString()});
            lines.append(line++);
            break;
        default:
            text += QStringLiteral("5\" tubo;%1\r").arg(i);
            expected.append({QStringLiteral("5 tubo;%1").arg(i)});
            lines.append(line++);
            break;
        }
    }
    const CsvGrid grid(text, QLatin1Char(';'));
    QCOMPARE(grid.rowCount(), 300);
    QCOMPARE(grid.columns, 2);
    for (int r = 299; r >= 0; --r) {
        QCOMPARE(grid.row(r), expected[r]);
        QCOMPARE(grid.lineNumber(r), lines[r]);
    }
    int count = 0;
    for (CsvGrid::Reader rows(grid, 37); rows.next(); ++count) {
        QCOMPARE(rows.index(), 37 + count);
        QCOMPARE(rows.cells(), expected[rows.index()]);
        QCOMPARE(rows.line(), lines[rows.index()]);
    }
    QCOMPARE(count, 263);
    // The same text cut at another delimiter.
    const CsvGrid comma(grid.text(), QLatin1Char(','));
    QCOMPARE(comma.rowCount(), 300);
    QCOMPARE(comma.row(1), QStringList{QStringLiteral("x 1;y;z")});
}

void TestHostileInputs::csvManyQuotesInOneField()
{
    // A 1 MB field of quoted stretches after text: each quote that opens a
    // stretch used to look back over the whole field.
    QString field;
    for (int i = 0; i < 100000; ++i)
        field += QStringLiteral("ab\"cd\"");
    const CsvGrid grid(QStringLiteral("x;") + field + QStringLiteral(";y\n"), QLatin1Char(';'));
    QCOMPARE(grid.rowCount(), 1);
    const QStringList row = grid.row(0);
    QCOMPARE(row.size(), 3);
    QCOMPARE(row[1].size(), 400000);
    QVERIFY(row[1].startsWith(QStringLiteral("abcdabcd")));
    QCOMPARE(row[2], QStringLiteral("y"));
}

// ---- The most movements a statement may hold -----------------------------------------
// A statement of 200.000 movements is read; one more is refused with a
// message naming the line of the movement past the limit, and no row kept.

// What every reader gives at the movement limit and one past it: all the
// rows and the last one as written, or the refusal alone.
template <typename Result>
void checkMovementLimit(const Result &r, const QString &error, const QString &lastRow)
{
    QCOMPARE(r.error, error);
    QCOMPARE(r.ok, error.isEmpty());
    QCOMPARE(r.tooManyRows, !error.isEmpty());
    QCOMPARE(int(r.rows.size()), error.isEmpty() ? 200000 : 0);
    if (r.ok)
        QCOMPARE(rowText(r.rows.last()), lastRow);
}

void TestHostileInputs::qifMovementLimit_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("error");
    QTest::newRow("at the limit") << 200000 << QString();
    // Records of four lines after the header: the 200.001st ends on line 800.005.
    QTest::newRow("one past") << 200001 << limitMessage(800005);
}

void TestHostileInputs::qifMovementLimit()
{
    QFETCH(int, count);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString text = statementFile(dir, "!Type:Bank\n", "D01/02/2020\nT-1.00\nNTienda\n^\n", count, "");
    const StatementReadResult r = readQIF(text, QifOptions());
    checkMovementLimit(r, error, QStringLiteral("01/02/2020|Tienda||1,00|"));
}

void TestHostileInputs::ofxMovementLimit_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("error");
    QTest::newRow("at the limit") << 200000 << QString();
    // One transaction a line after "<OFX>": the 200.001st on line 200.002.
    QTest::newRow("one past") << 200001 << limitMessage(200002);
}

void TestHostileInputs::ofxMovementLimit()
{
    QFETCH(int, count);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString text =
        statementFile(dir, "<OFX>\n", "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20200201<TRNAMT>-1.00<NAME>Tienda</STMTTRN>\n",
                      count, "</OFX>\n");
    const StatementReadResult r = readOFX(text, OfxOptions());
    checkMovementLimit(r, error, QStringLiteral("01/02/2020|Tienda||1,00|"));
}

void TestHostileInputs::aeb43MovementLimit_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("error");
    QTest::newRow("at the limit") << 200000 << QString();
    // The header on line 1, then one movement a line: the 200.001st on line 200.002.
    QTest::newRow("one past") << 200001 << limitMessage(200002);
}

void TestHostileInputs::aeb43MovementLimit()
{
    QFETCH(int, count);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString text = statementFile(dir, kHeader.toLatin1() + "\r\n", movement(1).toLatin1() + "\r\n", count, "");
    const Aeb43Statement st = readText(text, 1);
    checkMovementLimit(st, error, QStringLiteral("15/01/2005|REF00001||45,00|"));
}

void TestHostileInputs::csvMovementLimit_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("error");
    QTest::newRow("at the limit") << 200000 << QString();
    // Empty lines count as lines, not as movements: one before each.
    QTest::newRow("one past") << 200001 << limitMessage(400002);
}

void TestHostileInputs::csvMovementLimit()
{
    QFETCH(int, count);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString text = statementFile(dir, "", "\n01/01/2020;-1,00\n", count, "");
    CsvImportParameters p;
    p.columns[CsvDate] = 0;
    p.columns[CsvDebit] = 1;
    const StatementReadResult r = readCsvRows(CsvGrid(text, QLatin1Char(';')), p);
    checkMovementLimit(r, error, QStringLiteral("01/01/2020|||1,00|"));
}

void TestHostileInputs::readersTellTheirProgress()
{
    // 50.000 records of each kind; every reader tells how far it went, in
    // steps of about a hundredth, never going back, and ends at the total.
    const int n = 50000;
    ProgressLog qif;
    const QString qifText = QStringLiteral("!Type:Bank\n") + QStringLiteral("D01/02/2020\nT-1.00\n^\n").repeated(n);
    QVERIFY(readQIF(qifText, QifOptions(), qif.reporter()).ok);
    QVERIFY(qif.sound(1050011));   // 11 + 50.000 x 21 characters
    QVERIFY2(qif.calls.size() >= 50 && qif.calls.size() <= 102, qPrintable(QString::number(qif.calls.size())));

    ProgressLog ofx;
    const QString ofxText = QStringLiteral("<OFX>") + QStringLiteral("<STMTTRN><DTPOSTED>20200201<TRNAMT>-1</STMTTRN>").repeated(n);
    QVERIFY(readOFX(ofxText, OfxOptions(), ofx.reporter()).ok);
    QVERIFY(ofx.sound(2350005));   // 5 + 50.000 x 47 characters
    QVERIFY2(ofx.calls.size() >= 50 && ofx.calls.size() <= 102, qPrintable(QString::number(ofx.calls.size())));

    ProgressLog aeb43;
    const Aeb43Lines lines = splitAeb43Text(kHeader + QStringLiteral("\n") + (movement(1) + QStringLiteral("\n")).repeated(n));
    QVERIFY(readAeb43Account(lines, listAeb43Accounts(lines).value(0), Aeb43Options(), aeb43.reporter()).ok);
    QVERIFY(aeb43.sound(50001));   // the records of the file
    QVERIFY2(aeb43.calls.size() >= 50 && aeb43.calls.size() <= 102, qPrintable(QString::number(aeb43.calls.size())));

    ProgressLog grid, rows;
    const CsvGrid csv(QStringLiteral("01/01/2020;-1,00\n").repeated(n), QLatin1Char(';'), grid.reporter());
    QVERIFY(grid.sound(850000));   // 50.000 x 17 characters
    CsvImportParameters p;
    p.columns[CsvDate] = 0;
    p.columns[CsvDebit] = 1;
    QVERIFY(readCsvRows(csv, p, nullptr, rows.reporter()).ok);
    QVERIFY(rows.sound(50000));    // the rows of the grid
    QVERIFY2(rows.calls.size() >= 50 && rows.calls.size() <= 102, qPrintable(QString::number(rows.calls.size())));

    // A refused reading never says it reached the end.
    ProgressLog refused;
    QVERIFY(!readQIF(QStringLiteral("D32/01/2020\nT-1\n^\n").repeated(n), QifOptions(), refused.reporter()).ok);
    QVERIFY(refused.calls.isEmpty() || refused.calls.last().first < refused.calls.last().second);
}

QTEST_GUILESS_MAIN(TestHostileInputs)
#include "tst_hostileinputs.moc"
