#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// The date formats of the statement wizards (QIF, OFX and delimited text).
//
// Index  item text     order  year
//   0    dd/mm/aaaa    D M Y   4
//   1    dd/mm/aa      D M Y   2
//   2    ddmmaaaa      D M Y   4   (no separators)
//   3    ddmmaa        D M Y   2   (no separators)
//   4    aaaa/mm/dd    Y M D   4
//   5    aa/mm/dd      Y M D   2
//   6    aaaammdd      Y M D   4   (no separators; the OFX form)
//   7    aammdd        Y M D   2   (no separators)
//   8    mm/dd/aaaa    M D Y   4
//   9    mm/dd/aa      M D Y   2
//  10    mmddaaaa      M D Y   4   (no separators)
//  11    mmddaa        M D Y   2   (no separators)
//  12    Otro          D M Y   any (every non-digit separates)
//
// Reading is tolerant of how real files write these forms:
//  - a text that starts with a run of at least six digits is read at the
//    fixed positions of its format ("20050115", "20140920170000[0:GMT]",
//    "150105"); characters after the date are ignored;
//  - otherwise the digits are taken as groups split by any other character,
//    in the format's order: "2/10'2020", "1/ 1'00", "15.1.2005",
//    "15/01/2005 10:30", "2005-01-15"; day and month have one or two digits;
//  - a group of four digits in first place is a year (ISO order), whatever
//    the format;
//  - a two-digit year falls in the window current year - 50 .. + 49, and a
//    year of one or two digits after an apostrophe (Quicken's "1/ 1'00",
//    "12/31' 5") is in the 2000s;
//  - impossible dates (31/02, month 20) and four-digit years before 1000 are
//    not dates.

constexpr int kDateFormatCount = 13;
constexpr int kDateFormatOther = 12;
constexpr int kQifDefaultDateFormat = 0;
constexpr int kOfxDefaultDateFormat = 6;

QStringList qifDateFormatNames();
QStringList ofxDateFormatNames();

// The date of Text in the format, or nullopt.
std::optional<QDate> readImportDate(int formatIndex, QStringView text);

// convertDate: "dd/mm/yyyy", or empty when Text is no date in that format
// (also for an index outside 0..12).
QString convertDate(int formatIndex, QStringView text);

// The format a list of dates is written in: `current` when it reads every
// value; otherwise the first of D/M/Y, M/D/Y and Y/M/D (in the variant of the
// same shape as the values) that reads them all; `current` when none does.
int guessDateFormat(const QStringList &values, int current);

// Dates that read both day first and month first. When every value reads
// in the day/month form and in the month/day form of the same shape, and
// at least one of them gives two different dates, the user must say which
// the bank meant: `ambiguous` is set, with the two formats and the first
// value that differs, read both ways.
struct DateOrderChoice
{
    bool ambiguous = false;
    int dayFirst = -1;      // format index reading day/month
    int monthFirst = -1;    // format index reading month/day
    QString sample;         // the first value the two read differently
    QDate asDayFirst;
    QDate asMonthFirst;
};

// `current` is the format in use: when it is a day/month or month/day
// format, it stands for its order in the choice.
DateOrderChoice dateOrderChoice(const QStringList &values, int current);

// Whether the format reads month first (8 to 11) or day first (0 to 3, 12).
bool isMonthFirstFormat(int formatIndex);
bool isDayFirstFormat(int formatIndex);
