#pragma once

// The schedules page's table model.

#include "model/RecordGridModel.h"

// The schedules grid: every scheduled operation.
class ScheduleModel : public RecordGridModel<Schedule>
{
public:
    using RecordGridModel::RecordGridModel;
    QStringList headings() const override;
protected:
    QString cellText(const Schedule &e, int column) const override;
    Qt::Alignment alignment(int column) const override;
    int imageIndex(const Schedule &e, int column) const override;
};
