/*
 * Free functions for text, bank account keys and files, with no state kept between calls. Most
 * take a text and return a changed copy; capitalizeFirst alone edits its argument. Scrambling and
 * unscrambling are one rotation run with opposite shifts, and the bank key check recomputes the
 * key from the same digits and compares. The file functions only query the file system or judge a
 * name, and leave it to the caller to act on the answer.
 */
#include "model/Utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

QString newGuidString()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

void capitalizeFirst(QString &text)
{
    // Only plain a to z are raised, by the fixed distance of 32 between the cases ('a' 97 becomes
    // 'A' 65). An accented letter or "ñ" stays as it is.
    if (!text.isEmpty() && text[0] >= u'a' && text[0] <= u'z')
        text[0] = QChar(text[0].unicode() - 32);
}

QString CommandLineText()
{
    // The first argument is the program itself. After joining, an argument that contains a blank
    // can't be told from two arguments.
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    QString joined = args.join(QLatin1Char(' '));
    while (joined.endsWith(QLatin1Char(' ')))
        joined.chop(1);
    return joined;
}

QString colorToHtml(const QColor &color)
{
    // Each channel is padded to two hexadecimal digits, so 255, 128, 5 gives "#FF8005"; without
    // the padding the 5 would shorten the code.
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

namespace {
// The rotated set: 0x21..0x7E (94 codes) then 0xA1..0xFF (95 codes).
constexpr int kScrambleSetSize = 94 + 95;
// Both directions must use the same shift, and texts already scrambled can only be read back with
// the shift that wrote them.
constexpr int kScrambleShift = 7;

// Joins the two code ranges into one run of indexes, 0 to 93 and 94 to 188, so that the rotation
// can cross the gap between them; -1 marks a character that stays. scrambleCode is the exact
// inverse for these indexes.
int scrambleIndex(char16_t c)
{
    if (c >= 0x21 && c <= 0x7E)
        return c - 0x21;
    if (c >= 0xA1 && c <= 0xFF)
        return 94 + (c - 0xA1);
    return -1;
}

char16_t scrambleCode(int index)
{
    return index < 94 ? char16_t(0x21 + index) : char16_t(0xA1 + index - 94);
}

// 'A' has index 32, moves to 39 and becomes 'H'. At the top, index 188 goes to 195 and wraps to 6.
// Going back, 6 - 7 is -1, and since % keeps the sign in C++, the set size is added before the
// second % to reach 188 again.
QString rotate(const QString &text, int shift)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const int idx = scrambleIndex(out[i].unicode());
        if (idx >= 0)
            out[i] = QChar(scrambleCode(((idx + shift) % kScrambleSetSize + kScrambleSetSize) % kScrambleSetSize));
    }
    return out;
}
} // namespace

QString scrambleText(const QString &text) { return rotate(text, kScrambleShift); }

QString unscrambleText(const QString &text) { return rotate(text, -kScrambleShift); }

// Characters are judged one by one, not as a number: "1.234,50 €" becomes "1234,50", but a
// misplaced "-" or a second comma also stays.
QString filterNumericChars(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c == u'-' || c == u',' || (c >= u'0' && c <= u'9'))
            out.append(c);
    return out;
}

QString replaceSplitSeparators(const QString &text)
{
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('|')))
        return text;
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i)
        if (out[i] == u';' || out[i] == u'|')
            out[i] = QLatin1Char(' ');
    return out;
}

QString replaceReservedChars(const QString &text)
{
    const auto reserved = [](char16_t c) { return c == u'&' || c == u';' || c == u'<' || c == u'>' || c == u'|'; };
    // The search reads through a const pointer because asking for a writable one would copy the
    // shared text. When something is found, the second loop resumes at that index, as nothing
    // before it needs changing.
    const QChar *p = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && !reserved(p[i].unicode()))
        ++i;
    if (i == n)
        return text;   // nothing to replace: the same text, shared rather than copied
    QString out = text;
    QChar *q = out.data();
    for (; i < n; ++i)
        if (reserved(q[i].unicode()))
            q[i] = QLatin1Char(' ');
    return out;
}

int countChar(QChar c, const QString &text) { return int(text.count(c)); }

// QString::left returns the whole text for a negative count; the clamp makes it empty instead.
// rightPart needs the same.
QString leftPart(const QString &text, int count) { return text.left(qMax(0, count)); }

QString rightPart(const QString &text, int count) { return text.right(qMax(0, count)); }

QString trimNbsp(const QString &text)
{
    QString s = text;
    // Every no-break space is replaced, also inside the text, and this comes before trimming
    // because its code 0xA0 is above the 0x20 limit used below.
    s.replace(QChar(0xA0), QLatin1Char(' '));
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 0x20)
        ++b;
    while (e > b && s[e - 1].unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

// The last part of the path is the mask and the rest the folder. Subfolders and hidden entries
// that match are listed as well.
QStringList ListFiles(const QString &pathWithMask)
{
    const QFileInfo fi(pathWithMask);
    QDir dir = fi.dir();
    return dir.entryList(QStringList{fi.fileName()},
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDir::Name | QDir::IgnoreCase);
}

namespace {
// A trimmed text read as a non-negative whole number and written back with at
// least `width` digits; nullopt-like empty result when it is not a number.
QString numberDigits(const QString &text, int width)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return QString();
    // Leading zeros go before the length is judged, so a long run of zeros does not count as too
    // large. The last digit is kept: "000" becomes "0" and, with width 4, "0000".
    qsizetype first = 0;
    while (first < t.size() - 1 && t[first] == u'0')
        ++first;
    QString digits = t.mid(first);
    if (digits.size() > 18) // beyond a 64-bit integer: not a number
        return QString();
    if (digits.size() < width)
        digits = QString(width - digits.size(), QLatin1Char('0')) + digits;
    return digits;
}

// `weights` needs at least as many entries as there are digits. The sum is taken modulo 11 and
// subtracted from 11; the two results that don't fit in one digit are mapped, 10 to 1 and 11 to 0.
QChar controlDigit(const QString &digits, const int *weights)
{
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i)
        sum += (digits[i].unicode() - u'0') * weights[i];
    int d = 11 - sum % 11;
    if (d == 10)
        d = 1;
    else if (d == 11)
        d = 0;
    return QLatin1Char(char('0' + d));
}
} // namespace

// For bank 1234, office 5678 and account 1234567890 the sums are 231 and 280, the remainders 0 and
// 5, and the key "06". numberDigits pads but doesn't cut, so left() keeps the digits within the
// weight tables. An unreadable bank or office zeroes the whole first half.
QString computeBankAccountKey(const QString &bank, const QString &office, const QString &account)
{
    static const int w1[8] = {4, 8, 5, 10, 9, 7, 3, 6};
    static const int w2[10] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};
    const QString b = numberDigits(bank, 4), o = numberDigits(office, 4);
    const QString first = (b.isEmpty() || o.isEmpty()) ? QString(8, QLatin1Char('0')) : (b + o).left(8);
    QString second = numberDigits(account, 10);
    second = second.isEmpty() ? QString(10, QLatin1Char('0')) : second.left(10);
    QString key;
    key.append(controlDigit(first, w1));
    key.append(controlDigit(second, w2));
    return key;
}

bool checkBankAccountKey(const QString &bank, const QString &office, const QString &account,
                         const QString &key)
{
    // An account left blank altogether is accepted, while one filled in only partly is refused.
    const bool allEmpty = bank.isEmpty() && office.isEmpty() && account.isEmpty() && key.isEmpty();
    if (allEmpty)
        return true;
    if (bank.isEmpty() || office.isEmpty() || account.isEmpty() || key.isEmpty())
        return false;
    return computeBankAccountKey(bank, office, account) == key;
}

// ---- Files -------------------------------------------------------------

QString notRegularFileReason(const QString &path)
{
    // QFileInfo follows symbolic links, so a link to a regular file passes and a broken link
    // counts as not existing.
    const QFileInfo fi(path);
    if (fi.isFile())
        return QString();
    if (!fi.exists())
        return QStringLiteral("El archivo no existe");
    if (fi.isDir())
        return QStringLiteral("Es una carpeta, no un archivo");
    return QStringLiteral("No es un archivo normal (una tubería o un dispositivo)");
}

bool isReadOnlyFile(const QString &path)
{
    const QFileInfo fi(path);
    // A file that doesn't exist yet is no obstacle to writing.
    if (!fi.exists())
        return false;
    // Both tests are needed: a superuser can write a file whose owner permission is off, and a
    // file its owner may write can still be closed to the current user.
    return !(fi.permissions() & QFileDevice::WriteOwner) || !fi.isWritable();
}

QString readOnlyFileMessage(const QString &fileName)
{
    return QStringLiteral("El archivo <%1> está en modo solo lectura,\n"
                          "localícelo con el gestor de archivos y, en sus\n"
                          "Propiedades (pestaña Permisos), permita la escritura.")
        .arg(fileName);
}

// Keeps a name inside the folder it is joined to. Both kinds of slash are refused on every
// platform.
bool isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name)
        if (c == u'/' || c == u'\\' || c.unicode() == 0)
            return false;
    return true;
}

QString trimRightBlanks(const QString &text)
{
    // isSpace also covers tabs, line ends and the no-break space, so a text made only of these
    // becomes empty.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}
