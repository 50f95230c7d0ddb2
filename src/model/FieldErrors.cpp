#include "model/FieldErrors.h"

#include "model/UserPrompts.h"

#include <QMetaObject>
#include <QVariant>

class QWidget;

FieldError &FieldErrors::Add()
{
    m_items.append(FieldError());
    return m_items.last();
}

FieldError &FieldErrors::addError(const QString &description, QObject *control, FieldErrorKind kind)
{
    FieldError &e = Add();
    e.Description = description;
    e.Control = control;
    e.Kind = kind;
    return e;
}

QString FieldErrors::messageText(const QString &title) const
{
    const QString lineBreak = QStringLiteral("\n"); // line breaks as the message boxes here show them
    QString text = title.isEmpty() ? QString() : title + QStringLiteral(":") + lineBreak;
    for (const FieldError &e : m_items) {
        if (!text.isEmpty())
            text += lineBreak;
        text += QStringLiteral("- ") + e.Description;
    }
    return text;
}

void FieldErrors::ShowErrors(UserPrompts &prompts, const QString &title, const std::function<void(QWidget *)> &reveal) const
{
    if (m_items.isEmpty())
        return;
    prompts.messageDialog(messageText(title), mtError, mbOK);
    for (const FieldError &e : m_items)
        if (e.Control && e.Control->isWidgetType()) {
            if (reveal)
                reveal(reinterpret_cast<QWidget *>(e.Control.data()));
            break;
        }
    focusFirstControl();
}

void FieldErrors::ShowErrors(UserPrompts &prompts, const QString &title) const
{
    if (m_items.isEmpty())
        return;
    prompts.messageDialog(messageText(title), mtError, mbOK);
    focusFirstControl();
}

bool FieldErrors::focusFirstControl() const
{
    for (const FieldError &e : m_items)
        if (e.Control && focusControl(e.Control))
            return true;
    return false;
}

namespace {
// The widget classes are reached through their meta-objects only: the core
// links no widget library.
bool boolProperty(const QObject *o, const char *name)
{
    const QVariant v = o->property(name);
    return v.isValid() && v.toBool();
}

// Makes the page holding `child` current in every tab or stacked widget above it.
void showPagesAbove(QObject *control)
{
    QObject *child = control;
    for (QObject *p = control->parent(); p; child = p, p = p->parent()) {
        if (!p->isWidgetType() || !child->isWidgetType())
            continue;
        // A tab widget keeps its pages in a stacked widget of its own, so
        // this also shows the tab of the field.
        if (p->inherits("QStackedWidget"))
            QMetaObject::invokeMethod(p, "setCurrentWidget", Qt::DirectConnection,
                                      Q_ARG(QWidget *, reinterpret_cast<QWidget *>(child)));
    }
}
} // namespace

bool focusControl(QObject *control)
{
    if (!control || !control->isWidgetType())
        return false;
    showPagesAbove(control);
    if (!boolProperty(control, "enabled") || !boolProperty(control, "visible"))
        return false;
    const QVariant policy = control->property("focusPolicy");
    if (policy.isValid() && policy.toInt() == Qt::NoFocus)
        return false;
    return QMetaObject::invokeMethod(control, "setFocus", Qt::DirectConnection);
}
