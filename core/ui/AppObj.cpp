/*
 * Collects the errors of a dialog in a list, turns them into one message and moves the focus to
 * the first field able to take it.
 */
#include "AppObj.h"

#include "UiHooks.h"

TAppError &TAppErrors::Add()
{
    // The reference points into the list, so use it before the next Add or Clear.
    m_items.append(TAppError());
    return m_items.last();
}

TAppError &TAppErrors::AddError(const QString &description, QWidget *control, TAppErrorKind kind)
{
    TAppError &e = Add();
    e.Description = description;
    e.Control = control;
    e.Kind = kind;
    return e;
}

QString TAppErrors::MessageText(const QString &title) const
{
    QString text = title.isEmpty() ? QString() : title + QStringLiteral(":\n");
    for (const TAppError &e : m_items) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QStringLiteral("- ") + e.Description;
    }
    return text;
}

QWidget *TAppErrors::FirstControl() const
{
    // Control is a QPointer, null once its widget is destroyed. Widgets that refuse focus are
    // skipped too.
    for (const TAppError &e : m_items)
        if (e.Control && e.Control->isEnabled() && e.Control->focusPolicy() != Qt::NoFocus)
            return e.Control;
    return nullptr;
}

void TAppErrors::ShowErrors(const QString &title, const std::function<void(QWidget *)> &reveal) const
{
    if (m_items.isEmpty())
        return;
    ShowMessageDlg(MessageText(title), mtError, mbOK);
    QWidget *control = FirstControl();
    if (!control)
        return;
    if (reveal)
        reveal(control);
    control->setFocus(Qt::OtherFocusReason);
}
