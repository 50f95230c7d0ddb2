#pragma once

#include "UserPrompts.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <functional>

// Records every box the core shows and answers from a script, so that tests
// check the exact texts without a display.
class ScriptedUi : public UserPrompts
{
public:
    struct Box { QString caption; QString text; QString detail; };
    QList<Box> boxes;
    QList<int> answers;          // answers of the next questions (boxes of more than one button), in order;
                                 // then the first button
    QStringList passwords;       // the next typed passwords; empty list = cancel
    QStringList attempts;        // the attempt texts shown by the password dialog
    QList<int> choiceAnswers;    // answers of the next askChoice boxes (button indexes), in order;
                                 // then the last (cancelling) button
    QList<QStringList> choiceButtons; // the buttons each askChoice box showed
    bool askYesNoAnswer = false;
    QList<bool> askYesNoAnswers; // answers of the next askYesNo boxes, in order (then askYesNoAnswer)
    int waitOn = 0;

    ScriptedUi();
    ~ScriptedUi() override;

    int messageBox(const QString &text, const QString &caption, BoxIcon icon, BoxButtons buttons) override;
    bool askYesNo(const QString &caption, const QString &text, const QString &detail) override;
    int askChoice(const QString &caption, const QString &text, const QStringList &choices) override;
    void showInfo(const QString &caption, const QString &text, const QString &detail) override;
    void showError(const QString &text, const QString &detail) override;
    bool promptPassword(const QString &caption, const QString &attempt, QString *typed) override;
    void setWaitCursor(bool on) override;

    QString lastText() const { return boxes.isEmpty() ? QString() : boxes.last().text; }
};

// Reads a whole file (empty when missing).
QByteArray ReadAll(const QString &path);
// Writes a file directly (for fixtures).
void writeAll(const QString &path, const QByteArray &data);
// Runs `read` on another thread. When it has not come back after a few
// seconds it is waiting on the named pipe `fifo`: a writer is opened and
// closed to release it, and the answer is false.
bool returnsWithoutWriter(const QString &fifo, const std::function<void()> &read);
// Where the shared real-data folder is ("realdata" under TALVERA_SHARED_DIR,
// taken from the environment when set there, else the folder beside the
// sources), or empty when absent: the tests that read it then skip.
// When TALVERA_REQUIRE_SHARED is set (the CI job sets it), an absent folder
// is recorded as a failure of the calling test instead, so that a run without
// the real data can't pass as green.
QString sharedRealDataDir();

// What poppler's pdfinfo and pdftotext read in a PDF: its page count, its
// title and its text (pages separated by form feeds, "-layout" kept).
// `available` is false when the tools are not installed: the caller skips,
// except that under TALVERA_REQUIRE_SHARED a missing tool fails the test.
struct PdfFacts
{
    bool available = false;
    int pages = 0;
    QString title;
    QString text;
    QStringList pageTexts() const;
};
PdfFacts readPdf(const QByteArray &pdf);

// Points the user and machine settings, the data folder and the runtime
// folder at a private temporary tree, so that a test never touches the real
// ones (nor /etc/xdg when run as root). Keep the object alive for the test.
class IsolatedFolders
{
public:
    IsolatedFolders();
    QString root() const { return m_dir.path(); }
    QString dataFolder() const;        // the program's default data folder
    QString userIni() const;           // per-user MainData.ini
    QString machineIni() const;        // machine-wide MainData.ini
    QProcessEnvironment environment() const; // for child processes

private:
    QTemporaryDir m_dir;
};
