#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Whole files written at once: a crash or a full disk never leaves half a file.

// The one writer of every file the program keeps (accounts, the shared file,
// settings, exports, backups): the whole content goes to a temporary file
// beside the target, which is flushed and its size checked before it is
// renamed over the target, so that a failure at any moment (a full disk
// included, however small the file) leaves the old file as it was. New files
// are created readable and writable by the owner only. On failure returns
// false and sets *error to the reason, in Spanish ("No queda espacio en el disco").
bool writeFileAtomically(const QString &path, const QByteArray &content, QString *error = nullptr);
// The same for a content made in pieces, so that it is never whole in memory:
// `produce` hands each piece to the sink it is given, which returns false once
// a write failed; `produce` then stops and returns false (it may also return
// false for a failure of its own, and the old file stays).
using FilePieceSink = std::function<bool(const char *data, qsizetype size)>;
bool writeFileAtomically(const QString &path, const std::function<bool(const FilePieceSink &)> &produce,
                         QString *error = nullptr);

// Copies a file onto another (replacing it) through writeFileAtomically.
bool copyFileStream(const QString &source, const QString &target, QString *error = nullptr);
