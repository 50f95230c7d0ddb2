#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Text of the statement files. The rule, in order:
//  1. a byte-order mark (UTF-8, UTF-16 or UTF-32) wins;
//  2. for OFX, the header's CHARSET/ENCODING (1.x) or the XML declaration's
//     encoding (2.x);
//  3. valid UTF-8 (UTF-16 without a mark is recognised by its zero bytes);
//  4. Windows-1252.
// An OFX header that declares UTF-8 over bytes that are not UTF-8 falls to
// Windows-1252 instead of filling the text with replacement characters.
// ISO-8859-1 is read as Windows-1252 (its 0x80-0x9F codes hold the euro sign
// and the typographic quotes in real files). NUL characters become blanks.

enum class TextEncoding { Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE, Windows1252 };

struct DecodedText
{
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
    bool byteOrderMark = false;
};

QString textEncodingName(TextEncoding encoding);

bool IsValidUtf8(QByteArrayView bytes);

// Any statement text (QIF, delimited text, AEB 43): rules 1, 3 and 4.
DecodedText decodeStatementText(const QByteArray &bytes);
// An OFX file: rules 1 to 4.
DecodedText decodeOfxText(const QByteArray &bytes);

// The bytes of a text in an encoding (with its byte-order mark when it had one),
// for writing an edited statement back as it came.
QByteArray encodeStatementText(const QString &text, TextEncoding encoding, bool byteOrderMark);

// Reading a statement file from disk.
enum class StatementFileKind { Text, Ofx };

struct LoadedStatement
{
    bool ok = false;
    QString error;      // readable reason when not ok (French, as the wizard's other messages)
    DecodedText decoded;
};

// The largest statement file read (bank statements are far smaller).
constexpr qint64 kMaxStatementFileBytes = 32 * 1024 * 1024;

// Reads a regular file of at most kMaxStatementFileBytes and decodes it.
// Devices, pipes, folders, missing and unreadable files are refused with a reason.
LoadedStatement loadStatementFile(const QString &path, StatementFileKind kind);
