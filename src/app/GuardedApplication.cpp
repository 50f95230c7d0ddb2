/*
 * Routes exceptions that escape event handlers into one failure path. notify wraps Qt's own
 * dispatch and passes what it catches to reportFailure, which runs the installed handler or, when
 * there is none or one is already running, logs the failure and counts it.
 */
#include "app/GuardedApplication.h"

#include <QtDebug>

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

GuardedApplication::~GuardedApplication() = default;

GuardedApplication *GuardedApplication::instance()
{
    return qobject_cast<GuardedApplication *>(QCoreApplication::instance());
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportFailure(currentFailure());
    }
    return false;
}

void GuardedApplication::reportFailure(const FailureInfo &failure)
{
    if (!m_handler || m_busy) {
        ++m_dropped;
        qCritical("Fallo no controlado: %s: %s", qPrintable(failure.className), qPrintable(failure.message));
        return;
    }
    // The handler is taken away while it runs, and put back after (unless
    // it was replaced meanwhile).
    m_busy = true;
    // Runs a copy, so a handler that calls setFailureHandler does not destroy the function it is
    // executing in.
    FailureHandler handler = m_handler;
    try {
        handler(failure);
    } catch (...) {
        const FailureInfo inner = currentFailure();
        ++m_dropped;
        qCritical("Fallo durante el informe de error: %s: %s", qPrintable(inner.className),
                  qPrintable(inner.message));
    }
    m_busy = false;
}
