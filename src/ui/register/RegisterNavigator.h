#pragma once

// The register page as the windows that work on its rows see it (operation
// editor, search, replace, filter, reconciliation, import): its model and
// view, the current row, its filter and balances, and the commands that
// refresh it and move the selection. RegisterPage implements it; the main
// window hands it to those windows.

#include "model/Dates.h"

#include <QString>

class QTableView;
class RegisterFilter;
class RegisterModel;
struct Operation;
struct RegisterWalk;

class RegisterNavigator
{
public:
    virtual ~RegisterNavigator() = default;

    virtual RegisterModel *registerModel() const = 0;
    virtual QTableView *registerView() const = 0;
    virtual int currentRegisterRow() const = 0;            // 0-based, -1 when none
    virtual Operation *currentOperation() const = 0;
    virtual void selectRegisterRow(int row) = 0;           // 0-based, -1 for none
    virtual void selectOperation(const Operation *op) = 0;
    // Refills the register and its balances (sorted again when `resort`).
    virtual void refreshRegister(bool resort) = 0;
    // What a click on the current row does: the details and commands follow it.
    virtual void registerRowClicked() = 0;
    // The filter in force on the register.
    virtual RegisterFilter &registerFilter() = 0;
    // The final balance as the page shows it (empty without an account).
    virtual QString finalBalanceText() const = 0;
    // The balances of the last refill.
    virtual const RegisterWalk &lastWalk() const = 0;
    // The date an operation pointed now takes: the statement date being
    // reconciled, or today.
    virtual QString pointingDate() const { return Dates::format(Dates::today()); }
};
