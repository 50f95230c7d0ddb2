// The register's refill without its screen: the balance walk (all
// operations and the filtered ones), the rows it picks, and the register's
// model over them.

#include "AccountBuilder.h"
#include "TestSupport.h"

#include "model/Account.h"
#include "register/FilterCriteria.h"
#include "register/RegisterModel.h"
#include "register/RegisterWalk.h"

#include <QBrush>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>

namespace {


// Reads the operations back through the model, row by row, so a comparison checks the rows the
// walk picked and the order the model gives them together. It takes the stored date text, not the
// display cell, which leaves the date format out of the result.
QStringList datesOf(const RegisterModel &m)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.operationAt(r)->Date.text();
    return out;
}

} // namespace

// Fixture for tests that build a small account with addOp, refill the model through refill() and
// compare the returned walk with what the model shows. Qt Test finds the private slots through the
// meta-object, so a test must be declared there to run; being declared in a .cpp file, the class
// also needs its .moc include at the end.
class TestRegisterWalk : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these two around each test function, and around each data row of the tests that
    // have a _data partner, so no row sees the operations or settings of the one before.
    void init();
    void cleanup();

    void emptyAccount();
    void filteredBalances();
    void filterActiveFollowsCriteria();
    void statementDifference();
    void combinedWalkMatchesSeparateWalks();
    void sortOrders();
    void refillAfterEditKeepsRowsCurrent();
    void registerCellTexts();
    // Qt Test pairs the two slots by name: the _data one fills the table, and the other runs once
    // per row.
    void registerDateFormats_data();
    void registerDateFormats();
    void registerColorsAndAlignment();
    void registerSortMark_data();
    void registerSortMark();
    void counterValueTexts();
    void longTextsCutForShowing();

private:
    // What the register page does on a refill: the walk, then its rows into the model.
    RegisterWalk refill(bool resort, const QString &statement = QString())
    {
        // The walk comes first because it writes the running balances on the operations and picks
        // the rows that the model is then given. With resort false the list keeps its present
        // order, whatever m_sortOrder says.
        RegisterWalk w = walkRegister(*m_data, m_sortOrder, resort, statement, m_filter);
        m_register->setSortOrder(m_sortOrder);
        // The model gets a copy of the row list, so w.rows is still filled when the caller checks
        // it. The copy holds pointers, and both lists refer to the account's own operations.
        m_register->setOperations(std::vector<Operation *>(w.rows));
        return w;
    }

    // Declared before the register, so that it is destroyed after it: the model's rows point at
    // this account's operations.
    std::unique_ptr<Account> m_data;
    std::unique_ptr<RegisterModel> m_register;
    RegisterFilter m_filter;
    int m_sortOrder = 11;  // the register's order
};

// Gives the test a new account, a new model, no filter and date order.
void TestRegisterWalk::init()
{
    // The "today" balances depend on the current day. With it fixed at 15/03/2024, the tests can
    // place operations before and after it and write out the sums.
    Dates::setTodayForTesting(QDate(2024, 3, 15));
    m_data = std::make_unique<Account>();
    m_register = std::make_unique<RegisterModel>();
    m_filter = RegisterFilter();
    m_sortOrder = 11;
}

// Drops the model before the account whose operations it points at. The fixed day is set outside
// this object, so a new fixture would not undo it; it is replaced here by a null date.
void TestRegisterWalk::cleanup()
{
    m_register.reset();
    m_data.reset();
    m_filter = RegisterFilter();
    m_sortOrder = 11;
    Dates::setTodayForTesting(QDate());
}

// With no operations the balances are real zeros that format as "0,00 €", while the counter-value
// is unset instead of zero.
void TestRegisterWalk::emptyAccount()
{
    const RegisterWalk p = refill(true);
    QCOMPARE(p.all.Final.toMoney(QStringLiteral("€")), QStringLiteral("0,00 €"));
    QCOMPARE(p.all.Pointed.toMoney(QStringLiteral("€")), QStringLiteral("0,00 €"));
    QCOMPARE(p.all.Today.toMoney(QStringLiteral("€")), QStringLiteral("0,00 €"));
    QCOMPARE(p.all.ValueToday.toMoney(QStringLiteral("€")), QStringLiteral("0,00 €"));
    QCOMPARE(p.filtered.Final.toMoney(QStringLiteral("€")), QStringLiteral("0,00 €"));
    QVERIFY(!p.filterActive);
    QCOMPARE(p.all.Difference.toFixed(), QStringLiteral("0,00"));
    QVERIFY(!p.showCounterValue);
    QVERIFY(!p.counterValue);
    QCOMPARE(p.recordCount, 0);
    QVERIFY(p.rows.empty());
    QCOMPARE(m_register->rowCount(), 0);
}

// Runs one filtered refill over a credit of 100,00 marked P and a debit of 30,00 without a mark.
// The two sets of balances must stay apart: 70,00 for the whole account, -30,00 for the row the
// filter accepts.
void TestRegisterWalk::filteredBalances()
{
    addOp(*m_data, QStringLiteral("01/03/2024"), QString(), QStringLiteral("100,00"), QStringLiteral("Luis"),
          QStringLiteral("P"));
    addOp(*m_data, QStringLiteral("02/03/2024"), QStringLiteral("30,00"), QString(), QStringLiteral("Ana"));
    FilterCriteria c;
    c.Payee = QStringLiteral("ana"); // contained, letter case aside
    m_filter.setCriteria(c);
    m_data->User.CounterValue = true;
    // A non-zero value multiplies by the rate. The filtered -30,00 gives -30 × 2 = -60,00;
    // following the whole account would give 140,00 instead.
    m_data->User.CounterMultiply = 1;
    m_data->User.CounterRate = 2.0;
    m_data->User.CounterCurrency = QStringLiteral("$");

    const RegisterWalk p = refill(true);
    // The balances of every operation...
    QVERIFY(p.filterActive);
    QCOMPARE(p.all.Final, Money::fromCents(7000));
    QCOMPARE(p.all.Pointed, Money::fromCents(10000));
    // No statement amount was given, so the difference is the whole marked sum, 100,00.
    QCOMPARE(p.all.Difference.toFixed(), QStringLiteral("100,00"));
    // ...and the filtered ones, which the counter-value follows.
    QCOMPARE(p.filtered.Final, Money::fromCents(-3000));
    QCOMPARE(p.filtered.Pointed, Money::fromCents(0));
    QVERIFY(p.showCounterValue);
    QVERIFY(p.counterValue);
    QCOMPARE(*p.counterValue, Money::fromCents(-6000));
    // One row, whose running balance counts only accepted operations.
    QCOMPARE(m_register->rowCount(), 1);
    QCOMPARE(p.recordCount, 1);
    QCOMPARE(m_register->operationAt(0)->Payee, QStringLiteral("Ana"));
    // The Balance field of an operation depends on the last walk. Ana's row would read 70,00 in an
    // unfiltered one, but the rejected 100,00 is left out here.
    QCOMPARE(m_register->index(0, RegisterModel::ColBalance).data().toString(), QStringLiteral("-30,00 €"));
}

// Sets a criterion that has no text to look for, then takes it away, refilling each time without a
// new sort.
void TestRegisterWalk::filterActiveFollowsCriteria()
{
    // A box ticked with an empty field makes the filter active: the filtered
    // balances follow it, and the rows are always those the filter accepts.
    addOp(*m_data, QStringLiteral("01/03/2024"), QString(), QStringLiteral("10,00"), QStringLiteral("Luis"));
    Operation *cat = addOp(*m_data, QStringLiteral("02/03/2024"), QStringLiteral("4,00"), QString(), QStringLiteral("Ana"));
    cat->Category = QStringLiteral("Ocio");
    FilterCriteria c;
    // Accepts operations without a category. Luis has none and stays; Ana has "Ocio" and drops
    // out, so the filtered balance is 10,00 against 10 - 4 = 6,00 for the account.
    c.CatEmpty = true;
    m_filter.setCriteria(c);
    RegisterWalk p = refill(false);
    QVERIFY(p.filterActive);
    QCOMPARE(m_register->rowCount(), 1);
    QCOMPARE(m_register->operationAt(0)->Payee, QStringLiteral("Luis"));
    QCOMPARE(p.filtered.Final.toMoney(QStringLiteral("€")), QStringLiteral("10,00 €"));
    QCOMPARE(p.all.Final.toMoney(QStringLiteral("€")), QStringLiteral("6,00 €"));

    // Default criteria switch the filter off. The filtered balances then equal those of the
    // account, and both rows come back.
    m_filter.setCriteria(FilterCriteria());
    p = refill(false);
    QVERIFY(!p.filterActive);
    QCOMPARE(p.filtered.Final.toMoney(QStringLiteral("€")), QStringLiteral("6,00 €"));
    QCOMPARE(m_register->rowCount(), 2);
}

// Checks which operations count in which balance, with today at 15/03/2024. The amounts 80, 5 and
// 1 differ, so a wrong sum shows which operation was taken or left out.
void TestRegisterWalk::statementDifference()
{
    addOp(*m_data, QStringLiteral("01/03/2024"), QString(), QStringLiteral("80,00"), QStringLiteral("Luis"), QStringLiteral("R"));
    addOp(*m_data, QStringLiteral("20/03/2024"), QStringLiteral("5,00"), QString(), QStringLiteral("Ana"), QStringLiteral("P"));
    Operation *later = addOp(*m_data, QStringLiteral("10/03/2024"), QStringLiteral("1,00"), QString(), QStringLiteral("Eva"));
    // Dated before today but with a value date after it: it counts in Today (80 - 1 = 79) and not
    // in ValueToday (80).
    later->DateValue = QStringLiteral("18/03/2024");
    const RegisterWalk p = refill(true, QStringLiteral("50,00"));
    // Operations marked R and P both count: 80 - 5 = 75, less the statement's 50, is 25. Eva's
    // 1,00 has no mark and stays out.
    QCOMPARE(p.all.Difference.toFixed(), QStringLiteral("25,00"));
    QCOMPARE(p.all.Final.toMoney(QStringLiteral("€")), QStringLiteral("74,00 €"));
    QCOMPARE(p.all.Today.toMoney(QStringLiteral("€")), QStringLiteral("79,00 €"));   // not the one of 20/03
    QCOMPARE(p.all.ValueToday.toMoney(QStringLiteral("€")), QStringLiteral("80,00 €")); // nor the value date of 18/03
}

// Compares the single walk that computes both sets of balances with the two separate walks, used
// here as the reference. No sum is written out, so the data may be random as long as both ways see
// the same list.
void TestRegisterWalk::combinedWalkMatchesSeparateWalks()
{
    // A fixed seed makes the sequence of draws repeat from run to run, so a failure can be
    // reproduced.
    QRandomGenerator rng(7);
    for (int i = 0; i < 300; ++i) {
        // Offsets 0 to 119 cover 01/01/2024 to 29/04/2024, which puts operations on both sides of
        // the fixed today, 15/03.
        const QDate d = QDate(2024, 1, 1).addDays(int(rng.bounded(120)));
        const QString amount = Money::fromCents(rng.bounded(1, 50000)).toFixed();
        const bool debit = rng.bounded(2) == 0;
        Operation *op = addOp(*m_data, Dates::format(d), debit ? amount : QString(), debit ? QString() : amount,
                                 QStringLiteral("T%1").arg(rng.bounded(5)), rng.bounded(3) == 0 ? QStringLiteral("P") : QString());
        // Puts an unreadable debit on 18 of the 300 operations (0, 17, ... 289), some of which
        // also carry a credit. Both ways of walking must treat such an amount alike.
        if (i % 17 == 0)
            op->Debit = QStringLiteral("abc");
    }
    const OperationFilter notT2 = [](const Operation &op) { return op.Payee != QLatin1String("T2"); };
    // Date ascending, date descending and payee. The descending list matters most, because its
    // running balance is built from the end.
    for (int key : {11, 12, 2}) {
        m_data->sortOperations(key);
        const Balances all = m_data->ComputeBalances(QStringLiteral("10,00"));
        const Balances filtered = m_data->computeFilteredBalances(QStringLiteral("10,00"), notT2);
        // Taken after both reference walks, so these are the balances the filtered one leaves.
        // They are copied out because the next walk writes to the same fields.
        QList<Money> expected;
        for (const Operation *op : m_data->Operations)
            expected << op->Balance;
        // Overwrites the balances with 1234,56. Without this, a combined walk that skipped an
        // operation would still pass on the value left there earlier.
        for (Operation *op : m_data->Operations)
            op->Balance = Money::fromCents(123456);

        // Filled by the walk with the operations the filter accepts. These are the rows to show,
        // so they must follow the list from the top even when the balances are worked out from the
        // bottom.
        std::vector<Operation *> accepted;
        const auto r = m_data->computeRegisterBalances(QStringLiteral("10,00"), true, notT2, &accepted);
        QCOMPARE(r.All.Final, all.Final);
        QCOMPARE(r.All.Pointed, all.Pointed);
        QCOMPARE(r.All.Today, all.Today);
        QCOMPARE(r.All.ValueToday, all.ValueToday);
        QCOMPARE(r.All.Difference, all.Difference);
        QCOMPARE(r.Filtered.Final, filtered.Final);
        QCOMPARE(r.Filtered.Pointed, filtered.Pointed);
        QCOMPARE(r.Filtered.Today, filtered.Today);
        QCOMPARE(r.Filtered.Difference, filtered.Difference);
        int k = 0, a = 0;
        for (Operation *op : m_data->Operations) {
            QCOMPARE(op->Balance, expected[k++]);
            if (op->Payee != QLatin1String("T2")) {
                // Stops the test before an index past the end when the walk accepted too few
                // operations.
                QVERIFY(a < int(accepted.size()));
                QCOMPARE(accepted[size_t(a++)], op); // list order, also for key 12
            }
        }
        // Catches the opposite case, extra entries after the last expected one, which the loop
        // does not reach.
        QCOMPARE(a, int(accepted.size()));
    }
}

// Moves through the orders on one account, so each step starts from the list the previous one
// left. The steps cannot be swapped without changing the expected rows.
void TestRegisterWalk::sortOrders()
{
    addOp(*m_data, QStringLiteral("03/03/2024"), QStringLiteral("1,00"), QString(), QStringLiteral("C"));
    addOp(*m_data, QStringLiteral("01/01/2024"), QStringLiteral("2,00"), QString(), QStringLiteral("A"));
    addOp(*m_data, QStringLiteral("02/02/2024"), QStringLiteral("4,00"), QString(), QStringLiteral("B"));

    // Order 10 leaves the list as it stands, here the order in which the operations were added,
    // even when a sort is asked for.
    m_sortOrder = 10;
    refill(true);
    QCOMPARE(datesOf(*m_register), QStringList({"03/03/2024", "01/01/2024", "02/02/2024"}));

    m_sortOrder = 12;
    refill(true);
    QCOMPARE(datesOf(*m_register), QStringList({"03/03/2024", "02/02/2024", "01/01/2024"}));
    // Walked from the end: the newest (first) row holds the final balance.
    QCOMPARE(m_register->index(0, RegisterModel::ColBalance).data().toString(), QStringLiteral("-7,00 €"));
    // The bottom row is the oldest, where the sum starts: -2, then -2 - 4 = -6, then -6 - 1 = -7
    // at the top.
    QCOMPARE(m_register->index(2, RegisterModel::ColBalance).data().toString(), QStringLiteral("-2,00 €"));

    // Order 10 after 12 keeps the descending list (and its walk).
    m_sortOrder = 10;
    refill(true);
    QCOMPARE(datesOf(*m_register), QStringList({"03/03/2024", "02/02/2024", "01/01/2024"}));
    // Walking from the top would give -1,00 here, so the account must still know that its list
    // runs downwards although the order asked for is now 10.
    QCOMPARE(m_register->index(0, RegisterModel::ColBalance).data().toString(), QStringLiteral("-7,00 €"));

    m_sortOrder = 11;
    // The new order reaches the model, but the list is not sorted again, so the rows still run
    // from newest to oldest.
    refill(false); // no re-sort asked
    QCOMPARE(datesOf(*m_register), QStringList({"03/03/2024", "02/02/2024", "01/01/2024"}));
    refill(true);
    QCOMPARE(datesOf(*m_register), QStringList({"01/01/2024", "02/02/2024", "03/03/2024"}));
    QCOMPARE(m_register->index(2, RegisterModel::ColBalance).data().toString(), QStringLiteral("-7,00 €"));
}

// Edits operations directly and refills, checking that balances, order and row lookup follow the
// changed data.
void TestRegisterWalk::refillAfterEditKeepsRowsCurrent()
{
    for (int i = 1; i <= 5; ++i)
        addOp(*m_data, QStringLiteral("%1/03/2024").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("1,00"), QString(),
              QStringLiteral("P%1").arg(i));
    refill(true);
    QCOMPARE(m_register->rowCount(), 5);
    // Created after the first refill, so it counts from zero for the refill that follows the edit.
    QSignalSpy resets(m_register.get(), &QAbstractItemModel::modelReset);

    // An edit that changes an amount and one that moves a date.
    m_data->Operations.at(2)->Debit = QStringLiteral("10,00");
    refill(true);
    QCOMPARE(resets.count(), 1); // one reset per refill
    // The third debit went from 1 to 10, so the last row holds -(1 + 1 + 10 + 1 + 1) = -14,00.
    QCOMPARE(m_register->index(4, RegisterModel::ColBalance).data().toString(), QStringLiteral("-14,00 €"));
    m_data->Operations.at(0)->Date = QStringLiteral("31/03/2024");
    addOp(*m_data, QStringLiteral("15/03/2024"), QString(), QStringLiteral("100,00"), QStringLiteral("Nuevo"));
    const RegisterWalk p = refill(true);
    QCOMPARE(m_register->rowCount(), 6);
    QCOMPARE(p.recordCount, 6);
    QCOMPARE(datesOf(*m_register).last(), QStringLiteral("31/03/2024"));
    // After the sort the dates run 02, 03, 04, 05, 15, 31: the operation of 15/03 lands on row 4,
    // and the one moved to 31/03 goes last. The index in the account's list and the model row
    // agree because no filter is set.
    QCOMPARE(m_register->rowOf(m_data->Operations.at(4)), 4);
    QCOMPARE(m_register->operationAt(4)->Payee, QStringLiteral("Nuevo"));
    QCOMPARE(m_register->rowOf(nullptr), -1);
}

// Goes through the cells of three operations, which date order puts on rows 0 to 2: a linked one
// marked P, a linked one marked R and a split one with neither link nor mark.
void TestRegisterWalk::registerCellTexts()
{
    Operation *op = addOp(*m_data, QStringLiteral("05/03/2024"), QStringLiteral("45,10"), QString(), QStringLiteral("Luz"),
                             QStringLiteral("P"));
    op->Type = QStringLiteral("Tarjeta");
    op->Category = QStringLiteral("Casa");
    op->Subcategory = QStringLiteral("Electricidad");
    op->Notes = QStringLiteral("Enero");
    op->LinkedAccount = QStringLiteral("Ahorro");
    Operation *linked = addOp(*m_data, QStringLiteral("06/03/2024"), QString(), QStringLiteral("5,00"), QStringLiteral("Gas"),
                                 QStringLiteral("R"));
    linked->LinkedAccount = QStringLiteral("Ahorro");
    linked->Category = QStringLiteral("Casa");
    Operation *split = addOp(*m_data, QStringLiteral("07/03/2024"), QStringLiteral("1,00"), QString(), QStringLiteral("Súper"));
    split->Category = kSplitCategory;
    refill(true);

    auto cell = [this](int r, int c, int role = Qt::DisplayRole) { return m_register->index(r, c).data(role); };
    QCOMPARE(m_register->columnCount(), 7);
    QCOMPARE(cell(0, 0).toString(), QStringLiteral("05/03/2024"));
    QCOMPARE(cell(0, 1).toString(), QStringLiteral("Tarjeta"));
    QCOMPARE(cell(0, 2).toString(), QStringLiteral("Luz"));
    QCOMPARE(cell(0, 3).toString(), QStringLiteral("45,10"));
    QCOMPARE(cell(0, 4).toString(), QString());
    QCOMPARE(cell(0, 5).toString(), QString());
    // The mark's letter is available for editing only; for display the cell text is empty and a
    // picture stands in its place.
    QCOMPARE(cell(0, 5, Qt::EditRole).toString(), QStringLiteral("P"));
    QCOMPARE(cell(0, 6).toString(), QStringLiteral("-45,10 €"));
    // The balance runs on from the row above: -45,10 + 5,00 = -40,10.
    QCOMPARE(cell(1, 6).toString(), QStringLiteral("-40,10 €"));
    // Pictures: attachment over link, split mark, pointed and reconciled.
    QCOMPARE(cell(0, 1, ImageIndexRole).toInt(), 0);
    // Changed without a refill, yet the next read sees it: the model looks at the operation itself
    // and keeps no copy of the picture. The link is still set, so 6 replacing 0 shows that the
    // attachment wins.
    op->Attachment = QStringLiteral("20240305101010000-factura.pdf");
    QCOMPARE(cell(0, 1, ImageIndexRole).toInt(), 6);
    // A cell without a picture gives an invalid variant. It cannot give 0, since that is the index
    // used for a linked operation.
    QVERIFY(!cell(2, 1, ImageIndexRole).isValid());
    QCOMPARE(cell(2, 2, ImageIndexRole).toInt(), 2);
    QVERIFY(!cell(0, 2, ImageIndexRole).isValid());
    QCOMPARE(cell(0, 5, ImageIndexRole).toInt(), 4);
    QCOMPARE(cell(1, 5, ImageIndexRole).toInt(), 5);
    QVERIFY(!cell(2, 5, ImageIndexRole).isValid());
    // The role carries an untyped pointer, so the reader has to cast it back to Operation itself.
    QCOMPARE(static_cast<const Operation *>(cell(0, 0, RecordRole).value<const void *>()), op);

    // Three-line view: heading, text and row height.
    QCOMPARE(m_register->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Tercero"));
    QCOMPARE(m_register->rowHeight(), 18);
    QSignalSpy headers(m_register.get(), &QAbstractItemModel::headerDataChanged);
    // The view changes the heading of the payee column as well as the row height, so the header
    // has to be announced as changed, once.
    m_register->setThreeLineView(true, 46);
    QCOMPARE(headers.count(), 1);
    QCOMPARE(m_register->rowHeight(), 46);
    QCOMPARE(m_register->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Tercero/Categoría/Nota"));
    QCOMPARE(cell(0, 2).toString(), QStringLiteral("Luz\nCasa :  Electricidad\nEnero"));
    // Without a subcategory the separator is dropped too, but the empty note keeps its line, hence
    // the newline at the end.
    QCOMPARE(cell(1, 2).toString(), QStringLiteral("Gas\nCasa\n"));
    QCOMPARE(m_register->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Fecha"));
    QCOMPARE(m_register->headerData(6, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Saldo"));
}

// Each row gives the text stored in the operation, the format set on the model and the text the
// cell must show.
void TestRegisterWalk::registerDateFormats_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");
    QTest::newRow("default") << "5/3/2024" << "dd/mm/yyyy" << "05/03/2024";
    // Three m's give the short Spanish month name in lower case.
    QTest::newRow("short month") << "05/03/2024" << "dd/mmm/yyyy" << "05/mar/2024";
    QTest::newRow("no zeros") << "05/03/2024" << "d-m-yy" << "5-3-24";
    QTest::newRow("blanks") << "09/12/2024" << "d mmm yyyy" << "9 dic 2024";
    // Day 32 of month 13 is no date, so the format is not applied and the stored text shows
    // through for the user to correct.
    QTest::newRow("unreadable kept") << "32/13/2024" << "dd-mmm-yyyy" << "32/13/2024";
    QTest::newRow("empty kept") << "" << "dd/mm/yyyy" << "";
}

// Checks that the format touches the display text alone. For "5/3/2024" the cell shows
// "05/03/2024", while the edit role still gives back "5/3/2024".
void TestRegisterWalk::registerDateFormats()
{
    QFETCH(QString, stored);
    QFETCH(QString, format);
    QFETCH(QString, shown);
    addOp(*m_data, stored, QStringLiteral("1,00"), QString(), QStringLiteral("X"));
    m_register->setShortDateFormat(format);
    refill(true);
    QCOMPARE(m_register->index(0, 0).data().toString(), shown);
    QCOMPARE(m_register->index(0, 0).data(Qt::EditRole).toString(), stored);
}

// The amounts make the running balance 10, then 10 - 25 = -15, then -15 + 20 = 5, so just the
// middle row has a negative one.
void TestRegisterWalk::registerColorsAndAlignment()
{
    addOp(*m_data, QStringLiteral("01/03/2024"), QString(), QStringLiteral("10,00"), QStringLiteral("A"));
    addOp(*m_data, QStringLiteral("02/03/2024"), QStringLiteral("25,00"), QString(), QStringLiteral("B"));
    addOp(*m_data, QStringLiteral("03/03/2024"), QString(), QStringLiteral("20,00"), QStringLiteral("C"));
    RegisterColors colors;
    // Unusual colours, different from each other, so that a match can hardly come from a default
    // or from mixing up the two.
    colors.Imp = QColor(1, 2, 3);
    colors.Pair = QColor(4, 5, 6);
    m_register->setColors(colors);
    refill(true);

    auto brush = [this](int r, int c, int role) { return m_register->index(r, c).data(role).value<QBrush>().color(); };
    // The first data row is an odd row of the grid.
    QCOMPARE(brush(0, 0, Qt::BackgroundRole), QColor(1, 2, 3));
    QCOMPARE(brush(1, 3, Qt::BackgroundRole), QColor(4, 5, 6));
    QCOMPARE(brush(2, 6, Qt::BackgroundRole), QColor(1, 2, 3));
    // A negative running balance is red; other cells in the text colour.
    QCOMPARE(brush(0, 6, Qt::ForegroundRole), colors.Text);
    QCOMPARE(brush(1, 6, Qt::ForegroundRole), QColor(Qt::red));
    // Same row as the red balance: the sign colours the balance cell, not the whole row.
    QCOMPARE(brush(1, 3, Qt::ForegroundRole), colors.Text);
    QCOMPARE(brush(2, 6, Qt::ForegroundRole), colors.Text);

    // The role holds a plain int, turned back into flags here. The checks use & because the value
    // may also carry a vertical alignment.
    auto align = [this](int c) { return Qt::Alignment(m_register->index(0, c).data(Qt::TextAlignmentRole).toInt()); };
    auto headAlign = [this](int c) {
        return Qt::Alignment(m_register->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
    };
    for (int c : {0, 1, 2})
        QVERIFY(align(c) & Qt::AlignLeft);
    for (int c : {3, 4, 6}) {
        QVERIFY(align(c) & Qt::AlignRight);
        QVERIFY(headAlign(c) & Qt::AlignRight);
    }
    QVERIFY(headAlign(5) & Qt::AlignHCenter);
    QVERIFY(headAlign(0) & Qt::AlignLeft);
}

// Lists, for each sort order, the header column that carries the mark and its picture: 1 in the
// ascending date order, 3 in the descending one.
void TestRegisterWalk::registerSortMark_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("image");
    QTest::newRow("date up") << 11 << 0 << 1;
    QTest::newRow("date down") << 12 << 0 << 3;
    QTest::newRow("type") << 1 << 1 << 1;
    // Payee, category and note share column 2, the one whose three-line heading names them
    // together, so these three orders mark the same header.
    QTest::newRow("payee") << 2 << 2 << 1;
    QTest::newRow("category") << 3 << 2 << 1;
    QTest::newRow("note") << 5 << 2 << 1;
    // Order 10 marks no column. As -1 matches no column in the test's loop, each header must then
    // come back without a picture.
    QTest::newRow("none") << 10 << -1 << -1;
}

void TestRegisterWalk::registerSortMark()
{
    QFETCH(int, order);
    QFETCH(int, column);
    QFETCH(int, image);
    m_sortOrder = order;
    // The account is empty and needs no sort: the mark depends on the order handed to the model by
    // the refill.
    refill(false);
    for (int c = 0; c < RegisterModel::ColumnCount; ++c) {
        const QVariant v = m_register->headerData(c, Qt::Horizontal, ImageIndexRole);
        if (c == column)
            QCOMPARE(v.toInt(), image);
        else
            QVERIFY(!v.isValid());
    }
}

// Covers the counter-value of one operation as text, then that of the final balance. Since u
// refers to the account's own settings, a change made through it also reaches the next refill.
void TestRegisterWalk::counterValueTexts()
{
    AccountDetails &u = m_data->User;
    Operation *op = addOp(*m_data, QStringLiteral("01/02/2024"), QStringLiteral("1000,00"), QString(), QStringLiteral("A"));
    Operation *empty = addOp(*m_data, QStringLiteral("02/02/2024"), QString(), QString(), QStringLiteral("B"));
    Operation *bad = addOp(*m_data, QStringLiteral("03/02/2024"), QStringLiteral("x"), QString(), QStringLiteral("C"));

    QVERIFY(rowCounterValueText(*op, u).isEmpty()); // counter-value off
    u.CounterValue = true;
    // Zero divides by the rate: 1000 / 166,386 = 6,01. The text for a single operation has no
    // sign, although this one is a debit.
    u.CounterMultiply = 0;
    u.CounterRate = 166.386;
    u.CounterCurrency = QStringLiteral("\u20AC");
    QCOMPARE(rowCounterValueText(*op, u), QStringLiteral("Fecha 01/02/2024 : contra valor 6,01 €"));
    // An operation with no amount at all shows 0,00 without the currency; an unreadable one, as in
    // the next check, shows 0,00 with it.
    QCOMPARE(rowCounterValueText(*empty, u), QStringLiteral("Fecha 02/02/2024 : contra valor 0,00"));
    QCOMPARE(rowCounterValueText(*bad, u), QStringLiteral("Fecha 03/02/2024 : contra valor 0,00 €"));
    u.CounterMultiply = 1;
    u.CounterCurrency = QStringLiteral("Pta");
    QCOMPARE(rowCounterValueText(*op, u), QStringLiteral("Fecha 01/02/2024 : contra valor 166.386,00 Pta"));

    // The panel: counter-value of the final balance, thousands separated.
    RegisterWalk p = refill(true);
    QVERIFY(p.showCounterValue);
    QVERIFY(p.counterValue);
    // The operations without a readable amount add nothing, so the final balance is -1000,00 and
    // its counter-value -1000 × 166,386. Unlike the text for one operation, this keeps the sign.
    QCOMPARE(p.counterValue->toNumber(), QStringLiteral("-166.386,00"));
    QCOMPARE(counterValueText(p.all.Final, u), QStringLiteral("-166.386,00 Pta"));
    // A rate of 0 (possible in a file) shows nothing instead of dividing by it.
    u.CounterMultiply = 0;
    u.CounterRate = 0.0;
    QVERIFY(rowCounterValueText(*op, u).isEmpty());
    p = refill(true);
    // The setting is still on, so showCounterValue stays true; the unset value is what tells the
    // caller there is nothing to print. Both have to be looked at before reading it.
    QVERIFY(p.showCounterValue);
    QVERIFY(!p.counterValue);
    // NaN needs its own case, because it compares unequal to everything, and a test for a rate
    // equal to 0 would let it through.
    u.CounterRate = std::numeric_limits<double>::quiet_NaN();
    QVERIFY(rowCounterValueText(*op, u).isEmpty());

    QCOMPARE(recordCountText(3, true), QStringLiteral("Reg : 3"));
    // A count of 0 is still shown; the text is empty only when the second argument is false.
    QCOMPARE(recordCountText(0, true), QStringLiteral("Reg : 0"));
    QVERIFY(recordCountText(3, false).isEmpty());
}

void TestRegisterWalk::longTextsCutForShowing()
{
    // A payee of 50 MB and a date that is 1 MB of text: the register shows
    // the beginning of each (laying out megabytes at every paint froze the
    // window); editing still gets the whole text.
    const QString huge(50 * 1024 * 1024, QLatin1Char('x'));
    Operation *op = addOp(*m_data, QStringLiteral("01/03/2024"), QStringLiteral("1,00"), QString(), huge);
    Operation *badDate = addOp(*m_data, QString(1024 * 1024, QLatin1Char('9')), QStringLiteral("2,00"), QString(),
                               QStringLiteral("Ana"));
    refill(true);
    // The rows are looked up, so the test does not depend on where the sort puts a date it cannot
    // read.
    const int payeeRow = m_register->rowOf(op);
    const int dateRow = m_register->rowOf(badDate);
    QVERIFY(payeeRow >= 0 && dateRow >= 0);
    const QString shown = m_register->index(payeeRow, RegisterModel::ColPayee).data(Qt::DisplayRole).toString();
    // The extra character is the ellipsis, added after the cut.
    QCOMPARE(shown.size(), kMaxCellTextLength + 1);
    QVERIFY(shown.startsWith(QStringLiteral("xxx")));
    QCOMPARE(shown.back(), QChar(0x2026));
    QCOMPARE(m_register->index(payeeRow, RegisterModel::ColPayee).data(Qt::EditRole).toString().size(), huge.size());
    QCOMPARE(m_register->index(dateRow, RegisterModel::ColDate).data(Qt::DisplayRole).toString().size(),
             kMaxCellTextLength + 1);
    // Short texts are shown whole; a cut never splits a character in two.
    QCOMPARE(cappedCellText(QStringLiteral("Ana")), QStringLiteral("Ana"));
    // Exactly at the limit nothing is cut and no ellipsis is added.
    QCOMPARE(cappedCellText(QString(kMaxCellTextLength, QLatin1Char('a'))), QString(kMaxCellTextLength, QLatin1Char('a')));
    // The emoji takes two UTF-16 units, so the string has six. A limit of 3 falls between its
    // halves and the cut moves back to "ab"; a limit of 4 takes it whole. The "cd" is not part of
    // the escape, as \U reads exactly eight digits.
    const QString emoji = QStringLiteral("ab\U0001F600cd");
    QCOMPARE(cappedCellText(emoji, 3), QStringLiteral("ab\u2026"));
    QCOMPARE(cappedCellText(emoji, 4), QStringLiteral("ab\U0001F600\u2026"));
}

// Runs the tests under a QCoreApplication, with no display needed. The colours and brushes used
// here are plain values that work without a GUI application.
QTEST_GUILESS_MAIN(TestRegisterWalk)
#include "tst_registerwalk.moc"
