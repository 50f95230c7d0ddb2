#include "StatementImport.h"

#include "Dates.h"
#include "UserPrompts.h"
#include "Utils.h"

#include <QSet>
#include <algorithm>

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

// Appends one part of a comparison key; the length prefix keeps parts apart
// whatever characters they hold.
void addPart(QString &key, const QString &part)
{
    key.append(QString::number(part.size()));
    key.append(QLatin1Char(':'));
    key.append(part);
}

enum class DateKey { Empty, Date, Unreadable };

DateKey dateKey(const QString &text, qint32 day, int &monthIndex)
{
    if (text.isEmpty())
        return DateKey::Empty;
    if (day == 0)
        return DateKey::Unreadable;
    const QDate d = Dates::fromDay(day);
    monthIndex = d.year() * 12 + d.month();
    return DateKey::Date;
}

struct KeyFields
{
    const QString &date;
    qint32 day;
    const QString &type;
    const QString &payeeName;
    const QString &cat;
    const QString &scat;
    const QString &note;
    const QString &debit;
    const QString &credit;
};

// The key of the ticked criteria; false when it can match nothing (a date
// that is neither empty nor readable).
bool buildKey(const KeyFields &f, const CompareCriteria &c, bool useSubcategory, QString &key)
{
    key.clear();
    if (c.Date) {
        int month = 0;
        switch (dateKey(f.date, f.day, month)) {
        case DateKey::Empty: key.append(QLatin1Char('E')); break;
        case DateKey::Date: key.append(QLatin1Char('D')); key.append(QString::number(month)); break;
        case DateKey::Unreadable: return false;
        }
        key.append(QLatin1Char('|'));
    }
    if (c.Type)
        addPart(key, replaceReservedChars(f.type).toCaseFolded());
    if (c.Payee)
        addPart(key, replaceReservedChars(f.payeeName));
    if (c.Category)
        addPart(key, replaceReservedChars(f.cat));
    if (c.Subcategory && useSubcategory)
        addPart(key, replaceReservedChars(f.scat));
    if (c.Note)
        addPart(key, replaceReservedChars(f.note));
    if (c.DebCred) {
        addPart(key, f.debit);
        addPart(key, f.credit);
    }
    return true;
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
    DebCred = s.readBool(QLatin1String(kCriteriaKeys[6]), false);
}

void CompareCriteria::save(ImportSettings &s) const
{
    const bool values[7] = {Date, Type, Payee, Category, Subcategory, Note, DebCred};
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
    const bool useSubcategory = Mode != ImportMode::QIF;
    QSet<QString> present;
    present.reserve(operations.count());
    QString key;
    for (const Operation *op : operations) {
        const KeyFields f{op->Date.text(), op->Date.day(), op->Type,  op->Payee,        op->Category,
                          op->Subcategory,        op->Notes,      op->Debit.text(), op->Credit.text()};
        if (buildKey(f, Criteria, useSubcategory, key))
            present.insert(key);
    }
    for (ImportRow &row : Rows) {
        if (row.Date.isEmpty())
            continue;
        const qint32 day = Dates::parseDay(row.Date);
        const KeyFields f{row.Date, day, row.Type, row.Payee, row.Category, row.Subcategory, row.Notes, row.Debit, row.Credit};
        row.State = buildKey(f, Criteria, useSubcategory, key) && present.contains(key) ? RowState::Present
                                                                                        : RowState::New;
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

int StatementImport::ImportIntoAccount(Account &data, ImportScope scope, const QList<int> &selectedFinal,
                                        ImportMark mark, bool &modified)
{
    const QList<int> rows = rowsToImport(scope, selectedFinal);

    // Names already known, folded as the case-insensitive lookups compare them,
    // so that each distinct name is searched in the lists once.
    QSet<QString> knownTypes, knownPayees;
    for (const PaymentType *t : data.Types)
        knownTypes.insert(t->Name.toCaseFolded());
    for (const Payee *t : data.Payees)
        knownPayees.insert(t->Name.toCaseFolded());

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
        if (!type.isEmpty() && !isChequeNumber(type)) {
            const QString folded = type.toCaseFolded();
            if (!knownTypes.contains(folded)) {
                data.addTypeIfMissing(type, !row.Debit.isEmpty());
                knownTypes.insert(folded);
            }
        }
        if (!payeeName.isEmpty()) {
            const QString folded = payeeName.toCaseFolded();
            if (!knownPayees.contains(folded)) {
                data.addPayeeIfMissing(payeeName);
                knownPayees.insert(folded);
            }
        }
    }
    if (appended > 0)
        modified = true;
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
