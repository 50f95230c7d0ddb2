#include "PageFillers.h"

#include "UserPrompts.h"
#include "AccountFile.h"

#include <cmath>

namespace {

TBalancePanel g_panel;

struct WaitScope
{
    WaitScope() { BeginWait(); }
    ~WaitScope() { EndWait(); }
    WaitScope(const WaitScope &) = delete;
    WaitScope &operator=(const WaitScope &) = delete;
};

template <class T>
std::vector<T *> allOf(const TKXList<T> &list)
{
    std::vector<T *> rows;
    rows.reserve(size_t(list.count()));
    for (T *item : list)
        rows.push_back(item);
    return rows;
}

void showBalances(const TBalancePanel &panel)
{
    g_panel = panel;
    if (PageHooks().showBalances)
        PageHooks().showBalances(panel);
}

} // namespace

PageFillerHooks &PageHooks()
{
    static PageFillerHooks hooks;
    return hooks;
}

void InstallPageFillerAccountHooks()
{
    AccountFileHooks &h = AccountHooks();
    h.resetAccountView = [] { ResetAccountView(); };
    h.resetPeriodSelectors = [] { ResetPeriodSelectors(); };
    h.refreshAfterOpen = [] {
        RefreshOperationsGrid(true);
        RefreshScheduleGrid();
        RefreshBudgetGrids();
    };
}

// ---- Resets ----------------------------------------------------------------------

void ClearOperationsGrid()
{
    if (auto *m = PageHooks().Compte)
        m->clear();
}

void ClearScheduleGrid()
{
    if (auto *m = PageHooks().Echeancier)
        m->clear();
}

void ClearBudgetGrids()
{
    if (auto *m = PageHooks().BudgetRevenus)
        m->clear();
    if (auto *m = PageHooks().BudgetDepenses)
        m->clear();
}

void ClearTiersGrid()
{
    if (auto *m = PageHooks().Tiers)
        m->clear();
}

void ClearTypesGrid()
{
    if (auto *m = PageHooks().Types)
        m->clear();
}

void ClearNotesGrid()
{
    if (auto *m = PageHooks().Notes)
        m->clear();
    if (PageHooks().clearNoteEditor)
        PageHooks().clearNoteEditor();
}

void ClearSharedLists()
{
    // The grids let go of the records before they are freed.
    ClearTiersGrid();
    ClearTypesGrid();
    if (auto *m = PageHooks().Notes)
        m->clear();
    if (!DataObject)
        return;
    DataObject->ClearTiers();
    DataObject->ClearTypes();
    DataObject->ClearNotes();
}

void ResetAccountView()
{
    ClearOperationsGrid();
    ClearScheduleGrid();
    ClearBudgetGrids();
    if (DataObject) {
        DataObject->ClearOperations();
        DataObject->ClearSchedules();
        DataObject->ClearBudgets();
    }
    auto &h = PageHooks();
    if (h.Compte)
        h.Compte->refreshHeadings();
    if (h.Echeancier)
        h.Echeancier->refreshHeadings();
    if (h.BudgetRevenus)
        h.BudgetRevenus->refreshHeadings();
    if (h.BudgetDepenses)
        h.BudgetDepenses->refreshHeadings();
    ResetMainFormState();
}

void ResetMainFormState()
{
    if (DataObject)
        DataObject->ClearUserData();
    auto &h = PageHooks();
    if (h.resetAccountPage)
        h.resetAccountPage();
    if (h.clearReport)
        h.clearReport();
    if (h.initBudgetGrid)
        h.initBudgetGrid();
    // No account: no balance texts (the balance panel is emptied too, so that
    // it does not keep the closed account's figures).
    TBalancePanel empty;
    empty.LabelFiltreColor = QColor(Qt::black);
    showBalances(empty);
}

// ---- Register ----------------------------------------------------------------------

TBalancePanel RefreshOperationsGrid(bool Resort)
{
    auto &h = PageHooks();
    TBalancePanel p;
    p.FilterActive = IsFilterActive();
    p.LabelFiltre = p.FilterActive ? QStringLiteral("Filtro activado") : QStringLiteral("Filtro desactivado");
    p.LabelFiltreColor = p.FilterActive ? QColor(Qt::blue) : QColor(Qt::black);
    if (!DataObject) {
        ClearOperationsGrid();
        showBalances(p);
        return p;
    }
    TDataObject &data = *DataObject;

    if (Resort && AccountSortOrder != 10)
        data.SortOperations(AccountSortOrder);

    const QString statement = AccountHooks().statementText ? AccountHooks().statementText() : QString();
    std::vector<TKXOperation *> rows;
    {
        WaitScope wait;
        const TDataObject::RegisterBalances walked = data.ComputeRegisterBalances(statement, p.FilterActive, &rows);
        p.All = walked.All;
        p.Filtered = walked.Filtered;
        p.RecordCount = int(rows.size());
        if (h.Compte)
            h.Compte->setOperations(std::move(rows));
    }

    p.LabelSoldeValeur = p.All.ValueToday.toMoney();
    p.LabelSoldeJour = p.All.Today.toMoney();
    p.LabelSolde = p.All.Final.toMoney();
    p.LabelSoldePointe = p.All.Pointed.toMoney();
    if (p.FilterActive) {
        p.InfoFinal = QStringLiteral("Saldo filtoe  ") + p.Filtered.Final.toMoney();
        p.InfoPointe = QStringLiteral("Saldo punteado del filtro  ") + p.Filtered.Pointed.toMoney();
    } else {
        p.InfoFinal = QStringLiteral("Saldo final  ") + p.All.Final.toMoney();
        p.InfoPointe = QStringLiteral("Saldo punteado  ") + p.All.Pointed.toMoney();
    }
    p.LabelEcart = p.All.Difference.toFixed();
    p.ShowContreValeur = data.User.ContreValeur;
    if (p.ShowContreValeur)
        p.InfoContreValeur = CounterValueText(p.FilterActive ? p.Filtered.Final : p.All.Final, data.User);

    showBalances(p);
    if (h.showRecordCount)
        h.showRecordCount();
    return p;
}

const TBalancePanel &CurrentBalancePanel() { return g_panel; }

// ---- Other grids ----------------------------------------------------------------------

void RefreshScheduleGrid()
{
    auto *m = PageHooks().Echeancier;
    if (!DataObject) {
        ClearScheduleGrid();
        return;
    }
    DataObject->SortSchedules();
    if (m)
        m->setRecords(allOf(DataObject->Echeances));
}

void RefreshBudgetGrids()
{
    auto &h = PageHooks();
    if (!DataObject) {
        ClearBudgetGrids();
        return;
    }
    DataObject->SortBudgets();
    std::vector<TKXBudget *> income, expense;
    for (TKXBudget *b : DataObject->Budgets)
        (b->TypeOp == 0 ? expense : income).push_back(b);
    if (h.BudgetRevenus)
        h.BudgetRevenus->setRecords(std::move(income));
    if (h.BudgetDepenses)
        h.BudgetDepenses->setRecords(std::move(expense));
}

void RefreshTiersGrid()
{
    if (!DataObject) {
        ClearTiersGrid();
        return;
    }
    DataObject->SortTiers();
    if (auto *m = PageHooks().Tiers)
        m->setRecords(allOf(DataObject->Tiers));
}

void RefreshTypesGrid()
{
    if (!DataObject) {
        ClearTypesGrid();
        return;
    }
    DataObject->SortTypes();
    if (auto *m = PageHooks().Types)
        m->setRecords(allOf(DataObject->Types));
}

void RefreshNotesGrid()
{
    if (!DataObject) {
        ClearNotesGrid();
        return;
    }
    ClearNotesGrid();
    DataObject->SortNotes();
    if (auto *m = PageHooks().Notes)
        m->setRecords(allOf(DataObject->Notes));
}

void SetSharedGridHeaders()
{
    auto &h = PageHooks();
    if (h.Tiers)
        h.Tiers->refreshHeadings();
    if (h.Types)
        h.Types->refreshHeadings();
    if (h.Notes)
        h.Notes->refreshHeadings();
}

// ---- Period selectors -------------------------------------------------------------------

QStringList PeriodMonthNames()
{
    return {QStringLiteral("-Todos-"), QStringLiteral("Enero"), QStringLiteral("Febrero"),
            QStringLiteral("Marzo"), QStringLiteral("Abril"), QStringLiteral("Mayo"),
            QStringLiteral("Junio"), QStringLiteral("Julio"), QStringLiteral("Agosto"),
            QStringLiteral("Septiembre"), QStringLiteral("Octubre"), QStringLiteral("Noviembre"),
            QStringLiteral("Diciembre"), QStringLiteral("1er Trimestre"), QStringLiteral("2º Trimestre"),
            QStringLiteral("3er Trimestre"), QStringLiteral("4º Trimestre"), QStringLiteral("1er Semestre"),
            QStringLiteral("2º Semestre")};
}

QStringList PeriodYearNames()
{
    QStringList years;
    years.reserve(61);
    for (int y = 1990; y <= 2050; ++y)
        years.append(QString::number(y));
    return years;
}

TPeriodSelection CurrentPeriodSelection()
{
    const QDate today = Dates::today();
    TPeriodSelection s;
    s.MonthIndex = today.month();
    s.YearIndex = today.year() >= 1990 && today.year() <= 2050 ? today.year() - 1990 : -1;
    return s;
}

void ResetPeriodSelectors()
{
    if (PageHooks().applyPeriodSelection)
        PageHooks().applyPeriodSelection(CurrentPeriodSelection());
}

// ---- Name lists --------------------------------------------------------------------------

QStringList FillTiersNames()
{
    QStringList names;
    if (!DataObject)
        return names;
    names.reserve(DataObject->Tiers.count());
    for (const TKXTiers *t : DataObject->Tiers)
        names.append(t->Name);
    return names;
}

QStringList FillTypeNames(int Kind)
{
    QStringList names;
    if (!DataObject)
        return names;
    for (const TKXType *t : DataObject->Types)
        if (Kind == -1 || t->OperationType == Kind)
            names.append(t->Name);
    return names;
}

QStringList FillCategoryNames()
{
    return PageHooks().categoryNames ? PageHooks().categoryNames() : QStringList();
}

int RefillCategoryListBox(QStringList &items, const QString &selectedText)
{
    items = FillCategoryNames();
    return selectedText.isEmpty() ? -1 : int(items.indexOf(selectedText));
}

// ---- Conversion ------------------------------------------------------------------------------

namespace {

struct Converter
{
    bool multiply;
    long double rate;
    Money operator()(Money m) const { return multiply ? m.multipliedBy(rate) : m.dividedBy(rate); }
};

void convertAmountText(AmountText &amount, const Converter &convert)
{
    if (amount.isEmpty() || !amount.isValid())
        return; // empty stays empty; an amount that does not read is kept
    amount = convert(amount.value()).toFixed();
}

// Split lines are converted one by one; when they added up to the operation's
// amount before, the last line takes the rounding so that they still do.
void convertSplitLines(TKXOperation &op, Money oldTotal, bool totalKnown, const Converter &convert)
{
    if (op.Ventile.isEmpty())
        return;
    Money oldSum;
    bool allRead = true;
    QList<std::optional<Money>> values;
    values.reserve(op.Ventile.size());
    for (const TVentileLine &line : op.Ventile) {
        const auto v = Money::parse(line.Amount.text());
        values.append(v);
        if (v)
            oldSum += *v;
        else
            allRead = false;
    }
    const bool balanced = totalKnown && allRead && oldSum == oldTotal;
    const Money newTotal = convert(oldTotal);
    Money newSum;
    for (qsizetype i = 0; i < op.Ventile.size(); ++i) {
        if (!values[i])
            continue;
        Money v = convert(*values[i]);
        if (balanced && i == op.Ventile.size() - 1)
            v = newTotal - newSum;
        newSum += v;
        op.Ventile[i].Amount = v.toFixed();
    }
}

} // namespace

bool ConvertAmounts(bool Multiply, double Rate)
{
    if (!std::isfinite(Rate) || Rate == 0.0)
        return false;
    if (!DataObject)
        return true;
    TDataObject &data = *DataObject;
    const Converter convert{Multiply, static_cast<long double>(Rate)};

    const int n = data.Operations.count();
    Ui()->progressBegin(QStringLiteral("Progresión"), {QString()});
    struct ProgressEnd { ~ProgressEnd() { Ui()->progressEnd(); } } progressEnd;
    const int step = qMax(1, n / 100);
    for (int i = 0; i < n; ++i) {
        TKXOperation &op = *data.Operations.at(i);
        // The amount the split lines share: the debit, else the credit.
        const AmountText &total = op.Debit.isEmpty() ? op.Credit : op.Debit;
        const bool totalKnown = !total.isEmpty() && total.isValid();
        const Money oldTotal = total.value();
        convertAmountText(op.Debit, convert);
        convertAmountText(op.Credit, convert);
        convertSplitLines(op, oldTotal, totalKnown, convert);
        if (i % step == 0 || i == n - 1)
            Ui()->progressSet(0, i, qMax(n - 1, 1));
    }
    for (TKXEcheance *e : data.Echeances) {
        const auto v = Money::parse(e->MontEch);
        e->MontEch = v ? convert(*v).toFixed() : QStringLiteral("0");
    }
    for (TKXBudget *b : data.Budgets) {
        if (b->MontBud.isEmpty())
            continue;
        const auto v = Money::parse(b->MontBud);
        b->MontBud = v ? convert(*v).toFixed() : QStringLiteral("0");
    }
    return true;
}

// ---- Account list -------------------------------------------------------------------------------

QList<TCompteRecord> FillAccountCombo(bool FillCombo, const QString &dataFolder, bool okSolde, int *openIndex)
{
    WaitScope wait;
    const QList<TCompteRecord> list = BuildAccountList(dataFolder, okSolde);
    if (FillCombo && PageHooks().Comptes)
        PageHooks().Comptes->setRecords(list);
    if (openIndex)
        *openIndex = IndexOfOpenAccount(list, CurrentAccountFile);
    return list;
}
