/*
 * Opens a file without waiting on pipes and accepts it when the open descriptor proves to be a
 * regular file. openRegularFile opens first, examines the descriptor and then hands it to the
 * QFile, while isRegularFile asks by name and opens nothing.
 */
#include "storage/RegularFile.h"

#include "storage/FileErrors.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool isRegularFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QString notRegularFileMessage(const QString &path)
{
    const QFileInfo fi(path);
    const QString what = fi.isDir() ? QStringLiteral("es una carpeta")
                                    : QStringLiteral("no es un archivo normal (es una tubería, un dispositivo o un socket)");
    // A path ending in '/' has an empty file name, so the whole path is shown instead.
    return QStringLiteral("No se puede abrir \"%1\": %2.").arg(fi.fileName().isEmpty() ? path : fi.fileName(), what);
}

bool openRegularFile(QFile &file, QString *error)
{
    const QString path = file.fileName();
    const QByteArray name = QFile::encodeName(path);
    // Without O_NONBLOCK the open of a pipe itself would wait for a writer.
    const int fd = name.isEmpty() ? -1 : ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = path.isEmpty() ? QStringLiteral("No se ha indicado ningún archivo.")
                                    : QStringLiteral("No se puede abrir \"%1\": %2.")
                                          .arg(QFileInfo(path).fileName(), systemErrorReason(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error)
            *error = notRegularFileMessage(path);
        return false;
    }
    // The flag was needed just for the open; clearing it gives the QFile an ordinary blocking
    // descriptor.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // Cleared so that the code read after a failed open belongs to that open; it is saved before
    // close, which may change errno. On success AutoCloseHandle makes the QFile the owner of the
    // descriptor.
    errno = 0;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const int code = errno;
        ::close(fd);
        if (error)
            *error = QStringLiteral("No se puede abrir \"%1\": %2.").arg(QFileInfo(path).fileName(), fileErrorReason(file, code));
        return false;
    }
    return true;
}
