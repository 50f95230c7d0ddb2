// The categories page: adding, renaming and deleting categories and
// subcategories, the tree's drag and drop, and showing the register filtered
// on one category.

#include "ui/lists/CategoryPage.h"

#include "model/Account.h"
#include "session/AccountSession.h"
#include "ui/widgets/AlignedEdit.h"
#include "ui/lists/CategoryDialog.h"
#include "model/CategoryTree.h"
#include "ui/lists/CategoryTreeView.h"
#include "ui/lists/ListPageWidgets.h"
#include "printing/ListPrintouts.h"
#include "ui/printing/PrintJob.h"
#include "model/UserPrompts.h"
#include "session/Workspace.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {

// Gives rich text for the details label: the parent's name for a subcategory, the number of
// subcategories for a category, or a grey line when there is no tree or the node is not in it. The
// parent's name is escaped because the label would read a "<" in it as markup.
QString categoryDetailsText(const CategoryTree *tree, CategoryNode node)
{
    if (!tree || !categoryNodeExists(*tree, node))
        return QStringLiteral("<span style='color:gray'>Ninguna categoría seleccionada</span>");
    if (node.isSub())
        return detailLine(QStringLiteral("Subcategoría de"), escaped(tree->name(node.Category)));
    // The count picks the wording: 0 gives "Ninguna", 1 gives "1 subcategoría", 3 gives "3
    // subcategorías".
    const int n = int(tree->subcategories(node.Category).size());
    return detailLine(QStringLiteral("Subcategorías"),
                      n == 0 ? QStringLiteral("Ninguna")
                             : (n == 1 ? QStringLiteral("1 subcategoría") : QStringLiteral("%1 subcategorías").arg(n)));
}


} // namespace

CategoryPage::CategoryPage(AccountSession &session, Workspace &workspace, std::function<bool()> filterShown, QWidget *window)
    : ListPage(session, workspace, std::move(filterShown), window)
{
}

// ---- Building the page -----------------------------------------------------------------------

QWidget *CategoryPage::buildContent(CategoryTreeModel *model)
{
    // buildCommands() uses the tree, model, actions and label stored here, so this method has to
    // run first.
    auto *tree = new CategoryTreeView;
    tree->setObjectName(QStringLiteral("TreeCat"));
    // Setting a model also gives the view its selection model, which buildCommands() connects to.
    // A later setModel() would install another one and leave those connections on the old.
    tree->setModel(model);
    tree->setAnimated(true);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree = tree;
    m_model = model;

    auto *content = new QWidget;
    QMenu *popup = newPopupMenu("mnupopCat");
    m_addAction = popupMenuAction(popup, content, "mnuCatAjouter", QStringLiteral("Añadir &categoría"), QStringLiteral("F2"), "add");
    m_addSubcategoryAction = popupMenuAction(popup, content, "mnuCatAjouterS", QStringLiteral("Añadir &subcategoría"), QString(), "addsub");
    m_modifyAction = popupMenuAction(popup, content, "mnuCatModifier", QStringLiteral("&Modificar"), QStringLiteral("F3"), "edit");
    m_deleteAction = popupMenuAction(popup, content, "mnuCatSupprimer", QStringLiteral("&Eliminar"), QStringLiteral("F4"), "delete");
    popup->addSeparator();
    m_operationsAction = popupMenuAction(popup, content, "mnuCatOperations", QStringLiteral("&Ver las operaciones"), QString(), "list");
    popup->addSeparator(); // the print command follows (buildCommands)
    // A right click selects the node under the mouse first.
    connect(tree, &QWidget::customContextMenuRequested, this, [tree, popup](const QPoint &pos) {
        // The position is in viewport coordinates, as indexAt() expects; that is also why the
        // viewport, not the tree, maps it to the screen below. A click on empty space leaves the
        // selection as it was and still opens the menu.
        const QModelIndex index = tree->indexAt(pos);
        if (index.isValid())
            tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        popup->exec(tree->viewport()->mapToGlobal(pos));
    });

    QPushButton *print = listPageButton("btnCategoriesImprimer", QStringLiteral("Imprimir las categorías"), QStringLiteral("print"));
    QPushButton *operations = listPageButton("btnCategoriesOperations", QStringLiteral("Ver las operaciones"), QStringLiteral("list"));
    setCommandWidgets(tree, m_operationsAction, operations, print);
    m_detailsLabel = new QLabel;
    m_detailsLabel->setObjectName(QStringLiteral("LabelCategoryDetails"));
    // buildCommands() refers to these buttons by the same object names, so a name changed here has
    // to change there too.
    QWidget *panel = buildListPanel(
        QStringLiteral("Acciones"),
        {listPageButton("btnCategoriesAjouter", QStringLiteral("Añadir una categoría"), QStringLiteral("add")),
         listPageButton("btnCategoriesAjouterS", QStringLiteral("Añadir una subcategoría"), QStringLiteral("addsub")),
         listPageButton("btnCategoriesModifier", QStringLiteral("Modificar la descripción"), QStringLiteral("edit")),
         listPageButton("btnCategoriesSupprimer", QStringLiteral("Eliminar"), QStringLiteral("delete")),
         listPageButton("btnCategoriesDevelopper", QStringLiteral("Expandir todas"), QStringLiteral("expand")),
         listPageButton("btnCategoriesReduire", QStringLiteral("Contraer todas"), QStringLiteral("collapse")),
         operations, print},
        m_detailsLabel, popup, "SpeedBPopCat");
    placeBesideGrid(content, panel, tree);
    return content;
}

// ---- The commands ----------------------------------------------------------------------------

void CategoryPage::buildCommands(QWidget *page, QAction *print)
{
    // The commands: page buttons and pop-up menu entries.
    connectCommand(page, "btnCategoriesAjouter", m_addAction, [this] { addCategory(); });
    connectCommand(page, "btnCategoriesAjouterS", m_addSubcategoryAction, [this] { addSubcategory(); });
    connectCommand(page, "btnCategoriesModifier", m_modifyAction, [this] { modifyCategory(); });
    connectCommand(page, "btnCategoriesSupprimer", m_deleteAction, [this] { deleteCategory(); });
    // Expanding and collapsing have no entry in the pop-up menu, hence the null action.
    connectCommand(page, "btnCategoriesDevelopper", nullptr, [this] { expandAll(); });
    connectCommand(page, "btnCategoriesReduire", nullptr, [this] { collapseAll(); });
    connectCommand(page, "btnCategoriesOperations", m_operationsAction, [this] { showCategoryOperations(); });
    // The pop-up menu offers the commands on one node only when one is selected.
    enableWhenSelected({m_deleteAction, m_modifyAction, m_operationsAction}, [this] { return selectedCategory().isValid(); });

    // The details of the selected node.
    const auto showDetails = [this] {
        m_detailsLabel->setText(categoryDetailsText(m_workspace.categoryTree, selectedCategory()));
    };
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, showDetails);
    // The text also depends on the tree's contents, not just on which node is current: a rename or
    // a changed number of subcategories can make it stale without the current index moving. So the
    // model's changes refresh it as well.
    connect(m_model, &QAbstractItemModel::modelReset, this, showDetails);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, showDetails);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, showDetails);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, showDetails);
    connect(m_model, &QAbstractItemModel::dataChanged, this, showDetails);

    // The view leaves the decisions about dragging to the page: the first callback says whether a
    // drop is allowed at a position, the second carries it out.
    m_tree->dragOver = [this](const QPoint &pos) { return categoryDragOver(pos); };
    m_tree->dragDrop = [this](const QPoint &pos) { categoryDrop(pos); };

    // The print command of the page, shown with it.
    connectPrint(page, print, [this] { printList(); });

    // No signal has come yet for the starting state, so the label and the commands are set once by
    // hand.
    showDetails();
    updateCommands();
}

// ---- Categories ------------------------------------------------------------------------------

CategoryNode CategoryPage::selectedCategory() const
{
    // An invalid node stands for "nothing selected". A valid result also proves that the category
    // tree exists, which is why the commands below use m_workspace.categoryTree without testing it
    // again.
    if (!m_tree || !m_workspace.categoryTree)
        return CategoryNode();
    const CategoryNode n = m_tree->nodeOf(m_tree->currentIndex());
    // The view's node is checked against the tree itself, so that one the tree no longer holds
    // counts as no selection.
    return categoryNodeExists(*m_workspace.categoryTree, n) ? n : CategoryNode();
}

void CategoryPage::selectCategory(CategoryNode node)
{
    if (!m_tree)
        return;
    CategoryTreeView *tree = m_tree;
    const QModelIndex index = tree->indexOf(node);
    // A node the view does not know leaves the current selection alone.
    if (!index.isValid())
        return;
    // Only a subcategory has a valid parent index; its category is opened so that the selected row
    // can be seen.
    if (index.parent().isValid())
        tree->expand(index.parent());
    tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    tree->scrollTo(index);
}

namespace {
// Runs the name dialog; the prepared name, or empty when it was cancelled.
QString askCategoryName(UserPrompts &prompts, QWidget *parent, bool sub, const QString &title, const QString &current = QString())
{
    // The dialog has a parent window that would keep it until the window closes; the unique_ptr
    // deletes it at the end of each call instead.
    std::unique_ptr<CategoryDialog> form(CategoryDialog::createWithKind(prompts, sub ? 1 : 0, parent));
    form->setWindowTitle(title);
    form->setName(current);
    if (form->exec() != QDialog::Accepted)
        return QString();
    // The dialog accepts only text whose prepared form is not empty, so an empty result from here
    // means cancelled and callers need no other sign.
    return prepareCategoryName(form->name());
}
} // namespace

void CategoryPage::addCategory()
{
    if (!m_workspace.categoryTree)
        return;
    const QString name = askCategoryName(m_session.prompts(), m_window, false, QStringLiteral("Nueva categoría"));
    if (name.isEmpty())
        return;
    // Filled in by addCategoryNamed, so that the new node can be selected at the end.
    CategoryNode added;
    CategoryEdit result;
    {
        // The edit lives only in this block. It is therefore over before a message box opens or
        // the selection moves.
        AccountEdit edit = m_session.edit(RecordChange::Lists);
        result = addCategoryNamed(*m_workspace.categoryTree, name, &added);
        // Both results are refusals, so the edit is dropped instead of counting as a change to the
        // lists.
        if (result == CategoryEdit::Reserved || result == CategoryEdit::Duplicate)
            edit.discard();
    }
    switch (result) {
    case CategoryEdit::Reserved:
        m_session.prompts().messageDialog(reservedCategoryMessage(), mtError, mbOK);
        return;
    case CategoryEdit::Duplicate:
        m_session.prompts().messageDialog(duplicateCategoryMessage(name), mtError, mbOK);
        return;
    default:
        break;
    }
    selectCategory(added);
}

void CategoryPage::addSubcategory()
{
    // With a subcategory selected, its Category field still gives the category above it, so the
    // new one becomes its sibling.
    const CategoryNode selected = selectedCategory();
    if (!selected.isValid())
        return;
    // The uid identifies the category across the dialog, while a row number may shift. If the
    // category is in row 3 and an earlier one is removed meanwhile, rowOfUid() finds it in row 2.
    const quint64 parentUid = m_workspace.categoryTree->at(selected.Category).Uid;
    const QString name = askCategoryName(m_session.prompts(), m_window, true, QStringLiteral("Nueva subcategoría"));
    if (name.isEmpty())
        return;
    // The tree may have changed under the dialog: find the category again.
    CategoryNode parent;
    parent.Category = m_workspace.categoryTree->rowOfUid(parentUid);
    // A negative row means that the category has gone, and the typed name is dropped without a
    // message.
    if (parent.Category < 0)
        return;
    CategoryNode added;
    CategoryEdit result;
    {
        AccountEdit edit = m_session.edit(RecordChange::Lists);
        result = addSubCategoryNamed(*m_workspace.categoryTree, parent, name, &added);
    }
    if (result == CategoryEdit::Duplicate) {
        m_session.prompts().messageDialog(duplicateSubCategoryMessage(name), mtError, mbOK);
        return;
    }
    selectCategory(added);
}

void CategoryPage::modifyCategory()
{
    const CategoryNode node = selectedCategory();
    if (!node.isValid())
        return;
    // For a subcategory this is the uid of the category that holds it, not one of its own.
    const quint64 uid = m_workspace.categoryTree->at(node.Category).Uid;
    const QString old = categoryNodeText(*m_workspace.categoryTree, node);
    const QString name = askCategoryName(m_session.prompts(), m_window, node.isSub(),
                                         node.isSub() ? QStringLiteral("Modificar la subcategoría")
                                                      : QStringLiteral("Modificar la categoría"),
                                         old);
    if (name.isEmpty())
        return;
    // Only the category's row is looked up again; the rest of the node is copied as it was before
    // the dialog. The comparison with the old text then guards against renaming another node that
    // has taken its place.
    CategoryNode target = node;
    target.Category = m_workspace.categoryTree->rowOfUid(uid);
    if (categoryNodeText(*m_workspace.categoryTree, target) != old)
        return; // it went while the dialog was open
    CategoryEdit result;
    {
        AccountEdit edit = m_session.edit(RecordChange::Lists);
        result = renameCategoryNode(*m_workspace.categoryTree, target, name);
        if (result == CategoryEdit::Reserved)
            edit.discard();
    }
    // The same result is tested again out here so that the message appears after the edit has
    // ended.
    if (result == CategoryEdit::Reserved)
        m_session.prompts().messageDialog(reservedCategoryMessage(), mtError, mbOK);
}

void CategoryPage::deleteCategory()
{
    const CategoryNode node = selectedCategory();
    if (!node.isValid())
        return;
    // The question names the node by its text, and any answer but mrYes leaves the tree untouched.
    const bool yes = m_session.prompts().showMessage(deleteCategoryQuestion(categoryNodeText(*m_workspace.categoryTree, node)), mtConfirmation,
                                     mbYes | mbNo, mrNo)
        == mrYes;
    if (!yes)
        return;
    // Opened only after the answer, so a refused deletion never starts an edit; it lasts until the
    // method returns.
    AccountEdit edit = m_session.edit(RecordChange::Lists);
    deleteCategoryNode(*m_workspace.categoryTree, node);
}

void CategoryPage::expandAll()
{
    if (m_tree)
        m_tree->expandAll();
}

void CategoryPage::collapseAll()
{
    if (m_tree)
        m_tree->collapseAll();
}

void CategoryPage::showCategoryOperations()
{
    const CategoryNode node = selectedCategory();
    if (!operationsWanted(node.isValid(),
                          QStringLiteral("Ninguna categoría o subcategoría ha sido seleccionada")))
        return;
    ListFilterRequest r;
    // The category's name is filled in for both kinds of node. A subcategory "Agua" under "Casa"
    // asks for Category "Casa" and Subcategory "Agua"; the node "Casa" itself leaves Subcategory
    // unset, so the request is not narrowed to one.
    r.Category = m_workspace.categoryTree->name(node.Category);
    if (node.isSub())
        r.Subcategory = categoryNodeText(*m_workspace.categoryTree, node);
    showFilteredRegister(r);
}

bool CategoryPage::categoryDragOver(const QPoint &pos)
{
    if (!m_tree || !m_workspace.categoryTree)
        return false;
    CategoryTreeView *tree = m_tree;
    const CategoryNode target = tree->nodeOf(tree->indexAt(pos));
    // The dragged node is taken to be the selected one, as nothing else records it; the selection
    // must therefore not change during a drag. canDropCategoryNode decides whether the pair is
    // allowed.
    return canDropCategoryNode(*m_workspace.categoryTree, selectedCategory(), target);
}

void CategoryPage::categoryDrop(const QPoint &pos)
{
    const CategoryNode source = selectedCategory();
    // Runs the same test as while dragging, at the final position, so a drop cannot go where the
    // drag was refused.
    if (!source.isValid() || !categoryDragOver(pos))
        return;
    CategoryTreeView *tree = m_tree;
    // Read before the move, since both nodes are positions in the tree as it stands now.
    const CategoryNode target = tree->nodeOf(tree->indexAt(pos));
    CategoryNode moved;
    // dropZoneAt() adds which part of the target was hit to the target itself. After a successful
    // move the node may have a new position, so the one returned in moved is selected, not source.
    if (moveCategoryNode(*m_workspace.categoryTree, source, target, tree->dropZoneAt(pos), &moved))
        selectCategory(moved);
}

// ---- Printing --------------------------------------------------------------------------------

void CategoryPage::printList()
{
    // The tree shown by the model is preferred, with the workspace's as a fallback when there is
    // no model. If neither gives a tree, the printout still runs, with an empty list of lines.
    const CategoryTree *tree = m_model ? m_model->tree() : m_workspace.categoryTree;
    const QStringList lines = tree ? printing::CategoryListPrintout::treeLines(*tree) : QStringList();
    runPrintout(m_session.prompts(), m_window, printing::CategoryListPrintout(lines));
}

