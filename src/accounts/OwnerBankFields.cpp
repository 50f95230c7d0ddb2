/*
 * Copies the owner's and bank's details between an account record and the plain struct that is
 * edited. Reading takes the texts as they are, while storing passes each through
 * replaceReservedChars, so a read followed by a store can alter a text.
 */
#include "accounts/OwnerBankFields.h"

#include "model/Account.h"
#include "model/Utils.h"

// The fields are paired by hand here and in storeOwnerBankFields: a new one must be added to both,
// or edits to it are lost without any error.
OwnerBankFields ownerBankFieldsOf(const AccountDetails &u)
{
    OwnerBankFields f;
    f.Name = u.Name;
    f.Surname = u.Surname;
    f.Address1 = u.Address1;
    f.Address2 = u.Address2;
    f.PostCode = u.PostCode;
    f.City = u.City;
    f.Bank = u.Bank;
    f.BankAddress1 = u.BankAddress1;
    f.BankAddress2 = u.BankAddress2;
    f.CodeBank = u.CodeBank;
    f.CityBank = u.CityBank;
    f.TelBank = u.TelBank;
    f.FaxBank = u.FaxBank;
    f.SiteBank = u.SiteBank;
    f.IdBank = u.IdBank;
    f.IdBranch = u.IdBranch;
    f.IdControlDigits = u.IdControlDigits;
    f.IdAccount = u.IdAccount;
    f.IdIban = u.IdIban;
    f.IdBic = u.IdBic;
    return f;
}

// Overwrites every listed field, empty ones included, so `f` should start from ownerBankFieldsOf
// when only some details change.
void storeOwnerBankFields(AccountDetails &u, const OwnerBankFields &f)
{
    const auto clean = [](const QString &t) { return replaceReservedChars(t); };
    u.Name = clean(f.Name);
    u.Surname = clean(f.Surname);
    u.Address1 = clean(f.Address1);
    u.Address2 = clean(f.Address2);
    u.PostCode = clean(f.PostCode);
    u.City = clean(f.City);
    u.Bank = clean(f.Bank);
    u.BankAddress1 = clean(f.BankAddress1);
    u.BankAddress2 = clean(f.BankAddress2);
    u.CodeBank = clean(f.CodeBank);
    u.CityBank = clean(f.CityBank);
    u.TelBank = clean(f.TelBank);
    u.FaxBank = clean(f.FaxBank);
    u.SiteBank = clean(f.SiteBank);
    u.IdBank = clean(f.IdBank);
    u.IdBranch = clean(f.IdBranch);
    u.IdControlDigits = clean(f.IdControlDigits);
    u.IdAccount = clean(f.IdAccount);
    u.IdIban = clean(f.IdIban);
    u.IdBic = clean(f.IdBic);
}
