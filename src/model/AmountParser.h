#pragma once

#include "model/Money.h"

#include <QStringList>
#include <QStringView>
#include <optional>

// The one amount reader of every statement import (QIF, OFX, delimited text,
// AEB 43). It takes the forms banks really write:
//   "1.234,56"  "1,234.56"  "12.50"  "12,50"  "-0"  "+5"  "1 234,56"  "1'234.56"
//   "€ 12,50"  "12,50 EUR"  "$120"  "(12,00)"  "1.234,56-"  "−12.50" (U+2212)
// and ignores blanks (also no-break and thin spaces) and the invisible Unicode
// direction marks. Anything else (letters inside the number, two signs,
// misplaced thousands separators) is refused rather than guessed.

// How a lone "." or "," is read when it could be a thousands separator.
enum class AmountNotation {
    // A lone separator followed by exactly three digits after a non-zero
    // integer part of one to three digits is a thousands separator ("1.234",
    // "12,500"); any other lone separator is the decimal mark ("12.50", "0.750").
    Auto,
    DecimalPoint,            // "." is the decimal mark, "," groups thousands
    DecimalComma,            // "," is the decimal mark, "." groups thousands
    SingleSeparatorIsDecimal // a lone "." or "," is always the decimal mark (OFX)
};

struct ImportAmount
{
    Money value;            // signed, rounded half away from zero to the hundredth
    bool negative = false;  // the text carried a minus, also for "-0"
};

std::optional<ImportAmount> parseImportAmount(QStringView text, AmountNotation notation = AmountNotation::Auto);

// The notation that reads every sample of a column without ambiguity:
// DecimalPoint or DecimalComma when some sample shows which mark is decimal
// (both marks present, a lone mark not followed by three digits, or a leading
// zero before it), else Auto.
AmountNotation guessAmountNotation(const QStringList &samples);

// The debit and credit texts of a statement amount ("%.2f" with the decimal
// comma): a negative amount fills the debit with its magnitude, any other
// the credit; the other one stays empty.
struct DebitCreditTexts
{
    QString debit;
    QString credit;
};
DebitCreditTexts splitDebitCredit(const ImportAmount &amount);
