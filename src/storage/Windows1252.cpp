/*
 * Converts Windows-1252 bytes to a QString and back. The characters of the codes 0x80-0x9F come
 * from mapC1ToCp1252 of the XML reader, so both share one table. Two lookups are built from it on
 * first use, one for each direction, and kept for the run. Decoding starts as Latin-1 and rewrites
 * just those codes; encoding searches the reverse lookup.
 */
#include "storage/Windows1252.h"

#include "storage/XmlReader.h"

#include <QHash>
#include <array>
#include <cstring>

namespace {

const QHash<char16_t, char> &cp1252Reverse()
{
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int b = 0x80; b <= 0x9F; ++b) {
            QString s(1, QChar(char16_t(b)));
            mapC1ToCp1252(s);
            // A code that maps to itself, such as 0x81, stays out, so encodeWindows1252 writes
            // U+0081 as "?".
            if (s[0].unicode() != char16_t(b))
                t.insert(s[0].unicode(), char(b));
        }
        return t;
    }();
    return table;
}

// The characters of the codes 0x80-0x9F.
const std::array<char16_t, 32> &c1Characters()
{
    static const std::array<char16_t, 32> table = [] {
        QString s(32, QLatin1Char(' '));
        for (int i = 0; i < 32; ++i)
            s[i] = QChar(char16_t(0x80 + i));
        mapC1ToCp1252(s);
        std::array<char16_t, 32> t{};
        for (int i = 0; i < 32; ++i)
            t[size_t(i)] = s[i].unicode();
        return t;
    }();
    return table;
}

bool hasC1Byte(QByteArrayView bytes)
{
    // Eight bytes at a time: a byte 0x80-0x9F is one whose top three bits are
    // 100, i.e. one that becomes zero once masked with 0xE0 and xored with 0x80.
    const char *p = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    constexpr quint64 kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        memcpy(&w, p + i, 8);
        const quint64 v = (w & 0xE0E0E0E0E0E0E0E0ULL) ^ kHighs;
        // A borrow can mark a byte wrongly only above one that is truly zero, so the yes or no is
        // exact. 0x85 becomes 0; 0xE9 becomes 0x60.
        if ((v - kOnes) & ~v & kHighs)
            return true;   // some byte of v is zero
    }
    for (; i < n; ++i)
        if (unsigned(static_cast<unsigned char>(p[i]) - 0x80) < 0x20)
            return true;
    return false;
}

} // namespace

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text = QString::fromLatin1(bytes.data(), bytes.size());
    if (!hasC1Byte(bytes))
        return text;
    // Latin-1 gave one character for each byte, so the replacement is done in place.
    const std::array<char16_t, 32> &c1 = c1Characters();
    QChar *p = text.data();
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c >= 0x80 && c <= 0x9F)
            p[i] = QChar(c1[c - 0x80]);
    }
    return text;
}

QByteArray encodeWindows1252(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    const auto &reverse = cp1252Reverse();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // These codes equal their byte. The euro sign, 0x20AC, is found in the lookup and gives
        // 0x80.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.append(char(c));
        } else if (const auto it = reverse.constFind(c); it != reverse.constEnd()) {
            out.append(it.value());
        } else {
            out.append('?');
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i; // one "?" for the whole character
        }
    }
    return out;
}
