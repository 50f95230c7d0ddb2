#include "FileErrors.h"

#include <QFileDevice>

#include <cerrno>
#include <cstring>

namespace {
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
};

// Qt's own English texts, by their start.
const struct { const char16_t *english; const char16_t *spanish; } kQtFileTexts[] = {
    {u"Existing file ", u"El archivo existente no admite escritura (solo lectura)"},
    {u"Writing canceled by application", u"Escritura cancelada"},
    {u"Cannot open for output", u"No se puede crear el archivo de destino"},
    {u"Cannot create ", u"No se puede crear el archivo de destino"},
    {u"Failure to write block", u"Error de escritura"},
};

} // namespace

QString fileErrorReason(int code, const QString &text)
{
    for (const auto &k : kFileErrors)
        if (code == k.code)
            return QString::fromUtf16(k.spanish);
    for (const auto &k : kFileErrors) {
        const QString system = QString::fromLocal8Bit(std::strerror(k.code));
        if (!system.isEmpty() && text.contains(system, Qt::CaseInsensitive))
            return QString::fromUtf16(k.spanish);
    }
    for (const auto &k : kQtFileTexts)
        if (text.startsWith(QString::fromUtf16(k.english)))
            return QString::fromUtf16(k.spanish);
    if (code != 0)
        return QStringLiteral("Error del sistema número %1").arg(code);
    if (text.isEmpty() || text == QLatin1String("Unknown error"))
        return QStringLiteral("Error de escritura");
    // Another English text: a Spanish reason, the original kept for support.
    return QStringLiteral("Error de archivo (%1)").arg(text);
}

QString fileErrorReason(const QFileDevice &file) { return fileErrorReason(0, file.errorString()); }

QString systemErrorReason(int code) { return fileErrorReason(code, QString()); }
