/*
 * Answers the program's questions from a test's script, reads files and PDFs for checks, and puts
 * folders, files, limits and settings into the state a test needs. ScriptedUi records a box first
 * and then takes the next answer from the queue for that kind of box. ClosedFolder, UnwritableFile
 * and FileSizeLimit change the system in their constructors and put it back in their destructors,
 * so they must outlive the code under test. Failures go to Qt Test through qFail, which does not
 * stop the caller: each function still returns a value after one.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/vfs.h>
#include <thread>
#include <unistd.h>

ScriptedUi::ScriptedUi() = default;

ScriptedUi::~ScriptedUi() { checkLeftovers(); }

void ScriptedUi::restart()
{
    // Must come before the clearing below, which would empty the queues it counts.
    checkLeftovers();
    boxes.clear();
    answers.clear();
    passwords.clear();
    attempts.clear();
    choiceAnswers.clear();
    choiceButtons.clear();
    askYesNoAnswer.reset();
    askYesNoAnswers.clear();
}

// Counts the four queues only. askYesNoAnswer is a standing answer that is not used up, so it may
// remain. Outside a test function there is no test to fail, and the check does nothing.
void ScriptedUi::checkLeftovers() const
{
    // Every scripted answer was meant for a question: one left over means a
    // question the test expected was never asked. (After a failure the test
    // stopped early: its leftovers say nothing more.)
    if (QTest::currentTestFunction() && !QTest::currentTestFailed()) {
        QStringList left;
        if (!answers.isEmpty())
            left << QStringLiteral("%1 box answer(s)").arg(answers.size());
        if (!choiceAnswers.isEmpty())
            left << QStringLiteral("%1 choice answer(s)").arg(choiceAnswers.size());
        if (!askYesNoAnswers.isEmpty())
            left << QStringLiteral("%1 yes/no answer(s)").arg(askYesNoAnswers.size());
        if (!passwords.isEmpty())
            left << QStringLiteral("%1 password(s)").arg(passwords.size());
        if (!left.isEmpty())
            unscripted(QStringLiteral("scripted answers never used: ") + left.join(QStringLiteral(", ")));
    }
}

void ScriptedUi::unscripted(const QString &what)
{
    // qFail records the failure and returns, so callers must still give an answer. The place it
    // reports is this line, which is why `what` has to carry the caption and text of the question.
    QTest::qFail(qPrintable(what), __FILE__, __LINE__);
}

int ScriptedUi::messageBox(const QString &text, const QString &caption, BoxIcon, BoxButtons buttons,
                           int defaultAnswer)
{
    if (qEnvironmentVariableIsSet("TALVERA_TRACE_BOXES"))
        qWarning("box [%s] %s", qPrintable(caption), qPrintable(text));
    // Recorded before any answer is chosen, so that a test can still inspect a box whose question
    // was not scripted.
    boxes.append({caption, text, QString(), boxDefault(buttons, defaultAnswer)});
    // A box with one button has one answer: the script is kept for the questions.
    if (buttons == BoxButtons::Ok)
        return mrOk;
    // The scripted value is returned as it is, without a check against `buttons`: the test must
    // queue a result that this box can give.
    if (!answers.isEmpty())
        return answers.takeFirst();
    unscripted(QStringLiteral("an unscripted question: [%1] %2").arg(caption, text));
    // The answer that changes least.
    switch (buttons) {
    case BoxButtons::YesNo: return mrNo;
    case BoxButtons::AbortRetryIgnore: return mrAbort;
    default: return mrCancel;
    }
}

int ScriptedUi::askChoice(const QString &caption, const QString &text, const QStringList &choices,
                          int defaultChoice)
{
    // A default outside the list falls back to the last button: with three choices, 1 stays 1,
    // while -1 and 3 both become 2.
    const int enter = defaultChoice >= 0 && defaultChoice < choices.size() ? defaultChoice : int(choices.size()) - 1;
    boxes.append({caption, text, QString(), -1, enter});
    choiceButtons.append(choices);
    if (!choiceAnswers.isEmpty())
        return choiceAnswers.takeFirst();
    unscripted(QStringLiteral("an unscripted choice: [%1] %2").arg(caption, text));
    return int(choices.size()) - 1;
}

// The queue goes first, then the standing answer; only when both are missing does the test fail,
// with "no" as the answer.
bool ScriptedUi::askYesNo(const QString &caption, const QString &text, const QString &detail, int defaultAnswer)
{
    // Any default other than mrNo is recorded as mrYes, since the box has just these two buttons.
    boxes.append({caption, text, detail, defaultAnswer == mrNo ? mrNo : mrYes});
    if (!askYesNoAnswers.isEmpty())
        return askYesNoAnswers.takeFirst();
    if (askYesNoAnswer)
        return *askYesNoAnswer;
    unscripted(QStringLiteral("an unscripted yes/no question: [%1] %2").arg(caption, text));
    return false;
}

void ScriptedUi::showInfo(const QString &caption, const QString &text, const QString &detail)
{
    boxes.append({caption, text, detail, mrOk});
}

void ScriptedUi::showError(const QString &text, const QString &detail)
{
    // The call brings no caption, so the record gets a fixed one that tests can compare with.
    boxes.append({QStringLiteral("Error"), text, detail, mrOk});
}

// An empty queue means cancel here, not a failure, and then `*typed` is left untouched. The
// attempt text is recorded in both cases.
bool ScriptedUi::promptPassword(const QString &, const QString &attempt, QString *typed)
{
    attempts.append(attempt);
    if (passwords.isEmpty())
        return false;
    *typed = passwords.takeFirst();
    return true;
}

// A balance, not a flag: on, on, off leaves 1, and 0 means that each "on" had its "off".
void ScriptedUi::setWaitCursor(bool on) { waitOn += on ? 1 : -1; }

// Recorded as they come: the program's own callers may close a window twice
// (the widget side takes it), so nothing here fails a test by itself.
void ScriptedUi::progressBegin(const QString &title, const QStringList &bars)
{
    progress.append(Progress{title, bars, {}, false});
}

void ScriptedUi::progressSet(int bar, qint64 value, qint64 maximum)
{
    // Values belong to the latest window. One that comes before the first window or after the
    // latest was closed is dropped, so `steps` holds just what was set while it was open.
    if (!progress.isEmpty() && !progress.last().ended)
        progress.last().steps.append({qint64(bar), value, maximum});
}

void ScriptedUi::progressEnd()
{
    if (!progress.isEmpty())
        progress.last().ended = true;
}

// A file that can't be opened and an empty file give the same answer; a test that must tell them
// apart has to check existence itself.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void writeAll(const QString &path, const QByteArray &data)
{
    // The QFile destructor flushes and closes the file on return, so another process can read the
    // data at once; readPdf relies on this.
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data);
}

QString sharedRealDataDir()
{
    // The environment wins over the path compiled in, and a variable that is set but empty counts
    // as unset.
    const QString shared = qEnvironmentVariableIsEmpty("TALVERA_SHARED_DIR")
                               ? QStringLiteral(TALVERA_SHARED_DIR)
                               : qEnvironmentVariable("TALVERA_SHARED_DIR");
    const QString dir = shared + QStringLiteral("/realdata");
    if (QDir(dir).exists())
        return QDir(dir).canonicalPath();
    if (!qEnvironmentVariableIsEmpty("TALVERA_REQUIRE_SHARED")) {
        // The caller skips on an empty answer: the failure recorded first
        // makes the test fail all the same.
        const QByteArray why = "the shared real-data folder " + QDir::cleanPath(dir).toLocal8Bit()
                               + " is absent and TALVERA_REQUIRE_SHARED is set";
        QTest::qFail(why.constData(), __FILE__, __LINE__);
    }
    return QString();
}

QStringList PdfFacts::pageTexts() const
{
    // pdftotext ends each page with a form feed, so the split leaves an empty last piece: "A\fB\f"
    // gives "A", "B" and "", and two pages remain. Only one piece is dropped, so a blank last
    // page, as in "A\f\f", still counts.
    QStringList pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

namespace {
// Runs one poppler tool on `file`; false (with a failure recorded for the
// calling test) when it does not end normally with status 0.
bool runPdfTool(const QString &program, const QStringList &arguments, QByteArray *out)
{
    QProcess p;
    p.start(program, arguments);
    const bool finished = p.waitForFinished(120000);
    if (!finished)
        p.kill();
    *out = p.readAllStandardOutput();
    // The exit status is tested before the exit code, because the code means nothing after a
    // crash.
    if (finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    const QByteArray why = QFileInfo(program).fileName().toLocal8Bit() + " could not read the PDF ("
                           + (finished ? (p.exitStatus() == QProcess::NormalExit
                                              ? "exit status " + QByteArray::number(p.exitCode())
                                              : QByteArray("crashed"))
                                       : QByteArray("no answer in 2 minutes"))
                           + "): " + p.readAllStandardError().trimmed();
    QTest::qFail(why.constData(), __FILE__, __LINE__);
    return false;
}
} // namespace

PdfFacts readPdf(const QByteArray &pdf)
{
    PdfFacts facts;
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdfinfo.isEmpty() || pdftotext.isEmpty())
        return facts;
    // Set before the tools run: from here on a problem is a failure of the test, no longer a
    // reason to skip it.
    facts.available = true;
    // Removed with its contents when this function returns, so everything needed from the PDF is
    // read into memory first.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.pdf"));
    writeAll(file, pdf);
    QByteArray info;
    if (!runPdfTool(pdfinfo, {file}, &info))
        return facts;
    QByteArray text;
    // The last "-" sends the text to standard output, where runPdfTool collects it, instead of to
    // a file beside the PDF.
    if (!runPdfTool(pdftotext, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), file,
                                QStringLiteral("-")},
                    &text))
        return facts;
    // Both labels are six characters long, hence mid(6): "Pages:   3" leaves "   3", which trims
    // to 3. The facts are filled in only after both tools have succeeded, so a failure can't leave
    // half of them.
    for (const QString &line : QString::fromUtf8(info).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Pages:")))
            facts.pages = line.mid(6).trimmed().toInt();
        else if (line.startsWith(QLatin1String("Title:")))
            facts.title = line.mid(6).trimmed();
    }
    facts.text = QString::fromUtf8(text);
    return facts;
}

namespace {
// Sets or clears the immutable attribute of a file or folder: 0, or the error
// number when the file system or the process's privileges don't allow it.
int setImmutable(const QString &path, bool on)
{
    // Reading is enough to change the attributes, so this works after the write permission is
    // gone. O_NONBLOCK keeps the open from waiting when the path is a named pipe.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int flags = 0;
    int error = 0;
    // The flags are read first and written back with one bit changed, so that the other attributes
    // of the file survive.
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        error = errno;
    } else {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
            error = errno;
    }
    ::close(fd);
    return error;
}

// The kind of file system `path` is on, as `mount` names the usual ones.
QByteArray fileSystemOf(const QString &path)
{
    struct statfs fs {};
    if (::statfs(QFile::encodeName(path).constData(), &fs) != 0)
        return "unknown";
    // The type field is signed on some platforms; the cast lets numbers with the high bit set,
    // such as 0x9123683E, match there too.
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53: return "ext2/3/4";
    case 0x58465342: return "xfs";
    case 0x9123683E: return "btrfs";
    case 0x01021994: return "tmpfs";
    case 0x794C7630: return "overlay";
    case 0x6969: return "nfs";
    case 0x65735546: return "fuse";
    case 0x4D44: return "vfat";
    case 0x2FC12FC1: return "zfs";
    case 0x858458F6: return "ramfs";
    case 0x9FA0: return "proc";
    default: return "type 0x" + QByteArray::number(qulonglong(fs.f_type), 16);
    }
}

// Why the immutable attribute could not be set on `path` (error from
// setImmutable): the privilege, or the file system that has no such attribute.
QByteArray immutableRefusal(const QString &path, int error)
{
    const QByteArray where = QFile::encodeName(path);
    // The error number separates a missing privilege, which another user could have, from a file
    // system that doesn't know the request (ENOTTY and the like), where only another folder helps.
    if (error == EPERM || error == EACCES)
        return "this process may not set the immutable attribute (root with CAP_LINUX_IMMUTABLE can), so root "
               "can still write " + where;
    if (error == ENOTTY || error == EOPNOTSUPP || error == EINVAL || error == ENOSYS)
        return "the file system of " + where + " (" + fileSystemOf(path)
               + ") has no immutable attribute, so root can still write it: the temporary folder (TMPDIR) "
                 "must be on one that has (ext4, xfs, btrfs, tmpfs)";
    return "the immutable attribute could not be set on " + where + " (error number "
           + QByteArray::number(error) + ")";
}
} // namespace

ClosedFolder::ClosedFolder(const QString &path) : m_path(path)
{
    // Read and execute stay, so the folder can still be listed and entered while nothing can be
    // created in it.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The attribute is tried only when a file can still be made, as for root, whom permission bits
    // don't stop. If it is refused, m_immutable stays false and closed() goes on answering false.
    if (!closed())
        m_immutable = setImmutable(path, true) == 0;
}

ClosedFolder::~ClosedFolder()
{
    // The attribute goes first: while it is set, even root can't change the permissions. It is
    // cleared only if this object set it.
    if (m_immutable)
        setImmutable(m_path, false);
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool ClosedFolder::closed() const
{
    // Creating a file is the real test, since permission bits say nothing about root. O_EXCL makes
    // an existing ".probe" count as closed, so the folder must not hold one. A probe that succeeds
    // is deleted again.
    const QByteArray probe = QFile::encodeName(m_path + QStringLiteral("/.probe"));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return true;
    ::close(fd);
    ::unlink(probe.constData());
    return false;
}

UnwritableFile::UnwritableFile(const QString &path) : m_path(path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    // Permissions were enough, so m_why stays empty. Below, it is filled either when the attribute
    // is refused or when the file still opens despite it.
    if (unwritable())
        return;
    const int error = setImmutable(path, true);
    m_immutable = error == 0;
    if (!m_immutable)
        m_why = immutableRefusal(path, error);
    else if (!unwritable())
        m_why = QFile::encodeName(path) + " is immutable and still opens for writing";
}

UnwritableFile::~UnwritableFile()
{
    if (m_immutable)
        setImmutable(m_path, false);
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool UnwritableFile::unwritable() const
{
    // Without O_CREAT and O_TRUNC the probe neither makes the file nor alters its contents.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    ::close(fd);
    return false;
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // An unlimited value is all ones, which becomes -1 here and turns back into the same value in
    // the destructor.
    m_oldSoft = qint64(limit.rlim_cur);
    // Ignored before the limit drops, so that no write can meet the new limit while the signal
    // would still end the process.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard one stays, since without it an unprivileged process
    // could not raise the limit again in the destructor.
    limit.rlim_cur = rlim_t(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    struct rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // The reverse order of the constructor: the limit is lifted before the signal gets its old
    // handler back.
    limit.rlim_cur = rlim_t(m_oldSoft);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_oldHandler);
}

IsolatedFolders::IsolatedFolders()
{
    QDir root(m_dir.path());
    for (const char *sub : {"config", "data", "etc", "run"})
        root.mkpath(QString::fromLatin1(sub));
    // Qt expects a runtime folder that its owner alone can use and complains about wider
    // permissions.
    QFile::setPermissions(root.filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_CONFIG_HOME", root.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", root.filePath("data").toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", root.filePath("etc").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", root.filePath("run").toLocal8Bit());
    // QSettings reads XDG_CONFIG_HOME once per process, at its first use: the
    // settings Qt keeps itself (QtProject.conf, the file dialogs' history)
    // would go on into the folder of the first test, deleted by then and made
    // again outside every test's tree. They follow this tree instead.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, root.filePath("config"));
        QSettings::setPath(format, QSettings::SystemScope, root.filePath("etc"));
    }
    // Made at once, with its parents, so that tests can put files there directly; the folders of
    // the two ini files are not created here.
    QDir().mkpath(dataFolder());
}

QString IsolatedFolders::dataFolder() const { return m_dir.filePath("data/VLK/Talvera/Cuentas"); }

QString IsolatedFolders::userIni() const { return m_dir.filePath("config/VLK/Talvera/MainData.ini"); }

QString IsolatedFolders::machineIni() const { return m_dir.filePath("etc/VLK/Talvera/MainData.ini"); }

QProcessEnvironment IsolatedFolders::environment() const
{
    // The four folders are set again from this object's tree, so a child process gets them
    // whatever the variables of this process hold by then. The offscreen platform lets it run
    // without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
    env.insert("XDG_DATA_HOME", m_dir.filePath("data"));
    env.insert("XDG_CONFIG_DIRS", m_dir.filePath("etc"));
    env.insert("XDG_RUNTIME_DIR", m_dir.filePath("run"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

bool returnsWithoutWriter(const QString &fifo, const std::function<void()> &read)
{
    // Written by the reader thread and read by the waiting one, hence atomic.
    std::atomic<bool> done{false};
    std::thread reader([&] {
        read();
        done = true;
    });
    // qWaitFor keeps handling this thread's events while it waits, for up to five seconds.
    const bool returned = QTest::qWaitFor([&] { return done.load(); }, 5000);
    if (!returned) {
        // Opening the pipe for writing releases a reader blocked on opening it, and closing it at
        // once gives that reader an end of file. `returned` is already fixed, so the release
        // doesn't change the answer.
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
        if (fd >= 0)
            ::close(fd);
    }
    // Needed on both paths: the thread uses `done` and `read` by reference, and destroying a
    // thread that was not joined ends the program.
    reader.join();
    return returned;
}
