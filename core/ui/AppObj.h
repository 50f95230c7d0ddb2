#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

// The failures a record dialog finds when its OK button is pressed: collected
// in one list, shown together in one message, then the focus goes to the
// first field at fault. A dialog closes only when the list stays empty.

enum TAppErrorKind { ekError = 0, ekInformation = 1, ekWarning = 2 };

class TAppError
{
public:
    QString Description;
    QPointer<QWidget> Control; // the field to focus (may be none)
    TAppErrorKind Kind = ekError;

    void Assign(const TAppError &other)
    {
        Description = other.Description;
        Control = other.Control;
        Kind = other.Kind;
    }
};

class TAppErrors
{
public:
    TAppError &Add();
    TAppError &AddError(const QString &description, QWidget *control = nullptr, TAppErrorKind kind = ekError);
    int Count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    const TAppError &Items(int index) const { return m_items[index]; }
    void Clear() { m_items.clear(); }

    // The message ShowErrors shows: "Title:" and an empty line when there is
    // a title, then one "- description" line per item.
    QString MessageText(const QString &title) const;
    // Shows every item in one error box (nothing when the list is empty), then
    // focuses the first item's field that can take the focus. `reveal` is
    // called first with that field, so that a dialog can bring its page up.
    void ShowErrors(const QString &title, const std::function<void(QWidget *)> &reveal = {}) const;
    // The first field of the items that exists and is enabled (null when none).
    QWidget *FirstControl() const;

private:
    QList<TAppError> m_items;
};
