#pragma once

#include "model/Account.h"
#include "model/AccountEdit.h"
#include "importing/StatementLine.h"

#include <QList>

class UserPrompts;

// The import step of an AEB 43 account: every movement shown is appended
// with its value date and the default category of its payee. The only guard
// against importing one statement twice is a question: movements that match
// an operation of the account are counted, and the user chooses to import
// them too, to leave them out (the default), or to import nothing.
//
// A movement matches on what the bank wrote and the import stored as it was:
// operation date, value date, side (debit or credit) and amount, one to one
// (each operation answers for at most one movement, so two equal movements
// of a file whose account holds one of them leave one new). The bank's
// reference decides between operations of the same key while an operation
// still carries it (as its payee or a text of its notes): an operation
// carrying another movement's reference is not this one's. The payee and
// the notes are otherwise left out: they follow the dialog's concept
// number, and the user edits them. (So an operation whose reference is not
// among the file's, having lost it to an edit or being another movement of
// that day and amount, answers for a movement of its key: the two cases
// read alike.)

// What the dialog says of a file without any account (record 11).
QString aeb43NoAccountMessage();

// For each row, whether it matches an operation of the account (one to one,
// in row order). References are compared as the import stores them
// (reserved characters cleaned). Linear in rows plus operations (and in
// the movements and operations of one day, side and amount).
QList<bool> aeb43RowsAlreadyInAccount(const OperationList &operations, const QList<ImportRow> &rows);

enum class Aeb43PresentAnswer { ImportAll, LeaveOut, Cancel };

// "N movimientos parecen estar ya en la cuenta. ¿Importarlos también?" with
// Sí (import them too), No (leave them out) and Cancelar.
Aeb43PresentAnswer askAeb43AlreadyPresent(UserPrompts &prompts, int count);

struct Aeb43ImportResult
{
    bool cancelled = false;   // the user chose "Cancelar": nothing appended
    int appended = 0;
    int alreadyPresent = 0;   // rows that matched an operation of the account
    int leftOut = 0;          // of those, the ones not appended ("No")
};

// The import step: counts the rows already present, asks when there are
// any, and appends the chosen rows in file order to the edited account. The
// edit is discarded when nothing was appended.
Aeb43ImportResult importAeb43Rows(AccountEdit &edit, UserPrompts &prompts, QList<ImportRow> rows);
