/*
 * Turns schedules into dated occurrences and puts the due ones into the register, or into a list
 * the user can insert from. A walk runs in two phases: DueWalker::collect expands the dates of a
 * schedule and keeps those the register lacks, then apply asks if there are many and inserts or
 * lists them. The set of known occurrences is shared by all schedules of a walk, so collect must
 * run for each of them before apply. Value dates are computed from the rule of the payment type,
 * and a linked schedule also gets a counterpart in another account file. DueOccurrencesModel shows
 * what was listed.
 */
#include "schedules/ScheduleDates.h"
#include "model/RecordGridModel.h"

#include "model/Dates.h"
#include "accounts/Transfers.h"
#include "model/UserPrompts.h"
#include "model/Utils.h"

#include <QFileInfo>
#include <QHash>
#include <unordered_set>
#include <vector>

namespace {

// The values are positions in schedulePeriods(), so both must keep the same order.
enum Period { pWeekly, pTwiceMonthly, pMonthly, pEveryTwoMonths, pQuarterly, pHalfYearly, pYearly, pCount };

int periodIndex(const QString &name)
{
    // Gives -1 for a name that is not in the list, which expandScheduleDates takes as a single
    // occurrence.
    return int(schedulePeriods().indexOf(name)); // exact, letter case included
}

// The date `months` months after d's month, on day `day` clamped to that month.
QDate monthsLater(const QDate &d, int months, int day)
{
    // Counting from the first of the month keeps addMonths from shortening the day itself; the
    // clamp is then made once, against the target month. Day 31 one month after January 2025 gives
    // 28/02/2025.
    const QDate first = QDate(d.year(), d.month(), 1).addMonths(months);
    return QDate(first.year(), first.month(), qMin(day, first.daysInMonth()));
}

// One step from d to the following date. The periods counted in months take their day from
// startDay and not from d, so a day cut short in February comes back in March.
QDate nextOccurrence(const QDate &d, int period, int startDay)
{
    switch (period) {
    case pWeekly:
        return d.addDays(7);
    // The step depends on the length of the month, so that two steps usually lead back to the same
    // day. In a month of 31 days, the 1st goes to the 16th (+15) and then to the 1st (+16); in one
    // of 30 days both steps are 15.
    case pTwiceMonthly: {
        const int day = d.day();
        const int length = d.daysInMonth();
        if (length == 31)
            return d.addDays(day <= 15 ? 15 : 16);
        if (length == 30)
            return d.addDays(15);
        if (length == 28) {
            // From 14 February, 15 days would already reach 1 March; 14 days keep the second date
            // of the month on the 28th.
            if (day == 14)
                return d.addDays(14);
            // From 1 February, +15 gives the 16th, and +13 then gives 1 March.
            return d.addDays(day >= 15 && day <= 28 ? 13 : 15);
        }
        return d.addDays(day >= 15 && day <= 29 ? 14 : 15); // February of 29 days
    }
    case pMonthly:
        return monthsLater(d, 1, startDay);
    case pEveryTwoMonths:
        return monthsLater(d, 2, startDay);
    case pQuarterly:
        return monthsLater(d, 3, startDay);
    case pHalfYearly:
        return monthsLater(d, 6, startDay);
    case pYearly:
        // The same day and month every year; a 29 February start falls on the
        // 28th in the other years and on the 29th again in leap years.
        return monthsLater(d, 12, startDay);
    default:
        return d.addDays(1);
    }
}

// The date after d by the yearly rule older versions used: 366 days when d's
// year is a leap year, else 365, so the day drifted (01/03/2024, 02/03/2025).
// Accounts hold occurrences inserted on those dates.
QDate formerYearlyNext(const QDate &d)
{
    return d.addDays(QDate::isLeapYear(d.year()) ? 366 : 365);
}

bool parseDayValue(const QString &text, int &value)
{
    bool ok = false;
    // Empty text, other characters and numbers beyond int all fail. A sign is accepted, so callers
    // that need a positive number must test it themselves.
    value = text.trimmed().toInt(&ok);
    return ok;
}

// A date we can write as "dd/mm/yyyy".
QString formatIfWritable(const QDate &d)
{
    return d.isValid() && d.year() >= 1 && d.year() <= 9999 ? Dates::format(d) : QString();
}

// An occurrence of the register: its date and the four texts it is matched on
// (case-insensitively), compared field by field.
struct OccurrenceKey
{
    // A day number, from Dates::toDay for a candidate and from the operation's own date for the
    // register; matching relies on both counting days alike.
    qint32 day;
    QString type, payeeName, cat, sCat;
    bool operator==(const OccurrenceKey &o) const
    {
        // Amount and note take no part: a schedule whose amount was changed still finds its
        // earlier occurrences, and two schedules that differ only in amount count as one on the
        // same date.
        return day == o.day && type == o.type && payeeName == o.payeeName && cat == o.cat && sCat == o.sCat;
    }
};

struct OccurrenceKeyHash
{
    size_t operator()(const OccurrenceKey &k) const
    {
        // Hashes the same five fields that operator== compares; a field added to one must be added
        // to the other, or equal keys could land in different buckets.
        return size_t(qHashMulti(0, k.day, k.type, k.payeeName, k.cat, k.sCat));
    }
};

OccurrenceKey makeKey(qint32 day, const QString &type, const QString &payeeName, const QString &cat, const QString &sCat)
{
    // The case folding happens here alone, so that equality and hash can stay exact. Build keys
    // through this function, not by hand.
    return OccurrenceKey{day, type.toCaseFolded(), payeeName.toCaseFolded(), cat.toCaseFolded(), sCat.toCaseFolded()};
}

// One walk over schedules: the occurrences of the register (and those inserted
// during the walk), and the linked files we may write into.
class DueWalker
{
public:
    DueWalker(Account &account, const OpenAccountFile &file, UserPrompts &prompts, const QString &dataFolder)
        : m_data(account), m_prompts(prompts), m_openAccountFile(file.fileName), m_lastPassword(file.lastPassword),
          m_dataFolder(dataFolder), m_insert(m_data.User.ScheduleInsert), m_counterparts(file.writeCounterparts)
    {
        // Today is read once, so all limits of the walk agree even if midnight passes while a
        // question is open.
        const QDate today = Dates::today();
        m_today = Dates::toDay(today);
        m_monthEnd = QDate(today.year(), today.month(), today.daysInMonth());
        // The number of days to look back is forced into its allowed range, whatever the account
        // holds. The oldest day itself is still accepted.
        m_oldest = qint64(m_today) - qint64(qBound(kScheduleDayMinLowest, m_data.User.ScheduleDayMin, kScheduleDayMinHighest));
    }

    // Gathers the missing occurrences of a schedule (they count as present from
    // now on, so two schedules do not produce the same one twice); nothing is
    // inserted yet. False when a date of the schedule cannot be read.
    bool collect(const Schedule &e)
    {
        // A schedule without an end is expanded to the end of the current month, since
        // expandScheduleDates gives no dates for an empty end when the period repeats.
        const QString end = e.EndDate.isEmpty() ? Dates::format(m_monthEnd) : e.EndDate;
        ScheduleArray dates;
        bool bad = false;
        // An end before the start also returns false but leaves bad unset: the schedule simply has
        // nothing due, as when an open-ended one starts next month. Only an unreadable end is a
        // failure; an unreadable start has been taken as today.
        if (!expandScheduleDates(e.StartDate, end, e.Period, dates, &bad))
            return !bad;
        qint64 limit;
        // A schedule with Notice and an end date of its own gives its whole range at once, future
        // dates included. The others stop at the end of the month or at today, by the account's
        // ScheduleDetails.
        if (e.Notice && !e.EndDate.isEmpty() && !dates.isEmpty())
            limit = Dates::toDay(dates.last());
        else
            limit = m_data.User.ScheduleDetails ? Dates::toDay(m_monthEnd) : m_today;
        // A yearly occurrence inserted by the former rule, on the day that rule
        // gave, counts as present: such accounts get no second copy.
        const bool yearly = periodIndex(e.Period) == pYearly;
        // Runs beside dates, one step for each occurrence, starting from the same first day. For a
        // start on 01/03/2023 the second date is 01/03/2024, while the former rule gave
        // 29/02/2024.
        QDate former = dates.isEmpty() ? QDate() : dates.first();
        for (const QDate &d : dates) {
            // Taken and advanced before the tests below: a skipped date must still move the former
            // one, or the two sequences would fall out of step.
            const QDate formerDay = former;
            if (yearly && former.isValid())
                former = formerYearlyNext(former);
            const qint64 day = Dates::toDay(d);
            if (day < m_oldest)
                continue;
            // The dates ascend, so no later one can be within the limit; a date that is too old,
            // above, only skips itself.
            if (day > limit)
                break;
            OccurrenceKey key = makeKey(qint32(day), e.Type, e.Payee, e.Category, e.Subcategory);
            if (known().count(key))
                continue;
            // The former day is looked up only where it differs from the new one, as the key just
            // tested covers the equal case.
            if (yearly && formerDay.isValid() && formerDay != d
                && known().count(makeKey(qint32(Dates::toDay(formerDay)), e.Type, e.Payee, e.Category,
                                         e.Subcategory)))
                continue;
            // Tested after the lookups, so occurrences already present don't use up the limit, and
            // truncated is set only when one more was really missing. The count covers all
            // schedules of the walk. This is no failure, hence true.
            if (m_pending.size() >= size_t(kMaxDueOccurrences)) {
                summary.truncated = true;
                return true;
            }
            // Keeps the address of the schedule, which must stay alive and in place until apply()
            // has run.
            m_pending.push_back(Pending{&e, d});
            known().insert(std::move(key));
        }
        return true;
    }

    // Inserts (or lists) what was gathered. Beyond a few hundred operations the
    // user is asked first: a wrong date in a file should not fill the register;
    // declined, the occurrences are listed instead, to be inserted on request.
    void apply()
    {
        bool insert = m_insert;
        // Exactly 300 pending occurrences go in without a question; 301 bring it up. When the
        // account only lists, nothing is asked.
        if (insert && (m_pending.size() > size_t(kAskBeforeInsertingMore) || summary.truncated)) {
            QString text = QStringLiteral("Los vencimientos pendientes van a insertar %1 operaciones en la cuenta.")
                               .arg(m_pending.size());
            if (summary.truncated)
                text += QStringLiteral(" Hay más, pero no se insertan más de %1 de una vez.").arg(kMaxDueOccurrences);
            insert = m_prompts.askYesNo(QStringLiteral("Vencimientos"), text,
                                        QStringLiteral("¿Insertar estas operaciones? Si responde No, se muestran en la lista "
                                                       "de vencimientos sin insertarlas."),
                                        mrNo);
            summary.declined = !insert;
        }
        // Order of the schedules first, then of the dates within each one.
        for (const Pending &p : m_pending) {
            if (insert)
                this->insert(*p.schedule, p.date);
            else
                list(*p.schedule, p.date);
        }
        m_pending.clear();
    }

    // The results of the walk, complete once apply() has returned: the alert lines of inserted
    // operations, the listed occurrences and the counts.
    QString lines;
    QList<DueOccurrence> listedItems;
    DueSummary summary;

private:
    void insert(const Schedule &e, const QDate &d)
    {
        const QString date = Dates::format(d);
        // No usable rule gives an empty text; the operation then takes its own date as value date.
        QString valueDate = computeValueDate(e.Type, date, m_data.Types);
        if (valueDate.isEmpty())
            valueDate = date;
        // Zero is an expense; any other value is treated as income.
        const bool expense = e.OperationType == 0;
        // Both stay empty unless the counterpart was really written, so the operation never names
        // a link that failed.
        QString linkTarget, idLien;
        // No counterpart while the open account can't be written: its operation
        // would be missing at the next opening, which would write another one.
        if (!e.LinkedAccount.isEmpty() && m_counterparts) {
            const QString file = linkedAccountFile(m_dataFolder, e.LinkedAccount);
            // mayWrite comes last because it may ask for a password, which makes no sense for a
            // file that isn't there.
            if (!file.isEmpty() && QFileInfo(file).isFile() && mayWrite(file)) {
                // The same identifier goes to the counterpart and to the operation here; it is
                // what ties the two together.
                const QString id = newGuidString();
                // An expense here is an income there, and the other way round.
                const LinkStatus status =
                    addLinkedOperation(m_prompts, m_openAccountFile, file, id, date, false, expense ? lkIncome : lkExpense, e.Amount, e.Note,
                                       e.Subcategory, e.Category, valueDate);
                // The counterpart is written before the local operation is built, as its outcome
                // decides the link fields. On any other status the operation still goes in,
                // unlinked.
                if (status == LinkStatus::Done) {
                    linkTarget = e.LinkedAccount;
                    idLien = id;
                    summary.counterpartWritten = true;
                }
            }
        }
        auto op = std::make_unique<Operation>();
        op->Date = date;
        op->DateValue = valueDate;
        op->Type = e.Type;
        op->Payee = e.Payee;
        op->Category = e.Category;
        op->Subcategory = e.Subcategory;
        op->Notes = e.Note;
        if (expense)
            op->Debit = e.Amount;
        else
            op->Credit = e.Amount;
        op->LinkedAccount = linkTarget;
        op->LinkId = idLien;
        // Ownership passes to the account. The returned pointer serves to show the amounts as the
        // operation holds them, not as the schedule spelled them.
        const Operation *added = m_data.appendOperation(std::move(op));
        ++summary.inserted;
        lines += dueAlertLine(valueDate, e.Payee, e.Category, e.Subcategory, added->Debit.text(), added->Credit.text());
    }

    void list(const Schedule &e, const QDate &d)
    {
        // Leaves account and linked file untouched. The name of the linked account travels along
        // so that the link can be made if the user inserts the occurrence later.
        DueOccurrence o;
        o.Date = Dates::format(d);
        o.Type = e.Type;
        o.Payee = e.Payee;
        (e.OperationType == 0 ? o.Debit : o.Credit) = e.Amount;
        o.Category = e.Category;
        o.Subcategory = e.Subcategory;
        o.Note = e.Note;
        o.LinkedAccount = e.LinkedAccount;
        listedItems.append(o);
        ++summary.listed;
    }

    // The occurrences of the register, gathered when the first candidate comes.
    std::unordered_set<OccurrenceKey, OccurrenceKeyHash> &known()
    {
        // A flag and not a test for an empty set, because a register without operations gives an
        // empty set too and would be read again on every call.
        if (!m_knownBuilt) {
            m_knownBuilt = true;
            m_known.reserve(size_t(m_data.Operations.count()) + 16);
            // Operations without a valid date have no day to match on and are left out.
            for (const Operation *op : m_data.Operations)
                if (op->Date.isValid())
                    m_known.insert(makeKey(op->Date.day(), op->Type, op->Payee, op->Category, op->Subcategory));
        }
        return m_known;
    }

    // The other account's password is asked once per file and walk.
    bool mayWrite(const QString &file)
    {
        // The absolute path makes different relative spellings of one file share a single answer.
        const QString key = QFileInfo(file).absoluteFilePath();
        // A refusal is remembered as well, so a user who declines is not asked again for each
        // occurrence.
        auto it = m_access.find(key);
        if (it == m_access.end())
            it = m_access.insert(key, canModifyAccountFile(m_prompts, file, m_lastPassword));
        return it.value();
    }

    struct Pending
    {
        // Borrowed from the caller of collect(), not owned.
        const Schedule *schedule;
        QDate date;
    };
    std::vector<Pending> m_pending;

    Account &m_data;
    UserPrompts &m_prompts;
    QString m_openAccountFile;
    QString m_lastPassword;
    QString m_dataFolder;
    // Initialised from m_data, so it must stay declared after it: members are initialised in order
    // of declaration.
    bool m_insert;
    bool m_counterparts;
    qint32 m_today = 0;
    QDate m_monthEnd;
    // First day still accepted, in the day numbers of Dates::toDay.
    qint64 m_oldest = 0;
    std::unordered_set<OccurrenceKey, OccurrenceKeyHash> m_known;
    bool m_knownBuilt = false;
    // Answers of canModifyAccountFile by absolute path, for this walk only.
    QHash<QString, bool> m_access;
};

QString folderOrDefault(const OpenAccountFile &file, const QString &dataFolder)
{
    return dataFolder.isEmpty() ? file.dataFolder : dataFolder;
}

// A schedule date that can't be read ends the walk; the user is told.
void showDueDateError(UserPrompts &prompts)
{
    prompts.messageBox(kDueDateError, QStringLiteral("Error"), BoxIcon::Error, BoxButtons::Ok);
}

} // namespace

const QStringList &schedulePeriods()
{
    // Same order as the Period enum. Schedules hold these texts and are matched on them exactly,
    // so a changed spelling would turn existing schedules into single occurrences.
    static const QStringList periods = {QStringLiteral("Semanal"),   QStringLiteral("Quincenal"),
                                        QStringLiteral("Mensual"),   QStringLiteral("Bimensual"),
                                        QStringLiteral("Trimestral"), QStringLiteral("Semestral"),
                                        QStringLiteral("Anual")};
    return periods;
}

bool expandScheduleDates(const QString &startText, const QString &endText, const QString &periodName, ScheduleArray &dates,
                         bool *badEndDate)
{
    // Cleared before any return, so the caller never sees dates of an earlier call.
    dates.clear();
    if (badEndDate)
        *badEndDate = false;
    if (startText.isEmpty())
        return true;
    const QDate start = Dates::parse(startText).value_or(Dates::today());
    const int period = periodIndex(periodName);
    // Decided before the end is looked at: a single occurrence is given even when its end is
    // empty, unreadable or earlier than the start.
    if (period < 0) {
        dates.append(start);
        return true;
    }
    if (endText.isEmpty())
        return true;
    const auto end = Dates::parse(endText);
    if (!end) {
        if (badEndDate)
            *badEndDate = true;
        return false;
    }
    // An end equal to the start passes and gives one date.
    if (*end < start)
        return false;
    // At most one date per day, both ends included: 01/01 to 31/01 allows 31.
    const qint64 maxCount = start.daysTo(*end) + 1;
    const int startDay = start.day();
    // startDay stays that of the start through the whole loop. Monthly from 31/01/2025 this gives
    // 28/02, 31/03 and 30/04; using the day of d would stay on 28 after February.
    for (QDate d = start; d.isValid() && d <= *end && dates.size() < maxCount; d = nextOccurrence(d, period, startDay))
        dates.append(d);
    return true;
}

QString computeValueDate(const QString &typeName, const QString &dateText, const PaymentTypeList &types)
{
    if (typeName.isEmpty() || dateText.isEmpty())
        return QString();
    const int i = indexOfType(types, typeName);
    if (i < 0)
        return QString();
    const PaymentType &t = *types.at(i);
    const auto date = Dates::parse(dateText);
    if (!date)
        return QString();
    const QString &mode = t.ModeValue;
    // With a DayValue of 3, an operation of 10/05/2024 gets 07/05/2024 by "Antes" and 13/05/2024
    // by "Después".
    if (mode == QLatin1String("Antes") || mode == QStringLiteral("Después")) {
        int days;
        if (t.DayValue.isEmpty() || !parseDayValue(t.DayValue, days))
            return QString();
        // Widened before the sign is changed, because the lowest int has no positive counterpart
        // in int.
        return formatIfWritable(date->addDays(mode == QLatin1String("Antes") ? -qint64(days) : qint64(days)));
    }
    if (mode == QLatin1String("El")) {
        int valueDay, cutOff;
        // monthsLater limits the day only from above, so zero and negative days must be refused
        // here.
        if (t.DayValue.isEmpty() || t.CutOffValue.isEmpty() || !parseDayValue(t.DayValue, valueDay)
            || !parseDayValue(t.CutOffValue, cutOff) || valueDay < 1)
            return QString();
        const int day = date->day();
        int months;
        // With value day 5 and cut-off 20, an operation on the 15th is valued on the 5th of next
        // month, one on the 25th a month later still. With value day 25 and cut-off 20, the 15th
        // gives the 25th of the same month and the 26th gives the 25th of the next. The value date
        // never falls before the operation.
        if (valueDay < cutOff)
            months = day > cutOff ? 2 : 1;
        else
            months = day > cutOff ? 1 : 0;
        return formatIfWritable(monthsLater(*date, months, valueDay));
    }
    return formatIfWritable(*date); // "Ninguno" and any other rule
}

// ---- The list of due occurrences ---------------------------------------------------------

DueOccurrencesModel::DueOccurrencesModel(QObject *parent) : QAbstractTableModel(parent) {}

int DueOccurrencesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

int DueOccurrencesModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColCount; }

QVariant DueOccurrencesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return index.column() == ColDebit || index.column() == ColCredit
                   ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                   : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    if (role != Qt::DisplayRole)
        return QVariant();
    const DueOccurrence &o = m_items.at(index.row());
    switch (index.column()) {
    case ColDate: return cappedCellText(o.Date);
    case ColType: return cappedCellText(o.Type);
    case ColPayee: return cappedCellText(o.Payee);
    case ColDebit: return cappedCellText(o.Debit);
    case ColCredit: return cappedCellText(o.Credit);
    // The hidden columns give the whole texts: the page inserts from them.
    case ColCat: return o.Category;
    case ColSCat: return o.Subcategory;
    case ColNote: return o.Note;
    case ColLink: return o.LinkedAccount;
    default: return QVariant();
    }
}

QVariant DueOccurrencesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return section == ColDebit || section == ColCredit ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                                           : QVariant();
    if (role != Qt::DisplayRole)
        return QVariant();
    // In the order of the Column enum, which indexes this array.
    static const char16_t *const titles[ColCount] = {u"Fecha",     u"Tipo",         u"Tercero",
                                                     u"Deuda",     u"Crédito",      u"Categoría",
                                                     u"Subcategoría", u"Nota",      u"Cuenta vinculada"};
    return section >= 0 && section < ColCount ? QString::fromUtf16(titles[section]) : QVariant();
}

void DueOccurrencesModel::setOccurrences(const QList<DueOccurrence> &items)
{
    // The whole list is replaced, so views are told to reset and drop the indexes they hold.
    beginResetModel();
    m_items = items;
    endResetModel();
}

void DueOccurrencesModel::removeOccurrence(int row)
{
    // Must come before beginRemoveRows, which requires an existing row.
    if (row < 0 || row >= m_items.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_items.removeAt(row);
    endRemoveRows();
}

// ---- Walks ---------------------------------------------------------------------------------------

QString dueAlertLine(const QString &valueDate, const QString &payeeName, const QString &cat, const QString &sCat,
                     const QString &debit, const QString &credit)
{
    const QLatin1Char blank(' ');
    QString line = QStringLiteral("  ");
    // A date of ten characters leaves two blanks. Date and amounts are padded but not cut, so a
    // longer amount widens the line instead of losing digits.
    line += valueDate.leftJustified(12, blank);
    line += payeeName.leftJustified(15, blank, true) + blank;
    line += cat.leftJustified(15, blank, true) + blank;
    line += sCat.leftJustified(15, blank, true) + blank;
    line += debit.rightJustified(10, blank);
    line += credit.rightJustified(10, blank);
    line += QLatin1Char('\n');
    return line;
}

QString generateDueOperations(Account &account, const OpenAccountFile &file, UserPrompts &prompts,
                              DueOccurrencesModel &listed, DueSummary *summary, const QString &dataFolder)
{
    DueSummary none;
    // A caller that wants no summary passes null; the local one then takes its place and the rest
    // needs no test.
    DueSummary &result = summary ? *summary : none;
    result = DueSummary();
    listed.clear();
    DueWalker walker(account, file, prompts, folderOrDefault(file, dataFolder));
    // Stops at the first schedule that fails or reaches the limit; later ones are not looked at in
    // this walk.
    for (const Schedule *e : account.Schedules) {
        if (!walker.collect(*e)) {
            walker.summary.failed = true;
            break;
        }
        if (walker.summary.truncated)
            break;
    }
    walker.apply(); // what was found before a failure still goes in
    if (walker.summary.failed)
        showDueDateError(prompts);
    // Set after apply(), which is what fills the items; on a walk that inserted everything this
    // leaves the list empty.
    listed.setOccurrences(walker.listedItems);
    result = walker.summary;
    if (walker.lines.isEmpty())
        return QString();
    // The 80 dashes span the columns of dueAlertLine: 12 for the date, three times 16 for the
    // texts and twice 10 for the amounts.
    return kDueAlertTitle + QLatin1Char('\n') + kDueAlertColumns + QLatin1Char('\n') + QStringLiteral("  ")
           + QString(80, QLatin1Char('-')) + QLatin1Char('\n') + walker.lines;
}

DueSummary showScheduleOccurrences(AccountEdit &edit, const OpenAccountFile &file, UserPrompts &prompts,
                                   DueOccurrencesModel &listed, const Schedule &schedule, const QString &dataFolder)
{
    Account &account = edit.account();
    listed.clear();
    DueWalker walker(account, file, prompts, folderOrDefault(file, dataFolder));
    // A failed collect() has gathered nothing, so apply() then does nothing and only the message
    // is shown.
    walker.summary.failed = !walker.collect(schedule);
    walker.apply();
    if (walker.summary.failed)
        showDueDateError(prompts);
    listed.setOccurrences(walker.listedItems);
    // Listing changes nothing in the account, so there is no edit to keep.
    if (walker.summary.inserted == 0)
        edit.discard();
    return walker.summary;
}
