/*
 * Turns an errno value into Spanish text for messages, by table lookup. The overload taking a
 * QFileDevice and systemErrorReason() both end in the first function, which looks at the code
 * first and falls back on Qt's error kind only when the code is 0. Callers must therefore take
 * errno right after the failing call, before another call changes it.
 */
#include "storage/FileErrors.h"

#include <cerrno>

namespace {
// Searched from the top, first match wins. Codes may share a text, as EBUSY and ETXTBSY do.
const struct { int code; const char16_t *spanish; } kFileErrors[] = {
    {ENOSPC, u"No queda espacio en el disco"},
    {EDQUOT, u"Se ha superado la cuota de disco"},
    {EFBIG, u"El archivo supera el tamaño máximo permitido"},
    {EROFS, u"El disco es de solo lectura"},
    {EACCES, u"Permiso denegado"},
    {EPERM, u"Operación no permitida"},
    {EIO, u"Error de entrada/salida en el disco"},
    {ENOENT, u"El archivo o la carpeta no existe"},
    {EISDIR, u"Es una carpeta"},
    {ENOTDIR, u"Una parte de la ruta no es una carpeta"},
    {ENAMETOOLONG, u"El nombre del archivo es demasiado largo"},
    {ELOOP, u"Demasiados enlaces simbólicos en la ruta"},
    {EMFILE, u"Hay demasiados archivos abiertos"},
    {ENFILE, u"Hay demasiados archivos abiertos en el sistema"},
    {EBUSY, u"El archivo está en uso"},
    {ETXTBSY, u"El archivo está en uso"},
    {EEXIST, u"El archivo ya existe"},
    {ENXIO, u"No es un archivo normal (una tubería o un dispositivo)"},
    {ENOMEM, u"No queda memoria suficiente"},
    {EXDEV, u"El archivo no puede moverse a otro disco"},
    {ESTALE, u"El archivo ya no está disponible en la unidad de red"},
};
} // namespace

QString fileErrorReason(int code, QFileDevice::FileError kind)
{
    if (code != 0) {
        for (const auto &k : kFileErrors)
            if (code == k.code)
                return QString::fromUtf16(k.spanish);
        // A code outside the table still tells its number, so the message can be traced.
        return QStringLiteral("Error del sistema número %1").arg(code);
    }
    // Reached only with code 0. Kinds not listed, UnspecifiedError among them, read as a write
    // error.
    switch (kind) {
    case QFileDevice::ReadError: return QStringLiteral("Error de lectura");
    case QFileDevice::OpenError: return QStringLiteral("No se puede abrir el archivo");
    case QFileDevice::AbortError: return QStringLiteral("Escritura cancelada");
    case QFileDevice::RemoveError: return QStringLiteral("No se puede borrar el archivo");
    case QFileDevice::RenameError: return QStringLiteral("No se puede cambiar el nombre del archivo");
    case QFileDevice::CopyError: return QStringLiteral("No se puede copiar el archivo");
    case QFileDevice::ResizeError: return QStringLiteral("No se puede cambiar el tamaño del archivo");
    case QFileDevice::PermissionsError: return QStringLiteral("Permiso denegado");
    default: return QStringLiteral("Error de escritura");
    }
}

QString fileErrorReason(const QFileDevice &file, int code) { return fileErrorReason(code, file.error()); }

// No kind is passed, so code 0 gives "Error de escritura".
QString systemErrorReason(int code) { return fileErrorReason(code); }
