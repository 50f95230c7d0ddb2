/*
 * Finds, measures and copies the files of a backup or a restore, and words the messages that go
 * with it. The choice checks return faults tied to a field, and the copy functions work file by
 * file, stop at the first failure and leave the copies already made in place.
 * keepFilesBeforeRestore uses copyFileSet to put existing files aside in a dated folder inside the
 * data folder. No state is shared between calls; results come back through return values and
 * optional pointers, which may be null.
 */
#include "accounts/BackupSets.h"

#include "accounts/AccountFiles.h"
#include "storage/AtomicFile.h"
#include "model/Utils.h"
#include "storage/SharedFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <cmath>

// The extension may stand anywhere in the name and in any case, so "casa.QZF.bak" is listed too.
// The shared file and the group file come after the sorted names, and only when they exist.
QStringList listBackupFileSet(const QString &folder)
{
    QStringList names;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return names;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System,
                                                    QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &fi : entries) {
        // A link is copied as the file it names; one that names nothing is left out.
        if (!fi.isFile())
            continue;
        if (fi.fileName().contains(QStringLiteral(".qzf"), Qt::CaseInsensitive))
            names.append(fi.fileName());
    }
    for (const QString &name : {kSharedFileName, kGroupFileName})
        if (QFileInfo(dir.filePath(name)).isFile())
            names.append(name);
    return names;
}

// A name that no longer exists, or that names a folder, adds nothing to the total.
qint64 sizeOfFiles(const QString &folder, const QStringList &names)
{
    qint64 total = 0;
    const QDir dir(folder);
    for (const QString &name : names) {
        const QFileInfo fi(dir.filePath(name));
        if (fi.isFile())
            total += fi.size();
    }
    return total;
}

// Accepts a folder that has not been created yet. Returns -1 when the volume cannot be queried,
// which FormatByteSize turns into an empty text.
qint64 freeBytesAt(const QString &folder)
{
    // The nearest folder that exists tells the volume.
    QString path = QFileInfo(folder).absoluteFilePath();
    while (!path.isEmpty() && !QFileInfo(path).isDir()) {
        const QString up = QFileInfo(path).absolutePath();
        // The parent of a root is the root itself; without this stop the loop would never end for
        // a drive that is not there.
        if (up == path)
            break;
        path = up;
    }
    const QStorageInfo storage(path);
    if (!storage.isValid() || !storage.isReady())
        return -1;
    // bytesAvailable() is what the current user may use, which can be less than the free space of
    // the volume.
    return storage.bytesAvailable();
}

namespace {
// A number with "." between thousands and "," before the decimals.
QString groupedNumber(double value, int decimals)
{
    // Rounds half up before splitting off the decimals, so that a carry reaches the whole part:
    // 1.96 with one decimal becomes 20 tenths, then 2 and 0, shown as "2,0". Expects a value that
    // is not negative.
    const double scale = std::pow(10.0, decimals);
    const long double rounded = std::floor(static_cast<long double>(value) * scale + 0.5L);
    const qint64 whole = qint64(rounded / scale);
    const qint64 fraction = qint64(rounded - static_cast<long double>(whole) * scale);
    QString digits = QString::number(whole);
    // Works from the right, so inserted points do not shift the places still to come: "1234567"
    // becomes "1234.567", then "1.234.567".
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char('.'));
    if (decimals > 0)
        digits += QLatin1Char(',') + QString::number(fraction).rightJustified(decimals, QLatin1Char('0'));
    return digits;
}
} // namespace

// The unit is chosen from the exact size and the rounding comes afterwards, so 1048575 bytes show
// as "1.024 KB" and not as 1 MB. With the bytes added, 1572864 gives "1,5 MB (1.572.864 bytes)". A
// negative size, meaning unknown, gives an empty text.
QString FormatByteSize(bool withBytes, qint64 size)
{
    if (size < 0)
        return QString();
    if (size <= 1)
        return QString::number(size) + QStringLiteral(" byte");
    if (size <= 1023)
        return groupedNumber(double(size), 0) + QStringLiteral(" bytes");
    QString text;
    if (size <= 1048575)
        text = groupedNumber(double(size) / 1024.0, 0) + QStringLiteral(" KB");
    else if (size <= 1073741823)
        text = groupedNumber(double(size) / 1048576.0, 1) + QStringLiteral(" MB");
    else
        text = groupedNumber(double(size) / 1073741824.0, 1) + QStringLiteral(" GB");
    if (withBytes)
        text += QStringLiteral(" (") + groupedNumber(double(size), 0) + QStringLiteral(" bytes)");
    return text;
}

QString neededSpaceText(qint64 bytes)
{
    return QStringLiteral("Espacio de disco necesario: %1 Kb").arg(bytes / 1024);
}

QString freeSpaceText(qint64 bytes)
{
    return QStringLiteral("Espacio de disco disponible: ") + FormatByteSize(true, bytes);
}

// Compares the cleaned absolute paths first, so "datos/../datos/" equals "datos", and asks
// IsSameFile only when the texts differ. An empty path is never the same as another, not even as a
// second empty one.
bool isSameFolder(const QString &folder, const QString &dataPath)
{
    if (folder.isEmpty() || dataPath.isEmpty())
        return false;
    const QString a = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString b = QDir::cleanPath(QFileInfo(dataPath).absoluteFilePath());
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    return IsSameFile(a, b);
}

QString dataFolderChosenForBackupMessage()
{
    return QStringLiteral("Ha seleccionado la carpeta de trabajo de %1,").arg(QStringLiteral("VLK Talvera"))
        + QStringLiteral("\n\n") + QStringLiteral("la carpeta de copia de seguridad debe ser diferente de la de la carpeta.");
}

QString dataFolderChosenForRestoreMessage()
{
    return QStringLiteral("Ha seleccionado la carpeta de trabajo de %1,").arg(QStringLiteral("VLK Talvera"))
        + QStringLiteral("\n\n") + QStringLiteral("la carpeta de restauración debe ser diferente de esta carpeta.");
}

QString notEnoughSpaceMessage()
{
    return QStringLiteral("El espacio disponible en este dispositivo no es suficiente para realizar la copia de los archivos");
}

namespace {
// Reports at most one fault for the list and one for the folder, so that both can be shown at
// once. The empty list is tested first, because it also has nothing checked and would otherwise
// get the wrong message.
QList<BackupFault> checkChoice(int listCount, int checkedCount, const QString &folder, const QString &noneChecked,
                                const QString &noFolder)
{
    QList<BackupFault> faults;
    if (listCount == 0)
        faults.append({QStringLiteral("La lista de archivos está vacía"), BackupField::List});
    else if (checkedCount == 0)
        faults.append({noneChecked, BackupField::List});
    if (folder.trimmed().isEmpty())
        faults.append({noFolder, BackupField::Folder});
    else if (!QFileInfo(folder).isDir())
        faults.append({QStringLiteral("La carpeta %1 no existe").arg(folder), BackupField::Folder});
    return faults;
}
} // namespace

QList<BackupFault> checkBackupChoice(int listCount, int checkedCount, const QString &folder)
{
    return checkChoice(listCount, checkedCount, folder, QStringLiteral("Ningún archivo seleccionado"),
                       QStringLiteral("La carpeta de copia de seguridad no ha sido indicada"));
}

QList<BackupFault> checkRestoreChoice(int listCount, int checkedCount, const QString &folder)
{
    return checkChoice(listCount, checkedCount, folder, QStringLiteral("Ningún archivo ha sido seleccionado"),
                       QStringLiteral("La carpeta con la copia de seguridad de sus cuentas no ha sido introducida"));
}

// Calls `step` with the zero-based index before each file. The target folder is not created here,
// so the caller must provide it. On failure `failed` names the file, or is empty when the whole
// copy was refused.
bool copyFileSet(const QString &from, const QString &to, const QStringList &names,
                 const std::function<void(int)> &step, QString *failed, QString *error)
{
    const QDir source(from), target(to);
    // Each file would otherwise be copied onto itself.
    if (isSameFolder(from, to)) {
        if (failed)
            failed->clear();
        if (error)
            *error = QStringLiteral("La carpeta de origen y la de destino son la misma.");
        return false;
    }
    for (int i = 0; i < names.size(); ++i) {
        if (step)
            step(i);
        const QString name = names[i];
        QString why;
        // The name is joined to both folders, so one with path parts could lead outside them.
        if (!isPlainFileName(name)) {
            why = QStringLiteral("Nombre de archivo no válido.");
        } else if (!copyFileStream(source.filePath(name), target.filePath(name), &why)) {
            if (why.isEmpty())
                why = QStringLiteral("Error de escritura.");
        } else {
            // Success moves on to the next file; both failure branches fall through to the shared
            // exit below.
            continue;
        }
        if (failed)
            *failed = name;
        if (error)
            *error = why;
        return false;
    }
    return true;
}

// The time is written with points, as in "14.07.09", because Windows does not allow colons in file
// names.
QString keptFolderName(const QDateTime &when)
{
    return QStringLiteral("Antes de restaurar ") + when.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
}

// Copies only those of `names` that already exist in the data folder. When there are none it
// succeeds without creating a folder, and `keptFolder` stays empty. A false result means that not
// every present file has been kept.
bool keepFilesBeforeRestore(const QString &dataPath, const QStringList &names, QString *keptFolder, QString *error)
{
    const QDir data(dataPath);
    QStringList present;
    for (const QString &name : names)
        if (isPlainFileName(name) && QFileInfo(data.filePath(name)).isFile())
            present.append(name);
    if (keptFolder)
        keptFolder->clear();
    if (present.isEmpty())
        return true;
    QString folder = data.filePath(keptFolderName(QDateTime::currentDateTime()));
    // Two restores within the same second would share a name, so the later one gets " (2)", then "
    // (3)" and so on.
    for (int n = 2; QFileInfo::exists(folder); ++n)
        folder = data.filePath(keptFolderName(QDateTime::currentDateTime()) + QStringLiteral(" (%1)").arg(n));
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("No se pudo crear la carpeta %1").arg(folder);
        return false;
    }
    QString failed, why;
    if (!copyFileSet(dataPath, folder, present, {}, &failed, &why)) {
        if (error)
            *error = failed + QStringLiteral(": ") + why;
        return false;
    }
    // Set only after the last copy, so a non-empty value stands for a complete set.
    if (keptFolder)
        *keptFolder = folder;
    return true;
}

// Merges the known subfolders from one place into the other, without deleting anything at the
// target. A missing source folder still adds an entry with zero counts to `done`; after a failure,
// `done` holds only the folders finished before it.
bool copyBackupSubfolders(const QString &from, const QString &to, QList<SubfolderCopy> *done, QString *failed,
                          QString *error)
{
    const auto fail = [&](const QString &name, const QString &why) {
        if (failed)
            *failed = name;
        if (error)
            *error = why;
        return false;
    };
    if (isSameFolder(from, to))
        return fail(QString(), QStringLiteral("La carpeta de origen y la de destino son la misma."));
    for (const QString &folder : kBackupSubfolders) {
        SubfolderCopy count;
        count.folder = folder;
        const QDir source(QDir(from).filePath(folder));
        const QFileInfo sourceInfo(source.path());
        // Linked folders are skipped here and linked files in the listing below, so only files
        // really stored in the subfolder are copied.
        if (sourceInfo.isDir() && !sourceInfo.isSymLink()) {
            const QFileInfoList files =
                source.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
            const QDir target(QDir(to).filePath(folder));
            // The target folder is created only when there is something to put in it.
            if (!files.isEmpty() && !QDir().mkpath(target.path()))
                return fail(folder, QStringLiteral("No se puede crear la carpeta %1.").arg(target.path()));
            for (const QFileInfo &file : files) {
                const QString name = file.fileName();
                const QString relative = folder + QLatin1Char('/') + name;
                const QFileInfo existing(target.filePath(name));
                if (existing.exists() && !existing.isFile())
                    return fail(relative, QStringLiteral("Ya existe con ese nombre algo que no es un archivo."));
                // Equal times count as up to date, so running the same copy again skips the files
                // it has already copied.
                if (existing.exists() && existing.lastModified() >= file.lastModified()) {
                    ++count.keptNewer;
                    continue;
                }
                QString why;
                if (!copyFileStream(file.filePath(), existing.filePath(), &why))
                    return fail(relative, why.isEmpty() ? QStringLiteral("Error de escritura.") : why);
                // The copy takes over the source's time, otherwise it would bear the time of
                // copying. A file from 10:00 copied at 12:00 would then look newer than a version
                // from 11:00 and keep it out. setFileTime needs an open file, and ReadWrite opens
                // it without emptying it.
                QFile copy(existing.filePath());
                if (copy.open(QIODevice::ReadWrite))
                    copy.setFileTime(file.lastModified(), QFileDevice::FileModificationTime);
                ++count.copied;
            }
        }
        if (done)
            done->append(count);
    }
    return true;
}

// The first entry of kBackupSubfolders counts as notes and every other one as attachments, so the
// order of that list matters here. When nothing was copied or kept back the text is empty.
QString subfolderCopyText(const QList<SubfolderCopy> &done)
{
    int notes = 0, attachments = 0, kept = 0;
    for (const SubfolderCopy &c : done) {
        (c.folder == kBackupSubfolders.first() ? notes : attachments) += c.copied;
        kept += c.keptNewer;
    }
    if (notes == 0 && attachments == 0 && kept == 0)
        return QString();
    QString text = QStringLiteral("Notas copiadas: %1. Adjuntos copiados: %2.").arg(notes).arg(attachments);
    if (kept > 0)
        text += QStringLiteral("\n%1 archivo(s) no se han reemplazado porque el que ya estaba es igual de reciente "
                               "o más reciente.")
                    .arg(kept);
    return text;
}
