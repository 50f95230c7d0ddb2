#include "OwnerBankEdits.h"

#include "AlignedEdit.h"
#include "Settings.h"

OwnerBankFields OwnerBankEdits::ownerBankFields() const
{
    OwnerBankFields f;
    f.Name = m_surnameEdit->text();
    f.Surname = m_firstNameEdit->text();
    f.Address1 = m_address1Edit->text();
    f.Address2 = m_address2Edit->text();
    f.PostCode = m_postCodeEdit->text();
    f.City = m_cityEdit->text();
    f.Bank = m_bankEdit->text();
    f.BankAddress1 = m_bankAddress1Edit->text();
    f.BankAddress2 = m_bankAddress2Edit->text();
    f.CodeBank = m_bankPostCodeEdit->text();
    f.CityBank = m_bankCityEdit->text();
    f.TelBank = m_bankPhoneEdit->text();
    f.FaxBank = m_bankFaxEdit->text();
    f.SiteBank = m_bankSiteEdit->text();
    f.IdBank = m_bankCodeEdit->text();
    f.IdBranch = m_branchCodeEdit->text();
    f.IdControlDigits = m_controlDigitsEdit->text();
    f.IdAccount = m_accountNumberEdit->text();
    f.IdIban = m_ibanEdit->text();
    f.IdBic = m_bicEdit->text();
    return f;
}

void OwnerBankEdits::openBankSite(UserPrompts &prompts) const
{
    QString site = m_bankSiteEdit->text().trimmed();
    if (site.isEmpty())
        return;
    if (!site.contains(QStringLiteral("://")))
        site.prepend(QStringLiteral("http://"));
    openWebAddress(prompts, site);
}
