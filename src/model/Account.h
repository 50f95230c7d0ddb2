#pragma once

#include "model/FieldTypes.h"
#include "model/Money.h"

#include <QList>
#include <QMultiHash>
#include <QString>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// ---- Lists ---------------------------------------------------------------

// A list of records. It owns its items: removing one frees it, unless it is
// taken out with take(). Items keep their address while in the list, so
// sorting only moves pointers.
template <class T>
class RecordList
{
public:
    RecordList() = default;
    RecordList(const RecordList &) = delete;
    RecordList &operator=(const RecordList &) = delete;
    RecordList(RecordList &&) = default;
    RecordList &operator=(RecordList &&) = default;

    int count() const { return int(m_items.size()); }
    int size() const { return count(); }
    bool isEmpty() const { return m_items.empty(); }
    T *at(int i) const { return m_items[size_t(i)].get(); }
    T *operator[](int i) const { return at(i); }
    T *first() const { return m_items.front().get(); }
    T *last() const { return m_items.back().get(); }

    // Appends and takes ownership; returns the item.
    T *append(T *item) { m_items.emplace_back(item); return item; }
    T *append(std::unique_ptr<T> item) { m_items.push_back(std::move(item)); return m_items.back().get(); }
    T *insert(int i, T *item) { m_items.emplace(m_items.begin() + i, item); return item; }
    void removeAt(int i) { m_items.erase(m_items.begin() + i); }
    std::unique_ptr<T> take(int i)
    {
        std::unique_ptr<T> p = std::move(m_items[size_t(i)]);
        m_items.erase(m_items.begin() + i);
        return p;
    }
    int indexOf(const T *item) const
    {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].get() == item)
                return int(i);
        return -1;
    }
    bool remove(const T *item)
    {
        const int i = indexOf(item);
        if (i < 0)
            return false;
        removeAt(i);
        return true;
    }
    void clear() { m_items.clear(); m_items.shrink_to_fit(); }
    void reserve(int n) { m_items.reserve(size_t(n)); }
    void move(int from, int to)
    {
        auto p = std::move(m_items[size_t(from)]);
        m_items.erase(m_items.begin() + from);
        m_items.insert(m_items.begin() + to, std::move(p));
    }
    // Sorts with a strict weak "less than" over items. A list already in
    // order is left as it is (one cheap pass), so refills after an edit that
    // kept the order cost no sort.
    template <class Less>
    void sort(Less less)
    {
        const auto cmp = [&](const std::unique_ptr<T> &a, const std::unique_ptr<T> &b) { return less(a.get(), b.get()); };
        if (!std::is_sorted(m_items.begin(), m_items.end(), cmp))
            std::sort(m_items.begin(), m_items.end(), cmp);
    }

    // Sorts by a key computed once per item, in list order: a flat value (an
    // integer, a pair) whose "<" is the order wanted. Much cheaper than comparing the
    // items again at every step. Items of equal keys may come in any order,
    // so a key should end with something unique (the order number). A list
    // already in order is left as it is.
    template <class KeyOf>
    void sortByKey(KeyOf keyOf)
    {
        using Key = decltype(keyOf(static_cast<const T *>(nullptr)));
        std::vector<std::pair<Key, T *>> keyed;
        keyed.reserve(m_items.size());
        for (const auto &p : m_items)
            keyed.emplace_back(keyOf(p.get()), p.get());
        sortKeyed(std::move(keyed));
    }
    // The same with the keys given, one per item in list order.
    template <class Key>
    void sortByKeys(std::vector<Key> &&keys)
    {
        std::vector<std::pair<Key, T *>> keyed;
        keyed.reserve(m_items.size());
        for (size_t i = 0; i < m_items.size(); ++i)
            keyed.emplace_back(keys[i], m_items[i].get());
        keys = {};
        sortKeyed(std::move(keyed));
    }

    // Iterates over raw pointers.
    class const_iterator
    {
    public:
        using Inner = typename std::vector<std::unique_ptr<T>>::const_iterator;
        explicit const_iterator(Inner it) : m_it(it) {}
        T *operator*() const { return m_it->get(); }
        const_iterator &operator++() { ++m_it; return *this; }
        bool operator!=(const const_iterator &o) const { return m_it != o.m_it; }
        bool operator==(const const_iterator &o) const { return m_it == o.m_it; }
    private:
        Inner m_it;
    };
    const_iterator begin() const { return const_iterator(m_items.begin()); }
    const_iterator end() const { return const_iterator(m_items.end()); }

private:
    template <class Key>
    void sortKeyed(std::vector<std::pair<Key, T *>> &&keyed)
    {
        const auto byKey = [](const std::pair<Key, T *> &a, const std::pair<Key, T *> &b) { return a.first < b.first; };
        if (std::is_sorted(keyed.begin(), keyed.end(), byKey))
            return;
        std::sort(keyed.begin(), keyed.end(), byKey);
        // The same items in the new order: ownership passes from one slot to another.
        for (auto &p : m_items)
            (void)p.release();
        for (size_t i = 0; i < keyed.size(); ++i)
            m_items[i].reset(keyed[i].second);
    }

    std::vector<std::unique_ptr<T>> m_items;
};

// ---- Records -------------------------------------------------------------

// One split line of an operation.
struct SplitLine
{
    ShortText<30> Category;
    ShortText<30> Subcategory;
    ShortText<15> Amount;
};

// The category that marks a split operation.
inline const QString kSplitCategory = QStringLiteral("[Operación desglosada]");

// One operation of the register.
struct Operation
{
    int Id = 0;             // order number: position when read or appended; never stored
    DateText Date;
    DateText DateValue;
    QString Type;
    QString Payee;
    QString Category;
    QString Subcategory;
    QList<SplitLine> Splits;
    QString Notes;
    AmountText Debit;
    AmountText Credit;
    QString Mark;           // "", "P" pointed, "R" reconciled
    Money Balance;            // running balance, written by the balance walk; never stored
    QString MarkDate;
    QString LinkedAccount;
    QString LinkId;
    QString Attachment;

    // Credit less debit (each 0 when empty or unreadable).
    Money Net() const { return Credit.value() - Debit.value(); }
    bool isSplit() const { return Category == kSplitCategory; }
    // The running balance as the register shows it ("%.2m" with the account's symbol).
    QString BalanceText(const QString &currencySymbol) const { return Balance.toMoney(currencySymbol); }
};

// One scheduled operation.
struct Schedule
{
    QString StartDate;
    QString EndDate;
    QString Type;
    QString Payee;
    QString Amount;
    QString Category;
    QString Subcategory;
    QString Note;
    QString Period;
    quint8 OperationType = 0;    // 0 expense, 1 income
    QString LinkedAccount;
    bool Notice = false;
};

// One budget line.
struct BudgetLine
{
    quint8 OperationType = 0;          // 0 expense, 1 income
    QString Period;
    QString StartDate;
    QString EndDate;
    QString Category;
    QString Subcategory;
    QString Amount;
};

// One payee.
struct Payee
{
    QString Name;
    QString Phone;
    QString Comment;
    QString Category;
    QString Subcategory;
    QString Note;
    QString Amount;
    bool AutoComplete = false;
    QString Address;
    QString Town;
    QString BankName;
    QString BankCode;
    QString BranchCode;
    QString ControlDigits;
    QString AccountNumber;
};

// One type of payment.
struct PaymentType
{
    QString Name;
    QString Comment;
    quint8 OperationType = 0;   // 0 debit, 1 credit
    QString ModeValue;          // "Ninguno", "El", "Antes", "Después"
    QString DayValue;
    QString CutOffValue;
};

// One dated note. Memo holds line breaks in memory.
struct Note
{
    QString Name;
    QString Date;
    QString Memo;
    QString Payee;
};

using OperationList = RecordList<Operation>;
using ScheduleList = RecordList<Schedule>;
using BudgetLineList = RecordList<BudgetLine>;
// The payee list. It keeps an index of the names (letter case aside), so that
// finding a payee by name does not walk the list: an import that adds
// thousands of new payees stays linear. The index follows every change made
// through the list's own methods (append, insert, remove, take, clear; sorting
// and moving keep it); a listed payee's name is changed with rename(). A
// name written straight into a listed payee is caught when that payee is
// found under its old name, which rebuilds the index.
class PayeeList : public RecordList<Payee>
{
public:
    Payee *append(Payee *item);
    Payee *append(std::unique_ptr<Payee> item);
    Payee *insert(int i, Payee *item);
    void removeAt(int i);
    std::unique_ptr<Payee> take(int i);
    bool remove(const Payee *item);
    void clear();

    // The payee of that name, letter case aside; the first in list order
    // when several share it; null when there is none.
    Payee *find(const QString &name) const;
    // Gives a listed payee another name.
    void rename(Payee *item, const QString &name);

private:
    void indexItem(Payee *item) const;
    void unindexItem(const Payee *item);
    void buildIndex() const;

    // Folded name -> payees of that name (more than one only when a file or a
    // rename made twins). Built on the first find().
    mutable QMultiHash<QString, Payee *> m_index;
    mutable bool m_indexed = false;
};
using PaymentTypeList = RecordList<PaymentType>;
using NoteList = RecordList<Note>;

// How many days back the due schedules are looked for: the range the account
// parameters offer. A file asking for more is read as the nearest bound, so a
// schedule started in year 1 cannot fill the register at opening.
inline constexpr int kScheduleDayMinLowest = 31;
inline constexpr int kScheduleDayMinHighest = 1000;

// The account record.
struct AccountDetails
{
    ShortText<40> Name;
    ShortText<40> Surname;
    ShortText<40> Address1;
    ShortText<40> Address2;
    ShortText<10> PostCode;
    ShortText<40> City;
    ShortText<40> Bank;
    ShortText<40> BankAddress1;
    ShortText<40> BankAddress2;
    ShortText<10> CodeBank;
    ShortText<40> CityBank;
    ShortText<20> TelBank;
    ShortText<20> FaxBank;
    ShortText<120> SiteBank;
    ShortText<20> IdBank;
    ShortText<20> IdBranch;
    ShortText<20> IdControlDigits;
    ShortText<20> IdAccount;
    ShortText<40> IdIban;
    ShortText<20> IdBic;
    ShortText<10> Password;
    ShortText<4> CurrencyString = QStringLiteral("\u20AC");
    ShortText<10> LastSaved;
    ShortText<10> Reconciliation;
    bool ScheduleDetails = true;
    bool ScheduleInsert = true;
    int ScheduleDayMin = 61;   // kScheduleDayMinLowest to kScheduleDayMinHighest
    bool BalanceAllowed = true;
    bool Crypt = true;
    bool CounterValue = false;
    int CounterMultiply = 0;
    double CounterRate = 6.55957;
    ShortText<4> CounterCurrency;
    ShortText<40> Group;
    QString OpeningBalance;
    ShortText<10> CreationDate;
    QString AllowedOverdraft;
    QString MaxAmount;
    bool AlertOverdraft = false;
    bool AlertMaxAmount = false;
    bool AlertSchedules = false;
    bool AlertBudget = false;
    bool AlertBudgetDetail = false;
};

// ---- The open account ----------------------------------------------------

// A test an operation passes or not (the register's filter).
using OperationFilter = std::function<bool(const Operation &)>;

// The balances of the register (all amounts in hundredths).
struct Balances
{
    Money Final;        // credits less debits
    Money ValueToday;   // by value date, up to today
    Money Difference;   // pointed less the statement balance
    Money Today;        // by date, up to today
    Money Pointed;      // pointed and reconciled operations
};

class Account
{
public:
    Account();
    virtual ~Account();

    OperationList Operations;
    ScheduleList Schedules;
    BudgetLineList Budgets;
    PayeeList Payees;
    PaymentTypeList Types;
    NoteList Notes;
    AccountDetails User;

    // The symbol every amount of this account is shown with ("%.2m").
    QString currencySymbol() const { return User.CurrencyString.text(); }

    void clearOperations() { Operations.clear(); }
    void clearSchedules() { Schedules.clear(); }
    void clearBudgets() { Budgets.clear(); }
    void clearPayees() { Payees.clear(); }
    void clearTypes() { Types.clear(); }
    void clearNotes() { Notes.clear(); }

    // Sorts the operations by `key`: 1 type, 2 payee, 3 category, 4 subcategory,
    // 5 note, 11 date ascending, 12 date descending (any other key leaves them).
    void sortOperations(int key);
    // The key of the last sortOperations (11 until then); the balance walks go
    // backwards through a list sorted by 12.
    int sortKey() const { return m_sortKey; }
    void sortSchedules();
    void sortBudgets();
    void sortPayees();
    void sortTypes();
    void sortNotes();

    // The balances over all operations; writes the running balance of each.
    // Statement: the balance typed for a reconciliation ("" or "-" for none).
    Balances ComputeBalances(const QString &statement);
    // The same over the operations `accepts` takes (every one when it is
    // empty); the others are skipped entirely and keep their running balance.
    Balances computeFilteredBalances(const QString &statement, const OperationFilter &accepts);
    // The register's walk: the balances of all operations and, when
    // `filterActive`, those of the operations `accepts` takes (every one when
    // it is empty), in one pass. Every operation gets its running balance;
    // with the filter active an accepted one counts only accepted operations
    // (as ComputeBalances then computeFilteredBalances would leave them).
    // `accepted`, when given, receives the operations taken, in list order.
    struct RegisterBalances { Balances All; Balances Filtered; };
    RegisterBalances computeRegisterBalances(const QString &statement, bool filterActive,
                                             const OperationFilter &accepts,
                                             std::vector<Operation *> *accepted = nullptr);

    void clearUserData();
    void addTypeIfMissing(const QString &name, bool hasDebit);
    void addPayeeIfMissing(const QString &name);

    // Appends an operation, giving it the order number of its position.
    Operation *appendOperation(std::unique_ptr<Operation> op);

private:
    Balances computeBalances(const QString &statement, const OperationFilter *accepts);

    int m_sortKey = 11;
};


// The position of the payee of that name (letter case aside), or -1.
int indexOfPayee(const PayeeList &list, const QString &name);
int indexOfType(const PaymentTypeList &list, const QString &name);

// Compares texts case-insensitively by character code, folding only A..Z.
int compareTextAsciiFold(QStringView a, QStringView b);
// The locale's case-insensitive collation (Spanish) used by the name orders.
int compareTextLocale(const QString &a, const QString &b);

// The counter-value of a balance: B times the rate when CounterMultiply is not 0,
// else B divided by it, as "%.2n " + CounterCurrency ("1.234,56 Pta"); an empty
// text when the rate is 0 or not finite.
QString counterValueText(Money balance, const AccountDetails &user);
// The same value without its text; none when the rate is 0 or not finite.
std::optional<Money> counterValueOf(Money balance, const AccountDetails &user);

