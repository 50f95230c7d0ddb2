/*
 * Paints the panel from the outside in: outer bevel, flat border, inner bevel, gradient, then the
 * caption on top. One rectangle is passed through the steps and shrinks after each part drawn, so
 * their order decides the layout. The setters store a value and ask for a repaint.
 */
#include "ui/widgets/GradientPanel.h"

#include <QLinearGradient>
#include <QPainter>

GradientPanel::GradientPanel(QWidget *parent)
    : QFrame(parent)
{
    setAutoFillBackground(false);
}

QColor GradientPanel::gradientTop() { return QColor(0xE3, 0xEF, 0xFF); }
QColor GradientPanel::gradientBottom() { return QColor(0xA7, 0xC5, 0xEE); }

void GradientPanel::setCaption(const QString &text)
{
    m_caption = text;
    update();
}

void GradientPanel::setCaptionAlignment(Qt::Alignment a)
{
    m_alignment = a;
    update();
}

void GradientPanel::setBevelOuter(Bevel b)
{
    m_outer = b;
    update();
}

void GradientPanel::setBevelInner(Bevel b)
{
    m_inner = b;
    update();
}

void GradientPanel::setBorderWidth(int w)
{
    // A negative width counts as no border.
    m_borderWidth = qMax(0, w);
    update();
}

void GradientPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QRect r = rect();
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    // Draws a one-pixel bevel and shrinks `r` by a pixel on each side. A 100 x 30 panel with both
    // bevels and a border of 2 goes to 98 x 28, 94 x 24 and 92 x 22, which the gradient fills.
    const auto bevel = [&](Bevel b) {
        if (b == bvNone)
            return;
        const QColor topLeft = b == bvRaised ? light : shadow;
        const QColor bottomRight = b == bvRaised ? shadow : light;
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    };
    bevel(m_outer);
    if (m_borderWidth > 0) {
        p.fillRect(r, palette().color(QPalette::Window));
        r.adjust(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth);
    }
    bevel(m_inner);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, gradientTop());
    g.setColorAt(1, gradientBottom());
    p.fillRect(r, g);
    if (!m_caption.isEmpty()) {
        // The caption keeps 4 pixels free at either side and is always centred vertically.
        p.setPen(palette().color(QPalette::WindowText));
        p.setFont(font());
        p.drawText(r.adjusted(4, 0, -4, 0), int(m_alignment | Qt::AlignVCenter), m_caption);
    }
}
