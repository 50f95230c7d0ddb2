#pragma once

// What the headless work on the open account needs of whoever holds it: the
// records, the file they came from, the password typed for it and the way to
// ask the user.

#include <QString>

class Account;
class UserPrompts;

class AccountHolder
{
public:
    virtual ~AccountHolder() = default;

    virtual UserPrompts &prompts() const = 0;
    virtual Account &account() = 0;
    virtual const Account &account() const = 0;
    // Full path of the open account; empty when none is open.
    virtual QString fileName() const = 0;
    // The password of the account opened last.
    virtual QString lastPassword() const = 0;
};
