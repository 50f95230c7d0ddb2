#pragma once

// Small pieces that the entry dialogs (schedule, budget line, new account)
// build their fields with.

#include "ui/widgets/AlignedEdit.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

class QComboBox;
class QHBoxLayout;
class QEvent;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;

// A label whose mnemonic moves the focus to `buddy`.
QLabel *fieldLabel(const QString &text, QWidget *buddy);
// A field followed by its button (none when null), kept at the left of its cell.
QWidget *fieldWithButton(QWidget *field, QWidget *button);
// An editable combo that adds nothing to its list by itself, 12 items shown.
QComboBox *entryCombo(const char *objectName, int maxLength);
// A list combo (not editable) of `items`, 19 shown at a time.
QComboBox *longListCombo(const char *objectName, const QStringList &items);
// A date field and its calendar button on one row, kept at the left.
QHBoxLayout *dateRow(QWidget *edit, QWidget *button);
// Moves a window to the middle of its parent's screen (the primary screen
// when it has no parent).
void centerOnScreen(QWidget *window);
// The day steps of the date fields: the keypad's + and - pressed in one of
// `dates`, or the wheel turned while one of them is `focus`, move that date by
// one day. True when the event is used up (the keypad keys always are, a wheel
// turn only when the date moved).
bool stepDateOnEvent(QObject *watched, QEvent *event, QWidget *focus, std::initializer_list<QLineEdit *> dates);

// An amount with no sign: digits and one decimal comma, at most 15
// characters, no context menu. Leaving it rewrites its text with `onExit`
// (not after a text the field refused, when `refusedKept`).
class UnsignedAmountEdit : public AlignedEdit
{
public:
    UnsignedAmountEdit(UserPrompts &prompts, std::function<QString(const QString &)> onExit, bool refusedKept,
                       QWidget *parent = nullptr);

protected:
    void focusOutEvent(QFocusEvent *e) override;

private:
    std::function<QString(const QString &)> m_onExit;
    bool m_refusedKept;
};
