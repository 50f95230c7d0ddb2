#pragma once

// The account's parameters as the parameters dialog shows them: the fields
// read from the account record, their checks, and storing them back.

#include "accounts/OwnerBankFields.h"

#include <QString>
#include <QStringList>
#include <optional>

struct AccountDetails;

// With the owner's and the bank's details (OwnerBankFields).
struct AccountParameterFields : OwnerBankFields
{
    // Shown only.
    QString CreationDate;
    QString OpeningBalance;
    // Limits ("%.2f" texts as typed).
    QString AllowedOverdraft;
    QString MaxAmount;
    // Due schedules.
    int ScheduleDayMin = 61;
    bool ScheduleInsert = true;
    bool ScheduleDetails = true;
    // Counter-value.
    bool CounterValue = false;
    int CounterMultiply = 0;      // 0 divide, 1 multiply
    QString CounterRate;     // the rate as shown ("166,386")
    QString CounterCurrency;
    // Other switches, currency and group.
    bool BalanceAllowed = true;
    bool Crypt = true;
    QString Currency;
    QString Group;
    // Password and its confirmation.
    QString Password;
    QString PasswordConfirm;
    // Alerts.
    bool AlertOverdraft = false;
    bool AlertMaxAmount = false;
    bool AlertSchedules = false;
    bool AlertBudget = false;
    bool AlertBudgetDetail = true;
};

// The fields of the record as the dialog opens them. A counter-value whose
// currency is empty or whose rate is not a positive number shows switched off.
AccountParameterFields parameterFieldsOf(const AccountDetails &user);

// The shortest general form of a rate with the decimal comma ("166,386", "6,55957");
// empty when the rate is not a positive finite number.
QString rateText(double rate);
// A rate typed by the user: digits with one decimal comma or point. Nothing
// else parses, nor 0, a negative rate or one above a billion.
std::optional<double> parseRate(const QString &text);

// One fault of the dialog: its message and the field it is about.
struct ParameterFault
{
    enum Field { Password, Overdraft, Maximum, Rate, Currency };
    Field field;
    QString message;
};
// The faults that keep the dialog open, in order: the password and its
// confirmation (a password of blanks only counts as none), the two limits
// that are not amounts, and a counter-value rate that is not a positive number
// while the counter-value is on.
QList<ParameterFault> checkParameterFields(const AccountParameterFields &fields);
// Whether the bank account code (CCC) is coherent (all four parts empty is).
bool parameterBankCodeValid(const AccountParameterFields &fields);

// What storing changed that the caller has to act on.
struct ParameterChanges
{
    bool groupChanged = false;     // the account file must be written at once
    bool currencyChanged = false;  // the money format changed: refill the register
};
// Stores the checked fields into the record: texts through the reserved
// character filter and cut to their widths; the password as typed (blanks
// only removes it); an empty currency keeps the previous one; the counter-
// value switched off when its currency is empty or its rate is not usable.
ParameterChanges applyParameterFields(AccountDetails &user, const AccountParameterFields &fields);
