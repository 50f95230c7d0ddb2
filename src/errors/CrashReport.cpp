/*
 * Keeps a text file open while the program runs so that a fatal signal can be written down with
 * bare system calls, and reads such files back on a later run. install() fills the global buffer,
 * descriptor and alternate stack before it sets the handlers, because onFatalSignal() must not
 * allocate or use Qt. uninstall() takes the handlers away first and then the resources they use.
 * pending() goes through the files left in the folder, and read() finds the fields of each by the
 * same labels that the header and the handler wrote.
 */
#include "errors/CrashReport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Everything the handler touches is prepared beforehand.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = int(sizeof(kSignals) / sizeof(kSignals[0]));
struct sigaction g_previous[kSignalCount];
// Also tells whether install() is in force: -1 means no file and no handlers.
int g_fd = -1;
char g_header[1024];
size_t g_headerLength = 0;
char *g_altStack = nullptr;
QString g_path;

// write() may take only part of the text, so the loop goes on from where it stopped. An
// interrupted call is repeated; any other error, or a write of nothing, gives up the rest, as a
// handler has nobody to tell.
void writeAll(const char *text, size_t length)
{
    while (length > 0) {
        const ssize_t n = ::write(g_fd, text, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        text += n;
        length -= size_t(n);
    }
}

void writeText(const char *text) { writeAll(text, strlen(text)); }

const char *signalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "?";
    }
}

// Stands in for printf, which isn't async-signal-safe. Digits come out lowest first, so the buffer
// fills from its end. Negating as unsigned also works for the lowest long, whose positive value
// doesn't fit a long.
void writeDecimal(long value)
{
    char digits[24];
    int i = sizeof(digits);
    bool negative = value < 0;
    unsigned long v = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[--i] = char('0' + v % 10);
        v /= 10;
    } while (v && i > 1);
    if (negative)
        digits[--i] = '-';
    writeAll(digits + i, sizeof(digits) - size_t(i));
}

void writeHex(uintptr_t value)
{
    char digits[2 + 2 * sizeof(uintptr_t)];
    digits[0] = '0';
    digits[1] = 'x';
    for (size_t i = 0; i < 2 * sizeof(uintptr_t); ++i)
        digits[2 + i] = "0123456789abcdef"[(value >> (4 * (2 * sizeof(uintptr_t) - 1 - i))) & 0xF];
    writeAll(digits, sizeof(digits));
}

// Async-signal-safe: write(2) on the descriptor opened at start, then the
// default action of the signal (the handler was installed with SA_RESETHAND).
void onFatalSignal(int sig, siginfo_t *info, void *)
{
    const int savedErrno = errno;
    if (g_fd >= 0) {
        ::lseek(g_fd, 0, SEEK_SET);
        writeAll(g_header, g_headerLength);
        // The literal is split because a hex escape takes in all the hex digits that follow it and
        // would swallow the "a".
        writeText("Se\xc3\xb1" "al: ");
        writeText(signalName(sig));
        writeText(" (");
        writeDecimal(sig);
        writeText(")\n");
        // A fault of the program itself (not a signal sent by another process).
        if (info && info->si_code > 0 && (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL)) {
            writeText("Direcci\xc3\xb3n: ");
            writeHex(reinterpret_cast<uintptr_t>(info->si_addr));
            writeText("\n");
        }
        writeText("Fin\n");
        ::fsync(g_fd);
    }
    // Without SA_NODEFER the signal is blocked while its handler runs, so the raise stays pending
    // and ends the program by the default action once the handler returns.
    errno = savedErrno;
    ::raise(sig);
}

// Serves both the header and the files read back. Line breaks aren't printable, so a program name
// holding one can't start a line of its own.
QString cleanLine(const QString &line)
{
    QString out;
    out.reserve(qMin<qsizetype>(line.size(), 300));
    for (QChar c : line) {
        if (out.size() >= 300)
            break;
        if (c == QLatin1Char('\t'))
            out += QLatin1Char(' ');
        else if (c.isPrint() && c != QChar::ReplacementCharacter)
            out += c;
    }
    return out.trimmed();
}

// The first matching line wins, and the colon is part of the match, so a longer label that begins
// with the same word isn't mistaken for it.
QString valueOf(const QStringList &lines, const QString &name)
{
    for (const QString &line : lines)
        if (line.startsWith(name + QLatin1Char(':')))
            return line.mid(name.size() + 1).trimmed();
    return {};
}

bool processAlive(qint64 pid)
{
    // kill() takes 0 and negative numbers for process groups, and pid_t is narrower than qint64.
    // Signal 0 only tests for the process; EPERM means that it exists but belongs to another user.
    if (pid <= 0 || pid > 0x7fffffff)
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

namespace CrashReport {

QString defaultFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(base).filePath(QStringLiteral("VLK/Talvera/Fallos"));
}

// A second call while installed returns true and changes nothing, whatever folder it names.
bool install(const QString &folder, const QString &program, const QString &platform)
{
    if (g_fd >= 0)
        return true;
    if (!QDir().mkpath(folder))
        return false;
    const QString path = QDir(folder).filePath(QStringLiteral("fallo-%1.txt").arg(::getpid()));
    const QByteArray native = QFile::encodeName(path);
    // O_TRUNC clears what an earlier run with the same pid left, O_NOFOLLOW fails on a symbolic
    // link in the file's place, and 0600 keeps the file to its owner.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;

    // Both texts go into one arg() call, so a "%2" inside the program name isn't taken for a
    // placeholder.
    const QByteArray header = QStringLiteral("Programa: %1\nPlataforma: %2\n")
                                  .arg(cleanLine(program), cleanLine(platform))
                                  .toUtf8()
                                  .left(sizeof(g_header) - 1);
    memcpy(g_header, header.constData(), size_t(header.size()));
    g_headerLength = size_t(header.size());
    g_fd = fd;
    g_path = path;

    // A stack overflow leaves no room on the stack for the handler.
    const size_t altSize = std::max<size_t>(SIGSTKSZ, 64 * 1024);
    g_altStack = new char[altSize];
    stack_t stack {};
    stack.ss_sp = g_altStack;
    stack.ss_size = altSize;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &action, &g_previous[i]);
    return true;
}

void uninstall()
{
    if (g_fd < 0)
        return;
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    struct stat st {};
    const bool empty = ::fstat(g_fd, &st) == 0 && st.st_size == 0;
    ::close(g_fd);
    g_fd = -1;
    if (empty)
        QFile::remove(g_path);
    g_path.clear();
    // The alternate stack has to be switched off before its memory is freed.
    stack_t stack {};
    stack.ss_flags = SS_DISABLE;
    ::sigaltstack(&stack, nullptr);
    delete[] g_altStack;
    g_altStack = nullptr;
}

QString currentFile() { return g_path; }

Record read(const QString &path)
{
    Record r;
    r.path = path;
    QFile f(path);
    const QFileInfo info(path);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly))
        return r;
    const QByteArray bytes = f.read(kMaxFileBytes);
    QStringList lines;
    for (const QString &raw : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        const QString line = cleanLine(raw);
        if (!line.isEmpty())
            lines << line;
    }
    if (info.size() > kMaxFileBytes)
        lines << QStringLiteral("(informe cortado)");
    r.program = valueOf(lines, QStringLiteral("Programa"));
    r.platform = valueOf(lines, QStringLiteral("Plataforma"));
    r.signal = valueOf(lines, QStringLiteral("Señal"));
    r.address = valueOf(lines, QStringLiteral("Dirección"));
    r.complete = lines.contains(QStringLiteral("Fin"));
    lines.removeAll(QStringLiteral("Fin"));
    r.text = lines.join(QLatin1Char('\n'));
    return r;
}

QList<Record> pending(const QString &folder)
{
    QList<Record> found;
    QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("fallo-*.txt")}, QDir::Files, QDir::Time);
    for (const QFileInfo &file : files) {
        // This run's own file is still held open for its handler.
        if (file.absoluteFilePath() == QFileInfo(g_path).absoluteFilePath())
            continue;
        bool ok = false;
        // Skips the six characters of "fallo-": "fallo-1234" gives 1234. An empty file whose name
        // has no number is treated as one of a run that has ended.
        const qint64 pid = file.completeBaseName().mid(6).toLongLong(&ok);
        if (file.size() == 0) {
            // A run that was killed leaves its empty file; a running one keeps it.
            if (!ok || !processAlive(pid))
                QFile::remove(file.absoluteFilePath());
            continue;
        }
        Record r = read(file.absoluteFilePath());
        if (r.text.isEmpty()) {
            // Nothing readable to offer.
            QFile::remove(file.absoluteFilePath());
            continue;
        }
        found.append(r);
    }
    return found;
}

bool discard(const Record &record) { return QFile::remove(record.path); }

} // namespace CrashReport
