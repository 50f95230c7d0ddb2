#pragma once

#include "model/Account.h"
#include "schedules/ScheduleDates.h"
#include "accounts/Transfers.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the schedule dialog and the schedules page do, without widgets: the
// dialog's fields as texts, their checks, storing them into a scheduled
// operation, the dialog's presets (new, from a schedule, from a register
// row), the copy into the budget, the details texts and the entry of one
// listed due occurrence into the register.

// The periods of the dialog's list, indexes 0 to 7 ("Una vez" last).
const QStringList &schedulePeriodNames();
inline constexpr int kPeriodMonthly = 2;
inline constexpr int kPeriodOnce = 7;
// The two directions of the dialog's "Kind" beside the amount.
inline const QString kDirectionGasto = QStringLiteral("Gasto");
inline const QString kDirectionIngreso = QStringLiteral("Ingreso");

inline const QString kScheduleErrorsTitle = QStringLiteral("Este vencimiento no puede ser validado");
inline const QString kScheduleAddTitle = QStringLiteral("Añadir un vencimiento");
inline const QString kScheduleModifyTitle = QStringLiteral("Modificar un vencimiento");
// The machine-wide setting of "Actualizar la cuenta al cerrar".
inline const QString kUpdateAccountSetting = QStringLiteral("ActualizarCuenta");

// The dialog's fields as the user left them.
struct ScheduleFields
{
    QString StartDate;        // "dd/mm/yyyy" or empty
    QString EndDate;        // "dd/mm/yyyy" or empty
    QString Period;        // the period's text (empty when none is chosen)
    QString Type;
    QString Payee;
    QString Category;
    QString Subcategory;
    QString Note;
    QString LinkedAccount;        // the linked account, empty when none
    QString Amount;        // the amount field's text
    int Direction = 0;      // 0 "Gasto", 1 "Ingreso"
    bool Prev = false;      // "Insertar este vencimiento hasta la fecha límite"
};

// The field a failure belongs to (the dialog focuses its control).
enum class ScheduleField { StartDate, EndDate, Type, Payee, Category, Amount };

struct ScheduleFault
{
    QString Message;
    ScheduleField Field;
};

// The checks of the OK button, in the dialog's order: start date, type,
// payee, category, end date for "insert up to the end", end before start,
// amount. `amountString` receives the amount to store ("%.2f", "0,00" for an
// empty field) when the amount is valid.
QList<ScheduleFault> checkScheduleFields(const ScheduleFields &fields, QString *amountString = nullptr);

// The amount field's text when it is left: blank stays as it is, an amount is
// written with two decimals, anything else becomes "0,00".
QString scheduleAmountOnExit(const QString &text);

// Stores the checked fields into a schedule: the dates as typed, the texts
// through replaceReservedChars, the amount already formatted.
void storeScheduleFields(const ScheduleFields &fields, const QString &amountString, Schedule &schedule);

// The preset of a new schedule: period "Mensual", "Gasto", no dates.
ScheduleFields newScheduleFields();
// The preset of a modification. The link stays only when its account file
// exists in the data folder (`linkedFileExists` says so), so that saving
// drops a link whose account is gone.
ScheduleFields scheduleFieldsFrom(const Schedule &schedule, bool linkedFileExists);
// The preset of a schedule made from a register row: its date as start, no
// end, "Mensual", its type, payee, category, subcategory and note; the credit
// as amount and "Ingreso" when there is one, else the debit and "Gasto".
ScheduleFields scheduleFieldsFromOperation(const Operation &op);

// The direction a type gives: its own (0 debit, 1 credit) when a type of that
// name exists (letter case aside), else 0.
int directionOfType(const PaymentTypeList &types, const QString &typeName);

// The accounts a schedule may be linked to: the names whose account file
// exists in the data folder, without the open account (`openAccountFile`,
// its name compared letter case aside), plus one empty entry, sorted.
QStringList LinkedAccountChoices(const QStringList &accountNames, const QString &dataFolder,
                                 const QString &openAccountFile);
// The account file of a linked account when it exists and is not the open
// account's own file (`openAccountFile`); empty otherwise (also for a name
// that is not a plain file name).
QString existingLinkedAccountFile(const QString &dataFolder, const QString &accountName,
                                  const QString &openAccountFile);

// A date field's text moved by some days ("dd/mm/yyyy"); empty when the text
// is shorter than 10 characters or not a date.
QString stepDateText(const QString &text, int days);

// "¿Eliminar <%s>?" with the payee.
QString deleteScheduleQuestion(const QString &payeeName);

// The details strip of the schedules page.
struct ScheduleDetails
{
    QString Category;        // category, " - " and the subcategory when there is one
    QString Period;
    QString Kind;       // "Ingreso" or "Gasto"
    QString Note;
    QString LinkedAccount;
};
ScheduleDetails scheduleDetailsOf(const Schedule &schedule);

// ---- Budget ----------------------------------------------------------------------

enum class BudgetCopyResult { Added, NoCategory, AlreadyThere };
inline const QString kBudgetNoCategoryMessage = QStringLiteral("Debe asignar una categoría a este vencimiento")
    + QLatin1Char('\r') + QStringLiteral("antes de poderlo integrar en el presupuesto");
inline const QString kBudgetAlreadyThereMessage = QStringLiteral("¡Esta operación ya está incluida en el presupuesto!");
inline const QString kBudgetAddedMessage = QStringLiteral("La operación ha sido añadida en el presupuesto.");

// A budget line counts as the schedule's when its dates and period equal the
// schedule's exactly and its category and subcategory equal them letter case
// aside; the direction and the amount are not compared.
bool budgetHoldsSchedule(const BudgetLineList &budgets, const Schedule &schedule);
// Appends the schedule's budget line unless it has no category or is there.
BudgetCopyResult copyScheduleToBudget(const Schedule &schedule, BudgetLineList &budgets);

// ---- From a register row ---------------------------------------------------------

inline const QString kSplitToScheduleMessage =
    QStringLiteral("Una operación desglosada no puede añadirse de forma automática ")
    + QStringLiteral("a gestión de vencimientos.");

// ---- Entering a listed due occurrence ----------------------------------------------

// What entering an occurrence did with its linked account.
enum class DueLink {
    None,           // no linked account named
    Missing,        // the account file is gone (or the name is not a plain file name): unlinked
    Refused,        // the file may not be changed (read-only, password not given): unlinked
    Failed,         // the counterpart could not be written: unlinked
    Linked          // the counterpart was written; the operation carries the link
};

struct DueEntry
{
    Operation *operation = nullptr;  // the operation appended to the register
    DueLink Link = DueLink::None;
    LinkStatus Status = LinkStatus::NotFound; // addLinkedOperation's answer when it was called
};

// Appends the occurrence to the account as an operation: value date by the
// type's rule (the date itself when the rule gives none); for a linked
// account whose file exists and may be changed, a new link identifier and
// the counterpart in the other file (an income there for a debit here, an
// expense for a credit). Without a written counterpart the operation carries
// no link. The password of the other account and what went wrong there are
// asked and told through `prompts`. The edit selects the operation entered.
DueEntry EnterDueOccurrence(const DueOccurrence &occurrence, AccountEdit &edit, const OpenAccountFile &file,
                            UserPrompts &prompts, const QString &dataFolder);

// The warning when a counterpart could not be written and nothing was said yet.
QString dueLinkFailedMessage(const QString &account);
