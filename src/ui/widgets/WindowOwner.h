#pragma once

#include <QApplication>
#include <QWidget>

// What a dialog gets from the window it belongs to (the main window's sound
// player, its printer): the first of the widget and its parents that is a `T`;
// a dialog opened without a parent asks the active window's. Null when none is.
template <class T>
T *windowOwner(const QWidget *widget)
{
    const auto find = [](const QWidget *from) -> T * {
        for (QWidget *w = const_cast<QWidget *>(from); w; w = w->parentWidget())
            if (auto *owner = dynamic_cast<T *>(w))
                return owner;
        return nullptr;
    };
    T *owner = find(widget);
    return owner ? owner : find(QApplication::activeWindow());
}
