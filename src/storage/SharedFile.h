#pragma once

#include "model/Account.h"

#include <QByteArray>
#include <QSet>
#include <QString>

class UserPrompts;

class CategoryTree;

// The shared file "Talvera.xmf" of the data folder: payees, the category tree,
// the types of payment and the dated notes, common to every account.
// Root PARTAGE_VLK_KX_V4 with the sections TIERSDATA, CATEGORIESDATA,
// TYPEDATA and NOTEDATA, read with the account file's rule (a record value is
// taken only when exactly one element of that name lies inside the record).
// Nothing in it is scrambled.
//
// The payees, types and notes live in the lists of a Account, the
// categories in a CategoryTree; both are passed in by the caller (the main
// window owns them).

inline const QString kSharedFileName = QStringLiteral("Talvera.xmf");

// The shared file of a data folder.
QString sharedFilePath(const QString &dataFolder);

// Appends the seven default types of payment.
void createDefaultTypes(PaymentTypeList &types);
// Empties the tree and fills it with the thirteen default categories.
void createDefaultCategoryTree(CategoryTree &tree);

// The shared files that could not be read nor copied aside during the run:
// WriteSharedFile never writes over them. The main window keeps one for the run.
struct SharedFileGuard
{
    QSet<QString> protectedFiles; // absolute paths
};

// What reading the shared file found.
enum class SharedReadResult {
    Read,       // the file was read (sections that could not be read got their defaults)
    Missing,    // no file: the default types and categories were built
    Damaged     // the file could not be read: set aside (or protected), defaults built, user told
};

// Replaces the payees, types, notes and categories by those of the file.
// A categories or types section that is absent gets its defaults; an empty one
// stays empty. A file that exists but cannot be read (or holds nothing of a
// shared file) is copied aside under its name + ".dañado-" + date and time
// before anything may be written over it, and the user is told; when even the
// copy fails, WriteSharedFile refuses to write over it for the rest of the run.
SharedReadResult ReadSharedFile(UserPrompts &prompts, SharedFileGuard &guard, const QString &fileName, Account &data,
                                CategoryTree &tree);
// The same from bytes (no file handling, no message): false when not readable.
bool readSharedDocument(const QByteArray &bytes, Account &data, CategoryTree &tree, QString *error = nullptr);

// The document as written.
QByteArray buildSharedDocument(const Account &data, const CategoryTree &tree);
// Writes the shared file atomically, then copies it into the automatic backup
// folder when one is given. A read-only file is refused with a message and
// left as it is. False when the file was not written.
bool WriteSharedFile(UserPrompts &prompts, SharedFileGuard &guard, const QString &fileName, const Account &data, const CategoryTree &tree,
                     const QString &backupFolder = QString());
