#pragma once

// The owner's and the bank's fields that the new-account and parameter
// dialogs both show (each dialog lays them out on its own pages).

#include "OwnerBankFields.h"

class AlignedEdit;
class QToolButton;
class UserPrompts;

struct OwnerBankEdits
{
    // "Personal"
    AlignedEdit *EditNom = nullptr, *EditPrenom = nullptr, *EditAddress1 = nullptr, *EditAddress2 = nullptr,
                *EditPostal = nullptr, *EditVille = nullptr;
    // "Banco"
    AlignedEdit *EditBanque = nullptr, *EditBankAddress1 = nullptr, *EditBankAddress2 = nullptr, *EditPostalB = nullptr,
                *EditVilleB = nullptr, *EditTelB = nullptr, *EditFaxB = nullptr, *EditSiteInternetB = nullptr;
    QToolButton *SBSiteWebB = nullptr;
    AlignedEdit *EditCodeBanque = nullptr, *EditBranchCode = nullptr, *EditCleRIB = nullptr, *EditNumero = nullptr,
                *EditIBAN = nullptr, *EditBIC = nullptr;

    // The texts as typed.
    OwnerBankFields ownerBankFields() const;
    // Opens the bank's web site typed (as "http://" when no scheme is given);
    // nothing when the field is empty.
    void openBankSite(UserPrompts &prompts) const;
};
