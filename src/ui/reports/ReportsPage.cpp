/*
 * Builds a chosen report for a chosen period and shows it as a header with totals above a grid. A
 * change of report, category, period or account data leads to one build method, which blanks the
 * page, gathers the request from the panel, computes the result and shows it. That result is also
 * stored, and copying and exporting work from the stored one, while printing takes the texts on
 * display. Nothing is built unless the page reports itself active, so entering the page has to
 * start a build of its own.
 */
#include "ui/reports/ReportsPage.h"
#include "ui/exporting/TableExportCommands.h"

#include "model/Account.h"
#include "session/AccountSession.h"
#include "model/CategoryTree.h"
#include "reports/OperationSource.h"
#include "reports/PeriodChoice.h"
#include "ui/printing/PagePrinter.h"
#include "printing/PagePrintouts.h"
#include "ui/printing/PrintJob.h"
#include "ui/widgets/PanelWidgets.h"
#include "ui/widgets/PeriodPanel.h"
#include "reports/ReportModel.h"
#include "model/UserPrompts.h"
#include "session/Workspace.h"
#include "ui/widgets/WrappedList.h"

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

// Creates the widgets and fills them before connecting their signals, so selecting the first
// report here doesn't start a build.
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
    m_reportList = new WrappedList(QStringLiteral("lstEtats"));
    // The row number is used as the number of the report, both in build() and in the test against
    // ReportKind, so the titles must stay in the order of the kinds and the list must not be
    // sorted.
    for (const QString &t : reportTitles())
        m_reportList->addEntry(t);
    m_reportList->setCurrentRow(0);
    m_reportList->setMinimumHeight(150);
    l->addWidget(m_reportList, 1);
    m_printButton = new QPushButton(QStringLiteral("Imprimir el informe"));
    m_printButton->setObjectName(QStringLiteral("btnEtatsImprimer"));
    m_printButton->setVisible(false); // shown with the print command
    l->addWidget(m_printButton);
    m_periodPanel = new PeriodPanel(m_session.prompts(), QStringLiteral("Etat"));
    l->addWidget(m_periodPanel);
    auto *line = new QFrame;
    line->setObjectName(QStringLiteral("LineEtatsCategories"));
    line->setFrameShape(QFrame::HLine);
    m_categoryLabel = new QLabel(QStringLiteral("Seleccionar una categoría :"));
    m_categoryLabel->setObjectName(QStringLiteral("LabelEtatsCategories"));
    m_categoryList = new QListWidget;
    m_categoryList->setObjectName(QStringLiteral("ListCatEtat"));
    m_categoryList->setMinimumHeight(90);
    l->addWidget(line);
    l->addWidget(m_categoryLabel);
    l->addWidget(m_categoryList, 1);
    // Hidden at first; reportChosen() shows the three together for the one report that needs a
    // category.
    for (QWidget *w : {static_cast<QWidget *>(line), static_cast<QWidget *>(m_categoryLabel), static_cast<QWidget *>(m_categoryList)})
        w->setVisible(false);
    m_lineWidgetsHolder = line;

    m_moreButton = new QToolButton;
    m_moreButton->setText(QStringLiteral("Más opciones"));
    m_moreButton->setPopupMode(QToolButton::InstantPopup);
    m_moreButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_moreMenu = new QMenu(this);
    m_moreMenu->setObjectName(QStringLiteral("mnupopInformes"));
    m_multiAccountAction = m_moreMenu->addAction(QStringLiteral("Varias cuentas"));
    m_multiAccountAction->setObjectName(QStringLiteral("ReportsMultiAccounts"));
    connect(m_multiAccountAction, &QAction::triggered, this, &ReportsPage::multiAccountRequested);
    m_copyAction = m_moreMenu->addAction(QStringLiteral("Copiar"));
    m_copyAction->setObjectName(QStringLiteral("ReportsCopy"));
    m_copyAction->setToolTip(QStringLiteral("Copiar informe al portapapeles"));
    connect(m_copyAction, &QAction::triggered, this, &ReportsPage::copyToClipboard);
    m_exportTextAction = m_moreMenu->addAction(QStringLiteral("Exportar a formato texto o CSV"));
    m_exportTextAction->setObjectName(QStringLiteral("dxBarButton10"));
    m_exportHtmlAction = m_moreMenu->addAction(QStringLiteral("Exportar a formato HTML"));
    m_exportHtmlAction->setObjectName(QStringLiteral("dxBarButton11"));
    // Reads `m_result` when the command is triggered, so the export is that of the latest build
    // and not of the moment of connection.
    connect(m_exportTextAction, &QAction::triggered, this, [this] { exportReportText(window(), m_workspace, m_result); });
    connect(m_exportHtmlAction, &QAction::triggered, this,
            [this] { exportReportHtml(window(), m_workspace, m_session.fileName(), m_result); });
    m_moreButton->setMenu(m_moreMenu);
    l->addWidget(m_moreButton);

    // The header and the grid.
    auto *right = new QWidget;
    auto *r = new QVBoxLayout(right);
    r->setContentsMargins(6, 6, 6, 6);
    auto *header = new QFrame;
    // Without the automatic fill a child widget doesn't paint the Window colour of its palette,
    // and the white set below would not show.
    header->setAutoFillBackground(true);
    QPalette pal = header->palette();
    pal.setColor(QPalette::Window, Qt::white);
    header->setPalette(pal);
    header->setFrameShape(QFrame::StyledPanel);
    auto *h = new QGridLayout(header);
    m_accountLabel = boldPanelLabel(QString());
    m_accountLabel->setObjectName(QStringLiteral("LabelEtatCompte"));
    m_periodLabel = boldPanelLabel(QString());
    m_periodLabel->setObjectName(QStringLiteral("LabelEtatMois"));
    m_incomeLabel = new QLabel;
    m_incomeLabel->setObjectName(QStringLiteral("LabelRevenu"));
    m_expenseLabel = new QLabel;
    m_expenseLabel->setObjectName(QStringLiteral("LabelDepense"));
    for (QLabel *v : {m_incomeLabel, m_expenseLabel})
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_detailLabel = boldPanelLabel(QString());
    m_detailLabel->setObjectName(QStringLiteral("LabelEtatCat"));
    h->addWidget(m_accountLabel, 0, 0, 1, 3);
    h->addWidget(m_periodLabel, 1, 0, 1, 3);
    h->addWidget(new QLabel(QStringLiteral("Total ingresos")), 2, 0);
    h->addWidget(m_incomeLabel, 2, 1);
    h->addWidget(new QLabel(QStringLiteral("Total gastos")), 3, 0);
    h->addWidget(m_expenseLabel, 3, 1);
    h->addWidget(m_detailLabel, 4, 0);
    auto *incomeCaption = boldPanelLabel(QStringLiteral("Ingresos"));
    auto *expenseCaption = boldPanelLabel(QStringLiteral("Gastos"));
    incomeCaption->setAlignment(Qt::AlignRight);
    expenseCaption->setAlignment(Qt::AlignRight);
    h->addWidget(incomeCaption, 4, 1);
    h->addWidget(expenseCaption, 4, 2);
    h->setColumnStretch(0, 1);
    // The same 130 pixels as the amount columns of the grid, which keeps the captions "Ingresos"
    // and "Gastos" above their figures.
    h->setColumnMinimumWidth(1, 130);
    h->setColumnMinimumWidth(2, 130);
    r->addWidget(header);

    m_model = new ReportModel(this);
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("GridEtat"));
    m_grid->setModel(m_model);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height follows the font but never falls under 19 pixels: a font 20 high gives 24, one 12
    // high gives 19 and not 16.
    m_grid->verticalHeader()->setDefaultSectionSize(qMax(19, m_grid->fontMetrics().height() + 4));
    // The model has to be set before this line, because a resize mode can be given only to a
    // section that exists.
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setMinimumSectionSize(40);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setFocusPolicy(Qt::NoFocus);
    m_grid->setShowGrid(false);
    r->addWidget(m_grid, 1);
    // Gives the two amount columns their fixed width again after each reset; column 0 stretches
    // over the rest.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        for (int c = 1; c <= 2; ++c)
            m_grid->horizontalHeader()->resizeSection(c, 130);
    });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(left);
    layout->addWidget(right, 1);

    connect(m_reportList, &QListWidget::currentRowChanged, this, [this] { reportChosen(); });
    connect(m_categoryList, &QListWidget::currentRowChanged, this, [this] { build(); });
    // A choice in the list replaces the free period, so that box is unticked before the build
    // reads the period.
    connect(m_periodPanel, &PeriodPanel::listChosen, this, [this] {
        m_periodPanel->untickOtherPeriod(false);
        build();
    });
    connect(m_periodPanel, &PeriodPanel::otherPeriodToggled, this, [this] { build(); });
    // Leaving a date builds only if that same field has text: with `which` 0 the start date is
    // tested, otherwise the end date.
    connect(m_periodPanel, &PeriodPanel::dateLeft, this, [this](int which) {
        if (!(which == 0 ? m_periodPanel->choice().startText : m_periodPanel->choice().endText).isEmpty())
            build();
    });
    // Here the test is on the opposite field: a start date picked while the end is still blank
    // waits, and picking the end date then builds.
    connect(m_periodPanel, &PeriodPanel::datePicked, this, [this](int which) {
        if (!(which == 0 ? m_periodPanel->choice().endText : m_periodPanel->choice().startText).isEmpty())
            build();
    });
    connect(m_periodPanel, &PeriodPanel::analyseChosen, this, [this] { build(); });

    // Needs the period panel in its layout and the menu already created, as it inserts into both.
    addAccountPrintCommand();

    connect(&m_session, &AccountSession::cleared, this, [this] { clear(); });
    // A file that could not be read brings the period back to today.
    connect(&m_session, &AccountSession::readFailed, this, [this] { applyPeriodSelection(currentPeriodSelection()); });
    connect(&m_session, &AccountSession::opened, this, [this] { build(); });
    // Changed lists refill the categories while the page is up (and build the report again).
    connect(&m_session, &AccountSession::changed, this, [this](const AccountChange &change) {
        // pageEntry() ends in a build itself, hence the `else`. When the lists change while the
        // page is hidden, the second branch may still run, but build() returns at once.
        if (change.lists() && m_isActive && m_isActive())
            pageEntry();
        else if (change.operations())
            build();
    });
    new PagePrinter(this, [this] { printReport(); });
    // Starts the labels, the grid and the stored result from the same empty state.
    clear();
}

ReportsPage::~ReportsPage() = default;

// Puts one action in the menu and ties the left panel's print button to it, so both places offer
// the same command.
void ReportsPage::setPrintCommand(QAction *print)
{
    m_moreMenu->addAction(print);
    followCommand(m_printButton, print);
}

// Prints what is on the page: the rows of the model and the texts of the header labels. Nothing is
// computed again, so the paper shows the last build even if the panel has since changed without
// one.
void ReportsPage::printReport()
{
    if (!m_session.isOpen())
        return;
    QList<QStringList> rows;
    for (const ReportRow &r : m_model->rows())
        rows << QStringList{r.name, r.income, r.expenses};
    const printing::ReportPrintout::Header header{m_accountLabel->text(), m_periodLabel->text(), m_incomeLabel->text(),
                                                  m_expenseLabel->text(), m_detailLabel->text()};
    runPrintout(m_session.prompts(), window(), printing::ReportPrintout(QFileInfo(m_session.fileName()).fileName(), header, std::move(rows)));
}

void ReportsPage::addAccountPrintCommand()
{
    // Above the period, after the report's own commands.
    m_printAccountButton = new QPushButton(QStringLiteral("Imprimir la cuenta"));
    m_printAccountButton->setObjectName(QStringLiteral("btnEtatsImprimerCompte"));
    // Inserting at the index of the period panel pushes the panel down one place. The layout is
    // reached through the panel's parent, so the panel must already have been added to it.
    if (auto *column = qobject_cast<QBoxLayout *>(m_periodPanel->parentWidget()->layout()))
        column->insertWidget(column->indexOf(m_periodPanel), m_printAccountButton);
    connect(m_printAccountButton, &QPushButton::clicked, this, &ReportsPage::printAccountRequested);
    m_printAccountAction = m_moreMenu->addAction(QStringLiteral("Imprimir la cuenta"));
    m_printAccountAction->setObjectName(QStringLiteral("dxBarButton8"));
    connect(m_printAccountAction, &QAction::triggered, this, &ReportsPage::printAccountRequested);
}

// The function is called at each build. Without one, or when it returns null, the report is made
// from the open account alone.
void ReportsPage::setSource(std::function<std::unique_ptr<OperationSource>()> source) { m_source = std::move(source); }

PeriodChoice ReportsPage::periodChoice() const { return m_periodPanel->choice(); }

void ReportsPage::setTotalRowColor(const QColor &c) { m_model->setTotalRowColor(c); }

// The period is applied before the row, because a change of row starts a build that must already
// find the new period. Selecting the row that is already current sends no signal.
void ReportsPage::applyPeriodSelection(const PeriodSelection &s)
{
    m_periodPanel->applySelection(s);
    m_reportList->setCurrentRow(s.ListIndex);
}

void ReportsPage::refillCategoryChoices() { refillCategoryList(m_categoryList, m_workspace.categoryTree); }

// Shows the category choice only for the report by subcategory, then builds. pageEntry() also
// calls it directly, since a row that hasn't changed would send no signal.
void ReportsPage::reportChosen()
{
    const bool sub = m_reportList->currentRow() == int(ReportKind::BySubcategory);
    m_lineWidgetsHolder->setVisible(sub);
    m_categoryLabel->setVisible(sub);
    m_categoryList->setVisible(sub);
    build();
}

// To be called when the page comes up: changes of options or lists made while it was hidden are
// taken over here. The categories are refilled before the build, which reads the current one.
void ReportsPage::pageEntry()
{
    m_reportList->setSelectionColors(colorFromValue(m_workspace.options.ColorSelect),
                                   colorFromValue(m_workspace.options.ColorFontSelect));
    refillCategoryChoices();
    reportChosen();
}

// Empties the stored result together with the display, so that copying or exporting afterwards
// can't deliver a report no longer on screen.
void ReportsPage::clear()
{
    m_result = ReportResult();
    show(m_result);
}

// Only displays; it doesn't store `r`, so the caller keeps `m_result` in step with what is shown.
void ReportsPage::show(const ReportResult &r)
{
    m_accountLabel->setText(r.accountText);
    m_periodLabel->setText(r.periodText);
    m_incomeLabel->setText(r.incomeText);
    m_expenseLabel->setText(r.expenseText);
    m_detailLabel->setText(r.detailTitle);
    m_model->setRows(r.rows);
}

void ReportsPage::build()
{
    // A page without an activity function counts as inactive, and the test also avoids calling an
    // empty std::function.
    if (!m_isActive || !m_isActive())
        return;
    // Blanks the page before anything can fail: with no account open, or after an error, the user
    // sees an empty page and not the previous report.
    clear();
    if (!m_session.isOpen())
        return;
    ReportRequest q;
    // With no row selected currentRow() is -1, which becomes 0, the first report.
    q.report = qMax(0, m_reportList->currentRow());
    q.period = m_periodPanel->choice();
    q.analyse = m_periodPanel->analyse();
    q.category = m_categoryList->currentItem() ? m_categoryList->currentItem()->text() : QString();
    q.hideZero = m_workspace.options.Ok_AfficheCat;
    q.currencySymbol = m_session.account().currencySymbol();
    // `from` only refers to one of these two objects, so both must live until buildReport() has
    // returned.
    std::unique_ptr<OperationSource> source = m_source ? m_source() : nullptr;
    SingleAccountSource single(m_session.account(), m_session.fileName());
    const OperationSource &from = source ? *source : static_cast<const OperationSource &>(single);
    // The lambda limits the life of the wait cursor to the computation; it is gone before a
    // message box opens.
    const ReportResult r = [&] {
        WaitCursor wait(m_session.prompts());
        // The category tree comes from the workspace, and the payees and types from the open
        // account, even when the operations come from another source.
        return buildReport(q, from, {m_workspace.categoryTree, &m_session.account().Payees, &m_session.account().Types});
    }();
    // On an error the return leaves the page and `m_result` as clear() made them.
    if (!r.error.isEmpty()) {
        m_session.prompts().messageBox(r.error, r.warning ? QStringLiteral("Advertencia") : QStringLiteral("Error"),
                                       r.warning ? BoxIcon::Warning : BoxIcon::Error, BoxButtons::Ok);
        return;
    }
    // Stored only after a build without error, as this is what the copy and export commands use.
    m_result = r;
    show(r);
}

// Makes its text from the stored result and not from the grid, which has selection turned off and
// so offers nothing to copy.
void ReportsPage::copyToClipboard()
{
    QApplication::clipboard()->setText(reportClipboardText(m_result));
    m_session.prompts().showMessage(QStringLiteral("El estado ha sido copiado en el portapapeles"), mtInformation, mbOK);
}
