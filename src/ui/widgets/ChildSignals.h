#pragma once

#include <QCoreApplication>
#include <QObject>

// Cuts every connection from the window's own controls (and from the
// application object) to the window. Called first in a window's destructor:
// deleting the controls still makes them signal (the field that has the focus
// loses it and says it was left), and by then the window is half destroyed,
// so none of its slots may run.
inline void disconnectChildSignals(QObject *window)
{
    for (QObject *child : window->findChildren<QObject *>())
        QObject::disconnect(child, nullptr, window, nullptr);
    if (QCoreApplication::instance())
        QObject::disconnect(QCoreApplication::instance(), nullptr, window, nullptr);
}
