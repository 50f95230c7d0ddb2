#pragma once

#include "model/Account.h"
#include "model/AccountEdit.h"

#include <QChar>
#include <QString>
#include <QStringList>

class CategoryTree;

// The rules behind the category, subcategory and payee combos of the entry
// dialogs, free of widgets: the key filter, the text kept when a combo is
// left, the additions to the shared lists and the payee's defaults.

// The key filter of an entry combo: with the caret at the start of the text,
// "a".."z" become capitals and a blank is dropped (the null character is
// returned); every other key is returned unchanged.
QChar capitalizeEntryKey(int caretPosition, QChar key);

// The text an entry combo keeps when it is left: trailing blanks removed and
// the reserved characters (& ; < > |) turned into blanks, so that what is
// looked up is exactly what the lists store.
QString cleanEntryText(const QString &text);

// The first item equal to the text, letter case aside; -1 when none.
int indexOfEntry(const QStringList &items, const QString &text);

// The subcategories an entry combo lists for a category text: those of the
// first category of that name (letter case aside) that has any; none for an
// empty category or the split marker.
QStringList subcategoriesForEntry(const CategoryTree &tree, const QString &category);

// Adds a category at the end of the tree unless one of that name (letter case
// aside) is there. True when it was added.
bool addEntryCategory(CategoryTree &tree, const QString &name);
// Adds a subcategory at the end of the first category of that name unless it
// is there already. False when nothing was added (no such category, a
// duplicate, an empty name).
bool addEntrySubCategory(CategoryTree &tree, const QString &category, const QString &subCategory);

// Appends a payee of that name unless one of that name (letter case aside)
// exists; returns the payee of that name. The edit is discarded when the
// payee was there already.
Payee *addEntryPayee(AccountEdit &edit, const QString &name);

// The fields of an entry that a payee can fill.
struct EntryFields
{
    QString Category;
    QString Subcategory;
    QString Note;
    QString Amount;
    QString Type;
};

// What leaving the payee field fills from that payee: with its auto-fill flag,
// an empty category takes its category; an empty subcategory its
// subcategory when the category (as it then stands) is set, is not the split
// marker and names the payee's category; a wholly empty amount its amount; an
// empty note its note (empty means blank after trimming, but for the amount).
// Then, whatever the flag, a type "TRANSFERENCIA" (any case) with an empty
// note gives the note "CCC: " and the payee's bank account number
// (payeeBankNote), unless that number is wholly empty.
// True when a field changed.
bool applyPayeeDefaults(const Payee &payee, EntryFields &fields);

// "CCC: " and the four parts of the payee's bank account number joined by
// single blanks; empty when the four parts are empty.
QString payeeBankNote(const Payee &payee);
