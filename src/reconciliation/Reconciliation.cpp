/*
 * Helpers for reconciling an account with a bank statement: they read and tidy the typed balance
 * and date, turn pointed operations into reconciled ones and build an operation that covers a
 * remaining difference. Only reconcilePointed() changes the account; the adjustment is returned to
 * the caller, who owns it.
 */
#include "reconciliation/Reconciliation.h"

#include "model/EntryRules.h"
#include "model/Dates.h"

namespace Reconciliation {

QStringList choiceItems()
{
    return {QStringLiteral("Continuar a puntear la cuenta"), QStringLiteral("Ajustar el saldo automáticamente")};
}

// A lone "-" counts as missing too: it is what toggleStatementSign() makes of an empty field.
bool statementMissing(const QString &text)
{
    const QString t = text.trimmed();
    return t.isEmpty() || t == QLatin1String("-");
}

// Missing and unreadable texts both give zero, so zero alone doesn't prove that a balance was
// typed.
Money StatementValue(const QString &text)
{
    if (statementMissing(text))
        return Money();
    return enteredAmount(text).value_or(Money());
}

QString toggleStatementSign(const QString &text)
{
    if (text.startsWith(QLatin1Char('-')))
        return text.mid(1);
    return QLatin1Char('-') + text;
}

// Blank text and a typed zero stay as they are, unreadable text is cleared, and any other amount
// is rewritten in fixed form.
QString statementTextOnExit(const QString &text)
{
    if (text.trimmed().isEmpty())
        return text;
    const auto value = enteredAmount(text);
    if (!value)
        return QString();
    return value->isZero() ? text : value->toFixed();
}

// Blank stands for today. A text that can't be read as a date gives ok false and an empty date.
StatementDate statementDateOf(const QString &text)
{
    StatementDate r;
    if (text.trimmed().isEmpty()) {
        r.date = Dates::format(Dates::today());
        return r;
    }
    const DateEntryResult entry = normalizeDateEntry(text);
    r.ok = entry.ok && !entry.text.isEmpty();
    r.date = r.ok ? entry.text : QString();
    return r;
}

// Only marks equal to "P" become "R", each with the given date. The account's reconciliation date
// is set even when the count is 0.
int reconcilePointed(AccountEdit &edit, const QString &date)
{
    Account &data = edit.account();
    int count = 0;
    for (Operation *op : data.Operations) {
        if (op->Mark != QLatin1String("P"))
            continue;
        op->Mark = QStringLiteral("R");
        op->MarkDate = date;
        ++count;
    }
    data.User.Reconciliation = date;
    return count;
}

// Both limits are included, so the amount fits whichever sign it has.
bool adjustmentFits(Money difference)
{
    const Money largest = Money::fromCents(Money::kMaxCents);
    return difference <= largest && difference >= -largest;
}

std::unique_ptr<Operation> adjustmentOperation(Money difference, const QString &date)
{
    if (difference.isZero() || !adjustmentFits(difference))
        return nullptr;
    auto op = std::make_unique<Operation>();
    op->Date = date;
    op->DateValue = date;
    if (difference > Money()) {
        op->Type = QStringLiteral("Gasto");
        op->Debit = difference.toFixed();
    } else {
        op->Type = QStringLiteral("Ingreso");
        op->Credit = (-difference).toFixed();
    }
    op->Payee = kAdjustmentPayee;
    op->Notes = QStringLiteral("Ajuste de la conciliación el %1").arg(date);
    // Marked as pointed, so a reconcilePointed() run after it joins the account turns it into "R"
    // with the rest.
    op->Mark = QStringLiteral("P");
    op->MarkDate = date;
    return op;
}

} // namespace Reconciliation
