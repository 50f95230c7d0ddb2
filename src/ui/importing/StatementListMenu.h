#pragma once

#include "importing/StatementImport.h"

#include <QMenu>

// The popup menu of the statement wizards' lists: "Marcar como nueva",
// "Marcar como presente" and "Comparar" on the comparison page only, then
// "Seleccionar todo", "Deseleccionar todo" and "Invertir la selección".
// Each page owns one; the page connects the actions.
class StatementListMenu : public QMenu
{
    Q_OBJECT

public:
    StatementListMenu(WizardPage page, const QString &objectName, QWidget *parent);

    // Sets the items' states for the list as it is now (popupStateFor).
    void prepare(int rowCount, int selectedCount, bool anyCriterion);

    QAction *markNewAction() const { return m_markNew; }
    QAction *markPresentAction() const { return m_markPresent; }
    QAction *compareAction() const { return m_compare; }
    QAction *selectAllAction() const { return m_selectAll; }
    QAction *selectNoneAction() const { return m_selectNone; }
    QAction *invertAction() const { return m_invert; }

private:
    WizardPage m_page;
    QAction *m_markNew = nullptr;
    QAction *m_markPresent = nullptr;
    QAction *m_compare = nullptr;
    QAction *m_selectAll = nullptr;
    QAction *m_selectNone = nullptr;
    QAction *m_invert = nullptr;
};
