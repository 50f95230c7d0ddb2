#pragma once

#include <QChar>
#include <QStringList>

class QComboBox;
class QLineEdit;
class AccountSession;
struct Workspace;

// The common behaviour of the category, subcategory and payee combos of the
// entry dialogs: a capital first letter, new categories, subcategories and
// payees added to the shared lists, the subcategory list of the chosen
// category, and the empty fields of an entry filled from the chosen payee.

// The combos' routines over what a record dialog works on: the workspace's
// category tree (none: nothing is added to it and no subcategory is listed)
// and its option "Ok_CompletList", both read when used, and the open
// account's session (none: no payee is added or filled in). Both outlive the
// dialogs that use them.
class EntryCombos
{
public:
    explicit EntryCombos(const Workspace &workspace, AccountSession *session = nullptr)
        : m_workspace(workspace), m_session(session)
    {
    }

    // Whether new names typed into the combos are added to the lists.
    bool completeLists() const;

    // When the category combo is left: a new category is added to the combo
    // and to the tree (when completion is on); an empty category or the split
    // marker empties the subcategory.
    void categoryLeft(QComboBox *catCombo, QComboBox *sCatCombo) const;
    // When the subcategory combo is left: a new subcategory is added to the
    // combo and, under the chosen category, to the tree (when completion is on).
    void subCategoryLeft(QComboBox *catCombo, QComboBox *sCatCombo) const;
    // Fills the subcategory list with those of the chosen category (the typed text stays).
    void fillSubcategories(QComboBox *catCombo, QComboBox *sCatCombo) const;
    // When the payee combo is left: the payee is trimmed, a new one is added
    // to the payees (when completion is on; the session then says that the
    // lists changed), and the empty fields are filled from a payee whose
    // auto-fill flag is set (and a transfer's note from its account number).
    // Any of the other controls may be null.
    void payeeLeft(QComboBox *payeeCombo, QComboBox *catCombo, QComboBox *sCatCombo, QLineEdit *noteControl,
                   QLineEdit *amountControl, QComboBox *typeCombo) const;

private:
    const Workspace &m_workspace;
    AccountSession *m_session;
};

// The key filter of an entry combo (with the caret at the start: "a".."z"
// capitalised, a blank dropped: Key becomes the null character).
void comboCapitalizeKey(QComboBox *combo, QChar &key);
// Runs comboCapitalizeKey on every key typed into an editable combo.
void installComboCapitalize(QComboBox *combo);

// The items of a sorted combo: the names in the Spanish collation order.
void SetSortedItems(QComboBox *combo, QStringList items);
// Inserts an item at its sorted place; returns its row.
int AddSortedItem(QComboBox *combo, const QString &text);
// The row of an item equal to the text, letter case aside; -1 when none.
int findComboItem(const QComboBox *combo, const QString &text);
