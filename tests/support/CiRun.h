#pragma once

#include <QByteArray>
#include <QTest>

// True in a CI run (CI set to anything but "", 0, false or no, or
// TALVERA_REQUIRE_SHARED set): there every tool the suite checks its results
// with is installed, so a missing one is a failure, never a skip.
inline bool isCiRun()
{
    const QByteArray ci = qgetenv("CI");
    const bool ciSet = !ci.isEmpty() && ci != "0" && ci.toLower() != "false" && ci != "no";
    return ciSet || !qEnvironmentVariableIsEmpty("TALVERA_REQUIRE_SHARED");
}

// Ends the calling test because `why` (a tool, a privilege; a text or a
// QByteArray) is missing on this machine: a skip that says so in a user's
// run, a failure in a CI run.
#define SKIP_WITHOUT(why)                                                                           \
    do {                                                                                            \
        const QByteArray missing_ = QByteArray(why);                                                \
        if (isCiRun())                                                                              \
            QFAIL(QByteArray(missing_ + " (a CI run must have it)").constData());                   \
        QSKIP(missing_.constData());                                                                \
    } while (false)
