#pragma once

#include "CiRun.h"
#include "storage/ProgramPassword.h"
#include "model/UserPrompts.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <array>
#include <functional>
#include <optional>

// The least cost a password hash may have: tests that store program
// passwords give it so that they stay fast.
inline constexpr PasswordHashCost kFastPasswordHash{1000};

// Records every box the core shows and answers from a script, so that tests
// check the exact texts without a display. A question the script has no
// answer for fails the test (it is answered with the button that changes
// least), and so do scripted answers still unused when the object goes.
class ScriptedUi : public UserPrompts
{
public:
    struct Box
    {
        QString caption;
        QString text;
        QString detail;
        // The answer Enter gives: a ModalResult for a box or a yes/no
        // question (mrOk for a box of one button), -1 for a choice.
        int defaultAnswer = mrNone;
        // A choice: the index of the button Enter presses; -1 otherwise.
        int defaultChoice = -1;
    };
    QList<Box> boxes;
    QList<int> answers;          // answers of the next questions (boxes of more than one button), in order
    QStringList passwords;       // the next typed passwords; none left = cancel
    QStringList attempts;        // the attempt texts shown by the password dialog
    QList<int> choiceAnswers;    // answers of the next askChoice boxes (button indexes), in order
    QList<QStringList> choiceButtons; // the buttons each askChoice box showed
    std::optional<bool> askYesNoAnswer; // the answer of every askYesNo box once askYesNoAnswers is used up
    QList<bool> askYesNoAnswers; // answers of the next askYesNo boxes, in order
    int waitOn = 0;
    // Every progress window shown: its title, bars, the values set while it
    // was open (bar, value, maximum) and whether it was closed.
    struct Progress
    {
        QString title;
        QStringList bars;
        QList<std::array<qint64, 3>> steps;
        bool ended = false;
    };
    QList<Progress> progress;

    ScriptedUi();
    ~ScriptedUi() override;

    int messageBox(const QString &text, const QString &caption, BoxIcon icon, BoxButtons buttons,
                   int defaultAnswer = mrNone) override;
    bool askYesNo(const QString &caption, const QString &text, const QString &detail,
                  int defaultAnswer = mrYes) override;
    int askChoice(const QString &caption, const QString &text, const QStringList &choices,
                  int defaultChoice = -1) override;
    void showInfo(const QString &caption, const QString &text, const QString &detail) override;
    void showError(const QString &text, const QString &detail) override;
    bool promptPassword(const QString &caption, const QString &attempt, QString *typed) override;
    void setWaitCursor(bool on) override;
    void progressBegin(const QString &title, const QStringList &bars) override;
    void progressSet(int bar, qint64 value, qint64 maximum) override;
    void progressEnd() override;

    QString lastText() const { return boxes.isEmpty() ? QString() : boxes.last().text; }
    // The answer Enter gave on the last box (defaultAnswer above).
    int lastDefault() const { return boxes.isEmpty() ? mrNone : boxes.last().defaultAnswer; }
    // Starts a new script on the same prompts (for a fixture whose session
    // keeps them): what was scripted must have been used, then the record and
    // the answers are emptied.
    void restart();

private:
    void checkLeftovers() const;
    static void unscripted(const QString &what);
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
// `available` is false only when the tools are not installed: the caller then
// ends with SKIP_WITHOUT. A PDF the tools can't read (either exits non-zero,
// crashes or hangs) is recorded as a failure of the calling test, with what
// the tool said, and its facts stay empty.
struct PdfFacts
{
    bool available = false;
    int pages = 0;
    QString title;
    QString text;
    QStringList pageTexts() const;
};
PdfFacts readPdf(const QByteArray &pdf);

// Closes a folder to new files while it lives, for this process too when it
// runs as root (as CI does): its write permission is taken away and it is
// made immutable (the "i" attribute, which binds root as well). closed() says
// whether a file can no longer be made in it; when it can, the caller ends
// with SKIP_WITHOUT. The destructor opens the folder again.
class ClosedFolder
{
public:
    explicit ClosedFolder(const QString &path);
    ~ClosedFolder();
    ClosedFolder(const ClosedFolder &) = delete;
    ClosedFolder &operator=(const ClosedFolder &) = delete;
    bool closed() const;

private:
    QString m_path;
    bool m_immutable = false;
};

// Makes a file unwritable to this process while it lives, for root too: its
// write permission is taken away and, when that is not enough (root), it is
// made immutable. unwritable() says whether it can no longer be opened for
// writing; when it still can, why() says what refused (the privilege, or the
// file system, named, that has no immutable attribute) and the caller ends
// with SKIP_WITHOUT(why()). The destructor makes it writable again.
class UnwritableFile
{
public:
    explicit UnwritableFile(const QString &path);
    ~UnwritableFile();
    UnwritableFile(const UnwritableFile &) = delete;
    UnwritableFile &operator=(const UnwritableFile &) = delete;
    bool unwritable() const;
    QByteArray why() const { return m_why; }

private:
    QString m_path;
    bool m_immutable = false;
    QByteArray m_why;
};

// While it lives, no file this process writes may grow past `bytes`
// (RLIMIT_FSIZE): a longer write fails with EFBIG, as on a full disk, rather
// than raising SIGXFSZ (ignored meanwhile). Works for root as for anyone.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    qint64 m_oldSoft = 0;
    void (*m_oldHandler)(int) = nullptr;
};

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
