// The page fillers: register model and balance texts, the other grids, name
// lists, amount conversion, period selectors and the account list.

#include "AccountBuilder.h"
#include "TestSupport.h"

#include "Account.h"
#include "PageFillers.h"
#include "AccountSession.h"
#include "AccountFile.h"

#include <QBrush>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>

namespace {

// Appends one operation and hands back a bare pointer to it. The account takes the unique_ptr, so
// the pointer is only borrowed; the tests use it to set further fields after the append. The value
// date starts equal to the date, and the amounts go in as text, so a test can pass an empty or
// unreadable one. The last argument becomes the mark, empty unless given.
Operation *addOp(Account &data, const QString &date, const QString &debit, const QString &credit, const QString &tiers,
                    const QString &p = QString())
{
    auto op = std::make_unique<Operation>();
    op->Date = date;
    op->DateValue = date;
    op->Debit = debit;
    op->Credit = credit;
    op->Payee = tiers;
    op->Mark = p;
    return data.appendOperation(std::move(op));
}

// Reads the dates through the model's rows and not through the account's list, so a comparison
// checks the order the register really shows.
QStringList datesOf(const RegisterModel &m)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.operationAt(r)->Date.text();
    return out;
}

// Writes an account file whose INFOSDATA holds the group and the balance.
void writeAccount(const QString &path, const QString &group, bool balanceVisible, const QString &credit)
{
    // The empty value date and the Crypt flag are part of the written account. balanceVisible goes
    // into BalanceAllowed, which decides whether the account list may show the balance later on.
    AccountBuilder b;
    b.details().Group = group;
    b.details().BalanceAllowed = balanceVisible;
    b.details().Crypt = true;
    b.operation(QStringLiteral("01/01/2024")).valueDate(QString()).credit(credit).payee(QStringLiteral("Luis"));
    // A failed QVERIFY records the failure and returns from this helper only; the calling test
    // goes on to its next line.
    QVERIFY(b.write(path));
}

} // namespace

// Tests of the functions that fill the grids and balance texts. They reach the outside through
// global hooks: pageHooks(), filterAcceptsOperation and filterIsActive. Each test therefore starts
// from hooks emptied in init, sets the ones it needs, fills an Account and compares what the
// models and the returned panel show. Qt Test pairs a slot with the one of the same name ending in
// _data and runs it once per row, with init and cleanup around each run.
class TestPageFillers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyAccountTexts();
    void filteredBalanceTexts();
    void filterFlagFollowsHook();
    void statementDifference();
    void combinedWalkMatchesSeparateWalks();
    void sortOrders();
    void refillAfterEditKeepsRowsCurrent();
    void registerCellTexts();
    void registerDateFormats_data();
    void registerDateFormats();
    void registerColorsAndAlignment();
    void registerSortMark_data();
    void registerSortMark();
    void counterValueTexts();
    void resetAccountView();
    void otherGrids();
    void nameLists();
    void convertAmounts_data();
    void convertAmounts();
    void convertAmountsScenario();
    void convertSplitLinesKeepTheirTotal();
    void convertRefusesBadRate_data();
    void convertRefusesBadRate();
    void periodSelectors();
    void accountFolderListing();
    void longTextsCutForShowing();

private:
    // The register model works on the operations of this account, so the account has to outlive
    // the model's use of them; cleanup releases the model first.
    std::unique_ptr<Account> m_data;
    std::unique_ptr<RegisterModel> m_register;
    int m_sortOrder = 11;  // the register's order
    QString m_openFile;    // the open account's file
    // Panels received by the showBalances hook, oldest first, so last() is what the main window
    // would be showing now.
    QList<BalancePanel> m_shown;
    int m_recordCounts = 0;
};

void TestPageFillers::init()
{
    // A fixed today makes the date-dependent results repeatable: the balances up to today in
    // statementDifference and the March 2024 selection in periodSelectors both rest on 15/03/2024.
    Dates::setTodayForTesting(QDate(2024, 3, 15));
    Money::setCurrentCurrencySymbol(QStringLiteral("\u20AC"));
    m_data = std::make_unique<Account>();
    m_register = std::make_unique<RegisterModel>();
    // Assigning a fresh structure drops hooks left by an earlier test, which may capture that
    // test's local variables. It has to come before the lines that set Register and the two
    // callbacks, or it would wipe them out again.
    pageHooks() = PageFillerHooks();
    pageHooks().Register = m_register.get();
    m_shown.clear();
    m_recordCounts = 0;
    pageHooks().showBalances = [this](const BalancePanel &p) { m_shown.append(p); };
    pageHooks().showRecordCount = [this] { ++m_recordCounts; };
    // An empty filter test and an empty activity test stand for no filter; the fillers have to
    // cope with both being unset.
    filterAcceptsOperation = nullptr;
    filterIsActive = nullptr;
    m_sortOrder = 11;
    m_openFile.clear();
}

void TestPageFillers::cleanup()
{
    // The hooks go first because Register is a plain pointer to the model freed on the next line,
    // and the two callbacks capture this object. The model then goes before the account whose
    // operations it shows.
    pageHooks() = PageFillerHooks();
    m_register.reset();
    m_data.reset();
    filterAcceptsOperation = nullptr;
    filterIsActive = nullptr;
    m_sortOrder = 11;
    m_openFile.clear();
    Dates::setTodayForTesting(QDate());
}

void TestPageFillers::emptyAccountTexts()
{
    // With no operations the texts still show a formatted zero. This differs from the state after
    // ResetAccountView, where the same labels are empty.
    const BalancePanel p = refreshOperationsGrid(*m_data, m_sortOrder, true);
    QCOMPARE(p.LabelBalance, QStringLiteral("0,00 €"));
    QCOMPARE(p.LabelBalanceMarked, QStringLiteral("0,00 €"));
    QCOMPARE(p.LabelBalanceToday, QStringLiteral("0,00 €"));
    QCOMPARE(p.LabelBalanceValue, QStringLiteral("0,00 €"));
    QCOMPARE(p.InfoFinal, QStringLiteral("Saldo final  0,00 €"));
    QCOMPARE(p.InfoPointe, QStringLiteral("Saldo punteado  0,00 €"));
    QCOMPARE(p.LabelFiltre, QStringLiteral("Filtro desactivado"));
    QCOMPARE(p.LabelFiltreColor, QColor(Qt::black));
    // The difference is shown without a currency symbol, unlike the balances above. No statement
    // hook is set here, so nothing is subtracted from the marked balance of zero.
    QCOMPARE(p.LabelEcart, QStringLiteral("0,00"));
    QVERIFY(!p.ShowContreValeur);
    QVERIFY(p.InfoContreValeur.isEmpty());
    QCOMPARE(p.RecordCount, 0);
    QCOMPARE(m_register->rowCount(), 0);
    // Shown to the main window, with the record count.
    QCOMPARE(m_shown.size(), 1);
    // The same panel has to arrive by three ways: as the return value, through the showBalances
    // hook and from currentBalancePanel(). A caller may use any of them, so they must agree.
    QCOMPARE(m_shown.last().LabelBalance, p.LabelBalance);
    QCOMPARE(m_recordCounts, 1);
    QCOMPARE(currentBalancePanel().InfoFinal, p.InfoFinal);
}

void TestPageFillers::filteredBalanceTexts()
{
    // Two operations, 100,00 in with a mark and 30,00 out without one. All together they give 100
    // - 30 = 70,00 with 100,00 marked; the filter keeps only Ana, which gives -30,00 with nothing
    // marked.
    addOp(*m_data, QStringLiteral("01/03/2024"), QString(), QStringLiteral("100,00"), QStringLiteral("Luis"),
          QStringLiteral("P"));
    addOp(*m_data, QStringLiteral("02/03/2024"), QStringLiteral("30,00"), QString(), QStringLiteral("Ana"));
    filterAcceptsOperation = [](const Operation &op) { return op.Payee.contains(QLatin1String("ana"), Qt::CaseInsensitive); };
    filterIsActive = [] { return true; };
    m_data->User.ContreValeur = true;
    // Operation 1 multiplies by the rate and 0 divides by it. Here the filtered balance is
    // converted, -30,00 x 2 = -60,00; the unfiltered one would have given 140,00.
    m_data->User.ContreOpp = 1;
    m_data->User.ContreTaux = 2.0;
    m_data->User.ContreMoney = QStringLiteral("$");

    const BalancePanel p = refreshOperationsGrid(*m_data, m_sortOrder, true);
    // The labels keep the balances of every operation...
    QCOMPARE(p.LabelBalance, QStringLiteral("70,00 €"));
    QCOMPARE(p.LabelBalanceMarked, QStringLiteral("100,00 €"));
    // With no statement amount the difference is the whole marked balance, 100,00 - 0. It is taken
    // from the unfiltered operations: the filtered marked balance would have made it 0,00.
    QCOMPARE(p.LabelEcart, QStringLiteral("100,00"));
    // ...the panel shows the filtered ones, and the counter-value follows it.
    QCOMPARE(p.InfoFinal, QStringLiteral("Saldo filtrado  -30,00 €"));
    QCOMPARE(p.InfoPointe, QStringLiteral("Saldo punteado del filtro  0,00 €"));
    QVERIFY(p.ShowContreValeur);
    QCOMPARE(p.InfoContreValeur, QStringLiteral("-60,00 $"));
    QCOMPARE(p.LabelFiltre, QStringLiteral("Filtro activado"));
    QCOMPARE(p.LabelFiltreColor, QColor(Qt::blue));
    QCOMPARE(p.Filtered.Final, Money::fromCents(-3000));
    QCOMPARE(p.All.Final, Money::fromCents(7000));
    // One row, whose running balance counts only accepted operations.
    QCOMPARE(m_register->rowCount(), 1);
    QCOMPARE(p.RecordCount, 1);
    QCOMPARE(m_register->operationAt(0)->Payee, QStringLiteral("Ana"));
    // The running balance starts from zero at the first accepted row. Counting Luis's 100,00 as
    // well would show 70,00 here.
    QCOMPARE(m_register->index(0, RegisterModel::ColBalance).data().toString(), QStringLiteral("-30,00 €"));
}

void TestPageFillers::filterFlagFollowsHook()
{
    // The filter window decides whether the filter is active (a box ticked
    // with an empty field counts): the label and panel follow its answer, and
    // the rows are always those the filter test accepts.
    addOp(*m_data, QStringLiteral("01/03/2024"), QString(), QStringLiteral("10,00"), QStringLiteral("Luis"));
    Operation *cat = addOp(*m_data, QStringLiteral("02/03/2024"), QStringLiteral("4,00"), QString(), QStringLiteral("Ana"));
    cat->Category = QStringLiteral("Ocio");
    // This filter accepts only operations without a category, so Ana's, filed under Ocio, drops
    // out and Luis's 10,00 is the one row and the whole filtered balance.
    filterAcceptsOperation = [](const Operation &op) { return op.Category.isEmpty(); };
    filterIsActive = [] { return true; };
    BalancePanel p = refreshOperationsGrid(*m_data, m_sortOrder, false);
    QCOMPARE(p.LabelFiltre, QStringLiteral("Filtro activado"));
    QCOMPARE(m_register->rowCount(), 1);
    QCOMPARE(m_register->operationAt(0)->Payee, QStringLiteral("Luis"));
    // The two blanks before the amount are part of the check: they separate the caption from the
    // number, so a value such as -10,00 or 110,00 would not match.
    QVERIFY(p.InfoFinal.endsWith(QStringLiteral("  10,00 €")));

    // Without a filter test every operation is a row again, and the caption returns to the
    // unfiltered wording with 10,00 - 4,00 = 6,00.
    filterAcceptsOperation = nullptr;
    filterIsActive = [] { return false; };
    p = refreshOperationsGrid(*m_data, m_sortOrder, false);
    QCOMPARE(p.LabelFiltre, QStringLiteral("Filtro desactivado"));
    QCOMPARE(p.InfoFinal, QStringLiteral("Saldo final  6,00 €"));
    QCOMPARE(m_register->rowCount(), 2);
}

// Four balances out of three operations, seen from 15/03. Final: 80 - 5 - 1 = 74. Up to today by
// date: 80 - 1 = 79, as the 5,00 is dated 20/03. Up to today by value date: 80, as the 1,00 only
// counts from 18/03. Marked: 80 - 5 = 75, and 75 less the statement's 50 gives the difference of
// 25.
void TestPageFillers::statementDifference()
{
    // The mark R counts as marked just as P does. A future date does not take an operation out of
    // the marked balance: the 5,00 of 20/03 is in it.
    addOp(*m_data, QStringLiteral("01/03/2024"), QString(), QStringLiteral("80,00"), QStringLiteral("Luis"), QStringLiteral("R"));
    addOp(*m_data, QStringLiteral("20/03/2024"), QStringLiteral("5,00"), QString(), QStringLiteral("Ana"), QStringLiteral("P"));
    Operation *later = addOp(*m_data, QStringLiteral("10/03/2024"), QStringLiteral("1,00"), QString(), QStringLiteral("Eva"));
    // Overrides the value date that addOp copied from the date, so that the two balances up to
    // today come out different.
    later->DateValue = QStringLiteral("18/03/2024");
    pageHooks().statementText = [] { return QStringLiteral("50,00"); };
    const BalancePanel p = refreshOperationsGrid(*m_data, m_sortOrder, true);
    QCOMPARE(p.LabelEcart, QStringLiteral("25,00"));
    QCOMPARE(p.LabelBalance, QStringLiteral("74,00 €"));
    QCOMPARE(p.LabelBalanceToday, QStringLiteral("79,00 €"));   // not the one of 20/03
    QCOMPARE(p.LabelBalanceValue, QStringLiteral("80,00 €")); // nor the value date of 18/03
}

// computeRegisterBalances yields in one call what ComputeBalances and computeFilteredBalances
// yield in two. This test runs both ways over the same random account and requires equal totals
// and equal running balances.
void TestPageFillers::combinedWalkMatchesSeparateWalks()
{
    // The seed is a constant so that a failure can be run again with the same data.
    QRandomGenerator rng(7);
    for (int i = 0; i < 300; ++i) {
        // 300 operations over 120 possible days have to share dates, so the sorts and walks also
        // meet ties. The amounts run from 0,01 to 499,99, the upper bound being excluded.
        const QDate d = QDate(2024, 1, 1).addDays(int(rng.bounded(120)));
        const QString amount = Money::fromCents(rng.bounded(1, 50000)).toFixed();
        const bool debit = rng.bounded(2) == 0;
        Operation *op = addOp(*m_data, Dates::format(d), debit ? amount : QString(), debit ? QString() : amount,
                                 QStringLiteral("T%1").arg(rng.bounded(5)), rng.bounded(3) == 0 ? QStringLiteral("P") : QString());
        // Every seventeenth operation, 18 in all from 0 to 289, gets an unreadable debit. Both
        // ways of computing have to treat such a text alike; a credit on the same operation stays
        // as it was.
        if (i % 17 == 0)
            op->Debit = QStringLiteral("abc");
    }
    filterAcceptsOperation = [](const Operation &op) { return op.Payee != QLatin1String("T2"); };
    // Date ascending, date descending and payee. Descending matters most, since its running
    // balances are walked from the end of the list.
    for (int key : {11, 12, 2}) {
        m_data->sortOperations(key);
        // The order of these two calls matters: the second leaves its running balances in the
        // operations, and those are the ones saved in expected.
        const Balances all = m_data->ComputeBalances(QStringLiteral("10,00"));
        const Balances filtered = m_data->computeFilteredBalances(QStringLiteral("10,00"));
        QList<Money> expected;
        for (const Operation *op : m_data->Operations)
            expected << op->Balance;
        // A wrong value is written over each running balance, so that one left over from the
        // separate walks cannot pass for a result of the combined one.
        for (Operation *op : m_data->Operations)
            op->Balance = Money::fromCents(123456);

        std::vector<Operation *> accepted;
        const auto r = m_data->computeRegisterBalances(QStringLiteral("10,00"), true, &accepted);
        QCOMPARE(r.All.Final, all.Final);
        QCOMPARE(r.All.Pointed, all.Pointed);
        QCOMPARE(r.All.Today, all.Today);
        QCOMPARE(r.All.ValueToday, all.ValueToday);
        QCOMPARE(r.All.Difference, all.Difference);
        QCOMPARE(r.Filtered.Final, filtered.Final);
        QCOMPARE(r.Filtered.Pointed, filtered.Pointed);
        QCOMPARE(r.Filtered.Today, filtered.Today);
        QCOMPARE(r.Filtered.Difference, filtered.Difference);
        // k counts through the whole list and a only through the accepted operations. The running
        // balance is compared for the rejected ones too, not just for those that become rows.
        int k = 0, a = 0;
        for (Operation *op : m_data->Operations) {
            QCOMPARE(op->Balance, expected[k++]);
            if (op->Payee != QLatin1String("T2")) {
                QVERIFY(a < int(accepted.size()));
                QCOMPARE(accepted[size_t(a++)], op); // list order, also for key 12
            }
        }
        // The loop has already shown that no accepted operation is absent; equal counts at the end
        // show that there are none too many.
        QCOMPARE(a, int(accepted.size()));
    }
}

// The amounts 1, 2 and 4 give a different sum for each group of rows, so a running balance tells
// which operations it has counted.
void TestPageFillers::sortOrders()
{
    addOp(*m_data, QStringLiteral("03/03/2024"), QStringLiteral("1,00"), QString(), QStringLiteral("C"));
    addOp(*m_data, QStringLiteral("01/01/2024"), QStringLiteral("2,00"), QString(), QStringLiteral("A"));
    addOp(*m_data, QStringLiteral("02/02/2024"), QStringLiteral("4,00"), QString(), QStringLiteral("B"));

    // Order 10 means no sorting of its own: the rows stay in the order in which they were
    // appended, although the last argument asks for a sort.
    m_sortOrder = 10;
    refreshOperationsGrid(*m_data, m_sortOrder, true);
    QCOMPARE(datesOf(*m_register), QStringList({"03/03/2024", "01/01/2024", "02/02/2024"}));

    m_sortOrder = 12;
    refreshOperationsGrid(*m_data, m_sortOrder, true);
    QCOMPARE(datesOf(*m_register), QStringList({"03/03/2024", "02/02/2024", "01/01/2024"}));
    // Walked from the end: the newest (first) row holds the final balance.
    QCOMPARE(m_register->index(0, RegisterModel::ColBalance).data().toString(), QStringLiteral("-7,00 €"));
    // The last row is the oldest operation, so it holds only its own -2,00. The row above adds
    // 4,00 and the top one 1,00, which makes -7,00.
    QCOMPARE(m_register->index(2, RegisterModel::ColBalance).data().toString(), QStringLiteral("-2,00 €"));

    // Order 10 after 12 keeps the descending list (and its walk).
    m_sortOrder = 10;
    // Order 10 leaves the list as order 12 sorted it, so the balance still has to be walked from
    // the end. Walked from the top, the first row would show -1,00 and not -7,00.
    refreshOperationsGrid(*m_data, m_sortOrder, true);
    QCOMPARE(datesOf(*m_register), QStringList({"03/03/2024", "02/02/2024", "01/01/2024"}));
    QCOMPARE(m_register->index(0, RegisterModel::ColBalance).data().toString(), QStringLiteral("-7,00 €"));

    m_sortOrder = 11;
    // The order alone changes nothing: without the request in the last argument the list keeps its
    // former sequence. The same call with true then sorts it, and the full balance moves to the
    // last row.
    refreshOperationsGrid(*m_data, m_sortOrder, false); // no re-sort asked
    QCOMPARE(datesOf(*m_register), QStringList({"03/03/2024", "02/02/2024", "01/01/2024"}));
    refreshOperationsGrid(*m_data, m_sortOrder, true);
    QCOMPARE(datesOf(*m_register), QStringList({"01/01/2024", "02/02/2024", "03/03/2024"}));
    QCOMPARE(m_register->index(2, RegisterModel::ColBalance).data().toString(), QStringLiteral("-7,00 €"));
}

void TestPageFillers::refillAfterEditKeepsRowsCurrent()
{
    for (int i = 1; i <= 5; ++i)
        addOp(*m_data, QStringLiteral("%1/03/2024").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("1,00"), QString(),
              QStringLiteral("P%1").arg(i));
    refreshOperationsGrid(*m_data, m_sortOrder, true);
    QCOMPARE(m_register->rowCount(), 5);
    // Created after the first fill, so it counts only the resets of the later ones.
    QSignalSpy resets(m_register.get(), &QAbstractItemModel::modelReset);

    // An edit that changes an amount and one that moves a date.
    m_data->Operations.at(2)->Debit = QStringLiteral("10,00");
    refreshOperationsGrid(*m_data, m_sortOrder, true);
    QCOMPARE(resets.count(), 1); // one reset per refill
    // Four debits of 1,00 and the edited one of 10,00 add up to 14,00. The last row showing it
    // proves that the rows after the edited one were computed again too.
    QCOMPARE(m_register->index(4, RegisterModel::ColBalance).data().toString(), QStringLiteral("-14,00 €"));
    // Position 0 is the operation of 01/03, which now has to move behind all the others, including
    // the one added next. After the sort the days are 2, 3, 4, 5, 15 and 31, so the new operation
    // stands in row 4.
    m_data->Operations.at(0)->Date = QStringLiteral("31/03/2024");
    addOp(*m_data, QStringLiteral("15/03/2024"), QString(), QStringLiteral("100,00"), QStringLiteral("Nuevo"));
    const BalancePanel p = refreshOperationsGrid(*m_data, m_sortOrder, true);
    QCOMPARE(m_register->rowCount(), 6);
    QCOMPARE(p.RecordCount, 6);
    QCOMPARE(datesOf(*m_register).last(), QStringLiteral("31/03/2024"));
    // Operations is itself sorted by the refill, so with no filter a position in the list and a
    // row in the register are the same number.
    QCOMPARE(m_register->rowOf(m_data->Operations.at(4)), 4);
    QCOMPARE(m_register->operationAt(4)->Payee, QStringLiteral("Nuevo"));
    QCOMPARE(m_register->rowOf(nullptr), -1);
}

void TestPageFillers::registerCellTexts()
{
    // Three rows cover the cases: row 0 has every text, a mark P and a linked account; row 1 has a
    // link but no subcategory or note, and a mark R; row 2 is split and has neither link nor mark.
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
    refreshOperationsGrid(*m_data, m_sortOrder, true);

    auto cell = [this](int r, int c, int role = Qt::DisplayRole) { return m_register->index(r, c).data(role); };
    QCOMPARE(m_register->columnCount(), 7);
    QCOMPARE(cell(0, 0).toString(), QStringLiteral("05/03/2024"));
    QCOMPARE(cell(0, 1).toString(), QStringLiteral("Tarjeta"));
    QCOMPARE(cell(0, 2).toString(), QStringLiteral("Luz"));
    QCOMPARE(cell(0, 3).toString(), QStringLiteral("45,10"));
    QCOMPARE(cell(0, 4).toString(), QString());
    // The mark is drawn as a picture, so the text shown in its column is empty and the letter is
    // only given to editing.
    QCOMPARE(cell(0, 5).toString(), QString());
    QCOMPARE(cell(0, 5, Qt::EditRole).toString(), QStringLiteral("P"));
    QCOMPARE(cell(0, 6).toString(), QStringLiteral("-45,10 €"));
    // The balance runs on from the row above: -45,10 + 5,00 = -40,10.
    QCOMPARE(cell(1, 6).toString(), QStringLiteral("-40,10 €"));
    // Pictures: attachment over link, split mark, pointed and reconciled.
    QCOMPARE(cell(0, 1, ImageIndexRole).toInt(), 0);
    // The attachment is set on the record without a refill, and the next question to the model
    // already answers with the other picture: the model reads the operation when asked and keeps
    // no copy of this value.
    op->Attachment = QStringLiteral("20240305101010000-factura.pdf");
    QCOMPARE(cell(0, 1, ImageIndexRole).toInt(), 6);
    QVERIFY(!cell(2, 1, ImageIndexRole).isValid());
    QCOMPARE(cell(2, 2, ImageIndexRole).toInt(), 2);
    QVERIFY(!cell(0, 2, ImageIndexRole).isValid());
    QCOMPARE(cell(0, 5, ImageIndexRole).toInt(), 4);
    QCOMPARE(cell(1, 5, ImageIndexRole).toInt(), 5);
    QVERIFY(!cell(2, 5, ImageIndexRole).isValid());
    // RecordRole carries the operation's address as a const void pointer, so the value has to be
    // cast back to the exact type it points to.
    QCOMPARE(static_cast<const Operation *>(cell(0, 0, RecordRole).value<const void *>()), op);

    // Three-line view: heading, text and row height.
    QCOMPARE(m_register->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Tercero"));
    QCOMPARE(m_register->rowHeight(), 18);
    QSignalSpy headers(m_register.get(), &QAbstractItemModel::headerDataChanged);
    // The height is chosen by the caller. The call has to announce a changed header as well,
    // because the payee column's heading names what its three lines hold.
    m_register->setThreeLineView(true, 46);
    QCOMPARE(headers.count(), 1);
    QCOMPARE(m_register->rowHeight(), 46);
    QCOMPARE(m_register->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Tercero/Categoría/Nota"));
    QCOMPARE(cell(0, 2).toString(), QStringLiteral("Luz\nCasa :  Electricidad\nEnero"));
    // Without a subcategory the separator is left out, and without a note the last line stays
    // empty but its line break remains, so the text still has three lines.
    QCOMPARE(cell(1, 2).toString(), QStringLiteral("Gas\nCasa\n"));
    QCOMPARE(m_register->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Fecha"));
    QCOMPARE(m_register->headerData(6, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Saldo"));
}

// The stored text and the shown text are separate: a date that can be read is rewritten in the
// chosen format, with mmm giving the short Spanish month name, and one that cannot is shown as it
// stands. 32/13/2024 has no such day or month, so the format leaves it alone.
void TestPageFillers::registerDateFormats_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");
    QTest::newRow("default") << "5/3/2024" << "dd/mm/yyyy" << "05/03/2024";
    QTest::newRow("short month") << "05/03/2024" << "dd/mmm/yyyy" << "05/mar/2024";
    QTest::newRow("no zeros") << "05/03/2024" << "d-m-yy" << "5-3-24";
    QTest::newRow("blanks") << "09/12/2024" << "d mmm yyyy" << "9 dic 2024";
    QTest::newRow("unreadable kept") << "32/13/2024" << "dd-mmm-yyyy" << "32/13/2024";
    QTest::newRow("empty kept") << "" << "dd/mm/yyyy" << "";
}

void TestPageFillers::registerDateFormats()
{
    QFETCH(QString, stored);
    QFETCH(QString, format);
    QFETCH(QString, shown);
    addOp(*m_data, stored, QStringLiteral("1,00"), QString(), QStringLiteral("X"));
    m_register->setShortDateFormat(format);
    refreshOperationsGrid(*m_data, m_sortOrder, true);
    QCOMPARE(m_register->index(0, 0).data().toString(), shown);
    // Editing gets the stored text, not the formatted one, so 5/3/2024 does not turn into
    // 05/03/2024 just by being opened.
    QCOMPARE(m_register->index(0, 0).data(Qt::EditRole).toString(), stored);
}

// The running balances are 10,00, then -15,00, then 5,00: the sign changes twice, so the red has
// to come and go with the row's own balance.
void TestPageFillers::registerColorsAndAlignment()
{
    addOp(*m_data, QStringLiteral("01/03/2024"), QString(), QStringLiteral("10,00"), QStringLiteral("A"));
    addOp(*m_data, QStringLiteral("02/03/2024"), QStringLiteral("25,00"), QString(), QStringLiteral("B"));
    addOp(*m_data, QStringLiteral("03/03/2024"), QString(), QStringLiteral("20,00"), QStringLiteral("C"));
    RegisterColors colors;
    colors.Imp = QColor(1, 2, 3);
    colors.Pair = QColor(4, 5, 6);
    m_register->setColors(colors);
    refreshOperationsGrid(*m_data, m_sortOrder, true);

    auto brush = [this](int r, int c, int role) { return m_register->index(r, c).data(role).value<QBrush>().color(); };
    // The first data row is an odd row of the grid.
    QCOMPARE(brush(0, 0, Qt::BackgroundRole), QColor(1, 2, 3));
    // The colours alternate by row and not by column: rows 0 and 2 take Imp, row 1 takes Pair.
    QCOMPARE(brush(1, 3, Qt::BackgroundRole), QColor(4, 5, 6));
    QCOMPARE(brush(2, 6, Qt::BackgroundRole), QColor(1, 2, 3));
    // A negative running balance is red; other cells in the text colour.
    QCOMPARE(brush(0, 6, Qt::ForegroundRole), colors.Text);
    QCOMPARE(brush(1, 6, Qt::ForegroundRole), QColor(Qt::red));
    QCOMPARE(brush(1, 3, Qt::ForegroundRole), colors.Text);
    QCOMPARE(brush(2, 6, Qt::ForegroundRole), colors.Text);

    // The role holds a set of flags that may include a vertical part, so the tests look for one
    // flag with & and do not compare the whole value.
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

// Picture 1 marks a sort and 3 the descending date order. Categories and notes have no column of
// their own in the register; they are lines of the payee column, so orders 3 and 5 mark column 2
// as order 2 does.
void TestPageFillers::registerSortMark_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("image");
    QTest::newRow("date up") << 11 << 0 << 1;
    QTest::newRow("date down") << 12 << 0 << 3;
    QTest::newRow("type") << 1 << 1 << 1;
    QTest::newRow("payee") << 2 << 2 << 1;
    QTest::newRow("category") << 3 << 2 << 1;
    QTest::newRow("note") << 5 << 2 << 1;
    // No column has index -1, so in this row the test requires that no heading carries a picture.
    QTest::newRow("none") << 10 << -1 << -1;
}

void TestPageFillers::registerSortMark()
{
    QFETCH(int, order);
    QFETCH(int, column);
    QFETCH(int, image);
    m_sortOrder = order;
    // The account is empty here: the mark depends on the order passed in and not on there being
    // rows.
    refreshOperationsGrid(*m_data, m_sortOrder, false);
    for (int c = 0; c < RegisterModel::ColumnCount; ++c) {
        const QVariant v = m_register->headerData(c, Qt::Horizontal, ImageIndexRole);
        if (c == column)
            QCOMPARE(v.toInt(), image);
        else
            QVERIFY(!v.isValid());
    }
}

void TestPageFillers::counterValueTexts()
{
    AccountDetails &u = m_data->User;
    Operation *op = addOp(*m_data, QStringLiteral("01/02/2024"), QStringLiteral("1000,00"), QString(), QStringLiteral("A"));
    Operation *empty = addOp(*m_data, QStringLiteral("02/02/2024"), QString(), QString(), QStringLiteral("B"));
    Operation *bad = addOp(*m_data, QStringLiteral("03/02/2024"), QStringLiteral("x"), QString(), QStringLiteral("C"));

    // The rate is still unset as well, but the switch being off is enough for an empty text.
    QVERIFY(rowCounterValueText(*op, u).isEmpty()); // counter-value off
    u.ContreValeur = true;
    u.ContreOpp = 0;
    u.ContreTaux = 166.386;
    u.ContreMoney = QStringLiteral("\u20AC");
    // Dividing, 1000 / 166.386 = 6.0101, shown as 6,01. The row's text gives the amount without a
    // sign, although it is a debit.
    QCOMPARE(rowCounterValueText(*op, u), QStringLiteral("Fecha 01/02/2024 : contra valor 6,01 €"));
    // An operation with no amount at all gets a bare 0,00, while an unreadable amount gets a zero
    // with the currency.
    QCOMPARE(rowCounterValueText(*empty, u), QStringLiteral("Fecha 02/02/2024 : contra valor 0,00"));
    QCOMPARE(rowCounterValueText(*bad, u), QStringLiteral("Fecha 03/02/2024 : contra valor 0,00 €"));
    u.ContreOpp = 1;
    u.ContreMoney = QStringLiteral("Pta");
    QCOMPARE(rowCounterValueText(*op, u), QStringLiteral("Fecha 01/02/2024 : contra valor 166.386,00 Pta"));

    // The panel: counter-value of the final balance, thousands separated.
    BalancePanel p = refreshOperationsGrid(*m_data, m_sortOrder, true);
    QVERIFY(p.ShowContreValeur);
    // The panel converts the final balance and keeps its sign. The empty and the unreadable
    // operation add nothing, so it is -1000 x 166.386.
    QCOMPARE(p.InfoContreValeur, QStringLiteral("-166.386,00 Pta"));
    // A rate of 0 (possible in a file) shows nothing instead of dividing by it.
    u.ContreOpp = 0;
    u.ContreTaux = 0.0;
    QVERIFY(rowCounterValueText(*op, u).isEmpty());
    p = refreshOperationsGrid(*m_data, m_sortOrder, true);
    QVERIFY(p.InfoContreValeur.isEmpty());
    // NaN is unequal to everything, itself included, so a check for a rate of 0 does not catch it
    // and it needs this case of its own.
    u.ContreTaux = std::numeric_limits<double>::quiet_NaN();
    QVERIFY(rowCounterValueText(*op, u).isEmpty());

    QCOMPARE(recordCountText(3, true), QStringLiteral("Reg : 3"));
    QCOMPARE(recordCountText(0, true), QStringLiteral("Reg : 0"));
    QVERIFY(recordCountText(3, false).isEmpty());
}

// Checks that a reset empties both sides, the grids and the account's records, and then that the
// session's signals reach the same fillers.
void TestPageFillers::resetAccountView()
{
    ScheduleModel schedules;
    // The constructor's argument says which half of the budget a model shows: true for income,
    // false for expenses. A budget line with its default type falls into the expenses, so only
    // that grid has a row below.
    BudgetLinesModel income(true), expense(false);
    pageHooks().Schedules = &schedules;
    pageHooks().BudgetRevenus = &income;
    pageHooks().BudgetDepenses = &expense;
    QStringList calls;
    // The three hooks write into one list, so the comparison after the reset checks their order as
    // well as their number.
    pageHooks().resetAccountPage = [&] { calls << "page"; };
    pageHooks().clearReport = [&] { calls << "report"; };
    pageHooks().initBudgetGrid = [&] { calls << "budget"; };

    addOp(*m_data, QStringLiteral("01/03/2024"), QString(), QStringLiteral("10,00"), QStringLiteral("A"));
    m_data->Schedules.append(new Schedule);
    m_data->Budgets.append(new BudgetLine);
    m_data->User.Name = QStringLiteral("García");
    m_data->User.ContreValeur = true;
    refreshOperationsGrid(*m_data, m_sortOrder, true);
    refreshScheduleGrid(*m_data);
    refreshBudgetGrids(*m_data);
    QCOMPARE(m_register->rowCount(), 1);
    QCOMPARE(schedules.rowCount(), 1);
    QCOMPARE(expense.rowCount(), 1);

    ResetAccountView(*m_data);
    QCOMPARE(m_register->rowCount(), 0);
    QCOMPARE(schedules.rowCount(), 0);
    QCOMPARE(expense.rowCount(), 0);
    QVERIFY(m_data->Operations.isEmpty());
    QVERIFY(m_data->Schedules.isEmpty());
    QVERIFY(m_data->Budgets.isEmpty());
    QVERIFY(m_data->User.Name.isEmpty());
    QVERIFY(!m_data->User.ContreValeur);
    QCOMPARE(calls, QStringList({"page", "report", "budget"}));
    // The labels become empty and not 0,00: with no account open there is no balance to show.
    QVERIFY(m_shown.last().LabelBalance.isEmpty());
    QVERIFY(m_shown.last().InfoFinal.isEmpty());
    QVERIFY(m_shown.last().LabelEcart.isEmpty());
    QVERIFY(currentBalancePanel().LabelBalanceToday.isEmpty());

    // The session's open/close path reaches the fillers through its signals.
    AccountSession session;
    // From here on the fillers work on the account that belongs to the session. The operation is
    // added there and not to m_data, so a row in the register can only come from the session's
    // account.
    connectPageFillers(session);
    addOp(session.account(), QStringLiteral("01/03/2024"), QString(), QStringLiteral("10,00"), QStringLiteral("A"));
    // Emitted by hand, so that the connection is tested without any file being opened.
    emit session.loaded();
    QCOMPARE(m_register->rowCount(), 1);
    emit session.cleared();
    QCOMPARE(m_register->rowCount(), 0);
}

void TestPageFillers::otherGrids()
{
    ScheduleModel schedules;
    BudgetLinesModel income(true), expense(false);
    PayeesModel tiers;
    PaymentTypesModel types;
    NotesModel notes;
    // A reference, so the assignments below change the global hooks themselves.
    auto &h = pageHooks();
    h.Schedules = &schedules;
    h.BudgetRevenus = &income;
    h.BudgetDepenses = &expense;
    h.Payee = &tiers;
    h.Types = &types;
    h.Notes = &notes;
    int editorCleared = 0;
    h.clearNoteEditor = [&] { ++editorCleared; };

    QCOMPARE(schedules.headings(), QStringList({"Fecha inicio", "Fecha fin", "Tipo", "Tercero", "Importe"}));
    QCOMPARE(income.headings(), QStringList({"Periodicidad", "Fecha inicio", "Fecha fin", "Categoría", "Subcategoría", "Importe"}));
    QCOMPARE(tiers.headings(), QStringList({"Nombre", "Teléfono", "Comentario", "Banco"}));
    QCOMPARE(types.headings(), QStringList({"Nombre", "Descripción", "Tipo de operación"}));
    QCOMPARE(notes.headings(), QStringList({"Notas", "Recordatorio"}));

    auto *e1 = m_data->Schedules.append(new Schedule);
    e1->StartDate = QStringLiteral("10/01/2024");
    e1->AmountSched = QStringLiteral("20,00");
    auto *e2 = m_data->Schedules.append(new Schedule);
    e2->StartDate = QStringLiteral("05/01/2024");
    e2->OperationSched = 1;
    e2->PayeeSched = QStringLiteral("Empresa");
    refreshScheduleGrid(*m_data);
    QCOMPARE(schedules.rowCount(), 2);
    // The second schedule is an income, OperationSched 1, and comes before the expense that was
    // appended ahead of it. The pictures tell the two kinds apart: 2 for income, 0 for expense.
    QCOMPARE(schedules.index(0, 3).data().toString(), QStringLiteral("Empresa")); // income first
    QCOMPARE(schedules.index(0, 0).data(ImageIndexRole).toInt(), 2);
    QCOMPARE(schedules.index(1, 0).data(ImageIndexRole).toInt(), 0);
    QCOMPARE(schedules.index(1, 4).data().toString(), QStringLiteral("20,00"));
    QVERIFY(Qt::Alignment(schedules.index(1, 4).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight);

    // The categories are made in falling order, Cat2, Cat1, Cat0, and only the middle one is
    // income. The expense grid gets Cat2 and Cat0 and has to show Cat0 first, which proves that it
    // sorts.
    for (int i = 0; i < 3; ++i) {
        auto *b = m_data->Budgets.append(new BudgetLine);
        b->TypeOp = i == 1 ? 1 : 0;
        b->CategoryBud = QStringLiteral("Cat%1").arg(2 - i);
        b->AmountBud = QStringLiteral("%1,00").arg(i);
    }
    refreshBudgetGrids(*m_data);
    QCOMPARE(income.rowCount(), 1);
    QCOMPARE(expense.rowCount(), 2);
    QCOMPARE(income.index(0, 3).data().toString(), QStringLiteral("Cat1"));
    QCOMPARE(expense.index(0, 3).data().toString(), QStringLiteral("Cat0"));
    QCOMPARE(income.index(0, 0).data(ImageIndexRole).toInt(), 2);
    QCOMPARE(expense.index(0, 0).data(ImageIndexRole).toInt(), 0);

    // The sort ignores case: ana, Bar, Zapatería. By character codes the capitals would come first
    // and ana would end up last.
    for (const char *name : {"Zapatería", "ana", "Bar"}) {
        auto *t = m_data->Payees.append(new Payee);
        t->Name = QString::fromUtf8(name);
        t->Banco = QStringLiteral("Banco %1").arg(QString::fromUtf8(name));
    }
    refreshPayeesGrid(*m_data);
    QCOMPARE(tiers.index(0, 0).data().toString(), QStringLiteral("ana"));
    QCOMPARE(tiers.index(2, 3).data().toString(), QStringLiteral("Banco Zapatería"));

    auto *debitType = m_data->Types.append(new PaymentType);
    debitType->Name = QStringLiteral("Tarjeta");
    auto *creditType = m_data->Types.append(new PaymentType);
    creditType->Name = QStringLiteral("Transferencia");
    creditType->OperationType = 1;
    refreshTypesGrid(*m_data);
    // By name alone Tarjeta would stand before Transferencia, so this order can only come from the
    // kind of operation.
    QCOMPARE(types.index(0, 0).data().toString(), QStringLiteral("Transferencia")); // credit types first
    QCOMPARE(types.index(0, 2).data().toString(), QStringLiteral("Ingreso"));
    QCOMPARE(types.index(1, 2).data().toString(), QStringLiteral("Gasto"));
    QCOMPARE(types.index(0, 0).data(ImageIndexRole).toInt(), 2);

    auto *n = m_data->Notes.append(new Note);
    n->Name = QStringLiteral("Seguro");
    n->Date = QStringLiteral("01/04/2024");
    refreshNotesGrid(*m_data);
    QCOMPARE(notes.index(0, 1).data().toString(), QStringLiteral("01/04/2024"));
    QCOMPARE(notes.index(0, 0).data(ImageIndexRole).toInt(), 5);
    // Refilling the notes also clears the note editor, once per refill, so that it does not go on
    // showing a note from the previous fill.
    QCOMPARE(editorCleared, 1);

    // The shared lists: the grids let go first, then the records are freed.
    ClearSharedLists(*m_data);
    QCOMPARE(tiers.rowCount(), 0);
    QCOMPARE(types.rowCount(), 0);
    QCOMPARE(notes.rowCount(), 0);
    QVERIFY(m_data->Payees.isEmpty() && m_data->Types.isEmpty() && m_data->Notes.isEmpty());

    // The spy watches only the payees grid, which has to announce its new headings in a single
    // signal.
    QSignalSpy headings(&tiers, &QAbstractItemModel::headerDataChanged);
    setSharedGridHeaders();
    QCOMPARE(headings.count(), 1);
}

void TestPageFillers::nameLists()
{
    for (const char *name : {"Luis", "Ana"}) {
        auto *t = m_data->Payees.append(new Payee);
        t->Name = QString::fromUtf8(name);
    }
    QCOMPARE(fillPayeeNames(*m_data), QStringList({"Luis", "Ana"})); // list order, no sort
    // Kind 0 is an expense and 1 an income. Passing -1 to fillTypeNames gives both kinds; in each
    // case the names keep the order of the account's list.
    const struct { const char *name; quint8 kind; } types[] = {{"Gasto", 0}, {"Ingreso", 1}, {"Cheque", 0}, {"Nómina", 1}};
    for (const auto &t : types) {
        auto *rec = m_data->Types.append(new PaymentType);
        rec->Name = QString::fromUtf8(t.name);
        rec->OperationType = t.kind;
    }
    QCOMPARE(fillTypeNames(*m_data, -1), QStringList({"Gasto", "Ingreso", "Cheque", "Nómina"}));
    QCOMPARE(fillTypeNames(*m_data, 1), QStringList({"Ingreso", "Nómina"}));
    QCOMPARE(fillTypeNames(*m_data, 0), QStringList({"Gasto", "Cheque"}));

    QVERIFY(fillCategoryNames().isEmpty()); // no category tree yet
    QStringList tree{"Casa", "Ocio"};
    // The hook captures the list by reference, so removing a name from it below changes what the
    // next refill reads.
    pageHooks().categoryNames = [&] { return tree; };
    QCOMPARE(fillCategoryNames(), tree);
    QStringList items{"old"};
    // The refill replaces the old entries and returns the new position of the name that was
    // selected, or -1 if the category is gone.
    QCOMPARE(refillCategoryListBox(items, QStringLiteral("Ocio")), 1);
    QCOMPARE(items, tree);
    tree.removeLast();
    QCOMPARE(refillCategoryListBox(items, QStringLiteral("Ocio")), -1);
    QCOMPARE(items, QStringList({"Casa"}));
}

// True multiplies by the rate and false divides. Results are rounded to the cent: 0,01 / 2 is half
// a cent and goes up to 0,01, and 12,34 x 6.55957 = 80.9451 becomes 80,95. A text that is no
// amount, or is empty, stays as it was.
void TestPageFillers::convertAmounts_data()
{
    QTest::addColumn<bool>("multiply");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("converted");
    QTest::newRow("halve") << false << 2.0 << "100,00" << "50,00";
    QTest::newRow("half cent rounds up") << false << 2.0 << "0,01" << "0,01";
    QTest::newRow("to pesetas") << true << 166.386 << "1,00" << "166,39";
    QTest::newRow("from pesetas") << false << 166.386 << "1000,00" << "6,01";
    QTest::newRow("euro to franc") << true << 6.55957 << "12,34" << "80,95";
    QTest::newRow("negative") << true << 2.0 << "-5,50" << "-11,00";
    QTest::newRow("no decimals in text") << true << 1.5 << "3" << "4,50";
    QTest::newRow("unreadable kept") << false << 2.0 << "abc" << "abc";
    QTest::newRow("empty kept") << false << 2.0 << "" << "";
}

void TestPageFillers::convertAmounts()
{
    QFETCH(bool, multiply);
    QFETCH(double, rate);
    QFETCH(QString, amount);
    QFETCH(QString, converted);
    // The same amount goes into the debit and the credit, so each row checks both fields.
    Operation *op = addOp(*m_data, QStringLiteral("01/01/2024"), amount, amount, QStringLiteral("A"));
    QVERIFY(ConvertAmounts(*m_data, multiply, rate));
    QCOMPARE(op->Debit.text(), converted);
    QCOMPARE(op->Credit.text(), converted);
}

// One conversion over the three kinds of record, which treat a bad amount differently. An
// operation keeps its unreadable text, while a schedule or a budget line gets 0. An empty amount
// becomes 0 in a schedule but stays empty in a budget line.
void TestPageFillers::convertAmountsScenario()
{
    ScriptedUi ui;
    Operation *a = addOp(*m_data, QStringLiteral("01/01/2024"), QStringLiteral("100,00"), QString(), QStringLiteral("A"));
    Operation *b = addOp(*m_data, QStringLiteral("02/01/2024"), QStringLiteral("abc"), QStringLiteral("7,00"), QStringLiteral("B"));
    auto *e1 = m_data->Schedules.append(new Schedule);
    e1->AmountSched = QStringLiteral("abc");
    auto *e2 = m_data->Schedules.append(new Schedule);
    e2->AmountSched = QStringLiteral("40,00");
    auto *e3 = m_data->Schedules.append(new Schedule);
    auto *b1 = m_data->Budgets.append(new BudgetLine);
    auto *b2 = m_data->Budgets.append(new BudgetLine);
    b2->AmountBud = QStringLiteral("10,00");
    auto *b3 = m_data->Budgets.append(new BudgetLine);
    b3->AmountBud = QStringLiteral("diez");

    QVERIFY(ConvertAmounts(*m_data, false, 2.0));
    QCOMPARE(a->Debit.text(), QStringLiteral("50,00"));
    QCOMPARE(a->Credit.text(), QString());
    // The operation's amount field holds both a text and its parsed value; the conversion has to
    // change them together, or the balances would go on using the old one.
    QCOMPARE(a->Debit.value(), Money::fromCents(5000)); // the parsed value follows the text
    QCOMPARE(b->Debit.text(), QStringLiteral("abc"));
    QCOMPARE(b->Credit.text(), QStringLiteral("3,50"));
    QCOMPARE(e1->AmountSched, QStringLiteral("0"));
    QCOMPARE(e2->AmountSched, QStringLiteral("20,00"));
    QCOMPARE(e3->AmountSched, QStringLiteral("0"));
    QCOMPARE(b1->AmountBud, QString());
    QCOMPARE(b2->AmountBud, QStringLiteral("5,00"));
    QCOMPARE(b3->AmountBud, QStringLiteral("0"));
    // The unreadable amounts are dealt with silently, without a message box.
    QVERIFY(ui.boxes.isEmpty());
}

void TestPageFillers::convertSplitLinesKeepTheirTotal()
{
    Operation *op = addOp(*m_data, QStringLiteral("01/01/2024"), QStringLiteral("100,00"), QString(), QStringLiteral("A"));
    op->Category = kSplitCategory;
    // These lines add up to the operation's 100,00, and that has to hold after the conversion.
    // Converted alone, 33,34 x 1.5 is 50,01 and the three would make 150,01; given the remainder,
    // 150,00 - 50,00 - 50,00, the last line is 50,00.
    for (const char *amount : {"33,33", "33,33", "33,34"}) {
        SplitLine l;
        l.Category = QStringLiteral("Casa");
        l.Amount = QString::fromLatin1(amount);
        op->Splits.append(l);
    }
    // Lines that did not add up are converted one by one.
    Operation *loose = addOp(*m_data, QStringLiteral("02/01/2024"), QString(), QStringLiteral("10,00"), QStringLiteral("B"));
    // 3,33 and an unreadable line do not make 10,00, so there is no total to keep: 4,995 rounds to
    // 5,00 on its own and the x stays.
    for (const char *amount : {"3,33", "x"}) {
        SplitLine l;
        l.Amount = QString::fromLatin1(amount);
        loose->Splits.append(l);
    }

    QVERIFY(ConvertAmounts(*m_data, true, 1.5));
    QCOMPARE(op->Debit.text(), QStringLiteral("150,00"));
    // 49,995 rounds to 50,00 twice; the last line takes what is left.
    QCOMPARE(op->Splits[0].Amount.text(), QStringLiteral("50,00"));
    QCOMPARE(op->Splits[1].Amount.text(), QStringLiteral("50,00"));
    QCOMPARE(op->Splits[2].Amount.text(), QStringLiteral("50,00"));
    QCOMPARE(loose->Credit.text(), QStringLiteral("15,00"));
    QCOMPARE(loose->Splits[0].Amount.text(), QStringLiteral("5,00"));
    QCOMPARE(loose->Splits[1].Amount.text(), QStringLiteral("x"));
}

// Rates that have to be refused: zero in both directions, values that are no finite number, and
// rates that would carry the 100,00 of the test past the largest amount. Dividing by 1e-11 has the
// same effect as multiplying by 1e11.
void TestPageFillers::convertRefusesBadRate_data()
{
    QTest::addColumn<bool>("multiply");
    QTest::addColumn<double>("rate");
    QTest::newRow("divide by 0") << false << 0.0;
    QTest::newRow("times 0") << true << 0.0;
    QTest::newRow("nan") << false << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinity") << true << std::numeric_limits<double>::infinity();
    QTest::newRow("beyond the largest amount") << true << 1e11;     // 100,00 would become 10.000.000.000.000,00
    QTest::newRow("beyond by dividing") << false << 1e-11;
    QTest::newRow("far beyond") << true << 1e300;
}

void TestPageFillers::convertRefusesBadRate()
{
    QFETCH(bool, multiply);
    QFETCH(double, rate);
    Operation *op = addOp(*m_data, QStringLiteral("01/01/2024"), QStringLiteral("100,00"), QString(), QStringLiteral("A"));
    auto *e = m_data->Schedules.append(new Schedule);
    e->AmountSched = QStringLiteral("abc");
    QVERIFY(!ConvertAmounts(*m_data, multiply, rate));
    QCOMPARE(op->Debit.text(), QStringLiteral("100,00"));
    // A refusal leaves everything as it was. An accepted conversion would have turned this abc
    // into 0, so the text still being there shows that the schedules were not touched either.
    QCOMPARE(e->AmountSched, QStringLiteral("abc"));
}

void TestPageFillers::periodSelectors()
{
    const QStringList months = periodMonthNames();
    // One entry for all, twelve months, four quarters and two half-years make 19. With the entry
    // for all at index 0, a month's index equals its number.
    QCOMPARE(months.size(), 19);
    QCOMPARE(months.first(), QStringLiteral("-Todos-"));
    QCOMPARE(months.at(3), QStringLiteral("Marzo"));
    QCOMPARE(months.at(13), QStringLiteral("1er Trimestre"));
    QCOMPARE(months.at(14), QStringLiteral("2º Trimestre"));
    QCOMPARE(months.last(), QStringLiteral("2º Semestre"));
    const QStringList years = periodYearNames();
    // Both ends are included: 2050 - 1990 + 1 = 61.
    QCOMPARE(years.size(), 61);
    QCOMPARE(years.first(), QStringLiteral("1990"));
    QCOMPARE(years.last(), QStringLiteral("2050"));

    PeriodSelection applied;
    int calls = 0;
    pageHooks().applyPeriodSelection = [&](const PeriodSelection &s) { applied = s; ++calls; };
    resetPeriodSelectors();
    QCOMPARE(calls, 1);
    // The selection follows the fixed today of 15/03/2024, so the month index is 3 and the year
    // index points to 2024.
    QCOMPARE(applied.MonthIndex, 3);
    QCOMPARE(years.at(applied.YearIndex), QStringLiteral("2024"));
    QVERIFY(!applied.OtherPeriod);
    QCOMPARE(applied.ListIndex, 0);
    QCOMPARE(applied.AnalyseIndex, 0);

    // 2051 lies beyond the last year offered, so the year index is -1 while the month is still
    // found. Whoever applies the selection has to expect that -1.
    Dates::setTodayForTesting(QDate(2051, 12, 1));
    QCOMPARE(currentPeriodSelection().MonthIndex, 12);
    QCOMPARE(currentPeriodSelection().YearIndex, -1);
}

// The folder holds accounts, broken files and things that are no account. The .txt file and the
// directory named like an account are left out; files ending in .qzf in either case are listed
// even if they cannot be read, with an empty group and balance. They are created out of order so
// that the sorting shows.
void TestPageFillers::accountFolderListing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeAccount(dir.filePath(QStringLiteral("b.qzf")), QStringLiteral("Casa"), true, QStringLiteral("12,50"));
    writeAccount(dir.filePath(QStringLiteral("A.QZF")), QStringLiteral("Banco"), true, QStringLiteral("1234,00"));
    writeAll(dir.filePath(QStringLiteral("c.txt")), "no soy una cuenta");
    writeAll(dir.filePath(QStringLiteral("d.qzf")), "esto no es XML <<<");
    writeAccount(dir.filePath(QStringLiteral("e.qzf")), QStringLiteral("Trabajo"), false, QStringLiteral("5,00"));
    writeAll(dir.filePath(QStringLiteral("f.qzf")), QByteArray());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("g.qzf")));
    writeAccount(dir.filePath(QStringLiteral("Cuenta con nombre muy largo que pasa de los sesenta caracteres permitidos.qzf")),
                 QString(), true, QStringLiteral("1,00"));

    AccountListModel combo;
    pageHooks().Accounts = &combo;
    m_openFile = dir.filePath(QStringLiteral("e.qzf"));
    // Starts as neither a valid index nor the -1 for not found, so the later check can only pass
    // if the function has written to it.
    int openIndex = -2;
    const QList<AccountRecord> list = fillAccountCombo(true, dir.path(), true, m_openFile, &openIndex);
    QStringList names, paths;
    for (const AccountRecord &r : list) {
        names << r.Name.text();
        paths << r.Path;
    }
    const QString longName = QStringLiteral("Cuenta con nombre muy largo que pasa de los sesenta caracteres permitidos");
    QCOMPARE(paths, QStringList({"A.QZF", "b.qzf", longName + ".qzf", "d.qzf", "e.qzf", "f.qzf"}));
    // The name is cut to 60 characters for showing, but the path keeps the full file name, without
    // which the account could not be opened.
    QCOMPARE(names, QStringList({"A", "b", longName.left(60), "d", "e", "f"}));
    QCOMPARE(list[0].Group.text(), QStringLiteral("Banco"));
    QCOMPARE(list[0].Balance.text(), QStringLiteral("1.234,00 €"));
    QCOMPARE(list[1].Group.text(), QStringLiteral("Casa"));
    QCOMPARE(list[1].Balance.text(), QStringLiteral("12,50 €"));
    QVERIFY(list[3].Group.isEmpty() && list[3].Balance.isEmpty());   // not XML
    // An account that does not allow its balance to be shown still gives its group.
    QCOMPARE(list[4].Group.text(), QStringLiteral("Trabajo"));       // OKSOLDE False
    QVERIFY(list[4].Balance.isEmpty());
    QVERIFY(list[5].Group.isEmpty() && list[5].Balance.isEmpty());   // empty file
    // The index counts the sorted list, unreadable files included: A, b, the long name and d come
    // before e.
    QCOMPARE(openIndex, 4);
    QCOMPARE(combo.rowCount(), 6);
    QCOMPARE(combo.names(), names);
    QCOMPARE(combo.index(1).data(AccountListModel::GroupRole).toString(), QStringLiteral("Casa"));
    QCOMPARE(combo.indexOfName(QStringLiteral("e")), 4);

    // With balances hidden by the option, none is shown; the combo is left alone.
    const QList<AccountRecord> hidden = fillAccountCombo(false, dir.path(), false, m_openFile, &openIndex);
    for (const AccountRecord &r : hidden)
        QVERIFY(r.Balance.isEmpty());
    QCOMPARE(hidden[1].Group.text(), QStringLiteral("Casa"));

    m_openFile.clear();
    fillAccountCombo(true, dir.path(), true, m_openFile, &openIndex);
    QCOMPARE(openIndex, -1);
    // An open account outside the listed folder is not an error; it just has no position in the
    // list.
    m_openFile = QStringLiteral("/elsewhere/zz.qzf");
    QCOMPARE(indexOfOpenAccount(list, m_openFile), -1);
    // A folder that does not exist and an empty path both give an empty list.
    QVERIFY(buildAccountList(dir.filePath(QStringLiteral("missing")), true).isEmpty());
    QVERIFY(buildAccountList(QString(), true).isEmpty());
}

void TestPageFillers::longTextsCutForShowing()
{
    // A payee of 50 MB and a date that is 1 MB of text: the register shows
    // the beginning of each (laying out megabytes at every paint froze the
    // window); editing still gets the whole text.
    const QString huge(50 * 1024 * 1024, QLatin1Char('x'));
    Operation *op = addOp(*m_data, QStringLiteral("01/03/2024"), QStringLiteral("1,00"), QString(), huge);
    Operation *badDate = addOp(*m_data, QString(1024 * 1024, QLatin1Char('9')), QStringLiteral("2,00"), QString(),
                               QStringLiteral("Ana"));
    refreshOperationsGrid(*m_data, m_sortOrder, true);
    // The rows are looked up by record, because where an unreadable date lands in the sort is not
    // what this test is about.
    const int payeeRow = m_register->rowOf(op);
    const int dateRow = m_register->rowOf(badDate);
    QVERIFY(payeeRow >= 0 && dateRow >= 0);
    const QString shown = m_register->index(payeeRow, RegisterModel::ColPayee).data(Qt::DisplayRole).toString();
    // The one extra character is the ellipsis that stands for the part cut off.
    QCOMPARE(shown.size(), kMaxCellTextLength + 1);
    QVERIFY(shown.startsWith(QStringLiteral("xxx")));
    QCOMPARE(shown.back(), QChar(0x2026));
    QCOMPARE(m_register->index(payeeRow, RegisterModel::ColPayee).data(Qt::EditRole).toString().size(), huge.size());
    QCOMPARE(m_register->index(dateRow, RegisterModel::ColDate).data(Qt::DisplayRole).toString().size(),
             kMaxCellTextLength + 1);
    // Short texts are shown whole; a cut never splits a character in two.
    QCOMPARE(cappedCellText(QStringLiteral("Ana")), QStringLiteral("Ana"));
    // A text of exactly the greatest length is still whole, so it gets no ellipsis.
    QCOMPARE(cappedCellText(QString(kMaxCellTextLength, QLatin1Char('a'))), QString(kMaxCellTextLength, QLatin1Char('a')));
    // The emoji takes two of QString's 16-bit units, so the text has six: a, b, two for the emoji,
    // c and d. A limit of 3 falls in the middle of the emoji and drops it whole; a limit of 4
    // falls just behind it and keeps it.
    const QString emoji = QStringLiteral("ab\U0001F600cd");
    QCOMPARE(cappedCellText(emoji, 3), QStringLiteral("ab\u2026"));
    QCOMPARE(cappedCellText(emoji, 4), QStringLiteral("ab\U0001F600\u2026"));
}

// The models can be asked for their data without a window, so the test runs on a core application
// and needs no display.
QTEST_GUILESS_MAIN(TestPageFillers)
#include "tst_pagefillers.moc"
