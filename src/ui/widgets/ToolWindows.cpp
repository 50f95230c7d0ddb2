#include "ToolWindows.h"

#include "DialogSound.h"
#include "MainWindow.h"

#include <QKeySequence>
#include <QShortcut>
#include <QShowEvent>
#include <QTextBrowser> // before Help.h, which needs the complete type
#include "HelpViewer.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace {
std::vector<TToolWindowEntry> &entries()
{
    static std::vector<TToolWindowEntry> list;
    return list;
}
} // namespace

void RegisterToolWindow(const TToolWindowEntry &entry)
{
    UnregisterToolWindow(entry.name);
    auto &list = entries();
    const auto at = std::upper_bound(list.begin(), list.end(), entry.order,
                                     [](int order, const TToolWindowEntry &e) { return order < e.order; });
    list.insert(at, entry);
}

void UnregisterToolWindow(const QString &name)
{
    auto &list = entries();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const TToolWindowEntry &e) { return e.name == name; }),
               list.end());
}

void CloseShownToolWindows(int lastOrder)
{
    // A window may unregister (or register another) while it closes: work on a copy.
    const std::vector<TToolWindowEntry> copy = entries();
    for (const TToolWindowEntry &e : copy)
        if (e.order <= lastOrder && e.isShown && e.isShown() && e.close)
            e.close();
}

QStringList RegisteredToolWindows()
{
    QStringList names;
    for (const TToolWindowEntry &e : entries())
        names.append(e.name);
    return names;
}

// ---- TToolDialog ---------------------------------------------------------------

TToolDialog::TToolDialog(const QString &name, int order, bool TfrmMainQZ::*flag, int helpContext, QWidget *parent)
    : QDialog(parent), m_name(name), m_flag(flag), m_helpContext(helpContext)
{
    setObjectName(name);
    setModal(false);
    setSizeGripEnabled(false);
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &TToolDialog::ButtonHelpClick);
    TToolWindowEntry entry;
    entry.order = order;
    entry.name = name;
    entry.isShown = [this] { return IsShownFlag(); };
    entry.close = [this] { close(); };
    RegisterToolWindow(entry);
}

TToolDialog::~TToolDialog()
{
    UnregisterToolWindow(m_name);
    if (isVisible())
        setFlag(false);
}

bool TToolDialog::IsShownFlag() const { return frmMainQZ && m_flag && frmMainQZ->*m_flag; }

void TToolDialog::setFlag(bool on)
{
    if (!frmMainQZ || !m_flag)
        return;
    frmMainQZ->*m_flag = on;
    frmMainQZ->updateActions();
}

void TToolDialog::ButtonHelpClick()
{
    if (m_helpContext)
        ShowHelp(m_helpContext);
}

void TToolDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A window given back after the main window was minimised is not shown anew.
    if (e->spontaneous())
        return;
    setFlag(true);
    PlayDialogSound();
    FormShow();
}

void TToolDialog::done(int r)
{
    QDialog::done(r);
    setFlag(false);
    FormClose();
}
