#pragma once

// The balances of every account of the data folder, by group, with a
// subtotal per currency in each group and a general total per currency.

#include "model/Money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The currency symbol at the end of a balance text: what follows its last
// blank, digit, "-" or decimal comma ("1.234,56 €" gives "€", "100,00" "").
QString extractCurrencySymbol(const QString &balanceText);
// The value of a balance text (its sign, digits and decimal comma): 0 when
// it has no digit (a word counts 0), nullopt when its number can't be read
// (beyond the largest amount, such as a sum that reached the end of the count).
std::optional<Money> balanceTextValue(const QString &balanceText);

// What the list shows for a balance whose number can't be read, and for a
// subtotal or total that would have to count it.
inline constexpr QStringView kUnreadableBalance = u"Saldo ilegible";
inline constexpr QStringView kSumNotComputable = u"no calculable";

struct BalanceEntry
{
    QString group;      // at most 40 characters
    QString name;       // at most 60
    QString balance;    // as shown, at most 20; kUnreadableBalance when not readable
    QString currency;   // at most 4, taken from the whole text
    Money value;
    bool readable = true;   // false: its number can't be read; its sums say "no calculable"

    static BalanceEntry make(const QString &group, const QString &name, const QString &balance);
};

// One row of the balance list.
struct BalanceRow
{
    enum Icon { NoIcon = -1, GroupIcon = 5, TotalIcon = 21 };
    QString caption;
    QString balance;
    int icon = NoIcon;
};

// Groups and currencies in order of first appearance. A subtotal or total
// that takes in an unreadable balance, or that goes beyond what a sum can
// hold, reads kSumNotComputable instead of a number.
QList<BalanceRow> buildBalanceRows(const QList<BalanceEntry> &entries);

// The open account: listed with what the main window shows, whatever its
// file holds.
struct OpenAccountBalance
{
    QString fileName;   // full path, empty when none is open
    QString group;
    QString balance;    // the balance text of the main window
};

struct BalanceScan
{
    QList<BalanceEntry> entries;
    QStringList damaged;    // one message per account file that could not be read
};

// Reads the balance of every "*.qzf" file of `dataFolder` (sorted by name).
// An account that doesn't show its balance is left out; a file that can't be
// read is left out and named in `damaged`. `progress(done, total)` is called
// after each file.
BalanceScan scanBalances(const QString &dataFolder, const OpenAccountBalance &open,
                         const std::function<void(int, int)> &progress = {});
