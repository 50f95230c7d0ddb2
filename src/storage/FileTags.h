/*
 * Names the literal element texts of the two stored file formats, so that code which reads and
 * code which writes them can share one spelling. The constants are inline, so this header can be
 * included from several sources without duplicate definitions.
 */
#pragma once

// Element names of the account file and the shared file.
namespace FileTags {

// Account file
inline constexpr const char kRootAccount[] = "VLK_KX_V5";
inline constexpr const char kInfosData[] = "INFOSDATA";
inline constexpr const char kPrivateData[] = "PRIVATEDATA";
// Constant and text often differ, as here. A constant can be renamed freely, but changing its text
// changes the stored format.
inline constexpr const char kSchedulesData[] = "ECHEANCESDATA";
inline constexpr const char kBudgetData[] = "BUDGETDATA";
inline constexpr const char kAccountData[] = "COMPTEDATA";
inline constexpr const char kRecordSchedules[] = "RECORDECHEANCES";
inline constexpr const char kRecordBudget[] = "RECORDBUDGET";
inline constexpr const char kRecordAccount[] = "RECORDCOMPTE";

// INFOSDATA
inline constexpr const char kVersion[] = "Version";
inline constexpr const char kCrypt[] = "CRYPT";
inline constexpr const char kIdc[] = "IDC";
inline constexpr const char kGroup[] = "GROUP";
inline constexpr const char kBalanceVisible[] = "OKSOLDE";
inline constexpr const char kBalance[] = "SOLDE";
inline constexpr const char kReserveData[] = "RESERVEDATA";

// Shared file
inline constexpr const char kRootShared[] = "PARTAGE_VLK_KX_V4";
inline constexpr const char kPayeesData[] = "TIERSDATA";
inline constexpr const char kCategoryData[] = "CATEGORIESDATA";
inline constexpr const char kTypeData[] = "TYPEDATA";
inline constexpr const char kNoteData[] = "NOTEDATA";

} // namespace FileTags
