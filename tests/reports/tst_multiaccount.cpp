// Several accounts together: the merged operations read from the account
// files (never written), the date order, damaged files, and the balance list
// by group and currency.

#include "model/Account.h"
#include "reports/AccountBalances.h"
#include "storage/AccountFile.h"
#include "model/Dates.h"
#include "reports/MultiAccount.h"
#include "importing/OfxReader.h"
#include "importing/QifReader.h"
#include "AccountBuilder.h"
#include "TestSupport.h"
#include "importing/TextDecoding.h"

#include <QDir>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// Writes small account files into temporary folders and checks that reading several of them
// together gives the same operations as reading them one at a time, and that balance texts become
// the right grouped rows. The helpers turn whole operation lists into text lines, so that one
// comparison covers fields and order alike. A selection is given its reference account first,
// through start, and accounts are then added and removed. The balance tests go from single texts
// to entries, from entries to rows, and last to a scan of a folder. A test that needs files makes
// a folder of its own, so no test depends on what another one left.
struct Op
{
    // A row may stop after credit, as in {"05/01/2024", "1,00", ""}. With splits left empty,
    // writeAccount gives the operation no split lines.
    QString date, debit, credit, cat = {}, splits = {};
};

// Writes an account file of the given operations; returns its path.
QString writeAccount(const QString &folder, const QString &name, const QList<Op> &ops, const QString &group = {},
                     bool balanceVisible = true, const QString &currency = QStringLiteral("€"))
{
    AccountBuilder b;
    b.details().Crypt = true;
    b.details().Group = group;
    b.details().BalanceAllowed = balanceVisible;
    // The balance texts carry this symbol: the scan test writes one account with "$" and expects
    // "50,00 $" back, in a currency apart from the euro.
    b.details().CurrencyString = currency;
    for (const Op &o : ops) {
        // op is a handle on an operation already held by the builder's account, so the payee, mark
        // and splits set through it below reach the document.
        TestOperation op = b.operation(o.date).debit(o.debit).credit(o.credit).category(o.cat);
        // The payee is the account's name, which is how payeesAndDates tells after a merge which
        // file an operation came from. The mark is there so that a test can see it kept by the
        // reading.
        op.payee(name).mark(QStringLiteral("P"));
        if (!o.splits.isEmpty())
            op.record().Splits = unpackSplits(o.splits);
    }
    // Done when all the operations are in and before the document is made. The scan test counts on
    // it: a file with one credit of 100,00 must show a balance of 100,00 €.
    b.account().ComputeBalances(QString());
    const QString path = QDir(folder).filePath(name + QStringLiteral(".qzf"));
    writeAll(path, b.document());
    return path;
}

// Every field of every operation, as one line each.
QStringList fullText(const OperationList &list)
{
    QStringList out;
    for (const Operation *op : list) {
        QStringList splits;
        for (const SplitLine &l : op->Splits)
            splits << l.Category.text() + ";" + l.Subcategory.text() + ";" + l.Amount.text();
        // Dates and amounts go in both as text and as the number parsed from it, so a reader that
        // keeps the text but parses it differently still shows a difference. The fields are joined
        // with the unit separator (0x1F), which the texts written here do not contain, so a value
        // that slipped into the next field can't give the same line.
        out << QStringList{QString::number(op->Id), op->Date.text(), QString::number(op->Date.day()), op->DateValue.text(),
                           op->Type, op->Payee, op->Category, op->Subcategory, splits.join("|"), op->Notes,
                           op->Debit.text(), QString::number(op->Debit.value().cents()), op->Credit.text(),
                           QString::number(op->Credit.value().cents()), op->Mark, op->MarkDate, op->LinkedAccount,
                           op->LinkId, op->Attachment}
                   .join(QLatin1Char('\x1f'));
    }
    return out;
}

// The operations of a file as the account's own reader gives them when it
// opens it, read into a merged list (no Id, no attachment).
QStringList fullReaderText(const QString &file)
{
    AccountDocument doc;
    AccountInfos infos;
    OperationList list;
    // The steps run in this order and stop at the first that fails. A failure gives one line of
    // text and not an empty list, so it can't pass for an account without operations.
    if (!doc.load(file) || !doc.ReadInfos(infos) || !doc.ReadOperations(list))
        return {QStringLiteral("unreadable")};
    // Only this side is cleared. The merged reading is compared just as it comes, so it has to
    // give Id 0 and no attachment by itself.
    for (Operation *op : list) {
        op->Id = 0;
        op->Attachment.clear();
    }
    return fullText(list);
}

// The operations of a file as the merged reading gives them (several files at once).
QStringList readAtOnceText(const QString &file)
{
    const QString copy = file + QStringLiteral(".copia.qzf");
    // QFile::copy does not overwrite, so a copy left by an interrupted run would make it fail.
    QFile::remove(copy);
    if (!QFile::copy(file, copy))
        return {};
    // Three requests over two files: "a" and "c" are the same path and "b" is a copy with the same
    // bytes. The results are taken by position, in the order asked for.
    auto reads = readAccountsOperations({{"a", file}, {"b", copy}, {"c", file}}, {}, 3);
    // Removed before the results are looked at, so that the early returns below leave no copy
    // behind.
    QFile::remove(copy);
    if (reads.size() != 3 || !reads[0].ok || !reads[1].ok || !reads[2].ok)
        return {QStringLiteral("unreadable")};
    const QStringList a = fullText(reads[0].operations);
    // With equal bytes behind all three, a difference here can only come from reading them
    // together. It gets a text of its own, so that the comparison in the caller fails and says
    // why.
    if (fullText(reads[1].operations) != a || fullText(reads[2].operations) != a)
        return {QStringLiteral("the three reads differ")};
    return a;
}

// An account of `count` operations of every kind of field, dates out of order
// and some unreadable, texts with references and accents.
QString writeVariedAccount(const QString &folder, const QString &name, int count, quint32 seed)
{
    // The same seed gives the same account on each run, so a failure can be repeated. Each
    // operation draws three numbers: day, payee and amount. One more draw in between would change
    // all that follows.
    QRandomGenerator rng(seed);
    Account a;
    const QStringList payees = {"Mercadona", "Peña & Hijos", "Café <Central>", "Librería Ñandú", "", "Nómina"};
    for (int i = 0; i < count; ++i) {
        auto op = std::make_unique<Operation>();
        const QDate d = QDate(2020, 1, 1).addDays(int(rng.bounded(1500)));
        // February has no 31st, so operations 5, 102, 199 and so on keep a date that can't be
        // read: 31 of them in an account of 3000. The drawn day is still used for their value
        // date.
        op->Date = i % 97 == 5 ? QStringLiteral("31/02/2021") : Dates::format(d);
        // Every third operation has no value date; the others have it two days after the drawn
        // day.
        op->DateValue = i % 3 ? Dates::format(d.addDays(2)) : QString();
        op->Type = i % 2 ? QStringLiteral("Tarjeta") : QStringLiteral("Cheque");
        op->Payee = payees[int(rng.bounded(payees.size()))];
        op->Category = i % 11 == 0 ? kSplitCategory : QStringLiteral("Casa");
        op->Subcategory = i % 4 ? QStringLiteral("Luz") : QString();
        // Asked only after Category is set, since a new operation has no split lines yet to go by.
        if (op->isSplit())
            op->Splits = unpackSplits(QStringLiteral("Casa;Luz;10,00|Ocio;;5,50|"));
        if (i % 5 == 0)
            op->Notes = QStringLiteral("línea 1\nlínea 2 & <más>");
        // From 1 to 499999 cents, as the upper bound is left out: the amount is never zero.
        const QString amount = Money::fromCents(qint64(rng.bounded(1, 500000))).toFixed();
        if (i % 6 == 0)
            op->Credit = amount;
        else
            op->Debit = amount;
        // Comes after the amounts so that it replaces a good debit. Where 6 also divides i (0, 78,
        // 156) the credit is already set, and the operation has both a credit and an unreadable
        // debit.
        if (i % 13 == 0)
            op->Debit = QStringLiteral("no es un importe");
        op->Mark = i % 2 ? QStringLiteral("R") : QString();
        // Taken from the text of the operation's date, so a marked operation with the impossible
        // date repeats it here.
        op->MarkDate = op->Mark.isEmpty() ? QString() : op->Date.text();
        if (i % 17 == 0) {
            op->LinkedAccount = QStringLiteral("otra.qzf");
            op->LinkId = QString::number(i);
        }
        // The merged reading gives no attachments, so these must be gone from its result;
        // fullReaderText clears them on its own side.
        if (i % 19 == 0)
            op->Attachment = QStringLiteral("/tmp/recibo.pdf");
        // The account takes the operation over and op is empty from here on, so each field has to
        // be set above this line.
        a.appendOperation(std::move(op));
    }
    // Gives the account something besides operations. The budget line has a category and an amount
    // too, and must not turn up among the operations read: the count has to stay at `count`.
    auto *line = new BudgetLine;
    line->Category = QStringLiteral("Casa");
    line->Amount = QStringLiteral("10,00");
    a.Budgets.append(line);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".qzf"));
    writeAll(path, buildAccountDocument(a));
    return path;
}

// One entry per operation in list order, such as "a@05/01/2024". With the payees writeAccount
// sets, a single comparison checks which file each operation came from, the date order, and the
// order within a day.
QStringList payeesAndDates(const OperationList &list)
{
    QStringList out;
    for (const Operation *op : list)
        out << op->Payee + QLatin1Char('@') + op->Date.text();
    return out;
}

} // namespace

// QtTest runs the private slots in the order declared. A slot ending in _data fills a table, and
// the slot of the same name then runs once per row. The class has no data members, so whatever a
// test needs is made inside it.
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
    void readAtOnceAsTheFullReader();
    void balancePastTheLimit();
    void readAtOnceRealData();
    void addAtOnceAsOneByOne();
};

// Since -1 cents stands for "no value", a real balance of -0,01 can't be used as a row of this
// table. The symbol column is compared on the unreadable rows as well.
void TestMultiAccount::currencySymbol_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<qint64>("cents");   // -1: the number can't be read
    QTest::newRow("euro") << "1.234,56 €" << "€" << qint64(123456);
    QTest::newRow("negative euro") << "-1.234,56 €" << "€" << qint64(-123456);
    QTest::newRow("dollar") << "-12,50 $" << "$" << qint64(-1250);
    QTest::newRow("no symbol") << "100,00" << "" << qint64(10000);
    // No text at all is a readable zero, not a failure.
    QTest::newRow("empty") << "" << "" << qint64(0);
    QTest::newRow("word symbol") << "7,00 EUR" << "EUR" << qint64(700);
    // Without a digit the whole text is taken as the symbol and the value is 0. That differs from
    // the last rows, where there are digits but no amount can be made of them.
    QTest::newRow("not a number") << "abc" << "abc" << qint64(0);
    QTest::newRow("largest") << "999.999.999.999,99 €" << "€" << qint64(99999999999999);
    QTest::newRow("huge") << "99999999999999999999999,00 €" << "€" << qint64(-1);
    // This is 9223372036854775807 cents, the highest value of a qint64. It fits the type and is
    // refused all the same, being above the amount in the row "largest".
    QTest::newRow("a sum at the end of the count") << "92.233.720.368.547.758,07 €" << "€" << qint64(-1);
    // It starts with a digit, but a minus sign between digits makes the whole text unreadable; it
    // is not read as 1.
    QTest::newRow("two signs") << "1-2 €" << "€" << qint64(-1);
}

void TestMultiAccount::currencySymbol()
{
    QFETCH(QString, text);
    QFETCH(QString, symbol);
    QFETCH(qint64, cents);
    QCOMPARE(extractCurrencySymbol(text), symbol);
    const auto value = balanceTextValue(text);
    QCOMPARE(value.has_value(), cents != -1);
    // Reading an optional that holds nothing is undefined, so the rows with -1 end at the check
    // above.
    if (value)
        QCOMPARE(value->cents(), cents);
}

void TestMultiAccount::balanceRows()
{
    // Bancos adds up to 1.234,56 - 234,56 = 1.000,00 €, and the 50,00 € of D bring the general
    // total to 1.050,00 €. The 100,00 $ are kept apart throughout, as amounts are added only
    // within one symbol.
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
    // For each group there is a heading, its accounts in the order given, and one subtotal per
    // currency in the order the currencies appear. After the last group come an empty row and one
    // total per currency. An empty group name gets the heading " Sin asociación ", with its
    // closing space.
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
    // Has to come before the loop, which uses the index of rows on expected: on a difference
    // QCOMPARE leaves the test here.
    QCOMPARE(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].caption, expected[i].caption);
        QCOMPARE(rows[i].balance, expected[i].balance);
        QCOMPARE(rows[i].icon, expected[i].icon);
    }
    // 21 characters up to "en ", 1 for the symbol, 1 space and 64 dots make 87.
    QCOMPARE(rows[4].caption.size(), 87);
    // Without entries there is nothing at all, not even the empty row or a total.
    QVERIFY(buildBalanceRows({}).isEmpty());
}

void TestMultiAccount::subtotalWithoutSymbol()
{
    // Row 0 is the heading, rows 1 and 2 are the two accounts, and row 3 is the first subtotal.
    const QList<BalanceRow> rows = buildBalanceRows({BalanceEntry::make("G", "A", "12,00"), BalanceEntry::make("G", "B", "texto")});
    // The unreadable balance is shown but counts 0.
    QCOMPARE(rows[2].balance, QStringLiteral("texto"));
    // An account without a symbol counts in a currency of its own, the empty one. The caption then
    // has two spaces running, the one after "en" and the one before the dots.
    QCOMPARE(rows[3].caption, QStringLiteral("         SUBTOTAL en ") + QLatin1Char(' ') + QString(64, QLatin1Char('.')));
    // The space between number and symbol stays even when the symbol is empty.
    QCOMPARE(rows[3].balance, QStringLiteral("12,00 "));
}

void TestMultiAccount::balancePastTheLimit()
{
    // A balance past the largest amount is not counted as 0: it is said to be
    // unreadable, and every sum that would take it in says it can't be given.
    // Its currency comes from the whole text, longer than the column's 20 characters.
    const BalanceEntry huge = BalanceEntry::make("Bancos", "B", "92.233.720.368.547.758,07 €");
    QVERIFY(!huge.readable);
    QCOMPARE(huge.balance, QStringLiteral("Saldo ilegible"));
    QCOMPARE(huge.currency, QStringLiteral("€"));
    const BalanceEntry longSymbol = BalanceEntry::make("Ahorro", "D", "999.999.999.999,99 EUR");
    QVERIFY(longSymbol.readable);
    QCOMPARE(longSymbol.currency, QStringLiteral("EUR"));
    QCOMPARE(longSymbol.value.cents(), qint64(99999999999999));

    const QList<BalanceRow> rows = buildBalanceRows({
        BalanceEntry::make("Bancos", "A", "1.234,56 €"),
        huge,
        BalanceEntry::make("Bancos", "C", "100,00 $"),
        BalanceEntry::make("Ahorro", "E", "50,00 €"),
        longSymbol,
    });
    const QString sub = QStringLiteral("         SUBTOTAL en ");
    const QString dots64 = QLatin1Char(' ') + QString(64, QLatin1Char('.'));
    const QString dots67 = QLatin1Char(' ') + QString(67, QLatin1Char('.'));
    // Groups come in the order first seen, Bancos before Ahorro, and so do the accounts, E before
    // D. The unreadable balance of B spoils the € subtotal of Bancos and the general € total,
    // while the € subtotal of Ahorro and all the $ sums remain numbers. "€" and "EUR" are
    // different texts, so each has its own sums.
    const QList<BalanceRow> expected = {
        {" Bancos", "", BalanceRow::GroupIcon},
        {"       - A", "1.234,56 €", BalanceRow::NoIcon},
        {"       - B", "Saldo ilegible", BalanceRow::NoIcon},
        {"       - C", "100,00 $", BalanceRow::NoIcon},
        {sub + "€" + dots64, "no calculable", BalanceRow::NoIcon},
        {sub + "$" + dots64, "100,00 $", BalanceRow::NoIcon},
        {" Ahorro", "", BalanceRow::GroupIcon},
        {"       - E", "50,00 €", BalanceRow::NoIcon},
        {"       - D", "999.999.999.999,99 E", BalanceRow::NoIcon},
        {sub + "€" + dots64, "50,00 €", BalanceRow::NoIcon},
        {sub + "EUR" + dots64, "999.999.999.999,99 EUR", BalanceRow::NoIcon},
        {"", "", BalanceRow::NoIcon},
        {"TOTAL GENERAL en €" + dots67, "no calculable", BalanceRow::TotalIcon},
        {"TOTAL GENERAL en $" + dots67, "100,00 $", BalanceRow::TotalIcon},
        {"TOTAL GENERAL en EUR" + dots67, "999.999.999.999,99 EUR", BalanceRow::TotalIcon},
    };
    QCOMPARE(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].caption, expected[i].caption);
        QCOMPARE(rows[i].balance, expected[i].balance);
        QCOMPARE(rows[i].icon, expected[i].icon);
    }

    // Readable balances whose sum goes past what a sum can hold: no number either.
    QList<BalanceEntry> many;
    // 100000 times 99999999999999 cents is almost 10^19, above the 9,22 x 10^18 that a qint64
    // holds. Each entry is readable, so only the adding up can notice it.
    for (int i = 0; i < 100000; ++i)
        many.append(BalanceEntry::make("G", "A", "999.999.999.999,99 €"));
    const QList<BalanceRow> big = buildBalanceRows(many);
    // With one group and one currency the last row is the general total.
    QCOMPARE(big.last().balance, QStringLiteral("no calculable"));
}

// Semicolons part the fields and a bar closes each line, so the bar is an end and not a separator.
// Text without one gives no lines, and a lone bar gives one line of three empty fields, shown as
// "//".
void TestMultiAccount::splitLines_data()
{
    QTest::addColumn<QString>("packed");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("two lines") << "Casa;Luz;10,00|Ocio;;5,00|" << QStringList{"Casa/Luz/10,00", "Ocio//5,00"};
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("no bar") << "Casa;Luz;10,00" << QStringList{};
    QTest::newRow("bar without fields") << "|" << QStringList{"//"};
    // The amount is cut as text, like the two names: 20 nines become 15, which is a different
    // number and not an error.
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
    // The packed text goes through two steps before it is compared: unpackSplits when writeAccount
    // fills the operation, and then the reading of the file. The expected lines are what is left
    // after both.
    QVERIFY(readAccountOperations(QDir(dir.path()).filePath("x.qzf"), list));
    // Holds in the rows without split lines too: the operation itself stays, with an empty Splits.
    QCOMPARE(list.count(), 1);
    QStringList got;
    for (const SplitLine &l : list.at(0)->Splits)
        got << l.Category.text() + "/" + l.Subcategory.text() + "/" + l.Amount.text();
    QCOMPARE(got, lines);
}

void TestMultiAccount::mergesInDateOrderWithoutWriting()
{
    QTemporaryDir dir;
    // The March operation is stored before the one of 10 January, so the file's own order is not
    // the one the merged list must show.
    const QString a = writeAccount(dir.path(), "a", {{"05/01/2024", "1,00", ""}, {"01/03/2024", "2,00", ""}, {"10/01/2024", "3,00", ""}});
    const QString b = writeAccount(dir.path(), "b", {{"05/01/2024", "", "4,00"}, {"15/02/2024", "", "5,00"}});
    const QByteArray beforeA = ReadAll(a), beforeB = ReadAll(b);
    // The modification time can show a write that put back the same bytes, which comparing the
    // contents alone would miss.
    const QDateTime modA = QFileInfo(a).lastModified();

    MultiAccountSelection sel;
    Account open;
    // The open account is empty here, so all the operations merged below come from files, though
    // "ref" still counts as a chosen name.
    sel.start("ref", open.Operations);
    QVERIFY(sel.addAccount("a", a));
    QVERIFY(sel.addAccount("b", b));
    QVERIFY(!sel.addAccount("b", b)); // already chosen: nothing doubles
    // Same day: the order they were added in.
    QCOMPARE(payeesAndDates(sel.operations()),
             (QStringList{"a@05/01/2024", "b@05/01/2024", "a@10/01/2024", "b@15/02/2024", "a@01/03/2024"}));
    // The title lists them as the selection window does, sorted.
    QCOMPARE(sel.accountText(), QStringLiteral("a, b, ref"));
    // Read as stored: pointing and links kept, no Id.
    QCOMPARE(sel.operations().at(0)->Mark, QStringLiteral("P"));
    // The file's operations come with Id 0, unlike the copies of the open account, which carry
    // their position in it.
    QCOMPARE(sel.operations().at(0)->Id, 0);
    QCOMPARE(ReadAll(a), beforeA);
    QCOMPARE(ReadAll(b), beforeB);
    QCOMPARE(QFileInfo(a).lastModified(), modA);
}

// The reference account has two sources here. start copies three operations from memory, while
// removing accounts reads the reference again from ref.qzf, which holds only one. The number of
// operations shows which source was used.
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
    // The operation of 01/01/2024 was appended second, and positions count from 0. It is the same
    // one as open.Operations.at(1), used further down.
    QCOMPARE(sel.operations().at(1)->Id, 1);                             // its place in the open account
    // start empties the mark, the link and the attachment in its copies. An account added from its
    // file keeps its mark, as mergesInDateOrderWithoutWriting checks.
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
    // The reference can be removed like any other account as long as one remains. What is left is
    // then read from the folder given.
    QVERIFY(sel.removeAccount("ref", dir.path()));
    QCOMPARE(sel.names(), QStringList{"other"});
    QCOMPARE(payeesAndDates(sel.operations()), QStringList{"other@02/01/2024"});
    QVERIFY(!sel.removeAccount("other", dir.path())); // the last one stays

    // Back from its file now, so it brings the one stored operation and none of the three from
    // memory.
    QVERIFY(sel.addAccount("ref", QDir(dir.path()).filePath("ref.qzf")));
    // Which account is the reference is still known after it was taken out and added again.
    QVERIFY(sel.keepReferenceOnly(dir.path()));
    QCOMPARE(sel.names(), QStringList{"ref"});
    QCOMPARE(payeesAndDates(sel.operations()), QStringList{"ref@01/01/2024"});

    // A file that disappeared is dropped from the choice and reported.
    QVERIFY(sel.addAccount("other", other));
    QVERIFY(QFile::remove(other));
    QString error;
    // This folder does not exist, so the reference can't be read again. The call fails with a
    // message and leaves the selection empty; it does not go back to the accounts chosen before.
    QVERIFY(!sel.keepReferenceOnly(dir.path() + "/nowhere", &error));
    QVERIFY(sel.names().isEmpty());
    QVERIFY(sel.operations().isEmpty());
    QVERIFY(!error.isEmpty());
}

void TestMultiAccount::damagedFileAddsNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The folder goes away at the end of this function. The rows hold the bytes themselves, and
    // the test writes them out again in its own folder.
    QTemporaryDir dir;
    const QByteArray good = ReadAll(writeAccount(dir.path(), "g", {{"01/01/2024", "1,00", ""}, {"02/01/2024", "2,00", ""}}));
    // Only the end is missing, so the operations at the start could still be read. None of them
    // may be added.
    QTest::newRow("truncated") << good.left(good.size() - 40);
    // Five bytes of the closing tag remain, "</REC", so the cut falls inside the tag of the first
    // record.
    QTest::newRow("cut in a record") << good.left(good.indexOf("</RECORDCOMPTE>") + 5);
    QTest::newRow("empty") << QByteArray();
    // The length is given because there is a zero byte inside, where a plain literal would end.
    QTest::newRow("not xml") << QByteArray("\xff\xfe garbage \x00\x01", 14);
    // Complete, valid XML that is no account: being well formed must not be enough.
    QTest::newRow("other xml") << QByteArray("<?xml version=\"1.0\"?><a><b/></a>");
    QByteArray unknown = good;
    // All but the version number stays as in the good file. The row depends on this exact text
    // being in the document: without it nothing would be replaced, the file would be sound, and
    // the test would fail.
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
    // The message has to name the file, since it may be one of several.
    QVERIFY(error.contains("bad.qzf"));
    QCOMPARE(sel.names(), QStringList{"ref"});
    QVERIFY(sel.operations().isEmpty());
    QCOMPARE(ReadAll(bad), bytes);
    QVERIFY(!sel.addAccount("none", QDir(dir.path()).filePath("none.qzf"), &error));

    // Read at once with sound accounts: the damaged one named, nothing of it added.
    const QString good = writeAccount(dir.path(), "good", {{"01/01/2024", "1,00", ""}});
    QStringList errors;
    // The sound file stands between two that fail, which shows that a failure neither stops the
    // rest nor undoes what was added. The result lists only the names that went in.
    const QStringList added = sel.addAccounts({{"bad", bad}, {"good", good}, {"none", QDir(dir.path()).filePath("none.qzf")}},
                                              &errors);
    QCOMPARE(added, QStringList{"good"});
    QCOMPARE(sel.names(), (QStringList{"ref", "good"}));
    QCOMPARE(payeesAndDates(sel.operations()), QStringList{"good@01/01/2024"});
    // One message per failed file, in the order asked for: "bad" first and "none" second,
    // whichever read ended first.
    QCOMPARE(errors.size(), 2);
    QVERIFY(errors[0].contains("bad.qzf"));
    QVERIFY(errors[1].contains("none.qzf"));
}

void TestMultiAccount::readAtOnceAsTheFullReader()
{
    QTemporaryDir dir;
    const QString file = writeVariedAccount(dir.path(), "varia", 3000, 7);
    const QStringList full = fullReaderText(file);
    // Needed before the comparison: both helpers answer a failure with the same "unreadable" line,
    // and two failures would compare as equal.
    QCOMPARE(full.size(), 3000);
    QCOMPARE(readAtOnceText(file), full);
    // Each read on a thread of its own, a sorted merge: the same operations as one by one.
    const QString other = writeVariedAccount(dir.path(), "otra", 500, 8);
    MultiAccountSelection oneByOne, atOnce;
    Account none;
    oneByOne.start("ref", none.Operations);
    atOnce.start("ref", none.Operations);
    QVERIFY(oneByOne.addAccount("varia", file));
    QVERIFY(oneByOne.addAccount("otra", other));
    QCOMPARE(atOnce.addAccounts({{"varia", file}, {"otra", other}}), (QStringList{"varia", "otra"}));
    // The 3500 operations fall on at most some 1500 days, so many share one, and 37 have no
    // readable date. Comparing the lists in order therefore also checks that both ways place equal
    // dates alike.
    QCOMPARE(fullText(atOnce.operations()), fullText(oneByOne.operations()));
}

void TestMultiAccount::readAtOnceRealData()
{
    const QString shared = sharedRealDataDir();
    if (shared.isEmpty())
        QSKIP("the shared real-data folder is absent");
    // Each statement of the real bank files made an account file, read both ways.
    QTemporaryDir dir;
    int accounts = 0;
    for (const QString sub : {"qif", "ofx1", "ofx2"}) {
        QDirIterator it(QDir(shared).filePath(sub), QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            const bool qif = sub == QLatin1String("qif");
            const LoadedStatement f = loadStatementFile(path, qif ? StatementFileKind::Text : StatementFileKind::Ofx);
            // Files that can't be loaded or parsed, or that give no rows, are passed over here.
            // The count at the end keeps the test from succeeding with hardly any left.
            if (!f.ok)
                continue;
            const StatementReadResult r = qif ? readQIF(f.decoded.text, QifOptions()) : readOFX(f.decoded.text, OfxOptions());
            if (!r.ok || r.rows.isEmpty())
                continue;
            Account a;
            for (const ImportRow &row : r.rows) {
                auto op = std::make_unique<Operation>();
                op->Date = row.Date;
                // A statement row without a value date takes the date of the operation.
                op->DateValue = row.DateValue.isEmpty() ? row.Date : row.DateValue;
                op->Type = row.Type;
                op->Payee = row.Payee;
                op->Category = row.Category;
                op->Subcategory = row.Subcategory;
                op->Notes = row.Notes;
                op->Debit = row.Debit;
                op->Credit = row.Credit;
                a.appendOperation(std::move(op));
            }
            // The counter goes into the name, so each statement gets a file of its own in the
            // folder.
            const QString file = QDir(dir.path()).filePath(QStringLiteral("cuenta%1.qzf").arg(++accounts));
            writeAll(file, buildAccountDocument(a));
            const QStringList full = fullReaderText(file);
            QCOMPARE(full.size(), int(r.rows.size()));
            // On failure the statement's path is printed, which tells more than the numbered name
            // of the account made from it.
            QVERIFY2(readAtOnceText(file) == full, qPrintable(path));
        }
    }
    QVERIFY2(accounts >= 5, qPrintable(QString::number(accounts)));
}

void TestMultiAccount::addAtOnceAsOneByOne()
{
    QTemporaryDir dir;
    // Same days in several accounts: those of a day keep the order the accounts were chosen in.
    QList<QPair<QString, QString>> files;
    // Accounts with even k use days 6 down to 1, those with odd k 12, 10, 8 down to 2. Days 2, 4
    // and 6 are thus in all six accounts, and each file is stored latest day first.
    for (int k = 0; k < 6; ++k) {
        QList<Op> ops;
        for (int d = 6; d >= 1; --d)
            ops.append({QStringLiteral("%1/01/2024").arg(d * (k % 2 + 1), 2, 10, QLatin1Char('0')), "1,00", ""});
        const QString name = QStringLiteral("c%1").arg(k);
        files.append({name, writeAccount(dir.path(), name, ops)});
    }
    MultiAccountSelection oneByOne, atOnce;
    Account none;
    oneByOne.start("ref", none.Operations);
    atOnce.start("ref", none.Operations);
    for (const auto &f : files)
        QVERIFY(oneByOne.addAccount(f.first, f.second));
    QList<int> steps;
    QStringList errors;
    // The first one twice: read once.
    const QStringList added = atOnce.addAccounts(QList<QPair<QString, QString>>{files[0]} + files, &errors,
                                                 [&](int done, int total) {
                                                     // Seven entries are handed over but the total is 6,
                                                     // as the repeated c0 is dropped before counting. A
                                                     // failed QCOMPARE leaves only this lambda, not the
                                                     // test.
                                                     QCOMPARE(total, 6);
                                                     steps << done;
                                                 });
    QCOMPARE(added.size(), 6);
    QVERIFY(errors.isEmpty());
    // Progress is reported once with 0, before any file counts as done.
    QCOMPARE(steps.first(), 0);
    QCOMPARE(steps.last(), 6);
    // The count never goes back, whatever order the reads end in.
    QVERIFY(std::is_sorted(steps.begin(), steps.end()));
    QCOMPARE(atOnce.names(), oneByOne.names());
    QCOMPARE(payeesAndDates(atOnce.operations()), payeesAndDates(oneByOne.operations()));
    // Six accounts with six operations each; reading c0 twice would give 42.
    QCOMPARE(atOnce.operations().count(), 36);
    // Removing one reads the rest again, at once, with their progress.
    writeAccount(dir.path(), "ref", {{"03/01/2024", "", "9,00"}});
    steps.clear();
    // All the accounts that stay are read again from the folder, the reference included, which is
    // why ref.qzf had to be written first.
    QVERIFY(atOnce.removeAccount("c3", dir.path(), nullptr, [&](int done, int) { steps << done; }));
    QCOMPARE(steps.last(), 6);
    QCOMPARE(atOnce.names(), (QStringList{"ref", "c0", "c1", "c2", "c4", "c5"}));
    // Five accounts of six operations and the single one of the reference: 31.
    QCOMPARE(atOnce.operations().count(), 31);
    QStringList dates;
    for (const Operation *op : atOnce.operations())
        dates << op->Date.text();
    // Compared as days, since the texts begin with the day of the month and sort as dates only
    // within one month. Equal days are allowed.
    QVERIFY(std::is_sorted(dates.begin(), dates.end(), [](const QString &a, const QString &b) {
        return Dates::parseDay(a) < Dates::parseDay(b);
    }));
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

    // Five files count: a, b, hidden, open and broken. The one ending in .bak and the folder named
    // like an account are left out of the total.
    QList<int> steps;
    const BalanceScan scan = scanBalances(dir.path(), {open, "Otros", "-3,00 €"}, [&](int done, int total) {
        QCOMPARE(total, 5);
        steps << done;
    });
    // Hidden and damaged files take a step too, so the count reaches the total. It starts at 1
    // here, while addAccounts also reports 0.
    QCOMPARE(steps, (QList<int>{1, 2, 3, 4, 5}));
    QStringList got;
    for (const BalanceEntry &e : scan.entries)
        got << e.group + "/" + e.name + "/" + e.balance + "/" + e.currency + "/" + QString::number(e.value.cents());
    // The open account is listed with the main window's balance even though its file hides it.
    QCOMPARE(got, (QStringList{"Bancos/a/100,00 €/€/10000", "Bancos/b/50,00 $/$/5000", "Otros/open/-3,00 €/€/-300"}));
    // An account that hides its balance is not damage: only the broken file is reported, with its
    // name at the start of the message.
    QCOMPARE(scan.damaged.size(), 1);
    QVERIFY(scan.damaged.first().startsWith("broken.qzf"));
    // QDir takes an empty path as the current folder, so this checks that no balances are listed
    // from there.
    QVERIFY(scanBalances(QString(), {}).entries.isEmpty());
}

QTEST_GUILESS_MAIN(TestMultiAccount)
#include "tst_multiaccount.moc"
