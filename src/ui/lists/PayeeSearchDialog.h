#pragma once

#include "lists/PayeeRules.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;
class PayeesModel;
class UserPrompts;

// "Buscar un tercero": finds payees by name in the payees grid, one match
// at a time; the dialog stays open between searches.
class PayeeSearchDialog : public QDialog
{
    Q_OBJECT
public:
    // `grid` shows `model`; its current row follows the matches; `prompts` tell when nothing matches.
    PayeeSearchDialog(UserPrompts &prompts, QTableView *grid, PayeesModel *model, QWidget *parent = nullptr);

    // `searchStartRow`: the grid row (the first payee is row 1) where the next search starts.
    int searchStartRow() const { return m_search.StartRow; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    // Selects the next payee whose name holds (or, exact, is) the searched text.
    void searchNext();

    UserPrompts &m_prompts;
    QLineEdit *m_nameEdit = nullptr;
    QCheckBox *m_exactCheck = nullptr;
    QPushButton *m_searchButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QTableView *m_grid;
    PayeesModel *m_model;
    PayeeSearch m_search;
};
