/*
 * Builds XML text in a byte buffer whose size is the room available, while m_size counts the bytes
 * used. Each element method asks room() for the largest size its element can take, writes through
 * the returned pointer and sets m_size from where that pointer ended. With a sink, room() empties
 * the buffer into it between elements, and finish() has to be called at the end to hand over the
 * tail. startElement() and endElement() share the indent depth, so their calls must pair up.
 */
#include "storage/XmlWriter.h"

#include <cstring>

namespace {
const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";

// Whether a character goes out as it is (printable Latin-1, nothing to escape).
inline bool isPlain(char16_t c)
{
    // 0x7F to 0x9F fail this test and become references. Tab and line feed fail it too, but
    // writeEscaped() still copies them unchanged.
    return c >= 0x20 && c != u'&' && c != u'<' && c != u'>' && (c < 0x7F || (c >= 0xA0 && c <= 0xFF));
}

// Writes the escaped form of text[from..] at dst; returns the end. Each
// character takes at most 10 bytes ("&#1114111;").
char *writeEscaped(char *dst, const char16_t *p, qsizetype from, qsizetype n)
{
    // The caller provides the room: 10 bytes at dst for each character from `from` on.
    for (qsizetype i = from; i < n; ++i) {
        const char16_t c = p[i];
        if (isPlain(c) || c == u'\t' || c == u'\n') {
            *dst++ = char(c);
            continue;
        }
        const auto put = [&dst](const char *s, size_t len) {
            std::memcpy(dst, s, len);
            dst += len;
        };
        // Inside this switch, `continue` goes on with the next character of the for loop.
        switch (c) {
        case u'&': put("&amp;", 5); continue;
        case u'<': put("&lt;", 4); continue;
        case u'>': put("&gt;", 4); continue;
        case u'\r': put("&#13;", 5); continue;
        default: break;
        }
        if (c < 0x20)
            continue; // not allowed in XML 1.0
        uint code = c;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
                // A surrogate pair gives one reference: D83D DE00 is code 128512, written
                // "&#128512;", and the extra step of i skips its second half.
                code = QChar::surrogateToUcs4(c, p[i + 1]);
                ++i;
            } else {
                continue; // lone surrogate
            }
        } else if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            continue;
        }
        char digits[8];
        int k = 0;
        // The digits come out lowest first (8364 is stored as 4, 6, 3, 8), so they are written
        // back from the end.
        do {
            digits[k++] = char('0' + code % 10);
            code /= 10;
        } while (code);
        *dst++ = '&';
        *dst++ = '#';
        while (k)
            *dst++ = digits[--k];
        *dst++ = ';';
    }
    return dst;
}
} // namespace

XmlWriter::XmlWriter(qsizetype reserve)
{
    m_out.resize(qMax<qsizetype>(reserve, 4096));
    appendRaw(kDeclaration, qsizetype(sizeof kDeclaration - 1));
}

XmlWriter::XmlWriter(Sink sink) : m_sink(std::move(sink))
{
    m_out.resize(kPieceSize + 64 * 1024);
    appendRaw(kDeclaration, qsizetype(sizeof kDeclaration - 1));
}

char *XmlWriter::room(qsizetype n)
{
    // Testing m_size keeps an empty piece from the sink. A request larger than a piece is still
    // kept whole, by growing the buffer below.
    if (m_sink && m_size > 0 && m_size + n > kPieceSize) {
        if (!m_failed && !m_sink(m_out.constData(), m_size))
            m_failed = true;
        // Also done after a refusal: the text is dropped and the buffer reused, so writing on
        // costs no further memory.
        m_size = 0;
    }
    if (m_size + n > m_out.size())
        m_out.resize(qMax(m_out.size() * 2, m_size + n)); // keeps the bytes written
    return m_out.data() + m_size;
}

void XmlWriter::appendRaw(const char *s, qsizetype n)
{
    std::memcpy(room(n), s, size_t(n));
    m_size += n;
}

const QByteArray &XmlWriter::data() const
{
    // Cuts the room down to the text; the next write makes room() grow it again.
    m_out.resize(m_size); // within the room allocated: nothing moves
    return m_out;
}

QByteArray XmlWriter::take()
{
    m_out.resize(m_size);
    m_size = 0;
    return std::move(m_out);
}

bool XmlWriter::finish()
{
    if (m_sink && m_size > 0 && !m_failed && !m_sink(m_out.constData(), m_size))
        m_failed = true;
    // Emptied so that a second call does not send the same bytes twice.
    if (m_sink)
        m_size = 0;
    return !m_failed;
}

void XmlWriter::startElement(const char *name)
{
    const qsizetype n = qsizetype(std::strlen(name));
    char *d = room(qsizetype(m_depth) * 2 + n + 3);
    std::memset(d, ' ', size_t(m_depth) * 2);
    d += m_depth * 2;
    *d++ = '<';
    std::memcpy(d, name, size_t(n));
    d += n;
    *d++ = '>';
    *d++ = '\n';
    m_size = d - m_out.data();
    ++m_depth;
}

void XmlWriter::endElement(const char *name)
{
    --m_depth;
    const qsizetype n = qsizetype(std::strlen(name));
    char *d = room(qsizetype(m_depth) * 2 + n + 4);
    std::memset(d, ' ', size_t(m_depth) * 2);
    d += m_depth * 2;
    *d++ = '<';
    *d++ = '/';
    std::memcpy(d, name, size_t(n));
    d += n;
    *d++ = '>';
    *d++ = '\n';
    m_size = d - m_out.data();
}

void XmlWriter::textElement(const char *name, QStringView value)
{
    const qsizetype n = qsizetype(std::strlen(name));
    if (value.isEmpty()) {
        char *d = room(qsizetype(m_depth) * 2 + n + 4);
        std::memset(d, ' ', size_t(m_depth) * 2);
        d += m_depth * 2;
        *d++ = '<';
        std::memcpy(d, name, size_t(n));
        d += n;
        std::memcpy(d, "/>\n", 3);
        m_size = d + 3 - m_out.data();
        return;
    }
    // In the sum below, 2 * n + 6 covers the name twice, the four brackets, the slash and the line
    // feed.
    const qsizetype len = value.size();
    // The element in one piece of room: the text at its largest escaped size.
    char *d = room(qsizetype(m_depth) * 2 + 2 * n + 6 + len * 10);
    std::memset(d, ' ', size_t(m_depth) * 2);
    d += m_depth * 2;
    *d++ = '<';
    std::memcpy(d, name, size_t(n));
    d += n;
    *d++ = '>';
    const char16_t *p = value.utf16();
    qsizetype i = 0;
    // Copies the plain start of the value directly; from the first other character on,
    // writeEscaped() takes over. "A&B" copies one character here and escapes from index 1.
    for (; i < len && isPlain(p[i]); ++i)
        d[i] = char(p[i]);
    d += i;
    if (i < len)
        d = writeEscaped(d, p, i, len);
    *d++ = '<';
    *d++ = '/';
    std::memcpy(d, name, size_t(n));
    d += n;
    *d++ = '>';
    *d++ = '\n';
    m_size = d - m_out.data();
}

void XmlWriter::textElement(const char *name, const char *latin1Value)
{
    textElement(name, QString::fromLatin1(latin1Value));
}

void XmlWriter::appendEscaped(QByteArray &out, QStringView text)
{
    // Grows by the worst case first, then cuts back to the end that writeEscaped() reports.
    const qsizetype start = out.size();
    out.resize(start + text.size() * 10);
    char *end = writeEscaped(out.data() + start, text.utf16(), 0, text.size());
    out.resize(end - out.constData());
}
