/*
 * Turns the balance texts of the accounts into a grouped list with sums per currency. scanBalances
 * collects one text per account, BalanceEntry::make derives the currency and the value from it,
 * and buildBalanceRows lays out the entries and adds up their values. An unreadable balance
 * travels along as a flag, so that it spoils just the sums it belongs to.
 */
#include "reports/AccountBalances.h"

#include "storage/AccountFile.h"
#include "model/Utils.h"

#include <QDir>
#include <QFileInfo>

QString extractCurrencySymbol(const QString &balanceText)
{
    // Searches backwards from the end. When nothing stops it, i ends at -1 and the whole text is
    // returned, so a balance that is a single word becomes its own currency.
    qsizetype i = balanceText.size() - 1;
    for (; i >= 0; --i) {
        const QChar c = balanceText.at(i);
        if (c.isSpace() || c.isDigit() || c == u'-' || c == u',')
            break;
    }
    return balanceText.mid(i + 1);
}

std::optional<Money> balanceTextValue(const QString &balanceText)
{
    const QString number = filterNumericChars(balanceText);
    bool digit = false;
    for (QChar c : number)
        digit = digit || c.isDigit();
    // Leaving before the parse keeps nullopt for texts that do have digits but whose number is
    // refused.
    if (!digit)
        return Money();
    return Money::parse(number);
}

BalanceEntry BalanceEntry::make(const QString &group, const QString &name, const QString &balance)
{
    BalanceEntry e;
    // buildBalanceRows compares the cut texts, so groups that share their first 40 characters are
    // listed as one.
    e.group = group.left(40);
    e.name = name.left(60);
    // The currency and the value come from the whole text: a long balance
    // cut to the column's 20 characters would lose its symbol and its last digits.
    e.currency = extractCurrencySymbol(balance).left(4);
    const auto value = balanceTextValue(balance);
    e.readable = value.has_value();
    // An unreadable balance has the value 0, so the value alone can't tell it from a real zero;
    // readable has to be looked at too.
    e.value = value.value_or(Money());
    e.balance = e.readable ? balance.left(20) : kUnreadableBalance.toString();
    return e;
}

namespace {

// A sum of balances, or why it can't be given.
struct BalanceSum
{
    Money sum;
    bool computable = true;

    void add(const BalanceEntry &e)
    {
        sum += e.value;
        // Once false, this stays false. Checking after each addition matters because a later
        // negative balance could pull a saturated sum back to a number that looks right but isn't.
        computable = computable && e.readable && !sum.isSaturated();
    }
};

QString sumText(const BalanceSum &s, const QString &currency)
{
    if (!s.computable)
        return kSumNotComputable.toString();
    return s.sum.toNumber() + QLatin1Char(' ') + currency;
}

} // namespace

QList<BalanceRow> buildBalanceRows(const QList<BalanceEntry> &entries)
{
    // Lists rather than sets, because the order of first appearance is the order of the rows.
    QStringList groups, currencies;
    for (const BalanceEntry &e : entries) {
        if (!groups.contains(e.group))
            groups.append(e.group);
        if (!currencies.contains(e.currency))
            currencies.append(e.currency);
    }
    QList<BalanceRow> rows;
    for (const QString &group : std::as_const(groups)) {
        rows.append({group.isEmpty() ? QStringLiteral(" Sin asociación ") : QLatin1Char(' ') + group, QString(), BalanceRow::GroupIcon});
        for (const BalanceEntry &e : entries)
            if (e.group == group)
                rows.append({QStringLiteral("       - ") + e.name, e.balance, BalanceRow::NoIcon});
        for (const QString &currency : std::as_const(currencies)) {
            // Without this flag, a group holding only € accounts would also get a zero subtotal
            // for a $ seen in another group.
            bool any = false;
            BalanceSum sum;
            for (const BalanceEntry &e : entries)
                if (e.group == group && e.currency == currency) {
                    any = true;
                    sum.add(e);
                }
            if (any)
                rows.append({QStringLiteral("         SUBTOTAL en ") + currency + QLatin1Char(' ') + QString(64, QLatin1Char('.')),
                             sumText(sum, currency), BalanceRow::NoIcon});
        }
    }
    if (!rows.isEmpty()) {
        rows.append({QString(), QString(), BalanceRow::NoIcon});
        // No such flag is needed here: every currency in the list came from at least one entry.
        for (const QString &currency : std::as_const(currencies)) {
            BalanceSum sum;
            for (const BalanceEntry &e : entries)
                if (e.currency == currency)
                    sum.add(e);
            rows.append({QStringLiteral("TOTAL GENERAL en ") + currency + QLatin1Char(' ') + QString(67, QLatin1Char('.')),
                         sumText(sum, currency), BalanceRow::TotalIcon});
        }
    }
    return rows;
}

BalanceScan scanBalances(const QString &dataFolder, const OpenAccountBalance &open, const std::function<void(int, int)> &progress)
{
    BalanceScan scan;
    // An empty path would make QDir look in the current directory.
    if (dataFolder.isEmpty())
        return scan;
    QDir dir(dataFolder);
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.qzf")}, QDir::Files | QDir::Hidden | QDir::System,
                                                  QDir::Name | QDir::IgnoreCase);
    const QString openPath = open.fileName.isEmpty() ? QString() : QFileInfo(open.fileName).absoluteFilePath();
    int done = 0;
    for (const QFileInfo &fi : files) {
        const QString name = fi.completeBaseName();
        if (!openPath.isEmpty() && fi.absoluteFilePath().compare(openPath, Qt::CaseInsensitive) == 0) {
            scan.entries.append(BalanceEntry::make(open.group, name, open.balance));
        } else {
            QString balance, group, error;
            // A false result with an empty error is an account that doesn't show its balance, not
            // a damaged file, so it is left out without a message.
            if (readAccountSummary(fi.absoluteFilePath(), balance, group, &error))
                scan.entries.append(BalanceEntry::make(group, name, balance));
            else if (!error.isEmpty())
                scan.damaged.append(QStringLiteral("%1: %2").arg(fi.fileName(), error));
        }
        // Skipped and damaged files count as well, so the last call reports done equal to total.
        if (progress)
            progress(++done, int(files.size()));
    }
    return scan;
}
