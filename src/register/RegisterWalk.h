#pragma once

// The register's refill without its screen: sorts the open account in the
// register's order, walks the balances once (all operations and, while the
// filter is active, the filtered ones) and picks the rows the register shows.
// The register page turns the result into its texts and colours.

#include "model/Account.h"

#include <optional>
#include <vector>

class RegisterFilter;

struct RegisterWalk
{
    bool filterActive = false;
    Balances all;                        // every operation, whether or not the filter is active
    Balances filtered;                   // equal to `all` while the filter is off
    std::vector<Operation *> rows;       // the operations the filter accepts, in register order
    int recordCount = 0;                 // rows.size()
    bool showCounterValue = false;       // the account shows a counter-value
    // The counter-value of the final balance (the filtered one while the
    // filter is active); none without a counter-value or with a rate of 0.
    std::optional<Money> counterValue;
};

// Sorts `account` by `sortOrder` when `resort` is set and the order is not 10,
// compiles the filter again for today and walks the balances against the
// statement balance `statement` ("" or "-" for none). Every operation gets its
// running balance.
RegisterWalk walkRegister(Account &account, int sortOrder, bool resort, const QString &statement,
                          RegisterFilter &filter);
