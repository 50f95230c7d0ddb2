#include "AccountBalances.h"

#include "AccountFile.h"
#include "Utils.h"

#include <QDir>
#include <QFileInfo>

QString extractCurrencySymbol(const QString &balanceText)
{
    qsizetype i = balanceText.size() - 1;
    for (; i >= 0; --i) {
        const QChar c = balanceText.at(i);
        if (c.isSpace() || c.isDigit() || c == u'-' || c == u',')
            break;
    }
    return balanceText.mid(i + 1);
}

Money balanceTextValue(const QString &balanceText)
{
    return Money::parseOrZero(filterNumericChars(balanceText));
}

BalanceEntry BalanceEntry::make(const QString &group, const QString &name, const QString &balance)
{
    BalanceEntry e;
    e.group = group.left(40);
    e.name = name.left(60);
    e.balance = balance.left(20);
    e.currency = extractCurrencySymbol(e.balance).left(4);
    e.value = balanceTextValue(e.balance);
    return e;
}

namespace {

QString sumText(Money sum, const QString &currency)
{
    return sum.toNumber() + QLatin1Char(' ') + currency;
}

} // namespace

QList<BalanceRow> buildBalanceRows(const QList<BalanceEntry> &entries)
{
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
            bool any = false;
            Money sum;
            for (const BalanceEntry &e : entries)
                if (e.group == group && e.currency == currency) {
                    any = true;
                    sum += e.value;
                }
            if (any)
                rows.append({QStringLiteral("         SUBTOTAL en ") + currency + QLatin1Char(' ') + QString(64, QLatin1Char('.')),
                             sumText(sum, currency), BalanceRow::NoIcon});
        }
    }
    if (!rows.isEmpty()) {
        rows.append({QString(), QString(), BalanceRow::NoIcon});
        for (const QString &currency : std::as_const(currencies)) {
            Money sum;
            for (const BalanceEntry &e : entries)
                if (e.currency == currency)
                    sum += e.value;
            rows.append({QStringLiteral("TOTAL GENERAL en ") + currency + QLatin1Char(' ') + QString(67, QLatin1Char('.')),
                         sumText(sum, currency), BalanceRow::TotalIcon});
        }
    }
    return rows;
}

BalanceScan scanBalances(const QString &dataFolder, const OpenAccountBalance &open, const std::function<void(int, int)> &progress)
{
    BalanceScan scan;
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
            if (readAccountSummary(fi.absoluteFilePath(), balance, group, &error))
                scan.entries.append(BalanceEntry::make(group, name, balance));
            else if (!error.isEmpty())
                scan.damaged.append(QStringLiteral("%1: %2").arg(fi.fileName(), error));
        }
        if (progress)
            progress(++done, int(files.size()));
    }
    return scan;
}
