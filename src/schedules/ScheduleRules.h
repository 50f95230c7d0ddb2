#pragma once

#include "Account.h"
#include "ScheduleDates.h"
#include "Transfers.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the schedule dialog and the schedules page do, without widgets: the
// dialog's fields as texts, their checks, storing them into a scheduled
// operation, the dialog's presets (new, from a schedule, from a register
// row), the copy into the budget, the details texts and the entry of one
// listed due occurrence into the register.

// The periods of the dialog's list, indexes 0 to 7 ("Una vez" last).
const QStringList &SchedulePeriodNames();
inline constexpr int kPeriodMensual = 2;
inline constexpr int kPeriodUnaVez = 7;
// The two directions of the dialog's "Tipo" beside the amount.
inline const QString kDirectionGasto = QStringLiteral("Gasto");
inline const QString kDirectionIngreso = QStringLiteral("Ingreso");

inline const QString kScheduleErrorsTitle = QStringLiteral("Este vencimiento no puede ser validado");
inline const QString kScheduleAddTitle = QStringLiteral("Añadir un vencimiento");
inline const QString kScheduleModifyTitle = QStringLiteral("Modificar un vencimiento");
// The machine-wide setting of "Actualizar la cuenta al cerrar".
inline const QString kActualizarCuentaSetting = QStringLiteral("ActualizarCuenta");

// The dialog's fields as the user left them.
struct TScheduleFields
{
    QString DateDeb;        // "dd/mm/yyyy" or empty
    QString DateFin;        // "dd/mm/yyyy" or empty
    QString Periode;        // the period's text (empty when none is chosen)
    QString Type;
    QString Tiers;
    QString Cat;
    QString SCat;
    QString Note;
    QString Liaison;        // the linked account, empty when none
    QString Montant;        // the amount field's text
    int Direction = 0;      // 0 "Gasto", 1 "Ingreso"
    bool Prev = false;      // "Insertar este vencimiento hasta la fecha limite"
};

// The field a failure belongs to (the dialog focuses its control).
enum class TScheduleField { DateDeb, DateFin, Type, Tiers, Cat, Montant };

struct TScheduleFault
{
    QString Message;
    TScheduleField Field;
};

// The checks of the OK button, in the dialog's order: start date, type,
// payee, category, end date for "insert up to the end", end before start,
// amount. `montantText` receives the amount to store ("%.2f", "0,00" for an
// empty field) when the amount is valid.
QList<TScheduleFault> CheckScheduleFields(const TScheduleFields &fields, QString *montantText = nullptr);

// The amount field's text when it is left: blank stays as it is, an amount is
// written with two decimals, anything else becomes "0,00".
QString ScheduleAmountOnExit(const QString &text);

// Stores the checked fields into a schedule: the dates as typed, the texts
// through ReplaceReservedChars, the amount already formatted.
void StoreScheduleFields(const TScheduleFields &fields, const QString &montantText, TKXEcheance &schedule);

// The preset of a new schedule: period "Mensual", "Gasto", no dates.
TScheduleFields NewScheduleFields();
// The preset of a modification. The link stays only when its account file
// exists in the data folder (`linkedFileExists` says so), so that saving
// drops a link whose account is gone.
TScheduleFields ScheduleFieldsFrom(const TKXEcheance &schedule, bool linkedFileExists);
// The preset of a schedule made from a register row: its date as start, no
// end, "Mensual", its type, payee, category, subcategory and note; the credit
// as amount and "Ingreso" when there is one, else the debit and "Gasto".
TScheduleFields ScheduleFieldsFromOperation(const TKXOperation &op);

// The direction a type gives: its own (0 debit, 1 credit) when a type of that
// name exists (letter case aside), else 0.
int DirectionOfType(const TKXTypesList &types, const QString &typeName);

// The accounts a schedule may be linked to: the names whose account file
// exists in the data folder, without the open account (letter case aside),
// plus one empty entry, sorted.
QStringList LinkedAccountChoices(const QStringList &accountNames, const QString &dataFolder,
                                 const QString &openAccountName);
// The account file of a linked account when it exists and is not the open
// account's own file; empty otherwise (also for a name that is not a plain
// file name).
QString ExistingLinkedAccountFile(const QString &dataFolder, const QString &accountName);

// A date field's text moved by some days ("dd/mm/yyyy"); empty when the text
// is shorter than 10 characters or not a date.
QString StepDateText(const QString &text, int days);

// "¿Eliminar <%s>?" with the payee.
QString DeleteScheduleQuestion(const QString &tiers);

// The details strip of the schedules page.
struct TScheduleDetails
{
    QString Cat;        // category, " - " and the subcategory when there is one
    QString Per;
    QString Tipo;       // "Ingreso" or "Gasto"
    QString Nota;
    QString Cuenta;
};
TScheduleDetails ScheduleDetailsOf(const TKXEcheance &schedule);

// ---- Budget ----------------------------------------------------------------------

enum class TBudgetCopyResult { Added, NoCategory, AlreadyThere };
inline const QString kBudgetNoCategoryMessage = QStringLiteral("Debe asignar una categoría a este vencimiento")
    + QLatin1Char('\r') + QStringLiteral("antes de poderlo integrar en el presupuesto");
inline const QString kBudgetAlreadyThereMessage = QStringLiteral("¡Esta operación ya está incluida en el presupuesto!");
inline const QString kBudgetAddedMessage = QStringLiteral("La operación ha sido añadida en el presupuesto.");

// A budget line counts as the schedule's when its dates and period equal the
// schedule's exactly and its category and subcategory equal them letter case
// aside; the direction and the amount are not compared.
bool BudgetHoldsSchedule(const TKXBudgetsList &budgets, const TKXEcheance &schedule);
// Appends the schedule's budget line unless it has no category or is there.
TBudgetCopyResult CopyScheduleToBudget(const TKXEcheance &schedule, TKXBudgetsList &budgets);

// ---- From a register row ---------------------------------------------------------

inline const QString kSplitToScheduleMessage =
    QStringLiteral("Una operación desglosada no puede añadirse de forma automática ")
    + QStringLiteral("a gestión de vencimientos.");

// ---- Entering a listed due occurrence ----------------------------------------------

// What entering an occurrence did with its linked account.
enum class TDueLink {
    None,           // no linked account named
    Missing,        // the account file is gone (or the name is not a plain file name): unlinked
    Refused,        // the file may not be changed (read-only, password not given): unlinked
    Failed,         // the counterpart could not be written: unlinked
    Linked          // the counterpart was written; the operation carries the link
};

struct TDueEntry
{
    TKXOperation *Operation = nullptr;  // the operation appended to the register
    TDueLink Link = TDueLink::None;
    TLinkStatus Status = TLinkStatus::NotFound; // AddLinkedOperation's answer when it was called
};

// Appends the occurrence to the account as an operation: value date by the
// type's rule (the date itself when the rule gives none); for a linked
// account whose file exists and may be changed, a new link identifier and
// the counterpart in the other file (an income there for a debit here, an
// expense for a credit). Without a written counterpart the operation carries
// no link.
TDueEntry EnterDueOccurrence(const TDueOccurrence &occurrence, TDataObject &data, const QString &dataFolder);

// The warning when a counterpart could not be written and nothing was said yet.
QString DueLinkFailedMessage(const QString &account);
