#pragma once

#include <QColor>
#include <QFrame>

// A panel painted with a vertical gradient, with optional outer and inner
// bevels and a caption.
class GradientPanel : public QFrame
{
    Q_OBJECT
public:
    enum Bevel { bvNone, bvLowered, bvRaised };

    explicit GradientPanel(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString &text);
    Qt::Alignment captionAlignment() const { return m_alignment; }
    void setCaptionAlignment(Qt::Alignment a);
    Bevel bevelOuter() const { return m_outer; }
    void setBevelOuter(Bevel b);
    Bevel bevelInner() const { return m_inner; }
    void setBevelInner(Bevel b);
    int BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(int w);

    // The gradient's two colours (top and bottom).
    static QColor gradientTop();
    static QColor gradientBottom();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_caption;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    Bevel m_outer = bvNone;
    Bevel m_inner = bvNone;
    int m_borderWidth = 0;
};
