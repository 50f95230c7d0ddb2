/*
 * Declares a bold label that reacts to the mouse and signals clicks. Its hover options are Qt
 * properties, so they can be set by name as well as through the setters, and a change shows at
 * once because each setter reapplies the look.
 */
#pragma once

#include <QColor>
#include <QLabel>

// A link-like label: bold text with the hand cursor, that takes another colour
// and an underline while the mouse is over it.
class LinkLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(bool acHover READ acHover WRITE setACHover)
    Q_PROPERTY(bool acUnderline READ acUnderline WRITE setACUnderline)
    Q_PROPERTY(QColor acColorEnter READ acColorEnter WRITE setACColorEnter)
    Q_PROPERTY(QColor acColorLeave READ acColorLeave WRITE setACColorLeave)

public:
    explicit LinkLabel(QWidget *parent = nullptr);
    explicit LinkLabel(const QString &text, QWidget *parent = nullptr);

    bool acHover() const { return m_hover; }
    void setACHover(bool on);
    bool acUnderline() const { return m_underline; }
    void setACUnderline(bool on);
    QColor acColorEnter() const { return m_colorEnter; }
    void setACColorEnter(const QColor &c);
    QColor acColorLeave() const { return m_colorLeave; }
    void setACColorLeave(const QColor &c);

    // Tells whether the mouse is over the label, even when hover is off and the look does not
    // change.
    bool isHighlighted() const { return m_inside; }

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    // Has to run after a change to any of the fields below, since they do not act by themselves.
    void applyLook();

    bool m_hover = true;
    bool m_underline = true;
    QColor m_colorEnter = Qt::blue;
    QColor m_colorLeave = Qt::black;
    bool m_inside = false;
};
