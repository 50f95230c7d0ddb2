/*
 * Builds the page on which statement rows are compared with an account and their states corrected,
 * along with the button, list and selection-box helpers declared beside it. Buttons and popup
 * items lead to the same few methods, which change the shared StatementImport, then tell the model
 * that states changed and give the focus back to the list. The check boxes and the import's
 * criteria mirror each other: showCriteria copies them to the boxes, criteriaChanged copies them
 * back and decides whether comparing is enabled. Rows replaced from outside become visible through
 * rowsReplaced.
 */
#include "ui/importing/StatementComparisonPage.h"

#include "model/Account.h"
#include "ui/importing/ImportLists.h"
#include "ui/importing/StatementListMenu.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

StatementPageOptions StatementPageOptions::forMode(ImportMode mode)
{
    // QIF hides the subcategory criterion, CSV adds the value date column and has its own caption
    // and popup name; any other mode gets the subcategory without the value date.
    StatementPageOptions o;
    const bool csv = mode == ImportMode::CSV;
    o.valueDateColumn = csv;
    o.subcategoryCriterion = mode != ImportMode::QIF;
    o.payeeCriterionCaption = csv ? QStringLiteral("Terceros") : QStringLiteral("Tercero");
    o.popupName = csv ? QStringLiteral("PopupSelect") : QStringLiteral("PopupList");
    return o;
}

QPushButton *statementPageButton(const QString &text, const char *objectName)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(objectName));
    // Buttons inside a dialog are auto-default unless told otherwise, and pressing Enter could
    // then click one of them. The button has no parent yet; the layout it is added to gives it
    // one.
    b->setAutoDefault(false);
    return b;
}

ImportListView *statementPageList(const QString &objectName, ImportRowsModel *model, QWidget *page,
                                  const std::function<QMenu *()> &preparedMenu)
{
    auto *list = new ImportListView;
    list->setObjectName(objectName);
    list->setModel(model);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The lambda keeps its own copy of preparedMenu, as the argument may be a temporary. The page
    // is the context object, so the connection ends with the page, whose members the callback
    // uses. The position comes in viewport coordinates, hence the mapping through the viewport and
    // not the list.
    QObject::connect(list, &QWidget::customContextMenuRequested, page, [list, preparedMenu](const QPoint &pos) {
        preparedMenu()->exec(list->viewport()->mapToGlobal(pos));
    });
    return list;
}

QGroupBox *statementSelectionBox(const QString &suffix, const std::function<void()> &all,
                                 const std::function<void()> &none, const std::function<void()> &invert)
{
    auto *box = new QGroupBox;
    box->setObjectName(QStringLiteral("GroupSelect") + suffix);
    auto *layout = new QVBoxLayout(box);
    // The table refers to the caller's functions only while the buttons are built; connect stores
    // a copy of each, so the callbacks outlive this call.
    const struct { const char *text; const char *name; const std::function<void()> &run; } buttons[] = {
        {"Seleccionar todo", "SelectAll", all}, {"Deseleccionar todo", "SelectNone", none},
        {"Invertir la selección", "InvertSelect", invert}};
    for (const auto &b : buttons) {
        QPushButton *button = statementPageButton(QString::fromUtf8(b.text), (QByteArray(b.name) + suffix.toLatin1()).constData());
        QObject::connect(button, &QPushButton::clicked, box, b.run);
        layout->addWidget(button);
    }
    layout->addStretch();
    return box;
}

StatementComparisonPage::StatementComparisonPage(StatementImport &import, const Account &account,
                                                 const StatementPageOptions &options, QWidget *parent)
    : QWidget(parent), m_import(import), m_account(account), m_subcategoryShown(options.subcategoryCriterion)
{
    auto *outer = new QVBoxLayout(this);

    m_popup = new StatementListMenu(WizardPage::Compare, options.popupName, this);
    m_model = new ImportRowsModel(&m_import, ImportRowsModel::View::Comparison, this);
    // Set before the list is made, so the list is first sized with its final columns.
    m_model->setShowValueDate(options.valueDateColumn);
    m_list = statementPageList(QStringLiteral("ListImport"), m_model, this, [this] { return preparedPopup(); });
    outer->addWidget(m_list, 1);

    auto *bottom = new QHBoxLayout;
    auto *criteria = new QGroupBox(QStringLiteral("Comparar las operaciones por :"));
    criteria->setObjectName(QStringLiteral("GroupCompare"));
    m_criteriaGrid = new QGridLayout(criteria);
    // The order must match the value arrays in showCriteria and criteriaChanged, which pair boxes
    // and criteria by index; layoutCriteria also relies on the subcategory being number 4.
    const struct { QString caption; const char *name; } boxes[] = {
        {QStringLiteral("Fecha (Mes/Año)"), "CB_Date"},
        {QStringLiteral("Tipo"), "CB_Type"},
        {options.payeeCriterionCaption, "CB_Tiers"},
        {QStringLiteral("Categoría"), "CB_Cat"},
        {QStringLiteral("SubCategoría"), "CB_SCat"},
        {QStringLiteral("Nota"), "CB_Note"},
        {QStringLiteral("Débito/Crédito"), "CB_DebCred"}};
    for (const auto &b : boxes) {
        // Owned by the group even while hidden (out of the layout).
        auto *box = new QCheckBox(b.caption, criteria);
        box->setObjectName(QString::fromLatin1(b.name));
        connect(box, &QCheckBox::toggled, this, [this] { criteriaChanged(); });
        m_criteria.append(box);
    }
    m_compareAction = new QAction(QStringLiteral("Comparar"), this);
    m_compareAction->setObjectName(QStringLiteral("ActionComparer"));
    connect(m_compareAction, &QAction::triggered, this, [this] { compare(); });
    m_compareButton = statementPageButton(QStringLiteral("Comparar"), "ButtonComparer");
    // The button and the popup item both trigger this one action, and a disabled action ignores
    // the trigger, so one enabled state governs both ways to compare.
    connect(m_compareButton, &QPushButton::clicked, m_compareAction, &QAction::trigger);
    connect(m_compareAction, &QAction::changed, this,
            [this] { m_compareButton->setEnabled(m_compareAction->isEnabled()); });
    layoutCriteria();
    bottom->addWidget(criteria, 1);

    auto *marks = new QGroupBox;
    marks->setObjectName(QStringLiteral("GroupMarks"));
    auto *ml = new QVBoxLayout(marks);
    auto *markNew = statementPageButton(QStringLiteral("Marcar como nueva"), "btnMarkNouvelle");
    auto *markPresent = statementPageButton(QStringLiteral("Marcar como presente"), "btnMarkPresente");
    connect(markNew, &QPushButton::clicked, this, [this] { markSelected(RowState::New); });
    connect(markPresent, &QPushButton::clicked, this, [this] { markSelected(RowState::Present); });
    ml->addWidget(markNew);
    ml->addWidget(markPresent);
    ml->addStretch();
    bottom->addWidget(marks);

    auto *selection = statementSelectionBox(QStringLiteral("Grid"), [this] { selectAll(); }, [this] { selectNone(); },
                                            [this] { invertSelection(); });
    bottom->addWidget(selection);
    outer->addLayout(bottom);

    connect(m_popup->markNewAction(), &QAction::triggered, this, [this] { markSelected(RowState::New); });
    connect(m_popup->markPresentAction(), &QAction::triggered, this, [this] { markSelected(RowState::Present); });
    connect(m_popup->compareAction(), &QAction::triggered, m_compareAction, &QAction::trigger);
    connect(m_popup->selectAllAction(), &QAction::triggered, this, [this] { selectAll(); });
    connect(m_popup->selectNoneAction(), &QAction::triggered, this, [this] { selectNone(); });
    connect(m_popup->invertAction(), &QAction::triggered, this, [this] { invertSelection(); });

    // Comes last because it ends in criteriaChanged, which uses the compare action and its button
    // and so needs both to exist.
    showCriteria();
}

void StatementComparisonPage::rowsReplaced()
{
    m_model->reload();
}

void StatementComparisonPage::showCriteria()
{
    const CompareCriteria &c = m_import.Criteria;
    // The values are copied before a box is touched. setChecked fires toggled, and criteriaChanged
    // then writes the state of all the boxes back into the import. With Date and Type set and both
    // boxes still clear, checking Date would write Type as false; the copy still holds true and
    // checks it next.
    const bool values[7] = {c.Date, c.Type, c.Payee, c.Category, c.Subcategory, c.Note, c.DebitCredit};
    for (int i = 0; i < m_criteria.size(); ++i)
        m_criteria[i]->setChecked(values[i]);
    // If no box changed its state no signal was sent, so the enabled state of the compare action
    // is brought up to date here.
    criteriaChanged();
}

void StatementComparisonPage::setSubcategoryCriterionShown(bool shown)
{
    if (shown == m_subcategoryShown)
        return;
    m_subcategoryShown = shown;
    layoutCriteria();
}

// The shown check boxes in columns of three, in their order, "Comparar" at the bottom right.
void StatementComparisonPage::layoutCriteria()
{
    QGridLayout *g = m_criteriaGrid;
    // Everything is taken out of the grid first, since a hidden box shifts those after it to other
    // cells. On the first call there is nothing to remove, which does no harm.
    for (QCheckBox *box : m_criteria)
        g->removeWidget(box);
    g->removeWidget(m_compareButton);
    int n = 0;
    for (int i = 0; i < m_criteria.size(); ++i) {
        QCheckBox *box = m_criteria[i];
        // Number 4 is the subcategory. Hiding it leaves its check state alone, so it comes back as
        // it was.
        const bool shown = i != 4 || m_subcategoryShown;
        box->setVisible(shown);
        if (!shown)
            continue;
        // n counts only the boxes shown, so the grid has no gap: without the subcategory, "Nota"
        // has n = 4 and stands in row 1, column 1.
        g->addWidget(box, n % 3, n / 3);
        ++n;
    }
    // Rounds up to full columns: seven boxes take three, six take two. The button goes into the
    // column after them, which takes the spare width.
    const int columns = (n + 2) / 3;
    // Stretch factors stay with the grid between calls, so the old ones are cleared; going from
    // seven boxes to six would otherwise leave column 3 stretching as well.
    for (int c = 0; c < 6; ++c)
        g->setColumnStretch(c, 0);
    g->setColumnStretch(columns, 1);
    g->addWidget(m_compareButton, 2, columns, Qt::AlignRight | Qt::AlignBottom);
    g->setHorizontalSpacing(24);
}

void StatementComparisonPage::criteriaChanged()
{
    CompareCriteria &c = m_import.Criteria;
    // Pointers in the order of the check boxes. Each toggle copies the whole set, so one slot
    // serves every box.
    bool *values[7] = {&c.Date, &c.Type, &c.Payee, &c.Category, &c.Subcategory, &c.Note, &c.DebitCredit};
    for (int i = 0; i < m_criteria.size() && i < 7; ++i)
        *values[i] = m_criteria[i]->isChecked();
    m_compareAction->setEnabled(m_import.anyCompareCriterion());
    m_compareButton->setEnabled(m_compareAction->isEnabled());
}

void StatementComparisonPage::compare()
{
    // The action is disabled in this case, but compare is public and can be called directly.
    if (!m_import.anyCompareCriterion())
        return;
    m_list->clearSelection();
    m_import.compareWithAccount(m_account.Operations);
    // The rows are the same and only their states may differ, so a redraw is enough and the column
    // widths stay.
    m_model->statesChanged();
    m_list->setFocus();
}

void StatementComparisonPage::markSelected(RowState state)
{
    QList<int> rows;
    for (int pos : m_list->selectedPositions())
        rows.append(m_model->importRow(pos));
    m_import.markRows(rows, state);
    // The selection survives this update, so the user can at once give the same rows the other
    // mark.
    m_model->statesChanged();
    m_list->setFocus();
}

void StatementComparisonPage::selectAll()
{
    m_list->selectAll();
    m_list->setFocus();
}

void StatementComparisonPage::selectNone()
{
    m_list->clearSelection();
    m_list->setFocus();
}

void StatementComparisonPage::invertSelection()
{
    m_list->invertSelection();
    m_list->setFocus();
}

QMenu *StatementComparisonPage::preparedPopup()
{
    // The page owns a single menu and hands out the same one each time. Its items depend on the
    // rows, the selection and the criteria at this moment, so it is prepared anew on every call.
    m_popup->prepare(m_model->rowCount(), m_list->selectedCount(), m_import.anyCompareCriterion());
    return m_popup;
}
