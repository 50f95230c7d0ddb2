// Checks shared by the import fuzz targets: what every reader result must
// satisfy whatever the input. A broken rule stops the fuzzer like a crash.
#pragma once

#include "model/Dates.h"
#include "model/Money.h"
#include "importing/StatementLine.h"

#include <cstdlib>

inline void fuzzCheck(bool condition)
{
    if (!condition)
        __builtin_trap();
}

inline void fuzzCheckResult(const StatementReadResult &r)
{
    // Either rows or a message, never both, never neither.
    fuzzCheck(r.ok == r.error.isEmpty());
    if (!r.ok) {
        fuzzCheck(r.rows.isEmpty());
        return;
    }
    fuzzCheck(!r.rows.isEmpty());
    for (const ImportRow &row : r.rows) {
        // Dates as the account file stores them, amounts in the stored form, one side only.
        fuzzCheck(row.Date.size() == 10 && Dates::parseDay(row.Date) != 0);
        fuzzCheck(row.Debit.isEmpty() || row.Credit.isEmpty());
        fuzzCheck(row.Debit.isEmpty() || (Money::parse(row.Debit) && !row.Debit.startsWith(u'-')));
        fuzzCheck(row.Credit.isEmpty() || (Money::parse(row.Credit) && !row.Credit.startsWith(u'-')));
        fuzzCheck(row.State == RowState::Present);
    }
}
