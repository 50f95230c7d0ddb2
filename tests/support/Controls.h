#pragma once

// Finding a window's controls by object name in tests, failing loudly when one is missing.

#include <QObject>
#include <QString>
#include <QtGlobal>

template<class W> W *child(QObject *parent, const char *objectName)
{
    W *w = parent ? parent->findChild<W *>(QString::fromLatin1(objectName)) : nullptr;
    if (!w)
        qFatal("no control named %s", objectName);
    return w;
}
