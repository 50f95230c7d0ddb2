#include "tools/FinancialCalculator.h"

#include <QtTest>

using namespace FinancialCalculator;

class TestFinancialCalculator : public QObject
{
    Q_OBJECT

private slots:
    void results_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("inputs"); // inputs 0..4
        QTest::addColumn<QString>("text");

        QTest::newRow("1 final value") << 1 << QStringList{"", "1000", "5", "12", "12"} << "1.051,16";
        QTest::newRow("1 quarterly") << 1 << QStringList{"", "10000", "4", "4", "24"} << "10.828,57";
        QTest::newRow("2 initial value") << 2 << QStringList{"", "1051,16", "5", "12", "12"} << "1.000,00";
        QTest::newRow("3 rate") << 3 << QStringList{"", "1000", "1051,16", "12", "12"} << "4,999819";
        QTest::newRow("4 duration") << 4 << QStringList{"", "1000", "2000", "6", "12"} << "       139";
        QTest::newRow("5 instalment") << 5 << QStringList{"", "10000", "6", "12", "12"} << "860,66";
        QTest::newRow("5 quarterly instalments") << 5 << QStringList{"", "10000", "6", "12", "4"} << "916,80";
        QTest::newRow("6 loan") << 6 << QStringList{"", "860,66", "6", "12", "12"} << "9.999,95";
        QTest::newRow("7 just over 12") << 7 << QStringList{"", "10000", "860,66", "6", "12"} << "        13";
        QTest::newRow("7 twelve") << 7 << QStringList{"", "10000", "900", "6", "12"} << "        12";
        QTest::newRow("7 payment below the interest") << 7 << QStringList{"", "10000", "40", "6", "12"} << "Error";
        QTest::newRow("7 payment equal to the interest") << 7 << QStringList{"", "10000", "50", "6", "12"} << "Error";
        QTest::newRow("8 deposits") << 8 << QStringList{"", "100", "6", "12", "12"} << "1.233,56";
        QTest::newRow("8 with initial amount") << 8 << QStringList{"1000", "100", "6", "12", "12"} << "2.295,23";
        QTest::newRow("8 quarterly with initial amount") << 8 << QStringList{"1000", "100", "6", "4", "4"} << "1.470,45";
        QTest::newRow("8 point typed") << 8 << QStringList{"", "100.0", "6", "12", "12"} << "1.233,56";
        QTest::newRow("9 deposit") << 9 << QStringList{"", "1233,56", "6", "12", "12"} << "100,00";
        QTest::newRow("10 deposits needed") << 10 << QStringList{"", "100", "1000", "6", "12"} << "        10";
        QTest::newRow("11 initial for withdrawals") << 11 << QStringList{"", "100", "6", "12", "12"} << "1.161,89";
        QTest::newRow("12 withdrawal") << 12 << QStringList{"", "1161,89", "6", "12", "12"} << "100,00";
        QTest::newRow("13 withdrawals") << 13 << QStringList{"", "1000", "100", "6", "12"} << "11";
        QTest::newRow("13 never exhausted") << 13 << QStringList{"", "1000", "5", "6", "12"} << "Error";
        QTest::newRow("8 no deposits") << 8 << QStringList{"", "100", "6", "0", "12"} << "0,00";
        // Amounts are read as every amount field reads them; rates keep a point as the decimal mark.
        QTest::newRow("5 ten thousand typed 10.000") << 5 << QStringList{"", "10.000", "3", "12", "12"} << "846,94";
        QTest::newRow("5 thousands and decimals") << 5 << QStringList{"", "10.000,00", "3", "12", "12"} << "846,94";
        QTest::newRow("5 rate with a point") << 5 << QStringList{"", "10000", "3.5", "12", "12"} << "849,22";
        QTest::newRow("1 initial 1.000") << 1 << QStringList{"", "1.000", "5", "12", "12"} << "1.051,16";
        QTest::newRow("8 initial amount 1.000") << 8 << QStringList{"1.000", "100", "6", "12", "12"} << "2.295,23";
        QTest::newRow("huge term does not hang") << 11 << QStringList{"", "100", "6", "2147483647", "12"} << "20.000,00";
    }

    void results()
    {
        QFETCH(int, number);
        QFETCH(QStringList, inputs);
        const Result r = run(number, {inputs[0], inputs[1], inputs[2], inputs[3], inputs[4]});
        QCOMPARE(r.message, QString());
        QCOMPARE(r.status, Result::Ok);
        QTEST(r.text, "text");
    }

    void failures_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("message");

        const QString arithmetic = QStringLiteral("Se ha producido un error al calcular el resultado :\n- \"%1\"\n\n"
                                                  "Debe verificar los datos que ha introducido.");
        const QString division = arithmetic.arg(QStringLiteral("División por cero"));
        const QString logarithm = arithmetic.arg(QStringLiteral("Logaritmo de un número negativo o nulo"));
        const QString overflow = QStringLiteral("El resultado es muy grande y no podrá visualizarse.\n"
                                                "Debe verificar los datos que ha introducido.");
        const int A = Result::ArithmeticError, O = Result::Overflow, I = Result::InvalidInput;

        QTest::newRow("9 no deposits: q - 1 = 0") << 9 << QStringList{"", "1233,56", "6", "0", "12"} << A << -1 << division;
        QTest::newRow("1 frequency 0") << 1 << QStringList{"", "1000", "5", "0", "12"} << A << -1 << division;
        QTest::newRow("3 initial 0") << 3 << QStringList{"", "0", "1000", "12", "12"} << A << -1 << division;
        QTest::newRow("3 negative ratio") << 3 << QStringList{"", "-1000", "1000", "12", "12"} << A << -1 << logarithm;
        QTest::newRow("4 rate 0: ln(1) divides") << 4 << QStringList{"", "1000", "2000", "0", "12"} << A << -1 << division;
        QTest::newRow("4 final 0") << 4 << QStringList{"", "1000", "0", "5", "12"} << A << -1 << logarithm;
        QTest::newRow("5 rate 0") << 5 << QStringList{"", "1000", "0", "12", "12"} << A << -1 << division;
        QTest::newRow("6 rate 0") << 6 << QStringList{"", "1000", "0", "12", "12"} << A << -1 << division;
        QTest::newRow("8 rate 0") << 8 << QStringList{"", "100", "0", "12", "12"} << A << -1 << division;
        QTest::newRow("10 deposit 0") << 10 << QStringList{"", "0", "1000", "6", "12"} << A << -1 << division;
        QTest::newRow("1 overflow") << 1 << QStringList{"", "1000", "99999", "1", "2000000000"} << O << -1 << overflow;
        QTest::newRow("8 overflow") << 8 << QStringList{"", "1000", "99999", "2000000", "1"} << O << -1 << overflow;
        QTest::newRow("4 count beyond an int") << 4 << QStringList{"", "1", "1000000", "0,0000001", "12"} << O << -1 << overflow;
        QTest::newRow("text amount") << 1 << QStringList{"", "abc", "5", "12", "12"} << I << 1
            << "El valor de la zona \"Importe inicial invertido\" no es válida.";
        QTest::newRow("two commas") << 5 << QStringList{"", "1,2,3", "5", "12", "12"} << I << 1
            << "El valor de la zona \"Importe inicial del préstamo\" no es válida.";
        QTest::newRow("integer with decimals") << 1 << QStringList{"", "1000", "5", "12,5", "12"} << I << 3
            << "El valor de la zona \"Frecuencia de cálculo de tasa por año\" no es válida.\n"
               "Debe tener un valor entre 0 y 2147483647.";
        QTest::newRow("integer beyond 32 bits") << 1 << QStringList{"", "1000", "5", "12", "9223372036854775807"} << I << 4
            << "El valor de la zona \"Plazo de inversión (en meses)\" no es válida.\n"
               "Debe tener un valor entre 0 y 2147483647.";
        QTest::newRow("negative integer") << 9 << QStringList{"", "1000", "5", "-3", "12"} << I << 3
            << "El valor de la zona \"Plazo (número total de depósitos)\" no es válida.\n"
               "Debe tener un valor entre 0 y 2147483647.";
        QTest::newRow("optional input unreadable") << 8 << QStringList{"x", "100", "6", "12", "12"} << I << 0
            << "El valor de la zona \"Importe inicial\" no es válida.";
        QTest::newRow("amount with three decimals") << 5 << QStringList{"", "1000,555", "5", "12", "12"} << I << 1
            << "El valor de la zona \"Importe inicial del préstamo\" no es válida.";
        QTest::newRow("misplaced thousands point") << 6 << QStringList{"", "10.00.0", "5", "12", "12"} << I << 1
            << "El valor de la zona \"Importe de cada vencimiento\" no es válida.";
        QTest::newRow("empty input") << 2 << QStringList{"", "", "5", "12", "12"} << I << 1
            << "El valor de la zona \"Importe final de la inversión\" no es válida.";
    }

    void failures()
    {
        QFETCH(int, number);
        QFETCH(QStringList, inputs);
        const Result r = run(number, {inputs[0], inputs[1], inputs[2], inputs[3], inputs[4]});
        QTEST(int(r.status), "status");
        QTEST(r.field, "field");
        QTEST(r.message, "message");
        QCOMPARE(r.text, QString());
    }

    void amountInputs()
    {
        // Which inputs are amounts (typed and read as amounts), by calculation.
        const QList<QList<bool>> expected{
            {false, true, false, false, false},  // 1: initial, rate, frequency, months
            {false, true, false, false, false},  // 2
            {false, true, true, false, false},   // 3: initial, final
            {false, true, true, false, false},   // 4: initial, final, rate
            {false, true, false, false, false},  // 5
            {false, true, false, false, false},  // 6
            {false, true, true, false, false},   // 7: loan, instalment, rate
            {true, true, false, false, false},   // 8: the optional initial amount too
            {false, true, false, false, false},  // 9
            {false, true, true, false, false},   // 10
            {false, true, false, false, false},  // 11
            {false, true, false, false, false},  // 12
            {false, true, true, false, false},   // 13
        };
        for (int n = 1; n <= Count; ++n)
            for (int k = 0; k < 5; ++k)
                QVERIFY2(isAmountInput(calculation(n), k) == expected[n - 1][k],
                         qPrintable(QStringLiteral("calculation %1, input %2").arg(n).arg(k)));
    }

    void calculationsListed()
    {
        QSet<QString> titles;
        for (int n = 1; n <= Count; ++n) {
            const Calculation &c = calculation(n);
            QCOMPARE(c.number, n);
            titles.insert(c.title);
            QCOMPARE(c.hasOptionalInput, n == 8);
            QCOMPARE(c.defaults[2] == "12" || c.defaults[3] == "12", n <= 4);
        }
        QCOMPARE(titles.size(), Count);
        QCOMPARE(calculation(0).number, 1);
        QCOMPARE(calculation(99).number, 1);
        int covered = 0;
        for (const Group &g : groups())
            covered += g.last - g.first + 1;
        QCOMPARE(covered, Count);
    }

    void formats()
    {
        QCOMPARE(formatAmount(1234567.891L), QStringLiteral("1.234.567,89"));
        QCOMPARE(formatAmount(-1234.5L), QStringLiteral("-1.234,50"));
        QCOMPARE(formatAmount(-0.001L), QStringLiteral("0,00"));
        QCOMPARE(formatAmount(999.996L), QStringLiteral("1.000,00"));
        QCOMPARE(formatRate(4.9998191L), QStringLiteral("4,999819"));
        QCOMPARE(formatCount(139), QStringLiteral("       139"));
    }

    void copiedText()
    {
        const Calculation &c = calculation(8);
        const QString under(53, QLatin1Char('_'));
        const std::array<QString, 5> texts{"1000", "100", "6", "12", "12"};
        const QString expected = QStringList{c.title, under, "", "Importe inicial", "", "1000",
                                             "", "Importe de cada depósito", "", "100",
                                             "", "Tipo de interés anual (%)", "", "6",
                                             "", "Plazo (número total de depósitos)", "", "12",
                                             "", "Número de depósitos por año", "", "12",
                                             under, "", "Valor final de la inversión", "", "2.295,23"}
                                     .join('\n');
        QCOMPARE(clipboardText(c, true, texts, "2.295,23"), expected);
        QVERIFY(!clipboardText(c, false, texts, "x").contains("Importe inicial\n"));
        const QStringList printed = printLines(c, true, texts, "2.295,23");
        QCOMPARE(printed.size(), 7);
        QCOMPARE(printed.at(1), QStringLiteral("Importe inicial :     1000"));
        QCOMPARE(printed.last(), QStringLiteral("Valor final de la inversión :     2.295,23"));
    }
};

QTEST_GUILESS_MAIN(TestFinancialCalculator)
#include "tst_financialcalculator.moc"
