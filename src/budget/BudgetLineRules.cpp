/*
 * Moves a budget line between its stored form and the dialog's editable texts. The preset
 * functions fill a BudgetLineFields, checkBudgetLineFields reads it into faults or normalised
 * texts, and storeBudgetLine writes fields and check together into a line. findDuplicateBudgetLine
 * looks for a matching line in a list. Nothing is remembered between calls, so the caller keeps
 * the order: check first, then store with the same fields.
 */
#include "budget/BudgetLineRules.h"

#include "model/EntryRules.h"

#include "budget/BudgetEvaluation.h"
#include "model/Dates.h"
#include "model/Utils.h"

namespace {

QString byKind(int kind, const char16_t *income, const char16_t *expense)
{
    // Only 1 selects the income text; any other kind gets the expense one.
    return QString::fromUtf16(kind == 1 ? income : expense);
}

bool sameText(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

QString budgetAddTitle(int kind)
{
    return byKind(kind, u"Añadir una operación en los ingresos", u"Añadir una operación en los gastos");
}

QString budgetDuplicateTitle(int kind)
{
    return byKind(kind, u"Duplicar una operación de ingresos", u"Duplicar una operación de gastos");
}

QString budgetModifyTitle(int kind)
{
    return byKind(kind, u"Modificar una operación de ingresos", u"Modificar una operación de gastos");
}

QString budgetFromOperationTitle(int kind)
{
    return byKind(kind, u"Añadir una operación en ingresos", u"Añadir una operación en gastos");
}

BudgetLineCheck checkBudgetLineFields(const BudgetLineFields &f)
{
    BudgetLineCheck c;
    const bool hasStart = !f.start.trimmed().isEmpty();
    const bool hasEnd = !f.end.trimmed().isEmpty();
    std::optional<QDate> start, end;
    if (hasStart) {
        start = Dates::parse(f.start);
        if (!start)
            c.faults.append({QStringLiteral("La fecha de inicio no es válida"), BudgetLineField::StartDate});
        else
            c.start = Dates::format(*start);
    }
    if (!hasStart && hasEnd)
        c.faults.append({QStringLiteral("La fecha de inicio no ha sido indicada\r\n(obligatorio si la fecha de fin está introducida)"),
                         BudgetLineField::StartDate});
    // This test and the one before exclude each other through hasEnd, so a missing start is
    // reported once. Leaving both dates blank is accepted for the monthly period alone.
    if (!hasStart && !hasEnd && f.period != budgetPeriodNames().at(kBudgetPeriodMonthly))
        c.faults.append({QStringLiteral("La fecha de inicio no ha sido indicada\r\n(obligatorio salvo si la periodicidad es mensual)"),
                         BudgetLineField::StartDate});
    if (hasEnd) {
        end = Dates::parse(f.end);
        if (!end)
            c.faults.append({QStringLiteral("Fecha de fin no válida"), BudgetLineField::EndDate});
        else
            c.end = Dates::format(*end);
    }
    // Equal dates pass: 05/03/2024 to 05/03/2024 is a valid one-day line.
    if (start && end && c.faults.isEmpty() && *end < *start)
        c.faults.append({QStringLiteral("La fecha de fin no es superior o igual a la fecha de inicio"),
                         BudgetLineField::EndDate});
    if (f.category.trimmed().isEmpty())
        c.faults.append({QStringLiteral("Categoría no introducida"), BudgetLineField::Category});
    const QString amount = f.amount.trimmed();
    if (amount.isEmpty()) {
        c.faults.append({QStringLiteral("Importe no introducido"), BudgetLineField::Amount});
    } else {
        const auto m = enteredAmount(amount);
        // Zero is accepted; an unreadable or negative amount is a fault and leaves c.amount empty.
        if (!m || m->isNegative())
            c.faults.append({QStringLiteral("Importe no válido"), BudgetLineField::Amount});
        else
            c.amount = m->toFixed();
    }
    return c;
}

QString budgetAmountOnExit(const QString &text)
{
    // Blank text is returned untouched so that the check can still report the amount as missing
    // instead of reading a zero.
    if (text.trimmed().isEmpty())
        return text;
    const auto m = enteredAmount(text);
    return m ? m->toFixed() : Money().toFixed();
}

const BudgetLine *findDuplicateBudgetLine(const BudgetLineList &lines, const BudgetLineFields &f, int kind,
                                          const BudgetLine *skip)
{
    for (const BudgetLine *b : lines) {
        // The line to skip is matched by address, so a separate line with identical contents is
        // still found.
        if (b == skip)
            continue;
        // A kind other than 0 or 1 turns this filter off, and any nonzero OperationType counts as
        // income.
        if ((kind == 0 || kind == 1) && (b->OperationType != 0 ? 1 : 0) != kind)
            continue;
        if (b->StartDate == f.start && b->EndDate == f.end && b->Period == f.period
            && sameText(b->Category, f.category) && sameText(b->Subcategory, f.subcategory))
            return b;
    }
    return nullptr;
}

void storeBudgetLine(const BudgetLineFields &f, const BudgetLineCheck &c, BudgetLine &b)
{
    b.Period = f.period;
    // The dates and the amount come from the check, which leaves a faulty one empty, so store only
    // when c.ok() holds.
    b.StartDate = c.start;
    b.EndDate = c.end;
    b.Category = replaceReservedChars(f.category);
    b.Subcategory = replaceReservedChars(f.subcategory);
    b.Amount = c.amount;
}

BudgetLineFields newBudgetLineFields()
{
    BudgetLineFields f;
    // Monthly is the one period the check accepts without a start date, so this preset needs only
    // a category and an amount to pass.
    f.period = budgetPeriodNames().at(kBudgetPeriodMonthly);
    return f;
}

BudgetLineFields budgetLineFieldsFrom(const BudgetLine &b)
{
    BudgetLineFields f;
    f.start = b.StartDate;
    f.end = b.EndDate;
    f.period = b.Period;
    f.category = b.Category;
    f.subcategory = b.Subcategory;
    f.amount = b.Amount;
    return f;
}

BudgetLineFields budgetLineFieldsFromOperation(const Operation &op, int *kind)
{
    BudgetLineFields f = newBudgetLineFields();
    f.category = op.Category;
    f.subcategory = op.Subcategory;
    // Credit is tested first, so an operation with both amounts set becomes an income line.
    const bool income = !op.Credit.isEmpty();
    f.amount = income ? op.Credit.text() : op.Debit.text();
    if (kind)
        *kind = income ? 1 : 0;
    return f;
}
