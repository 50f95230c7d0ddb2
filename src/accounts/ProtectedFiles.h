#pragma once

// The program's own files, which no export and no "save as" outside the
// account commands may write over: the check every such save dialog makes
// on the file chosen or typed before anything is written.

#include <QString>

// The folders whose files the program keeps.
struct DataFolderPlaces
{
    QString dataFolder;        // the account files, the shared file and the group file
    QString attachmentsFolder; // empty: "Adjuntos" in the data folder
    QString notesFolder;       // empty: "Notas" in the data folder
};

enum class ProgramFileKind {
    None,       // no file of the program's: it may be written
    Account,    // an account file (".qzf"), wherever it lies
    SharedFile, // the shared file ("Talvera.xmf", or any ".xmf"), wherever it lies
    GroupFile,  // "Grupos.txt" of the data folder
    Loan,       // a loan file (".emp"), wherever it lies
    NoteBody,   // an existing file of the notes folder (a note's text)
    Attachment  // an existing file of the attachments folder (an operation's document)
};

// What `path` is to the program. The extensions are compared without regard
// to case; a link is judged by the file it leads to, and a folder by its
// real path, so that no other spelling of the same file gets past.
ProgramFileKind programFileKind(const QString &path, const DataFolderPlaces &places);

// What a window tells the save dialogs opened from it about its folders (the
// main window does), for the dialogs that are not handed them.
class DataFolderOwner
{
public:
    virtual ~DataFolderOwner() = default;
    virtual DataFolderPlaces dataFolderPlaces() const = 0;
};

// The message refusing `path` as the target of an export or a save: it names
// the file and says what it is. Empty when the file may be written: it is
// none of the program's, or of the kind `allowed` (the loan simulator saves
// loan files).
QString protectedTargetFault(const QString &path, const DataFolderPlaces &places,
                             ProgramFileKind allowed = ProgramFileKind::None);
