/*
 * Moves account settings between the stored AccountDetails and the editable fields of a form.
 * parameterFieldsOf fills the form, checkParameterFields reports what is wrong with it, and
 * applyParameterFields writes it back and says whether the currency or group changed. The apply
 * step does not depend on the check having passed: a limit or rate it cannot read leaves the
 * stored value alone. Amounts and rates go through the same two parsers in both steps, so check
 * and apply agree on what is valid.
 */
#include "accounts/AccountParameters.h"

#include "model/Account.h"
#include "model/EntryRules.h"
#include "model/Money.h"
#include "model/Utils.h"

#include <cmath>

namespace {

// Limits of the dialog's amounts: 15 characters, two decimals.
constexpr qint64 kMaxLimitCents = 99999999999999LL; // 999.999.999.999,99

// Blank means a limit of zero, while null means the text is wrong. The size is tested without the
// sign, so a negative limit is accepted down to the same bound.
std::optional<Money> limitAmount(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Money();
    const auto m = enteredAmount(t);
    if (!m || m->abs().cents() > kMaxLimitCents)
        return std::nullopt;
    return m;
}

} // namespace

// Empty stands for "no rate", which parameterFieldsOf relies on to switch the counter-value off. A
// rate of 166.386 gives "166,386".
QString rateText(double rate)
{
    if (!std::isfinite(rate) || rate <= 0)
        return QString();
    QString t = QString::number(rate, 'g', 15);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

// Comma and point both serve as the decimal mark, and there is no grouping: "1.234,5" turns into
// "1.234.5" and is refused for its two points.
std::optional<double> parseRate(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty() || t.size() > 30)
        return std::nullopt;
    int points = 0, digits = 0;
    for (QChar c : t) {
        if (c == u'.')
            ++points;
        else if (c >= u'0' && c <= u'9')
            ++digits;
        else
            return std::nullopt;
    }
    if (points > 1 || digits == 0)
        return std::nullopt;
    bool ok = false;
    const double r = t.toDouble(&ok);
    // Zero is refused as well, so a parsed rate is above 0 and at most 1e9.
    if (!ok || !std::isfinite(r) || r <= 0 || r > 1e9)
        return std::nullopt;
    return r;
}

AccountParameterFields parameterFieldsOf(const AccountDetails &u)
{
    AccountParameterFields f;
    f.CreationDate = u.CreationDate;
    f.OpeningBalance = u.OpeningBalance;
    f.AllowedOverdraft = u.AllowedOverdraft;
    f.MaxAmount = u.MaxAmount;
    // Assigns only the base part of the form; the fields set above and below are untouched.
    static_cast<OwnerBankFields &>(f) = ownerBankFieldsOf(u);
    f.ScheduleDayMin = qBound(kScheduleDayMinLowest, u.ScheduleDayMin, kScheduleDayMinHighest);
    f.ScheduleInsert = u.ScheduleInsert;
    f.ScheduleDetails = u.ScheduleDetails;
    f.CounterMultiply = u.CounterMultiply == 1 ? 1 : 0;
    f.CounterRate = rateText(u.CounterRate);
    f.CounterCurrency = u.CounterCurrency;
    // Needs the rate and currency filled in just above. The option is shown as on only when both
    // are present, whatever the record says.
    f.CounterValue = u.CounterValue && !f.CounterRate.isEmpty() && !f.CounterCurrency.isEmpty();
    f.BalanceAllowed = u.BalanceAllowed;
    f.Crypt = u.Crypt;
    f.Currency = u.CurrencyString;
    f.Group = u.Group;
    f.Password = u.Password;
    // Both boxes start with the stored password, so a form left untouched passes the confirmation
    // check.
    f.PasswordConfirm = u.Password;
    f.AlertOverdraft = u.AlertOverdraft;
    f.AlertMaxAmount = u.AlertMaxAmount;
    f.AlertSchedules = u.AlertSchedules;
    f.AlertBudget = u.AlertBudget;
    f.AlertBudgetDetail = u.AlertBudgetDetail;
    return f;
}

// Collects every fault instead of stopping at the first, at most one for each kind of field. An
// empty list means the form may be applied.
QList<ParameterFault> checkParameterFields(const AccountParameterFields &f)
{
    QList<ParameterFault> faults;
    if (!f.Password.trimmed().isEmpty()) {
        if (f.PasswordConfirm.isEmpty())
            faults.append({ParameterFault::Password, QStringLiteral("La contraseña no ha sido introducida")});
        else if (f.PasswordConfirm != f.Password)
            faults.append({ParameterFault::Password, QStringLiteral("La contraseña de confirmación no es válida")});
    }
    if (!limitAmount(f.AllowedOverdraft))
        faults.append({ParameterFault::Overdraft, QStringLiteral("El importe de descubierto autorizado no es válido")});
    if (!limitAmount(f.MaxAmount))
        faults.append({ParameterFault::Maximum, QStringLiteral("El importe máximo de la cuenta no es válido")});
    // The rate matters only with the counter-value on. A blank one is no fault, because applying
    // it simply turns the option off.
    if (f.CounterValue && !f.CounterRate.trimmed().isEmpty() && !parseRate(f.CounterRate))
        faults.append({ParameterFault::Rate, QStringLiteral("El tipo de conversión no es válido")});
    return faults;
}

// Kept apart from checkParameterFields, so a wrong bank key does not appear among the faults; the
// caller decides what to do about it.
bool parameterBankCodeValid(const AccountParameterFields &f)
{
    return checkBankAccountKey(f.IdBank.trimmed(), f.IdBranch.trimmed(), f.IdAccount.trimmed(), f.IdControlDigits.trimmed());
}

ParameterChanges applyParameterFields(AccountDetails &u, const AccountParameterFields &f)
{
    ParameterChanges changes;
    // A password of blanks only would lock the account behind an invisible
    // text: it counts as none.
    u.Password = f.Password.trimmed().isEmpty() ? QString() : f.Password;
    u.BalanceAllowed = f.BalanceAllowed;
    u.Crypt = f.Crypt;
    u.ScheduleDetails = f.ScheduleDetails;
    u.ScheduleInsert = f.ScheduleInsert;
    u.ScheduleDayMin = qBound(kScheduleDayMinLowest, f.ScheduleDayMin, kScheduleDayMinHighest);
    const QString currency = f.Currency.trimmed();
    // Only the first four characters are compared with the stored symbol: "EUROS" against a stored
    // "EURO" is no change. A blank entry keeps the old symbol.
    if (!currency.isEmpty() && currency.left(4) != u.CurrencyString.text()) {
        u.CurrencyString = currency;
        changes.currencyChanged = true;
    }
    storeOwnerBankFields(u, f);
    // Unchecked limits keep their stored text.
    if (const auto d = limitAmount(f.AllowedOverdraft))
        u.AllowedOverdraft = d->toFixed();
    // The test is for a readable amount, not for a non-zero one, so a blank field does store zero.
    if (const auto m = limitAmount(f.MaxAmount))
        u.MaxAmount = m->toFixed();
    u.AlertOverdraft = f.AlertOverdraft;
    u.AlertMaxAmount = f.AlertMaxAmount;
    u.AlertSchedules = f.AlertSchedules;
    u.AlertBudget = f.AlertBudget;
    u.AlertBudgetDetail = f.AlertBudgetDetail;
    // Cleaned, trimmed and cut to 40 characters before the comparison; otherwise a longer text
    // would be reported as changed on each save, although the stored group stays the same.
    const QString group = ShortText<40>(replaceReservedChars(f.Group).trimmed()).text();
    changes.groupChanged = group != u.Group.text();
    u.Group = group;
    u.CounterMultiply = f.CounterMultiply == 1 ? 1 : 0;
    u.CounterCurrency = f.CounterCurrency.trimmed();
    const QString rate = f.CounterRate.trimmed();
    // A blank or unreadable rate turns the option off but leaves the last good CounterRate in the
    // record.
    if (rate.isEmpty()) {
        u.CounterValue = false;
    } else if (const auto r = parseRate(rate)) {
        u.CounterRate = *r;
        u.CounterValue = f.CounterValue;
    } else {
        u.CounterValue = false;
    }
    // Comes last so that it overrides the choice made with the rate: without a currency the
    // counter-value cannot stay on.
    if (u.CounterCurrency.isEmpty())
        u.CounterValue = false;
    return changes;
}
