#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The thirteen closed-form calculations of the financial calculator:
// investments, loans, regular deposits and regular withdrawals. The
// arithmetic is in long double; a result is shown as a double would be.
namespace FinancialCalculator {

constexpr int Count = 13;

struct Calculation {
    int number = 0;
    QString link;            // the caption of the list of calculations
    QString title;
    std::array<QString, 4> labels;    // inputs 1..4
    std::array<QString, 4> defaults;  // text given to each input when chosen
    std::array<bool, 4> integer{};    // read as a whole number
    QString resultCaption;
    bool hasOptionalInput = false;    // input 0, "Importe inicial"
};

// 1..13; any other number gives the first.
const Calculation &calculation(int number);
// The group headings of the list, and the numbers each holds.
struct Group {
    QString heading;
    int first;
    int last;
};
const std::array<Group, 4> &groups();

QString optionalLabel();  // "Importe inicial"

struct Result {
    enum Status {
        Ok,
        InvalidInput,     // `field` (0..4) could not be read: `message`
        Overflow,         // too large to show: `message`
        ArithmeticError   // division by zero, logarithm of a non-positive number: `message`
    };
    Status status = Ok;
    int field = -1;
    QString text;     // the formatted result when Ok
    QString message;
};

// Runs calculation `number` on the texts of inputs 0..4 (input 0 is used by
// calculation 8 only and may be empty).
Result run(int number, const std::array<QString, 5> &inputs);

// Formats: "#,##0.00" (thousands points, decimal comma), "0.000000", and a
// whole number right-aligned in 10 characters.
QString formatAmount(long double value);
QString formatRate(long double value);
QString formatCount(long long value);

// Reading of the inputs: a rate has an optional sign, digits, at most one
// decimal comma (or point); an amount is read as every amount field of the
// program reads it ("10.000" is ten thousand, "1.234,56", "12,5"; at most two
// decimals); whole numbers 0..2147483647.
bool readDecimal(const QString &text, long double *value);
bool readAmount(const QString &text, long double *value);
bool readWhole(const QString &text, int *value);
// Whether input `input` (0..4) of `c` is an amount (else a rate or a whole number).
bool isAmountInput(const Calculation &c, int input);

// The text put on the clipboard and the printed lines. `texts` are inputs
// 0..4 and `optionalShown` says whether input 0 is on screen.
QString clipboardText(const Calculation &c, bool optionalShown, const std::array<QString, 5> &texts,
                      const QString &resultText);
QStringList printLines(const Calculation &c, bool optionalShown, const std::array<QString, 5> &texts,
                       const QString &resultText);

QString copiedMessage();  // "Cálculo copiado en portapapeles"

} // namespace FinancialCalculator
