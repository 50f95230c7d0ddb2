#pragma once

// The notes page's table model.

#include "model/RecordGridModel.h"

// The notes grid: every note.
class NotesModel : public RecordGridModel<Note>
{
public:
    using RecordGridModel::RecordGridModel;
    QStringList headings() const override;
protected:
    QString cellText(const Note &n, int column) const override;
    int imageIndex(const Note &n, int column) const override;
};
