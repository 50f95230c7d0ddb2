/*
 * Decides whether a path chosen for saving is one of the program's own files, and words the
 * refusal. protectedTargetFault asks programFileKind, which first resolves the path and then tests
 * the extension, the name and lastly the folder. Paths and folders are both resolved before they
 * are compared, so links don't hide a match.
 */
#include "accounts/ProtectedFiles.h"

#include "accounts/AccountFiles.h"
#include "storage/SharedFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The real path of a file: the file it leads to when it exists, else its
// name in the real path of its folder.
QString realPath(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists()) {
        const QString canonical = info.canonicalFilePath();
        if (!canonical.isEmpty())
            return canonical;
    }
    // A file not there yet has no canonical path, so its folder is resolved instead: with "link"
    // leading to "/b", "link/x.qzf" gives "/b/x.qzf".
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : folder + QLatin1Char('/') + info.fileName();
}

QString realFolder(const QString &folder)
{
    // Empty must stay empty, which inFolder takes as "no such folder"; made absolute, it could
    // match a real one.
    if (folder.isEmpty())
        return QString();
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
}

bool inFolder(const QString &real, const QString &folder)
{
    // Matches files directly in the folder, not those in its sub-folders. Both arguments must
    // already be resolved.
    return !folder.isEmpty() && QFileInfo(real).absolutePath() == folder;
}

QString subfolder(const QString &given, const QString &dataFolder, const char *name)
{
    if (!given.isEmpty())
        return realFolder(given);
    return dataFolder.isEmpty() ? QString() : realFolder(QDir(dataFolder).filePath(QString::fromLatin1(name)));
}

} // namespace

ProgramFileKind programFileKind(const QString &path, const DataFolderPlaces &places)
{
    if (path.trimmed().isEmpty())
        return ProgramFileKind::None;
    const QString real = realPath(path);
    const QFileInfo info(real);
    const QString suffix = info.suffix();
    const QString name = info.fileName();
    // suffix() has no dot, hence mid(1). Extensions are tested before folders, so an account file
    // inside "Notas" is still an Account.
    if (suffix.compare(kAccountExtension.mid(1), Qt::CaseInsensitive) == 0)
        return ProgramFileKind::Account;
    if (name.compare(kSharedFileName, Qt::CaseInsensitive) == 0
        || suffix.compare(QFileInfo(kSharedFileName).suffix(), Qt::CaseInsensitive) == 0)
        return ProgramFileKind::SharedFile;
    if (suffix.compare(QLatin1String("emp"), Qt::CaseInsensitive) == 0)
        return ProgramFileKind::Loan;
    const QString data = realFolder(places.dataFolder);
    if (inFolder(real, data) && name.compare(kGroupFileName, Qt::CaseInsensitive) == 0)
        return ProgramFileKind::GroupFile;
    // Only existing files are protected in these two folders; a new name there gives None.
    if (info.exists()) {
        if (inFolder(real, subfolder(places.notesFolder, places.dataFolder, "Notas")))
            return ProgramFileKind::NoteBody;
        if (inFolder(real, subfolder(places.attachmentsFolder, places.dataFolder, "Adjuntos")))
            return ProgramFileKind::Attachment;
    }
    return ProgramFileKind::None;
}

QString protectedTargetFault(const QString &path, const DataFolderPlaces &places, ProgramFileKind allowed)
{
    const ProgramFileKind kind = programFileKind(path, places);
    if (kind == ProgramFileKind::None || kind == allowed)
        return QString();
    QString what;
    switch (kind) {
    case ProgramFileKind::Account: what = QStringLiteral("es un archivo de cuenta"); break;
    case ProgramFileKind::SharedFile: what = QStringLiteral("es el archivo común de las cuentas"); break;
    case ProgramFileKind::GroupFile: what = QStringLiteral("es el archivo de los grupos de cuentas"); break;
    case ProgramFileKind::Loan: what = QStringLiteral("es un archivo de préstamo"); break;
    case ProgramFileKind::NoteBody: what = QStringLiteral("es el texto de una nota"); break;
    case ProgramFileKind::Attachment: what = QStringLiteral("es el documento adjunto de una operación"); break;
    case ProgramFileKind::None: break;
    }
    // The two-argument arg() fills both places in one pass, so a "%2" within the file name is not
    // replaced. The path is shown as given, not as resolved.
    return QStringLiteral("No se puede guardar en <%1>: %2.\nIndique otro nombre de archivo.")
        .arg(QDir::toNativeSeparators(path), what);
}
