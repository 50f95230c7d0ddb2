#pragma once

// The editable list of account groups that the new-account and parameter
// dialogs share: typed keys pass the group-name rules, leaving the field adds
// the typed group to the list, and its context menu deletes the group shown.

#include <QComboBox>

class QAction;
class QMenu;
class UserPrompts;

class GroupCombo : public QComboBox
{
    Q_OBJECT
public:
    // `deleteText` is the context menu's one entry; `prompts` ask before a group is deleted.
    GroupCombo(const QString &deleteText, UserPrompts &prompts, QWidget *parent = nullptr);

    // The groups of the list, in order.
    QStringList names() const;
    // Adds the group typed to the list and shows it (nothing when it is empty or listed).
    void addTypedGroup();
    // The delete entry is enabled only when the text shown is an entry of the list.
    void updateMenu();
    // Asks, then removes the group shown from the list and empties the field.
    void deleteShownGroup();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMenu *m_menu = nullptr;
    QAction *m_deleteAction = nullptr;
    UserPrompts &m_prompts;
};
