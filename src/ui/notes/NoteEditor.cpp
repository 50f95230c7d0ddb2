/*
 * Turns pasted or dropped pictures into PNG data written into the text itself. insertFromMimeData
 * looks first for an image, then for local picture files, and leaves the rest to QTextEdit; both
 * picture paths end in insertImage.
 */
#include "ui/notes/NoteEditor.h"

#include "notes/NoteDocument.h"
#include "storage/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QUrl>

namespace {
// Pictures larger than this are scaled down before they go into the body.
constexpr int kMaxSide = 1600;
}

NoteEditor::NoteEditor(QWidget *parent) : QTextEdit(parent)
{
    setDocument(new NoteDocument(this));
}

void NoteEditor::insertImage(const QImage &picture)
{
    if (picture.isNull())
        return;
    // Works on a copy that is shrunk to fit the limit with its proportions kept: 3200 by 1200
    // becomes 1600 by 600. Smaller pictures are not enlarged.
    QImage image = picture;
    if (image.width() > kMaxSide || image.height() > kMaxSide)
        image = image.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QString src = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    // The picture is registered under the same address that the image format names below, so the
    // document finds it without loading anything.
    document()->addResource(QTextDocument::ImageResource, QUrl(src), image);
    QTextImageFormat f;
    f.setName(src);
    f.setWidth(image.width());
    f.setHeight(image.height());
    textCursor().insertImage(f);
}

bool NoteEditor::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasImage() || source->hasUrls() || QTextEdit::canInsertFromMimeData(source);
}

void NoteEditor::insertFromMimeData(const QMimeData *source)
{
    if (source->hasImage()) {
        insertImage(qvariant_cast<QImage>(source->imageData()));
        return;
    }
    if (source->hasUrls()) {
        bool any = false;
        for (const QUrl &url : source->urls()) {
            if (!url.isLocalFile())
                continue;
            // Read as the body would hold it: a regular file only (a pipe
            // would wait for ever) and a plain raster picture only.
            QFile file(url.toLocalFile());
            // A file of exactly the limit is still accepted. The read below is bounded too, in
            // case the file grows after this test.
            if (!openRegularFile(file) || file.size() > NoteDocument::kMaxPictureBytes)
                continue;
            const QImage image = NoteDocument::decodePicture(file.read(NoteDocument::kMaxPictureBytes + 1));
            if (!image.isNull()) {
                insertImage(image);
                any = true;
            }
        }
        // One inserted picture is enough to end here. If no address gave a picture, the default
        // insertion runs.
        if (any)
            return;
    }
    QTextEdit::insertFromMimeData(source);
}
