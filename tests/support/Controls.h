#pragma once

// Finding a window's controls by their object names in tests: a control that
// is not there stops the test at once, naming it.

#include <QObject>
#include <QString>
#include <QtGlobal>

// `parent`: a pointer to the window (raw, unique_ptr or QPointer).
template<class W, class Parent>
W *child(const Parent &parent, const char *objectName)
{
    const QObject *window = &*parent;
    W *found = window->template findChild<W *>(QString::fromUtf8(objectName));
    if (!found)
        qFatal("No control named %s of the expected type in %s", objectName, qPrintable(window->objectName()));
    return found;
}
