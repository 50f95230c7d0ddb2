// The data model: balances, list orders, and the lookups the importers use.

#include "model/Account.h"
#include "AccountBuilder.h"

#include <QtTest>

namespace {
// Reads the balance stored in each operation, in the present list order. The rows mean something
// only after ComputeBalances has run, so the tests call it first.
QStringList balanceRows(const Account &d)
{
    QStringList out;
    for (const Operation *op : d.Operations)
        out << op->BalanceText(QStringLiteral("€"));
    return out;
}
} // namespace

// Each test builds its own Account and checks what the model leaves in it. The tests with a _data
// slot run once for each row that slot adds.
class TestDataObj : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The balances up to today depend on the current date, so it is pinned. 15/06/2024 lies
        // between the 10/06 and 20/06 operations, which puts one of them in the past and the other
        // in the future.
        Dates::setTodayForTesting(QDate(2024, 6, 15));
    }
    void cleanup() { Dates::setTodayForTesting(QDate()); }

    void balances();
    void balances_data();
    void runningBalancesBothOrders();
    void neverNegativeZero();
    void filteredBalances();
    void dateOrderIsTotal();
    void textOrders();
    void textOrderOverManyTexts();
    void otherListOrders();
    void addIfMissing();
    void clearUserDataKeepsSomeFields();
    void counterValue_data();
    void counterValue();
};

// The difference is the pointed balance minus the statement: 799,50 - 800,00 = -0,50. An empty,
// dashed or unreadable statement counts as 0, so the whole 799,50 remains.
void TestDataObj::balances_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("difference");
    QTest::newRow("statement") << "800,00" << "-0,50";
    QTest::newRow("empty statement") << "" << "799,50";
    QTest::newRow("dash statement") << "-" << "799,50";
    QTest::newRow("unreadable statement") << "abc" << "799,50";
}

void TestDataObj::balances()
{
    QFETCH(QString, statement);
    QFETCH(QString, difference);
    Account d;
    // Both marks, R and P, count towards the pointed balance, the unmarked operation does not:
    // 1000,00 - 200,50 = 799,50. The final balance takes in all three: 799,50 - 50,00 = 749,50.
    appendOperation(d, "01/06/2024").credit("1000,00").mark("R");
    // Dated before today but with a value date after it, so this debit lowers Today to 799,50 and
    // leaves ValueToday at 1000,00. The first operation is given no value date and still counts in
    // ValueToday.
    appendOperation(d, "10/06/2024").debit("200,50").mark("P").valueDate("20/06/2024");
    appendOperation(d, "20/06/2024").debit("50,00");
    d.sortOperations(11);
    const Balances b = d.ComputeBalances(statement);
    QCOMPARE(b.Final.toFixed(), QStringLiteral("749,50"));
    QCOMPARE(b.Pointed.toFixed(), QStringLiteral("799,50"));
    QCOMPARE(b.Today.toFixed(), QStringLiteral("799,50"));       // the 20/06 operation is not due yet
    QCOMPARE(b.ValueToday.toFixed(), QStringLiteral("1000,00")); // nor the value date 20/06
    QCOMPARE(b.Difference.toFixed(), difference);
}

// Key 11 sorts by date ascending and key 12 descending. An operation must show the same running
// balance in both, so the second set of rows is the first one reversed.
void TestDataObj::runningBalancesBothOrders()
{
    Account d;
    appendOperation(d, "01/06/2024").credit("1000,00").mark("R");
    appendOperation(d, "10/06/2024").debit("200,50").mark("P");
    appendOperation(d, "20/06/2024").debit("50,00");
    d.sortOperations(11);
    d.ComputeBalances(QString());
    QCOMPARE(balanceRows(d), QStringList({"1.000,00 €", "799,50 €", "749,50 €"}));
    d.sortOperations(12);
    // Computed again after the sort to prove that the walk follows the sort key. Adding up from
    // the top of the newest-first list would give -50,00, -250,50 and 749,50 instead.
    d.ComputeBalances(QString());
    // Newest first; the walk runs backwards, so the first row holds the final balance.
    QCOMPARE(d.Operations.at(0)->Date.text(), QStringLiteral("20/06/2024"));
    QCOMPARE(balanceRows(d), QStringList({"749,50 €", "799,50 €", "1.000,00 €"}));

    // Without operations the balances are 0, and the difference is still worked out: 0 - 123,45 =
    // -123,45.
    Account empty;
    const Balances b = empty.ComputeBalances(QStringLiteral("123,45"));
    QCOMPARE(b.Final.cents(), 0);
    QCOMPARE(b.Difference.toFixed(), QStringLiteral("-123,45"));
}

// In binary floating point 0.30 - 0.10 - 0.20 ends slightly below zero, which could print as a
// zero with a minus sign. Both the total and the last row must read plain 0,00.
void TestDataObj::neverNegativeZero()
{
    Account d;
    appendOperation(d, "01/01/2024").credit("0,30");
    appendOperation(d, "02/01/2024").debit("0,10");
    appendOperation(d, "03/01/2024").debit("0,20");
    const Balances b = d.ComputeBalances(QString());
    QCOMPARE(b.Final.toMoney(QStringLiteral("€")), QStringLiteral("0,00 €"));
    QCOMPARE(d.Operations.last()->BalanceText(QStringLiteral("€")), QStringLiteral("0,00 €"));
    // Unreadable amounts count as 0.
    appendOperation(d, "04/01/2024").debit("abc");
    QCOMPARE(d.ComputeBalances(QString()).Final.toFixed(), QStringLiteral("0,00"));
}

// A filtered computation adds up only the operations the filter accepts and writes balances only
// into those. Ana's row therefore goes from 70,00 in the full run to -30,00, while Luis's row
// keeps the 100,00 from the full run.
void TestDataObj::filteredBalances()
{
    Account d;
    Operation *a = &appendOperation(d, "01/06/2024").credit("100,00").mark("P").record();
    a->Payee = "Luis";
    Operation *b = &appendOperation(d, "02/06/2024").debit("30,00").record();
    b->Payee = "Ana";
    const OperationFilter ana = [](const Operation &op) { return op.Payee == QLatin1String("Ana"); };
    // The full run has to come first: it stores the 100,00 that the last check expects to find
    // untouched.
    d.ComputeBalances(QString());
    QCOMPARE(a->BalanceText(QStringLiteral("€")), QStringLiteral("100,00 €"));
    const Balances f = d.computeFilteredBalances(QString(), ana);
    QCOMPARE(f.Final.toFixed(), QStringLiteral("-30,00"));
    // The only marked operation belongs to Luis and is filtered out, so nothing is pointed.
    QCOMPARE(f.Pointed.toFixed(), QStringLiteral("0,00"));
    QCOMPARE(b->BalanceText(QStringLiteral("€")), QStringLiteral("-30,00 €"));
    QCOMPARE(a->BalanceText(QStringLiteral("€")), QStringLiteral("100,00 €")); // skipped, keeps its balance
}

void TestDataObj::dateOrderIsTotal()
{
    Account d;
    // The order numbers are out of sequence on purpose, so that a tie decided by position in the
    // list would show. 31/02/2024 has the right form but is no real day, so it sorts with the
    // unreadable xx.
    struct { const char *date; int id; } rows[] = {{"02/01/2024", 5}, {"01/01/2024", 7}, {"02/01/2024", 3},
                                                    {"xx", 9}, {"31/02/2024", 1}};
    for (auto r : rows) {
        auto op = std::make_unique<Operation>();
        op->Date = QString::fromLatin1(r.date);
        op->Id = r.id;
        // Appended straight to the list so that the hand-picked order numbers stay; the account's
        // own appendOperation numbers the records itself, counting from 0 in a new account.
        d.Operations.append(std::move(op));
    }
    d.sortOperations(11);
    QList<int> ids;
    for (const Operation *op : d.Operations)
        ids << op->Id;
    QCOMPARE(ids, QList<int>({1, 9, 7, 3, 5})); // unreadable dates first, ties by order number
    // Descending turns the ties round as well: 5 now comes before 3, and the unreadable dates move
    // to the end as 9, 1.
    d.sortOperations(12);
    ids.clear();
    for (const Operation *op : d.Operations)
        ids << op->Id;
    QCOMPARE(ids, QList<int>({5, 3, 7, 9, 1})); // the exact reverse
    QCOMPARE(d.sortKey(), 12);

    // A large list with unreadable dates sorts the same way twice (a strict weak order).
    Account big;
    for (int i = 0; i < 5000; ++i) {
        auto op = std::make_unique<Operation>();
        // Every 13th row is unreadable. The product scatters the other dates over 1500 days, and
        // 5000 rows on so few days give many equal dates, which only the order number can
        // separate.
        op->Date = i % 13 == 0 ? QStringLiteral("xx") : Dates::format(QDate(2020, 1, 1).addDays(i * 7919 % 1500));
        big.appendOperation(std::move(op));
    }
    big.sortOperations(11);
    QList<int> first;
    for (const Operation *op : big.Operations)
        first << op->Id;
    // Sorting the other way in between hands the second ascending sort a different starting order.
    // Equal results show that the outcome does not depend on how the list stood before.
    big.sortOperations(12);
    big.sortOperations(11);
    QList<int> second;
    for (const Operation *op : big.Operations)
        second << op->Id;
    QCOMPARE(first, second);
}

// Key 2 sorts by payee. With case folded, banco comes before Beta and alfa before both; by plain
// character codes the capitals Beta and ZETA would come first.
void TestDataObj::textOrders()
{
    Account d;
    const QStringList payees = {"banco", "Álvaro", "ZETA", "alfa", "Beta"};
    for (const QString &p : payees) {
        auto op = std::make_unique<Operation>();
        op->Payee = p;
        op->Date = "01/01/2024";
        d.appendOperation(std::move(op));
    }
    d.sortOperations(2);
    QStringList got;
    for (const Operation *op : d.Operations)
        got << op->Payee;
    // Only A..Z are folded; accented letters sort by their code, after Z.
    QCOMPARE(got, QStringList({"alfa", "banco", "Beta", "ZETA", "Álvaro"}));
    // The list stays in payee order from the previous sort and does not return to the order of
    // entry, which began with banco.
    d.sortOperations(10); // any other key leaves the list as it is
    QCOMPARE(d.Operations.at(0)->Payee, QStringLiteral("alfa"));
}

void TestDataObj::textOrderOverManyTexts()
{
    // 3,000 payees, each its own string: a thousand texts three times each,
    // in both cases, so equal texts are not shared and the table of distinct
    // texts has to grow. Equal texts keep the order numbers' order.
    Account d;
    for (int i = 0; i < 3000; ++i) {
        auto op = std::make_unique<Operation>();
        // The number is i * 7 modulo 1000, so rows i, i + 1000 and i + 2000 share a text. Even
        // rows start with P and odd ones with p. For example, row 143 gives 1001 % 1000 = 1, which
        // is "pago 0001".
        op->Payee = QStringLiteral("%1ago %2").arg(QChar(i % 2 ? u'p' : u'P')).arg((i * 7) % 1000, 4, 10, QLatin1Char('0'));
        op->Date = "01/01/2024";
        d.appendOperation(std::move(op));
    }
    d.sortOperations(2);
    QList<int> first;
    for (int k = 0; k < 6; ++k)
        first << d.Operations.at(k)->Id;
    // Rows 0, 1000 and 2000 hold "Pago 0000", then 143, 1143 and 2143 hold "pago 0001". Were case
    // not folded, all capital texts would come first and row 286, "Pago 0002", would be fourth.
    QCOMPARE(first, QList<int>({0, 1000, 2000, 143, 1143, 2143}));
    QCOMPARE(d.Operations.at(2999)->Payee, QStringLiteral("pago 0999"));
    // Checks each neighbouring pair: the text must rise, or be equal under folding with a rising
    // order number. This covers the whole list, where the check above sees only its start.
    for (int k = 1; k < 3000; ++k) {
        const Operation *a = d.Operations.at(k - 1), *b = d.Operations.at(k);
        const int c = compareTextAsciiFold(a->Payee, b->Payee);
        QVERIFY2(c < 0 || (c == 0 && a->Id < b->Id), qPrintable(QString::number(k)));
    }
}

void TestDataObj::otherListOrders()
{
    Account d;
    const auto type = [&](const QString &name, quint8 kind) {
        auto *t = new PaymentType;
        t->Name = name;
        t->OperationType = kind;
        d.Types.append(t);
    };
    type("Tarjeta", 0);
    type("ingreso", 1);
    type("Cheque", 0);
    type("Abono", 1);
    // Income types, kind 1, come before kind 0, and names are in order within each kind. That is
    // why ingreso stands before Cheque.
    d.sortTypes();
    QStringList names;
    for (const PaymentType *t : d.Types)
        names << t->Name;
    QCOMPARE(names, QStringList({"Abono", "ingreso", "Cheque", "Tarjeta"}));

    const auto sched = [&](const QString &start, quint8 kind, const QString &type) {
        auto *e = new Schedule;
        e->StartDate = start;
        e->OperationType = kind;
        e->Type = type;
        d.Schedules.append(e);
    };
    sched("01/02/2024", 0, "B");
    sched("01/01/2024", 0, "A");
    // Has the latest start date of the three and must still come first, since the kind outranks
    // the date. The two others then follow by start date, A before B.
    sched("01/03/2024", 1, "C");
    d.sortSchedules();
    QCOMPARE(d.Schedules.at(0)->Type, QStringLiteral("C")); // income first
    QCOMPARE(d.Schedules.at(1)->Type, QStringLiteral("A"));

    auto *n1 = new Payee; n1->Name = "ñu";
    auto *n2 = new Payee; n2->Name = "Oso";
    auto *n3 = new Payee; n3->Name = "nube";
    d.Payees.append(n1); d.Payees.append(n2); d.Payees.append(n3);
    // Payees use a different comparison from the payee order of operations: there the accented ñ
    // would land after Oso, by its character code.
    d.sortPayees();
    QCOMPARE(d.Payees.at(0)->Name, QStringLiteral("nube"));
    QCOMPARE(d.Payees.at(1)->Name, QStringLiteral("ñu")); // Spanish collation: ñ after n, before o
    QCOMPARE(d.Payees.at(2)->Name, QStringLiteral("Oso"));
}

// The flag chooses the kind of a new type: true stores 0, false stores 1. Names are compared
// without regard to case, so tarjeta finds Tarjeta and leaves its kind at 0. An empty name adds
// nothing.
void TestDataObj::addIfMissing()
{
    Account d;
    d.addTypeIfMissing(QStringLiteral("Tarjeta"), true);
    d.addTypeIfMissing(QStringLiteral("tarjeta"), false);
    d.addTypeIfMissing(QString(), true);
    QCOMPARE(d.Types.count(), 1);
    QCOMPARE(d.Types.at(0)->OperationType, quint8(0));
    d.addTypeIfMissing(QStringLiteral("Abono"), false);
    QCOMPARE(d.Types.at(1)->OperationType, quint8(1));

    // An ampersand in a payee name is stored as a space, so later lookups must use "A B". They
    // ignore case, and return -1 when nothing matches.
    d.addPayeeIfMissing(QStringLiteral("A&B"));
    QCOMPARE(d.Payees.count(), 1);
    QCOMPARE(d.Payees.at(0)->Name, QStringLiteral("A B"));
    QVERIFY(!d.Payees.at(0)->AutoComplete);
    QCOMPARE(indexOfPayee(d.Payees, QStringLiteral("a b")), 0);
    QCOMPARE(indexOfPayee(d.Payees, QStringLiteral("nobody")), -1);
    QCOMPARE(indexOfType(d.Types, QStringLiteral("ABONO")), 1);
}

void TestDataObj::clearUserDataKeepsSomeFields()
{
    Account d;
    // A reference to the account's own details, so the checks after clearUserData read the cleared
    // fields. The first checks fix the defaults of a new account.
    AccountDetails &u = d.User;
    QCOMPARE(u.CurrencyString.text(), QStringLiteral("€"));
    QVERIFY(u.ScheduleDetails && u.ScheduleInsert && u.BalanceAllowed && u.Crypt);
    QCOMPARE(u.ScheduleDayMin, 61);
    QCOMPARE(u.CounterMultiply, 0);
    u.Name = QStringLiteral("A name much longer than forty characters, cut when assigned");
    QCOMPARE(u.Name.text().size(), 40);
    u.SiteBank = QStringLiteral("https://banco.example");
    u.OpeningBalance = QStringLiteral("10,00");
    u.CreationDate = QStringLiteral("01/01/2020");
    u.AllowedOverdraft = QStringLiteral("500,00");
    u.MaxAmount = QStringLiteral("9000,00");
    u.AlertBudget = true;
    u.Group = QStringLiteral("Casa");
    u.CurrencyString = QStringLiteral("F");
    // Clearing is partial. Name and group become empty and the currency returns to its default €,
    // while the bank site, opening balance, creation date, overdraft, maximum amount and budget
    // alert survive.
    d.clearUserData();
    QVERIFY(u.Name.isEmpty());
    QVERIFY(u.Group.isEmpty());
    QCOMPARE(u.CurrencyString.text(), QStringLiteral("€"));
    QCOMPARE(u.SiteBank.text(), QStringLiteral("https://banco.example"));
    QCOMPARE(u.OpeningBalance, QStringLiteral("10,00"));
    QCOMPARE(u.CreationDate.text(), QStringLiteral("01/01/2020"));
    QCOMPARE(u.AllowedOverdraft, QStringLiteral("500,00"));
    QCOMPARE(u.MaxAmount, QStringLiteral("9000,00"));
    QVERIFY(u.AlertBudget);
}

// The amount is 100,00. Multiplying gives 655,957, rounded to 655,96; dividing gives 15,2449,
// rounded to 15,24. A zero rate cannot divide, so the text is empty, but it can multiply and gives
// 0,00.
void TestDataObj::counterValue_data()
{
    QTest::addColumn<int>("opp");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("text");
    QTest::newRow("multiply") << 1 << 6.55957 << "655,96 F";
    QTest::newRow("divide") << 0 << 6.55957 << "15,24 F";
    QTest::newRow("rate zero") << 0 << 0.0 << "";
    QTest::newRow("rate zero multiply") << 1 << 0.0 << "0,00 F";
}

void TestDataObj::counterValue()
{
    QFETCH(int, opp);
    QFETCH(double, rate);
    QFETCH(QString, text);
    AccountDetails u;
    // 1 multiplies the amount by the rate, 0 divides it.
    u.CounterMultiply = opp;
    u.CounterRate = rate;
    u.CounterCurrency = QStringLiteral("F");
    QCOMPARE(counterValueText(Money::fromCents(10000), u), text);
}

QTEST_GUILESS_MAIN(TestDataObj)
#include "tst_account.moc"
