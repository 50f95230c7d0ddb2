#include "importing/StatementImport.h"

#include "model/Dates.h"
#include "model/UserPrompts.h"
#include "model/Utils.h"

#include <QSet>
#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Digits only, maybe after a "#": a cheque number.
bool isChequeNumber(const QString &text)
{
    QStringView v = QStringView(text).trimmed();
    if (v.startsWith(u'#'))
        v = v.mid(1).trimmed();
    if (v.isEmpty())
        return false;
    for (QChar c : v)
        if (!c.isDigit())
            return false;
    return true;
}

const char *const kCriteriaKeys[7] = {"ImportReleve_CB_Date", "ImportReleve_CB_Type",  "ImportReleve_CB_Tiers",
                                      "ImportReleve_CB_Cat",  "ImportReleve_CB_SCat",  "ImportReleve_CB_Note",
                                      "ImportReleve_CB_DebCred"};

// ---- The comparison with the account ----------------------------------------
//
// A hash join: the statement rows to compare go into an open-addressing
// table, keyed by a hash of the texts of the ticked criteria; each operation
// of the account is then hashed the same way and looked up, and a match
// marks the rows of that key as present. Texts are compared as the account
// stores them (reserved characters read as blanks, the type also without
// regard to case) without making any copy, so the comparison allocates
// nothing per row or operation and stays linear in both.

// The reserved characters of the files read as blanks (as replaceReservedChars does).
inline char16_t unreserved(char16_t c)
{
    return (c == u'&' || c == u';' || c == u'<' || c == u'>' || c == u'|') ? u' ' : c;
}

// The code points of a text with its reserved characters as blanks, folded
// as QString::toCaseFolded folds them (one code point at a time).
class FoldedCodePoints
{
public:
    explicit FoldedCodePoints(QStringView text) : m_text(text) {}
    bool next(char32_t &out)
    {
        if (m_at >= m_text.size())
            return false;
        char32_t c = m_text[m_at++].unicode();
        if (QChar::isHighSurrogate(c) && m_at < m_text.size() && m_text[m_at].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), m_text[m_at++].unicode());
        else
            c = unreserved(char16_t(c));
        if (c < 0x80)
            out = (c >= u'A' && c <= u'Z') ? c + 32 : c;
        else
            out = QChar::toCaseFolded(c);
        return true;
    }

private:
    QStringView m_text;
    qsizetype m_at = 0;
};

constexpr int kNoDate = -1;     // an empty date
constexpr int kBadDate = -2;    // a date that is neither empty nor readable

int monthKey(const QString &text, qint32 day)
{
    if (text.isEmpty())
        return kNoDate;
    if (day == 0)
        return kBadDate;
    int year = 0, month = 0, dayOfMonth = 0;
    Dates::fromDay(day).getDate(&year, &month, &dayOfMonth);
    return year * 12 + month;
}

// One side of the comparison: the month of its date and its texts.
struct CompareFields
{
    int month;
    QStringView type, payee, category, subcategory, note, debit, credit;
};

CompareFields fieldsOf(const Operation &op)
{
    return {monthKey(op.Date.text(), op.Date.day()), op.Type, op.Payee, op.Category, op.Subcategory, op.Notes,
            op.Debit.text(), op.Credit.text()};
}

CompareFields fieldsOf(const ImportRow &row, int month)
{
    return {month, row.Type, row.Payee, row.Category, row.Subcategory, row.Notes, row.Debit, row.Credit};
}

class KeyHash
{
public:
    void add(quint64 v) { m_h = (m_h ^ v) * 0x100000001b3ULL; }
    void addText(QStringView text)
    {
        for (QChar c : text)
            add(unreserved(c.unicode()));
        add(0x10000 + quint64(text.size()));
    }
    void addFolded(QStringView text)
    {
        FoldedCodePoints points(text);
        quint64 count = 0;
        for (char32_t c; points.next(c); ++count)
            add(c);
        add(0x200000 + count);
    }
    void addExact(QStringView text)
    {
        for (QChar c : text)
            add(c.unicode());
        add(0x10000 + quint64(text.size()));
    }
    quint64 value() const
    {
        // Spread the bits (murmur's finalizer): the table uses the low ones.
        quint64 h = m_h;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        h *= 0xc4ceb93fe53b87c5ULL;
        h ^= h >> 33;
        return h;
    }

private:
    quint64 m_h = 0xcbf29ce484222325ULL;
};

bool sameText(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && unreserved(a[i].unicode()) != unreserved(b[i].unicode()))
            return false;
    return true;
}

bool sameFolded(QStringView a, QStringView b)
{
    FoldedCodePoints pa(a), pb(b);
    char32_t ca = 0, cb = 0;
    for (;;) {
        const bool moreA = pa.next(ca);
        const bool moreB = pb.next(cb);
        if (moreA != moreB)
            return false;
        if (!moreA)
            return true;
        if (ca != cb)
            return false;
    }
}

// The ticked criteria, as the comparison applies them.
struct TickedCriteria
{
    bool date, type, payee, category, subcategory, note, debitCredit;
};

quint64 keyHash(const CompareFields &f, const TickedCriteria &c)
{
    KeyHash h;
    if (c.date)
        h.add(quint64(qint64(f.month)));
    if (c.type)
        h.addFolded(f.type);
    if (c.payee)
        h.addText(f.payee);
    if (c.category)
        h.addText(f.category);
    if (c.subcategory)
        h.addText(f.subcategory);
    if (c.note)
        h.addText(f.note);
    if (c.debitCredit) {
        h.addExact(f.debit);
        h.addExact(f.credit);
    }
    return h.value();
}

bool sameKey(const CompareFields &a, const CompareFields &b, const TickedCriteria &c)
{
    return (!c.date || a.month == b.month) && (!c.type || sameFolded(a.type, b.type))
        && (!c.payee || sameText(a.payee, b.payee)) && (!c.category || sameText(a.category, b.category))
        && (!c.subcategory || sameText(a.subcategory, b.subcategory)) && (!c.note || sameText(a.note, b.note))
        && (!c.debitCredit || (a.debit == b.debit && a.credit == b.credit));
}

} // namespace

// ---- Criteria ------------------------------------------------------------------

void CompareCriteria::load(const ImportSettings &s)
{
    Date = s.readBool(QLatin1String(kCriteriaKeys[0]), true);
    Type = s.readBool(QLatin1String(kCriteriaKeys[1]), false);
    Payee = s.readBool(QLatin1String(kCriteriaKeys[2]), false);
    Category = s.readBool(QLatin1String(kCriteriaKeys[3]), false);
    Subcategory = s.readBool(QLatin1String(kCriteriaKeys[4]), false);
    Note = s.readBool(QLatin1String(kCriteriaKeys[5]), false);
    DebitCredit = s.readBool(QLatin1String(kCriteriaKeys[6]), false);
}

void CompareCriteria::save(ImportSettings &s) const
{
    const bool values[7] = {Date, Type, Payee, Category, Subcategory, Note, DebitCredit};
    for (int i = 0; i < 7; ++i)
        s.writeValue(QLatin1String(kCriteriaKeys[i]), values[i]);
}

WizardButtons wizardButtonsFor(WizardPage page)
{
    switch (page) {
    case WizardPage::First: return {true, false, false, false};
    case WizardPage::Compare: return {true, true, false, true};
    case WizardPage::Final: return {false, true, true, true};
    }
    return {true, false, false, false};
}

PopupState popupStateFor(WizardPage page, int rowCount, int selectedCount, bool anyCriterion)
{
    const bool comparison = page == WizardPage::Compare;
    return {comparison, comparison && anyCriterion, rowCount > 0, selectedCount > 0, selectedCount > 0};
}

// ---- Rows, comparison, final list ---------------------------------------------

void StatementImport::setRows(QList<ImportRow> rows)
{
    Rows = std::move(rows);
    FinalRows.clear();
}

void StatementImport::Clear()
{
    Rows.clear();
    FinalRows.clear();
}

void StatementImport::compareWithAccount(const OperationList &operations)
{
    if (!Criteria.any())
        return;
    const TickedCriteria c{Criteria.Date,     Criteria.Type,
                           Criteria.Payee,    Criteria.Category,
                           Criteria.Subcategory && Mode != ImportMode::QIF,
                           Criteria.Note,     Criteria.DebitCredit};

    // The rows to compare, each key once in the table; rows of the same key are chained.
    const int rowCount = int(Rows.size());
    std::vector<int> months(size_t(rowCount), kNoDate);
    std::vector<quint64> hashes(size_t(rowCount), 0);
    std::vector<int> sameKeyNext(size_t(rowCount), -1);
    qsizetype capacity = 16;
    while (capacity < qsizetype(rowCount) * 2)
        capacity *= 2;
    const quint64 mask = quint64(capacity - 1);
    std::vector<int> table(size_t(capacity), -1);   // a row of each key, -1 when free
    const auto rowFields = [&](int r) { return fieldsOf(std::as_const(Rows)[r], months[size_t(r)]); };

    int minMonth = std::numeric_limits<int>::max(), maxMonth = 0;
    bool anyRow = false;
    for (int r = 0; r < rowCount; ++r) {
        ImportRow &row = Rows[r];
        if (row.Date.isEmpty())
            continue;   // left as it is
        row.State = RowState::New;
        const CompareFields f = fieldsOf(row, monthKey(row.Date, Dates::parseDay(row.Date)));
        if (c.date && f.month == kBadDate)
            continue;   // a date that can't be read matches nothing
        months[size_t(r)] = f.month;
        minMonth = std::min(minMonth, f.month);
        maxMonth = std::max(maxMonth, f.month);
        anyRow = true;
        const quint64 h = keyHash(f, c);
        hashes[size_t(r)] = h;
        for (quint64 at = h & mask;; at = (at + 1) & mask) {
            const int other = table[size_t(at)];
            if (other < 0) {
                table[size_t(at)] = r;
                break;
            }
            if (hashes[size_t(other)] == h && sameKey(rowFields(other), f, c)) {
                sameKeyNext[size_t(r)] = sameKeyNext[size_t(other)];
                sameKeyNext[size_t(other)] = r;
                break;
            }
        }
    }

    if (!anyRow)
        return;   // no row to look for
    // With the date ticked, the months of the rows: an operation of another
    // month is passed over on its day number alone, before any of its texts
    // is read (an account holds years, a statement a few months).
    std::vector<char> rowMonths;
    qint32 firstDay = 0, lastDay = 0;
    if (c.date) {
        rowMonths.assign(size_t(maxMonth - minMonth + 1), 0);
        for (int r = 0; r < rowCount; ++r)
            if (months[size_t(r)] > 0)
                rowMonths[size_t(months[size_t(r)] - minMonth)] = 1;
        const auto monthStart = [](int key) { return QDate((key - 1) / 12, (key - 1) % 12 + 1, 1); };
        firstDay = Dates::toDay(monthStart(minMonth));
        lastDay = Dates::toDay(monthStart(maxMonth).addMonths(1)) - 1;
    }

    std::vector<bool> matched(size_t(rowCount), false);
    for (const Operation *op : operations) {
        if (c.date && (op->Date.day() < firstDay || op->Date.day() > lastDay))
            continue;   // (an empty or unreadable date is day 0)
        const CompareFields f = fieldsOf(*op);
        if (c.date && (f.month < minMonth || f.month > maxMonth || !rowMonths[size_t(f.month - minMonth)]))
            continue;
        const quint64 h = keyHash(f, c);
        for (quint64 at = h & mask;; at = (at + 1) & mask) {
            const int r = table[size_t(at)];
            if (r < 0)
                break;
            if (hashes[size_t(r)] != h)
                continue;
            if (!sameKey(rowFields(r), f, c))
                continue;
            if (!matched[size_t(r)]) {
                matched[size_t(r)] = true;
                for (int k = r; k >= 0; k = sameKeyNext[size_t(k)])
                    Rows[k].State = RowState::Present;
            }
            break;
        }
    }
}

void StatementImport::markRows(const QList<int> &rows, RowState state)
{
    for (int i : rows)
        if (i >= 0 && i < Rows.size())
            Rows[i].State = state;
}

int StatementImport::countNew() const
{
    return int(std::count_if(Rows.cbegin(), Rows.cend(), [](const ImportRow &r) { return r.State == RowState::New; }));
}

int StatementImport::buildFinalList()
{
    FinalRows.clear();
    for (int i = 0; i < Rows.size(); ++i)
        if (Rows[i].State == RowState::New)
            FinalRows.append(i);
    return int(FinalRows.size());
}

bool StatementImport::nextFromComparison(UserPrompts &prompts)
{
    if (buildFinalList() > 0)
        return true;
    if (Mode == ImportMode::CSV)
        prompts.messageDialog(noNewRowMessage(), mtInformation, mbOK);
    else
        prompts.showMessage(noNewRowMessage(), mtInformation, mbOK);
    return false;
}

QString StatementImport::recordCountText(int count, CountContext context) const
{
    if (count == 1)
        return QStringLiteral("1 registro");
    if (Mode != ImportMode::CSV)
        return QString::number(count) + QStringLiteral(" registros");
    if (context == CountContext::AfterReading)
        return QString::number(count) + QStringLiteral(" registro(s)");
    return QString::number(count) + QStringLiteral(" registros");
}

QString StatementImport::noNewRowMessage() const
{
    if (Mode == ImportMode::CSV)
        return QStringLiteral("Todas las operaciones marcadas ya están incluidas, no puede seguir la importación");
    return QStringLiteral("Todas las operaciones están marcadas como presentes, no puede seguir la importación");
}

QString StatementImport::validationTitle() const
{
    return Mode == ImportMode::CSV ? QStringLiteral("El archivo no puede importarse")
                                   : QStringLiteral("El archivo no puede importarse");
}

ImportCheck StatementImport::checkImport(ImportScope scope, const QList<int> &selectedFinal) const
{
    ImportCheck check;
    check.title = validationTitle();
    const bool csv = Mode == ImportMode::CSV;
    if (FinalRows.isEmpty())
        check.errors.append(csv ? QStringLiteral("La lista no contiene ningún registro para importar")
                                : QStringLiteral("La lista no contiene ningún registro para importar"));
    else if (scope == ImportScope::Selected && selectedFinal.isEmpty())
        check.errors.append(csv ? QStringLiteral("No ha seleccionado ningún registro para importar")
                                : QStringLiteral("No ha seleccionado ningún registro para importar"));
    return check;
}

// ---- Appending -----------------------------------------------------------------

Operation StatementImport::MakeOperation(const ImportRow &row, ImportMark mark) const
{
    Operation op;
    op.Date = row.Date;
    op.DateValue = (Mode == ImportMode::CSV && !row.DateValue.isEmpty()) ? row.DateValue : row.Date;
    op.Type = replaceReservedChars(row.Type);
    op.Payee = replaceReservedChars(row.Payee);
    op.Category = replaceReservedChars(row.Category);
    // The split marker would make an operation split without any split line.
    if (op.Category == kSplitCategory)
        op.Category.clear();
    op.Subcategory = replaceReservedChars(row.Subcategory);
    op.Notes = replaceReservedChars(row.Notes);
    op.Debit = row.Debit;
    op.Credit = row.Credit;
    switch (mark) {
    case ImportMark::None:
        break;
    case ImportMark::Pointed:
        op.Mark = QStringLiteral("P");
        op.MarkDate = Dates::format(Dates::today());
        break;
    case ImportMark::Reconciled:
        op.Mark = QStringLiteral("R");
        op.MarkDate = Dates::format(Dates::today());
        break;
    }
    return op;
}

QList<int> StatementImport::rowsToImport(ImportScope scope, const QList<int> &selectedFinal) const
{
    QList<int> positions;
    if (scope == ImportScope::All) {
        positions.reserve(FinalRows.size());
        for (int i = 0; i < FinalRows.size(); ++i)
            positions.append(i);
    } else {
        positions = selectedFinal;
        std::sort(positions.begin(), positions.end());
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    }
    QList<int> rows;
    rows.reserve(positions.size());
    for (int pos : positions) {
        if (pos < 0 || pos >= FinalRows.size())
            continue;
        const int index = FinalRows[pos];
        if (index >= 0 && index < Rows.size() && !Rows[index].Date.isEmpty())
            rows.append(index);
    }
    return rows;
}

int StatementImport::ImportIntoAccount(AccountEdit &edit, ImportScope scope, const QList<int> &selectedFinal,
                                        ImportMark mark)
{
    Account &data = edit.account();
    const QList<int> rows = rowsToImport(scope, selectedFinal);

    // Type names already known, folded as the case-insensitive lookups compare
    // them: a name not among them is missing from the list, and is appended
    // without walking the list again.
    QSet<QString> knownTypes;
    for (const PaymentType *t : data.Types)
        knownTypes.insert(t->Name.toCaseFolded());
    // The names met so far, as written in the rows: each is looked up in the
    // lists once, however many rows repeat it.
    QSet<QString> seenTypes, seenPayees;

    int appended = 0;
    data.Operations.reserve(data.Operations.count() + int(rows.size()));
    for (int index : rows) {
        const ImportRow &row = Rows[index];
        auto op = std::make_unique<Operation>(MakeOperation(row, mark));
        const QString type = op->Type;
        const QString payeeName = op->Payee;
        data.appendOperation(std::move(op));
        ++appended;
        // A cheque number read as the type (the "N" line of a bank's QIF) is
        // no type of payment: one new type per cheque would follow.
        if (!type.isEmpty() && !seenTypes.contains(type) && !isChequeNumber(type)) {
            seenTypes.insert(type);
            const QString folded = type.toCaseFolded();
            if (!knownTypes.contains(folded)) {
                auto *t = new PaymentType;
                t->Name = type;   // already cleaned of the reserved characters
                t->OperationType = row.Debit.isEmpty() ? 1 : 0;
                data.Types.append(t);
                knownTypes.insert(folded);
            }
        }
        if (!payeeName.isEmpty() && !seenPayees.contains(payeeName)) {
            seenPayees.insert(payeeName);
            data.addPayeeIfMissing(payeeName);
        }
    }
    if (appended > 0)
        edit.also(RecordChange::Operations | RecordChange::Lists);
    else
        edit.discard();
    return appended;
}

// ---- Hand-over ----------------------------------------------------------------

int registerRowAfterImport(int lastRow, int sortOrder) { return sortOrder == 12 ? 1 : lastRow; }

BackupChoice askBackupBeforeImport(UserPrompts &prompts)
{
    const int answer = prompts.messageDialog(QStringLiteral("Antes de realizar esta operación en la cuenta\n"
                                                            "es recomendable realizar una copia de seguridad.\n\n"
                                                            "¿Desea realizar una copia de la cuenta ahora?"),
                                             mtConfirmation, mbYes | mbNo | mbCancel);
    if (answer == mrYes)
        return BackupChoice::Copy;
    if (answer == mrNo)
        return BackupChoice::NoCopy;
    return BackupChoice::Cancel;
}

int importHandOver(UserPrompts &prompts, bool dialogAccepted, const std::function<bool()> &saveCopyAs,
                   const std::function<int()> &importIntoAccount)
{
    if (!dialogAccepted)
        return -1;
    switch (askBackupBeforeImport(prompts)) {
    case BackupChoice::Cancel:
        return -1;
    case BackupChoice::Copy:
        if (!saveCopyAs || !saveCopyAs())
            return -1;
        break;
    case BackupChoice::NoCopy:
        break;
    }
    return importIntoAccount ? importIntoAccount() : -1;
}
