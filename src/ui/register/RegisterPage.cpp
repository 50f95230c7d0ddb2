// The account page of the main window: the register, its balance panel and
// the left-hand panel of balances and quick search.

#include "MainWindow.h"
#include "AccountSession.h"
#include "PanelWidgets.h"

#include "Account.h"
#include "AccountSession.h"
#include "RegisterModel.h"
#include "PageFillers.h"
#include "ReconciliationWindow.h"
#include "RegisterDelegate.h"
#include "UserPrompts.h"
#include "AccountFile.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>

namespace {
// The register's wheel scrolls the view a line a notch without moving the current row.
class RegisterTable : public QTableView
{
public:
    using QTableView::QTableView;
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QTableView::resizeEvent(e);
        if (onResize)
            onResize();
    }
    void wheelEvent(QWheelEvent *e) override
    {
        const int steps = e->angleDelta().y() / 120;
        if (steps != 0)
            verticalScrollBar()->setValue(verticalScrollBar()->value() - steps);
        e->accept();
    }
};

QLabel *caption(const QString &text)
{
    auto *l = new QLabel(text);
    l->setStyleSheet(QStringLiteral("color: palette(window-text);"));
    return l;
}

QLabel *valueLabel(const char *objectName, bool bold = false)
{
    auto *l = new QLabel;
    l->setObjectName(QString::fromLatin1(objectName));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

} // namespace

QWidget *MainWindow::buildRegisterPage()
{
    auto *page = new QWidget;
    auto *outer = new QHBoxLayout(page);
    outer->setContentsMargins(4, 4, 4, 4);

    // Left panel: balances, dates, filter state, quick search.
    auto *left = new QFrame;
    left->setObjectName(QStringLiteral("PanelCompte"));
    left->setFrameShape(QFrame::StyledPanel);
    // Wide enough for the longest caption beside a balance in the millions
    // with a three-letter currency.
    {
        QFont bold = left->font();
        bold.setBold(true);
        const int captionWidth = left->fontMetrics().horizontalAdvance(QStringLiteral("  Fecha de introducción"));
        const int valueWidth = QFontMetrics(bold).horizontalAdvance(QStringLiteral("-9.999.999,99 MXN"));
        left->setFixedWidth(qMax(280, captionWidth + valueWidth + 6 + 40));
    }
    auto *ll = new QVBoxLayout(left);
    // The commands on the register's operations (connected with the register commands).
    ll->addWidget(panelSectionTitle(QStringLiteral("Cuenta")));
    auto *commands = new QHBoxLayout;
    commands->setSpacing(4);
    for (const auto &[name, text] : {std::pair{"btnCompteAjouter", u"Añadir"}, std::pair{"btnCompteModifier", u"Modificar"},
                                     std::pair{"btnCompteSupprimer", u"Eliminar"}}) {
        auto *b = new QPushButton(QString::fromUtf16(text));
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::TabFocus);
        commands->addWidget(b);
    }
    ll->addLayout(commands);
    ll->addWidget(panelSectionTitle(QStringLiteral("Saldos")));
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    m_labelBalance = valueLabel("LabelSolde", true);
    m_labelBalanceMarked = valueLabel("LabelSoldePointe");
    m_labelBalanceToday = valueLabel("LabelSoldeJour");
    m_labelBalanceValue = valueLabel("LabelSoldeValeur");
    grid->addWidget(caption(QStringLiteral("Saldo Final:")), 0, 0);
    grid->addWidget(m_labelBalance, 0, 1);
    grid->addWidget(caption(QStringLiteral("  Punteado")), 1, 0);
    grid->addWidget(m_labelBalanceMarked, 1, 1);
    grid->addWidget(caption(QStringLiteral("  Fecha de introducción")), 2, 0);
    grid->addWidget(m_labelBalanceToday, 2, 1);
    grid->addWidget(caption(QStringLiteral("  Fecha valor")), 3, 0);
    grid->addWidget(m_labelBalanceValue, 3, 1);
    ll->addLayout(grid);
    auto *dates = new QGridLayout;
    m_labelInfoRap = valueLabel("LabelInfoRap");
    m_labelModif = valueLabel("LabelModif");
    dates->addWidget(caption(QStringLiteral("Conciliado el")), 0, 0);
    dates->addWidget(m_labelInfoRap, 0, 1);
    dates->addWidget(caption(QStringLiteral("Modificado el")), 1, 0);
    dates->addWidget(m_labelModif, 1, 1);
    ll->addLayout(dates);
    ll->addWidget(panelSectionTitle(QStringLiteral("Filtro")));
    m_labelFiltre = new QLabel(QStringLiteral("Filtro desactivado"));
    m_labelFiltre->setObjectName(QStringLiteral("LabelFiltre"));
    ll->addWidget(m_labelFiltre);
    // The filter buttons; the filter commands (FilterCommands.cpp) give them their actions.
    auto *filterButtons = new QHBoxLayout;
    for (const char *name : {"btnCompteFiltrer", "btnCompteAnnulerFiltre"}) {
        auto *b = new QToolButton;
        b->setObjectName(QString::fromLatin1(name));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setVisible(false);
        filterButtons->addWidget(b);
    }
    ll->addLayout(filterButtons);

    ll->addWidget(panelSectionTitle(QStringLiteral("Búsqueda rápida")));
    auto *search = new QHBoxLayout;
    m_editAtteindre = new QLineEdit;
    m_editAtteindre->setObjectName(QStringLiteral("EditAtteindre"));
    m_editAtteindre->setPlaceholderText(QStringLiteral("Texto, fecha o importe"));
    auto *go = new QToolButton;
    go->setObjectName(QStringLiteral("btnCompteAtteindre"));
    go->setText(QStringLiteral("Ir"));
    go->setToolTip(QStringLiteral("Alcanzar un valor"));
    search->addWidget(m_editAtteindre);
    search->addWidget(go);
    ll->addLayout(search);
    auto *more = new QToolButton;
    more->setObjectName(QStringLiteral("SpeedBPopCompte"));
    more->setText(QStringLiteral("Más opciones"));
    more->setToolButtonStyle(Qt::ToolButtonTextOnly);
    more->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(more, &QToolButton::clicked, this, [this, more] {
        m_registerPopup->exec(more->mapToGlobal(QPoint(0, more->height())));
    });
    ll->addSpacing(8);
    ll->addWidget(more);
    connect(go, &QToolButton::clicked, this, [this] { quickSearch(); });
    connect(m_editAtteindre, &QLineEdit::returnPressed, this, [this] { quickSearch(); });
    connect(m_editAtteindre, &QLineEdit::textChanged, this, [this] { QuickSearchRow = 1; });
    ll->addStretch();
    outer->addWidget(left);

    // The register and its balance panel.
    auto *right = new QVBoxLayout;
    right->setSpacing(2);
    auto *table = new RegisterTable;
    table->onResize = [this] { formResize(); };
    m_register = table;
    m_register->setObjectName(QStringLiteral("GrilleCompte"));
    m_registerModel = new RegisterModel(this);
    pageHooks().Register = m_registerModel;
    m_register->setModel(m_registerModel);
    m_registerDelegate = new RegisterDelegate(this);
    m_register->setItemDelegate(m_registerDelegate);
    m_register->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_register->setSelectionMode(QAbstractItemView::SingleSelection);
    m_register->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_register->setAlternatingRowColors(false);
    m_register->setWordWrap(false);
    m_register->setCornerButtonEnabled(false);
    m_register->verticalHeader()->hide();
    m_register->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_register->horizontalHeader()->setHighlightSections(false);
    m_register->horizontalHeader()->setSectionsClickable(true);
    m_register->horizontalHeader()->setSortIndicatorShown(true);
    m_register->horizontalHeader()->setStretchLastSection(false);
    m_register->horizontalHeader()->setFixedHeight(22);
    m_register->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_register->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_register->setStyleSheet(QStringLiteral("QTableView { background: white; gridline-color: #D4D4D4; }"));
    // Clicking a heading sorts by it: the date toggles ascending and descending.
    connect(m_register->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        switch (column) {
        case RegisterModel::ColDate: setSortOrder(m_session->sortOrder() == 11 ? 12 : 11); break;
        case RegisterModel::ColType: setSortOrder(1); break;
        case RegisterModel::ColPayee: setSortOrder(2); break;
        default: break;
        }
        // The header moved its arrow to the clicked heading; only a heading
        // that sorts keeps it.
        showSortMark();
    });
    connect(m_register->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { registerRowClicked(); });
    m_register->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_register, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex index = m_register->indexAt(pos);
        if (index.isValid())
            selectRegisterRow(index.row());
        m_registerPopup->exec(m_register->viewport()->mapToGlobal(pos));
    });
    right->addWidget(m_register, 1);
    m_balanceGrid = new BalanceGrid;
    m_balanceGrid->setObjectName(QStringLiteral("GrilleInfoCompte"));
    m_balanceGrid->setFixedHeight(m_balanceGrid->sizeHint().height());
    right->addWidget(m_balanceGrid);
    outer->addLayout(right, 1);
    return page;
}

void MainWindow::checkVueClick(bool threeLines)
{
    m_workspace.options.VueGrille = threeLines;
    m_registerModel->setThreeLineView(threeLines, m_workspace.options.HLine);
    m_register->verticalHeader()->setDefaultSectionSize(
        threeLines ? m_workspace.options.HLine : qMax(RegisterModel::kRowHeight, fontMetrics().height() + 6));
}

void MainWindow::showBalances(const BalancePanel &p)
{
    m_labelBalance->setText(p.LabelBalance);
    m_labelBalanceMarked->setText(p.LabelBalanceMarked);
    m_labelBalanceToday->setText(p.LabelBalanceToday);
    m_labelBalanceValue->setText(p.LabelBalanceValue);
    m_balanceGrid->setCell(0, 0, p.InfoPointe);
    m_balanceGrid->setCell(0, 1, p.InfoFinal);
    m_balanceGrid->setCell(1, 1, p.InfoContreValeur);
    m_balanceGrid->setTwoRows(p.ShowContreValeur);
    if (!p.ShowContreValeur)
        m_balanceGrid->setCell(1, 0, QString());
    m_labelFiltre->setText(p.LabelFiltre);
    if (m_reconciliationWindow)
        m_reconciliationWindow->showDifference(p.LabelEcart);
    QPalette pal = m_labelFiltre->palette();
    pal.setColor(QPalette::WindowText, p.LabelFiltreColor.isValid() ? p.LabelFiltreColor : QColor(Qt::black));
    m_labelFiltre->setPalette(pal);
    showSortMark();
}

void MainWindow::showSortMark()
{
    // The sort mark on the heading of the order in use, if it has one.
    const int column = sortMarkColumn(m_session->sortOrder());
    QHeaderView *h = m_register->horizontalHeader();
    if (column < 0)
        h->setSortIndicator(-1, Qt::AscendingOrder);
    else
        h->setSortIndicator(column, m_session->sortOrder() == 12 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void MainWindow::refreshRegister(bool resort)
{
    refreshOperationsGrid(m_session->account(), m_session->sortOrder(), resort);
    ShowRecordCount();
}

int MainWindow::currentRegisterRow() const
{
    const QModelIndex i = m_register->currentIndex();
    return i.isValid() ? i.row() : -1;
}

Operation *MainWindow::currentOperation() const
{
    return m_registerModel->operationAt(currentRegisterRow());
}

void MainWindow::selectRegisterRow(int row)
{
    if (row < 0 || row >= m_registerModel->rowCount()) {
        m_register->selectionModel()->clearCurrentIndex();
        m_register->clearSelection();
        return;
    }
    const QModelIndex index = m_registerModel->index(row, 0);
    m_register->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_register->scrollTo(index);
}

void MainWindow::selectOperation(const Operation *op)
{
    const int row = m_registerModel->rowOf(op);
    if (row >= 0)
        selectRegisterRow(row);
}

void MainWindow::registerRowClicked()
{
    const int row = currentRegisterRow();
    if (!m_session->fileName().isEmpty())
        m_status[1]->setText(row >= 0 ? QStringLiteral("Li : %1").arg(row + 1) : QString());
    const Operation *op = m_registerModel->operationAt(row);
    if (op && m_session->account().User.ContreValeur)
        m_balanceGrid->setCell(1, 0, rowCounterValueText(*op, m_session->account().User));
}

void MainWindow::setSortOrder(int order)
{
    if (activePage() != MainPage::Register)
        return;
    m_session->setSortOrder(order);
    beginWait();
    refreshRegister(true);
    endWait();
    const int rows = m_registerModel->rowCount();
    selectRegisterRow(rows == 0 ? -1 : (order == 12 ? 0 : rows - 1));
    registerRowClicked();
    updateActions();
}

void MainWindow::quickSearch()
{
    const QString text = m_editAtteindre->text().trimmed();
    if (text.isEmpty())
        return;
    QString second = text;
    second.replace(QLatin1Char('.'), QLatin1Char(','));
    const int rows = m_registerModel->rowCount();
    if (QuickSearchRow > rows)
        QuickSearchRow = 1;
    const auto has = [](const QString &field, const QString &needle) {
        return field.contains(needle, Qt::CaseInsensitive);
    };
    for (int row = QuickSearchRow - 1; row < rows; ++row) {
        const Operation *op = m_registerModel->operationAt(row);
        if (!op)
            continue;
        bool match = has(op->Date, text) || has(op->DateValue, text) || has(op->Type, text) || has(op->Payee, text)
            || has(op->Debit, text) || has(op->Debit, second) || has(op->Credit, text) || has(op->Credit, second)
            || has(op->BalanceText(), text) || has(op->BalanceText(), second) || has(op->Category, text)
            || has(op->Subcategory, text) || has(op->Notes, text) || has(op->MarkDate, text);
        if (!match && op->isSplit())
            for (const SplitLine &l : op->Splits)
                if (has(l.Category, text) || has(l.Subcategory, text)) {
                    match = true;
                    break;
                }
        if (match) {
            selectRegisterRow(row);
            QuickSearchRow = row + 2 > rows ? 1 : row + 2;
            return;
        }
    }
    QuickSearchRow = 1;
    ShowMessageKind(QStringLiteral("Ninguna relación encontrada."), mtInformation, mbOK);
}
