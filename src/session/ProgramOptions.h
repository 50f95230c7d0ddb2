#pragma once

// The program options as the options dialog shows them: the fields taken from
// the stored options, their defaults, their checks, the folder rules, and
// storing them back (the password and the start-up sound at once, the rest
// into the options the main window keeps and writes).

#include "storage/MainSettings.h"
#include "storage/ProgramPassword.h"

#include <QList>
#include <QString>
#include <QStringList>

class Settings;

// One row of the AEB 43 concept table: the bank's code and its text.
struct ConceptRow
{
    QString code;
    QString text;
    bool operator==(const ConceptRow &) const = default;
};

struct ProgramOptionFields
{
    // General.
    bool ShowBalances = true;           // "Ok_Solde"
    QString ShortDate;                  // one of shortDateChoices(), or empty for none
    bool ModifAlert = true;             // "Ok_ModifAlert"
    bool CompletList = true;            // "Ok_CompletList"
    int NoteValue = 31;                 // 0..90
    bool ConfirmExit = true;
    int IdPrec = 7;                     // 0..16
    bool HideZero = false;              // "Ok_AfficheCat"
    bool GroupData = false;             // "GraphiquesGroupData"
    int GroupDataPercent = 5;           // 0..100
    bool WelcomeScreen = true;
    // Folders.
    QString DataPath;
    bool AutoSave = false;              // a backup folder is chosen
    QString SavePath;
    QString SimulationPath;
    QString StatementFolder;            // "ReleveComptePath"
    // Sounds.
    QString WavFile;                    // machine-wide "WavFile"
    bool Sounds = true;                 // "Ok_Wave"
    // Appearance.
    int HLine = 46;                     // 40..100
    ColorValue ColorImp = qint32(0xF7F2EE);
    ColorValue ColorPair = kClWindow;
    ColorValue ColorSelect = qint32(0xAD806B);
    ColorValue ColorFontSelect = kClHighlightText;
    ColorValue ColorGradientStart = qint32(0xF0CAA6);
    ColorValue ColorGradientEnd = qint32(0xF4EDEA);
    bool Gradient = true;               // "GradianGraph"
    bool Lines = true;                  // "Ok_Line"
    // Program password. The stored one is never shown: with a password set,
    // empty fields leave it as it is; `Protect` off removes it.
    bool PasswordSet = false;           // one is stored now
    bool Protect = false;
    QString Password1;
    QString Password2;
    // AEB 43 concept table.
    QList<ConceptRow> Concepts;
};

inline constexpr int kPasswordMaxLength = 10;

// The fields as the dialog opens them: the options of the run, the
// machine-wide "WavFile" and whether a program password is stored.
ProgramOptionFields optionFieldsOf(const MainSettings &options, const QString &wavFile, bool passwordSet);
ProgramOptionFields readOptionFields(Settings &config, const MainSettings &options);

// "Parámetros por defecto" of the general page (the hiding and grouping of
// chart data stay as they are) and of the appearance page.
void setGeneralDefaults(ProgramOptionFields &fields);
void setAppearanceDefaults(ProgramOptionFields &fields);

// The concept table: "code=text" lines to rows (a line without "=" is a code
// without text) and back (rows without a code are dropped; codes trimmed).
QList<ConceptRow> conceptRowsOf(const QStringList &lines);
QStringList conceptLinesOf(const QList<ConceptRow> &rows);

// A fault that keeps the dialog open: its message and the field it is about.
struct OptionFault
{
    enum Field { PasswordConfirm, DataFolder, Concepts };
    Field field;
    QString message;
};
// The password confirmation (only when the first field holds more than
// blanks; the two are compared exactly, as the start-up prompt compares),
// the data folder when it differs from `currentDataPath`, and the concept codes.
QList<OptionFault> checkOptionFields(const ProgramOptionFields &fields, const QString &currentDataPath);

// Why a folder can't be the data folder (empty when it can): it must exist and
// take new files, or be creatable, that is its parent exists and takes new
// folders. A file in its place, a missing parent or a folder that can't be
// written is refused.
QString dataFolderProblem(const QString &path);
// True when the folder exists and a file can be created in it (permission
// bits are honoured even for a user they would not stop).
bool isWritableFolder(const QString &path);

// The folder choices of the folders page: a data, simulation or statement
// folder equal to the backup folder, or a backup folder equal to one of
// those, is refused with the message returned (empty when accepted).
enum class OptionFolder { Data, Backup, Simulation, Statement };
QString folderChoiceRefusal(OptionFolder which, const QString &chosen, const ProgramOptionFields &fields);
// The same folder, however written (".." and links resolved when it exists).
bool sameFolder(const QString &a, const QString &b);

// The options of the run once the dialog's fields are applied (the limits
// applied: a line height outside 40..100 becomes 46, cheque digits above 16
// become 16, a date format outside the list stays as it was).
MainSettings appliedOptions(const MainSettings &current, const ProgramOptionFields &fields);

// What is written at once when the dialog is accepted: "WavFile" and the
// program password (a hash; removed when `Protect` is off; kept when the
// first field is blank; a new one is hashed at `cost`). False when a write
// failed (the user has been told).
bool storeImmediateOptions(Settings &config, const ProgramOptionFields &fields, PasswordHashCost cost = {});

// ---- A change of data folder ---------------------------------------------------------

// What was copied from the old data folder into the new one: the files of
// "Adjuntos" and (when `withNotes`) of "Notas", and the group file when the
// new folder has none. Nothing is moved or deleted, and a file already in the
// new folder is never replaced.
struct DataFolderCopy
{
    int attachments = 0;
    int notes = 0;
    bool groups = false;
    int kept = 0;               // already in the new folder, left as they were
    QStringList failures;       // "<file>: <reason>"
};
DataFolderCopy copyDataFolderFiles(const QString &oldFolder, const QString &newFolder, bool withNotes);
// Number of account files (".qzf") in a folder.
int accountFileCount(const QString &folder);
// What the user is told after the change: where the accounts stay, what was
// copied and what could not be.
QString dataFolderChangeText(const QString &oldFolder, const QString &newFolder, const DataFolderCopy &copy,
                             int accountsLeft, bool sharedFileLoaded);
