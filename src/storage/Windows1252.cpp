#include "Windows1252.h"

#include "XmlReader.h"

#include <QHash>

namespace {

const QHash<char16_t, char> &cp1252Reverse()
{
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int b = 0x80; b <= 0x9F; ++b) {
            QString s(1, QChar(char16_t(b)));
            mapC1ToCp1252(s);
            if (s[0].unicode() != char16_t(b))
                t.insert(s[0].unicode(), char(b));
        }
        return t;
    }();
    return table;
}

} // namespace

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text = QString::fromLatin1(bytes.data(), bytes.size());
    mapC1ToCp1252(text);
    return text;
}

QByteArray encodeWindows1252(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    const auto &reverse = cp1252Reverse();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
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
