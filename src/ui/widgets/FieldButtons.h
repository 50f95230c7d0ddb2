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

class QLineEdit;
// A field filled only by its "..." (or "Cambiar") button, such as a folder
// chosen in a dialog: read-only, and drawn on the window's colour so that it
// does not look like a field one can type into. Its text can still be
// selected and copied.
void showAsReadOnly(QLineEdit *edit);
