/*
 * Holds the decisions behind the account file commands and hands verdicts, paths and message texts
 * back to the caller, which does the asking and showing. A new account passes through key filters
 * and field checks before buildNewAccount fills an Account supplied by the caller. Copy checks
 * rest on path comparisons that see through links and letter case. The group list is read into a
 * GroupFile whose writable flag travels from readGroupFile to saveGroupFile, so a list that could
 * not be read is not written back over its file. Nothing is remembered between calls except one
 * character table built on first use.
 */
#include "accounts/AccountFiles.h"
#include "storage/AtomicFile.h"
#include "model/EntryRules.h"
#include "storage/FileErrors.h"

#include "model/Account.h"
#include "model/Dates.h"
#include "model/Money.h"
#include "model/Utils.h"
#include "storage/AccountFile.h"
#include "storage/XmlReader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <cerrno>

#include <sys/stat.h>

// ---- The name of a new account ---------------------------------------------------

namespace {
// The position rule shared by the name and group filters, which call it only after their own
// reserved characters have been ruled out.
KeyFilterResult filterFirstLetter(int position, QChar typed)
{
    KeyFilterResult r;
    if (position == 0 && typed == u' ')
        return r;
    r.accepted = true;
    // Only a..z are raised, by the fixed ASCII distance: 'a' is 97 and becomes 65, 'A'. An
    // accented first letter or "ñ" is accepted as typed.
    r.character = (position == 0 && typed >= u'a' && typed <= u'z') ? QChar(typed.unicode() - 32) : typed;
    return r;
}
} // namespace

KeyFilterResult filterFileNameKey(int position, QChar typed)
{
    if (kFileNameReservedChars.contains(typed))
        return {};
    return filterFirstLetter(position, typed);
}

KeyFilterResult filterGroupKey(int position, QChar typed)
{
    if (kGroupReservedChars.contains(typed))
        return {};
    return filterFirstLetter(position, typed);
}

KeyFilterResult filterCurrencyKey(QChar typed)
{
    KeyFilterResult r;
    if (typed == u' ' || typed == u',' || typed == u'-' || typed == u'.' || (typed >= u'0' && typed <= u'9'))
        return r;
    r.accepted = true;
    r.character = typed;
    return r;
}

// The key filters see single keystrokes, so the whole name is checked again here before it becomes
// part of a path.
AccountNameFault checkAccountName(const QString &name)
{
    if (name.trimmed().isEmpty())
        return AccountNameFault::Empty;
    // Control characters are tested by code (below 0x20, and 0x7F) because kFileNameReservedChars
    // lists only printable ones. The dot is in that list, so "Casa.2" is refused.
    for (QChar c : name)
        if (kFileNameReservedChars.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return AccountNameFault::BadCharacter;
    // What reaches the file system must be a plain name (no separator, no "..").
    if (!isPlainFileName(name + kAccountExtension))
        return AccountNameFault::BadCharacter;
    return AccountNameFault::None;
}

QString accountNameFaultMessage(AccountNameFault fault)
{
    switch (fault) {
    case AccountNameFault::None: return QString();
    case AccountNameFault::Empty: return QStringLiteral("El nombre de la cuenta debe ser introducido");
    case AccountNameFault::BadCharacter:
        return QStringLiteral("El nombre de la cuenta no puede contener los caracteres \" * . / : < > ? \\ | "
                              "ni caracteres de control");
    }
    // Reached only if the value is none of the enumerators; the switch has no default, so a
    // compiler can warn when a new fault is added without a message.
    return QString();
}

QString newAccountFilePath(const QString &folder, const QString &name)
{
    // QDir::filePath returns an absolute second argument unchanged and ignores the folder, so the
    // name must have passed checkAccountName first.
    return QDir(folder).filePath(name + kAccountExtension);
}

// Tries the exact path first, then walks the folder comparing names without regard to case. With
// "casa.QZF" on disk, the name "Casa" finds it even where the file system tells the two apart.
QString clashingAccountFile(const QString &folder, const QString &name)
{
    const QString wanted = name + kAccountExtension;
    const QString exact = newAccountFilePath(folder, name);
    // exists() follows links and is false for a link whose target is gone; isSymLink() makes such
    // a link count as a clash too.
    if (QFileInfo::exists(exact) || QFileInfo(exact).isSymLink())
        return exact;
    // Hidden and system entries are included, and folders as well, since any entry with that name
    // would be in the way. On Unix the System flag also brings in broken links.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        if (it.fileName().compare(wanted, Qt::CaseInsensitive) == 0)
            return it.filePath();
    }
    return QString();
}

QString accountExistsMessage(const QString &path)
{
    return QStringLiteral("¡El archivo <%1> ya existe! ").arg(path) + QLatin1Char('\n')
        + QStringLiteral("Elija otro nombre u otra carpeta para esta cuenta.");
}

// ---- Amount fields ---------------------------------------------------------------

QString amountFieldTextOnExit(const QString &text)
{
    // A wrong text and a blank end up as the same zero here. Code that must tell them apart uses
    // initialBalanceText.
    const auto m = enteredAmount(text);
    return m ? m->toFixed() : Money().toFixed();
}

// Works on the raw text, so an empty field becomes "-" and a second press empties it again.
QString toggleLeadingMinus(const QString &text)
{
    return text.startsWith(QLatin1Char('-')) ? text.mid(1) : QLatin1Char('-') + text;
}

// Deliberately looser than a parse: an empty text passes, and so does "1.2.3", because only the
// characters and the place of the sign are checked. The finished text still has to go through
// enteredAmount.
bool isAmountInProgress(const QString &text)
{
    const QString t = text.trimmed();
    // Digits and marks as they are typed ("1.", "1.234,"), a sign in front.
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // QChar::isDigit() also accepts digits of other scripts, hence the limit to codes below
        // 128. A minus counts only at index 0 of the trimmed text.
        if (!(c.isDigit() && c.unicode() < 128) && c != u'.' && c != u',' && !(c == u'-' && i == 0))
            return false;
    }
    return true;
}

std::optional<QString> initialBalanceText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Money().toFixed();
    const auto m = enteredAmount(t);
    // Null lets the caller reject a mistyped balance instead of silently opening the account with
    // zero.
    if (!m)
        return std::nullopt;
    return m->toFixed();
}

// Tries a whole date first and completes a partial one only afterwards.
std::optional<QString> creationDateFromText(const QString &text)
{
    const QString t = text.trimmed();
    if (const auto d = Dates::parse(t))
        return Dates::format(*d);
    // Two separators mean a whole date that Dates::parse has already turned down. With "/" as the
    // separator, "31/02/2024" stops here instead of being completed into some other day, while
    // "5/3" has one separator and goes on.
    if (t.isEmpty() || t.count(localeDateSeparator()) >= 2)
        return std::nullopt;
    const DateEntryResult r = normalizeDateEntry(t);
    if (!r.ok || r.text.isEmpty())
        return std::nullopt;
    return r.text;
}

// ---- The new account -------------------------------------------------------------

QString creationNote(const QString &creationDate)
{
    return QStringLiteral("Creación de la cuenta el ") + creationDate;
}

// Everything the account held is discarded, so the caller must have saved it beforehand. The
// amounts and the date are not checked again here; they must come from initialBalanceText and
// creationDateFromText or equivalent checks.
void buildNewAccount(Account &data, const NewAccountFields &f, const QString &systemCurrency)
{
    data.clearOperations();
    data.clearSchedules();
    data.clearBudgets();
    // Starting from a fresh record gives the fields not set below their defaults, so nothing of
    // the previous account leaks into the new one.
    data.User = AccountDetails();
    AccountDetails &u = data.User;
    const auto clean = [](const QString &s) { return replaceReservedChars(s); };

    storeOwnerBankFields(u, f);
    u.Group = clean(f.Group);
    u.OpeningBalance = clean(f.InitialBalance);
    u.AllowedOverdraft = clean(f.AllowedOverdraft);
    u.MaxAmount = clean(f.MaxAmount);

    u.Password = QString();
    QString currency = clean(f.Currency).trimmed();
    // The fallbacks run in order: the typed symbol, then the system one, then the euro sign. A
    // symbol of blanks only counts as empty because it was trimmed above.
    if (currency.isEmpty())
        currency = systemCurrency;
    if (currency.isEmpty())
        currency = QStringLiteral("\u20AC");
    u.CurrencyString = currency;
    u.LastSaved = Dates::format(Dates::today());
    u.Reconciliation = QString();
    u.ScheduleDetails = true;
    u.ScheduleInsert = true;
    u.ScheduleDayMin = 61;
    u.BalanceAllowed = true;
    u.Crypt = false;
    u.CounterValue = false;
    u.CounterMultiply = 0;
    u.CounterRate = 0;
    u.CounterCurrency = QString();
    u.CreationDate = clean(f.CreationDate);

    auto op = std::make_unique<Operation>();
    // The operation takes its dates and note from the stored record, not from the field, so all of
    // them match the account's creation date. u.CreationDate must therefore be set before this
    // point.
    op->Date = u.CreationDate.text();
    op->DateValue = u.CreationDate.text();
    op->Type = QStringLiteral("Ingreso");
    op->Payee = kCreationPayee;
    // The opening balance goes into Credit whatever its sign; there is no separate debit case for
    // a negative one.
    op->Credit = f.InitialBalance;
    op->Notes = creationNote(u.CreationDate.text());
    // Ownership passes to the account; op is null after the move.
    data.appendOperation(std::move(op));
}

// ---- Copies and deletes ------------------------------------------------------------

bool IsSameFile(const QString &a, const QString &b)
{
    // Two empty paths do not count as the same file.
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(a), fb(b);
    // Compared as text first, so two spellings of one path match even when the file does not exist
    // yet: "/d/./a.qzf" and "/d/a.qzf" are equal once cleaned.
    if (QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath()))
        return true;
    // canonicalFilePath() is empty for a missing file. Without this test, two different missing
    // files would compare equal below.
    if (!fa.exists() || !fb.exists())
        return false;
    if (fa.canonicalFilePath() == fb.canonicalFilePath())
        return true;
    // Hard links have different canonical paths but share one inode. The device must match too,
    // because inode numbers are unique only within a file system.
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Wider than IsSameFile: paths that differ only in letter case are taken as the same account, even
// where the file system could hold both.
bool isSameAccountPath(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (QDir::cleanPath(QFileInfo(a).absoluteFilePath())
            .compare(QDir::cleanPath(QFileInfo(b).absoluteFilePath()), Qt::CaseInsensitive)
        == 0)
        return true;
    return IsSameFile(a, b);
}

// The order matters: the open file normally exists too, so testing Exists first would offer to
// replace an account with itself.
CopyTarget checkCopyTarget(const QString &openFile, const QString &target)
{
    if (isSameAccountPath(openFile, target))
        return CopyTarget::SameFile;
    // A link with a missing target is reported as Exists, since exists() alone would miss it.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return CopyTarget::Exists;
    return CopyTarget::Ok;
}

QString saveOntoItselfMessage()
{
    return QStringLiteral("¡Imposible guardar como... un archivo sobre si mismo!");
}

QString saveAsReplaceQuestion(const QString &target)
{
    return QStringLiteral("La Cuenta <%1>, ya existe").arg(target) + QStringLiteral("\n\n")
        + QStringLiteral("¿Reemplazar el archivo existente?");
}

QString saveCopyReplaceQuestion(const QString &target)
{
    return QStringLiteral("¡La cuenta <%1>, ya existe!").arg(target) + QStringLiteral("\n\n")
        + QStringLiteral("¿Reemplazar el archivo existente?");
}

QString deleteAccountQuestion(const QString &accountFile)
{
    return QStringLiteral("ESTÁ A PUNTO DE ELIMINAR LA CUENTA :") + QStringLiteral("\n\n")
        + QFileInfo(accountFile).fileName().toUpper() + QStringLiteral("\n\n")
        + QStringLiteral("ESTA OPERACIÓN DESTRUIRÁ DEFINITIVAMENTE ESTA CUENTA") + QLatin1Char('\n')
        + QStringLiteral("Y SERÁ IMPOSIBLE RESTAURARLA DESPUÉS.") + QStringLiteral("\n\n")
        + QStringLiteral("¿ESTÁ SEGURO/A DE QUERER CONTINUAR?");
}

QString saveAsProposedName(const QString &openFile) { return QFileInfo(openFile).completeBaseName(); }

QString saveCopyProposedName(const QString &openFile)
{
    // Keeps the extension, unlike saveAsProposedName: "Casa.qzf" gives "Copia_Casa.qzf" here and
    // "Casa" there.
    return QStringLiteral("Copia_") + QFileInfo(openFile).fileName();
}

QString unsavedAccountQuestion(const QString &accountFile)
{
    return QStringLiteral("La cuenta <%1> no se ha podido guardar:").arg(QFileInfo(accountFile).completeBaseName())
        + QStringLiteral("\n\n") + QStringLiteral("si continúa, sus últimos cambios se perderán.")
        + QStringLiteral("\n\n") + QStringLiteral("¿Continuar de todos modos?");
}

QString budgetFileOf(const QString &accountFile)
{
    const QFileInfo fi(accountFile);
    // completeBaseName() drops only the last suffix, so "Casa.2024.qzf" pairs with
    // "Casa.2024.bdg".
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".bdg"));
}

bool deleteAccountFiles(const QString &accountFile, QString *error)
{
    QFile account(accountFile);
    // Cleared so that a value left by an earlier call is not taken as the reason for this failure.
    errno = 0;
    if (!account.remove()) {
        if (error)
            *error = fileErrorReason(account, errno);
        return false;
    }
    // The budget is touched only once the account is gone; if the account cannot be deleted, both
    // files stay.
    const QString budget = budgetFileOf(accountFile);
    // The result of this removal is not reported: true means the account file was deleted, and a
    // budget file may remain.
    if (QFileInfo(budget).isFile())
        QFile::remove(budget);
    return true;
}

// ---- The group names file ------------------------------------------------------------

namespace {
// The largest group file read: a list of names, never megabytes.
constexpr qint64 kMaxGroupFileBytes = 1 << 20;

// Windows-1252 bytes 0x80..0x9F and the characters they stand for.
const QString &cp1252HighChars()
{
    // Built once, on first use. The position in the string carries the byte: index 0 stands for
    // 0x80 and index 31 for 0x9F, so the order must not change.
    static const QString chars = [] {
        QString s;
        for (char16_t c = 0x80; c <= 0x9F; ++c)
            s.append(QChar(c));
        mapC1ToCp1252(s);
        return s;
    }();
    return chars;
}

// The Windows-1252 byte of a character, or -1 when it has none.
int cp1252Byte(QChar c)
{
    const char16_t u = c.unicode();
    const QString &high = cp1252HighChars();
    const qsizetype i = high.indexOf(c);
    // "€" is found at index 0 and gives 0x80. An entry still below 0x100 was left unmapped, so its
    // byte has no character and the search falls through to -1.
    if (i >= 0 && high[i].unicode() >= 0x100)
        return 0x80 + int(i);
    // ASCII and 0xA0..0xFF have the same codes in Windows-1252 as in Unicode: "ñ", U+00F1, is byte
    // 0xF1.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    return -1;
}

// One name a line: control characters (a line break pasted in) become blanks.
QString oneLine(const QString &name)
{
    QString out = name;
    for (qsizetype i = 0; i < out.size(); ++i)
        if (out[i].unicode() < 0x20 || out[i].unicode() == 0x7F)
            out[i] = u' ';
    return out;
}
} // namespace

QString groupFilePath(const QString &dataPath) { return QDir(dataPath).filePath(kGroupFileName); }

QStringList decodeGroupLines(const QByteArray &data)
{
    QString text;
    if (data.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(data.mid(3));
    } else {
        // Stateless makes a sequence cut off at the end of the data count as an error instead of
        // being held back for a next call.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        text = utf8.decode(data);
        if (utf8.hasError()) {
            // Latin-1 turns each byte into the character of the same code and cannot fail; the
            // codes 0x80..0x9F are then replaced by their Windows-1252 characters.
            text = QString::fromLatin1(data);
            mapC1ToCp1252(text);
        }
    }
    // Pairs are replaced before lone CRs; the other way round, each CRLF would become two line
    // breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The names already taken, folded as addGroupName compares them, so that a
    // long file is read in one pass.
    QStringList names;
    QSet<QString> taken;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        const QString name = trimRightBlanks(oneLine(line.toString()));
        if (name.trimmed().isEmpty())
            continue;
        // The folded text serves only as the key. With "Casa" and then "CASA", the first spelling
        // is the one kept.
        const QString key = name.toCaseFolded();
        if (taken.contains(key))
            continue;
        taken.insert(key);
        names.append(name);
    }
    return names;
}

// Tries Windows-1252 and starts over in UTF-8 at the first character without a byte, so a file
// never mixes encodings. "Año" is written as 41 F1 6F 0D 0A; one name containing "Ω" puts the
// whole list in UTF-8.
QByteArray encodeGroupLines(const QStringList &names)
{
    QByteArray out;
    bool cp1252 = true;
    for (const QString &name : names) {
        for (QChar c : oneLine(name)) {
            const int b = cp1252Byte(c);
            if (b < 0) {
                cp1252 = false;
                // Leaves only the inner loop; the test after it ends the outer one.
                break;
            }
            out.append(char(b));
        }
        if (!cp1252)
            break;
        out.append("\r\n");
    }
    if (cp1252)
        return out;
    // Assigning drops the partial Windows-1252 bytes gathered so far.
    out = QByteArray("\xEF\xBB\xBF");
    for (const QString &name : names)
        out.append(oneLine(name).toUtf8()).append("\r\n");
    return out;
}

GroupFile readGroupFile(const QString &path)
{
    GroupFile g;
    g.path = path;
    const QFileInfo fi(path);
    // A broken link counts as existing; it then fails isFile() below and becomes not writable.
    g.existed = fi.exists() || fi.isSymLink();
    // A missing file keeps writable true, so the first save can create it.
    if (!g.existed)
        return g;
    QFile f(path);
    // A file of exactly 1,048,576 bytes is still read; one byte more makes it not writable.
    if (!fi.isFile() || fi.size() > kMaxGroupFileBytes || !f.open(QIODevice::ReadOnly)) {
        g.writable = false;
        return g;
    }
    const QByteArray data = f.readAll();
    // A zero byte is taken as a sign that this is not a list of names, and the file is then left
    // alone.
    if (f.error() != QFileDevice::NoError || data.contains('\0')) {
        g.writable = false;
        return g;
    }
    g.names = decodeGroupLines(data);
    return g;
}

bool saveGroupFile(const GroupFile &file, const QStringList &names, QString *error)
{
    if (!file.writable || file.path.isEmpty()) {
        if (error)
            *error = QStringLiteral("El archivo no se pudo leer; se conserva tal como está.");
        return false;
    }
    // The path is examined again because it may have changed since readGroupFile, for instance by
    // becoming read-only or being replaced by a folder.
    if (isReadOnlyFile(file.path) || (QFileInfo::exists(file.path) && !QFileInfo(file.path).isFile())) {
        if (error)
            *error = readOnlyFileMessage(QFileInfo(file.path).fileName());
        return false;
    }
    return writeFileAtomically(file.path, encodeGroupLines(names), error);
}

bool addGroupName(QStringList &names, const QString &text)
{
    // Only trailing blanks go, so " Casa" and "Casa" are two different groups.
    const QString name = trimRightBlanks(text);
    if (name.trimmed().isEmpty())
        return false;
    for (const QString &n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return false;
    names.append(name);
    return true;
}

QString deleteGroupQuestion(const QString &name)
{
    return QStringLiteral("¿Eliminar el grupo \"%1\" de la lista?").arg(name);
}
