/*
 * Carries out the edits of a category tree: adding, renaming, deleting, dragging, and taking in
 * names typed in a combo. An edit first checks its node or name, then changes the tree, and those
 * that add or move an entry sort it at the end. Sorting moves rows, so a category is found again
 * by its Uid and a subcategory by its text; the functions with a result pointer, which may be
 * null, give the new place through it. A CategoryNode taken before such an edit must not be used
 * after it.
 */
#include "lists/CategoryRules.h"

#include "model/CategoryTree.h"
#include "model/Account.h"
#include "model/Utils.h"

namespace {

// The row of the last subcategory of exactly that text (the one added last,
// since sorting keeps the order of equal texts).
int lastSubOfText(const CategoryTree &tree, int cat, const QString &text)
{
    const QStringList &subs = tree.subcategories(cat);
    for (int j = int(subs.size()) - 1; j >= 0; --j)
        if (subs[j] == text)
            return j;
    return -1;
}

// Sorts the tree and says where a category (by its Uid) and its subcategory (by text) ended.
CategoryNode sortAndFind(CategoryTree &tree, quint64 categoryUid, const QString &subText, bool isSub)
{
    tree.sortByText();
    CategoryNode n;
    n.Category = tree.rowOfUid(categoryUid);
    if (isSub && n.Category >= 0)
        n.Sub = lastSubOfText(tree, n.Category, subText);
    return n;
}

} // namespace

// A negative Sub stands for the category itself, so only the category's row is then checked.
bool categoryNodeExists(const CategoryTree &tree, CategoryNode node)
{
    if (node.Category < 0 || node.Category >= tree.count())
        return false;
    return node.Sub < 0 || node.Sub < tree.subcategories(node.Category).size();
}

QString categoryNodeText(const CategoryTree &tree, CategoryNode node)
{
    if (!categoryNodeExists(tree, node))
        return QString();
    return node.isSub() ? tree.subcategories(node.Category).at(node.Sub) : tree.name(node.Category);
}

QString categoryNameMissingMessage(bool subCategory)
{
    return subCategory ? QStringLiteral("El nombre de la subcategoría no ha sido introducido")
                       : QStringLiteral("El nombre de la categoría no ha sido introducido");
}

QString categoryCheckTitle(bool subCategory)
{
    return subCategory ? QStringLiteral("Esta subcategoría no puede validarse")
                       : QStringLiteral("Esta categoría no puede validarse");
}

// The functions that add or rename take a name as given, so this goes first. The second trim is
// for blanks that the replacement may leave at either end.
QString prepareCategoryName(const QString &typed)
{
    QString name = replaceReservedChars(typed.trimmed()).trimmed();
    capitalizeFirst(name);
    return name;
}

QString reservedCategoryMessage()
{
    return QStringLiteral("El nombre de esta categoría %1 está reservada al programa").arg(kSplitCategory);
}

QString duplicateCategoryMessage(const QString &name) { return QStringLiteral("La categoría <%1> ya existe").arg(name); }

QString duplicateSubCategoryMessage(const QString &name)
{
    return QStringLiteral("La subcategoría <%1> ya existe").arg(name);
}

QString deleteCategoryQuestion(const QString &text) { return QStringLiteral("¿Eliminar <%1>?").arg(text); }

CategoryEdit addCategoryNamed(CategoryTree &tree, const QString &name, CategoryNode *added)
{
    if (added)
        *added = CategoryNode();
    if (name == kSplitCategory)
        return CategoryEdit::Reserved;
    if (tree.contains(name)) {
        // Even a refused duplicate sorts the tree, so the caller's rows may have moved although
        // nothing was added.
        tree.sortByText();
        return CategoryEdit::Duplicate;
    }
    const int row = tree.addCategory(name);
    // The Uid is read from the row just added, before the sort makes that row number stale.
    const CategoryNode n = sortAndFind(tree, tree.at(row).Uid, QString(), false);
    if (added)
        *added = n;
    return CategoryEdit::Done;
}

CategoryEdit addSubCategoryNamed(CategoryTree &tree, CategoryNode selected, const QString &name,
                                  CategoryNode *added)
{
    if (added)
        *added = CategoryNode();
    if (!categoryNodeExists(tree, selected))
        return CategoryEdit::NoNode;
    // A selected subcategory lends its category, so the new name becomes its sibling.
    const int parent = selected.Category;
    if (tree.indexOfSub(parent, name) >= 0) {
        tree.sortByText();
        return CategoryEdit::Duplicate;
    }
    const quint64 uid = tree.at(parent).Uid;
    tree.addSubCategory(parent, name);
    const CategoryNode n = sortAndFind(tree, uid, name, true);
    if (added)
        *added = n;
    return CategoryEdit::Done;
}

// Looks for no equal name and calls no sort, unlike the adding functions. The reserved name is
// refused for a category only.
CategoryEdit renameCategoryNode(CategoryTree &tree, CategoryNode node, const QString &name)
{
    if (!categoryNodeExists(tree, node))
        return CategoryEdit::NoNode;
    if (node.isSub()) {
        tree.renameSubCategory(node.Category, node.Sub, name);
        return CategoryEdit::Done;
    }
    if (name == kSplitCategory)
        return CategoryEdit::Reserved;
    tree.renameCategory(node.Category, name);
    return CategoryEdit::Done;
}

bool deleteCategoryNode(CategoryTree &tree, CategoryNode node)
{
    if (!categoryNodeExists(tree, node))
        return false;
    // Tested first, since the node of a subcategory also holds a valid Category and would take the
    // whole category with it.
    if (node.isSub())
        tree.removeSubCategory(node.Category, node.Sub);
    else
        tree.removeCategory(node.Category);
    return true;
}

// ---- Moving ----------------------------------------------------------------------------

bool canDragCategoryNode(const CategoryTree &tree, CategoryNode node)
{
    if (!categoryNodeExists(tree, node))
        return false;
    // A move carries over the text alone, so a category with subcategories would lose them.
    return node.isSub() || tree.subcategories(node.Category).isEmpty();
}

bool canDropCategoryNode(const CategoryTree &tree, CategoryNode source, CategoryNode target)
{
    // Dropping a category on itself would make it its own subcategory.
    return canDragCategoryNode(tree, source) && categoryNodeExists(tree, target) && !target.isSub()
        && !(source == target);
}

// The ranges include their left end and not their right one, and a negative buttonLeft means no
// button. With the label at 40-120 and the button at 20-30, x = 40 is Label, 25 Elsewhere, 10
// Indent and 120 Elsewhere. The button is tested before Indent because it can lie left of the
// label.
CategoryDropZone classifyCategoryDrop(int x, int labelLeft, int labelRight, int buttonLeft, int buttonRight)
{
    if (x >= labelLeft && x < labelRight)
        return CategoryDropZone::Label;
    if (buttonLeft >= 0 && x >= buttonLeft && x < buttonRight)
        return CategoryDropZone::Elsewhere;
    if (x < labelLeft)
        return CategoryDropZone::Indent;
    return CategoryDropZone::Elsewhere;
}

bool moveCategoryNode(CategoryTree &tree, CategoryNode source, CategoryNode target, CategoryDropZone zone,
                      CategoryNode *moved)
{
    // A refused move gives back the source, so the caller still has a node to show.
    if (moved)
        *moved = source;
    if (zone == CategoryDropZone::Elsewhere || !canDropCategoryNode(tree, source, target))
        return false;
    // Text and Uid are read before the removal: taking out category 1 turns target 3 into row 2,
    // and the source's own row is gone.
    const QString text = categoryNodeText(tree, source);
    const quint64 targetUid = tree.at(target.Category).Uid;
    if (source.isSub())
        tree.removeSubCategory(source.Category, source.Sub);
    else
        tree.removeCategory(source.Category);
    const int targetRow = tree.rowOfUid(targetUid);
    CategoryNode n;
    if (zone == CategoryDropZone::Label) {
        tree.addSubCategory(targetRow, text);
        // The text may already exist under the target; sortAndFind takes the last one equal, which
        // is the one just added.
        n = sortAndFind(tree, targetUid, text, true);
    } else {
        const int row = tree.insertCategory(targetRow, text);
        n = sortAndFind(tree, tree.at(row).Uid, QString(), false);
    }
    if (moved)
        *moved = n;
    return true;
}

// ---- Names typed in the category combos ----------------------------------------------

QString typedCategoryText(const QString &text) { return trimRightBlanks(text); }

bool addTypedCategory(CategoryTree &tree, const QString &category, const QString &subCategory)
{
    const QString cat = typedCategoryText(replaceReservedChars(category));
    if (cat.trimmed().isEmpty() || cat == kSplitCategory)
        return false;
    bool changed = false;
    int row = tree.indexOf(cat);
    if (row < 0) {
        row = tree.addCategory(cat);
        changed = true;
    }
    const QString sub = typedCategoryText(replaceReservedChars(subCategory));
    if (!sub.trimmed().isEmpty() && tree.indexOfSub(row, sub) < 0) {
        tree.addSubCategory(row, sub);
        changed = true;
    }
    // Sorted only now, because row must stay valid until the subcategory is in. With Casa present
    // and Luz new, Luz is added and the answer is true; the same call again finds both and returns
    // false without sorting.
    if (changed)
        tree.sortByText();
    return changed;
}
