#pragma once

#include <QString>

class QFile;

// Only regular files are read as accounts, shared files, statements or
// backups. Opening a named pipe for reading waits for a writer, for ever;
// a device or a folder has no content of ours. The check and the opening
// are one step (the name cannot change kind in between).

// Opens `file` (its name set) read-only when it names a regular file (a link
// to one counts). Otherwise false, and `error` says why in Spanish.
bool openRegularFile(QFile &file, QString *error = nullptr);

// Whether `path` names an existing regular file (a link to one counts).
bool isRegularFile(const QString &path);

// The message for an existing name that is not a regular file.
QString notRegularFileMessage(const QString &path);
