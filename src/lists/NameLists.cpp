/*
 * Builds the text lists behind the entry combos from an account or category tree that it only
 * reads; the results are copies, so a list must be filled again after its source changes.
 */
#include "lists/NameLists.h"

#include "model/Account.h"
#include "model/CategoryTree.h"

QStringList fillPayeeNames(const Account &account)
{
    QStringList names;
    names.reserve(account.Payees.count());
    for (const Payee *t : account.Payees)
        names.append(t->Name);
    return names;
}

QStringList fillTypeNames(const Account &account, int Kind)
{
    QStringList names;
    for (const PaymentType *t : account.Types)
        if (Kind == -1 || t->OperationType == Kind)
            names.append(t->Name);
    return names;
}

QStringList fillCategoryNames(const CategoryTree *tree)
{
    return tree ? tree->names() : QStringList();
}

int refillCategoryListBox(QStringList &items, const CategoryTree *tree, const QString &selectedText)
{
    items = fillCategoryNames(tree);
    // The search respects letter case, and an empty selection gives -1 without searching.
    return selectedText.isEmpty() ? -1 : int(items.indexOf(selectedText));
}
