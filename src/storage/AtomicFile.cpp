#include "storage/AtomicFile.h"

#include "storage/FileErrors.h"
#include "storage/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

bool writeFileAtomically(const QString &path, const QByteArray &content, QString *error)
{
    return writeFileAtomically(
        path, [&content](const FilePieceSink &sink) { return sink(content.constData(), content.size()); }, error);
}

bool writeFileAtomically(const QString &path, const std::function<bool(const FilePieceSink &)> &produce,
                         QString *error)
{
    const bool existed = QFileInfo::exists(path);
    QSaveFile file(path);
    int failedCode = 0;
    bool failed = false;
    const auto fail = [&](int code) {
        if (error)
            *error = fileErrorReason(file, code);
        file.cancelWriting();
        return false;
    };
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        const int code = errno;
        // The target itself is checked first: its own refusal leaves no error
        // code, or a stale one.
        const QFileInfo target(path);
        if (existed && target.isDir())
            return fail(EISDIR);
        if (existed && !target.isWritable()) {
            if (error)
                *error = QStringLiteral("El archivo existente no admite escritura (solo lectura)");
            return false;
        }
        return fail(code);
    }
    // A short write is tried again for the rest, so that the call that fails
    // says why (Qt reports a short write without an error).
    qint64 total = 0;
    const FilePieceSink sink = [&](const char *data, qsizetype size) {
        if (failed)
            return false;
        qint64 done = 0;
        while (done < size) {
            errno = 0;
            const qint64 n = file.write(data + done, size - done);
            if (n <= 0) {
                failed = true;
                failedCode = errno;
                return false;
            }
            done += n;
        }
        total += size;
        return true;
    };
    if (!produce(sink) || failed)
        return fail(failedCode);
    // Small writes stay in the buffer; a full disk only shows when it is
    // flushed, and commit() would still rename a short temporary file over the
    // target. So the buffer is flushed and the size checked first.
    errno = 0;
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return fail(errno);
    if (file.size() != total) {
        if (error)
            *error = QStringLiteral("El archivo escrito está incompleto (%1 de %2 bytes)")
                         .arg(file.size())
                         .arg(total);
        file.cancelWriting();
        return false;
    }
    errno = 0;
    if (!file.commit()) {
        if (error)
            *error = fileErrorReason(file, errno);
        return false;
    }
    if (!existed)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

bool copyFileStream(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    if (!openRegularFile(in, error))
        return false;
    errno = 0;
    const QByteArray data = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        if (error)
            *error = fileErrorReason(in, errno);
        return false;
    }
    return writeFileAtomically(target, data, error);
}
