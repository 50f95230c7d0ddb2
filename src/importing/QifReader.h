#pragma once

#include "importing/StatementLine.h"

#include <QChar>
#include <QString>

// QIF statements.
//
// Each field of a record is introduced by a letter chosen among "DTNPML";
// by default the type of payment comes from "P" lines and the payee from "N"
// lines (the register's QIF export writes them so). Bank and Quicken files,
// which put the payee in "P" and the cheque number or a bank code in "N",
// read right with the type on "N" and the payee on "P": the wizard swaps the
// two letters for such a file (qifWantsPayeeOnP) and says so.

// The letters a combo box offers, in the order of its items.
inline constexpr char16_t kQifLetters[] = u"DTNPML";
constexpr int kQifLetterCount = 6;

struct QifTagLetters
{
    // Item indexes into kQifLetters.
    int date = 0;       // "D"   setting QIF_DATE
    int amount = 1;     // "T"   setting QIF_MONTANT
    int type = 3;       // "P"   setting QIF_TYPE
    int payee = 2;      // "N"   setting QIF_TIERS
    int category = 5;   // "L"   setting QIF_CATEGORIE
    int memo = 4;       // "M"   setting QIF_MEMO

    // The letter of an item index ("?" outside 0..5: such a field reads nothing).
    static QChar letter(int index)
    {
        return index >= 0 && index < kQifLetterCount ? QChar(kQifLetters[index]) : QChar(u'?');
    }
    // The index of a letter, -1 when it is not offered.
    static int indexOf(QChar letter);

    bool operator==(const QifTagLetters &) const = default;
};

// The letters with the type of payment and the payee changing places.
QifTagLetters withTypeAndPayeeSwapped(QifTagLetters tags);

// A cheque number or one of the codes banks write on the "N" line of a
// record ("1042", "#1042", "DEP", "ATM", "TXFR", "EFT", "POS"...).
bool isQifBankCode(QStringView value);

// Whether this file wants the payee read from "P" and the type from "N":
// true when the letters are the stored defaults' (type on "P", payee on
// "N"), most "P" values read as names (not codes, not among `knownTypes`,
// which are the types of payment the program knows: our own exports write
// the type on "P") and every "N" value is a cheque number or a bank code.
// Empty "N" lines and unknown types are what the register's export writes
// for operations without payee read in another profile: a file whose every
// record has the export's lines D, P, N, L, M, T in that order is never
// swapped.
bool qifWantsPayeeOnP(const QString &text, const QifTagLetters &tags, const QStringList &knownTypes);

struct QifOptions
{
    QifTagLetters tags;
    int dateFormat = 0;  // index of the date format list (see StatementDates.h)
};

// Reads a QIF text into statement rows.
//
// - Records end with "^"; a last record without it is kept too.
// - Only the transaction sections are read: "!Type:Bank", "Cash", "CCard",
//   "Oth A", "Oth L" (any case), and the text before any header. The lists
//   ("!Type:Cat", "Class", "Memorized", "Security", "Prices"...) and the
//   account blocks ("!Account") are passed over; investment records
//   ("!Type:Invst") and unknown sections are counted in a warning.
// - A header line or "^" ends the record: values never run on into the next one.
// - Split lines ("S", and after one "E", "$", "%") are left out; the
//   record's own lines that follow them (a memo, payee or type written after
//   the splits) are read as usual. A date among the split lines is the
//   split's: the record keeps its own.
// - A record without a date is left out and counted in a warning.
// - An invalid date stops the reading with
//   "Date < value > non valide !\n\nImportation abandonnée" and no row; so
//   does an amount that can't be read (not a number, or beyond the largest
//   amount), with invalidAmountMessage naming its line. An empty amount
//   line leaves the record without an amount.
// - A text with no transaction at all is refused with a message.
// Values are trimmed; a category with a colon stays whole.
// - More than kMaxStatementRows records refuse the file (tooManyRowsMessage).
// `progress` is told how many characters of the text were read.
StatementReadResult readQIF(const QString &text, const QifOptions &options, const ReadProgress &progress = {});

// The date texts of the records (the values of the date letter), for
// guessing the date format of a file before reading it.
QStringList qifDateValues(const QString &text, const QifTagLetters &tags, int maxCount = 2000);
