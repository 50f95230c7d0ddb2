#include "OwnerBankEdits.h"

#include "AlignedEdit.h"
#include "Settings.h"

OwnerBankFields OwnerBankEdits::ownerBankFields() const
{
    OwnerBankFields f;
    f.Name = EditNom->text();
    f.Surname = EditPrenom->text();
    f.Adress1 = EditAdresse1->text();
    f.Adress2 = EditAdresse2->text();
    f.CodeP = EditPostal->text();
    f.City = EditVille->text();
    f.Bank = EditBanque->text();
    f.AdressBank1 = EditAdresseB1->text();
    f.AdressBank2 = EditAdresseB2->text();
    f.CodeBank = EditPostalB->text();
    f.CityBank = EditVilleB->text();
    f.TelBank = EditTelB->text();
    f.FaxBank = EditFaxB->text();
    f.SiteBank = EditSiteInternetB->text();
    f.IdRib = EditCodeBanque->text();
    f.IdGuichet = EditCodeGuichet->text();
    f.IdCleRib = EditCleRIB->text();
    f.IdAccount = EditNumero->text();
    f.IdIban = EditIBAN->text();
    f.IdBic = EditBIC->text();
    return f;
}

void OwnerBankEdits::openBankSite() const
{
    QString site = EditSiteInternetB->text().trimmed();
    if (site.isEmpty())
        return;
    if (!site.contains(QStringLiteral("://")))
        site.prepend(QStringLiteral("http://"));
    openWebAddress(site);
}
