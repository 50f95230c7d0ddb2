/*
 * Types key sequences into a calculator and compares the paper tape it builds, line by line, with
 * the expected text. The helper feed() turns a readable string into key codes and passes them to
 * processKey(), so a row such as "12+3=" is a whole session at the keyboard. Most tests then read
 * tape() and currentLine(), while arithmetic, precision and number reading are checked through
 * static functions that need no tape. Numbers on the tape use a decimal comma, and a finished
 * calculation ends with a rule of dashes.
 */
#include "tools/TapeCalculator.h"

#include <QtTest>

namespace {

using K = TapeCalculator::Key;

// Feeds a sequence written as keys: digits, "+-x/", "=", "%", ",", "<" (back), "C".
TapeCalculator::Outcome feed(TapeCalculator &calc, const QString &keys)
{
    // Keeps the last outcome that wasn't Done. A later successful key doesn't reset it, so a
    // failure in the middle of a sequence still reaches the caller.
    TapeCalculator::Outcome last = TapeCalculator::Outcome::Done;
    for (QChar c : keys) {
        // Key codes start at 0 with the digits, so -1 marks a character with no key; it is skipped
        // below without reaching the calculator.
        int key = -1;
        if (c.isDigit())
            key = c.digitValue();
        else
            switch (c.toLatin1()) {
            case '+': key = K::Plus; break;
            case '-': key = K::Minus; break;
            case 'x': key = K::Times; break;
            case '/': key = K::Divide; break;
            case '=': key = K::Equals; break;
            case '%': key = K::Percent; break;
            case ',': key = K::Decimal; break;
            case '<': key = K::Backspace; break;
            case 'C': key = K::Clear; break;
            default: break;
            }
        if (key >= 0) {
            const auto outcome = calc.processKey(key);
            if (outcome != TapeCalculator::Outcome::Done)
                last = outcome;
        }
    }
    return last;
}

// The rule and the operator lines have the same width: 19 dashes, or one sign followed by 18
// blanks. The comparison is exact, so the padding counts.
const QString kRule(19, QLatin1Char('-'));
QString op(char c) { return QLatin1Char(c) + QString(18, QLatin1Char(' ')); }

} // namespace

class TestTapeCalculator : public QObject
{
    Q_OBJECT

private slots:
    void tape_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("precision");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("current");

        // The expected current line is a zero-based index. Here six lines are written and the
        // index ends at 5, on the rule.
        QTest::newRow("12+3=") << "12+3=" << 0 << QStringList{"12", op('+'), "3", op('='), "15", kRule} << 5;
        // The "x" first finishes 12+3, then copies the result 15 below the rule as the first
        // number of the next calculation. There is no operator precedence: the answer is 30, not
        // 18.
        QTest::newRow("chained operator completes first")
            << "12+3x2=" << 0
            << QStringList{"12", op('+'), "3", op('='), "15", kRule, "15", op('x'), "2", op('='), "30", kRule} << 11;
        // The percent key ends the calculation without "=". With plus and minus the percentage is
        // taken of the first number: 10 % of 200 is 20, giving 220 or 180. With times and divide
        // it is a plain factor of 0,1, giving 20 or 2000.
        QTest::newRow("200+10%") << "200+10%" << 0 << QStringList{"200", op('+'), "10 %", op('='), "220", kRule} << 5;
        QTest::newRow("200-10%") << "200-10%" << 0 << QStringList{"200", op('-'), "10 %", op('='), "180", kRule} << 5;
        QTest::newRow("200x10%") << "200x10%" << 0 << QStringList{"200", op('x'), "10 %", op('='), "20", kRule} << 5;
        QTest::newRow("200/10%") << "200/10%" << 0 << QStringList{"200", op('/'), "10 %", op('='), "2000", kRule} << 5;
        QTest::newRow("10/3 normal") << "10/3=" << 0 << QStringList{"10", op('/'), "3", op('='), "3,33333333333333", kRule} << 5;
        QTest::newRow("10/3 two decimals") << "10/3=" << 2 << QStringList{"10", op('/'), "3", op('='), "3,33", kRule} << 5;
        // Only 15 significant digits are kept, as in the normal format; the remaining places up to
        // 18 are filled with zeros.
        QTest::newRow("10/3 eighteen decimals")
            << "10/3=" << 18 << QStringList{"10", op('/'), "3", op('='), "3,333333333333330000", kRule} << 5;
        // In doubles 0.1+0.2 is slightly above 0.3; cutting to 15 significant digits is what shows
        // "0,3". The opening comma also gains its leading zero.
        QTest::newRow("0,1+0,2") << ",1+0,2=" << 0 << QStringList{"0,1", op('+'), "0,2", op('='), "0,3", kRule} << 5;
        // A further operator replaces the waiting one on the same line, so the tape stays at two
        // lines.
        QTest::newRow("operator changed") << "5++-" << 0 << QStringList{"5", op('-')} << 1;
        QTest::newRow("comma on an empty line") << "," << 0 << QStringList{"0,"} << 0;
        QTest::newRow("second comma ignored") << "1,,5" << 0 << QStringList{"1,5"} << 0;
        QTest::newRow("comma after an operator ignored") << "1+," << 0 << QStringList{"1", op('+')} << 1;
        QTest::newRow("equals with one number") << "12=" << 0 << QStringList{"12"} << 0;
        QTest::newRow("operator on an empty tape") << "+" << 0 << QStringList{} << 0;
        QTest::newRow("backspace") << "123<" << 0 << QStringList{"12"} << 0;
        QTest::newRow("backspace on an operator") << "1+<" << 0 << QStringList{"1", op('+')} << 1;
        QTest::newRow("operator after a result") << "2+3=x4="
            << 0 << QStringList{"2", op('+'), "3", op('='), "5", kRule, "5", op('x'), "4", op('='), "20", kRule} << 11;
        // A digit after the rule starts a fresh number at index 6, whereas an operator there would
        // carry the result down, as in the row above.
        QTest::newRow("digit after a result starts anew") << "2+3=7" << 0
            << QStringList{"2", op('+'), "3", op('='), "5", kRule, "7"} << 6;
        QTest::newRow("negative result") << "2-5=" << 0 << QStringList{"2", op('-'), "5", op('='), "-3", kRule} << 5;
        QTest::newRow("zero never signed") << "0x5=" << 2 << QStringList{"0", op('x'), "5", op('='), "0,00", kRule} << 5;
        QTest::newRow("clear") << "12+3C" << 0 << QStringList{} << 0;
        // The exact product is 9999999800000001, one digit more than the 15 kept, so the exponent
        // form appears with its trailing zeros dropped.
        QTest::newRow("large in exponent form") << "99999999x99999999=x99999999="
            << 0 << QStringList{"99999999", op('x'), "99999999", op('='), "9,9999998e+15", kRule, "9,9999998e+15",
                                op('x'), "99999999", op('='), "9,9999997e+23", kRule} << 11;
    }

    void tape()
    {
        QFETCH(QString, keys);
        QFETCH(int, precision);
        TapeCalculator calc;
        calc.setPrecision(precision);
        feed(calc, keys);
        QTEST(calc.tape(), "lines");
        QTEST(calc.currentLine(), "current");
    }

    void divisionByZeroWritesNoResult_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("lines");
        // "=", "%" and a following operator each try to finish the division, so all three must
        // report the zero divisor and leave the tape at three lines.
        QTest::newRow("5/0=") << "5/0=" << QStringList{"5", op('/'), "0"};
        QTest::newRow("5/0%") << "5/0%" << QStringList{"5", op('/'), "0"};
        QTest::newRow("5/0 then +") << "5/0+" << QStringList{"5", op('/'), "0"};
    }

    void divisionByZeroWritesNoResult()
    {
        // The divisor stays on the tape to be corrected; no made-up result.
        QFETCH(QString, keys);
        TapeCalculator calc;
        QCOMPARE(feed(calc, keys), TapeCalculator::Outcome::DivisionByZero);
        QTEST(calc.tape(), "lines");
        // Backspace removes the 0, 2 takes its place, and "=" gives 5/2 at index 4. value()
        // returns an empty string if the tape is shorter, so the test fails cleanly instead of
        // stopping.
        feed(calc, "<2=");
        QCOMPARE(calc.tape().value(4), QStringLiteral("2,5"));
    }

    void overflowFailsAndClears()
    {
        // Multiplying again and again by 10^30 leaves the range of a double.
        TapeCalculator calc;
        const QString big = QStringLiteral("1") + QString(30, QLatin1Char('0'));
        TapeCalculator::Outcome outcome = feed(calc, big + "x" + big + "=");
        // The first product is 10^60 and each round adds 30 to the exponent. Eight rounds reach
        // 10^300, and the ninth passes the limit of a double, about 1.8 x 10^308. The bound of 20
        // stops the loop if the failure isn't reported.
        for (int k = 0; k < 20 && outcome == TapeCalculator::Outcome::Done; ++k)
            outcome = feed(calc, "x" + big + "=");
        QCOMPARE(outcome, TapeCalculator::Outcome::Failure);
        // Unlike a division by zero, an overflow empties the tape, since no line could be
        // corrected to save it.
        QVERIFY(calc.tape().isEmpty());
        QCOMPARE(calc.currentLine(), 0);
    }

    void arithmetic_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<double>("expected");
        QTest::newRow("+") << 0 << false << 210.0;
        QTest::newRow("-") << 1 << false << 190.0;
        QTest::newRow("x") << 2 << false << 2000.0;
        QTest::newRow("/") << 3 << false << 20.0;
        QTest::newRow("+%") << 0 << true << 220.0;
        QTest::newRow("-%") << 1 << true << 180.0;
        QTest::newRow("x%") << 2 << true << 20.0;
        QTest::newRow("/%") << 3 << true << 2000.0;
    }

    void arithmetic()
    {
        QFETCH(int, op);
        QFETCH(bool, percent);
        double r = 0;
        // The data column holds a plain int, cast here, so the rows depend on the enum's order:
        // plus 0, minus 1, times 2, divide 3.
        const auto o = TapeCalculator::Op(op);
        QVERIFY(percent ? TapeCalculator::computePercent(o, 200, 10, &r) : TapeCalculator::compute(o, 200, 10, &r));
        QTEST(r, "expected");
        QVERIFY(!TapeCalculator::compute(TapeCalculator::OpDivide, 5, 0, &r));
        QVERIFY(!TapeCalculator::computePercent(TapeCalculator::OpDivide, 5, 0, &r));
    }

    void precisionSanitized()
    {
        for (int p : {0, 2, 4, 10, 18})
            QCOMPARE(TapeCalculator::sanitizePrecision(p), p);
        // An unsupported precision falls back to 0, the normal format, and isn't moved to the
        // nearest allowed value: 19 gives 0, not 18.
        for (int p : {-2, 1, 3, 19, 20, 255})
            QCOMPARE(TapeCalculator::sanitizePrecision(p), 0);
    }

    void readNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "12" << true << 12.0;
        QTest::newRow("comma") << "0,5" << true << 0.5;
        QTest::newRow("trailing comma") << "0," << true << 0.0;
        QTest::newRow("negative") << "-3" << true << -3.0;
        QTest::newRow("exponent") << "9,9999998e+15" << true << 9.9999998e15;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("point") << "1.5" << false << 0.0;
        QTest::newRow("text") << "abc" << false << 0.0;
        // Qt's own number conversion accepts "inf", so the reader has to refuse it itself.
        QTest::newRow("inf") << "inf" << false << 0.0;
        QTest::newRow("percent line") << "10 %" << false << 0.0;
    }

    void readNumber()
    {
        QFETCH(QString, text);
        double v = 0;
        QTEST(TapeCalculator::readNumber(text, &v), "ok");
        // currentDataTag() is a C string; wrapping the other side in a QByteArray compares the
        // text and not two pointers. The row without text checks just the return value.
        if (QTest::currentDataTag() != QByteArray("empty"))
            QTEST(v, "value");
    }
};

QTEST_GUILESS_MAIN(TestTapeCalculator)
#include "tst_tapecalculator.moc"
