#pragma once

// The backup and restore of all accounts without a window: the set of files
// copied, the space they take, the size texts, the checks of the two dialogs
// and the copying itself.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The files of a folder that a backup or a restore copies, in this order:
// every regular file whose name matches "*.qzf*" in any letter case (account
// files and their kin), sorted by name; then "Talvera.xmf" and "Grupos.txt"
// when they are there. Folders ("Notas", "Adjuntos", ...) and budget files
// are not part of it.
QStringList listBackupFileSet(const QString &folder);

// The bytes of the named files of a folder (those missing count 0).
qint64 sizeOfFiles(const QString &folder, const QStringList &names);
// The bytes free for us on the volume that holds the folder (-1 when unknown).
qint64 freeBytesAt(const QString &folder);

// "Espacio de disco necesario: %d Kb", the bytes divided by 1024 rounded down.
QString neededSpaceText(qint64 bytes);
// "Espacio de disco disponible: " and the size with its byte count.
QString freeSpaceText(qint64 bytes);
// A byte count as "bytes", "KB", "MB" or "GB", with Spanish separators;
// with `withBytes` the byte count follows in brackets from 1024 on.
QString FormatByteSize(bool withBytes, qint64 size);

// True when `folder` is the data folder: the same path without regard to
// letter case, or the same folder through a link.
bool isSameFolder(const QString &folder, const QString &dataPath);

// The refusal when the data folder itself is chosen ("VLK Talvera" named in it).
QString dataFolderChosenForBackupMessage();
QString dataFolderChosenForRestoreMessage();
QString notEnoughSpaceMessage();

// The checks of the OK buttons. Each failure names its field.
enum class BackupField { List, Folder };
struct BackupFault
{
    QString text;
    BackupField field;
};
QList<BackupFault> checkBackupChoice(int listCount, int checkedCount, const QString &folder);
QList<BackupFault> checkRestoreChoice(int listCount, int checkedCount, const QString &folder);
inline const QString kBackupFaultTitle = QStringLiteral("La copia de seguridad no puede iniciarse");
inline const QString kRestoreFaultTitle = QStringLiteral("La restauración no ha podido iniciarse");

// Copies the named files from one folder to the other, each atomically (a
// file of the same name there is replaced). `step` is called before each file
// with its index. Stops at the first failure: false, with the file and the
// reason in *failed and *error.
bool copyFileSet(const QString &from, const QString &to, const QStringList &names,
                 const std::function<void(int)> &step, QString *failed, QString *error);

// The folders inside the data folder whose files travel with a backup and a
// restore of all accounts: the note bodies and the attachments.
inline const QStringList kBackupSubfolders = {QStringLiteral("Notas"), QStringLiteral("Adjuntos")};

// What copyBackupSubfolders did, per folder of kBackupSubfolders.
struct SubfolderCopy
{
    QString folder;
    int copied = 0;
    int keptNewer = 0; // files left as they were: the one already there is as new or newer
};
// Copies the regular files of each kBackupSubfolders folder of `from` into
// the folder of the same name in `to` (made when missing), each atomically and
// keeping its modification time. A file already there that is as new as the
// one copied, or newer, is kept: a restore never replaces a note written since
// the backup. Links, sub-folders and hidden files are left out. Stops at the
// first failure: false, with the file and the reason in *failed and *error.
bool copyBackupSubfolders(const QString &from, const QString &to, QList<SubfolderCopy> *done, QString *failed,
                          QString *error);
// "3 nota(s) y 2 adjunto(s) copiados" (with the files kept when any), or empty
// when there was nothing in those folders.
QString subfolderCopyText(const QList<SubfolderCopy> &done);

// Before a restore replaces files of the data folder, they are copied into a
// folder of their own inside it (never listed nor backed up). Returns that
// folder (empty when nothing was there to keep); false when a copy failed.
bool keepFilesBeforeRestore(const QString &dataPath, const QStringList &names, QString *keptFolder,
                            QString *error);
// The name of that folder for a moment ("Antes de restaurar yyyy-mm-dd hh.mm.ss").
QString keptFolderName(const QDateTime &when);
