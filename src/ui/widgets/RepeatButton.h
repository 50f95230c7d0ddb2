#pragma once

#include <QToolButton>

// A flat button that repeats its click while it is held down: the first
// repeat after startInterval + repeatInterval, then every repeatInterval,
// and once more when it is released over the button.
class RepeatButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(int repeatInterval READ repeatInterval WRITE setRepeatInterval)
    Q_PROPERTY(int startInterval READ startInterval WRITE setStartInterval)

public:
    explicit RepeatButton(QWidget *parent = nullptr);

    int repeatInterval() const { return m_repeat; }
    void setRepeatInterval(int ms);
    int startInterval() const { return m_start; }
    void setStartInterval(int ms);

private:
    void applyIntervals();

    int m_repeat = 50;
    int m_start = 100;
};
