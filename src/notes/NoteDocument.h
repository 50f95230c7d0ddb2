#pragma once

// The document a note's body is shown and printed in: rich text whose
// resources never come from outside the note. Pictures load only from the
// body itself ("data:" addresses, the way the editor stores them); any other
// address (a file by absolute or relative path, "file:", "qrc:", a web
// address) and every style sheet given by address load nothing, so a body
// can't open a file, a pipe or a device. What was refused is counted.
//
// A picture held in the body is decoded only when its bytes are those of a
// plain raster format (PNG, JPEG, GIF, BMP), whatever its "data:" label says:
// a vector or container format (SVG above all) can name files, pipes or
// other addresses of its own that its decoder would go and read.

#include <QImage>
#include <QSet>
#include <QTextDocument>
#include <QUrl>

#include <memory>

class NoteDocument : public QTextDocument
{
    Q_OBJECT
public:
    explicit NoteDocument(QObject *parent = nullptr);

    // A picture held in the body is decoded only up to this many bytes of
    // data (the editor stores pictures of at most 1600 x 1600 points).
    static constexpr qsizetype kMaxPictureBytes = 16 * 1024 * 1024;

    // How many different addresses were refused since the document was made.
    int refusedResources() const { return int(m_refused.size()); }

    // A copy of `source` (its text, formats and pictures) under the same
    // rule: printing lays out a copy of the editor's document.
    static std::unique_ptr<NoteDocument> copyOf(const QTextDocument &source);

    // The picture in `bytes` when they hold one of the plain raster formats
    // above (told by the bytes, never by a name or a label); else a null image.
    static QImage decodePicture(const QByteArray &bytes);

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QSet<QUrl> m_refused;
};
