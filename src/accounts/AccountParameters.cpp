#include "AccountParameters.h"

#include "Account.h"
#include "Money.h"
#include "Utils.h"

#include <cmath>

namespace {

// Limits of the dialog's amounts: 15 characters, two decimals.
constexpr qint64 kMaxLimitCents = 99999999999999LL; // 999.999.999.999,99

std::optional<Money> limitAmount(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Money();
    QString normal = t;
    normal.replace(QLatin1Char('.'), QLatin1Char(','));
    const auto m = Money::parse(normal);
    if (!m || m->abs().cents() > kMaxLimitCents)
        return std::nullopt;
    return m;
}

} // namespace

QString rateText(double rate)
{
    if (!std::isfinite(rate) || rate <= 0)
        return QString();
    QString t = QString::number(rate, 'g', 15);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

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
    if (!ok || !std::isfinite(r) || r <= 0 || r > 1e9)
        return std::nullopt;
    return r;
}

AccountParameterFields parameterFieldsOf(const AccountDetails &u)
{
    AccountParameterFields f;
    f.DateCreation = u.DateCreation;
    f.OpeningBalance = u.OpeningBalance;
    f.DecouvertAutorise = u.DecouvertAutorise;
    f.MontantMax = u.MontantMax;
    static_cast<OwnerBankFields &>(f) = ownerBankFieldsOf(u);
    f.ScheduleDayMin = qBound(kScheduleDayMinLowest, u.ScheduleDayMin, kScheduleDayMinHighest);
    f.ScheduleInsert = u.ScheduleInsert;
    f.ScheduleDetails = u.ScheduleDetails;
    f.ContreOpp = u.ContreOpp == 1 ? 1 : 0;
    f.ContreTaux = rateText(u.ContreTaux);
    f.ContreMoney = u.ContreMoney;
    f.ContreValeur = u.ContreValeur && !f.ContreTaux.isEmpty() && !f.ContreMoney.isEmpty();
    f.BalanceAllowed = u.BalanceAllowed;
    f.Crypt = u.Crypt;
    f.Currency = u.CurrencyString;
    f.Group = u.Group;
    f.Password = u.Password;
    f.PasswordConfirm = u.Password;
    f.AlerteDecAutorise = u.AlerteDecAutorise;
    f.AlerteMontantMax = u.AlerteMontantMax;
    f.AlertSchedules = u.AlertSchedules;
    f.AlerteBudget = u.AlerteBudget;
    f.AlerteBudgetDetail = u.AlerteBudgetDetail;
    return f;
}

QList<ParameterFault> checkParameterFields(const AccountParameterFields &f)
{
    QList<ParameterFault> faults;
    if (!f.Password.trimmed().isEmpty()) {
        if (f.PasswordConfirm.isEmpty())
            faults.append({ParameterFault::Password, QStringLiteral("La contraseña no ha sido introducida")});
        else if (f.PasswordConfirm != f.Password)
            faults.append({ParameterFault::Password, QStringLiteral("La contraseña de confirmación no es válida")});
    }
    if (!limitAmount(f.DecouvertAutorise))
        faults.append({ParameterFault::Overdraft, QStringLiteral("El importe de descubierto autorizado no es válido")});
    if (!limitAmount(f.MontantMax))
        faults.append({ParameterFault::Maximum, QStringLiteral("El importe máximo de la cuenta no es válido")});
    if (f.ContreValeur && !f.ContreTaux.trimmed().isEmpty() && !parseRate(f.ContreTaux))
        faults.append({ParameterFault::Rate, QStringLiteral("El tipo de conversión no es válido")});
    return faults;
}

bool parameterBankCodeValid(const AccountParameterFields &f)
{
    return checkBankAccountKey(f.IdRib.trimmed(), f.IdGuichet.trimmed(), f.IdAccount.trimmed(), f.IdCleRib.trimmed());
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
    if (!currency.isEmpty() && currency.left(4) != u.CurrencyString.text()) {
        u.CurrencyString = currency;
        changes.currencyChanged = true;
    }
    storeOwnerBankFields(u, f);
    // Unchecked limits keep their stored text.
    if (const auto d = limitAmount(f.DecouvertAutorise))
        u.DecouvertAutorise = d->toFixed();
    if (const auto m = limitAmount(f.MontantMax))
        u.MontantMax = m->toFixed();
    u.AlerteDecAutorise = f.AlerteDecAutorise;
    u.AlerteMontantMax = f.AlerteMontantMax;
    u.AlertSchedules = f.AlertSchedules;
    u.AlerteBudget = f.AlerteBudget;
    u.AlerteBudgetDetail = f.AlerteBudgetDetail;
    const QString group = ShortText<40>(replaceReservedChars(f.Group).trimmed()).text();
    changes.groupChanged = group != u.Group.text();
    u.Group = group;
    u.ContreOpp = f.ContreOpp == 1 ? 1 : 0;
    u.ContreMoney = f.ContreMoney.trimmed();
    const QString rate = f.ContreTaux.trimmed();
    if (rate.isEmpty()) {
        u.ContreValeur = false;
    } else if (const auto r = parseRate(rate)) {
        u.ContreTaux = *r;
        u.ContreValeur = f.ContreValeur;
    } else {
        u.ContreValeur = false;
    }
    if (u.ContreMoney.isEmpty())
        u.ContreValeur = false;
    return changes;
}
