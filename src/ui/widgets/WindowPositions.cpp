#include "WindowPositions.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

QScreen *screenOf(QWidget *form)
{
    QScreen *screen = form->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

// Enough of the window on some screen to grab it with the mouse.
bool reachableOnSomeScreen(const QRect &bounds)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect shared = bounds.intersected(screen->availableGeometry());
        if (shared.width() >= 50 && shared.height() >= 30)
            return true;
    }
    return false;
}

void centreOnScreen(QWidget *form, QScreen *screen)
{
    QRect frame = form->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    form->move(frame.topLeft());
}

} // namespace

void storeFormPosition(QWidget *form, Settings *config)
{
    if (!form || !config || form->objectName().isEmpty())
        return;
    Settings::FormPosition position;
    if (form->isMaximized() || form->isFullScreen()) {
        position.maximized = true;
    } else {
        position.bounds = form->isMinimized() ? form->normalGeometry() : form->geometry();
        if (!position.bounds.isValid())
            return;
    }
    config->writeFormPosition(form->objectName(), position);
}

void loadFormPosition(QWidget *form, Settings *config)
{
    if (!form || !config || form->objectName().isEmpty())
        return;
    QScreen *screen = screenOf(form);
    if (const auto position = config->readFormPosition(form->objectName())) {
        if (reachableOnSomeScreen(position->bounds) || !screen) {
            form->setGeometry(position->bounds);
        } else {
            const QRect area = screen->availableGeometry();
            form->resize(position->bounds.size().boundedTo(area.size()));
            centreOnScreen(form, screen);
        }
        if (position->maximized)
            form->setWindowState(form->windowState() | Qt::WindowMaximized);
        return;
    }
    if (!screen)
        return;
    // A first start: the normal bounds fit the work area, centred, so that
    // the title bar is on the screen whatever the window manager does; with
    // MaximizeForm the window is then maximised (the window manager's own
    // state, with its title bar and buttons in reach).
    form->resize(form->size().boundedTo(screen->availableGeometry().size()));
    centreOnScreen(form, screen);
    if (config->MaximizeForm)
        form->setWindowState(form->windowState() | Qt::WindowMaximized);
}

QPoint placeBeside(const QRect &caller, const QSize &size, const QRect &screen)
{
    // Pushes a coordinate inside [low, high - extent], the low side winning
    // when the window is larger than the room.
    const auto inside = [](int value, int extent, int low, int high) {
        return qMax(low, qMin(value, high - extent));
    };
    const int right = screen.x() + screen.width();
    const int bottom = screen.y() + screen.height();
    const int alongY = inside(caller.y(), size.height(), screen.y(), bottom);
    const int alongX = inside(caller.x(), size.width(), screen.x(), right);
    if (caller.x() + caller.width() + size.width() <= right)
        return {qMax(screen.x(), caller.x() + caller.width()), alongY};
    if (caller.x() - size.width() >= screen.x())
        return {qMin(right - size.width(), caller.x() - size.width()), alongY};
    if (caller.y() + caller.height() + size.height() <= bottom)
        return {alongX, qMax(screen.y(), caller.y() + caller.height())};
    if (caller.y() - size.height() >= screen.y())
        return {alongX, qMin(bottom - size.height(), caller.y() - size.height())};
    return {alongX, alongY};
}
