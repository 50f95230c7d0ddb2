#include "XmlWriter.h"

#include <cstring>

XmlWriter::XmlWriter(qsizetype reserve)
{
    if (reserve > 0)
        m_out.reserve(reserve);
    m_out.append("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n");
}

void XmlWriter::indent()
{
    for (int i = 0; i < m_depth; ++i)
        m_out.append("  ", 2);
}

void XmlWriter::startElement(const char *name)
{
    indent();
    m_out.append('<');
    m_out.append(name);
    m_out.append(">\n", 2);
    ++m_depth;
}

void XmlWriter::endElement(const char *name)
{
    --m_depth;
    indent();
    m_out.append("</", 2);
    m_out.append(name);
    m_out.append(">\n", 2);
}

void XmlWriter::textElement(const char *name, QStringView value)
{
    indent();
    const size_t n = std::strlen(name);
    m_out.append('<');
    m_out.append(name, qsizetype(n));
    if (value.isEmpty()) {
        m_out.append("/>\n", 3);
        return;
    }
    m_out.append('>');
    appendEscaped(m_out, value);
    m_out.append("</", 2);
    m_out.append(name, qsizetype(n));
    m_out.append(">\n", 2);
}

void XmlWriter::textElement(const char *name, const char *latin1Value)
{
    textElement(name, QString::fromLatin1(latin1Value));
}

void XmlWriter::appendEscaped(QByteArray &out, QStringView text)
{
    const qsizetype n = text.size();
    const char16_t *p = text.utf16();
    // Fast path: plain printable Latin-1 with nothing to escape.
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t c = p[i];
        if (c < 0x20 || c == u'&' || c == u'<' || c == u'>' || (c >= 0x7F && c <= 0x9F) || c > 0xFF)
            break;
    }
    if (i == n) {
        const qsizetype start = out.size();
        out.resize(start + n);
        char *dst = out.data() + start;
        for (qsizetype k = 0; k < n; ++k)
            dst[k] = char(p[k]);
        return;
    }
    for (i = 0; i < n; ++i) {
        char16_t c = p[i];
        switch (c) {
        case u'&': out.append("&amp;", 5); continue;
        case u'<': out.append("&lt;", 4); continue;
        case u'>': out.append("&gt;", 4); continue;
        case u'\r': out.append("&#13;", 5); continue;
        case u'\t': case u'\n': out.append(char(c)); continue;
        default: break;
        }
        if (c < 0x20)
            continue; // not allowed in XML 1.0
        if (c < 0x7F || (c >= 0xA0 && c <= 0xFF)) {
            out.append(char(c));
            continue;
        }
        uint code = c;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
                code = QChar::surrogateToUcs4(c, p[i + 1]);
                ++i;
            } else {
                continue; // lone surrogate
            }
        } else if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            continue;
        }
        out.append("&#", 2);
        out.append(QByteArray::number(code));
        out.append(';');
    }
}
