#include "ReportsPage.h"
#include "TableExportCommands.h"

#include "Account.h"
#include "AccountSession.h"
#include "CategoryTree.h"
#include "OperationSource.h"
#include "PeriodChoice.h"
#include "PagePrinter.h"
#include "PagePrintouts.h"
#include "PrintJob.h"
#include "PanelWidgets.h"
#include "PeriodPanel.h"
#include "ReportModel.h"
#include "UserPrompts.h"
#include "Workspace.h"
#include "WrappedList.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

ReportsPage::ReportsPage(AccountSession &session, Workspace &workspace, std::function<bool()> isActive, QWidget *parent)
    : QWidget(parent), m_session(session), m_workspace(workspace), m_isActive(std::move(isActive))
{
    setObjectName(QStringLiteral("TabEtats"));
    auto *left = new QFrame;
    left->setObjectName(QStringLiteral("PanelLeftEtat"));
    left->setFixedWidth(250);
    auto *l = new QVBoxLayout(left);
    l->setContentsMargins(6, 6, 6, 6);
    l->addWidget(panelPageTitle(QStringLiteral("Informes")));
    l->addWidget(boldPanelLabel(QStringLiteral("Tipo de informe:")));
    reportList = new WrappedList(QStringLiteral("lstEtats"));
    for (const QString &t : reportTitles())
        reportList->addEntry(t);
    reportList->setCurrentRow(0);
    reportList->setMinimumHeight(150);
    l->addWidget(reportList, 1);
    printButton = new QPushButton(QStringLiteral("Imprimir el informe"));
    printButton->setObjectName(QStringLiteral("btnEtatsImprimer"));
    printButton->setVisible(false); // shown with the print command
    l->addWidget(printButton);
    period = new PeriodPanel(m_session.prompts(), QStringLiteral("Etat"));
    l->addWidget(period);
    auto *line = new QFrame;
    line->setObjectName(QStringLiteral("LineEtatsCategories"));
    line->setFrameShape(QFrame::HLine);
    categoryLabel = new QLabel(QStringLiteral("Seleccionar una categoría :"));
    categoryLabel->setObjectName(QStringLiteral("LabelEtatsCategories"));
    categoryList = new QListWidget;
    categoryList->setObjectName(QStringLiteral("ListCatEtat"));
    categoryList->setMinimumHeight(90);
    l->addWidget(line);
    l->addWidget(categoryLabel);
    l->addWidget(categoryList, 1);
    for (QWidget *w : {static_cast<QWidget *>(line), static_cast<QWidget *>(categoryLabel), static_cast<QWidget *>(categoryList)})
        w->setVisible(false);
    m_lineWidgetsHolder = line;

    moreButton = new QToolButton;
    moreButton->setText(QStringLiteral("Más opciones"));
    moreButton->setPopupMode(QToolButton::InstantPopup);
    moreButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    moreMenu = new QMenu(this);
    moreMenu->setObjectName(QStringLiteral("mnupopInformes"));
    multiAction = moreMenu->addAction(QStringLiteral("Varias cuentas"));
    copyAction = moreMenu->addAction(QStringLiteral("Copiar"));
    copyAction->setToolTip(QStringLiteral("Copiar informe al portapapeles"));
    connect(copyAction, &QAction::triggered, this, &ReportsPage::copyToClipboard);
    exportTextAction = moreMenu->addAction(QStringLiteral("Exportar a formato texto o CSV"));
    exportTextAction->setObjectName(QStringLiteral("dxBarButton10"));
    exportHtmlAction = moreMenu->addAction(QStringLiteral("Exportar a formato HTML"));
    exportHtmlAction->setObjectName(QStringLiteral("dxBarButton11"));
    connect(exportTextAction, &QAction::triggered, this, [this] { exportReportText(window(), m_workspace, m_result); });
    connect(exportHtmlAction, &QAction::triggered, this,
            [this] { exportReportHtml(window(), m_workspace, m_session.fileName(), m_result); });
    moreButton->setMenu(moreMenu);
    l->addWidget(moreButton);

    // The header and the grid.
    auto *right = new QWidget;
    auto *r = new QVBoxLayout(right);
    r->setContentsMargins(6, 6, 6, 6);
    auto *header = new QFrame;
    header->setAutoFillBackground(true);
    QPalette pal = header->palette();
    pal.setColor(QPalette::Window, Qt::white);
    header->setPalette(pal);
    header->setFrameShape(QFrame::StyledPanel);
    auto *h = new QGridLayout(header);
    accountLabel = boldPanelLabel(QString());
    accountLabel->setObjectName(QStringLiteral("LabelEtatCompte"));
    periodLabel = boldPanelLabel(QString());
    periodLabel->setObjectName(QStringLiteral("LabelEtatMois"));
    incomeLabel = new QLabel;
    incomeLabel->setObjectName(QStringLiteral("LabelRevenu"));
    expenseLabel = new QLabel;
    expenseLabel->setObjectName(QStringLiteral("LabelDepense"));
    for (QLabel *v : {incomeLabel, expenseLabel})
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    detailLabel = boldPanelLabel(QString());
    detailLabel->setObjectName(QStringLiteral("LabelEtatCat"));
    h->addWidget(accountLabel, 0, 0, 1, 3);
    h->addWidget(periodLabel, 1, 0, 1, 3);
    h->addWidget(new QLabel(QStringLiteral("Total ingresos")), 2, 0);
    h->addWidget(incomeLabel, 2, 1);
    h->addWidget(new QLabel(QStringLiteral("Total gastos")), 3, 0);
    h->addWidget(expenseLabel, 3, 1);
    h->addWidget(detailLabel, 4, 0);
    auto *incomeCaption = boldPanelLabel(QStringLiteral("Ingresos"));
    auto *expenseCaption = boldPanelLabel(QStringLiteral("Gastos"));
    incomeCaption->setAlignment(Qt::AlignRight);
    expenseCaption->setAlignment(Qt::AlignRight);
    h->addWidget(incomeCaption, 4, 1);
    h->addWidget(expenseCaption, 4, 2);
    h->setColumnStretch(0, 1);
    h->setColumnMinimumWidth(1, 130);
    h->setColumnMinimumWidth(2, 130);
    r->addWidget(header);

    model = new ReportModel(this);
    grid = new QTableView;
    grid->setObjectName(QStringLiteral("GridEtat"));
    grid->setModel(model);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(qMax(19, grid->fontMetrics().height() + 4));
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid->horizontalHeader()->setMinimumSectionSize(40);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setShowGrid(false);
    r->addWidget(grid, 1);
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        for (int c = 1; c <= 2; ++c)
            grid->horizontalHeader()->resizeSection(c, 130);
    });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(left);
    layout->addWidget(right, 1);

    connect(reportList, &QListWidget::currentRowChanged, this, [this] { reportChosen(); });
    connect(categoryList, &QListWidget::currentRowChanged, this, [this] { build(); });
    connect(period, &PeriodPanel::listChosen, this, [this] {
        period->untickOtherPeriod(false);
        build();
    });
    connect(period, &PeriodPanel::otherPeriodToggled, this, [this] { build(); });
    connect(period, &PeriodPanel::dateLeft, this, [this](int which) {
        if (!(which == 0 ? period->choice().startText : period->choice().endText).isEmpty())
            build();
    });
    connect(period, &PeriodPanel::datePicked, this, [this](int which) {
        if (!(which == 0 ? period->choice().endText : period->choice().startText).isEmpty())
            build();
    });
    connect(period->analyseBy, &QComboBox::activated, this, [this] { build(); });

    addAccountPrintCommand();

    connect(&m_session, &AccountSession::cleared, this, [this] { clear(); });
    // A file that could not be read brings the period back to today.
    connect(&m_session, &AccountSession::readFailed, this, [this] { applyPeriodSelection(currentPeriodSelection()); });
    connect(&m_session, &AccountSession::opened, this, [this] { build(); });
    // Changed lists refill the categories while the page is up (and build the report again).
    connect(&m_session, &AccountSession::changed, this, [this](const AccountChange &change) {
        if (change.lists() && m_isActive && m_isActive())
            pageEntry();
        else if (change.operations())
            build();
    });
    new PagePrinter(this, [this] { printReport(); });
    clear();
}

ReportsPage::~ReportsPage() = default;

void ReportsPage::setPrintCommand(QAction *print)
{
    moreMenu->addAction(print);
    followCommand(printButton, print);
}

void ReportsPage::printReport()
{
    if (!m_session.isOpen())
        return;
    QList<QStringList> rows;
    for (const ReportRow &r : model->rows())
        rows << QStringList{r.name, r.income, r.expenses};
    const printing::ReportPrintout::Header header{accountLabel->text(), periodLabel->text(), incomeLabel->text(),
                                                  expenseLabel->text(), detailLabel->text()};
    runPrintout(m_session.prompts(), window(), printing::ReportPrintout(QFileInfo(m_session.fileName()).fileName(), header, std::move(rows)));
}

void ReportsPage::addAccountPrintCommand()
{
    // Above the period, after the report's own commands.
    printAccountButton = new QPushButton(QStringLiteral("Imprimir la cuenta"));
    printAccountButton->setObjectName(QStringLiteral("btnEtatsImprimerCompte"));
    if (auto *column = qobject_cast<QBoxLayout *>(period->parentWidget()->layout()))
        column->insertWidget(column->indexOf(period), printAccountButton);
    connect(printAccountButton, &QPushButton::clicked, this, &ReportsPage::printAccountRequested);
    printAccountAction = moreMenu->addAction(QStringLiteral("Imprimir la cuenta"));
    printAccountAction->setObjectName(QStringLiteral("dxBarButton8"));
    connect(printAccountAction, &QAction::triggered, this, &ReportsPage::printAccountRequested);
}

void ReportsPage::setSource(std::function<std::unique_ptr<OperationSource>()> source) { m_source = std::move(source); }

void ReportsPage::setTotalRowColor(const QColor &c) { model->setTotalRowColor(c); }

void ReportsPage::applyPeriodSelection(const PeriodSelection &s)
{
    period->applySelection(s);
    reportList->setCurrentRow(s.ListIndex);
}

void ReportsPage::refillCategories() { refillCategoryList(categoryList, m_workspace.categoryTree); }

void ReportsPage::reportChosen()
{
    const bool sub = reportList->currentRow() == int(ReportKind::BySubcategory);
    m_lineWidgetsHolder->setVisible(sub);
    categoryLabel->setVisible(sub);
    categoryList->setVisible(sub);
    build();
}

void ReportsPage::pageEntry()
{
    reportList->setSelectionColors(colorFromValue(m_workspace.options.ColorSelect),
                                   colorFromValue(m_workspace.options.ColorFontSelect));
    refillCategories();
    reportChosen();
}

void ReportsPage::clear()
{
    m_result = ReportResult();
    show(m_result);
}

void ReportsPage::show(const ReportResult &r)
{
    accountLabel->setText(r.accountText);
    periodLabel->setText(r.periodText);
    incomeLabel->setText(r.incomeText);
    expenseLabel->setText(r.expenseText);
    detailLabel->setText(r.detailTitle);
    model->setRows(r.rows);
}

void ReportsPage::build()
{
    if (!m_isActive || !m_isActive())
        return;
    clear();
    if (!m_session.isOpen())
        return;
    ReportRequest q;
    q.report = qMax(0, reportList->currentRow());
    q.period = period->choice();
    q.analyse = period->analyse();
    q.category = categoryList->currentItem() ? categoryList->currentItem()->text() : QString();
    q.hideZero = m_workspace.options.Ok_AfficheCat;
    q.currencySymbol = m_session.account().currencySymbol();
    std::unique_ptr<OperationSource> source = m_source ? m_source() : nullptr;
    SingleAccountSource single(m_session.account(), m_session.fileName());
    const OperationSource &from = source ? *source : static_cast<const OperationSource &>(single);
    const ReportResult r = [&] {
        WaitCursor wait(m_session.prompts());
        return buildReport(q, from, {m_workspace.categoryTree, &m_session.account().Payees, &m_session.account().Types});
    }();
    if (!r.error.isEmpty()) {
        m_session.prompts().messageBox(r.error, r.warning ? QStringLiteral("Advertencia") : QStringLiteral("Error"),
                                       r.warning ? BoxIcon::Warning : BoxIcon::Error, BoxButtons::Ok);
        return;
    }
    m_result = r;
    show(r);
}

void ReportsPage::copyToClipboard()
{
    QApplication::clipboard()->setText(reportClipboardText(m_result));
    m_session.prompts().showMessage(QStringLiteral("El estado ha sido copiado en el portapapeles"), mtInformation, mbOK);
}
