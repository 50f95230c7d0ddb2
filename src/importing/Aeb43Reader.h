#pragma once

#include "model/Money.h"
#include "importing/StatementLine.h"

#include <QList>
#include <QString>
#include <QStringList>

// AEB 43 ("Norma 43") statements of the Spanish banks: fixed-width records
// of 80 characters, one or more accounts in a file, each from its record 11
// (header) to its record 33 (totals and final balance).
//
// The lines are taken as they come from real files: CR and LF line ends,
// lines whose trailing blanks were stripped (padded back to 80 characters),
// and files without any line break (cut into 80-character records).

// The records of a statement text, one per entry, each exactly 80 characters
// (empty lines left out). `lineNumbers` gets the 1-based line of the text
// each record comes from; `warnings` what was left out (lines longer than 80
// characters with text beyond the 80th).
struct Aeb43Lines
{
    QStringList records;
    QList<int> lineNumbers;
    QStringList warnings;
};
Aeb43Lines splitAeb43Text(const QString &text);

// One account of the file, as its record 11 describes it.
struct Aeb43Account
{
    int record = 0;        // index of its record 11 in Aeb43Lines::records
    QString bank;          // "Banco:"
    QString office;        // "Oficina:"
    QString number;        // "Cuenta:"
    QString firstDate;     // "Inicio datos:", dd/mm/yyyy (empty when not a date)
    QString lastDate;      // "Fin datos:"
    QString holder;        // "Cliente:" and the account list
};
QList<Aeb43Account> listAeb43Accounts(const Aeb43Lines &lines);

struct Aeb43Options
{
    // Which of a movement's concept texts is the payee, counted from 1: the
    // reference of the record 22 is text 1, the texts of its records 23 follow.
    int payeeConcept = 1;
    // The concept names, each "code=text" (the program setting "N43c").
    QStringList conceptTable;
};

// The concept name of a common concept code, or "Concepto no encontrado (code)".
QString aeb43ConceptName(const QStringList &conceptTable, const QString &code);

// One account read: the rows (operation date, value date, type = concept
// name, payee, notes = reference, debit or credit; category empty), the
// totals of its record 33 and whether they agree with the movements.
struct Aeb43Statement : StatementReadResult
{
    Aeb43Account account;
    bool totalsRead = false;         // a record 33 closed the account
    int totalsLine = 0;              // its line in the file
    int debitCount = 0, creditCount = 0;
    Money debitTotal, creditTotal;
    Money finalBalance;              // signed
};

// Reads the account whose record 11 is `account` (an entry of
// listAeb43Accounts). A movement whose operation date or amount cannot be
// read, or whose debit/credit key is neither "1" (debit) nor "2" (credit),
// refuses the account with a message naming the line; a missing or
// disagreeing record 33 is a warning.
// A movement with more than 99 records 23 (the norm has five at most) also
// refuses it, and so do more than kMaxStatementRows movements (tooManyRowsMessage).
// `progress` is told how many records of `lines` were read.
Aeb43Statement readAeb43Account(const Aeb43Lines &lines, const Aeb43Account &account, const Aeb43Options &options,
                                const ReadProgress &progress = {});

// Gives the movements of a statement read from `lines` the payee of another
// concept number (as Aeb43Options::payeeConcept), their references made
// again to match, without reading the account anew.
void setAeb43PayeeConcept(Aeb43Statement &statement, const Aeb43Lines &lines, int payeeConcept);
