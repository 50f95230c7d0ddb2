#pragma once

#include "ui/importing/StatementComparisonPage.h"

class AccountEdit;

class QButtonGroup;
class QMenu;
class RegisterNavigator;

// The final page of both statement wizards (the final list): the rows that
// will be imported; " Importar " ("Todas las operaciones" / "Las operaciones
// seleccionadas"); " Opciones de importación " (no mark, "P" or "A"); the
// arrows that move the register's current row behind the dialog; the
// selection buttons and the popup menu. What is appended is decided by the
// StatementImport; the page gives it the user's choices.
class StatementFinalPage : public QWidget
{
    Q_OBJECT

public:
    // `navigator`: the register the arrows move in (none: the arrows do nothing).
    StatementFinalPage(StatementImport &import, RegisterNavigator *navigator, const StatementPageOptions &options,
                       QWidget *parent = nullptr);

    ImportListView *list() const { return m_list; }
    // The final list was built again (its selection is lost).
    void rowsReplaced();

    ImportScope scope() const;
    ImportMark mark() const;
    // Both radio groups on their first choice, as the wizards open.
    void resetChoices();
    // Positions in the final list of the selected rows.
    QList<int> selectedPositions() const;

    // The import button: an empty list, or no selected row when only the
    // selected ones are to be imported, is shown (through `prompts`) under
    // the wizard's title; false then (the dialog stays open).
    bool checkImport(UserPrompts &prompts);
    // After OK and the backup question: appends the chosen rows with the
    // chosen mark. The number appended.
    int importInto(AccountEdit &edit);

    QMenu *preparedPopup();
    void selectAll();
    void selectNone();
    void invertSelection();

private:
    void moveRegisterRow(int step);

    StatementImport &m_import;
    RegisterNavigator *m_navigator;
    ImportRowsModel *m_model = nullptr;
    ImportListView *m_list = nullptr;
    QButtonGroup *m_scope = nullptr;
    QButtonGroup *m_mark = nullptr;
    StatementListMenu *m_popup = nullptr;
};
