// The schedules page: the commands on the scheduled operations (add, modify,
// delete, copy into the budget, add from a register row), the details of the
// selected one, and the entry of the listed due occurrences into the register.

#include "ui/schedules/SchedulesPage.h"

#include "ui/widgets/PanelWidgets.h"
#include "model/Account.h"
#include "session/AccountSession.h"
#include "ui/register/RegisterNavigator.h"
#include "schedules/ScheduleDates.h"
#include "register/RegisterModel.h"
#include "schedules/ScheduleModel.h"
#include "storage/MainSettings.h"
#include "ui/schedules/ScheduleDialog.h"
#include "ui/schedules/ScheduleGridDelegate.h"
#include "schedules/ScheduleRules.h"
#include "printing/ListPrintouts.h"
#include "ui/printing/PagePrinter.h"
#include "ui/printing/PrintJob.h"
#include "model/UserPrompts.h"
#include "session/Workspace.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

enum class Glyph { Add, Modify, Delete, Print, More, Insert, Budget };

// The small pictures of the page's commands.
QIcon commandIcon(Glyph glyph)
{
    // Drawn at 32 by 32 and scaled down by the buttons, which show it at 20 or 16 pixels; the
    // coordinates below are in that 32-pixel square.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor green(0x2E, 0x8B, 0x57), blue(0x2F, 0x6F, 0xB5), red(0xC0, 0x39, 0x2B), grey(0x55, 0x5F, 0x6B);
    // Selecting a pen also drops the brush, so a shape that needs both an outline and a fill must
    // set its brush after this call, as the Print picture does.
    const auto pen = [&p](const QColor &c, qreal w) {
        p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
    };
    switch (glyph) {
    case Glyph::Add:
        p.setPen(Qt::NoPen);
        p.setBrush(green);
        p.drawEllipse(QRectF(3, 3, 26, 26));
        pen(Qt::white, 3.5);
        p.drawLine(QPointF(16, 9), QPointF(16, 23));
        p.drawLine(QPointF(9, 16), QPointF(23, 16));
        break;
    case Glyph::Modify:
        pen(blue, 3);
        p.drawLine(QPointF(8, 24), QPointF(22, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawPolygon(QPolygonF({QPointF(5, 27), QPointF(7, 21), QPointF(11, 25)}));
        p.drawRoundedRect(QRectF(20, 5, 7, 7), 2, 2);
        pen(grey, 1.6);
        p.drawLine(QPointF(5, 29), QPointF(27, 29));
        break;
    case Glyph::Delete:
        p.setPen(Qt::NoPen);
        p.setBrush(red);
        p.drawEllipse(QRectF(3, 3, 26, 26));
        pen(Qt::white, 3.5);
        p.drawLine(QPointF(11, 11), QPointF(21, 21));
        p.drawLine(QPointF(21, 11), QPointF(11, 21));
        break;
    case Glyph::Print:
        pen(grey, 2);
        p.setBrush(QColor(0xEE, 0xF2, 0xF7));
        p.drawRoundedRect(QRectF(4, 12, 24, 12), 3, 3);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 4, 14, 9));
        p.drawRect(QRectF(9, 20, 14, 9));
        break;
    case Glyph::More:
        p.setPen(Qt::NoPen);
        p.setBrush(grey);
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QRectF(5 + i * 9, 13, 6, 6));
        break;
    case Glyph::Insert:
        pen(green, 3);
        p.drawLine(QPointF(16, 4), QPointF(16, 19));
        p.drawPolyline(QPolygonF({QPointF(10, 13), QPointF(16, 19), QPointF(22, 13)}));
        pen(grey, 2.5);
        p.drawPolyline(QPolygonF({QPointF(5, 19), QPointF(5, 27), QPointF(27, 27), QPointF(27, 19)}));
        break;
    case Glyph::Budget:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xB8, 0x86, 0x0B));
        // Qt counts pie angles in sixteenths of a degree, counter-clockwise from three o'clock:
        // this one starts at 90 degrees and spans 270, leaving the upper right quarter open. The
        // lighter quarter below fills it, shifted by 2 pixels right and up.
        p.drawPie(QRectF(4, 4, 24, 24), 90 * 16, 270 * 16);
        p.setBrush(QColor(0xE3, 0xB9, 0x4A));
        p.drawPie(QRectF(6, 2, 24, 24), 0, 90 * 16);
        break;
    }
    return QIcon(pm);
}

// The button has no parent yet; it gets one when the panel's layout takes it in.
QPushButton *commandButton(const char *objectName, const QString &text, Glyph glyph)
{
    auto *b = new QPushButton(commandIcon(glyph), text);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setIconSize(QSize(20, 20));
    b->setMinimumHeight(32);
    // Reachable with Tab, but a mouse click does not move the focus to the button, so it stays in
    // the grid the user was working in.
    b->setFocusPolicy(Qt::TabFocus);
    b->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 3px 8px; }"));
    return b;
}

QLabel *detailCaption(const QString &text)
{
    auto *l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #34495E;"));
    return l;
}

QLabel *detailValue(const char *objectName)
{
    auto *l = new QLabel;
    l->setObjectName(QString::fromLatin1(objectName));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setMinimumWidth(40);
    // The width of the text is ignored by the layout, so a long category or note is cut at the
    // column's edge instead of widening the whole window.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return l;
}

// Sets the selection colours of a grid from the options.
void applySelectionColors(QTableView *view, const MainSettings &settings)
{
    QPalette pal = view->palette();
    const QColor select = colorFromValue(settings.ColorSelect);
    const QColor text = colorFromValue(settings.ColorFontSelect);
    // Both groups are set so that the selected row keeps its colours when the grid loses the
    // focus, for instance to a dialog.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(g, QPalette::Highlight, select);
        pal.setColor(g, QPalette::HighlightedText, text);
    }
    view->setPalette(pal);
}

} // namespace

// ---- The page ----------------------------------------------------------------------------

QWidget *SchedulesPage::buildPanels(QTableView *scheduleGrid, QTableView *dueGrid)
{
    // Both grids come from the caller and must already have their models: the column settings
    // below address sections by number, and buildCommands() connects to the selection models. This
    // method must run before buildCommands(), which uses the buttons created here.
    m_scheduleGrid = scheduleGrid;
    m_dueGrid = dueGrid;
    m_scheduleGrid->setItemDelegate(new ScheduleGridDelegate(m_scheduleGrid));
    m_scheduleGrid->setIconSize(QSize(14, 14));
    // The payee takes the room left; the dates keep room for their mark.
    QHeaderView *gh = m_scheduleGrid->horizontalHeader();
    gh->setStretchLastSection(false);
    gh->setSectionResizeMode(3, QHeaderView::Stretch);
    // The 40 pixels on top of a date's width leave room for the 14-pixel mark and the cell
    // margins; the minimum holds for all columns, not just the date ones.
    gh->setMinimumSectionSize(m_scheduleGrid->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 40);

    // Left: the commands.
    auto *left = new QFrame;
    left->setObjectName(QStringLiteral("PanelBoutonsEche"));
    left->setFrameShape(QFrame::StyledPanel);
    left->setFixedWidth(236);
    auto *ll = new QVBoxLayout(left);
    ll->setSpacing(6);
    ll->addWidget(panelSectionTitle(QStringLiteral("Vencimientos"), 6));
    m_addButton = commandButton("btnEcheancierAjouter", QStringLiteral("Añadir un vencimiento"), Glyph::Add);
    m_modifyButton = commandButton("btnEcheancierModifier", QStringLiteral("Cambiar el vencimiento"), Glyph::Modify);
    m_deleteButton = commandButton("btnEcheancierSupprimer", QStringLiteral("Eliminar el vencimiento"), Glyph::Delete);
    m_printButton = commandButton("btnEcheancierImprimer", QStringLiteral("Imprimir los vencimientos"), Glyph::Print);
    for (QPushButton *b : {m_addButton, m_modifyButton, m_deleteButton, m_printButton})
        ll->addWidget(b);
    m_moreButton = new QToolButton;
    m_moreButton->setObjectName(QStringLiteral("SpeedBPopEche"));
    m_moreButton->setProperty("tag", 6);
    m_moreButton->setText(QStringLiteral("Más opciones"));
    m_moreButton->setIcon(commandIcon(Glyph::More));
    m_moreButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_moreButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_moreButton->setMinimumHeight(28);
    ll->addSpacing(4);
    ll->addWidget(m_moreButton);
    ll->addWidget(panelSectionTitle(QStringLiteral("Vencimientos a insertar"), 6));
    m_selectedOnlyCheck = new QCheckBox(QStringLiteral("Ver solo la selección"));
    m_selectedOnlyCheck->setObjectName(QStringLiteral("CBShowSelectedEcheance"));
    m_selectedOnlyCheck->setToolTip(QStringLiteral("Efectivo cuando los vencimientos no están automatizados"));
    // Disabled until a schedule is selected; scheduleRowClicked() then enables it, unless the
    // account inserts its due operations by itself.
    m_selectedOnlyCheck->setEnabled(false);
    ll->addWidget(m_selectedOnlyCheck);
    ll->addStretch(1);

    // Right, top: the schedules and the details of the selected one.
    auto *top = new QWidget;
    top->setObjectName(QStringLiteral("PanelEche"));
    auto *tl = new QVBoxLayout(top);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(0);
    tl->addWidget(m_scheduleGrid, 1);
    auto *details = new QFrame;
    details->setObjectName(QStringLiteral("PanelDetailEche"));
    details->setStyleSheet(QStringLiteral(
        "#PanelDetailEche { background: #F3F6FA; border: 1px solid #C9D3DF; border-top: none; }"));
    auto *dl = new QGridLayout(details);
    dl->setContentsMargins(10, 6, 10, 6);
    dl->setHorizontalSpacing(8);
    dl->setVerticalSpacing(3);
    m_categoryLabel = detailValue("lblCat");
    m_periodLabel = detailValue("lblPer");
    m_kindLabel = detailValue("lblTipo");
    m_noteLabel = detailValue("lblNota");
    m_linkedAccountLabel = detailValue("lblCuenta");
    dl->addWidget(detailCaption(QStringLiteral("Categoría:")), 0, 0);
    dl->addWidget(m_categoryLabel, 0, 1);
    dl->addWidget(detailCaption(QStringLiteral("Periodicidad:")), 0, 2);
    dl->addWidget(m_periodLabel, 0, 3);
    dl->addWidget(detailCaption(QStringLiteral("Tipo:")), 0, 4);
    dl->addWidget(m_kindLabel, 0, 5);
    dl->addWidget(detailCaption(QStringLiteral("Nota:")), 1, 0);
    dl->addWidget(m_noteLabel, 1, 1, 1, 3);
    dl->addWidget(detailCaption(QStringLiteral("Cuenta:")), 1, 4);
    dl->addWidget(m_linkedAccountLabel, 1, 5);
    dl->setColumnStretch(1, 3);
    dl->setColumnStretch(3, 2);
    dl->setColumnStretch(5, 2);
    tl->addWidget(details);

    // Right, bottom: the due occurrences waiting to be entered.
    auto *bottom = new QWidget;
    auto *bl = new QVBoxLayout(bottom);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->setSpacing(0);
    auto *strip = new QFrame;
    strip->setObjectName(QStringLiteral("PanelEchInsert"));
    strip->setStyleSheet(QStringLiteral(
        "#PanelEchInsert { background: #E4ECF5; border: 1px solid #C9D3DF; border-bottom: none; }"));
    auto *sl = new QHBoxLayout(strip);
    sl->setContentsMargins(8, 3, 4, 3);
    auto *stripTitle = new QLabel(QStringLiteral(" Vencimientos a insertar"));
    QFont stripFont = stripTitle->font();
    stripFont.setBold(true);
    stripTitle->setFont(stripFont);
    stripTitle->setStyleSheet(QStringLiteral("color: #1F4F8A;"));
    sl->addWidget(stripTitle);
    sl->addStretch(1);
    m_enterButton = new QToolButton;
    m_enterButton->setObjectName(QStringLiteral("SpeedBSaisirEche"));
    m_enterButton->setText(QStringLiteral("Introducir"));
    m_enterButton->setToolTip(QStringLiteral("Introducir este vencimiento en la cuenta"));
    m_enterButton->setIcon(commandIcon(Glyph::Insert));
    m_enterButton->setIconSize(QSize(16, 16));
    m_enterButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_enterButton->setAutoRaise(true);
    // dueRowClicked() enables it once a due occurrence is selected.
    m_enterButton->setEnabled(false);
    sl->addWidget(m_enterButton);
    bl->addWidget(strip);
    bl->addWidget(m_dueGrid, 1);
    m_dueGrid->setMinimumHeight(50);
    QHeaderView *dh = m_dueGrid->horizontalHeader();
    dh->setStretchLastSection(false);
    const int widths[] = {80, 110, 160, 70, 70};
    // These are starting widths; the stretch mode set next overrides the one given to the payee
    // column.
    for (int c = 0; c < 5; ++c)
        dh->resizeSection(c, widths[c]);
    dh->setSectionResizeMode(DueOccurrencesModel::ColPayee, QHeaderView::Stretch);

    auto *split = new QSplitter(Qt::Vertical);
    split->setObjectName(QStringLiteral("SplitterEche"));
    // Together with the minimum heights of 50 pixels, this stops the user from dragging either
    // half of the page out of sight.
    split->setChildrenCollapsible(false);
    split->addWidget(top);
    split->addWidget(bottom);
    // When the window grows by 100 pixels, about 60 go to the schedules and 40 to the due list.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    top->setMinimumHeight(50);

    auto *content = new QWidget;
    auto *cl = new QHBoxLayout(content);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(6);
    cl->addWidget(left);
    cl->addWidget(split, 1);
    // Returned without a parent: the caller has to place it in a layout or give it an owner.
    return content;
}

// Wires the commands to their handlers. The menu actions, the buttons and the shortcuts end in the
// same methods, and each of those checks its own preconditions again, so a command triggered in a
// stale state does nothing.
void SchedulesPage::buildCommands(QWidget *page, QStackedWidget *pages, QAction *pageButton, QAction *print,
                                  QAction *toSchedule)
{
    // The grid's pop-up menu; its keys work while the page has the focus.
    const auto pageAction = [this, page](const QIcon &icon, const QString &text, const char *name,
                                         const QString &key, void (SchedulesPage::*handler)()) {
        auto *a = new QAction(icon, text, page);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) {
            a->setShortcut(QKeySequence(key));
            // This context only takes effect for widgets the action was added to, hence the
            // addAction() on the page below. Without it the key would not work until some widget
            // owned the action.
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            page->addAction(a);
        }
        // The lambda drops the checked flag that triggered() passes, since the handlers take no
        // arguments.
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    m_addAction = pageAction(commandIcon(Glyph::Add), QStringLiteral("Añadir"), "mnuEcheancierAjouter",
                            QStringLiteral("F2"), &SchedulesPage::addSchedule);
    m_modifyAction = pageAction(commandIcon(Glyph::Modify), QStringLiteral("Modificar"), "mnuEcheancierModifier",
                               QStringLiteral("F3"), &SchedulesPage::modifySchedule);
    m_deleteAction = pageAction(commandIcon(Glyph::Delete), QStringLiteral("Eliminar"), "mnuEcheancierSupprimer",
                               QStringLiteral("F4"), &SchedulesPage::deleteSchedule);
    m_budgetAction = pageAction(commandIcon(Glyph::Budget), QStringLiteral("Añadir al presupuesto"),
                               "mnuEcheancierAddToBud", QString(), &SchedulesPage::addScheduleToBudget);
    m_scheduleMenu = new QMenu(m_window);
    m_scheduleMenu->setObjectName(QStringLiteral("mnupopVencimientos"));
    m_scheduleMenu->addAction(m_addAction);
    m_scheduleMenu->addAction(m_modifyAction);
    m_scheduleMenu->addAction(m_deleteAction);
    m_scheduleMenu->addSeparator();
    m_scheduleMenu->addAction(m_budgetAction);
    m_scheduleMenu->addSeparator();
    m_scheduleMenu->addAction(print);
    // The enabled states are refreshed just before the menu appears, so it can't show commands for
    // a row that is no longer current.
    connect(m_scheduleMenu, &QMenu::aboutToShow, this, [this] { updateCommands(); });

    m_enterAction = pageAction(commandIcon(Glyph::Insert), QStringLiteral("Insertar vencimiento en la cuenta"),
                               "mnuInsertarVencimiento", QString(), &SchedulesPage::enterDueSchedule);
    m_dueMenu = new QMenu(m_window);
    m_dueMenu->setObjectName(QStringLiteral("mnupopInsertarVen"));
    m_dueMenu->addAction(m_enterAction);
    connect(m_dueMenu, &QMenu::aboutToShow, this, [this] { dueRowClicked(); });

    // The buttons.
    connect(m_addButton, &QPushButton::clicked, this, [this] { addSchedule(); });
    connect(m_modifyButton, &QPushButton::clicked, this, [this] { modifySchedule(); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { deleteSchedule(); });
    connect(m_enterButton, &QToolButton::clicked, this, [this] { enterDueSchedule(); });
    connect(m_selectedOnlyCheck, &QCheckBox::clicked, this, [this] { showSelectedScheduleOnly(); });
    // Opens the same menu as a right click on the grid, but leaves the current row alone.
    connect(m_moreButton, &QToolButton::clicked, this, [this] {
        updateCommands();
        m_scheduleMenu->exec(QCursor::pos());
    });
    // Printing comes with the print command; the button follows it.
    const auto followPrint = [this, print] {
        m_printButton->setVisible(print->isVisible());
        m_printButton->setEnabled(print->isEnabled());
    };
    // Run once by hand, because the changed signal only reports what happens to the print command
    // from now on.
    followPrint();
    connect(print, &QAction::changed, this, followPrint);
    connect(m_printButton, &QPushButton::clicked, print, &QAction::trigger);
    new PagePrinter(page, [this] { printSchedules(); });

    // The grid: a click shows the details, a double click modifies, a right click pops the menu up.
    connect(m_scheduleGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // Fires for row changes made by mouse, keyboard or code, but not when the current row is
        // chosen again. That is why methods that alter the current schedule call
        // scheduleRowClicked() themselves.
        scheduleRowClicked();
        updateCommands();
    });
    connect(m_scheduleGrid, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            modifySchedule();
    });
    m_scheduleGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_scheduleGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // A right click below the last row gives an invalid index; the current row then stays and
        // the menu opens for it.
        const QModelIndex index = m_scheduleGrid->indexAt(pos);
        if (index.isValid())
            selectScheduleRow(index.row());
        updateCommands();
        m_scheduleMenu->exec(m_scheduleGrid->viewport()->mapToGlobal(pos));
    });
    // A refill keeps the row (or selects the schedule just stored).
    connect(m_scheduleModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // The row number has to be saved before the reset, since the view loses its current index
        // during it.
        const QModelIndex i = m_scheduleGrid->currentIndex();
        m_lastRow = i.isValid() ? i.row() : -1;
    });
    connect(m_scheduleModel, &QAbstractItemModel::modelReset, this, [this] {
        // Order of choice: the schedule just stored, wherever sorting has put it; else the former
        // row number; else the first row if the page is visible. After deleting row 4 of five rows
        // numbered from 0, four are left and qMin(4, 3) selects row 3. With an empty list the
        // result is -1.
        const int rows = m_scheduleModel->rowCount();
        int row = -1;
        if (m_pending)
            row = m_scheduleModel->rowOf(m_pending);
        else if (m_lastRow >= 0)
            row = qMin(m_lastRow, rows - 1);
        else if (isShown() && rows > 0)
            row = 0;
        // The reset has left no current row, so choosing even the same number counts as a change
        // and fills the details. For -1 there is no such change to rely on, hence the explicit
        // clearDetails().
        selectScheduleRow(row);
        if (row < 0)
            clearDetails();
        updateCommands();
    });

    // The due list: its command follows the selection.
    connect(m_dueGrid->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { dueRowClicked(); });
    // A model reset drops the selection without a selectionChanged signal, so the enter command
    // has to be checked again here.
    connect(m_session.dueOccurrences(), &QAbstractItemModel::modelReset, this, [this] { dueRowClicked(); });
    connect(m_session.dueOccurrences(), &QAbstractItemModel::rowsRemoved, this, [this] { dueRowClicked(); });
    m_dueGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_dueGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex index = m_dueGrid->indexAt(pos);
        // The clicked row becomes current first, because enterDueSchedule() works on the current
        // row and not on the position of the click.
        if (index.isValid())
            m_dueGrid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        dueRowClicked();
        m_dueMenu->exec(m_dueGrid->viewport()->mapToGlobal(pos));
    });

    // "Añadir al vencimiento" of the register.
    toSchedule->setVisible(true);
    toSchedule->setToolTip(QStringLiteral("Añadir este registro a la gestión de vencimientos"));
    toSchedule->setStatusTip(toSchedule->toolTip());
    connect(toSchedule, &QAction::triggered, this, [this] { scheduleFromOperation(); });

    // Entering the page, by its button or from elsewhere.
    watchEntry(page, pages, pageButton, [this] { enterPage(); });

    // Emptying the records empties the grid, the due list and the details as well.
    connect(&m_session, &AccountSession::cleared, this, [this] {
        // The schedule model holds pointers to the account's schedules, so it must let go of them
        // when the records are emptied.
        m_scheduleModel->clear();
        m_scheduleModel->refreshHeadings();
        m_session.dueOccurrences()->clear();
        clearDetails();
        m_selectedOnlyCheck->setEnabled(false);
        updateCommands();
    });
    // Sets the first enabled states, before any account or row signal has arrived.
    updateCommands();
}

// Only the model and the session connections are made here. The widgets come later, in
// buildPanels(), so a handler that can run earlier has to test m_selectedOnlyCheck before using
// it.
SchedulesPage::SchedulesPage(AccountSession &session, Workspace &workspace, RegisterNavigator &navigator,
                             QWidget *window)
    : CommandPage(session, workspace, navigator, window), m_scheduleModel(new ScheduleModel(this))
{
    // The grid follows the session: filled once an account was read and whenever the schedules change.
    connect(&m_session, &AccountSession::loaded, this, [this] {
        // An account that inserts its due operations lists none to choose from,
        // whether or not one of its schedules gets selected.
        if (m_selectedOnlyCheck && m_session.account().User.ScheduleInsert) {
            // Done before the refill, since refilling selects a row, and with the box still ticked
            // that could reach code which lists occurrences.
            m_selectedOnlyCheck->setChecked(false);
            m_selectedOnlyCheck->setEnabled(false);
        }
        refreshScheduleGrid();
    });
    connect(&m_session, &AccountSession::changed, this, [this](const AccountChange &change) {
        if (change.schedules())
            refreshScheduleGrid();
    });
}

// Sorts the account's own list, then gives the model pointers to the same schedules in that order.
// Nothing is copied, so any change that adds, removes or reorders schedules must lead back here.
void SchedulesPage::refreshScheduleGrid()
{
    Account &account = m_session.account();
    account.sortSchedules();
    std::vector<Schedule *> rows;
    rows.reserve(size_t(account.Schedules.count()));
    for (Schedule *s : account.Schedules)
        rows.push_back(s);
    // The reset this causes runs the handlers connected in buildCommands(), which restore the
    // current row and the details.
    m_scheduleModel->setRecords(std::move(rows));
}

// The selection colours are applied on each entry, so options changed meanwhile show the next time
// the page is opened.
void SchedulesPage::enterPage()
{
    applySelectionColors(m_scheduleGrid, m_workspace.options);
    applySelectionColors(m_dueGrid, m_workspace.options);
    emit gridsResizeWanted();
    // Entering goes back to the first schedule, whatever row was current before.
    if (m_scheduleModel->rowCount() > 0)
        selectScheduleRow(0);
    // Called directly because no signal comes when row 0 was already current, and the details and
    // the check box could then be out of date.
    scheduleRowClicked();
    dueRowClicked();
    updateCommands();
}

// Called with true when the account inserts its due operations by itself: nothing is listed then,
// so the filter is unticked and disabled. With false it becomes available again, but is not
// ticked.
void SchedulesPage::setDueOperationsInserted(bool inserted)
{
    // The panels may not have been built yet.
    if (!m_selectedOnlyCheck)
        return;
    if (inserted)
        m_selectedOnlyCheck->setChecked(false);
    m_selectedOnlyCheck->setEnabled(!inserted);
}

// Adding needs only an open account; modifying, deleting and copying to the budget also need a
// current schedule. Buttons and menu actions get the same state, so both ways to a command agree.
void SchedulesPage::updateCommands()
{
    const bool open = m_session.isOpen();
    const bool has = open && currentSchedule();
    m_addButton->setEnabled(open);
    m_addAction->setEnabled(open);
    for (QWidget *b : {static_cast<QWidget *>(m_modifyButton), static_cast<QWidget *>(m_deleteButton)})
        b->setEnabled(has);
    for (QAction *a : {m_modifyAction, m_deleteAction, m_budgetAction})
        a->setEnabled(has);
}

// ---- Rows ----------------------------------------------------------------------------------

Schedule *SchedulesPage::currentSchedule() const
{
    // With no current row this asks for record -1; callers treat a null result as "nothing
    // selected" and must test for it.
    return m_scheduleModel->recordAt(currentScheduleRow());
}

int SchedulesPage::currentScheduleRow() const
{
    const QModelIndex i = m_scheduleGrid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void SchedulesPage::selectScheduleRow(int row)
{
    // A row out of range, -1 included, means no row at all. The current index and the selection
    // are separate in Qt, so both are cleared; otherwise a highlighted row could remain with no
    // schedule behind it.
    if (row < 0 || row >= m_scheduleModel->rowCount()) {
        m_scheduleGrid->selectionModel()->clearCurrentIndex();
        m_scheduleGrid->clearSelection();
        return;
    }
    const QModelIndex index = m_scheduleModel->index(row, 0);
    // Setting the current index emits currentRowChanged when the row differs, which refreshes the
    // details and the commands. The Rows flag extends the selection from column 0 to the whole
    // line.
    m_scheduleGrid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_scheduleGrid->scrollTo(index);
}

// ---- Details ---------------------------------------------------------------------------------

void SchedulesPage::clearDetails()
{
    for (QLabel *l : {m_categoryLabel, m_periodLabel, m_kindLabel, m_noteLabel, m_linkedAccountLabel})
        l->clear();
}

// Shows the details of the current schedule and adjusts the "only the selection" box to it.
// Without a schedule it returns at once and leaves the labels as they are, so a caller that wants
// them blank runs clearDetails() first.
void SchedulesPage::scheduleRowClicked()
{
    const Schedule *e = currentSchedule();
    if (!e)
        return;
    const ScheduleDetails d = scheduleDetailsOf(*e);
    m_categoryLabel->setText(d.Category);
    m_periodLabel->setText(d.Period);
    m_kindLabel->setText(d.Kind);
    m_noteLabel->setText(d.Note);
    m_linkedAccountLabel->setText(d.LinkedAccount);
    // These texts can be longer than their labels, so the full text is also given as a tool tip.
    for (QLabel *l : {m_categoryLabel, m_noteLabel, m_linkedAccountLabel})
        l->setToolTip(l->text());
    if (m_session.account().User.ScheduleInsert) {
        // The occurrences are inserted, never listed: nothing to choose from.
        m_selectedOnlyCheck->setChecked(false);
        m_selectedOnlyCheck->setEnabled(false);
        return;
    }
    // With the box ticked, moving to another schedule relists the due occurrences for that one
    // alone.
    m_selectedOnlyCheck->setEnabled(true);
    if (m_selectedOnlyCheck->isChecked())
        showOccurrencesOf(*e);
}

// Lists the occurrences of one schedule in the due list. The work goes through an edit on the
// operations, which ends with this method.
void SchedulesPage::showOccurrencesOf(const Schedule &schedule)
{
    AccountEdit edit = m_session.edit(RecordChange::Operations);
    // The register stays on its current operation.
    edit.select(m_navigator.currentOperation());
    showScheduleOccurrences(edit, m_session.openAccountFile(), m_session.prompts(), *m_session.dueOccurrences(),
                            schedule, m_workspace.dataFolder);
}

void SchedulesPage::showSelectedScheduleOnly()
{
    // An account that inserts its due operations has no list to filter.
    if (!m_session.isOpen() || m_session.account().User.ScheduleInsert)
        return;
    // Unticking rebuilds the list for the whole account. Ticking narrows it to the current
    // schedule, or empties it when there is none. The null argument means that no summary of the
    // result is wanted.
    if (!m_selectedOnlyCheck->isChecked())
        generateDueOperations(m_session.account(), m_session.openAccountFile(), m_session.prompts(), *m_session.dueOccurrences(), nullptr, m_workspace.dataFolder);
    else if (const Schedule *e = currentSchedule()) {
        showOccurrencesOf(*e);
    } else {
        m_session.dueOccurrences()->clear();
    }
    // The rebuilt list has lost its selection, so the enter command must be checked again.
    dueRowClicked();
}

// Entering needs an open account, a non-empty list, a selection and a valid current index. The
// last two are tested separately because one can exist without the other.
void SchedulesPage::dueRowClicked()
{
    const bool on = m_session.isOpen() && m_session.dueOccurrences()->rowCount() > 0
        && m_dueGrid->selectionModel()->hasSelection() && m_dueGrid->currentIndex().isValid();
    m_enterButton->setEnabled(on);
    m_enterAction->setEnabled(on);
}

// ---- Add, modify, delete ---------------------------------------------------------------------

void SchedulesPage::storeFromDialog(ScheduleDialog &dialog, Schedule &schedule)
{
    // fields() gives the dates as they stand in the controls; the versions checked by the OK
    // button replace them, and the checked amount is passed on its own.
    ScheduleFields fields = dialog.fields();
    fields.StartDate = dialog.acceptedStart();
    fields.EndDate = dialog.acceptedEnd();
    // The schedule must already be in the account's list, as it is for both callers that append a
    // new one, or the refill below could not find its row.
    storeScheduleFields(fields, dialog.acceptedAmount(), schedule);
    // Declared outside the block because it is read after the edit has been closed.
    DueSummary due;
    {
        AccountEdit edit = m_session.edit(RecordChange::Schedules);
        if (dialog.updatesAccount()) {
            // The wait cursor lasts until the end of this block and is gone before the commit.
            WaitCursor wait(m_session.prompts());
            generateDueOperations(edit.account(), m_session.openAccountFile(), m_session.prompts(), *m_session.dueOccurrences(), &due, m_workspace.dataFolder); // its alert text is not shown here
            // Occurrences only listed leave the operations as they were; the
            // register shows the last one inserted.
            if (due.inserted > 0 && !edit.account().Operations.isEmpty()) {
                // The edit was opened for schedules only; inserted operations have to be announced
                // as well, so that the register follows.
                edit.also(RecordChange::Operations);
                edit.select(edit.account().Operations.last());
            }
        }
        // The schedule grid selects the schedule stored when it refills.
        m_pending = &schedule;
        // Committed explicitly rather than at the end of the block, because the grid refills
        // during this call and must find m_pending set.
        edit.commit();
        // Reset at once: a later refill should go by row number again, and the pointer must not
        // outlive a schedule that gets deleted.
        m_pending = nullptr;
    }
    // The counterparts of linked schedules are in the other files now: this
    // account must hold its side at once, or a crash before the next save
    // would have them inserted, and written into the other account, again.
    if (due.counterpartWritten)
        m_session.save();
}

void SchedulesPage::addSchedule()
{
    if (!m_session.isOpen())
        return;
    {
        ScheduleDialog dialog(m_session, m_workspace, m_window);
        dialog.setWindowTitle(kScheduleAddTitle);
        // Starts from the default values for a new schedule; only the type is taken from the
        // dialog.
        ScheduleFields fields = newScheduleFields();
        // The first type of the list, as the dialog chose it.
        fields.Type = dialog.fields().Type;
        dialog.setFields(fields);
        // The new schedule is created and appended only after OK, so cancelling leaves the account
        // untouched.
        if (dialog.exec() == QDialog::Accepted)
            storeFromDialog(dialog, *m_session.account().Schedules.append(new Schedule));
    }
    // The commit has already selected the new schedule; after a cancel this just shows the current
    // one again.
    scheduleRowClicked();
}

void SchedulesPage::modifySchedule()
{
    if (!m_session.isOpen())
        return;
    Schedule *e = currentSchedule();
    if (!e)
        return;
    {
        ScheduleDialog dialog(m_session, m_workspace, m_window);
        dialog.setWindowTitle(kScheduleModifyTitle);
        // The linked account counts only if its file is found in the data folder; otherwise the
        // fields are prepared as for a schedule without a link.
        const bool linked = !existingLinkedAccountFile(m_workspace.dataFolder, e->LinkedAccount, m_session.fileName()).isEmpty();
        dialog.setFields(scheduleFieldsFrom(*e, linked));
        // The account can change while the dialog is open, so the pointer is looked up in the list
        // before it is used. If the schedule is gone, the entries are dropped.
        if (dialog.exec() == QDialog::Accepted && m_session.account().Schedules.indexOf(e) >= 0)
            storeFromDialog(dialog, *e);
    }
    // An edited schedule may stay on the same row, so the details are reloaded here without
    // waiting for a row change.
    scheduleRowClicked();
}

void SchedulesPage::deleteSchedule()
{
    if (!m_session.isOpen())
        return;
    Schedule *e = currentSchedule();
    if (!e)
        return;
    // Anything but an explicit yes keeps the schedule, and the preset answer is no.
    if (m_session.prompts().showMessage(deleteScheduleQuestion(e->Payee), mtConfirmation, mbYes | mbNo, mrNo) != mrYes)
        return;
    AccountEdit edit = m_session.edit(RecordChange::Schedules);
    // Looked up again after the question, since the list may have changed while it was on screen;
    // -1 then means there is nothing to remove.
    const int i = edit.account().Schedules.indexOf(e);
    if (i >= 0)
        edit.account().Schedules.removeAt(i);
    // The grid refills during the commit and moves to a neighbouring row. From here on the deleted
    // schedule's pointer must not be used.
    edit.commit();
    // Blanks the labels for the case where no schedule is left; otherwise scheduleRowClicked()
    // fills them again below.
    clearDetails();
    // The listed occurrences of the deleted schedule go; those entered stay in the register.
    if (!m_session.account().User.ScheduleInsert)
        generateDueOperations(m_session.account(), m_session.openAccountFile(), m_session.prompts(), *m_session.dueOccurrences(), nullptr, m_workspace.dataFolder);
    // The relisting above covers the whole account, so with the box ticked this call narrows the
    // list to the new current schedule again.
    scheduleRowClicked();
    updateCommands();
}

void SchedulesPage::scheduleFromOperation()
{
    if (!m_session.isOpen())
        return;
    const Operation *op = m_navigator.currentOperation();
    if (!op)
        return;
    // A split operation is refused before the page changes, so the user stays in the register.
    if (op->isSplit()) {
        m_session.prompts().showMessage(kSplitToScheduleMessage, mtError, mbOK);
        return;
    }
    // The values are copied before the page switch; the operation itself is not read after it.
    const ScheduleFields fields = scheduleFieldsFromOperation(*op);
    emit pageWanted();
    {
        ScheduleDialog dialog(m_session, m_workspace, m_window);
        dialog.setWindowTitle(kScheduleAddTitle);
        dialog.setFields(fields);
        // setFields() sets the type without its change event, so selectType() is needed to apply
        // the type's direction. setDirection() comes last so that the operation's own direction
        // wins: with an expense type and an operation whose direction is 1, the dialog ends on
        // income.
        dialog.selectType(fields.Type);
        dialog.setDirection(fields.Direction);
        if (dialog.exec() == QDialog::Accepted)
            storeFromDialog(dialog, *m_session.account().Schedules.append(new Schedule));
    }
    scheduleRowClicked();
}

// ---- Budget ------------------------------------------------------------------------------------

void SchedulesPage::addScheduleToBudget()
{
    if (!m_session.isOpen())
        return;
    const Schedule *e = currentSchedule();
    if (!e)
        return;
    // Kept outside the block so that the message appears only after the edit is closed.
    BudgetCopyResult result;
    {
        AccountEdit edit = m_session.edit(RecordChange::Budget);
        result = copyScheduleToBudget(*e, edit.account().Budgets);
        // Only a real addition is kept; for the other results the edit is dropped, so the budget
        // isn't reported as changed.
        if (result != BudgetCopyResult::Added)
            edit.discard();
    }
    switch (result) {
    case BudgetCopyResult::NoCategory:
        m_session.prompts().showMessage(kBudgetNoCategoryMessage, mtError, mbOK);
        return;
    case BudgetCopyResult::AlreadyThere:
        m_session.prompts().showMessage(kBudgetAlreadyThereMessage, mtError, mbOK);
        return;
    case BudgetCopyResult::Added:
        break;
    }
    // Reached only for Added, as the two refusals have returned with their own messages.
    m_session.prompts().showMessage(kBudgetAddedMessage, mtInformation, mbOK);
}

// ---- Due occurrences -------------------------------------------------------------------------------

void SchedulesPage::enterDueSchedule()
{
    if (!m_session.isOpen())
        return;
    // Without a current index the row is -1, which the next test rejects.
    const int row = m_dueGrid->currentIndex().row();
    if (!m_dueGrid->selectionModel()->hasSelection() || row < 0 || row >= m_session.dueOccurrences()->rowCount())
        return;
    // Taken as a copy, because the linked account's name may still be needed for the message after
    // the entry was made.
    const DueOccurrence occurrence = m_session.dueOccurrences()->occurrence(row);
    AccountEdit edit = m_session.edit(RecordChange::Operations);
    const DueEntry entry = EnterDueOccurrence(occurrence, edit, m_session.openAccountFile(),
                                              m_session.prompts(), m_workspace.dataFolder);
    // A read-only file or a failed write has been said already; anything else is said here.
    if (entry.Link == DueLink::Failed && entry.Status != LinkStatus::ReadOnly
        && entry.Status != LinkStatus::WriteFailed)
        m_session.prompts().showMessage(dueLinkFailedMessage(occurrence.LinkedAccount), mtWarning, mbOK);
    // The register shows the operation entered as its current row.
    edit.commit();
    // The occurrence leaves the list even when its linked account could not be updated, since the
    // operation itself has been handled by then.
    m_session.dueOccurrences()->removeOccurrence(row);
    // The selection is dropped so that a second click on the button does not enter the next
    // occurrence by accident.
    m_dueGrid->clearSelection();
    m_dueGrid->selectionModel()->clearCurrentIndex();
    dueRowClicked();
}

void SchedulesPage::printSchedules()
{
    if (!m_session.isOpen())
        return;
    // The printout gets copies of the schedules, in the order of the grid's rows, so it does not
    // depend on the account's own records.
    QList<Schedule> schedules;
    if (auto *model = dynamic_cast<ScheduleModel *>(m_scheduleGrid->model()))
        for (const Schedule *s : model->records())
            schedules.append(*s);
    runPrintout(m_session.prompts(), m_window, printing::SchedulesPrintout(std::move(schedules)));
}
