#pragma once

#include <QString>

class CategoryTree;

// The rules of the categories page and of the category dialog, free of
// widgets: the name a typed text becomes, adding, renaming, deleting and
// moving categories and subcategories in the tree. Operations, schedules and
// budget lines keep their category texts: nothing here touches them.

constexpr int kCategoryNameLength = 30;

// A node of the tree: a category row, and a subcategory row in it (-1 for the category itself).
struct CategoryNode
{
    int Category = -1;
    int Sub = -1;
    bool isValid() const { return Category >= 0; }
    bool isSub() const { return Category >= 0 && Sub >= 0; }
    bool operator==(const CategoryNode &o) const { return Category == o.Category && Sub == o.Sub; }
};

// Whether the node exists in the tree.
bool categoryNodeExists(const CategoryTree &tree, CategoryNode node);
// The node's text (empty when it does not exist).
QString categoryNodeText(const CategoryTree &tree, CategoryNode node);

// The dialog's check: the name is blank (also once its reserved characters are replaced).
QString categoryNameMissingMessage(bool subCategory);
QString categoryCheckTitle(bool subCategory);

// The name the dialog's text becomes: trimmed, the reserved characters
// (& ; < > |) replaced by blanks, trimmed again, the first letter a capital.
QString prepareCategoryName(const QString &typed);

// "El nombre de esta categoría [Operación desglosada] está reservada al programa"
QString reservedCategoryMessage();
QString duplicateCategoryMessage(const QString &name);    // "La categoría <%s> ya existe"
QString duplicateSubCategoryMessage(const QString &name); // "La subcategoría <%s> ya existe"
QString deleteCategoryQuestion(const QString &text);      // "¿Eliminar <%s>?"

enum class CategoryEdit { Done, Reserved, Duplicate, NoNode };

// Adds a category of that (prepared) name: refused for the split marker
// (nothing else happens) and for a name that a category has, letter case
// aside. After a refused duplicate and after an addition the tree is sorted
// by text. `added` receives the new category's node.
CategoryEdit addCategoryNamed(CategoryTree &tree, const QString &name, CategoryNode *added = nullptr);
// Adds a subcategory under the selected category, or under the category of
// the selected subcategory; refused when that category has a subcategory of
// the name, letter case aside. No name is reserved here. The tree is sorted
// by text afterwards in both cases.
CategoryEdit addSubCategoryNamed(CategoryTree &tree, CategoryNode selected, const QString &name,
                                  CategoryNode *added = nullptr);
// Renames a node; a category may not take the split marker. No test for a
// duplicate, no sort.
CategoryEdit renameCategoryNode(CategoryTree &tree, CategoryNode node, const QString &name);
// Deletes a node with its subcategories.
bool deleteCategoryNode(CategoryTree &tree, CategoryNode node);

// ---- Moving nodes by drag and drop ----------------------------------------------------

// A node can be dragged when it is a subcategory or a category without subcategories.
bool canDragCategoryNode(const CategoryTree &tree, CategoryNode node);
// A drop is accepted over a category other than the dragged node itself.
bool canDropCategoryNode(const CategoryTree &tree, CategoryNode source, CategoryNode target);

// Where in a category's row the drop point lies.
enum class CategoryDropZone {
    Label,     // on the name or its picture: the node becomes the category's last subcategory
    Indent,    // in the indentation left of it: the node becomes a category before it
    Elsewhere  // the expand button, the space right of the name: nothing happens
};
// `x` is the drop point; the row's label (picture and name) spans
// [labelLeft, labelRight); the expand button, when the row has one, spans
// [buttonLeft, buttonRight); everything left of the label is the indentation.
CategoryDropZone classifyCategoryDrop(int x, int labelLeft, int labelRight, int buttonLeft = -1,
                                       int buttonRight = -1);

// Moves the dragged node by the drop zone, then sorts the tree by text. No
// test for a duplicate. `moved` receives where the node ended. False when
// nothing moved.
bool moveCategoryNode(CategoryTree &tree, CategoryNode source, CategoryNode target, CategoryDropZone zone,
                      CategoryNode *moved = nullptr);

// ---- Names typed in the category combos of a record dialog ----------------------------

// What a category combo keeps when it is left: trailing blanks removed.
QString typedCategoryText(const QString &text);
// The category (and subcategory) chosen in a record dialog join the tree when
// they are new: a category that is not blank, not the split marker and not
// in the tree (letter case aside) is added; a subcategory that is not blank
// is added under the first category of that name unless it is there. The
// texts go through replaceReservedChars. The tree is then sorted by text.
// True when the tree changed.
bool addTypedCategory(CategoryTree &tree, const QString &category, const QString &subCategory);
