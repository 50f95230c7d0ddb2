/*
 * Carries a payment type from the dialog's texts to the stored list. The key and paste filters
 * shape what is typed, applyTypeMode clears the day texts a rule does not use, and checkTypeFields
 * reports what is missing. Saving itself tests only the name, and applyTypeFields copies the rule
 * and the days as they stand, so clearing and checking come before AddType or modifyType.
 */
#include "lists/PaymentTypeRules.h"

#include "schedules/ScheduleDates.h"
#include "model/Utils.h"

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

QStringList typeValueModes() { return {kModeNone, kModeOn, kModeBefore, kModeAfter}; }

PaymentTypeFields typeFieldsOf(const PaymentType &t)
{
    PaymentTypeFields f;
    f.Name = t.Name;
    f.Comment = t.Comment;
    f.Income = t.OperationType == 1;
    // Only the rule is replaced here; the day texts are still copied as stored, and applyTypeMode
    // is what empties them.
    f.ModeValue = typeValueModes().contains(t.ModeValue) ? t.ModeValue : kModeNone;
    f.DayValue = t.DayValue;
    f.CutOffValue = t.CutOffValue;
    return f;
}

PaymentTypeDayStates TypeDayStates(const QString &mode)
{
    // Both flags start out false, so "Ninguno" and an unknown rule need no branch of their own.
    PaymentTypeDayStates s;
    if (mode == kModeOn) {
        s.DayEnabled = true;
        s.ArreteEnabled = true;
    } else if (mode == kModeBefore || mode == kModeAfter) {
        s.DayEnabled = true;
    }
    return s;
}

void applyTypeMode(PaymentTypeFields &f)
{
    const PaymentTypeDayStates s = TypeDayStates(f.ModeValue);
    if (!s.DayEnabled)
        f.DayValue.clear();
    if (!s.ArreteEnabled)
        f.CutOffValue.clear();
}

QString typeDayTextAfterChange(const QString &text)
{
    if (text.isEmpty())
        return text;
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v >= 32)
        return QString();
    return text;
}

bool typeDayKeyAccepted(QChar typed) { return isDigit(typed); }

bool filterTypeNameKey(int position, QChar typed, QChar *result)
{
    *result = typed;
    // A refused character is already in result at this point, so callers must go by the return
    // value.
    if (isDigit(typed))
        return false;
    if (position == 0) {
        if (typed == u' ')
            return false;
        // In ASCII the capitals lie 32 below the small letters: 'a' is 97 and becomes 65, 'A'.
        if (typed >= u'a' && typed <= u'z')
            *result = QChar(typed.unicode() - 32);
    }
    return true;
}

QString filterTypeNamePaste(int position, const QString &pasted)
{
    QString out;
    for (QChar c : pasted) {
        // Line breaks and tabs turn into blanks before the filter, so that words stay apart and a
        // leading one is refused like a typed blank.
        if (c == u'\n' || c == u'\r' || c == u'\t')
            c = u' ';
        QChar r;
        // The position advances only with accepted characters. Pasting " 3ab" at position 0 drops
        // the blank and the digit, so 'a' still counts as first and the result is "Ab".
        if (filterTypeNameKey(position + int(out.size()), c, &r))
            out.append(r);
    }
    return out;
}

QList<PaymentTypeFault> checkTypeFields(const PaymentTypeFields &f)
{
    // Faults are gathered instead of stopping at the first; an empty list means the fields are
    // valid. "El" with both days empty gives two, the value day first.
    QList<PaymentTypeFault> faults;
    if (storedTypeName(f.Name).trimmed().isEmpty())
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

QString storedTypeName(const QString &typed) { return trimRightBlanks(replaceReservedChars(typed)); }

void applyTypeFields(PaymentType &t, const PaymentTypeFields &f)
{
    t.Name = storedTypeName(f.Name);
    t.Comment = replaceReservedChars(f.Comment);
    // typeFieldsOf reads 1 as income and other values as expense, so the two must stay in step.
    t.OperationType = f.Income ? 1 : 0;
    t.ModeValue = f.ModeValue;
    t.DayValue = f.DayValue;
    t.CutOffValue = f.CutOffValue;
}

PaymentTypeSave AddType(PaymentTypeList &list, const PaymentTypeFields &f, PaymentType **added)
{
    if (added)
        *added = nullptr;
    const QString name = storedTypeName(f.Name);
    if (name.trimmed().isEmpty())
        return PaymentTypeSave::NameMissing;
    if (indexOfType(list, name) >= 0)
        return PaymentTypeSave::Duplicate;
    // Created only after both tests, so a refusal allocates nothing and leaves the list as it was.
    auto *t = new PaymentType;
    applyTypeFields(*t, f);
    list.append(t);
    if (added)
        *added = t;
    return PaymentTypeSave::Saved;
}

PaymentTypeSave AddType(AccountEdit &edit, const PaymentTypeFields &f, PaymentType **added)
{
    // A local pointer is needed because the caller's may be null, and the edit must still learn
    // whether a type was stored.
    PaymentType *t = nullptr;
    const PaymentTypeSave result = AddType(edit.account().Types, f, &t);
    // The edit receives the stored name, which can differ from the typed one.
    if (t)
        edit.typeAdded(t->Name);
    else
        edit.discard();
    if (added)
        *added = t;
    return result;
}

PaymentTypeSave modifyType(PaymentTypeList &list, PaymentType &type, const PaymentTypeFields &f)
{
    const QString name = storedTypeName(f.Name);
    if (name.trimmed().isEmpty())
        return PaymentTypeSave::NameMissing;
    // The type itself is skipped, so that saving it under its own name, or changing "recibo" to
    // "Recibo", is not refused as a duplicate.
    for (const PaymentType *other : list)
        if (other != &type && other->Name.compare(name, Qt::CaseInsensitive) == 0)
            return PaymentTypeSave::Duplicate;
    applyTypeFields(type, f);
    return PaymentTypeSave::Saved;
}

QString deleteTypeQuestion(const QString &name) { return QStringLiteral("¿Eliminar el tipo <%1>?").arg(name); }

bool deleteType(PaymentTypeList &list, const PaymentType *t) { return t && list.remove(t); }

QString TypeValueDateExample(const PaymentTypeFields &f, const QString &date)
{
    // A temporary list with a single type lets computeValueDate work on unsaved fields without
    // touching the account. The type is passed by name, so a fixed one serves even while the name
    // field is blank.
    PaymentTypeList one;
    auto *t = one.append(new PaymentType);
    applyTypeFields(*t, f);
    t->Name = QStringLiteral("x"); // the name plays no part in the rule
    return computeValueDate(t->Name, date, one);
}
