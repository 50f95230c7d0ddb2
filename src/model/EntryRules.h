#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <optional>

#include "model/Money.h"

class UserPrompts;

// The rules behind the small edit controls and the month grid, kept free of
// widgets so that they can be checked on their own: date entry, period check,
// the key filters of amount and name fields, and the calendar's arithmetic.

// ---------------------------------------------------------------------------
// Date entry

// Gregorian leap year.
bool leapYear(int year);
// Days in a month (1..12) of a year; 0 for a month out of range.
int DaysInMonth(int year, int month);

// The date separator in use for the whole run ("/").
QChar localeDateSeparator();
// The short date format with a four-digit year ("dd/mm/yyyy").
QString longYearDateFormat();

// Cuts the next part off `text`: up to the date separator when the text holds
// one (the separator is dropped), else the first `count` characters.
QString NextDateToken(QString &text, int count);

// Completes a partial date ("5", "5/3", "0503", "5/3/75") from `base`.
// An empty text gives an invalid date; a part that is not a number keeps the
// base's value; a year below 100 falls in the window of Dates::parse (this
// year - 50 .. + 49); a day, month and year that make no date (31/02) give an
// invalid date.
QDate ParsePartialDate(const QString &text, const QDate &base);

// The warning for a text that is not a date.
QString badDateMessage(const QString &text);
// True when the text is empty or a valid date; otherwise shows badDateMessage
// (warning box, OK) and returns false.
bool ValidateDateText(UserPrompts &prompts, const QString &text);
// Every character that is not a digit or the separator becomes the separator,
// and the date is written back "dd/mm/yyyy"; empty when it is not a date.
QString NormalizeDateText(const QString &text);

// What leaving a date edit makes of its text: `text` is the new content of the
// edit ("dd/mm/yyyy" or empty). When `ok` is false the entry was not a date:
// `rejected` holds the text the warning names and the edit should be emptied.
struct DateEntryResult
{
    QString text;
    bool ok = true;
    QString rejected;
};
// Blank gives empty; otherwise the text is completed from today. Shows nothing.
DateEntryResult normalizeDateEntry(const QString &text);

// The checks of a period given by two date texts (start and end, inclusive).
enum class PeriodFault { None, StartMissing, StartInvalid, EndMissing, EndInvalid, EndBeforeStart };
PeriodFault checkPeriodTexts(const QString &start, const QString &end);
// The error text of a fault (empty for None).
QString periodFaultMessage(PeriodFault fault);
// True when the fault belongs to the start field (which should take the focus).
inline bool periodFaultIsStart(PeriodFault f) { return f == PeriodFault::StartMissing || f == PeriodFault::StartInvalid; }

// ---------------------------------------------------------------------------
// Key filters of the record dialogs' fields. Each takes the edit's text, the
// selection that the typed character replaces (start and length; length 0 for
// a plain caret) and the typed character, and says whether the character goes
// in and as what.

struct KeyFilterResult
{
    bool accepted = false;
    QChar character;   // what to insert when accepted
};

// Amount fields: digits, "." and "," as typed (the text is read as a whole
// when the field is left, so "1.234,56" can be typed as it is written); "-"
// only when `allowNegative`, at the start and once. Everything else is refused.
KeyFilterResult filterAmountKey(const QString &text, int selStart, int selLength, QChar typed, bool allowNegative);
// Date fields: digits and the date separator only.
KeyFilterResult filterDateKey(QChar typed);
// Name-like fields: a letter typed at position 0 is upper-cased; a blank there is refused.
KeyFilterResult filterNameKey(int selStart, QChar typed);
// Filters a whole pasted text through a key filter, character by character;
// thousands separators in a pasted amount ("1.234,56", "1,234.56",
// "1.234.567") are dropped; a lone mark stays for the reading on leaving.
QString filterPastedAmount(const QString &text, int selStart, int selLength, const QString &pasted, bool allowNegative);
QString filterPastedDate(const QString &pasted);

// What an amount field's text reads as. The text is read as the statement
// imports read amounts ("1.234,56", "1,234.56", "12.5", "12,50" and "1.234"
// are 1234,56, 1234,56, 12,50, 12,50 and 1234,00), except that a comma alone
// is always the decimal mark. A text that cannot be read,
// or whose digits beyond the hundredths are not all zero, is refused: digits
// are never dropped without a word.
struct AmountEntry
{
    enum class State { Empty, Read, Unreadable, TooManyDecimals, Negative };
    State state = State::Empty;
    Money value;
    bool ok() const { return state == State::Empty || state == State::Read; }
};
AmountEntry readAmountEntry(const QString &text, bool allowNegative = true);
// The amount of a field's text when it reads as one (not when empty or refused).
std::optional<Money> enteredAmount(const QString &text);
// The warning for a refused amount text (empty when the entry is fine).
QString amountEntryMessage(const QString &text, const AmountEntry &entry);

// The text an amount field takes when it is left: two decimals with the
// decimal comma ("12" -> "12,00", "-3,5" -> "-3,50", "1.234,56" ->
// "1234,56"); empty stays empty; a lone sign or mark is zero; a text that is
// refused (readAmountEntry) is kept as it is, for the field to report.
QString amountTextOnExit(const QString &text);

// ---------------------------------------------------------------------------
// Month grid: 7 columns, a header row 0 and day rows 1..6.

// The number that, added to column + 7 * row - 7, gives the day shown in a
// cell; `startOfWeek` is 0 (Sunday) .. 6 (Saturday).
int monthGridOffset(int year, int month, int startOfWeek);
// The day a cell shows, or 0 for an empty cell (or a header cell).
int monthGridDay(int offset, int row, int column, int daysInMonth);
// Row and column of a day (1..daysInMonth) of the grid.
void monthGridCell(int offset, int day, int *row, int *column);
// The header's day of the week for a column, 0 Sunday .. 6 Saturday.
inline int monthGridWeekDay(int column, int startOfWeek) { return (column + startOfWeek) % 7; }

// One month back or forward, keeping the day or the new month's last day.
QDate stepMonth(const QDate &date, int delta);
// One year back or forward; 29 February becomes 28 February first when needed.
QDate stepYear(const QDate &date, int delta);
// The same date with another month (1..12), the day shortened when needed.
QDate withMonth(const QDate &date, int month);

// The year range of the date picker's year buttons.
constexpr int CalendarFirstYear = 1900;
constexpr int CalendarLastYear = 2050;
