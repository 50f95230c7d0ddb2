// The schedules page of the main window: the commands on the scheduled
// operations (add, modify, delete, copy into the budget, add from a register
// row), the details of the selected one, and the entry of the listed due
// occurrences into the register.

#include "MainWindow.h"
#include "PanelWidgets.h"

#include "Account.h"
#include "AccountSession.h"
#include "ScheduleDates.h"
#include "RegisterModel.h"
#include "MainSettings.h"
#include "ScheduleDialog.h"
#include "ScheduleRules.h"
#include "PageFillers.h"
#include "UserPrompts.h"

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
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// The widgets and state of the schedules page.
class SchedulesPage : public QObject
{
public:
    explicit SchedulesPage(QObject *parent) : QObject(parent) {}

    QTableView *grid = nullptr;                  // GrilleEcheancier
    ScheduleModel *model = nullptr;
    QTableView *due = nullptr;                   // ListViewEcheIns
    QPushButton *btnAjouter = nullptr;
    QPushButton *btnModifier = nullptr;
    QPushButton *btnSupprimer = nullptr;
    QPushButton *btnImprimer = nullptr;
    QToolButton *more = nullptr;
    QCheckBox *showSelected = nullptr;           // CBShowSelectedEcheance
    QLabel *lblCat = nullptr;
    QLabel *lblPer = nullptr;
    QLabel *lblTipo = nullptr;
    QLabel *lblNota = nullptr;
    QLabel *lblCuenta = nullptr;
    QToolButton *saisir = nullptr;               // SpeedBSaisirEche
    QMenu *popup = nullptr;                      // mnupopVencimientos
    QMenu *popupInsert = nullptr;                // mnupopInsertarVen
    QAction *actAdd = nullptr;
    QAction *actModify = nullptr;
    QAction *actDelete = nullptr;
    QAction *actBudget = nullptr;
    QAction *actInsert = nullptr;

    int lastRow = -1;                            // the current row before a refill
    const Schedule *pending = nullptr;        // the schedule to select after a refill
    bool entered = false;                        // the page entry already ran for this switch
};

namespace {

enum class Glyph { Add, Modify, Delete, Print, More, Insert, Budget };

// The small pictures of the page's commands.
QIcon commandIcon(Glyph glyph)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor green(0x2E, 0x8B, 0x57), blue(0x2F, 0x6F, 0xB5), red(0xC0, 0x39, 0x2B), grey(0x55, 0x5F, 0x6B);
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
        p.drawPie(QRectF(4, 4, 24, 24), 90 * 16, 270 * 16);
        p.setBrush(QColor(0xE3, 0xB9, 0x4A));
        p.drawPie(QRectF(6, 2, 24, 24), 0, 90 * 16);
        break;
    }
    return QIcon(pm);
}

// The income and expense marks of the grid's first column.
QIcon directionIcon(bool income)
{
    static const QIcon icons[2] = {
        [] {
            QPixmap pm(16, 16);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xC0, 0x39, 0x2B));
            p.drawEllipse(QRectF(1, 1, 14, 14));
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(QPointF(8, 4), QPointF(8, 11.5));
            p.drawPolyline(QPolygonF({QPointF(5, 8.5), QPointF(8, 11.5), QPointF(11, 8.5)}));
            return QIcon(pm);
        }(),
        [] {
            QPixmap pm(16, 16);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x2E, 0x8B, 0x57));
            p.drawEllipse(QRectF(1, 1, 14, 14));
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(QPointF(8, 12), QPointF(8, 4.5));
            p.drawPolyline(QPolygonF({QPointF(5, 7.5), QPointF(8, 4.5), QPointF(11, 7.5)}));
            return QIcon(pm);
        }()};
    return icons[income ? 1 : 0];
}

// The grid's cells: the income or expense mark before the start date, texts cut with an ellipsis.
class ScheduleGridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->textElideMode = Qt::ElideRight;
        const QVariant image = index.data(ImageIndexRole);
        if (image.isValid()) {
            option->features |= QStyleOptionViewItem::HasDecoration;
            option->icon = directionIcon(image.toInt() == 2);
            option->decorationSize = QSize(14, 14);
        }
    }
};


QPushButton *commandButton(const char *objectName, const QString &text, Glyph glyph)
{
    auto *b = new QPushButton(commandIcon(glyph), text);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setIconSize(QSize(20, 20));
    b->setMinimumHeight(32);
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
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return l;
}

// Sets the selection colours of a grid from the options.
void applySelectionColors(QTableView *view, const MainSettings &settings)
{
    QPalette pal = view->palette();
    const QColor select = ColorFromValue(settings.ColorSelect);
    const QColor text = ColorFromValue(settings.ColorFontSelect);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(g, QPalette::Highlight, select);
        pal.setColor(g, QPalette::HighlightedText, text);
    }
    view->setPalette(pal);
}

} // namespace

// ---- The page ----------------------------------------------------------------------------

QWidget *MainWindow::buildSchedulesPanels(QTableView *grid, QTableView *due)
{
    auto *sp = new SchedulesPage(this);
    m_schedulePage = sp;
    sp->grid = grid;
    sp->model = static_cast<ScheduleModel *>(grid->model());
    sp->due = due;
    grid->setItemDelegate(new ScheduleGridDelegate(grid));
    grid->setIconSize(QSize(14, 14));
    // The payee takes the room left; the dates keep room for their mark.
    QHeaderView *gh = grid->horizontalHeader();
    gh->setStretchLastSection(false);
    gh->setSectionResizeMode(3, QHeaderView::Stretch);
    gh->setMinimumSectionSize(grid->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 40);

    // Left: the commands.
    auto *left = new QFrame;
    left->setObjectName(QStringLiteral("PanelBoutonsEche"));
    left->setFrameShape(QFrame::StyledPanel);
    left->setFixedWidth(236);
    auto *ll = new QVBoxLayout(left);
    ll->setSpacing(6);
    ll->addWidget(PanelSectionTitle(QStringLiteral("Vencimientos"), 6));
    sp->btnAjouter = commandButton("btnEcheancierAjouter", QStringLiteral("Añadir un vencimiento"), Glyph::Add);
    sp->btnModifier = commandButton("btnEcheancierModifier", QStringLiteral("Cambiar el vencimiento"), Glyph::Modify);
    sp->btnSupprimer = commandButton("btnEcheancierSupprimer", QStringLiteral("Eliminar el vencimiento"), Glyph::Delete);
    sp->btnImprimer = commandButton("btnEcheancierImprimer", QStringLiteral("Imprimir los vencimientos"), Glyph::Print);
    for (QPushButton *b : {sp->btnAjouter, sp->btnModifier, sp->btnSupprimer, sp->btnImprimer})
        ll->addWidget(b);
    sp->more = new QToolButton;
    sp->more->setObjectName(QStringLiteral("SpeedBPopEche"));
    sp->more->setProperty("tag", 6);
    sp->more->setText(QStringLiteral("Más opciones"));
    sp->more->setIcon(commandIcon(Glyph::More));
    sp->more->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    sp->more->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    sp->more->setMinimumHeight(28);
    ll->addSpacing(4);
    ll->addWidget(sp->more);
    ll->addWidget(PanelSectionTitle(QStringLiteral("Vencimientos a insertar"), 6));
    sp->showSelected = new QCheckBox(QStringLiteral("Ver solo la selección"));
    sp->showSelected->setObjectName(QStringLiteral("CBShowSelectedEcheance"));
    sp->showSelected->setToolTip(QStringLiteral("Efectivo cuando los vencimientos no están automatizados"));
    sp->showSelected->setEnabled(false);
    ll->addWidget(sp->showSelected);
    ll->addStretch(1);

    // Right, top: the schedules and the details of the selected one.
    auto *top = new QWidget;
    top->setObjectName(QStringLiteral("PanelEche"));
    auto *tl = new QVBoxLayout(top);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(0);
    tl->addWidget(grid, 1);
    auto *details = new QFrame;
    details->setObjectName(QStringLiteral("PanelDetailEche"));
    details->setStyleSheet(QStringLiteral(
        "#PanelDetailEche { background: #F3F6FA; border: 1px solid #C9D3DF; border-top: none; }"));
    auto *dl = new QGridLayout(details);
    dl->setContentsMargins(10, 6, 10, 6);
    dl->setHorizontalSpacing(8);
    dl->setVerticalSpacing(3);
    sp->lblCat = detailValue("lblCat");
    sp->lblPer = detailValue("lblPer");
    sp->lblTipo = detailValue("lblTipo");
    sp->lblNota = detailValue("lblNota");
    sp->lblCuenta = detailValue("lblCuenta");
    dl->addWidget(detailCaption(QStringLiteral("Categoría:")), 0, 0);
    dl->addWidget(sp->lblCat, 0, 1);
    dl->addWidget(detailCaption(QStringLiteral("Periodicidad:")), 0, 2);
    dl->addWidget(sp->lblPer, 0, 3);
    dl->addWidget(detailCaption(QStringLiteral("Tipo:")), 0, 4);
    dl->addWidget(sp->lblTipo, 0, 5);
    dl->addWidget(detailCaption(QStringLiteral("Nota:")), 1, 0);
    dl->addWidget(sp->lblNota, 1, 1, 1, 3);
    dl->addWidget(detailCaption(QStringLiteral("Cuenta:")), 1, 4);
    dl->addWidget(sp->lblCuenta, 1, 5);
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
    sp->saisir = new QToolButton;
    sp->saisir->setObjectName(QStringLiteral("SpeedBSaisirEche"));
    sp->saisir->setText(QStringLiteral("Introducir"));
    sp->saisir->setToolTip(QStringLiteral("Introducir este vencimiento en la cuenta"));
    sp->saisir->setIcon(commandIcon(Glyph::Insert));
    sp->saisir->setIconSize(QSize(16, 16));
    sp->saisir->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    sp->saisir->setAutoRaise(true);
    sp->saisir->setEnabled(false);
    sl->addWidget(sp->saisir);
    bl->addWidget(strip);
    bl->addWidget(due, 1);
    due->setMinimumHeight(50);
    QHeaderView *dh = due->horizontalHeader();
    dh->setStretchLastSection(false);
    const int widths[] = {80, 110, 160, 70, 70};
    for (int c = 0; c < 5; ++c)
        dh->resizeSection(c, widths[c]);
    dh->setSectionResizeMode(DueOccurrencesModel::ColPayee, QHeaderView::Stretch);

    auto *split = new QSplitter(Qt::Vertical);
    split->setObjectName(QStringLiteral("SplitterEche"));
    split->setChildrenCollapsible(false);
    split->addWidget(top);
    split->addWidget(bottom);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    top->setMinimumHeight(50);

    auto *content = new QWidget;
    auto *cl = new QHBoxLayout(content);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(6);
    cl->addWidget(left);
    cl->addWidget(split, 1);
    return content;
}

void MainWindow::buildScheduleCommands()
{
    SchedulesPage *sp = m_schedulePage;
    if (!sp)
        return;
    QWidget *page = PageWidget(MainPage::Schedules);

    // The grid's pop-up menu; its keys work while the page has the focus.
    const auto pageAction = [this, page](const QIcon &icon, const QString &text, const char *name,
                                         const QString &key, void (MainWindow::*handler)()) {
        auto *a = new QAction(icon, text, page);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) {
            a->setShortcut(QKeySequence(key));
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            page->addAction(a);
        }
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    sp->actAdd = pageAction(commandIcon(Glyph::Add), QStringLiteral("Añadir"), "mnuEcheancierAjouter",
                            QStringLiteral("F2"), &MainWindow::addSchedule);
    sp->actModify = pageAction(commandIcon(Glyph::Modify), QStringLiteral("Modificar"), "mnuEcheancierModifier",
                               QStringLiteral("F3"), &MainWindow::modifySchedule);
    sp->actDelete = pageAction(commandIcon(Glyph::Delete), QStringLiteral("Eliminar"), "mnuEcheancierSupprimer",
                               QStringLiteral("F4"), &MainWindow::deleteSchedule);
    sp->actBudget = pageAction(commandIcon(Glyph::Budget), QStringLiteral("Añadir al presupuesto"),
                               "mnuEcheancierAddToBud", QString(), &MainWindow::addScheduleToBudget);
    sp->popup = new QMenu(this);
    sp->popup->setObjectName(QStringLiteral("mnupopVencimientos"));
    sp->popup->addAction(sp->actAdd);
    sp->popup->addAction(sp->actModify);
    sp->popup->addAction(sp->actDelete);
    sp->popup->addSeparator();
    sp->popup->addAction(sp->actBudget);
    sp->popup->addSeparator();
    sp->popup->addAction(Action(QStringLiteral("FilePrint")));
    connect(sp->popup, &QMenu::aboutToShow, this, [this] { updateScheduleCommands(); });

    sp->actInsert = pageAction(commandIcon(Glyph::Insert), QStringLiteral("Insertar vencimiento en la cuenta"),
                               "mnuInsertarVencimiento", QString(), &MainWindow::enterDueSchedule);
    sp->popupInsert = new QMenu(this);
    sp->popupInsert->setObjectName(QStringLiteral("mnupopInsertarVen"));
    sp->popupInsert->addAction(sp->actInsert);
    connect(sp->popupInsert, &QMenu::aboutToShow, this, [this] { dueRowClicked(); });

    // The buttons.
    connect(sp->btnAjouter, &QPushButton::clicked, this, [this] { addSchedule(); });
    connect(sp->btnModifier, &QPushButton::clicked, this, [this] { modifySchedule(); });
    connect(sp->btnSupprimer, &QPushButton::clicked, this, [this] { deleteSchedule(); });
    connect(sp->saisir, &QToolButton::clicked, this, [this] { enterDueSchedule(); });
    connect(sp->showSelected, &QCheckBox::clicked, this, [this] { showSelectedScheduleOnly(); });
    connect(sp->more, &QToolButton::clicked, this, [this, sp] {
        updateScheduleCommands();
        sp->popup->exec(QCursor::pos());
    });
    // Printing comes with the print command; the button follows it.
    QAction *print = Action(QStringLiteral("FilePrint"));
    const auto followPrint = [sp, print] {
        sp->btnImprimer->setVisible(print->isVisible());
        sp->btnImprimer->setEnabled(print->isEnabled());
    };
    followPrint();
    connect(print, &QAction::changed, this, followPrint);
    connect(sp->btnImprimer, &QPushButton::clicked, print, &QAction::trigger);

    // The grid: a click shows the details, a double click modifies, a right click pops the menu up.
    connect(sp->grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        scheduleRowClicked();
        updateScheduleCommands();
    });
    connect(sp->grid, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            modifySchedule();
    });
    sp->grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sp->grid, &QWidget::customContextMenuRequested, this, [this, sp](const QPoint &pos) {
        const QModelIndex index = sp->grid->indexAt(pos);
        if (index.isValid())
            SelectScheduleRow(index.row());
        updateScheduleCommands();
        sp->popup->exec(sp->grid->viewport()->mapToGlobal(pos));
    });
    // A refill keeps the row (or selects the schedule just stored).
    connect(sp->model, &QAbstractItemModel::modelAboutToBeReset, this, [sp] {
        const QModelIndex i = sp->grid->currentIndex();
        sp->lastRow = i.isValid() ? i.row() : -1;
    });
    connect(sp->model, &QAbstractItemModel::modelReset, this, [this, sp] {
        const int rows = sp->model->rowCount();
        int row = -1;
        if (sp->pending)
            row = sp->model->rowOf(sp->pending);
        else if (sp->lastRow >= 0)
            row = qMin(sp->lastRow, rows - 1);
        else if (ActivePage() == MainPage::Schedules && rows > 0)
            row = 0;
        SelectScheduleRow(row);
        if (row < 0)
            ClearScheduleDetails();
        updateScheduleCommands();
    });

    // The due list: its command follows the selection.
    connect(sp->due->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { dueRowClicked(); });
    connect(DueOccurrences(), &QAbstractItemModel::modelReset, this, [this] { dueRowClicked(); });
    connect(DueOccurrences(), &QAbstractItemModel::rowsRemoved, this, [this] { dueRowClicked(); });
    sp->due->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sp->due, &QWidget::customContextMenuRequested, this, [this, sp](const QPoint &pos) {
        const QModelIndex index = sp->due->indexAt(pos);
        if (index.isValid())
            sp->due->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        dueRowClicked();
        sp->popupInsert->exec(sp->due->viewport()->mapToGlobal(pos));
    });

    // "Añadir al vencimiento" of the register.
    QAction *toSchedule = Action(QStringLiteral("RecordToSchedule"));
    toSchedule->setVisible(true);
    toSchedule->setToolTip(QStringLiteral("Añadir este registro a la gestión de vencimientos"));
    toSchedule->setStatusTip(toSchedule->toolTip());
    connect(toSchedule, &QAction::triggered, this, [this] { scheduleFromOperation(); });

    // Entering the page, by its button or from elsewhere.
    connect(m_pages, &QStackedWidget::currentChanged, this, [this, sp, page](int index) {
        if (m_pages->widget(index) != page)
            return;
        // The page button that made the switch must not run the entry again.
        sp->entered = true;
        QTimer::singleShot(0, sp, [sp] { sp->entered = false; });
        schedulesPageEntry();
    });
    if (QAction *button = m_pageActions.value(MainPage::Schedules))
        connect(button, &QAction::triggered, this, [this, sp] {
            // The button of the page already shown runs the entry again.
            if (!sp->entered && ActivePage() == MainPage::Schedules)
                schedulesPageEntry();
            sp->entered = false;
        });

    // Closing an account empties the due list and the details as well.
    PageFillerHooks &hooks = PageHooks();
    hooks.resetAccountPage = [this, previous = hooks.resetAccountPage] {
        if (previous)
            previous();
        DueOccurrences()->clear();
        ClearScheduleDetails();
        if (m_schedulePage) {
            m_schedulePage->showSelected->setEnabled(false);
            updateScheduleCommands();
        }
    };
    updateScheduleCommands();
}

void MainWindow::schedulesPageEntry()
{
    SchedulesPage *sp = m_schedulePage;
    if (!sp)
        return;
    applySelectionColors(sp->grid, m_workspace.options);
    applySelectionColors(sp->due, m_workspace.options);
    resizeListGrids();
    if (sp->model->rowCount() > 0)
        SelectScheduleRow(0);
    scheduleRowClicked();
    dueRowClicked();
    updateScheduleCommands();
}

void MainWindow::updateScheduleCommands()
{
    SchedulesPage *sp = m_schedulePage;
    if (!sp)
        return;
    const bool open = !CurrentAccountFile.isEmpty() && DataObject;
    const bool has = open && CurrentSchedule();
    sp->btnAjouter->setEnabled(open);
    sp->actAdd->setEnabled(open);
    for (QWidget *b : {static_cast<QWidget *>(sp->btnModifier), static_cast<QWidget *>(sp->btnSupprimer)})
        b->setEnabled(has);
    for (QAction *a : {sp->actModify, sp->actDelete, sp->actBudget})
        a->setEnabled(has);
}

// ---- Rows ----------------------------------------------------------------------------------

Schedule *MainWindow::CurrentSchedule() const
{
    return m_schedulePage ? m_schedulePage->model->recordAt(CurrentScheduleRow()) : nullptr;
}

int MainWindow::CurrentScheduleRow() const
{
    if (!m_schedulePage)
        return -1;
    const QModelIndex i = m_schedulePage->grid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void MainWindow::SelectScheduleRow(int row)
{
    SchedulesPage *sp = m_schedulePage;
    if (!sp)
        return;
    if (row < 0 || row >= sp->model->rowCount()) {
        sp->grid->selectionModel()->clearCurrentIndex();
        sp->grid->clearSelection();
        return;
    }
    const QModelIndex index = sp->model->index(row, 0);
    sp->grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    sp->grid->scrollTo(index);
}

// ---- Details ---------------------------------------------------------------------------------

void MainWindow::ClearScheduleDetails()
{
    if (SchedulesPage *sp = m_schedulePage)
        for (QLabel *l : {sp->lblCat, sp->lblPer, sp->lblTipo, sp->lblNota, sp->lblCuenta})
            l->clear();
}

void MainWindow::scheduleRowClicked()
{
    SchedulesPage *sp = m_schedulePage;
    const Schedule *e = CurrentSchedule();
    if (!sp || !e || !DataObject)
        return;
    const ScheduleDetails d = ScheduleDetailsOf(*e);
    sp->lblCat->setText(d.Category);
    sp->lblPer->setText(d.Per);
    sp->lblTipo->setText(d.Tipo);
    sp->lblNota->setText(d.Nota);
    sp->lblCuenta->setText(d.Cuenta);
    for (QLabel *l : {sp->lblCat, sp->lblNota, sp->lblCuenta})
        l->setToolTip(l->text());
    if (DataObject->User.ScheduleInsert) {
        // The occurrences are inserted, never listed: nothing to choose from.
        sp->showSelected->setChecked(false);
        sp->showSelected->setEnabled(false);
        return;
    }
    sp->showSelected->setEnabled(true);
    if (sp->showSelected->isChecked())
        ShowScheduleOccurrences(*m_session, *e, m_workspace.dataFolder);
}

void MainWindow::showSelectedScheduleOnly()
{
    SchedulesPage *sp = m_schedulePage;
    if (!sp || CurrentAccountFile.isEmpty() || !DataObject || DataObject->User.ScheduleInsert)
        return;
    if (!sp->showSelected->isChecked())
        GenerateDueOperations(*m_session, nullptr, m_workspace.dataFolder);
    else if (const Schedule *e = CurrentSchedule())
        ShowScheduleOccurrences(*m_session, *e, m_workspace.dataFolder);
    else
        DueOccurrences()->clear();
    dueRowClicked();
}

void MainWindow::dueRowClicked()
{
    SchedulesPage *sp = m_schedulePage;
    if (!sp)
        return;
    const bool on = !CurrentAccountFile.isEmpty() && DueOccurrences()->rowCount() > 0
        && sp->due->selectionModel()->hasSelection() && sp->due->currentIndex().isValid();
    sp->saisir->setEnabled(on);
    sp->actInsert->setEnabled(on);
}

// ---- Add, modify, delete ---------------------------------------------------------------------

void MainWindow::storeScheduleFromDialog(ScheduleDialog &dialog, Schedule &schedule)
{
    ScheduleFields fields = dialog.Fields();
    fields.StartDate = dialog.DebutText;
    fields.EndDate = dialog.FinText;
    StoreScheduleFields(fields, dialog.MontantText, schedule);
    m_schedulePage->pending = &schedule;
    RefreshScheduleGrid(m_session->account());
    m_schedulePage->pending = nullptr;
    if (dialog.CheckActualise->isChecked()) {
        WaitCursor wait;
        GenerateDueOperations(*m_session, nullptr, m_workspace.dataFolder); // its alert text is not shown here
        refreshRegister(true);
    }
    AccountModified = true;
}

void MainWindow::addSchedule()
{
    if (CurrentAccountFile.isEmpty() || !DataObject || !m_schedulePage)
        return;
    {
        ScheduleDialog dialog(this);
        dialog.setWindowTitle(kScheduleAddTitle);
        ScheduleFields fields = NewScheduleFields();
        // The first type of the list, as the dialog chose it.
        fields.Type = dialog.ComboType->currentText();
        dialog.SetFields(fields);
        if (dialog.exec() == QDialog::Accepted)
            storeScheduleFromDialog(dialog, *DataObject->Schedules.append(new Schedule));
    }
    scheduleRowClicked();
}

void MainWindow::modifySchedule()
{
    if (CurrentAccountFile.isEmpty() || !DataObject || !m_schedulePage)
        return;
    Schedule *e = CurrentSchedule();
    if (!e)
        return;
    {
        ScheduleDialog dialog(this);
        dialog.setWindowTitle(kScheduleModifyTitle);
        const bool linked = !ExistingLinkedAccountFile(m_workspace.dataFolder, e->LinkedAccountSched, m_session->fileName()).isEmpty();
        dialog.SetFields(ScheduleFieldsFrom(*e, linked));
        if (dialog.exec() == QDialog::Accepted && DataObject->Schedules.indexOf(e) >= 0)
            storeScheduleFromDialog(dialog, *e);
    }
    scheduleRowClicked();
}

void MainWindow::deleteSchedule()
{
    if (CurrentAccountFile.isEmpty() || !DataObject || !m_schedulePage)
        return;
    Schedule *e = CurrentSchedule();
    if (!e)
        return;
    if (ShowMessageKind(DeleteScheduleQuestion(e->PayeeSched), mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    const int i = DataObject->Schedules.indexOf(e);
    if (i >= 0) {
        DataObject->Schedules.removeAt(i);
        RefreshScheduleGrid(m_session->account());
    }
    ClearScheduleDetails();
    // The listed occurrences of the deleted schedule go; those entered stay in the register.
    if (!DataObject->User.ScheduleInsert)
        GenerateDueOperations(*m_session, nullptr, m_workspace.dataFolder);
    scheduleRowClicked();
    updateScheduleCommands();
    AccountModified = true;
}

void MainWindow::scheduleFromOperation()
{
    if (CurrentAccountFile.isEmpty() || !DataObject || !m_schedulePage)
        return;
    const Operation *op = currentOperation();
    if (!op)
        return;
    if (op->IsSplit()) {
        ShowMessageKind(kSplitToScheduleMessage, mtError, mbOK);
        return;
    }
    const ScheduleFields fields = ScheduleFieldsFromOperation(*op);
    SetActivePage(MainPage::Schedules);
    {
        ScheduleDialog dialog(this);
        dialog.setWindowTitle(kScheduleAddTitle);
        dialog.SetFields(fields);
        dialog.SelectType(fields.Type);
        dialog.ComboDebCred->setCurrentIndex(fields.Direction);
        if (dialog.exec() == QDialog::Accepted)
            storeScheduleFromDialog(dialog, *DataObject->Schedules.append(new Schedule));
    }
    scheduleRowClicked();
}

// ---- Budget ------------------------------------------------------------------------------------

void MainWindow::addScheduleToBudget()
{
    if (CurrentAccountFile.isEmpty() || !DataObject)
        return;
    const Schedule *e = CurrentSchedule();
    if (!e)
        return;
    switch (CopyScheduleToBudget(*e, DataObject->Budgets)) {
    case BudgetCopyResult::NoCategory:
        ShowMessageKind(kBudgetNoCategoryMessage, mtError, mbOK);
        return;
    case BudgetCopyResult::AlreadyThere:
        ShowMessageKind(kBudgetAlreadyThereMessage, mtError, mbOK);
        return;
    case BudgetCopyResult::Added:
        break;
    }
    RefreshBudgetGrids(m_session->account());
    AccountModified = true;
    ShowMessageKind(kBudgetAddedMessage, mtInformation, mbOK);
}

// ---- Due occurrences -------------------------------------------------------------------------------

void MainWindow::enterDueSchedule()
{
    SchedulesPage *sp = m_schedulePage;
    if (!sp || CurrentAccountFile.isEmpty() || !DataObject)
        return;
    const int row = sp->due->currentIndex().row();
    if (!sp->due->selectionModel()->hasSelection() || row < 0 || row >= DueOccurrences()->rowCount())
        return;
    const DueOccurrence occurrence = DueOccurrences()->occurrence(row);
    const DueEntry entry = EnterDueOccurrence(occurrence, *m_session, m_workspace.dataFolder);
    // A read-only file or a failed write has been said already; anything else is said here.
    if (entry.Link == DueLink::Failed && entry.Status != LinkStatus::ReadOnly
        && entry.Status != LinkStatus::WriteFailed)
        ShowMessageKind(DueLinkFailedMessage(occurrence.LinkedAccount), mtWarning, mbOK);
    AccountModified = true;
    refreshRegister(true);
    DueOccurrences()->removeOccurrence(row);
    sp->due->clearSelection();
    sp->due->selectionModel()->clearCurrentIndex();
    dueRowClicked();
}
