#include "model/EntryRules.h"

#include "model/Dates.h"
#include "model/AmountParser.h"
#include "model/Money.h"
#include "model/UserPrompts.h"

namespace {
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A part of a partial date: only plain digits make a number.
bool readDatePart(const QString &part, int *value)
{
    if (part.isEmpty() || part.size() > 4)
        return false;
    int v = 0;
    for (QChar c : part) {
        if (!isAsciiDigit(c))
            return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    *value = v;
    return true;
}

// The text as it stands once the selection is replaced.
QString withoutSelection(const QString &text, int selStart, int selLength)
{
    selStart = qBound(0, selStart, int(text.size()));
    selLength = qBound(0, selLength, int(text.size()) - selStart);
    return text.left(selStart) + text.mid(selStart + selLength);
}
} // namespace

// ---------------------------------------------------------------------------
// Date entry

bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && leapYear(year) ? 29 : days[month - 1];
}

QChar localeDateSeparator() { return QLatin1Char('/'); }

QString longYearDateFormat() { return QStringLiteral("dd/mm/yyyy"); }

QString NextDateToken(QString &text, int count)
{
    const qsizetype sep = text.indexOf(localeDateSeparator());
    QString part;
    if (sep >= 0) {
        part = text.left(sep);
        text.remove(0, sep + 1);
    } else {
        part = text.left(count);
        text.remove(0, qMin<qsizetype>(count, text.size()));
    }
    return part;
}

QDate ParsePartialDate(const QString &text, const QDate &base)
{
    if (text.isEmpty())
        return QDate();
    const bool dayFirst = longYearDateFormat().startsWith(QLatin1String("dd"));
    int day = base.day();
    int month = base.month();
    int year = base.year();
    QString rest = text;
    int value;
    if (!rest.isEmpty() && readDatePart(NextDateToken(rest, 2), &value))
        (dayFirst ? day : month) = value;
    if (!rest.isEmpty() && readDatePart(NextDateToken(rest, 2), &value))
        (dayFirst ? month : day) = value;
    if (!rest.isEmpty() && readDatePart(NextDateToken(rest, 4), &value))
        year = value;
    if (year < 100)
        year = Dates::expandYear(year, Dates::today().year());
    // A day, month and year that make no date (31/02) give no date: the
    // field says so rather than putting another date in its place.
    return QDate(year, month, day);
}

QString badDateMessage(const QString &text)
{
    return QStringLiteral("La fecha introducida < ") + text + QStringLiteral(" > no es válida.")
        + QStringLiteral("\n\nIntroduzca la fecha con el formato dd/mm/aaaa, por ejemplo 10/12/2000");
}

bool ValidateDateText(UserPrompts &prompts, const QString &text)
{
    if (text.trimmed().isEmpty() || Dates::parse(text))
        return true;
    prompts.messageDialog(badDateMessage(text), mtWarning, mbOK);
    return false;
}

QString NormalizeDateText(const QString &text)
{
    QString s = text.trimmed();
    for (QChar &c : s)
        if (!isAsciiDigit(c) && c != localeDateSeparator())
            c = localeDateSeparator();
    return Dates::format(Dates::parse(s).value_or(QDate()));
}

DateEntryResult normalizeDateEntry(const QString &text)
{
    DateEntryResult r;
    if (text.trimmed().isEmpty())
        return r;
    const QString formatted = Dates::format(ParsePartialDate(text.trimmed(), Dates::today()));
    if (!formatted.isEmpty() && Dates::parse(formatted)) {
        r.text = formatted;
    } else {
        r.ok = false;
        r.rejected = formatted.isEmpty() ? text : formatted;
    }
    return r;
}

PeriodFault checkPeriodTexts(const QString &start, const QString &end)
{
    if (start.trimmed().isEmpty())
        return PeriodFault::StartMissing;
    const auto s = Dates::parse(start);
    if (!s)
        return PeriodFault::StartInvalid;
    if (end.trimmed().isEmpty())
        return PeriodFault::EndMissing;
    const auto e = Dates::parse(end);
    if (!e)
        return PeriodFault::EndInvalid;
    if (*s > *e)
        return PeriodFault::EndBeforeStart;
    return PeriodFault::None;
}

QString periodFaultMessage(PeriodFault fault)
{
    switch (fault) {
    case PeriodFault::None: return QString();
    case PeriodFault::StartMissing: return QStringLiteral("No se ha indicado la fecha de inicio.");
    case PeriodFault::StartInvalid: return QStringLiteral("La fecha de inicio no es válida.");
    case PeriodFault::EndMissing: return QStringLiteral("No se ha indicado la fecha de fin.");
    case PeriodFault::EndInvalid: return QStringLiteral("La fecha de fin no es válida.");
    case PeriodFault::EndBeforeStart: return QStringLiteral("La fecha de fin no es igual o superior a la de inicio.");
    }
    return QString();
}

// ---------------------------------------------------------------------------
// Key filters

KeyFilterResult filterAmountKey(const QString &text, int selStart, int selLength, QChar typed, bool allowNegative)
{
    const QString rest = withoutSelection(text, selStart, selLength);
    selStart = qBound(0, selStart, int(text.size()));
    // Nothing may go in front of a minus sign.
    const bool beforeSign = selStart == 0 && rest.startsWith(QLatin1Char('-'));
    if (isAsciiDigit(typed))
        return {!beforeSign, typed};
    if (typed == u'.' || typed == u',')
        return {!beforeSign, typed};
    if (typed == u'-') {
        if (!allowNegative || selStart != 0 || rest.contains(QLatin1Char('-')))
            return {};
        return {true, typed};
    }
    return {};
}

KeyFilterResult filterDateKey(QChar typed)
{
    if (isAsciiDigit(typed) || typed == localeDateSeparator())
        return {true, typed};
    return {};
}

KeyFilterResult filterNameKey(int selStart, QChar typed)
{
    if (typed.isNull() || typed.category() == QChar::Other_Control)
        return {};
    if (selStart == 0) {
        if (typed.isSpace())
            return {};
        if (typed.isLetter())
            return {true, typed.toUpper()};
    }
    return {true, typed};
}

QString filterPastedAmount(const QString &text, int selStart, int selLength, const QString &pasted, bool allowNegative)
{
    // A pasted amount may carry thousands separators ("1.234,56", "1,234.56"):
    // the last of "." and "," is the decimal mark when both appear, and a
    // mark that appears more than once groups thousands.
    QString clean = pasted;
    const qsizetype lastDot = clean.lastIndexOf(QLatin1Char('.'));
    const qsizetype lastComma = clean.lastIndexOf(QLatin1Char(','));
    if (lastDot >= 0 && lastComma >= 0) {
        clean.remove(lastDot > lastComma ? QLatin1Char(',') : QLatin1Char('.'));
        // What is left of a point is the decimal mark; the field writes a comma.
        clean.replace(QLatin1Char('.'), QLatin1Char(','));
    } else if (clean.count(QLatin1Char('.')) > 1) {
        clean.remove(QLatin1Char('.'));
    } else if (clean.count(QLatin1Char(',')) > 1) {
        clean.remove(QLatin1Char(','));
    }
    // A lone mark stays as pasted: leaving the field reads it ("1.234", "12.5").
    // Type the pasted characters one by one into the text they build.
    QString current = withoutSelection(text, selStart, selLength);
    int caret = qBound(0, selStart, int(current.size()));
    QString inserted;
    for (QChar c : clean) {
        const KeyFilterResult r = filterAmountKey(current, caret, 0, c, allowNegative);
        if (!r.accepted)
            continue;
        current.insert(caret, r.character);
        inserted.append(r.character);
        ++caret;
    }
    return inserted;
}

QString filterPastedDate(const QString &pasted)
{
    QString out;
    for (QChar c : pasted)
        if (filterDateKey(c).accepted)
            out.append(c);
    return out;
}

namespace {
// A lone sign or mark: the field was started and left; it reads as zero.
bool isBareAmountMark(const QString &t)
{
    return t == QLatin1String("-") || t == QLatin1String(",") || t == QLatin1String("-,")
        || t == QLatin1String(".") || t == QLatin1String("-.");
}

// True when the digits after the decimal mark beyond the second are all zero.
// The parser gives `value` rounded to the hundredth; the mark it took as
// decimal is the last one when the value is not the digits read whole.
bool keepsEveryDigit(const QString &text, Money value)
{
    QString digits;
    qsizetype lastMark = -1;
    for (QChar c : text) {
        if (isAsciiDigit(c))
            digits.append(c);
        else if (c == u'.' || c == u',')
            lastMark = digits.size();
    }
    if (lastMark < 0 || digits.size() - lastMark <= 2)
        return true;
    // The last mark groups thousands ("1.234"): the value is every digit, whole.
    bool whole = false;
    const qint64 all = digits.size() <= 16 ? digits.toLongLong(&whole) : 0;
    if (whole && value.abs().cents() == all * 100)
        return true;
    for (qsizetype i = lastMark + 2; i < digits.size(); ++i)
        if (digits.at(i) != u'0')
            return false;
    return true;
}
} // namespace

AmountEntry readAmountEntry(const QString &text, bool allowNegative)
{
    AmountEntry e;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return e;
    if (isBareAmountMark(t)) {
        e.state = AmountEntry::State::Read;
        return e;
    }
    // Only what the field lets in is read: digits, marks, blanks and a sign.
    for (QChar c : t) {
        if (!isAsciiDigit(c) && c != u'.' && c != u',' && c != u'-' && c != u'+' && !c.isSpace()) {
            e.state = AmountEntry::State::Unreadable;
            return e;
        }
    }
    // The interface writes amounts with the decimal comma: a comma alone is
    // always decimal ("1,239" is not 1239); a point alone follows the
    // importers' reading ("12.5" decimal, "1.234" thousands).
    const bool commaOnly = t.contains(QLatin1Char(',')) && !t.contains(QLatin1Char('.'));
    const auto read = parseImportAmount(t, commaOnly ? AmountNotation::DecimalComma : AmountNotation::Auto);
    if (!read) {
        e.state = AmountEntry::State::Unreadable;
        return e;
    }
    if (!keepsEveryDigit(t, read->value)) {
        e.state = AmountEntry::State::TooManyDecimals;
        return e;
    }
    if (!allowNegative && (read->negative || read->value.isNegative())) {
        e.state = AmountEntry::State::Negative;
        return e;
    }
    e.state = AmountEntry::State::Read;
    e.value = read->value;
    return e;
}

std::optional<Money> enteredAmount(const QString &text)
{
    const AmountEntry e = readAmountEntry(text);
    // A lone sign or mark is no amount yet (the field writes it 0,00 when left).
    if (e.state != AmountEntry::State::Read || isBareAmountMark(text.trimmed()))
        return std::nullopt;
    return e.value;
}

QString amountEntryMessage(const QString &text, const AmountEntry &entry)
{
    switch (entry.state) {
    case AmountEntry::State::Empty:
    case AmountEntry::State::Read:
        return QString();
    case AmountEntry::State::Unreadable:
        return QStringLiteral("\"%1\" no es un importe válido.").arg(text.trimmed());
    case AmountEntry::State::TooManyDecimals:
        return QStringLiteral("El importe \"%1\" tiene más de dos decimales.").arg(text.trimmed());
    case AmountEntry::State::Negative:
        return QStringLiteral("El importe \"%1\" no puede ser negativo.").arg(text.trimmed());
    }
    return QString();
}

QString amountTextOnExit(const QString &text)
{
    const AmountEntry e = readAmountEntry(text);
    if (e.state == AmountEntry::State::Empty)
        return QString();
    return e.state == AmountEntry::State::Read ? e.value.toFixed() : text;
}

// ---------------------------------------------------------------------------
// Month grid

int monthGridOffset(int year, int month, int startOfWeek)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return 1;
    // QDate: 1 Monday .. 7 Sunday; here 1 Sunday .. 7 Saturday.
    const int dayOfWeek = first.dayOfWeek() % 7 + 1;
    const int a = ((dayOfWeek - startOfWeek + 7) % 7 + 7) % 7;
    return a == 0 ? -5 : 2 - a;
}

int monthGridDay(int offset, int row, int column, int daysInMonth)
{
    if (row < 1 || row > 6 || column < 0 || column > 6)
        return 0;
    const int day = column + offset + 7 * row - 7;
    return day >= 1 && day <= daysInMonth ? day : 0;
}

void monthGridCell(int offset, int day, int *row, int *column)
{
    const int index = day - offset; // = column + 7 * (row - 1)
    *row = index / 7 + 1;
    *column = index % 7;
}

QDate stepMonth(const QDate &date, int delta)
{
    if (!date.isValid() || delta == 0)
        return date;
    const int day = date.day();
    // From the first (or last) day step one day out of the month.
    QDate other = delta < 0 ? QDate(date.year(), date.month(), 1).addDays(-1)
                            : QDate(date.year(), date.month(), DaysInMonth(date.year(), date.month())).addDays(1);
    const int length = DaysInMonth(other.year(), other.month());
    other = QDate(other.year(), other.month(), qMin(day, length));
    return delta < 0 ? stepMonth(other, delta + 1) : stepMonth(other, delta - 1);
}

QDate stepYear(const QDate &date, int delta)
{
    if (!date.isValid())
        return date;
    int day = date.day();
    const int year = date.year() + delta;
    if (date.month() == 2 && day == 29 && !leapYear(year))
        day = 28;
    return QDate(year, date.month(), day);
}

QDate withMonth(const QDate &date, int month)
{
    if (!date.isValid() || month < 1 || month > 12)
        return date;
    return QDate(date.year(), month, qMin(date.day(), DaysInMonth(date.year(), month)));
}
