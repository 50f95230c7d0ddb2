#include "ui/widgets/WindowPositions.h"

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
