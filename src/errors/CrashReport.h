#pragma once

#include <QList>
#include <QString>

// A crash (a fatal signal: SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) can't
// show a window: its handler only writes a few prepared lines into a file
// opened at start, with write(2), and lets the signal end the program. The
// next start finds the file and offers to send it.
//
// The files are "fallo-<pid>.txt" in the crash folder; the one of a run that
// ended normally is empty and removed at its end (or at the next start when
// the run was killed).
namespace CrashReport {

// $XDG_DATA_HOME/VLK/Talvera/Fallos
QString defaultFolder();

// Opens this run's file in `folder` (created when missing), prepares the text
// ("Programa:", "Plataforma:" lines) and installs the handlers on an
// alternate stack. False when the file can't be opened (nothing installed).
bool install(const QString &folder, const QString &program, const QString &platform);
// Puts back the previous handlers and removes this run's file when empty.
void uninstall();
// This run's file (empty when not installed).
QString currentFile();

// A crash file read back.
struct Record
{
    QString path;
    QString program;   // "VLK Talvera 2010 5.1.0.0"
    QString platform;
    QString signal;    // "SIGSEGV (11)"
    QString address;   // "0x0000000000000010"
    QString text;      // the whole file as shown to the user: printable text only
    bool complete = false; // every line written (the last one, "Fin", is there)
};

// The largest part of a file that is read; a longer one is cut there.
constexpr qint64 kMaxFileBytes = 16 * 1024;

// Reads a crash file whatever it holds: only its first kMaxFileBytes are
// read, bytes that aren't text are dropped, each line is cut to 300
// characters. A file that can't be read gives a record with an empty text.
Record read(const QString &path);

// The crash files of earlier runs in `folder` that hold something, newest
// first. Empty files of runs that are no longer alive are removed.
QList<Record> pending(const QString &folder);

// Removes a crash file once offered.
bool discard(const Record &record);

} // namespace CrashReport
