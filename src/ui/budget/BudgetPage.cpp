// The budget page: the period selectors and the result grid with its totals,
// the copy command, the budget lines' commands (add, duplicate, modify,
// delete, see their operations), "Añadir al presupuesto" of the register and
// the overrun text of the alerts.

#include "BudgetPage.h"
#include "PagePrinter.h"
#include "PagePrintouts.h"
#include "PrintJob.h"
#include "TableExportCommands.h"

#include "Account.h"
#include "AccountSession.h"
#include "BudgetEvaluation.h"
#include "BudgetLineDialog.h"
#include "BudgetLineRules.h"
#include "BudgetLinesModel.h"
#include "BudgetTable.h"
#include "BudgetTableModel.h"
#include "DateEdit.h"
#include "DatePicker.h"
#include "OperationSource.h"
#include "PeriodChoice.h"
#include "PanelWidgets.h"
#include "RegisterNavigator.h"
#include "UserPrompts.h"
#include "Workspace.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QPushButton *panelButton(const char *objectName, const QString &text)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setMinimumHeight(30);
    b->setFocusPolicy(Qt::TabFocus);
    b->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 3px 10px; }"));
    return b;
}

QLabel *sectionCaption(const QString &text)
{
    auto *l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #1F4F8A;"));
    return l;
}

// Shows the caption's bare CRs as line breaks.
QString shownCaption(QString caption) { return caption.replace(QLatin1Char('\r'), QLatin1Char('\n')); }

} // namespace

BudgetPage::BudgetPage(AccountSession &session, Workspace &workspace, RegisterNavigator &navigator, QWidget *window)
    : QObject(window), m_session(session), m_workspace(workspace), m_navigator(navigator), m_window(window)
{
    m_incomeModel = new BudgetLinesModel(true, this);
    m_expenseModel = new BudgetLinesModel(false, this);
}

bool BudgetPage::isShown() const { return m_pages && m_page && m_pages->currentWidget() == m_page; }

QTableView *BudgetPage::linesGrid(int kind) const { return kind == 1 ? incomeGrid : expenseGrid; }

// ---- The page --------------------------------------------------------------------------

QWidget *BudgetPage::buildPage(QTableView *income, QTableView *expense)
{
    incomeGrid = income;
    expenseGrid = expense;

    // Left: the period and the page's commands.
    auto *left = new QFrame;
    left->setObjectName(QStringLiteral("PanelLeftBudget"));
    left->setFrameShape(QFrame::StyledPanel);
    left->setFixedWidth(236);
    auto *ll = new QVBoxLayout(left);
    ll->setSpacing(6);
    ll->addWidget(panelSectionTitle(QStringLiteral("Presupuesto"), 6));
    ComboMonthBudget = new QComboBox;
    ComboMonthBudget->setObjectName(QStringLiteral("ComboMoisBud"));
    ComboMonthBudget->addItems(periodMonthNames());
    ComboMonthBudget->setMaxVisibleItems(19);
    ComboYearBudget = new QComboBox;
    ComboYearBudget->setObjectName(QStringLiteral("ComboAnneeBud"));
    ComboYearBudget->addItems(periodYearNames());
    ComboYearBudget->setMaxVisibleItems(16);
    auto *selectors = new QGridLayout;
    selectors->setHorizontalSpacing(6);
    selectors->addWidget(new QLabel(QStringLiteral("Mes  ")), 0, 0);
    selectors->addWidget(ComboMonthBudget, 0, 1, 1, 2);
    selectors->addWidget(new QLabel(QStringLiteral("Año ")), 1, 0);
    selectors->addWidget(ComboYearBudget, 1, 1, 1, 2);
    CheckBud = new QCheckBox(QStringLiteral("Otro periodo"));
    CheckBud->setObjectName(QStringLiteral("CheckBud"));
    selectors->addWidget(CheckBud, 2, 0, 1, 3);
    EditD_Bud = new DateEdit(m_session.prompts());
    EditD_Bud->setObjectName(QStringLiteral("EditD_Bud"));
    EditDF_Bud = new DateEdit(m_session.prompts());
    EditDF_Bud->setObjectName(QStringLiteral("EditDF_Bud"));
    btnBudgetDebut = new QToolButton;
    btnBudgetDebut->setObjectName(QStringLiteral("btnBudgetDebut"));
    btnBudgetFin = new QToolButton;
    btnBudgetFin->setObjectName(QStringLiteral("btnBudgetFin"));
    for (QToolButton *b : {btnBudgetDebut, btnBudgetFin}) {
        b->setText(QStringLiteral("…"));
        b->setToolTip(QStringLiteral("Elegir una fecha"));
    }
    selectors->addWidget(new QLabel(QStringLiteral("Inicio")), 3, 0);
    selectors->addWidget(EditD_Bud, 3, 1);
    selectors->addWidget(btnBudgetDebut, 3, 2);
    selectors->addWidget(new QLabel(QStringLiteral("Fin")), 4, 0);
    selectors->addWidget(EditDF_Bud, 4, 1);
    selectors->addWidget(btnBudgetFin, 4, 2);
    selectors->setColumnStretch(1, 1);
    ll->addLayout(selectors);
    ll->addSpacing(6);
    btnBudgetVoir = panelButton("btnBudgetVoir", QStringLiteral("Ver el presupuesto"));
    btnBudgetModifier = panelButton("btnBudgetModifier", QStringLiteral("Modificar el presupuesto"));
    btnBudgetImprimer = panelButton("btnBudgetImprimer", QStringLiteral("Imprimir el presupuesto"));
    auto *group = new QButtonGroup(left);
    for (QPushButton *b : {btnBudgetVoir, btnBudgetModifier}) {
        b->setCheckable(true);
        group->addButton(b);
        ll->addWidget(b);
    }
    ll->addWidget(btnBudgetImprimer);
    more = new QToolButton;
    more->setObjectName(QStringLiteral("SpeedBPopBudget"));
    more->setProperty("tag", 7);
    more->setText(QStringLiteral("Más opciones"));
    more->setToolButtonStyle(Qt::ToolButtonTextOnly);
    more->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    more->setMinimumHeight(28);
    ll->addSpacing(4);
    ll->addWidget(more);
    ll->addStretch(1);

    // The result tab: the title and the grid.
    TabBud_Bud = new QWidget;
    TabBud_Bud->setObjectName(QStringLiteral("TabBud_Bud"));
    auto *rl = new QVBoxLayout(TabBud_Bud);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(0);
    LabelPeriodeBudget = new QLabel(QStringLiteral("Estado del presupuesto en curso"));
    LabelPeriodeBudget->setObjectName(QStringLiteral("LabelPeriodeBudget"));
    LabelPeriodeBudget->setAutoFillBackground(true);
    LabelPeriodeBudget->setStyleSheet(QStringLiteral(
        "#LabelPeriodeBudget { background: white; color: #1F4F8A; border: 1px solid #C9D3DF; padding: 4px 8px; }"));
    QFont lf = LabelPeriodeBudget->font();
    lf.setBold(true);
    LabelPeriodeBudget->setFont(lf);
    LabelPeriodeBudget->setFixedHeight(50);
    rl->addWidget(LabelPeriodeBudget);
    table = new BudgetTableModel(this);
    GridBudget = new QTableView;
    GridBudget->setObjectName(QStringLiteral("GridBudget"));
    GridBudget->setModel(table);
    GridBudget->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridBudget->setSelectionMode(QAbstractItemView::SingleSelection);
    GridBudget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridBudget->setWordWrap(false);
    GridBudget->setShowGrid(true);
    GridBudget->verticalHeader()->hide();
    GridBudget->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    GridBudget->verticalHeader()->setDefaultSectionSize(qMax(19, GridBudget->fontMetrics().height() + 5));
    QHeaderView *h = GridBudget->horizontalHeader();
    h->setHighlightSections(false);
    h->setStretchLastSection(false);
    QFont hf = h->font();
    hf.setBold(true);
    h->setFont(hf);
    const QFontMetrics fm(hf);
    const int amount = fm.horizontalAdvance(QStringLiteral(" -000.000.000,00 ")) + 12;
    const int widths[5] = {184, 157, qMax(96, amount), qMax(94, fm.horizontalAdvance(QStringLiteral("Presupuestado")) + 16),
                           qMax(91, fm.horizontalAdvance(QStringLiteral(" -000.000.000,00 € ")) + 12)};
    for (int c = 0; c < 5; ++c)
        h->resizeSection(c, widths[c]);
    h->setSectionResizeMode(0, QHeaderView::Stretch);
    h->setSectionResizeMode(1, QHeaderView::Stretch);
    rl->addWidget(GridBudget, 1);

    // The editing tab: the income lines, then the expense lines, each with its commands.
    TabBud_Add = new QWidget;
    TabBud_Add->setObjectName(QStringLiteral("TabBud_Add"));
    auto *split = new QSplitter(Qt::Vertical, TabBud_Add);
    split->setChildrenCollapsible(false);
    const struct { int kind; const char *names[5]; const char16_t *captions[5]; const char16_t *title; } sides[] = {
        {1, {"btnBudgetRevenusAjouter", "btnBudgetRevenusDupliquer", "btnBudgetRevenusModifier", "btnBudgetRevenusSupprimer",
             "btnBudgetRevenusOperations"},
         {u"Añadir un ingreso", u"Duplicar el ingreso", u"Modificar el ingreso", u"Eliminar el ingreso", u"Ver las operaciones"},
         u"Ingresos"},
        {0, {"btnBudgetDepensesAjouter", "btnBudgetDepensesDupliquer", "btnBudgetDepensesModifier", "btnBudgetDepensesSupprimer",
             "btnBudgetDepensesOperations"},
         {u"Añadir un gasto", u"Duplicar el gasto", u"Modificar el gasto", u"Eliminar el desembolso", u"Ver las operaciones"},
         u"Gastos"},
    };
    for (const auto &side : sides) {
        auto *w = new QWidget;
        auto *l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(4);
        auto *bar = new QHBoxLayout;
        bar->setSpacing(4);
        bar->addWidget(sectionCaption(QString::fromUtf16(side.title)));
        bar->addSpacing(10);
        for (int i = 0; i < 5; ++i) {
            auto *b = new QPushButton(QString::fromUtf16(side.captions[i]));
            b->setObjectName(QString::fromLatin1(side.names[i]));
            b->setFocusPolicy(Qt::TabFocus);
            lineButtons[side.kind][i] = b;
            bar->addWidget(b);
        }
        bar->addStretch(1);
        l->addLayout(bar);
        l->addWidget(linesGrid(side.kind), 1);
        split->addWidget(w);
    }
    auto *al = new QVBoxLayout(TabBud_Add);
    al->setContentsMargins(0, 0, 0, 0);
    al->addWidget(split);

    PageControlBud = new QStackedWidget;
    PageControlBud->setObjectName(QStringLiteral("PageControlBud"));
    PageControlBud->addWidget(TabBud_Bud);
    PageControlBud->addWidget(TabBud_Add);

    auto *content = new QWidget;
    auto *cl = new QHBoxLayout(content);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(6);
    cl->addWidget(left);
    cl->addWidget(PageControlBud, 1);

    applyPeriodSelection(currentPeriodSelection());
    return content;
}

void BudgetPage::buildCommands(QWidget *page, QStackedWidget *pages, QAction *pageButton, QAction *print,
                               QAction *toBudget)
{
    m_page = page;
    m_pages = pages;

    // "Más opciones" of the result tab.
    popup = new QMenu(m_window);
    popup->setObjectName(QStringLiteral("mnupopPresupuesto"));
    actMulti = popup->addAction(QStringLiteral("Varias cuentas"));
    actMulti->setObjectName(QStringLiteral("SC_MultiCPT_Budget"));
    actCopy = popup->addAction(QStringLiteral("Copiar"));
    actCopy->setObjectName(QStringLiteral("dxBarButton17"));
    actCopy->setToolTip(QStringLiteral("Copiar presupuesto al portapapeles"));
    actCopy->setStatusTip(actCopy->toolTip());
    actExportText = popup->addAction(QStringLiteral("Exportar a formato texto o CSV"));
    actExportText->setObjectName(QStringLiteral("dxBarButton15"));
    actExportHtml = popup->addAction(QStringLiteral("Exportar a formato HTML"));
    actExportHtml->setObjectName(QStringLiteral("dxBarButton16"));
    connect(actExportText, &QAction::triggered, this, [this] { exportBudgetText(m_window, m_workspace, table->rows()); });
    connect(actExportHtml, &QAction::triggered, this, [this] {
        exportBudgetHtml(m_window, m_workspace, m_session.fileName(), table->rows(), m_caption);
    });
    popup->addAction(print);
    connect(actCopy, &QAction::triggered, this, [this] { copyToClipboard(); });
    connect(more, &QToolButton::clicked, this, [this] {
        if (PageControlBud->currentWidget() == TabBud_Bud)
            popup->exec(QCursor::pos());
    });
    const auto followPrint = [this, print] {
        btnBudgetImprimer->setVisible(print->isVisible());
        btnBudgetImprimer->setEnabled(print->isEnabled());
    };
    followPrint();
    connect(print, &QAction::changed, this, followPrint);
    connect(btnBudgetImprimer, &QPushButton::clicked, print, &QAction::trigger);
    new PagePrinter(page, [this] { printBudget(); });

    // The period.
    connect(ComboMonthBudget, &QComboBox::activated, this, [this] { periodListClicked(); });
    connect(ComboYearBudget, &QComboBox::activated, this, [this] { periodListClicked(); });
    connect(CheckBud, &QCheckBox::clicked, this, [this] { checkBudClicked(); });
    for (DateEdit *e : {EditD_Bud, EditDF_Bud})
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (!e->text().isEmpty())
                refresh();
        });
    // A double click on a date edit opens the picker as its button does.
    EditD_Bud->installEventFilter(this);
    EditDF_Bud->installEventFilter(this);
    connect(btnBudgetDebut, &QToolButton::clicked, this, [this] { pickPeriodDate(EditD_Bud, EditDF_Bud); });
    connect(btnBudgetFin, &QToolButton::clicked, this, [this] { pickPeriodDate(EditDF_Bud, EditD_Bud); });
    connect(btnBudgetVoir, &QPushButton::clicked, this, [this] { showResultTab(); });
    connect(btnBudgetModifier, &QPushButton::clicked, this, [this] { showLinesTab(); });

    // The line commands: buttons, the grids' pop-up menus (F2, F3 and F4 while a grid has the focus), double click.
    const char16_t *popupCaptions[5] = {u"Añadir", u"Duplicar", u"Modificar", u"Eliminar", u"Ver las operaciones"};
    const char *keys[5] = {"F2", nullptr, "F3", "F4", nullptr};
    void (BudgetPage::*handlers[5])(int) = {&BudgetPage::addLine, &BudgetPage::duplicateLine, &BudgetPage::modifyLine,
                                            &BudgetPage::deleteLine, &BudgetPage::showLineOperations};
    for (int kind : {1, 0}) {
        QTableView *grid = linesGrid(kind);
        auto *menu = new QMenu(m_window);
        menu->setObjectName(QString::fromLatin1(kind == 1 ? "mnupopPresuIng" : "mnupopPresuGas"));
        (kind == 1 ? incomePopup : expensePopup) = menu;
        for (int i = 0; i < 5; ++i) {
            auto *a = new QAction(QString::fromUtf16(popupCaptions[i]), grid);
            if (keys[i]) {
                a->setShortcut(QKeySequence(QString::fromLatin1(keys[i])));
                a->setShortcutContext(Qt::WidgetShortcut);
                grid->addAction(a);
            }
            const auto handler = handlers[i];
            connect(a, &QAction::triggered, this, [this, handler, kind] { (this->*handler)(kind); });
            connect(lineButtons[kind][i], &QPushButton::clicked, this, [this, handler, kind] { (this->*handler)(kind); });
            lineActions[kind][i] = a;
            if (i == 4)
                menu->addSeparator();
            menu->addAction(a);
        }
        connect(menu, &QMenu::aboutToShow, this, [this] { updateCommands(); });
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this, [this, grid, menu, kind](const QPoint &pos) {
            const QModelIndex index = grid->indexAt(pos);
            if (index.isValid())
                selectLine(kind, index.row());
            updateCommands();
            menu->exec(grid->viewport()->mapToGlobal(pos));
        });
        connect(grid, &QTableView::doubleClicked, this, [this, kind](const QModelIndex &index) {
            if (index.isValid())
                modifyLine(kind);
        });
        connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { updateCommands(); });
        connect(grid->model(), &QAbstractItemModel::modelReset, this, [this] { updateCommands(); });
    }

    // "Añadir al presupuesto" of the register.
    toBudget->setVisible(true);
    toBudget->setToolTip(QStringLiteral("Añadir este registro al presupuesto"));
    toBudget->setStatusTip(toBudget->toolTip());
    connect(toBudget, &QAction::triggered, this, [this] { addFromOperation(); });

    // Entering the page (by its button or from elsewhere) computes the result.
    connect(m_pages, &QStackedWidget::currentChanged, this, [this](int index) {
        if (m_pages->widget(index) != m_page)
            return;
        m_entered = true;
        QTimer::singleShot(0, this, [this] { m_entered = false; });
        refresh();
    });
    if (pageButton)
        connect(pageButton, &QAction::triggered, this, [this] {
            if (!m_entered && isShown())
                refresh();
            m_entered = false;
        });
    // The account's changes show while the page is up.
    connect(&m_session, &AccountSession::opened, this, [this] {
        m_lastWarning.clear();
        refresh();
    });

    // The lines follow the session: emptied with the records, filled once an
    // account was read and whenever they change; a file that could not be
    // read brings the period back to today.
    connect(&m_session, &AccountSession::cleared, this, [this] { clearLines(); });
    connect(&m_session, &AccountSession::loaded, this, [this] { refreshLineGrids(); });
    connect(&m_session, &AccountSession::changed, this, [this](const AccountChange &change) {
        if (change.operations())
            refresh();
        if (change.budget())
            refreshLineGrids();
    });
    connect(&m_session, &AccountSession::readFailed, this, [this] { applyPeriodSelection(currentPeriodSelection()); });
    // The alerts evaluate the budget over the period the page shows.
    const auto tellPeriod = [this] { m_session.setBudgetPeriod(periodChoice()); };
    connect(ComboMonthBudget, &QComboBox::currentTextChanged, this, tellPeriod);
    connect(ComboYearBudget, &QComboBox::currentTextChanged, this, tellPeriod);
    connect(CheckBud, &QCheckBox::toggled, this, tellPeriod);
    for (DateEdit *e : {EditD_Bud, EditDF_Bud})
        connect(e, &QLineEdit::textChanged, this, tellPeriod);
    tellPeriod();
    showResultTab();
    updateCommands();
}

// ---- Period ------------------------------------------------------------------------------

void BudgetPage::applyPeriodSelection(const PeriodSelection &s)
{
    ComboMonthBudget->setCurrentIndex(s.MonthIndex);
    ComboYearBudget->setCurrentIndex(s.YearIndex);
    CheckBud->setChecked(false);
    checkBudClicked();
    EditD_Bud->clear();
    EditDF_Bud->clear();
    if (PageControlBud)
        showResultTab();
}

BudgetPeriodChoice BudgetPage::periodChoice() const
{
    BudgetPeriodChoice c;
    c.monthIndex = ComboMonthBudget->currentIndex();
    c.monthText = ComboMonthBudget->currentText();
    c.yearText = ComboYearBudget->currentText();
    c.otherPeriod = CheckBud->isChecked();
    c.start = EditD_Bud->text();
    c.end = EditDF_Bud->text();
    return c;
}

void BudgetPage::periodListClicked()
{
    CheckBud->setChecked(false);
    checkBudClicked();
}

void BudgetPage::checkBudClicked()
{
    const bool on = CheckBud->isChecked();
    for (DateEdit *e : {EditD_Bud, EditDF_Bud})
        e->setEnabled(on);
    refresh();
}

bool BudgetPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && (watched == EditD_Bud || watched == EditDF_Bud)) {
        const bool start = watched == EditD_Bud;
        pickPeriodDate(start ? EditD_Bud : EditDF_Bud, start ? EditDF_Bud : EditD_Bud);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void BudgetPage::pickPeriodDate(DateEdit *edit, DateEdit *other)
{
    if (!CheckBud->isChecked())
        return;
    if (PickDate(edit, edit) && !other->text().isEmpty())
        refresh();
}

// ---- Result ------------------------------------------------------------------------------

void BudgetPage::initGrid()
{
    table->clear();
}

void BudgetPage::refresh()
{
    if (!isShown() || m_refreshing)
        return;
    m_refreshing = true;
    struct Guard { bool &flag; ~Guard() { flag = false; } } guard{m_refreshing};
    initGrid();
    table->setTotalRowColor(QColor(0xE6, 0xE6, 0xE6));
    if (!m_session.isOpen())
        return;
    const BudgetPeriodChoice choice = periodChoice();
    const BudgetPeriod period = resolveBudgetPeriod(choice, Dates::today());
    if (!period.ok()) {
        m_session.prompts().messageDialog(budgetPeriodRefusalMessage(period.refusal), mtInformation, mbOK);
        return;
    }
    const QString account = QFileInfo(m_session.fileName()).completeBaseName();
    const Account &a = m_session.account();
    // Several accounts: their merged operations against the open account's lines.
    const std::unique_ptr<OperationSource> source = m_source ? m_source() : nullptr;
    const OperationList &operations = source ? source->operations() : a.Operations;
    const QString state = QStringLiteral("Estado del presupuesto, ") + budgetPeriodText(choice, period);
    if (source && source->accountCount() > 1) {
        m_caption = source->accountText() + QLatin1Char('\r') + QStringLiteral("Desde el presupuesto de la cuenta: ")
                    + account + QLatin1Char('\r') + state;
        LabelPeriodeBudget->setFixedHeight(70);
    } else {
        m_caption = account + QLatin1Char('\r') + state;
        LabelPeriodeBudget->setFixedHeight(50);
    }
    LabelPeriodeBudget->setText(shownCaption(m_caption));
    const BudgetEvaluation e = evaluateBudget(operations, a.Budgets, period, Dates::today());
    table->setRows(buildBudgetTable(e.rows, m_workspace.options.Ok_AfficheCat, m_session.account().currencySymbol()).rows);
    if (e.hasWarnings()) {
        // Said once for the same faults, not at every refresh.
        QString text = kBudgetFailureMessage + QStringLiteral("\n\nNo se han tenido en cuenta:\n- ")
            + e.warnings.join(QStringLiteral("\n- "));
        if (e.moreWarnings > 0)
            text += QStringLiteral("\n(y %1 más)").arg(e.moreWarnings);
        if (text != m_lastWarning) {
            m_lastWarning = text;
            m_session.prompts().showMessage(text, mtWarning, mbOK);
        }
    }
}

void BudgetPage::setSource(std::function<std::unique_ptr<OperationSource>()> source) { m_source = std::move(source); }

QString BudgetPage::alertText(bool detail) const
{
    return budgetAlertText(m_session.account(), periodChoice(), detail, Dates::today());
}

void BudgetPage::copyToClipboard()
{
    QGuiApplication::clipboard()->setText(budgetClipboardText(m_caption, table->rows()));
    m_session.prompts().showMessage(kBudgetCopiedMessage, mtInformation, mbOK);
}

void BudgetPage::showResultTab()
{
    PageControlBud->setCurrentWidget(TabBud_Bud);
    btnBudgetVoir->setChecked(true);
}

void BudgetPage::showLinesTab()
{
    PageControlBud->setCurrentWidget(TabBud_Add);
    btnBudgetModifier->setChecked(true);
    updateCommands();
}

// ---- Lines -------------------------------------------------------------------------------

BudgetLine *BudgetPage::selectedLine(int kind) const
{
    const QModelIndex i = linesGrid(kind)->currentIndex();
    return i.isValid() ? linesModel(kind)->recordAt(i.row()) : nullptr;
}

void BudgetPage::selectLine(int kind, int row)
{
    QTableView *grid = linesGrid(kind);
    if (row < 0 || row >= grid->model()->rowCount()) {
        grid->selectionModel()->clearCurrentIndex();
        grid->clearSelection();
        return;
    }
    const QModelIndex index = grid->model()->index(row, 0);
    grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid->scrollTo(index);
}

void BudgetPage::updateCommands()
{
    const bool open = m_session.isOpen();
    for (int kind : {0, 1}) {
        const bool has = open && selectedLine(kind);
        for (int i = 0; i < 5; ++i) {
            const bool on = i == 0 ? open : (i == 4 ? open : has);
            if (lineButtons[kind][i])
                lineButtons[kind][i]->setEnabled(on);
            if (lineActions[kind][i])
                lineActions[kind][i]->setEnabled(on);
        }
    }
    if (actCopy)
        actCopy->setEnabled(open);
}

bool BudgetPage::runDialog(const QString &title, BudgetLineFields &fields)
{
    BudgetLineDialog dialog(m_workspace, m_window);
    dialog.setWindowTitle(title);
    dialog.setFields(fields);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    fields = dialog.fields();
    return true;
}

void BudgetPage::refreshLineGrids()
{
    Account &account = m_session.account();
    account.sortBudgets();
    std::vector<BudgetLine *> income, expense;
    for (BudgetLine *b : account.Budgets)
        (b->OperationType == 0 ? expense : income).push_back(b);
    m_incomeModel->setRecords(std::move(income));
    m_expenseModel->setRecords(std::move(expense));
}

void BudgetPage::clearLines()
{
    m_incomeModel->clear();
    m_expenseModel->clear();
    m_incomeModel->refreshHeadings();
    m_expenseModel->refreshHeadings();
    initGrid();
    LabelPeriodeBudget->setText(QStringLiteral("Estado del presupuesto en curso"));
    m_caption.clear();
    updateCommands();
}

void BudgetPage::linesChanged(AccountEdit &edit, const BudgetLine *select)
{
    edit.commit(); // the line grids refill
    if (select) {
        const int kind = select->OperationType != 0 ? 1 : 0;
        selectLine(kind, linesModel(kind)->rowOf(select));
    }
    refresh();
    updateCommands();
}

void BudgetPage::addLine(int kind)
{
    if (!m_session.isOpen())
        return;
    BudgetLineFields f = newBudgetLineFields();
    if (!runDialog(budgetAddTitle(kind), f))
        return;
    BudgetLineList &lines = m_session.account().Budgets;
    if (findDuplicateBudgetLine(lines, f, kind)) {
        m_session.prompts().messageDialog(kBudgetLineExists, mtInformation, mbOK);
        return;
    }
    AccountEdit edit = m_session.edit(RecordChange::Budget);
    auto *b = new BudgetLine;
    b->OperationType = quint8(kind == 1 ? 1 : 0);
    storeBudgetLine(f, checkBudgetLineFields(f), *b);
    lines.append(b);
    linesChanged(edit, b);
}

void BudgetPage::duplicateLine(int kind)
{
    const BudgetLine *line = m_session.isOpen() ? selectedLine(kind) : nullptr;
    if (!line)
        return;
    BudgetLineFields f = budgetLineFieldsFrom(*line);
    if (!runDialog(budgetDuplicateTitle(kind), f))
        return;
    BudgetLineList &lines = m_session.account().Budgets;
    if (findDuplicateBudgetLine(lines, f, kind)) {
        m_session.prompts().messageDialog(kBudgetLineExists, mtInformation, mbOK);
        return;
    }
    AccountEdit edit = m_session.edit(RecordChange::Budget);
    auto *b = new BudgetLine;
    b->OperationType = quint8(kind == 1 ? 1 : 0);
    storeBudgetLine(f, checkBudgetLineFields(f), *b);
    lines.append(b);
    linesChanged(edit, b);
}

void BudgetPage::modifyLine(int kind)
{
    BudgetLine *line = m_session.isOpen() ? selectedLine(kind) : nullptr;
    if (!line)
        return;
    BudgetLineFields f = budgetLineFieldsFrom(*line);
    if (!runDialog(budgetModifyTitle(kind), f))
        return;
    BudgetLineList &lines = m_session.account().Budgets;
    if (lines.indexOf(line) < 0)
        return;
    if (findDuplicateBudgetLine(lines, f, kind, line)) {
        m_session.prompts().messageDialog(kBudgetLineExistsShort, mtInformation, mbOK);
        return;
    }
    AccountEdit edit = m_session.edit(RecordChange::Budget);
    storeBudgetLine(f, checkBudgetLineFields(f), *line);
    linesChanged(edit, line);
}

void BudgetPage::deleteLine(int kind)
{
    const BudgetLine *line = m_session.isOpen() ? selectedLine(kind) : nullptr;
    if (!line)
        return;
    if (m_session.prompts().showMessage(kBudgetLineDeleteQuestion, mtConfirmation, mbYes | mbCancel, mrCancel) == mrCancel)
        return;
    BudgetLineList &lines = m_session.account().Budgets;
    const int i = lines.indexOf(line);
    if (i < 0)
        return;
    AccountEdit edit = m_session.edit(RecordChange::Budget);
    // The grid lets go of the line before it is freed.
    linesModel(kind)->clear();
    lines.removeAt(i);
    linesChanged(edit, nullptr);
}

void BudgetPage::addFromOperation()
{
    if (!m_session.isOpen())
        return;
    const Operation *op = m_navigator.currentOperation();
    if (!op)
        return;
    if (op->isSplit()) {
        m_session.prompts().showMessage(kBudgetSplitRefused, mtError, mbOK);
        return;
    }
    int kind = 0;
    BudgetLineFields f = budgetLineFieldsFromOperation(*op, &kind);
    emit pageWanted();
    showLinesTab();
    if (!runDialog(budgetFromOperationTitle(kind), f))
        return;
    BudgetLineList &lines = m_session.account().Budgets;
    if (findDuplicateBudgetLine(lines, f, -1)) {
        m_session.prompts().showMessage(kBudgetLineFromOperationExists, mtError, mbOK);
        return;
    }
    AccountEdit edit = m_session.edit(RecordChange::Budget);
    auto *b = new BudgetLine;
    b->OperationType = quint8(kind);
    storeBudgetLine(f, checkBudgetLineFields(f), *b);
    lines.append(b);
    linesChanged(edit, b);
}

void BudgetPage::showLineOperations(int kind)
{
    if (isFilterShown && isFilterShown())
        return;
    const BudgetLine *line = m_session.isOpen() ? selectedLine(kind) : nullptr;
    if (!line) {
        m_session.prompts().messageDialog(kind == 1 ? kBudgetNoIncomeSelected : kBudgetNoExpenseSelected, mtError, mbOK);
        return;
    }
    BudgetLineFilter filter;
    filter.useDates = !line->StartDate.isEmpty() || !line->EndDate.isEmpty();
    if (filter.useDates) {
        filter.start = line->StartDate;
        filter.end = line->EndDate.isEmpty() ? Dates::format(Dates::today()) : line->EndDate;
    }
    filter.category = line->Category;
    filter.subcategory = line->Subcategory;
    emit lineOperationsWanted(filter);
}

void BudgetPage::printBudget()
{
    if (!m_session.isOpen())
        return;
    QList<QStringList> rows;
    const QList<BudgetTableRow> &shown = table->rows();
    for (qsizetype r = 1; r < shown.size(); ++r) {
        QStringList cells;
        for (const QString &c : shown.at(r).cells)
            cells << c;
        rows << cells;
    }
    // The label as it was set, its parts still separated by carriage returns.
    const QString label = m_caption.isEmpty() ? LabelPeriodeBudget->text() : m_caption;
    runPrintout(m_session.prompts(), m_window, printing::BudgetPrintout(label, std::move(rows)));
}
