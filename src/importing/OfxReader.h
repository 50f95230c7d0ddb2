#pragma once

#include "importing/StatementLine.h"

#include <QString>
#include <QStringList>

// OFX statements: one tolerant reader for 1.x SGML and 2.x XML.
//
// The text is read as a stream of tags, whatever the line layout: elements
// may share a line or span several, leaf elements may be closed or not,
// tag names are read in any case; the 1.x header, the <?xml?> and <?OFX?>
// instructions, comments and declarations are passed over; CDATA and the
// character references (&amp; &#233; ...) give their text. A "<" that starts
// no tag is text. Nothing is nested on the call stack and every character is
// looked at a bounded number of times, so any input is read in linear time.
//
// A transaction (STMTTRN, in bank, card and investment statements alike)
// gives one row: DTPOSTED (the date format chosen, by default "aaaammdd";
// the time and time zone after the date are ignored), TRNAMT (a lone "." or
// "," is the decimal mark), TRNTYPE (through the type map), NAME (or the
// NAME of its PAYEE aggregate) as the payee, MEMO as the note, CHECKNUM and
// FITID kept for display. A transaction ends at </STMTTRN>, at the next
// <STMTTRN>, at the end of its list or statement, or at the end of the text.
//
// Refused with a message (no row):
// - a transaction with an invalid date (one without a date is left out and
//   counted in a warning, as in QIF);
// - a TRNAMT that can't be read: not a number, or beyond the largest amount
//   (invalidAmountMessage, naming its line); an empty one leaves the row
//   without an amount;
// - a STATUS with severity ERROR (or a non-zero code without severity):
//   the bank's MESSAGE is shown;
// - a text without any transaction: not OFX at all, only investment
//   activity, or an empty statement.
// Warnings: transactions without a date and investment transactions left out, several statements in one
// file, a status with severity WARN.

// The 13 transaction types of the type map, in the grid's order.
const QStringList &ofxTypeNames();
// Their default types of payment.
const QStringList &ofxDefaultTypeMap();
// The setting keys of the type map ("OFX_CHECK" ... "OFX_OTHER").
const QStringList &ofxTypeSettingKeys();

// mapOfxType: the type of payment for an OFX type name (compared without
// regard to case); a name not in the map is returned as it is.
// `typeMap` holds the 13 correspondences in ofxTypeNames() order; missing
// entries take their default.
QString mapOfxType(const QString &ofxType, const QStringList &typeMap);

struct OfxOptions
{
    int dateFormat = 6;      // index of the date format list (see StatementDates.h)
    QStringList typeMap;     // the 13 correspondences (empty: the defaults)
};

// More than kMaxStatementRows transactions refuse the file (tooManyRowsMessage);
// `progress` is told how many characters of the text were read.
StatementReadResult readOFX(const QString &text, const OfxOptions &options, const ReadProgress &progress = {});
