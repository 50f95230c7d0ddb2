#pragma once

// The owner's and the bank's fields that the new-account and parameter
// dialogs both show (each dialog lays them out on its own pages).

#include "accounts/OwnerBankFields.h"

class AlignedEdit;
class QToolButton;
class UserPrompts;

class OwnerBankEdits
{
public:
    // The texts as typed.
    OwnerBankFields ownerBankFields() const;

protected:
    // Makes the edits (not the site's button), with their object names: the
    // names and addresses hold `nameMaxLength` characters at most (0: no
    // limit) and the phone and fax `phoneMaxLength`; the codes have their lengths.
    void createOwnerBankEdits(UserPrompts &prompts, int nameMaxLength, int phoneMaxLength);
    // Shows `fields` in the edits.
    void setOwnerBankFields(const OwnerBankFields &fields);
    // Opens the bank's web site typed (as "http://" when no scheme is given);
    // nothing when the field is empty.
    void openBankSite(UserPrompts &prompts) const;

    // "Personal"
    AlignedEdit *m_surnameEdit = nullptr, *m_firstNameEdit = nullptr, *m_address1Edit = nullptr,
                *m_address2Edit = nullptr, *m_postCodeEdit = nullptr, *m_cityEdit = nullptr;
    // "Banco"
    AlignedEdit *m_bankEdit = nullptr, *m_bankAddress1Edit = nullptr, *m_bankAddress2Edit = nullptr,
                *m_bankPostCodeEdit = nullptr, *m_bankCityEdit = nullptr, *m_bankPhoneEdit = nullptr,
                *m_bankFaxEdit = nullptr, *m_bankSiteEdit = nullptr;
    QToolButton *m_bankSiteButton = nullptr;
    AlignedEdit *m_bankCodeEdit = nullptr, *m_branchCodeEdit = nullptr, *m_controlDigitsEdit = nullptr,
                *m_accountNumberEdit = nullptr, *m_ibanEdit = nullptr, *m_bicEdit = nullptr;
};
