/*
 * Gives a plain edit and an aligned edit the same date entry by routing their key presses and
 * focus-outs through shared functions. A key press goes to handleKey first and reaches the base
 * class only when it was not consumed. Leaving the field hands its text to normalizeDateEntry,
 * which gives either the text to write back or the rejected text for the warning. The period check
 * and normalizeDateEditText serve callers that need an answer at once, so they show their message
 * directly instead of deferring it.
 */
#include "ui/widgets/DateEdit.h"

#include "model/EntryRules.h"
#include "model/Dates.h"
#include "model/UserPrompts.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

namespace DateEntry {

void setup(QLineEdit *edit)
{
    // Ten characters are exactly "dd/mm/yyyy".
    edit->setMaxLength(10);
    // Drops and the context menu's paste would put text in without passing the filter in
    // handleKey.
    edit->setAcceptDrops(false);
    edit->setContextMenuPolicy(Qt::PreventContextMenu);
}

bool handleKey(QLineEdit *edit, QKeyEvent *e)
{
    // setText and insert work even on a read-only edit, so the shortcut and the paste must be
    // stopped here. Returning false still leaves copying and cursor moves to the base class.
    if (edit->isReadOnly())
        return false;
    const bool control = e->modifiers() & Qt::ControlModifier;
    if (control && e->key() == Qt::Key_Period) {
        edit->setText(Dates::format(Dates::today()));
        e->accept();
        return true;
    }
    if (e->matches(QKeySequence::Paste)) {
        const QString t = filterPastedDate(QGuiApplication::clipboard()->text());
        // insert replaces the selection, so a paste with nothing usable in it is skipped rather
        // than deleting the selected text.
        if (!t.isEmpty())
            edit->insert(t);
        e->accept();
        return true;
    }
    const QString t = e->text();
    // Backspace and Enter carry control characters, which are not printable, so they fall through
    // to the base class.
    if (!t.isEmpty() && t.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        const QString kept = filterPastedDate(t);
        if (kept != t) {
            if (!kept.isEmpty())
                edit->insert(kept);
            e->accept();
            return true;
        }
    }
    return false;
}

void handleFocusOut(UserPrompts &prompts, QLineEdit *edit, QFocusEvent *e)
{
    // A context menu or a combo's list coming up is no leaving.
    if (e->reason() == Qt::PopupFocusReason)
        return;
    const DateEntryResult r = normalizeDateEntry(edit->text());
    if (r.ok) {
        // setText moves the cursor and drops the undo history, so a text that is already complete
        // is left alone.
        if (r.text != edit->text())
            edit->setText(r.text);
        return;
    }
    edit->clear();
    // Qt has already moved the focus when focus-out arrives, so this is the widget that receives
    // it.
    QWidget *next = QApplication::focusWidget();
    if (!next || next == edit || next->window() != edit->window())
        return; // the window is closing or losing the activation: leave it be
    // The warning waits until the focus change is over. The timer is dropped if the edit dies
    // first, and the guard covers its deletion while the message is open. The prompts are held by
    // plain pointer and must outlive the timer.
    QPointer<QLineEdit> guard(edit);
    const QString rejected = r.rejected;
    UserPrompts *shown = &prompts;
    QTimer::singleShot(0, edit, [guard, shown, rejected] {
        ValidateDateText(*shown, rejected);
        if (guard && guard->isVisible() && guard->isEnabled())
            guard->setFocus(Qt::OtherFocusReason);
    });
}

QDate date(const QLineEdit *edit) { return Dates::parse(edit->text()).value_or(QDate()); }

} // namespace DateEntry

// Returns the complete text without writing it; the caller stores it. A rejected text stays in the
// edit.
QString normalizeDateEditText(UserPrompts &prompts, QLineEdit *edit)
{
    if (!edit)
        return QString();
    const DateEntryResult r = normalizeDateEntry(edit->text());
    if (r.ok)
        return r.text;
    ValidateDateText(prompts, r.rejected);
    if (edit->isVisible() && edit->isEnabled())
        edit->setFocus(Qt::OtherFocusReason);
    return QString();
}

// ---------------------------------------------------------------------------

DateEdit::DateEdit(UserPrompts &prompts, QWidget *parent)
    : QLineEdit(parent), m_prompts(prompts)
{
    DateEntry::setup(this);
}

void DateEdit::setDate(const QDate &d) { setText(Dates::format(d)); }

bool DateEdit::CheckPeriod(UserPrompts &prompts, QLineEdit *start, QLineEdit *end)
{
    if (!start || !end)
        return false;
    const PeriodFault fault = checkPeriodTexts(start->text(), end->text());
    if (fault == PeriodFault::None)
        return true;
    prompts.messageDialog(periodFaultMessage(fault), mtError, mbOK);
    QLineEdit *faulty = periodFaultIsStart(fault) ? start : end;
    if (faulty->isVisible() && faulty->isEnabled())
        faulty->setFocus(Qt::OtherFocusReason);
    return false;
}

void DateEdit::keyPressEvent(QKeyEvent *e)
{
    if (!DateEntry::handleKey(this, e))
        QLineEdit::keyPressEvent(e);
}

void DateEdit::focusOutEvent(QFocusEvent *e)
{
    // Runs before the base class, which emits editingFinished, so listeners read the rewritten
    // date.
    DateEntry::handleFocusOut(m_prompts, this, e);
    QLineEdit::focusOutEvent(e);
}

// ---------------------------------------------------------------------------

AlignedDateEdit::AlignedDateEdit(UserPrompts &prompts, QWidget *parent)
    : AlignedEdit(prompts, parent)
{
    DateEntry::setup(this);
}

void AlignedDateEdit::setDate(const QDate &d) { setText(Dates::format(d)); }

void AlignedDateEdit::keyPressEvent(QKeyEvent *e)
{
    if (!DateEntry::handleKey(this, e))
        AlignedEdit::keyPressEvent(e);
}

void AlignedDateEdit::focusOutEvent(QFocusEvent *e)
{
    DateEntry::handleFocusOut(prompts(), this, e);
    AlignedEdit::focusOutEvent(e);
}
