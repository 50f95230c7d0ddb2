#include "Aeb43Import.h"

#include "Dates.h"
#include "StatementImport.h"
#include "UserPrompts.h"
#include "Utils.h"

#include <QHash>
#include <algorithm>

namespace {

// Operation date (day number), side, amount in cents and reference. The
// reference is shared with the operation or the row, never copied.
struct MatchKey
{
    qint32 day;
    bool debit;
    qint64 cents;
    QString reference;

    friend bool operator==(const MatchKey &a, const MatchKey &b)
    {
        return a.day == b.day && a.debit == b.debit && a.cents == b.cents && a.reference == b.reference;
    }
    friend size_t qHash(const MatchKey &k, size_t seed = 0) { return qHashMulti(seed, k.day, k.debit, k.cents, k.reference); }
};

} // namespace

QString aeb43NoAccountMessage()
{
    return QStringLiteral("El archivo no contiene ninguna cuenta AEB 43 (registro de cabecera 11).");
}

QList<bool> aeb43RowsAlreadyInAccount(const OperationList &operations, const QList<ImportRow> &rows)
{
    QList<bool> present(rows.size(), false);
    if (rows.isEmpty())
        return present;
    // How many operations hold each key: each one can answer for one movement.
    QHash<MatchKey, int> available;
    available.reserve(operations.count());
    for (const Operation *op : operations) {
        if (!op->Date.isValid())
            continue;
        const bool debit = !op->Debit.isEmpty();
        const Money amount = debit ? op->Debit.value() : op->Credit.value();
        if (!debit && op->Credit.isEmpty())
            continue;
        ++available[MatchKey{op->Date.day(), debit, amount.cents(), op->Notes}];
    }
    for (int i = 0; i < rows.size(); ++i) {
        const ImportRow &row = rows[i];
        const qint32 day = Dates::parseDay(row.Date);
        if (day == 0)
            continue;
        const bool debit = !row.Debit.isEmpty();
        const Money amount = Money::parseOrZero(debit ? row.Debit : row.Credit);
        const auto it = available.find(MatchKey{day, debit, amount.cents(), replaceReservedChars(row.Notes)});
        if (it == available.end() || it.value() == 0)
            continue;
        --it.value();
        present[i] = true;
    }
    return present;
}

Aeb43PresentAnswer askAeb43AlreadyPresent(UserPrompts &prompts, int count)
{
    const QString text = count == 1
                             ? QStringLiteral("1 movimiento parece estar ya en la cuenta. ¿Importarlo también?")
                             : QStringLiteral("%1 movimientos parecen estar ya en la cuenta. ¿Importarlos también?")
                                   .arg(count);
    switch (prompts.messageDialog(text, mtConfirmation, mbYes | mbNo | mbCancel)) {
    case mrYes: return Aeb43PresentAnswer::ImportAll;
    case mrNo: return Aeb43PresentAnswer::LeaveOut;
    default: return Aeb43PresentAnswer::Cancel;
    }
}

Aeb43ImportResult importAeb43Rows(Account &account, UserPrompts &prompts, QList<ImportRow> rows, bool &modified)
{
    Aeb43ImportResult result;
    const QList<bool> present = aeb43RowsAlreadyInAccount(account.Operations, rows);
    result.alreadyPresent = int(std::count(present.cbegin(), present.cend(), true));
    bool leaveOut = false;
    if (result.alreadyPresent > 0) {
        switch (askAeb43AlreadyPresent(prompts, result.alreadyPresent)) {
        case Aeb43PresentAnswer::ImportAll: break;
        case Aeb43PresentAnswer::LeaveOut: leaveOut = true; break;
        case Aeb43PresentAnswer::Cancel: result.cancelled = true; return result;
        }
    }

    QHash<QString, const Payee *> payees;
    for (const Payee *p : account.Payees) {
        const QString key = p->Name.toCaseFolded();
        if (!payees.contains(key))
            payees.insert(key, p);
    }
    for (int i = 0; i < rows.size(); ++i) {
        ImportRow &row = rows[i];
        if (const Payee *p = payees.value(row.Payee.toCaseFolded())) {
            row.Category = p->Category;
            row.Subcategory = p->Subcategory;
        }
        row.State = leaveOut && present[i] ? RowState::Present : RowState::New;
    }
    if (leaveOut)
        result.leftOut = result.alreadyPresent;
    StatementImport import(ImportMode::CSV);   // the value dates are kept
    import.setRows(std::move(rows));
    if (import.buildFinalList() == 0)
        return result;
    result.appended = import.ImportIntoAccount(account, ImportScope::All, {}, ImportMark::None, modified);
    return result;
}
