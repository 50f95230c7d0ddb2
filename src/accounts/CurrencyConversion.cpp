/*
 * Converts an account's amounts to another currency by one rate, and separately rewrites bare
 * cheque numbers in operation types. convertAccount runs convertRecords, which measures every
 * amount first, lets ConvertAmounts change the lists, converts the user's own limits and then
 * books any rounding gap as an extra operation. ConvertAmounts makes its own check of sizes before
 * it writes, so it can also be called alone. Both entry points that take an AccountEdit discard it
 * when there is nothing to keep.
 */
#include "accounts/CurrencyConversion.h"

#include "model/Account.h"
#include "model/UserPrompts.h"

#include <cmath>

namespace {

// The largest amount a converted record may hold (what 15 characters of
// "%.2f" can write), and the largest total, far from the limit of the type.
constexpr long double kMaxCents = 99999999999999.0L;
// Lies below the 9.0e17 at which convertAmount gives up, so a balance that passes this limit is
// never turned into a default Money there.
constexpr long double kMaxTotalCents = 1.0e17L;

// Gives unrounded hundredths: 1.25 divided by 2 is 125 / 2 = 62.5. The rate being a long double
// keeps this from being an integer division.
long double convertedCents(qint64 cents, long double rate, ConvertDirection direction)
{
    return direction == ConvertDirection::Divide ? cents / rate : cents * rate;
}

// Walks every amount text of the account: f(text) for each one that parses.
template <class F>
void forEachAmount(Account &a, F f)
{
    // An operation's own amount and its split lines are both visited, so a debit of 10.00 split
    // into 6.00 and 4.00 adds 20.00 to a sum made here. That sum serves as an upper bound, not as
    // a balance.
    for (Operation *op : a.Operations) {
        f(op->Debit.text());
        f(op->Credit.text());
        for (const SplitLine &s : op->Splits)
            f(s.Amount.text());
    }
    for (Schedule *s : a.Schedules)
        f(s->Amount);
    for (BudgetLine *b : a.Budgets)
        f(b->Amount);
    f(a.User.OpeningBalance);
    f(a.User.AllowedOverdraft);
    f(a.User.MaxAmount);
}

// Blank and unreadable texts come back untouched, unlike in the schedules, where ConvertAmounts
// writes "0" for a text that does not parse.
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
    // floor rounds towards minus infinity, so a negative value is rounded by its size and negated
    // again: 62.5 gives 63 and -62.5 gives -63.
    const long double r = c < 0 ? -std::floor(-c + 0.5L) : std::floor(c + 0.5L);
    if (!std::isfinite(r) || std::fabs(r) > 9.0e17L)
        return Money();
    // The bound above keeps r well inside the range of qint64; casting a value outside it would be
    // undefined.
    return Money::fromCents(qint64(r));
}

static ConversionResult convertRecords(Account &a, UserPrompts &prompts, long double rate, ConvertDirection direction, const QString &symbol,
                                const QString &today, const QString &payee)
{
    ConversionResult r;
    // Tested as a double because ConvertAmounts receives the rate in that type; a long double
    // beyond its range would arrive there as infinite.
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
    // Only measures. The callback gets texts and has no way to change the account, so a refusal
    // further down leaves all records as they were.
    forEachAmount(a, [&](const QString &text) {
        if (text.trimmed().isEmpty())
            return;
        if (const auto m = Money::parse(text)) {
            const long double c = std::fabs(convertedCents(m->cents(), rate, direction));
            total += c;
            // Written as a negated "<=" so that a NaN, for which every comparison is false, counts
            // as too large as well.
            if (!(c <= kMaxCents))
                tooLarge = true;
        }
    });
    // Must be read before ConvertAmounts overwrites the amounts in place; the old balance can't be
    // recovered afterwards.
    r.oldBalance = a.ComputeBalances(QString()).Final;
    const long double expected = convertedCents(r.oldBalance.cents(), rate, direction);
    if (tooLarge || !(total <= kMaxTotalCents) || !(std::fabs(expected) <= kMaxTotalCents)) {
        r.error = QStringLiteral("Los importes convertidos serían demasiado grandes; la cuenta no se ha convertido.");
        return r;
    }
    // Rounded once, whereas the records are rounded one by one. Three credits of 0.10 divided by 3
    // become 0.03 each, 0.09 in all, while their sum of 0.30 becomes 0.10; the missing 0.01 is
    // booked below as a credit.
    r.expectedBalance = convertAmount(r.oldBalance, rate, direction);

    // The operations (split lines included), the schedules and the budget
    // lines, with the progress shown.
    ConvertAmounts(a, prompts, direction == ConvertDirection::Multiply, double(rate));
    // ConvertAmounts does not touch these three texts. They have to be converted before the
    // balance is computed again for the comparison.
    a.User.OpeningBalance = convertText(a.User.OpeningBalance, rate, direction);
    a.User.AllowedOverdraft = convertText(a.User.AllowedOverdraft, rate, direction);
    a.User.MaxAmount = convertText(a.User.MaxAmount, rate, direction);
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
        // A negative difference means the converted records add up to too much, so a debit takes
        // it off; the amount itself is written without a sign.
        if (difference.isNegative())
            op->Debit = difference.abs().toFixed();
        else
            op->Credit = difference.toFixed();
        // The account takes ownership of the operation; r keeps only a plain pointer, which
        // convertAccount uses for the selection.
        r.roundingOperation = a.appendOperation(std::move(op));
    }
    r.newBalance = a.ComputeBalances(QString()).Final;
    r.ok = true;
    return r;
}

// Blanks are skipped wherever they stand: "12 34" with 6 digits becomes "Cheque 001234". A type
// already rewritten contains letters and is passed over, so a second run changes nothing.
static int renumberChequesOf(Account &a, int digits)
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
        // Too many digits for 64 bits: the type stays as it is and is not counted.
        if (!ok)
            continue;
        // Going through the number drops leading zeros before padding, so "007" with 1 digit gives
        // "Cheque 7". A number longer than the width is not cut.
        op->Type = QStringLiteral("Cheque ") + QString::number(n).rightJustified(qMax(1, digits), QLatin1Char('0'));
        ++count;
    }
    return count;
}

// ---- Converting every stored amount ----------------------------------------------

namespace {

// Carries the rate and its direction, so that the size check and the conversion can't use
// different ones.
struct Converter
{
    bool multiply;
    long double rate;
    Money operator()(Money m) const { return multiply ? m.multipliedBy(rate) : m.dividedBy(rate); }
    // Whether m converted stays within the largest amount a text may hold
    // (beyond it the converted file could not be read back).
    bool fits(Money m) const
    {
        const long double cents = multiply ? (long double)m.cents() * rate : (long double)m.cents() / rate;
        return std::isfinite(cents) && std::fabs(cents) <= (long double)Money::kMaxCents;
    }
};

// Whether every amount that ConvertAmounts changes fits once converted.
bool allAmountsFit(const Account &data, const Converter &convert)
{
    // An amount that does not parse counts as fitting, since it will not be multiplied or divided.
    const auto textFits = [&convert](const QString &text) {
        const auto v = Money::parse(text);
        return !v || convert.fits(*v);
    };
    for (const Operation *op : data.Operations) {
        if ((op->Debit.isValid() && !convert.fits(op->Debit.value()))
            || (op->Credit.isValid() && !convert.fits(op->Credit.value())))
            return false;
        for (const SplitLine &line : op->Splits)
            if (!textFits(line.Amount.text()))
                return false;
    }
    for (const Schedule *e : data.Schedules)
        if (!textFits(e->Amount))
            return false;
    for (const BudgetLine *b : data.Budgets)
        if (!textFits(b->Amount))
            return false;
    return true;
}

void convertAmountText(AmountText &amount, const Converter &convert)
{
    if (amount.isEmpty() || !amount.isValid())
        return; // empty stays empty; an amount that does not read is kept
    // The same conversion of the same value gives the newTotal of convertSplitLines, which is why
    // the split lines can match this text exactly.
    amount = convert(amount.value()).toFixed();
}

// Split lines are converted one by one; when they added up to the operation's
// amount before, the last line takes the rounding so that they still do.
void convertSplitLines(Operation &op, Money oldTotal, bool totalKnown, const Converter &convert)
{
    if (op.Splits.isEmpty())
        return;
    Money oldSum;
    bool allRead = true;
    QList<std::optional<Money>> values;
    values.reserve(op.Splits.size());
    for (const SplitLine &line : op.Splits) {
        const auto v = Money::parse(line.Amount.text());
        values.append(v);
        if (v)
            oldSum += *v;
        else
            allRead = false;
    }
    // Lines that did not add up before, or that include an unreadable one, are each converted on
    // their own; their mismatch is not hidden in the last line.
    const bool balanced = totalKnown && allRead && oldSum == oldTotal;
    const Money newTotal = convert(oldTotal);
    Money newSum;
    for (qsizetype i = 0; i < op.Splits.size(); ++i) {
        if (!values[i])
            continue;
        Money v = convert(*values[i]);
        // Balanced implies that every line was read, so newSum already holds all the earlier lines
        // here.
        if (balanced && i == op.Splits.size() - 1)
            v = newTotal - newSum;
        newSum += v;
        op.Splits[i].Amount = v.toFixed();
    }
}

} // namespace

// All or nothing: both refusals come before the first write, so a false return means that no
// amount has changed.
bool ConvertAmounts(Account &data, UserPrompts &prompts, bool Multiply, double Rate)
{
    if (!std::isfinite(Rate) || Rate == 0.0)
        return false;
    const Converter convert{Multiply, static_cast<long double>(Rate)};
    if (!allAmountsFit(data, convert))
        return false;

    const int n = data.Operations.count();
    prompts.progressBegin(QStringLiteral("Progresión"), {QString()});
    // The destructor closes the progress display however the function is left, after the schedules
    // and budget lines too.
    struct ProgressEnd { UserPrompts &prompts; ~ProgressEnd() { prompts.progressEnd(); } } progressEnd{prompts};
    // Limits the updates to about a hundred: 1000 operations report every 10th one, and fewer than
    // 200 report each.
    const int step = qMax(1, n / 100);
    for (int i = 0; i < n; ++i) {
        Operation &op = *data.Operations.at(i);
        // The amount the split lines share: the debit, else the credit.
        const AmountText &total = op.Debit.isEmpty() ? op.Credit : op.Debit;
        const bool totalKnown = !total.isEmpty() && total.isValid();
        // Copied before the conversions below, because `total` is a reference to the very field
        // they overwrite.
        const Money oldTotal = total.value();
        convertAmountText(op.Debit, convert);
        convertAmountText(op.Credit, convert);
        convertSplitLines(op, oldTotal, totalKnown, convert);
        if (i % step == 0 || i == n - 1)
            prompts.progressSet(0, i, qMax(n - 1, 1));
    }
    for (Schedule *e : data.Schedules) {
        const auto v = Money::parse(e->Amount);
        e->Amount = v ? convert(*v).toFixed() : QStringLiteral("0");
    }
    for (BudgetLine *b : data.Budgets) {
        // An empty budget amount stays empty instead of becoming "0"; the schedules above have no
        // such exception.
        if (b->Amount.isEmpty())
            continue;
        const auto v = Money::parse(b->Amount);
        b->Amount = v ? convert(*v).toFixed() : QStringLiteral("0");
    }
    return true;
}

// When the balances already agreed, roundingOperation is null and select is called with that null.
ConversionResult convertAccount(AccountEdit &edit, UserPrompts &prompts, long double rate, ConvertDirection direction,
                                const QString &symbol, const QString &today, const QString &payee)
{
    const ConversionResult r = convertRecords(edit.account(), prompts, rate, direction, symbol, today, payee);
    if (r.ok)
        edit.select(r.roundingOperation);
    else
        edit.discard();
    return r;
}

int renumberCheques(AccountEdit &edit, int digits)
{
    const int count = renumberChequesOf(edit.account(), digits);
    if (count == 0)
        edit.discard();
    return count;
}
