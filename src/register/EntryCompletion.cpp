/*
 * Holds the rules an entry dialog applies while a category, subcategory or payee is typed and when
 * its field is left. Text is first cleaned, then looked up, and a name not yet known is added to
 * the category tree or to the account's payees. Once the payee is known, its stored defaults go
 * only into fields still empty, so nothing the user typed is replaced.
 */
#include "register/EntryCompletion.h"

#include "model/CategoryTree.h"
#include "model/Utils.h"

namespace {
bool blank(const QString &text) { return text.trimmed().isEmpty(); }
} // namespace

QChar capitalizeEntryKey(int caretPosition, QChar key)
{
    if (caretPosition != 0)
        return key;
    // Only the 26 plain letters are shifted: "a" is 97 and becomes 65, "A". An accented letter
    // lies outside the range and passes unchanged.
    if (key >= u'a' && key <= u'z')
        return QChar(key.unicode() - 32);
    if (key == u' ')
        return QChar();
    return key;
}

QString cleanEntryText(const QString &text) { return replaceReservedChars(trimRightBlanks(text)); }

int indexOfEntry(const QStringList &items, const QString &text)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].compare(text, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QStringList subcategoriesForEntry(const CategoryTree &tree, const QString &category)
{
    const QString cat = category.trimmed();
    if (cat.isEmpty() || category == kSplitCategory)
        return {};
    // A category of that name without subcategories is passed over, so a later one of the same
    // name can still supply the list.
    for (const Category &c : tree.items())
        if (c.Name.compare(category, Qt::CaseInsensitive) == 0 && !c.Subcategories.isEmpty())
            return c.Subcategories;
    return {};
}

bool addEntryCategory(CategoryTree &tree, const QString &name)
{
    if (blank(name) || tree.contains(name))
        return false;
    tree.addCategory(name);
    return true;
}

bool addEntrySubCategory(CategoryTree &tree, const QString &category, const QString &subCategory)
{
    if (blank(subCategory))
        return false;
    const int i = tree.indexOf(category);
    if (i < 0 || tree.indexOfSub(i, subCategory) >= 0)
        return false;
    tree.addSubCategory(i, subCategory);
    return true;
}

Payee *addEntryPayee(AccountEdit &edit, const QString &name)
{
    Account &data = edit.account();
    // A known payee changes nothing in the account, so the edit is dropped before returning the
    // existing entry.
    if (Payee *t = data.Payees.find(name)) {
        edit.discard();
        return t;
    }
    edit.also(RecordChange::Lists);
    auto t = std::make_unique<Payee>();
    t->Name = name;
    return data.Payees.append(std::move(t));
}

QString payeeBankNote(const Payee &payee)
{
    if (payee.BankCode.isEmpty() && payee.BranchCode.isEmpty() && payee.ControlDigits.isEmpty() && payee.AccountNumber.isEmpty())
        return QString();
    return QStringLiteral("CCC: ") + payee.BankCode + QLatin1Char(' ') + payee.BranchCode + QLatin1Char(' ') + payee.ControlDigits
        + QLatin1Char(' ') + payee.AccountNumber;
}

bool applyPayeeDefaults(const Payee &payee, EntryFields &f)
{
    // Kept to tell at the end whether a field changed; Type is left out of that comparison because
    // it is only read here.
    const EntryFields before = f;
    if (payee.AutoComplete) {
        if (blank(f.Category))
            f.Category = payee.Category;
        // Reads the category after the step above may have filled it. With a payee of category
        // "Casa", a blank category becomes "Casa" and the subcategory follows; a typed "Coche"
        // gets none.
        if (blank(f.Subcategory) && !blank(f.Category) && f.Category != kSplitCategory
            && f.Category.compare(payee.Category, Qt::CaseInsensitive) == 0)
            f.Subcategory = payee.Subcategory;
        if (f.Amount.isEmpty())
            f.Amount = payee.Amount;
        if (blank(f.Note))
            f.Note = payee.Note;
    }
    // Comes after the auto-fill, so the payee's own note wins over the bank account number.
    if (f.Type.toUpper() == QLatin1String("TRANSFERENCIA") && blank(f.Note)) {
        const QString note = payeeBankNote(payee);
        if (!note.isEmpty())
            f.Note = note;
    }
    return f.Category != before.Category || f.Subcategory != before.Subcategory || f.Note != before.Note || f.Amount != before.Amount;
}
