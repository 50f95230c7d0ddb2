// The list pages of the main window: schedules, budget, payees, categories,
// types and notes, each showing its list from the open account or the shared file.

#include "Main.h"

#include "CategoryTree.h"
#include "DataObj.h"
#include "Echeances.h"
#include "GridModels.h"
#include "PageFillers.h"

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QTextBrowser>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Made without a parent; the layout of pageFrame takes it over. The font grows relative to the
// default, so 10 points become 13.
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
    // The caller must place the grid in a layout or splitter, which then owns it. The view does
    // not own its model, which has to outlive it.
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
    // Rows have one fixed height taken from the font, which works because word wrap is off: a font
    // 16 pixels high gives rows of 22.
    v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 6);
    v->horizontalHeader()->setHighlightSections(false);
    v->horizontalHeader()->setStretchLastSection(true);
    v->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return v;
}

QWidget *pageFrame(const QString &title, QWidget *content)
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(8, 6, 8, 8);
    l->addWidget(pageTitle(title));
    // The stretch factor gives all spare height to the content, so the title keeps its natural
    // height.
    l->addWidget(content, 1);
    return w;
}

} // namespace

QWidget *TfrmMainQZ::buildSchedulesPage()
{
    // The window owns the model. PageHooks() receives it so that code outside this function can
    // reach it, as on the budget, payee, type and note pages.
    auto *schedules = new TScheduleModel(this);
    PageHooks().Echeancier = schedules;
    QTableView *grid = listGrid(schedules, "GrilleEcheancier");
    QTableView *due = listGrid(DueOccurrences(), "ListViewEcheIns");
    // Only the first five columns, 0 to 4, are shown; the loop does nothing if the model has no
    // more.
    for (int c = 5; c < DueOccurrences()->columnCount(); ++c)
        due->setColumnHidden(c, true);
    m_listGrids.insert(TabEcheanciers, grid);
    // The commands, the details and the due list around the two grids.
    return pageFrame(QStringLiteral("Vencimientos"), buildSchedulesPanels(grid, due));
}

QWidget *TfrmMainQZ::buildBudgetPage()
{
    auto *income = new TBudgetLinesModel(true, this);
    auto *expense = new TBudgetLinesModel(false, this);
    PageHooks().BudgetRevenus = income;
    PageHooks().BudgetDepenses = expense;
    auto *split = new QSplitter(Qt::Vertical);
    // Two grids share this page, so one tab number cannot serve as the key for both. If TabBudget
    // were 3, income would get 300 and expense 301; the order of the list below decides which is
    // which.
    int key = int(TabBudget) * 100;
    // The casts give both tuples the same type, without which the braced list could not be
    // deduced.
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

QWidget *TfrmMainQZ::buildTiersPage()
{
    auto *model = new TTiersModel(this);
    PageHooks().Tiers = model;
    QTableView *grid = listGrid(model, "GrilleTiers");
    m_listGrids.insert(TabTiers, grid);
    return pageFrame(QStringLiteral("Terceros"), grid);
}

QWidget *TfrmMainQZ::buildTypesPage()
{
    auto *model = new TTypesModel(this);
    PageHooks().Types = model;
    QTableView *grid = listGrid(model, "GrilleTypes");
    m_listGrids.insert(TabTypes, grid);
    return pageFrame(QStringLiteral("Tipos de operación"), grid);
}

QWidget *TfrmMainQZ::buildCategoriesPage()
{
    // The tree is created only if the window has none yet, and must exist before the model built
    // on it.
    if (!m_categories)
        m_categories = new TCategoryTree;
    auto *tree = new QTreeView;
    tree->setObjectName(QStringLiteral("TreeCat"));
    m_categoryModel = new TCategoryTreeModel(m_categories, this);
    tree->setModel(static_cast<TCategoryTreeModel *>(m_categoryModel));
    tree->setHeaderHidden(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets Qt take one row's height for all instead of measuring each, which is valid only while
    // the rows are equally high.
    tree->setUniformRowHeights(true);
    tree->setAnimated(true);
    return pageFrame(QStringLiteral("Categorías"), tree);
}

QWidget *TfrmMainQZ::buildNotesPage()
{
    auto *model = new TNotesModel(this);
    PageHooks().Notes = model;
    auto *split = new QSplitter(Qt::Horizontal);
    QTableView *grid = listGrid(model, "GrilleNote");
    grid->setMinimumWidth(220);
    m_listGrids.insert(TabNotes, grid);
    split->addWidget(grid);
    auto *body = new QTextBrowser;
    body->setObjectName(QStringLiteral("RichNote"));
    // A click on a link does not navigate, so the note stays in view.
    body->setOpenLinks(false);
    split->addWidget(body);
    split->setStretchFactor(1, 1);
    split->setSizes({260, 700});
    // Holds a plain pointer to the browser, so the hook must not be called after this page is
    // destroyed.
    PageHooks().clearNoteEditor = [body] { body->clear(); };
    // listGrid has already set the model, which is what creates this selection model. Setting
    // another model on the grid later would replace it, and this connection would no longer follow
    // the grid.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, model, body](const QModelIndex &current) {
                // Without a current row the index is invalid and row() is -1; a null record clears
                // the text.
                const TKXNote *note = model->recordAt(current.row());
                if (!note) {
                    body->clear();
                    return;
                }
                // The memo names the note's body file in "Notas", or holds the text itself.
                const QString memo = note->Memo;
                const QString file = QFileInfo(NotesFolder + QLatin1Char('/') + memo).absoluteFilePath();
                // The memo counts as a file name only without slashes, with the .html ending in
                // any case, and if the file exists. "n1.html" is looked up in the folder, while
                // "see a/b.html" is shown as text.
                const bool inNotes = !memo.contains(QLatin1Char('/')) && !memo.contains(QLatin1Char('\\'))
                    && memo.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive) && QFileInfo(file).isFile();
                QFile f(file);
                // The file is opened only if the name passed the test. If opening fails, the memo
                // itself appears as plain text.
                if (inNotes && f.open(QIODevice::ReadOnly))
                    body->setHtml(QString::fromUtf8(f.readAll()));
                else
                    body->setPlainText(memo);
            });
    return pageFrame(QStringLiteral("Notas"), split);
}
