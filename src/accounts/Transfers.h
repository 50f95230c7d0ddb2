#pragma once

#include <QString>

#include <optional>

class UserPrompts;

// Linked operations: a transfer between two accounts is two operations, one in
// each account file, sharing a link identifier (a GUID text). The one in the
// open account names the other account in LinkedAccount and holds the identifier in
// LinkId; its counterpart, in the other file, names the open account in
// LIAISON and holds the same identifier in ID_LIEN.
//
// The other account is not open, so its file is changed directly: it is read
// once as a stream and written anew through our serializer (unknown elements
// and every value kept), atomically, with its stored balance SOLDE adjusted in
// the other account's own currency. A new counterpart is linked only when the
// call returns LinkStatus::Done. An existing one that could not be changed
// but was left as it was (ReadOnly, WriteFailed) keeps its link there, and
// the caller keeps its own side's link too, so that the pair stays whole.

enum class LinkStatus {
    Done,           // the other file was changed and written
    NotFound,       // no counterpart with that link: nothing written
    Kept,           // the counterpart carries neither debit nor credit: not deleted, nothing written
    ReadOnly,       // the other file is read-only: message shown, nothing written
    Unreadable,     // no such file, not an account file we can read, or not exactly one COMPTEDATA
    WriteFailed     // writing failed: message shown, the old file left as it was
};

// The kind of a counterpart, as callers pass it: the counterpart's own side.
enum LinkKind { lkIncome = 0, lkExpense = 1 };

// The file of a linked account: the data folder, the name and ".qzf". Empty
// when the name is not a plain file name (a separator, "..", an absolute path),
// so that a name read from a file can never reach outside the data folder.
QString linkedAccountFile(const QString &dataFolder, const QString &accountName);

// The open account's name as a counterpart shows it: the file name of
// `openAccountFile` without folder and extension.
QString OpenAccountName(const QString &openAccountFile);

// True when the other file may be changed: it is not read-only (else the
// read-only message), it is an account file we can read, and its password, when
// it has one that differs from `lastPassword` (the one typed for the open
// account), was typed correctly.
bool canModifyAccountFile(UserPrompts &prompts, const QString &fileName, const QString &lastPassword);

// The currency symbol stored in another account's file, or nullopt when the
// file can't be read as an account.
std::optional<QString> accountFileCurrency(const QString &fileName);
// The amount of a transfer is copied as it is into the other account: when
// the two accounts keep different currencies (symbols compared exactly, blanks
// around them aside), the question asked before saving; empty when they agree
// or the other currency is not known.
QString transferCurrencyQuestion(const QString &ownCurrency, const std::optional<QString> &otherCurrency);

// `openAccountFile`, the open account's file, names the counterparts and is
// never rewritten by the three functions below (it is written from memory).

// Appends the counterpart to the other file and adjusts its balance.
// Kind: lkIncome, the amount goes to CREDIT; lkExpense, to DEBIT. Its type is
// "Traspasos" for a transfer, else "Ingreso" or "Gasto" by its kind.
LinkStatus addLinkedOperation(UserPrompts &prompts, const QString &openAccountFile, const QString &fileName, const QString &linkId, const QString &date, bool isTransfer,
                               int kind, const QString &amount, const QString &note, const QString &sCat,
                               const QString &cat, const QString &dateValue);

// Rewrites every counterpart with that link (date, value date, type, payee and
// amount; category and note stay) and adjusts the balance by the change of each.
LinkStatus modifyLinkedOperation(UserPrompts &prompts, const QString &openAccountFile, const QString &fileName, const QString &linkId, const QString &date,
                                  bool isTransfer, int kind, const QString &amount, const QString &dateValue);

// Removes the first counterpart with that link and adjusts the balance, or with
// unlinkOnly only clears its LIAISON and ID_LIEN (the balance stays).
LinkStatus deleteLinkedOperation(UserPrompts &prompts, const QString &openAccountFile, const QString &fileName, const QString &linkId, bool unlinkOnly);
