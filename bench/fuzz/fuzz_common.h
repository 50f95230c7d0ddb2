// Checks shared by the import fuzz targets: what every reader result must
// satisfy whatever the input. A broken rule stops the fuzzer like a crash.
#pragma once

#include "Dates.h"
#include "Money.h"
#include "StatementLine.h"

#include <cstdlib>

inline void FuzzCheck(bool condition)
{
    if (!condition)
        __builtin_trap();
}

inline void FuzzCheckResult(const StatementReadResult &r)
{
    // Either rows or a message, never both, never neither.
    FuzzCheck(r.ok == r.error.isEmpty());
    if (!r.ok) {
        FuzzCheck(r.rows.isEmpty());
        return;
    }
    FuzzCheck(!r.rows.isEmpty());
    for (const ImportRow &row : r.rows) {
        // Dates as the account file stores them, amounts in the stored form, one side only.
        FuzzCheck(row.Date.size() == 10 && Dates::parseDay(row.Date) != 0);
        FuzzCheck(row.Debit.isEmpty() || row.Credit.isEmpty());
        FuzzCheck(row.Debit.isEmpty() || (Money::parse(row.Debit) && !row.Debit.startsWith(u'-')));
        FuzzCheck(row.Credit.isEmpty() || (Money::parse(row.Credit) && !row.Credit.startsWith(u'-')));
        FuzzCheck(row.State == RowState::Present);
    }
}
