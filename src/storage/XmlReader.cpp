/*
 * Reads an XML document held in memory and reports its elements and text to an XmlHandler as they
 * are met, without building a tree. The two entry points send UTF-16 to parseXmlGeneral, built on
 * QXmlStreamReader, and the rest to Scanner; they turn to the general reader as well when the
 * declaration names an encoding Scanner does not take. Scanner runs prolog, content and epilog
 * over one moving position, and the first failure ends the run. Text is handed over as raw bytes
 * with flags and decoded when the handler asks for it.
 */
#include "storage/XmlReader.h"

#include <QStringDecoder>
#include <QUtf8StringView>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Indexed by the byte minus 0x80: 0x80 gives 0x20AC, the euro sign, and 0x85 gives 0x2026. The
// codes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character and map to themselves, so a lookup needs
// no failure case.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Zero is not in these ranges, which lets decodeReference use 0 for "not valid". The surrogates
// 0xD800-0xDFFF are out too, so a reference cannot bring half a pair into the text.
bool isXmlChar(uint c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
        || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Decodes one reference starting after '&' up to ';' (exclusive).
// Returns the code point, or 0 when it is not a valid reference.
uint decodeReference(QByteArrayView ref)
{
    if (ref == "amp") return '&';
    if (ref == "lt") return '<';
    if (ref == "gt") return '>';
    if (ref == "quot") return '"';
    if (ref == "apos") return '\'';
    // Two bytes are needed before ref[1] may be read below. Names other than the five above end
    // here, as there is no table of declared entities.
    if (ref.size() < 2 || ref[0] != '#')
        return 0;
    uint value = 0;
    qsizetype i = 1;
    const bool hex = ref[1] == 'x';
    if (hex)
        ++i;
    // At least one digit must follow "#" or "#x", and at most eight, leading zeros included:
    // "#x000020AC" is taken, one more zero is refused.
    if (i >= ref.size() || ref.size() - i > 8)
        return 0;
    for (; i < ref.size(); ++i) {
        const char c = ref[i];
        uint d;
        if (c >= '0' && c <= '9')
            d = uint(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            d = uint(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            d = uint(c - 'A' + 10);
        else
            return 0;
        value = value * (hex ? 16 : 10) + d;
        // Checked after each digit, so value is at most 0x10FFFF when it is next multiplied and
        // cannot overflow. "#x20AC" goes through 2, 32, 522 and 8364.
        if (value > 0x10FFFF)
            return 0;
    }
    return isXmlChar(value) ? value : 0;
}

void appendBytes(QString &out, QByteArrayView bytes, XmlEncoding enc)
{
    if (bytes.isEmpty())
        return;
    if (enc == XmlEncoding::Utf8) {
        out.append(QString::fromUtf8(bytes));
        return;
    }
    const qsizetype start = out.size();
    out.append(QString::fromLatin1(bytes));
    bool hasC1 = false;
    for (char b : bytes)
        if (uchar(b) >= 0x80 && uchar(b) <= 0x9F) {
            hasC1 = true;
            break;
        }
    if (hasC1) {
        for (qsizetype i = start; i < out.size(); ++i) {
            const char16_t c = out[i].unicode();
            if (c >= 0x80 && c <= 0x9F)
                out[i] = QChar(kCp1252High[c - 0x80]);
        }
    }
}

void appendCodePoint(QString &out, uint c)
{
    // Above 0xFFFF a character takes two UTF-16 units: 0x1F600 becomes 0xD83D and 0xDE00.
    if (c > 0xFFFF) {
        out.append(QChar(QChar::highSurrogate(c)));
        out.append(QChar(QChar::lowSurrogate(c)));
    } else {
        out.append(QChar(char16_t(c)));
    }
}

// The same for one-byte text, in one pass, into d; returns the end of what was
// written. Each byte, or each reference, gives at most as many UTF-16 units as
// it has bytes, so raw.size() units are room enough.
char16_t *decodeLatin1(char16_t *d, QByteArrayView raw, bool refs, bool cr)
{
    const qsizetype n = raw.size();
    for (qsizetype i = 0; i < n; ++i) {
        const uchar c = uchar(raw[i]);
        // When refs is false an "&" is a plain character. CDATA is passed that way, so "&amp;"
        // inside it stays five characters.
        if (c == '&' && refs) {
            qsizetype j = i + 1;
            while (j < n && raw[j] != ';')
                ++j;
            // The scanner has put this reference through checkReference before handing the text
            // over, so the ";" is there and the code is not 0.
            const uint code = decodeReference(raw.sliced(i + 1, j - i - 1));
            if (code > 0xFFFF) {
                *d++ = QChar::highSurrogate(code);
                *d++ = QChar::lowSurrogate(code);
            } else {
                *d++ = char16_t(code);
            }
            // Left on the ";", which the loop's own step then passes.
            i = j;
        } else if (c == '\r' && cr) {
            *d++ = u'\n';
            if (i + 1 < n && raw[i + 1] == '\n')
                ++i;
        } else if (c >= 0x80 && c <= 0x9F) {
            *d++ = kCp1252High[c - 0x80];
        } else {
            *d++ = char16_t(c);
        }
    }
    return d;
}

void appendDecodedLatin1(QString &out, QByteArrayView raw, bool refs, bool cr)
{
    const qsizetype start = out.size();
    // Grows the string to the largest size possible, decodes straight into it and cuts it at the
    // end pointer: "a&lt;b" is given 6 units and keeps 3. The pointer is taken after the resize,
    // which may move the buffer.
    out.resize(start + raw.size());
    char16_t *const begin = reinterpret_cast<char16_t *>(out.data());
    out.truncate(decodeLatin1(begin + start, raw, refs, cr) - begin);
}

// Appends raw character data: references resolved, CR LF and lone CR made LF.
void appendDecoded(QString &out, QByteArrayView raw, XmlEncoding enc, bool refs, bool cr)
{
    if (enc == XmlEncoding::Latin1Cp1252) {
        appendDecodedLatin1(out, raw, refs, cr);
        return;
    }
    // With neither references nor CR, the whole run is converted in one call.
    if (!refs && !cr) {
        appendBytes(out, raw, enc);
        return;
    }
    // The bytes from segStart to i are pending and are converted together when a reference or a CR
    // is met. Cutting there cannot split a UTF-8 sequence, since "&" and CR are ASCII and do not
    // occur inside one.
    qsizetype segStart = 0;
    const qsizetype n = raw.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = raw[i];
        if (c == '&' && refs) {
            appendBytes(out, raw.sliced(segStart, i - segStart), enc);
            qsizetype j = i + 1;
            while (j < n && raw[j] != ';')
                ++j;
            appendCodePoint(out, decodeReference(raw.sliced(i + 1, j - i - 1)));
            i = j;
            segStart = j + 1;
        } else if (c == '\r' && cr) {
            appendBytes(out, raw.sliced(segStart, i - segStart), enc);
            out.append(QLatin1Char('\n'));
            if (i + 1 < n && raw[i + 1] == '\n')
                ++i;
            segStart = i + 1;
        }
    }
    // Nothing is pending when the text ended with a reference or a CR; segStart is then n.
    if (segStart < n)
        appendBytes(out, raw.sliced(segStart), enc);
}

// Character classes for the scanner.
enum : uchar { kNameStart = 1, kName = 2, kSpace = 4, kTextStop = 8, kBadCtl = 16 };
// One byte of flags for each byte value, so the scanner tests a class with one lookup and a mask.
// Bytes from 0x80 up count as name characters, which lets accented names through in UTF-8 and in
// one-byte encodings alike, without decoding them.
struct CharTable
{
    uchar cls[256] = {};
    CharTable()
    {
        for (int c = 0; c < 256; ++c) {
            uchar f = 0;
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80)
                f |= kNameStart | kName;
            if ((c >= '0' && c <= '9') || c == '-' || c == '.')
                f |= kName;
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
                f |= kSpace;
            // CR stops the text scan so that its presence can be noted for decoding, and "]" so
            // that the forbidden "]]>" can be looked for. Both may be ordinary text.
            if (c == '<' || c == '&' || c == '\r' || c == ']')
                f |= kTextStop;
            // Also a text stop, so that content() meets the character and refuses it. CDATA is
            // checked with kBadCtl by itself.
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                f |= kBadCtl | kTextStop;
            cls[c] = f;
        }
    }
};
const CharTable kTable;

// The line feeds in [p, end), sixteen bytes at a time where the processor can.
qint64 countLineFeeds(const char *p, const char *end)
{
    qint64 count = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        // Up to 255 blocks add into bytes, which are then summed.
        __m128i sums = _mm_setzero_si128();
        // A match is 0xFF, that is -1, so subtracting it adds one to that byte's count. After 255
        // rounds a byte may be full, and one more could wrap it to 0.
        for (int k = 0; k < 255 && end - p >= 16; ++k, p += 16)
            sums = _mm_sub_epi8(sums, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)), lf));
        // The sums of the low and the high eight bytes come out apart, in the 16-bit words 0 and
        // 4, hence the two extractions.
        const __m128i total = _mm_sad_epu8(sums, _mm_setzero_si128());
        count += _mm_cvtsi128_si32(total) + _mm_extract_epi16(total, 4);
    }
#endif
    // Counts the tail of fewer than 16 bytes, or everything where SSE2 is absent.
    return count + std::count(p, end, '\n');
}

// The first byte at or after p (before end) that ends plain character data
// (see kTextStop), else end. Sixteen bytes at a time where the processor can.
Q_ALWAYS_INLINE const char *findTextStop(const char *p, const char *end)
{
#if defined(__SSE2__)
    // The vector loop spells out the same set as kTextStop, CR being covered by the control
    // characters. The two must be changed together, or a byte would be treated differently
    // depending on its distance from the end.
    const __m128i lt = _mm_set1_epi8('<'), amp = _mm_set1_epi8('&'), bracket = _mm_set1_epi8(']');
    const __m128i tab = _mm_set1_epi8('\t'), lf = _mm_set1_epi8('\n'), ctl = _mm_set1_epi8(0x1F);
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        // Control characters (bytes up to 0x1F) but tab and line feed.
        const __m128i control = _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, lf)),
                                                 _mm_cmpeq_epi8(_mm_min_epu8(v, ctl), v));
        // The byte compares of SSE2 are signed, so "up to 0x1F" is tested as min(v, 0x1F) == v,
        // which holds for unsigned values.
        const __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lt), _mm_cmpeq_epi8(v, amp)),
                                          _mm_or_si128(_mm_cmpeq_epi8(v, bracket), control));
        // Bit k of the mask stands for byte k, so the lowest set bit is the first stop: a mask of
        // 0x0008 gives p + 3.
        const int mask = _mm_movemask_epi8(stop);
        if (mask)
            return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    while (p < end && !(kTable.cls[uchar(*p)] & kTextStop))
        ++p;
    return p;
}

// Meant for one run over one document. The reading methods move m_pos forward and return false
// once fail() has filled m_result; their callers pass that up at once. The byte array is held by
// reference and must outlive the scanner, and so must the handler.
class Scanner
{
public:
    Scanner(const QByteArray &data, XmlHandler &h) : m_data(data), m_h(h) {}
    // The bytes are ours: the part read may be given back as the reading goes.
    Scanner(QByteArray &ownedData, XmlHandler &h, bool release) : m_data(ownedData), m_h(h), m_release(release) {}

    XmlParseResult run()
    {
        const char *p = m_data.constData();
        m_end = p + m_data.size();
        m_pos = p;
        // Byte-order mark and encoding.
        if (m_data.startsWith("\xEF\xBB\xBF")) {
            // Skipped so that the test for the declaration finds it at m_pos. Setting the encoding
            // as known here is what makes the mark win over a one-byte encoding named later.
            m_pos += 3;
            m_enc = XmlEncoding::Utf8;
            m_encodingKnown = true;
        }
        if (!prolog())
            return m_result;
        if (!content())
            return m_result;
        // After a stop the rest of the document is still unread, and epilog() would refuse it as
        // content after the root.
        if (m_h.stopRequested())
            return m_result;
        if (!epilog())
            return m_result;
        return m_result;
    }

    bool needsGeneralReader() const { return m_needGeneral; }

private:
    // Returns false so that a caller can report and leave in one statement. The line is 1, plus
    // the line feeds counted by release(), plus those from m_countedTo to m_pos. So m_pos must
    // stand at the fault when this is called.
    bool fail(const char *what)
    {
        m_result.ok = false;
        m_result.error = QString::fromUtf8(what);
        qint64 line = 1 + m_countedLines;
        for (const char *q = m_countedTo ? m_countedTo : m_data.constData(); q < m_pos && q < m_end; ++q)
            if (*q == '\n')
                ++line;
        m_result.line = line;
        m_result.error += QStringLiteral(" (línea %1)").arg(line);
        return false;
    }

    void skipSpace()
    {
        while (m_pos < m_end && (kTable.cls[uchar(*m_pos)] & kSpace))
            ++m_pos;
    }

    // The length is compared first, so memcmp stays inside the data.
    bool startsWith(const char *s) const
    {
        const size_t n = std::strlen(s);
        return size_t(m_end - m_pos) >= n && std::memcmp(m_pos, s, n) == 0;
    }

    // Searches from m_pos without moving it. memchr jumps to the next possible first byte; when
    // fewer than n bytes remain from there, no later match can fit either, and the answer is null.
    const char *find(const char *needle) const
    {
        const size_t n = std::strlen(needle);
        const char *q = m_pos;
        while (true) {
            q = static_cast<const char *>(std::memchr(q, needle[0], size_t(m_end - q)));
            if (!q || size_t(m_end - q) < n)
                return nullptr;
            if (std::memcmp(q, needle, n) == 0)
                return q;
            ++q;
        }
    }

    // The name is a view into the document, not a copy; release() has to deal with that for open
    // elements. On failure m_pos may stay on the faulty byte, which gives the right line.
    bool readName(QByteArrayView &name)
    {
        const char *s = m_pos;
        if (m_pos >= m_end || !(kTable.cls[uchar(*m_pos)] & kNameStart))
            return fail("nombre de elemento no válido");
        ++m_pos;
        while (m_pos < m_end && (kTable.cls[uchar(*m_pos)] & kName))
            ++m_pos;
        name = QByteArrayView(s, m_pos - s);
        return true;
    }

    // The declaration's pseudo-attributes; only the encoding matters.
    bool declaration()
    {
        const char *close = find("?>");
        if (!close)
            return fail("declaración XML sin cerrar");
        const QByteArray decl(m_pos, close - m_pos);
        m_pos = close + 2;
        // Without an encoding here m_encodingKnown is left as it was, and prolog() then decides
        // from the bytes themselves.
        const qsizetype e = decl.indexOf("encoding");
        if (e >= 0) {
            // Whichever quote comes first after the word opens the value, and the same kind must
            // close it. In encoding='utf-8' standalone="yes" the single quote comes first, so the
            // value is utf-8.
            qsizetype q = decl.indexOf('"', e);
            qsizetype q2 = decl.indexOf('\'', e);
            if (q < 0 || (q2 >= 0 && q2 < q))
                q = q2;
            if (q < 0)
                return fail("declaración XML no válida");
            const char quote = decl[q];
            const qsizetype qe = decl.indexOf(quote, q + 1);
            if (qe < 0)
                return fail("declaración XML no válida");
            const QByteArray enc = decl.mid(q + 1, qe - q - 1).trimmed().toLower();
            if (enc == "utf-8" || enc == "utf8") {
                m_enc = XmlEncoding::Utf8;
            } else if (enc == "iso-8859-1" || enc == "latin1" || enc == "latin-1" || enc == "iso8859-1"
                       || enc == "windows-1252" || enc == "cp1252" || enc == "us-ascii" || enc == "ascii") {
                if (m_encodingKnown) // a UTF-8 byte-order mark wins
                    return true;
                // The ISO-8859-1 and ASCII names are read as Windows-1252 too, so a byte 0x80 in
                // such a document gives the euro sign.
                m_enc = XmlEncoding::Latin1Cp1252;
            } else {
                // Tells the entry points that this failure concerns the scanner and not the
                // document; they drop the result and read again with parseXmlGeneral.
                m_needGeneral = true;
                return fail("codificación no soportada por el lector rápido");
            }
            m_encodingKnown = true;
        }
        return true;
    }

    // Passes white space, comments and processing instructions around the root, and a DOCTYPE
    // before it. True means only that something else, or the end, was reached: the caller must
    // look at m_pos itself.
    bool misc(bool inProlog)
    {
        while (true) {
            skipSpace();
            if (m_pos >= m_end)
                return true;
            if (startsWith("<!--")) {
                const char *c = find("-->");
                if (!c)
                    return fail("comentario sin cerrar");
                m_pos = c + 3;
            } else if (startsWith("<?")) {
                const char *c = find("?>");
                if (!c)
                    return fail("instrucción sin cerrar");
                m_pos = c + 2;
            } else if (inProlog && startsWith("<!DOCTYPE")) {
                if (!doctype())
                    return false;
            } else {
                return true;
            }
        }
    }

    // Goes to the ">" that lies outside quotes and outside the square brackets of an internal
    // subset. Nothing declared there is recorded, so a reference to an entity of the document's
    // own is later refused as not valid.
    bool doctype()
    {
        int bracket = 0;
        char quote = 0;
        for (++m_pos; m_pos < m_end; ++m_pos) {
            const char c = *m_pos;
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++bracket;
            } else if (c == ']') {
                --bracket;
            } else if (c == '>' && bracket <= 0) {
                ++m_pos;
                return true;
            }
        }
        return fail("DOCTYPE sin cerrar");
    }

    bool prolog()
    {
        // The space after the five characters matters: an xml-stylesheet instruction starts with
        // the same ones and must be left to misc().
        if (startsWith("<?xml") && m_end - m_pos > 5 && (kTable.cls[uchar(m_pos[5])] & kSpace)) {
            m_pos += 5;
            if (!declaration())
                return false;
        }
        if (!m_encodingKnown) {
            // No declaration: UTF-8 when the bytes are valid UTF-8, else Windows-1252.
            m_enc = QUtf8StringView(m_pos, m_end - m_pos).isValidUtf8() ? XmlEncoding::Utf8
                                                                          : XmlEncoding::Latin1Cp1252;
            m_encodingKnown = true;
        } else if (m_enc == XmlEncoding::Utf8 && !QUtf8StringView(m_pos, m_end - m_pos).isValidUtf8()) {
            // The remaining bytes are checked once, before the handler receives anything, so the
            // later conversions piece by piece meet valid UTF-8.
            return fail("el archivo no es UTF-8 válido");
        }
        if (!misc(true))
            return false;
        if (m_pos >= m_end || *m_pos != '<')
            return fail("falta el elemento raíz");
        return true;
    }

    // misc(false) stops at whatever may not follow the root, such as a second element, a DOCTYPE
    // or text; bytes left over are therefore an error.
    bool epilog()
    {
        if (!misc(false))
            return false;
        if (m_pos < m_end)
            return fail("contenido tras el elemento raíz");
        return true;
    }

    // Attributes up to '>' or '/>'; their values are checked, not reported.
    bool attributes(bool &empty)
    {
        while (true) {
            // Shows whether skipSpace moved. The end of the tag is tested first and needs no space
            // before it, but an attribute does: b="1"c="2" fails at the c.
            const char *before = m_pos;
            skipSpace();
            if (m_pos >= m_end)
                return fail("etiqueta sin cerrar");
            if (*m_pos == '>') {
                ++m_pos;
                empty = false;
                return true;
            }
            if (*m_pos == '/') {
                if (m_pos + 1 < m_end && m_pos[1] == '>') {
                    m_pos += 2;
                    empty = true;
                    return true;
                }
                return fail("etiqueta no válida");
            }
            if (before == m_pos)
                return fail("falta un espacio entre atributos");
            QByteArrayView name;
            if (!readName(name))
                return false;
            skipSpace();
            if (m_pos >= m_end || *m_pos != '=')
                return fail("atributo sin valor");
            ++m_pos;
            skipSpace();
            if (m_pos >= m_end || (*m_pos != '"' && *m_pos != '\''))
                return fail("valor de atributo sin comillas");
            const char quote = *m_pos++;
            // The value ends at the next quote of the kind that opened it; the other kind may
            // stand inside.
            const char *close = static_cast<const char *>(std::memchr(m_pos, quote, size_t(m_end - m_pos)));
            if (!close)
                return fail("valor de atributo sin cerrar");
            for (const char *q = m_pos; q < close; ++q) {
                if (*q == '<')
                    return fail("'<' en un valor de atributo");
                // checkReference moves q to the ";", so the loop goes on after the reference.
                if (*q == '&' && !checkReference(q, close))
                    return false;
            }
            m_pos = close + 1;
        }
    }

    // Checks the reference starting at q ('&'); moves q to its ';'.
    bool checkReference(const char *&q, const char *limit)
    {
        // The search is bounded, so a stray "&" in a long text costs a few steps. The longest form
        // decodeReference takes, "&#x" with eight digits, has its ";" 11 bytes after the "&",
        // within the limit of 12.
        const char *semi = q + 1;
        while (semi < limit && semi - q <= 12 && *semi != ';')
            ++semi;
        if (semi >= limit || *semi != ';' || !decodeReference(QByteArrayView(q + 1, semi - q - 1))) {
            const char *save = m_pos;
            // fail() counts lines up to m_pos, so m_pos is set to the reference for the message
            // and then put back.
            m_pos = q;
            fail("referencia de carácter no válida");
            m_pos = save;
            return false;
        }
        // content() passes m_pos itself as q, so there this line moves the scanner.
        q = semi;
        return true;
    }

    // Gives back the memory of the bytes read, whole pages, when enough has
    // been read and the handler holds none of them. The lines in them are
    // counted first, for the messages.
    void release()
    {
        constexpr qsizetype kStep = 8 * 1024 * 1024;
        const char *from = m_countedTo ? m_countedTo : m_data.constData();
        // The handler is asked last, once 8 MiB have gathered since the last release. If it still
        // holds text the distance stays large, and it is asked again at the next end tag that gets
        // here.
        if (!m_release || m_pos - from < kStep || m_h.holdsText())
            return;
        const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
        // The start is rounded up and the end down, so pages shared with anything outside the
        // range are kept. With pages of 4096 bytes, 5000 to 20000 becomes 8192 to 16384. The masks
        // rely on the page size being a power of two.
        const uintptr_t a = (uintptr_t(from) + page - 1) & ~(page - 1);
        const uintptr_t b = uintptr_t(m_pos) & ~(page - 1);
        if (b <= a)
            return;
        // The names of the open elements in those bytes are kept apart first.
        for (QByteArrayView &name : m_open)
            if (name.data() >= m_data.constData() && name.data() < reinterpret_cast<const char *>(b)) {
                m_keptNames.emplace_back(name.data(), name.size());
                name = QByteArrayView(m_keptNames.back());
            }
        // Must come before madvise, after which the line feeds are gone. It counts to b and not to
        // m_pos; the bytes between are counted by the next release or by fail().
        m_countedLines += countLineFeeds(from, reinterpret_cast<const char *>(b));
        m_countedTo = reinterpret_cast<const char *>(b);
        // The addresses stay usable but the contents are lost, so from here on nothing may read
        // the given-back bytes. This is why the names were moved and m_countedTo set first.
        madvise(reinterpret_cast<void *>(a), size_t(b - a), MADV_DONTNEED);
    }

    // Each turn starts at a "<" or at text. m_open holds the names of the elements still open, the
    // innermost last. The loop succeeds when the root closes or the handler asks to stop; running
    // out of bytes before that is an error.
    bool content()
    {
        std::vector<QByteArrayView> &stack = m_open;
        stack.reserve(16);
        while (m_pos < m_end) {
            if (*m_pos == '<') {
                if (m_pos + 1 >= m_end)
                    return fail("etiqueta sin cerrar");
                const char c1 = m_pos[1];
                if (c1 == '/') {
                    m_pos += 2;
                    QByteArrayView name;
                    // Usually the name of the open element: compared in place
                    // rather than read first.
                    const qsizetype n = stack.empty() ? 0 : stack.back().size();
                    // The size test lets m_pos[n] be read. That byte must not be a name character,
                    // or a closing tag "ab" would pass for the open element "a"; such a case goes
                    // to readName and fails the comparison below.
                    if (n > 0 && m_end - m_pos > n && !(kTable.cls[uchar(m_pos[n])] & kName)
                        && sameBytes(stack.back().data(), m_pos, n)) {
                        name = QByteArrayView(m_pos, n);
                        m_pos += n;
                    } else if (!readName(name)) {
                        return false;
                    }
                    skipSpace();
                    if (m_pos >= m_end || *m_pos != '>')
                        return fail("etiqueta de cierre no válida");
                    ++m_pos;
                    if (stack.empty() || stack.back().size() != name.size()
                        || !sameBytes(stack.back().data(), name.data(), name.size()))
                        return fail("etiqueta de cierre que no corresponde");
                    // Removed before the handler is told. The name passed on is the one in the
                    // closing tag, so it does not depend on the stack.
                    stack.pop_back();
                    m_h.endElement(name);
                    if (stack.empty() || m_h.stopRequested())
                        return m_stopped = true;
                    // Placed after the report, when the view of the closing name is no longer
                    // needed.
                    release();
                } else if (c1 == '!') {
                    if (startsWith("<!--")) {
                        const char *c = find("-->");
                        if (!c)
                            return fail("comentario sin cerrar");
                        // Text before and after a comment reaches the handler in separate
                        // characters() calls, as it does around CDATA, so a handler that wants the
                        // whole text must join the pieces.
                        m_pos = c + 3;
                    } else if (startsWith("<![CDATA[")) {
                        if (stack.empty())
                            return fail("CDATA fuera del elemento raíz");
                        m_pos += 9;
                        const char *c = find("]]>");
                        if (!c)
                            return fail("CDATA sin cerrar");
                        const QByteArrayView raw(m_pos, c - m_pos);
                        // Control characters are checked even when the handler wants no text, so
                        // whether a document is accepted does not depend on who reads it. Here "<"
                        // and "&" are ordinary, so findTextStop would not serve.
                        for (char b : raw)
                            if (kTable.cls[uchar(b)] & kBadCtl)
                                return fail("carácter de control no permitido");
                        if (m_h.wantsText()) {
                            const bool cr = std::memchr(raw.data(), '\r', size_t(raw.size())) != nullptr;
                            m_h.characters(XmlText(raw, m_enc, false, cr));
                        }
                        m_pos = c + 3;
                    } else {
                        return fail("declaración no permitida en el contenido");
                    }
                } else if (c1 == '?') {
                    const char *c = find("?>");
                    if (!c)
                        return fail("instrucción sin cerrar");
                    m_pos = c + 2;
                } else {
                    ++m_pos;
                    QByteArrayView name;
                    if (!readName(name))
                        return false;
                    bool empty = false;
                    if (!attributes(empty))
                        return false;
                    m_h.startElement(name);
                    // An empty element is reported as a start and an end at once and is not put on
                    // the stack. If the stack is empty at this point the element was the root, and
                    // the document ends with it.
                    if (empty) {
                        m_h.endElement(name);
                        if (stack.empty() || m_h.stopRequested())
                            return m_stopped = true;
                    } else {
                        stack.push_back(name);
                    }
                }
            } else {
                // Character data up to the next '<'.
                const char *s = m_pos;
                // Noted during the scan so that decoding can take the short way when there is
                // nothing to replace.
                bool refs = false, cr = false;
                while (m_pos < m_end) {
                    m_pos = findTextStop(m_pos, m_end);
                    if (m_pos == m_end)
                        break;
                    const uchar b = uchar(*m_pos);
                    if (b == '<')
                        break;
                    if (b == '&') {
                        refs = true;
                        if (!checkReference(m_pos, m_end))
                            return false;
                        ++m_pos;
                    } else if (b == '\r') {
                        cr = true;
                        ++m_pos;
                    } else if (b == ']') {
                        // A "]" is plain text unless it begins "]]>". The length test comes first,
                        // so the two bytes after it may be read.
                        if (m_end - m_pos >= 3 && m_pos[1] == ']' && m_pos[2] == '>')
                            return fail("']]>' no permitido en el texto");
                        ++m_pos;
                    } else {
                        return fail("carácter de control no permitido");
                    }
                }
                if (stack.empty()) {
                    for (const char *q = s; q < m_pos; ++q)
                        if (!(kTable.cls[uchar(*q)] & kSpace))
                            return fail("texto fuera del elemento raíz");
                } else if (m_h.wantsText()) {
                    m_h.characters(XmlText(QByteArrayView(s, m_pos - s), m_enc, refs, cr));
                }
            }
        }
        // Reached when the bytes run out at a place between tags while the root is still open.
        return fail("documento truncado: faltan etiquetas de cierre");
    }

    const QByteArray &m_data;
    XmlHandler &m_h;
    // The names of the open elements: in the bytes read, or kept apart when
    // those bytes are given back.
    std::vector<QByteArrayView> m_open;
    // Owns the copies that m_open points to. A deque does not move its elements as it grows, so
    // views taken earlier stay good; the copies are kept until the scanner goes.
    std::deque<QByteArray> m_keptNames;
    // Set by the second constructor alone. With false, release() does nothing and the caller's
    // bytes are left untouched.
    bool m_release = false;
    const char *m_countedTo = nullptr; // the bytes before it may be gone; their lines:
    qint64 m_countedLines = 0;
    const char *m_pos = nullptr;
    const char *m_end = nullptr;
    XmlEncoding m_enc = XmlEncoding::Utf8;
    // Set by the byte-order mark, by the declaration or, failing both, by prolog() from the bytes.
    bool m_encodingKnown = false;
    bool m_needGeneral = false;
    bool m_stopped = false;
    XmlParseResult m_result;
};

} // namespace

QString XmlText::toString() const
{
    if (m_encoding == XmlEncoding::Decoded)
        return m_decoded ? *m_decoded : QString();
    if (m_encoding == XmlEncoding::Latin1Cp1252) {
        if (m_raw.isEmpty())
            return QString();
        // Made as long as the raw bytes and left unset, since decodeLatin1 writes from the start
        // and the unused tail is cut. The result is shorter when references or CR LF were
        // replaced.
        QString s(m_raw.size(), Qt::Uninitialized);
        char16_t *const begin = reinterpret_cast<char16_t *>(s.data());
        const qsizetype size = decodeLatin1(begin, m_raw, m_hasReferences, m_hasCR) - begin;
        if (size < s.size())
            s.truncate(size);
        return s;
    }
    QString s;
    appendDecoded(s, m_raw, m_encoding, m_hasReferences, m_hasCR);
    return s;
}

// Adds to what out already holds, which suits a text that arrives in several pieces.
void XmlText::appendTo(QString &out) const
{
    if (m_encoding == XmlEncoding::Decoded) {
        if (m_decoded)
            out.append(*m_decoded);
        return;
    }
    appendDecoded(out, m_raw, m_encoding, m_hasReferences, m_hasCR);
}

// Works in place and keeps the length. Replaced characters lie above 0x9F or map to themselves, so
// a second pass changes nothing.
void mapC1ToCp1252(QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80 && c <= 0x9F)
            text[i] = QChar(kCp1252High[c - 0x80]);
    }
}

XmlParseResult parseXmlGeneral(const QByteArray &data, XmlHandler &handler)
{
    XmlParseResult result;
    QXmlStreamReader reader(data);
    bool latin1 = false;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        switch (token) {
        case QXmlStreamReader::StartDocument: {
            const QString enc = reader.documentEncoding().toString().toLower();
            // For these encodings, characters that Qt left in 0x80-0x9F are mapped below; those it
            // mapped itself lie above that range and are not touched.
            latin1 = enc == QLatin1String("iso-8859-1") || enc == QLatin1String("latin1")
                || enc == QLatin1String("windows-1252");
            break;
        }
        case QXmlStreamReader::StartElement: {
            const QByteArray name = reader.name().toUtf8();
            handler.startElement(name);
            break;
        }
        case QXmlStreamReader::EndElement: {
            const QByteArray name = reader.name().toUtf8();
            handler.endElement(name);
            // A stop is honoured after an end tag, as in Scanner, and the rest of the document is
            // then not checked for errors.
            if (handler.stopRequested())
                return result;
            break;
        }
        case QXmlStreamReader::Characters: {
            if (!handler.wantsText())
                break;
            QString text = reader.text().toString();
            if (latin1)
                mapC1ToCp1252(text);
            // Passes the address of a local string, so a handler that needs the text after the
            // call must take its own copy during it.
            handler.characters(XmlText(&text));
            break;
        }
        default:
            break;
        }
    }
    if (reader.hasError()) {
        result.ok = false;
        result.line = reader.lineNumber();
        // Qt's texts are English: the kind of fault in Spanish.
        QString what;
        switch (reader.error()) {
        case QXmlStreamReader::PrematureEndOfDocumentError: what = QStringLiteral("el documento está incompleto"); break;
        case QXmlStreamReader::UnexpectedElementError: what = QStringLiteral("elemento inesperado"); break;
        default: what = QStringLiteral("el documento XML está mal formado"); break;
        }
        result.error = what + QStringLiteral(" (línea %1)").arg(reader.lineNumber());
    }
    return result;
}

XmlParseResult parseXmlReleasing(QByteArray &&data, XmlHandler &handler)
{
    QByteArray owned = std::move(data);
    // The length is given because the pattern contains a zero byte: without it the pattern would
    // be "<" alone and nearly every document would be sent to the general reader.
    if (owned.startsWith("\xFF\xFE") || owned.startsWith("\xFE\xFF") || owned.startsWith(QByteArray("<\0", 2))
        || owned.startsWith(QByteArray("\0<", 2)))
        return parseXmlGeneral(owned, handler);
    owned.detach(); // the bytes given back must be ours alone
    Scanner scanner(owned, handler, true);
    XmlParseResult r = scanner.run();
    if (!r.ok && scanner.needsGeneralReader()) // found in the declaration, before anything was given back
        return parseXmlGeneral(owned, handler);
    return r;
}

XmlParseResult parseXml(const QByteArray &data, XmlHandler &handler)
{
    // UTF-16 and UTF-32 documents (by their byte-order mark or first bytes) go to the general reader.
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF") || data.startsWith(QByteArray("<\0", 2))
        || data.startsWith(QByteArray("\0<", 2)))
        return parseXmlGeneral(data, handler);
    Scanner scanner(data, handler);
    XmlParseResult r = scanner.run();
    // The second reading starts from the beginning. That repeats nothing to the handler, because
    // the scanner gave up in the declaration, before its first report.
    if (!r.ok && scanner.needsGeneralReader())
        return parseXmlGeneral(data, handler);
    return r;
}
