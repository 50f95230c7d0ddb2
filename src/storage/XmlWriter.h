#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>

// Writes the program's XML files in ISO-8859-1: "& < >" escaped, CR as "&#13;",
// characters above U+00FF (and the C1 controls) as numeric references, so the
// euro sign is "&#8364;"; characters XML cannot hold are dropped.
// Elements are indented by two blanks a level; a value is the text of an
// element of its own, and an empty value gives an empty element "<X/>".
//
// The text is either kept whole (data(), take()) or, with a sink, handed to
// it in pieces of about kPieceSize bytes as it is made, so that a large
// document is never whole in memory; finish() hands over the rest.
class XmlWriter
{
public:
    // Receives a piece of the document; false stops the writing (every later
    // write is then ignored and finish() returns false).
    using Sink = std::function<bool(const char *data, qsizetype size)>;
    static constexpr qsizetype kPieceSize = 1 << 20;

    explicit XmlWriter(qsizetype reserve = 0);
    explicit XmlWriter(Sink sink);

    void startElement(const char *name);
    void endElement(const char *name);
    void textElement(const char *name, QStringView value);
    void textElement(const char *name, const QString &value) { textElement(name, QStringView(value)); }
    void textElement(const char *name, const char *latin1Value);

    // The text made so far (without a sink: the whole document).
    const QByteArray &data() const;
    QByteArray take();
    // Hands the rest to the sink; false when the sink refused a piece.
    bool finish();

    // Appends a text escaped as above.
    static void appendEscaped(QByteArray &out, QStringView text);

private:
    // Room for n more bytes at m_out[m_size]; with a sink, full pieces go to it first.
    char *room(qsizetype n);
    void appendRaw(const char *s, qsizetype n);

    mutable QByteArray m_out; // its size is the room allocated; m_size bytes are used
    qsizetype m_size = 0;
    int m_depth = 0;
    Sink m_sink;
    bool m_failed = false;
};
