/*
 * Reads statement dates by an index into one list of formats, and works out from sample values
 * which index suits a file. readImportDate is the centre: a long run of digits is cut at the
 * positions of a compact format, while anything else is split into groups of digits by readGroups,
 * and both end in makeDate. guessDateFormat and dateOrderChoice judge a format only by trying
 * readImportDate on the values, so a change in what it accepts changes their answers too.
 */
#include "importing/StatementDates.h"

#include "model/Dates.h"

namespace {

enum Order { DMY, YMD, MDY };

struct FormatSpec
{
    // Positions are used only for compact formats; a format with separators contributes just its
    // order.
    int dayFrom, monthFrom, yearFrom, yearLength; // 1-based positions of the compact form
    Order order;
    bool compact;
};

// Indexed by the format number, so the rows must stay in the order of the two name lists and of
// the ranges in isDayFirstFormat and isMonthFirstFormat.
const FormatSpec kFormats[kDateFormatOther] = {
    {1, 4, 7, 4, DMY, false}, {1, 4, 7, 2, DMY, false}, {1, 3, 5, 4, DMY, true}, {1, 3, 5, 2, DMY, true},
    {9, 6, 1, 4, YMD, false}, {7, 4, 1, 2, YMD, false}, {7, 5, 1, 4, YMD, true}, {5, 3, 1, 2, YMD, true},
    {4, 1, 7, 4, MDY, false}, {4, 1, 7, 2, MDY, false}, {3, 1, 5, 4, MDY, true}, {3, 1, 5, 2, MDY, true},
};

bool isAsciiDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

// The caller makes sure that all the digits exist; nothing is checked here.
int numberAt(QStringView digits, int from1, int length)
{
    int v = 0;
    for (int i = 0; i < length; ++i)
        v = v * 10 + (digits[from1 - 1 + i].unicode() - u'0');
    return v;
}

// The count of digits decides how the year is read: four must give at least 1000, two are expanded
// around the current year, and after an apostrophe one or two are added to 2000, so '7 is 2007.
// Other lengths are refused, as are impossible days such as 31 February.
std::optional<QDate> makeDate(int year, int yearDigits, bool afterApostrophe, int month, int day)
{
    if (yearDigits == 4) {
        if (year < 1000)
            return std::nullopt;
    } else if (yearDigits == 2 || (yearDigits == 1 && afterApostrophe)) {
        year = afterApostrophe ? 2000 + year : Dates::expandYear(year, Dates::today().year());
    } else {
        return std::nullopt;
    }
    const QDate d(year, month, day);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

struct Group
{
    int value = 0;
    int digits = 0;
    bool afterApostrophe = false;
};

// Takes the first three groups of digits, whatever stands between them, and ignores what follows:
// "01/02/2024 10:30" reads as its date.
std::optional<QDate> readGroups(Order order, QStringView text)
{
    Group groups[3];
    int found = 0;
    bool apostrophe = false;
    qsizetype i = 0;
    while (i < text.size() && found < 3) {
        if (!isAsciiDigit(text[i])) {
            if (text[i] == u'\'')
                apostrophe = true;
            ++i;
            continue;
        }
        Group &g = groups[found];
        g.afterApostrophe = apostrophe;
        while (i < text.size() && isAsciiDigit(text[i])) {
            // The value stops growing after five digits so it can't overflow, while the count goes
            // on and lets overlong groups be refused.
            if (g.digits < 5)
                g.value = g.value * 10 + (text[i].unicode() - u'0');
            ++g.digits;
            ++i;
        }
        apostrophe = false;
        ++found;
    }
    if (found < 3)
        return std::nullopt;
    if (groups[0].digits == 4)
        order = YMD; // ISO order, whatever the format says
    const Group *day, *month, *year;
    switch (order) {
    case DMY: day = &groups[0]; month = &groups[1]; year = &groups[2]; break;
    case MDY: month = &groups[0]; day = &groups[1]; year = &groups[2]; break;
    default: year = &groups[0]; month = &groups[1]; day = &groups[2]; break;
    }
    if (day->digits > 2 || month->digits > 2)
        return std::nullopt;
    // The apostrophe counts only before a year in last place, as in 1/5'07.
    return makeDate(year->value, year->digits, year == &groups[2] && year->afterApostrophe, month->value,
                    day->value);
}

} // namespace

QStringList qifDateFormatNames()
{
    return {QStringLiteral("dd/mm/aaaa"), QStringLiteral("dd/mm/aa"), QStringLiteral("ddmmaaaa"),
            QStringLiteral("ddmmaa"),     QStringLiteral("aaaa/mm/dd"), QStringLiteral("aa/mm/dd"),
            QStringLiteral("aaaammdd"),   QStringLiteral("aammdd"),   QStringLiteral("mm/dd/aaaa"),
            QStringLiteral("mm/dd/aa"),   QStringLiteral("mmddaaaa"), QStringLiteral("mmddaa"),
            QStringLiteral("Otro")};
}

QStringList ofxDateFormatNames()
{
    return {QStringLiteral("dd/mm/aaaa"), QStringLiteral("dd/mm/aa"), QStringLiteral("ddmmaaaa"),
            QStringLiteral("ddmmaa"),     QStringLiteral("aaaa/mm/dd"), QStringLiteral("aa/mm/dd"),
            QStringLiteral("aaaammdd"),   QStringLiteral("aammdd"),   QStringLiteral("mm/dd/aaaa"),
            QStringLiteral("mm/dd/aa"),   QStringLiteral("mmddaaaa"), QStringLiteral("mmddaa"),
            QStringLiteral("Otro")};
}

std::optional<QDate> readImportDate(int formatIndex, QStringView text)
{
    if (formatIndex < 0 || formatIndex > kDateFormatOther)
        return std::nullopt;
    text = text.trimmed();
    if (formatIndex == kDateFormatOther)
        return readGroups(DMY, text);

    const FormatSpec &f = kFormats[formatIndex];
    qsizetype run = 0;
    while (run < text.size() && isAsciiDigit(text[run]))
        ++run;
    // Six digits or more in a row can only be a compact date, so a format with separators refuses
    // them.
    if (run >= 6) {
        if (!f.compact)
            return std::nullopt;
        // The last position the format needs: for "ddmmaaaa" max(2, 4, 8) = 8. Digits beyond it
        // are ignored, so "20240131120000" reads as 31 January 2024 with "aaaammdd".
        const int needed = qMax(qMax(f.dayFrom + 1, f.monthFrom + 1), f.yearFrom + f.yearLength - 1);
        if (run < needed)
            return std::nullopt;
        const QStringView digits = text.left(run);
        return makeDate(numberAt(digits, f.yearFrom, f.yearLength), f.yearLength, false,
                        numberAt(digits, f.monthFrom, 2), numberAt(digits, f.dayFrom, 2));
    }
    // Only the order of the format counts here: "01/02/24" reads alike with "dd/mm/aaaa",
    // "dd/mm/aa" and "ddmmaa".
    return readGroups(f.order, text);
}

QString convertDate(int formatIndex, QStringView text)
{
    const auto d = readImportDate(formatIndex, text);
    return d ? Dates::format(*d) : QString();
}

// Keeps current whenever it reads every filled value, and also when there are none. Otherwise the
// first filled value picks the family by its leading digits, and day first is tried before month
// first: "03/25/2024" fails as day first and gives format 8.
int guessDateFormat(const QStringList &values, int current)
{
    const auto readsAll = [&values](int format) {
        for (const QString &v : values)
            if (!v.trimmed().isEmpty() && !readImportDate(format, v))
                return false;
        return true;
    };
    if (readsAll(current))
        return current;
    QString sample;
    for (const QString &v : values) {
        if (!v.trimmed().isEmpty()) {
            sample = v.trimmed();
            break;
        }
    }
    if (sample.isEmpty())
        return current;
    qsizetype run = 0;
    while (run < sample.size() && isAsciiDigit(sample[run]))
        ++run;
    QList<int> candidates;
    if (run >= 8)
        candidates = {2, 10, 6};
    else if (run >= 6)
        candidates = {3, 11, 7};
    else
        candidates = {0, 8, 4};
    for (int format : candidates)
        if (format != current && readsAll(format))
            return format;
    // Nothing reads them all: the format stays, and reading the file will report the date that
    // fails.
    return current;
}

bool isMonthFirstFormat(int formatIndex) { return formatIndex >= 8 && formatIndex <= 11; }

bool isDayFirstFormat(int formatIndex)
{
    // "Otro" belongs here because readImportDate reads it in day, month, year order.
    return (formatIndex >= 0 && formatIndex <= 3) || formatIndex == kDateFormatOther;
}

// Reports a choice only if every filled value reads both ways and at least one gives two different
// dates. "03/04/2024" does; one "25/03/2024" in the file settles the order.
DateOrderChoice dateOrderChoice(const QStringList &values, int current)
{
    DateOrderChoice choice;
    QString first;
    for (const QString &v : values) {
        if (!v.trimmed().isEmpty()) {
            first = v.trimmed();
            break;
        }
    }
    if (first.isEmpty())
        return choice;
    qsizetype run = 0;
    while (run < first.size() && isAsciiDigit(first[run]))
        ++run;
    int dayFirst = run >= 8 ? 2 : run >= 6 ? 3 : 0;
    int monthFirst = run >= 8 ? 10 : run >= 6 ? 11 : 8;
    // The current format stands for its own side, so keeping that answer leaves the user's format
    // unchanged.
    if (isDayFirstFormat(current))
        dayFirst = current;
    else if (isMonthFirstFormat(current))
        monthFirst = current;
    bool differ = false;
    for (const QString &v : values) {
        if (v.trimmed().isEmpty())
            continue;
        const auto d = readImportDate(dayFirst, v);
        const auto m = readImportDate(monthFirst, v);
        if (!d || !m)
            return DateOrderChoice();
        // The first value that differs becomes the example; "05/05/2024" is the same day both ways
        // and shows nothing.
        if (*d != *m && !differ) {
            differ = true;
            choice.sample = v.trimmed();
            choice.asDayFirst = *d;
            choice.asMonthFirst = *m;
        }
    }
    if (!differ)
        return DateOrderChoice();
    choice.ambiguous = true;
    choice.dayFirst = dayFirst;
    choice.monthFirst = monthFirst;
    return choice;
}
