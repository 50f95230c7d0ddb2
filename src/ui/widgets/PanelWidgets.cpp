/*
 * Builds the small pieces that panels and settings pages share: titles, a page frame, a list icon,
 * a refill of the category list and a button that mirrors an action. The widgets come back without
 * a parent, so they belong to the caller until a layout or a parent takes them.
 */
#include "ui/widgets/PanelWidgets.h"

#include "model/CategoryTree.h"

#include <QAction>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPen>
#include <QPolygonF>
#include <QPushButton>
#include <QFrame>
#include <QListWidget>
#include <QSignalBlocker>
#include <QLabel>
#include <QVBoxLayout>

QFrame *panelSectionTitle(const QString &text, int topMargin)
{
    auto *f = new QFrame;
    auto *l = new QVBoxLayout(f);
    l->setContentsMargins(0, topMargin, 0, 2);
    auto *t = new QLabel(text);
    QFont font = t->font();
    font.setBold(true);
    t->setFont(font);
    t->setStyleSheet(QStringLiteral("color: #1F4F8A;"));
    l->addWidget(t);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    l->addWidget(line);
    return f;
}

QLabel *boldPanelLabel(const QString &text)
{
    auto *l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QLabel *panelPageTitle(const QString &text)
{
    QLabel *title = boldPanelLabel(text);
    QFont f = title->font();
    // Scaled from the font in use: 10 points become 13.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    title->setFont(f);
    title->setStyleSheet(QStringLiteral("color: #1F4F8A;"));
    return title;
}

QWidget *titledSettingsPage(const QString &title, QLayout *content)
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    auto *heading = new QLabel(title);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    heading->setFont(font);
    heading->setStyleSheet(QStringLiteral("color: #2F6FB5;"));
    v->addWidget(heading);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    v->addWidget(line);
    v->addSpacing(6);
    // The page's layout takes ownership of `content`, which must not already sit in another
    // layout.
    v->addLayout(content);
    v->addStretch(1);
    return w;
}

void refillCategoryList(QListWidget *list, const CategoryTree *tree)
{
    // Read before clear(), which deletes the items, the current one included.
    const QString chosen = list->currentItem() ? list->currentItem()->text() : QString();
    // Blocked until the function returns, so slots see neither the emptied list nor the restored
    // choice; a chosen name that is gone from the tree is dropped silently too.
    QSignalBlocker block(list);
    list->clear();
    if (tree)
        list->addItems(tree->names());
    const auto found = list->findItems(chosen, Qt::MatchExactly);
    if (!chosen.isEmpty() && !found.isEmpty())
        list->setCurrentItem(found.first());
}

QIcon settingsListIcon()
{
    QPixmap pm(16, 16);
    // A new pixmap has undefined content; the corners outside the disc need this fill.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2F, 0x6F, 0xB5));
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(6.5, 4.5), QPointF(10, 8), QPointF(6.5, 11.5)}));
    return QIcon(pm);
}

void followCommand(QPushButton *button, QAction *command)
{
    const auto follow = [button, command] {
        button->setVisible(command->isVisible());
        button->setEnabled(command->isEnabled());
    };
    // Run once by hand, because changed() comes only with a later change. The button should have
    // its parent by now: setVisible(true) on a widget without one opens it as a window.
    follow();
    // With the button as context, the connection ends when the button is destroyed.
    QObject::connect(command, &QAction::changed, button, follow);
    QObject::connect(button, &QPushButton::clicked, command, &QAction::trigger);
}
