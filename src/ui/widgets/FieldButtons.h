#pragma once

#include <QIcon>
#include <QPoint>
#include <QToolButton>

class QWidget;

// Small helpers shared by the date picker and the calculator buttons.
namespace FieldButtons {
// The glyphs of the buttons beside date and amount fields.
QIcon calendarIcon();
QIcon calculatorIcon();
// A small square button with an icon and a tool tip.
QToolButton *makeButton(const QIcon &icon, const QString &toolTip, QWidget *parent);
// Moves a top-level window so that its top-left corner is at `pos`, kept
// inside the available area of the screen there.
void moveOnScreen(QWidget *window, QPoint pos);
// Places a window just below a widget (above it when there is no room).
void placeBelow(QWidget *window, const QWidget *anchor);
} // namespace FieldButtons
