#include "notes/NoteDocument.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QUrl>

NoteDocument::NoteDocument(QObject *parent) : QTextDocument(parent)
{
    // No base address: a relative name stays relative and is refused like any other.
    setBaseUrl(QUrl());
}

std::unique_ptr<NoteDocument> NoteDocument::copyOf(const QTextDocument &source)
{
    auto copy = std::make_unique<NoteDocument>();
    copy->setDefaultFont(source.defaultFont());
    copy->setDefaultStyleSheet(source.defaultStyleSheet());
    copy->setDocumentMargin(source.documentMargin());
    copy->setIndentWidth(source.indentWidth());
    copy->setDefaultTextOption(source.defaultTextOption());
    copy->setUseDesignMetrics(source.useDesignMetrics());
    copy->setPageSize(source.pageSize());
    // The content, formats and embedded pictures, without going back to any address.
    QTextCursor(copy.get()).insertFragment(QTextDocumentFragment(&source));
    copy->setModified(false);
    return copy;
}

namespace {
// The formats decoded, each told by the first bytes of the data. None of them
// refers to anything outside its own bytes.
const char *rasterFormat(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return "jpeg";
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return "gif";
    if (bytes.startsWith("BM"))
        return "bmp";
    return nullptr;
}
} // namespace

QImage NoteDocument::decodePicture(const QByteArray &bytes)
{
    const char *format = rasterFormat(bytes);
    if (!format || bytes.size() > kMaxPictureBytes)
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Only the decoder of that format: never one chosen by looking at the
    // content, which could be a decoder that reads further addresses.
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAllocationLimit(64); // megabytes: a 4000 x 4000 picture at most
    return reader.read();
}

QVariant NoteDocument::loadResource(int type, const QUrl &name)
{
    // Only a picture written inside the body: "data:image/...;base64,...".
    if (type == QTextDocument::ImageResource && name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0) {
        const QString spec = name.path(QUrl::FullyEncoded);
        const qsizetype comma = spec.indexOf(QLatin1Char(','));
        const QString header = comma < 0 ? QString() : spec.left(comma).toLower();
        if (comma > 0 && header.startsWith(QLatin1String("image/")) && header.endsWith(QLatin1String(";base64"))
            && spec.size() - comma - 1 <= kMaxPictureBytes / 3 * 4 + 4) {
            const QImage image = decodePicture(QByteArray::fromBase64(spec.mid(comma + 1).toLatin1()));
            if (!image.isNull()) {
                addResource(type, name, image); // decoded once, not at each paint
                return image;
            }
        }
    }
    m_refused.insert(name);
    // A blank point for a picture (an empty picture would make the text
    // layout open the address as a file itself) or an empty style sheet,
    // kept so that the address is not asked again.
    QImage blank(1, 1, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    const QVariant nothing = type == QTextDocument::ImageResource ? QVariant(blank) : QVariant(QByteArray(" "));
    addResource(type, name, nothing);
    return nothing;
}
