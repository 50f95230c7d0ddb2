#pragma once

#include "importing/StatementImport.h"

#include <QList>
#include <QWidget>
#include <functional>

class Account;
class QAction;
class QCheckBox;
class QGridLayout;
class QMenu;
class QPushButton;
class ImportListView;
class ImportRowsModel;
class StatementListMenu;

// What the comparison and final pages of the two statement wizards do
// differently; everything else is the same code.
struct StatementPageOptions
{
    bool valueDateColumn = false;       // the lists show the value date after the date
    bool subcategoryCriterion = true;   // "SubCategoría" is shown (it is not compared in QIF mode)
    QString payeeCriterionCaption;      // "Tercero", or "Terceros" in the delimited-text wizard
    QString popupName;                  // object name of the lists' popup menu

    static StatementPageOptions forMode(ImportMode mode);
};

// The comparison page of both statement wizards (the comparison list): every row of
// the statement, new ones in blue; the criteria of "Comparar las operaciones
// por :" and "Comparar"; the marks the user corrects ("Marcar como nueva",
// "Marcar como presente"); the selection buttons and the popup menu. The
// rows, their states and the criteria live in the StatementImport; the page
// only shows them and passes the user's choices on.
class StatementComparisonPage : public QWidget
{
    Q_OBJECT

public:
    // `account`: the account whose operations "Comparar" compares with.
    StatementComparisonPage(StatementImport &import, const Account &account, const StatementPageOptions &options,
                            QWidget *parent = nullptr);

    ImportListView *list() const { return m_list; }
    // The rows were read again: the list shows them.
    void rowsReplaced();
    // The check boxes as the criteria hold them (after the settings were read).
    void showCriteria();
    // "SubCategoría" is shown in OFX mode and in the delimited-text wizard.
    void setSubcategoryCriterionShown(bool shown);

    // The popup menu with its items' states set for the list as it is now.
    QMenu *preparedPopup();

    // "Comparar": the comparison again, the selection cleared.
    void compare();
    // The marks on the selected rows.
    void markSelected(RowState state);
    void selectAll();
    void selectNone();
    void invertSelection();

private:
    void criteriaChanged();
    void layoutCriteria();

    StatementImport &m_import;
    const Account &m_account;
    ImportRowsModel *m_model = nullptr;
    ImportListView *m_list = nullptr;
    QList<QCheckBox *> m_criteria;   // the seven criteria, in CompareCriteria's order
    QGridLayout *m_criteriaGrid = nullptr;
    bool m_subcategoryShown = true;
    QAction *m_compareAction = nullptr;
    QPushButton *m_compareButton = nullptr;
    StatementListMenu *m_popup = nullptr;
};

// A button of the wizards' pages: never the default button.
QPushButton *statementPageButton(const QString &text, const char *objectName);
// The list of statement rows of both pages over `model`: a right click shows
// the menu `preparedMenu` returns (made ready for the rows and the selection).
ImportListView *statementPageList(const QString &objectName, ImportRowsModel *model, QWidget *page,
                                  const std::function<QMenu *()> &preparedMenu);
// The "Seleccionar todo" / "Deseleccionar todo" / "Invertir la selección" box
// of both pages; `suffix` ends the object names ("Grid", "Final").
class QGroupBox;
QGroupBox *statementSelectionBox(const QString &suffix, const std::function<void()> &all,
                                 const std::function<void()> &none, const std::function<void()> &invert);
