#pragma once

#include "errors/ErrorReport.h"

#include <QApplication>
#include <functional>

// The application object of the program: a failure (a C++ exception) thrown
// by an event handler is caught before it reaches the event loop, which
// can't survive it, and handed to the failure handler (the error report
// window). The program goes on with the next event.
//
// While the handler runs it is not called again: a failure inside it is
// written to the log and dropped, so a fault in the report can't loop.
class GuardedApplication : public QApplication
{
    Q_OBJECT
public:
    using FailureHandler = std::function<void(const FailureInfo &)>;

    GuardedApplication(int &argc, char **argv);
    ~GuardedApplication() override;

    // The running application object when it is this class; null otherwise
    // (before it is made, after it is gone, or under another application class).
    static GuardedApplication *instance();

    bool notify(QObject *receiver, QEvent *event) override;

    // The handler in use (null: failures are only written to the log).
    void setFailureHandler(FailureHandler handler) { m_handler = std::move(handler); }
    bool hasFailureHandler() const { return bool(m_handler); }
    // Failures caught while the handler was busy or absent (for the log and tests).
    int droppedFailures() const { return m_dropped; }

    // Hands a failure to the handler as notify does (used by notify and by
    // code that catches a failure itself, such as a timer callback).
    void reportFailure(const FailureInfo &failure);

private:
    FailureHandler m_handler;
    bool m_busy = false;
    int m_dropped = 0;
};
