// The list pages of the main window: schedules, budget, payees, categories,
// types and notes, each showing its list from the open account or the shared file.

#include "MainWindow.h"

#include "CategoryTree.h"
#include "Account.h"
#include "ScheduleDates.h"
#include "RegisterModel.h"
#include "CategoryTreeView.h"
#include "ListGridDelegate.h"
#include "ListPageWidgets.h"
#include "ListPages.h"
#include "PageFillers.h"
#include "SchedulesPage.h"

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTextBrowser>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QLabel *pageTitle(const QString &text)
{
    auto *t = new QLabel(text);
    QFont f = t->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    t->setFont(f);
    t->setStyleSheet(QStringLiteral("color: #1F4F8A; padding: 2px 0 4px 0;"));
    return t;
}

QLabel *sectionLabel(const QString &text)
{
    auto *t = new QLabel(text);
    QFont f = t->font();
    f.setBold(true);
    t->setFont(f);
    return t;
}

// A read-only grid over one of the record models.
QTableView *listGrid(QAbstractItemModel *model, const char *objectName)
{
    auto *v = new QTableView;
    v->setObjectName(QString::fromLatin1(objectName));
    v->setModel(model);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setAlternatingRowColors(true);
    v->setWordWrap(false);
    v->verticalHeader()->hide();
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 6);
    v->horizontalHeader()->setHighlightSections(false);
    v->horizontalHeader()->setStretchLastSection(true);
    v->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return v;
}

// A command of a list page's pop-up menu; its shortcut works while the focus is in the page.
QAction *listAction(QMenu *menu, QWidget *page, const char *name, const QString &text, const QString &shortcut,
                    const char *icon)
{
    QAction *a = menu->addAction(ListCommandIcon(QString::fromLatin1(icon)), text);
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) {
        a->setShortcut(QKeySequence(shortcut));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        page->addAction(a);
    }
    return a;
}

QWidget *pageFrame(const QString &title, QWidget *content)
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(8, 6, 8, 8);
    l->addWidget(pageTitle(title));
    l->addWidget(content, 1);
    return w;
}

} // namespace

QWidget *MainWindow::buildSchedulesPage()
{
    auto *schedules = new ScheduleModel(this);
    PageHooks().Schedules = schedules;
    QTableView *grid = listGrid(schedules, "GrilleEcheancier");
    QTableView *due = listGrid(DueOccurrences(), "ListViewEcheIns");
    for (int c = 5; c < DueOccurrences()->columnCount(); ++c)
        due->setColumnHidden(c, true);
    m_listGrids.insert(int(MainPage::Schedules), grid);
    // The commands, the details and the due list around the two grids.
    m_schedulePage = new SchedulesPage(*m_session, m_workspace, *this, this);
    return pageFrame(QStringLiteral("Vencimientos"), m_schedulePage->buildPanels(grid, due));
}

QWidget *MainWindow::buildBudgetPage()
{
    auto *income = new BudgetLinesModel(true, this);
    auto *expense = new BudgetLinesModel(false, this);
    PageHooks().BudgetRevenus = income;
    PageHooks().BudgetDepenses = expense;
    auto *split = new QSplitter(Qt::Vertical);
    int key = int(MainPage::Budget) * 100;
    for (auto [model, name, caption] : {std::tuple{static_cast<QAbstractItemModel *>(income), "GrilleBudgetRevenus",
                                                   QStringLiteral("Ingresos")},
                                        std::tuple{static_cast<QAbstractItemModel *>(expense), "GrilleBudgetDepenses",
                                                   QStringLiteral("Gastos")}}) {
        auto *w = new QWidget;
        auto *l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(sectionLabel(caption));
        QTableView *grid = listGrid(model, name);
        l->addWidget(grid);
        m_listGrids.insert(key++, grid);
        split->addWidget(w);
    }
    return pageFrame(QStringLiteral("Presupuesto"), split);
}

QWidget *MainWindow::buildPayeesPage()
{
    ListPages *lp = buildListPages();
    auto *model = new PayeesModel(this);
    PageHooks().Payee = model;
    QTableView *grid = listGrid(model, "GrilleTiers");
    grid->setItemDelegate(new ListGridDelegate(grid));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_listGrids.insert(int(MainPage::Payees), grid);
    lp->GridPayees = grid;
    lp->payeesModel = model;

    auto *content = new QWidget;
    auto *popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("mnupopTerceros"));
    lp->mnupopTerceros = popup;
    lp->PayeeAdd = listAction(popup, content, "mnuTiersAjouter", QStringLiteral("Añadir"), QStringLiteral("F2"), "add");
    lp->PayeeModify = listAction(popup, content, "mnuTiersModifier", QStringLiteral("Modificar"), QStringLiteral("F3"), "edit");
    lp->PayeeDelete = listAction(popup, content, "mnuTiersSupprimer", QStringLiteral("Eliminar"), QStringLiteral("F4"), "delete");
    popup->addSeparator();
    lp->PayeeSearch = listAction(popup, content, "mnuTiersRechercher", QStringLiteral("Buscar"), QString(), "search");
    lp->PayeeOperations = listAction(popup, content, "mnuTiersOperations", QStringLiteral("Ver las operaciones"), QString(), "list");
    popup->addSeparator(); // the print command follows (ListPages::buildCommands)
    connect(grid, &QWidget::customContextMenuRequested, this,
            [grid, popup](const QPoint &pos) { popup->exec(grid->viewport()->mapToGlobal(pos)); });

    QPushButton *print = ListPageButton("btnTiersImprimer", QStringLiteral("Imprimir los terceros"), QStringLiteral("print"));
    lp->PrintButtons.append(print);
    lp->btnPayeeOperations = ListPageButton("btnTiersOperations", QStringLiteral("Ver las operaciones"), QStringLiteral("list"));
    lp->PayeeDetails = new QLabel;
    lp->PayeeDetails->setObjectName(QStringLiteral("LabelTiersDetails"));
    QWidget *panel = BuildListPanel(
        QStringLiteral("Acciones"),
        {ListPageButton("btnTiersAjouter", QStringLiteral("Añadir un tercero"), QStringLiteral("add")),
         ListPageButton("btnTiersModifier", QStringLiteral("Modificar el tercero"), QStringLiteral("edit")),
         ListPageButton("btnTiersSupprimer", QStringLiteral("Eliminar el tercero"), QStringLiteral("delete")),
         ListPageButton("btnTiersRechercher", QStringLiteral("Buscar un tercero"), QStringLiteral("search")),
         lp->btnPayeeOperations, print},
        lp->PayeeDetails, popup, "SpeedBPopTiers");
    auto *l = new QHBoxLayout(content);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(panel);
    l->addWidget(grid, 1);
    return pageFrame(QStringLiteral("Terceros"), content);
}

QWidget *MainWindow::buildTypesPage()
{
    ListPages *lp = buildListPages();
    auto *model = new PaymentTypesModel(this);
    PageHooks().Types = model;
    QTableView *grid = listGrid(model, "GrilleTypes");
    grid->setItemDelegate(new ListGridDelegate(grid));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_listGrids.insert(int(MainPage::PaymentTypes), grid);
    lp->GrilleTypes = grid;
    lp->TypesModel = model;

    auto *content = new QWidget;
    auto *popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("mnupopTipos"));
    lp->mnupopTipos = popup;
    lp->TypeAdd = listAction(popup, content, "mnuTypesAjouter", QStringLiteral("&Añadir"), QStringLiteral("F2"), "add");
    lp->TypeModify = listAction(popup, content, "mnuTypesModifier", QStringLiteral("&Modificar"), QStringLiteral("F3"), "edit");
    lp->TypeDelete = listAction(popup, content, "mnuTypesSupprimer", QStringLiteral("&Eliminar"), QStringLiteral("F4"), "delete");
    popup->addSeparator();
    lp->TypeOperations = listAction(popup, content, "mnuTypesOperations", QStringLiteral("&Ver las operaciones"), QString(), "list");
    popup->addSeparator(); // the print command follows (ListPages::buildCommands)
    connect(grid, &QWidget::customContextMenuRequested, this,
            [grid, popup](const QPoint &pos) { popup->exec(grid->viewport()->mapToGlobal(pos)); });

    QPushButton *print = ListPageButton("btnTypesImprimer", QStringLiteral("Imprimir los tipos"), QStringLiteral("print"));
    lp->PrintButtons.append(print);
    lp->btnTypesOperations = ListPageButton("btnTypesOperations", QStringLiteral("Ver las operaciones"), QStringLiteral("list"));
    lp->TypeDetails = new QLabel;
    lp->TypeDetails->setObjectName(QStringLiteral("LabelTypeDetails"));
    QWidget *panel = BuildListPanel(
        QStringLiteral("Acciones"),
        {ListPageButton("btnTypesAjouter", QStringLiteral("Añadir un tipo"), QStringLiteral("add")),
         ListPageButton("btnTypesModifier", QStringLiteral("Modificar el tipo"), QStringLiteral("edit")),
         ListPageButton("btnTypesSupprimer", QStringLiteral("Eliminar el tipo"), QStringLiteral("delete")),
         lp->btnTypesOperations, print},
        lp->TypeDetails, popup, "SpeedBPopTypes");
    auto *l = new QHBoxLayout(content);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(panel);
    l->addWidget(grid, 1);
    return pageFrame(QStringLiteral("Tipos de operación"), content);
}

QWidget *MainWindow::buildCategoriesPage()
{
    ListPages *lp = buildListPages();
    if (!m_categories)
        m_categories = new CategoryTree;
        m_workspace.categories = m_categories;
    // The tree is shown sorted by text, as read and after each addition.
    m_categories->setSortOnAssign(true);
    m_categories->sortByText();
    auto *tree = new CategoryTreeView;
    tree->setObjectName(QStringLiteral("TreeCat"));
    auto *model = new CategoryTreeModel(m_categories, this);
    m_categoryModel = model;
    tree->setModel(model);
    tree->setAnimated(true);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    lp->TreeCat = tree;
    lp->CategoryModel = model;

    auto *content = new QWidget;
    auto *popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("mnupopCat"));
    lp->mnupopCat = popup;
    lp->CatAdd = listAction(popup, content, "mnuCatAjouter", QStringLiteral("Añadir &categoría"), QStringLiteral("F2"), "add");
    lp->CatAddSub = listAction(popup, content, "mnuCatAjouterS", QStringLiteral("Añadir &subcategoría"), QString(), "addsub");
    lp->CatModify = listAction(popup, content, "mnuCatModifier", QStringLiteral("&Modificar"), QStringLiteral("F3"), "edit");
    lp->CatDelete = listAction(popup, content, "mnuCatSupprimer", QStringLiteral("&Eliminar"), QStringLiteral("F4"), "delete");
    popup->addSeparator();
    lp->CatOperations = listAction(popup, content, "mnuCatOperations", QStringLiteral("&Ver las operaciones"), QString(), "list");
    popup->addSeparator(); // the print command follows (ListPages::buildCommands)
    // A right click selects the node under the mouse first.
    connect(tree, &QWidget::customContextMenuRequested, this, [tree, popup](const QPoint &pos) {
        const QModelIndex index = tree->indexAt(pos);
        if (index.isValid())
            tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        popup->exec(tree->viewport()->mapToGlobal(pos));
    });

    QPushButton *print = ListPageButton("btnCategoriesImprimer", QStringLiteral("Imprimir las categorías"), QStringLiteral("print"));
    lp->PrintButtons.append(print);
    lp->btnCategoriesOperations = ListPageButton("btnCategoriesOperations", QStringLiteral("Ver las operaciones"), QStringLiteral("list"));
    lp->CategoryDetails = new QLabel;
    lp->CategoryDetails->setObjectName(QStringLiteral("LabelCategoryDetails"));
    QWidget *panel = BuildListPanel(
        QStringLiteral("Acciones"),
        {ListPageButton("btnCategoriesAjouter", QStringLiteral("Añadir una categoría"), QStringLiteral("add")),
         ListPageButton("btnCategoriesAjouterS", QStringLiteral("Añadir una subcategoría"), QStringLiteral("addsub")),
         ListPageButton("btnCategoriesModifier", QStringLiteral("Modificar la descripción"), QStringLiteral("edit")),
         ListPageButton("btnCategoriesSupprimer", QStringLiteral("Eliminar"), QStringLiteral("delete")),
         ListPageButton("btnCategoriesDevelopper", QStringLiteral("Expandir todas"), QStringLiteral("expand")),
         ListPageButton("btnCategoriesReduire", QStringLiteral("Contraer todas"), QStringLiteral("collapse")),
         lp->btnCategoriesOperations, print},
        lp->CategoryDetails, popup, "SpeedBPopCat");
    auto *l = new QHBoxLayout(content);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(panel);
    l->addWidget(tree, 1);
    return pageFrame(QStringLiteral("Categorías"), content);
}

QWidget *MainWindow::buildNotesPage()
{
    auto *model = new NotesModel(this);
    PageHooks().Notes = model;
    auto *split = new QSplitter(Qt::Horizontal);
    QTableView *grid = listGrid(model, "GrilleNote");
    grid->setMinimumWidth(220);
    m_listGrids.insert(int(MainPage::Notes), grid);
    split->addWidget(grid);
    auto *body = new QTextBrowser;
    body->setObjectName(QStringLiteral("RichNote"));
    body->setOpenLinks(false);
    split->addWidget(body);
    split->setStretchFactor(1, 1);
    split->setSizes({260, 700});
    PageHooks().clearNoteEditor = [body] { body->clear(); };
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, model, body](const QModelIndex &current) {
                const Note *note = model->recordAt(current.row());
                if (!note) {
                    body->clear();
                    return;
                }
                // The memo names the note's body file in "Notas", or holds the text itself.
                const QString memo = note->Memo;
                const QString file = QFileInfo(m_workspace.notesFolder + QLatin1Char('/') + memo).absoluteFilePath();
                const bool inNotes = !memo.contains(QLatin1Char('/')) && !memo.contains(QLatin1Char('\\'))
                    && memo.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive) && QFileInfo(file).isFile();
                QFile f(file);
                if (inNotes && f.open(QIODevice::ReadOnly))
                    body->setHtml(QString::fromUtf8(f.readAll()));
                else
                    body->setPlainText(memo);
            });
    return pageFrame(QStringLiteral("Notas"), split);
}
