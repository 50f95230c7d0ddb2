#pragma once

// The budget page's table models (income and expense lines).

#include "model/RecordGridModel.h"

// The income lines or the expense lines of the budget page.
class BudgetLinesModel : public RecordGridModel<BudgetLine>
{
public:
    explicit BudgetLinesModel(bool income, QObject *parent = nullptr)
        : RecordGridModel(parent), m_income(income) {}
    bool isIncome() const { return m_income; }
    QStringList headings() const override;
protected:
    QString cellText(const BudgetLine &b, int column) const override;
    Qt::Alignment alignment(int column) const override;
    int imageIndex(const BudgetLine &b, int column) const override;
private:
    bool m_income;
};
