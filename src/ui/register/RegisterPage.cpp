// The account page: the register, its balance panel and the left-hand panel
// of balances, filter state and quick search.

#include "ui/register/RegisterPage.h"

#include "model/Account.h"
#include "session/AccountSession.h"
#include "storage/MainSettings.h"
#include "ui/widgets/PanelWidgets.h"
#include "ui/register/RegisterDelegate.h"
#include "register/RegisterModel.h"
#include "model/UserPrompts.h"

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
    // Plain callbacks instead of signals, so this local class needs no Q_OBJECT. Both stay empty
    // until build() fills them, hence the tests before each call.
    std::function<void()> onResize;
    std::function<void()> onFontChange;

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        // The base class adapts its header and scroll bars first, so the callback finds the view
        // already laid out for the new size.
        QTableView::resizeEvent(e);
        if (onResize)
            onResize();
    }
    void changeEvent(QEvent *e) override
    {
        QTableView::changeEvent(e);
        if (e->type() == QEvent::FontChange && onFontChange)
            onFontChange();
    }
    void wheelEvent(QWheelEvent *e) override
    {
        // angleDelta() counts eighths of a degree, and 120 of them make one notch: 240 gives 2
        // steps and lowers the scroll bar by 2, towards the first row. One unit of the bar is one
        // row only because build() sets ScrollPerItem.
        const int steps = e->angleDelta().y() / 120;
        if (steps != 0)
            verticalScrollBar()->setValue(verticalScrollBar()->value() - steps);
        // Accepted even when nothing scrolled, so the event does not go on to the parent widget.
        e->accept();
    }
};

QLabel *caption(const QString &text)
{
    // Made without a parent: the panel owns the label once it is added to the panel's layout.
    auto *l = new QLabel(text);
    l->setStyleSheet(QStringLiteral("color: palette(window-text);"));
    return l;
}

QLabel *valueLabel(const char *objectName, bool bold = false)
{
    auto *l = new QLabel;
    l->setObjectName(QString::fromLatin1(objectName));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Lets the user select an amount with the mouse and copy it.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

} // namespace

RegisterPage::RegisterPage(AccountSession &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    // The widgets and the model must exist before the session's signals are connected, since the
    // handlers use them at once. The page stays empty until the session reports a loaded account.
    build();
    // The page follows the session: emptied with the records, refilled once
    // an account was read.
    connect(&m_session, &AccountSession::cleared, this, [this] { clear(); });
    connect(&m_session, &AccountSession::loaded, this, [this] { refreshRegister(true); });
    // The operations changed: refilled, showing the one named.
    connect(&m_session, &AccountSession::changed, this, [this](const AccountChange &change) {
        // A change that leaves the operations alone keeps the rows and the selection as they are.
        if (!change.operations())
            return;
        refreshRegister(change.resort);
        // Comes after the refill because the operation is looked up among the new rows. The
        // explicit registerRowClicked() that follows covers the case where the current row stays
        // the same and the view signals no change.
        selectOperation(change.select);
        registerRowClicked();
    });
}

RegisterPage::~RegisterPage() = default;

void RegisterPage::build()
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);

    // Left panel: balances, dates, filter state, quick search.
    auto *left = new QFrame;
    left->setObjectName(QStringLiteral("PanelCompte"));
    left->setFrameShape(QFrame::StyledPanel);
    // Wide enough for the longest caption beside a balance in the millions
    // with a three-letter currency.
    {
        // The final balance is drawn in bold, so the amount is measured in bold and the caption in
        // the normal font. With a caption of 150 and an amount of 130 the panel is 150 + 130 + 6 +
        // 40 = 326 wide; with 100 each the sum is 246 and the minimum of 280 applies. The 6 is the
        // grid's horizontal spacing below.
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
        // Reached with the Tab key only: a click does not take the keyboard focus from the widget
        // that has it.
        b->setFocusPolicy(Qt::TabFocus);
        commands->addWidget(b);
    }
    ll->addLayout(commands);
    ll->addWidget(panelSectionTitle(QStringLiteral("Saldos")));
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    // showWalk() fills these four from the balances of all operations, also while a filter is
    // active; the filtered balances appear only in the panel under the register.
    m_balance = valueLabel("LabelSolde", true);
    m_balanceMarked = valueLabel("LabelSoldePointe");
    m_balanceToday = valueLabel("LabelSoldeJour");
    m_balanceValue = valueLabel("LabelSoldeValeur");
    grid->addWidget(caption(QStringLiteral("Saldo Final:")), 0, 0);
    grid->addWidget(m_balance, 0, 1);
    grid->addWidget(caption(QStringLiteral("  Punteado")), 1, 0);
    grid->addWidget(m_balanceMarked, 1, 1);
    grid->addWidget(caption(QStringLiteral("  Fecha de introducción")), 2, 0);
    grid->addWidget(m_balanceToday, 2, 1);
    grid->addWidget(caption(QStringLiteral("  Fecha valor")), 3, 0);
    grid->addWidget(m_balanceValue, 3, 1);
    ll->addLayout(grid);
    auto *dates = new QGridLayout;
    m_reconciledOn = valueLabel("LabelInfoRap");
    m_modifiedOn = valueLabel("LabelModif");
    dates->addWidget(caption(QStringLiteral("Conciliado el")), 0, 0);
    dates->addWidget(m_reconciledOn, 0, 1);
    dates->addWidget(caption(QStringLiteral("Modificado el")), 1, 0);
    dates->addWidget(m_modifiedOn, 1, 1);
    ll->addLayout(dates);
    ll->addWidget(panelSectionTitle(QStringLiteral("Filtro")));
    m_filterState = new QLabel(QStringLiteral("Filtro desactivado"));
    m_filterState->setObjectName(QStringLiteral("LabelFiltre"));
    ll->addWidget(m_filterState);
    // The filter buttons; the filter commands (FilterCommands.cpp) give them their actions.
    auto *filterButtons = new QHBoxLayout;
    for (const char *name : {"btnCompteFiltrer", "btnCompteAnnulerFiltre"}) {
        auto *b = new QToolButton;
        b->setObjectName(QString::fromLatin1(name));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Hidden from the start, and no method of this page shows them.
        b->setVisible(false);
        filterButtons->addWidget(b);
    }
    ll->addLayout(filterButtons);

    ll->addWidget(panelSectionTitle(QStringLiteral("Búsqueda rápida")));
    auto *search = new QHBoxLayout;
    m_quickSearchEdit = new QLineEdit;
    m_quickSearchEdit->setObjectName(QStringLiteral("EditAtteindre"));
    m_quickSearchEdit->setPlaceholderText(QStringLiteral("Texto, fecha o importe"));
    auto *go = new QToolButton;
    go->setObjectName(QStringLiteral("btnCompteAtteindre"));
    go->setText(QStringLiteral("Ir"));
    go->setToolTip(QStringLiteral("Alcanzar un valor"));
    search->addWidget(m_quickSearchEdit);
    search->addWidget(go);
    ll->addLayout(search);
    auto *more = new QToolButton;
    more->setObjectName(QStringLiteral("SpeedBPopCompte"));
    more->setText(QStringLiteral("Más opciones"));
    more->setToolButtonStyle(Qt::ToolButtonTextOnly);
    more->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The menu is read at the time of the click, so setPopupMenu() may come after build(); until
    // then the button does nothing. The point (0, height) opens the menu under the button's lower
    // left corner.
    connect(more, &QToolButton::clicked, this, [this, more] {
        if (m_popup)
            m_popup->exec(more->mapToGlobal(QPoint(0, more->height())));
    });
    ll->addSpacing(8);
    ll->addWidget(more);
    connect(go, &QToolButton::clicked, this, [this] { quickSearch(); });
    connect(m_quickSearchEdit, &QLineEdit::returnPressed, this, [this] { quickSearch(); });
    // A new text is searched from the first row, while pressing Enter again on the same text goes
    // on after the last match.
    connect(m_quickSearchEdit, &QLineEdit::textChanged, this, [this] { m_quickSearchRow = 1; });
    ll->addStretch();
    outer->addWidget(left);

    // The register and its balance panel.
    auto *right = new QVBoxLayout;
    right->setSpacing(2);
    auto *table = new RegisterTable;
    // Passed on as a signal because resizeColumns() also needs the width of the window, which the
    // page does not know.
    table->onResize = [this] { emit viewResized(); };
    // A new desktop font (or one given to the register) changes what three lines need.
    table->onFontChange = [this] { layOutRows(); };
    m_view = table;
    m_view->setObjectName(QStringLiteral("GrilleCompte"));
    // The page owns the model and the delegate, since a view takes ownership of neither.
    // setModel() also creates the selection model, so the connection to selectionModel() below has
    // to come after it, and a later setModel() would leave that connection on the old one.
    m_model = new RegisterModel(this);
    m_view->setModel(m_model);
    m_delegate = new RegisterDelegate(this);
    m_view->setItemDelegate(m_delegate);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setAlternatingRowColors(false);
    m_view->setWordWrap(false);
    m_view->setCornerButtonEnabled(false);
    m_view->verticalHeader()->hide();
    // The user cannot drag the row heights; they follow the default section size that layOutRows()
    // sets.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setSectionsClickable(true);
    // This only draws the arrow. The view's own sorting stays off, as the order of the rows comes
    // from walkRegister().
    m_view->horizontalHeader()->setSortIndicatorShown(true);
    m_view->horizontalHeader()->setStretchLastSection(false);
    m_view->horizontalHeader()->setFixedHeight(22);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The scroll bar then counts rows instead of pixels, which RegisterTable::wheelEvent() relies
    // on.
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_view->setStyleSheet(QStringLiteral("QTableView { background: white; gridline-color: #D4D4D4; }"));
    // Clicking a heading sorts by it: the date toggles ascending and descending.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Orders 11 and 12 are dates ascending and descending. A click on the date asks for 12
        // only when 11 is in use; from 12, or from the type or payee order, it asks for 11.
        // Nothing is sorted here: the page only emits the request, and sortBy() carries out an
        // order.
        switch (column) {
        case RegisterModel::ColDate: emit sortRequested(m_session.sortOrder() == 11 ? 12 : 11); break;
        case RegisterModel::ColType: emit sortRequested(1); break;
        case RegisterModel::ColPayee: emit sortRequested(2); break;
        default: break;
        }
        // The header moved its arrow to the clicked heading; only a heading
        // that sorts keeps it.
        showSortMark();
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // The current row is the highlighted one, also when the view
                // made a row current by itself (taking the focus after a refill).
                QItemSelectionModel *selection = m_view->selectionModel();
                // selectRegisterRow() selects its row before it becomes current, so this acts only
                // on rows the view made current alone. An invalid index, when the current row is
                // cleared, goes straight on to registerRowClicked().
                if (current.isValid() && !selection->isRowSelected(current.row(), QModelIndex()))
                    selection->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                registerRowClicked();
            });
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex index = m_view->indexAt(pos);
        // The row under the pointer becomes current before the menu opens, so the commands apply
        // to it. A click below the last row keeps the current row.
        if (index.isValid())
            selectRegisterRow(index.row());
        // The position is relative to the viewport, not to the whole view; mapping it from the
        // view would shift the menu by the height of the headings.
        if (m_popup)
            m_popup->exec(m_view->viewport()->mapToGlobal(pos));
    });
    right->addWidget(m_view, 1);
    m_balanceGrid = new BalanceGrid;
    m_balanceGrid->setObjectName(QStringLiteral("GrilleInfoCompte"));
    m_balanceGrid->setFixedHeight(m_balanceGrid->sizeHint().height());
    right->addWidget(m_balanceGrid);
    outer->addLayout(right, 1);
}

void RegisterPage::clear()
{
    // The rows let go of the records, the headings are read again and the
    // closed account's figures leave the panel.
    m_model->clear();
    m_model->refreshHeadings();
    // Otherwise lastWalk() would still report the balances of the closed account.
    m_walk = RegisterWalk();
    showNoBalances();
}

void RegisterPage::refreshRegister(bool resort)
{
    const QString statement = m_session.statementBalance();
    {
        WaitCursor wait(m_session.prompts());
        // One walk sorts when asked, applies the filter and adds up the balances. The result is
        // kept as a member because lastWalk() hands it out until the next refill.
        m_walk = walkRegister(m_session.account(), m_session.sortOrder(), resort, statement, m_filter);
        m_model->setSortOrder(m_session.sortOrder());
        m_model->setCurrencySymbol(m_session.account().currencySymbol());
        // The rows go to the model, and clearing the list afterwards gives it a known state after
        // the move. lastWalk() therefore offers balances but no rows; these are read from the
        // model.
        m_model->setOperations(std::move(m_walk.rows));
        m_walk.rows.clear();
    }
    showWalk(m_walk);
    // Emitted last, so that listeners find the new rows, balances and labels in place.
    emit refilled();
}

void RegisterPage::showWalk(const RegisterWalk &w)
{
    const QString symbol = m_session.account().currencySymbol();
    m_balance->setText(w.all.Final.toMoney(symbol));
    m_balanceMarked->setText(w.all.Pointed.toMoney(symbol));
    m_balanceToday->setText(w.all.Today.toMoney(symbol));
    m_balanceValue->setText(w.all.ValueToday.toMoney(symbol));
    // The panel under the register: the filtered balances while the filter is active.
    if (w.filterActive) {
        m_balanceGrid->setCell(0, 0, QStringLiteral("Saldo punteado del filtro  ") + w.filtered.Pointed.toMoney(symbol));
        m_balanceGrid->setCell(0, 1, QStringLiteral("Saldo filtrado  ") + w.filtered.Final.toMoney(symbol));
    } else {
        m_balanceGrid->setCell(0, 0, QStringLiteral("Saldo punteado  ") + w.all.Pointed.toMoney(symbol));
        m_balanceGrid->setCell(0, 1, QStringLiteral("Saldo final  ") + w.all.Final.toMoney(symbol));
    }
    const AccountDetails &user = m_session.account().User;
    // The counter-value is read only when it is both shown and present; otherwise the cell is
    // emptied.
    m_balanceGrid->setCell(1, 1, w.showCounterValue && w.counterValue
                                     ? w.counterValue->toNumber() + QLatin1Char(' ') + user.CounterCurrency.text()
                                     : QString());
    m_balanceGrid->setTwoRows(w.showCounterValue);
    // This cell holds the counter-value of the current row and is written by registerRowClicked(),
    // so a refill empties it only when counter-values are not shown.
    if (!w.showCounterValue)
        m_balanceGrid->setCell(1, 0, QString());
    m_filterState->setText(w.filterActive ? QStringLiteral("Filtro activado") : QStringLiteral("Filtro desactivado"));
    // A changed copy is set back, because palette() gives read-only access.
    QPalette pal = m_filterState->palette();
    pal.setColor(QPalette::WindowText, w.filterActive ? QColor(Qt::blue) : QColor(Qt::black));
    m_filterState->setPalette(pal);
    // Sent at each refill as a plain number without the currency symbol.
    emit differenceChanged(w.all.Difference.toFixed());
    showSortMark();
}

void RegisterPage::showNoBalances()
{
    for (QLabel *l : {m_balance, m_balanceMarked, m_balanceToday, m_balanceValue, m_filterState})
        l->setText(QString());
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            m_balanceGrid->setCell(row, column, QString());
    m_balanceGrid->setTwoRows(false);
    QPalette pal = m_filterState->palette();
    pal.setColor(QPalette::WindowText, QColor(Qt::black));
    m_filterState->setPalette(pal);
    // The empty text tells the absence of an account from a difference of zero.
    emit differenceChanged(QString());
    showSortMark();
}

// Taken from the label, so it is exactly the text on screen, currency symbol included.
QString RegisterPage::finalBalanceText() const { return m_balance->text(); }

void RegisterPage::showAccountDates(const QString &reconciled, const QString &modified)
{
    // These two labels change only here: neither a refill nor clear() touches them, so the caller
    // passes empty texts to blank them.
    m_reconciledOn->setText(reconciled);
    m_modifiedOn->setText(modified);
}

QString RegisterPage::pointingDate() const
{
    // The source is asked each time, so the date follows the reconciliation. Naming the base class
    // calls its version directly; a plain pointingDate() would call this override again without
    // end.
    return m_pointingDate ? m_pointingDate() : RegisterNavigator::pointingDate();
}

void RegisterPage::applySettings(const MainSettings &options)
{
    RegisterColors colors;
    colors.Imp = colorFromValue(options.ColorImp);
    colors.Pair = colorFromValue(options.ColorPair);
    colors.Select = colorFromValue(options.ColorSelect);
    colors.FontSelect = colorFromValue(options.ColorFontSelect);
    m_model->setColors(colors);
    // The selection colours go to the model and also to the delegate, which paints the selected
    // row; both have to be updated together. The choice of one or three lines is not made here but
    // in setThreeLineView().
    m_delegate->setSelectionColors(colors.Select, colors.FontSelect);
    m_model->setShortDateFormat(options.ShortDate);
    m_view->setShowGrid(options.Ok_Line);
}

void RegisterPage::setThreeLineView(bool threeLines, int lineHeight)
{
    // The model comes first, because layOutRows() reads the view mode and the row height back from
    // it.
    m_model->setThreeLineView(threeLines, lineHeight);
    layOutRows();
}

void RegisterPage::layOutRows()
{
    // The rows are drawn in the view's font: the three-line rows are "HLine"
    // high, or higher when that font needs more room for three lines.
    const QFontMetrics fm = m_view->fontMetrics();
    // The default size applies to all rows at once. If "HLine" is 45 and three lines need 51, the
    // rows become 51 high; in the one-line view a font 20 high needs at least 26.
    m_view->verticalHeader()->setDefaultSectionSize(m_model->threeLineView()
                                                        ? threeLineRowHeight(fm, m_model->rowHeight())
                                                        : qMax(RegisterModel::kRowHeight, fm.height() + 6));
}

void RegisterPage::resizeColumns(int windowWidth, bool gridLines)
{
    // The viewport leaves out the vertical scroll bar, so this is the width the columns can really
    // use.
    const int w = m_view->viewport()->width();
    QHeaderView *h = m_view->horizontalHeader();
    if (windowWidth <= 636) {
        // Fixed widths by model column, 588 in all with grid lines and 597 without. The mode is
        // set back to Interactive before resizing, because a wide layout may have left the payee
        // column stretched, and a stretched section ignores resizeSection().
        const int cols[7] = {75, gridLines ? 90 : 99, 164, 72, 72, 15, 100};
        h->setSectionResizeMode(QHeaderView::Interactive);
        for (int i = 0; i < 7; ++i)
            h->resizeSection(i, cols[i]);
        return;
    }
    // Wide: the dates, amounts and balances get the room their longest text
    // needs, the type a share of the rest, and the payee column what remains.
    const QFontMetrics fm = m_view->fontMetrics();
    const int date = qMax(gridLines ? 75 : 82, fm.horizontalAdvance(QStringLiteral("00/00/0000")) + 14);
    const int amounts = qMax(72, fm.horizontalAdvance(QStringLiteral("000.000,00")) + 14);
    // Millions with the account's currency symbol, also a three-letter one.
    const Money millions = Money::fromCents(-999999999);
    // Measured with the account's symbol and with the euro sign, and the wider one counts: texts
    // of 132 and 120 give 132 + 14 = 146. The column never gets narrower than 100.
    const int balance = std::max({100, fm.horizontalAdvance(millions.toMoney(m_session.account().currencySymbol())) + 14,
                                  fm.horizontalAdvance(millions.toMoney(QStringLiteral("€"))) + 14});
    // A quarter of what exceeds 440, kept between 90 and 190: a viewport of 1000 gives 140, one of
    // 700 would give 65 and gets 90, one of 1300 would give 215 and gets 190.
    const int type = qBound(90, (w - 440) / 4, 190);
    h->setSectionResizeMode(QHeaderView::Interactive);
    // Must follow the call for all sections, which would otherwise set the payee column back to
    // Interactive and leave the remaining width empty.
    h->setSectionResizeMode(RegisterModel::ColPayee, QHeaderView::Stretch);
    h->resizeSection(RegisterModel::ColDate, date);
    h->resizeSection(RegisterModel::ColType, type);
    h->resizeSection(RegisterModel::ColDebit, amounts);
    h->resizeSection(RegisterModel::ColCredit, amounts);
    h->resizeSection(RegisterModel::ColP, 24);
    h->resizeSection(RegisterModel::ColBalance, balance);
}

void RegisterPage::showSortMark()
{
    // The sort mark on the heading of the order in use, if it has one.
    const int column = sortMarkColumn(m_session.sortOrder());
    QHeaderView *h = m_view->horizontalHeader();
    if (column < 0)
        h->setSortIndicator(-1, Qt::AscendingOrder);
    else
        h->setSortIndicator(column, m_session.sortOrder() == 12 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void RegisterPage::sortBy(int order)
{
    // Stored first, because refreshRegister() and showSortMark() take the order from the session.
    m_session.setSortOrder(order);
    {
        WaitCursor wait(m_session.prompts());
        refreshRegister(true);
    }
    const int rows = m_model->rowCount();
    // With 40 rows, order 12 selects row 0 and another order row 39, so both date orders end on
    // the latest date. An empty register passes -1, which clears the selection.
    selectRegisterRow(rows == 0 ? -1 : (order == 12 ? 0 : rows - 1));
    // Called directly because the view is silent when the current row does not change, for example
    // when there was none before and there is none after.
    registerRowClicked();
}

int RegisterPage::currentRegisterRow() const
{
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// Without a current row the model is asked for row -1; registerRowClicked() and quickSearch() test
// what operationAt() returns before using it.
Operation *RegisterPage::currentOperation() const { return m_model->operationAt(currentRegisterRow()); }

void RegisterPage::selectRegisterRow(int row)
{
    // Covers -1 and rows past the end. Clearing the current index leaves the highlight in place,
    // so the selection has to be cleared as well.
    if (row < 0 || row >= m_model->rowCount()) {
        m_view->selectionModel()->clearCurrentIndex();
        m_view->clearSelection();
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    // Sets the current row and the highlight in one call. If the row differs from the last one,
    // currentRowChanged runs registerRowClicked() before this call returns.
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(index);
}

void RegisterPage::selectOperation(const Operation *op)
{
    // An operation not among the rows, for instance one the filter hides, leaves the current row
    // as it was.
    const int row = m_model->rowOf(op);
    if (row >= 0)
        selectRegisterRow(row);
}

void RegisterPage::registerRowClicked()
{
    const int row = currentRegisterRow();
    // Sent also for -1, so listeners learn that no row is current.
    emit currentRowShown(row);
    const Operation *op = m_model->operationAt(row);
    if (op && m_session.account().User.CounterValue)
        m_balanceGrid->setCell(1, 0, rowCounterValueText(*op, m_session.account().User));
}

void RegisterPage::quickSearch()
{
    const QString text = m_quickSearchEdit->text().trimmed();
    // An empty needle is contained in any text and would match the first row looked at.
    if (text.isEmpty())
        return;
    // The amounts use a decimal comma, so "12.50" is also tried as "12,50". The text as typed is
    // still needed: "1.234,50" would turn into "1,234,50" and miss the thousands point.
    QString second = text;
    second.replace(QLatin1Char('.'), QLatin1Char(','));
    const QString symbol = m_session.account().currencySymbol();
    const int rows = m_model->rowCount();
    // The starting row is counted from 1 and outlives a refill: after a filter cuts the register
    // to 30 rows, a start at 41 goes back to 1.
    if (m_quickSearchRow > rows)
        m_quickSearchRow = 1;
    const auto has = [](const QString &field, const QString &needle) {
        return field.contains(needle, Qt::CaseInsensitive);
    };
    for (int row = m_quickSearchRow - 1; row < rows; ++row) {
        const Operation *op = m_model->operationAt(row);
        if (!op)
            continue;
        // Only the amounts and the balance are tried in both spellings; dates and texts are
        // compared as typed. A part of a field is enough and case is ignored, but accents count.
        bool match = has(op->Date, text) || has(op->DateValue, text) || has(op->Type, text) || has(op->Payee, text)
            || has(op->Debit, text) || has(op->Debit, second) || has(op->Credit, text) || has(op->Credit, second)
            || has(op->BalanceText(symbol), text) || has(op->BalanceText(symbol), second) || has(op->Category, text)
            || has(op->Subcategory, text) || has(op->Notes, text) || has(op->MarkDate, text);
        // The lines of a split operation are looked at only when its own fields did not match, and
        // only by category and subcategory.
        if (!match && op->isSplit())
            for (const SplitLine &l : op->Splits)
                if (has(l.Category, text) || has(l.Subcategory, text)) {
                    match = true;
                    break;
                }
        if (match) {
            selectRegisterRow(row);
            // The row is counted from 0 and the next start from 1, hence the 2: a match in row 4
            // makes the next search start at 6, the row after it. A match in the last of 30 rows
            // gives 31, which wraps to 1.
            m_quickSearchRow = row + 2 > rows ? 1 : row + 2;
            return;
        }
    }
    // The search stops at the last row without wrapping; after the message, the next one starts
    // from the top.
    m_quickSearchRow = 1;
    m_session.prompts().showMessage(QStringLiteral("Ninguna relación encontrada."), mtInformation, mbOK);
}
