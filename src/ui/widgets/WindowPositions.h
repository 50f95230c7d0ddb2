#pragma once

#include "Settings.h"

class QWidget;

// Window glue of the settings store: a window's position under its object
// name in the per-user section "Forms".

// Nothing without a window, a store or an object name. A maximised (or full
// screen) window writes only "<name>Maximized"=1, so the bounds of the last
// normal close are kept for the next start.
void storeFormPosition(QWidget *form, Settings *config);

// Stored bounds are restored (a window that would land off every screen is
// centred instead), then maximised when "<name>Maximized" is set. Without
// stored bounds: centred on the screen (no larger than its work area), and
// maximised when MaximizeForm is set.
void loadFormPosition(QWidget *form, Settings *config);

// Where a window of `size` opens beside the window `caller`, inside the
// screen's work area `screen`: to the right of the caller when it fits there,
// else to its left, else below it, else above it; when none fits, over the
// caller, pushed inside the screen. Its top follows the caller's top (its left
// the caller's left for below and above), moved up or left as far as needed to
// stay inside. A window larger than the screen keeps the screen's top-left.
QPoint placeBeside(const QRect &caller, const QSize &size, const QRect &screen);
