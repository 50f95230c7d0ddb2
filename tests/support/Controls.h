#pragma once
// Finds the controls of a window by their object name in tests; a control
// that is missing stops the test run at once with its name.

#include <QObject>
#include <QString>
#include <QtGlobal>

template <class W>
W *child(const QObject *parent, const char *objectName)
{
    W *found = parent ? parent->findChild<W *>(QString::fromLatin1(objectName)) : nullptr;
    if (!found)
        qFatal("no %s named \"%s\" found", W::staticMetaObject.className(), objectName);
    return found;
}
