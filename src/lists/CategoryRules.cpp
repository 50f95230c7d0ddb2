#include "CategoryRules.h"

#include "CategoryTree.h"
#include "Account.h"
#include "ListNames.h"
#include "Utils.h"

namespace {

// The row of the last subcategory of exactly that text (the one added last,
// since sorting keeps the order of equal texts).
int lastSubOfText(const CategoryTree &tree, int cat, const QString &text)
{
    const QStringList &subs = tree.subCategories(cat);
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

bool CategoryNodeExists(const CategoryTree &tree, CategoryNode node)
{
    if (node.Category < 0 || node.Category >= tree.count())
        return false;
    return node.Sub < 0 || node.Sub < tree.subCategories(node.Category).size();
}

QString CategoryNodeText(const CategoryTree &tree, CategoryNode node)
{
    if (!CategoryNodeExists(tree, node))
        return QString();
    return node.isSub() ? tree.subCategories(node.Category).at(node.Sub) : tree.name(node.Category);
}

QString CategoryNameMissingMessage(bool subCategory)
{
    return subCategory ? QStringLiteral("El nombre de la subcategoría no ha sido introducido")
                       : QStringLiteral("El nombre de la categoría no ha sido introducido");
}

QString CategoryCheckTitle(bool subCategory)
{
    return subCategory ? QStringLiteral("Esta subcategoría no puede validarse")
                       : QStringLiteral("Esta categoría no puede validarse");
}

QString PrepareCategoryName(const QString &typed)
{
    QString name = ReplaceReservedChars(typed.trimmed()).trimmed();
    CapitalizeFirst(name);
    return name;
}

QString ReservedCategoryMessage()
{
    return QStringLiteral("El nombre de esta categoría %1 está reservada al programa").arg(kSplitCategory);
}

QString DuplicateCategoryMessage(const QString &name) { return QStringLiteral("La categoría <%1> ya existe").arg(name); }

QString DuplicateSubCategoryMessage(const QString &name)
{
    return QStringLiteral("La subcategoría <%1> ya existe").arg(name);
}

QString DeleteCategoryQuestion(const QString &text) { return QStringLiteral("¿Eliminar <%1>?").arg(text); }

CategoryEdit AddCategoryNamed(CategoryTree &tree, const QString &name, CategoryNode *added)
{
    if (added)
        *added = CategoryNode();
    if (name == kSplitCategory)
        return CategoryEdit::Reserved;
    if (tree.contains(name)) {
        tree.sortByText();
        return CategoryEdit::Duplicate;
    }
    const int row = tree.addCategory(name);
    const CategoryNode n = sortAndFind(tree, tree.at(row).Uid, QString(), false);
    if (added)
        *added = n;
    return CategoryEdit::Done;
}

CategoryEdit AddSubCategoryNamed(CategoryTree &tree, CategoryNode selected, const QString &name,
                                  CategoryNode *added)
{
    if (added)
        *added = CategoryNode();
    if (!CategoryNodeExists(tree, selected))
        return CategoryEdit::NoNode;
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

CategoryEdit RenameCategoryNode(CategoryTree &tree, CategoryNode node, const QString &name)
{
    if (!CategoryNodeExists(tree, node))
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

bool DeleteCategoryNode(CategoryTree &tree, CategoryNode node)
{
    if (!CategoryNodeExists(tree, node))
        return false;
    if (node.isSub())
        tree.removeSubCategory(node.Category, node.Sub);
    else
        tree.removeCategory(node.Category);
    return true;
}

// ---- Moving ----------------------------------------------------------------------------

bool CanDragCategoryNode(const CategoryTree &tree, CategoryNode node)
{
    if (!CategoryNodeExists(tree, node))
        return false;
    return node.isSub() || tree.subCategories(node.Category).isEmpty();
}

bool CanDropCategoryNode(const CategoryTree &tree, CategoryNode source, CategoryNode target)
{
    // Dropping a category on itself would make it its own subcategory.
    return CanDragCategoryNode(tree, source) && CategoryNodeExists(tree, target) && !target.isSub()
        && !(source == target);
}

CategoryDropZone ClassifyCategoryDrop(int x, int labelLeft, int labelRight, int buttonLeft, int buttonRight)
{
    if (x >= labelLeft && x < labelRight)
        return CategoryDropZone::Label;
    if (buttonLeft >= 0 && x >= buttonLeft && x < buttonRight)
        return CategoryDropZone::Elsewhere;
    if (x < labelLeft)
        return CategoryDropZone::Indent;
    return CategoryDropZone::Elsewhere;
}

bool MoveCategoryNode(CategoryTree &tree, CategoryNode source, CategoryNode target, CategoryDropZone zone,
                      CategoryNode *moved)
{
    if (moved)
        *moved = source;
    if (zone == CategoryDropZone::Elsewhere || !CanDropCategoryNode(tree, source, target))
        return false;
    const QString text = CategoryNodeText(tree, source);
    const quint64 targetUid = tree.at(target.Category).Uid;
    if (source.isSub())
        tree.removeSubCategory(source.Category, source.Sub);
    else
        tree.removeCategory(source.Category);
    const int targetRow = tree.rowOfUid(targetUid);
    CategoryNode n;
    if (zone == CategoryDropZone::Label) {
        tree.addSubCategory(targetRow, text);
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

QString TypedCategoryText(const QString &text) { return TrimRightBlanks(text); }

bool AddTypedCategory(CategoryTree &tree, const QString &category, const QString &subCategory)
{
    const QString cat = TypedCategoryText(ReplaceReservedChars(category));
    if (cat.trimmed().isEmpty() || cat == kSplitCategory)
        return false;
    bool changed = false;
    int row = tree.indexOf(cat);
    if (row < 0) {
        row = tree.addCategory(cat);
        changed = true;
    }
    const QString sub = TypedCategoryText(ReplaceReservedChars(subCategory));
    if (!sub.trimmed().isEmpty() && tree.indexOfSub(row, sub) < 0) {
        tree.addSubCategory(row, sub);
        changed = true;
    }
    if (changed)
        tree.sortByText();
    return changed;
}
