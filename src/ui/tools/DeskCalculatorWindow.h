#pragma once

#include "tools/TapeCalculator.h"

#include <QHash>
#include <QWidget>

class QActionGroup;
class QMenu;
class QTextEdit;
class QToolButton;
class Settings;
class UserPrompts;

// The desk calculator: a small always-on-top tool window with a paper tape.
// The main window keeps one for its whole life; closing only hides it, with
// its tape. The number of decimals is kept in the setting "CalculatorPrecision".
class DeskCalculatorWindow : public QWidget
{
    Q_OBJECT
public:
    // `settings` may be null; it must outlive the window.
    // `prompts` carry the calculator's messages.
    DeskCalculatorWindow(UserPrompts &prompts, Settings *settings, QWidget *parent = nullptr);
    ~DeskCalculatorWindow() override;

    // Shows the window, restored and raised (the first time in the middle of the screen).
    void showCalculator();

    // A key of the calculator (TapeCalculator::Key), as the buttons send them.
    void pressKey(int key);
    // The key of the calculator a keyboard key stands for, or -1.
    static int keyFor(int qtKey, Qt::KeyboardModifiers modifiers);

    const TapeCalculator &calculator() const { return m_calc; }
    QString tapeText() const;
    void setPrecision(int precision);
    void copyTape();
    // Prints the lines of the tape.
    void printTape();

    QTextEdit *tapeView() const { return m_tape; }
    QToolButton *button(int key) const { return m_buttons.value(key); }
    QMenu *decimalsMenu() const { return m_decimals; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void refreshTape();
    void releaseButtons();
    void savePrecision();

    UserPrompts &m_prompts;
    TapeCalculator m_calc;
    Settings *m_settings = nullptr;
    QTextEdit *m_tape = nullptr;
    QHash<int, QToolButton *> m_buttons;
    QMenu *m_decimals = nullptr;
    QActionGroup *m_precisionGroup = nullptr;
    bool m_placed = false; // moved to the middle of the screen once
};
