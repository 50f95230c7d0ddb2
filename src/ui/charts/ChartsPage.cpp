/*
 * Builds the charts page and turns the choices on it into a drawn chart. The central step is
 * redraw(), which collects the state of the widgets with request(), has buildChart() compute a
 * result from a source of operations, and hands that result with a look to the chart panel. The
 * result then decides whether the period controls are enabled and the category list is visible.
 * The widgets themselves hold the choices, except that the bar style is kept in m_barStyle.
 * Drawing needs the page to be active and an account to be open, so a hidden page catches up
 * through pageEntry().
 */
#include "ui/charts/ChartsPage.h"

#include "ui/printing/ChartPrintout.h"
#include "ui/printing/PagePrinter.h"
#include "ui/printing/PrintJob.h"
#include "model/Account.h"
#include "session/AccountSession.h"
#include "model/CategoryTree.h"
#include "ui/charts/ChartPanel.h"
#include "ui/widgets/DateEdit.h"
#include "storage/MainSettings.h"
#include "reports/OperationSource.h"
#include "reports/PeriodChoice.h"
#include "ui/widgets/PanelWidgets.h"
#include "ui/widgets/PeriodPanel.h"
#include "model/UserPrompts.h"
#include "session/Workspace.h"
#include "ui/widgets/WrappedList.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

// The session and the workspace are kept by reference and must outlive the page. Stored options
// are put into the widgets before the signals are connected, so building the page draws nothing.
// An empty isActive counts as "not shown", and redraw() then stops early.
ChartsPage::ChartsPage(AccountSession &session, Workspace &workspace, std::function<bool()> isActive, QWidget *parent)
    : QWidget(parent), m_session(session), m_workspace(workspace), m_isActive(std::move(isActive))
{
    setObjectName(QStringLiteral("TabGraphiques"));
    auto *left = new QFrame;
    left->setObjectName(QStringLiteral("PanelLeftGraph"));
    left->setFixedWidth(250);
    auto *l = new QVBoxLayout(left);
    l->setContentsMargins(6, 6, 6, 6);
    l->addWidget(panelPageTitle(QStringLiteral("Gráficos")));

    m_groupCombo = new QComboBox;
    m_groupCombo->setObjectName(QStringLiteral("cboGraphiques"));
    m_groupCombo->addItems(chartGroupNames());
    l->addWidget(m_groupCombo);
    m_chartList = new WrappedList(QStringLiteral("lstGraphiques"));
    m_chartList->setMinimumHeight(150);
    l->addWidget(m_chartList, 2);
    m_printButton = new QPushButton(QStringLiteral("Imprimir el gráfico"));
    m_printButton->setObjectName(QStringLiteral("btnGraphiquesImprimer"));
    m_printButton->setVisible(false); // shown with the print command
    l->addWidget(m_printButton);
    l->addWidget(boldPanelLabel(QStringLiteral("Estilo :")));
    m_styleCombo = new QComboBox;
    m_styleCombo->setObjectName(QStringLiteral("cboStyleGraphique"));
    m_styleCombo->addItems(chartStyleNames());
    // The stored index is forced into 0 to 6, so a settings value of 9 selects 6 and a value of -1
    // selects 0.
    m_styleCombo->setCurrentIndex(qBound(0, workspace.options.Style_Graph, 6));
    l->addWidget(m_styleCombo);
    m_periodPanel = new PeriodPanel(m_session.prompts(), QStringLiteral("Graph"));
    l->addWidget(m_periodPanel);
    m_categoryLine = new QFrame;
    m_categoryLine->setObjectName(QStringLiteral("LineGraphiquesCategories"));
    m_categoryLine->setFrameShape(QFrame::HLine);
    m_categoryLabel = new QLabel(QStringLiteral("Seleccionar una categoría :"));
    m_categoryLabel->setObjectName(QStringLiteral("LabelSelectCat"));
    m_categoryList = new QListWidget;
    m_categoryList->setObjectName(QStringLiteral("ListCatGraph"));
    m_categoryList->setMinimumHeight(90);
    l->addWidget(m_categoryLine);
    l->addWidget(m_categoryLabel);
    l->addWidget(m_categoryList, 1);
    l->addStretch(0);

    m_chartPanel = new ChartPanel;
    m_chartPanel->setObjectName(QStringLiteral("ChartPanel"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(left);
    layout->addWidget(m_chartPanel, 1);

    // The chart's pop-up menu.
    m_chartMenu = new QMenu(this);
    m_chartMenu->setObjectName(QStringLiteral("mnupopGrafico"));
    m_barStyleMenu = m_chartMenu->addMenu(QStringLiteral("Estilo de barras"));
    m_barStyleMenu->setObjectName(QStringLiteral("itmBarStyle"));
    // An action group is exclusive by default, so ticking one bar style unticks the one before.
    auto *barGroup = new QActionGroup(this);
    m_barStyle = qBound(0, workspace.options.BarStyle_Graph, 6);
    const QStringList barNames = barStyleNames();
    for (int i = 0; i < barNames.size(); ++i) {
        QAction *a = m_barStyleMenu->addAction(barNames[i]);
        a->setCheckable(true);
        a->setChecked(i == m_barStyle);
        barGroup->addAction(a);
        // The lambda copies i, so each action keeps its own index. The signal triggered comes from
        // the user's pick and not from setChecked(), so the tick set above causes no redraw.
        connect(a, &QAction::triggered, this, [this, i] {
            m_barStyle = i;
            redraw();
        });
    }
    m_multiAccountAction = m_chartMenu->addAction(QStringLiteral("Varias cuentas"));
    m_multiAccountAction->setObjectName(QStringLiteral("ChartsMultiAccounts"));
    connect(m_multiAccountAction, &QAction::triggered, this, &ChartsPage::multiAccountRequested);
    m_gridAction = m_chartMenu->addAction(QStringLiteral("Mostrar rejilla"));
    m_gridAction->setObjectName(QStringLiteral("itmChartGrid"));
    m_gridAction->setCheckable(true);
    m_gridAction->setChecked(workspace.options.Grid_Graph);
    // Switching the grid changes the chart already drawn, without computing it again. The tick
    // restored above came before this connection, so the panel first learns of it through
    // look.grid in redraw().
    connect(m_gridAction, &QAction::toggled, this, [this](bool on) { m_chartPanel->setGridVisible(on); });
    m_chartMenu->addSeparator();
    m_copyAction = m_chartMenu->addAction(QStringLiteral("Copiar a formato BMP"));
    m_copyAction->setObjectName(QStringLiteral("itmChartCopy"));
    connect(m_copyAction, &QAction::triggered, this, &ChartsPage::copyPicture);
    m_chartPanel->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the view's own coordinates, while exec() wants screen coordinates,
    // hence the mapping.
    connect(m_chartPanel->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_chartMenu->exec(m_chartPanel->view()->mapToGlobal(pos)); });

    // The signal activated is emitted only when the user picks an entry, so setCurrentIndex() on a
    // combo box draws nothing. The lists below use currentRowChanged, which also reports changes
    // made by code; that is why fillChartList() and others block the chart list's signals.
    connect(m_groupCombo, &QComboBox::activated, this, [this] { groupChosen(); });
    connect(m_chartList, &QListWidget::currentRowChanged, this, [this] { redraw(); });
    connect(m_styleCombo, &QComboBox::activated, this, [this] { redraw(); });
    connect(m_categoryList, &QListWidget::currentRowChanged, this, [this] { redraw(); });
    connect(m_periodPanel, &PeriodPanel::analyseChosen, this, [this] { redraw(); });
    // The other period is unticked before redraw(), because request() reads the period panel's
    // choice at that moment.
    connect(m_periodPanel, &PeriodPanel::listChosen, this, [this] {
        m_periodPanel->untickOtherPeriod(true);
        redraw();
    });
    connect(m_periodPanel, &PeriodPanel::otherPeriodToggled, this, [this] { redraw(); });
    connect(m_periodPanel, &PeriodPanel::dateLeft, this, [this] { checkTypedPeriod(); });
    connect(m_periodPanel, &PeriodPanel::datePicked, this, [this] { checkTypedPeriod(); });

    // Unlike redraw(), this does not ask whether the page is shown, so the chart of a closed
    // account disappears even while another page is up.
    connect(&m_session, &AccountSession::cleared, this, [this] { m_chartPanel->drawNothing(); });
    // A file that could not be read brings the period back to today.
    connect(&m_session, &AccountSession::readFailed, this, [this] { applyPeriodSelection(currentPeriodSelection()); });
    connect(&m_session, &AccountSession::opened, this, [this] { redraw(); });
    // Changed lists refill the categories while the page is up (and draw the chart again).
    connect(&m_session, &AccountSession::changed, this, [this](const AccountChange &change) {
        // One change can touch both lists and operations. On the active page pageEntry() covers
        // both with a single redraw. On a hidden page a change of operations reaches redraw(),
        // which returns without drawing, and the next pageEntry() brings everything up to date.
        if (change.lists() && m_isActive && m_isActive())
            pageEntry();
        else if (change.operations())
            redraw();
    });

    new PagePrinter(this, [this] { printChart(); });
    m_groupCombo->setCurrentIndex(0);
    // No chart is current yet, so the list is filled and its first row selected, with its signals
    // blocked.
    fillChartList();
}

// The menu does not take ownership of the action, which stays with its owner.
void ChartsPage::setPrintCommand(QAction *print)
{
    m_chartMenu->addAction(print);
    followCommand(m_printButton, print);
}

namespace {
// The chart printout with something done just before the chart is drawn and
// undone just after (the print dialog has been answered by then).
class ChartsPagePrintout : public ChartPrintout
{
public:
    ChartsPagePrintout(QChartView *view, std::function<void()> before, std::function<void()> after)
        : ChartPrintout(view, QStringLiteral("Impresión del gráfico")), m_before(std::move(before)), m_after(std::move(after))
    {
    }
    // The hooks surround each page drawn, not the whole print run. Since the base class draws from
    // the live view, a change made to the panel in m_before shows in the printout, and m_after
    // must put it back for the screen.
    void drawPage(int index, printing::PageSink &sink) const override
    {
        m_before();
        ChartPrintout::drawPage(index, sink);
        m_after();
    }

private:
    std::function<void()> m_before, m_after;
};
} // namespace

void ChartsPage::printChart()
{
    if (!m_session.isOpen())
        return;
    // The gradient setting and its colours are read before printing starts and copied into the
    // hooks, so the background put back afterwards uses the values from that time. The palette
    // flag is read from the page when a hook runs.
    const bool gradient = m_workspace.options.GradianGraph;
    const QColor from = colorFromValue(m_workspace.options.ColorGradientStart);
    const QColor to = colorFromValue(m_workspace.options.ColorGradientEnd);
    const ChartsPagePrintout printout(
        m_chartPanel->view(),
        [this, gradient] {
            if (gradient && m_highColor)
                m_chartPanel->setBackground(false, QColor(), QColor());
        },
        [this, gradient, from, to] {
            if (gradient)
                m_chartPanel->setBackground(m_highColor, from, to);
        });
    runPrintout(m_session.prompts(), window(), printout);
}

ChartsPage::~ChartsPage() = default;

// The function is called again at each redraw, so it can return a different set of accounts each
// time. Setting it does not redraw by itself.
void ChartsPage::setSource(std::function<std::unique_ptr<OperationSource>()> source) { m_source = std::move(source); }

void ChartsPage::fillChartList()
{
    // Clearing the list and choosing a row would each emit currentRowChanged and so run redraw()
    // on a half-filled list.
    QSignalBlocker block(m_chartList);
    // The row is read before clear(), which loses it.
    const int row = m_chartList->currentRow();
    m_chartList->clear();
    for (const ChartInfo *c : chartsOfGroup(m_groupCombo->currentIndex()))
        m_chartList->addEntry(c->title);
    // The old row is kept if it still exists, otherwise the first is taken. With 5 charts, row 3
    // stays 3, while row 7 or -1 becomes 0.
    m_chartList->setCurrentRow(row >= 0 && row < m_chartList->count() ? row : 0);
}

void ChartsPage::groupChosen()
{
    {
        // With no current row, fillChartList() falls back to row 0. Otherwise row 4 of the old
        // group would carry over to an unrelated chart in the new one. The blocker keeps this step
        // from drawing with no chart chosen.
        QSignalBlocker block(m_chartList);
        m_chartList->setCurrentRow(-1);
    }
    fillChartList();
    redraw();
}

void ChartsPage::refillCategoryChoices() { refillCategoryList(m_categoryList, m_workspace.categoryTree); }

// The categories are refilled before the redraw because request() takes the current category from
// that list.
void ChartsPage::pageEntry()
{
    m_chartList->setSelectionColors(colorFromValue(m_workspace.options.ColorSelect),
                                  colorFromValue(m_workspace.options.ColorFontSelect));
    refillCategoryChoices();
    redraw();
}

// Takes a snapshot of the choices and options without changing anything. The chart is identified
// by its group and its row within that group, so the list must keep the order given by
// chartsOfGroup(). The row is -1 when no chart is selected.
ChartRequest ChartsPage::request() const
{
    ChartRequest q;
    q.group = m_groupCombo->currentIndex();
    q.chart = m_chartList->currentRow();
    q.style = m_styleCombo->currentIndex();
    q.period = m_periodPanel->choice();
    q.analyse = m_periodPanel->analyse();
    // The category is passed on by its displayed text, and as an empty string when no row is
    // current.
    q.category = m_categoryList->currentItem() ? m_categoryList->currentItem()->text() : QString();
    q.hideZero = m_workspace.options.Ok_AfficheCat;
    q.groupSlices = m_workspace.options.ChartsGroupData;
    q.groupPercent = m_workspace.options.ChartsGroupDataPercent;
    return q;
}

void ChartsPage::redraw()
{
    const ChartRequest q = request();
    // Only styles 0 and 1 use the bar styles. This is done before the checks below, so the menu
    // follows the style even when nothing is drawn.
    m_barStyleMenu->setEnabled(q.style == 0 || q.style == 1);
    if (!m_isActive || !m_isActive())
        return;
    if (!m_session.isOpen()) {
        m_chartPanel->drawNothing();
        return;
    }
    WaitCursor wait(m_session.prompts());
    // A source that is not set, or that returns null, falls back to the open account. Both source
    // and single stay alive to the end of the function because from only refers to one of them.
    std::unique_ptr<OperationSource> source = m_source ? m_source() : nullptr;
    SingleAccountSource single(m_session.account(), m_session.fileName());
    const OperationSource &from = source ? *source : static_cast<const OperationSource &>(single);
    // The result is kept in a member because result() hands it out after the drawing.
    m_result = buildChart(q, from, {m_workspace.categoryTree, &m_session.account().Payees, &m_session.account().Types});
    ChartLook look;
    look.highColor = m_highColor;
    look.barStyle = m_barStyle;
    look.grid = m_gridAction->isChecked();
    look.gradient = m_workspace.options.GradianGraph;
    look.gradientFrom = colorFromValue(m_workspace.options.ColorGradientStart);
    look.gradientTo = colorFromValue(m_workspace.options.ColorGradientEnd);
    m_chartPanel->draw(m_result, look);
    // These controls depend on the computed result, so they are updated last. When redraw()
    // returns early they stay as the last chart left them.
    m_periodPanel->setPeriodEnabled(m_result.periodControlsEnabled);
    m_categoryLine->setVisible(m_result.showCategoryList);
    m_categoryLabel->setVisible(m_result.showCategoryList);
    m_categoryList->setVisible(m_result.showCategoryList);
}

// An incomplete period changes nothing, so the user can go on typing while the old chart stays. An
// invalid one is reported, then the start date is cleared before the redraw so that the refused
// text is not read again.
void ChartsPage::checkTypedPeriod()
{
    const PeriodChoice c = m_periodPanel->choice();
    // The leading :: is needed, since the plain name would find this method, which takes no
    // arguments.
    switch (::checkTypedPeriod(c.startText, c.endText)) {
    case TypedPeriodCheck::Incomplete:
        return;
    case TypedPeriodCheck::Valid:
        redraw();
        return;
    case TypedPeriodCheck::Invalid:
        m_session.prompts().showMessage(QStringLiteral("El periodo seleccionado no es válido"), mtError, mbOK);
        m_periodPanel->clearStartDate();
        redraw();
        return;
    }
}

void ChartsPage::copyPicture() { QApplication::clipboard()->setImage(m_chartPanel->picture()); }

// Selecting the row is kept silent by the blocker, so it does not cause a redraw of its own.
void ChartsPage::applyPeriodSelection(const PeriodSelection &s)
{
    m_periodPanel->applySelection(s);
    QSignalBlocker block(m_chartList);
    m_chartList->setCurrentRow(s.ListIndex);
}

// Writes to the options in the workspace only, in the same fields the constructor reads back.
void ChartsPage::storeChoices()
{
    m_workspace.options.Style_Graph = m_styleCombo->currentIndex();
    m_workspace.options.BarStyle_Graph = m_barStyle;
    m_workspace.options.Grid_Graph = m_gridAction->isChecked();
}
