#pragma once

#include "model/Account.h"
#include "model/AccountEdit.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// The rules of the type dialog and of the types page, free of widgets: the
// key filters of its fields, the day fields of each value-date rule, the
// check of the OK button, and the additions, changes and deletions of the
// type list. Operations and schedules keep their type texts: nothing here
// touches them.

namespace TypeLimits {
constexpr int Name = 50, Day = 2;
}

// The value-date rules, in the order of the dialog's list.
inline const QString kModeNone = QStringLiteral("Ninguno");
inline const QString kModeOn = QStringLiteral("El");
inline const QString kModeBefore = QStringLiteral("Antes");
inline const QString kModeAfter = QStringLiteral("Después");
QStringList typeValueModes();

// The type dialog's fields as they stand.
struct PaymentTypeFields
{
    QString Name;
    QString Comment;
    bool Income = false;             // "Ingreso" checked, else "Gasto"
    QString ModeValue = kModeNone;
    QString DayValue;
    QString CutOffValue;
};

// The fields preset from a type. A rule that is not one of the four shows as "Ninguno".
PaymentTypeFields typeFieldsOf(const PaymentType &t);

// What a rule makes of the two day fields: "Ninguno" empties and disables
// both; "El" enables both; "Antes" and "Después" enable the value day and
// empty and disable the cut-off day.
struct PaymentTypeDayStates
{
    bool DayEnabled = false;
    bool ArreteEnabled = false;
};
PaymentTypeDayStates TypeDayStates(const QString &mode);
// Applies the rule to the fields' day texts (the disabled ones are emptied).
void applyTypeMode(PaymentTypeFields &f);

// A day field's text after a change: a text that is not an integer, or an
// integer of 32 or more, is emptied.
QString typeDayTextAfterChange(const QString &text);
// The day fields let only digits in.
bool typeDayKeyAccepted(QChar typed);
// The name and comment fields: a letter typed at position 0 becomes a
// capital, a blank there and a digit anywhere are refused. `accepted` false
// when refused; `result` is what goes in.
bool filterTypeNameKey(int position, QChar typed, QChar *result);
// A pasted text through that filter.
QString filterTypeNamePaste(int position, const QString &pasted);

// The check of the OK button, in order.
enum class PaymentTypeField { Name, DayValue, CutOffValue };
struct PaymentTypeFault
{
    PaymentTypeField Field;
    QString Message;
};
inline const QString kTypeCheckTitle = QStringLiteral("Este tipo no es válido");
QList<PaymentTypeFault> checkTypeFields(const PaymentTypeFields &f);

// The name a type is stored under: the reserved characters replaced by
// blanks, then the trailing blanks removed.
QString storedTypeName(const QString &typed);

// Writes the fields into a type (name and comment through replaceReservedChars).
void applyTypeFields(PaymentType &t, const PaymentTypeFields &f);

enum class PaymentTypeSave { Saved, Duplicate, NameMissing };
inline const QString kTypeDuplicate = QStringLiteral("Este nombre de tipo ya existe");
// Appends a type unless one has the same stored name, letter case aside.
PaymentTypeSave AddType(PaymentTypeList &list, const PaymentTypeFields &f, PaymentType **added = nullptr);
// The same into the edited account's types: the edit says which type was
// added, and is discarded when none was.
PaymentTypeSave AddType(AccountEdit &edit, const PaymentTypeFields &f, PaymentType **added = nullptr);
// Overwrites a type unless another type has the same stored name, letter case aside.
PaymentTypeSave modifyType(PaymentTypeList &list, PaymentType &type, const PaymentTypeFields &f);

QString deleteTypeQuestion(const QString &name); // "¿Eliminar el tipo <%s>?"
bool deleteType(PaymentTypeList &list, const PaymentType *t);

// The value date an operation of a type with these fields would get on
// `date` ("dd/mm/yyyy"); empty when the rule gives none.
QString TypeValueDateExample(const PaymentTypeFields &f, const QString &date);
