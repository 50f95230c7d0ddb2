/*
 * Stands in for the user in tests: it installs itself as the program's interface while it exists,
 * records what it is asked or told, and answers from queues the test fills. The free functions
 * below read and write whole files for the tests.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>

ScriptedUi::ScriptedUi() { SetUi(this); }

ScriptedUi::~ScriptedUi() { SetUi(nullptr); }

int ScriptedUi::messageBox(const QString &text, const QString &caption, BoxIcon, BoxButtons buttons)
{
    // Recorded before answering, so a test sees the box whichever answer is used.
    boxes.append({caption, text, QString()});
    // Queued answers go first, in order; once they run out, each button set has a fixed answer.
    if (!answers.isEmpty())
        return answers.takeFirst();
    switch (buttons) {
    case BoxButtons::YesNo:
    case BoxButtons::YesNoCancel: return mrYes;
    case BoxButtons::RetryCancel: return mrRetry;
    case BoxButtons::AbortRetryIgnore: return mrAbort;
    default: return mrOk;
    }
}

bool ScriptedUi::askYesNo(const QString &caption, const QString &text, const QString &detail)
{
    boxes.append({caption, text, detail});
    return askYesNoAnswer;
}

void ScriptedUi::showInfo(const QString &caption, const QString &text, const QString &detail)
{
    boxes.append({caption, text, detail});
}

void ScriptedUi::showError(const QString &text, const QString &detail)
{
    boxes.append({QStringLiteral("Error"), text, detail});
}

bool ScriptedUi::promptPassword(const QString &, const QString &attempt, QString *typed)
{
    attempts.append(attempt);
    // With no password left the prompt counts as cancelled and *typed is untouched.
    if (passwords.isEmpty())
        return false;
    *typed = passwords.takeFirst();
    return true;
}

void ScriptedUi::setWaitCursor(bool on) { waitOn += on ? 1 : -1; }

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    // A file that can't be opened reads the same as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void WriteAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data);
}

QString SharedRealDataDir()
{
    const QString dir = QStringLiteral(TALVERA_SHARED_DIR "/realdata");
    // An empty string tells the caller that the folder is absent.
    return QDir(dir).exists() ? QDir(dir).canonicalPath() : QString();
}
