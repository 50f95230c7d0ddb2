// The categories page: adding, renaming and deleting categories and
// subcategories, the tree's drag and drop, and showing the register filtered
// on one category.

#include "CategoryPage.h"

#include "Account.h"
#include "AccountSession.h"
#include "AlignedEdit.h"
#include "CategoryDialog.h"
#include "CategoryTree.h"
#include "CategoryTreeView.h"
#include "ListGridDelegate.h"
#include "ListPageWidgets.h"
#include "MainSettings.h"
#include "ListPrintouts.h"
#include "PagePrinter.h"
#include "PrintJob.h"
#include "RegisterModel.h"
#include "UserPrompts.h"
#include "Workspace.h"

#include <QAction>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMetaMethod>
#include <QPushButton>
#include <QTableView>

namespace {

QString categoryDetailsText(const CategoryTree *tree, CategoryNode node)
{
    if (!tree || !categoryNodeExists(*tree, node))
        return QStringLiteral("<span style='color:gray'>Ninguna categoría seleccionada</span>");
    if (node.isSub())
        return detailLine(QStringLiteral("Subcategoría de"), escaped(tree->name(node.Category)));
    const int n = int(tree->subCategories(node.Category).size());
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

QWidget *CategoryPage::buildCategoriesContent(CategoryTreeModel *model)
{
    auto *tree = new CategoryTreeView;
    tree->setObjectName(QStringLiteral("TreeCat"));
    tree->setModel(model);
    tree->setAnimated(true);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    TreeCat = tree;
    CategoryModel = model;

    auto *content = new QWidget;
    auto *popup = new QMenu(m_window);
    popup->setObjectName(QStringLiteral("mnupopCat"));
    mnupopCat = popup;
    CatAdd = listAction(popup, content, "mnuCatAjouter", QStringLiteral("Añadir &categoría"), QStringLiteral("F2"), "add");
    CatAddSub = listAction(popup, content, "mnuCatAjouterS", QStringLiteral("Añadir &subcategoría"), QString(), "addsub");
    CatModify = listAction(popup, content, "mnuCatModifier", QStringLiteral("&Modificar"), QStringLiteral("F3"), "edit");
    CatDelete = listAction(popup, content, "mnuCatSupprimer", QStringLiteral("&Eliminar"), QStringLiteral("F4"), "delete");
    popup->addSeparator();
    CatOperations = listAction(popup, content, "mnuCatOperations", QStringLiteral("&Ver las operaciones"), QString(), "list");
    popup->addSeparator(); // the print command follows (buildCommands)
    // A right click selects the node under the mouse first.
    connect(tree, &QWidget::customContextMenuRequested, this, [tree, popup](const QPoint &pos) {
        const QModelIndex index = tree->indexAt(pos);
        if (index.isValid())
            tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        popup->exec(tree->viewport()->mapToGlobal(pos));
    });

    QPushButton *print = listPageButton("btnCategoriesImprimer", QStringLiteral("Imprimir las categorías"), QStringLiteral("print"));
    PrintButtons.append(print);
    btnCategoriesOperations = listPageButton("btnCategoriesOperations", QStringLiteral("Ver las operaciones"), QStringLiteral("list"));
    CategoryDetails = new QLabel;
    CategoryDetails->setObjectName(QStringLiteral("LabelCategoryDetails"));
    QWidget *panel = buildListPanel(
        QStringLiteral("Acciones"),
        {listPageButton("btnCategoriesAjouter", QStringLiteral("Añadir una categoría"), QStringLiteral("add")),
         listPageButton("btnCategoriesAjouterS", QStringLiteral("Añadir una subcategoría"), QStringLiteral("addsub")),
         listPageButton("btnCategoriesModifier", QStringLiteral("Modificar la descripción"), QStringLiteral("edit")),
         listPageButton("btnCategoriesSupprimer", QStringLiteral("Eliminar"), QStringLiteral("delete")),
         listPageButton("btnCategoriesDevelopper", QStringLiteral("Expandir todas"), QStringLiteral("expand")),
         listPageButton("btnCategoriesReduire", QStringLiteral("Contraer todas"), QStringLiteral("collapse")),
         btnCategoriesOperations, print},
        CategoryDetails, popup, "SpeedBPopCat");
    auto *l = new QHBoxLayout(content);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(panel);
    l->addWidget(tree, 1);
    return content;
}

// ---- The commands ----------------------------------------------------------------------------

void CategoryPage::buildCommands(QWidget *categoriesPage, QAction *print)
{
    m_print = print;
    // The commands: page buttons and pop-up menu entries.
    using Handler = void (CategoryPage::*)();
    const struct
    {
        QWidget *page;
        const char *button;
        QAction *action;    // null: not in the pop-up menu
        Handler handler;
    } commands[] = {
        {categoriesPage, "btnCategoriesAjouter", CatAdd, &CategoryPage::addCategory},
        {categoriesPage, "btnCategoriesAjouterS", CatAddSub, &CategoryPage::addSubcategory},
        {categoriesPage, "btnCategoriesModifier", CatModify, &CategoryPage::modifyCategory},
        {categoriesPage, "btnCategoriesSupprimer", CatDelete, &CategoryPage::deleteCategory},
        {categoriesPage, "btnCategoriesDevelopper", nullptr, &CategoryPage::expandCategories},
        {categoriesPage, "btnCategoriesReduire", nullptr, &CategoryPage::collapseCategories},
        {categoriesPage, "btnCategoriesOperations", CatOperations, &CategoryPage::showCategoryOperations},
    };
    for (const auto &c : commands) {
        const Handler handler = c.handler;
        QPushButton *b = c.page->findChild<QPushButton *>(QString::fromLatin1(c.button));
        Q_ASSERT_X(b, "buildListCommands", c.button);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        if (c.action)
            connect(c.action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    }
    // The pop-up menus offer the commands on one record only when one is selected.
    const auto enableWhenSelected = [this](QMenu *menu, QList<QAction *> actions, std::function<bool()> selected) {
        connect(menu, &QMenu::aboutToShow, this, [actions, selected] {
            const bool on = selected();
            for (QAction *a : actions)
                a->setEnabled(on);
        });
    };
    enableWhenSelected(mnupopCat, {CatDelete, CatModify, CatOperations},
                       [this] { return selectedCategory().isValid(); });

    // The details of the selected record.
    const auto showCategoryDetails = [this] {
        CategoryDetails->setText(categoryDetailsText(m_workspace.categories, selectedCategory()));
    };
    connect(TreeCat->selectionModel(), &QItemSelectionModel::currentChanged, this, showCategoryDetails);
    connect(CategoryModel, &QAbstractItemModel::modelReset, this, showCategoryDetails);
    connect(CategoryModel, &QAbstractItemModel::layoutChanged, this, showCategoryDetails);
    connect(CategoryModel, &QAbstractItemModel::rowsInserted, this, showCategoryDetails);
    connect(CategoryModel, &QAbstractItemModel::rowsRemoved, this, showCategoryDetails);
    connect(CategoryModel, &QAbstractItemModel::dataChanged, this, showCategoryDetails);

    TreeCat->dragOver = [this](const QPoint &pos) { return categoryDragOver(pos); };
    TreeCat->dragDrop = [this](const QPoint &pos) { categoryDrop(pos); };

    // The print command of the page, shown with it.
    for (QMenu *m : {mnupopCat})
        m->addAction(print);
    for (QPushButton *b : PrintButtons)
        connect(b, &QPushButton::clicked, print, &QAction::trigger);
    connect(print, &QAction::changed, this, [this] { updateCommands(); });
    // What the print command prints on the page.
    new PagePrinter(categoriesPage, [this] { printCategories(); });

    showCategoryDetails();
    updateCommands();
}

void CategoryPage::updateCommands()
{
    if (!TreeCat)
        return;
    const bool filter = isSignalConnected(QMetaMethod::fromSignal(&CategoryPage::filterRequested));
    for (QPushButton *b : {btnCategoriesOperations})
        if (b)
            b->setVisible(filter);
    for (QAction *a : {CatOperations})
        if (a)
            a->setVisible(filter);
    QAction *print = m_print;
    for (QPushButton *b : PrintButtons)
        b->setVisible(print && print->isVisible());
    // The selected rows in the program's selection colours.
    for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(TreeCat)}) {
        QPalette p = v->palette();
        const QColor select = colorFromValue(m_workspace.options.ColorSelect);
        const QColor text = colorFromValue(m_workspace.options.ColorFontSelect);
        if (p.color(QPalette::Active, QPalette::Highlight) == select
            && p.color(QPalette::Active, QPalette::HighlightedText) == text)
            continue;
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(g, QPalette::Highlight, select);
            p.setColor(g, QPalette::HighlightedText, text);
        }
        v->setPalette(p);
    }
}

// ---- Categories ------------------------------------------------------------------------------

CategoryNode CategoryPage::selectedCategory() const
{
    if (!TreeCat || !m_workspace.categories)
        return CategoryNode();
    const CategoryNode n = TreeCat->nodeOf(TreeCat->currentIndex());
    return categoryNodeExists(*m_workspace.categories, n) ? n : CategoryNode();
}

void CategoryPage::selectCategory(CategoryNode node)
{
    if (!TreeCat)
        return;
    CategoryTreeView *tree = TreeCat;
    const QModelIndex index = tree->indexOf(node);
    if (!index.isValid())
        return;
    if (index.parent().isValid())
        tree->expand(index.parent());
    tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    tree->scrollTo(index);
}

namespace {
// Runs the name dialog; the prepared name, or empty when it was cancelled.
QString askCategoryName(UserPrompts &prompts, QWidget *parent, bool sub, const QString &title, const QString &current = QString())
{
    std::unique_ptr<CategoryDialog> form(CategoryDialog::createWithKind(prompts, sub ? 1 : 0, parent));
    form->setWindowTitle(title);
    form->EditNom->setText(current);
    if (form->exec() != QDialog::Accepted)
        return QString();
    return prepareCategoryName(form->EditNom->text());
}
} // namespace

void CategoryPage::addCategory()
{
    if (!m_workspace.categories)
        return;
    const QString name = askCategoryName(m_session.prompts(), m_window, false, QStringLiteral("Nueva categoría"));
    if (name.isEmpty())
        return;
    CategoryNode added;
    switch (addCategoryNamed(*m_workspace.categories, name, &added)) {
    case CategoryEdit::Reserved:
        m_session.prompts().messageDialog(reservedCategoryMessage(), mtError, mbOK);
        return;
    case CategoryEdit::Duplicate:
        m_session.prompts().messageDialog(duplicateCategoryMessage(name), mtError, mbOK);
        return;
    default:
        break;
    }
    m_session.setModified(true);
    selectCategory(added);
}

void CategoryPage::addSubcategory()
{
    const CategoryNode selected = selectedCategory();
    if (!selected.isValid())
        return;
    const quint64 parentUid = m_workspace.categories->at(selected.Category).Uid;
    const QString name = askCategoryName(m_session.prompts(), m_window, true, QStringLiteral("Nueva subcategoría"));
    if (name.isEmpty())
        return;
    // The tree may have changed under the dialog: find the category again.
    CategoryNode parent;
    parent.Category = m_workspace.categories->rowOfUid(parentUid);
    if (parent.Category < 0)
        return;
    CategoryNode added;
    const CategoryEdit result = addSubCategoryNamed(*m_workspace.categories, parent, name, &added);
    m_session.setModified(true);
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
    const quint64 uid = m_workspace.categories->at(node.Category).Uid;
    const QString old = categoryNodeText(*m_workspace.categories, node);
    const QString name = askCategoryName(m_session.prompts(), m_window, node.isSub(),
                                         node.isSub() ? QStringLiteral("Modificar la subcategoría")
                                                      : QStringLiteral("Modificar la categoría"),
                                         old);
    if (name.isEmpty())
        return;
    CategoryNode target = node;
    target.Category = m_workspace.categories->rowOfUid(uid);
    if (categoryNodeText(*m_workspace.categories, target) != old)
        return; // it went while the dialog was open
    if (renameCategoryNode(*m_workspace.categories, target, name) == CategoryEdit::Reserved) {
        m_session.prompts().messageDialog(reservedCategoryMessage(), mtError, mbOK);
        return;
    }
    m_session.setModified(true);
}

void CategoryPage::deleteCategory()
{
    const CategoryNode node = selectedCategory();
    if (!node.isValid())
        return;
    const bool yes = m_session.prompts().showMessage(deleteCategoryQuestion(categoryNodeText(*m_workspace.categories, node)), mtConfirmation,
                                     mbYes | mbNo, mrNo)
        == mrYes;
    if (yes)
        deleteCategoryNode(*m_workspace.categories, node);
    m_session.setModified(true);
}

void CategoryPage::expandCategories()
{
    if (TreeCat)
        TreeCat->expandAll();
}

void CategoryPage::collapseCategories()
{
    if (TreeCat)
        TreeCat->collapseAll();
}

void CategoryPage::showCategoryOperations()
{
    const CategoryNode node = selectedCategory();
    if (!operationsWanted(m_session.prompts(), m_filterShown(), !m_session.isOpen(), node.isValid(),
                          QStringLiteral("Ninguna categoría o subcategoría ha sido seleccionada")))
        return;
    ListFilterRequest r;
    r.Category = m_workspace.categories->name(node.Category);
    if (node.isSub())
        r.Subcategory = categoryNodeText(*m_workspace.categories, node);
    showFilteredRegister(r);
}

bool CategoryPage::categoryDragOver(const QPoint &pos)
{
    if (!TreeCat || !m_workspace.categories)
        return false;
    CategoryTreeView *tree = TreeCat;
    const CategoryNode target = tree->nodeOf(tree->indexAt(pos));
    return canDropCategoryNode(*m_workspace.categories, selectedCategory(), target);
}

void CategoryPage::categoryDrop(const QPoint &pos)
{
    const CategoryNode source = selectedCategory();
    if (!source.isValid() || !categoryDragOver(pos))
        return;
    CategoryTreeView *tree = TreeCat;
    const CategoryNode target = tree->nodeOf(tree->indexAt(pos));
    CategoryNode moved;
    if (moveCategoryNode(*m_workspace.categories, source, target, tree->dropZoneAt(pos), &moved))
        selectCategory(moved);
}

// ---- Printing --------------------------------------------------------------------------------

void CategoryPage::printCategories()
{
    const CategoryTree *tree = CategoryModel ? CategoryModel->tree() : m_workspace.categories;
    const QStringList lines = tree ? printing::CategoriesPrintout::treeLines(*tree) : QStringList();
    runPrintout(m_session.prompts(), m_window, printing::CategoriesPrintout(lines));
}

