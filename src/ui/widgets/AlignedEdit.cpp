/*
 * A line edit that changes its background with the focus and filters what enters it. Typed keys,
 * the paste shortcut and the menu's paste go through filterCharacter or filterPastedText, which
 * judge the input at the place where it would be inserted. Amounts are also read as a whole by
 * commitAmountText, on Enter or when the focus moves within the window. A refusal sets
 * m_amountRefused and queues one message, with m_refusalPending preventing a second until it is
 * due.
 */
#include "ui/widgets/AlignedEdit.h"

#include "model/EntryRules.h"
#include "model/UserPrompts.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>

AlignedEdit::AlignedEdit(UserPrompts &prompts, QWidget *parent)
    : QLineEdit(parent), m_prompts(prompts)
{
    // Both colours start as the palette's own background, so the focus makes no visible difference
    // until one of them is set.
    m_colorNormal = palette().color(QPalette::Base);
    m_colorFocused = m_colorNormal;
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void AlignedEdit::applyColor(const QColor &c)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, c);
    setPalette(p);
}

void AlignedEdit::setColorNormal(const QColor &c)
{
    m_colorNormal = c;
    // Without this test the normal colour would be painted over the focused one; a focused field
    // picks up the new value when it loses the focus.
    if (!hasFocus())
        applyColor(c);
}

void AlignedEdit::setColorFocused(const QColor &c)
{
    m_colorFocused = c;
    if (hasFocus())
        applyColor(c);
}

void AlignedEdit::setKeyFilter(KeyFilter filter)
{
    m_filter = filter;
    // Drops would pass by the filter.
    setAcceptDrops(filter == KeyFilter::None);
}

void AlignedEdit::setAmountField(bool allowNegative)
{
    setKeyFilter(KeyFilter::Amount);
    setAllowNegative(allowNegative);
    setAlignmentMode(Qt::AlignRight);
}

std::optional<Money> AlignedEdit::amount() const
{
    const AmountEntry e = readAmountEntry(text(), m_allowNegative);
    // Empty and unreadable texts both give nullopt; amountRefused or commitAmountText tells them
    // apart.
    if (e.state != AmountEntry::State::Read)
        return std::nullopt;
    return e.value;
}

bool AlignedEdit::commitAmountText()
{
    const AmountEntry e = readAmountEntry(text(), m_allowNegative);
    m_amountRefused = !e.ok();
    if (!m_amountRefused) {
        const QString t = e.state == AmountEntry::State::Empty ? QString() : e.value.toFixed();
        // Setting an identical text would still move the cursor and discard the undo history.
        if (t != text())
            setText(t);
        return true;
    }
    // Said once the focus has settled (once, when leaving the field and the
    // window's OK both find the fault), then the field takes it back to be mended.
    if (m_refusalPending)
        return false;
    m_refusalPending = true;
    // The message is built now, from the text that was refused, because the field may have changed
    // by the time the timer fires.
    const QString message = amountEntryMessage(text(), e);
    QPointer<AlignedEdit> guard(this);
    UserPrompts *prompts = &m_prompts;
    // With this field as the timer's context, the call is dropped if the field is destroyed first.
    // The guard is for the dialog: its event loop may delete the field before the focus is given
    // back.
    QTimer::singleShot(0, this, [guard, prompts, message] {
        guard->m_refusalPending = false;
        prompts->messageDialog(message, mtWarning, mbOK);
        if (guard && guard->isVisible() && guard->isEnabled()) {
            guard->setFocus(Qt::OtherFocusReason);
            guard->selectAll();
        }
    });
    return false;
}

void AlignedEdit::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    applyColor(m_colorFocused);
    // A mouse click keeps the cursor where it was placed, and coming back from a popup such as the
    // context menu keeps the selection.
    if (e->reason() != Qt::MouseFocusReason && e->reason() != Qt::PopupFocusReason) {
        if (m_autoSelect)
            selectAll();
        else if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason)
            deselect();
    }
}

void AlignedEdit::focusOutEvent(QFocusEvent *e)
{
    // Opening the field's own context menu is not leaving it: the colour stays and the amount is
    // not read.
    if (e->reason() != Qt::PopupFocusReason) {
        applyColor(m_colorNormal);
        if (readsAmount() && !isReadOnly()) {
            // Leaving for another window, or the window closing, changes
            // nothing and says nothing: the text is read where it is used.
            QWidget *next = QApplication::focusWidget();
            const bool staysInWindow = next && next != this && next->window() == window();
            if (staysInWindow)
                commitAmountText();
            else
                m_amountRefused = !readAmountEntry(text(), m_allowNegative).ok();
        }
    }
    // The base class emits editingFinished from here, so the amount is rewritten first and the
    // receivers see the final text.
    QLineEdit::focusOutEvent(e);
}

// The result is meaningful when true is returned; a refused character may still have written to
// it.
bool AlignedEdit::filterCharacter(QChar typed, QChar *result) const
{
    KeyFilterResult r;
    switch (m_filter) {
    case KeyFilter::None: *result = typed; return true;
    case KeyFilter::Name: r = filterNameKey(selectedText().isEmpty() ? cursorPosition() : selectionStart(), typed); break;
    case KeyFilter::Amount: {
        // A typed character replaces the selection, so it is judged at the selection's start. In
        // "12,50" with "12" selected, the rule gets position 0 and length 2.
        const int start = selectedText().isEmpty() ? cursorPosition() : selectionStart();
        r = filterAmountKey(text(), start, int(selectedText().size()), typed, m_allowNegative);
        break;
    }
    }
    *result = r.character;
    return r.accepted;
}

QString AlignedEdit::filterPastedText(const QString &pasted) const
{
    QString flat = pasted;
    // Line breaks and tabs become blanks one for one, so a "\r\n" pair leaves two.
    flat.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
    const int start = selectedText().isEmpty() ? cursorPosition() : selectionStart();
    switch (m_filter) {
    case KeyFilter::None: return flat;
    case KeyFilter::Amount:
        return filterPastedAmount(text(), start, int(selectedText().size()), flat.trimmed(), m_allowNegative);
    case KeyFilter::Name:
        // Blanks are trimmed and the first letter adapted only at the start of the field: " ana"
        // pasted there becomes "Ana", while in the middle of a name the leading blank is kept as a
        // separator.
        if (start == 0)
            flat = flat.trimmed();
        if (start == 0 && !flat.isEmpty())
            flat[0] = filterNameKey(0, flat[0]).character;
        return flat;
    }
    return flat;
}

void AlignedEdit::filteredPaste()
{
    if (isReadOnly())
        return;
    const QString t = filterPastedText(QGuiApplication::clipboard()->text());
    // insert also replaces the selection, so a paste of which nothing is let in leaves the
    // selected text alone.
    if (!t.isEmpty())
        insert(t);
}

void AlignedEdit::keyPressEvent(QKeyEvent *e)
{
    // Enter reads the amount first, so that what the window then takes is the
    // amount as written with two decimals, or nothing when it was refused.
    if (readsAmount() && !isReadOnly() && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        && !commitAmountText()) {
        // Accepting the event keeps Enter from reaching the dialog, whose default button would
        // otherwise be pressed with a refused amount.
        e->accept();
        return;
    }
    if (filtersKeys() && !isReadOnly()) {
        if (e->matches(QKeySequence::Paste)) {
            filteredPaste();
            e->accept();
            return;
        }
        const QString t = e->text();
        const bool commandKey = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        // Control characters such as Backspace's, and Ctrl or Meta combinations, go to the base
        // class unfiltered so that editing and shortcuts keep working.
        if (!t.isEmpty() && t.at(0).isPrint() && !commandKey) {
            QString out;
            for (QChar c : t) {
                QChar r;
                if (filterCharacter(c, &r))
                    out.append(r);
            }
            // An unchanged key takes QLineEdit's normal path below. A changed one, such as "a"
            // turned into "A", is inserted here, and a refused one is swallowed.
            if (out != t) {
                if (!out.isEmpty())
                    insert(out);
                e->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(e);
}

void AlignedEdit::contextMenuEvent(QContextMenuEvent *e)
{
    if (!filtersKeys()) {
        QLineEdit::contextMenuEvent(e);
        return;
    }
    // The standard menu, with a paste that goes through the filter.
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction *a : menu->actions()) {
        if (a->objectName() == QLatin1String("edit-paste")) {
            // The action's link to QLineEdit's own paste has to go first, or the text would be
            // inserted a second time without the filter.
            a->disconnect();
            connect(a, &QAction::triggered, this, &AlignedEdit::filteredPaste);
        }
    }
    menu->popup(e->globalPos());
}
