/*
 * Shows the start window, with task buttons, due notes, a list of accounts and a bar chart of
 * their values, and records the one thing the user picks. The constructor builds the panels and
 * fills them from the WelcomeData it is given; no account file is read here. Clicks on a task, an
 * account or a note all end in finish, which stores the choice and closes the dialog. The caller
 * then acts on the stored choice, with the file path or note name that goes with it.
 */
#include "ui/accounts/WelcomeWindow.h"

#include "charts/ChartPalette.h"
#include "ui/widgets/MoneyChartAxis.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFileInfo>
#include <QDir>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QCategoryAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Item data role holding an account's file name. Group rows never get it, and openRow relies on
// that to ignore them.
constexpr int kFileRole = Qt::UserRole + 1;
constexpr int kBarHeight = 16;      // the chart grows past its box with many accounts

// The notes list: each name after a note picture, the selected one in the
// selection colours.
class NoteItemDelegate : public QStyledItemDelegate
{
public:
    // The colours are copied, so a later change of look needs a new delegate.
    NoteItemDelegate(const QColor &select, const QColor &fontSelect, QObject *parent)
        : QStyledItemDelegate(parent), m_select(select), m_fontSelect(fontSelect) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The extra 20 pixels are the room paint leaves on the left for the picture; the two
        // values must change together.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width() + 20, 18);
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The base class's paint is not called, so background, picture and text all have to be
        // drawn here.
        const bool selected = option.state & QStyle::State_Selected;
        const QRect r = option.rect;
        p->fillRect(r, selected ? m_select : option.palette.base().color());
        // A small sheet with lines: the note picture.
        const QRect sheet(r.left() + 4, r.top() + (r.height() - 12) / 2, 10, 12);
        p->setPen(QColor(0x70, 0x70, 0x70));
        p->setBrush(QColor(0xFF, 0xF5, 0xB0));
        p->drawRect(sheet);
        // In a row 18 high the sheet is 12 high and its bottom() is top + 11, so lines fall at top
        // + 3, + 6 and + 9.
        for (int y = sheet.top() + 3; y < sheet.bottom(); y += 3)
            p->drawLine(sheet.left() + 2, y, sheet.right() - 2, y);
        p->setPen(selected ? m_fontSelect : option.palette.text().color());
        p->drawText(r.adjusted(20, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
    }

private:
    QColor m_select;
    QColor m_fontSelect;
};

QIcon taskIcon(QStyle::StandardPixmap pixmap)
{
    return QApplication::style()->standardIcon(pixmap);
}

} // namespace

WelcomeWindow::WelcomeWindow(const WelcomeData &data, const QString &dataFolder, const Look &look, QWidget *parent)
    : QDialog(parent), m_dataFolder(dataFolder), m_look(look)
{
    setObjectName(QStringLiteral("frmWelcome"));
    setWindowTitle(QStringLiteral("Bienvenido"));
    resize(700, 500);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);

    // Left: the tasks over the notes.
    auto *left = new QVBoxLayout;
    left->setSpacing(0);
    left->addWidget(captionBar(QStringLiteral("  Seleccionar una tarea")));
    left->addWidget(buildTasks());
    left->addSpacing(8);
    left->addWidget(captionBar(QStringLiteral("  Notas")));
    m_notesList = new QListWidget;
    m_notesList->setObjectName(QStringLiteral("ListBoxNotes"));
    // The view doesn't take ownership of its delegate; the parent given here is what deletes it.
    m_notesList->setItemDelegate(new NoteItemDelegate(look.select, look.fontSelect, m_notesList));
    m_notesList->setUniformItemSizes(true);
    m_notesList->setToolTip(QStringLiteral("Las notas que vencen pronto: haga clic en una para verla"));
    left->addWidget(m_notesList, 1);
    grid->addLayout(left, 0, 0, 2, 1);

    // Right: the accounts over their chart.
    auto *top = new QVBoxLayout;
    top->setSpacing(0);
    top->addWidget(captionBar(QStringLiteral("  Apertura rápida de una cuenta")));
    m_accountTree = new QTreeWidget;
    m_accountTree->setObjectName(QStringLiteral("ListViewGeneral"));
    m_accountTree->setColumnCount(2);
    m_accountTree->setHeaderLabels({QStringLiteral("Archivos"), QStringLiteral("Saldo")});
    m_accountTree->setHeaderHidden(true);
    m_accountTree->setRootIsDecorated(false);
    m_accountTree->setIndentation(0);
    m_accountTree->setUniformRowHeights(true);
    m_accountTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_accountTree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_accountTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_accountTree->header()->setStretchLastSection(false);
    m_accountTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_accountTree->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    m_accountTree->header()->resizeSection(1, 110);
    m_accountTree->setMinimumWidth(182 + 110 + 24);
    top->addWidget(m_accountTree, 1);
    grid->addLayout(top, 0, 1);

    auto *bottom = new QVBoxLayout;
    bottom->setSpacing(0);
    bottom->addWidget(captionBar(QStringLiteral("  Gráfico de cuentas")));
    bottom->addWidget(buildChart(data.bars), 1);
    grid->addLayout(bottom, 1, 1);
    grid->setColumnStretch(0, 0);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(1, 1);

    fillNotes(data.dueNotes);
    fillList(data.rows);

    // One click can raise both itemClicked and itemActivated where the desktop activates items on
    // a click. That is harmless, because openRow and finish do nothing once a choice is stored.
    connect(m_accountTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { openRow(item); });
    connect(m_notesList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { showNoteRow(m_notesList->row(item)); });
    // Enter on a row opens it too.
    connect(m_accountTree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { openRow(item); });
    // The help key only emits helpRequested and leaves the window open, unlike the help button,
    // which closes it with Choice::Help.
    auto *f1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(f1, &QShortcut::activated, this, &WelcomeWindow::helpRequested);
    m_accountTree->setFocus();
}

QWidget *WelcomeWindow::captionBar(const QString &text)
{
    auto *bar = new QLabel(text);
    bar->setFixedHeight(22);
    QFont f = bar->font();
    f.setBold(true);
    bar->setFont(f);
    // The bar fades from the panel colour to a darker one. darker(125) divides the brightness by
    // 1.25, so 250 becomes 200, and the border is darker still.
    const QColor from = m_look.panel;
    const QColor to = m_look.panel.darker(125);
    bar->setStyleSheet(QStringLiteral("QLabel { color: #1F3F6F; border: 1px solid %3; border-bottom: none;"
                                      " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:1 %2); }")
                           .arg(from.name(), to.name(), to.darker(120).name()));
    return bar;
}

QWidget *WelcomeWindow::buildTasks()
{
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("PanelButtonTaches"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    panel->setPalette(pal);
    auto *l = new QVBoxLayout(panel);
    l->setContentsMargins(4, 4, 4, 4);
    l->setSpacing(2);
    // `b` is a reference to the member pointer, so the call fills that member. The click handler
    // captures `choice` by value, because it runs long after this function and its locals are
    // gone.
    const auto button = [&](QToolButton *&b, const char *name, const QString &text, QStyle::StandardPixmap icon,
                            Choice choice) {
        b = new QToolButton;
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setIcon(taskIcon(icon));
        b->setIconSize(QSize(20, 20));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QToolButton::clicked, this, [this, choice] { finish(choice); });
        l->addWidget(b);
    };
    button(m_newAccountButton, "btnAccueilCreer", QStringLiteral("Crear una nueva cuenta"), QStyle::SP_FileIcon,
           Choice::NewAccount);
    button(m_openAccountButton, "btnAccueilOuvrir", QStringLiteral("Abrir una cuenta existente"),
           QStyle::SP_DialogOpenButton, Choice::OpenAccount);
    button(m_backupButton, "btnAccueilSauvegarder", QStringLiteral("Copia de seguridad de todas las cuentas"),
           QStyle::SP_DialogSaveButton, Choice::BackupAll);
    button(m_helpButton, "btnAccueilAide", QStringLiteral("Ayuda de VLK Talvera"), QStyle::SP_DialogHelpButton,
           Choice::Help);
    button(m_quitButton, "btnAccueilQuitter", QStringLiteral("Salir de VLK Talvera"),
           QStyle::SP_DialogCloseButton, Choice::Quit);
    return panel;
}

// Keeps the order of `rows`, with group rows and account rows side by side at the top level, so a
// group's accounts must already follow it in the list.
void WelcomeWindow::fillList(const QList<WelcomeRow> &rows)
{
    QFont bold = m_accountTree->font();
    bold.setBold(true);
    const QIcon groupIcon = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon damagedIcon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const WelcomeRow &row : rows) {
        auto *item = new QTreeWidgetItem({row.caption, row.balance});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        if (row.kind == WelcomeRow::GroupRow) {
            item->setIcon(0, groupIcon);
            item->setFont(0, bold);
            if (!row.totals.isEmpty())
                item->setToolTip(0, QStringLiteral("Total: ") + row.totals.join(QStringLiteral(" / ")));
        } else {
            // Stored for unreadable files too, so clicking such a row still picks the file.
            item->setData(0, kFileRole, row.fileName);
            if (!row.problem.isEmpty()) {
                // Replaces the balance set above, so that no figure is shown for a file that
                // couldn't be read.
                item->setText(1, QStringLiteral("ilegible"));
                item->setIcon(1, damagedIcon);
                item->setForeground(1, QColor(0xA0, 0x10, 0x10));
                // Both values go into one arg call: with two chained calls, a "%2" inside a file
                // name would be taken for a placeholder.
                const QString why = QStringLiteral("No se ha podido leer %1: %2").arg(row.fileName, row.problem);
                item->setToolTip(0, why);
                item->setToolTip(1, why);
            }
        }
        items.append(item);
    }
    m_accountTree->addTopLevelItems(items);
}

void WelcomeWindow::fillNotes(const QStringList &names)
{
    // Clearing first lets the list be filled again without doubling the names.
    m_notesList->clear();
    m_notesList->addItems(names);
}

// Turns the bars into a horizontal stacked chart inside a scroll area. Labels and values are both
// taken from `bottomUp`, since the chart matches a value to its account by position alone.
QWidget *WelcomeWindow::buildChart(const QList<WelcomeBar> &bars)
{
    auto *chart = new QChart;
    chart->setObjectName(QStringLiteral("ChartAccueil"));
    chart->legend()->hide();
    chart->setTitle(QString());
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->layout()->setContentsMargins(0, 0, 0, 0);

    // The category axis runs upwards: the accounts go in from the last, so
    // that the first is at the top.
    const QList<WelcomeBar> bottomUp(bars.rbegin(), bars.rend());
    QStringList labels;
    labels.reserve(bars.size());
    for (const WelcomeBar &b : bottomUp)
        labels.append(b.label);
    // One set a colour, holding the accounts of that colour (a bar of 0 elsewhere):
    // a few sets whatever the number of accounts.
    const int colours = m_look.highColor ? 16 : 8;
    auto *series = new QHorizontalStackedBarSeries;
    series->setObjectName(QStringLiteral("Series1"));
    for (int s = 0; s <= colours; ++s) {
        bool used = false;
        for (const WelcomeBar &b : bars)
            used = used || (s == colours ? b.colorIndex == WelcomeBar::kUnreadableBar : b.colorIndex == s);
        // A colour that no account has gets no set, which keeps the series small.
        if (!used)
            continue;
        const QColor c = s == colours ? QApplication::palette().color(QPalette::Button) : chartPaletteColor(s, m_look.highColor);
        auto *set = new QBarSet(QString());
        set->setColor(c);
        set->setBorderColor(chartOutline(c, Qt::white, Qt::white)); // the chart's own background is white
        // Each set needs a value for every account, or the later ones would slide to the wrong
        // name. Accounts A, B, C with colours 0, 1, 0 give, from the bottom up, set 0 = C, 0, A
        // and set 1 = 0, B, 0. Stacking the zeros adds no length, so each bar shows its own value
        // in its own colour.
        for (const WelcomeBar &b : bottomUp) {
            const bool mine = s == colours ? b.colorIndex == WelcomeBar::kUnreadableBar : b.colorIndex == s;
            set->append(mine ? chartCoordinate(b.value) : 0.0);
        }
        series->append(set);
    }
    series->setBarWidth(0.75);
    series->setLabelsVisible(false);
    chart->addSeries(series);

    auto *nameAxis = new QBarCategoryAxis;
    nameAxis->append(labels);
    nameAxis->setGridLineVisible(false);
    nameAxis->setTruncateLabels(false); // the names are the point of the chart
    // Both limits start from the default Money rather than the first bar, so an empty list still
    // gives moneyAxis a defined pair.
    Money lo, hi;
    for (const WelcomeBar &b : bars) {
        lo = std::min(lo, b.value);
        hi = std::max(hi, b.value);
    }
    // Labels by the money formatter; few ticks, for the names have the room.
    const MoneyAxis valueAxis = moneyAxis(lo, hi, true, 2);
    QCategoryAxis *values = newMoneyChartAxis(valueAxis);
    values->setGridLineVisible(false);
    values->setTruncateLabels(false); // few labels, far apart: each shows whole
    // The last value label is centred on the axis end: half of it stands in
    // the right margin, which is made wide enough for it in the axis font
    // ("10.000.000,00" with the desktop's font), else it is cut.
    const QFontMetrics labelMetrics(values->labelsFont());
    int widest = 0;
    for (const QString &label : valueAxis.labels)
        widest = std::max(widest, labelMetrics.horizontalAdvance(label));
    // With a widest label of 80 pixels and an average character of 7, the right margin is 40 + 7 =
    // 47.
    chart->setMargins(QMargins(4, 4, widest / 2 + labelMetrics.averageCharWidth(), 4));
    // The axes must belong to the chart before the series can be attached to them. Both
    // attachments are needed, one to place the bars beside their names and one to scale them to
    // the money labels.
    chart->addAxis(nameAxis, Qt::AlignLeft);
    chart->addAxis(values, Qt::AlignTop);
    series->attachAxis(nameAxis);
    series->attachAxis(values);

    // The view takes ownership of the chart, and the scroll area further down takes the view.
    m_chartView = new QChartView(chart);
    m_chartView->setObjectName(QStringLiteral("ChartAccueilView"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setRubberBand(QChartView::NoRubberBand);
    m_chartView->setFrameShape(QFrame::NoFrame);
    // Up to 5 accounts the minimum stays at 120 (5 * 16 + 40 = 120); 20 accounts ask for 360.
    m_chartView->setMinimumHeight(std::max(120, int(bars.size()) * kBarHeight + 40));

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("ChartAccueilScroll"));
    // The view grows with the box when there is room, but never shrinks below its minimum height;
    // past that point the area scrolls vertically.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(m_chartView);
    return scroll;
}

void WelcomeWindow::openRow(QTreeWidgetItem *item)
{
    if (!item || m_choice != Choice::None)
        return;
    const QString name = item->data(0, kFileRole).toString();
    // A group row has no file name, so a click on it does nothing.
    if (name.isEmpty())
        return;
    const QString path = QDir(m_dataFolder).filePath(name);
    // The list was filled earlier and the file may have gone since; the click is then ignored and
    // the window stays open.
    if (!QFileInfo(path).isFile())
        return;
    // Stored before finish, which closes the dialog, so that the path is in place when the caller
    // reads the choice.
    m_file = path;
    finish(Choice::OpenFile);
}

void WelcomeWindow::showNoteRow(int row)
{
    if (m_choice != Choice::None)
        return;
    // A row outside the list leaves the note name as it was, yet the window still closes with
    // ShowNote. The name is what is passed on, not the row number.
    if (row >= 0 && row < m_notesList->count())
        m_note = m_notesList->item(row)->text();
    finish(Choice::ShowNote);
}

void WelcomeWindow::finish(Choice choice)
{
    // The first choice wins. Without this test, a second signal arriving while the dialog closes
    // could replace the choice and call accept again.
    if (m_choice != Choice::None)
        return;
    m_choice = choice;
    // Every choice ends in accept, even Quit, so the dialog's result doesn't tell them apart; the
    // caller has to look at the stored choice. It is set first because accept notifies listeners
    // at once.
    accept();
}

void WelcomeWindow::paintEvent(QPaintEvent *event)
{
    // The background: a soft wash from the top colour down.
    QPainter p(this);
    // The gradient spans the current height and is made anew at each paint, so it follows the
    // window when resized.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, m_look.backgroundTop);
    g.setColorAt(1, m_look.backgroundBottom);
    p.fillRect(rect(), g);
    QDialog::paintEvent(event);
}
