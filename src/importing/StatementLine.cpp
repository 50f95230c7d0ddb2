#include "StatementLine.h"

QString cleanFieldText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029)
            out.append(QLatin1Char(' '));
        else
            out.append(c);
    }
    return out.trimmed();
}

QString quoteForMessage(QStringView text, int maxLength)
{
    QString s = cleanFieldText(text);
    if (s.size() > maxLength) {
        s.truncate(maxLength > 0 && s[maxLength - 1].isHighSurrogate() ? maxLength - 1 : maxLength);
        s.append(QChar(0x2026)); // "…"
    }
    return s;
}
