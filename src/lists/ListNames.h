#pragma once

#include <QString>

// The text without its trailing blanks: what the record dialogs keep of a
// typed name (leading blanks cannot be typed there).
inline QString trimRightBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}
