#pragma once

// The note body's editor: rich text, with pictures dropped or pasted in kept
// inside the body itself (as data addresses), so that the body file carries
// them.

#include <QTextEdit>

class NoteEditor : public QTextEdit
{
    Q_OBJECT
public:
    using QTextEdit::QTextEdit;

    // Inserts a picture at the cursor, embedded in the text.
    void insertImage(const QImage &image);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};
