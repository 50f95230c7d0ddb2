#pragma once

#include "model/Account.h"
#include "model/AccountEdit.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QString>

class UserPrompts;

// Scheduled operations: their occurrence dates, the occurrences that have
// fallen due (inserted into the register or listed for the user), and the
// value date of an operation by the rule of its type of payment.

// The occurrence dates of one schedule, ascending.
using ScheduleArray = QList<QDate>;

// The period names a schedule may carry (compared exactly); any other text
// means a single occurrence.
const QStringList &schedulePeriods();

// The occurrence dates of a schedule from its start to its end by its period.
// An empty start gives none; an unreadable start counts as today; an unknown
// period gives the start alone; an empty end gives none. False (and no dates)
// when the end lies before the start or cannot be read; *badEndDate then
// tells the second case, which callers report as an error.
bool expandScheduleDates(const QString &startText, const QString &endText, const QString &periodName, ScheduleArray &dates,
                         bool *badEndDate = nullptr);

// The value date of an operation of that type on that date, "dd/mm/yyyy", or
// empty when the type is unknown or has no usable rule. Rules ("Ninguno",
// "El", "Antes", "Después") come from the type's ModeValue, DayValue and
// CutOffValue, among `types`.
QString computeValueDate(const QString &typeName, const QString &dateText, const PaymentTypeList &types);

// ---- Due occurrences ------------------------------------------------------------------

// One occurrence that fell due and was listed instead of inserted.
struct DueOccurrence
{
    QString Date;       // "dd/mm/yyyy"
    QString Type;
    QString Payee;
    QString Debit;      // the amount of an expense schedule, else empty
    QString Credit;     // the amount of an income schedule, else empty
    QString Category;
    QString Subcategory;
    QString Note;
    QString LinkedAccount;    // the schedule's linked account
};

// The list of due occurrences for the schedules page: columns "Fecha", "Tipo",
// "Tercero", "Deuda", "Crédito" (amounts right-aligned), then "Categoría",
// "Subcategoría", "Nota" and "Cuenta vinculada", which the page keeps hidden
// and uses when it inserts an occurrence on request.
class DueOccurrencesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ColDate, ColType, ColPayee, ColDebit, ColCredit, ColCat, ColSCat, ColNote, ColLink, ColCount };

    explicit DueOccurrencesModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const QList<DueOccurrence> &occurrences() const { return m_items; }
    const DueOccurrence &occurrence(int row) const { return m_items.at(row); }
    void setOccurrences(const QList<DueOccurrence> &items);
    void clear() { setOccurrences({}); }
    void removeOccurrence(int row);

private:
    QList<DueOccurrence> m_items;
};

// What one walk over the schedules did.
struct DueSummary
{
    int inserted = 0;               // operations appended to the account
    int listed = 0;                 // occurrences put in the list of due occurrences
    bool failed = false;            // a schedule date could not be read (the message was shown)
    bool counterpartWritten = false; // a counterpart went into another account file
    bool truncated = false;         // more occurrences were due than one walk takes (kMaxDueOccurrences)
    bool declined = false;          // the user chose not to insert that many; they were listed
};

// A walk inserts up to kAskBeforeInsertingMore occurrences without asking;
// past that the user decides. It never takes more than kMaxDueOccurrences
// (the rest stay for a later walk).
inline constexpr int kAskBeforeInsertingMore = 300;
inline constexpr int kMaxDueOccurrences = 10000;

// The header lines of the due-operation alert.
inline const QString kDueAlertTitle = QStringLiteral("- Alertas sobre los vencimientos generados de forma automática:");
inline const QString kDueAlertColumns =
    QStringLiteral("  Fecha       Tercero         Categoría       Subcategoría         Gasto   Ingreso");
inline const QString kDueDateError = QStringLiteral("Ha ocurrido un error, verifique las fechas de vencimientos.");

// One line of the alert: the value date in 12 columns; payee, category and
// subcategory cut to 15 and padded to 16; debit and credit right-aligned in 10.
QString dueAlertLine(const QString &valueDate, const QString &payeeName, const QString &cat, const QString &sCat,
                     const QString &debit, const QString &credit);

// The file the account was read from, as the walks over due occurrences need
// it: the counterparts of linked schedules go into the other accounts of the
// data folder, never into this one.
struct OpenAccountFile
{
    QString fileName;               // the open account's file (empty: none)
    QString lastPassword;           // the password typed for it: a linked file with the same one asks none
    bool writeCounterparts = true;  // false while the open file can't be written: no counterpart is written
    QString dataFolder;             // where the accounts a link names are (when the caller gives none)
};

// For every schedule of the account, in list order: the occurrences that fell
// due and are not in the register yet are inserted as operations (the account's
// ScheduleInsert) or listed in `listed` (which they replace). A linked schedule
// writes each inserted occurrence's counterpart into the linked account of the
// data folder (its password asked once per file and walk). Returns the alert
// text (empty when nothing was inserted). A date that cannot be read ends the
// walk with kDueDateError; what was inserted before stays. `prompts` asks
// before a large insertion and says a bad date.
QString generateDueOperations(Account &account, const OpenAccountFile &file, UserPrompts &prompts,
                              DueOccurrencesModel &listed, DueSummary *summary = nullptr,
                              const QString &dataFolder = QString());

// The same walk for one schedule (the schedules page's current row), without
// alert: inserts or lists (in `listed`) its missing occurrences; `edit` is
// discarded when none was inserted.
DueSummary showScheduleOccurrences(AccountEdit &edit, const OpenAccountFile &file, UserPrompts &prompts,
                                   DueOccurrencesModel &listed, const Schedule &schedule,
                                   const QString &dataFolder = QString());
