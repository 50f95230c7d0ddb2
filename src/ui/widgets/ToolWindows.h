#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class MainWindow;
using ToolWindowFlag = bool MainWindow::*; // the main window's flag of a tool window

// The non-modal tool windows that the main window closes before a page
// switch and before opening, closing or copying an account. Each window
// registers itself when it is created and goes away from the list when it is
// destroyed; closing runs by order, shown windows only.
namespace ToolWindowOrder {
constexpr int Edit = 10;      // the operation editor
constexpr int Search = 20;    // "Buscar un registro"
constexpr int Replace = 30;   // "Reemplazar"
constexpr int Reconciliation = 40;      // the reconciliation window
constexpr int Filter = 50;    // "Filtrar los registros"
} // namespace ToolWindowOrder

struct ToolWindowEntry
{
    int order = 0;
    QString name;                     // unique key, e.g. "FormFilter"
    std::function<bool()> isShown;    // the window's flag
    std::function<void()> close;      // closes (hides) it as its own "Cerrar" would
};

// Adds or replaces the entry of that name.
void RegisterToolWindow(const ToolWindowEntry &entry);
void UnregisterToolWindow(const QString &name);
// Closes, in order, every registered window that is shown and whose order is
// at most `lastOrder`.
void CloseShownToolWindows(int lastOrder = 1 << 30);
// The names registered, in closing order (for tests).
QStringList RegisteredToolWindows();

// Base of the singleton tool windows: modeless, a child of the main window
// (so that it stays above it), registered for CloseShownToolWindows while it
// exists. Showing it sets its flag in the main window and plays the dialog
// sound; closing it (its "Cerrar", Escape or the title bar) only hides it
// and clears the flag, so that everything typed in it is kept. F1 shows its
// help.
class ToolDialog : public QDialog
{
    Q_OBJECT
public:
    ToolDialog(const QString &name, int order, bool MainWindow::*flag, int helpContext, QWidget *parent);
    ~ToolDialog() override;

    int HelpContext() const { return m_helpContext; }
    // The window's flag in the main window (false without a main window).
    bool IsShownFlag() const;

public slots:
    void ButtonHelpClick();
    void ButtonCloseClick() { close(); }

protected:
    // The window's own work when it is shown (after the flag and the sound).
    virtual void FormShow() {}
    // ... and when it is closed (after the flag was cleared).
    virtual void FormClose() {}

    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    void setFlag(bool on);

    QString m_name;
    bool MainWindow::*m_flag;
    int m_helpContext;
};
