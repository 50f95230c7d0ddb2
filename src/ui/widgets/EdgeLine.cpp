/*
 * Paints a one-pixel frame or edge line and reports left clicks. The shape chosen decides both the
 * preferred size and what paintEvent draws, and the setters only store a value and ask for a
 * repaint.
 */
#include "ui/widgets/EdgeLine.h"

#include <QMouseEvent>
#include <QPainter>

EdgeLine::EdgeLine(QWidget *parent)
    : EdgeLine(bsBox, parent)
{
}

EdgeLine::EdgeLine(BorderShapes shape, QWidget *parent)
    : QWidget(parent)
    , m_shape(shape)
{
    // A line stretches along its length and keeps the thickness given by sizeHint.
    if (shape == bsTopLine || shape == bsBottomLine)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    else if (shape == bsLeftLine || shape == bsRightLine)
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void EdgeLine::setBorderColor(const QColor &c)
{
    m_color = c;
    update();
}

void EdgeLine::setBorderShape(BorderShapes s)
{
    m_shape = s;
    update();
}

QSize EdgeLine::sizeHint() const
{
    switch (m_shape) {
    case bsTopLine:
    case bsBottomLine: return QSize(40, 2);
    case bsLeftLine:
    case bsRightLine: return QSize(2, 40);
    case bsBox: break;
    }
    return QSize(40, 40);
}

void EdgeLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(m_color, 1, Qt::SolidLine));
    // The last pixel lies at size minus one: a width of 40 has columns 0 to 39.
    const int right = width() - 1;
    const int bottom = height() - 1;
    switch (m_shape) {
    case bsBox: p.drawRect(0, 0, right, bottom); break;
    case bsTopLine: p.drawLine(0, 0, right, 0); break;
    case bsBottomLine: p.drawLine(0, bottom, right, bottom); break;
    case bsLeftLine: p.drawLine(0, 0, 0, bottom); break;
    case bsRightLine: p.drawLine(right, 0, right, bottom); break;
    }
}

void EdgeLine::mouseReleaseEvent(QMouseEvent *e)
{
    // The release comes here even when the mouse was dragged off after the press, so the position
    // is checked.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(e);
}
