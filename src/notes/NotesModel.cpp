/*
 * Fills the notes grid's two columns, a note's name and its reminder date, with image 5 on name
 * cells and -1 elsewhere.
 */
#include "notes/NotesModel.h"

QStringList NotesModel::headings() const
{
    return {QStringLiteral("Notas"), QStringLiteral("Recordatorio")};
}

QString NotesModel::cellText(const Note &n, int column) const
{
    switch (column) {
    case 0: return n.Name;
    case 1: return n.Date;
    default: return QString();
    }
}

int NotesModel::imageIndex(const Note &, int column) const { return column == 0 ? 5 : -1; }
