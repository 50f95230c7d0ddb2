#pragma once

#include <functional>

class QWidget;

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class UserPrompts;

// The failures a record dialog finds when its OK button is pressed: they are
// collected, shown together in one error box, and the focus goes to the first
// field at fault. A dialog closes only when the list stays empty.

enum FieldErrorKind { ekError = 0, ekInformation = 1, ekWarning = 2 };

class FieldError
{
public:
    QString Description;
    // The field to focus (a widget); may be none. Held weakly: a field that
    // is destroyed meanwhile simply counts as none.
    QPointer<QObject> Control;
    FieldErrorKind Kind = ekError;

    void Assign(const FieldError &other)
    {
        Description = other.Description;
        Control = other.Control;
        Kind = other.Kind;
    }
};

class FieldErrors
{
public:
    FieldErrors() = default;
    FieldErrors(const FieldErrors &) = delete;
    FieldErrors &operator=(const FieldErrors &) = delete;

    // Appends a new item (empty description, kind ekError).
    FieldError &Add();
    FieldError &addError(const QString &description, QObject *control = nullptr, FieldErrorKind kind = ekError);
    FieldError &Items(int index) { return m_items[index]; }
    const FieldError &Items(int index) const { return m_items[index]; }
    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.isEmpty(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    void Clear() { m_items.clear(); }

    // The text ShowErrors shows: Title, ":" and a line break when there is a
    // title, then one line "- " + description per item, a line break before
    // each (so a title is followed by one empty line).
    QString messageText(const QString &title) const;
    // Shows every item in one error box (OK), whatever their kinds, then puts
    // the focus on the first item's field that can take it (its page of a tab
    // or stacked widget made current first). Nothing when the list is empty.
    void ShowErrors(UserPrompts &prompts, const QString &title) const;
    // The same, letting the dialog bring the first failing field into view
    // (its own page list, say) before it takes the focus.
    void ShowErrors(UserPrompts &prompts, const QString &title, const std::function<void(QWidget *)> &reveal) const;
    // The focusing step alone; true when a field took the focus.
    bool focusFirstControl() const;

private:
    QList<FieldError> m_items;
};

// Focuses a field (a widget) from the headless core: every tab or stacked
// page above it is made current, then it takes the focus when it is enabled,
// visible and accepts the focus. True when it could.
bool focusControl(QObject *control);
