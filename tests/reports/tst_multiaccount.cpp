// Several accounts together: the merged operations read from the account
// files (never written), the date order, damaged files, and the balance list
// by group and currency.

#include "Account.h"
#include "AccountBalances.h"
#include "AccountFile.h"
#include "MultiAccount.h"
#include "TestSupport.h"

#include <QDir>
#include <QtTest>

namespace {

struct Op
{
    QString date, debit, credit, cat = {}, splits = {};
};

// Writes an account file of the given operations; returns its path.
QString writeAccount(const QString &folder, const QString &name, const QList<Op> &ops, const QString &group = {},
                     bool balanceVisible = true, const QString &currency = QStringLiteral("€"))
{
    Account a;
    a.User.Group = group;
    a.User.BalanceAllowed = balanceVisible;
    a.User.CurrencyString = currency;
    for (const Op &o : ops) {
        auto op = std::make_unique<Operation>();
        op->Date = o.date;
        op->DateValue = o.date;
        op->Debit = o.debit;
        op->Credit = o.credit;
        op->Category = o.cat;
        op->Payee = name;
        op->Mark = QStringLiteral("P");
        if (!o.splits.isEmpty())
            op->Splits = unpackSplits(o.splits);
        a.appendOperation(std::move(op));
    }
    a.ComputeBalances(QString());
    const QString path = QDir(folder).filePath(name + QStringLiteral(".qzf"));
    writeAll(path, buildAccountDocument(a));
    return path;
}

QStringList payeesAndDates(const OperationList &list)
{
    QStringList out;
    for (const Operation *op : list)
        out << op->Payee + QLatin1Char('@') + op->Date.text();
    return out;
}

} // namespace

class TestMultiAccount : public QObject
{
    Q_OBJECT

private slots:
    void currencySymbol_data();
    void currencySymbol();
    void balanceRows();
    void subtotalWithoutSymbol();
    void splitLines_data();
    void splitLines();
    void mergesInDateOrderWithoutWriting();
    void referenceCopiesAndRemoval();
    void damagedFileAddsNothing_data();
    void damagedFileAddsNothing();
    void scanListsVisibleBalancesAndReportsDamage();
};

void TestMultiAccount::currencySymbol_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<qint64>("cents");
    QTest::newRow("euro") << "1.234,56 €" << "€" << qint64(123456);
    QTest::newRow("negative euro") << "-1.234,56 €" << "€" << qint64(-123456);
    QTest::newRow("dollar") << "-12,50 $" << "$" << qint64(-1250);
    QTest::newRow("no symbol") << "100,00" << "" << qint64(10000);
    QTest::newRow("empty") << "" << "" << qint64(0);
    QTest::newRow("word symbol") << "7,00 EUR" << "EUR" << qint64(700);
    QTest::newRow("not a number") << "abc" << "abc" << qint64(0);
    QTest::newRow("huge") << "99999999999999999999999,00 €" << "€" << qint64(0);
}

void TestMultiAccount::currencySymbol()
{
    QFETCH(QString, text);
    QFETCH(QString, symbol);
    QFETCH(qint64, cents);
    QCOMPARE(extractCurrencySymbol(text), symbol);
    QCOMPARE(balanceTextValue(text).cents(), cents);
}

void TestMultiAccount::balanceRows()
{
    const QList<BalanceEntry> entries = {
        BalanceEntry::make("Bancos", "A", "1.234,56 €"),
        BalanceEntry::make("Bancos", "B", "-234,56 €"),
        BalanceEntry::make("Bancos", "C", "100,00 $"),
        BalanceEntry::make("", "D", "50,00 €"),
    };
    const QList<BalanceRow> rows = buildBalanceRows(entries);
    const QString sub = QStringLiteral("         SUBTOTAL en ");
    const QString dots64 = QLatin1Char(' ') + QString(64, QLatin1Char('.'));
    const QString dots67 = QLatin1Char(' ') + QString(67, QLatin1Char('.'));
    const QList<BalanceRow> expected = {
        {" Bancos", "", BalanceRow::GroupIcon},
        {"       - A", "1.234,56 €", BalanceRow::NoIcon},
        {"       - B", "-234,56 €", BalanceRow::NoIcon},
        {"       - C", "100,00 $", BalanceRow::NoIcon},
        {sub + "€" + dots64, "1.000,00 €", BalanceRow::NoIcon},
        {sub + "$" + dots64, "100,00 $", BalanceRow::NoIcon},
        {" Sin asociación ", "", BalanceRow::GroupIcon},
        {"       - D", "50,00 €", BalanceRow::NoIcon},
        {sub + "€" + dots64, "50,00 €", BalanceRow::NoIcon},
        {"", "", BalanceRow::NoIcon},
        {"TOTAL GENERAL en €" + dots67, "1.050,00 €", BalanceRow::TotalIcon},
        {"TOTAL GENERAL en $" + dots67, "100,00 $", BalanceRow::TotalIcon},
    };
    QCOMPARE(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].caption, expected[i].caption);
        QCOMPARE(rows[i].balance, expected[i].balance);
        QCOMPARE(rows[i].icon, expected[i].icon);
    }
    QCOMPARE(rows[4].caption.size(), 87);
    QVERIFY(buildBalanceRows({}).isEmpty());
}

void TestMultiAccount::subtotalWithoutSymbol()
{
    const QList<BalanceRow> rows = buildBalanceRows({BalanceEntry::make("G", "A", "12,00"), BalanceEntry::make("G", "B", "texto")});
    // The unreadable balance is shown but counts 0.
    QCOMPARE(rows[2].balance, QStringLiteral("texto"));
    QCOMPARE(rows[3].caption, QStringLiteral("         SUBTOTAL en ") + QLatin1Char(' ') + QString(64, QLatin1Char('.')));
    QCOMPARE(rows[3].balance, QStringLiteral("12,00 "));
}

void TestMultiAccount::splitLines_data()
{
    QTest::addColumn<QString>("packed");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("two lines") << "Casa;Luz;10,00|Ocio;;5,00|" << QStringList{"Casa/Luz/10,00", "Ocio//5,00"};
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("no bar") << "Casa;Luz;10,00" << QStringList{};
    QTest::newRow("bar without fields") << "|" << QStringList{"//"};
    QTest::newRow("cut to 30/30/15") << QString(40, 'c') + ";" + QString(40, 's') + ";" + QString(20, '9') + "|"
                                     << QStringList{QString(30, 'c') + "/" + QString(30, 's') + "/" + QString(15, '9')};
}

void TestMultiAccount::splitLines()
{
    QFETCH(QString, packed);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    // Through a real file and the merged reader.
    writeAccount(dir.path(), "x", {{"01/02/2024", "15,00", "", kSplitCategory, packed.isEmpty() ? QString() : packed}});
    OperationList list;
    QVERIFY(readAccountOperations(QDir(dir.path()).filePath("x.qzf"), list));
    QCOMPARE(list.count(), 1);
    QStringList got;
    for (const SplitLine &l : list.at(0)->Splits)
        got << l.Category.text() + "/" + l.Subcategory.text() + "/" + l.Amount.text();
    QCOMPARE(got, lines);
}

void TestMultiAccount::mergesInDateOrderWithoutWriting()
{
    QTemporaryDir dir;
    const QString a = writeAccount(dir.path(), "a", {{"05/01/2024", "1,00", ""}, {"01/03/2024", "2,00", ""}, {"10/01/2024", "3,00", ""}});
    const QString b = writeAccount(dir.path(), "b", {{"05/01/2024", "", "4,00"}, {"15/02/2024", "", "5,00"}});
    const QByteArray beforeA = ReadAll(a), beforeB = ReadAll(b);
    const QDateTime modA = QFileInfo(a).lastModified();

    MultiAccountSelection sel;
    Account open;
    sel.start("ref", open.Operations);
    QVERIFY(sel.addAccount("a", a));
    QVERIFY(sel.addAccount("b", b));
    QVERIFY(!sel.addAccount("b", b)); // already chosen: nothing doubles
    // Same day: the order they were added in.
    QCOMPARE(payeesAndDates(sel.operations()),
             (QStringList{"a@05/01/2024", "b@05/01/2024", "a@10/01/2024", "b@15/02/2024", "a@01/03/2024"}));
    QCOMPARE(sel.accountText(), QStringLiteral("ref, a, b"));
    // Read as stored: pointing and links kept, no Id.
    QCOMPARE(sel.operations().at(0)->Mark, QStringLiteral("P"));
    QCOMPARE(sel.operations().at(0)->Id, 0);
    QCOMPARE(ReadAll(a), beforeA);
    QCOMPARE(ReadAll(b), beforeB);
    QCOMPARE(QFileInfo(a).lastModified(), modA);
}

void TestMultiAccount::referenceCopiesAndRemoval()
{
    QTemporaryDir dir;
    writeAccount(dir.path(), "ref", {{"01/01/2024", "1,00", ""}});
    const QString other = writeAccount(dir.path(), "other", {{"02/01/2024", "", "2,00"}});

    // The open account with an unsaved operation (and an unreadable date).
    Account open;
    for (const QString &d : {QStringLiteral("03/01/2024"), QStringLiteral("01/01/2024"), QStringLiteral("xx")}) {
        auto op = std::make_unique<Operation>();
        op->Date = d;
        op->Payee = "ref";
        op->Mark = "R";
        op->LinkedAccount = "other";
        op->Attachment = "/tmp/a.pdf";
        open.appendOperation(std::move(op));
    }
    MultiAccountSelection sel;
    sel.start("ref", open.Operations);
    QCOMPARE(sel.operations().count(), 3);
    QCOMPARE(sel.operations().at(0)->Date.text(), QStringLiteral("xx")); // unreadable first
    QCOMPARE(sel.operations().at(1)->Id, 1);                             // its place in the open account
    for (const Operation *op : sel.operations()) {
        QVERIFY(op->Mark.isEmpty());
        QVERIFY(op->LinkedAccount.isEmpty());
        QVERIFY(op->Attachment.isEmpty());
    }
    // Changing the copies never touches the open account.
    sel.operations().at(1)->Payee = "changed";
    QCOMPARE(open.Operations.at(1)->Payee, QStringLiteral("ref"));

    QVERIFY(sel.addAccount("other", other));
    QCOMPARE(sel.operations().count(), 4);
    // Removing re-reads the rest from their files: the reference as stored.
    QVERIFY(!sel.removeAccount("missing", dir.path()));
    QVERIFY(sel.removeAccount("ref", dir.path()));
    QCOMPARE(sel.names(), QStringList{"other"});
    QCOMPARE(payeesAndDates(sel.operations()), QStringList{"other@02/01/2024"});
    QVERIFY(!sel.removeAccount("other", dir.path())); // the last one stays

    QVERIFY(sel.addAccount("ref", QDir(dir.path()).filePath("ref.qzf")));
    QVERIFY(sel.keepReferenceOnly(dir.path()));
    QCOMPARE(sel.names(), QStringList{"ref"});
    QCOMPARE(payeesAndDates(sel.operations()), QStringList{"ref@01/01/2024"});

    // A file that disappeared is dropped from the choice and reported.
    QVERIFY(sel.addAccount("other", other));
    QVERIFY(QFile::remove(other));
    QString error;
    QVERIFY(!sel.keepReferenceOnly(dir.path() + "/nowhere", &error));
    QVERIFY(sel.names().isEmpty());
    QVERIFY(sel.operations().isEmpty());
    QVERIFY(!error.isEmpty());
}

void TestMultiAccount::damagedFileAddsNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTemporaryDir dir;
    const QByteArray good = ReadAll(writeAccount(dir.path(), "g", {{"01/01/2024", "1,00", ""}, {"02/01/2024", "2,00", ""}}));
    QTest::newRow("truncated") << good.left(good.size() - 40);
    QTest::newRow("cut in a record") << good.left(good.indexOf("</RECORDCOMPTE>") + 5);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not xml") << QByteArray("\xff\xfe garbage \x00\x01", 14);
    QTest::newRow("other xml") << QByteArray("<?xml version=\"1.0\"?><a><b/></a>");
    QByteArray unknown = good;
    unknown.replace("<Version>1</Version>", "<Version>7</Version>");
    QTest::newRow("unknown version") << unknown;
}

void TestMultiAccount::damagedFileAddsNothing()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString bad = QDir(dir.path()).filePath("bad.qzf");
    writeAll(bad, bytes);
    MultiAccountSelection sel;
    Account open;
    sel.start("ref", open.Operations);
    QString error;
    QVERIFY(!sel.addAccount("bad", bad, &error));
    QVERIFY(error.contains("bad.qzf"));
    QCOMPARE(sel.names(), QStringList{"ref"});
    QVERIFY(sel.operations().isEmpty());
    QCOMPARE(ReadAll(bad), bytes);
    QVERIFY(!sel.addAccount("none", QDir(dir.path()).filePath("none.qzf"), &error));
}

void TestMultiAccount::scanListsVisibleBalancesAndReportsDamage()
{
    QTemporaryDir dir;
    writeAccount(dir.path(), "a", {{"01/01/2024", "", "100,00"}}, "Bancos");
    writeAccount(dir.path(), "b", {{"01/01/2024", "", "50,00"}}, "Bancos", true, "$");
    writeAccount(dir.path(), "hidden", {{"01/01/2024", "", "7,00"}}, "Bancos", false);
    const QString open = writeAccount(dir.path(), "open", {{"01/01/2024", "", "1,00"}}, "Otros", false);
    writeAll(QDir(dir.path()).filePath("broken.qzf"), "<VLK_KX_V5><INFOSDATA><Version>1</Vers");
    writeAll(QDir(dir.path()).filePath("a.qzf.bak"), "x");
    QVERIFY(QDir(dir.path()).mkdir("folder.qzf"));

    QList<int> steps;
    const BalanceScan scan = scanBalances(dir.path(), {open, "Otros", "-3,00 €"}, [&](int done, int total) {
        QCOMPARE(total, 5);
        steps << done;
    });
    QCOMPARE(steps, (QList<int>{1, 2, 3, 4, 5}));
    QStringList got;
    for (const BalanceEntry &e : scan.entries)
        got << e.group + "/" + e.name + "/" + e.balance + "/" + e.currency + "/" + QString::number(e.value.cents());
    // The open account is listed with the main window's balance even though its file hides it.
    QCOMPARE(got, (QStringList{"Bancos/a/100,00 €/€/10000", "Bancos/b/50,00 $/$/5000", "Otros/open/-3,00 €/€/-300"}));
    QCOMPARE(scan.damaged.size(), 1);
    QVERIFY(scan.damaged.first().startsWith("broken.qzf"));
    QVERIFY(scanBalances(QString(), {}).entries.isEmpty());
}

QTEST_GUILESS_MAIN(TestMultiAccount)
#include "tst_multiaccount.moc"
