/*
 * Sorts the lists of an open account, adds up its register balances and looks up payees by name.
 * Operations are sorted on one 64-bit key each, while schedules, budgets, payees, types and notes
 * are compared record by record, names by Spanish collation. sortOperations leaves its key in
 * m_sortKey, which both balance walks read to choose their direction. A sort does not touch the
 * running balances, so a walk has to follow it before they fit the new order. Payee lookups use a
 * hash built at the first find() and then maintained by PayeeList's own methods.
 */
#include "model/Account.h"

#include "model/Utils.h"

#include <QCollator>
#include <QLocale>
#include <cmath>
#include <unordered_map>

// Returns -1, 0 or 1. Lower case is folded to upper, so '_' sorts after every ASCII letter, and
// accented letters are compared by their raw code: "ñ" and "Ñ" differ here. textRankKeys relies on
// a result of 0 to give two texts the same rank.
int compareTextAsciiFold(QStringView a, QStringView b)
{
    // Texts read from a file are mostly the very same shared string.
    if (a.constData() == b.constData() && a.size() == b.size())
        return 0;
    const qsizetype n = qMin(a.size(), b.size());
    const QChar *pa = a.constData();
    const QChar *pb = b.constData();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t ca = pa[i].unicode(), cb = pb[i].unicode();
        if (ca >= u'a' && ca <= u'z')
            ca -= 32;
        if (cb >= u'a' && cb <= u'z')
            cb -= 32;
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // The common part is equal, so the shorter text goes first: "caja" against "CAJAS" matches
    // over four characters and gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

namespace {
const QCollator &spanishCollator()
{
    // Built at the first call and shared by all later ones, because the sorts call it at each
    // comparison and setting up a collator is costly.
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Spanish, QLocale::Spain));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}
} // namespace

int compareTextLocale(const QString &a, const QString &b)
{
    // The collator promises only the sign of its result, so it is reduced to -1, 0 or 1.
    const int r = spanishCollator().compare(a, b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

Account::Account()
{
    clearUserData();
}

Account::~Account() = default;

namespace {
// The key of a date order: the day, then the order number, as one unsigned
// number (both offset so that negative values keep their place).
quint64 dateKey(const Operation *o)
{
    // Flipping the top bit maps the signed range onto the unsigned one in order: day -1 becomes
    // 0x7FFFFFFF, day 0 becomes 0x80000000 and day 1 becomes 0x80000001. The day fills the high
    // half, so the order number decides only between equal days.
    return (quint64(quint32(o->Date.day()) ^ 0x80000000u) << 32) | quint64(quint32(o->Id) ^ 0x80000000u);
}

// The sort key of each operation, in list order: the rank of its text among
// the distinct texts of the list (equal texts by compareTextAsciiFold share a
// rank), then its order number. Texts read from a file share one string per
// distinct value, so the distinct ones are few and are told apart by their
// data and size in a flat table; only they are compared, each by its own
// characters (no step through the operation).
template <class Field>
std::vector<quint64> textRankKeys(const OperationList &list, Field field)
{
    struct Distinct
    {
        // Borrowed from the operation's own string, so the operations must not change while the
        // keys are being built.
        const QChar *data;
        qsizetype size;
        quint32 index; // in order of first sight
    };
    // Two equal texts held in different buffers get two entries here; they are brought together
    // later, when the ranks are given out.
    std::vector<Distinct> distinct;
    // Open addressing on the string's data and size; table hold index + 1.
    std::vector<quint32> table(1024);
    // Gives the first slot to try. The mask works only while the table size is a power of two,
    // which doubling from 1024 preserves. It keeps just the low bits, so the high bits of the
    // product are folded down into them first.
    const auto slotFor = [&table](const QChar *data, qsizetype size) {
        size_t h = (reinterpret_cast<quintptr>(data) >> 3) * 0x9E3779B97F4A7C15ull ^ size_t(size);
        h ^= h >> 29;
        return h & (table.size() - 1);
    };
    const auto grow = [&] {
        std::vector<quint32> bigger(table.size() * 2);
        // Swapped in before the entries are placed again, since slotFor takes its mask from the
        // current table size. The entries are known to differ, so a free slot is all that has to
        // be looked for.
        table.swap(bigger);
        for (const Distinct &d : distinct) {
            size_t i = slotFor(d.data, d.size);
            while (table[i])
                i = (i + 1) & (table.size() - 1);
            table[i] = d.index + 1;
        }
    };
    std::vector<quint64> keys;
    keys.reserve(size_t(list.count()));
    for (const Operation *o : list) {
        const QString &t = field(o);
        const QChar *data = t.constData();
        const qsizetype size = t.size();
        size_t i = slotFor(data, size);
        quint32 index;
        for (;;) {
            // 0 marks a free slot, which is why slots store the index plus 1.
            const quint32 s = table[i];
            if (!s) {
                index = quint32(distinct.size());
                distinct.push_back({data, size, index});
                table[i] = index + 1;
                // Keeps the table at most half full, so that probing always reaches a free slot
                // and the loop ends. The 513th distinct text makes 1026 > 1024 and doubles the
                // table to 2048. The new entry is already in the distinct list, so grow() places
                // it too.
                if (distinct.size() * 2 > table.size())
                    grow();
                break;
            }
            const Distinct &d = distinct[s - 1];
            if (d.data == data && d.size == size) {
                index = s - 1;
                break;
            }
            i = (i + 1) & (table.size() - 1);
        }
        // The high half holds the index of first sight for now, because ranks are unknown until
        // all texts have been seen. The low half is the order number, offset as in dateKey.
        keys.push_back((quint64(index) << 32) | quint64(quint32(o->Id) ^ 0x80000000u));
    }
    table = {};
    const auto compare = [](const Distinct &a, const Distinct &b) {
        return compareTextAsciiFold(QStringView(a.data, a.size), QStringView(b.data, b.size));
    };
    // Each keeps its index of first sight: sorted in place.
    std::sort(distinct.begin(), distinct.end(), [&](const Distinct &a, const Distinct &b) { return compare(a, b) < 0; });
    // Leads from the index of first sight to the rank. With "Luz", "LUZ" and "Agua" seen as 0, 1
    // and 2, the sorted order starts with "Agua": rankOf[2] is 0, and rankOf[0] and rankOf[1] are
    // both 1.
    std::vector<quint32> rankOf(distinct.size());
    quint32 rank = 0;
    for (size_t i = 0; i < distinct.size(); ++i) {
        if (i > 0 && compare(distinct[i - 1], distinct[i]) != 0)
            ++rank;
        rankOf[distinct[i].index] = rank;
    }
    // Replaces the index in the high half by its rank and leaves the order number alone, so
    // operations with equal texts stay in order-number order.
    for (quint64 &k : keys)
        k = (quint64(rankOf[k >> 32]) << 32) | (k & 0xFFFFFFFFu);
    return keys;
}
} // namespace

void Account::sortOperations(int key)
{
    m_sortKey = key;
    // Unreadable dates have day 0 and come before every real date; ties go by
    // order number so that the order is total and 12 is the exact reverse of 11.
    // Each order is a flat key per operation, sorted once.
    switch (key) {
    case 11:
        Operations.sortByKey(dateKey);
        break;
    case 12:
        // Complementing an unsigned key reverses its order in both halves at once, so order
        // numbers descend within a day as well.
        Operations.sortByKey([](const Operation *o) { return ~dateKey(o); });
        break;
    case 1: case 2: case 3: case 4: case 5: {
        // The return type is spelled out because a plain lambda would return a QString by value, a
        // copy for each operation.
        const auto field = [key](const Operation *o) -> const QString & {
            switch (key) {
            case 1: return o->Type;
            case 2: return o->Payee;
            case 3: return o->Category;
            case 4: return o->Subcategory;
            default: return o->Notes;
            }
        };
        Operations.sortByKeys(textRankKeys(Operations, field));
        break;
    }
    default:
        break; // every pair equal: the list stays as it is
    }
}

void Account::sortSchedules()
{
    // Schedules that tie on all four criteria may come out in any order, as std::sort is not
    // stable.
    Schedules.sort([](const Schedule *a, const Schedule *b) {
        if (a->OperationType != b->OperationType)
            return a->OperationType > b->OperationType; // income first
        // The dates are stored as text, so they are compared as day numbers rather than character
        // by character.
        const qint32 da = Dates::parseDay(a->StartDate), db = Dates::parseDay(b->StartDate);
        if (da != db)
            return da < db;
        int c = compareTextLocale(a->Type, b->Type);
        if (c != 0)
            return c < 0;
        c = compareTextLocale(a->Payee, b->Payee);
        return c < 0;
    });
}

void Account::sortBudgets()
{
    // Expenses (0) come first here, the opposite of the schedules and the types. The period is
    // compared as text, not by its length in time.
    Budgets.sort([](const BudgetLine *a, const BudgetLine *b) {
        if (a->OperationType != b->OperationType)
            return a->OperationType < b->OperationType;
        int c = compareTextLocale(a->Category, b->Category);
        if (c != 0)
            return c < 0;
        c = compareTextLocale(a->Subcategory, b->Subcategory);
        if (c != 0)
            return c < 0;
        return compareTextLocale(a->Period, b->Period) < 0;
    });
}

void Account::sortPayees()
{
    // Sorting moves the owning pointers and not the payees, so the name index stays valid. It can
    // change which of several payees with the same name find() returns, since that is the first in
    // list order.
    Payees.sort([](const Payee *a, const Payee *b) { return compareTextLocale(a->Name, b->Name) < 0; });
}

void Account::sortTypes()
{
    Types.sort([](const PaymentType *a, const PaymentType *b) {
        if (a->OperationType != b->OperationType)
            return a->OperationType > b->OperationType; // credit types first
        return compareTextLocale(a->Name, b->Name) < 0;
    });
}

void Account::sortNotes()
{
    // The date plays no part: notes with equal names may come in any order.
    Notes.sort([](const Note *a, const Note *b) { return compareTextLocale(a->Name, b->Name) < 0; });
}

Balances Account::ComputeBalances(const QString &statement)
{
    return computeBalances(statement, nullptr);
}

Balances Account::computeFilteredBalances(const QString &statement, const OperationFilter &accepts)
{
    return computeBalances(statement, &accepts);
}

// Null `accepts` means no filter. Sums are kept as whole cents in 64-bit integers, so no rounding
// builds up along the walk.
Balances Account::computeBalances(const QString &statement, const OperationFilter *accepts)
{
    Money statementValue;
    if (!statement.isEmpty() && statement != QLatin1String("-"))
        statementValue = Money::parseOrZero(statement);
    const qint32 today = Dates::todayDay();

    qint64 debits = 0, credits = 0, pointedDebits = 0, pointedCredits = 0, todaySum = 0, valueSum = 0;
    const int n = Operations.count();
    // Key 12 puts the newest operation first. Reading from the end adds up from the oldest, so the
    // top row ends up with the full balance.
    const bool backwards = m_sortKey == 12;
    for (int k = 0; k < n; ++k) {
        Operation *op = Operations.at(backwards ? n - 1 - k : k);
        // The filter is tested for being empty before it is called, because calling an empty
        // std::function throws. A skipped operation enters none of the sums.
        if (accepts && *accepts && !(*accepts)(*op))
            continue;
        const qint64 d = op->Debit.value().cents();
        const qint64 c = op->Credit.value().cents();
        debits += d;
        credits += c;
        // Any mark that is not empty counts, so pointed and reconciled operations are added alike.
        if (!op->Mark.isEmpty()) {
            pointedDebits += d;
            pointedCredits += c;
        }
        op->Balance = Money::fromCents(credits - debits);
        // An unreadable date has day 0, which would pass the comparison with today, hence the
        // validity test. Operations with unreadable or future dates still count in Final.
        if (op->Date.isValid() && op->Date.day() <= today)
            todaySum += c - d;
        if (op->DateValue.isValid() && op->DateValue.day() <= today)
            valueSum += c - d;
    }
    Balances b;
    b.Final = Money::fromCents(credits - debits);
    b.Pointed = Money::fromCents(pointedCredits - pointedDebits);
    b.Today = Money::fromCents(todaySum);
    b.ValueToday = Money::fromCents(valueSum);
    // With 950.00 pointed and a statement of 1000.00 the difference is -50.00; it reaches zero
    // when the two agree.
    b.Difference = b.Pointed - statementValue;
    return b;
}

Account::RegisterBalances Account::computeRegisterBalances(const QString &statement, bool filterActive,
                                                           const OperationFilter &accepts,
                                                           std::vector<Operation *> *accepted)
{
    Money statementValue;
    if (!statement.isEmpty() && statement != QLatin1String("-"))
        statementValue = Money::parseOrZero(statement);
    const qint32 today = Dates::todayDay();

    // One set of running sums in cents. The walk keeps two, so the filtered figures need no second
    // pass. Here `today` and `value` are sums, while the day itself comes in as todayDay.
    struct Sums
    {
        qint64 debits = 0, credits = 0, pointedDebits = 0, pointedCredits = 0, today = 0, value = 0;
        void add(const Operation &op, qint64 d, qint64 c, qint32 todayDay)
        {
            debits += d;
            credits += c;
            if (!op.Mark.isEmpty()) {
                pointedDebits += d;
                pointedCredits += c;
            }
            if (op.Date.isValid() && op.Date.day() <= todayDay)
                today += c - d;
            if (op.DateValue.isValid() && op.DateValue.day() <= todayDay)
                this->value += c - d;
        }
        Balances result(Money statementValue) const
        {
            Balances b;
            b.Final = Money::fromCents(credits - debits);
            b.Pointed = Money::fromCents(pointedCredits - pointedDebits);
            b.Today = Money::fromCents(today);
            b.ValueToday = Money::fromCents(value);
            b.Difference = b.Pointed - statementValue;
            return b;
        }
    } all, filtered;

    const int n = Operations.count();
    if (accepted) {
        accepted->clear();
        accepted->reserve(size_t(n));
    }
    const bool backwards = m_sortKey == 12;
    for (int k = 0; k < n; ++k) {
        Operation *op = Operations.at(backwards ? n - 1 - k : k);
        const qint64 d = op->Debit.value().cents();
        const qint64 c = op->Credit.value().cents();
        all.add(*op, d, c, today);
        // Evaluated even when filterActive is false, so `accepted` is still narrowed by the filter
        // in that case; pass an empty filter to receive every operation.
        const bool ok = !accepts || accepts(*op);
        // With the filter active, take a credit of 100 accepted, a debit of 30 rejected and a
        // credit of 20 accepted. Their running balances are 100, 70 and 120: the rejected one
        // shows the overall balance, the accepted ones the filtered balance.
        if (filterActive && ok) {
            filtered.add(*op, d, c, today);
            op->Balance = Money::fromCents(filtered.credits - filtered.debits);
        } else {
            op->Balance = Money::fromCents(all.credits - all.debits);
        }
        if (ok && accepted)
            accepted->push_back(op);
    }
    // The backwards walk collected the operations from the end of the list, so they are turned
    // round into list order.
    if (accepted && backwards)
        std::reverse(accepted->begin(), accepted->end());
    RegisterBalances r;
    r.All = all.result(statementValue);
    r.Filtered = filterActive ? filtered.result(statementValue) : r.All;
    return r;
}

// Also run by the constructor, so for a new account the values set here win over the initialisers
// in AccountDetails. A default changed in one place has to be changed in the other.
void Account::clearUserData()
{
    AccountDetails &u = User;
    // SiteBank, the opening balance, the creation date, the overdraft and
    // maximum amounts and the alert switches keep their values.
    u.Name = QString(); u.Surname = QString(); u.Address1 = QString(); u.Address2 = QString();
    u.PostCode = QString(); u.City = QString(); u.Bank = QString(); u.BankAddress1 = QString();
    u.BankAddress2 = QString(); u.CodeBank = QString(); u.CityBank = QString(); u.TelBank = QString();
    u.FaxBank = QString(); u.IdBank = QString(); u.IdBranch = QString(); u.IdControlDigits = QString();
    u.IdAccount = QString(); u.IdIban = QString(); u.IdBic = QString(); u.Password = QString();
    u.CurrencyString = QStringLiteral("\u20AC");
    u.LastSaved = QString(); u.Reconciliation = QString();
    u.ScheduleDetails = true;
    u.ScheduleInsert = true;
    u.ScheduleDayMin = 61;
    u.BalanceAllowed = true;
    u.Crypt = true;
    u.CounterValue = false;
    u.CounterMultiply = 0;
    u.CounterRate = 6.55957;
    u.CounterCurrency = QString();
    u.Group = QString();
}

void Account::addTypeIfMissing(const QString &name, bool hasDebit)
{
    // Names are matched without regard to case. A type that already exists keeps its debit or
    // credit side, whatever hasDebit says.
    if (name.isEmpty() || indexOfType(Types, name) >= 0)
        return;
    auto *t = new PaymentType;
    t->Name = replaceReservedChars(name);
    t->OperationType = hasDebit ? 0 : 1;
    Types.append(t);
}

void Account::addPayeeIfMissing(const QString &name)
{
    if (name.isEmpty() || Payees.find(name))
        return;
    auto *t = new Payee;
    // The name has to be set before the append: find() has just built the index, and append files
    // the payee under the name it has at that moment.
    t->Name = replaceReservedChars(name);
    Payees.append(t);
}

Operation *Account::appendOperation(std::unique_ptr<Operation> op)
{
    // Read before the append, when the count equals the position the operation is about to take:
    // the first one gets 0. `op` must not be null.
    op->Id = Operations.count();
    return Operations.append(std::move(op));
}

int indexOfPayee(const PayeeList &list, const QString &name)
{
    // The hash gives the payee, but its position still takes a walk through the list, so prefer
    // find() where the position is not needed.
    const Payee *p = list.find(name);
    return p ? list.indexOf(p) : -1;
}

// ---- The payee list's name index ---------------------------------------------

Payee *PayeeList::append(Payee *item)
{
    // The base methods are not virtual: a call through a RecordList<Payee> reference would skip
    // the indexing done here.
    RecordList<Payee>::append(item);
    indexItem(item);
    return item;
}

Payee *PayeeList::append(std::unique_ptr<Payee> item)
{
    return append(item.release());
}

Payee *PayeeList::insert(int i, Payee *item)
{
    RecordList<Payee>::insert(i, item);
    indexItem(item);
    return item;
}

void PayeeList::removeAt(int i)
{
    // Must come first: the removal frees the payee, and its name is needed to find the index
    // entry. `i` has to be a valid position.
    unindexItem(at(i));
    RecordList<Payee>::removeAt(i);
}

std::unique_ptr<Payee> PayeeList::take(int i)
{
    // Dropped from the index while still listed, because the caller owns the payee afterwards and
    // may free it at any time.
    unindexItem(at(i));
    return RecordList<Payee>::take(i);
}

// Repeats the base method so that it calls this class's removeAt; the base version would call its
// own and leave a dangling pointer in the index.
bool PayeeList::remove(const Payee *item)
{
    const int i = indexOf(item);
    if (i < 0)
        return false;
    removeAt(i);
    return true;
}

void PayeeList::clear()
{
    RecordList<Payee>::clear();
    m_index.clear();
    m_indexed = false;
}

void PayeeList::rename(Payee *item, const QString &name)
{
    // The order matters: the entry is looked up under the old name and added again under the new
    // one. If the lookup fails, the whole index is dropped, indexItem does nothing and the next
    // find() rebuilds it.
    unindexItem(item);
    item->Name = name;
    indexItem(item);
}

void PayeeList::indexItem(Payee *item) const
{
    // Nothing is indexed before the first find(), so filling a list costs no hashing.
    if (m_indexed)
        m_index.insert(item->Name.toCaseFolded(), item);
}

void PayeeList::unindexItem(const Payee *item)
{
    if (!m_indexed)
        return;
    // Its entry sits under the name it was indexed with; a name written
    // straight into it since then leaves the entry elsewhere: start again.
    if (m_index.remove(item->Name.toCaseFolded(), const_cast<Payee *>(item)) == 0) {
        // The stray entry could be under any name and may soon point to a freed payee, so the
        // whole index is thrown away.
        m_index.clear();
        m_indexed = false;
    }
}

void PayeeList::buildIndex() const
{
    m_index.clear();
    m_index.reserve(count());
    for (Payee *p : *this)
        m_index.insert(p->Name.toCaseFolded(), p);
    m_indexed = true;
}

Payee *PayeeList::find(const QString &name) const
{
    if (!m_indexed)
        buildIndex();
    const QString key = name.toCaseFolded();
    // Two rounds are enough: if the first meets an outdated entry, the index is rebuilt from the
    // current names and the second reads it afresh. A payee changed directly from "Ana" to "Eva"
    // is met under "ana", fails the name check, and the second round finds no "Ana" unless another
    // payee has that name.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto it = m_index.constFind(key);
        if (it == m_index.cend())
            return nullptr;
        Payee *found = nullptr;
        int twins = 0;
        bool stale = false;
        // Entries with equal keys are adjacent in a QMultiHash, so the loop can stop at the first
        // different key.
        for (; it != m_index.cend() && it.key() == key; ++it) {
            if (it.value()->Name.compare(name, Qt::CaseInsensitive) != 0) {
                stale = true;
                break;
            }
            found = it.value();
            ++twins;
        }
        if (stale) {
            buildIndex();
            continue;
        }
        // The hash does not keep list order among equal keys, so only a single match can be
        // returned without walking the list.
        if (twins == 1)
            return found;
        // Twins: the first of them in list order.
        for (Payee *p : *this)
            if (p->Name.compare(name, Qt::CaseInsensitive) == 0)
                return p;
        return nullptr;
    }
    return nullptr;
}

int indexOfType(const PaymentTypeList &list, const QString &name)
{
    // Types have no name index: each call walks the list and returns the first match.
    for (int i = 0; i < list.count(); ++i)
        if (list.at(i)->Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString counterValueText(Money balance, const AccountDetails &user)
{
    const std::optional<Money> value = counterValueOf(balance, user);
    if (!value)
        return QString();
    return value->toNumber() + QLatin1Char(' ') + user.CounterCurrency.text();
}

std::optional<Money> counterValueOf(Money balance, const AccountDetails &user)
{
    const double rate = user.CounterRate;
    // Also turns away NaN and infinite rates. A zero rate is refused only where it would be the
    // divisor; with CounterMultiply set it goes through.
    if (!std::isfinite(rate) || (rate == 0.0 && user.CounterMultiply == 0))
        return std::nullopt; // no division by zero
    // For a balance of 100.00 and a rate of 2, CounterMultiply 0 gives 50.00 and any other value
    // gives 200.00.
    return user.CounterMultiply != 0 ? balance.multipliedBy(rate) : balance.dividedBy(rate);
}
