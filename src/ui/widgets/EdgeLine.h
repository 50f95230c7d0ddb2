/*
 * Declares a widget that draws a border and signals clicks, with its colour and shape open as Qt
 * properties.
 */
#pragma once

#include <QColor>
#include <QWidget>

// A frame or a single one-pixel line along one edge of the control.
class EdgeLine : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE setBorderColor)
    Q_PROPERTY(BorderShapes borderShape READ borderShape WRITE setBorderShape)

public:
    enum BorderShapes { bsBox, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine };
    // Makes the shape names known to Qt's meta-object system, so the property can be set by name.
    Q_ENUM(BorderShapes)

    explicit EdgeLine(QWidget *parent = nullptr);
    explicit EdgeLine(BorderShapes shape, QWidget *parent = nullptr);

    QColor BorderColor() const { return m_color; }
    void setBorderColor(const QColor &c);
    BorderShapes borderShape() const { return m_shape; }
    void setBorderShape(BorderShapes s);

    // A line asks for 2 pixels across and 40 along; the box asks for 40 x 40.
    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QColor m_color = QColor(0x80, 0x80, 0x80);
    BorderShapes m_shape = bsBox;
};
