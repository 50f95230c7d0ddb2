/*
 * Maps each schedule to five grid columns by number; headings, texts and alignment must keep the
 * same column order.
 */
#include "schedules/ScheduleModel.h"

QStringList ScheduleModel::headings() const
{
    return {QStringLiteral("Fecha inicio"), QStringLiteral("Fecha fin"), QStringLiteral("Tipo"),
            QStringLiteral("Tercero"), QStringLiteral("Importe")};
}

QString ScheduleModel::cellText(const Schedule &e, int column) const
{
    switch (column) {
    case 0: return e.StartDate;
    case 1: return e.EndDate;
    case 2: return e.Type;
    case 3: return e.Payee;
    case 4: return e.Amount;
    default: return QString();
    }
}

Qt::Alignment ScheduleModel::alignment(int column) const
{
    return column == 4 ? Qt::AlignRight : Qt::AlignLeft;
}

int ScheduleModel::imageIndex(const Schedule &e, int column) const
{
    if (column != 0)
        return -1;
    // Only the first column carries an image: 0 for an expense, 2 for any other OperationType.
    return e.OperationType != 0 ? 2 : 0;
}
