#pragma once

#include <QChar>
#include <QStringList>
#include <functional>

class QComboBox;
class QLineEdit;
class Account;
class CategoryTree;

// The common behaviour of the category, subcategory and payee combos of the
// entry dialogs: a capital first letter, new categories, subcategories and
// payees added to the shared lists, the subcategory list of the chosen
// category, and the empty fields of an entry filled from the chosen payee.

// What the routines need of the main window; until it is set, completion is
// on, there is no category tree (nothing is added to it) and no account (no
// payee is added or filled in).
struct EntryListSettings
{
    std::function<bool()> completeLists;          // the option "Ok_CompletList"
    std::function<CategoryTree *()> categories;  // the category tree
    std::function<Account *()> account;          // the open account's records
    std::function<void()> listsChanged;          // tells the session a payee was added
};
EntryListSettings &entryListSettings();
bool completeListsEnabled();
// The category tree the entry combos read (null when none is set).
CategoryTree *entryCategoryTree();

// The key filter of an entry combo (with the caret at the start: "a".."z"
// capitalised, a blank dropped: Key becomes the null character).
void comboCapitalizeKey(QComboBox *combo, QChar &key);
// Runs comboCapitalizeKey on every key typed into an editable combo.
void installComboCapitalize(QComboBox *combo);

// When the category combo is left: a new category is added to the combo and
// to the tree (when completion is on); an empty category or the split marker
// empties the subcategory.
void comboCategoryExit(QComboBox *catCombo, QComboBox *sCatCombo);
// When the subcategory combo is left: a new subcategory is added to the combo
// and, under the chosen category, to the tree (when completion is on).
void comboSubCategoryExit(QComboBox *catCombo, QComboBox *sCatCombo);
// Fills the subcategory list with those of the chosen category (the typed text stays).
void fillSubCategoryCombo(QComboBox *catCombo, QComboBox *sCatCombo);
// When the payee combo is left: the payee is trimmed, a new one is added to
// the payees (when completion is on), and the empty fields are filled from a
// payee whose auto-fill flag is set (and a transfer's note from its account
// number). Any of the other controls may be null.
void payeeComboLeft(QComboBox *tiersCombo, QComboBox *catCombo, QComboBox *sCatCombo, QLineEdit *noteControl,
                    QLineEdit *amountControl, QComboBox *typeCombo);

// The items of a sorted combo: the names in the Spanish collation order.
void SetSortedItems(QComboBox *combo, QStringList items);
// Inserts an item at its sorted place; returns its row.
int AddSortedItem(QComboBox *combo, const QString &text);
// The row of an item equal to the text, letter case aside; -1 when none.
int findComboItem(const QComboBox *combo, const QString &text);
