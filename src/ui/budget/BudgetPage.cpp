// The budget page: the period selectors and the result grid with its totals,
// the copy command, the budget lines' commands (add, duplicate, modify,
// delete, see their operations), "Añadir al presupuesto" of the register and
// the overrun text of the alerts.

#include "ui/budget/BudgetPage.h"
#include "ui/printing/PagePrinter.h"
#include "printing/PagePrintouts.h"
#include "ui/printing/PrintJob.h"
#include "ui/exporting/TableExportCommands.h"

#include "model/Account.h"
#include "session/AccountSession.h"
#include "budget/BudgetEvaluation.h"
#include "ui/budget/BudgetLineDialog.h"
#include "budget/BudgetLineRules.h"
#include "budget/BudgetLinesModel.h"
#include "budget/BudgetTable.h"
#include "budget/BudgetTableModel.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/DatePicker.h"
#include "reports/OperationSource.h"
#include "reports/PeriodChoice.h"
#include "ui/widgets/PanelWidgets.h"
#include "ui/register/RegisterNavigator.h"
#include "model/UserPrompts.h"
#include "session/Workspace.h"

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

// The two models exist before the grids, which buildPage() receives later. The flag tells the
// income model from the expense model, and the page owns both.
BudgetPage::BudgetPage(AccountSession &session, Workspace &workspace, RegisterNavigator &navigator, QWidget *window)
    : CommandPage(session, workspace, navigator, window)
{
    m_incomeModel = new BudgetLinesModel(true, this);
    m_expenseModel = new BudgetLinesModel(false, this);
}

// A kind of 1 means income and 0 means expense throughout the page; the same number indexes
// m_lineButtons and m_lineActions, so no other value may be used there.
QTableView *BudgetPage::linesGrid(int kind) const { return kind == 1 ? m_incomeGrid : m_expenseGrid; }

// ---- The page --------------------------------------------------------------------------

QWidget *BudgetPage::buildPage(QTableView *income, QTableView *expense)
{
    // Stored first because the editing tab further down places the grids through linesGrid().
    m_incomeGrid = income;
    m_expenseGrid = expense;

    // Left: the period and the page's commands.
    auto *left = new QFrame;
    left->setObjectName(QStringLiteral("PanelLeftBudget"));
    left->setFrameShape(QFrame::StyledPanel);
    left->setFixedWidth(236);
    auto *ll = new QVBoxLayout(left);
    ll->setSpacing(6);
    ll->addWidget(panelSectionTitle(QStringLiteral("Presupuesto"), 6));
    m_monthCombo = new QComboBox;
    m_monthCombo->setObjectName(QStringLiteral("ComboMoisBud"));
    m_monthCombo->addItems(periodMonthNames());
    m_monthCombo->setMaxVisibleItems(19);
    m_yearCombo = new QComboBox;
    m_yearCombo->setObjectName(QStringLiteral("ComboAnneeBud"));
    m_yearCombo->addItems(periodYearNames());
    m_yearCombo->setMaxVisibleItems(16);
    auto *selectors = new QGridLayout;
    selectors->setHorizontalSpacing(6);
    selectors->addWidget(new QLabel(QStringLiteral("Mes  ")), 0, 0);
    selectors->addWidget(m_monthCombo, 0, 1, 1, 2);
    selectors->addWidget(new QLabel(QStringLiteral("Año ")), 1, 0);
    selectors->addWidget(m_yearCombo, 1, 1, 1, 2);
    m_otherPeriodCheck = new QCheckBox(QStringLiteral("Otro periodo"));
    m_otherPeriodCheck->setObjectName(QStringLiteral("CheckBud"));
    selectors->addWidget(m_otherPeriodCheck, 2, 0, 1, 3);
    m_periodStartEdit = new DateEdit(m_session.prompts());
    m_periodStartEdit->setObjectName(QStringLiteral("EditD_Bud"));
    m_periodEndEdit = new DateEdit(m_session.prompts());
    m_periodEndEdit->setObjectName(QStringLiteral("EditDF_Bud"));
    m_periodStartButton = new QToolButton;
    m_periodStartButton->setObjectName(QStringLiteral("btnBudgetDebut"));
    m_periodEndButton = new QToolButton;
    m_periodEndButton->setObjectName(QStringLiteral("btnBudgetFin"));
    for (QToolButton *b : {m_periodStartButton, m_periodEndButton}) {
        b->setText(QStringLiteral("…"));
        b->setToolTip(QStringLiteral("Elegir una fecha"));
    }
    selectors->addWidget(new QLabel(QStringLiteral("Inicio")), 3, 0);
    selectors->addWidget(m_periodStartEdit, 3, 1);
    selectors->addWidget(m_periodStartButton, 3, 2);
    selectors->addWidget(new QLabel(QStringLiteral("Fin")), 4, 0);
    selectors->addWidget(m_periodEndEdit, 4, 1);
    selectors->addWidget(m_periodEndButton, 4, 2);
    selectors->setColumnStretch(1, 1);
    ll->addLayout(selectors);
    ll->addSpacing(6);
    m_resultButton = panelButton("btnBudgetVoir", QStringLiteral("Ver el presupuesto"));
    m_linesButton = panelButton("btnBudgetModifier", QStringLiteral("Modificar el presupuesto"));
    m_printButton = panelButton("btnBudgetImprimer", QStringLiteral("Imprimir el presupuesto"));
    // A button group is exclusive by default: checking one button unchecks the other, so
    // showResultTab() and showLinesTab() each check only their own.
    auto *group = new QButtonGroup(left);
    for (QPushButton *b : {m_resultButton, m_linesButton}) {
        b->setCheckable(true);
        group->addButton(b);
        ll->addWidget(b);
    }
    ll->addWidget(m_printButton);
    m_moreButton = new QToolButton;
    m_moreButton->setObjectName(QStringLiteral("SpeedBPopBudget"));
    m_moreButton->setProperty("tag", 7);
    m_moreButton->setText(QStringLiteral("Más opciones"));
    m_moreButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_moreButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_moreButton->setMinimumHeight(28);
    ll->addSpacing(4);
    ll->addWidget(m_moreButton);
    ll->addStretch(1);

    // The result tab: the title and the grid.
    m_resultTab = new QWidget;
    m_resultTab->setObjectName(QStringLiteral("TabBud_Bud"));
    auto *rl = new QVBoxLayout(m_resultTab);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(0);
    m_captionLabel = new QLabel(QStringLiteral("Estado del presupuesto en curso"));
    m_captionLabel->setObjectName(QStringLiteral("LabelPeriodeBudget"));
    m_captionLabel->setAutoFillBackground(true);
    m_captionLabel->setStyleSheet(QStringLiteral(
        "#LabelPeriodeBudget { background: white; color: #1F4F8A; border: 1px solid #C9D3DF; padding: 4px 8px; }"));
    QFont lf = m_captionLabel->font();
    lf.setBold(true);
    m_captionLabel->setFont(lf);
    // Room for the two lines of a single account's caption; refresh() raises it to 70 when several
    // accounts add a line.
    m_captionLabel->setFixedHeight(50);
    rl->addWidget(m_captionLabel);
    m_resultModel = new BudgetTableModel(this);
    m_resultGrid = new QTableView;
    m_resultGrid->setObjectName(QStringLiteral("GridBudget"));
    m_resultGrid->setModel(m_resultModel);
    m_resultGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_resultGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_resultGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_resultGrid->setWordWrap(false);
    m_resultGrid->setShowGrid(true);
    m_resultGrid->verticalHeader()->hide();
    m_resultGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // At least 19 pixels, more when the font needs it: a font 18 pixels high gives 18 + 5 = 23.
    m_resultGrid->verticalHeader()->setDefaultSectionSize(qMax(19, m_resultGrid->fontMetrics().height() + 5));
    QHeaderView *h = m_resultGrid->horizontalHeader();
    h->setHighlightSections(false);
    h->setStretchLastSection(false);
    QFont hf = h->font();
    hf.setBold(true);
    h->setFont(hf);
    // The widths are measured with the bold heading font, the wider one, and never fall below the
    // fixed minimum given to qMax(), so a large font cannot cut an amount short.
    const QFontMetrics fm(hf);
    const int amount = fm.horizontalAdvance(QStringLiteral(" -000.000.000,00 ")) + 12;
    const int widths[5] = {184, 157, qMax(96, amount), qMax(94, fm.horizontalAdvance(QStringLiteral("Presupuestado")) + 16),
                           qMax(91, fm.horizontalAdvance(QStringLiteral(" -000.000.000,00 € ")) + 12)};
    for (int c = 0; c < 5; ++c)
        h->resizeSection(c, widths[c]);
    // The two text columns share whatever width is left, so their entries in the table above are
    // only a starting size; the three amount columns keep what was measured.
    h->setSectionResizeMode(0, QHeaderView::Stretch);
    h->setSectionResizeMode(1, QHeaderView::Stretch);
    rl->addWidget(m_resultGrid, 1);

    // The editing tab: the income lines, then the expense lines, each with its commands.
    m_linesTab = new QWidget;
    m_linesTab->setObjectName(QStringLiteral("TabBud_Add"));
    auto *split = new QSplitter(Qt::Vertical, m_linesTab);
    split->setChildrenCollapsible(false);
    // The position within names and captions is the command's number: 0 add, 1 duplicate, 2
    // modify, 3 delete, 4 show the operations. buildCommands() and updateCommands() rely on the
    // same order, so a command must be moved in all three places at once.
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
            // The keyboard can reach the button, but a mouse click leaves the focus where it was,
            // so a grid that had it keeps answering F2, F3 and F4.
            b->setFocusPolicy(Qt::TabFocus);
            m_lineButtons[side.kind][i] = b;
            bar->addWidget(b);
        }
        bar->addStretch(1);
        l->addLayout(bar);
        l->addWidget(linesGrid(side.kind), 1);
        split->addWidget(w);
    }
    auto *al = new QVBoxLayout(m_linesTab);
    al->setContentsMargins(0, 0, 0, 0);
    al->addWidget(split);

    m_tabs = new QStackedWidget;
    m_tabs->setObjectName(QStringLiteral("PageControlBud"));
    m_tabs->addWidget(m_resultTab);
    m_tabs->addWidget(m_linesTab);

    auto *content = new QWidget;
    auto *cl = new QHBoxLayout(content);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(6);
    cl->addWidget(left);
    cl->addWidget(m_tabs, 1);

    // Comes last because it touches the combos, the date edits and the tabs. Nothing is connected
    // yet, so the session learns of this period only from the tellPeriod() call at the end of
    // buildCommands().
    applyPeriodSelection(currentPeriodSelection());
    return content;
}

// Connects what buildPage() created, so it must run after it, and both line grids must already
// have their models: the selection models used below come with them.
void BudgetPage::buildCommands(QWidget *page, QStackedWidget *pages, QAction *pageButton, QAction *print,
                               QAction *toBudget)
{
    // "Más opciones" of the result tab.
    m_resultMenu = new QMenu(m_window);
    m_resultMenu->setObjectName(QStringLiteral("mnupopPresupuesto"));
    m_multiAccountAction = m_resultMenu->addAction(QStringLiteral("Varias cuentas"));
    m_multiAccountAction->setObjectName(QStringLiteral("SC_MultiCPT_Budget"));
    connect(m_multiAccountAction, &QAction::triggered, this, &BudgetPage::multiAccountWanted);
    m_copyAction = m_resultMenu->addAction(QStringLiteral("Copiar"));
    m_copyAction->setObjectName(QStringLiteral("dxBarButton17"));
    m_copyAction->setToolTip(QStringLiteral("Copiar presupuesto al portapapeles"));
    m_copyAction->setStatusTip(m_copyAction->toolTip());
    m_exportTextAction = m_resultMenu->addAction(QStringLiteral("Exportar a formato texto o CSV"));
    m_exportTextAction->setObjectName(QStringLiteral("dxBarButton15"));
    m_exportHtmlAction = m_resultMenu->addAction(QStringLiteral("Exportar a formato HTML"));
    m_exportHtmlAction->setObjectName(QStringLiteral("dxBarButton16"));
    // The rows are read when the command is triggered, not now, so the export holds what the grid
    // shows at that moment.
    connect(m_exportTextAction, &QAction::triggered, this, [this] { exportBudgetText(m_window, m_workspace, m_resultModel->rows()); });
    connect(m_exportHtmlAction, &QAction::triggered, this, [this] {
        exportBudgetHtml(m_window, m_workspace, m_session.fileName(), m_resultModel->rows(), m_caption);
    });
    m_resultMenu->addAction(print);
    connect(m_copyAction, &QAction::triggered, this, [this] { copyToClipboard(); });
    connect(m_moreButton, &QToolButton::clicked, this, [this] {
        // The menu belongs to the result; on the editing tab the button does nothing.
        if (m_tabs->currentWidget() == m_resultTab)
            m_resultMenu->exec(QCursor::pos());
    });
    const auto followPrint = [this, print] {
        m_printButton->setVisible(print->isVisible());
        m_printButton->setEnabled(print->isEnabled());
    };
    // changed reports only later changes, so the button takes over the action's present state by a
    // first direct call.
    followPrint();
    connect(print, &QAction::changed, this, followPrint);
    connect(m_printButton, &QPushButton::clicked, print, &QAction::trigger);
    new PagePrinter(page, [this] { printBudget(); });

    // The period.
    connect(m_monthCombo, &QComboBox::activated, this, [this] { periodListClicked(); });
    connect(m_yearCombo, &QComboBox::activated, this, [this] { periodListClicked(); });
    connect(m_otherPeriodCheck, &QCheckBox::clicked, this, [this] { otherPeriodClicked(); });
    for (DateEdit *e : {m_periodStartEdit, m_periodEndEdit})
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            // A cleared date does not recompute: the last result stays until a date is entered or
            // another control asks for a refresh.
            if (!e->text().isEmpty())
                refresh();
        });
    // A double click on a date edit opens the picker as its button does.
    m_periodStartEdit->installEventFilter(this);
    m_periodEndEdit->installEventFilter(this);
    connect(m_periodStartButton, &QToolButton::clicked, this, [this] { pickPeriodDate(m_periodStartEdit, m_periodEndEdit); });
    connect(m_periodEndButton, &QToolButton::clicked, this, [this] { pickPeriodDate(m_periodEndEdit, m_periodStartEdit); });
    connect(m_resultButton, &QPushButton::clicked, this, [this] { showResultTab(); });
    connect(m_linesButton, &QPushButton::clicked, this, [this] { showLinesTab(); });

    // The line commands: buttons, the grids' pop-up menus (F2, F3 and F4 while a grid has the focus), double click.
    const char16_t *popupCaptions[5] = {u"Añadir", u"Duplicar", u"Modificar", u"Eliminar", u"Ver las operaciones"};
    const char *keys[5] = {"F2", nullptr, "F3", "F4", nullptr};
    // Entry i of the captions, keys and handlers belongs to the same command as button i from
    // buildPage(). Duplicate and show the operations have no key.
    void (BudgetPage::*handlers[5])(int) = {&BudgetPage::addLine, &BudgetPage::duplicateLine, &BudgetPage::modifyLine,
                                            &BudgetPage::deleteLine, &BudgetPage::showLineOperations};
    for (int kind : {1, 0}) {
        QTableView *grid = linesGrid(kind);
        auto *menu = new QMenu(m_window);
        menu->setObjectName(QString::fromLatin1(kind == 1 ? "mnupopPresuIng" : "mnupopPresuGas"));
        (kind == 1 ? m_incomeMenu : m_expenseMenu) = menu;
        for (int i = 0; i < 5; ++i) {
            auto *a = new QAction(QString::fromUtf16(popupCaptions[i]), grid);
            if (keys[i]) {
                a->setShortcut(QKeySequence(QString::fromLatin1(keys[i])));
                // Both grids use the same keys, so each shortcut must answer only while its own
                // grid has the focus; in a wider context F2 would be ambiguous and trigger
                // neither. The shortcut works only because the action is also added to the grid,
                // being its child is not enough.
                a->setShortcutContext(Qt::WidgetShortcut);
                grid->addAction(a);
            }
            const auto handler = handlers[i];
            // The handler and the kind are captured as copies, since the loop variables are gone
            // by the time the signal arrives.
            connect(a, &QAction::triggered, this, [this, handler, kind] { (this->*handler)(kind); });
            connect(m_lineButtons[kind][i], &QPushButton::clicked, this, [this, handler, kind] { (this->*handler)(kind); });
            m_lineActions[kind][i] = a;
            if (i == 4)
                menu->addSeparator();
            menu->addAction(a);
        }
        connect(menu, &QMenu::aboutToShow, this, [this] { updateCommands(); });
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this, [this, grid, menu, kind](const QPoint &pos) {
            const QModelIndex index = grid->indexAt(pos);
            // A right click first selects the row under the pointer, so the menu's commands act on
            // that line. On empty space the current line stays selected.
            if (index.isValid())
                selectLine(kind, index.row());
            updateCommands();
            // For a scrolling view the position is relative to the viewport, not to the grid with
            // its headings, so the viewport has to convert it.
            menu->exec(grid->viewport()->mapToGlobal(pos));
        });
        connect(grid, &QTableView::doubleClicked, this, [this, kind](const QModelIndex &index) {
            if (index.isValid())
                modifyLine(kind);
        });
        // A model reset drops the current row without currentRowChanged being emitted, which is
        // why modelReset is connected as well; otherwise the commands would stay enabled for a
        // line no longer selected.
        connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { updateCommands(); });
        connect(grid->model(), &QAbstractItemModel::modelReset, this, [this] { updateCommands(); });
    }

    // "Añadir al presupuesto" of the register.
    toBudget->setVisible(true);
    toBudget->setToolTip(QStringLiteral("Añadir este registro al presupuesto"));
    toBudget->setStatusTip(toBudget->toolTip());
    connect(toBudget, &QAction::triggered, this, [this] { addFromOperation(); });

    // Entering the page (by its button or from elsewhere) computes the result.
    watchEntry(page, pages, pageButton, [this] { refresh(); });
    // The account's changes show while the page is up.
    connect(&m_session, &AccountSession::opened, this, [this] {
        // Forgotten so that a newly opened account reports its faults even when their text equals
        // the last one shown.
        m_lastWarning.clear();
        refresh();
    });

    // The lines follow the session: emptied with the records, filled once an
    // account was read and whenever they change; a file that could not be
    // read brings the period back to today.
    connect(&m_session, &AccountSession::cleared, this, [this] { clearLines(); });
    connect(&m_session, &AccountSession::loaded, this, [this] { refreshLineGrids(); });
    connect(&m_session, &AccountSession::changed, this, [this](const AccountChange &change) {
        // One change can concern both. A change of budget lines alone only refills the grids here;
        // the result is recomputed by linesChanged().
        if (change.operations())
            refresh();
        if (change.budget())
            refreshLineGrids();
    });
    connect(&m_session, &AccountSession::readFailed, this, [this] { applyPeriodSelection(currentPeriodSelection()); });
    // The alerts evaluate the budget over the period the page shows.
    const auto tellPeriod = [this] { m_session.setBudgetPeriod(periodChoice()); };
    // These signals also fire when the code sets the controls, unlike activated and clicked above,
    // so the session follows applyPeriodSelection() too.
    connect(m_monthCombo, &QComboBox::currentTextChanged, this, tellPeriod);
    connect(m_yearCombo, &QComboBox::currentTextChanged, this, tellPeriod);
    connect(m_otherPeriodCheck, &QCheckBox::toggled, this, tellPeriod);
    for (DateEdit *e : {m_periodStartEdit, m_periodEndEdit})
        connect(e, &QLineEdit::textChanged, this, tellPeriod);
    // A first call by hand, because the controls were set before these connections existed.
    tellPeriod();
    showResultTab();
    updateCommands();
}

// ---- Period ------------------------------------------------------------------------------

void BudgetPage::applyPeriodSelection(const PeriodSelection &s)
{
    m_monthCombo->setCurrentIndex(s.MonthIndex);
    m_yearCombo->setCurrentIndex(s.YearIndex);
    m_otherPeriodCheck->setChecked(false);
    // setChecked() does not emit clicked, so the handler is called directly to disable the date
    // edits and recompute. Clearing the edits afterwards emits textChanged but not
    // editingFinished, and so causes no further refresh.
    otherPeriodClicked();
    m_periodStartEdit->clear();
    m_periodEndEdit->clear();
    if (m_tabs)
        showResultTab();
}

// Takes the controls as they stand, without judging them: the dates are copied even when "Otro
// periodo" is off, and otherPeriod tells the evaluation which selection counts.
// resolveBudgetPeriod() decides whether the period is usable.
BudgetPeriodChoice BudgetPage::periodChoice() const
{
    BudgetPeriodChoice c;
    c.monthIndex = m_monthCombo->currentIndex();
    c.monthText = m_monthCombo->currentText();
    c.yearText = m_yearCombo->currentText();
    c.otherPeriod = m_otherPeriodCheck->isChecked();
    c.start = m_periodStartEdit->text();
    c.end = m_periodEndEdit->text();
    return c;
}

// Choosing a month or a year ends the custom period. The box is unchecked by code, which emits no
// clicked, so its handler is called here.
void BudgetPage::periodListClicked()
{
    m_otherPeriodCheck->setChecked(false);
    otherPeriodClicked();
}

void BudgetPage::otherPeriodClicked()
{
    // Only the enabled state follows the box; the dates keep their text, so ticking it again finds
    // them unchanged.
    const bool on = m_otherPeriodCheck->isChecked();
    for (DateEdit *e : {m_periodStartEdit, m_periodEndEdit})
        e->setEnabled(on);
    refresh();
}

bool BudgetPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && (watched == m_periodStartEdit || watched == m_periodEndEdit)) {
        const bool start = watched == m_periodStartEdit;
        pickPeriodDate(start ? m_periodStartEdit : m_periodEndEdit, start ? m_periodEndEdit : m_periodStartEdit);
        // Returning true ends the double click here, so the edit does not also select the text
        // under the pointer.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// `edit` receives the chosen date and `other` is the opposite end of the period. The result is
// computed only when both are filled: with the two empty, picking the start just writes it, and
// picking the end then refreshes.
void BudgetPage::pickPeriodDate(DateEdit *edit, DateEdit *other)
{
    // The picker buttons stay enabled while the box is off, so the test is made here for them and
    // for the double click.
    if (!m_otherPeriodCheck->isChecked())
        return;
    if (PickDate(edit, edit) && !other->text().isEmpty())
        refresh();
}

// ---- Result ------------------------------------------------------------------------------

void BudgetPage::initGrid()
{
    m_resultModel->clear();
}

// Computes the result from scratch: empties the grid, resolves the period, picks the operations,
// sets the caption, evaluates the lines and reports what could not be counted. The grid is emptied
// before the checks, so a closed account or a refused period leaves no rows of an earlier result.
void BudgetPage::refresh()
{
    // A hidden page is not computed; entering it calls refresh() again. m_refreshing stops a
    // nested call: a message shown below can take the focus from a date edit, whose
    // editingFinished would start a second refresh.
    if (!isShown() || m_refreshing)
        return;
    m_refreshing = true;
    // The destructor resets the flag on every way out, early returns and exceptions included; a
    // flag left set would block all later refreshes.
    struct Guard { bool &flag; ~Guard() { flag = false; } } guard{m_refreshing};
    initGrid();
    m_resultModel->setTotalRowColor(QColor(0xE6, 0xE6, 0xE6));
    if (!m_session.isOpen())
        return;
    const BudgetPeriodChoice choice = periodChoice();
    const BudgetPeriod period = resolveBudgetPeriod(choice, Dates::today());
    if (!period.ok()) {
        m_session.prompts().messageDialog(budgetPeriodRefusalMessage(period.refusal), mtInformation, mbOK);
        return;
    }
    // Only the last extension is removed: "casa.vieja.dat" gives "casa.vieja".
    const QString account = QFileInfo(m_session.fileName()).completeBaseName();
    const Account &a = m_session.account();
    // Several accounts: their merged operations against the open account's lines.
    const std::unique_ptr<OperationSource> source = m_source ? m_source() : nullptr;
    // The operations may live inside `source`, so it has to stay alive until evaluateBudget() is
    // done. Without a source, or when it yields nullptr, the open account's own operations are
    // used.
    const OperationList &operations = source ? source->operations() : a.Operations;
    const QString state = QStringLiteral("Estado del presupuesto, ") + budgetPeriodText(choice, period);
    // A source with a single account still supplies the operations, but the caption is then the
    // plain one. With several, the accounts, the account whose budget is used and the state are
    // joined by carriage returns, hence the taller label.
    if (source && source->accountCount() > 1) {
        m_caption = source->accountText() + QLatin1Char('\r') + QStringLiteral("Desde el presupuesto de la cuenta: ")
                    + account + QLatin1Char('\r') + state;
        m_captionLabel->setFixedHeight(70);
    } else {
        m_caption = account + QLatin1Char('\r') + state;
        m_captionLabel->setFixedHeight(50);
    }
    // The label gets line breaks, while m_caption keeps its carriage returns for copying,
    // exporting to HTML and printing.
    m_captionLabel->setText(shownCaption(m_caption));
    const BudgetEvaluation e = evaluateBudget(operations, a.Budgets, period, Dates::today());
    m_resultModel->setRows(buildBudgetTable(e.rows, m_workspace.options.Ok_AfficheCat, m_session.account().currencySymbol()).rows);
    if (e.hasWarnings()) {
        // Said once for the same faults, not at every refresh.
        QString text = kBudgetFailureMessage + QStringLiteral("\n\nNo se han tenido en cuenta:\n- ")
            + e.warnings.join(QStringLiteral("\n- "));
        if (e.moreWarnings > 0)
            text += QStringLiteral("\n(y %1 más)").arg(e.moreWarnings);
        // The whole text is compared, so one more or one fewer fault counts as new. A refresh
        // without faults does not reset it: the same text coming back stays silent until another
        // replaces it or an account is opened.
        if (text != m_lastWarning) {
            m_lastWarning = text;
            m_session.prompts().showMessage(text, mtWarning, mbOK);
        }
    }
}

// The function is called anew at every refresh, and the page owns the source it returns for that
// one computation. An empty function means the open account alone. Setting it does not recompute;
// that takes a refresh().
void BudgetPage::setSource(std::function<std::unique_ptr<OperationSource>()> source) { m_source = std::move(source); }

// Uses the period of the page's controls but hands over only the open account, whatever m_source
// would merge for the grid.
QString BudgetPage::alertText(bool detail) const
{
    return budgetAlertText(m_session.account(), periodChoice(), detail, Dates::today());
}

void BudgetPage::copyToClipboard()
{
    QGuiApplication::clipboard()->setText(budgetClipboardText(m_caption, m_resultModel->rows()));
    m_session.prompts().showMessage(kBudgetCopiedMessage, mtInformation, mbOK);
}

// setChecked() does not emit clicked, so calling this from the button's own handler does not loop.
void BudgetPage::showResultTab()
{
    m_tabs->setCurrentWidget(m_resultTab);
    m_resultButton->setChecked(true);
}

void BudgetPage::showLinesTab()
{
    m_tabs->setCurrentWidget(m_linesTab);
    m_linesButton->setChecked(true);
    updateCommands();
}

// ---- Lines -------------------------------------------------------------------------------

BudgetLine *BudgetPage::selectedLine(int kind) const
{
    // The current row decides, not the highlighted selection. The result is the account's own
    // record, not a copy: modifyLine() writes through it, and it is valid only while the account
    // keeps the line.
    const QModelIndex i = linesGrid(kind)->currentIndex();
    return i.isValid() ? linesModel(kind)->recordAt(i.row()) : nullptr;
}

void BudgetPage::selectLine(int kind, int row)
{
    QTableView *grid = linesGrid(kind);
    // A row outside the grid means no line. Both the current index and the selection go, because
    // selectedLine() reads the current index: clearing the highlight alone would leave the
    // commands acting on the old line.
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
            // Adding and showing the operations need only an open account, the other three a
            // selected line as well. With an account open and nothing selected, 0 and 4 are
            // enabled and 1 to 3 are not; showLineOperations() then says itself that a line is
            // missing.
            const bool on = i == 0 ? open : (i == 4 ? open : has);
            // The buttons and actions are tested because this can run while buildCommands() is
            // still filling the arrays.
            if (m_lineButtons[kind][i])
                m_lineButtons[kind][i]->setEnabled(on);
            if (m_lineActions[kind][i])
                m_lineActions[kind][i]->setEnabled(on);
        }
    }
    if (m_copyAction)
        m_copyAction->setEnabled(open);
}

// `fields` goes in as the starting values and comes out as the accepted ones. On cancel it is left
// as it was and the result is false.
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
    // Sorting comes before the split, so both grids take over the account's order.
    account.sortBudgets();
    std::vector<BudgetLine *> income, expense;
    // Type 0 is an expense and any other value an income: types 1, 0, 1 put the first and third
    // lines in the income grid and the second in the expense grid. The models receive pointers to
    // the account's records, so they must be emptied or refilled before a record goes away.
    for (BudgetLine *b : account.Budgets)
        (b->OperationType == 0 ? expense : income).push_back(b);
    m_incomeModel->setRecords(std::move(income));
    m_expenseModel->setRecords(std::move(expense));
}

void BudgetPage::clearLines()
{
    // The models let go of their record pointers here, as the session has emptied its records.
    m_incomeModel->clear();
    m_expenseModel->clear();
    m_incomeModel->refreshHeadings();
    m_expenseModel->refreshHeadings();
    initGrid();
    m_captionLabel->setText(QStringLiteral("Estado del presupuesto en curso"));
    // An empty m_caption tells printBudget() to fall back on the label's text.
    m_caption.clear();
    updateCommands();
}

// Ends every change of the lines. The commit comes first because it refills and re-sorts the
// grids, which loses the selection; only then can rowOf() find the line's new row. `select` must
// still be in the account, and is nullptr after a deletion. The commit does not recompute the
// result for a budget change, so refresh() is called here.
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
    addLineThroughDialog(budgetAddTitle(kind), newBudgetLineFields(), kind);
}

// The selected line only supplies the starting values; addLineThroughDialog() makes a new record
// and leaves the original alone.
void BudgetPage::duplicateLine(int kind)
{
    const BudgetLine *line = m_session.isOpen() ? selectedLine(kind) : nullptr;
    if (!line)
        return;
    addLineThroughDialog(budgetDuplicateTitle(kind), budgetLineFieldsFrom(*line), kind);
}

// `f` is a copy, which the dialog overwrites with the accepted fields. The kind is fixed by the
// grid the command came from and cannot be changed in the dialog.
void BudgetPage::addLineThroughDialog(const QString &title, BudgetLineFields f, int kind)
{
    if (!runDialog(title, f))
        return;
    BudgetLineList &lines = m_session.account().Budgets;
    // Looked up before the edit is opened, so a refusal leaves the account untouched. The dialog
    // has closed by then, and what was typed is dropped.
    if (findDuplicateBudgetLine(lines, f, kind)) {
        m_session.prompts().messageDialog(kBudgetLineExists, mtInformation, mbOK);
        return;
    }
    AccountEdit edit = m_session.edit(RecordChange::Budget);
    auto *b = new BudgetLine;
    b->OperationType = quint8(kind == 1 ? 1 : 0);
    storeBudgetLine(f, checkBudgetLineFields(f), *b);
    // From here the account's list holds the record and frees it when the line is removed.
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
    // The dialog ran its own event loop, during which the account's lines may have been replaced.
    // indexOf() compares only the pointer, so a line that is gone is detected without being read.
    if (lines.indexOf(line) < 0)
        return;
    // The line itself is passed along so that it does not count as its own duplicate when it is
    // saved unchanged.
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
    // Only mrCancel stops the deletion.
    if (m_session.prompts().showMessage(kBudgetLineDeleteQuestion, mtConfirmation, mbYes | mbCancel, mrCancel) == mrCancel)
        return;
    BudgetLineList &lines = m_session.account().Budgets;
    // The position is looked up after the question, since the list may have changed while it was
    // on screen.
    const int i = lines.indexOf(line);
    if (i < 0)
        return;
    AccountEdit edit = m_session.edit(RecordChange::Budget);
    // The grid lets go of the line before it is freed.
    linesModel(kind)->clear();
    lines.removeAt(i);
    // `line` no longer points to a record here, so nothing is selected. The commit inside refills
    // the grid emptied above.
    linesChanged(edit, nullptr);
}

void BudgetPage::addFromOperation()
{
    if (!m_session.isOpen())
        return;
    const Operation *op = m_navigator.currentOperation();
    if (!op)
        return;
    // A budget line holds one category and one subcategory, which a split operation cannot supply.
    if (op->isSplit()) {
        m_session.prompts().showMessage(kBudgetSplitRefused, mtError, mbOK);
        return;
    }
    int kind = 0;
    // The operation also decides the kind, returned through the pointer. All that is needed is
    // copied into `f` here, so `op` is not used again once the dialog has run.
    BudgetLineFields f = budgetLineFieldsFromOperation(*op, &kind);
    // The page and its editing tab come up before the dialog, so the existing lines are in view
    // behind it; they stay up even when the dialog is cancelled.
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
    // The callback is optional. While it reports a filter as shown, the command does nothing and
    // gives no message.
    if (isFilterShown && isFilterShown())
        return;
    const BudgetLine *line = m_session.isOpen() ? selectedLine(kind) : nullptr;
    if (!line) {
        m_session.prompts().messageDialog(kind == 1 ? kBudgetNoIncomeSelected : kBudgetNoExpenseSelected, mtError, mbOK);
        return;
    }
    BudgetLineFilter filter;
    // One date is enough to filter by date. A start without an end runs up to today; an end
    // without a start leaves the start empty; with neither, no date is set in the filter.
    filter.useDates = !line->StartDate.isEmpty() || !line->EndDate.isEmpty();
    if (filter.useDates) {
        filter.start = line->StartDate;
        filter.end = line->EndDate.isEmpty() ? Dates::format(Dates::today()) : line->EndDate;
    }
    filter.category = line->Category;
    filter.subcategory = line->Subcategory;
    // The page only describes the filter; whoever is connected to the signal applies it.
    emit lineOperationsWanted(filter);
}

void BudgetPage::printBudget()
{
    if (!m_session.isOpen())
        return;
    QList<QStringList> rows;
    const QList<BudgetTableRow> &shown = m_resultModel->rows();
    // The model's first row is left out of the printout: six rows shown give five printed, and an
    // empty grid gives none.
    for (qsizetype r = 1; r < shown.size(); ++r) {
        QStringList cells;
        for (const QString &c : shown.at(r).cells)
            cells << c;
        rows << cells;
    }
    // The label as it was set, its parts still separated by carriage returns.
    const QString label = m_caption.isEmpty() ? m_captionLabel->text() : m_caption;
    runPrintout(m_session.prompts(), m_window, printing::BudgetPrintout(label, std::move(rows)));
}
