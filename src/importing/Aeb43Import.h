#pragma once

#include "StatementLine.h"

#include <QList>

class Account;

// Appends the rows of an AEB 43 account that the account does not already
// hold: each row gets the default category of its payee, is compared with the
// operations by month, type, payee, note and amount (so importing the same
// statement twice adds nothing, while two equal movements of one statement
// are both added), and the new ones are appended with their value date.
// `alreadyPresent` gets the number of rows left out. Sets `modified` when
// something was appended; returns the number appended.
int importAeb43Rows(Account &account, QList<ImportRow> rows, bool &modified, int *alreadyPresent = nullptr);
