#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <functional>
#include <QStringList>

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
