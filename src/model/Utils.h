#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>

// Small text and file functions shared by the whole program.

QString NewGuidString();                       // "{XXXXXXXX-XXXX-...}" upper case
void CapitalizeFirst(QString &text);           // first character a..z upper-cased
QString CommandLineText();                     // arguments from the first, joined by blanks
QString ColorToHtml(const QColor &color);      // "#RRGGBB"

// Reversible character rotation used for the protected fields of an account
// file and old program-password settings. Only the printable Latin-1 codes
// 0x21-0x7E and 0xA1-0xFF move (a rotation inside that set); every other code
// is kept, so a scrambled text is always legal XML and unscrambling is exact.
QString ScrambleText(const QString &text);
QString UnscrambleText(const QString &text);

QString FilterNumericChars(const QString &text);   // keeps "-", digits and the decimal comma
QString ReplaceReservedChars(const QString &text); // & ; < > | become blanks (blank texts kept)
int CountChar(QChar c, const QString &text);
QString LeftPart(const QString &text, int count);
QString RightPart(const QString &text, int count);
QString TrimNbsp(const QString &text);             // NBSP to blank, then trim blanks and controls
QStringList ListFiles(const QString &pathWithMask); // sorted names (no folder) matching the mask

// Spanish bank account code (CCC) control digits.
QString ComputeBankAccountKey(const QString &bank, const QString &office, const QString &account);
bool CheckBankAccountKey(const QString &bank, const QString &office, const QString &account,
                         const QString &key);

// ---- Files -------------------------------------------------------------

// Writes the whole content to a temporary file beside the target, then renames
// it over the target, so that a failure at any moment leaves the old file as it
// was. New files are created readable and writable by the owner only.
// On failure returns false and sets *error to a readable reason.
bool WriteFileAtomically(const QString &path, const QByteArray &content, QString *error = nullptr);

// Copies a file onto another (replacing it) through WriteFileAtomically.
bool CopyFileStream(const QString &source, const QString &target, QString *error = nullptr);

// An existing file that must not be written: no owner write permission, or not writable by us.
bool IsReadOnlyFile(const QString &path);

// The three lines shown when a read-only file would be written (%s: the file name).
QString ReadOnlyFileMessage(const QString &fileName);

// A name that becomes a path (linked account, attachment, note body, archive)
// must be a plain file name: not empty, no separator, not "." or "..", no NUL.
bool IsPlainFileName(const QString &name);
