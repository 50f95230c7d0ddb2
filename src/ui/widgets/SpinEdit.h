#pragma once

#include <QSpinBox>

// A spin edit that shows its minimum when it is left empty.
class SpinEdit : public QSpinBox
{
    Q_OBJECT
public:
    explicit SpinEdit(QWidget *parent = nullptr);

protected:
    void focusOutEvent(QFocusEvent *e) override;
};
