#pragma once

#include <QString>

class QFrame;

// The title of a section of a page's left-hand panel: bold blue text over a sunken line.
QFrame *PanelSectionTitle(const QString &text, int topMargin = 8);
