/*
 * Forwards message box requests to the prompts object that Ui() returns, passing back its answer.
 */
#include "MessageBoxes.h"

#include "UserPrompts.h"

// TRANSITION
int appMessageBox(const QString &text, const QString &caption, unsigned flags) { return Ui()->flagsBox(text, caption, flags); }
int errorBox(const QString &text, unsigned flags) { return Ui()->errorBox(text, flags); }
