#pragma once

// The types of payment page's table model.

#include "model/RecordGridModel.h"

// The types grid: every type of payment.
class PaymentTypesModel : public RecordGridModel<PaymentType>
{
public:
    using RecordGridModel::RecordGridModel;
    QStringList headings() const override;
protected:
    QString cellText(const PaymentType &t, int column) const override;
    int imageIndex(const PaymentType &t, int column) const override;
};
