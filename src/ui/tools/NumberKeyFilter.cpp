/*
 * Screens the key presses of a number field before the line edit gets them. False lets a key
 * through, true swallows it; an accepted separator is inserted by the filter itself, as it may
 * differ from the key typed.
 */
#include "ui/tools/NumberKeyFilter.h"

#include "model/EntryRules.h"

#include <QKeyEvent>
#include <QLineEdit>

NumberKeyFilter::NumberKeyFilter(QLineEdit *edit, Kind kind) : QObject(edit), m_edit(edit), m_kind(kind)
{
    edit->installEventFilter(this);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
}

bool NumberKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    if (text.isEmpty() || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false; // navigation, shortcuts
    const QChar c = text.at(0);
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
        return false; // Backspace, Enter, Tab, Delete
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return false;
    if (m_kind == Kind::Amount) {
        // A typed character replaces the selection, so the insertion point is the start of the
        // selection and not the cursor.
        const int start = m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition();
        const KeyFilterResult r = filterAmountKey(m_edit->text(), start, int(m_edit->selectedText().size()), c, false);
        if (r.accepted)
            m_edit->insert(QString(r.character));
        return true;
    }
    if (m_kind == Kind::Decimal && (c == QLatin1Char('.') || c == QLatin1Char(','))) {
        // With 12,5 wholly selected a comma is accepted: the one already there is about to be
        // replaced.
        QString rest = m_edit->text();
        if (m_edit->hasSelectedText())
            rest.remove(m_edit->selectionStart(), m_edit->selectedText().size());
        if (!rest.contains(QLatin1Char(',')) && !rest.contains(QLatin1Char('.')))
            m_edit->insert(QStringLiteral(","));
    }
    return true;
}
