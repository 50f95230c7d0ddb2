#pragma once

// The name lists of the entry combos: the open account's payees and types of
// payment, and the top-level categories of the shared category tree.

#include <QString>
#include <QStringList>

class Account;
class CategoryTree;

// The account's payee names in list order.
QStringList fillPayeeNames(const Account &account);
// All the account's type names when Kind is -1, else those whose OperationType is Kind.
QStringList fillTypeNames(const Account &account, int Kind);
// The top-level category names of `tree` in tree order; empty without a tree.
QStringList fillCategoryNames(const CategoryTree *tree);
// Refills `items` with the top-level category names of `tree`; returns the
// row of `selectedText` in it, -1 when it is gone.
int refillCategoryListBox(QStringList &items, const CategoryTree *tree, const QString &selectedText);
