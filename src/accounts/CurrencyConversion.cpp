#include "CurrencyConversion.h"

#include "Account.h"
#include "PageFillers.h"

#include <cmath>

namespace {

// The largest amount a converted record may hold (what 15 characters of
// "%.2f" can write), and the largest total, far from the limit of the type.
constexpr long double kMaxCents = 99999999999999.0L;
constexpr long double kMaxTotalCents = 1.0e17L;

long double convertedCents(qint64 cents, long double rate, ConvertDirection direction)
{
    return direction == ConvertDirection::Divide ? cents / rate : cents * rate;
}

// Walks every amount text of the account: f(text) for each one that parses.
template <class F>
void forEachAmount(Account &a, F f)
{
    for (Operation *op : a.Operations) {
        f(op->Debit.text());
        f(op->Credit.text());
        for (const SplitLine &s : op->Splits)
            f(s.Amount.text());
    }
    for (Schedule *s : a.Schedules)
        f(s->AmountSched);
    for (BudgetLine *b : a.Budgets)
        f(b->AmountBud);
    f(a.User.OpeningBalance);
    f(a.User.DecouvertAutorise);
    f(a.User.MontantMax);
}

QString convertText(const QString &text, long double rate, ConvertDirection direction)
{
    if (text.trimmed().isEmpty())
        return text;
    const auto m = Money::parse(text);
    if (!m)
        return text;
    return convertAmount(*m, rate, direction).toFixed();
}

} // namespace

Money convertAmount(Money amount, long double rate, ConvertDirection direction)
{
    // On the hundredths themselves, so that an exact half stays one.
    const long double c = convertedCents(amount.cents(), rate, direction);
    const long double r = c < 0 ? -std::floor(-c + 0.5L) : std::floor(c + 0.5L);
    if (!std::isfinite(r) || std::fabs(r) > 9.0e17L)
        return Money();
    return Money::fromCents(qint64(r));
}

ConversionResult convertAccount(Account &a, long double rate, ConvertDirection direction, const QString &symbol,
                                const QString &today, const QString &payee)
{
    ConversionResult r;
    if (!std::isfinite(double(rate)) || rate <= 0) {
        r.error = QStringLiteral("La tasa de conversión no es válida");
        return r;
    }
    if (symbol.trimmed().isEmpty()) {
        r.error = QStringLiteral("Símbolo monetario no introducido");
        return r;
    }

    // Everything is checked before anything changes.
    bool tooLarge = false;
    long double total = 0;
    forEachAmount(a, [&](const QString &text) {
        if (text.trimmed().isEmpty())
            return;
        if (const auto m = Money::parse(text)) {
            const long double c = std::fabs(convertedCents(m->cents(), rate, direction));
            total += c;
            if (!(c <= kMaxCents))
                tooLarge = true;
        }
    });
    r.oldBalance = a.ComputeBalances(QString()).Final;
    const long double expected = convertedCents(r.oldBalance.cents(), rate, direction);
    if (tooLarge || !(total <= kMaxTotalCents) || !(std::fabs(expected) <= kMaxTotalCents)) {
        r.error = QStringLiteral("Los importes convertidos serían demasiado grandes; la cuenta no se ha convertido.");
        return r;
    }
    r.expectedBalance = convertAmount(r.oldBalance, rate, direction);

    // The operations (split lines included), the schedules and the budget
    // lines, with the progress shown.
    ConvertAmounts(a, direction == ConvertDirection::Multiply, double(rate));
    a.User.OpeningBalance = convertText(a.User.OpeningBalance, rate, direction);
    a.User.DecouvertAutorise = convertText(a.User.DecouvertAutorise, rate, direction);
    a.User.MontantMax = convertText(a.User.MontantMax, rate, direction);
    a.User.CurrencyString = symbol.trimmed();

    const Money converted = a.ComputeBalances(QString()).Final;
    const Money difference = r.expectedBalance - converted;
    if (!difference.isZero()) {
        auto op = std::make_unique<Operation>();
        op->Date = today;
        op->DateValue = today;
        op->Type = QStringLiteral("Gasto");
        op->Payee = payee;
        op->Notes = kRoundingNote;
        if (difference.isNegative())
            op->Debit = difference.abs().toFixed();
        else
            op->Credit = difference.toFixed();
        r.roundingOperation = a.appendOperation(std::move(op));
    }
    r.newBalance = a.ComputeBalances(QString()).Final;
    r.ok = true;
    return r;
}

int renumberCheques(Account &a, int digits)
{
    int count = 0;
    for (Operation *op : a.Operations) {
        const QString &t = op->Type;
        QString number;
        bool plain = true;
        for (QChar c : t) {
            if (c >= u'0' && c <= u'9')
                number.append(c);
            else if (c != u' ') {
                plain = false;
                break;
            }
        }
        if (!plain || number.isEmpty())
            continue;
        bool ok = false;
        const qulonglong n = number.toULongLong(&ok);
        if (!ok)
            continue;
        op->Type = QStringLiteral("Cheque ") + QString::number(n).rightJustified(qMax(1, digits), QLatin1Char('0'));
        ++count;
    }
    return count;
}
