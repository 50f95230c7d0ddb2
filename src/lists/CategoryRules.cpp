#include "CategoryRules.h"

#include "CategoryTree.h"
#include "Account.h"
#include "ListNames.h"
#include "Utils.h"

namespace {

// The row of the last subcategory of exactly that text (the one added last,
// since sorting keeps the order of equal texts).
int lastSubOfText(const TCategoryTree &tree, int cat, const QString &text)
{
    const QStringList &subs = tree.subCategories(cat);
    for (int j = int(subs.size()) - 1; j >= 0; --j)
        if (subs[j] == text)
            return j;
    return -1;
}

// Sorts the tree and says where a category (by its Uid) and its subcategory (by text) ended.
TCategoryNode sortAndFind(TCategoryTree &tree, quint64 categoryUid, const QString &subText, bool isSub)
{
    tree.sortByText();
    TCategoryNode n;
    n.Cat = tree.rowOfUid(categoryUid);
    if (isSub && n.Cat >= 0)
        n.Sub = lastSubOfText(tree, n.Cat, subText);
    return n;
}

} // namespace

bool CategoryNodeExists(const TCategoryTree &tree, TCategoryNode node)
{
    if (node.Cat < 0 || node.Cat >= tree.count())
        return false;
    return node.Sub < 0 || node.Sub < tree.subCategories(node.Cat).size();
}

QString CategoryNodeText(const TCategoryTree &tree, TCategoryNode node)
{
    if (!CategoryNodeExists(tree, node))
        return QString();
    return node.isSub() ? tree.subCategories(node.Cat).at(node.Sub) : tree.name(node.Cat);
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

TCategoryEdit AddCategoryNamed(TCategoryTree &tree, const QString &name, TCategoryNode *added)
{
    if (added)
        *added = TCategoryNode();
    if (name == kSplitCategory)
        return TCategoryEdit::Reserved;
    if (tree.contains(name)) {
        tree.sortByText();
        return TCategoryEdit::Duplicate;
    }
    const int row = tree.addCategory(name);
    const TCategoryNode n = sortAndFind(tree, tree.at(row).Uid, QString(), false);
    if (added)
        *added = n;
    return TCategoryEdit::Done;
}

TCategoryEdit AddSubCategoryNamed(TCategoryTree &tree, TCategoryNode selected, const QString &name,
                                  TCategoryNode *added)
{
    if (added)
        *added = TCategoryNode();
    if (!CategoryNodeExists(tree, selected))
        return TCategoryEdit::NoNode;
    const int parent = selected.Cat;
    if (tree.indexOfSub(parent, name) >= 0) {
        tree.sortByText();
        return TCategoryEdit::Duplicate;
    }
    const quint64 uid = tree.at(parent).Uid;
    tree.addSubCategory(parent, name);
    const TCategoryNode n = sortAndFind(tree, uid, name, true);
    if (added)
        *added = n;
    return TCategoryEdit::Done;
}

TCategoryEdit RenameCategoryNode(TCategoryTree &tree, TCategoryNode node, const QString &name)
{
    if (!CategoryNodeExists(tree, node))
        return TCategoryEdit::NoNode;
    if (node.isSub()) {
        tree.renameSubCategory(node.Cat, node.Sub, name);
        return TCategoryEdit::Done;
    }
    if (name == kSplitCategory)
        return TCategoryEdit::Reserved;
    tree.renameCategory(node.Cat, name);
    return TCategoryEdit::Done;
}

bool DeleteCategoryNode(TCategoryTree &tree, TCategoryNode node)
{
    if (!CategoryNodeExists(tree, node))
        return false;
    if (node.isSub())
        tree.removeSubCategory(node.Cat, node.Sub);
    else
        tree.removeCategory(node.Cat);
    return true;
}

// ---- Moving ----------------------------------------------------------------------------

bool CanDragCategoryNode(const TCategoryTree &tree, TCategoryNode node)
{
    if (!CategoryNodeExists(tree, node))
        return false;
    return node.isSub() || tree.subCategories(node.Cat).isEmpty();
}

bool CanDropCategoryNode(const TCategoryTree &tree, TCategoryNode source, TCategoryNode target)
{
    // Dropping a category on itself would make it its own subcategory.
    return CanDragCategoryNode(tree, source) && CategoryNodeExists(tree, target) && !target.isSub()
        && !(source == target);
}

TCategoryDropZone ClassifyCategoryDrop(int x, int labelLeft, int labelRight, int buttonLeft, int buttonRight)
{
    if (x >= labelLeft && x < labelRight)
        return TCategoryDropZone::Label;
    if (buttonLeft >= 0 && x >= buttonLeft && x < buttonRight)
        return TCategoryDropZone::Elsewhere;
    if (x < labelLeft)
        return TCategoryDropZone::Indent;
    return TCategoryDropZone::Elsewhere;
}

bool MoveCategoryNode(TCategoryTree &tree, TCategoryNode source, TCategoryNode target, TCategoryDropZone zone,
                      TCategoryNode *moved)
{
    if (moved)
        *moved = source;
    if (zone == TCategoryDropZone::Elsewhere || !CanDropCategoryNode(tree, source, target))
        return false;
    const QString text = CategoryNodeText(tree, source);
    const quint64 targetUid = tree.at(target.Cat).Uid;
    if (source.isSub())
        tree.removeSubCategory(source.Cat, source.Sub);
    else
        tree.removeCategory(source.Cat);
    const int targetRow = tree.rowOfUid(targetUid);
    TCategoryNode n;
    if (zone == TCategoryDropZone::Label) {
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

bool AddTypedCategory(TCategoryTree &tree, const QString &category, const QString &subCategory)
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
