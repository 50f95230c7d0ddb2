/*
 * Reads, checks and writes the bodies of notes, and searches and extends the list of notes. A
 * note's Memo holds either the text itself or the name of a file in the notes folder, and the name
 * tests decide which. load turns it into a Body, running the cheap size checks before the costly
 * layout ones so that an oversized note is refused with a warning instead of reaching the editor.
 * save writes HTML to a file and only then points Memo at it, so a plain text or older note moves
 * to a new file on its first save.
 */
#include "notes/NoteBodies.h"

#include "model/Account.h"
#include "storage/AtomicFile.h"
#include "notes/NoteDocument.h"
#include "storage/RegularFile.h"
#include "model/Dates.h"
#include "model/Utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextBlock>

#include <algorithm>

#include <cerrno>

namespace NoteBodies {


bool isBodyFileName(const QString &memo)
{
    return memo.endsWith(kExtension, Qt::CaseInsensitive) && ::isPlainFileName(memo);
}

bool isLegacyFileName(const QString &memo)
{
    return memo.endsWith(kLegacyExtension, Qt::CaseInsensitive) && ::isPlainFileName(memo);
}

// The name is the moment down to the millisecond: 5 March 2024, 14:07:09.250 gives
// 20240305140709250 plus the extension. A taken name moves the time on by 1 ms, up to 100000
// tries, and an empty result means none was free.
QString newBodyFileName(const QString &folder, const QDateTime &moment)
{
    QDateTime t = moment;
    const QDir dir(folder);
    for (int i = 0; i < 100000; ++i, t = t.addMSecs(1)) {
        const QString name = t.toString(QStringLiteral("yyyyMMddhhmmsszzz")) + kExtension;
        if (!dir.exists(name))
            return name;
    }
    return QString();
}

// A byte order mark settles the encoding and is cut off. Without one, strict UTF-8 is tried first,
// since text in a one-byte encoding with accented letters rarely passes as valid UTF-8, whereas
// the one-byte decoders can't reveal a wrong guess.
QString decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return dec.decode(bytes.mid(2));
    }
    // Stateless makes a sequence cut short at the end count as an error; otherwise the decoder
    // would hold it back, waiting for more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1252("windows-1252");
    if (cp1252.isValid())
        return cp1252.decode(bytes);
    // Latin-1 gives a character for every byte, so this last resort can't fail.
    return QString::fromLatin1(bytes);
}

// The kind tells the caller what to do with the result: Html and PlainText carry text, while
// Unreadable carries a warning and no text.
Body load(const QString &folder, const Note &note)
{
    Body b;
    const QString &memo = note.Memo;
    const bool named = isBodyFileName(memo) || isLegacyFileName(memo);
    const QString path = named ? QDir(folder).filePath(memo) : QString();
    // A memo that names a file which is gone, or isn't a regular one, is treated as plain text, so
    // the name itself is shown.
    if (!named || !QFileInfo(path).isFile()) {
        if (const QString excess = layoutRefusal(memo, false); !excess.isEmpty()) {
            // Kept as it is in the account: the editor must not take its place.
            b.kind = Body::Unreadable;
            b.readOnly = true;
            b.warning = QStringLiteral("La nota \"%1\" %2, más de lo que el programa puede mostrar e imprimir. "
                                       "Su texto se conserva sin cambios.")
                            .arg(note.Name, excess);
            return b;
        }
        b.kind = Body::PlainText;
        b.text = memo;
        return b;
    }
    // Opened only as a regular file: one that became a pipe meanwhile would
    // leave the window waiting for ever.
    QFile f(path);
    QString why;
    if (!openRegularFile(f, &why)) {
        b.kind = Body::Unreadable;
        // save writes over a body file under its own name, so one that could not be read has to be
        // locked or its content would be lost. A note in the older format needs no lock, because
        // save gives it a new file.
        b.readOnly = isBodyFileName(memo);
        b.warning = why;
        return b;
    }
    // Gives every limit the same outcome. `why` is a phrase that continues the sentence after the
    // note's name, which is why the texts passed in start with a verb.
    const auto refuse = [&](const QString &why) {
        b.kind = Body::Unreadable;
        b.readOnly = isBodyFileName(memo);
        b.warning = QStringLiteral("La nota \"%1\" %2, más de lo que el programa puede mostrar e imprimir. "
                                   "El archivo no se ha abierto ni se modificará.")
                        .arg(memo, why);
        return b;
    };
    // The size is rounded up in the message: 3 MB and one byte reads as 4 MB, so a file just over
    // the limit isn't reported as being equal to it.
    const qint64 size = f.size();
    if (size > kMaxBodyBytes)
        return refuse(QStringLiteral("ocupa %1 MB (el límite es %2 MB)")
                          .arg((size + 1024 * 1024 - 1) / (1024 * 1024))
                          .arg(kMaxBodyBytes / (1024 * 1024)));
    // Never more than the limit, even from a file that grows meanwhile.
    const QByteArray bytes = f.read(kMaxBodyBytes + 1);
    // The one byte asked for beyond the limit is what reveals that the file is too long.
    if (bytes.size() > kMaxBodyBytes)
        return refuse(QStringLiteral("ocupa más de %1 MB").arg(kMaxBodyBytes / (1024 * 1024)));
    if (isLegacyFileName(memo)) {
        // The older binary format cannot be shown; its readable text runs are
        // kept visible and the file itself is never replaced.
        b.kind = Body::Unreadable;
        b.warning = QStringLiteral("La nota \"%1\" está en un formato antiguo que no puede mostrarse; "
                                   "al modificarla se guardará en un archivo nuevo.").arg(memo);
        return b;
    }
    // The limits from here on count characters of decoded text, so decoding has to come first.
    QString html = decode(bytes);
    const qsizetype text = textSizeWithoutPictures(html);
    if (text > kMaxBodyText)
        return refuse(QStringLiteral("tiene %1 KB de texto sin contar las imágenes (el límite es %2 KB)")
                          .arg((text + 1023) / 1024)
                          .arg(kMaxBodyText / 1024));
    if (const QString excess = layoutRefusal(html, true); !excess.isEmpty())
        return refuse(excess);
    b.kind = Body::Html;
    b.text = std::move(html);
    return b;
}

qsizetype textSizeWithoutPictures(QStringView html)
{
    // Each quoted "data:" address counts as nothing up to its closing quote.
    qsizetype size = html.size();
    // In <img src="data:abc"> the address starts at 10 and its closing quote is at 18, so 8 of the
    // 20 characters are taken off and 12 remain. A "data:" with no quote right before it is
    // ordinary text and counts in full.
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = html.indexOf(u"data:", from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        const QChar quote = at > 0 ? html[at - 1] : QChar();
        if (quote != u'"' && quote != u'\'') {
            from = at + 5;
            continue;
        }
        qsizetype end = html.indexOf(quote, at);
        if (end < 0)
            end = html.size();
        size -= end - at;
        from = end;
    }
    return size;
}

// A cheap upper estimate made without parsing. Line ends, opening tags and references to the
// paragraph separator count; closing tags and comments don't. "<p>a</p>" followed by a line end
// and "<p>b</p>" gives 3 marks for 2 paragraphs.
qsizetype paragraphMarks(QStringView html)
{
    qsizetype marks = 0;
    const qsizetype n = html.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = html[i].unicode();
        if (c == u'\n' || c == u'\r' || c == 0x2029) {
            ++marks;
        } else if (c == u'<') {
            if (i + 1 < n && html[i + 1].isLetter())
                ++marks;
        } else if (c == u'&' && i + 2 < n && html[i + 1] == u'#') {
            // "&#8233;" or "&#x2029;", leading zeros allowed.
            qsizetype j = i + 2;
            // 8233 and hexadecimal 2029 are the same code, U+2029, the paragraph separator.
            const bool hex = j < n && (html[j] == u'x' || html[j] == u'X');
            if (hex)
                ++j;
            while (j < n && html[j] == u'0')
                ++j;
            const bool same = html.mid(j, 4).compare(hex ? u"2029" : u"8233", Qt::CaseInsensitive) == 0;
            // The number must stop after these four digits: "&#82331;" begins the same way but
            // names another character.
            const bool ends = j + 4 >= n || !(html[j + 4].isDigit() || (hex && QStringView(u"abcdefABCDEF").contains(html[j + 4])));
            if (same && ends)
                ++marks;
        }
    }
    return marks;
}

// Returns an empty text when the body is acceptable, otherwise a phrase that load puts after the
// note's name. HTML goes through three stages, each dearer than the one before: count the marks,
// compare the marks and length with the limits, and parse the document only if that doesn't settle
// it.
QString layoutRefusal(const QString &text, bool html)
{
    const auto tooMany = [](qsizetype count) {
        return QStringLiteral("tiene %1 párrafos (el límite es %2)").arg(count).arg(kMaxBodyParagraphs);
    };
    const auto tooLong = [](qsizetype length) {
        return QStringLiteral("tiene un párrafo de %1 caracteres (el límite es %2)").arg(length).arg(kMaxParagraphChars);
    };
    // The count starts at 1 because a text with no line end is still one paragraph. A CR LF pair
    // counts as two.
    if (!html) {
        // Each line end makes a paragraph, as the editor takes plain text.
        qsizetype paragraphs = 1, longest = 0, run = 0;
        for (const QChar c : text) {
            if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator) {
                ++paragraphs;
                run = 0;
            } else {
                longest = std::max(longest, ++run);
            }
        }
        if (paragraphs > kMaxBodyParagraphs)
            return tooMany(paragraphs);
        return longest > kMaxParagraphChars ? tooLong(longest) : QString();
    }
    // Reading the body costs as much as its tags and lines: past these it is
    // not even read.
    const qsizetype marks = paragraphMarks(text);
    if (marks > kMaxBodyMarks)
        return QStringLiteral("tiene %1 párrafos y marcas de formato (el límite es %2)").arg(marks).arg(kMaxBodyMarks);
    // Fewer marks than the limit make fewer paragraphs, and none can be
    // longer than the whole text.
    if (marks < kMaxBodyParagraphs && textSizeWithoutPictures(text) <= kMaxParagraphChars)
        return QString();
    // Read (never laid out) to know its paragraphs; pictures and addresses
    // load nothing, as when it is shown.
    NoteDocument doc;
    doc.setHtml(text);
    qsizetype longest = 0;
    // A block's length includes its separator, which is not a character of the paragraph.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        longest = std::max<qsizetype>(longest, block.length() - 1);
    if (doc.blockCount() > kMaxBodyParagraphs)
        return tooMany(doc.blockCount());
    return longest > kMaxParagraphChars ? tooLong(longest) : QString();
}

// `error` may be null, and it is set only on failure. A note that already has a body file keeps
// its name and is rewritten in place; any other gets the folder, if missing, and a new name from
// `moment`.
bool save(const QString &folder, Note &note, const QString &html, const QDateTime &moment, QString *error)
{
    QString name = note.Memo;
    if (!isBodyFileName(name)) {
        if (!QDir().mkpath(folder)) {
            if (error)
                *error = QStringLiteral("No se puede crear la carpeta \"%1\".").arg(QDir::toNativeSeparators(folder));
            return false;
        }
        name = newBodyFileName(folder, moment);
        if (name.isEmpty()) {
            if (error)
                *error = QStringLiteral("No se puede crear un nombre de archivo para la nota.");
            return false;
        }
    }
    QString why;
    // The bytes are UTF-8 without a byte order mark, which decode recognises by its strict first
    // try.
    if (!writeFileAtomically(QDir(folder).filePath(name), html.toUtf8(), &why)) {
        if (error)
            *error = QStringLiteral("No se ha podido guardar la nota \"%1\":\n%2").arg(note.Name, why);
        return false;
    }
    // Changed only after the write has succeeded. Until then Memo may hold the only copy of a
    // plain text note, and a failed save leaves it as it was.
    note.Memo = name;
    return true;
}

// Both ends count: with today the 10th and 7 days, the 10th to the 17th are due. A past date is
// not, nor is one that can't be parsed.
bool isDue(const Note &note, const QDate &today, int days)
{
    const auto d = Dates::parse(note.Date);
    return d && d->isValid() && *d >= today && *d <= today.addDays(days);
}

// Returns the list's own note, not a copy, so changes through the pointer reach the list; null
// when no name matches. Case is ignored, but blanks at the ends count.
Note *find(const NoteList &notes, const QString &name)
{
    for (Note *n : notes)
        if (n->Name.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    return nullptr;
}

// Both refusals come before the note is created, so they leave the list and `added` untouched.
// Trimming serves only the empty test, and the name is stored with its blanks.
AddResult add(NoteList &notes, const QString &name, const QString &date, const QString &payee, Note **added)
{
    if (name.trimmed().isEmpty())
        return AddResult::NameMissing;
    if (find(notes, name))
        return AddResult::Duplicate;
    auto *n = new Note;
    n->Name = replaceReservedChars(name);
    n->Date = date;
    n->Payee = payee;
    notes.append(n);
    if (added)
        *added = n;
    return AddResult::Added;
}

} // namespace NoteBodies
