#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>

// The text of an error report: the failure, what the user chose to add, and
// a description of the machine. Nothing of the user's accounts, settings or
// environment goes into it; the user sees the whole text before it is sent.

// A failure that reached the event loop: its class and its message.
struct FailureInfo
{
    QString className;
    QString message;
};

// The failure being handled: call only inside a catch block. The class name
// is the demangled type of the exception ("std::runtime_error"); its message
// is what() for a standard exception, empty otherwise.
FailureInfo currentFailure();

// What the user typed in the report window.
struct ReporterDetails
{
    QString name;
    QString email;
    QString comment;
};

// The machine's description. Sizes in bytes; 0 when unknown.
struct SystemDescription
{
    QString computerName;
    double cpuMHz = 0;
    QString system;        // distribution, kernel and architecture
    QString toolkit;       // Qt's version
    qint64 totalMemory = 0;
    qint64 freeMemory = 0;
    qint64 diskSize = 0;
    qint64 diskFree = 0;
    QSize screen;
    QStringList printers;
    QStringList processes; // executable names only, never command lines
};

// What the machine says about itself (printers are left to the caller, which
// knows the print system; the process list only when asked for).
SystemDescription describeSystem(bool withProcesses);
// The executable names of the running processes ("/proc/<pid>/comm"), in pid order.
QStringList runningProcessNames(const QString &procFolder = QStringLiteral("/proc"));
// "cpu MHz" of the first processor in a /proc/cpuinfo text, 0 without one.
double cpuMHzFrom(const QByteArray &cpuinfo);
// MemTotal and MemAvailable (MemFree on old kernels) of a /proc/meminfo text, in bytes.
void memoryFrom(const QByteArray &meminfo, qint64 *total, qint64 *available);
// The platform in one line: "Debian GNU/Linux 12 (bookworm), Linux 6.1.0, x86_64".
QString platformText();

// A number with thousands separators and two decimals, "1.234,50".
QString formatReportNumber(double value);

// The report's lines, in order: "Error en <title> <version>", the class, the
// message, [an empty line, "Usuario: ", "Email: " when given], the comment,
// an empty line and the additional lines, the machine's description, and
// the process list when it holds any.
QStringList buildReportLines(const QString &title, const QString &version, const FailureInfo &failure,
                             const ReporterDetails &details, const QStringList &additional,
                             const SystemDescription &system);
// The lines joined by CR LF, with one after the last, in UTF-8.
QByteArray reportBytes(const QStringList &lines);

// The remote files' names: the local time "yyyyMMddhhmmsszzz" and ".txt".
// Two names asked of one instance in the same millisecond still differ: the
// later one is moved on by a millisecond.
class ReportFileNames
{
public:
    QString next(const QDateTime &when = QDateTime::currentDateTime());

private:
    QDateTime m_last;
};
