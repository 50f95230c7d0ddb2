// What the payees, categories and types pages share: their commands, the
// register filtered on one record, and the pieces of their panels and grids.

#include "ui/lists/ListPage.h"

#include "session/AccountSession.h"
#include "ui/lists/ListGridDelegate.h"
#include "ui/lists/ListPageWidgets.h"
#include "storage/MainSettings.h"
#include "ui/printing/PagePrinter.h"
#include "model/UserPrompts.h"
#include "session/Workspace.h"

#include <QAction>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMetaMethod>
#include <QPushButton>

ListPage::ListPage(AccountSession &session, Workspace &workspace, std::function<bool()> filterShown, QWidget *window)
    : QObject(window), m_session(session), m_workspace(workspace), m_window(window),
      m_filterShown(std::move(filterShown))
{
}

// Call this before enableWhenSelected and connectPrint, which use the menu without checking it.
// The main window owns the menu.
QMenu *ListPage::newPopupMenu(const char *objectName)
{
    m_popupMenu = new QMenu(m_window);
    m_popupMenu->setObjectName(QString::fromLatin1(objectName));
    return m_popupMenu;
}

// The operations action and button may be null, but a page that gives a view must also give a
// print button: updateCommands uses it unchecked once m_view is set.
void ListPage::setCommandWidgets(QAbstractItemView *view, QAction *operationsAction, QPushButton *operationsButton,
                                 QPushButton *printButton)
{
    m_view = view;
    m_operationsAction = operationsAction;
    m_operationsButton = operationsButton;
    m_printButton = printButton;
}

// ---- The commands ----------------------------------------------------------------------------

void ListPage::connectCommand(QWidget *page, const char *button, QAction *action, const std::function<void()> &handler)
{
    // The button is found by its object name anywhere below the page, so the content must be
    // built, and the name must match, before the command is connected.
    QPushButton *b = page->findChild<QPushButton *>(QString::fromLatin1(button));
    Q_ASSERT_X(b, "buildListCommands", button);
    connect(b, &QPushButton::clicked, this, [handler] { handler(); });
    if (action)
        connect(action, &QAction::triggered, this, [handler] { handler(); });
}

void ListPage::enableWhenSelected(const QList<QAction *> &actions, const std::function<bool()> &selected)
{
    // The selection is tested each time the menu opens, not when it changes, so the pages need no
    // handler for selection changes here.
    connect(m_popupMenu, &QMenu::aboutToShow, this, [actions, selected] {
        const bool on = selected();
        for (QAction *a : actions)
            a->setEnabled(on);
    });
}

void ListPage::connectPrint(QWidget *page, QAction *print, const std::function<void()> &printList)
{
    m_print = print;
    m_popupMenu->addAction(print);
    // The button goes through the action instead of calling printList itself, so a disabled print
    // command also ignores the button.
    connect(m_printButton, &QPushButton::clicked, print, &QAction::trigger);
    // The print button's visibility follows the action's: hiding or showing the action emits
    // changed(), which runs updateCommands.
    connect(print, &QAction::changed, this, [this] { updateCommands(); });
    new PagePrinter(page, printList);
}

void ListPage::updateCommands()
{
    // Nothing can be updated before setCommandWidgets has given the view.
    if (!m_view)
        return;
    // The connection is looked up at each call and nothing here watches for it, so updateCommands
    // has to run after filterRequested is connected for the commands to appear.
    const bool filter = isSignalConnected(QMetaMethod::fromSignal(&ListPage::filterRequested));
    if (m_operationsButton)
        m_operationsButton->setVisible(filter);
    if (m_operationsAction)
        m_operationsAction->setVisible(filter);
    m_printButton->setVisible(m_print && m_print->isVisible());
    // The selected rows in the program's selection colours.
    QPalette p = m_view->palette();
    const QColor select = colorFromValue(m_workspace.options.ColorSelect);
    const QColor text = colorFromValue(m_workspace.options.ColorFontSelect);
    // When both colours already match, the palette is left alone, which spares the view a needless
    // palette change and repaint.
    if (p.color(QPalette::Active, QPalette::Highlight) == select
        && p.color(QPalette::Active, QPalette::HighlightedText) == text)
        return;
    // The inactive group gets the same colours, so the selection looks the same when the window
    // loses the focus.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Highlight, select);
        p.setColor(g, QPalette::HighlightedText, text);
    }
    m_view->setPalette(p);
}

// ---- The register filtered on one record ----------------------------------------------------

bool ListPage::operationsWanted(bool selected, const QString &noneSelected)
{
    // Refused without a message, unlike the two cases below. A missing account is reported before
    // a missing selection, so only one message appears.
    if (m_filterShown())
        return false;
    if (!m_session.isOpen()) {
        m_session.prompts().messageDialog(QStringLiteral("¡Ninguna cuenta seleccionada!"), mtError, mbOK);
        return false;
    }
    if (!selected) {
        m_session.prompts().messageDialog(noneSelected, mtError, mbOK);
        return false;
    }
    return true;
}

void ListPage::showFilteredRegister(const ListFilterRequest &request)
{
    // The page switch closes the tool windows; the filter window opens after it.
    const ListFilterRequest r = request;
    // The request was copied first because handlers of this signal may change or free what the
    // reference points to before the second signal is sent.
    emit registerPageWanted();
    emit filterRequested(r);
}

// ---- Details, grids and rows -----------------------------------------------------------------

QString escaped(const QString &text) { return text.toHtmlEscaped(); }

// Only the caption is escaped here. The value goes in as rich text, so plain text must pass
// through escaped() first. The two-argument arg() replaces both marks in one pass, so a "%2"
// inside the caption stays as it is.
QString detailLine(const QString &caption, const QString &value)
{
    return QStringLiteral("<b>%1</b><br>%2").arg(escaped(caption), value.isEmpty() ? QStringLiteral("-") : value);
}

void attachListPopup(QTableView *grid, QMenu *popup, QObject *context)
{
    grid->setItemDelegate(new ListGridDelegate(grid));
    popUpOnRightClick(grid, popup, context);
}

void placeBesideGrid(QWidget *content, QWidget *panel, QAbstractItemView *grid)
{
    auto *l = new QHBoxLayout(content);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(panel);
    // The stretch gives the grid all the width the panel does not need.
    l->addWidget(grid, 1);
}

void selectGridRow(QTableView *grid, int row)
{
    // Both the current index and the selection are cleared, so currentRecord returns null
    // afterwards; -1 is thus a way to select nothing.
    if (row < 0 || row >= grid->model()->rowCount()) {
        grid->selectionModel()->clearCurrentIndex();
        grid->clearSelection();
        return;
    }
    const QModelIndex index = grid->model()->index(row, 0);
    grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid->scrollTo(index);
}

// Call this after the model has dropped the row. Deleting row 4 of 5 leaves 4 rows, and qMin(4, 3)
// selects row 3; deleting row 1 selects the record that moved up into row 1. An empty grid is left
// as it is.
void selectRowAfterDeletion(QTableView *grid, int row)
{
    const int rows = grid->model()->rowCount();
    if (rows > 0)
        selectGridRow(grid, qMin(row, rows - 1));
}
