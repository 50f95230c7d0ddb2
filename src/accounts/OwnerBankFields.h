#pragma once

// The owner's and the bank's details of an account as the new-account and
// parameter dialogs edit them, and how they go to and from the account record.

#include <QString>

struct AccountDetails;

struct OwnerBankFields
{
    QString Name;                // family name
    QString Surname;             // given name
    QString Address1, Address2, PostCode, City;
    QString Bank, BankAddress1, BankAddress2, CodeBank, CityBank, TelBank, FaxBank, SiteBank;
    QString IdBank, IdBranch, IdControlDigits, IdAccount, IdIban, IdBic;
};

// The details as the record holds them.
OwnerBankFields ownerBankFieldsOf(const AccountDetails &user);
// Stores the details in the record, each text through replaceReservedChars
// and cut to its field.
void storeOwnerBankFields(AccountDetails &user, const OwnerBankFields &fields);
