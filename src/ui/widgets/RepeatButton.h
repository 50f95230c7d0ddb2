#pragma once

#include <QToolButton>

// A flat button that repeats its click while it is held down: the first
// repeat after StartInterval + RepeatInterval, then every RepeatInterval,
// and once more when it is released over the button.
class RepeatButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(int RepeatInterval READ RepeatInterval WRITE setRepeatInterval)
    Q_PROPERTY(int StartInterval READ StartInterval WRITE setStartInterval)

public:
    explicit RepeatButton(QWidget *parent = nullptr);

    int RepeatInterval() const { return m_repeat; }
    void setRepeatInterval(int ms);
    int StartInterval() const { return m_start; }
    void setStartInterval(int ms);

private:
    void applyIntervals();

    int m_repeat = 50;
    int m_start = 100;
};
