#pragma once

#include <QString>

class QFrame;

// The title of a section of a page's left-hand panel: bold blue text over a sunken line.
QFrame *panelSectionTitle(const QString &text, int topMargin = 8);
