#pragma once

// The payees page's table model.

#include "model/RecordGridModel.h"

// `GridPayees`: every payee.
class PayeesModel : public RecordGridModel<Payee>
{
public:
    using RecordGridModel::RecordGridModel;
    QStringList headings() const override;
protected:
    QString cellText(const Payee &t, int column) const override;
    int imageIndex(const Payee &t, int column) const override;
};
