#pragma once

#include <QString>

class TCategoryTree;

// The rules of the categories page and of the category dialog, free of
// widgets: the name a typed text becomes, adding, renaming, deleting and
// moving categories and subcategories in the tree. Operations, schedules and
// budget lines keep their category texts: nothing here touches them.

constexpr int kCategoryNameLength = 30;

// A node of the tree: a category row, and a subcategory row in it (-1 for the category itself).
struct TCategoryNode
{
    int Cat = -1;
    int Sub = -1;
    bool isValid() const { return Cat >= 0; }
    bool isSub() const { return Cat >= 0 && Sub >= 0; }
    bool operator==(const TCategoryNode &o) const { return Cat == o.Cat && Sub == o.Sub; }
};

// Whether the node exists in the tree.
bool CategoryNodeExists(const TCategoryTree &tree, TCategoryNode node);
// The node's text (empty when it does not exist).
QString CategoryNodeText(const TCategoryTree &tree, TCategoryNode node);

// The dialog's check: the name is blank (also once its reserved characters are replaced).
QString CategoryNameMissingMessage(bool subCategory);
QString CategoryCheckTitle(bool subCategory);

// The name the dialog's text becomes: trimmed, the reserved characters
// (& ; < > |) replaced by blanks, trimmed again, the first letter a capital.
QString PrepareCategoryName(const QString &typed);

// "El nombre de esta categoría [Operación desglosada] está reservada al programa"
QString ReservedCategoryMessage();
QString DuplicateCategoryMessage(const QString &name);    // "La categoría <%s> ya existe"
QString DuplicateSubCategoryMessage(const QString &name); // "La subcategoría <%s> ya existe"
QString DeleteCategoryQuestion(const QString &text);      // "¿Eliminar <%s>?"

enum class TCategoryEdit { Done, Reserved, Duplicate, NoNode };

// Adds a category of that (prepared) name: refused for the split marker
// (nothing else happens) and for a name that a category has, letter case
// aside. After a refused duplicate and after an addition the tree is sorted
// by text. `added` receives the new category's node.
TCategoryEdit AddCategoryNamed(TCategoryTree &tree, const QString &name, TCategoryNode *added = nullptr);
// Adds a subcategory under the selected category, or under the category of
// the selected subcategory; refused when that category has a subcategory of
// the name, letter case aside. No name is reserved here. The tree is sorted
// by text afterwards in both cases.
TCategoryEdit AddSubCategoryNamed(TCategoryTree &tree, TCategoryNode selected, const QString &name,
                                  TCategoryNode *added = nullptr);
// Renames a node; a category may not take the split marker. No test for a
// duplicate, no sort.
TCategoryEdit RenameCategoryNode(TCategoryTree &tree, TCategoryNode node, const QString &name);
// Deletes a node with its subcategories.
bool DeleteCategoryNode(TCategoryTree &tree, TCategoryNode node);

// ---- Moving nodes by drag and drop ----------------------------------------------------

// A node can be dragged when it is a subcategory or a category without subcategories.
bool CanDragCategoryNode(const TCategoryTree &tree, TCategoryNode node);
// A drop is accepted over a category other than the dragged node itself.
bool CanDropCategoryNode(const TCategoryTree &tree, TCategoryNode source, TCategoryNode target);

// Where in a category's row the drop point lies.
enum class TCategoryDropZone {
    Label,     // on the name or its picture: the node becomes the category's last subcategory
    Indent,    // in the indentation left of it: the node becomes a category before it
    Elsewhere  // the expand button, the space right of the name: nothing happens
};
// `x` is the drop point; the row's label (picture and name) spans
// [labelLeft, labelRight); the expand button, when the row has one, spans
// [buttonLeft, buttonRight); everything left of the label is the indentation.
TCategoryDropZone ClassifyCategoryDrop(int x, int labelLeft, int labelRight, int buttonLeft = -1,
                                       int buttonRight = -1);

// Moves the dragged node by the drop zone, then sorts the tree by text. No
// test for a duplicate. `moved` receives where the node ended. False when
// nothing moved.
bool MoveCategoryNode(TCategoryTree &tree, TCategoryNode source, TCategoryNode target, TCategoryDropZone zone,
                      TCategoryNode *moved = nullptr);

// ---- Names typed in the category combos of a record dialog ----------------------------

// What a category combo keeps when it is left: trailing blanks removed.
QString TypedCategoryText(const QString &text);
// The category (and subcategory) chosen in a record dialog join the tree when
// they are new: a category that is not blank, not the split marker and not
// in the tree (letter case aside) is added; a subcategory that is not blank
// is added under the first category of that name unless it is there. The
// texts go through ReplaceReservedChars. The tree is then sorted by text.
// True when the tree changed.
bool AddTypedCategory(TCategoryTree &tree, const QString &category, const QString &subCategory);
