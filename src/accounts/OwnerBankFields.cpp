#include "OwnerBankFields.h"

#include "Account.h"
#include "Utils.h"

OwnerBankFields ownerBankFieldsOf(const AccountDetails &u)
{
    OwnerBankFields f;
    f.Name = u.Name;
    f.Surname = u.Surname;
    f.Adress1 = u.Adress1;
    f.Adress2 = u.Adress2;
    f.CodeP = u.CodeP;
    f.City = u.City;
    f.Bank = u.Bank;
    f.AdressBank1 = u.AdressBank1;
    f.AdressBank2 = u.AdressBank2;
    f.CodeBank = u.CodeBank;
    f.CityBank = u.CityBank;
    f.TelBank = u.TelBank;
    f.FaxBank = u.FaxBank;
    f.SiteBank = u.SiteBank;
    f.IdRib = u.IdRib;
    f.IdGuichet = u.IdGuichet;
    f.IdCleRib = u.IdCleRib;
    f.IdAccount = u.IdAccount;
    f.IdIban = u.IdIban;
    f.IdBic = u.IdBic;
    return f;
}

void storeOwnerBankFields(AccountDetails &u, const OwnerBankFields &f)
{
    const auto clean = [](const QString &t) { return replaceReservedChars(t); };
    u.Name = clean(f.Name);
    u.Surname = clean(f.Surname);
    u.Adress1 = clean(f.Adress1);
    u.Adress2 = clean(f.Adress2);
    u.CodeP = clean(f.CodeP);
    u.City = clean(f.City);
    u.Bank = clean(f.Bank);
    u.AdressBank1 = clean(f.AdressBank1);
    u.AdressBank2 = clean(f.AdressBank2);
    u.CodeBank = clean(f.CodeBank);
    u.CityBank = clean(f.CityBank);
    u.TelBank = clean(f.TelBank);
    u.FaxBank = clean(f.FaxBank);
    u.SiteBank = clean(f.SiteBank);
    u.IdRib = clean(f.IdRib);
    u.IdGuichet = clean(f.IdGuichet);
    u.IdCleRib = clean(f.IdCleRib);
    u.IdAccount = clean(f.IdAccount);
    u.IdIban = clean(f.IdIban);
    u.IdBic = clean(f.IdBic);
}
