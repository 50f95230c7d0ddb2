#pragma once

// The window that splits the amount of one operation over several categories.

#include "SplitLines.h"
#include "EntryCombos.h"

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

    // The validated amount of the line (0 until OK).
    Money LineAmount;

    QComboBox *ComboCat = nullptr;
    QComboBox *ComboScat = nullptr;
    EditAmountField *EditMont = nullptr;
    QToolButton *SpeedB_Calc = nullptr;
    QLineEdit *EditReste = nullptr;       // "Pdte. de desglosar"
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;

public slots:
    void buttonOkClick();
    void comboCatClick();
    void comboCatExit();
    void comboScatEnter();
    void comboScatExit();
    void editMontExit();
    void speedB_CalcClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    EntryCombos m_entryCombos;
    const CategoryTree *m_categories = nullptr;
    QString m_categoryOnEnter;
    bool m_shownOnce = false;
};

// "Desglosar esta operación": the split lines of the operation typed in the
// editor. OK only when the lines add up to the amount to split.
class SplitEditor : public QDialog
{
    Q_OBJECT
public:
    // `workspace`: what the line dialogs' category combos work on.
    explicit SplitEditor(const Workspace &workspace, QWidget *parent = nullptr);

    // The lines and the amounts; SplitTotal is set before the window is shown.
    SplitLines Split;
    Money &SplitTotal = Split.SplitTotal;
    Money splitSum;

    QTreeWidget *ListViewSplits = nullptr;
    QLineEdit *EditOrigine = nullptr;     // "A desglosar"
    QLineEdit *EditReste = nullptr;       // "Por desglosar"
    QPushButton *ButtonAdd = nullptr;
    QPushButton *ButtonMod = nullptr;
    QPushButton *ButtonDell = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;

    // Fills the list from the lines and recomputes the sums, the two fields
    // and the buttons.
    void updateTotals();
    // The selected line's row, -1 when none.
    int selectedRow() const;
    void SelectRow(int row);

    // The line dialog, modal; tests replace how it is run. The default shows it.
    static std::function<int(SplitLineDialog &)> RunLineDialog;

public slots:
    void buttonAddClick();
    void buttonModClick();
    void buttonDellClick();
    void buttonOkClick();
    void splitRowClicked();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void fillList();

    const Workspace &m_workspace;
};

// Edits the split lines of an amount in the split window: true on OK, the
// lines then being those of the window (in category order).
bool editSplitLines(QWidget *parent, const Workspace &workspace, QList<SplitLine> &lines, Money total);
