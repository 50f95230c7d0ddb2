#include "SpinEdit.h"

#include <QFocusEvent>
#include <QLineEdit>

TKXSpinEdit::TKXSpinEdit(QWidget *parent)
    : QSpinBox(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TKXSpinEdit::focusOutEvent(QFocusEvent *e)
{
    if (e->reason() != Qt::PopupFocusReason && cleanText().trimmed().isEmpty()) {
        setValue(minimum());
        lineEdit()->setText(prefix() + textFromValue(minimum()) + suffix());
    }
    QSpinBox::focusOutEvent(e);
}
