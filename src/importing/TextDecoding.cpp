/*
 * Turns the bytes of a statement file into text and tells which encoding they were in.
 * loadStatementFile checks and reads the file, then decode tries its tests in a fixed order:
 * byte-order mark, encoding declared in an OFX header, zero bytes of UTF-16, valid UTF-8, and at
 * last Windows-1252. The first that fits ends the search, so the order is itself a rule to keep.
 * Whichever wins, the text leaves through finish, which blanks its NULs. encodeStatementText goes
 * the other way, with the encoding and mark kept in DecodedText.
 */
#include "importing/TextDecoding.h"

#include "storage/Windows1252.h"
#include "storage/FileErrors.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cerrno>
#include <sys/stat.h>

namespace {

constexpr qsizetype kHeaderScanBytes = 4096;

// Both cuts clamp their argument, because first() and sliced() require a position inside the view:
// a count beyond the end gives the whole view, a start beyond it an empty one.
QByteArrayView leftOf(QByteArrayView v, qsizetype n) { return v.first(qBound(qsizetype(0), n, v.size())); }
QByteArrayView from(QByteArrayView v, qsizetype pos) { return v.sliced(qBound(qsizetype(0), pos, v.size())); }

// The length is passed because some prefixes hold zero bytes, where strlen would stop short.
bool startsWith(QByteArrayView bytes, const char *prefix, qsizetype n)
{
    return bytes.size() >= n && memcmp(bytes.data(), prefix, size_t(n)) == 0;
}

// The byte-order mark at the start, with its length; false when none.
bool byteOrderMark(QByteArrayView b, TextEncoding &enc, qsizetype &length)
{
    // The UTF-32 marks go first: FF FE 00 00 also begins with the UTF-16LE mark FF FE, and would
    // be taken for it if that were tested earlier.
    if (startsWith(b, "\xFF\xFE\x00\x00", 4)) { enc = TextEncoding::Utf32LE; length = 4; return true; }
    if (startsWith(b, "\x00\x00\xFE\xFF", 4)) { enc = TextEncoding::Utf32BE; length = 4; return true; }
    if (startsWith(b, "\xEF\xBB\xBF", 3)) { enc = TextEncoding::Utf8; length = 3; return true; }
    if (startsWith(b, "\xFF\xFE", 2)) { enc = TextEncoding::Utf16LE; length = 2; return true; }
    if (startsWith(b, "\xFE\xFF", 2)) { enc = TextEncoding::Utf16BE; length = 2; return true; }
    return false;
}

// UTF-16 without a mark: most characters of a Latin text have a zero high byte.
bool looksLikeUtf16(QByteArrayView b, TextEncoding &enc)
{
    // Clearing the lowest bit makes the count even, so that b[i + 1] below stays inside the view.
    const qsizetype n = qMin(b.size(), kHeaderScanBytes) & ~qsizetype(1);
    if (n < 4)
        return false;
    qsizetype zeroEven = 0, zeroOdd = 0;
    for (qsizetype i = 0; i < n; i += 2) {
        zeroEven += b[i] == 0;
        zeroOdd += b[i + 1] == 0;
    }
    const qsizetype pairs = n / 2;
    // At least 40% of the high bytes must be zero and under 5% of the low ones. "Pago" in UTF-16LE
    // is 4 pairs with 4 odd zeros and no even one: 40 >= 16 and 0 < 4. Zeros on both sides, as in
    // a block of NULs, match neither order.
    if (zeroOdd * 10 >= pairs * 4 && zeroEven * 20 < pairs) {
        enc = TextEncoding::Utf16LE;
        return true;
    }
    if (zeroEven * 10 >= pairs * 4 && zeroOdd * 20 < pairs) {
        enc = TextEncoding::Utf16BE;
        return true;
    }
    return false;
}

QStringConverter::Encoding qtEncoding(TextEncoding e)
{
    switch (e) {
    case TextEncoding::Utf16LE: return QStringConverter::Utf16LE;
    case TextEncoding::Utf16BE: return QStringConverter::Utf16BE;
    case TextEncoding::Utf32LE: return QStringConverter::Utf32LE;
    case TextEncoding::Utf32BE: return QStringConverter::Utf32BE;
    // Windows-1252 would land here too, so the callers take it out before asking.
    default: return QStringConverter::Utf8;
    }
}

QString decodeAs(QByteArrayView body, TextEncoding enc)
{
    if (enc == TextEncoding::Windows1252)
        return decodeWindows1252(body);
    // The whole body goes in one call; Stateless makes a sequence cut off at the end an error
    // instead of something kept for a next call.
    QStringDecoder decoder(qtEncoding(enc), QStringConverter::Flag::Stateless);
    return decoder.decode(body);
}

void replaceNuls(QString &text)
{
    // Looked for first without writing: most texts hold none.
    const qsizetype first = QStringView(text).indexOf(QChar(0));
    if (first < 0)
        return;
    QChar *p = text.data();
    for (qsizetype i = first, n = text.size(); i < n; ++i)
        if (p[i].unicode() == 0)
            p[i] = QLatin1Char(' ');
}

DecodedText finish(QString text, TextEncoding enc, bool bom)
{
    replaceNuls(text);
    return DecodedText{std::move(text), enc, bom};
}

// Changes A-Z alone, whatever the locale. The trim can shift positions, so an index into the
// result doesn't hold for the input.
QByteArray lowerAscii(QByteArrayView v)
{
    QByteArray out(v.data(), v.size());
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return out.trimmed();
}

enum class Declared { None, Utf8, Windows1252 };

Declared declaredByName(const QByteArray &name)
{
    if (name == "utf-8" || name == "utf8" || name == "unicode")
        return Declared::Utf8;
    if (name == "1252" || name == "windows-1252" || name == "cp1252" || name == "iso-8859-1" || name == "8859-1"
        || name == "iso8859-1" || name == "latin1" || name == "latin-1" || name == "iso-8859-15"
        || name == "8859-15")
        return Declared::Windows1252;
    return Declared::None; // ASCII, NONE and names we do not know: the bytes decide
}

// The value after "KEY:" on its header line, lower-cased.
QByteArray headerValue(QByteArrayView header, const QByteArray &key)
{
    const QByteArray lower = lowerAscii(header);
    qsizetype at = 0;
    while ((at = lower.indexOf(key, at)) >= 0) {
        // The key counts only at the start, after a line break or after a blank, and with a colon
        // right behind it, so that a longer word ending in the same letters is passed over.
        const bool lineStart = at == 0 || lower[at - 1] == '\n' || lower[at - 1] == '\r' || lower[at - 1] == ' '
            || lower[at - 1] == '\t';
        qsizetype p = at + key.size();
        if (lineStart && p < lower.size() && lower[p] == ':') {
            ++p;
            qsizetype end = p;
            while (end < lower.size() && lower[end] != '\n' && lower[end] != '\r')
                ++end;
            return lower.mid(p, end - p).trimmed();
        }
        at = p;
    }
    return QByteArray();
}

Declared ofxDeclaredEncoding(QByteArrayView bytes)
{
    const QByteArrayView head = leftOf(bytes, kHeaderScanBytes);
    qsizetype i = 0;
    while (i < head.size() && (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n'))
        ++i;
    // An XML declaration settles the matter alone: without a quoted encoding the answer is None
    // and no KEY:VALUE header is looked for.
    if (startsWith(from(head, i), "<?xml", 5)) {
        const qsizetype end = QByteArray(head.data(), head.size()).indexOf("?>", i);
        const QByteArray decl = lowerAscii(leftOf(from(head, i), (end < 0 ? head.size() : end) - i));
        const qsizetype at = decl.indexOf("encoding");
        if (at < 0)
            return Declared::None;
        // 8 is the length of "encoding". From encoding="UTF-8" the loop skips the =, the quote
        // found is also the one that must close, and utf-8 is left between them.
        qsizetype p = at + 8;
        while (p < decl.size() && (decl[p] == ' ' || decl[p] == '='))
            ++p;
        if (p >= decl.size() || (decl[p] != '"' && decl[p] != '\''))
            return Declared::None;
        const char quote = decl[p];
        const qsizetype close = decl.indexOf(quote, p + 1);
        if (close < 0)
            return Declared::None;
        return declaredByName(decl.mid(p + 1, close - p - 1));
    }
    // OFX 1.x: "KEY:VALUE" lines before the first tag.
    const qsizetype tag = QByteArray(head.data(), head.size()).indexOf('<');
    const QByteArrayView header = leftOf(head, tag < 0 ? head.size() : tag);
    // ENCODING decides only when it names UTF-8; otherwise CHARSET does. With ENCODING:USASCII and
    // CHARSET:1252 the answer is Windows1252.
    const QByteArray encoding = headerValue(header, "encoding");
    if (encoding == "utf-8" || encoding == "unicode" || encoding == "utf8")
        return Declared::Utf8;
    return declaredByName(headerValue(header, "charset"));
}

DecodedText decode(const QByteArray &bytes, bool ofx)
{
    TextEncoding enc;
    qsizetype bomLength = 0;
    if (byteOrderMark(bytes, enc, bomLength))
        return finish(decodeAs(from(bytes, bomLength), enc), enc, true);
    if (ofx) {
        switch (ofxDeclaredEncoding(bytes)) {
        case Declared::Utf8:
            if (IsValidUtf8(bytes))
                return finish(QString::fromUtf8(bytes), TextEncoding::Utf8, false);
            return finish(decodeWindows1252(bytes), TextEncoding::Windows1252, false);
        case Declared::Windows1252:
            // The bytes are not looked at here: the pair C3 A9 becomes two characters, even though
            // it would be one é in UTF-8.
            return finish(decodeWindows1252(bytes), TextEncoding::Windows1252, false);
        case Declared::None:
            break;
        }
    }
    // Must come before the UTF-8 test: a zero byte is valid UTF-8, so Latin text in UTF-16 could
    // pass there and come out with NULs between its letters.
    if (looksLikeUtf16(bytes, enc))
        return finish(decodeAs(bytes, enc), enc, false);
    if (IsValidUtf8(bytes))
        return finish(QString::fromUtf8(bytes), TextEncoding::Utf8, false);
    return finish(decodeWindows1252(bytes), TextEncoding::Windows1252, false);
}

} // namespace

QString textEncodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: return QStringLiteral("UTF-8");
    case TextEncoding::Utf16LE: return QStringLiteral("UTF-16LE");
    case TextEncoding::Utf16BE: return QStringLiteral("UTF-16BE");
    case TextEncoding::Utf32LE: return QStringLiteral("UTF-32LE");
    case TextEncoding::Utf32BE: return QStringLiteral("UTF-32BE");
    case TextEncoding::Windows1252: return QStringLiteral("Windows-1252");
    }
    return QString();
}

// Walks sequence by sequence: the lead byte gives the number of bytes that follow and the range of
// the second one. The euro sign E2 82 AC passes with two followers, while its Windows-1252 byte 80
// can't lead a sequence and makes the text invalid.
bool IsValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        // These bounds are for the second byte alone, the only follower whose range depends on the
        // lead byte.
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0) lo = 0xA0;        // no overlong forms
            if (c == 0xED) hi = 0x9F;        // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;        // nothing above U+10FFFF
        } else {
            return false;
        }
        if (i + extra >= n)
            return false;   // cut short at the end
        if (p[i + 1] < lo || p[i + 1] > hi)
            return false;
        for (int k = 2; k <= extra; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return false;
        i += extra + 1;
    }
    return true;
}

DecodedText decodeStatementText(const QByteArray &bytes) { return decode(bytes, false); }

DecodedText decodeOfxText(const QByteArray &bytes) { return decode(bytes, true); }

QByteArray encodeStatementText(const QString &text, TextEncoding encoding, bool byteOrderMark)
{
    if (encoding == TextEncoding::Windows1252)
        return encodeWindows1252(text);
    QStringEncoder encoder(qtEncoding(encoding),
                           byteOrderMark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

LoadedStatement loadStatementFile(const QString &path, StatementFileKind kind)
{
    LoadedStatement result;
    const auto fail = [&](const QString &reason) {
        result.error = QStringLiteral("No se puede leer el archivo < %1 >:\n%2").arg(path, reason);
        return result;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no se ha indicado ningún archivo."));
    // Checked before opening: opening a pipe would wait for a writer.
    struct stat st {};
    if (stat(QFile::encodeName(path).constData(), &st) != 0)
        return fail(QStringLiteral("el archivo no existe."));
    if (!S_ISREG(st.st_mode))
        return fail(QStringLiteral("no es un archivo normal."));
    QFile file(path);
    // Cleared so that a code left by an earlier call isn't reported as the reason of this one.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return fail(fileErrorReason(file, errno) + QLatin1Char('.'));
    // Asked again of the open handle, since the path may name something else by now; the size
    // tested next is also that of the file really opened.
    if (fstat(file.handle(), &st) != 0 || !S_ISREG(st.st_mode))
        return fail(QStringLiteral("no es un archivo normal."));
    if (st.st_size > kMaxStatementFileBytes)
        return fail(QStringLiteral("el archivo supera los %1 MB.").arg(kMaxStatementFileBytes / (1024 * 1024)));
    errno = 0;
    // One byte more than allowed: a file that grew after the size check gives 33554433 bytes and
    // is refused below instead of being cut in silence.
    const QByteArray bytes = file.read(kMaxStatementFileBytes + 1);
    const int readCode = errno;
    if (bytes.size() > kMaxStatementFileBytes)
        return fail(QStringLiteral("el archivo supera los %1 MB.").arg(kMaxStatementFileBytes / (1024 * 1024)));
    // An empty file without an error isn't a failure: it goes on and gives ok with an empty text.
    if (bytes.isEmpty() && file.error() != QFileDevice::NoError)
        return fail(fileErrorReason(file, readCode) + QLatin1Char('.'));
    result.ok = true;
    result.decoded = kind == StatementFileKind::Ofx ? decodeOfxText(bytes) : decodeStatementText(bytes);
    return result;
}
