#include "importing/Aeb43Import.h"

#include "model/Dates.h"
#include "importing/StatementImport.h"
#include "model/UserPrompts.h"
#include "model/Utils.h"

#include <QHash>
#include <algorithm>

namespace {

// What the bank wrote of a movement and the import stored unchanged:
// operation date and value date (day numbers), side and amount in cents.
struct MovementKey
{
    qint32 day;
    qint32 valueDay;
    bool debit;
    qint64 cents;

    friend bool operator==(const MovementKey &a, const MovementKey &b)
    {
        return a.day == b.day && a.valueDay == b.valueDay && a.debit == b.debit && a.cents == b.cents;
    }
    friend size_t qHash(const MovementKey &k, size_t seed = 0)
    {
        return qHashMulti(seed, k.day, k.valueDay, k.debit, k.cents);
    }
};

// The references (indexes into `references`) that an operation still holds
// as the import stored them: the whole payee (payee concept 1), or texts of
// the notes, which the import joins with "/" (a reference may hold a "/" itself).
QList<int> carriedReferences(const Operation &op, const QHash<QString, int> &references, qsizetype longest)
{
    QList<int> found;
    const auto add = [&](const QString &text) {
        const auto it = references.constFind(text);
        if (it != references.cend() && !found.contains(it.value()))
            found.append(it.value());
    };
    if (!op.Payee.isEmpty())
        add(op.Payee);
    const QStringList texts = op.Notes.split(u'/');
    for (qsizetype a = 0; a < texts.size(); ++a) {
        QString joined = texts[a];
        for (qsizetype b = a;; ) {
            if (joined.size() > longest)
                break;
            add(joined);
            if (++b == texts.size())
                break;
            joined += u'/' + texts[b];
        }
    }
    return found;
}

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

    // The movements by key, in file order.
    QHash<MovementKey, QList<int>> rowsByKey;
    for (int i = 0; i < rows.size(); ++i) {
        const ImportRow &row = rows[i];
        const qint32 day = Dates::parseDay(row.Date);
        if (day == 0)
            continue;
        const qint32 valueDay = row.DateValue.isEmpty() ? day : Dates::parseDay(row.DateValue);
        const bool debit = !row.Debit.isEmpty();
        const Money amount = Money::parseOrZero(debit ? row.Debit : row.Credit);
        rowsByKey[MovementKey{day, valueDay, debit, amount.cents()}].append(i);
    }
    // The operations that share a key with some movement.
    QHash<MovementKey, QList<const Operation *>> operationsByKey;
    for (const Operation *op : operations) {
        if (!op->Date.isValid())
            continue;
        const bool debit = !op->Debit.isEmpty();
        if (!debit && op->Credit.isEmpty())
            continue;
        const Money amount = debit ? op->Debit.value() : op->Credit.value();
        // An operation without a value date took its operation date.
        const qint32 valueDay = op->DateValue.isValid() ? op->DateValue.day() : op->Date.day();
        const MovementKey key{op->Date.day(), valueDay, debit, amount.cents()};
        if (rowsByKey.contains(key))
            operationsByKey[key].append(op);
    }

    for (auto it = rowsByKey.cbegin(); it != rowsByKey.cend(); ++it) {
        const QList<const Operation *> candidates = operationsByKey.value(it.key());
        if (candidates.isEmpty())
            continue;
        const QList<int> &movements = it.value();
        // The references of these movements, as the import stores them.
        QHash<QString, int> references;
        QList<int> referenceOf(movements.size(), -1);
        qsizetype longest = 0;
        for (qsizetype m = 0; m < movements.size(); ++m) {
            const QString reference = replaceReservedChars(rows[movements[m]].Reference);
            if (reference.isEmpty())
                continue;
            referenceOf[m] = int(references.size());
            const auto known = references.constFind(reference);
            if (known != references.cend())
                referenceOf[m] = known.value();
            else
                references.insert(reference, referenceOf[m]);
            longest = qMax(longest, reference.size());
        }
        // The operations that still carry each reference, and those that
        // carry none of them.
        QList<QList<qsizetype>> carrying(references.size());
        QList<qsizetype> carryingNone;
        for (qsizetype j = 0; j < candidates.size(); ++j) {
            const QList<int> carried = references.isEmpty() ? QList<int>()
                                                            : carriedReferences(*candidates[j], references, longest);
            for (int r : carried)
                carrying[r].append(j);
            if (carried.isEmpty())
                carryingNone.append(j);
        }
        // Each operation answers for one movement. First the operations that
        // carry a movement's own reference; then, for the movements left, one
        // that carries none of these references (its texts were edited since,
        // or the bank gave no reference): an operation that carries another
        // movement's reference is that movement's, not this one's.
        QList<bool> used(candidates.size(), false);
        QList<qsizetype> next(references.size(), 0);
        for (qsizetype m = 0; m < movements.size(); ++m) {
            const int r = referenceOf[m];
            if (r < 0)
                continue;
            qsizetype &at = next[r];
            while (at < carrying[r].size() && used[carrying[r][at]])
                ++at;
            if (at < carrying[r].size()) {
                used[carrying[r][at]] = true;
                present[movements[m]] = true;
            }
        }
        qsizetype nextFree = 0;
        for (qsizetype m = 0; m < movements.size() && nextFree < carryingNone.size(); ++m) {
            if (present[movements[m]])
                continue;
            used[carryingNone[nextFree++]] = true;
            present[movements[m]] = true;
        }
    }
    return present;
}

Aeb43PresentAnswer askAeb43AlreadyPresent(UserPrompts &prompts, int count)
{
    const QString text = count == 1
                             ? QStringLiteral("1 movimiento parece estar ya en la cuenta. ¿Importarlo también?")
                             : QStringLiteral("%1 movimientos parecen estar ya en la cuenta. ¿Importarlos también?")
                                   .arg(count);
    // Enter leaves them out: importing a statement twice doubles its movements.
    switch (prompts.messageDialog(text, mtConfirmation, mbYes | mbNo | mbCancel, mrNo)) {
    case mrYes: return Aeb43PresentAnswer::ImportAll;
    case mrNo: return Aeb43PresentAnswer::LeaveOut;
    default: return Aeb43PresentAnswer::Cancel;
    }
}

Aeb43ImportResult importAeb43Rows(AccountEdit &edit, UserPrompts &prompts, QList<ImportRow> rows)
{
    const Account &account = edit.account();
    Aeb43ImportResult result;
    const QList<bool> present = aeb43RowsAlreadyInAccount(account.Operations, rows);
    result.alreadyPresent = int(std::count(present.cbegin(), present.cend(), true));
    bool leaveOut = false;
    if (result.alreadyPresent > 0) {
        switch (askAeb43AlreadyPresent(prompts, result.alreadyPresent)) {
        case Aeb43PresentAnswer::ImportAll: break;
        case Aeb43PresentAnswer::LeaveOut: leaveOut = true; break;
        case Aeb43PresentAnswer::Cancel: result.cancelled = true; edit.discard(); return result;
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
    if (import.buildFinalList() == 0) {
        edit.discard();
        return result;
    }
    result.appended = import.ImportIntoAccount(edit, ImportScope::All, {}, ImportMark::None);
    return result;
}
