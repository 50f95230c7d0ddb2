#pragma once

// Element names of the account file and the shared file.
namespace Balises {

// Account file
inline constexpr const char kRootCompte[] = "VLK_KX_V5";
inline constexpr const char kInfosData[] = "INFOSDATA";
inline constexpr const char kPrivateData[] = "PRIVATEDATA";
inline constexpr const char kEcheancesData[] = "ECHEANCESDATA";
inline constexpr const char kBudgetData[] = "BUDGETDATA";
inline constexpr const char kCompteData[] = "COMPTEDATA";
inline constexpr const char kRecordEcheances[] = "RECORDECHEANCES";
inline constexpr const char kRecordBudget[] = "RECORDBUDGET";
inline constexpr const char kRecordCompte[] = "RECORDCOMPTE";

// INFOSDATA
inline constexpr const char kVersion[] = "Version";
inline constexpr const char kCrypt[] = "CRYPT";
inline constexpr const char kIdc[] = "IDC";
inline constexpr const char kGroup[] = "GROUP";
inline constexpr const char kOkSolde[] = "OKSOLDE";
inline constexpr const char kSolde[] = "SOLDE";
inline constexpr const char kReserveData[] = "RESERVEDATA";

// Shared file
inline constexpr const char kRootPartage[] = "PARTAGE_VLK_KX_V4";
inline constexpr const char kTiersData[] = "TIERSDATA";
inline constexpr const char kCategoriesData[] = "CATEGORIESDATA";
inline constexpr const char kTypeData[] = "TYPEDATA";
inline constexpr const char kNoteData[] = "NOTEDATA";

} // namespace Balises
