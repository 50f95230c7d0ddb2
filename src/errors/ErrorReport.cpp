/*
 * Gathers the facts of a failure and of the machine and lays them out as the text of a report.
 * currentFailure() and describeSystem() collect, the latter through parsers that take the text of
 * the /proc files as a parameter and so work on any sample. buildReportLines() only arranges what
 * it is given, and reportBytes() turns its lines into the bytes to send. What can't be read
 * becomes 0 or an empty text rather than an error, so a report can still be made on a machine that
 * tells little. ReportFileNames is separate and keeps state between calls to hold its names apart.
 */
#include "errors/ErrorReport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QStorageInfo>
#include <QSysInfo>
#include <QtGlobal>

#include <cxxabi.h>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

namespace {

// __cxa_demangle() returns memory from malloc, hence the deleter std::free. A name that it can't
// decode is shown as it came, and a missing one gets a fixed word.
QString demangled(const char *name)
{
    if (!name)
        return QStringLiteral("desconocida");
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && text ? text.get() : name);
}

// Reads up to a limit instead of asking for the size, since files under /proc commonly report a
// size of 0.
QByteArray readSmallFile(const QString &path, qint64 limit = 1 << 20)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(limit);
}

// The value after "name:" on the line that starts with `name` (spaces around ignored).
QByteArray fieldValue(const QByteArray &text, const QByteArray &name)
{
    // The name must equal the whole text before the colon, so "MemFree" doesn't match a longer
    // field that begins with it. The first match ends the search.
    for (const QByteArray &line : text.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed() == name)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

} // namespace

FailureInfo currentFailure()
{
    FailureInfo failure;
    failure.className = demangled(abi::__cxa_current_exception_type()
                                      ? abi::__cxa_current_exception_type()->name()
                                      : nullptr);
    try {
        // Throws the exception being handled again, just to learn its type in the catches below.
        // With no exception in progress this would call std::terminate().
        throw;
    } catch (const std::exception &e) {
        failure.message = QString::fromUtf8(e.what());
    } catch (...) {
    }
    return failure;
}

// A missing field gives empty bytes, whose conversion fails, and so ends as 0 like a negative or
// infinite number.
double cpuMHzFrom(const QByteArray &cpuinfo)
{
    bool ok = false;
    const double mhz = fieldValue(cpuinfo, "cpu MHz").toDouble(&ok);
    return ok && std::isfinite(mhz) && mhz > 0 ? mhz : 0;
}

void memoryFrom(const QByteArray &meminfo, qint64 *total, qint64 *available)
{
    // Values are in kB: "MemTotal:       16314060 kB".
    const auto kiB = [&](const QByteArray &name) -> qint64 {
        QByteArray v = fieldValue(meminfo, name);
        if (v.endsWith("kB"))
            v.chop(2);
        bool ok = false;
        const qint64 n = v.trimmed().toLongLong(&ok);
        // The bound of 2^50 keeps the product below 2^60, well inside qint64. 16314060 kB becomes
        // 16705597440 bytes.
        return ok && n > 0 && n < (qint64(1) << 50) ? n * 1024 : 0;
    };
    if (total)
        *total = kiB("MemTotal");
    if (available) {
        *available = kiB("MemAvailable");
        // 0 stands for a missing field here, which is what sends the search on to MemFree.
        if (!*available)
            *available = kiB("MemFree");
    }
}

QStringList runningProcessNames(const QString &procFolder)
{
    QDir proc(procFolder);
    QList<qint64> pids;
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (ok)
            pids.append(pid);
    }
    // Sorted as numbers, since the folder's order by name would put 10 before 9.
    std::sort(pids.begin(), pids.end());
    QStringList names;
    for (qint64 pid : pids) {
        // "comm" is the executable's short name; the command line (which may
        // hold file names or passwords given as arguments) is never read.
        const QByteArray comm = readSmallFile(proc.filePath(QString::number(pid) + QStringLiteral("/comm")), 64);
        // A process that ended after the folder was listed gives no bytes, and its empty name is
        // left out below. Control characters go because a line break inside a name would split it
        // over two lines of the report.
        QString name = QString::fromUtf8(comm).trimmed();
        name.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f]")));
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QString platformText()
{
    QStringList parts;
    const QString pretty = QSysInfo::prettyProductName();
    if (!pretty.isEmpty())
        parts << pretty;
    // Turns the first letter of the kernel's name into a capital: "linux" becomes "Linux".
    parts << QSysInfo::kernelType().replace(0, 1, QSysInfo::kernelType().left(1).toUpper()) + QLatin1Char(' ')
                 + QSysInfo::kernelVersion();
    parts << QSysInfo::currentCpuArchitecture();
    return parts.join(QStringLiteral(", "));
}

SystemDescription describeSystem(bool withProcesses)
{
    SystemDescription s;
    s.computerName = QSysInfo::machineHostName();
    s.cpuMHz = cpuMHzFrom(readSmallFile(QStringLiteral("/proc/cpuinfo")));
    s.system = platformText();
    s.toolkit = QStringLiteral("Qt ") + QString::fromLatin1(qVersion());
    memoryFrom(readSmallFile(QStringLiteral("/proc/meminfo")), &s.totalMemory, &s.freeMemory);
    // Describes the volume that holds the current folder, not every disk. The free space is what
    // this user may still fill.
    const QStorageInfo disk(QDir::currentPath());
    if (disk.isValid()) {
        s.diskSize = disk.bytesTotal();
        s.diskFree = disk.bytesAvailable();
    }
    // A program without a window system has no QGuiApplication, and primaryScreen() needs one.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (QScreen *screen = QGuiApplication::primaryScreen())
            s.screen = screen->size();
    if (withProcesses)
        s.processes = runningProcessNames();
    return s;
}

QString formatReportNumber(double value)
{
    if (!std::isfinite(value))
        value = 0;
    const bool negative = value < 0;
    // Rounds once, on whole hundredths, so that a carry reaches the units: 0.999 becomes 100 and
    // prints "1,00".
    const qint64 hundredths = qint64(std::llround(std::fabs(value) * 100.0));
    QString whole = QString::number(hundredths / 100);
    // Goes from right to left so that a dot put in doesn't move the places still to come:
    // "1234567" gets one at 4, then at 1, and reads "1.234.567".
    for (int i = int(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char('.'));
    // The sign is left out when the value rounds to nothing, so -0.001 prints "0,00" and not
    // "-0,00".
    return (negative && hundredths ? QStringLiteral("-") : QString()) + whole + QLatin1Char(',')
        + QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

QStringList buildReportLines(const QString &title, const QString &version, const FailureInfo &failure,
                             const ReporterDetails &details, const QStringList &additional,
                             const SystemDescription &system)
{
    QStringList lines;
    lines << QStringLiteral("Error en ") + title + QLatin1Char(' ') + version;
    lines << failure.className;
    // Split so that each entry of the list stays one line; an empty message still adds one empty
    // line.
    lines << failure.message.split(QLatin1Char('\n'));
    const QString name = details.name.trimmed();
    const QString email = details.email.trimmed();
    if (!name.isEmpty() || !email.isEmpty()) {
        lines << QString();
        if (!name.isEmpty())
            lines << QStringLiteral("Usuario: ") + name;
        if (!email.isEmpty())
            lines << QStringLiteral("Email: ") + email;
    }
    if (!details.comment.isEmpty()) {
        QString comment = details.comment;
        // Windows line ends are made single first, or each line of the comment would keep a stray
        // carriage return.
        comment.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        lines << comment.split(QLatin1Char('\n'));
    }
    lines << QString();
    lines << additional;

    constexpr double kMiB = 1048576.0;
    constexpr double kGiB = 1073741824.0;
    lines << QString();
    lines << QStringLiteral("Nombre del equipo: ") + system.computerName;
    lines << QStringLiteral("Velocidad de la CPU: %1 GHz").arg(formatReportNumber(system.cpuMHz / 1000.0));
    lines << QStringLiteral("Sistema operativo: ") + system.system;
    lines << QStringLiteral("Versión de Qt: ") + system.toolkit;
    // The units are powers of 1024: 16314060 kB of memory print as "15.931,70 Mb".
    lines << QStringLiteral("Memoria: %1 Mb (libre: %2 Mb)")
                 .arg(formatReportNumber(double(system.totalMemory) / kMiB),
                      formatReportNumber(double(system.freeMemory) / kMiB));
    lines << QStringLiteral("Disco duro: %1 Gb (%2 Gb libres)")
                 .arg(formatReportNumber(double(system.diskSize) / kGiB),
                      formatReportNumber(double(system.diskFree) / kGiB));
    lines << QStringLiteral("Resolución pantalla: %1x%2").arg(system.screen.width()).arg(system.screen.height());
    lines << QString();
    lines << QStringLiteral("Impresoras instaladas:");
    lines << system.printers;
    if (!system.processes.isEmpty()) {
        lines << QString();
        lines << QStringLiteral("Lista de procesos corriendo:");
        lines << system.processes;
    }
    return lines;
}

QByteArray reportBytes(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        QString clean = line;
        // Carriage returns inside a line are dropped, leaving only the ones added as line ends.
        clean.remove(QLatin1Char('\r'));
        bytes += clean.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

QString ReportFileNames::next(const QDateTime &when)
{
    QDateTime moment = when;
    // Keeps the name given last, not the clock's time, so three calls at .500 give .500, .501 and
    // .502. A time that lies a second or more before the last one is taken as it is, so a clock
    // set back doesn't hold the names in the future.
    if (m_last.isValid() && moment <= m_last && moment.msecsTo(m_last) < 1000)
        moment = m_last.addMSecs(1);
    m_last = moment;
    return moment.toString(QStringLiteral("yyyyMMddhhmmsszzz")) + QStringLiteral(".txt");
}
