#include "ui/widgets/StatusHints.h"

#include <QApplication>
#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTextDocumentFragment>
#include <QWidget>

StatusHints::StatusHints(QWidget *root, std::function<void(const QString &)> show)
    : QObject(root), m_root(root), m_show(std::move(show))
{
    qApp->installEventFilter(this);
}

StatusHints::~StatusHints()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

QString StatusHints::hintOf(const QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        QString text = w->statusTip();
        if (text.isEmpty())
            text = w->toolTip();
        if (!text.isEmpty()) {
            if (Qt::mightBeRichText(text))
                text = QTextDocumentFragment::fromHtml(text).toPlainText();
            return text.simplified();
        }
        if (w->isWindow())
            break;
    }
    return QString();
}

bool StatusHints::covers(const QWidget *w) const
{
    // The window of the control, then the windows that own it, up to the root's.
    for (const QWidget *win = w ? w->window() : nullptr; win;
         win = win->parentWidget() ? win->parentWidget()->window() : nullptr) {
        if (win == m_root)
            return true;
    }
    return false;
}

void StatusHints::show(const QString &hint)
{
    m_current = hint;
    if (m_show)
        m_show(hint);
}

bool StatusHints::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // A menu gives no status tip for a disabled item; its hint still says
    // why the item is there.
    if (type == QEvent::MouseMove && m_root) {
        if (auto *menu = qobject_cast<QMenu *>(watched); menu && covers(menu)) {
            const QAction *action = menu->actionAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            if (action && !action->isEnabled() && !action->isSeparator() && !action->statusTip().isEmpty())
                show(action->statusTip());
        }
    }
    if ((type == QEvent::Enter || type == QEvent::Leave) && watched->isWidgetType() && m_root) {
        auto *w = static_cast<QWidget *>(watched);
        if (covers(w)) {
            // Leaving a control puts the mouse back over its container (a
            // control entered next sends its own Enter after this Leave).
            if (type == QEvent::Enter)
                show(hintOf(w));
            else if (!w->isWindow())
                show(hintOf(w->parentWidget()));
            else
                show(QString());
        }
    }
    return QObject::eventFilter(watched, event);
}
