#include "PayeeRules.h"

#include "ListNames.h"
#include "Money.h"
#include "Utils.h"

namespace {

bool allDigits(const QString &text, int length)
{
    if (text.size() != length)
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The typed amount read the way the amount field reads it: "." and "," are both the decimal comma.
std::optional<Money> typedAmount(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return Money::parse(t);
}

void setPersonalFields(TKXTiers &t, const TTiersFields &f)
{
    t.Name = StoredTiersName(f.Name);
    t.Tel = ReplaceReservedChars(f.Tel);
    t.Comment = ReplaceReservedChars(f.Comment);
    t.Dir = ReplaceReservedChars(f.Dir);
    t.Pob = ReplaceReservedChars(f.Pob);
    t.Banco = ReplaceReservedChars(f.Banco);
    t.CodBanco = ReplaceReservedChars(f.CodBanco);
    t.Oficina = ReplaceReservedChars(f.Oficina);
    t.DC = ReplaceReservedChars(f.DC);
    t.Cuenta = ReplaceReservedChars(f.Cuenta);
}

} // namespace

TTiersFields TiersFieldsOf(const TKXTiers &t)
{
    TTiersFields f;
    f.Name = t.Name;
    f.Tel = t.Tel;
    f.Dir = t.Dir;
    f.Pob = t.Pob;
    f.Comment = t.Comment;
    f.Banco = t.Banco;
    f.CodBanco = t.CodBanco;
    f.Oficina = t.Oficina;
    f.DC = t.DC;
    f.Cuenta = t.Cuenta;
    f.Memorize = t.AutoComplete;
    f.Cat = t.Cat;
    f.SCat = t.SCat;
    f.Note = t.Note;
    f.Amount = t.Montant;
    return f;
}

QString TiersAmountTextOnExit(const QString &text)
{
    if (text.trimmed().isEmpty())
        return text;
    const std::optional<Money> m = typedAmount(text);
    if (!m)
        return QString();
    if (m->isZero())
        return text;
    return m->toFixed();
}

TTiersCheck CheckTiersFields(const TTiersFields &f)
{
    TTiersCheck c;
    c.NameMissing = StoredTiersName(f.Name).trimmed().isEmpty();
    if (f.Memorize && !f.Amount.isEmpty()) {
        const std::optional<Money> m = typedAmount(f.Amount);
        if (m)
            c.MontantText = m->toFixed();
        else
            c.AmountInvalid = true;
    }
    return c;
}

QString StoredTiersName(const QString &typed) { return TrimRightBlanks(ReplaceReservedChars(typed)); }

std::unique_ptr<TKXTiers> TiersFromFields(const TTiersFields &f, const QString &montantText)
{
    auto t = std::make_unique<TKXTiers>();
    setPersonalFields(*t, f);
    if (f.Memorize) {
        if (f.Cat != kSplitCategory)
            t->Cat = ReplaceReservedChars(f.Cat);
        t->SCat = ReplaceReservedChars(f.SCat);
        t->Note = ReplaceReservedChars(f.Note);
        t->Montant = montantText;
        t->AutoComplete = true;
    }
    return t;
}

void ApplyTiersFields(TKXTiers &t, const TTiersFields &f, const QString &montantText)
{
    setPersonalFields(t, f);
    if (f.Memorize) {
        if (f.Cat != kSplitCategory)
            t.Cat = ReplaceReservedChars(f.Cat);
        t.SCat = ReplaceReservedChars(f.SCat);
        t.Montant = montantText;
        t.Note = ReplaceReservedChars(f.Note);
        t.AutoComplete = true;
    } else {
        t.Cat.clear();
        t.SCat.clear();
        t.Montant.clear();
        t.Note.clear();
        t.AutoComplete = false;
    }
}

TTiersAddResult AddTiers(TKXTiersList &list, const TTiersFields &f, const QString &montantText, TKXTiers **added)
{
    if (added)
        *added = nullptr;
    const QString name = StoredTiersName(f.Name);
    if (name.trimmed().isEmpty())
        return TTiersAddResult::NameMissing;
    if (IndexOfTiers(list, name) >= 0)
        return TTiersAddResult::Duplicate;
    TKXTiers *t = list.append(TiersFromFields(f, montantText));
    if (added)
        *added = t;
    return TTiersAddResult::Added;
}

QString DeleteTiersQuestion(const QString &name)
{
    return QStringLiteral("¿Eliminar el tercero <%1>?").arg(name);
}

bool DeleteTiers(TKXTiersList &list, const TKXTiers *t)
{
    return t && list.remove(t);
}

TBankKeyState BankKeyState(const QString &codBanco, const QString &oficina, const QString &dc, const QString &cuenta)
{
    if (!allDigits(codBanco, 4) || !allDigits(oficina, 4) || !allDigits(dc, 2) || !allDigits(cuenta, 10))
        return TBankKeyState::Incomplete;
    return CheckBankAccountKey(codBanco, oficina, cuenta, dc) ? TBankKeyState::Valid : TBankKeyState::Invalid;
}

// ---- Search ---------------------------------------------------------------------------

bool TiersNameMatches(const QString &name, const QString &text, bool exact)
{
    if (exact)
        return name.compare(text, Qt::CaseInsensitive) == 0;
    return name.toLower().contains(text.toLower());
}

TTiersSearch::Outcome TTiersSearch::Next(const std::vector<TKXTiers *> &rows, const QString &text, bool exact, int *row)
{
    if (text.trimmed().isEmpty())
        return Blank;
    const int last = int(rows.size());
    for (int r = qMax(1, StartRow); r <= last; ++r) {
        const TKXTiers *t = rows[size_t(r - 1)];
        if (!t || !TiersNameMatches(t->Name, text, exact))
            continue;
        if (row)
            *row = r;
        StartRow = r == last ? r : r + 1;
        return Found;
    }
    StartRow = 1;
    return NotFound;
}
