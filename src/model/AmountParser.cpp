#include "model/AmountParser.h"

#include <QChar>
#include <QString>
#include <QVarLengthArray>

namespace {

// One separator inside the number: its kind and how many digits precede it.
struct Separator
{
    char kind;      // '.', ',', 'g' (blank or apostrophe: always a thousands mark), 'd' (Arabic decimal mark)
    int digitsBefore;
};

// The number as written, split into its parts.
struct Shape
{
    QVarLengthArray<char16_t, 32> digits;   // ASCII digits only
    QVarLengthArray<Separator, 8> seps;
    bool negative = false;
};

constexpr int kMaxAffixLetters = 5;         // "EUR", "USD", "Fr.", "kr", "د.ا."

bool isMinus(char16_t c) { return c == u'-' || c == 0x2212 || c == 0x2010 || c == 0x2011; }

bool isIgnorable(QChar c)
{
    // Direction marks, zero-width characters and the byte-order mark (none of them ASCII).
    return c.unicode() >= 0x80 && c.category() == QChar::Other_Format;
}

bool isDecimalDigit(QChar c)
{
    if (c.unicode() < 0x80)
        return c.unicode() >= u'0' && c.unicode() <= u'9';
    return c.category() == QChar::Number_DecimalDigit && c.digitValue() >= 0;
}

bool isMarkChar(char16_t c) { return c == u'.' || c == u',' || c == 0x066B; }

// Reads the signs, currency and blanks around the digits. False when the text
// holds anything else there.
bool readAffix(QStringView s, qsizetype from, qsizetype to, bool prefix, int &minus, int &plus, int &open,
               int &close, int &letters)
{
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = s[i];
        const char16_t u = c.unicode();
        if (c.isSpace())
            continue;
        if (c.category() == QChar::Symbol_Currency)
            continue;
        if (c.isLetter()) {
            if (++letters > kMaxAffixLetters)
                return false;
            continue;
        }
        if (u == u'.') {
            // Only as part of an abbreviation ("Fr.", "د.ا.").
            if (i == from || !s[i - 1].isLetter())
                return false;
            continue;
        }
        if (isMinus(u)) {
            ++minus;
            continue;
        }
        if (u == u'+') {
            ++plus;
            continue;
        }
        if (prefix && u == u'(') {
            ++open;
            continue;
        }
        if (!prefix && u == u')') {
            ++close;
            continue;
        }
        return false;
    }
    return true;
}

std::optional<Shape> readShape(QStringView input)
{
    // Drop the invisible characters first, so that a mark never splits a number
    // (copied only when there are some).
    QStringView s = input;
    QVarLengthArray<QChar, 64> kept;
    qsizetype invisible = 0;
    while (invisible < input.size() && !isIgnorable(input[invisible]))
        ++invisible;
    if (invisible < input.size()) {
        for (QChar c : input)
            if (!isIgnorable(c))
                kept.append(c);
        s = QStringView(kept.constData(), kept.size());
    }

    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (isDecimalDigit(s[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return std::nullopt;

    // A mark right before the first digit (".5", "$,75") belongs to the number,
    // unless it ends an abbreviation ("Fr.12").
    qsizetype start = first;
    if (start > 0 && isMarkChar(s[start - 1].unicode()) && (start < 2 || !s[start - 2].isLetter()))
        --start;
    // A mark right after the last digit ("12.") too, unless a letter follows it.
    qsizetype end = last + 1;
    if (end < s.size() && isMarkChar(s[end].unicode()) && (end + 1 >= s.size() || !s[end + 1].isLetter()))
        ++end;

    int minus = 0, plus = 0, open = 0, close = 0, letters = 0;
    if (!readAffix(s, 0, start, true, minus, plus, open, close, letters)
        || !readAffix(s, end, s.size(), false, minus, plus, open, close, letters))
        return std::nullopt;
    if (minus + plus > 1 || open != close || open > 1 || (open && (minus || plus)))
        return std::nullopt;

    Shape shape;
    shape.negative = minus > 0 || open > 0;
    shape.digits.reserve(end - start);
    for (qsizetype i = start; i < end; ++i) {
        const QChar c = s[i];
        const char16_t u = c.unicode();
        if (isDecimalDigit(c)) {
            shape.digits.append(char16_t(u'0' + c.digitValue()));
        } else if (u == u'.' || u == u',') {
            shape.seps.append({char(u), int(shape.digits.size())});
        } else if (u == 0x066B) {
            shape.seps.append({'d', int(shape.digits.size())});
        } else if (c.isSpace() || u == u'\'' || u == 0x2019 || u == 0x066C) {
            // A grouping blank or apostrophe must stand between two digits.
            if (i == start || i + 1 >= end || !isDecimalDigit(s[i - 1]) || !isDecimalDigit(s[i + 1]))
                return std::nullopt;
            shape.seps.append({'g', int(shape.digits.size())});
        } else {
            return std::nullopt;
        }
    }
    if (shape.digits.isEmpty())
        return std::nullopt;
    return shape;
}

// Which separator kind is the decimal mark: '.', ',', 'd' or 0 for none;
// 'x' when the separators contradict each other.
char decimalKind(const Shape &shape, AmountNotation notation)
{
    int dots = 0, commas = 0, groups = 0, arabic = 0;
    char lastMark = 0;
    for (const Separator &sep : shape.seps) {
        switch (sep.kind) {
        case '.': ++dots; lastMark = '.'; break;
        case ',': ++commas; lastMark = ','; break;
        case 'd': ++arabic; lastMark = 'd'; break;
        default: ++groups; break;
        }
    }
    if (arabic)
        return (arabic == 1 && dots == 0 && commas == 0) ? 'd' : 'x';
    if (dots && commas)
        return lastMark;   // "1.234,56" and "1,234.56": the last mark is the decimal one
    if (!dots && !commas)
        return 0;
    const char kind = dots ? '.' : ',';
    const int count = dots + commas;
    switch (notation) {
    case AmountNotation::DecimalPoint:
        return kind == '.' ? '.' : 0;
    case AmountNotation::DecimalComma:
        return kind == ',' ? ',' : 0;
    case AmountNotation::SingleSeparatorIsDecimal:
        return count == 1 ? kind : 0;
    case AmountNotation::Auto:
        break;
    }
    if (count > 1)
        return 0;
    if (groups)
        return kind;   // "1 234,5": blanks group, so the mark is decimal
    int markAt = 0;
    for (const Separator &sep : shape.seps)
        if (sep.kind == kind)
            markAt = sep.digitsBefore;
    const int after = int(shape.digits.size()) - markAt;
    bool zeroInteger = true;
    for (int i = 0; i < markAt; ++i)
        if (shape.digits[i] != u'0')
            zeroInteger = false;
    if (after == 3 && markAt >= 1 && markAt <= 3 && !zeroInteger)
        return 0;      // "1.234", "12,500": thousands
    return kind;
}

std::optional<Money> toMoney(const Shape &shape, char decimal)
{
    if (decimal == 'x')
        return std::nullopt;
    int decimalAt = -1;
    QVarLengthArray<int, 8> groupsAt;
    for (const Separator &sep : shape.seps) {
        if (decimal && sep.kind == decimal) {
            if (decimalAt >= 0)
                return std::nullopt;   // two decimal marks
            decimalAt = sep.digitsBefore;
        } else {
            if (decimalAt >= 0)
                return std::nullopt;   // a thousands mark after the decimal one
            groupsAt.append(sep.digitsBefore);
        }
    }
    const int integerDigits = decimalAt >= 0 ? decimalAt : int(shape.digits.size());
    if (!groupsAt.isEmpty()) {
        // Groups of three: the first of one to three digits, then three each.
        if (groupsAt.first() < 1 || groupsAt.first() > 3)
            return std::nullopt;
        for (qsizetype i = 1; i < groupsAt.size(); ++i)
            if (groupsAt[i] - groupsAt[i - 1] != 3)
                return std::nullopt;
        if (integerDigits - groupsAt.last() != 3)
            return std::nullopt;
    }
    const QStringView digits(shape.digits.constData(), shape.digits.size());
    QVarLengthArray<char16_t, 40> normal;
    if (shape.negative)
        normal.append(u'-');
    normal.append(digits.left(integerDigits).utf16(), integerDigits);
    if (decimalAt >= 0) {
        normal.append(u',');
        normal.append(digits.mid(integerDigits).utf16(), digits.size() - integerDigits);
    }
    return Money::parse(QStringView(normal.constData(), normal.size()));
}

} // namespace

std::optional<ImportAmount> parseImportAmount(QStringView text, AmountNotation notation)
{
    const auto shape = readShape(text);
    if (!shape)
        return std::nullopt;
    const auto money = toMoney(*shape, decimalKind(*shape, notation));
    if (!money)
        return std::nullopt;
    return ImportAmount{*money, shape->negative};
}

AmountNotation guessAmountNotation(const QStringList &samples)
{
    int pointVotes = 0, commaVotes = 0;
    for (const QString &sample : samples) {
        const auto shape = readShape(sample);
        if (!shape)
            continue;
        int dots = 0, commas = 0, groups = 0;
        char lastMark = 0;
        int markAt = 0;
        for (const Separator &sep : shape->seps) {
            if (sep.kind == '.') { ++dots; lastMark = '.'; markAt = sep.digitsBefore; }
            else if (sep.kind == ',') { ++commas; lastMark = ','; markAt = sep.digitsBefore; }
            else if (sep.kind == 'g') ++groups;
        }
        char decimal = 0;
        if (dots && commas) {
            decimal = lastMark;
        } else if (dots + commas > 1) {
            decimal = dots ? ',' : '.';    // a repeated mark groups thousands
        } else if (dots + commas == 1) {
            const int after = int(shape->digits.size()) - markAt;
            bool zeroInteger = true;
            for (int i = 0; i < markAt; ++i)
                if (shape->digits[i] != u'0')
                    zeroInteger = false;
            if (after != 3 || zeroInteger || markAt == 0 || markAt > 3 || groups)
                decimal = lastMark;
        }
        if (decimal == '.')
            ++pointVotes;
        else if (decimal == ',')
            ++commaVotes;
    }
    if (pointVotes && !commaVotes)
        return AmountNotation::DecimalPoint;
    if (commaVotes && !pointVotes)
        return AmountNotation::DecimalComma;
    return AmountNotation::Auto;
}

DebitCreditTexts splitDebitCredit(const ImportAmount &amount)
{
    DebitCreditTexts out;
    if (amount.negative || amount.value.isNegative())
        out.debit = amount.value.abs().toFixed();
    else
        out.credit = amount.value.toFixed();
    return out;
}
