/*
 * Puts the minimum back, as value and as text, when the field is left empty.
 */
#include "ui/widgets/SpinEdit.h"

#include <QFocusEvent>
#include <QLineEdit>

SpinEdit::SpinEdit(QWidget *parent)
    : QSpinBox(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void SpinEdit::focusOutEvent(QFocusEvent *e)
{
    // Losing the focus to a popup menu does not count.
    if (e->reason() != Qt::PopupFocusReason && cleanText().trimmed().isEmpty()) {
        setValue(minimum());
        lineEdit()->setText(prefix() + textFromValue(minimum()) + suffix());
    }
    QSpinBox::focusOutEvent(e);
}
