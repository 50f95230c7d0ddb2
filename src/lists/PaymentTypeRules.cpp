#include "PaymentTypeRules.h"

#include "ScheduleDates.h"
#include "ListNames.h"
#include "Utils.h"

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

QStringList TypeValueModes() { return {kModeNone, kModeOn, kModeBefore, kModeAfter}; }

PaymentTypeFields TypeFieldsOf(const PaymentType &t)
{
    PaymentTypeFields f;
    f.Name = t.Name;
    f.Comment = t.Comment;
    f.Income = t.OperationType == 1;
    f.ModeValue = TypeValueModes().contains(t.ModeValue) ? t.ModeValue : kModeNone;
    f.DayValue = t.DayValue;
    f.CutOffValue = t.CutOffValue;
    return f;
}

PaymentTypeDayStates TypeDayStates(const QString &mode)
{
    PaymentTypeDayStates s;
    if (mode == kModeOn) {
        s.JourEnabled = true;
        s.ArreteEnabled = true;
    } else if (mode == kModeBefore || mode == kModeAfter) {
        s.JourEnabled = true;
    }
    return s;
}

void ApplyTypeMode(PaymentTypeFields &f)
{
    const PaymentTypeDayStates s = TypeDayStates(f.ModeValue);
    if (!s.JourEnabled)
        f.DayValue.clear();
    if (!s.ArreteEnabled)
        f.CutOffValue.clear();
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

QList<PaymentTypeFault> CheckTypeFields(const PaymentTypeFields &f)
{
    QList<PaymentTypeFault> faults;
    if (StoredTypeName(f.Name).trimmed().isEmpty())
        faults.append({PaymentTypeField::Name, QStringLiteral("Nombre de tipo no introducido")});
    const QString valueDayMissing = QStringLiteral("El día de valor no ha sido introducido");
    if (f.ModeValue == kModeOn) {
        if (f.DayValue.isEmpty())
            faults.append({PaymentTypeField::DayValue, valueDayMissing});
        if (f.CutOffValue.isEmpty())
            faults.append({PaymentTypeField::CutOffValue, QStringLiteral("El día no ha sido introducido")});
    } else if (f.ModeValue == kModeBefore || f.ModeValue == kModeAfter) {
        if (f.DayValue.isEmpty())
            faults.append({PaymentTypeField::DayValue, valueDayMissing});
    }
    return faults;
}

QString StoredTypeName(const QString &typed) { return TrimRightBlanks(ReplaceReservedChars(typed)); }

void ApplyTypeFields(PaymentType &t, const PaymentTypeFields &f)
{
    t.Name = StoredTypeName(f.Name);
    t.Comment = ReplaceReservedChars(f.Comment);
    t.OperationType = f.Income ? 1 : 0;
    t.ModeValue = f.ModeValue;
    t.DayValue = f.DayValue;
    t.CutOffValue = f.CutOffValue;
}

PaymentTypeSave AddType(PaymentTypeList &list, const PaymentTypeFields &f, PaymentType **added)
{
    if (added)
        *added = nullptr;
    const QString name = StoredTypeName(f.Name);
    if (name.trimmed().isEmpty())
        return PaymentTypeSave::NameMissing;
    if (IndexOfType(list, name) >= 0)
        return PaymentTypeSave::Duplicate;
    auto *t = new PaymentType;
    ApplyTypeFields(*t, f);
    list.append(t);
    if (added)
        *added = t;
    return PaymentTypeSave::Saved;
}

PaymentTypeSave ModifyType(PaymentTypeList &list, PaymentType &type, const PaymentTypeFields &f)
{
    const QString name = StoredTypeName(f.Name);
    if (name.trimmed().isEmpty())
        return PaymentTypeSave::NameMissing;
    for (const PaymentType *other : list)
        if (other != &type && other->Name.compare(name, Qt::CaseInsensitive) == 0)
            return PaymentTypeSave::Duplicate;
    ApplyTypeFields(type, f);
    return PaymentTypeSave::Saved;
}

QString DeleteTypeQuestion(const QString &name) { return QStringLiteral("¿Eliminar el tipo <%1>?").arg(name); }

bool DeleteType(PaymentTypeList &list, const PaymentType *t) { return t && list.remove(t); }

QString TypeValueDateExample(const PaymentTypeFields &f, const QString &date)
{
    PaymentTypeList one;
    auto *t = one.append(new PaymentType);
    ApplyTypeFields(*t, f);
    t->Name = QStringLiteral("x"); // the name plays no part in the rule
    return ComputeValueDate(t->Name, date, one);
}
