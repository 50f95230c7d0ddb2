#pragma once

// The search window of the register ("Buscar un registro").

#include "ui/widgets/ToolWindows.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class RegisterNavigator;
class UserPrompts;
struct Operation;

// The fields of the search window, by index of "En el campo".
enum SearchField {
    SearchDate = 0, SearchType, SearchPayees, SearchCat, SearchSCat, SearchNote, SearchDebit, SearchCredit
};

// Whether one operation matches a search: without `exact` the field contains
// the text, with it the whole field equals it, letter case ignored either way.
// The category and subcategory of a split operation are those of its lines
// (one matching line is enough).
bool searchMatchesOperation(const Operation &op, const QString &text, bool exact, int field);

// The text to look for and the field to look in, under their captions, as the
// search and replace windows show them (more rows may follow).
QGridLayout *searchFieldsGrid(QLineEdit *text, QComboBox *field);

// "Buscar un registro": steps through the register from match to match.
class SearchWindow : public ToolDialog
{
    Q_OBJECT
public:
    SearchWindow(RegisterNavigator &navigator, UserPrompts &prompts, QWidget *parent = nullptr);

    // The register row (1 = the first) where the next search starts.
    int searchRow() const { return m_searchRow; }

    // Searches the register for the text in the field, from searchRow() down
    // (or, `backwards`, from the row before the last match up). True when a
    // row was found and made current.
    bool searchFrom(const QString &text, bool exact, int field, bool backwards = false);
    // The next search starts again at the first row (the text, its field or
    // the rows shown changed).
    void restartSearch();

protected:
    void formShow() override;

private:
    void resetSearch();
    void searchDown();
    void searchUp();
    RegisterNavigator &m_navigator;
    UserPrompts &m_prompts;
    int m_searchRow = 1;
    int m_lastFound = 0;  // the row of the last match, 0 when none

    QLineEdit *m_textEdit = nullptr;
    QComboBox *m_fieldCombo = nullptr;
    QCheckBox *m_exactCheck = nullptr;
    QLabel *m_foundLabel = nullptr;
    QPushButton *m_searchButton = nullptr;
    QPushButton *m_previousButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QPushButton *m_helpButton = nullptr;
};
