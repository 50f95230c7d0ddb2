/*
 * Works out thirteen savings and loan calculations from a table. Each row gives the labels of four
 * inputs and says which are whole numbers; run() reads the input texts by that row, evaluates the
 * formula for its number and formats the result. Failures inside a formula are gathered in an
 * Arith object and looked at once, after the formula. A Result therefore holds either a text or a
 * status with a message, and for a bad input the field at fault. clipboardText() and printLines()
 * lay out the same inputs and result for copying and printing.
 */
#include "tools/FinancialCalculator.h"

#include "tools/DecimalInput.h"
#include "model/EntryRules.h"

#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>

namespace FinancialCalculator {

namespace {

const QString kInitial = QStringLiteral("Importe inicial invertido");
const QString kFinal = QStringLiteral("Importe final de la inversión");
// isAmountInput() compares labels with this one to tell a rate from an amount, so every rate input
// in the table has to use it.
const QString kRate = QStringLiteral("Tipo de interés anual (%)");
const QString kFrequency = QStringLiteral("Frecuencia de cálculo de tasa por año");
const QString kTermMonths = QStringLiteral("Plazo de inversión (en meses)");
// The loan calculations count instalments, whatever their number a year: the
// term is asked and given as a number of instalments, not of months.
const QString kLoanTerm = QStringLiteral("Plazo de préstamo (número de vencimientos)");
const QString kPayments = QStringLiteral("Número de pagos por año");
const QString kDepositTerm = QStringLiteral("Plazo (número total de depósitos)");
const QString kDeposits = QStringLiteral("Número de depósitos por año");
const QString kWithdrawalTerm = QStringLiteral("Plazo (número total de retiros)");
const QString kWithdrawals = QStringLiteral("Número de retiros por año");
const QString k12 = QStringLiteral("12");

std::array<Calculation, Count> makeCalculations()
{
    using L = std::array<QString, 4>;
    using I = std::array<bool, 4>;
    // These flags mark the inputs read as whole numbers: the last two (frequency or count, and
    // term), or only the fourth.
    const I lastTwo{false, false, true, true};
    const I lastOne{false, false, false, true};
    // A row must stand at the place of its number, because calculation() picks it by number - 1.
    // The order of its labels fixes which input is E1 to E4 in run(), so moving a label means
    // changing the formula too. Row 8 alone sets the last field, which opens the optional initial
    // amount used in case 8.
    return {{
        {1, QStringLiteral("- Calcular el valor final de la inversión"),
         QStringLiteral("Calcular el valor final de una inversión"), L{kInitial, kRate, kFrequency, kTermMonths},
         L{QString(), QString(), k12, QString()}, lastTwo, QStringLiteral("Valor final de la inversión")},
        {2, QStringLiteral("- Calcular el valor inicial de la inversión "),
         QStringLiteral("Calcular el valor inicial de una inversión"),
         L{QStringLiteral("Importe final de la inversión"), kRate, kFrequency, kTermMonths},
         L{QString(), QString(), k12, QString()}, lastTwo, QStringLiteral("Inversión inicial a efectuar")},
        {3, QStringLiteral("- Calcular el valor del tipo de interés"),
         QStringLiteral("Calcular el valor del tipo de interés"), L{kInitial, kFinal, kFrequency, kTermMonths},
         L{QString(), QString(), k12, QString()}, lastTwo, kRate},
        {4, QStringLiteral("- Calcular la duración de una inversión"),
         QStringLiteral("Calcular la duración de una inversión"), L{kInitial, kFinal, kRate, kFrequency},
         L{QString(), QString(), QString(), k12}, lastOne, kTermMonths},
        {5, QStringLiteral("- Calcular el importe del vencimiento de un préstamo"),
         QStringLiteral("Calcular el importe de vencimiento de un préstamo"),
         L{QStringLiteral("Importe inicial del préstamo"), kRate, kLoanTerm, kPayments}, L{}, lastTwo,
         QStringLiteral("Importe de cada vencimiento")},
        {6, QStringLiteral("- Calcular el valor inicial del préstamo"),
         QStringLiteral("Calcular el valor inicial de un préstamo"),
         L{QStringLiteral("Importe de cada vencimiento"), kRate, kLoanTerm, kPayments}, L{}, lastTwo,
         QStringLiteral("Valor inicial del préstamo")},
        {7, QStringLiteral("- Calcular la duración de reembolso de un préstamo"),
         QStringLiteral("Calcular la duración de reembolso de un préstamo"),
         L{QStringLiteral("Importe inicial del préstamo"), QStringLiteral("Importe de cada vencimiento"), kRate,
           kPayments},
         L{}, lastOne, kLoanTerm},
        {8, QStringLiteral("- Calcular el valor final de una inversión con depósitos regulares"),
         QStringLiteral("Valor final de una inversión que contiene depósitos regulares"),
         L{QStringLiteral("Importe de cada depósito"), kRate, kDepositTerm, kDeposits}, L{}, lastTwo,
         QStringLiteral("Valor final de la inversión"), true},
        {9, QStringLiteral("- Calcular el depósito para llegar a una inversión final"),
         QStringLiteral("Importe de cada depósito para conseguir una inversión final"),
         L{QStringLiteral("Valor final de la inversión"), kRate, kDepositTerm, kDeposits}, L{}, lastTwo,
         QStringLiteral("Importe de cada depósito")},
        {10, QStringLiteral("- Calcular cuántos depósitos son necesarios para llegar a una inversión final"),
         QStringLiteral("Número de depósitos necesarios para llegar a una inversión final"),
         L{QStringLiteral("Importe de cada depósito"), QStringLiteral("Valor final de la inversión"), kRate, kDeposits},
         L{}, lastOne, kDepositTerm},
        {11, QStringLiteral("- Inversión inicial que permite retiradas regulares durante un periodo determinado"),
         QStringLiteral("Inversión inicial que permite retiros regulares"),
         L{QStringLiteral("Importe de cada retiro"), kRate, kWithdrawalTerm, kWithdrawals}, L{}, lastTwo,
         QStringLiteral("Valor inicial de la inversión requerida")},
        {12, QStringLiteral("- Importe de cada retiro permitiendo soportar una inversión inicial de duración determinada"),
         QStringLiteral("Importe de cada retiro permitiendo una inversión inicial"),
         L{QStringLiteral("Valor inicial de la inversión"), kRate, kWithdrawalTerm, kWithdrawals}, L{}, lastTwo,
         QStringLiteral("Importe máximo de cada retiro")},
        {13, QStringLiteral("- Número de retiros que puede soportar una inversión inicial durante un periodo determinado"),
         QStringLiteral("Número de retiros que permiten soportar una inversión inicial"),
         L{QStringLiteral("Valor inicial de la inversión"), QStringLiteral("Importe de cada retiro"), kRate,
           kWithdrawals},
         L{}, lastOne, kWithdrawalTerm},
    }};
}

const QString kCheckData = QStringLiteral("Debe verificar los datos que ha introducido.");

QString overflowMessage()
{
    return QStringLiteral("El resultado es muy grande y no podrá visualizarse.\n") + kCheckData;
}

QString arithmeticMessage(const QString &failure)
{
    return QStringLiteral("Se ha producido un error al calcular el resultado :\n- \"") + failure
        + QStringLiteral("\"\n\n") + kCheckData;
}

QString invalidMessage(const QString &label)
{
    return QStringLiteral("El valor de la zona \"%1\" no es válida.").arg(label);
}

// The arithmetic with its failures noted instead of producing inf or NaN
// silently: the first failure wins.
struct Arith {
    // Empty as long as all steps worked; run() tests it before it looks at the result.
    QString failure;

    long double div(long double a, long double b)
    {
        if (b == 0) {
            fail(QStringLiteral("División por cero"));
            // The 0 only lets the formula run to its end; run() drops the result once a failure is
            // noted.
            return 0;
        }
        return a / b;
    }
    long double ln(long double x)
    {
        // Written as a negation so that NaN is refused as well.
        if (!(x > 0)) {
            fail(QStringLiteral("Logaritmo de un número negativo o nulo"));
            return 0;
        }
        return std::log(x);
    }
    // x^y through exp and ln.
    long double power(long double x, long double y) { return std::exp(y * ln(x)); }
    void fail(const QString &why)
    {
        // Later failures often follow from the 0 returned by the first. In calculation 3 an
        // initial amount of 0 fails the division and then the logarithm, and the user is told of
        // the division.
        if (failure.isEmpty())
            failure = why;
    }
};

// x multiplied by itself n times, from 1; 1 when n <= 0. Long terms are
// raised by squaring so that a huge count cannot hang the window.
long double repeatedProduct(long double x, int n)
{
    long double q = 1;
    if (n <= 0)
        return q;
    if (n <= 100000) {
        for (int k = 0; k < n; ++k)
            q *= x;
        return q;
    }
    long double base = x;
    // The bits of n choose which squares are multiplied in: 13 = 8 + 4 + 1 would take x^8, x^4 and
    // x. An int needs at most 31 rounds.
    for (unsigned e = unsigned(n); e; e >>= 1) {
        if (e & 1)
            q *= base;
        base *= base;
    }
    return q;
}

// The integer part, plus one when a fractional part remains.
long double up(long double x)
{
    // 69.66 gives 70, while 12 stays 12: a period begun counts as a whole one.
    const long double whole = std::trunc(x);
    return whole != x ? whole + 1 : whole;
}

QString withThousands(QString digits)
{
    QString sign;
    // The sign is set aside so that it does not count as a digit; "-123" would otherwise become
    // "-.123".
    if (digits.startsWith(QLatin1Char('-'))) {
        sign = QStringLiteral("-");
        digits.remove(0, 1);
    }
    // Going from the right keeps the positions still to come valid: "1234567" becomes "1234.567",
    // then "1.234.567".
    for (qsizetype pos = digits.size() - 3; pos > 0; pos -= 3)
        digits.insert(pos, QLatin1Char('.'));
    return sign + digits;
}

// `decimals` decimals after a point, whatever the desktop's language.
QString fixed(long double value, int decimals)
{
    char buffer[5200]; // the largest long double has 4933 integer digits
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (written.ec != std::errc())
        return QString();
    QString text = QString::fromLatin1(buffer, written.ptr - buffer);
    // Avoids a negative zero: -0.001 with two decimals is shown as "0.00".
    bool allZero = true;
    for (QChar c : text)
        if (c.isDigit() && c != QLatin1Char('0'))
            allZero = false;
    if (allZero && text.startsWith(QLatin1Char('-')))
        text.remove(0, 1);
    return text;
}

} // namespace

const Calculation &calculation(int number)
{
    // Built at the first call, because the rows copy the label constants above, which must be set
    // up by then.
    static const std::array<Calculation, Count> all = makeCalculations();
    // A number outside the table falls back to the first calculation, so the index below is always
    // in range.
    if (number < 1 || number > Count)
        number = 1;
    return all[number - 1];
}

const std::array<Group, 4> &groups()
{
    // The two numbers of a group are its first and last calculation, both included; they have to
    // follow the rows of the table.
    static const std::array<Group, 4> all{{
        {QStringLiteral("Inversión"), 1, 4},
        {QStringLiteral("Préstamo"), 5, 7},
        {QStringLiteral("Inversión con depósitos regulares"), 8, 10},
        {QStringLiteral("Inversión con retiradas regulares"), 11, 13},
    }};
    return all;
}

QString optionalLabel() { return QStringLiteral("Importe inicial"); }

QString copiedMessage() { return QStringLiteral("Cálculo copiado en portapapeles"); }

QString formatAmount(long double value)
{
    QString text = fixed(value, 2);
    // With two decimals there is a point whenever the text is not empty. Only the part before it
    // is grouped: 1234567.891 gives "1.234.567,89".
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    return withThousands(text.left(point)) + QLatin1Char(',') + text.mid(point + 1);
}

QString formatRate(long double value) { return fixed(value, 6).replace(QLatin1Char('.'), QLatin1Char(',')); }

// Right-aligned to ten characters with blanks in front, so 70 has eight blanks before it.
QString formatCount(long long value) { return QStringLiteral("%1").arg(value, 10); }

bool readDecimal(const QString &text, long double *value)
{
    return readDecimalInput(text, 64, SignInput::Allowed, value);
}

bool readAmount(const QString &text, long double *value)
{
    const auto m = enteredAmount(text);
    if (!m)
        return false;
    *value = (long double)m->cents() / 100.0L;
    return true;
}

bool isAmountInput(const Calculation &c, int input)
{
    // Input 0 is the optional amount; inputs 1 to 4 belong to labels[0] to labels[3]. In
    // calculation 5 only input 1 is an amount: 2 is the rate, 3 and 4 are whole numbers.
    if (input == 0)
        return c.hasOptionalInput;
    return input >= 1 && input <= 4 && !c.integer[size_t(input - 1)] && c.labels[size_t(input - 1)] != kRate;
}

bool readWhole(const QString &text, int *value)
{
    const QString t = text.trimmed();
    // Eighteen digits always fit a qlonglong, so the conversion cannot overflow before the
    // comparison with INT_MAX.
    if (t.isEmpty() || t.size() > 18)
        return false;
    // No sign is accepted, so the value is never negative; run() relies on this for its counts.
    for (QChar c : t)
        if (!(c.isDigit() && c.unicode() < 128))
            return false;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok || v > INT_MAX)
        return false;
    *value = int(v);
    return true;
}

Result run(int number, const std::array<QString, 5> &inputs)
{
    const Calculation &c = calculation(number);
    Result result;
    long double e[5] = {0, 0, 0, 0, 0};
    // A blank optional amount counts as not given and is no error.
    const bool optional = c.hasOptionalInput && !inputs[0].trimmed().isEmpty();
    if (optional && !readAmount(inputs[0], &e[0])) {
        result.status = Result::InvalidInput;
        result.field = 0;
        result.message = invalidMessage(optionalLabel());
        return result;
    }
    // Stops at the first bad input and reports its place, counted as in `inputs`, where 1 is the
    // first labelled one.
    for (int k = 0; k < 4; ++k) {
        bool ok;
        if (c.integer[k]) {
            int whole = 0;
            ok = readWhole(inputs[k + 1], &whole);
            e[k + 1] = whole;
        } else if (isAmountInput(c, k + 1)) {
            ok = readAmount(inputs[k + 1], &e[k + 1]);
        } else {
            ok = readDecimal(inputs[k + 1], &e[k + 1]);
        }
        if (!ok) {
            result.status = Result::InvalidInput;
            result.field = k + 1;
            result.message = invalidMessage(c.labels[k]);
            if (c.integer[k])
                result.message += QStringLiteral("\nDebe tener un valor entre 0 y %1.").arg(INT_MAX);
            return result;
        }
    }

    Arith a;
    // How the result is written, and whether it must fit an int. In the two OrError shapes a
    // result of 0 stands for "no answer".
    enum { Amount, Rate, Whole, WholeOrError, PlainWholeOrError } shape = Amount;
    long double r = 0;
    const long double E0 = e[0], E1 = e[1], E2 = e[2], E3 = e[3], E4 = e[4];
    switch (c.number) {
    case 1:
        // Compound interest: E3 periods a year, E3 * E4 / 12 periods in all. 1000 at 12 % with 12
        // periods a year over 12 months is 1000 x 1.01^12, shown as "1.126,83". The exponent need
        // not be whole, hence power().
        r = E1 * a.power(1 + a.div(E2 / 100, E3), E3 * E4 / 12);
        break;
    case 2:
        // The same growth factor as in case 1, divided out instead of multiplied in.
        r = a.div(E1, a.power(1 + a.div(E2 / 100, E3), E3 * E4 / 12));
        break;
    case 3:
        // Case 1 solved for the rate: the logarithm of the total growth is spread over the
        // periods, exp() gives back the growth of one period, and E3 * 100 makes it a yearly
        // percentage.
        r = E3 * (std::exp(a.div(a.div(a.ln(a.div(E2, E1)), E3), E4) * 12) - 1) * 100;
        shape = Rate;
        break;
    case 4:
        // The two logarithms give the number of periods, then / E4 * 12 turns it into months
        // before rounding up. Doubling an amount at 12 % with 12 periods a year takes 69.66, so 70
        // months.
        r = up(a.div(a.div(a.ln(a.div(E2, E1)), a.ln(1 + a.div(E3 / 100, E4))), E4) * 12);
        shape = Whole;
        break;
    case 5: {
        const long double i = a.div(E2 / 100, E4);
        // i is the rate of one period. A loan of 10000 at 12 % over 12 monthly instalments gives
        // 100 / (1 - 1.01^-12), about 888.49. A rate or term of 0 makes the divisor 0 and is
        // reported as a division by zero.
        r = a.div(E1 * i, 1 - a.power(1 + i, -E3));
        break;
    }
    case 6: {
        const long double i = a.div(E2 / 100, E4);
        // The inverse of case 5; E4 * E1 * 100 / E2 is the instalment divided by the rate of one
        // period.
        r = a.div(E4 * E1 * 100, E2) * (1 - a.power(1 + i, -E3));
        break;
    }
    case 7: {
        // f is the share of the first instalment that goes to interest. A loan of 10000 at 12 %
        // with 12 instalments of 100 a year has f = 1, which is shown as "Error".
        const long double f = a.div(a.div(E1 * E3 / 100, E2), E4);
        // From f = 1 on, the instalment never covers the interest.
        r = f >= 1 ? 0 : up(a.div(-a.ln(1 - f), a.ln(1 + a.div(E3 / 100, E4))));
        shape = WholeOrError;
        break;
    }
    case 8:
    case 9:
    case 11:
    case 12: {
        // q is the growth of one unit over all E3 periods, shared by the four cases. E3 came
        // through readWhole(), so the cast to int loses nothing.
        const long double q = repeatedProduct(1 + a.div(E2 / 100, E4), int(E3));
        if (c.number == 8) {
            // Each deposit is made at the end of its period: 100 a month at 12 % for 12 months
            // gives 100 x (q - 1) / 0.01, about 1268.25.
            r = a.div(E4 * E1 * (q - 1) * 100, E2);
            // The initial amount grows at the same rate, over the same periods.
            if (optional)
                r += E0 * q;
        } else if (c.number == 9) {
            // Case 8 without the initial amount, solved for the deposit. With a rate or count of
            // 0, q is 1 and the division fails.
            r = a.div(a.div(E2 * E1 / 100, E4), q - 1);
        } else if (c.number == 11) {
            // The value today of all withdrawals: each is discounted, which gives the factor 1 - 1
            // / q.
            r = a.div(E4 * E1 * (1 - a.div(1, q)) * 100, E2);
        } else {
            // The inverse of case 11, since 1 / (q - 1) + 1 equals 1 / (1 - 1 / q).
            r = a.div(E2 * E1 / 100, E4) * (a.div(1, q - 1) + 1);
        }
        break;
    }
    case 10: {
        const long double i = a.div(E3 / 100, E4);
        // Case 8 solved for the count, rounded up to reach the target: deposits of 100 towards
        // 1000 at 1 % a period give ln 1.1 / ln 1.01 = 9.58, so 10.
        r = up(a.div(a.ln(a.div(E2 * i, E1) + 1), a.ln(1 + i)));
        shape = Whole;
        break;
    }
    case 13: {
        // g is what remains of 1 after the share of a withdrawal that the first period's interest
        // pays. At g <= 0 the interest alone covers the withdrawals and the money never runs out,
        // so there is no count. 1000 at 1 % a period with withdrawals of 100 has g = 0.9 and gives
        // 10.59, so 11.
        const long double g = 1 - a.div(a.div(E1 * E3 / 100, E4), E2);
        r = g <= 0 ? 0 : up(a.div(-a.ln(g), a.ln(1 + a.div(E3 / 100, E4))));
        shape = PlainWholeOrError;
        break;
    }
    }

    // Must come before the range test: after a failure r was worked out from placeholder zeros and
    // may look like a normal number.
    if (!a.failure.isEmpty()) {
        result.status = Result::ArithmeticError;
        result.message = arithmeticMessage(a.failure);
        return result;
    }
    const bool whole = shape == Whole || shape == WholeOrError || shape == PlainWholeOrError;
    // Amounts and rates are cast to double below and counts are limited to the int range, so
    // anything beyond is reported as an overflow. isfinite() also catches NaN.
    if (!std::isfinite(r) || std::fabs(r) > (long double)DBL_MAX
        || (whole && (r > (long double)INT_MAX || r < (long double)INT_MIN))) {
        result.status = Result::Overflow;
        result.message = overflowMessage();
        return result;
    }
    switch (shape) {
    case Amount: result.text = formatAmount(double(r)); break;
    case Rate: result.text = formatRate(double(r)); break;
    case Whole: result.text = formatCount((long long)r); break;
    case WholeOrError:
        result.text = r == 0 ? QStringLiteral("Error") : formatCount((long long)r);
        break;
    case PlainWholeOrError:
        // Unlike formatCount(), this writes the count without blanks in front.
        result.text = r == 0 ? QStringLiteral("Error") : QString::number((long long)r);
        break;
    }
    return result;
}

QString clipboardText(const Calculation &c, bool optionalShown, const std::array<QString, 5> &texts,
                      const QString &resultText)
{
    // The lines between title, inputs and result are 53 characters long; each label and each value
    // is set off by an empty line.
    const QString underscores(53, QLatin1Char('_'));
    QStringList lines{c.title, underscores};
    // `texts` is numbered like the inputs of run(): 0 is the optional amount, 1 to 4 the labelled
    // ones. The caller decides whether the optional amount is listed.
    if (optionalShown)
        lines << QString() << optionalLabel() << QString() << texts[0];
    for (int k = 0; k < 4; ++k)
        lines << QString() << c.labels[k] << QString() << texts[k + 1];
    lines << underscores << QString() << c.resultCaption << QString() << resultText;
    return lines.join(QLatin1Char('\n'));
}

QStringList printLines(const Calculation &c, bool optionalShown, const std::array<QString, 5> &texts,
                       const QString &resultText)
{
    // Puts label and value on one line, as "label :     value", where clipboardText() uses
    // separate lines.
    const QString gap = QStringLiteral(" :     ");
    QStringList lines{c.title};
    if (optionalShown)
        lines << optionalLabel() + gap + texts[0];
    for (int k = 0; k < 4; ++k)
        lines << c.labels[k] + gap + texts[k + 1];
    lines << c.resultCaption + gap + resultText;
    return lines;
}

} // namespace FinancialCalculator
