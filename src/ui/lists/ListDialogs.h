#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

// What the payee, category and type dialogs share.

// "&Aceptar" (default) and the cancel button with its caption, laid out at
// the right of a row; the cancel button rejects the dialog.
QHBoxLayout *okCancelRow(QDialog *dialog, QPushButton **ok, QPushButton **cancel, const QString &cancelText);
// A field that cannot be used is painted in the button-face colour.
void paintDisabledField(QWidget *w);
