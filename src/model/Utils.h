#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <functional>
#include <QStringList>

class QFileDevice;

// Small text and file functions shared by the whole program.

QString newGuidString();                       // "{XXXXXXXX-XXXX-...}" upper case
void capitalizeFirst(QString &text);           // first character a..z upper-cased
QString CommandLineText();                     // arguments from the first, joined by blanks
QString colorToHtml(const QColor &color);      // "#RRGGBB"

// Reversible character rotation used for the protected fields of an account
// file and old program-password settings. Only the printable Latin-1 codes
// 0x21-0x7E and 0xA1-0xFF move (a rotation inside that set); every other code
// is kept, so a scrambled text is always legal XML and unscrambling is exact.
QString scrambleText(const QString &text);
QString unscrambleText(const QString &text);

QString filterNumericChars(const QString &text);   // keeps "-", digits and the decimal comma
QString replaceReservedChars(const QString &text); // & ; < > | become blanks (blank texts kept)
// The separators of the packed split lines (";" and "|") become blanks: what
// typing refuses is cleaned the same way in a category or subcategory read
// from a file, so that packed lines read back as they were written.
QString replaceSplitSeparators(const QString &text);
int countChar(QChar c, const QString &text);
QString leftPart(const QString &text, int count);
QString rightPart(const QString &text, int count);
QString trimNbsp(const QString &text);             // NBSP to blank, then trim blanks and controls
QStringList ListFiles(const QString &pathWithMask); // sorted names (no folder) matching the mask

// Spanish bank account code (CCC) control digits.
QString computeBankAccountKey(const QString &bank, const QString &office, const QString &account);
bool checkBankAccountKey(const QString &bank, const QString &office, const QString &account,
                         const QString &key);

// ---- Files -------------------------------------------------------------

// The one writer of every file the program keeps (accounts, the shared file,
// settings, exports, backups): the whole content goes to a temporary file
// beside the target, which is flushed and its size checked before it is
// renamed over the target, so that a failure at any moment (a full disk
// included, however small the file) leaves the old file as it was. New files
// are created readable and writable by the owner only. On failure returns
// false and sets *error to the reason, in Spanish ("No queda espacio en el disco").
bool writeFileAtomically(const QString &path, const QByteArray &content, QString *error = nullptr);
// The same for a content made in pieces, so that it is never whole in memory:
// `produce` hands each piece to the sink it is given, which returns false once
// a write failed; `produce` then stops and returns false (it may also return
// false for a failure of its own, and the old file stays).
using FilePieceSink = std::function<bool(const char *data, qsizetype size)>;
bool writeFileAtomically(const QString &path, const std::function<bool(const FilePieceSink &)> &produce,
                         QString *error = nullptr);

// The reason of a failed read or write of `file`, in Spanish when it is a usual one.
QString fileErrorReason(const QFileDevice &file);
// The same, in Spanish where we know it, for an errno value.
QString systemErrorReason(int code);

// Copies a file onto another (replacing it) through writeFileAtomically.
bool copyFileStream(const QString &source, const QString &target, QString *error = nullptr);

// Why `path` can't be opened as a file: "El archivo no existe", or that it is
// a folder, or that it is not a regular file (a pipe, a device). Empty for a
// regular file.
QString notRegularFileReason(const QString &path);

// An existing file that must not be written: no owner write permission, or not writable by us.
bool isReadOnlyFile(const QString &path);

// The three lines shown when a read-only file would be written (%s: the file name).
QString readOnlyFileMessage(const QString &fileName);

// A name that becomes a path (linked account, attachment, note body, archive)
// must be a plain file name: not empty, no separator, not "." or "..", no NUL.
bool isPlainFileName(const QString &name);

// The text without its trailing blanks (what the record dialogs keep of a
// typed name; leading blanks cannot be typed there).
QString trimRightBlanks(const QString &text);
