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

QString summarizeMessages(const QStringList &messages, int maxLines)
{
    QStringList shown;
    const int n = int(qMin<qsizetype>(messages.size(), qMax(maxLines, 1)));
    for (int i = 0; i < n; ++i)
        shown.append(messages[i].size() > kMessageLineLength ? quoteForMessage(messages[i], kMessageLineLength)
                                                             : messages[i]);
    const qsizetype more = messages.size() - n;
    if (more == 1)
        shown.append(QStringLiteral("… y 1 aviso más."));
    else if (more > 1)
        shown.append(QStringLiteral("… y %1 avisos más.").arg(more));
    return shown.join(QLatin1Char('\n'));
}
