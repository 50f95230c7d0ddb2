#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The Windows-1252 code page, which older files and many bank statements are
// written in: Latin-1 with the euro sign and the typographic quotes in the
// 0x80-0x9F codes.

QString decodeWindows1252(QByteArrayView bytes);
// Characters Windows-1252 cannot hold become "?".
QByteArray encodeWindows1252(const QString &text);
