#include "ScheduleRules.h"

#include "Dates.h"
#include "Money.h"
#include "Utils.h"

#include <QFileInfo>
#include <algorithm>

const QStringList &SchedulePeriodNames()
{
    static const QStringList names = SchedulePeriods() + QStringList{QStringLiteral("Una vez")};
    return names;
}

QList<TScheduleFault> CheckScheduleFields(const TScheduleFields &f, QString *montantText)
{
    QList<TScheduleFault> faults;
    const auto blank = [](const QString &s) { return s.trimmed().isEmpty(); };
    if (blank(f.DateDeb))
        faults.append({QStringLiteral("La fecha no ha sido introducida"), TScheduleField::DateDeb});
    if (blank(f.Type))
        faults.append({QStringLiteral("El tipo no ha sido introducido"), TScheduleField::Type});
    if (blank(f.Tiers))
        faults.append({QStringLiteral("El tercero no ha sido introducido"), TScheduleField::Tiers});
    if (blank(f.Cat))
        faults.append({QStringLiteral("La categoría no ha sido introducida"), TScheduleField::Cat});
    if (blank(f.DateFin) && f.Prev)
        faults.append({QStringLiteral("La fecha de fin no ha sido indicada"), TScheduleField::DateFin});
    if (!blank(f.DateDeb) && !blank(f.DateFin)) {
        const auto start = Dates::parse(f.DateDeb);
        const auto end = Dates::parse(f.DateFin);
        if (start && end && *end < *start)
            faults.append({QStringLiteral("La fecha de fin no es superior o igual a la fecha de inicio"),
                           TScheduleField::DateFin});
    }
    const QString amount = f.Montant.trimmed();
    if (amount.isEmpty()) {
        if (montantText)
            *montantText = Money().toFixed();
    } else {
        // A schedule's amount is never negative: its direction gives the sign.
        const auto m = Money::parse(amount);
        if (!m || m->isNegative())
            faults.append({QStringLiteral("El importe no es válido"), TScheduleField::Montant});
        else if (montantText)
            *montantText = m->toFixed();
    }
    return faults;
}

QString ScheduleAmountOnExit(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return text;
    const auto m = Money::parse(t);
    return m ? m->toFixed() : Money().toFixed();
}

void StoreScheduleFields(const TScheduleFields &f, const QString &montantText, TKXEcheance &e)
{
    e.DateDeb = f.DateDeb;
    e.DateFin = f.DateFin;
    e.TypeEch = f.Type;
    e.TiersEch = ReplaceReservedChars(f.Tiers);
    e.MontEch = montantText;
    e.CatEch = ReplaceReservedChars(f.Cat);
    e.SCatEch = ReplaceReservedChars(f.SCat);
    e.NoteEch = ReplaceReservedChars(f.Note);
    e.Periode = f.Periode;
    e.OperationEch = f.Direction == 1 ? 1 : 0;
    e.LiaisonEch = f.Liaison;
    e.PrevEch = f.Prev;
}

TScheduleFields NewScheduleFields()
{
    TScheduleFields f;
    f.Periode = SchedulePeriodNames().at(kPeriodMensual);
    f.Direction = 0;
    return f;
}

TScheduleFields ScheduleFieldsFrom(const TKXEcheance &e, bool linkedFileExists)
{
    TScheduleFields f;
    f.DateDeb = e.DateDeb;
    f.DateFin = e.DateFin;
    f.Periode = e.Periode;
    f.Type = e.TypeEch;
    f.Tiers = e.TiersEch;
    f.Cat = e.CatEch;
    f.SCat = e.SCatEch;
    f.Note = e.NoteEch;
    f.Liaison = linkedFileExists ? e.LiaisonEch : QString();
    f.Montant = e.MontEch;
    f.Direction = e.OperationEch == 1 ? 1 : 0;
    f.Prev = e.PrevEch;
    return f;
}

TScheduleFields ScheduleFieldsFromOperation(const TKXOperation &op)
{
    TScheduleFields f = NewScheduleFields();
    f.DateDeb = op.Date.text();
    f.Type = op.Type;
    f.Tiers = op.Tiers;
    f.Cat = op.Cat;
    f.SCat = op.SCat;
    f.Note = op.Notes;
    if (!op.Credit.isEmpty())
        f.Montant = op.Credit.text();
    else if (!op.Debit.isEmpty())
        f.Montant = op.Debit.text();
    f.Direction = op.Credit.isEmpty() ? 0 : 1;
    return f;
}

int DirectionOfType(const TKXTypesList &types, const QString &typeName)
{
    for (const TKXType *t : types)
        if (t->Name.compare(typeName, Qt::CaseInsensitive) == 0)
            return t->OperationType == 1 ? 1 : 0;
    return 0;
}

QString ExistingLinkedAccountFile(const QString &dataFolder, const QString &accountName)
{
    const QString file = LinkedAccountFile(dataFolder, accountName);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return QString();
    // Never the open account itself: its file is rewritten from memory.
    if (!CurrentAccountFile.isEmpty()) {
        const QString self = QFileInfo(CurrentAccountFile).canonicalFilePath();
        if (!self.isEmpty() && QFileInfo(file).canonicalFilePath() == self)
            return QString();
    }
    return file;
}

QStringList LinkedAccountChoices(const QStringList &accountNames, const QString &dataFolder,
                                 const QString &openAccountName)
{
    QStringList out;
    for (const QString &name : accountNames) {
        if (name.isEmpty() || name.compare(openAccountName, Qt::CaseInsensitive) == 0 || out.contains(name))
            continue;
        if (!ExistingLinkedAccountFile(dataFolder, name).isEmpty())
            out.append(name);
    }
    out.append(QString());
    std::stable_sort(out.begin(), out.end(),
                     [](const QString &a, const QString &b) { return CompareTextLocale(a, b) < 0; });
    return out;
}

QString StepDateText(const QString &text, int days)
{
    if (text.size() < 10)
        return QString();
    const auto d = Dates::parse(text);
    if (!d)
        return QString();
    return Dates::format(d->addDays(days));
}

QString DeleteScheduleQuestion(const QString &tiers) { return QStringLiteral("¿Eliminar <%1>?").arg(tiers); }

TScheduleDetails ScheduleDetailsOf(const TKXEcheance &e)
{
    TScheduleDetails d;
    d.Cat = e.SCatEch.isEmpty() ? e.CatEch : e.CatEch + QStringLiteral(" - ") + e.SCatEch;
    d.Per = e.Periode;
    d.Tipo = e.OperationEch == 1 ? kDirectionIngreso : kDirectionGasto;
    d.Nota = e.NoteEch;
    d.Cuenta = e.LiaisonEch;
    return d;
}

// ---- Budget ----------------------------------------------------------------------

bool BudgetHoldsSchedule(const TKXBudgetsList &budgets, const TKXEcheance &e)
{
    for (const TKXBudget *b : budgets)
        if (b->DateDBud == e.DateDeb && b->DateFBud == e.DateFin && b->PeriodeBud == e.Periode
            && b->CatBud.compare(e.CatEch, Qt::CaseInsensitive) == 0
            && b->SCatBud.compare(e.SCatEch, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

TBudgetCopyResult CopyScheduleToBudget(const TKXEcheance &e, TKXBudgetsList &budgets)
{
    if (e.CatEch.trimmed().isEmpty())
        return TBudgetCopyResult::NoCategory;
    if (BudgetHoldsSchedule(budgets, e))
        return TBudgetCopyResult::AlreadyThere;
    auto *b = new TKXBudget;
    b->TypeOp = e.OperationEch == 1 ? 1 : 0;
    b->PeriodeBud = e.Periode;
    b->DateDBud = e.DateDeb;
    b->DateFBud = e.DateFin;
    b->CatBud = e.CatEch;
    b->SCatBud = e.SCatEch;
    b->MontBud = e.MontEch;
    budgets.append(b);
    return TBudgetCopyResult::Added;
}

// ---- Due occurrences -------------------------------------------------------------

TDueEntry EnterDueOccurrence(const TDueOccurrence &o, TDataObject &data, const QString &dataFolder)
{
    TDueEntry entry;
    QString valueDate = ComputeValueDate(o.Type, o.Date, data.Types);
    if (valueDate.isEmpty())
        valueDate = o.Date;

    QString liaison, idLien;
    if (!o.Liaison.isEmpty()) {
        const QString file = ExistingLinkedAccountFile(dataFolder, o.Liaison);
        if (file.isEmpty()) {
            entry.Link = TDueLink::Missing;
        } else if (!CanModifyAccountFile(file)) {
            entry.Link = TDueLink::Refused;
        } else {
            const QString id = NewGuidString();
            const bool debit = !o.Debit.isEmpty();
            // A debit here is a credit there, and the other way round.
            entry.Status = AddLinkedOperation(file, id, o.Date, false, debit ? lkIncome : lkExpense,
                                              debit ? o.Debit : o.Credit, o.Note, o.SCat, o.Cat, valueDate);
            if (entry.Status == TLinkStatus::Done) {
                entry.Link = TDueLink::Linked;
                liaison = o.Liaison;
                idLien = id;
            } else {
                entry.Link = TDueLink::Failed;
            }
        }
    }

    auto op = std::make_unique<TKXOperation>();
    op->Date = o.Date;
    op->DateValue = valueDate;
    op->Type = o.Type;
    op->Tiers = o.Tiers;
    op->Debit = o.Debit;
    op->Credit = o.Credit;
    op->Cat = o.Cat;
    op->SCat = o.SCat;
    op->Notes = o.Note;
    op->Liaison = liaison;
    op->IdLien = idLien;
    entry.Operation = data.AppendOperation(std::move(op));
    return entry;
}

QString DueLinkFailedMessage(const QString &account)
{
    return QStringLiteral("No se ha podido escribir la operación en la cuenta <%1>.").arg(account) + QLatin1Char('\n')
        + QStringLiteral("El vencimiento se ha introducido en esta cuenta sin vínculo.");
}
