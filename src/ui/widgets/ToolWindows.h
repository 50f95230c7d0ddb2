#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>

// The non-modal tool windows that the main window closes before a page
// switch and before opening, closing or copying an account. Each window is
// listed by its host (the main window) from its creation to its destruction;
// closing runs by order, shown windows only.
namespace ToolWindowOrder {
constexpr int Edit = 10;      // the operation editor
constexpr int Search = 20;    // "Buscar un registro"
constexpr int Replace = 30;   // "Reemplazar"
constexpr int Reconciliation = 40;      // the reconciliation window
constexpr int Filter = 50;    // "Filtrar los registros"
} // namespace ToolWindowOrder

class ToolDialog;
class UserPrompts;
class QLayout;
class QPushButton;

// What a tool window's parent keeps of it: whether it is shown (a flag the
// parent's menus read). The main window implements it; a tool window whose
// parent doesn't has no flag. The host lets go of its windows when it is
// destroyed, before its widget base destroys them.
class ToolWindowHost
{
public:
    virtual ~ToolWindowHost();
    virtual bool isToolWindowShown(const QString &name) const = 0;
    // Sets the flag and updates what depends on it (the actions).
    virtual void setToolWindowShown(const QString &name, bool shown) = 0;
    // What the tool windows ask and tell the user through (their help's missing page).
    virtual UserPrompts &prompts() const = 0;

    // Closes, in order, every tool window of this host that is shown and
    // whose order is at most `lastOrder`, as its own "Cerrar" would.
    void closeShownToolWindows(int lastOrder = 1 << 30);
    // The names of the host's tool windows, in closing order.
    QStringList toolWindowNames() const;

private:
    friend class ToolDialog;
    QList<ToolDialog *> m_toolWindows; // in closing order
};

// Base of the singleton tool windows: modeless, a child of the main window
// (so that it stays above it), registered for closeShownToolWindows while it
// exists. Showing it sets its flag in its host (the parent) and plays the
// dialog sound; closing it (its "Cerrar", Escape or the title bar) only hides
// it and clears the flag, so that everything typed in it is kept. F1 shows
// its help. The flag's changes are also given by shownChanged.
class ToolDialog : public QDialog
{
    Q_OBJECT
public:
    ToolDialog(const QString &name, int order, int helpContext, QWidget *parent);
    ~ToolDialog() override;

    int HelpContext() const { return m_helpContext; }
    // The window's flag in its host (false without a host).
    bool isShownFlag() const;

signals:
    void shownChanged(bool shown);

public slots:
    void buttonHelpClick();
    void buttonCloseClick() { close(); }

protected:
    // The window's own work when it is shown (after the flag and the sound).
    virtual void formShow() {}
    // ... and when it is closed (after the flag was cleared).
    virtual void formClose() {}

    void showEvent(QShowEvent *e) override;
    void done(int r) override;

    // A command button that is not the default one.
    static QPushButton *commandButton(const QString &text, const char *objectName);
    // The window's layout at a fixed size: `fields` on the left and the
    // command buttons in a column on the right, the last one (the help) set
    // apart.
    void layOutTool(QLayout *fields, std::initializer_list<QPushButton *> commands);

private:
    void setFlag(bool on);

    friend class ToolWindowHost;
    QString m_name;
    int m_order;
    ToolWindowHost *m_host;
    int m_helpContext;
};
