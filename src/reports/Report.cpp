/*
 * Builds a report by taking the group names from the lists, adding the amounts of the period's
 * operations to those groups and to separate totals, then writing groups and totals as rows of
 * text. Keeping the totals apart lets "Otro" be a plain difference between them and the groups
 * shown. An unreadable date, or an unreadable amount met on the way, ends the build with a result
 * that holds only a message. The top-ten reports sort, fold and number their groups in that order,
 * since folding relies on the sorting and numbering rewrites the names.
 */
#include "reports/Report.h"

#include "model/Account.h"
#include "model/CategoryTree.h"
#include "reports/NameIndex.h"
#include "reports/OperationSource.h"

#include <algorithm>

QStringList reportTitles()
{
    return {QStringLiteral("Ingresos y gastos por categoría"), QStringLiteral("Ingresos y gastos por subcategoría"),
            QStringLiteral("Ingresos y gastos por tercero"), QStringLiteral("Listado de terceros por ingresos"),
            QStringLiteral("Listado de terceros por gastos"), QStringLiteral("Ingresos y gastos por tipo")};
}

namespace {

// The subcategories of the first top-level category of that name that has any.
QStringList subcategoriesOfChosen(const CategoryTree *tree, const QString &category)
{
    if (!tree || category.isEmpty())
        return {};
    // A namesake without subcategories is passed over: if "Casa" has none and a later "casa" has
    // some, those of "casa" are returned.
    for (const Category &c : tree->items())
        if (sameName(c.Name, category) && !c.Subcategories.isEmpty())
            return c.Subcategories;
    return {};
}

// The position of a name in this list becomes the number of its group in buildReport, so the order
// here is also the order of the rows in the reports that are not sorted. A null list gives no
// groups, and the amounts then show up in the totals alone.
QStringList groupNames(const ReportRequest &request, const ReportLists &lists)
{
    QStringList names;
    switch (ReportKind(request.report)) {
    case ReportKind::ByCategory:
        if (lists.categoryTree)
            names = lists.categoryTree->names();
        break;
    case ReportKind::BySubcategory:
        names = subcategoriesOfChosen(lists.categoryTree, request.category);
        break;
    case ReportKind::ByPayee:
    case ReportKind::TopIncome:
    case ReportKind::TopExpenses:
        if (lists.payees)
            for (const Payee *p : *lists.payees)
                names.append(p->Name);
        break;
    case ReportKind::ByType:
        if (lists.types)
            for (const PaymentType *t : *lists.types)
                names.append(t->Name);
        break;
    }
    return names;
}

QString detailSuffix(const ReportRequest &request)
{
    switch (ReportKind(request.report)) {
    case ReportKind::ByCategory: return QStringLiteral(" de categorías");
    case ReportKind::BySubcategory:
        return request.category.isEmpty() ? QStringLiteral(" -SELECCIONE CATEGORÍA-")
                                          : QStringLiteral(" de las subcategorías de ") + request.category;
    case ReportKind::ByType: return QStringLiteral(" de tipos");
    default: return QStringLiteral(" de terceros");
    }
}

QString badAmountMessage(const Operation &op, const QString &text)
{
    return QStringLiteral("El importe «%1» de la operación del %2 no es un número.\rCorríjalo en la cuenta antes de "
                          "pedir el informe.")
        .arg(text, op.Date.text());
}

// A non-empty amount text that does not read.
bool unreadable(const AmountText &a) { return !a.isEmpty() && !a.isValid(); }

} // namespace

void sortReportGroups(QList<ReportGroup> &groups, bool byIncome)
{
    // The key is the net amount turned round, so that an ascending sort puts the largest first. By
    // income, 500 with no expenses gives -500 and comes before 100, which gives -100.
    for (ReportGroup &g : groups)
        g.key = byIncome ? g.expenses - g.income : g.income - g.expenses;
    std::stable_sort(groups.begin(), groups.end(), [](const ReportGroup &a, const ReportGroup &b) { return a.key < b.key; });
}

void foldReportGroups(QList<ReportGroup> &groups, int n)
{
    // Exactly n groups stay as they are: with n = 10, ten groups get no "Otros" row and eleven get
    // one that holds the last group alone.
    if (groups.size() <= n || n < 0)
        return;
    ReportGroup others;
    others.name = ReportRowNames::Others;
    for (int i = n; i < groups.size(); ++i) {
        others.expenses += groups[i].expenses;
        others.income += groups[i].income;
        others.key += groups[i].key;
    }
    // The cut comes after the loop, which still needs the groups being dropped.
    groups.resize(n);
    groups.append(others);
}

void numberReportGroups(QList<ReportGroup> &groups, int n)
{
    // The cut to 30 counts the prefix: "1 - " leaves 26 characters of the name and "10 - " leaves
    // 25. Called with the same n as the fold, it leaves "Otros" at position n without a number.
    for (int i = 0; i < groups.size() && i < n; ++i)
        groups[i].name = (QString::number(i + 1) + QStringLiteral(" - ") + groups[i].name).left(30);
}

ReportResult buildReport(const ReportRequest &request, const OperationSource &source, const ReportLists &lists)
{
    ReportResult result; // what an empty page shows
    const ReportPeriod period = reportPeriod(request.period);
    if (!period.error.isEmpty()) {
        result.error = period.error;
        return result;
    }
    const ReportKind kind = ReportKind(request.report);
    const QStringList names = groupNames(request, lists);
    QList<ReportGroup> groups;
    groups.reserve(names.size());
    // Only the shown name is cut. The index below is built from the full names, so two names alike
    // in their first 30 characters remain two groups, and position i means the same group in both
    // lists.
    for (const QString &n : names)
        groups.append({n.left(30), Money(), Money(), Money()});
    const NameIndex index(names);
    const bool byCategory = kind == ReportKind::ByCategory || kind == ReportKind::BySubcategory;
    const bool bySub = kind == ReportKind::BySubcategory;
    const bool creditOnly = kind == ReportKind::TopIncome;
    const bool debitOnly = kind == ReportKind::TopExpenses;

    Money income, expenses, transferIncome, transferExpenses;
    bool anyInPeriod = false;
    qint32 lastDay = 0;
    const OperationList &ops = source.operations();
    for (const Operation *op : ops) {
        const DateText &date = request.analyse == 1 ? op->DateValue : op->Date;
        // This comes before the period test, so one unreadable date stops the report wherever the
        // operation belongs.
        if (!date.isValid()) {
            ReportResult failed;
            failed.error = QStringLiteral("Ha ocurrido un error en la conversión de fechas");
            failed.warning = true;
            return failed;
        }
        if (!period.period.contains(date.day()))
            continue;
        // Amounts are checked only for operations inside the period, and before any of them is
        // added to a sum.
        for (const AmountText *a : {&op->Debit, &op->Credit})
            if (unreadable(*a)) {
                ReportResult failed;
                failed.error = badAmountMessage(*op, a->text());
                return failed;
            }
        anyInPeriod = true;
        // Taken from the operation date even when the period is chosen by value date, because the
        // closing balance goes by operation date; the day can therefore lie outside the period.
        lastDay = std::max(lastDay, op->Date.day());
        const bool hasDebit = !op->Debit.isEmpty();
        const bool hasCredit = !op->Credit.isEmpty();
        // Transfers have their own pair of totals: a debit of 300 with a linked account goes to
        // "Traspasos" and leaves the total expenses unchanged.
        if (!op->LinkedAccount.isEmpty()) {
            transferExpenses += op->Debit.value();
            transferIncome += op->Credit.value();
        } else {
            expenses += op->Debit.value();
            income += op->Credit.value();
        }

        // In the category reports the lines of a split operation stand in for its own category,
        // and the `continue` after them keeps the whole amount from being added a second time. The
        // payee and type reports take a split operation as one amount.
        if (byCategory && op->isSplit()) {
            for (const SplitLine &line : op->Splits) {
                if (bySub && !sameName(line.Category, request.category))
                    continue;
                const QList<int> &hits = index.find(bySub ? line.Subcategory.text() : line.Category.text());
                // Tested before parsing, so an unreadable amount on a line that matches no group
                // does not stop the report.
                if (hits.isEmpty() || line.Amount.isEmpty())
                    continue;
                const auto amount = Money::parse(line.Amount.text());
                if (!amount) {
                    ReportResult failed;
                    failed.error = badAmountMessage(*op, line.Amount.text());
                    return failed;
                }
                for (int g : hits) {
                    // A line's amount goes to the side its operation uses: expenses when the debit
                    // holds text, income when the credit does.
                    if (hasDebit)
                        groups[g].expenses += *amount;
                    if (hasCredit)
                        groups[g].income += *amount;
                }
            }
            continue;
        }
        // Stays null when the subcategory report meets an operation of another category. That
        // operation is already in the totals, so it ends up in "Otro".
        const QString *field = nullptr;
        switch (kind) {
        case ReportKind::ByCategory: field = &op->Category; break;
        case ReportKind::BySubcategory:
            if (sameName(op->Category, request.category))
                field = &op->Subcategory;
            break;
        case ReportKind::ByType: field = &op->Type; break;
        default: field = &op->Payee; break;
        }
        if (!field)
            continue;
        for (int g : index.find(*field)) {
            // A top-ten report fills one side only, so the other stays zero and the sort key
            // depends on the ranked side alone.
            if (hasDebit && !creditOnly)
                groups[g].expenses += op->Debit.value();
            if (hasCredit && !debitOnly)
                groups[g].income += op->Credit.value();
        }
    }

    if (kind == ReportKind::TopIncome || kind == ReportKind::TopExpenses) {
        sortReportGroups(groups, kind == ReportKind::TopIncome);
        foldReportGroups(groups, 10);
        numberReportGroups(groups, 10);
    }

    result.accountText = source.accountText();
    result.periodText = period.text;
    result.incomeText = income.toMoney(request.currencySymbol);
    result.expenseText = expenses.toMoney(request.currencySymbol);
    // With no operation in the period the title is just "Detalle".
    result.detailTitle = QStringLiteral("Detalle") + (anyInPeriod ? detailSuffix(request) : QString());
    result.income = income;
    result.expenses = expenses;
    result.transferIncome = transferIncome;
    result.transferExpenses = transferExpenses;

    Money shownIncome, shownExpenses;
    for (const ReportGroup &g : groups) {
        // Leaving these groups out cannot alter the subtotal, as both their sums are zero.
        if (request.hideZero && g.income.isZero() && g.expenses.isZero())
            continue;
        shownIncome += g.income;
        shownExpenses += g.expenses;
        result.rows.append({g.name, g.income.toMoney(request.currencySymbol), g.expenses.toMoney(request.currencySymbol)});
    }
    result.rows.append({ReportRowNames::Subtotal, shownIncome.toMoney(request.currencySymbol), shownExpenses.toMoney(request.currencySymbol)});
    // With an income of 1000 and shown groups adding up to 850, this row shows 150.
    result.rows.append({ReportRowNames::Other, (income - shownIncome).toMoney(request.currencySymbol), (expenses - shownExpenses).toMoney(request.currencySymbol)});
    result.rows.append({ReportRowNames::Total, income.toMoney(request.currencySymbol), expenses.toMoney(request.currencySymbol)});
    if (!transferIncome.isZero() || !transferExpenses.isZero())
        result.rows.append({ReportRowNames::Transfers, transferIncome.toMoney(request.currencySymbol), transferExpenses.toMoney(request.currencySymbol)});

    // The balance at the end of the latest operation date of the period,
    // whatever order the register is sorted in: every operation dated up to
    // that day (an unreadable date sorts first, so it counts).
    if (anyInPeriod) {
        Money balance;
        for (const Operation *op : ops)
            if (op->Date.day() <= lastDay)
                balance += op->Net();
        result.rows.append({ReportRowNames::BalanceAt + Dates::formatDay(lastDay), QString(), balance.toMoney(request.currencySymbol)});
    } else {
        // An empty row takes the place of the balance when the period holds no operation.
        result.rows.append({QString(), QString(), QString()});
    }
    return result;
}

QString reportClipboardText(const ReportResult &r)
{
    // Every line carries two tabs, filled or not, so a spreadsheet always gets three columns.
    const QString crlf = QStringLiteral("\r\n");
    const QString tt = QStringLiteral("\t\t");
    QString s;
    s += r.accountText + tt + crlf;
    s += r.periodText + tt + crlf;
    s += tt + crlf;
    s += QStringLiteral("Total ingresos") + tt + r.incomeText + crlf;
    s += QStringLiteral("Total gastos") + tt + r.expenseText + crlf;
    s += tt + crlf;
    s += r.detailTitle + tt + crlf;
    s += QStringLiteral("\tIngresos\tGastos") + crlf;
    for (const ReportRow &row : r.rows) {
        // Puts a blank line between the groups and the summary rows.
        if (row.name == ReportRowNames::Subtotal)
            s += tt + crlf;
        s += row.name + QLatin1Char('\t') + row.income + QLatin1Char('\t') + row.expenses + crlf;
    }
    return s;
}
