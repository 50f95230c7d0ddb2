#pragma once

#include "tools/CalculatorEngine.h"
#include "model/UserPrompts.h"

#include <QDialog>
#include <QList>

class QAbstractButton;
class QLineEdit;
class QPushButton;
class QToolButton;
class AlignedEdit;

// The pop-up calculator of the amount fields, "Calcular un importe": a display,
// the nineteen keys (digits, + - x /, <-, =, ",", C, %), "Aceptar" and
// "Cancelar". The keypad's digits and operators work from the keyboard, Enter
// and "=" compute, "C" clears, Escape and Alt+X cancel.
class CalculatorPopup : public QDialog
{
    Q_OBJECT
public:
    // `prompts`: the calculator's messages (division by zero, a refused result).
    explicit CalculatorPopup(UserPrompts &prompts, QWidget *parent = nullptr);

    bool allowNegative() const { return m_engine.AllowNegative; }
    void setAllowNegative(bool on) { m_engine.AllowNegative = on; }

    // Feeds one key of the calculator and shows what follows (messages included).
    void handleKey(CalcEngine::Key key);
    void clearAll();
    // The display as an amount field takes it: two decimals, or empty.
    QString amountText() const;
    const CalcEngine &engine() const { return m_engine; }

    // The keys, by their tag (0..9 digits, 10 +, 11 -, 12 x, 13 /, 14 <-, 15 =, 16 ",", 17 C, 18 %).
    QToolButton *keyButton(int tag) const { return m_keys.value(tag); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;

    // The key preview: true when the key was taken by the calculator.
    bool takeKeyDown(QKeyEvent *e);
    void takeKeyUp();

private:
    void okClicked();
    void keyClicked();
    void releaseButtons();
    void refreshDisplay();

    UserPrompts &m_prompts;
    AlignedEdit *m_displayEdit = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    CalcEngine m_engine;
    QList<QToolButton *> m_keys;
};

// Opens the calculator at the mouse pointer and, when it closes with OK, writes
// its amount (two decimals) into `edit`. Negative results are refused unless
// `allowNegative`. True when an amount was taken. The calculator's messages go
// to the edit's prompts.
bool pickAmount(AlignedEdit *edit, bool allowNegative = false);
// Makes `button` open the calculator for `edit`.
void attachCalculator(AlignedEdit *edit, QAbstractButton *button, bool allowNegative = false);
// A small "Calcular un importe" button already attached to `edit`; lay it out beside the edit.
QToolButton *createCalculatorButton(AlignedEdit *edit, bool allowNegative = false, QWidget *parent = nullptr);
