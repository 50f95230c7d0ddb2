// Converting an account into another currency (every amount, the splits, the
// schedules and budget lines, the rounding operation that keeps the balance
// exact, refusals that change nothing) and the cheque-number conversion.

#include "RecordingEditOwner.h"
#include "model/Account.h"
#include "AccountBuilder.h"
#include "accounts/CurrencyConversion.h"
#include "model/UserPrompts.h"

#include <cmath>
#include <QtTest>

namespace {

// A card payment at a shop on 01/03/2024, the operation every test here starts from.
TestOperation shopPayment(Account &a)
{
    // The operation is already in the account when the builder comes back. Callers chain the debit
    // or credit, may call type again to replace "Tarjeta", and use record() when they need the
    // Operation itself.
    return appendOperation(a, QStringLiteral("01/03/2024")).type(QStringLiteral("Tarjeta")).payee(QStringLiteral("Tienda"));
}

// Added up from the operations at each call, so it can be held against the balances that
// ConversionResult reports.
Money finalBalance(Account &a) { return a.ComputeBalances(QString()).Final; }

} // namespace

// Each test builds its own Account and hands it over through editOf, then checks both what
// convertAccount or renumberCheques returns and what the account holds afterwards. The two must
// agree, because callers act on the returned values.
class TestCurrencyConversion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundingOperation_data();
    void roundingOperation();
    void splitsSchedulesBudgetsAndLimits();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void largeAccountStaysExact();
    void chequeNumbers_data();
    void chequeNumbers();
    void chequeNumbersTwice();

private:
    HeadlessPrompts m_prompts; // the progress of the conversion goes nowhere
};

void TestCurrencyConversion::roundingOperation_data()
{
    // Each row gives the amounts before and after, and the one extra operation needed when the
    // rounded amounts don't add up to the rounded balance. Both rounding columns empty means that
    // no operation may be added.
    QTest::addColumn<QStringList>("credits");   // one operation each; "-x" is a debit of x
    QTest::addColumn<double>("rate");
    // Cast to ConvertDirection: 0 divides by the rate and 1 multiplies by it.
    QTest::addColumn<int>("direction");
    QTest::addColumn<QStringList>("converted"); // the amounts afterwards, same order
    QTest::addColumn<QString>("roundingDebit");
    QTest::addColumn<QString>("roundingCredit");
    QTest::addColumn<QString>("balance");

    const QStringList tenHundreds(10, QStringLiteral("100,00"));
    // Each 100,00 / 166.386 is 0,601 and rounds to 0,60, ten of them making 6,00. The balance of
    // 1000,00 converts to 6,01, so a credit of 0,01 closes the gap.
    QTest::newRow("ten credits to euros") << tenHundreds << 166.386 << 0 << QStringList(10, QStringLiteral("0,60"))
                                          << "" << "0,01" << "6,01";
    QTest::newRow("one credit, no rounding") << QStringList{"1000,00"} << 166.386 << 0 << QStringList{"6,01"} << ""
                                             << "" << "6,01";
    // 1,25 x 0.5 is 0,625, an exact half, which goes up to 0,63. The balance rounds the same way,
    // so nothing is left to correct.
    QTest::newRow("half up by multiplying") << QStringList{"1,25"} << 0.5 << 1 << QStringList{"0,63"} << "" << ""
                                            << "0,63";
    // Each 0,005 rounds up to 0,01, giving 0,03, but the balance 0,15 / 10 = 0,015 rounds to 0,02.
    // The amounts are 0,01 too high, hence a debit.
    QTest::newRow("rounded too high gives a debit")
        << QStringList{"0,05", "0,05", "0,05"} << 10.0 << 0 << QStringList{"0,01", "0,01", "0,01"} << "0,01" << ""
        << "0,02";
    // The old balance is 100,00 - 10,01 - 0,33 = 89,66, which converts to 14918,17. The rounded
    // amounts give 16638,60 - 1665,52 - 54,91, the same figure, so mixed signs alone don't call
    // for a correction.
    QTest::newRow("debits to pesetas") << QStringList{"-10,01", "-0,33", "100,00"} << 166.386 << 1
                                       << QStringList{"1665,52", "54,91", "16638,60"} << "" << "" << "14918,17";
    QTest::newRow("rounded too high by multiplying")
        << QStringList{"0,01", "0,01", "0,01"} << 0.5 << 1 << QStringList{"0,01", "0,01", "0,01"} << "0,01" << ""
        << "0,02";
    // 33,34 / 3 loses a third of a hundredth, and the debit of 0,01 shrinks to 0,00 but stays in
    // the list. The balance is 99,99 / 3 = 33,33, exactly the sum of the converted amounts.
    QTest::newRow("awkward rate") << QStringList{"33,33", "33,33", "33,34", "-0,01"} << 3.0 << 0
                                  << QStringList{"11,11", "11,11", "11,11", "0,00"} << "" << "" << "33,33";
}

void TestCurrencyConversion::roundingOperation()
{
    QFETCH(QStringList, credits);
    QFETCH(double, rate);
    QFETCH(int, direction);
    QFETCH(QStringList, converted);
    QFETCH(QString, roundingDebit);
    QFETCH(QString, roundingCredit);
    QFETCH(QString, balance);

    Account a;
    for (const QString &c : credits)
        c.startsWith(u'-') ? shopPayment(a).debit(c.mid(1)) : shopPayment(a).credit(c);
    // Taken before the conversion, because a rounding operation would be counted too.
    const int before = a.Operations.count();
    // The date and the payee are meant for the rounding operation, and the checks below look for
    // them there.
    const ConversionResult r = convertAccount(editOf(a), m_prompts, rate, ConvertDirection(direction), QStringLiteral("$"),
                                              QStringLiteral("17/12/2026"), QStringLiteral("VLK Talvera"));
    QVERIFY(r.ok);
    for (int i = 0; i < before; ++i) {
        const Operation *op = a.Operations.at(i);
        // A debit that has shrunk to "0,00" is still text, so it is picked here and not mistaken
        // for an empty column.
        QCOMPARE(op->Debit.isEmpty() ? op->Credit.text() : op->Debit.text(), converted.at(i));
    }
    const bool rounding = !roundingDebit.isEmpty() || !roundingCredit.isEmpty();
    QCOMPARE(a.Operations.count(), before + (rounding ? 1 : 0));
    // The pointer is null when the converted amounts already match the balance.
    QCOMPARE(r.roundingOperation != nullptr, rounding);
    if (rounding) {
        // The rounding operation goes at the end, so the operations before it keep their
        // positions.
        const Operation *op = a.Operations.last();
        QCOMPARE(op->Debit.text(), roundingDebit);
        QCOMPARE(op->Credit.text(), roundingCredit);
        QCOMPARE(op->Notes, kRoundingNote);
        QCOMPARE(op->Type, QStringLiteral("Gasto"));
        QCOMPARE(op->Payee, QStringLiteral("VLK Talvera"));
        QCOMPARE(op->Date.text(), QStringLiteral("17/12/2026"));
        // It carries no category, mark or splits, so it is a plain entry recognised by its note.
        QVERIFY(op->Category.isEmpty() && op->Mark.isEmpty() && op->Splits.isEmpty());
    }
    QCOMPARE(finalBalance(a).toFixed(), balance);
    // The reported balance must equal the one added up from the operations, rounding operation
    // included.
    QCOMPARE(r.newBalance.toFixed(), balance);
    QCOMPARE(a.User.CurrencyString.text(), QStringLiteral("$"));
}

void TestCurrencyConversion::splitsSchedulesBudgetsAndLimits()
{
    Account a;
    // The pointer stays good while more operations are added, since the account holds its
    // operations by pointer.
    Operation *split = &shopPayment(a).debit(QStringLiteral("100,00")).record();
    split->Category = kSplitCategory;
    split->Splits = {SplitLine{QStringLiteral("A"), QString(), QStringLiteral("60,00")},
                     SplitLine{QStringLiteral("B"), QString(), QStringLiteral("40,00")}};
    Operation *thirds = &shopPayment(a).debit(QStringLiteral("1,00")).record();
    thirds->Category = kSplitCategory;
    thirds->Splits = {SplitLine{QStringLiteral("A"), QString(), QStringLiteral("0,33")},
                      SplitLine{QStringLiteral("B"), QString(), QStringLiteral("0,33")},
                      SplitLine{QStringLiteral("C"), QString(), QStringLiteral("0,34")}};
    Operation *bad = &shopPayment(a).debit(QStringLiteral("abc")).record();
    auto *s = a.Schedules.append(new Schedule);
    s->Amount = QStringLiteral("50,00");
    auto *b = a.Budgets.append(new BudgetLine);
    b->Amount = QStringLiteral("300,00");
    auto *p = a.Payees.append(new Payee);
    p->Amount = QStringLiteral("10,00");
    a.User.AllowedOverdraft = QStringLiteral("200,00");
    a.User.MaxAmount = QStringLiteral("0,00");

    // The unreadable debit below doesn't make the conversion fail.
    QVERIFY(convertAccount(editOf(a), m_prompts, 2.0L, ConvertDirection::Divide, QStringLiteral("F"), "17/12/2026", "VLK Talvera").ok);
    QCOMPARE(split->Debit.text(), QStringLiteral("50,00"));
    QCOMPARE(split->Splits[0].Amount.text(), QStringLiteral("30,00"));
    QCOMPARE(split->Splits[1].Amount.text(), QStringLiteral("20,00"));
    // 0,33 / 2 each round to 0,17 (0,165 half away from zero); the last takes what is left of 0,50.
    QCOMPARE(thirds->Debit.text(), QStringLiteral("0,50"));
    QCOMPARE(thirds->Splits[0].Amount.text(), QStringLiteral("0,17"));
    QCOMPARE(thirds->Splits[1].Amount.text(), QStringLiteral("0,17"));
    // Rounded alone, 0,34 / 2 would be 0,17 and the lines would add up to 0,51 against a debit of
    // 0,50.
    QCOMPARE(thirds->Splits[2].Amount.text(), QStringLiteral("0,16"));
    QCOMPARE(bad->Debit.text(), QStringLiteral("abc"));
    QCOMPARE(s->Amount, QStringLiteral("25,00"));
    QCOMPARE(b->Amount, QStringLiteral("150,00"));
    QCOMPARE(p->Amount, QStringLiteral("10,00")); // the shared payees are every account's
    // The overdraft limit is an amount in the account's currency, so it has to follow the rate
    // like the operations.
    QCOMPARE(a.User.AllowedOverdraft, QStringLiteral("100,00"));
    // A zero limit keeps its text.
    QCOMPARE(a.User.MaxAmount, QStringLiteral("0,00"));
}

void TestCurrencyConversion::refusalsChangeNothing_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("symbol");
    // The rates from here to "not a number" are refused whatever the account holds. The last two
    // rows have valid rates and fail because of the amounts.
    QTest::newRow("zero") << 0.0 << 0 << "$";
    QTest::newRow("negative") << -2.0 << 1 << "$";
    QTest::newRow("infinite") << double(INFINITY) << 1 << "$";
    QTest::newRow("not a number") << double(NAN) << 0 << "$";
    // The rate is good here: blanks alone don't count as a currency symbol.
    QTest::newRow("no symbol") << 2.0 << 0 << "  ";
    // 900.000.000,00 x 1e9 is 9e19 hundredths, more than the roughly 9.2e18 that a signed 64-bit
    // integer can hold.
    QTest::newRow("amounts too large") << 1e9 << 1 << "$";
    // Dividing by 1e-9 makes the same figure as multiplying by 1e9.
    QTest::newRow("tiny divisor") << 1e-9 << 0 << "$";
}

void TestCurrencyConversion::refusalsChangeNothing()
{
    QFETCH(double, rate);
    QFETCH(int, direction);
    QFETCH(QString, symbol);
    Account a;
    // This credit is what the last two rows overflow on. The 12,34 and the 50,00 would still fit,
    // so a conversion that wrote as it went could leave the account half changed.
    shopPayment(a).credit(QStringLiteral("900000000,00"));
    shopPayment(a).debit(QStringLiteral("12,34"));
    auto *s = a.Schedules.append(new Schedule);
    s->Amount = QStringLiteral("50,00");
    const ConversionResult r = convertAccount(editOf(a), m_prompts, rate, ConvertDirection(direction), symbol, "17/12/2026", "VLK Talvera");
    QVERIFY(!r.ok);
    // Each refusal has to give a reason along with ok being false.
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(a.Operations.count(), 2);
    QCOMPARE(a.Operations.at(0)->Credit.text(), QStringLiteral("900000000,00"));
    QCOMPARE(a.Operations.at(1)->Debit.text(), QStringLiteral("12,34"));
    QCOMPARE(s->Amount, QStringLiteral("50,00"));
    // A new account starts in euros, and a refused conversion must not leave the new symbol over
    // the old amounts.
    QCOMPARE(a.User.CurrencyString.text(), QStringLiteral("\u20AC"));
}

void TestCurrencyConversion::largeAccountStaysExact()
{
    // 100,000 operations of amounts from 0,01 to 49.999,99, by awkward rates
    // both ways: the converted balance is the old one converted, to the
    // hundredth. The amounts come from a fixed generator (a 64-bit linear
    // congruential one), so the balances are known: -6.593.022,03 before,
    // and after each rate the exact quotient or product rounded half away
    // from zero.
    struct Case { long double rate; ConvertDirection direction; qint64 cents; };
    // The last rate, a third, has no exact binary form, yet -659302203 / 3 is exactly -219767401
    // and has to come out so.
    for (const Case &c : {Case{166.386L, ConvertDirection::Divide, -3962486},      // -3962486.04
                          Case{6.55957L, ConvertDirection::Multiply, -4324738952}, // -4324738951.73
                          Case{0.3333L, ConvertDirection::Divide, -1978104419},    // -1978104419.44
                          Case{1.0L / 3.0L, ConvertDirection::Multiply, -219767401}}) {
        Account a;
        // The same start value for each case rebuilds the same account, which is why one balance
        // before conversion serves all four.
        quint64 x = 20261217;
        for (int i = 0; i < 100000; ++i) {
            // Unsigned overflow wraps round modulo 2^64 by the rules of the language, so the
            // series is the same on every platform.
            x = x * 6364136223846793005ULL + 1442695040888963407ULL;
            // The remainder runs from 0 to 4999998, so adding 1 gives 1 to 4999999 hundredths and
            // never a zero amount.
            const Money m = Money::fromCents(qint64((x >> 33) % 4999999 + 1));
            // Bit 32 chooses credit or debit. The amount uses the bits from 33 up, so the two
            // choices don't share a bit.
            if ((x >> 32) & 1)
                shopPayment(a).credit(m.toFixed());
            else
                shopPayment(a).debit(m.toFixed());
        }
        // Checked before converting, so a fault in building the account doesn't look like a fault
        // in the conversion.
        QCOMPARE(finalBalance(a).cents(), qint64(-659302203));
        const ConversionResult r = convertAccount(editOf(a), m_prompts, c.rate, c.direction, QStringLiteral("$"), "17/12/2026", "VLK Talvera");
        QVERIFY(r.ok);
        QCOMPARE(r.oldBalance.cents(), qint64(-659302203));
        // The expected balance is the old one converted in a single step, with one rounding. The
        // next check shows that the operations, each rounded on its own, come to the same figure.
        QCOMPARE(r.expectedBalance.cents(), c.cents);
        QCOMPARE(finalBalance(a).cents(), c.cents);
        // Recomputed from the texts as the file will hold them.
        Money sum;
        // The texts are parsed again instead of using the values kept beside them, so a text that
        // no longer matched its value would show up. The empty column of each operation counts as
        // zero.
        for (Operation *op : a.Operations)
            sum += Money::parseOrZero(op->Credit.text()) - Money::parseOrZero(op->Debit.text());
        QCOMPARE(sum.cents(), c.cents);
    }
}

void TestCurrencyConversion::chequeNumbers_data()
{
    QTest::addColumn<QString>("type");
    // The least number of digits after "Cheque": shorter numbers get zeros in front, longer ones
    // are not cut.
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("after");
    QTest::newRow("blanks and digits") << "  123" << 7 << "Cheque 0000123";
    // Blanks inside the number are dropped too, so the two groups join into 1234.
    QTest::newRow("digits apart") << "12 34" << 7 << "Cheque 0001234";
    QTest::newRow("longer than the padding") << "123456789" << 7 << "Cheque 123456789";
    // Zeros in front are not kept as typed: 0042 is read as 42, and a width of 0 adds none back.
    QTest::newRow("no padding") << "0042" << 0 << "Cheque 42";
    QTest::newRow("letters") << "12a" << 7 << "12a";
    // A sign is not a digit, so the text is left alone and not read as a negative number.
    QTest::newRow("minus") << "-5" << 7 << "-5";
    QTest::newRow("blank") << "   " << 7 << "   ";
    QTest::newRow("empty") << "" << 7 << "";
    // The digits are valid but the number is larger than a 64-bit integer holds. Leaving the text
    // as it is loses nothing.
    QTest::newRow("too long to read") << "99999999999999999999999" << 7 << "99999999999999999999999";
    // The word in front means the text is no longer only digits, so a converted type isn't
    // converted again.
    QTest::newRow("already a cheque") << "Cheque 0000123" << 7 << "Cheque 0000123";
}

void TestCurrencyConversion::chequeNumbers()
{
    QFETCH(QString, type);
    QFETCH(int, digits);
    QFETCH(QString, after);
    Account a;
    Operation *op = &shopPayment(a).type(type).debit(QStringLiteral("1,00")).record();
    // The result counts the operations changed, so a type left alone must give 0.
    QCOMPARE(renumberCheques(editOf(a), digits), after != type ? 1 : 0);
    QCOMPARE(op->Type, after);
}

void TestCurrencyConversion::chequeNumbersTwice()
{
    Account a;
    shopPayment(a).type("  123").debit("1,00");
    shopPayment(a).type("Tarjeta").debit("1,00");
    shopPayment(a).type("7").debit("1,00");
    QCOMPARE(renumberCheques(editOf(a), 7), 2);
    // The first run left no type made only of digits and blanks, so running it again changes
    // nothing.
    QCOMPARE(renumberCheques(editOf(a), 7), 0);
    // The third operation is reached although the "Tarjeta" before it doesn't qualify.
    QCOMPARE(a.Operations.at(2)->Type, QStringLiteral("Cheque 0000007"));
}

QTEST_GUILESS_MAIN(TestCurrencyConversion)
#include "tst_currencyconversion.moc"
