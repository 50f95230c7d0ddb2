#pragma once

#include "ui/widgets/AlignedEdit.h"

#include <QDate>
#include <QLineEdit>

// Date entry, the same on the plain and on the aligned edit: only digits and
// "/" can be typed (backspace, Enter and the editing keys work as usual),
// Ctrl+"." writes today's date, there is no context menu, and leaving the
// field completes the date from today ("5" is the 5th of this month, "5/3/75"
// 05/03/1975) and writes it "dd/mm/yyyy".
namespace DateEntry {
// Sets an edit up for date entry (length, no drops, no context menu).
void setup(QLineEdit *edit);
// Handles a key press; true when the event was consumed.
bool handleKey(QLineEdit *edit, QKeyEvent *e);
// Normalises the text when the focus leaves. A text that gives no date empties
// the field; when the focus went to another field of the same window the
// warning is shown and the field takes the focus back.
void handleFocusOut(UserPrompts &prompts, QLineEdit *edit, QFocusEvent *e);
// The date shown (invalid when the field is empty or not a date).
QDate date(const QLineEdit *edit);
} // namespace DateEntry

// The edit's text as a complete "dd/mm/yyyy" date, or empty. A text that is
// not a date shows the warning and the edit takes the focus back.
QString normalizeDateEditText(UserPrompts &prompts, QLineEdit *edit);

class DateEdit : public QLineEdit
{
    Q_OBJECT
public:
    // `prompts`: where a text that is not a date is reported.
    explicit DateEdit(UserPrompts &prompts, QWidget *parent = nullptr);

    QDate date() const { return DateEntry::date(this); }
    void setDate(const QDate &d);

    // True when both edits hold dates and the start is not after the end;
    // otherwise shows the error and focuses the faulty edit. A missing edit gives false.
    static bool CheckPeriod(UserPrompts &prompts, QLineEdit *start, QLineEdit *end);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    UserPrompts &m_prompts;
};

class AlignedDateEdit : public AlignedEdit
{
    Q_OBJECT
public:
    explicit AlignedDateEdit(UserPrompts &prompts, QWidget *parent = nullptr);

    QDate date() const { return DateEntry::date(this); }
    void setDate(const QDate &d);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    bool filtersKeys() const override { return false; }
};
