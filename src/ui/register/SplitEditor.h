#pragma once

// The window that splits the amount of one operation over several categories.

#include "register/SplitLines.h"
#include "ui/widgets/EntryCombos.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class EditAmountField;
struct Workspace;
class CategoryTree;

// "Añadir un desglose" / "Modificar un desglose": one split line, its
// category, subcategory and amount, checked against what remains to split.
class SplitLineDialog : public QDialog
{
    Q_OBJECT
public:
    // `workspace`: the category tree and the option that completes the lists.
    explicit SplitLineDialog(const Workspace &workspace, QWidget *parent = nullptr);

    // The line as the dialog shows it.
    QString category() const;
    QString subcategory() const;
    QString amountText() const;
    // What remains to split, as shown ("Pdte. de desglosar").
    QString remainingText() const;
    void setCategory(const QString &category);
    void setSubcategory(const QString &subcategory);
    void setAmountText(const QString &amount);
    void setRemainingText(const QString &remaining);
    // The validated amount of the line (0 until OK).
    Money lineAmount() const { return m_lineAmount; }

    // Leaving the category adds it to the category list when the workspace
    // completes the lists; entering the subcategory fills its list from the category.
    void categoryLeft();
    void subcategoryEntered();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void okClicked();
    void categoryChosen();
    void subcategoryLeft();
    void amountLeft();
    void calculateAmount();

    EntryCombos m_entryCombos;
    const CategoryTree *m_categoryTree = nullptr;
    QString m_categoryOnEnter;
    bool m_shownOnce = false;
    Money m_lineAmount;

    QComboBox *m_categoryCombo = nullptr;
    QComboBox *m_subcategoryCombo = nullptr;
    EditAmountField *m_amountEdit = nullptr;
    QToolButton *m_calculatorButton = nullptr;
    QLineEdit *m_remainingEdit = nullptr;       // "Pdte. de desglosar"
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

// "Desglosar esta operación": the split lines of the operation typed in the
// editor. OK only when the lines add up to the amount to split.
class SplitEditor : public QDialog
{
    Q_OBJECT
public:
    // `workspace`: what the line dialogs' category combos work on.
    explicit SplitEditor(const Workspace &workspace, QWidget *parent = nullptr);

    // How the line dialog is run: modally (exec) by default; a runner given
    // here is called with the dialog instead and returns its result.
    using LineDialogRunner = std::function<int(SplitLineDialog &)>;
    void setLineDialogRunner(LineDialogRunner runner) { m_runLineDialog = std::move(runner); }

    // The lines and the amount to split, shown at once.
    void setSplit(const SplitLines &split);
    const SplitLines &split() const { return m_split; }
    // The amount to split ("A desglosar"), shown at once.
    void setTotal(Money total);
    // What the lines add up to.
    Money splitSum() const { return m_splitSum; }

    // The selected line's row, -1 when none.
    int selectedRow() const;
    // Selects the line at `row` (none when out of range).
    void selectRow(int row);
    // "Suprimir": asks, then deletes the selected line (says so when none is).
    void deleteSelectedLine();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void fillList();
    // Fills the list from the lines and recomputes the sums, the two fields
    // and the buttons.
    void updateTotals();
    void updateLineButtons();
    int runLineDialog(SplitLineDialog &form);
    void addLine();
    void changeLine();
    void okClicked();

    const Workspace &m_workspace;
    LineDialogRunner m_runLineDialog;
    SplitLines m_split;
    Money m_splitSum;

    QTreeWidget *m_splitsList = nullptr;
    QLineEdit *m_totalEdit = nullptr;        // "A desglosar"
    QLineEdit *m_remainingEdit = nullptr;    // "Por desglosar"
    QPushButton *m_addButton = nullptr;
    QPushButton *m_changeButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

// Edits the split lines of an amount in the split window: true on OK, the
// lines then being those of the window (in category order).
bool editSplitLines(QWidget *parent, const Workspace &workspace, QList<SplitLine> &lines, Money total);
