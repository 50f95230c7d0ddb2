#include "ToolWindows.h"

#include "DialogSound.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>
#include "HelpViewer.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace {
std::vector<ToolWindowEntry> &entries()
{
    static std::vector<ToolWindowEntry> list;
    return list;
}
} // namespace

void registerToolWindow(const ToolWindowEntry &entry)
{
    unregisterToolWindow(entry.name);
    auto &list = entries();
    const auto at = std::upper_bound(list.begin(), list.end(), entry.order,
                                     [](int order, const ToolWindowEntry &e) { return order < e.order; });
    list.insert(at, entry);
}

void unregisterToolWindow(const QString &name)
{
    auto &list = entries();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const ToolWindowEntry &e) { return e.name == name; }),
               list.end());
}

void closeShownToolWindows(int lastOrder)
{
    // A window may unregister (or register another) while it closes: work on a copy.
    const std::vector<ToolWindowEntry> copy = entries();
    for (const ToolWindowEntry &e : copy)
        if (e.order <= lastOrder && e.isShown && e.isShown() && e.close)
            e.close();
}

QStringList registeredToolWindows()
{
    QStringList names;
    for (const ToolWindowEntry &e : entries())
        names.append(e.name);
    return names;
}

// ---- ToolWindowHost -----------------------------------------------------------

ToolWindowHost::~ToolWindowHost()
{
    for (ToolDialog *dialog : std::as_const(m_toolWindows))
        dialog->m_host = nullptr;
}

// ---- ToolDialog ---------------------------------------------------------------

ToolDialog::ToolDialog(const QString &name, int order, int helpContext, QWidget *parent)
    : QDialog(parent), m_name(name), m_host(dynamic_cast<ToolWindowHost *>(parent)), m_helpContext(helpContext)
{
    setObjectName(name);
    setModal(false);
    setSizeGripEnabled(false);
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &ToolDialog::buttonHelpClick);
    ToolWindowEntry entry;
    entry.order = order;
    entry.name = name;
    entry.isShown = [this] { return isShownFlag(); };
    entry.close = [this] { close(); };
    registerToolWindow(entry);
    if (m_host)
        m_host->m_toolWindows.append(this);
}

ToolDialog::~ToolDialog()
{
    unregisterToolWindow(m_name);
    if (isVisible())
        setFlag(false);
    if (m_host)
        m_host->m_toolWindows.removeAll(this);
}

bool ToolDialog::isShownFlag() const { return m_host && m_host->isToolWindowShown(m_name); }

void ToolDialog::setFlag(bool on)
{
    if (m_host)
        m_host->setToolWindowShown(m_name, on);
    emit shownChanged(on);
}

void ToolDialog::buttonHelpClick()
{
    if (m_helpContext)
        ShowHelp(m_helpContext);
}

void ToolDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A window given back after the main window was minimised is not shown anew.
    if (e->spontaneous())
        return;
    setFlag(true);
    playDialogSound();
    formShow();
}

void ToolDialog::done(int r)
{
    QDialog::done(r);
    setFlag(false);
    formClose();
}

QPushButton *ToolDialog::commandButton(const QString &text, const char *objectName)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setAutoDefault(false);
    return b;
}

void ToolDialog::layOutTool(QLayout *fields, std::initializer_list<QPushButton *> commands)
{
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : commands)
        b->setMinimumWidth(qMax(120, b->sizeHint().width() + 16));
    for (QPushButton *b : commands) {
        if (b == *(commands.end() - 1))
            buttons->addSpacing(8);
        buttons->addWidget(b);
    }
    buttons->addStretch();

    auto *outer = new QHBoxLayout(this);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->setContentsMargins(14, 12, 14, 12);
    outer->setSpacing(16);
    outer->addLayout(fields, 1);
    outer->addLayout(buttons);
}
