/*
 * Holds the lines of a split in category order, with each amount kept as text. The sums are worked
 * out from those texts on each call, so a changed text counts at once and no stored total needs
 * updating. The SplitEntry functions judge the dialog's raw texts and touch no line.
 */
#include "register/SplitLines.h"
#include "model/EntryRules.h"

#include "model/Utils.h"

namespace SplitEntry {

Money lineAmountValue(const QString &text)
{
    if (text.isEmpty())
        return Money();
    return enteredAmount(text).value_or(Money());
}

QString lineAmountTextOnExit(const QString &text)
{
    if (text.trimmed().isEmpty())
        return text;
    const auto m = enteredAmount(text);
    return m && !m->isNegative() ? m->toFixed() : Money().toFixed();
}

LineCheck checkLine(const QString &category, const QString &amount, const QString &remaining)
{
    LineCheck r;
    // A category of blanks or of reserved characters only would be stored blank.
    r.CategoryMissing = replaceReservedChars(category).trimmed().isEmpty();
    // The category was judged first, so one call can report both a missing category and an amount
    // fault.
    if (amount.trimmed().isEmpty()) {
        r.AmountFault = kAmountMissing;
        return r;
    }
    const auto value = enteredAmount(amount);
    if (!value || value->isNegative()) {
        r.AmountFault = kAmountInvalid;
        return r;
    }
    r.LineAmount = *value;
    // With "100,00" remaining, 100,00 leaves 0 and passes, while 100,01 leaves less than 0 and is
    // refused. LineAmount stays set even then.
    const Money rest = Money::parse(remaining).value_or(Money());
    if (rest - r.LineAmount < Money())
        r.AmountFault = kAboveRemainder;
    return r;
}

} // namespace SplitEntry

SplitLines::SplitLines(const QList<SplitLine> &lines, Money total) : SplitTotal(total)
{
    for (const SplitLine &l : lines)
        place(l);
}

Money SplitLines::splitSum() const
{
    Money sum;
    for (const SplitLine &l : m_lines)
        sum += SplitEntry::lineAmountValue(l.Amount);
    return sum;
}

int SplitLines::place(const SplitLine &line)
{
    int row = 0;
    // The <= steps over equal categories: among A, B, B, C a new B takes row 3.
    while (row < Count() && compareTextLocale(m_lines.at(row).Category, line.Category) <= 0)
        ++row;
    m_lines.insert(row, line);
    return row;
}

int SplitLines::AddLine(const QString &category, const QString &subCategory, Money amount)
{
    SplitLine line;
    line.Category = replaceReservedChars(category);
    line.Subcategory = replaceReservedChars(subCategory);
    line.Amount = amount.toFixed();
    return place(line);
}

int SplitLines::changeLine(int row, const QString &category, const QString &subCategory, Money amount)
{
    if (!validRow(row))
        return -1;
    SplitLine line;
    line.Category = replaceReservedChars(category);
    line.Subcategory = replaceReservedChars(subCategory);
    line.Amount = amount.toFixed();
    // The same category keeps its place among its equals.
    if (compareTextLocale(m_lines.at(row).Category, line.Category) == 0) {
        m_lines[row] = line;
        return row;
    }
    // The old line goes before the search, otherwise it would be counted in the row that place()
    // returns.
    m_lines.removeAt(row);
    return place(line);
}

void SplitLines::setAmountText(int row, const QString &text)
{
    // Only the text changes, so the order by category holds. A row out of range is ignored.
    if (validRow(row))
        m_lines[row].Amount = text;
}

void SplitLines::removeLine(int row)
{
    if (validRow(row))
        m_lines.removeAt(row);
}

QStringList SplitLines::checkForOk() const
{
    QStringList failures;
    if (m_lines.isEmpty())
        failures.append(SplitEntry::kListEmpty);
    // An empty list with an amount to split gives two failures, kListEmpty and kNotAllSplit. For a
    // total of 100, lines of 60 and 30 give kNotAllSplit, and 60 and 50 give kOverSplit.
    const Money sum = splitSum();
    if (SplitTotal > sum)
        failures.append(SplitEntry::kNotAllSplit);
    else if (sum > SplitTotal)
        failures.append(SplitEntry::kOverSplit);
    return failures;
}
