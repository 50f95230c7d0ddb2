/*
 * Keeps a host's tool windows in a sorted list and tells the host when one is shown or closed. A
 * dialog joins the list in its constructor and leaves it in its destructor, while a host that goes
 * first clears the dialogs' back pointers, so neither side points to a destroyed other. showEvent
 * and done mirror each other: flag on, then formShow; flag off, then formClose.
 */
#include "ui/widgets/ToolWindows.h"

#include "ui/widgets/DialogSound.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>
#include "ui/help/HelpViewer.h"
#include "model/UserPrompts.h"

#include <QPointer>
#include <QStringList>
#include <algorithm>
#include <vector>

// ---- ToolWindowHost -----------------------------------------------------------

ToolWindowHost::~ToolWindowHost()
{
    // A dialog destroyed after its host finds a null pointer and leaves the list alone.
    for (ToolDialog *dialog : std::as_const(m_toolWindows))
        dialog->m_host = nullptr;
}

void ToolWindowHost::closeShownToolWindows(int lastOrder)
{
    // A window may be destroyed (or another created) while one closes: work on a guarded copy.
    QList<QPointer<ToolDialog>> copy;
    for (ToolDialog *dialog : std::as_const(m_toolWindows))
        copy.append(dialog);
    // A guarded pointer turns null when its dialog is destroyed, hence the test on each round.
    // lastOrder is inclusive: with 20, orders 10 and 20 close and 30 stays.
    for (const QPointer<ToolDialog> &dialog : std::as_const(copy))
        if (dialog && dialog->m_order <= lastOrder && dialog->isShownFlag())
            dialog->close();
}

QStringList ToolWindowHost::toolWindowNames() const
{
    QStringList names;
    for (const ToolDialog *dialog : m_toolWindows)
        names.append(dialog->m_name);
    return names;
}

// ---- ToolDialog ---------------------------------------------------------------

ToolDialog::ToolDialog(const QString &name, int order, int helpContext, QWidget *parent)
    : QDialog(parent), m_name(name), m_order(order), m_host(dynamic_cast<ToolWindowHost *>(parent)),
      m_helpContext(helpContext)
{
    setObjectName(name);
    setModal(false);
    setSizeGripEnabled(false);
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &ToolDialog::buttonHelpClick);
    // A parent that is not a host gives a null m_host: the dialog is then unlisted, but still
    // emits shownChanged.
    if (m_host) {
        QList<ToolDialog *> &list = m_host->m_toolWindows;
        // Keeps the list sorted, with equal orders in order of creation: a new 2 goes after the 2
        // in 1, 2, 3.
        const auto at = std::upper_bound(list.begin(), list.end(), order,
                                         [](int o, const ToolDialog *d) { return o < d->m_order; });
        list.insert(at, this);
    }
}

ToolDialog::~ToolDialog()
{
    // A dialog destroyed while visible does not pass through done, so its flag is cleared here.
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
    if (!m_helpContext)
        return;
    if (m_host) {
        ShowHelp(m_host->prompts(), m_helpContext);
    } else {
        HeadlessPrompts nobody; // a window of no host has no one to tell of a missing page
        ShowHelp(nobody, m_helpContext);
    }
}

void ToolDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A window given back after the main window was minimised is not shown anew.
    if (e->spontaneous())
        return;
    setFlag(true);
    playDialogSound(this);
    formShow();
}

void ToolDialog::done(int r)
{
    // Accepting, rejecting, Escape and closing a visible dialog all arrive here.
    QDialog::done(r);
    setFlag(false);
    formClose();
}

QPushButton *ToolDialog::commandButton(const QString &text, const char *objectName)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(objectName));
    // Push buttons in a dialog are auto-default, so Return in a field could otherwise press one.
    b->setAutoDefault(false);
    return b;
}

void ToolDialog::layOutTool(QLayout *fields, std::initializer_list<QPushButton *> commands)
{
    auto *buttons = new QVBoxLayout;
    // A size hint of 90 gives 120, one of 130 gives 146.
    for (QPushButton *b : commands)
        b->setMinimumWidth(qMax(120, b->sizeHint().width() + 16));
    for (QPushButton *b : commands) {
        // Sets the last command apart from the others. With no commands the loop does not run, so
        // end() - 1 is not evaluated.
        if (b == *(commands.end() - 1))
            buttons->addSpacing(8);
        buttons->addWidget(b);
    }
    buttons->addStretch();

    // A widget takes one layout only, so this is to be called once for each dialog.
    auto *outer = new QHBoxLayout(this);
    // The dialog keeps to its size hint and cannot be resized by the user.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->setContentsMargins(14, 12, 14, 12);
    outer->setSpacing(16);
    outer->addLayout(fields, 1);
    outer->addLayout(buttons);
}
