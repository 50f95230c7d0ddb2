// The pictures, buttons and panels of the list pages.

#include "ui/lists/ListPageWidgets.h"

#include "ui/widgets/PanelWidgets.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

// The callback draws in logical units whatever the screen scale: at a ratio of 1.5 a picture of
// size 16 has 24 by 24 device pixels, yet its coordinates still run from 0 to 16. Without an
// application object the ratio is 1.
QPixmap drawnPicture(int size, const std::function<void(QPainter &)> &draw)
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

// The numbers are those the models give under ImageIndexRole; one without a picture yields a null
// pixmap.
QPixmap listGridPicture(int index)
{
    switch (index) {
    case 0: // expense: a red disc with a minus
    case 2: // income: a green disc with a plus
        return drawnPicture(16, [index](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(index == 2 ? QColor(0x2E, 0x8B, 0x3A) : QColor(0xC6, 0x2B, 0x28));
            p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(5, 8), QPointF(11, 8));
            // The second stroke crosses the first at (8, 8) and turns the minus into a plus.
            if (index == 2)
                p.drawLine(QPointF(8, 5), QPointF(8, 11));
        });
    case 5: // payee: a person
        return drawnPicture(16, [](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x1F, 0x8A, 0x9A));
            p.drawEllipse(QRectF(5, 1.5, 6, 6));
            QPainterPath body;
            body.moveTo(2, 15);
            // Both control points lie at 8.5, so the curve peaks at (15 + 3 * 8.5 + 3 * 8.5 + 15)
            // / 8, about 10.1, and leaves a gap under the head, which ends at 7.5.
            body.cubicTo(2, 8.5, 14, 8.5, 14, 15);
            body.closeSubpath();
            p.drawPath(body);
        });
    default:
        return QPixmap();
    }
}

// An unknown kind matches no branch and gives a fully transparent icon, without any error.
QIcon listCommandIcon(const QString &kind)
{
    return QIcon(drawnPicture(18, [kind](QPainter &p) {
        const QColor blue(0x2F, 0x6F, 0xB5), red(0xC6, 0x2B, 0x28), green(0x2E, 0x8B, 0x3A), grey(0x55, 0x55, 0x55);
        // The helper also removes the brush, so shapes drawn after it are outlines; filled shapes
        // set their own brush.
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
            // The blue dot is drawn last, over the lower right of the disc, and ends at 17.5, just
            // inside the 18-unit picture.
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
            // The lens has its centre at 7 and a radius of 4.5, so its rim crosses the diagonal
            // near 10.2; the handle starts just beyond it.
            p.drawLine(QPointF(11, 11), QPointF(15.5, 15.5));
        } else if (kind == QLatin1String("list")) {
            pen(blue, 2);
            for (int y : {4, 9, 14}) {
                // The one-unit stroke with round caps reads as a bullet in front of each line.
                p.drawLine(QPointF(2.5, y), QPointF(3.5, y));
                p.drawLine(QPointF(6.5, y), QPointF(15.5, y));
            }
        } else if (kind == QLatin1String("print")) {
            p.setPen(QPen(grey, 1.2));
            p.setBrush(Qt::white);
            // The order matters: the body covers the foot of this sheet, and the printed sheet is
            // then drawn over the body.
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

QPushButton *listPageButton(const char *objectName, const QString &text, const QString &icon)
{
    auto *b = new QPushButton(listCommandIcon(icon), text);
    // The object name is the key by which connectCommand finds the button.
    b->setObjectName(QString::fromLatin1(objectName));
    b->setIconSize(QSize(18, 18));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoDefault(false);
    // With the focus taken by Tab only, a click on the button leaves the keyboard focus in the
    // list.
    b->setFocusPolicy(Qt::TabFocus);
    b->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 5px 8px; border-radius: 3px; }"
                                    "QPushButton:hover { background: palette(midlight); }"
                                    "QPushButton:pressed { background: palette(mid); }"));
    return b;
}

// The layout makes the buttons and the details label children of the panel, which then owns them.
// `details` may be null, which drops that whole section; `popup` is only referenced and must exist
// whenever the last button is clicked.
QWidget *buildListPanel(const QString &title, const QList<QPushButton *> &buttons, QLabel *details, QMenu *popup,
                        const char *moreName)
{
    auto *panel = new QFrame;
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFixedWidth(236);
    auto *l = new QVBoxLayout(panel);
    l->setSpacing(1);
    l->addWidget(panelSectionTitle(title));
    for (QPushButton *b : buttons)
        l->addWidget(b);
    if (details) {
        l->addSpacing(6);
        l->addWidget(panelSectionTitle(QStringLiteral("Detalles")));
        details->setWordWrap(true);
        // The format is fixed because detailLine returns markup; automatic detection is not relied
        // on.
        details->setTextFormat(Qt::RichText);
        details->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        details->setContentsMargins(4, 4, 4, 4);
        details->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->addWidget(details);
    }
    // The stretch takes the spare height and keeps the last button at the bottom of the panel.
    l->addStretch(1);
    auto *more = new QPushButton(QStringLiteral("Más opciones"));
    more->setObjectName(QString::fromLatin1(moreName));
    more->setAutoDefault(false);
    more->setMinimumHeight(26);
    QObject::connect(more, &QPushButton::clicked, more, [more, popup] {
        // The menu opens with its corner at the button's lower left, and exec() returns once it is
        // closed.
        popup->exec(more->mapToGlobal(QPoint(0, more->height())));
    });
    l->addWidget(more);
    return panel;
}

QAction *popupMenuAction(QMenu *menu, QWidget *page, const char *objectName, const QString &text,
                         const QString &shortcut, const char *icon)
{
    QAction *a = menu->addAction(listCommandIcon(QString::fromLatin1(icon)), text);
    a->setObjectName(QString::fromLatin1(objectName));
    // An action without a shortcut lives in the menu alone, which owns it in either case.
    if (!shortcut.isEmpty()) {
        a->setShortcut(QKeySequence(shortcut));
        // This context limits the shortcut to when the focus is in the page or one of its
        // children, so several pages can use the same keys. It works through the widgets holding
        // the action, hence the addAction on the page: the closed menu never has the focus.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        page->addAction(a);
    }
    return a;
}

void popUpOnRightClick(QAbstractItemView *view, QMenu *popup, QObject *context)
{
    // The signal below is sent only under this policy.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // Scroll areas report the position in viewport coordinates, so mapping from the view itself
    // would be off by its frame and any header. The connection ends when `context` is destroyed,
    // and exec() emits aboutToShow, which lets enableWhenSelected refresh the entries first.
    QObject::connect(view, &QWidget::customContextMenuRequested, context,
                     [view, popup](const QPoint &pos) { popup->exec(view->viewport()->mapToGlobal(pos)); });
}
