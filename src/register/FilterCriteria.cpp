/*
 * Decides whether an operation passes the filter. Criteria are compiled once into a day range,
 * text patterns and flags, then each operation is tested against them, the cheap day comparison
 * first and the marks last. An operation must pass every criterion that is set. The register's
 * filter keeps the criteria beside their compiled form because the form depends on today's date
 * and has to be rebuilt as days pass.
 */
#include "register/FilterCriteria.h"

#include "model/Dates.h"

namespace {

bool blank(const QString &s) { return s.trimmed().isEmpty(); }

} // namespace

// The two period dates do not count by themselves: without OtherPeriod they are ignored.
// UseReconciliationDate counts even when its date is empty.
bool FilterCriteria::isActive() const
{
    return OtherPeriod || MonthIndex != 0 || Year != 0 || !blank(Type) || !blank(Payee) || !blank(Category)
        || !blank(Subcategory) || !blank(Notes) || Pointage != 0 || UseReconciliationDate || TypeEmpty || PayeeEmpty || CatEmpty
        || SCatEmpty || NotesEmpty;
}

bool isChequeFilter(const QString &filterType, const QString &operationType)
{
    if (filterType != kChequeFilterText)
        return false;
    for (const QChar c : operationType)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return true;
    return false;
}

bool periodRange(int monthIndex, int year, const QDate &today, qint32 *from, qint32 *to)
{
    if (monthIndex < 0 || monthIndex > 18)
        return false;
    if (year == 0)
        year = today.year();
    int firstMonth = 1, lastMonth = 12;
    if (monthIndex >= 1 && monthIndex <= 12) {
        firstMonth = lastMonth = monthIndex;
    } else if (monthIndex >= 13 && monthIndex <= 16) {
        // Index 15, the third quarter, gives (15 - 13) * 3 + 1 = 7, so July to September.
        firstMonth = (monthIndex - 13) * 3 + 1;
        lastMonth = firstMonth + 2;
    } else if (monthIndex == 17) {
        // The first half keeps firstMonth at its initial 1; the second half likewise keeps
        // lastMonth at 12.
        lastMonth = 6;
    } else if (monthIndex == 18) {
        firstMonth = 7;
    }
    const QDate start(year, firstMonth, 1);
    // The first of the month exists in every month, so it can be asked for the month's length: 29
    // for February of a leap year, 28 otherwise.
    const QDate endMonth(year, lastMonth, 1);
    const QDate end(year, lastMonth, endMonth.daysInMonth());
    // On failure the two outputs are left untouched, so callers must look at the result before
    // using them.
    if (!start.isValid() || !end.isValid())
        return false;
    *from = Dates::toDay(start);
    *to = Dates::toDay(end);
    return true;
}

// ---- Compiled form ---------------------------------------------------------------

bool CompiledFilter::TextCriterion::matches(const QString &field, bool exact) const
{
    // Strictly empty: a field holding only blanks does not pass.
    if (mustBeEmpty)
        return field.isEmpty();
    if (exact)
        return QString::compare(field, pattern, Qt::CaseInsensitive) == 0;
    return matcher.indexIn(field) >= 0;
}

CompiledFilter::CompiledFilter(const FilterCriteria &c, const QDate &today)
{
    // Taken from the criteria, not from what compiles: a reversed period still makes the filter
    // active, though it then tests no dates.
    m_active = c.isActive();
    m_exact = c.Exact;

    // The period.
    if (c.OtherPeriod) {
        // A date that does not read counts as today; an empty or reversed
        // range leaves the dates out but keeps the other criteria.
        if (!blank(c.DateFrom) && !blank(c.DateTo)) {
            const qint32 todayDay = Dates::toDay(today);
            // parseDay gives 0 for a text it cannot read, which is why 0 is replaced by today
            // before the range is compared.
            qint32 from = Dates::parseDay(c.DateFrom);
            qint32 to = Dates::parseDay(c.DateTo);
            if (!from)
                from = todayDay;
            if (!to)
                to = todayDay;
            if (from <= to) {
                m_useDates = true;
                m_from = from;
                m_to = to;
            }
        }
    } else if (c.MonthIndex != 0 || c.Year != 0) {
        m_useDates = periodRange(c.MonthIndex, c.Year, today, &m_from, &m_to);
    }

    // The pointers refer to the caller's criteria and are used only within this constructor; each
    // pattern is copied below.
    const struct { int slot; const QString *text; bool empty; } texts[] = {
        {CType, &c.Type, c.TypeEmpty}, {CPayee, &c.Payee, c.PayeeEmpty}, {CCat, &c.Category, c.CatEmpty},
        {CSCat, &c.Subcategory, c.SCatEmpty}, {CNotes, &c.Notes, c.NotesEmpty}};
    for (const auto &t : texts) {
        TextCriterion &k = m_text[size_t(t.slot)];
        k.mustBeEmpty = t.empty;
        // The empty-field box wins over a typed text. Blanks around a pattern are kept and take
        // part in the match; a text of blanks alone sets no criterion.
        if (!t.empty && !blank(*t.text)) {
            k.pattern = *t.text;
            k.matcher = QStringMatcher(k.pattern, Qt::CaseInsensitive);
        }
        k.set = k.mustBeEmpty || !k.pattern.isEmpty();
        m_any = m_any || k.set;
    }
    m_chequeType = !c.TypeEmpty && c.Type == kChequeFilterText;

    m_useReconciliationDate = c.UseReconciliationDate;
    m_reconciliationDate = c.ReconciliationDate;
    m_pointage = c.Pointage;
    m_any = m_any || m_useReconciliationDate || m_pointage != 0;
}

bool CompiledFilter::accepts(const Operation &op) const
{
    if (!m_active)
        return true;
    if (m_useDates) {
        const qint32 d = op.Date.day();
        // Day 0 means no date: such an operation fails whenever a period is in force.
        if (d == 0 || d < m_from || d > m_to)
            return false;
    }
    if (!m_any)
        return true;

    const TextCriterion &type = m_text[CType];
    // The cheque marker accepts a type holding a digit; a type without one still goes through the
    // ordinary text comparison.
    if (type.set && !(m_chequeType && isChequeFilter(kChequeFilterText, op.Type)) && !type.matches(op.Type, m_exact))
        return false;
    const TextCriterion &payeeName = m_text[CPayee];
    if (payeeName.set && !payeeName.matches(op.Payee, m_exact))
        return false;

    // A split operation is judged by its lines: one matching line is enough,
    // and a split without lines passes.
    const bool split = op.isSplit();
    // Category and subcategory are checked in separate passes, so different lines may satisfy
    // them: lines Casa/Luz and Coche/Gasolina together pass a filter for Casa and Gasolina.
    const auto splitMatches = [&](const TextCriterion &k, bool subCategory) {
        if (op.Splits.isEmpty())
            return true;
        for (const SplitLine &line : op.Splits)
            if (k.matches(subCategory ? static_cast<const QString &>(line.Subcategory) : static_cast<const QString &>(line.Category),
                          m_exact))
                return true;
        return false;
    };
    const TextCriterion &cat = m_text[CCat];
    if (cat.set && !(split ? splitMatches(cat, false) : cat.matches(op.Category, m_exact)))
        return false;
    const TextCriterion &scat = m_text[CSCat];
    if (scat.set && !(split ? splitMatches(scat, true) : scat.matches(op.Subcategory, m_exact)))
        return false;
    const TextCriterion &notes = m_text[CNotes];
    if (notes.set && !notes.matches(op.Notes, m_exact))
        return false;

    if (m_useReconciliationDate) {
        // Without exact matching a part of the date is enough, and an empty date is contained in
        // every mark date, so it excludes nothing. With exact matching an empty date accepts only
        // operations without a mark date.
        if (m_exact ? op.MarkDate != m_reconciliationDate : !op.MarkDate.contains(m_reconciliationDate, Qt::CaseSensitive))
            return false;
    }

    switch (m_pointage) {
    case 1: return op.Mark.isEmpty();
    case 2: return op.Mark == QLatin1String("P");
    case 3: return op.Mark == QLatin1String("R");
    case 4: return !op.Mark.isEmpty();
    default: return true;
    }
}

bool matchOperationFilter(const Operation &op, const FilterCriteria &criteria, bool useDates, qint32 dayFrom,
                          qint32 dayTo)
{
    // The period is given here: compile the rest without one.
    FilterCriteria rest = criteria;
    // Clearing the period stops the criteria's own dates from being applied on top of the given
    // ones. It also makes the invalid QDate passed below harmless, since today's date is read only
    // for a period.
    rest.OtherPeriod = false;
    rest.MonthIndex = 0;
    rest.Year = 0;
    if (useDates) {
        const qint32 d = op.Date.day();
        if (d == 0 || d < dayFrom || d > dayTo)
            return false;
    }
    return CompiledFilter(rest, QDate()).accepts(op);
}

namespace DataFilter {
bool filterAcceptsOperation(const Operation &op, const FilterCriteria &criteria, const QDate &today)
{
    return CompiledFilter(criteria, today).accepts(op);
}
} // namespace DataFilter

// ---- The register's filter ---------------------------------------------------

void RegisterFilter::setCriteria(const FilterCriteria &criteria)
{
    m_criteria = criteria;
    m_compiled = CompiledFilter(m_criteria, Dates::today());
}

bool RegisterFilter::recompile()
{
    // The criteria stay as they are; only what depends on today, such as a month chosen without a
    // year, can come out differently.
    m_compiled = CompiledFilter(m_criteria, Dates::today());
    return m_compiled.isActive();
}
