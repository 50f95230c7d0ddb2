#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

// Hands the hint of the control under the mouse to a status text panel: the
// control's status tip, else its tool tip, else the nearest parent's inside
// the same window (a control without a hint of its own shows its container's).
// Covers `root` and every window it owns (dialogs, tool windows, menus).
// Moving onto a control without any hint empties the text. A disabled menu
// item, for which Qt sends no status tip, shows its status tip too.
class StatusHints : public QObject
{
    Q_OBJECT

public:
    StatusHints(QWidget *root, std::function<void(const QString &)> show);
    ~StatusHints() override;

    // The hint of a control as shown in the status bar (rich text made plain).
    static QString hintOf(const QWidget *w);
    // The hint of the control the mouse is over now (empty when none).
    QString currentHint() const { return m_current; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool covers(const QWidget *w) const;
    void show(const QString &hint);

    QPointer<QWidget> m_root;
    std::function<void(const QString &)> m_show;
    QString m_current;
};
