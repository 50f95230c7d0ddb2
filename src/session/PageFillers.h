#pragma once

#include "AccountList.h"
#include "Account.h"
#include "RegisterModel.h"
#include "ScheduleModel.h"
#include "BudgetLinesModel.h"
#include "PayeesModel.h"
#include "PaymentTypesModel.h"
#include "NotesModel.h"

#include <QColor>
#include <QStringList>
#include <functional>

// The page fillers: they put the open account's records into the main
// window's grids (table models), compute the texts of the register's balance panel, reset the pages
// when an account is closed or opened, give the name lists of the combo
// boxes, convert every amount by a rate and list the account files.
//
// The main window owns the models and registers them in pageHooks(); it also
// sets the hooks through which the fillers reach what only it can show.
// A filler whose model is not registered skips that grid.

// The texts of the account page's balances, as refreshOperationsGrid computed them.
struct BalancePanel
{
    bool FilterActive = false;
    QString LabelFiltre;              // "Filtro activado" / "Filtro desactivado"
    QColor LabelFiltreColor;          // blue / black
    // The balances of all operations, shown whether or not the filter is active.
    QString LabelBalance;               // final
    QString LabelBalanceMarked;         // pointed
    QString LabelBalanceToday;           // dated up to today
    QString LabelBalanceValue;         // value date up to today
    // GrilleInfoCompte: the filtered balances while the filter is active.
    QString InfoPointe;               // row 0, column 0
    QString InfoFinal;                // row 0, column 1
    QString InfoContreValeur;         // row 1, column 1; empty without counter-value
    bool ShowContreValeur = false;    // the account shows a counter-value (panel two rows high)
    QString LabelEcart;               // the reconciliation window's difference ("%.2f")
    int RecordCount = 0;              // register rows
    Balances All;
    Balances Filtered;               // equal to All while the filter is off
};

// The period choice of the charts, reports and budget pages after a reset.
struct PeriodSelection
{
    int MonthIndex = 0;       // index in periodMonthNames(): the current month (1..12)
    int YearIndex = -1;       // index in periodYearNames() of the current year, -1 when absent
    bool OtherPeriod = false; // "Otro periodo" unchecked; its two date edits disabled, greyed, emptied
    int ListIndex = 0;        // lstGraphiques / lstEtats
    int AnalyseIndex = 0;     // ComboAnalyseD_Graph / ComboAnalyseD_Etat
};

// The 19 entries of the month combos and the years "1990" to "2050".
QStringList periodMonthNames();
QStringList periodYearNames();
// The selection that resetPeriodSelectors applies, for today's date.
PeriodSelection currentPeriodSelection();

// The models and the windows' side of the fillers.
struct PageFillerHooks
{
    RegisterModel *Register = nullptr;              // GrilleCompte
    ScheduleModel *Schedules = nullptr;          // GrilleEcheancier
    BudgetLinesModel *BudgetRevenus = nullptr;    // GrilleBudgetRevenus
    BudgetLinesModel *BudgetDepenses = nullptr;   // GrilleBudgetDepenses
    PayeesModel *Payee = nullptr;                  // GridPayees
    PaymentTypesModel *Types = nullptr;                  // GrilleTypes
    NotesModel *Notes = nullptr;                  // GrilleNote
    AccountListModel *Accounts = nullptr;          // ComboCompteOpen

    // Shows the balance texts (labels, GrilleInfoCompte, LabelFiltre, and
    // LabelEcart of the reconciliation window).
    std::function<void(const BalancePanel &)> showBalances;
    // MainWindow.ShowRecordCount.
    std::function<void()> showRecordCount;
    // Empties the rich-text note editor RichNote.
    std::function<void()> clearNoteEditor;
    // The account page's own reset: ListViewEcheIns emptied, ComboCompteOpen
    // without selection, quick search back at row 1 with EditAtteindre
    // emptied, schedule details cleared, status panels 0 and 1 emptied, and
    // the reconciliation window's EditReconciliationDate today, EditBalance "0" (without its
    // change handler), LabelEcart empty.
    std::function<void()> resetAccountPage;
    std::function<QString()> statementText;         // the reconciliation window's balance
    std::function<void()> clearReport;      // ClearEtat
    std::function<void()> initBudgetGrid;   // InitBudgetGrid
    // Applies the selection to the charts, reports and budget pages, shows
    // TabBud_Bud and runs PageControlBudChange.
    std::function<void(const PeriodSelection &)> applyPeriodSelection;
    // The top-level category names of the category tree, in tree order.
    std::function<QStringList()> categoryNames;
};
PageFillerHooks &pageHooks();

class AccountSession;
// Lets the fillers follow the session: emptied grids when it is cleared,
// period selectors reset when a file can't be read, register, schedules and
// budget refilled when an account was read.
void connectPageFillers(AccountSession &session);

// ---- Resets ------------------------------------------------------------------

// Empties the register, schedule and budget grids, frees the account's
// operations, scheduled operations and budget lines, then resetMainFormState.
void ResetAccountView(Account &account);
// Resets the account record and the account page; the balance texts are emptied.
void resetMainFormState(Account &account);

void clearOperationsGrid();
void clearScheduleGrid();
void clearBudgetGrids();
void clearPayeesGrid();
void clearTypesGrid();
void clearNotesGrid();     // also empties the note editor

// Empties the payee, type and note grids, then frees the account's three lists.
void ClearSharedLists(Account &account);

// ---- Refills -------------------------------------------------------------------

// The register and its balances: sorts the account by `sortOrder` (the
// register's order, also its heading's sort mark) when Resort is set and the
// order is not 10, walks the balances once (all operations and, while
// the filter is active, the filtered ones), fills the register with the
// operations the filter accepts, shows the balance texts and the record
// count. Returns the texts shown.
BalancePanel refreshOperationsGrid(Account &account, int sortOrder, bool Resort);
// The texts of the last refill (empty before the first and after a reset).
const BalancePanel &currentBalancePanel();

// Each sorts the account's list and fills its grid.
void refreshScheduleGrid(Account &account);
void refreshBudgetGrids(Account &account);
void refreshPayeesGrid(Account &account);
void refreshTypesGrid(Account &account);
void refreshNotesGrid(Account &account);
// The payee, type and note grids read their headings again.
void setSharedGridHeaders();

// The period selectors of the charts, reports and budget pages (through
// pageHooks().applyPeriodSelection).
void resetPeriodSelectors();

// ---- Name lists ----------------------------------------------------------------

// The account's payee names in list order.
QStringList fillPayeeNames(const Account &account);
// All the account's type names when Kind is -1, else those whose OperationType is Kind.
QStringList fillTypeNames(const Account &account, int Kind);
// The top-level category names (pageHooks().categoryNames; empty when unset).
QStringList fillCategoryNames();
// Refills `items` with the top-level category names; returns the row of
// `selectedText` in it, -1 when it is gone.
int refillCategoryListBox(QStringList &items, const QString &selectedText);

// ---- Conversion ------------------------------------------------------------------

// Converts every stored amount of the account by Rate (times when Multiply, else divided):
// debits, credits and split lines of the operations (an amount that does not
// read is kept; split lines that added up to their operation still do, the
// rounding going to the last line), the amounts of the scheduled operations
// and the non-empty amounts of the budget lines (one that does not read
// becomes "0"). A rate of 0 or one that is not finite changes nothing and
// returns false; so does a rate that would take an amount beyond the largest
// one (Money::kMaxCents).
bool ConvertAmounts(Account &account, bool Multiply, double Rate);

// ---- Account list ------------------------------------------------------------------

// The account files of the data folder (buildAccountList); when FillCombo,
// pageHooks().Accounts takes them and *openIndex (when given) the row of the
// open account's file `openAccountFile`, -1 when none.
QList<AccountRecord> fillAccountCombo(bool FillCombo, const QString &dataFolder, bool balanceVisible,
                                      const QString &openAccountFile, int *openIndex = nullptr);
