// The commands of the payees, categories and types pages: adding, changing,
// deleting and finding their records, the category tree's drag and drop, and
// showing the register filtered on one payee, category or type.

#include "MainWindowLists.h"

#include "CategoryTree.h"
#include "Account.h"
#include "AccountSession.h"
#include "RegisterModel.h"
#include "AlignedEdit.h"
#include "MainWindow.h"
#include "PanelWidgets.h"
#include "MainSettings.h"
#include "CategoryDialog.h"
#include "PayeeDialog.h"
#include "PaymentTypeDialog.h"
#include "PageFillers.h"
#include "UserPrompts.h"
#include "PayeeSearchDialog.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

std::function<void(const ListFilterRequest &)> &ListFilterHook()
{
    static std::function<void(const ListFilterRequest &)> hook;
    return hook;
}

std::function<void(const QString &)> &TypeAddedHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

namespace {

const char kCategoryMime[] = "application/x-talvera-category-node";

QPixmap newPicture(int size, const std::function<void(QPainter &)> &draw)
{
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return pm;
}

// A category: a small folder; a subcategory: a tag.
QIcon categoryIcon(bool sub)
{
    return QIcon(newPicture(16, [sub](QPainter &p) {
        if (!sub) {
            p.setPen(QPen(QColor(0xA0, 0x6A, 0x10), 1));
            p.setBrush(QColor(0xF2, 0xC1, 0x4E));
            QPainterPath path;
            path.moveTo(1.5, 4);
            path.lineTo(6, 4);
            path.lineTo(7.5, 5.5);
            path.lineTo(14.5, 5.5);
            path.lineTo(14.5, 13.5);
            path.lineTo(1.5, 13.5);
            path.closeSubpath();
            p.drawPath(path);
            p.setPen(QPen(QColor(0xFF, 0xE2, 0x9A), 1));
            p.drawLine(QPointF(2.5, 7), QPointF(13.5, 7));
        } else {
            p.setPen(QPen(QColor(0x2F, 0x6F, 0xB5), 1));
            p.setBrush(QColor(0xCF, 0xE0, 0xF5));
            QPainterPath path;
            path.moveTo(2.5, 4.5);
            path.lineTo(9.5, 4.5);
            path.lineTo(13.5, 8);
            path.lineTo(9.5, 11.5);
            path.lineTo(2.5, 11.5);
            path.closeSubpath();
            p.drawPath(path);
            p.setBrush(QColor(0x2F, 0x6F, 0xB5));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QRectF(4.5, 7, 2, 2));
        }
    }));
}

// The categories' pictures: a folder for a category, a tag for a subcategory.
class CategoryDelegate : public QStyledItemDelegate
{
public:
    explicit CategoryDelegate(QObject *parent)
        : QStyledItemDelegate(parent), m_category(categoryIcon(false)), m_sub(categoryIcon(true))
    {
    }

private:
    QIcon m_category;
    QIcon m_sub;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->icon = index.parent().isValid() ? m_sub : m_category;
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationSize = QSize(16, 16);
    }
};

QString escaped(const QString &text) { return text.toHtmlEscaped(); }

QString detailLine(const QString &caption, const QString &value)
{
    return QStringLiteral("<b>%1</b><br>%2").arg(escaped(caption), value.isEmpty() ? QStringLiteral("-") : value);
}

QString tiersDetailsText(const Payee *t)
{
    if (!t)
        return QStringLiteral("<span style='color:gray'>Ningún tercero seleccionado</span>");
    QStringList parts;
    QStringList address;
    if (!t->Dir.trimmed().isEmpty())
        address << escaped(t->Dir);
    if (!t->Pob.trimmed().isEmpty())
        address << escaped(t->Pob);
    parts << detailLine(QStringLiteral("Dirección"), address.join(QStringLiteral("<br>")));
    QStringList ccc;
    for (const QString &s : {t->CodBanco, t->Oficina, t->DC, t->Cuenta})
        if (!s.trimmed().isEmpty())
            ccc << escaped(s);
    parts << detailLine(QStringLiteral("CCC"), ccc.join(QLatin1Char(' ')));
    QString remembered;
    if (t->AutoComplete) {
        QStringList lines;
        QString cat = escaped(t->Category);
        if (!t->Subcategory.isEmpty())
            cat += QStringLiteral(" : ") + escaped(t->Subcategory);
        if (!cat.isEmpty())
            lines << cat;
        if (!t->Amount.isEmpty())
            lines << escaped(t->Amount);
        if (!t->Note.isEmpty())
            lines << QStringLiteral("<i>%1</i>").arg(escaped(t->Note));
        remembered = lines.isEmpty() ? QStringLiteral("Sí") : lines.join(QStringLiteral("<br>"));
    } else {
        remembered = QStringLiteral("Ninguna");
    }
    parts << detailLine(QStringLiteral("Operación memorizada"), remembered);
    return parts.join(QStringLiteral("<br><br>"));
}

QString typeRuleText(const PaymentType &t)
{
    if (t.ModeValue == kModeOn)
        return QStringLiteral("El día %1 (cierre el día %2)").arg(t.DayValue, t.CutOffValue);
    if (t.ModeValue == kModeBefore)
        return QStringLiteral("%1 días antes").arg(t.DayValue);
    if (t.ModeValue == kModeAfter)
        return QStringLiteral("%1 días después").arg(t.DayValue);
    return QStringLiteral("Ninguna: la fecha de la operación");
}

QString typeDetailsText(const PaymentType *t)
{
    if (!t)
        return QStringLiteral("<span style='color:gray'>Ningún tipo seleccionado</span>");
    QStringList parts;
    parts << detailLine(QStringLiteral("Tipo de operación"),
                        t->OperationType == 1 ? QStringLiteral("Ingreso") : QStringLiteral("Gasto"));
    parts << detailLine(QStringLiteral("Fecha valor"), escaped(typeRuleText(*t)));
    return parts.join(QStringLiteral("<br><br>"));
}

QString categoryDetailsText(const CategoryTree *tree, CategoryNode node)
{
    if (!tree || !CategoryNodeExists(*tree, node))
        return QStringLiteral("<span style='color:gray'>Ninguna categoría seleccionada</span>");
    if (node.isSub())
        return detailLine(QStringLiteral("Subcategoría de"), escaped(tree->name(node.Category)));
    const int n = int(tree->subCategories(node.Category).size());
    return detailLine(QStringLiteral("Subcategorías"),
                      n == 0 ? QStringLiteral("Ninguna")
                             : (n == 1 ? QStringLiteral("1 subcategoría") : QStringLiteral("%1 subcategorías").arg(n)));
}

} // namespace

// ---- Pictures and panels ------------------------------------------------------------------

QPixmap ListGridPicture(int index)
{
    switch (index) {
    case 0: // expense: a red disc with a minus
    case 2: // income: a green disc with a plus
        return newPicture(16, [index](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(index == 2 ? QColor(0x2E, 0x8B, 0x3A) : QColor(0xC6, 0x2B, 0x28));
            p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(5, 8), QPointF(11, 8));
            if (index == 2)
                p.drawLine(QPointF(8, 5), QPointF(8, 11));
        });
    case 5: // payee: a person
        return newPicture(16, [](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x1F, 0x8A, 0x9A));
            p.drawEllipse(QRectF(5, 1.5, 6, 6));
            QPainterPath body;
            body.moveTo(2, 15);
            body.cubicTo(2, 8.5, 14, 8.5, 14, 15);
            body.closeSubpath();
            p.drawPath(body);
        });
    default:
        return QPixmap();
    }
}

void ListGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant image = index.data(ImageIndexRole);
    if (!image.isValid())
        return;
    const int i = image.toInt();
    if (!m_icons.contains(i))
        m_icons.insert(i, QIcon(ListGridPicture(i)));
    option->icon = m_icons.value(i);
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->decorationSize = QSize(16, 16);
}

QIcon ListCommandIcon(const QString &kind)
{
    return QIcon(newPicture(18, [kind](QPainter &p) {
        const QColor blue(0x2F, 0x6F, 0xB5), red(0xC6, 0x2B, 0x28), green(0x2E, 0x8B, 0x3A), grey(0x55, 0x55, 0x55);
        const auto pen = [&p](const QColor &c, qreal w = 2) {
            p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
        };
        if (kind == QLatin1String("add") || kind == QLatin1String("addsub")) {
            p.setPen(Qt::NoPen);
            p.setBrush(green);
            p.drawEllipse(QRectF(1.5, 1.5, 15, 15));
            pen(Qt::white, 2.2);
            p.drawLine(QPointF(9, 5), QPointF(9, 13));
            p.drawLine(QPointF(5, 9), QPointF(13, 9));
            if (kind == QLatin1String("addsub")) {
                p.setPen(Qt::NoPen);
                p.setBrush(blue);
                p.drawEllipse(QRectF(11, 11, 6.5, 6.5));
            }
        } else if (kind == QLatin1String("edit")) {
            pen(QColor(0xB8, 0x86, 0x0B), 3);
            p.drawLine(QPointF(4, 14), QPointF(13, 5));
            pen(grey, 1.4);
            p.drawLine(QPointF(2.5, 15.5), QPointF(4.5, 13.5));
            p.drawLine(QPointF(3, 16), QPointF(16, 16));
        } else if (kind == QLatin1String("delete")) {
            pen(red, 2.6);
            p.drawLine(QPointF(4.5, 4.5), QPointF(13.5, 13.5));
            p.drawLine(QPointF(13.5, 4.5), QPointF(4.5, 13.5));
        } else if (kind == QLatin1String("search")) {
            pen(blue, 2.2);
            p.drawEllipse(QRectF(2.5, 2.5, 9, 9));
            pen(grey, 2.8);
            p.drawLine(QPointF(11, 11), QPointF(15.5, 15.5));
        } else if (kind == QLatin1String("list")) {
            pen(blue, 2);
            for (int y : {4, 9, 14}) {
                p.drawLine(QPointF(2.5, y), QPointF(3.5, y));
                p.drawLine(QPointF(6.5, y), QPointF(15.5, y));
            }
        } else if (kind == QLatin1String("print")) {
            p.setPen(QPen(grey, 1.2));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(5, 1.5, 8, 6));
            p.setBrush(QColor(0x8A, 0x8A, 0x8A));
            p.drawRoundedRect(QRectF(1.5, 6.5, 15, 7), 1.5, 1.5);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(5, 11, 8, 5.5));
        } else if (kind == QLatin1String("expand") || kind == QLatin1String("collapse")) {
            p.setPen(QPen(grey, 1.2));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(2.5, 2.5, 13, 13));
            pen(blue, 2);
            p.drawLine(QPointF(5.5, 9), QPointF(12.5, 9));
            if (kind == QLatin1String("expand"))
                p.drawLine(QPointF(9, 5.5), QPointF(9, 12.5));
        }
    }));
}

QPushButton *ListPageButton(const char *objectName, const QString &text, const QString &icon)
{
    auto *b = new QPushButton(ListCommandIcon(icon), text);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setIconSize(QSize(18, 18));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    b->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 5px 8px; border-radius: 3px; }"
                                    "QPushButton:hover { background: palette(midlight); }"
                                    "QPushButton:pressed { background: palette(mid); }"));
    return b;
}

QWidget *BuildListPanel(const QString &title, const QList<QPushButton *> &buttons, QLabel *details, QMenu *popup,
                        const char *moreName)
{
    auto *panel = new QFrame;
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFixedWidth(236);
    auto *l = new QVBoxLayout(panel);
    l->setSpacing(1);
    l->addWidget(PanelSectionTitle(title));
    for (QPushButton *b : buttons)
        l->addWidget(b);
    if (details) {
        l->addSpacing(6);
        l->addWidget(PanelSectionTitle(QStringLiteral("Detalles")));
        details->setWordWrap(true);
        details->setTextFormat(Qt::RichText);
        details->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        details->setContentsMargins(4, 4, 4, 4);
        details->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->addWidget(details);
    }
    l->addStretch(1);
    auto *more = new QPushButton(QStringLiteral("Más opciones"));
    more->setObjectName(QString::fromLatin1(moreName));
    more->setAutoDefault(false);
    more->setMinimumHeight(26);
    QObject::connect(more, &QPushButton::clicked, more, [more, popup] {
        popup->exec(more->mapToGlobal(QPoint(0, more->height())));
    });
    l->addWidget(more);
    return panel;
}

// ---- The category tree view ------------------------------------------------------------------

CategoryTreeView::CategoryTreeView(QWidget *parent) : QTreeView(parent)
{
    setItemDelegate(new CategoryDelegate(this));
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setIndentation(50);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    QFont f = font();
    f.setFamilies({QStringLiteral("Arial"), f.family()});
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::Text, QColor(0x00, 0x00, 0x80)); // navy
    setPalette(p);
}

CategoryNode CategoryTreeView::nodeOf(const QModelIndex &index) const
{
    CategoryNode n;
    if (!index.isValid())
        return n;
    if (index.parent().isValid()) {
        n.Category = index.parent().row();
        n.Sub = index.row();
    } else {
        n.Category = index.row();
    }
    return n;
}

QModelIndex CategoryTreeView::indexOf(CategoryNode node) const
{
    if (!model() || node.Category < 0)
        return QModelIndex();
    const QModelIndex cat = model()->index(node.Category, 0);
    return node.Sub < 0 ? cat : model()->index(node.Sub, 0, cat);
}

CategoryDropZone CategoryTreeView::dropZoneAt(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return CategoryDropZone::Elsewhere;
    const QRect item = visualRect(index);
    // The label: the picture, its margins and the name.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int labelRight = item.left() + 16 + 3 * margin + 4 + fontMetrics().horizontalAdvance(index.data().toString());
    int buttonLeft = -1, buttonRight = -1;
    if (model()->hasChildren(index)) {
        // The expand arrow sits in the middle of the indentation left of the row.
        const int centre = item.left() - indentation() / 2;
        buttonLeft = centre - 8;
        buttonRight = centre + 8;
    }
    return ClassifyCategoryDrop(pos.x(), item.left(), qMin(labelRight, item.right() + 1), buttonLeft, buttonRight);
}

void CategoryTreeView::mousePressEvent(QMouseEvent *e)
{
    m_pressed = e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid();
    m_pressPos = e->position().toPoint();
    QTreeView::mousePressEvent(e);
}

void CategoryTreeView::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_pressed || !(e->buttons() & Qt::LeftButton)
        || (e->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance()) {
        QTreeView::mouseMoveEvent(e);
        return;
    }
    m_pressed = false;
    auto *drag = new QDrag(this);
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(kCategoryMime), QByteArray());
    drag->setMimeData(data);
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        const QIcon icon = categoryIcon(current.parent().isValid());
        drag->setPixmap(icon.pixmap(16, 16));
    }
    drag->exec(Qt::MoveAction);
    setDropTarget(QModelIndex());
}

void CategoryTreeView::dragEnterEvent(QDragEnterEvent *e)
{
    // Only nodes of this tree are taken.
    if (e->source() == this && e->mimeData()->hasFormat(QString::fromLatin1(kCategoryMime)))
        e->acceptProposedAction();
    else
        e->ignore();
}

void CategoryTreeView::dragMoveEvent(QDragMoveEvent *e)
{
    const QPoint pos = e->position().toPoint();
    const bool ok = e->source() == this && dragOver && dragOver(pos);
    setDropTarget(ok ? indexAt(pos) : QModelIndex());
    if (ok)
        e->acceptProposedAction();
    else
        e->ignore();
}

void CategoryTreeView::dragLeaveEvent(QDragLeaveEvent *e)
{
    setDropTarget(QModelIndex());
    QTreeView::dragLeaveEvent(e);
}

void CategoryTreeView::dropEvent(QDropEvent *e)
{
    setDropTarget(QModelIndex());
    const QPoint pos = e->position().toPoint();
    if (e->source() != this || !dragOver || !dragOver(pos)) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    if (dragDrop)
        dragDrop(pos);
}

void CategoryTreeView::setDropTarget(const QModelIndex &index)
{
    if (m_dropTarget == index)
        return;
    m_dropTarget = index;
    viewport()->update();
}

void CategoryTreeView::paintEvent(QPaintEvent *e)
{
    QTreeView::paintEvent(e);
    if (!m_dropTarget.isValid())
        return;
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette().color(QPalette::Highlight), 1.5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    const QRect r = visualRect(m_dropTarget);
    p.drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 3, 3);
}

// ---- The pages' commands -------------------------------------------------------------------

ListPages *MainWindow::listPages()
{
    if (!m_lists)
        m_lists = new ListPages(this);
    return m_lists;
}

void MainWindow::buildListCommands()
{
    ListPages *lp = listPages();
    // The commands: page buttons and pop-up menu entries.
    using Handler = void (MainWindow::*)();
    const struct
    {
        MainPage page;
        const char *button;
        QAction *action;    // null: not in the pop-up menu
        Handler handler;
    } commands[] = {
        {MainPage::Payees, "btnTiersAjouter", lp->PayeeAdd, &MainWindow::addPayee},
        {MainPage::Payees, "btnTiersModifier", lp->PayeeModify, &MainWindow::modifyPayee},
        {MainPage::Payees, "btnTiersSupprimer", lp->PayeeDelete, &MainWindow::deletePayee},
        {MainPage::Payees, "btnTiersRechercher", lp->PayeeSearch, &MainWindow::searchPayee},
        {MainPage::Payees, "btnTiersOperations", lp->PayeeOperations, &MainWindow::showPayeeOperations},
        {MainPage::Categories, "btnCategoriesAjouter", lp->CatAdd, &MainWindow::addCategory},
        {MainPage::Categories, "btnCategoriesAjouterS", lp->CatAddSub, &MainWindow::addSubcategory},
        {MainPage::Categories, "btnCategoriesModifier", lp->CatModify, &MainWindow::modifyCategory},
        {MainPage::Categories, "btnCategoriesSupprimer", lp->CatDelete, &MainWindow::deleteCategory},
        {MainPage::Categories, "btnCategoriesDevelopper", nullptr, &MainWindow::expandCategories},
        {MainPage::Categories, "btnCategoriesReduire", nullptr, &MainWindow::collapseCategories},
        {MainPage::Categories, "btnCategoriesOperations", lp->CatOperations, &MainWindow::showCategoryOperations},
        {MainPage::PaymentTypes, "btnTypesAjouter", lp->TypeAdd, &MainWindow::addPaymentType},
        {MainPage::PaymentTypes, "btnTypesModifier", lp->TypeModify, &MainWindow::modifyPaymentType},
        {MainPage::PaymentTypes, "btnTypesSupprimer", lp->TypeDelete, &MainWindow::deletePaymentType},
        {MainPage::PaymentTypes, "btnTypesOperations", lp->TypeOperations, &MainWindow::showPaymentTypeOperations},
    };
    for (const auto &c : commands) {
        const Handler handler = c.handler;
        QPushButton *b = PageWidget(c.page)->findChild<QPushButton *>(QString::fromLatin1(c.button));
        Q_ASSERT_X(b, "buildListCommands", c.button);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        if (c.action)
            connect(c.action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    }
    // A double click on a grid row modifies the record.
    for (auto [grid, handler] : {std::pair{lp->GridPayees, &MainWindow::modifyPayee},
                                 std::pair{lp->GrilleTypes, &MainWindow::modifyPaymentType}}) {
        connect(grid, &QAbstractItemView::doubleClicked, this, [this, handler](const QModelIndex &i) {
            if (i.isValid())
                (this->*handler)();
        });
    }
    // The pop-up menus offer the commands on one record only when one is selected.
    const auto enableWhenSelected = [this](QMenu *menu, QList<QAction *> actions, std::function<bool()> selected) {
        connect(menu, &QMenu::aboutToShow, this, [actions, selected] {
            const bool on = selected();
            for (QAction *a : actions)
                a->setEnabled(on);
        });
    };
    enableWhenSelected(lp->mnupopTerceros, {lp->PayeeModify, lp->PayeeDelete, lp->PayeeOperations},
                       [this] { return GetSelectedPayee() != nullptr; });
    enableWhenSelected(lp->mnupopCat, {lp->CatDelete, lp->CatModify, lp->CatOperations},
                       [this] { return GetSelectedCategory().isValid(); });
    enableWhenSelected(lp->mnupopTipos, {lp->TypeModify, lp->TypeDelete, lp->TypeOperations},
                       [this] { return GetSelectedType() != nullptr; });

    // The details of the selected record.
    const auto showPayeeDetails = [this] { m_lists->PayeeDetails->setText(tiersDetailsText(GetSelectedPayee())); };
    connect(lp->GridPayees->selectionModel(), &QItemSelectionModel::currentRowChanged, this, showPayeeDetails);
    connect(lp->payeesModel, &QAbstractItemModel::modelReset, this, showPayeeDetails);
    const auto showTypeDetails = [this] { m_lists->TypeDetails->setText(typeDetailsText(GetSelectedType())); };
    connect(lp->GrilleTypes->selectionModel(), &QItemSelectionModel::currentRowChanged, this, showTypeDetails);
    connect(lp->TypesModel, &QAbstractItemModel::modelReset, this, showTypeDetails);
    const auto showCategoryDetails = [this] {
        m_lists->CategoryDetails->setText(categoryDetailsText(m_categories, GetSelectedCategory()));
    };
    connect(lp->TreeCat->selectionModel(), &QItemSelectionModel::currentChanged, this, showCategoryDetails);
    connect(lp->CategoryModel, &QAbstractItemModel::modelReset, this, showCategoryDetails);
    connect(lp->CategoryModel, &QAbstractItemModel::layoutChanged, this, showCategoryDetails);
    connect(lp->CategoryModel, &QAbstractItemModel::rowsInserted, this, showCategoryDetails);
    connect(lp->CategoryModel, &QAbstractItemModel::rowsRemoved, this, showCategoryDetails);
    connect(lp->CategoryModel, &QAbstractItemModel::dataChanged, this, showCategoryDetails);

    lp->TreeCat->dragOver = [this](const QPoint &pos) { return TreeCatDragOver(pos); };
    lp->TreeCat->dragDrop = [this](const QPoint &pos) { TreeCatDragDrop(pos); };

    // The print command of the three pages, shown with it.
    QAction *print = Action(QStringLiteral("FilePrint"));
    for (QMenu *m : {lp->mnupopTerceros, lp->mnupopCat, lp->mnupopTipos})
        m->addAction(print);
    for (QPushButton *b : lp->PrintButtons)
        connect(b, &QPushButton::clicked, print, &QAction::trigger);
    connect(print, &QAction::changed, this, [this] { updateListCommands(); });

    showPayeeDetails();
    showCategoryDetails();
    showTypeDetails();
    updateListCommands();
}

void MainWindow::updateListCommands()
{
    ListPages *lp = m_lists;
    if (!lp || !lp->GridPayees || !lp->GrilleTypes || !lp->TreeCat)
        return;
    const bool filter = bool(ListFilterHook());
    for (QPushButton *b : {lp->btnPayeeOperations, lp->btnCategoriesOperations, lp->btnTypesOperations})
        if (b)
            b->setVisible(filter);
    for (QAction *a : {lp->PayeeOperations, lp->CatOperations, lp->TypeOperations})
        if (a)
            a->setVisible(filter);
    QAction *print = m_actions.value(QStringLiteral("FilePrint"));
    for (QPushButton *b : lp->PrintButtons)
        b->setVisible(print && print->isVisible());
    // The selected rows in the program's selection colours.
    for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(lp->GridPayees),
                                 static_cast<QAbstractItemView *>(lp->GrilleTypes),
                                 static_cast<QAbstractItemView *>(lp->TreeCat)}) {
        QPalette p = v->palette();
        const QColor select = ColorFromValue(m_workspace.options.ColorSelect);
        const QColor text = ColorFromValue(m_workspace.options.ColorFontSelect);
        if (p.color(QPalette::Active, QPalette::Highlight) == select
            && p.color(QPalette::Active, QPalette::HighlightedText) == text)
            continue;
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(g, QPalette::Highlight, select);
            p.setColor(g, QPalette::HighlightedText, text);
        }
        v->setPalette(p);
    }
}

// ---- Grid rows and the register filtered on one record -------------------------------------

namespace {
template <class T>
T *currentRecord(const QTableView *grid, const RecordGridModel<T> *model)
{
    if (!grid || !model)
        return nullptr;
    const QModelIndex i = grid->currentIndex();
    return i.isValid() ? model->recordAt(i.row()) : nullptr;
}

void selectGridRow(QTableView *grid, int row)
{
    if (row < 0 || row >= grid->model()->rowCount()) {
        grid->selectionModel()->clearCurrentIndex();
        grid->clearSelection();
        return;
    }
    const QModelIndex index = grid->model()->index(row, 0);
    grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid->scrollTo(index);
}

// After a deletion the row that took the deleted record's place (or the new last row) is current.
void selectRowAfterDeletion(QTableView *grid, int row)
{
    const int rows = grid->model()->rowCount();
    if (rows > 0)
        selectGridRow(grid, qMin(row, rows - 1));
}

// The checks of "Ver las operaciones": nothing while the filter window is
// shown; a message when no account is open or nothing is selected.
bool operationsWanted(bool filterShown, bool selected, const QString &noneSelected)
{
    if (filterShown)
        return false;
    if (CurrentAccountFile.isEmpty()) {
        ShowMessageDlg(QStringLiteral("¡Ninguna cuenta seleccionada!"), mtError, mbOK);
        return false;
    }
    if (!selected) {
        ShowMessageDlg(noneSelected, mtError, mbOK);
        return false;
    }
    return true;
}
} // namespace

void MainWindow::showFilteredRegister(const ListFilterRequest &request)
{
    // The page switch closes the tool windows; the filter window opens after it.
    const ListFilterRequest r = request;
    if (QAction *a = m_pageActions.value(MainPage::Register))
        a->trigger();
    if (ListFilterHook())
        ListFilterHook()(r);
}

// ---- Payees -------------------------------------------------------------------------------

Payee *MainWindow::GetSelectedPayee() const
{
    return m_lists ? currentRecord(m_lists->GridPayees, m_lists->payeesModel) : nullptr;
}

void MainWindow::SelectPayee(const Payee *t)
{
    if (m_lists)
        selectGridRow(m_lists->GridPayees, m_lists->payeesModel->rowOf(t));
}

void MainWindow::addPayee()
{
    PayeeDialog form(this);
    form.setWindowTitle(QStringLiteral("Añadir un tercero"));
    if (form.exec() != QDialog::Accepted)
        return;
    const PayeeFields f = form.Fields();
    Payee *added = nullptr;
    switch (AddPayee(DataObject->Payees, f, form.PayeeAmountText, &added)) {
    case PayeeAddResult::NameMissing:
        return;
    case PayeeAddResult::Duplicate:
        ShowMessageKind(kPayeeDuplicate, mtInformation, mbOK);
        return;
    case PayeeAddResult::Added:
        break;
    }
    RefreshPayeesGrid(m_session->account());
    SelectPayee(added);
}

void MainWindow::modifyPayee()
{
    Payee *t = GetSelectedPayee();
    if (!t)
        return;
    PayeeDialog form(this);
    form.setWindowTitle(QStringLiteral("Modificar el tercero"));
    form.SetFields(PayeeFieldsOf(*t));
    if (form.exec() != QDialog::Accepted)
        return;
    // The payee may have gone meanwhile (the shared file read again).
    if (DataObject->Payees.indexOf(t) < 0)
        return;
    const PayeeFields f = form.Fields();
    if (!StoredPayeeName(f.Name).trimmed().isEmpty())
        ApplyPayeeFields(*t, f, form.PayeeAmountText);
    RefreshPayeesGrid(m_session->account());
    SelectPayee(t);
}

void MainWindow::deletePayee()
{
    Payee *t = GetSelectedPayee();
    if (!t)
        return;
    const int row = m_lists->GridPayees->currentIndex().row();
    if (ShowMessageKind(DeletePayeeQuestion(t->Name), mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    DeletePayee(DataObject->Payees, t);
    RefreshPayeesGrid(m_session->account());
    selectRowAfterDeletion(m_lists->GridPayees, row);
}

void MainWindow::searchPayee()
{
    PayeeSearchDialog form(m_lists->GridPayees, m_lists->payeesModel, this);
    form.exec();
}

void MainWindow::showPayeeOperations()
{
    const Payee *t = GetSelectedPayee();
    if (!operationsWanted(FormFilterShown, t != nullptr, QStringLiteral("Ningún tercero seleccionado")))
        return;
    ListFilterRequest r;
    r.Payee = t->Name;
    showFilteredRegister(r);
}

// ---- Categories ------------------------------------------------------------------------------

CategoryNode MainWindow::GetSelectedCategory() const
{
    if (!m_lists || !m_lists->TreeCat || !m_categories)
        return CategoryNode();
    const CategoryNode n = m_lists->TreeCat->nodeOf(m_lists->TreeCat->currentIndex());
    return CategoryNodeExists(*m_categories, n) ? n : CategoryNode();
}

void MainWindow::SelectCategory(CategoryNode node)
{
    if (!m_lists || !m_lists->TreeCat)
        return;
    CategoryTreeView *tree = m_lists->TreeCat;
    const QModelIndex index = tree->indexOf(node);
    if (!index.isValid())
        return;
    if (index.parent().isValid())
        tree->expand(index.parent());
    tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    tree->scrollTo(index);
}

namespace {
// Runs the name dialog; the prepared name, or empty when it was cancelled.
QString askCategoryName(QWidget *parent, bool sub, const QString &title, const QString &current = QString())
{
    std::unique_ptr<CategoryDialog> form(CategoryDialog::CreateWithKind(sub ? 1 : 0, parent));
    form->setWindowTitle(title);
    form->EditNom->setText(current);
    if (form->exec() != QDialog::Accepted)
        return QString();
    return PrepareCategoryName(form->EditNom->text());
}
} // namespace

void MainWindow::addCategory()
{
    if (!m_categories)
        return;
    const QString name = askCategoryName(this, false, QStringLiteral("Nueva categoría"));
    if (name.isEmpty())
        return;
    CategoryNode added;
    switch (AddCategoryNamed(*m_categories, name, &added)) {
    case CategoryEdit::Reserved:
        ShowMessageDlg(ReservedCategoryMessage(), mtError, mbOK);
        return;
    case CategoryEdit::Duplicate:
        ShowMessageDlg(DuplicateCategoryMessage(name), mtError, mbOK);
        return;
    default:
        break;
    }
    AccountModified = true;
    SelectCategory(added);
}

void MainWindow::addSubcategory()
{
    const CategoryNode selected = GetSelectedCategory();
    if (!selected.isValid())
        return;
    const quint64 parentUid = m_categories->at(selected.Category).Uid;
    const QString name = askCategoryName(this, true, QStringLiteral("Nueva subcategoría"));
    if (name.isEmpty())
        return;
    // The tree may have changed under the dialog: find the category again.
    CategoryNode parent;
    parent.Category = m_categories->rowOfUid(parentUid);
    if (parent.Category < 0)
        return;
    CategoryNode added;
    const CategoryEdit result = AddSubCategoryNamed(*m_categories, parent, name, &added);
    AccountModified = true;
    if (result == CategoryEdit::Duplicate) {
        ShowMessageDlg(DuplicateSubCategoryMessage(name), mtError, mbOK);
        return;
    }
    SelectCategory(added);
}

void MainWindow::modifyCategory()
{
    const CategoryNode node = GetSelectedCategory();
    if (!node.isValid())
        return;
    const quint64 uid = m_categories->at(node.Category).Uid;
    const QString old = CategoryNodeText(*m_categories, node);
    const QString name = askCategoryName(this, node.isSub(),
                                         node.isSub() ? QStringLiteral("Modificar la subcategoría")
                                                      : QStringLiteral("Modificar la categoría"),
                                         old);
    if (name.isEmpty())
        return;
    CategoryNode target = node;
    target.Category = m_categories->rowOfUid(uid);
    if (CategoryNodeText(*m_categories, target) != old)
        return; // it went while the dialog was open
    if (RenameCategoryNode(*m_categories, target, name) == CategoryEdit::Reserved) {
        ShowMessageDlg(ReservedCategoryMessage(), mtError, mbOK);
        return;
    }
    AccountModified = true;
}

void MainWindow::deleteCategory()
{
    const CategoryNode node = GetSelectedCategory();
    if (!node.isValid())
        return;
    const bool yes = ShowMessageKind(DeleteCategoryQuestion(CategoryNodeText(*m_categories, node)), mtConfirmation,
                                     mbYes | mbNo)
        == mrYes;
    if (yes)
        DeleteCategoryNode(*m_categories, node);
    AccountModified = true;
}

void MainWindow::expandCategories()
{
    if (m_lists && m_lists->TreeCat)
        m_lists->TreeCat->expandAll();
}

void MainWindow::collapseCategories()
{
    if (m_lists && m_lists->TreeCat)
        m_lists->TreeCat->collapseAll();
}

void MainWindow::showCategoryOperations()
{
    const CategoryNode node = GetSelectedCategory();
    if (!operationsWanted(FormFilterShown, node.isValid(),
                          QStringLiteral("Ninguna categoría o subcategoría ha sido seleccionada")))
        return;
    ListFilterRequest r;
    r.Category = m_categories->name(node.Category);
    if (node.isSub())
        r.Subcategory = CategoryNodeText(*m_categories, node);
    showFilteredRegister(r);
}

bool MainWindow::TreeCatDragOver(const QPoint &pos)
{
    if (!m_lists || !m_lists->TreeCat || !m_categories)
        return false;
    CategoryTreeView *tree = m_lists->TreeCat;
    const CategoryNode target = tree->nodeOf(tree->indexAt(pos));
    return CanDropCategoryNode(*m_categories, GetSelectedCategory(), target);
}

void MainWindow::TreeCatDragDrop(const QPoint &pos)
{
    const CategoryNode source = GetSelectedCategory();
    if (!source.isValid() || !TreeCatDragOver(pos))
        return;
    CategoryTreeView *tree = m_lists->TreeCat;
    const CategoryNode target = tree->nodeOf(tree->indexAt(pos));
    CategoryNode moved;
    if (MoveCategoryNode(*m_categories, source, target, tree->dropZoneAt(pos), &moved))
        SelectCategory(moved);
}

// ---- Types --------------------------------------------------------------------------------

PaymentType *MainWindow::GetSelectedType() const
{
    return m_lists ? currentRecord(m_lists->GrilleTypes, m_lists->TypesModel) : nullptr;
}

void MainWindow::SelectType(const PaymentType *t)
{
    if (m_lists)
        selectGridRow(m_lists->GrilleTypes, m_lists->TypesModel->rowOf(t));
}

void MainWindow::addPaymentType()
{
    PaymentTypeDialog form(this);
    form.setWindowTitle(QStringLiteral("Añadir un tipo"));
    form.SetFields(PaymentTypeFields());
    if (form.exec() != QDialog::Accepted)
        return;
    PaymentType *added = nullptr;
    switch (AddType(DataObject->Types, form.Fields(), &added)) {
    case PaymentTypeSave::NameMissing:
        return;
    case PaymentTypeSave::Duplicate:
        ShowMessageDlg(kTypeDuplicate, mtError, mbOK);
        return;
    case PaymentTypeSave::Saved:
        break;
    }
    RefreshTypesGrid(m_session->account());
    SelectType(added);
    if (FormEditShown && TypeAddedHook())
        TypeAddedHook()(added->Name);
}

void MainWindow::modifyPaymentType()
{
    PaymentType *t = GetSelectedType();
    if (!t)
        return;
    PaymentTypeDialog form(this);
    form.setWindowTitle(QStringLiteral("Cambiar el tipo"));
    form.SetFields(TypeFieldsOf(*t));
    if (form.exec() != QDialog::Accepted)
        return;
    if (DataObject->Types.indexOf(t) < 0)
        return;
    switch (ModifyType(DataObject->Types, *t, form.Fields())) {
    case PaymentTypeSave::NameMissing:
        return;
    case PaymentTypeSave::Duplicate:
        ShowMessageDlg(kTypeDuplicate, mtError, mbOK);
        return;
    case PaymentTypeSave::Saved:
        break;
    }
    RefreshTypesGrid(m_session->account());
    SelectType(t);
}

void MainWindow::deletePaymentType()
{
    PaymentType *t = GetSelectedType();
    if (!t)
        return;
    const int row = m_lists->GrilleTypes->currentIndex().row();
    if (ShowMessageKind(DeleteTypeQuestion(t->Name), mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    DeleteType(DataObject->Types, t);
    RefreshTypesGrid(m_session->account());
    selectRowAfterDeletion(m_lists->GrilleTypes, row);
}

void MainWindow::showPaymentTypeOperations()
{
    const PaymentType *t = GetSelectedType();
    if (!operationsWanted(FormFilterShown, t != nullptr, QStringLiteral("Ningún tipo seleccionado")))
        return;
    ListFilterRequest r;
    r.Type = t->Name;
    showFilteredRegister(r);
}
