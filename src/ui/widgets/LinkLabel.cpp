#include "LinkLabel.h"

#include <QMouseEvent>

TSC_Label::TSC_Label(QWidget *parent)
    : TSC_Label(QString(), parent)
{
}

TSC_Label::TSC_Label(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    QFont f = font();
    f.setBold(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    applyLook();
}

void TSC_Label::setACHover(bool on)
{
    m_hover = on;
    applyLook();
}

void TSC_Label::setACUnderline(bool on)
{
    m_underline = on;
    applyLook();
}

void TSC_Label::setACColorEnter(const QColor &c)
{
    m_colorEnter = c;
    applyLook();
}

void TSC_Label::setACColorLeave(const QColor &c)
{
    m_colorLeave = c;
    applyLook();
}

void TSC_Label::applyLook()
{
    if (!m_hover)
        return;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, m_inside ? m_colorEnter : m_colorLeave);
    setPalette(p);
    if (m_underline) {
        QFont f = font();
        f.setUnderline(m_inside);
        setFont(f);
    }
}

void TSC_Label::enterEvent(QEnterEvent *e)
{
    m_inside = true;
    applyLook();
    QLabel::enterEvent(e);
}

void TSC_Label::leaveEvent(QEvent *e)
{
    m_inside = false;
    applyLook();
    QLabel::leaveEvent(e);
}

void TSC_Label::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(e);
}
