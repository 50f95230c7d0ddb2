/*
 * Builds the popup menu of a statement list once and adapts it to the list each time it is
 * prepared. The constructor creates the whole set of actions whatever the page. prepare() then
 * hands the page and the counts to popupStateFor and copies the answer onto the actions, so it
 * must run before the menu is shown.
 */
#include "ui/importing/StatementListMenu.h"

StatementListMenu::StatementListMenu(WizardPage page, const QString &objectName, QWidget *parent)
    : QMenu(parent), m_page(page)
{
    setObjectName(objectName);
    m_markNew = addAction(QStringLiteral("Marcar como nueva"));
    m_markPresent = addAction(QStringLiteral("Marcar como presente"));
    addSeparator();
    m_compare = addAction(QStringLiteral("Comparar"));
    addSeparator();
    m_selectAll = addAction(QStringLiteral("Seleccionar todo"));
    m_selectNone = addAction(QStringLiteral("Deseleccionar todo"));
    m_invert = addAction(QStringLiteral("Invertir la selección"));
}

void StatementListMenu::prepare(int rowCount, int selectedCount, bool anyCriterion)
{
    const PopupState s = popupStateFor(m_page, rowCount, selectedCount, anyCriterion);
    for (QAction *a : {m_markNew, m_markPresent}) {
        a->setVisible(s.marksVisible);
        a->setEnabled(s.marksVisible);
    }
    // Follows the marks' visibility but has its own enabled state, so it can be shown greyed out.
    m_compare->setVisible(s.marksVisible);
    m_compare->setEnabled(s.compareEnabled);
    m_selectAll->setEnabled(s.selectAllEnabled);
    m_selectNone->setEnabled(s.selectNoneEnabled);
    m_invert->setEnabled(s.invertEnabled);
}
