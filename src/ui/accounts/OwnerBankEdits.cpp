#include "OwnerBankEdits.h"

#include "AlignedEdit.h"
#include "Settings.h"

OwnerBankFields OwnerBankEdits::ownerBankFields() const
{
    OwnerBankFields f;
    f.Name = EditNom->text();
    f.Surname = EditPrenom->text();
    f.Address1 = EditAddress1->text();
    f.Address2 = EditAddress2->text();
    f.PostCode = EditPostal->text();
    f.City = EditVille->text();
    f.Bank = EditBanque->text();
    f.BankAddress1 = EditBankAddress1->text();
    f.BankAddress2 = EditBankAddress2->text();
    f.CodeBank = EditPostalB->text();
    f.CityBank = EditVilleB->text();
    f.TelBank = EditTelB->text();
    f.FaxBank = EditFaxB->text();
    f.SiteBank = EditSiteInternetB->text();
    f.IdBank = EditCodeBanque->text();
    f.IdBranch = EditBranchCode->text();
    f.IdControlDigits = EditCleRIB->text();
    f.IdAccount = EditNumero->text();
    f.IdIban = EditIBAN->text();
    f.IdBic = EditBIC->text();
    return f;
}

void OwnerBankEdits::openBankSite(UserPrompts &prompts) const
{
    QString site = EditSiteInternetB->text().trimmed();
    if (site.isEmpty())
        return;
    if (!site.contains(QStringLiteral("://")))
        site.prepend(QStringLiteral("http://"));
    openWebAddress(prompts, site);
}
