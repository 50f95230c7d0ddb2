// AEB 43 statements: records, payee and reference, totals, several accounts,
// padding, bad input, the real files, and importing the same statement twice.

#include "Aeb43Reader.h"
#include "Aeb43Import.h"
#include "Account.h"
#include "TestSupport.h"
#include "TextDecoding.h"

#include <QDir>
#include <QtTest>

namespace {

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
    QStringList lines;
    for (const char *l : kStatement)
        lines.append(padded ? QString::fromLatin1(l).leftJustified(80) : QString::fromLatin1(l));
    return lines.join(eol) + eol;
}

const QStringList kConcepts = {QStringLiteral("12=Tarjetas"), QStringLiteral("02=Ingresos")};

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

QString rowText(const ImportRow &r)
{
    return QStringList{r.Date, r.DateValue, r.Type, r.Payee, r.Notes, r.Debit, r.Credit}.join(QLatin1Char('|'));
}

} // namespace

class TestAeb43Reader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void headerMovementsAndTotals();
    void payeeConceptNumber_data();
    void payeeConceptNumber();
    void layouts_data();
    void layouts();
    void totalsMismatchIsReported();
    void severalAccounts();
    void badInput_data();
    void badInput();
    void sameStatementTwiceAddsNothing();
    void realFiles_data();
    void realFiles();
};

void TestAeb43Reader::headerMovementsAndTotals()
{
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
    QCOMPARE(rowText(st.rows[0]), QStringLiteral("15/01/2005|16/01/2005|Tarjetas|SUPERMERCADO SOL|REF0001/COMPRA TARJETA 1234|45,00|"));
    QCOMPARE(rowText(st.rows[1]), QStringLiteral("31/01/2005|31/01/2005|Ingresos|NOMINA ENERO & CIA|||1234,56"));
    QCOMPARE(st.rows[1].Credit, QStringLiteral("1234,56"));
    QCOMPARE(st.rows[1].Debit, QString());
    QVERIFY(st.totalsRead);
    QCOMPARE(st.finalBalance.toFixed(), QStringLiteral("2189,56"));

    const Aeb43Statement unknown = readFirst(statement(true), 2, {});
    QCOMPARE(unknown.rows[0].Type, QStringLiteral("Concepto no encontrado (12)"));
}

void TestAeb43Reader::payeeConceptNumber_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("payee");
    QTest::addColumn<QString>("notes");
    QTest::newRow("1: the reference") << 1 << "REF0001" << "SUPERMERCADO SOL/COMPRA TARJETA 1234";
    QTest::newRow("2: first concept") << 2 << "SUPERMERCADO SOL" << "REF0001/COMPRA TARJETA 1234";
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

void TestAeb43Reader::layouts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("padded, CR LF") << statement(true);
    QTest::newRow("trailing blanks stripped, LF") << statement(false, "\n");
    QTest::newRow("lone CR") << statement(false, "\r");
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
    QVERIFY2(st.warnings.isEmpty(), qPrintable(st.warnings.join('\n')));
}

void TestAeb43Reader::totalsMismatchIsReported()
{
    QString text = statement(true);
    text.replace(QStringLiteral("000000000045000000100000000123456"), QStringLiteral("000000000046000000100000000123456"));
    const Aeb43Statement st = readFirst(text);
    QVERIFY(st.ok);
    QCOMPARE(st.rows.size(), 2);
    QCOMPARE(st.warnings.size(), 1);
    QVERIFY2(st.warnings[0].startsWith(QStringLiteral("Línea 6: ")), qPrintable(st.warnings[0]));
    QVERIFY(st.warnings[0].contains(QStringLiteral("no coinciden")));

    // No record 33 at all.
    QStringList lines = statement(true).split("\r\n");
    lines.removeAt(5);
    const Aeb43Statement open = readFirst(lines.join("\r\n"));
    QVERIFY(open.ok);
    QCOMPARE(open.rows.size(), 2);
    QCOMPARE(open.rows[1].Payee, QStringLiteral("NOMINA ENERO & CIA"));
    QVERIFY(!open.totalsRead);
    QCOMPARE(open.warnings.size(), 1);
}

void TestAeb43Reader::severalAccounts()
{
    // The second account lacks its record 33 and is followed by a third:
    // each account reads its own block only.
    QStringList block = statement(true).split("\r\n");
    block.removeLast();            // the empty tail
    block.removeLast();            // record 88
    QStringList second = block;
    second[0] = second[0].replace(51, 19, QStringLiteral("ANA                ").left(19));
    second.removeAt(5);            // its record 33
    QStringList third = block;
    third[0] = third[0].replace(51, 19, QStringLiteral("LUIS               ").left(19));
    third.removeAt(1);
    third.removeAt(1);             // only the second movement
    third[3] = QStringLiteral("3321000001012345678900000000000000000000000100000000123456200000000218956978").leftJustified(80);
    const QString text = (block + second + third).join("\r\n");
    const Aeb43Lines lines = splitAeb43Text(text);
    const QList<Aeb43Account> accounts = listAeb43Accounts(lines);
    QCOMPARE(accounts.size(), 3);
    QCOMPARE(accounts[1].holder, QStringLiteral("ANA"));
    Aeb43Options o;
    o.payeeConcept = 2;
    QCOMPARE(readAeb43Account(lines, accounts[0], o).rows.size(), 2);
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
    QTest::addColumn<int>("rows");
    QString badDate = statement(true);
    badDate.replace(QStringLiteral("050115050116"), QStringLiteral("051315050116"));
    QTest::newRow("impossible date") << badDate << "Línea 2: fecha de operación no válida \"051315\"" << 0;
    QString badAmount = statement(true);
    badAmount.replace(QStringLiteral("00000000123456"), QStringLiteral("0000000012345X"));
    QTest::newRow("letter in the amount") << badAmount << "Línea 4: importe no válido" << 0;
    QString badValueDate = statement(true);
    badValueDate.replace(QStringLiteral("050115050116"), QStringLiteral("050115000000"));
    QTest::newRow("value date 000000: the operation date") << badValueDate << "" << 2;
    QTest::newRow("truncated after the first movement") << statement(true).left(80 * 2 + 4 + 30) << "" << 1;
    QString longLine = statement(true);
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
    for (const ImportRow &r : st.rows)
        QCOMPARE(r.DateValue.size(), 10);
}

void TestAeb43Reader::sameStatementTwiceAddsNothing()
{
    // Two equal movements in one statement are both real.
    QStringList lines = statement(true).split("\r\n");
    lines.insert(3, lines[1]);
    lines.insert(4, lines[2]);
    lines[7] = QStringLiteral("3321000001012345678900002000000000090000000100000000123456200000000218956978").leftJustified(80);
    const Aeb43Statement st = readFirst(lines.join("\r\n"));
    QVERIFY2(st.warnings.isEmpty(), qPrintable(st.warnings.join('\n')));
    QCOMPARE(st.rows.size(), 3);

    Account account;
    auto payee = std::make_unique<Payee>();
    payee->Name = QStringLiteral("supermercado sol");
    payee->Category = QStringLiteral("Alimentación");
    payee->Subcategory = QStringLiteral("Super");
    account.Payees.append(std::move(payee));
    bool modified = false;
    int present = -1;
    QCOMPARE(importAeb43Rows(account, st.rows, modified, &present), 3);
    QVERIFY(modified);
    QCOMPARE(present, 0);
    QCOMPARE(account.Operations.count(), 3);
    const Operation *op = account.Operations.at(0);
    QCOMPARE(op->Category, QStringLiteral("Alimentación"));
    QCOMPARE(op->Subcategory, QStringLiteral("Super"));
    QCOMPARE(op->DateValue, QStringLiteral("16/01/2005"));
    QCOMPARE(account.Operations.at(2)->Payee, QStringLiteral("NOMINA ENERO   CIA"));

    modified = false;
    QCOMPARE(importAeb43Rows(account, st.rows, modified, &present), 0);
    QVERIFY(!modified);
    QCOMPARE(present, 3);
    QCOMPARE(account.Operations.count(), 3);
}

void TestAeb43Reader::realFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<int>>("movements");   // per account
    QTest::addColumn<QString>("firstDate");
    QTest::addColumn<QString>("firstAmount");    // debit as "-x", credit as "x"
    QTest::newRow("trytond") << "NaN-tic_trytond-account_bank_statement_es_csb43_c43.txt" << QList<int>{-1}
                             << "" << "";
    QTest::newRow("OCA") << "OCA_l10n-spain_test.n43" << QList<int>{4} << "26/05/2016" << "-0,03";
    QTest::newRow("OCA multi") << "OCA_l10n-spain_testmulti.n43" << QList<int>{3, 3} << "26/05/2016" << "-0,03";
    QTest::newRow("n43 go") << "Xumeiquer_n43_n43_test.go.extracted.n43" << QList<int>{5} << "03/02/2020" << "-23,99";
    QTest::newRow("sequra 1") << "sequra_norma43_parser_example1.n43" << QList<int>{4} << "08/04/2004" << "12,34";
    QTest::newRow("sequra 2") << "sequra_norma43_parser_example2.n43" << QList<int>{-1} << "" << "";
}

void TestAeb43Reader::realFiles()
{
    const QString dir = sharedRealDataDir();
    if (dir.isEmpty())
        QSKIP("the shared real statements are not here");
    QFETCH(QString, file);
    QFETCH(QList<int>, movements);
    QFETCH(QString, firstDate);
    QFETCH(QString, firstAmount);
    const LoadedStatement loaded = loadStatementFile(dir + "/n43/" + file, StatementFileKind::Text);
    QVERIFY2(loaded.ok, qPrintable(loaded.error));
    const Aeb43Lines lines = splitAeb43Text(loaded.decoded.text);
    const QList<Aeb43Account> accounts = listAeb43Accounts(lines);
    QVERIFY(!accounts.isEmpty());
    for (int i = 0; i < accounts.size(); ++i) {
        const Aeb43Statement st = readAeb43Account(lines, accounts[i], Aeb43Options());
        QVERIFY2(st.ok, qPrintable(st.error));
        if (movements.value(i) >= 0)
            QCOMPARE(st.rows.size(), movements.value(i));
        for (const ImportRow &r : st.rows) {
            QCOMPARE(r.Date.size(), 10);
            QVERIFY(r.Debit.isEmpty() != r.Credit.isEmpty());
        }
        if (i == 0 && !firstDate.isEmpty()) {
            QCOMPARE(st.rows.first().Date, firstDate);
            const ImportRow &r = st.rows.first();
            QCOMPARE(r.Debit.isEmpty() ? r.Credit : "-" + r.Debit, firstAmount);
        }
    }
}

QTEST_GUILESS_MAIN(TestAeb43Reader)
#include "tst_aeb43reader.moc"
