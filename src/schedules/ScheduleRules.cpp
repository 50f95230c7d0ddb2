/*
 * Holds the rules behind the schedule form: checking the typed fields, moving them to and from a
 * Schedule, and offering the accounts a schedule can link to. A form is filled from a schedule, an
 * operation or the defaults, then checkScheduleFields reports faults and yields the normalised
 * amount that storeScheduleFields expects. Other functions copy a schedule into the budget and
 * enter a single listed occurrence into the register, with its counterpart in the linked account
 * when that can be written.
 */
#include "schedules/ScheduleRules.h"
#include "model/EntryRules.h"

#include "model/Dates.h"
#include "model/Money.h"
#include "model/Utils.h"

#include <QFileInfo>
#include <algorithm>

const QStringList &schedulePeriodNames()
{
    // "Una vez" is unknown to schedulePeriods(), and that is what makes expandScheduleDates give
    // the start date alone. Added at the end, it leaves the positions of the others unchanged.
    static const QStringList names = schedulePeriods() + QStringList{QStringLiteral("Una vez")};
    return names;
}

QList<ScheduleFault> checkScheduleFields(const ScheduleFields &f, QString *amountString)
{
    // All faults are gathered, in the order of the tests, each with the field it belongs to; an
    // empty list means the fields can be stored.
    QList<ScheduleFault> faults;
    const auto blank = [](const QString &s) { return s.trimmed().isEmpty(); };
    if (blank(f.StartDate))
        faults.append({QStringLiteral("La fecha no ha sido introducida"), ScheduleField::StartDate});
    if (blank(f.Type))
        faults.append({QStringLiteral("El tipo no ha sido introducido"), ScheduleField::Type});
    if (blank(f.Payee))
        faults.append({QStringLiteral("El tercero no ha sido introducido"), ScheduleField::Payee});
    if (blank(f.Category))
        faults.append({QStringLiteral("La categoría no ha sido introducida"), ScheduleField::Category});
    // An end date is optional except with Prev, which is stored as Notice.
    if (blank(f.EndDate) && f.Prev)
        faults.append({QStringLiteral("La fecha de fin no ha sido indicada"), ScheduleField::EndDate});
    if (!blank(f.StartDate) && !blank(f.EndDate)) {
        const auto start = Dates::parse(f.StartDate);
        const auto end = Dates::parse(f.EndDate);
        // Compared only when both dates can be read; an unreadable one raises no fault here. Equal
        // dates are accepted.
        if (start && end && *end < *start)
            faults.append({QStringLiteral("La fecha de fin no es superior o igual a la fecha de inicio"),
                           ScheduleField::EndDate});
    }
    const QString amount = f.Amount.trimmed();
    if (amount.isEmpty()) {
        // An empty amount is no fault and counts as zero. amountString may be null, and it is left
        // untouched when the amount is refused.
        if (amountString)
            *amountString = Money().toFixed();
    } else {
        // A schedule's amount is never negative: its direction gives the sign.
        const auto m = enteredAmount(amount);
        if (!m || m->isNegative())
            faults.append({QStringLiteral("El importe no es válido"), ScheduleField::Amount});
        else if (amountString)
            *amountString = m->toFixed();
    }
    return faults;
}

QString scheduleAmountOnExit(const QString &text)
{
    const QString t = text.trimmed();
    // A field left blank stays blank, while text that is no amount becomes zero. A negative amount
    // is not refused here but by checkScheduleFields.
    if (t.isEmpty())
        return text;
    const auto m = enteredAmount(t);
    return m ? m->toFixed() : Money().toFixed();
}

void storeScheduleFields(const ScheduleFields &f, const QString &amountString, Schedule &e)
{
    // Checks nothing: the fields should have passed checkScheduleFields, and amountString is the
    // text it returned. Reserved characters are replaced in the payee, the categories and the
    // note; the other texts are stored as given.
    e.StartDate = f.StartDate;
    e.EndDate = f.EndDate;
    e.Type = f.Type;
    e.Payee = replaceReservedChars(f.Payee);
    e.Amount = amountString;
    e.Category = replaceReservedChars(f.Category);
    e.Subcategory = replaceReservedChars(f.Subcategory);
    e.Note = replaceReservedChars(f.Note);
    e.Period = f.Period;
    e.OperationType = f.Direction == 1 ? 1 : 0;
    e.LinkedAccount = f.LinkedAccount;
    e.Notice = f.Prev;
}

ScheduleFields newScheduleFields()
{
    ScheduleFields f;
    // kPeriodMonthly is a position in schedulePeriodNames(), so it depends on the order of that
    // list.
    f.Period = schedulePeriodNames().at(kPeriodMonthly);
    f.Direction = 0;
    return f;
}

ScheduleFields scheduleFieldsFrom(const Schedule &e, bool linkedFileExists)
{
    ScheduleFields f;
    f.StartDate = e.StartDate;
    f.EndDate = e.EndDate;
    f.Period = e.Period;
    f.Type = e.Type;
    f.Payee = e.Payee;
    f.Category = e.Category;
    f.Subcategory = e.Subcategory;
    f.Note = e.Note;
    // A link whose file is gone is shown as none, and storing the form afterwards removes it from
    // the schedule.
    f.LinkedAccount = linkedFileExists ? e.LinkedAccount : QString();
    f.Amount = e.Amount;
    f.Direction = e.OperationType == 1 ? 1 : 0;
    f.Prev = e.Notice;
    return f;
}

ScheduleFields scheduleFieldsFromOperation(const Operation &op)
{
    // Starts from the defaults, so the period is monthly and the end date stays empty. The link of
    // the operation is not taken over.
    ScheduleFields f = newScheduleFields();
    f.StartDate = op.Date.text();
    f.Type = op.Type;
    f.Payee = op.Payee;
    f.Category = op.Category;
    f.Subcategory = op.Subcategory;
    f.Note = op.Notes;
    // Credit is looked at first, and the direction below uses the same test, so amount and
    // direction agree even if both columns are filled.
    if (!op.Credit.isEmpty())
        f.Amount = op.Credit.text();
    else if (!op.Debit.isEmpty())
        f.Amount = op.Debit.text();
    f.Direction = op.Credit.isEmpty() ? 0 : 1;
    return f;
}

int directionOfType(const PaymentTypeList &types, const QString &typeName)
{
    // The first type whose name matches decides, letter case ignored; an unknown type counts as an
    // expense.
    for (const PaymentType *t : types)
        if (t->Name.compare(typeName, Qt::CaseInsensitive) == 0)
            return t->OperationType == 1 ? 1 : 0;
    return 0;
}

QString existingLinkedAccountFile(const QString &dataFolder, const QString &accountName, const QString &openAccountFile)
{
    const QString file = linkedAccountFile(dataFolder, accountName);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return QString();
    // Never the open account itself: its file is rewritten from memory.
    if (!openAccountFile.isEmpty()) {
        // Canonical paths resolve symbolic links and relative parts, so the open account is
        // recognised under another path too. The result is empty when the file doesn't exist, and
        // then there is nothing to compare.
        const QString self = QFileInfo(openAccountFile).canonicalFilePath();
        if (!self.isEmpty() && QFileInfo(file).canonicalFilePath() == self)
            return QString();
    }
    return file;
}

QStringList LinkedAccountChoices(const QStringList &accountNames, const QString &dataFolder,
                                 const QString &openAccountFile)
{
    const QString openAccountName = OpenAccountName(openAccountFile);
    QStringList out;
    for (const QString &name : accountNames) {
        // Leaves out the open account by name and repeated names; existingLinkedAccountFile then
        // excludes it by path as well.
        if (name.isEmpty() || name.compare(openAccountName, Qt::CaseInsensitive) == 0 || out.contains(name))
            continue;
        if (!existingLinkedAccountFile(dataFolder, name, openAccountFile).isEmpty())
            out.append(name);
    }
    // The empty choice stands for no link and is sorted along with the names.
    out.append(QString());
    std::stable_sort(out.begin(), out.end(),
                     [](const QString &a, const QString &b) { return compareTextLocale(a, b) < 0; });
    return out;
}

QString stepDateText(const QString &text, int days)
{
    // Ten characters make a full "dd/mm/yyyy"; a date still being typed is not stepped. A negative
    // number of days goes back.
    if (text.size() < 10)
        return QString();
    const auto d = Dates::parse(text);
    if (!d)
        return QString();
    return Dates::format(d->addDays(days));
}

QString deleteScheduleQuestion(const QString &payeeName) { return QStringLiteral("¿Eliminar <%1>?").arg(payeeName); }

ScheduleDetails scheduleDetailsOf(const Schedule &e)
{
    ScheduleDetails d;
    d.Category = e.Subcategory.isEmpty() ? e.Category : e.Category + QStringLiteral(" - ") + e.Subcategory;
    d.Period = e.Period;
    d.Kind = e.OperationType == 1 ? kDirectionIngreso : kDirectionGasto;
    d.Note = e.Note;
    d.LinkedAccount = e.LinkedAccount;
    return d;
}

// ---- Budget ----------------------------------------------------------------------

bool budgetHoldsSchedule(const BudgetLineList &budgets, const Schedule &e)
{
    // Dates and period must be the same text, while categories ignore case. The amount is not
    // compared: a schedule whose amount alone changed is still found, and copyScheduleToBudget
    // adds no second line.
    for (const BudgetLine *b : budgets)
        if (b->StartDate == e.StartDate && b->EndDate == e.EndDate && b->Period == e.Period
            && b->Category.compare(e.Category, Qt::CaseInsensitive) == 0
            && b->Subcategory.compare(e.Subcategory, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

BudgetCopyResult copyScheduleToBudget(const Schedule &e, BudgetLineList &budgets)
{
    // Both refusals come before the line is created, so nothing has to be released on these ways
    // out.
    if (e.Category.trimmed().isEmpty())
        return BudgetCopyResult::NoCategory;
    if (budgetHoldsSchedule(budgets, e))
        return BudgetCopyResult::AlreadyThere;
    auto *b = new BudgetLine;
    b->OperationType = e.OperationType == 1 ? 1 : 0;
    b->Period = e.Period;
    b->StartDate = e.StartDate;
    b->EndDate = e.EndDate;
    b->Category = e.Category;
    b->Subcategory = e.Subcategory;
    b->Amount = e.Amount;
    budgets.append(b);
    return BudgetCopyResult::Added;
}

// ---- Due occurrences -------------------------------------------------------------

DueEntry EnterDueOccurrence(const DueOccurrence &o, AccountEdit &edit, const OpenAccountFile &openFile,
                            UserPrompts &prompts, const QString &dataFolder)
{
    Account &data = edit.account();
    const QString openAccountFile = openFile.fileName;
    DueEntry entry;
    // Same fallback as in the automatic walk: without a usable rule the value date is the date of
    // the occurrence.
    QString valueDate = computeValueDate(o.Type, o.Date, data.Types);
    if (valueDate.isEmpty())
        valueDate = o.Date;

    // Filled only once the counterpart is written, so a missing, refused or failed link leaves the
    // operation without one.
    QString linkTarget, idLien;
    if (!o.LinkedAccount.isEmpty()) {
        const QString file = existingLinkedAccountFile(dataFolder, o.LinkedAccount, openAccountFile);
        // The order matters: the password is asked only for a file that exists and isn't the open
        // account, and an identifier is made only when writing is allowed.
        if (file.isEmpty()) {
            entry.Link = DueLink::Missing;
        } else if (!canModifyAccountFile(prompts, file, openFile.lastPassword)) {
            entry.Link = DueLink::Refused;
        } else {
            const QString id = newGuidString();
            // The direction is read from the filled column, as a listed occurrence carries no
            // operation type.
            const bool debit = !o.Debit.isEmpty();
            // A debit here is a credit there, and the other way round.
            entry.Status = addLinkedOperation(prompts, openAccountFile, file, id, o.Date, false, debit ? lkIncome : lkExpense,
                                              debit ? o.Debit : o.Credit, o.Note, o.Subcategory, o.Category, valueDate);
            if (entry.Status == LinkStatus::Done) {
                entry.Link = DueLink::Linked;
                linkTarget = o.LinkedAccount;
                idLien = id;
            } else {
                entry.Link = DueLink::Failed;
            }
        }
    }

    // The operation is entered whatever became of the link; entry.Link tells the caller which
    // outcome to report.
    auto op = std::make_unique<Operation>();
    op->Date = o.Date;
    op->DateValue = valueDate;
    op->Type = o.Type;
    op->Payee = o.Payee;
    op->Debit = o.Debit;
    op->Credit = o.Credit;
    op->Category = o.Category;
    op->Subcategory = o.Subcategory;
    op->Notes = o.Note;
    op->LinkedAccount = linkTarget;
    op->LinkId = idLien;
    entry.operation = data.appendOperation(std::move(op));
    // Selected through the pointer that appendOperation returned, so it must follow the append.
    edit.select(entry.operation);
    return entry;
}

QString dueLinkFailedMessage(const QString &account)
{
    return QStringLiteral("No se ha podido escribir la operación en la cuenta <%1>.").arg(account) + QLatin1Char('\n')
        + QStringLiteral("El vencimiento se ha introducido en esta cuenta sin vínculo.");
}
