#include "EdgeLine.h"

#include <QMouseEvent>
#include <QPainter>

TSC_Line::TSC_Line(QWidget *parent)
    : TSC_Line(bsBox, parent)
{
}

TSC_Line::TSC_Line(BorderShapes shape, QWidget *parent)
    : QWidget(parent)
    , m_shape(shape)
{
    if (shape == bsTopLine || shape == bsBottomLine)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    else if (shape == bsLeftLine || shape == bsRightLine)
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void TSC_Line::setBorderColor(const QColor &c)
{
    m_color = c;
    update();
}

void TSC_Line::setBorderShape(BorderShapes s)
{
    m_shape = s;
    update();
}

QSize TSC_Line::sizeHint() const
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

void TSC_Line::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(m_color, 1, Qt::SolidLine));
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

void TSC_Line::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(e);
}
