/*
 * Builds the text fields for an account's owner and bank, and carries their texts to and from an
 * OwnerBankFields value. createOwnerBankEdits must run first, since the member pointers it fills
 * are null until then and the other methods use them without a check. setOwnerBankFields and
 * ownerBankFields are mirror images, so a field added to one needs its line in the other to
 * survive a round trip. The texts pass through as they stand, and only openBankSite trims or
 * completes what was typed, on its own copy.
 */
#include "ui/accounts/OwnerBankEdits.h"

#include "ui/widgets/AlignedEdit.h"
#include "storage/Settings.h"

namespace {

// `maxLength` 0: no limit.
AlignedEdit *newEdit(UserPrompts &prompts, const char *objectName, int maxLength, bool nameLike = false)
{
    auto *e = new AlignedEdit(prompts);
    e->setObjectName(QString::fromLatin1(objectName));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    if (nameLike)
        e->setKeyFilter(AlignedEdit::KeyFilter::Name);
    return e;
}

} // namespace

// No parent is passed to the edits, so the dialog has to put them into its layouts to become their
// owner. The Name key filter goes to names, addresses and cities; post codes, phone numbers, the
// site and the account codes do without it.
void OwnerBankEdits::createOwnerBankEdits(UserPrompts &prompts, int nameMaxLength, int phoneMaxLength)
{
    m_surnameEdit = newEdit(prompts, "EditNom", nameMaxLength, true);
    m_firstNameEdit = newEdit(prompts, "EditPrenom", nameMaxLength, true);
    m_address1Edit = newEdit(prompts, "EditAdresse1", nameMaxLength, true);
    m_address2Edit = newEdit(prompts, "EditAdresse2", nameMaxLength, true);
    m_postCodeEdit = newEdit(prompts, "EditPostal", 10);
    m_postCodeEdit->setFixedWidth(80);
    m_cityEdit = newEdit(prompts, "EditVille", nameMaxLength, true);

    m_bankEdit = newEdit(prompts, "EditBanque", nameMaxLength, true);
    m_bankAddress1Edit = newEdit(prompts, "EditAdresseB1", nameMaxLength, true);
    m_bankAddress2Edit = newEdit(prompts, "EditAdresseB2", nameMaxLength, true);
    m_bankPostCodeEdit = newEdit(prompts, "EditPostalB", 10);
    m_bankPostCodeEdit->setFixedWidth(80);
    m_bankCityEdit = newEdit(prompts, "EditVilleB", nameMaxLength, true);
    m_bankPhoneEdit = newEdit(prompts, "EditTelB", phoneMaxLength);
    m_bankFaxEdit = newEdit(prompts, "EditFaxB", phoneMaxLength);
    m_bankSiteEdit = newEdit(prompts, "EditSiteInternetB", 120);
    m_bankCodeEdit = newEdit(prompts, "EditCodeBanque", 5);
    m_branchCodeEdit = newEdit(prompts, "EditCodeGuichet", 5);
    m_controlDigitsEdit = newEdit(prompts, "EditCleRIB", 2);
    m_accountNumberEdit = newEdit(prompts, "EditNumero", 11);
    m_ibanEdit = newEdit(prompts, "EditIBAN", 40);
    m_bicEdit = newEdit(prompts, "EditBIC", 20);
}

void OwnerBankEdits::setOwnerBankFields(const OwnerBankFields &f)
{
    // The surname edit goes with `Name` and the first name edit with `Surname`. ownerBankFields
    // reads back the same pairs, so changing one side alone would exchange the two names each time
    // the fields are shown and read.
    m_surnameEdit->setText(f.Name);
    m_firstNameEdit->setText(f.Surname);
    m_address1Edit->setText(f.Address1);
    m_address2Edit->setText(f.Address2);
    m_postCodeEdit->setText(f.PostCode);
    m_cityEdit->setText(f.City);
    m_bankEdit->setText(f.Bank);
    m_bankAddress1Edit->setText(f.BankAddress1);
    m_bankAddress2Edit->setText(f.BankAddress2);
    // `CodeBank` is the bank's post code; the bank's own code is `IdBank`, further down.
    m_bankPostCodeEdit->setText(f.CodeBank);
    m_bankCityEdit->setText(f.CityBank);
    m_bankPhoneEdit->setText(f.TelBank);
    m_bankFaxEdit->setText(f.FaxBank);
    m_bankSiteEdit->setText(f.SiteBank);
    m_bankCodeEdit->setText(f.IdBank);
    m_branchCodeEdit->setText(f.IdBranch);
    m_controlDigitsEdit->setText(f.IdControlDigits);
    m_accountNumberEdit->setText(f.IdAccount);
    m_ibanEdit->setText(f.IdIban);
    m_bicEdit->setText(f.IdBic);
}

OwnerBankFields OwnerBankEdits::ownerBankFields() const
{
    // Reads the live edits at each call, so the result is a snapshot that later typing doesn't
    // change.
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
