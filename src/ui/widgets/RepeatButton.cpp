#include "ui/widgets/RepeatButton.h"

RepeatButton::RepeatButton(QWidget *parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setAutoRepeat(true);
    applyIntervals();
}

void RepeatButton::setRepeatInterval(int ms)
{
    m_repeat = qMax(1, ms);
    applyIntervals();
}

void RepeatButton::setStartInterval(int ms)
{
    m_start = qMax(0, ms);
    applyIntervals();
}

void RepeatButton::applyIntervals()
{
    // The start timer runs first, then the repeat timer's first tick clicks.
    setAutoRepeatDelay(m_start + m_repeat);
    setAutoRepeatInterval(m_repeat);
}
