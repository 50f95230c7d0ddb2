/*
 * Keeps a list of group names in step with what is typed in the field above it. One event filter
 * watches both the combo box and its line edit: it checks key presses character by character and
 * lists the typed name when the focus leaves. Changes stay in the widget; its owner fills the list
 * and reads it back through names().
 */
#include "ui/accounts/GroupCombo.h"

#include "accounts/AccountFiles.h"
#include "model/UserPrompts.h"

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>

GroupCombo::GroupCombo(const QString &deleteText, UserPrompts &prompts, QWidget *parent)
    : QComboBox(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("ComboGroup"));
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->setMaxLength(40);
    // Covers text that does not arrive as a key press, such as a paste; the rules that depend on
    // the position are applied in eventFilter.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^&;<>|]*")), this));
    setMinimumWidth(240);
    installEventFilter(this);
    lineEdit()->installEventFilter(this);
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupGroup"));
    m_deleteAction = m_menu->addAction(deleteText);
    m_deleteAction->setObjectName(QStringLiteral("DellGroupe1"));
    connect(m_deleteAction, &QAction::triggered, this, &GroupCombo::deleteShownGroup);
    connect(m_menu, &QMenu::aboutToShow, this, &GroupCombo::updateMenu);
    // Both widgets need the policy, or the line edit would open its own standard menu. `w` is
    // captured because the position is relative to the widget that was clicked.
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(lineEdit())}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &pos) { m_menu->popup(w->mapToGlobal(pos)); });
    }
}

QStringList GroupCombo::names() const
{
    QStringList names;
    for (int i = 0; i < count(); ++i)
        names.append(itemText(i));
    return names;
}

void GroupCombo::addTypedGroup()
{
    QStringList list = names();
    // The name is taken from the end of the extended copy, so the combo box lists it as
    // addGroupName stored it.
    if (!addGroupName(list, currentText()))
        return;
    addItem(list.last());
    setCurrentIndex(count() - 1);
}

void GroupCombo::updateMenu()
{
    const int i = currentIndex();
    // The index alone is not enough, since it stays on the last entry chosen while the text is
    // edited: after choosing "Casa" and typing "Casa 2" it still points to "Casa".
    m_deleteAction->setEnabled(i >= 0 && itemText(i) == currentText());
}

void GroupCombo::deleteShownGroup()
{
    const int i = currentIndex();
    if (i < 0 || itemText(i) != currentText())
        return;
    if (m_prompts.showMessage(deleteGroupQuestion(currentText()), mtConfirmation, mbYes | mbNo, mrNo) != mrYes)
        return;
    removeItem(i);
    // The field is emptied too, or leaving it would list the group again.
    setCurrentIndex(-1);
    setEditText(QString());
}

bool GroupCombo::eventFilter(QObject *watched, QEvent *event)
{
    QLineEdit *edit = lineEdit();
    // An editable combo box takes the keys typed into it and hands them
    // straight to its line edit, past any filter there: the keys are
    // filtered where they arrive, on the combo box (or on the line edit when
    // it is sent keys of its own).
    if (edit && (watched == this || watched == edit) && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const QString t = k->text();
        if (!t.isEmpty() && t.at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
            // Typing replaces a selection, so the new text begins where the selection does.
            int position = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
            QString out;
            for (QChar c : t) {
                const KeyFilterResult r = filterGroupKey(position, c);
                if (r.accepted) {
                    out.append(r.character);
                    ++position;
                }
            }
            // An unchanged text goes on to the normal handling. Otherwise the accepted characters
            // are inserted here and the event is swallowed; when none is accepted, the field and
            // its selection stay as they are.
            if (out != t) {
                if (!out.isEmpty())
                    edit->insert(out);
                return true;
            }
        }
    }
    if ((watched == this || watched == edit) && event->type() == QEvent::FocusOut) {
        // Opening a menu or the drop-down list also takes the focus, but the user has not left the
        // field then.
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            addTypedGroup();
    }
    return QComboBox::eventFilter(watched, event);
}
