/*
 * Supplies the columns of the payment types grid, matched to their headings by index alone. An
 * OperationType other than 1 shows as "Gasto", the same reading that typeFieldsOf gives it.
 */
#include "lists/PaymentTypesModel.h"

QStringList PaymentTypesModel::headings() const
{
    return {QStringLiteral("Nombre"), QStringLiteral("Descripción"), QStringLiteral("Tipo de operación")};
}

QString PaymentTypesModel::cellText(const PaymentType &t, int column) const
{
    switch (column) {
    case 0: return t.Name;
    case 1: return t.Comment;
    case 2: return t.OperationType == 1 ? QStringLiteral("Ingreso") : QStringLiteral("Gasto");
    default: return QString();
    }
}

int PaymentTypesModel::imageIndex(const PaymentType &t, int column) const
{
    if (column != 0)
        return -1;
    return t.OperationType == 1 ? 2 : 0;
}
