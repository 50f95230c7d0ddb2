#pragma once

// What the welcome page shows, gathered without any window: the account files
// of the data folder by group with their balances, the bars of its balance
// chart and the names of the notes falling due.

#include "model/Account.h"
#include "model/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// One account file of the data folder.
struct WelcomeAccount
{
    QString fileName;   // as listed, without folder
    QString name;       // without its extension, at most 60 characters
    QString group;      // at most 40
    QString balance;    // the balance text (at most 20), empty when not shown
    QString problem;    // why the file could not be read; empty when it was read
};

// The open account as the main window shows it: its balance may differ from
// what its file holds until it is written.
struct WelcomeOpenAccount
{
    QString fileName;   // full path; empty when none is open
    QString group;
    QString balance;    // empty when the account doesn't show it
};

// One row of the quick-open list.
struct WelcomeRow
{
    enum Kind { GroupRow, AccountRow };
    Kind kind = AccountRow;
    QString caption;    // " <group>" (" Sin grupo") or "       - <name>"
    QString balance;    // account rows: the balance shown, if any
    QString fileName;   // account rows: the file to open
    QString problem;    // account rows: why the file could not be read
    QStringList totals; // group rows: "<sum> <currency>" per currency of the group's balances
};

// One bar of the balance chart, in list order (the first at the top).
struct WelcomeBar
{
    QString label;      // the name and a blank; one more blank when the balance is no number
    Money value;
    int colorIndex = 0; // palette colour; kUnreadableBar for a balance that is no number
    static constexpr int kUnreadableBar = -1;
};

struct WelcomeData
{
    QList<WelcomeAccount> accounts;   // by file name
    QList<WelcomeRow> rows;
    QList<WelcomeBar> bars;
    QStringList dueNotes;             // names, in list order
    QStringList damaged;              // "<file>: <why>" for each file that could not be read
};

namespace Welcome {

inline const QString kNoGroup = QStringLiteral("Sin grupo");
inline const QString kAccountPrefix = QStringLiteral("       - ");

// The "*.qzf" files of `dataFolder` sorted by name (letter case ignored), each
// with its group and, when the file shows it and `showBalances` ("Ok_Solde")
// is on, its balance. Only the head of each file is read. The open account
// takes the group and balance the window shows. A file that can't be read is
// listed without group or balance and says why in `problem`.
QList<WelcomeAccount> readAccounts(const QString &dataFolder, bool showBalances,
                                   const WelcomeOpenAccount &open = {});

// The groups sorted (Spanish order, letter case ignored; no group first), each
// followed by its accounts in file-name order.
QList<WelcomeRow> buildRows(const QList<WelcomeAccount> &accounts);

// One bar per account with a balance, in file-name order. Readable balances
// take the palette colours in turn (16 of them on a display of many colours,
// else the first 8); a balance that is no number gets a bar of 0 in grey and
// doesn't move the colours on.
QList<WelcomeBar> buildBars(const QList<WelcomeAccount> &accounts, bool highColor);

// The names of the notes whose date falls from `today` to `today + days`, in list order.
QStringList dueNoteNames(const NoteList &notes, const QDate &today, int days);

// Everything the page shows.
WelcomeData gather(const QString &dataFolder, bool showBalances, bool highColor, const NoteList &notes,
                   const QDate &today, int noteDays, const WelcomeOpenAccount &open = {});

} // namespace Welcome
