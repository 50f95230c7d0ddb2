#include "importing/StatementLine.h"

namespace {

bool isControl(char16_t u)
{
    if (u >= 0x20 && u < 0x7F)
        return false;   // printable ASCII, nearly every character
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
}

// Blank once the controls are blanks: what trimming removes at either end.
bool isBlankAfterCleaning(QChar c) { return isControl(c.unicode()) || c.isSpace(); }

} // namespace

QString cleanFieldText(QStringView text)
{
    // One copy of what lies between the first and the last character that
    // stays, then its controls (rare) made blanks in place.
    const QChar *p = text.data();
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlankAfterCleaning(p[begin]))
        ++begin;
    while (end > begin && isBlankAfterCleaning(p[end - 1]))
        --end;
    if (begin == end)
        return QString(QLatin1StringView(""));   // empty, not null
    qsizetype first = begin;
    while (first < end && !isControl(p[first].unicode()))
        ++first;
    if (first == end)
        return QString(p + begin, end - begin);
    QString out(p + begin, end - begin);
    QChar *q = out.data();
    for (qsizetype i = first - begin; i < out.size(); ++i)
        if (isControl(q[i].unicode()))
            q[i] = QLatin1Char(' ');
    return out;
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

QString invalidAmountMessage(QStringView text, int line)
{
    const QString shown = quoteForMessage(text);
    if (shown.isEmpty())
        return QStringLiteral("Importe en blanco (línea %1)\nImportación abandonada").arg(line);
    // One pass over both values: a "%1" inside the text stays as written.
    return QStringLiteral("Importe no válido \"%1\" (línea %2)\nImportación abandonada")
        .arg(shown, QString::number(line));
}

QString tooManyRowsMessage(int line)
{
    // The limit written with the thousands point, whatever the locale.
    QString limit = QString::number(kMaxStatementRows);
    for (qsizetype i = limit.size() - 3; i > 0; i -= 3)
        limit.insert(i, QLatin1Char('.'));
    return QStringLiteral("El extracto tiene más de %1 movimientos (línea %2): no se importan tantos de una vez.\n"
                          "Divida el archivo o pida al banco un extracto de un periodo más corto.\n"
                          "Importación abandonada")
        .arg(limit, QString::number(line));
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
