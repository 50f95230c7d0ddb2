#include "PaymentTypeRules.h"

#include "ScheduleDates.h"
#include "ListNames.h"
#include "Utils.h"

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

QStringList TypeValueModes() { return {kModeNone, kModeOn, kModeBefore, kModeAfter}; }

TTypeFields TypeFieldsOf(const TKXType &t)
{
    TTypeFields f;
    f.Name = t.Name;
    f.Comment = t.Comment;
    f.Income = t.OperationType == 1;
    f.ModeValue = TypeValueModes().contains(t.ModeValue) ? t.ModeValue : kModeNone;
    f.JourValue = t.JourValue;
    f.ArreteValue = t.ArreteValue;
    return f;
}

TTypeDayStates TypeDayStates(const QString &mode)
{
    TTypeDayStates s;
    if (mode == kModeOn) {
        s.JourEnabled = true;
        s.ArreteEnabled = true;
    } else if (mode == kModeBefore || mode == kModeAfter) {
        s.JourEnabled = true;
    }
    return s;
}

void ApplyTypeMode(TTypeFields &f)
{
    const TTypeDayStates s = TypeDayStates(f.ModeValue);
    if (!s.JourEnabled)
        f.JourValue.clear();
    if (!s.ArreteEnabled)
        f.ArreteValue.clear();
}

QString TypeDayTextAfterChange(const QString &text)
{
    if (text.isEmpty())
        return text;
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v >= 32)
        return QString();
    return text;
}

bool TypeDayKeyAccepted(QChar typed) { return isDigit(typed); }

bool FilterTypeNameKey(int position, QChar typed, QChar *result)
{
    *result = typed;
    if (isDigit(typed))
        return false;
    if (position == 0) {
        if (typed == u' ')
            return false;
        if (typed >= u'a' && typed <= u'z')
            *result = QChar(typed.unicode() - 32);
    }
    return true;
}

QString FilterTypeNamePaste(int position, const QString &pasted)
{
    QString out;
    for (QChar c : pasted) {
        if (c == u'\n' || c == u'\r' || c == u'\t')
            c = u' ';
        QChar r;
        if (FilterTypeNameKey(position + int(out.size()), c, &r))
            out.append(r);
    }
    return out;
}

QList<TTypeFault> CheckTypeFields(const TTypeFields &f)
{
    QList<TTypeFault> faults;
    if (StoredTypeName(f.Name).trimmed().isEmpty())
        faults.append({TTypeField::Name, QStringLiteral("Nombre de tipo no introducido")});
    const QString valueDayMissing = QStringLiteral("El día de valor no ha sido introducido");
    if (f.ModeValue == kModeOn) {
        if (f.JourValue.isEmpty())
            faults.append({TTypeField::JourValue, valueDayMissing});
        if (f.ArreteValue.isEmpty())
            faults.append({TTypeField::ArreteValue, QStringLiteral("El día no ha sido introducido")});
    } else if (f.ModeValue == kModeBefore || f.ModeValue == kModeAfter) {
        if (f.JourValue.isEmpty())
            faults.append({TTypeField::JourValue, valueDayMissing});
    }
    return faults;
}

QString StoredTypeName(const QString &typed) { return TrimRightBlanks(ReplaceReservedChars(typed)); }

void ApplyTypeFields(TKXType &t, const TTypeFields &f)
{
    t.Name = StoredTypeName(f.Name);
    t.Comment = ReplaceReservedChars(f.Comment);
    t.OperationType = f.Income ? 1 : 0;
    t.ModeValue = f.ModeValue;
    t.JourValue = f.JourValue;
    t.ArreteValue = f.ArreteValue;
}

TTypeSave AddType(TKXTypesList &list, const TTypeFields &f, TKXType **added)
{
    if (added)
        *added = nullptr;
    const QString name = StoredTypeName(f.Name);
    if (name.trimmed().isEmpty())
        return TTypeSave::NameMissing;
    if (IndexOfType(list, name) >= 0)
        return TTypeSave::Duplicate;
    auto *t = new TKXType;
    ApplyTypeFields(*t, f);
    list.append(t);
    if (added)
        *added = t;
    return TTypeSave::Saved;
}

TTypeSave ModifyType(TKXTypesList &list, TKXType &type, const TTypeFields &f)
{
    const QString name = StoredTypeName(f.Name);
    if (name.trimmed().isEmpty())
        return TTypeSave::NameMissing;
    for (const TKXType *other : list)
        if (other != &type && other->Name.compare(name, Qt::CaseInsensitive) == 0)
            return TTypeSave::Duplicate;
    ApplyTypeFields(type, f);
    return TTypeSave::Saved;
}

QString DeleteTypeQuestion(const QString &name) { return QStringLiteral("¿Eliminar el tipo <%1>?").arg(name); }

bool DeleteType(TKXTypesList &list, const TKXType *t) { return t && list.remove(t); }

QString TypeValueDateExample(const TTypeFields &f, const QString &date)
{
    TKXTypesList one;
    auto *t = one.append(new TKXType);
    ApplyTypeFields(*t, f);
    t->Name = QStringLiteral("x"); // the name plays no part in the rule
    return ComputeValueDate(t->Name, date, one);
}
