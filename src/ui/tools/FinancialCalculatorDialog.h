#pragma once

#include "tools/FinancialCalculator.h"

#include <QDialog>
#include <array>
#include <functional>

class NumberKeyFilter;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class UserPrompts;

// The financial calculator: a list of thirteen calculations, then the chosen
// one with its inputs, its result and the buttons to calculate, copy, open the
// desk calculator and go back. Escape on a calculation goes back to the list;
// on the list it closes the window.
class FinancialCalculatorDialog : public QDialog
{
    Q_OBJECT
public:
    // `openDeskCalculator` is what the "Calculadora" button does.
    // `prompts` carry the calculator's messages.
    FinancialCalculatorDialog(UserPrompts &prompts, std::function<void()> openDeskCalculator, QWidget *parent = nullptr);

    void selectCalculation(int number);
    void showList();
    // Runs the calculation when inputs 1..4 all hold text.
    void calculate();
    void copyResult();
    // The lines printed: the title, each input shown and the result.
    QStringList printedLines() const;
    void printCalculation();

    int calculationNumber() const { return m_number; }
    bool onList() const;
    QLineEdit *input(int index) const { return m_edits[size_t(index)]; }
    QLabel *inputLabel(int index) const { return m_labels[size_t(index)]; }
    QLineEdit *resultEdit() const { return m_result; }
    QPushButton *linkButton(int number) const { return m_links[size_t(number - 1)]; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::array<QString, 5> texts() const;
    QWidget *buildList();
    QWidget *buildCalculation();

    UserPrompts &m_prompts;
    std::function<void()> m_openDesk;
    int m_number = 1;
    QStackedWidget *m_pages = nullptr;
    std::array<QPushButton *, FinancialCalculator::Count> m_links{};
    QLabel *m_title = nullptr;
    std::array<QLabel *, 5> m_labels{};
    std::array<QLineEdit *, 5> m_edits{};
    std::array<NumberKeyFilter *, 5> m_filters{};
    QLabel *m_resultCaption = nullptr;
    QLineEdit *m_result = nullptr;
};
