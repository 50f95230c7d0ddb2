#include "GuardedApplication.h"

#include <QtDebug>

namespace {
GuardedApplication::FailureHandler g_handler;
bool g_busy = false;
int g_dropped = 0;
} // namespace

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

GuardedApplication::~GuardedApplication() { g_handler = nullptr; }

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportFailure(currentFailure());
    }
    return false;
}

void GuardedApplication::setFailureHandler(FailureHandler handler) { g_handler = std::move(handler); }

bool GuardedApplication::hasFailureHandler() { return bool(g_handler); }

int GuardedApplication::droppedFailures() { return g_dropped; }

void GuardedApplication::reportFailure(const FailureInfo &failure)
{
    if (!g_handler || g_busy) {
        ++g_dropped;
        qCritical("Fallo no controlado: %s: %s", qPrintable(failure.className), qPrintable(failure.message));
        return;
    }
    // The handler is taken away while it runs, and put back after (unless
    // it was replaced meanwhile).
    g_busy = true;
    FailureHandler handler = g_handler;
    try {
        handler(failure);
    } catch (...) {
        const FailureInfo inner = currentFailure();
        ++g_dropped;
        qCritical("Fallo durante el informe de error: %s: %s", qPrintable(inner.className),
                  qPrintable(inner.message));
    }
    g_busy = false;
}
