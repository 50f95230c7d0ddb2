#pragma once

// The note body's editor: rich text, with pictures dropped or pasted in kept
// inside the body itself (as data addresses), so that the body file carries
// them. Its document is a NoteDocument: a body shown here loads nothing from
// outside itself.

#include <QTextEdit>

class NoteEditor : public QTextEdit
{
    Q_OBJECT
public:
    explicit NoteEditor(QWidget *parent = nullptr);

    // Inserts a picture at the cursor, embedded in the text.
    void insertImage(const QImage &image);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};
