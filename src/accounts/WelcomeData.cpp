/*
 * Gathers what a welcome page shows: the accounts found in a data folder, grouped rows with
 * totals, bars for the balances, and the names of due notes. gather() runs the steps, and the
 * account list must be read first because the rows, the bars and the damaged-file list are all
 * derived from it. Balances travel as text and are parsed separately for rows and bars, so an
 * account with an empty balance still gets a row but adds to no total and has no bar. Nothing is
 * kept between calls.
 */
#include "accounts/WelcomeData.h"

#include "reports/AccountBalances.h"
#include "storage/AccountFile.h"
#include "notes/NoteBodies.h"
#include "model/Utils.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

namespace Welcome {

namespace {

bool samePath(const QString &a, const QString &b)
{
    // An empty path matches nothing, so when no account is open each file is read from disk.
    return !a.isEmpty() && !b.isEmpty()
        && QFileInfo(a).absoluteFilePath().compare(QFileInfo(b).absoluteFilePath(), Qt::CaseInsensitive) == 0;
}

// The value of a balance text, nullopt when it holds no number.
std::optional<Money> balanceValue(const QString &balance)
{
    return Money::parse(filterNumericChars(balance));
}

} // namespace

QList<WelcomeAccount> readAccounts(const QString &dataFolder, bool showBalances, const WelcomeOpenAccount &open)
{
    QList<WelcomeAccount> list;
    if (dataFolder.isEmpty())
        return list;
    const QDir dir(dataFolder);
    // This name order, ignoring case, carries through to the rows within a group and to the bars.
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.qzf")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    list.reserve(files.size());
    for (const QFileInfo &fi : files) {
        WelcomeAccount a;
        a.fileName = fi.fileName();
        // Only the shown name is cut; fileName stays whole because it identifies the file on disk.
        a.name = fi.completeBaseName().left(60);
        // The open account takes its group and balance from the caller instead of from its file,
        // and so never gets a problem text.
        if (samePath(fi.absoluteFilePath(), open.fileName)) {
            a.group = open.group.left(40);
            if (showBalances)
                a.balance = open.balance.left(20);
        } else {
            QString balance, group, error;
            const bool shown = readAccountSummary(fi.absoluteFilePath(), balance, group, &error);
            // On an error group and balance stay empty, so the account is listed under the empty
            // group and counts in no total.
            if (!error.isEmpty()) {
                a.problem = error;
            } else {
                a.group = group.left(40);
                if (shown && showBalances)
                    a.balance = balance.left(20);
            }
        }
        list.append(a);
    }
    return list;
}

QList<WelcomeRow> buildRows(const QList<WelcomeAccount> &accounts)
{
    // Groups are told apart by exact text, so "Casa" and "casa" get separate headers; the collator
    // below may rank them equal, and the stable sort then keeps their order of first appearance.
    QStringList groups;
    for (const WelcomeAccount &a : accounts)
        if (!groups.contains(a.group))
            groups.append(a.group);
    QCollator collator(QLocale(QLocale::Spanish, QLocale::Spain));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(groups.begin(), groups.end(), [&](const QString &x, const QString &y) {
        // The empty group sorts first. Two empty names must give false, as the sort needs a strict
        // ordering.
        if (x.isEmpty() || y.isEmpty())
            return x.isEmpty() && !y.isEmpty();
        return collator.compare(x, y) < 0;
    });

    QList<WelcomeRow> rows;
    rows.reserve(accounts.size() + groups.size());
    for (const QString &group : std::as_const(groups)) {
        WelcomeRow header;
        header.kind = WelcomeRow::GroupRow;
        header.caption = QLatin1Char(' ') + (group.isEmpty() ? kNoGroup : group);
        QStringList currencies;
        QList<Money> sums;
        // The header is copied into the list before its totals are known, and later appends may
        // move the elements, so it is found again by index.
        const qsizetype headerIndex = rows.size();
        rows.append(header);
        for (const WelcomeAccount &a : accounts) {
            if (a.group != group)
                continue;
            WelcomeRow row;
            row.kind = WelcomeRow::AccountRow;
            row.caption = kAccountPrefix + a.name;
            row.balance = a.balance;
            row.fileName = a.fileName;
            row.problem = a.problem;
            rows.append(row);
            if (const auto value = balanceValue(a.balance); value && !a.balance.isEmpty()) {
                const QString currency = extractCurrencySymbol(a.balance);
                qsizetype i = currencies.indexOf(currency);
                // currencies and sums run in parallel, one entry per symbol in order of first
                // appearance: balances of 10 €, 5 $ and 2 € give 12 for € and 5 for $.
                if (i < 0) {
                    currencies.append(currency);
                    sums.append(Money());
                    i = currencies.size() - 1;
                }
                sums[i] += *value;
            }
        }
        // Trimming drops the space left at the end when a balance has no symbol.
        for (qsizetype i = 0; i < currencies.size(); ++i)
            rows[headerIndex].totals.append((sums[i].toNumber() + QLatin1Char(' ') + currencies[i]).trimmed());
    }
    return rows;
}

QList<WelcomeBar> buildBars(const QList<WelcomeAccount> &accounts, bool highColor)
{
    const int colours = highColor ? 16 : 8;
    QList<WelcomeBar> bars;
    int next = 0;
    for (const WelcomeAccount &a : accounts) {
        if (a.balance.isEmpty())
            continue;
        WelcomeBar bar;
        bar.label = a.name + QLatin1Char(' ');
        if (const auto value = balanceValue(a.balance)) {
            bar.value = *value;
            bar.colorIndex = next;
            // Only readable balances advance the colour: with 8 colours, the ninth readable bar is
            // back at index 0.
            next = (next + 1) % colours;
        } else {
            bar.label += QLatin1Char(' ');
            bar.colorIndex = WelcomeBar::kUnreadableBar;
        }
        bars.append(bar);
    }
    return bars;
}

QStringList dueNoteNames(const NoteList &notes, const QDate &today, int days)
{
    QStringList names;
    // Names keep the order of the note list.
    for (const Note *n : notes)
        if (NoteBodies::isDue(*n, today, days))
            names.append(n->Name);
    return names;
}

WelcomeData gather(const QString &dataFolder, bool showBalances, bool highColor, const NoteList &notes,
                   const QDate &today, int noteDays, const WelcomeOpenAccount &open)
{
    WelcomeData data;
    data.dueNotes = dueNoteNames(notes, today, noteDays);
    data.accounts = readAccounts(dataFolder, showBalances, open);
    data.rows = buildRows(data.accounts);
    data.bars = buildBars(data.accounts, highColor);
    for (const WelcomeAccount &a : std::as_const(data.accounts))
        if (!a.problem.isEmpty())
            data.damaged.append(a.fileName + QStringLiteral(": ") + a.problem);
    return data;
}

} // namespace Welcome
