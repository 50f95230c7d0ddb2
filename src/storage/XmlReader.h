#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstring>

// Streaming XML reading for the account file, the shared file and the other
// XML the program reads. Two readers give the same events:
//  - a fast scanner of our own over the bytes, for UTF-8 and the one-byte
//    encodings our files use (ISO-8859-1, Windows-1252, US-ASCII), which checks
//    that the document is well formed;
//  - a general reader (QXmlStreamReader) for every other encoding.
// Bytes 0x80-0x9F of an ISO-8859-1 file are taken as Windows-1252 (older files
// hold the euro sign that way). Line ends in text become "\n" as XML says.

enum class XmlEncoding { Latin1Cp1252, Utf8, Decoded };

// A piece of character data of the current element. Decoding is lazy so that
// a handler may skip texts it does not need, or intern them by their bytes.
class XmlText
{
public:
    XmlText(QByteArrayView raw, XmlEncoding enc, bool hasReferences, bool hasCR)
        : m_raw(raw), m_encoding(enc), m_hasReferences(hasReferences), m_hasCR(hasCR) {}
    explicit XmlText(const QString *decoded) : m_decoded(decoded), m_encoding(XmlEncoding::Decoded) {}

    // The raw bytes (empty for the general reader).
    QByteArrayView raw() const { return m_raw; }
    // True when the bytes alone determine the text (no reference, no CR), so
    // that equal bytes give equal texts.
    bool isPlain() const { return m_encoding != XmlEncoding::Decoded && !m_hasReferences && !m_hasCR; }
    bool isEmpty() const { return m_decoded ? m_decoded->isEmpty() : m_raw.isEmpty(); }
    QString toString() const;
    // Appends the decoded text to `out`.
    void appendTo(QString &out) const;

private:
    QByteArrayView m_raw;
    const QString *m_decoded = nullptr;
    XmlEncoding m_encoding;
    bool m_hasReferences = false;
    bool m_hasCR = false;
};

class XmlHandler
{
public:
    virtual ~XmlHandler() = default;
    virtual void startElement(QByteArrayView name) = 0;
    virtual void endElement(QByteArrayView name) = 0;
    // Character data directly inside the current element (may come in pieces).
    virtual void characters(const XmlText &text) = 0;
    // A handler that has read all it needs ends the reading early (the result is then ok).
    virtual bool stopRequested() const { return false; }
    // Whether the handler still holds texts it was given (their bytes must
    // stay); see parseXmlReleasing.
    virtual bool holdsText() const { return true; }

    // Whether the character data of the current element is wanted. A handler
    // that clears it in its element events is not given the texts that follow
    // (the blanks between tags, say) until it sets it again; the reader still
    // checks them.
    bool wantsText() const { return m_wantsText; }

protected:
    void setWantsText(bool wants) { m_wantsText = wants; }

private:
    bool m_wantsText = true;
};

struct XmlParseResult
{
    bool ok = true;
    QString error;      // readable reason when not ok
    qint64 line = 0;    // 1-based line of the fault when known
};

// Reads a whole document held in memory and sends its events to the handler.
// Never throws; a malformed document stops with ok = false (events already sent stay sent).
XmlParseResult parseXml(const QByteArray &data, XmlHandler &handler);
// The same over bytes handed over to the reader, which gives the memory of
// the part already read back to the system as it goes (the bytes there read
// as zeros afterwards), whenever the handler holds no text (holdsText()), so
// that a large file and what is built from it are not both whole in memory.
// A handler used this way keeps no reference to the bytes of an element
// after its end. Element names given to the handler are valid during the call only.
XmlParseResult parseXmlReleasing(QByteArray &&data, XmlHandler &handler);
// The same, always with the general reader (used to check the fast one).
XmlParseResult parseXmlGeneral(const QByteArray &data, XmlHandler &handler);

// Maps U+0080..U+009F to the Windows-1252 characters in place.
void mapC1ToCp1252(QString &text);

// Equal bytes, compared in place a word at a time: element names and the
// values of a file are short, and a call to memcmp costs more than the
// comparison itself.
Q_ALWAYS_INLINE bool sameBytes(const char *a, const char *b, qsizetype n)
{
    const auto word = [](const char *p) { quint64 w; std::memcpy(&w, p, 8); return w; };
    const auto half = [](const char *p) { quint32 w; std::memcpy(&w, p, 4); return w; };
    if (n >= 8) {
        for (qsizetype i = 0; i + 8 <= n; i += 8)
            if (word(a + i) != word(b + i))
                return false;
        return word(a + n - 8) == word(b + n - 8);
    }
    if (n >= 4)
        return half(a) == half(b) && half(a + n - 4) == half(b + n - 4);
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}
