#pragma once

// What the file commands and the new-account dialog decide without a window:
// the checks of a new account's name and fields, the new account's record and
// opening operation, the copy and delete checks and their messages, and the
// group names file "Grupos.txt".

#include "model/EntryRules.h"
#include "accounts/OwnerBankFields.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class Account;

inline const QString kAccountExtension = QStringLiteral(".qzf");

// ---- The name of a new account ---------------------------------------------------

// The characters a file name may not hold (the name field refuses them).
inline const QString kFileNameReservedChars = QStringLiteral("\"*./:<>?\\|");
// The characters a group name may not hold (the group field refuses them).
inline const QString kGroupReservedChars = QStringLiteral("&;<>|");

// Key filters of the new-account dialog.
// Name of the account: the reserved characters are refused; a letter a..z
// typed at position 0 becomes upper case; a blank there is refused.
KeyFilterResult filterFileNameKey(int position, QChar typed);
// Group: "&", ";", "<", ">" and "|" are refused; a..z at position 0 becomes
// upper case; a blank there is refused.
KeyFilterResult filterGroupKey(int position, QChar typed);
// Currency symbol: blank, ",", "-", "." and digits are refused.
KeyFilterResult filterCurrencyKey(QChar typed);

enum class AccountNameFault { None, Empty, BadCharacter };
// The name typed (already trimmed) as a file name: not empty, no reserved or
// control character (so no separator, no "..", no hidden file).
AccountNameFault checkAccountName(const QString &name);
QString accountNameFaultMessage(AccountNameFault fault);

// The file of a new account: the folder joined with the name and ".qzf".
QString newAccountFilePath(const QString &folder, const QString &name);
// An existing file of the folder that the new account would clash with: the
// same name and ".qzf" in any letter case (empty when none).
QString clashingAccountFile(const QString &folder, const QString &name);
// "¡El archivo <path> ya existe! " + line break + "Elija otro nombre u otra carpeta para esta cuenta."
QString accountExistsMessage(const QString &path);

// ---- Amount fields of the dialog -----------------------------------------------------

// What an amount field holds when it is left: a blank or a text that is not an
// amount gives "0,00", an amount is written with two decimals.
QString amountFieldTextOnExit(const QString &text);
// The "-" key of the opening balance: adds a leading minus sign, or removes
// the first character when the text already starts with one.
QString toggleLeadingMinus(const QString &text);
// While typing: true when the text is an amount or the start of one ("-", ",", "-,").
bool isAmountInProgress(const QString &text);
// The opening balance handed to the account: blank gives "0,00", an amount
// "%.2f"; nullopt when it is not an amount.
std::optional<QString> initialBalanceText(const QString &text);

// The creation date typed: a whole date is taken as it is written (an
// impossible one such as 31/02 is refused), a partial one ("5", "5/3") is
// completed from today. Written "dd/mm/yyyy"; nullopt when it is no date.
std::optional<QString> creationDateFromText(const QString &text);

// ---- The new account -----------------------------------------------------------------

// What the dialog hands over (texts as typed; the amounts already checked).
struct NewAccountFields : OwnerBankFields
{
    QString FilePath;
    QString CreationDate;
    QString InitialBalance;      // "%.2f"
    QString Currency;
    QString Group;
    QString AllowedOverdraft;
    QString MaxAmount;
};

// The note of the opening operation.
QString creationNote(const QString &creationDate);
// Empties the account in `data` (operations, schedules, budget lines and the
// account record) and fills it as a new account: the record from the fields
// (each text through replaceReservedChars and cut to its field), no password,
// CRYPT off, due schedules inserted without asking from 61 days back, balance
// shown, no counter-value, last change today, and one operation: the "Ingreso"
// of the opening balance from "Creación de la cuenta" on the creation date.
// An empty currency takes `systemCurrency`, and "€" when that is empty too.
void buildNewAccount(Account &data, const NewAccountFields &fields, const QString &systemCurrency);

// ---- Copies and deletes --------------------------------------------------------------

// True when both paths name the same file: the same absolute path, or one
// file reached through a link, "./", ".." or a hard link.
bool IsSameFile(const QString &a, const QString &b);
// The open account and a chosen path: the same text without regard to case,
// or the same file.
bool isSameAccountPath(const QString &a, const QString &b);

enum class CopyTarget { Ok, SameFile, Exists };
// Whether the open account file may be copied to `target`.
CopyTarget checkCopyTarget(const QString &openFile, const QString &target);

QString saveOntoItselfMessage();                        // "¡Imposible guardar como... un archivo sobre si mismo!"
QString saveAsReplaceQuestion(const QString &target);   // "La Cuenta <%s>, ya existe" ...
QString saveCopyReplaceQuestion(const QString &target); // "¡La cuenta <%s>, ya existe!" ...
QString deleteAccountQuestion(const QString &accountFile);
// The proposed names of the two save dialogs.
QString saveAsProposedName(const QString &openFile);   // the file name without extension
QString saveCopyProposedName(const QString &openFile); // "Copia_" + the file name

// When the open account could not be written before another command goes on:
// whether to go on all the same (its last changes are then lost).
QString unsavedAccountQuestion(const QString &accountFile);

// The budget file that goes with an account (the same path with ".bdg").
QString budgetFileOf(const QString &accountFile);
// Deletes an account file, then its budget file when there is one. False
// (with the reason) when the account file could not be deleted.
bool deleteAccountFiles(const QString &accountFile, QString *error = nullptr);

// ---- The group names file --------------------------------------------------------------

inline const QString kGroupFileName = QStringLiteral("Grupos.txt");
QString groupFilePath(const QString &dataPath);

// The group list as read when a dialog opens. A file that exists but cannot be
// read (no permission, not a file, not text) is not `writable`: the list
// starts empty and the file is kept as it is when the dialog closes.
struct GroupFile
{
    QString path;
    QStringList names;
    bool existed = false;
    bool writable = true;
};
GroupFile readGroupFile(const QString &path);
// The lines of the file's bytes: CR, LF or CRLF ends; blank lines and repeats
// (without regard to case) dropped; trailing blanks removed. UTF-8 when the
// bytes are valid UTF-8 (or carry its mark), else Windows-1252.
QStringList decodeGroupLines(const QByteArray &data);
// One name a line, each ended by CR LF, in Windows-1252; in UTF-8 with its
// mark when a name holds a character that Windows-1252 has not.
QByteArray encodeGroupLines(const QStringList &names);
// Rewrites the whole file atomically with `names`. Nothing is written when the
// file was unreadable when read, or is read-only now. False when not written.
bool saveGroupFile(const GroupFile &file, const QStringList &names, QString *error = nullptr);
// Adds the text (without trailing blanks) unless it is blank or already listed
// without regard to case. True when added.
bool addGroupName(QStringList &names, const QString &text);
// "¿Eliminar el grupo "<name>" de la lista?"
QString deleteGroupQuestion(const QString &name);
