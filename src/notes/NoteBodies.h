#pragma once

// Note bodies: rich text kept as HTML in a file of its own in the notes
// folder, the note's memo holding the file's plain name. A memo that is not
// such a name holds the body itself as plain text (older notes); a memo that
// names an older ".rvf" body is shown as far as it can be and never written.

#include <QDateTime>
#include <QString>

#include "model/Account.h"

namespace NoteBodies {

inline const QString kExtension = QStringLiteral(".html");
inline const QString kLegacyExtension = QStringLiteral(".rvf");

// The memo names an HTML body we write.
bool isBodyFileName(const QString &memo);
// The memo names a body of the older format (never written).
bool isLegacyFileName(const QString &memo);

// "yyyymmddhhnnsszzz.html" for the moment, moved on by a millisecond while a
// file of that name exists in `folder`.
QString newBodyFileName(const QString &folder, const QDateTime &moment);

struct Body
{
    enum Kind { PlainText, Html, Unreadable };
    Kind kind = PlainText;
    QString text;       // the HTML of a body file, or the plain text to show
    QString warning;    // why the body file could not be shown (kind Unreadable)
    bool readOnly = false; // the body file is kept as it stands: the editor must not change it
};

// The largest body shown (and so printed): the file, pictures included, and
// its text without the pictures. Beyond either the note is refused with a
// message and its file left untouched.
constexpr qint64 kMaxBodyBytes = 32 * 1024 * 1024;
constexpr qint64 kMaxBodyText = 8 * 1024 * 1024;
// What laying the body out in the editor costs, where the window would stop
// answering for more than a second or so (bench/notes_bench): its paragraphs
// and its longest paragraph. A plain memo counts its lines.
constexpr qsizetype kMaxBodyParagraphs = 100000;
constexpr qsizetype kMaxParagraphChars = 100000;
// Past this many tags and line ends a body is refused unread; below it and
// past the limits above it is read (not laid out) to count its paragraphs.
constexpr qsizetype kMaxBodyMarks = 3 * kMaxBodyParagraphs;

// The characters of `html` outside the pictures it holds ("data:" addresses).
qsizetype textSizeWithoutPictures(QStringView html);

// What in `html` can start a paragraph: its tags (a "<" before a letter), its
// line ends and paragraph separators (the character or its reference). At
// least as many as the paragraphs it makes.
qsizetype paragraphMarks(QStringView html);

// Why a body of this HTML or plain text can't be shown (empty when it can):
// too many paragraphs, or one too long. Read without laying anything out.
QString layoutRefusal(const QString &text, bool html);

// What the editor shows for the note: the body file when the memo names one
// that exists in `folder`, else the memo as plain text. A body file that
// can't be read or is beyond the limits above is Unreadable and read-only.
Body load(const QString &folder, const Note &note);

// Decodes the bytes of a body file: a byte-order mark, else valid UTF-8, else
// Windows-1252.
QString decode(const QByteArray &bytes);

// Writes `html` as the note's body: into the file its memo names when that is
// an HTML body, else into a new file whose name the memo then takes. Written
// atomically as UTF-8; on failure the note is left as it was and `error` says why.
bool save(const QString &folder, Note &note, const QString &html, const QDateTime &moment, QString *error = nullptr);

// Due: the reminder date reads as a date from `today` to `today + days`.
bool isDue(const Note &note, const QDate &today, int days);

// The note named `name` (letter case ignored), or none.
Note *find(const NoteList &notes, const QString &name);

enum class AddResult { Added, NameMissing, Duplicate };
// Appends a note after the add dialog: a name blank after trimming or one
// already in the list (case ignored) adds nothing. The name has its reserved
// characters replaced; the memo starts empty.
AddResult add(NoteList &notes, const QString &name, const QString &date, const QString &payee, Note **added = nullptr);

} // namespace NoteBodies
