#pragma once

#include <QSpinBox>

// A spin edit that shows its minimum when it is left empty.
class TKXSpinEdit : public QSpinBox
{
    Q_OBJECT
public:
    explicit TKXSpinEdit(QWidget *parent = nullptr);

protected:
    void focusOutEvent(QFocusEvent *e) override;
};
