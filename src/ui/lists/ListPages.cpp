// The payees, categories and types pages: adding, changing, deleting and
// finding their records, the category tree's drag and drop, and showing the
// register filtered on one payee, category or type.

#include "ListPages.h"

#include "Account.h"
#include "AccountSession.h"
#include "AlignedEdit.h"
#include "CategoryDialog.h"
#include "CategoryTree.h"
#include "CategoryTreeView.h"
#include "ListGridDelegate.h"
#include "ListPageWidgets.h"
#include "MainSettings.h"
#include "PayeeDialog.h"
#include "PayeeSearchDialog.h"
#include "PaymentTypeDialog.h"
#include "ListPrintouts.h"
#include "PagePrinter.h"
#include "PrintJob.h"
#include "RegisterModel.h"
#include "PayeesModel.h"
#include "PaymentTypesModel.h"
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

// Runs three list pages of a money program: it builds their panels, menus and grids, connects
// buttons and menu entries to handlers, and carries out the commands on payees, categories and
// payment types. The build methods come first, because buildCommands works on the widgets and
// actions they store in members. A typical handler reads the current record, runs a modal dialog,
// changes the list inside a scoped AccountEdit, then selects the result. When the session reports
// a change of lists, both grids are sorted and refilled with pointers to the account's records.
// Filter requests and printing start from the same selection and models.
QString escaped(const QString &text) { return text.toHtmlEscaped(); }

// Builds one block of the details labels: a bold caption with its value on the line below. The
// caption is escaped here but the value is inserted as it comes, because callers pass ready HTML
// such as line breaks and italics; plain record text has to go through escaped first. An empty
// value shows as a dash. Both strings go into one arg call, so a "%2" inside the caption is not
// taken for the second placeholder.
QString detailLine(const QString &caption, const QString &value)
{
    return QStringLiteral("<b>%1</b><br>%2").arg(escaped(caption), value.isEmpty() ? QStringLiteral("-") : value);
}

// Turns a payee into the rich text of the details label, or a grey notice for null. The result has
// three blocks in fixed order, address, bank account and remembered operation, and a block without
// data still appears, so the label keeps its layout from one payee to the next.
QString payeeDetailsText(const Payee *t)
{
    if (!t)
        return QStringLiteral("<span style='color:gray'>Ningún tercero seleccionado</span>");
    QStringList parts;
    // Blank parts are dropped before joining, so a payee with a town but no street gets no empty
    // first line. With both blank the join is empty and detailLine shows its dash.
    QStringList address;
    if (!t->Address.trimmed().isEmpty())
        address << escaped(t->Address);
    if (!t->Town.trimmed().isEmpty())
        address << escaped(t->Town);
    parts << detailLine(QStringLiteral("Dirección"), address.join(QStringLiteral("<br>")));
    // The four parts of the account number are joined by single spaces, leaving out blank ones:
    // "1234", "5678", "90" and an empty account number give "1234 5678 90".
    QStringList ccc;
    for (const QString &s : {t->BankCode, t->BranchCode, t->ControlDigits, t->AccountNumber})
        if (!s.trimmed().isEmpty())
            ccc << escaped(s);
    parts << detailLine(QStringLiteral("CCC"), ccc.join(QLatin1Char(' ')));
    QString remembered;
    // The remembered values are shown only while AutoComplete is on. Category "Casa", subcategory
    // "Luz" and amount "50" give the lines "Casa : Luz" and "50". With AutoComplete on but nothing
    // filled in, the text is "Sí", which keeps that case apart from "Ninguna", used when it is
    // off.
    if (t->AutoComplete) {
        QStringList lines;
        QString cat = escaped(t->Category);
        if (!t->Subcategory.isEmpty())
            cat += QStringLiteral(" : ") + escaped(t->Subcategory);
        if (!cat.isEmpty())
            lines << cat;
        if (!t->Amount.isEmpty())
            lines << escaped(t->Amount);
        if (!t->Note.isEmpty())
            lines << QStringLiteral("<i>%1</i>").arg(escaped(t->Note));
        remembered = lines.isEmpty() ? QStringLiteral("Sí") : lines.join(QStringLiteral("<br>"));
    } else {
        remembered = QStringLiteral("Ninguna");
    }
    parts << detailLine(QStringLiteral("Operación memorizada"), remembered);
    return parts.join(QStringLiteral("<br><br>"));
}

// Puts the value date rule of a type into words. Day "5" and cut-off "25" under kModeOn read "El
// día 5 (cierre el día 25)"; the before and after modes use the day value as a number of days and
// ignore the cut-off. A mode that matches none of the three constants means the operation's own
// date. The result is plain text, so typeDetailsText escapes it.
QString typeRuleText(const PaymentType &t)
{
    if (t.ModeValue == kModeOn)
        return QStringLiteral("El día %1 (cierre el día %2)").arg(t.DayValue, t.CutOffValue);
    if (t.ModeValue == kModeBefore)
        return QStringLiteral("%1 días antes").arg(t.DayValue);
    if (t.ModeValue == kModeAfter)
        return QStringLiteral("%1 días después").arg(t.DayValue);
    return QStringLiteral("Ninguna: la fecha de la operación");
}

// Makes the details text of a type, or the grey notice for null. An OperationType of 1 reads as
// income and whatever else it holds reads as expense.
QString typeDetailsText(const PaymentType *t)
{
    if (!t)
        return QStringLiteral("<span style='color:gray'>Ningún tipo seleccionado</span>");
    QStringList parts;
    parts << detailLine(QStringLiteral("Tipo de operación"),
                        t->OperationType == 1 ? QStringLiteral("Ingreso") : QStringLiteral("Gasto"));
    parts << detailLine(QStringLiteral("Fecha valor"), escaped(typeRuleText(*t)));
    return parts.join(QStringLiteral("<br><br>"));
}

// Describes a category by its number of subcategories and a subcategory by the name of its parent.
// The node is checked against the tree first, since reading a name or a list through a node that
// is gone would use a stale position; a null tree gives the same grey notice.
QString categoryDetailsText(const CategoryTree *tree, CategoryNode node)
{
    if (!tree || !categoryNodeExists(*tree, node))
        return QStringLiteral("<span style='color:gray'>Ninguna categoría seleccionada</span>");
    if (node.isSub())
        return detailLine(QStringLiteral("Subcategoría de"), escaped(tree->name(node.Category)));
    // Three wordings are needed for the count: 0 gives "Ninguna", 1 gives "1 subcategoría" and 4
    // gives "4 subcategorías".
    const int n = int(tree->subCategories(node.Category).size());
    return detailLine(QStringLiteral("Subcategorías"),
                      n == 0 ? QStringLiteral("Ninguna")
                             : (n == 1 ? QStringLiteral("1 subcategoría") : QStringLiteral("%1 subcategorías").arg(n)));
}

} // namespace

// Creates the two record models before the pages exist, with this object as their parent. The
// session and workspace are kept by reference and must outlive it. filterShown is called at each
// request for operations, so it reports the state of that moment.
ListPages::ListPages(AccountSession &session, Workspace &workspace, std::function<bool()> filterShown,
                     QWidget *window)
    : QObject(window), m_session(session), m_workspace(workspace), m_filterShown(std::move(filterShown)),
      m_window(window)
{
    payeesModel = new PayeesModel(this);
    TypesModel = new PaymentTypesModel(this);
    // Whoever changes the payees or the types of the open account says so; the grids follow.
    connect(&session, &AccountSession::changed, this, [this](const AccountChange &change) {
        // Changes that leave the lists alone are ignored. Refilling on them would reset the grids
        // for nothing.
        if (!change.lists())
            return;
        refreshPayeesGrid();
        refreshTypesGrid();
    });
}

// Sorts the account's own payee list in place, then hands the model pointers in that order. The
// model shows the account's records and not copies, so it has to be refilled whenever a payee is
// added or removed; otherwise a row could point to a deleted payee. Row numbers noted before this
// call may mean another payee after it.
void ListPages::refreshPayeesGrid()
{
    Account &account = m_session.account();
    account.sortPayees();
    std::vector<Payee *> rows;
    rows.reserve(size_t(account.Payees.count()));
    for (Payee *p : account.Payees)
        rows.push_back(p);
    payeesModel->setRecords(std::move(rows));
}

// Does for payment types what refreshPayeesGrid does for payees: it sorts in place and refills
// with pointers, under the same rule about removed records.
void ListPages::refreshTypesGrid()
{
    Account &account = m_session.account();
    account.sortTypes();
    std::vector<PaymentType *> rows;
    rows.reserve(size_t(account.Types.count()));
    for (PaymentType *t : account.Types)
        rows.push_back(t);
    TypesModel->setRecords(std::move(rows));
}

// ---- Building the pages ----------------------------------------------------------------------

namespace {
// A command of a list page's pop-up menu; its shortcut works while the focus is in the page.
QAction *listAction(QMenu *menu, QWidget *page, const char *name, const QString &text, const QString &shortcut,
                    const char *icon)
{
    QAction *a = menu->addAction(listCommandIcon(QString::fromLatin1(icon)), text);
    a->setObjectName(QString::fromLatin1(name));
    // The action is also added to the page because a widget shortcut works from the widgets the
    // action belongs to. The context limits it to the page and its children, which lets F2, F3 and
    // F4 be used on all three pages without becoming ambiguous. An empty shortcut leaves the
    // action in the menu alone.
    if (!shortcut.isEmpty()) {
        a->setShortcut(QKeySequence(shortcut));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        page->addAction(a);
    }
    return a;
}
// A list page's grid: its painter, and its pop-up menu on a right click.
void attachListPopup(QTableView *grid, QMenu *popup, QObject *context)
{
    // A view does not take ownership of its delegate, so the grid is passed as the parent and
    // deletes it.
    grid->setItemDelegate(new ListGridDelegate(grid));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view the position arrives in viewport coordinates. Mapping it through the
    // grid itself would shift the menu by the size of the headers.
    QObject::connect(grid, &QWidget::customContextMenuRequested, context,
                     [grid, popup](const QPoint &pos) { popup->exec(grid->viewport()->mapToGlobal(pos)); });
}

// The page's content: the panel of commands at the left of the grid.
void placeBesideGrid(QWidget *content, QWidget *panel, QTableView *grid)
{
    auto *l = new QHBoxLayout(content);
    l->setContentsMargins(0, 0, 0, 0);
    // The stretch factor of 1 gives the spare width to the grid, while the panel stays at the
    // width it asks for.
    l->addWidget(panel);
    l->addWidget(grid, 1);
}
} // namespace

// Builds the content of the payees page around a grid made by the caller, and returns it without a
// parent for the caller to place. The actions, button and label that are needed later are stored
// in members; the other buttons are found again in buildCommands by object name, so a name changed
// here must be changed in its table too.
QWidget *ListPages::buildPayeesContent(QTableView *grid)
{
    GridPayees = grid;

    auto *content = new QWidget;
    // The menu belongs to the main window and not to the content widget, which has no parent yet
    // at this point.
    auto *popup = new QMenu(m_window);
    popup->setObjectName(QStringLiteral("mnupopTerceros"));
    mnupopPayees = popup;
    PayeeAdd = listAction(popup, content, "mnuTiersAjouter", QStringLiteral("Añadir"), QStringLiteral("F2"), "add");
    PayeeModify = listAction(popup, content, "mnuTiersModifier", QStringLiteral("Modificar"), QStringLiteral("F3"), "edit");
    PayeeDelete = listAction(popup, content, "mnuTiersSupprimer", QStringLiteral("Eliminar"), QStringLiteral("F4"), "delete");
    popup->addSeparator();
    PayeeSearch = listAction(popup, content, "mnuTiersRechercher", QStringLiteral("Buscar"), QString(), "search");
    PayeeOperations = listAction(popup, content, "mnuTiersOperations", QStringLiteral("Ver las operaciones"), QString(), "list");
    popup->addSeparator(); // the print command follows (buildCommands)
    attachListPopup(grid, popup, this);

    QPushButton *print = listPageButton("btnTiersImprimer", QStringLiteral("Imprimir los terceros"), QStringLiteral("print"));
    // The print buttons of the three pages are collected in one list. buildCommands connects them
    // to the shared print action, and updateCommands shows or hides them together.
    PrintButtons.append(print);
    btnPayeeOperations = listPageButton("btnTiersOperations", QStringLiteral("Ver las operaciones"), QStringLiteral("list"));
    PayeeDetails = new QLabel;
    PayeeDetails->setObjectName(QStringLiteral("LabelTiersDetails"));
    QWidget *panel = buildListPanel(
        QStringLiteral("Acciones"),
        {listPageButton("btnTiersAjouter", QStringLiteral("Añadir un tercero"), QStringLiteral("add")),
         listPageButton("btnTiersModifier", QStringLiteral("Modificar el tercero"), QStringLiteral("edit")),
         listPageButton("btnTiersSupprimer", QStringLiteral("Eliminar el tercero"), QStringLiteral("delete")),
         listPageButton("btnTiersRechercher", QStringLiteral("Buscar un tercero"), QStringLiteral("search")),
         btnPayeeOperations, print},
        PayeeDetails, popup, "SpeedBPopTiers");
    placeBesideGrid(content, panel, grid);
    return content;
}

// Builds the types page in the same way as the payees page, without a search command. The same tie
// holds between the object names given here and the table in buildCommands.
QWidget *ListPages::buildTypesContent(QTableView *grid)
{
    GrilleTypes = grid;

    auto *content = new QWidget;
    auto *popup = new QMenu(m_window);
    popup->setObjectName(QStringLiteral("mnupopTipos"));
    mnupopTipos = popup;
    TypeAdd = listAction(popup, content, "mnuTypesAjouter", QStringLiteral("&Añadir"), QStringLiteral("F2"), "add");
    TypeModify = listAction(popup, content, "mnuTypesModifier", QStringLiteral("&Modificar"), QStringLiteral("F3"), "edit");
    TypeDelete = listAction(popup, content, "mnuTypesSupprimer", QStringLiteral("&Eliminar"), QStringLiteral("F4"), "delete");
    popup->addSeparator();
    TypeOperations = listAction(popup, content, "mnuTypesOperations", QStringLiteral("&Ver las operaciones"), QString(), "list");
    popup->addSeparator(); // the print command follows (buildCommands)
    attachListPopup(grid, popup, this);

    QPushButton *print = listPageButton("btnTypesImprimer", QStringLiteral("Imprimir los tipos"), QStringLiteral("print"));
    // Joins the same list as the payees' print button, so no separate handling is needed for this
    // page.
    PrintButtons.append(print);
    btnTypesOperations = listPageButton("btnTypesOperations", QStringLiteral("Ver las operaciones"), QStringLiteral("list"));
    TypeDetails = new QLabel;
    TypeDetails->setObjectName(QStringLiteral("LabelTypeDetails"));
    QWidget *panel = buildListPanel(
        QStringLiteral("Acciones"),
        {listPageButton("btnTypesAjouter", QStringLiteral("Añadir un tipo"), QStringLiteral("add")),
         listPageButton("btnTypesModifier", QStringLiteral("Modificar el tipo"), QStringLiteral("edit")),
         listPageButton("btnTypesSupprimer", QStringLiteral("Eliminar el tipo"), QStringLiteral("delete")),
         btnTypesOperations, print},
        TypeDetails, popup, "SpeedBPopTypes");
    placeBesideGrid(content, panel, grid);
    return content;
}

// Builds the categories page. Unlike the two grids, the tree view is created here and gets its
// model at once; that also gives it the selection model which the right click handler and
// buildCommands use.
QWidget *ListPages::buildCategoriesContent(CategoryTreeModel *model)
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
        // A click below the last node has no valid index. The current node is then left as it was,
        // and the menu acts on that one.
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
    // The layout is written out because placeBesideGrid accepts a QTableView and this page holds a
    // tree.
    auto *l = new QHBoxLayout(content);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(panel);
    l->addWidget(tree, 1);
    return content;
}

// ---- The commands ----------------------------------------------------------------------------

void ListPages::buildCommands(QWidget *payeesPage, QWidget *categoriesPage, QWidget *typesPage, QAction *print)
{
    m_print = print;
    // The commands: page buttons and pop-up menu entries.
    using Handler = void (ListPages::*)();
    // One row for each command: the page to search, the button's object name, the menu action and
    // the handler both lead to. Expanding and collapsing have a button but no menu entry, hence
    // their null actions.
    const struct
    {
        QWidget *page;
        const char *button;
        QAction *action;    // null: not in the pop-up menu
        Handler handler;
    } commands[] = {
        {payeesPage, "btnTiersAjouter", PayeeAdd, &ListPages::addPayee},
        {payeesPage, "btnTiersModifier", PayeeModify, &ListPages::modifyPayee},
        {payeesPage, "btnTiersSupprimer", PayeeDelete, &ListPages::deletePayee},
        {payeesPage, "btnTiersRechercher", PayeeSearch, &ListPages::searchPayee},
        {payeesPage, "btnTiersOperations", PayeeOperations, &ListPages::showPayeeOperations},
        {categoriesPage, "btnCategoriesAjouter", CatAdd, &ListPages::addCategory},
        {categoriesPage, "btnCategoriesAjouterS", CatAddSub, &ListPages::addSubcategory},
        {categoriesPage, "btnCategoriesModifier", CatModify, &ListPages::modifyCategory},
        {categoriesPage, "btnCategoriesSupprimer", CatDelete, &ListPages::deleteCategory},
        {categoriesPage, "btnCategoriesDevelopper", nullptr, &ListPages::expandCategories},
        {categoriesPage, "btnCategoriesReduire", nullptr, &ListPages::collapseCategories},
        {categoriesPage, "btnCategoriesOperations", CatOperations, &ListPages::showCategoryOperations},
        {typesPage, "btnTypesAjouter", TypeAdd, &ListPages::addPaymentType},
        {typesPage, "btnTypesModifier", TypeModify, &ListPages::modifyPaymentType},
        {typesPage, "btnTypesSupprimer", TypeDelete, &ListPages::deletePaymentType},
        {typesPage, "btnTypesOperations", TypeOperations, &ListPages::showPaymentTypeOperations},
    };
    for (const auto &c : commands) {
        // The handler is copied into the closures, because the table is a local array and is gone
        // by the time a button is clicked.
        const Handler handler = c.handler;
        QPushButton *b = c.page->findChild<QPushButton *>(QString::fromLatin1(c.button));
        // A misspelt object name stops a debug build here. In builds where assertions are off this
        // check does nothing, so the names in the table have to match exactly.
        Q_ASSERT_X(b, "buildListCommands", c.button);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        if (c.action)
            connect(c.action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    }
    // A double click on a grid row modifies the record.
    for (auto [grid, handler] : {std::pair{GridPayees, &ListPages::modifyPayee},
                                 std::pair{GrilleTypes, &ListPages::modifyPaymentType}}) {
        connect(grid, &QAbstractItemView::doubleClicked, this, [this, handler](const QModelIndex &i) {
            if (i.isValid())
                (this->*handler)();
        });
    }
    // The pop-up menus offer the commands on one record only when one is selected.
    const auto enableWhenSelected = [this](QMenu *menu, QList<QAction *> actions, std::function<bool()> selected) {
        // The selection is read as the menu is about to open, so its entries match the current
        // record. The page buttons are not disabled this way, which is why the handlers test the
        // selection again themselves.
        connect(menu, &QMenu::aboutToShow, this, [actions, selected] {
            const bool on = selected();
            for (QAction *a : actions)
                a->setEnabled(on);
        });
    };
    // Adding, searching and printing are not in this list because they need no selected payee.
    enableWhenSelected(mnupopPayees, {PayeeModify, PayeeDelete, PayeeOperations},
                       [this] { return selectedPayee() != nullptr; });
    enableWhenSelected(mnupopCat, {CatDelete, CatModify, CatOperations},
                       [this] { return selectedCategory().isValid(); });
    enableWhenSelected(mnupopTipos, {TypeModify, TypeDelete, TypeOperations},
                       [this] { return selectedType() != nullptr; });

    // The details of the selected record.
    const auto showPayeeDetails = [this] { PayeeDetails->setText(payeeDetailsText(selectedPayee())); };
    connect(GridPayees->selectionModel(), &QItemSelectionModel::currentRowChanged, this, showPayeeDetails);
    // A refill can change or remove the record shown without a move to another row, so the reset
    // of the model updates the label as well.
    connect(payeesModel, &QAbstractItemModel::modelReset, this, showPayeeDetails);
    const auto showTypeDetails = [this] { TypeDetails->setText(typeDetailsText(selectedType())); };
    connect(GrilleTypes->selectionModel(), &QItemSelectionModel::currentRowChanged, this, showTypeDetails);
    connect(TypesModel, &QAbstractItemModel::modelReset, this, showTypeDetails);
    const auto showCategoryDetails = [this] {
        CategoryDetails->setText(categoryDetailsText(m_workspace.categories, selectedCategory()));
    };
    connect(TreeCat->selectionModel(), &QItemSelectionModel::currentChanged, this, showCategoryDetails);
    // The label shows a count of subcategories or a parent's name, and both can change while the
    // current node stays the same. That is why insertions, removals, layout changes and renames
    // are followed here besides the selection.
    connect(CategoryModel, &QAbstractItemModel::modelReset, this, showCategoryDetails);
    connect(CategoryModel, &QAbstractItemModel::layoutChanged, this, showCategoryDetails);
    connect(CategoryModel, &QAbstractItemModel::rowsInserted, this, showCategoryDetails);
    connect(CategoryModel, &QAbstractItemModel::rowsRemoved, this, showCategoryDetails);
    connect(CategoryModel, &QAbstractItemModel::dataChanged, this, showCategoryDetails);

    // The tree asks these two functions during a drag: the first says whether a drop is allowed at
    // a position, the second carries it out. Both capture this object, so it must live as long as
    // the tree can call them.
    TreeCat->dragOver = [this](const QPoint &pos) { return categoryDragOver(pos); };
    TreeCat->dragDrop = [this](const QPoint &pos) { categoryDrop(pos); };

    // The print command of the three pages, shown with it.
    for (QMenu *m : {mnupopPayees, mnupopCat, mnupopTipos})
        m->addAction(print);
    for (QPushButton *b : PrintButtons)
        connect(b, &QPushButton::clicked, print, &QAction::trigger);
    // The print buttons are separate widgets and do not follow the action by themselves. A change
    // of the action, such as being hidden, runs updateCommands to bring them into line.
    connect(print, &QAction::changed, this, [this] { updateCommands(); });
    // What the print command prints on each of the three pages.
    new PagePrinter(payeesPage, [this] { printPayees(); });
    new PagePrinter(categoriesPage, [this] { printCategories(); });
    new PagePrinter(typesPage, [this] { printPaymentTypes(); });

    // The signals above report changes only, so the labels and the visibility of the buttons need
    // this first run.
    showPayeeDetails();
    showCategoryDetails();
    showTypeDetails();
    updateCommands();
}

// Brings the visibility of the commands and the selection colours up to date. It can be called
// repeatedly, and does nothing until the three views exist. Call it again after a change of the
// colour options or after connecting filterRequested, because both are read here at the time of
// the call.
void ListPages::updateCommands()
{
    if (!GridPayees || !GrilleTypes || !TreeCat)
        return;
    // The commands that show operations are offered only if something is connected to
    // filterRequested, as without a receiver the request would have no effect.
    const bool filter = isSignalConnected(QMetaMethod::fromSignal(&ListPages::filterRequested));
    for (QPushButton *b : {btnPayeeOperations, btnCategoriesOperations, btnTypesOperations})
        if (b)
            b->setVisible(filter);
    for (QAction *a : {PayeeOperations, CatOperations, TypeOperations})
        if (a)
            a->setVisible(filter);
    QAction *print = m_print;
    // Without a print action, as before buildCommands has stored it, the print buttons stay
    // hidden.
    for (QPushButton *b : PrintButtons)
        b->setVisible(print && print->isVisible());
    // The selected rows in the program's selection colours.
    for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(GridPayees),
                                 static_cast<QAbstractItemView *>(GrilleTypes),
                                 static_cast<QAbstractItemView *>(TreeCat)}) {
        QPalette p = v->palette();
        const QColor select = colorFromValue(m_workspace.options.ColorSelect);
        const QColor text = colorFromValue(m_workspace.options.ColorFontSelect);
        // Setting a palette makes a view update itself, so a view that already has both colours is
        // skipped. The loop continues with the next view, since each has a palette of its own.
        if (p.color(QPalette::Active, QPalette::Highlight) == select
            && p.color(QPalette::Active, QPalette::HighlightedText) == text)
            continue;
        // The inactive group gets the same colours, so a selected row looks the same when the
        // window loses the focus.
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(g, QPalette::Highlight, select);
            p.setColor(g, QPalette::HighlightedText, text);
        }
        v->setPalette(p);
    }
}

// ---- Grid rows and the register filtered on one record -------------------------------------

namespace {
template <class T>
T *currentRecord(const QTableView *grid, const RecordGridModel<T> *model)
{
    // The result is null without a grid, a model or a current row, so callers have a single case
    // to test. It goes by the current index and not by the selected rows.
    if (!grid || !model)
        return nullptr;
    const QModelIndex i = grid->currentIndex();
    return i.isValid() ? model->recordAt(i.row()) : nullptr;
}

void selectGridRow(QTableView *grid, int row)
{
    // A row outside the grid, such as -1, means that nothing should be selected. Both the current
    // index and the selection are cleared: clearing the selection alone would leave a current
    // index, and currentRecord would still return that record.
    if (row < 0 || row >= grid->model()->rowCount()) {
        grid->selectionModel()->clearCurrentIndex();
        grid->clearSelection();
        return;
    }
    const QModelIndex index = grid->model()->index(row, 0);
    // ClearAndSelect with Rows replaces the old selection by the whole row, although the index
    // names column 0 only.
    grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid->scrollTo(index);
}

// After a deletion the row that took the deleted record's place (or the new last row) is current.
void selectRowAfterDeletion(QTableView *grid, int row)
{
    const int rows = grid->model()->rowCount();
    // With five rows, deleting row 1 leaves four and selects row 1 again, now the next record.
    // Deleting row 4 gives the smaller of 4 and 3, so the new last row 3 is selected. An empty
    // grid is left alone.
    if (rows > 0)
        selectGridRow(grid, qMin(row, rows - 1));
}

// The checks of "Ver las operaciones": nothing while the filter window is
// shown; a message when no account is open or nothing is selected.
bool operationsWanted(UserPrompts &prompts, bool filterShown, bool noAccount, bool selected, const QString &noneSelected)
{
    if (filterShown)
        return false;
    // The account is checked before the selection, so that with neither present the user sees one
    // message, about the account.
    if (noAccount) {
        prompts.messageDialog(QStringLiteral("¡Ninguna cuenta seleccionada!"), mtError, mbOK);
        return false;
    }
    if (!selected) {
        prompts.messageDialog(noneSelected, mtError, mbOK);
        return false;
    }
    return true;
}
} // namespace

// Hands a filter request to the rest of the program through two signals. Their order matters: with
// direct connections the receivers of the first have finished before the second is sent. The
// request is copied beforehand, so what happens during the page switch cannot alter it through the
// caller's object.
void ListPages::showFilteredRegister(const ListFilterRequest &request)
{
    // The page switch closes the tool windows; the filter window opens after it.
    const ListFilterRequest r = request;
    emit registerPageWanted();
    emit filterRequested(r);
}

// ---- Payees -------------------------------------------------------------------------------

Payee *ListPages::selectedPayee() const
{
    return currentRecord(GridPayees, payeesModel);
}

// Makes a payee's row current. The model must already hold the payee, so after an edit this is
// called once the edit has closed and the grid has been refilled.
void ListPages::selectPayee(const Payee *t)
{
    selectGridRow(GridPayees, payeesModel->rowOf(t));
}

// Asks for the new payee's fields, adds the payee and selects its row. The result of AddPayee is
// kept outside the edit's block, so that the message and the selection come after the edit has
// closed. A missing name ends without a message here.
void ListPages::addPayee()
{
    PayeeDialog form(m_session.prompts(), m_workspace.categories, m_workspace.options.Ok_CompletList, m_window);
    form.setWindowTitle(QStringLiteral("Añadir un tercero"));
    if (form.exec() != QDialog::Accepted)
        return;
    const PayeeFields f = form.Fields();
    Payee *added = nullptr;
    PayeeAddResult result;
    {
        // Closing the edit refills the grid.
        AccountEdit edit = m_session.edit(RecordChange::Lists);
        result = AddPayee(edit.account().Payees, f, form.PayeeAmountText, &added);
        // A refused addition discards the edit, since there is no change to keep.
        if (result != PayeeAddResult::Added)
            edit.discard();
    }
    switch (result) {
    case PayeeAddResult::NameMissing:
        return;
    case PayeeAddResult::Duplicate:
        m_session.prompts().showMessage(kPayeeDuplicate, mtInformation, mbOK);
        return;
    case PayeeAddResult::Added:
        break;
    }
    // This point is reached for Added alone, the one result for which the code relies on the
    // pointer filled in by AddPayee.
    selectPayee(added);
}

void ListPages::modifyPayee()
{
    Payee *t = selectedPayee();
    if (!t)
        return;
    PayeeDialog form(m_session.prompts(), m_workspace.categories, m_workspace.options.Ok_CompletList, m_window);
    form.setWindowTitle(QStringLiteral("Modificar el tercero"));
    form.setFields(payeeFieldsOf(*t));
    if (form.exec() != QDialog::Accepted)
        return;
    // The payee may have gone meanwhile (the shared file read again).
    if (m_session.account().Payees.indexOf(t) < 0)
        return;
    const PayeeFields f = form.Fields();
    // A name that comes out blank changes nothing: no edit is opened and the payee keeps its old
    // values. The selection is still set to its row.
    if (!storedPayeeName(f.Name).trimmed().isEmpty()) {
        AccountEdit edit = m_session.edit(RecordChange::Lists);
        ModifyPayee(edit.account().Payees, *t, f, form.PayeeAmountText);
    }
    // A new name can move the payee when the list is sorted again, so its row is looked up after
    // the edit has closed.
    selectPayee(t);
}

void ListPages::deletePayee()
{
    Payee *t = selectedPayee();
    if (!t)
        return;
    // The row number is taken while the payee still exists. After the deletion the pointer must
    // not be used, and the number is enough to choose the next row.
    const int row = GridPayees->currentIndex().row();
    // Only an explicit yes goes on; closing the question or answering no leaves the list
    // untouched.
    if (m_session.prompts().showMessage(deletePayeeQuestion(t->Name), mtConfirmation, mbYes | mbNo, mrNo) != mrYes)
        return;
    {
        // The grid lets go of the payee as the edit closes.
        AccountEdit edit = m_session.edit(RecordChange::Lists);
        if (!DeletePayee(edit.account().Payees, t))
            edit.discard();
    }
    selectRowAfterDeletion(GridPayees, row);
}

void ListPages::searchPayee()
{
    // The dialog receives the grid and its model directly. Nothing is read back from it here, not
    // even its result.
    PayeeSearchDialog form(m_session.prompts(), GridPayees, payeesModel, m_window);
    form.exec();
}

// Asks for the register filtered on the selected payee's name. The record is tested through
// operationsWanted, so its name may be read only after that call has returned true.
void ListPages::showPayeeOperations()
{
    const Payee *t = selectedPayee();
    if (!operationsWanted(m_session.prompts(), m_filterShown(), !m_session.isOpen(), t != nullptr, QStringLiteral("Ningún tercero seleccionado")))
        return;
    ListFilterRequest r;
    r.Payee = t->Name;
    showFilteredRegister(r);
}

// ---- Categories ------------------------------------------------------------------------------

CategoryNode ListPages::selectedCategory() const
{
    if (!TreeCat || !m_workspace.categories)
        return CategoryNode();
    const CategoryNode n = TreeCat->nodeOf(TreeCat->currentIndex());
    return categoryNodeExists(*m_workspace.categories, n) ? n : CategoryNode();
}

// Makes a node current and brings it into view. A node that the tree cannot find leaves the
// present selection alone, unlike selectGridRow, which clears it.
void ListPages::selectCategory(CategoryNode node)
{
    if (!TreeCat)
        return;
    CategoryTreeView *tree = TreeCat;
    const QModelIndex index = tree->indexOf(node);
    if (!index.isValid())
        return;
    // A subcategory under a collapsed category would be selected out of sight, so its parent is
    // opened first.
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
    // The text is read before the form is destroyed at the end of the function. A name that is
    // empty after preparation looks the same to the callers as a cancelled dialog, and they stop
    // in both cases.
    return prepareCategoryName(form->EditNom->text());
}
} // namespace

// Adds a category to the workspace's tree and selects it. The edit is closed before a message is
// shown, so no edit stays open while the user reads it.
void ListPages::addCategory()
{
    if (!m_workspace.categories)
        return;
    const QString name = askCategoryName(m_session.prompts(), m_window, false, QStringLiteral("Nueva categoría"));
    if (name.isEmpty())
        return;
    CategoryNode added;
    CategoryEdit result;
    {
        AccountEdit edit = m_session.edit(RecordChange::Lists);
        result = addCategoryNamed(*m_workspace.categories, name, &added);
        // These two results mean that the name was refused, so the edit is discarded. The others
        // are taken as success and lead to the selection of the new node.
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

void ListPages::addSubcategory()
{
    const CategoryNode selected = selectedCategory();
    if (!selected.isValid())
        return;
    // The Uid is remembered and not the row, because rows can shift while the dialog is open. With
    // a subcategory selected, selected.Category is still its parent's row, so the new one is added
    // beside it and not below it.
    const quint64 parentUid = m_workspace.categories->at(selected.Category).Uid;
    const QString name = askCategoryName(m_session.prompts(), m_window, true, QStringLiteral("Nueva subcategoría"));
    if (name.isEmpty())
        return;
    // The tree may have changed under the dialog: find the category again.
    CategoryNode parent;
    parent.Category = m_workspace.categories->rowOfUid(parentUid);
    // A negative row means that the category no longer exists, and the new name is dropped without
    // a message.
    if (parent.Category < 0)
        return;
    CategoryNode added;
    CategoryEdit result;
    {
        AccountEdit edit = m_session.edit(RecordChange::Lists);
        result = addSubCategoryNamed(*m_workspace.categories, parent, name, &added);
    }
    if (result == CategoryEdit::Duplicate) {
        m_session.prompts().messageDialog(duplicateSubCategoryMessage(name), mtError, mbOK);
        return;
    }
    selectCategory(added);
}

// Renames the selected category or subcategory, starting the dialog with its present name. The Uid
// and the old text are noted beforehand, to recognise the node again when the dialog closes.
void ListPages::modifyCategory()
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
    // The Uid finds the new row of the category, but the position of a subcategory inside it is
    // the one from before the dialog. Comparing the text with the old one catches a position that
    // now holds something else.
    target.Category = m_workspace.categories->rowOfUid(uid);
    if (categoryNodeText(*m_workspace.categories, target) != old)
        return; // it went while the dialog was open
    CategoryEdit result;
    {
        AccountEdit edit = m_session.edit(RecordChange::Lists);
        result = renameCategoryNode(*m_workspace.categories, target, name);
        if (result == CategoryEdit::Reserved)
            edit.discard();
    }
    if (result == CategoryEdit::Reserved)
        m_session.prompts().messageDialog(reservedCategoryMessage(), mtError, mbOK);
}

// Asks about the selected category or subcategory by its text, and deletes it on a yes. No
// neighbour is selected afterwards, in contrast to the two grids.
void ListPages::deleteCategory()
{
    const CategoryNode node = selectedCategory();
    if (!node.isValid())
        return;
    const bool yes = m_session.prompts().showMessage(deleteCategoryQuestion(categoryNodeText(*m_workspace.categories, node)), mtConfirmation,
                                     mbYes | mbNo, mrNo)
        == mrYes;
    AccountEdit edit = m_session.edit(RecordChange::Lists);
    if (yes)
        deleteCategoryNode(*m_workspace.categories, node);
}

void ListPages::expandCategories()
{
    if (TreeCat)
        TreeCat->expandAll();
}

void ListPages::collapseCategories()
{
    if (TreeCat)
        TreeCat->collapseAll();
}

void ListPages::showCategoryOperations()
{
    const CategoryNode node = selectedCategory();
    if (!operationsWanted(m_session.prompts(), m_filterShown(), !m_session.isOpen(), node.isValid(),
                          QStringLiteral("Ninguna categoría o subcategoría ha sido seleccionada")))
        return;
    // For a category only its name is set and Subcategory keeps its default. For subcategory "Luz"
    // of "Casa" the request holds Category "Casa" and Subcategory "Luz".
    ListFilterRequest r;
    r.Category = m_workspace.categories->name(node.Category);
    if (node.isSub())
        r.Subcategory = categoryNodeText(*m_workspace.categories, node);
    showFilteredRegister(r);
}

// Tells whether the dragged node may be dropped at a position. The source is taken from the
// selection and not from the drag, so the node being dragged has to be the current one. Whether
// the two nodes go together is decided by canDropCategoryNode.
bool ListPages::categoryDragOver(const QPoint &pos)
{
    if (!TreeCat || !m_workspace.categories)
        return false;
    CategoryTreeView *tree = TreeCat;
    const CategoryNode target = tree->nodeOf(tree->indexAt(pos));
    return canDropCategoryNode(*m_workspace.categories, selectedCategory(), target);
}

// Carries out a drop after repeating the test made during the drag, since the last answer to the
// tree may have been for another position. The drop zone at the position is passed along with the
// target node.
void ListPages::categoryDrop(const QPoint &pos)
{
    const CategoryNode source = selectedCategory();
    if (!source.isValid() || !categoryDragOver(pos))
        return;
    CategoryTreeView *tree = TreeCat;
    const CategoryNode target = tree->nodeOf(tree->indexAt(pos));
    CategoryNode moved;
    // The new place of the node is used only when the move succeeded, and the selection follows
    // the node there.
    if (moveCategoryNode(*m_workspace.categories, source, target, tree->dropZoneAt(pos), &moved))
        selectCategory(moved);
}

// ---- Types --------------------------------------------------------------------------------

PaymentType *ListPages::selectedType() const
{
    return currentRecord(GrilleTypes, TypesModel);
}

void ListPages::selectType(const PaymentType *t)
{
    selectGridRow(GrilleTypes, TypesModel->rowOf(t));
}

void ListPages::addPaymentType()
{
    PaymentTypeDialog form(m_session.prompts(), m_window);
    form.setWindowTitle(QStringLiteral("Añadir un tipo"));
    // The form starts from default fields, so adding and modifying go through the same setFields
    // call.
    form.setFields(PaymentTypeFields());
    if (form.exec() != QDialog::Accepted)
        return;
    PaymentType *added = nullptr;
    PaymentTypeSave result;
    {
        // The grid refills and an editor open takes the new type.
        AccountEdit edit = m_session.edit(RecordChange::Lists);
        // AddType is given the edit itself. modifyType and deleteType get only the list, and there
        // the calling method discards the edit when nothing was changed.
        result = AddType(edit, form.Fields(), &added);
    }
    switch (result) {
    case PaymentTypeSave::NameMissing:
        return;
    case PaymentTypeSave::Duplicate:
        m_session.prompts().messageDialog(kTypeDuplicate, mtError, mbOK);
        return;
    case PaymentTypeSave::Saved:
        break;
    }
    // The edit has closed by now, so the refilled grid can be searched for the new type.
    selectType(added);
}

void ListPages::modifyPaymentType()
{
    PaymentType *t = selectedType();
    if (!t)
        return;
    PaymentTypeDialog form(m_session.prompts(), m_window);
    form.setWindowTitle(QStringLiteral("Cambiar el tipo"));
    form.setFields(typeFieldsOf(*t));
    if (form.exec() != QDialog::Accepted)
        return;
    // As for payees, the type may have gone while the dialog was open. Its pointer is looked up in
    // the account's list before the type is used again.
    if (m_session.account().Types.indexOf(t) < 0)
        return;
    PaymentTypeSave result;
    {
        AccountEdit edit = m_session.edit(RecordChange::Lists);
        result = modifyType(edit.account().Types, *t, form.Fields());
        // A missing or duplicate name leaves nothing to keep. The edit is discarded, and the
        // message for a duplicate follows after it has closed.
        if (result != PaymentTypeSave::Saved)
            edit.discard();
    }
    switch (result) {
    case PaymentTypeSave::NameMissing:
        return;
    case PaymentTypeSave::Duplicate:
        m_session.prompts().messageDialog(kTypeDuplicate, mtError, mbOK);
        return;
    case PaymentTypeSave::Saved:
        break;
    }
    // The row is looked up again, because the sort during the refill may have moved a renamed
    // type.
    selectType(t);
}

// Follows the same order as deletePayee: note the row, ask, delete inside the edit's block, then
// select by row number, since the pointer is no longer good after the deletion.
void ListPages::deletePaymentType()
{
    PaymentType *t = selectedType();
    if (!t)
        return;
    const int row = GrilleTypes->currentIndex().row();
    if (m_session.prompts().showMessage(deleteTypeQuestion(t->Name), mtConfirmation, mbYes | mbNo, mrNo) != mrYes)
        return;
    {
        AccountEdit edit = m_session.edit(RecordChange::Lists);
        if (!deleteType(edit.account().Types, t))
            edit.discard();
    }
    selectRowAfterDeletion(GrilleTypes, row);
}

// Asks for the register filtered on the name of the selected type, under the same checks as for
// payees and categories.
void ListPages::showPaymentTypeOperations()
{
    const PaymentType *t = selectedType();
    if (!operationsWanted(m_session.prompts(), m_filterShown(), !m_session.isOpen(), t != nullptr, QStringLiteral("Ningún tipo seleccionado")))
        return;
    ListFilterRequest r;
    r.Type = t->Name;
    showFilteredRegister(r);
}

// ---- Printing --------------------------------------------------------------------------------

void ListPages::printPayees()
{
    // The printout receives copies of the records in the order of the grid, so it does not depend
    // on the account's pointers. Without a model the list stays empty and the printout is still
    // run.
    QList<Payee> payees;
    if (payeesModel)
        for (const Payee *p : payeesModel->records())
            payees.append(*p);
    runPrintout(m_session.prompts(), m_window, printing::PayeesPrintout(std::move(payees)));
}

void ListPages::printCategories()
{
    // The tree shown on the page comes first, and the workspace's categories are the fallback when
    // no model has been set. With neither, the printout gets no lines.
    const CategoryTree *tree = CategoryModel ? CategoryModel->tree() : m_workspace.categories;
    const QStringList lines = tree ? printing::CategoriesPrintout::treeLines(*tree) : QStringList();
    runPrintout(m_session.prompts(), m_window, printing::CategoriesPrintout(lines));
}

void ListPages::printPaymentTypes()
{
    // Copies the types out of the model in grid order, as printPayees does for the payees.
    QList<PaymentType> types;
    if (TypesModel)
        for (const PaymentType *t : TypesModel->records())
            types.append(*t);
    runPrintout(m_session.prompts(), m_window, printing::PaymentTypesPrintout(std::move(types)));
}
