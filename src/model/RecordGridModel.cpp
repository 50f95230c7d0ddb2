/*
 * Prepares texts for grid cells: one function bounds how much of a long text is kept, the other
 * writes a date by walking its format string run by run. Neither keeps any state between calls,
 * and the name tables serve the date function alone.
 */
#include "model/RecordGridModel.h"

#include <QBrush>
#include <cmath>

namespace {

// Monday comes first because QDate::dayOfWeek() counts from 1 for Monday to 7 for Sunday; the
// index is that number minus one.
const char16_t *const kShortDays[7] = {u"lun", u"mar", u"mié", u"jue", u"vie", u"sáb", u"dom"};
const char16_t *const kLongDays[7] = {u"lunes", u"martes", u"miércoles", u"jueves", u"viernes", u"sábado",
                                      u"domingo"};
const char16_t *const kShortMonths[12] = {u"ene", u"feb", u"mar", u"abr", u"may", u"jun",
                                          u"jul", u"ago", u"sep", u"oct", u"nov", u"dic"};
const char16_t *const kLongMonths[12] = {u"enero", u"febrero", u"marzo", u"abril", u"mayo", u"junio",
                                         u"julio", u"agosto", u"septiembre", u"octubre", u"noviembre",
                                         u"diciembre"};

void appendTwoDigits(QString &out, int v)
{
    out.append(QLatin1Char(char('0' + (v / 10) % 10)));
    out.append(QLatin1Char(char('0' + v % 10)));
}

} // namespace

// The early return counts breaks, not lines: seven breaks make eight lines, still within the
// limit. A text over maxLength in total but with short lines comes out unchanged up to its eighth
// line.
QString cappedCellText(const QString &text, qsizetype maxLength)
{
    // Nothing to do for the usual short text.
    if (text.size() <= maxLength && text.count(QLatin1Char('\n')) < kMaxCellTextLines)
        return text;
    QString out;
    qsizetype start = 0;
    // start may equal the size: a text ending in a line break has one more, empty line, so that
    // break is kept.
    for (int line = 0; line < kMaxCellTextLines && start <= text.size(); ++line) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        if (line > 0)
            out.append(QLatin1Char('\n'));
        if (end - start <= maxLength) {
            out.append(QStringView(text).mid(start, end - start));
        } else {
            qsizetype cut = maxLength;
            if (cut > 0 && text.at(start + cut - 1).isHighSurrogate())
                --cut; // never half a character
            out.append(QStringView(text).mid(start, cut));
            out.append(QChar(0x2026));
        }
        start = end + 1;
    }
    return out;
}

QString formatShortDate(const QDate &date, const QString &format)
{
    if (!date.isValid())
        return QString();
    QString out;
    out.reserve(format.size() + 8);
    const qsizetype n = format.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = format.at(i);
        const char16_t lc = c.toLower().unicode();
        // The quotes themselves are dropped; one without its partner copies everything up to the
        // end of the format.
        if (c == u'\'' || c == u'"') {
            const qsizetype end = format.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end;
            out.append(QStringView(format).mid(i + 1, stop - i - 1));
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (lc != u'd' && lc != u'm' && lc != u'y') {
            out.append(c);
            ++i;
            continue;
        }
        // A run ignores case, and its length picks the form: "dd/mmm/yy" on 5 March 2024 gives
        // "05/mar/24".
        qsizetype run = 1;
        while (i + run < n && format.at(i + run).toLower().unicode() == lc)
            ++run;
        i += run;
        // Five or more d's write the whole date in the plain format, whose own d run is two long,
        // so the call nests only once.
        if (lc == u'd') {
            if (run == 1)
                out.append(QString::number(date.day()));
            else if (run == 2)
                appendTwoDigits(out, date.day());
            else if (run == 3)
                out.append(QString::fromUtf16(kShortDays[date.dayOfWeek() - 1]));
            else if (run == 4)
                out.append(QString::fromUtf16(kLongDays[date.dayOfWeek() - 1]));
            else
                out.append(formatShortDate(date, kPlainDateFormat));
        } else if (lc == u'm') {
            if (run == 1)
                out.append(QString::number(date.month()));
            else if (run == 2)
                appendTwoDigits(out, date.month());
            else if (run == 3)
                out.append(QString::fromUtf16(kShortMonths[date.month() - 1]));
            else
                out.append(QString::fromUtf16(kLongMonths[date.month() - 1]));
        } else {
            // A lone y counts as two, so 2024 gives "24"; three or more give the year padded to
            // four digits.
            if (run <= 2)
                appendTwoDigits(out, date.year() % 100);
            else
                out.append(QString::number(date.year()).rightJustified(4, QLatin1Char('0')));
        }
    }
    return out;
}
