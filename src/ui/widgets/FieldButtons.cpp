/*
 * Draws the two button icons, makes the buttons that carry them, and places windows beside a field
 * without leaving the screen. placeBelow chooses the side of the anchor and leaves the final
 * clamping to moveOnScreen. showAsReadOnly stands apart and changes only the field it is given.
 */
#include "ui/widgets/FieldButtons.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace FieldButtons {

QIcon calendarIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 13, 12);
    p.fillRect(2, 3, 12, 3, QColor(0xC0, 0x30, 0x30));
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawLine(4, 1, 4, 3);
    p.drawLine(11, 1, 11, 3);
    // Two rows of four day marks, 3 pixels apart: x is 3, 6, 9, 12 and y is 8, 11.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            p.fillRect(3 + c * 3, 8 + r * 3, 2, 2, QColor(0x50, 0x50, 0x50));
    return QIcon(pm);
}

QIcon calculatorIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(QColor(0xE8, 0xE8, 0xE8));
    p.drawRect(2, 0, 11, 15);
    p.fillRect(4, 2, 8, 3, QColor(0x9C, 0xC4, 0x9C));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p.fillRect(4 + c * 3, 7 + r * 3, 2, 2, QColor(0x40, 0x40, 0x40));
    return QIcon(pm);
}

QToolButton *makeButton(const QIcon &icon, const QString &toolTip, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setIcon(icon);
    b->setToolTip(toolTip);
    // A click on the button leaves the focus in the field being edited.
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(22, 22);
    b->setIconSize(QSize(16, 16));
    return b;
}

void moveOnScreen(QWidget *window, QPoint pos)
{
    QScreen *screen = QGuiApplication::screenAt(pos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // A window not shown yet may still lack its final size, so the larger of its present and
    // preferred sizes counts.
    const QSize size = window->frameGeometry().size().expandedTo(window->sizeHint());
    if (screen) {
        const QRect area = screen->availableGeometry();
        // With an area from 0 to 1919 and a window 300 wide, x = 1800 becomes 1619. The inner qMax
        // keeps the upper bound from falling below the lower one, so a window wider than the area
        // starts at its left edge.
        pos.setX(qBound(area.left(), pos.x(), qMax(area.left(), area.right() - size.width())));
        pos.setY(qBound(area.top(), pos.y(), qMax(area.top(), area.bottom() - size.height())));
    }
    window->move(pos);
}

void placeBelow(QWidget *window, const QWidget *anchor)
{
    if (!anchor) {
        return;
    }
    QPoint pos = anchor->mapToGlobal(QPoint(0, anchor->height() + 2));
    QScreen *screen = QGuiApplication::screenAt(pos);
    const QSize size = window->sizeHint();
    // When the window would pass the bottom, it goes above the anchor with the same gap of 2
    // pixels.
    if (screen && pos.y() + size.height() > screen->availableGeometry().bottom())
        pos = anchor->mapToGlobal(QPoint(0, -size.height() - 2));
    moveOnScreen(window, pos);
}

} // namespace FieldButtons

void showAsReadOnly(QLineEdit *edit)
{
    edit->setReadOnly(true);
    QPalette palette = edit->palette();
    // Each colour group has its own Base, so all three are changed to keep the look when the
    // window is inactive or the field disabled.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Window));
    edit->setPalette(palette);
    // Tab skips the field, while a click still allows its text to be selected.
    edit->setFocusPolicy(Qt::ClickFocus);
}
