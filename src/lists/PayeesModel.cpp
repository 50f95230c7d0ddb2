/*
 * Supplies the payee grid's columns; headings and cellText are tied only by the column index, so
 * their order must change together, and an unknown column gives an empty text.
 */
#include "lists/PayeesModel.h"

QStringList PayeesModel::headings() const
{
    return {QStringLiteral("Nombre"), QStringLiteral("Teléfono"), QStringLiteral("Comentario"),
            QStringLiteral("Banco")};
}

QString PayeesModel::cellText(const Payee &t, int column) const
{
    switch (column) {
    case 0: return t.Name;
    case 1: return t.Phone;
    case 2: return t.Comment;
    case 3: return t.BankName;
    default: return QString();
    }
}

int PayeesModel::imageIndex(const Payee &, int column) const { return column == 0 ? 5 : -1; }
