#pragma once

// Finds the controls of a window by their object names in tests.

#include <QObject>
#include <QString>
#include <QtGlobal>

// The control of `parent` named `objectName` (its own controls before those of
// the windows it holds); a missing one ends the run with its name.
template <class W>
W *child(const QObject *parent, const char *objectName)
{
    W *c = parent->findChild<W *>(QString::fromLatin1(objectName));
    if (!c)
        qFatal("%s has no %s named \"%s\"", qPrintable(parent->objectName()), W::staticMetaObject.className(),
               objectName);
    return c;
}
