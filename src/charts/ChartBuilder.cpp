/*
 * Turns operations into labelled, coloured points. buildChart picks the catalogue entry, the style
 * and the period, then passes one ChartResult to the draw function of the chart's drawing, which
 * appends the points and may replace the second title line; a pie has its points reworked last.
 * The grouped charts and the month comparison first build a list of names, keep their sums in
 * lists parallel to it, and add each amount at the positions NameIndex returns. The evolution
 * chart uses month slots in place of names.
 */
#include "charts/ChartBuilder.h"

#include "model/Account.h"
#include "model/CategoryTree.h"
#include "model/Dates.h"
#include "reports/NameIndex.h"
#include "reports/OperationSource.h"

#include <QLocale>
#include <algorithm>
#include <optional>

// Sums what is drawn, not realValue. Points of 50 and -20 give 30 in a bar chart but 50 in a pie,
// where preparePieSlices has set the negative one to 0.
Money ChartResult::total() const
{
    Money t;
    for (const ChartPoint &p : points)
        t += p.value;
    return t;
}

namespace {

const QString kOthers = QStringLiteral("Otros");

QStringList categoryPointNames(const CategoryTree *tree, bool sub, const QString &category)
{
    if (!tree)
        return {};
    if (!sub)
        return tree->names();
    if (category.isEmpty())
        return {};
    // A matching category without subcategories does not end the search, so a later one of the
    // same name can still supply the list.
    for (const Category &c : tree->items())
        if (sameName(c.Name, category) && !c.Subcategories.isEmpty())
            return c.Subcategories;
    return {};
}

// The day an operation counts on, 0 for none.
qint32 analysisDay(const Operation &op, int analyse)
{
    if (analyse == 0)
        return op.Date.day();
    if (analyse == 1)
        return op.DateValue.day();
    // With any other choice no date is used; drawEvolution skips day 0 itself, while the other
    // charts leave it to Period::contains.
    return 0;
}

// The amount of an operation in a mode; none when the chosen text is empty or not a number.
std::optional<Money> modeAmount(const Operation &op, ChartMode mode)
{
    const AmountText *text = nullptr;
    bool negate = false;
    switch (mode) {
    case ChartMode::Expenses: text = &op.Debit; break;
    case ChartMode::Income: text = &op.Credit; break;
    case ChartMode::Balance:
        // A debit that is not empty wins over the credit: debit 30 with credit 50 gives -30. If
        // that debit is not a valid number the operation has no amount, without falling back to
        // the credit.
        if (!op.Debit.isEmpty()) {
            text = &op.Debit;
            negate = true;
        } else {
            text = &op.Credit;
        }
        break;
    }
    // The switch has a case for each of the three modes, so text is set here; a mode added without
    // a case would leave it null.
    if (text->isEmpty() || !text->isValid())
        return std::nullopt;
    return negate ? -text->value() : text->value();
}

// Adds the named points as points of the chart (step shared by the grouped charts).
void addPoints(ChartResult &r, const QStringList &names, const QList<Money> &values, bool hideZero)
{
    int color = 0;
    for (int i = 0; i < names.size(); ++i) {
        // The colour moves on only for points that are added, so hidden ones leave no gap: values
        // 10, 0 and 5 with hideZero take colours 0 and 1.
        if (hideZero && values[i].isZero())
            continue;
        r.points.append({names[i], values[i], values[i], color});
        color = (color + 1) % 16;
    }
}

void drawGrouped(ChartResult &r, const ChartRequest &q, const OperationSource &source, const ReportLists &lists,
                 const Period &period)
{
    const ChartInfo &c = *r.chart;
    // names and values stay parallel from here to addPoints, so names must not change once values
    // is sized. A missing list leaves names empty, and the chart then has no points.
    QStringList names;
    if (c.drawing == ChartDrawing::ByCategory) {
        names = categoryPointNames(lists.categoryTree, c.kind == ChartKind::BySubcategory, q.category);
    } else if (c.drawing == ChartDrawing::ByPayee) {
        if (lists.payees)
            for (const Payee *p : *lists.payees)
                names.append(p->Name);
    } else if (lists.types) {
        for (const PaymentType *t : *lists.types)
            names.append(t->Name);
    }
    QList<Money> values(names.size());
    if (!names.isEmpty()) {
        const NameIndex index(names);
        const bool sub = c.kind == ChartKind::BySubcategory;
        for (const Operation *op : source.operations()) {
            if (!period.contains(analysisDay(*op, q.analyse)))
                continue;
            // This also gates split operations: without a valid amount of its own, an operation is
            // skipped before its lines are looked at.
            const auto amount = modeAmount(*op, c.mode);
            if (!amount)
                continue;
            if (c.drawing == ChartDrawing::ByCategory) {
                // An unsplit operation adds its whole amount to each position found. For
                // subcategories its category must be the chosen one first, since the same
                // subcategory name may exist under another category.
                if (!op->isSplit()) {
                    if (!sub)
                        for (int i : index.find(op->Category))
                            values[i] += *amount;
                    else if (sameName(op->Category, q.category))
                        for (int i : index.find(op->Subcategory))
                            values[i] += *amount;
                    continue;
                }
                // The lines of a split do not pass through modeAmount, so the operation's sign is
                // applied to them here. In a balance chart a debit of 100 split into 60 and 40
                // adds -60 and -40; in an expenses chart the same lines add 60 and 40.
                const bool subtract = c.mode == ChartMode::Balance && amount->isNegative();
                for (const SplitLine &line : op->Splits) {
                    if (line.Amount.isEmpty())
                        continue;
                    if (sub && !sameName(line.Category, q.category))
                        continue;
                    const Money a = Money::parseOrZero(line.Amount.text());
                    for (int i : index.find(sub ? line.Subcategory.text() : line.Category.text()))
                        values[i] += subtract ? -a : a;
                }
                continue;
            }
            const QString &field = c.drawing == ChartDrawing::ByPayee ? op->Payee : op->Type;
            for (int i : index.find(field))
                values[i] += *amount;
        }
    }
    addPoints(r, names, values, q.hideZero);
}

void drawIncomeExpenses(ChartResult &r, const ChartRequest &q, const OperationSource &source, const Period &period)
{
    Money income, expenses;
    for (const Operation *op : source.operations()) {
        if (!period.contains(analysisDay(*op, q.analyse)))
            continue;
        // Debit and credit are tested separately, so an operation holding both counts in both
        // sums.
        if (op->Debit.isValid())
            expenses += op->Debit.value();
        if (op->Credit.isValid())
            income += op->Credit.value();
    }
    // Both points are added even when they are 0, as hideZero is not consulted, and their colours
    // are fixed rather than taken in turn.
    r.points.append({QStringLiteral("Ingresos"), income, income, 3});
    r.points.append({QStringLiteral("Gastos"), expenses, expenses, 2});
}

void drawEvolution(ChartResult &r, const ChartRequest &q, const OperationSource &source, const Period &period)
{
    const QList<Period> monthSlots = buildMonthSlots(period.start, period.end);
    QList<Money> values(monthSlots.size());
    // Without a category the sums are skipped but the slots are still drawn, each with value 0.
    if (!monthSlots.isEmpty() && !q.category.isEmpty()) {
        const bool debit = r.chart->mode == ChartMode::Expenses;
        const qint32 first = monthSlots.first().startDay();
        for (const Operation *op : source.operations()) {
            const qint32 day = analysisDay(*op, q.analyse);
            // Beyond dropping other days, this guarantees that the search below finds a slot; past
            // the last end it would return end() and the index would overrun values.
            if (day == 0 || day < first || day > monthSlots.last().endDay())
                continue;
            const AmountText &text = debit ? op->Debit : op->Credit;
            // Only the side being charted is looked at, so a split operation with an empty debit
            // adds nothing to an expenses chart.
            if (text.isEmpty())
                continue;
            // The monthSlots are contiguous: the first whose end is not before the day.
            const auto it = std::lower_bound(monthSlots.begin(), monthSlots.end(), day,
                                             [](const Period &s, qint32 d) { return s.endDay() < d; });
            Money &slot = values[int(it - monthSlots.begin())];
            if (!op->isSplit()) {
                // The operation's own amount must be valid only when it is not split; a split one
                // counts through its lines.
                if (text.isValid() && sameName(op->Category, q.category))
                    slot += text.value();
                continue;
            }
            for (const SplitLine &line : op->Splits)
                if (!line.Amount.isEmpty() && sameName(line.Category, q.category))
                    slot += Money::parseOrZero(line.Amount.text());
        }
    }
    for (int i = 0; i < monthSlots.size(); ++i)
        r.points.append({monthSlotLabel(monthSlots[i]), values[i], values[i], i % 16});
    // Replaces the title set by buildChart, so the period text no longer appears in it.
    r.titleLine1 = QStringLiteral("Evolución de : ") + q.category;
}

void drawMonthComparison(ChartResult &r, const ChartRequest &q, const OperationSource &source, const ReportLists &lists)
{
    const QDate today = q.today.isValid() ? q.today : Dates::today();
    // Both periods are worked out from the first of the month, which copes with month lengths and
    // the turn of the year: for 10/1/2024 they are 1/1/2024 to 31/1/2024 and 1/12/2023 to
    // 31/12/2023.
    const QDate curStart(today.year(), today.month(), 1);
    const QDate prevStart = curStart.addMonths(-1);
    const Period cur{curStart, curStart.addMonths(1).addDays(-1)};
    const Period prev{prevStart, curStart.addDays(-1)};
    const bool sub = r.chart->kind == ChartKind::BySubcategory;
    const QStringList names = categoryPointNames(lists.categoryTree, sub, q.category);
    QList<Money> now(names.size()), before(names.size());
    if (!names.isEmpty()) {
        const NameIndex index(names);
        for (const Operation *op : source.operations()) {
            const qint32 day = analysisDay(*op, q.analyse);
            // The two periods do not overlap, so an operation goes into one list at most. Only
            // debits are summed, whatever the chart's mode.
            QList<Money> *values = cur.contains(day) ? &now : prev.contains(day) ? &before : nullptr;
            if (!values || op->Debit.isEmpty())
                continue;
            if (!op->isSplit()) {
                if (!op->Debit.isValid())
                    continue;
                if (!sub)
                    for (int i : index.find(op->Category))
                        (*values)[i] += op->Debit.value();
                else if (sameName(op->Category, q.category))
                    for (int i : index.find(op->Subcategory))
                        (*values)[i] += op->Debit.value();
                continue;
            }
            for (const SplitLine &line : op->Splits) {
                if (line.Amount.isEmpty() || (sub && !sameName(line.Category, q.category)))
                    continue;
                for (int i : index.find(sub ? line.Subcategory.text() : line.Category.text()))
                    (*values)[i] += Money::parseOrZero(line.Amount.text());
            }
        }
    }
    const QString curTag = QStringLiteral(" (") + curStart.toString(QStringLiteral("MM, yyyy")) + QLatin1Char(')');
    const QString prevTag = QStringLiteral(" (") + prevStart.toString(QStringLiteral("MM, yyyy")) + QLatin1Char(')');
    int color = 0;
    for (int i = 0; i < names.size(); ++i) {
        // A name is hidden only when both months are 0, so its points stay in pairs. The two share
        // a colour, which moves on once per name.
        if (q.hideZero && now[i].isZero() && before[i].isZero())
            continue;
        r.points.append({names[i] + curTag, now[i], now[i], color});
        r.points.append({names[i] + prevTag, before[i], before[i], color});
        color = (color + 1) % 16;
    }
    // The locale is fixed so that the month names match the Spanish title whatever the system
    // language.
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    const auto monthYear = [&](const QDate &d) {
        return spanish.monthName(d.month(), QLocale::LongFormat) + QStringLiteral(", ") + QString::number(d.year());
    };
    r.titleLine1 = QStringLiteral("Comparación < ") + monthYear(curStart) + QStringLiteral(" > / < ")
        + monthYear(prevStart) + QStringLiteral(" >");
    // The request's period plays no part in this chart, only today's date does.
    r.periodControlsEnabled = false;
}

} // namespace

QList<Period> buildMonthSlots(const QDate &start, const QDate &end)
{
    QList<Period> monthSlots;
    if (!start.isValid() || !end.isValid() || end < start)
        return monthSlots;
    QDate s = start;
    while (s <= end) {
        // From 15/1/2024 January's 31 days give an end of 14/2/2024, and the next slot starts on
        // 15/2/2024. With an end date of 20/2/2024 that second slot is cut to 15/2 - 20/2. A slot
        // holds at least one day, so the loop moves forward and ends.
        const QDate e = std::min(s.addDays(s.daysInMonth() - 1), end);
        monthSlots.append({s, e});
        s = e.addDays(1);
    }
    return monthSlots;
}

QString monthSlotLabel(const Period &slot)
{
    const auto dmy = [](const QDate &d) { return QStringLiteral("%1/%2/%3").arg(d.day()).arg(d.month()).arg(d.year()); };
    return dmy(slot.start) + QStringLiteral(" - ") + dmy(slot.end);
}

double pieShare(Money value, Money total)
{
    if (total.isZero())
        return 0;
    // The division is done in floating point on cents: 25.00 of 200.00 is 2500 * 100 / 20000, that
    // is 12.5. A negative value gives a negative share.
    return double(value.cents()) * 100.0 / double(total.cents());
}

QList<ChartPoint> preparePieSlices(QList<ChartPoint> points, int percent)
{
    Money total;
    for (ChartPoint &p : points) {
        // Only value is cleared, and before the total is taken, so the shares are measured against
        // the positive slices alone. This happens even when nothing is to be folded.
        if (p.value.isNegative())
            p.value = Money();
        total += p.value;
    }
    if (percent <= 0 || total.isZero())
        return points;
    QList<ChartPoint> kept;
    ChartPoint others{kOthers, Money(), Money(), 0};
    int folded = 0;
    for (const ChartPoint &p : points) {
        // A share below the threshold, compared exactly: value * 100 < percent * total.
        const bool small = !p.realValue.isNegative() && p.value.cents() * 100 < qint64(percent) * total.cents();
        if (small) {
            others.value += p.value;
            others.realValue += p.realValue;
            ++folded;
        } else {
            kept.append(p);
        }
    }
    if (folded == 0)
        return points;
    // Takes the colour after the last kept slice, so the two neighbours differ: after 15 comes 0.
    others.color = kept.isEmpty() ? 0 : (kept.last().color + 1) % 16;
    kept.append(others);
    return kept;
}

ChartResult buildChart(const ChartRequest &q, const OperationSource &source, const ReportLists &lists)
{
    ChartResult r;
    // Points into the static catalogue, so it stays valid after the result is returned. The draw
    // functions read it, so it must be set before they run.
    r.chart = chartOfGroup(q.group, q.chart);
    r.style = resolveChartStyle(q.style, r.chart->defaultStyle);
    // Looks at the requested index, not the resolved style: with -1 the chart may be drawn as bars
    // by default and this is still false.
    r.barStyleEnabled = q.style == 0 || q.style == 1;
    r.showCategoryList = r.chart->needsCategory;
    r.titleLine0 = source.accountText();
    const QDate today = q.today.isValid() ? q.today : Dates::today();
    const Period period = chartPeriod(q.period, today);
    r.titleLine1 = r.chart->title + QStringLiteral(" - ") + chartPeriodText(q.period, period);
    switch (r.chart->drawing) {
    case ChartDrawing::ByCategory:
    case ChartDrawing::ByPayee:
    case ChartDrawing::ByType: drawGrouped(r, q, source, lists, period); break;
    case ChartDrawing::IncomeExpenses: drawIncomeExpenses(r, q, source, period); break;
    case ChartDrawing::Evolution: drawEvolution(r, q, source, period); break;
    case ChartDrawing::MonthComparison: drawMonthComparison(r, q, source, lists); break;
    }
    // Must follow the drawing, since the shares need all the points. A percent of 0 turns folding
    // off but still sets negative slices to 0.
    if (r.style == ChartStyle::Pie)
        r.points = preparePieSlices(r.points, q.groupSlices ? q.groupPercent : 0);
    return r;
}
