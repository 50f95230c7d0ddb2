#pragma once

#include "model/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

// The loan simulation: the amortisation table of a constant-instalment loan
// and the loan parameter files (".emp").
//
// The closed-form arithmetic is in long double; every amount of the table is
// rounded to the hundredth as it is written, and the next row goes on from
// the rounded value, so the table adds up as shown. The totals are sums of
// the cells.
namespace LoanSimulator {

// The inputs as the page's fields hold them.
struct Parameters {
    QString date;               // first due date, may be empty
    QString amount = QStringLiteral("500000");
    QString rate = QStringLiteral("6");
    bool equivalentRate = false;  // false: proportional
    QString duration = QStringLiteral("15");
    QString insurance = QStringLiteral("200");
    bool insurancePercent = false;  // false: an amount per instalment
    int period = 3;             // 0 "Anual", 1 "Semestral", 2 "Trimestral", 3 "Mensual"

    // The limits of the fields: a rate or duration above 100 becomes "100",
    // so does a percentage of insurance; an unknown period is monthly.
    void applyCaps();
    // The first input that is not a number, as the message to show; empty
    // when every number can be read. An empty insurance stands for 0.
    QString invalidInputMessage() const;
};

// Field captions, used in the messages.
QString dateCaption();
QString amountCaption();
QString rateCaption();
QString durationCaption();
QString insuranceCaption();
QStringList periodNames();

// Maximum characters of the fields.
constexpr int DateLength = 10;
constexpr int AmountLength = 15;
constexpr int RateLength = 5;
constexpr int DurationLength = 5;
constexpr int InsuranceLength = 15;
constexpr int MaxCappedValue = 100;

int instalmentsPerYear(int period);
int monthsPerPeriod(int period);

// A number as the fields hold it: digits and at most one decimal comma (or
// point); false for anything else.
bool readNumber(const QString &text, long double *value);
// The loan's amount as every amount field of the program reads it ("10.000"
// is ten thousand, "1.234,56", "12,5"): not negative, at most two decimals.
bool readAmount(const QString &text, long double *value);
// "%.2f" with the decimal comma, as the amount field is rewritten on exit
// ("0,00" for a text that is not a number; a negative amount or one with
// more than two decimals stays as typed, to be refused by "Calcular").
QString amountFieldText(const QString &text);
// The field text with its value capped at 100 (rate, duration, percentage).
QString capAt100(const QString &text);

// The due date after `current`, `months` later, on the first due date's day
// `day` or the last day of the month when the month is shorter.
QDate nextDueDate(const QDate &current, int months, int day);

struct Row {
    int number = 0;
    QString date;          // "dd/mm/yyyy", empty without a first due date
    Money instalment;      // including insurance
    Money interest;
    Money insurance;
    Money amortisation;
    Money owed;            // capital still owed after the instalment
};

struct Table {
    enum Status { Ok, ZeroRate, ZeroDuration, NoInstalment, InvalidInput, TooLarge };
    Status status = Ok;
    QString message;       // what to show when not Ok

    long double ratePerPeriod = 0;
    int count = 0;                     // instalments
    long double instalment = 0;        // without insurance
    std::vector<Row> rows;
    Money totalInstalments, totalInterest, totalInsurance, totalAmortisation;
    Money totalCost() const { return totalInterest + totalInsurance; }

    // The totals grid: 2 rows of 3 cells.
    QString totalsCell(int row, int column) const;
    // The text of a table cell (columns "N°", "Fecha", "Vencimiento",
    // "Intereses", "Seguro", "Amortización", "Capital debido").
    static QString cellText(const Row &row, int column);
};

QStringList headers();

// The checks of "Calcular" (rate and duration not 0), then the table.
Table compute(const Parameters &parameters);

// ---- Parameter files ----------------------------------------------------------------------

QString fileFilter();          // "Archivos préstamo (*.emp)"
QString openDialogTitle();
QString saveDialogTitle();
QString defaultFileName();     // "Préstamo"

struct LoadResult {
    bool ok = false;
    QString error;             // why the file could not be read
    Parameters parameters;     // read, with the defaults for missing keys and the caps applied
};
LoadResult load(const QString &path);
// Writes the keys into section "Param" (Windows-1252), keeping the other
// sections and keys of an existing file; false with `error` set on failure.
bool save(const QString &path, const Parameters &parameters, QString *error);

QString replaceQuestion(const QString &fileName);  // "El archivo <x> ya existe..."

} // namespace LoanSimulator
