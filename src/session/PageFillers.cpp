/*
 * Fills the registered grid models from an Account, builds the texts of the balance panel and
 * empties both again when the account goes away. An AccountSession drives it: connectPageFillers
 * ties the session's cleared, readFailed and loaded signals to the resets and refills. Output goes
 * through pageHooks(), where a model or callback that is not set is skipped. The models receive
 * raw pointers to records the account owns, so a reset has to empty the models before the account
 * frees anything. ConvertAmounts is separate from this flow: it rewrites the stored amounts and
 * refreshes no grid.
 */
#include "PageFillers.h"
#include "AccountSession.h"

#include "UserPrompts.h"
#include "AccountFile.h"

#include <cmath>

namespace {

// Copy of the panel last given to showBalances, its only writer; currentBalancePanel hands out a
// reference to it.
BalancePanel g_panel;

// Collects the record pointers in list order. The vector owns nothing, so the records must outlive
// its use by a model.
template <class T>
std::vector<T *> allOf(const RecordList<T> &list)
{
    std::vector<T *> rows;
    rows.reserve(size_t(list.count()));
    for (T *item : list)
        rows.push_back(item);
    return rows;
}

// Stores the panel before calling the hook, so a hook that asks for currentBalancePanel already
// gets the new figures. Without a hook the copy is still updated.
void showBalances(const BalancePanel &panel)
{
    g_panel = panel;
    if (pageHooks().showBalances)
        pageHooks().showBalances(panel);
}

} // namespace

PageFillerHooks &pageHooks()
{
    // Built on the first call and the same object from then on, so a hook set by one caller is
    // seen by the others.
    static PageFillerHooks hooks;
    return hooks;
}

// The session is also the context object of the connections, so they end with it and the captured
// reference can't outlive it. Call this once per session: a second call would connect the lambdas
// again and run each reset and refill twice.
void connectPageFillers(AccountSession &session)
{
    QObject::connect(&session, &AccountSession::cleared, &session, [&session] { ResetAccountView(session.account()); });
    QObject::connect(&session, &AccountSession::readFailed, &session, [] { resetPeriodSelectors(); });
    // The payee, type and note grids are not refilled here; they have their own refresh functions.
    QObject::connect(&session, &AccountSession::loaded, &session, [&session] {
        refreshOperationsGrid(session.account(), session.sortOrder(), true);
        refreshScheduleGrid(session.account());
        refreshBudgetGrids(session.account());
    });
}

// ---- Resets ----------------------------------------------------------------------

void clearOperationsGrid()
{
    if (auto *m = pageHooks().Register)
        m->clear();
}

void clearScheduleGrid()
{
    if (auto *m = pageHooks().Schedules)
        m->clear();
}

void clearBudgetGrids()
{
    if (auto *m = pageHooks().BudgetRevenus)
        m->clear();
    if (auto *m = pageHooks().BudgetDepenses)
        m->clear();
}

void clearPayeesGrid()
{
    if (auto *m = pageHooks().Payee)
        m->clear();
}

void clearTypesGrid()
{
    if (auto *m = pageHooks().Types)
        m->clear();
}

void clearNotesGrid()
{
    if (auto *m = pageHooks().Notes)
        m->clear();
    // The editor holds its own text apart from the model, so it is emptied even when no notes
    // model is registered.
    if (pageHooks().clearNoteEditor)
        pageHooks().clearNoteEditor();
}

void ClearSharedLists(Account &account)
{
    // The grids let go of the records before they are freed.
    clearPayeesGrid();
    clearTypesGrid();
    // The model is cleared directly instead of through clearNotesGrid, so the note editor is not
    // touched here.
    if (auto *m = pageHooks().Notes)
        m->clear();
    account.clearPayees();
    account.clearTypes();
    account.clearNotes();
}

// The order matters: the grids drop their pointers, then the account frees the records, and only
// then are headings refreshed and the form reset. Freeing first would leave the models pointing at
// deleted records.
void ResetAccountView(Account &account)
{
    clearOperationsGrid();
    clearScheduleGrid();
    clearBudgetGrids();
    account.clearOperations();
    account.clearSchedules();
    account.clearBudgets();
    auto &h = pageHooks();
    if (h.Register)
        h.Register->refreshHeadings();
    if (h.Schedules)
        h.Schedules->refreshHeadings();
    if (h.BudgetRevenus)
        h.BudgetRevenus->refreshHeadings();
    if (h.BudgetDepenses)
        h.BudgetDepenses->refreshHeadings();
    resetMainFormState(account);
}

void resetMainFormState(Account &account)
{
    // The user data goes first, so a hook below that reads the account finds it already reset.
    account.clearUserData();
    auto &h = pageHooks();
    if (h.resetAccountPage)
        h.resetAccountPage();
    if (h.clearReport)
        h.clearReport();
    if (h.initBudgetGrid)
        h.initBudgetGrid();
    // No account: no balance texts (the balance panel is emptied too, so that
    // it does not keep the closed account's figures).
    BalancePanel empty;
    // A default QColor is invalid, so the label's colour has to be given explicitly.
    empty.LabelFiltreColor = QColor(Qt::black);
    showBalances(empty);
}

// ---- Register ----------------------------------------------------------------------

BalancePanel refreshOperationsGrid(Account &data, int sortOrder, bool Resort)
{
    auto &h = pageHooks();
    BalancePanel p;
    // Read once and reused below, so the label, the balance walk and the chosen texts agree on
    // whether the filter is on.
    p.FilterActive = isFilterActive();
    p.LabelFiltre = p.FilterActive ? QStringLiteral("Filtro activado") : QStringLiteral("Filtro desactivado");
    p.LabelFiltreColor = p.FilterActive ? QColor(Qt::blue) : QColor(Qt::black);
    // Sorting comes before the walk below, because that walk also collects the rows for the
    // register.
    if (Resort && sortOrder != 10)
        data.sortOperations(sortOrder);

    const QString statement = h.statementText ? h.statementText() : QString();
    std::vector<Operation *> rows;
    {
        // The block limits the life of the wait cursor, which is destroyed before the texts are
        // shown.
        WaitCursor wait;
        const Account::RegisterBalances walked = data.computeRegisterBalances(statement, p.FilterActive, &rows);
        p.All = walked.All;
        p.Filtered = walked.Filtered;
        // The count must be taken before the rows are moved into the model, since the moved-from
        // vector can no longer be relied on for its size.
        p.RecordCount = int(rows.size());
        if (h.Register) {
            h.Register->setSortOrder(sortOrder);
            h.Register->setOperations(std::move(rows));
        }
    }

    // These four labels use the balances of all operations even with a filter on; only the Info
    // texts below switch to the filtered ones.
    p.LabelBalanceValue = p.All.ValueToday.toMoney();
    p.LabelBalanceToday = p.All.Today.toMoney();
    p.LabelBalance = p.All.Final.toMoney();
    p.LabelBalanceMarked = p.All.Pointed.toMoney();
    if (p.FilterActive) {
        p.InfoFinal = QStringLiteral("Saldo filtrado  ") + p.Filtered.Final.toMoney();
        p.InfoPointe = QStringLiteral("Saldo punteado del filtro  ") + p.Filtered.Pointed.toMoney();
    } else {
        p.InfoFinal = QStringLiteral("Saldo final  ") + p.All.Final.toMoney();
        p.InfoPointe = QStringLiteral("Saldo punteado  ") + p.All.Pointed.toMoney();
    }
    p.LabelEcart = p.All.Difference.toFixed();
    p.ShowContreValeur = data.User.ContreValeur;
    // Uses the same final balance as InfoFinal, so the amount and its counter-value describe the
    // same set of operations.
    if (p.ShowContreValeur)
        p.InfoContreValeur = counterValueText(p.FilterActive ? p.Filtered.Final : p.All.Final, data.User);

    showBalances(p);
    if (h.showRecordCount)
        h.showRecordCount();
    return p;
}

// The referenced panel changes with the next refill or reset; copy it to keep the figures longer.
const BalancePanel &currentBalancePanel() { return g_panel; }

// ---- Other grids ----------------------------------------------------------------------

void refreshScheduleGrid(Account &account)
{
    auto *m = pageHooks().Schedules;
    // Sorted even when no model is registered, so the account's own list ends up in order either
    // way.
    account.sortSchedules();
    if (m)
        m->setRecords(allOf(account.Schedules));
}

void refreshBudgetGrids(Account &account)
{
    auto &h = pageHooks();
    account.sortBudgets();
    // TypeOp 0 goes to expenses and any other value to income. Sorted lines with TypeOp 0, 1, 0
    // give two expense rows and one income row, each grid keeping the sorted order.
    std::vector<BudgetLine *> income, expense;
    for (BudgetLine *b : account.Budgets)
        (b->TypeOp == 0 ? expense : income).push_back(b);
    if (h.BudgetRevenus)
        h.BudgetRevenus->setRecords(std::move(income));
    if (h.BudgetDepenses)
        h.BudgetDepenses->setRecords(std::move(expense));
}

void refreshPayeesGrid(Account &account)
{
    account.sortPayees();
    if (auto *m = pageHooks().Payee)
        m->setRecords(allOf(account.Payees));
}

void refreshTypesGrid(Account &account)
{
    account.sortTypes();
    if (auto *m = pageHooks().Types)
        m->setRecords(allOf(account.Types));
}

void refreshNotesGrid(Account &account)
{
    // Empties the editor along with the grid, so the text of a previously shown note does not stay
    // beside the new list.
    clearNotesGrid();
    account.sortNotes();
    if (auto *m = pageHooks().Notes)
        m->setRecords(allOf(account.Notes));
}

void setSharedGridHeaders()
{
    auto &h = pageHooks();
    if (h.Payee)
        h.Payee->refreshHeadings();
    if (h.Types)
        h.Types->refreshHeadings();
    if (h.Notes)
        h.Notes->refreshHeadings();
}

// ---- Period selectors -------------------------------------------------------------------

QStringList periodMonthNames()
{
    // Positions matter: entry 0 stands for all months, so 1 to 12 equal QDate::month(), which
    // currentPeriodSelection uses directly as the index. Quarters take 13 to 16 and half-years 17
    // and 18.
    return {QStringLiteral("-Todos-"), QStringLiteral("Enero"), QStringLiteral("Febrero"),
            QStringLiteral("Marzo"), QStringLiteral("Abril"), QStringLiteral("Mayo"),
            QStringLiteral("Junio"), QStringLiteral("Julio"), QStringLiteral("Agosto"),
            QStringLiteral("Septiembre"), QStringLiteral("Octubre"), QStringLiteral("Noviembre"),
            QStringLiteral("Diciembre"), QStringLiteral("1er Trimestre"), QStringLiteral("2º Trimestre"),
            QStringLiteral("3er Trimestre"), QStringLiteral("4º Trimestre"), QStringLiteral("1er Semestre"),
            QStringLiteral("2º Semestre")};
}

QStringList periodYearNames()
{
    QStringList years;
    // 2050 - 1990 + 1 = 61 entries.
    years.reserve(61);
    for (int y = 1990; y <= 2050; ++y)
        years.append(QString::number(y));
    return years;
}

PeriodSelection currentPeriodSelection()
{
    const QDate today = Dates::today();
    PeriodSelection s;
    s.MonthIndex = today.month();
    // The bounds must match those of periodYearNames. The year 2024 gives index 34; 2051 is not in
    // the list and gives -1.
    s.YearIndex = today.year() >= 1990 && today.year() <= 2050 ? today.year() - 1990 : -1;
    return s;
}

void resetPeriodSelectors()
{
    if (pageHooks().applyPeriodSelection)
        pageHooks().applyPeriodSelection(currentPeriodSelection());
}

// ---- Name lists --------------------------------------------------------------------------

QStringList fillPayeeNames(const Account &account)
{
    QStringList names;
    names.reserve(account.Payees.count());
    for (const Payee *t : account.Payees)
        names.append(t->Name);
    return names;
}

QStringList fillTypeNames(const Account &account, int Kind)
{
    // Names keep list order, and two types with the same name both appear.
    QStringList names;
    for (const PaymentType *t : account.Types)
        if (Kind == -1 || t->OperationType == Kind)
            names.append(t->Name);
    return names;
}

QStringList fillCategoryNames()
{
    return pageHooks().categoryNames ? pageHooks().categoryNames() : QStringList();
}

int refillCategoryListBox(QStringList &items, const QString &selectedText)
{
    items = fillCategoryNames();
    // An empty selection gives -1 without a search. If a name occurs twice, the first row is
    // returned.
    return selectedText.isEmpty() ? -1 : int(items.indexOf(selectedText));
}

// ---- Conversion ------------------------------------------------------------------------------

namespace {

// One conversion rule shared by the check and the change. When dividing, the rate must not be 0;
// ConvertAmounts refuses such a rate before building this.
struct Converter
{
    bool multiply;
    long double rate;
    Money operator()(Money m) const { return multiply ? m.multipliedBy(rate) : m.dividedBy(rate); }
    // Whether m converted stays within the largest amount a text may hold
    // (beyond it the converted file could not be read back).
    bool fits(Money m) const
    {
        // Works on unrounded cents in floating point, before any Money is made, so a result that
        // is too large is noticed instead of overflowing. 250.00 times 1.5 is 25000 * 1.5 = 37500
        // cents.
        const long double cents = multiply ? (long double)m.cents() * rate : (long double)m.cents() / rate;
        return std::isfinite(cents) && std::fabs(cents) <= (long double)Money::kMaxCents;
    }
};

// Whether every amount that ConvertAmounts changes fits once converted.
bool allAmountsFit(const Account &data, const Converter &convert)
{
    // A text that does not parse counts as fitting, because no conversion is applied to it.
    const auto textFits = [&convert](const QString &text) {
        const auto v = Money::parse(text);
        return !v || convert.fits(*v);
    };
    for (const Operation *op : data.Operations) {
        if ((op->Debit.isValid() && !convert.fits(op->Debit.value()))
            || (op->Credit.isValid() && !convert.fits(op->Credit.value())))
            return false;
        for (const SplitLine &line : op->Splits)
            if (!textFits(line.Amount.text()))
                return false;
    }
    for (const Schedule *e : data.Schedules)
        if (!textFits(e->AmountSched))
            return false;
    for (const BudgetLine *b : data.Budgets)
        if (!textFits(b->AmountBud))
            return false;
    return true;
}

void convertAmountText(AmountText &amount, const Converter &convert)
{
    if (amount.isEmpty() || !amount.isValid())
        return; // empty stays empty; an amount that does not read is kept
    amount = convert(amount.value()).toFixed();
}

// Split lines are converted one by one; when they added up to the operation's
// amount before, the last line takes the rounding so that they still do.
void convertSplitLines(Operation &op, Money oldTotal, bool totalKnown, const Converter &convert)
{
    if (op.Splits.isEmpty())
        return;
    Money oldSum;
    bool allRead = true;
    QList<std::optional<Money>> values;
    values.reserve(op.Splits.size());
    for (const SplitLine &line : op.Splits) {
        const auto v = Money::parse(line.Amount.text());
        values.append(v);
        if (v)
            oldSum += *v;
        else
            allRead = false;
    }
    // Decided on the old amounts. One unreadable line or an unknown total turns the correction
    // off, and each readable line is then simply converted.
    const bool balanced = totalKnown && allRead && oldSum == oldTotal;
    const Money newTotal = convert(oldTotal);
    Money newSum;
    for (qsizetype i = 0; i < op.Splits.size(); ++i) {
        if (!values[i])
            continue;
        Money v = convert(*values[i]);
        // Being balanced implies that all lines were read, so the last one is never skipped above.
        // With rounding to the nearest cent, 1.00 split as 0.50 and 0.50 and divided by 3 gives a
        // total of 0.33: the first line becomes 0.17 and the last 0.33 - 0.17 = 0.16.
        if (balanced && i == op.Splits.size() - 1)
            v = newTotal - newSum;
        newSum += v;
        op.Splits[i].Amount = v.toFixed();
    }
}

} // namespace

bool ConvertAmounts(Account &data, bool Multiply, double Rate)
{
    // A zero rate is refused for multiplication too, where it would wipe out the amounts.
    if (!std::isfinite(Rate) || Rate == 0.0)
        return false;
    const Converter convert{Multiply, static_cast<long double>(Rate)};
    // The whole account is checked before the first change, so a refusal leaves no half-converted
    // data.
    if (!allAmountsFit(data, convert))
        return false;

    const int n = data.Operations.count();
    Ui()->progressBegin(QStringLiteral("Progresión"), {QString()});
    // Its destructor closes the progress display on whatever way the function is left, an
    // exception included.
    struct ProgressEnd { ~ProgressEnd() { Ui()->progressEnd(); } } progressEnd;
    // About a hundred progress steps: 250 operations give a step of 2. Below 100 the division
    // yields 0, and without qMax the modulo in the loop would divide by zero.
    const int step = qMax(1, n / 100);
    for (int i = 0; i < n; ++i) {
        Operation &op = *data.Operations.at(i);
        // The amount the split lines share: the debit, else the credit.
        const AmountText &total = op.Debit.isEmpty() ? op.Credit : op.Debit;
        // `total` refers to the operation's own field, so its state and value must be read before
        // convertAmountText overwrites it.
        const bool totalKnown = !total.isEmpty() && total.isValid();
        const Money oldTotal = total.value();
        convertAmountText(op.Debit, convert);
        convertAmountText(op.Credit, convert);
        convertSplitLines(op, oldTotal, totalKnown, convert);
        if (i % step == 0 || i == n - 1)
            Ui()->progressSet(0, i, qMax(n - 1, 1));
    }
    for (Schedule *e : data.Schedules) {
        const auto v = Money::parse(e->AmountSched);
        e->AmountSched = v ? convert(*v).toFixed() : QStringLiteral("0");
    }
    for (BudgetLine *b : data.Budgets) {
        // Skipped so that an empty budget amount stays empty and is not replaced by a number.
        if (b->AmountBud.isEmpty())
            continue;
        const auto v = Money::parse(b->AmountBud);
        b->AmountBud = v ? convert(*v).toFixed() : QStringLiteral("0");
    }
    return true;
}

// ---- Account list -------------------------------------------------------------------------------

QList<AccountRecord> fillAccountCombo(bool FillCombo, const QString &dataFolder, bool balanceVisible,
                                      const QString &openAccountFile, int *openIndex)
{
    WaitCursor wait;
    const QList<AccountRecord> list = buildAccountList(dataFolder, balanceVisible);
    if (FillCombo && pageHooks().Accounts)
        pageHooks().Accounts->setRecords(list);
    // Computed even when FillCombo is false, from the same list that is returned, so the row is
    // valid for both.
    if (openIndex)
        *openIndex = indexOfOpenAccount(list, openAccountFile);
    return list;
}
