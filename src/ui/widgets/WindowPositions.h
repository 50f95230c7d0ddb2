#pragma once

#include "storage/Settings.h"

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
