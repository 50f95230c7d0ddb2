/*
 * Compiles the filter, sorts the account and then makes a single balance walk that fills the rows
 * and both sets of balances together.
 */
#include "register/RegisterWalk.h"

#include "register/FilterCriteria.h"

RegisterWalk walkRegister(Account &account, int sortOrder, bool resort, const QString &statement,
                          RegisterFilter &filter)
{
    RegisterWalk w;
    w.filterActive = filter.recompile();
    // The sort has to precede the walk, which collects the rows in the order it finds the
    // operations.
    if (resort && sortOrder != 10)
        account.sortOperations(sortOrder);
    const OperationFilter accepts = [&filter](const Operation &op) { return filter.accepts(op); };
    const Account::RegisterBalances walked =
        account.computeRegisterBalances(statement, w.filterActive, accepts, &w.rows);
    w.all = walked.All;
    w.filtered = walked.Filtered;
    w.recordCount = int(w.rows.size());
    w.showCounterValue = account.User.CounterValue;
    if (w.showCounterValue)
        w.counterValue = counterValueOf(w.filterActive ? w.filtered.Final : w.all.Final, account.User);
    return w;
}
