/*
 * Keeps a settings file in memory as a list of sections, each a list of lines, with hashes from
 * folded names to positions for lookup. reload() checks, decodes and parses the file; the write
 * methods edit the lines and go through changed(), which calls flush() at once or leaves it to the
 * end of the batch. flush() turns the whole store into text and replaces the file atomically. The
 * load state decides whether writing is allowed, and the hashes must be rebuilt whenever positions
 * shift.
 */
#include "storage/IniFile.h"

#include "storage/AtomicFile.h"
#include "storage/FileErrors.h"
#include "model/Utils.h"
#include "storage/Windows1252.h"
#include "storage/XmlReader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>

namespace {

// Text of a settings file: a byte-order mark wins, else UTF-8 when the bytes
// are valid UTF-8, else Latin-1 with the C1 bytes read as Windows-1252.
QString decodeTextAsIs(const QByteArray &data);

// A byte-order mark further in (a file pasted after another) means nothing in
// a settings file: it is dropped, so that what is written reads back the same.
// A UTF-16 file may hold a half of a surrogate pair alone, which UTF-8 can't
// write: it becomes the replacement character here, as it would on the way out.
QString decodeText(const QByteArray &data)
{
    QString text = decodeTextAsIs(data);
    text.remove(QChar(0xFEFF));
    // A high half followed by a low half is a whole character and both are skipped; a half met
    // alone is replaced.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

QString decodeTextAsIs(const QByteArray &data)
{
    // The mark is cut off by hand in each of these cases: three bytes for UTF-8, two for UTF-16.
    if (data.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder dec(QStringConverter::Utf8);
        return dec.decode(QByteArrayView(data).sliced(3));
    }
    if (data.startsWith("\xFF\xFE")) {
        QStringDecoder dec(QStringConverter::Utf16LE);
        return dec.decode(QByteArrayView(data).sliced(2));
    }
    if (data.startsWith("\xFE\xFF")) {
        QStringDecoder dec(QStringConverter::Utf16BE);
        return dec.decode(QByteArrayView(data).sliced(2));
    }
    // Stateless makes a sequence cut short at the end of the data count as an error instead of
    // waiting for more bytes.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(data);
    // Asked after the assignment above, since the decoder runs only when its result becomes a
    // QString. A lone byte E9 ("é" in Latin-1) is an error here and leads to the fallback.
    if (!utf8.hasError())
        return text;
    text = QString::fromLatin1(data);
    mapC1ToCp1252(text);
    return text;
}

// A settings file is text: any control character but TAB, LF, CR and form
// feed means it is something else (a binary file, a truncated write).
bool looksLikeText(const QString &text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r' && u != u'\f')
            return false;
    }
    return true;
}

// One line of the file per entry: line breaks and other controls become blanks.
QString OneLine(const QString &text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t u = out[i].unicode();
        if (u < 0x20 && u != u'\t')
            out[i] = u' ';
    }
    return out;
}

} // namespace

// Keeps the first of repeated keys: with lines "A=1" and "a=2" the index holds only "a", pointing
// to the first. Raw lines are left out, so lookups can't find them. Must run after lines are
// removed, as later positions shift.
void IniFile::Section::reindex()
{
    index.clear();
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!lines[i].raw) {
            const QString k = IniFile::fold(lines[i].key);
            if (!index.contains(k))
                index.insert(k, i);
        }
}

IniFile::IniFile(const QString &path, DamagedFile damaged) : m_path(path), m_damaged(damaged) { reload(); }

// Section 0 is present from here on, and parse() and serialize() rely on it. It is not entered in
// m_sectionIndex, so no name leads to it.
void IniFile::clear()
{
    m_sections.clear();
    m_sectionIndex.clear();
    m_sections.append(Section()); // the lines before the first header
    m_dirty = false;
}

// The store is emptied first, so each early return below leaves it empty. An open batch stays
// open. A missing file is no error: the state stays Missing, which flush() lets through.
void IniFile::reload()
{
    clear();
    m_loadError.clear();
    m_asidePath.clear();
    m_state = LoadState::Missing;

    const QFileInfo fi(m_path);
    if (!fi.exists())
        return;

    // Starts from Locked and moves to Damaged only once the copy has succeeded, so a failed copy
    // leaves the file protected from flush().
    auto setAside = [this](const QString &why) {
        m_loadError = why;
        m_state = LoadState::Locked;
        // Only a regular file can be copied (a pipe or device would block or never end).
        if (m_damaged == DamagedFile::Refuse || !QFileInfo(m_path).isFile())
            return;
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QString aside = m_path + QStringLiteral(".dañado-") + stamp;
        // copyFileStream() replaces its target, so a free name is looked for: a second copy within
        // the same second gets "-2", the next "-3".
        for (int n = 2; QFileInfo::exists(aside); ++n)
            aside = m_path + QStringLiteral(".dañado-") + stamp + QLatin1Char('-') + QString::number(n);
        if (copyFileStream(m_path, aside)) {
            m_asidePath = aside;
            m_state = LoadState::Damaged;
        }
    };

    if (!fi.isFile()) {
        setAside(QStringLiteral("no es un archivo normal"));
        return;
    }
    if (fi.size() > kMaxFileSize) {
        setAside(QStringLiteral("el archivo es demasiado grande (%1 bytes)").arg(fi.size()));
        return;
    }
    QFile file(m_path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        setAside(fileErrorReason(file, errno));
        return;
    }
    // Sized by the file, not by the limit: a settings file is a few kilobytes.
    const qint64 expected = qBound<qint64>(0, fi.size(), kMaxFileSize) + 1;
    // Asks for one byte more than the size seen: for a file of 100 bytes it asks for 101, and
    // getting 100 shows that the end was reached. Getting 101 means the file grew, and the rest is
    // read up to one byte past the limit, enough for the size check below.
    QByteArray data = file.read(expected);
    if (data.size() == expected && expected <= kMaxFileSize) // grew since
        data += file.read(kMaxFileSize + 1 - expected);
    // Kept now, before later calls can change errno.
    const int readCode = errno;
    if (file.error() != QFileDevice::NoError || data.size() > kMaxFileSize) {
        setAside(file.error() != QFileDevice::NoError ? fileErrorReason(file, readCode)
                                                      : QStringLiteral("el archivo es demasiado grande"));
        return;
    }
    const QString text = decodeText(data);
    if (!looksLikeText(text)) {
        setAside(QStringLiteral("el archivo no es de texto"));
        return;
    }
    parse(text);
    m_state = LoadState::Ok;
}

// Fills the sections line by line and indexes them at the end. Blank lines are dropped;
// serialize() puts its own between sections.
void IniFile::parse(const QString &text)
{
    qsizetype current = 0;
    const QStringView all(text);
    qsizetype start = 0;
    // The "<=" admits a last line without a line break. When no break is left, end is the text
    // size and start goes one past it, which ends the loop.
    while (start <= all.size()) {
        qsizetype end = all.indexOf(u'\n', start);
        if (end < 0)
            end = all.size();
        QStringView line = all.sliced(start, end - start);
        start = end + 1;
        while (line.endsWith(u'\r')) // CR LF, also a CR CR LF left by a bad copy
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (trimmed.startsWith(u'[')) {
            // The last bracket closes the name, so "[a]b]" is section "a]b", and what follows it
            // is dropped. Without a closing bracket the rest of the line is the name.
            const qsizetype close = trimmed.lastIndexOf(u']');
            const QString name = (close > 0 ? trimmed.sliced(1, close - 1) : trimmed.sliced(1)).trimmed().toString();
            const QString folded = fold(name);
            auto it = m_sectionIndex.constFind(folded);
            if (it != m_sectionIndex.constEnd()) {
                current = *it; // a repeated section adds to the first one
            } else {
                Section s;
                s.name = name;
                m_sections.append(s);
                current = m_sections.size() - 1;
                m_sectionIndex.insert(folded, current);
            }
            continue;
        }
        Line l;
        // Only the first "=" splits: "N = a=b" gives key "N" and value " a=b", its leading blank
        // kept. Lines before the first header stay raw even when they hold "=".
        const qsizetype eq = line.indexOf(u'=');
        if (current == 0 || eq <= 0 || trimmed.startsWith(u';') || trimmed.startsWith(u'#')
            || line.first(eq).trimmed().isEmpty()) {
            l.raw = true;
            l.key = line.toString();
        } else {
            l.key = line.first(eq).trimmed().toString();
            l.value = line.sliced(eq + 1).toString();
        }
        m_sections[current].lines.append(l);
    }
    for (Section &s : m_sections)
        s.reindex();
}

// Returns -1 when absent and never 0, so callers can't change or remove the lines before the first
// header by name.
qsizetype IniFile::findSection(const QString &name) const
{
    return m_sectionIndex.value(fold(name), -1);
}

// Adds a missing section at the end. The reference holds only until m_sections changes again.
IniFile::Section &IniFile::sectionFor(const QString &name)
{
    const qsizetype i = findSection(name);
    if (i >= 0)
        return m_sections[i];
    Section s;
    s.name = name;
    m_sections.append(s);
    m_sectionIndex.insert(fold(name), m_sections.size() - 1);
    return m_sections.last();
}

bool IniFile::sectionExists(const QString &section) const { return findSection(section) >= 0; }

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return value(section, key).has_value();
}

// An entry "K=" gives an empty string, an absent one nullopt. So readString() uses its default
// only for an absent key, not for an empty value.
std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const qsizetype si = findSection(section);
    if (si < 0)
        return std::nullopt;
    const Section &s = m_sections[si];
    auto it = s.index.constFind(fold(key.trimmed()));
    if (it == s.index.constEnd())
        return std::nullopt;
    return s.lines[*it].value;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    return value(section, key).value_or(def);
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (qsizetype i = 1; i < m_sections.size(); ++i)
        names.append(m_sections[i].name);
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    const qsizetype si = findSection(section);
    if (si < 0)
        return names;
    for (const Line &l : m_sections[si].lines)
        if (!l.raw)
            names.append(l.key);
    return names;
}

// Cleans the texts before the lookup, so that the key searched is the key stored. Among repeated
// keys it changes the first, the one value() reads.
bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString k = OneLine(key).trimmed();
    const QString v = OneLine(value);
    Section &s = sectionFor(OneLine(section).trimmed());
    auto it = s.index.constFind(fold(k));
    if (it != s.index.constEnd()) {
        Line &l = s.lines[*it];
        // Skipping is right only when file and memory agree. With a missing or set-aside file, or
        // after a failed write, the same value must still reach the disk.
        if (l.value == v && !m_dirty && m_state == LoadState::Ok)
            return true; // already stored as it stands
        l.value = v;
    } else {
        Line l;
        l.key = k;
        l.value = v;
        s.lines.append(l);
        s.index.insert(fold(k), s.lines.size() - 1);
    }
    return changed();
}

bool IniFile::deleteKey(const QString &section, const QString &key)
{
    const qsizetype si = findSection(section);
    if (si < 0)
        return true;
    Section &s = m_sections[si];
    const QString k = fold(key.trimmed());
    const auto before = s.lines.size();
    // Removes every repetition of the key; otherwise reindex() would bring the next one forward
    // and the key would seem to return with an older value. The section stays, even when empty.
    s.lines.removeIf([&](const Line &l) { return !l.raw && fold(l.key) == k; });
    if (s.lines.size() == before)
        return true;
    s.reindex();
    return changed();
}

bool IniFile::eraseSection(const QString &section)
{
    const qsizetype si = findSection(section);
    if (si < 0)
        return true;
    m_sections.removeAt(si);
    m_sectionIndex.clear();
    // Sections after the removed one moved down by one, so all positions are entered anew, leaving
    // out section 0.
    for (qsizetype i = 1; i < m_sections.size(); ++i)
        m_sectionIndex.insert(fold(m_sections[i].name), i);
    return changed();
}

// Inside a batch, true means only that the change was accepted; whether it reaches the file is
// known when the batch ends.
bool IniFile::changed()
{
    m_dirty = true;
    if (m_batch > 0)
        return true;
    return flush();
}

bool IniFile::endBatch()
{
    if (m_batch <= 0)
        return true;
    // Nested scopes count down: from 2 to 1 nothing is written, from 1 to 0 the file is. The Batch
    // destructor drops this result, so a caller who needs it must look at lastError() or
    // isDirty().
    if (--m_batch > 0)
        return true;
    return flush();
}

QByteArray IniFile::serialize() const
{
    QString out;
    for (const Line &l : m_sections[0].lines)
        out += l.key + QLatin1Char('\n');
    for (qsizetype i = 1; i < m_sections.size(); ++i) {
        const Section &s = m_sections[i];
        // Since parse() drops blank lines, reading and writing again doesn't pile them up.
        if (!out.isEmpty())
            out += QLatin1Char('\n');
        out += QLatin1Char('[') + s.name + QStringLiteral("]\n");
        for (const Line &l : s.lines) {
            if (l.raw)
                out += l.key;
            else
                out += l.key + QLatin1Char('=') + l.value;
            out += QLatin1Char('\n');
        }
    }
    // The line ends are changed on the finished text, so the code above deals only with LF.
    if (m_encoding == WriteEncoding::Windows1252)
        return encodeWindows1252(out.replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    return out.toUtf8();
}

bool IniFile::flush()
{
    // Comes before the dirty check, so a locked file reports failure even with nothing to write.
    if (m_state == LoadState::Locked) {
        m_lastError = QStringLiteral("%1: %2; no se escribe para no perder su contenido")
                          .arg(QDir::toNativeSeparators(m_path), m_loadError);
        return false;
    }
    if (!m_dirty)
        return true;
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_lastError = QStringLiteral("No se puede crear la carpeta %1").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    QString error;
    // On failure m_dirty stays set, so the next change or flush() tries again with the whole
    // store.
    if (!writeFileAtomically(m_path, serialize(), &error)) {
        m_lastError = QDir::toNativeSeparators(m_path) + QStringLiteral(": ") + error;
        return false;
    }
    m_dirty = false;
    // The file now holds what memory does, also after Missing or Damaged, which lets writeString()
    // skip equal values.
    m_state = LoadState::Ok;
    m_lastError.clear();
    return true;
}
