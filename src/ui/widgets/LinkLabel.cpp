/*
 * Keeps a label's colour and underline in step with the mouse. The enter and leave events set
 * m_inside, the setters change the options, and all of them end in applyLook, which rebuilds the
 * look from those fields.
 */
#include "ui/widgets/LinkLabel.h"

#include <QMouseEvent>

LinkLabel::LinkLabel(QWidget *parent)
    : LinkLabel(QString(), parent)
{
}

LinkLabel::LinkLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    QFont f = font();
    f.setBold(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    applyLook();
}

void LinkLabel::setACHover(bool on)
{
    m_hover = on;
    applyLook();
}

void LinkLabel::setACUnderline(bool on)
{
    m_underline = on;
    applyLook();
}

void LinkLabel::setACColorEnter(const QColor &c)
{
    m_colorEnter = c;
    applyLook();
}

void LinkLabel::setACColorLeave(const QColor &c)
{
    m_colorLeave = c;
    applyLook();
}

void LinkLabel::applyLook()
{
    // With hover off, the palette and font are left as they stand.
    if (!m_hover)
        return;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, m_inside ? m_colorEnter : m_colorLeave);
    setPalette(p);
    if (m_underline) {
        QFont f = font();
        // The underline follows the mouse, while the bold set in the constructor stays.
        f.setUnderline(m_inside);
        setFont(f);
    }
}

void LinkLabel::enterEvent(QEnterEvent *e)
{
    m_inside = true;
    applyLook();
    QLabel::enterEvent(e);
}

void LinkLabel::leaveEvent(QEvent *e)
{
    m_inside = false;
    applyLook();
    QLabel::leaveEvent(e);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *e)
{
    // A release after dragging off the label is not a click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(e);
}
