#include "ChartsPage.h"

#include "ChartPrintout.h"
#include "PagePrinter.h"
#include "PrintJob.h"
#include "Account.h"
#include "AccountSession.h"
#include "CategoryTree.h"
#include "ChartPanel.h"
#include "DateEdit.h"
#include "MainSettings.h"
#include "OperationSource.h"
#include "PeriodChoice.h"
#include "PanelWidgets.h"
#include "PeriodPanel.h"
#include "UserPrompts.h"
#include "Workspace.h"
#include "WrappedList.h"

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

    groupCombo = new QComboBox;
    groupCombo->setObjectName(QStringLiteral("cboGraphiques"));
    groupCombo->addItems(chartGroupNames());
    l->addWidget(groupCombo);
    chartList = new WrappedList(QStringLiteral("lstGraphiques"));
    chartList->setMinimumHeight(150);
    l->addWidget(chartList, 2);
    printButton = new QPushButton(QStringLiteral("Imprimir el gráfico"));
    printButton->setObjectName(QStringLiteral("btnGraphiquesImprimer"));
    printButton->setVisible(false); // shown with the print command
    l->addWidget(printButton);
    l->addWidget(boldPanelLabel(QStringLiteral("Estilo :")));
    styleCombo = new QComboBox;
    styleCombo->setObjectName(QStringLiteral("cboStyleGraphique"));
    styleCombo->addItems(chartStyleNames());
    styleCombo->setCurrentIndex(qBound(0, workspace.options.Style_Graph, 6));
    l->addWidget(styleCombo);
    period = new PeriodPanel(m_session.prompts(), QStringLiteral("Graph"));
    l->addWidget(period);
    categoryLine = new QFrame;
    categoryLine->setObjectName(QStringLiteral("LineGraphiquesCategories"));
    categoryLine->setFrameShape(QFrame::HLine);
    categoryLabel = new QLabel(QStringLiteral("Seleccionar una categoría :"));
    categoryLabel->setObjectName(QStringLiteral("LabelSelectCat"));
    categoryList = new QListWidget;
    categoryList->setObjectName(QStringLiteral("ListCatGraph"));
    categoryList->setMinimumHeight(90);
    l->addWidget(categoryLine);
    l->addWidget(categoryLabel);
    l->addWidget(categoryList, 1);
    l->addStretch(0);

    chart = new ChartPanel;
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(left);
    layout->addWidget(chart, 1);

    // The chart's pop-up menu.
    popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("mnupopGrafico"));
    barStyleMenu = popup->addMenu(QStringLiteral("Estilo de barras"));
    barStyleMenu->setObjectName(QStringLiteral("itmBarStyle"));
    auto *barGroup = new QActionGroup(this);
    m_barStyle = qBound(0, workspace.options.BarStyle_Graph, 6);
    const QStringList barNames = barStyleNames();
    for (int i = 0; i < barNames.size(); ++i) {
        QAction *a = barStyleMenu->addAction(barNames[i]);
        a->setCheckable(true);
        a->setChecked(i == m_barStyle);
        barGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] {
            m_barStyle = i;
            redraw();
        });
    }
    multiAction = popup->addAction(QStringLiteral("Varias cuentas"));
    gridAction = popup->addAction(QStringLiteral("Mostrar rejilla"));
    gridAction->setObjectName(QStringLiteral("itmChartGrid"));
    gridAction->setCheckable(true);
    gridAction->setChecked(workspace.options.Grid_Graph);
    connect(gridAction, &QAction::toggled, this, [this](bool on) { chart->setGridVisible(on); });
    popup->addSeparator();
    copyAction = popup->addAction(QStringLiteral("Copiar a formato BMP"));
    connect(copyAction, &QAction::triggered, this, &ChartsPage::copyPicture);
    chart->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(chart->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { popup->exec(chart->view()->mapToGlobal(pos)); });

    connect(groupCombo, &QComboBox::activated, this, [this] { groupChosen(); });
    connect(chartList, &QListWidget::currentRowChanged, this, [this] { redraw(); });
    connect(styleCombo, &QComboBox::activated, this, [this] { redraw(); });
    connect(categoryList, &QListWidget::currentRowChanged, this, [this] { redraw(); });
    connect(period->analyseBy, &QComboBox::activated, this, [this] { redraw(); });
    connect(period, &PeriodPanel::listChosen, this, [this] {
        period->untickOtherPeriod(true);
        redraw();
    });
    connect(period, &PeriodPanel::otherPeriodToggled, this, [this] { redraw(); });
    connect(period, &PeriodPanel::dateLeft, this, [this] { checkTypedPeriod(); });
    connect(period, &PeriodPanel::datePicked, this, [this] { checkTypedPeriod(); });

    connect(&m_session, &AccountSession::cleared, this, [this] { chart->drawNothing(); });
    // A file that could not be read brings the period back to today.
    connect(&m_session, &AccountSession::readFailed, this, [this] { applyPeriodSelection(currentPeriodSelection()); });
    connect(&m_session, &AccountSession::opened, this, [this] { redraw(); });
    // Changed lists refill the categories while the page is up (and draw the chart again).
    connect(&m_session, &AccountSession::changed, this, [this](const AccountChange &change) {
        if (change.lists() && m_isActive && m_isActive())
            pageEntry();
        else if (change.operations())
            redraw();
    });

    new PagePrinter(this, [this] { printChart(); });
    groupCombo->setCurrentIndex(0);
    fillChartList();
}

void ChartsPage::setPrintCommand(QAction *print)
{
    popup->addAction(print);
    followCommand(printButton, print);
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
    const bool gradient = m_workspace.options.GradianGraph;
    const QColor from = colorFromValue(m_workspace.options.ColorGradientStart);
    const QColor to = colorFromValue(m_workspace.options.ColorGradientEnd);
    const ChartsPagePrintout printout(
        chart->view(),
        [this, gradient] {
            if (gradient && m_highColor)
                chart->setBackground(false, QColor(), QColor());
        },
        [this, gradient, from, to] {
            if (gradient)
                chart->setBackground(m_highColor, from, to);
        });
    runPrintout(m_session.prompts(), window(), printout);
}

ChartsPage::~ChartsPage() = default;

void ChartsPage::setSource(std::function<std::unique_ptr<OperationSource>()> source) { m_source = std::move(source); }

void ChartsPage::fillChartList()
{
    QSignalBlocker block(chartList);
    const int row = chartList->currentRow();
    chartList->clear();
    for (const ChartInfo *c : chartsOfGroup(groupCombo->currentIndex()))
        chartList->addEntry(c->title);
    chartList->setCurrentRow(row >= 0 && row < chartList->count() ? row : 0);
}

void ChartsPage::groupChosen()
{
    {
        QSignalBlocker block(chartList);
        chartList->setCurrentRow(-1);
    }
    fillChartList();
    redraw();
}

void ChartsPage::refillCategories() { refillCategoryList(categoryList, m_workspace.categoryTree); }

void ChartsPage::pageEntry()
{
    chartList->setSelectionColors(colorFromValue(m_workspace.options.ColorSelect),
                                  colorFromValue(m_workspace.options.ColorFontSelect));
    refillCategories();
    redraw();
}

ChartRequest ChartsPage::request() const
{
    ChartRequest q;
    q.group = groupCombo->currentIndex();
    q.chart = chartList->currentRow();
    q.style = styleCombo->currentIndex();
    q.period = period->choice();
    q.analyse = period->analyse();
    q.category = categoryList->currentItem() ? categoryList->currentItem()->text() : QString();
    q.hideZero = m_workspace.options.Ok_AfficheCat;
    q.groupSlices = m_workspace.options.ChartsGroupData;
    q.groupPercent = m_workspace.options.ChartsGroupDataPercent;
    return q;
}

void ChartsPage::redraw()
{
    const ChartRequest q = request();
    barStyleMenu->setEnabled(q.style == 0 || q.style == 1);
    if (!m_isActive || !m_isActive())
        return;
    if (!m_session.isOpen()) {
        chart->drawNothing();
        return;
    }
    WaitCursor wait(m_session.prompts());
    std::unique_ptr<OperationSource> source = m_source ? m_source() : nullptr;
    SingleAccountSource single(m_session.account(), m_session.fileName());
    const OperationSource &from = source ? *source : static_cast<const OperationSource &>(single);
    m_result = buildChart(q, from, {m_workspace.categoryTree, &m_session.account().Payees, &m_session.account().Types});
    ChartLook look;
    look.highColor = m_highColor;
    look.barStyle = m_barStyle;
    look.grid = gridAction->isChecked();
    look.gradient = m_workspace.options.GradianGraph;
    look.gradientFrom = colorFromValue(m_workspace.options.ColorGradientStart);
    look.gradientTo = colorFromValue(m_workspace.options.ColorGradientEnd);
    chart->draw(m_result, look);
    period->setPeriodEnabled(m_result.periodControlsEnabled);
    categoryLine->setVisible(m_result.showCategoryList);
    categoryLabel->setVisible(m_result.showCategoryList);
    categoryList->setVisible(m_result.showCategoryList);
}

void ChartsPage::checkTypedPeriod()
{
    const PeriodChoice c = period->choice();
    switch (::checkTypedPeriod(c.startText, c.endText)) {
    case TypedPeriodCheck::Incomplete:
        return;
    case TypedPeriodCheck::Valid:
        redraw();
        return;
    case TypedPeriodCheck::Invalid:
        m_session.prompts().showMessage(QStringLiteral("El periodo seleccionado no es válido"), mtError, mbOK);
        period->start->clear();
        period->start->setFocus();
        redraw();
        return;
    }
}

void ChartsPage::copyPicture() { QApplication::clipboard()->setImage(chart->picture()); }

void ChartsPage::applyPeriodSelection(const PeriodSelection &s)
{
    period->applySelection(s);
    QSignalBlocker block(chartList);
    chartList->setCurrentRow(s.ListIndex);
}

void ChartsPage::storeChoices()
{
    m_workspace.options.Style_Graph = styleCombo->currentIndex();
    m_workspace.options.BarStyle_Graph = m_barStyle;
    m_workspace.options.Grid_Graph = gridAction->isChecked();
}
