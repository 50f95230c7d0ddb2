/*
 * Builds the small labels, rows and combos of the entry dialogs, and handles two input habits they
 * share: stepping a date by one day and rewriting an amount when its field is left. The builders
 * create their outer widget or layout without a parent, so the caller's layout or dialog has to
 * adopt it. stepDateOnEvent takes the arguments of an event filter plus the focused widget, and
 * its result says whether the event is used up.
 */
#include "ui/widgets/DialogFields.h"

#include "schedules/ScheduleRules.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QWheelEvent>
#include <algorithm>

QLabel *fieldLabel(const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text);
    l->setBuddy(buddy);
    return l;
}

QWidget *fieldWithButton(QWidget *field, QWidget *button)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(3);
    h->addWidget(field);
    if (button)
        h->addWidget(button);
    h->addStretch(1);
    return w;
}

QComboBox *entryCombo(const char *objectName, int maxLength)
{
    auto *c = new QComboBox;
    c->setObjectName(QString::fromLatin1(objectName));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(12);
    c->lineEdit()->setMaxLength(maxLength);
    return c;
}

QComboBox *longListCombo(const char *objectName, const QStringList &items)
{
    auto *c = new QComboBox;
    c->setObjectName(QString::fromLatin1(objectName));
    c->addItems(items);
    c->setMaxVisibleItems(19);
    return c;
}

QHBoxLayout *dateRow(QWidget *edit, QWidget *button)
{
    auto *h = new QHBoxLayout;
    h->setSpacing(2);
    h->addWidget(edit);
    h->addWidget(button);
    h->addStretch();
    return h;
}

void centerOnScreen(QWidget *window)
{
    QWidget *parent = window->parentWidget();
    if (QScreen *screen = (parent ? parent->screen() : QGuiApplication::primaryScreen())) {
        const QRect area = screen->availableGeometry();
        // Works from the window's current size, so it has to be sized before the call. In an area
        // of 1920 x 1040 at 0,0 the centre is 959,519, and a window of 400 x 300 goes to 759,369.
        window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
    }
}

bool stepDateOnEvent(QObject *watched, QEvent *event, QWidget *focus, std::initializer_list<QLineEdit *> dates)
{
    const auto isDate = [&dates](const QObject *o) { return std::find(dates.begin(), dates.end(), o) != dates.end(); };
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Only the keypad's signs step the date; the same signs on the main keys are left to the
        // field as ordinary typing.
        if (!isDate(watched) || !(k->modifiers() & Qt::KeypadModifier)
            || (k->key() != Qt::Key_Plus && k->key() != Qt::Key_Minus))
            return false;
        auto *edit = static_cast<QLineEdit *>(watched);
        const QString t = stepDateText(edit->text(), k->key() == Qt::Key_Plus ? 1 : -1);
        // An empty result leaves the date as it is, but the key is still used up, so the sign
        // never lands in the text.
        if (!t.isEmpty())
            edit->setText(t);
        return true;
    }
    if (event->type() == QEvent::Wheel) {
        // The wheel event goes to what lies under the mouse, so the focused field is tested here
        // and not `watched`.
        if (!focus || !isDate(focus))
            return false;
        auto *edit = static_cast<QLineEdit *>(focus);
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        // A purely horizontal turn has no vertical part and steps nothing.
        if (delta == 0)
            return false;
        const QString t = stepDateText(edit->text(), delta > 0 ? 1 : -1);
        if (t.isEmpty())
            return false;
        edit->setText(t);
        return true;
    }
    return false;
}

UnsignedAmountEdit::UnsignedAmountEdit(UserPrompts &prompts, std::function<QString(const QString &)> onExit,
                                       bool refusedKept, QWidget *parent)
    : AlignedEdit(prompts, parent), m_onExit(std::move(onExit)), m_refusedKept(refusedKept)
{
    setAmountField(false);
    setMaxLength(15);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void UnsignedAmountEdit::focusOutEvent(QFocusEvent *e)
{
    AlignedEdit::focusOutEvent(e);
    // A popup, such as a menu, takes the focus only for a while, so the text is not rewritten for
    // it.
    if (e->reason() == Qt::PopupFocusReason || (m_refusedKept && amountRefused()))
        return;
    // `onExit` must hold a callable, since calling an empty std::function throws.
    const QString t = m_onExit(text());
    if (t != text())
        setText(t);
}
