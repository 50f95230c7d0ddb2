#pragma once

#include "model/Account.h"
#include "model/AccountEdit.h"
#include "importing/ImportSettings.h"
#include "importing/StatementLine.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class UserPrompts;

// The part the statement wizards share: the comparison of the statement rows
// with the operations of the open account, the marks, the final list, and
// the appending of the chosen rows to the account. Also the hand-over of the
// entry points (the backup offer before anything is appended).
//
// The dialogs keep only widgets: they show Rows and FinalRows, pass the
// selection, and show the messages returned or asked through the prompts.

// Which wizard (and, for the QIF/OFX one, which format) runs.
enum class ImportMode { QIF, OFX, CSV };

// The seven criteria of "Comparar las operaciones por :". Both wizards share the settings.
struct CompareCriteria
{
    bool Date = true;       // "Fecha (Mes/Año)"     ImportReleve_CB_Date
    bool Type = false;      // "Tipo"                ImportReleve_CB_Type
    bool Payee = false;     // "Tercero"             ImportReleve_CB_Tiers
    bool Category = false;       // "Categoría"           ImportReleve_CB_Cat
    bool Subcategory = false;      // "SubCategoría"        ImportReleve_CB_SCat (not used in QIF mode)
    bool Note = false;      // "Nota"                ImportReleve_CB_Note
    bool DebitCredit = false; // "Débito/Crédito"      ImportReleve_CB_DebCred

    bool any() const { return Date || Type || Payee || Category || Subcategory || Note || DebitCredit; }
    // Read from and written to the import settings.
    void load(const ImportSettings &settings);
    void save(ImportSettings &settings) const;
};

// " Importar ": "Todas las operaciones" / "Las operaciones seleccionadas".
enum class ImportScope { All = 0, Selected = 1 };
// " Opciones de importación ": no mark / "P" / "A" (stored as "R").
enum class ImportMark { None = 0, Pointed = 1, Reconciled = 2 };

// The wizard pages shared by both wizards, and what each shows.
enum class WizardPage { First = 0, Compare = 1, Final = 2 };
struct WizardButtons
{
    bool nextEnabled;
    bool previousEnabled;
    bool importVisible;
    bool recordLabelVisible;
};
WizardButtons wizardButtonsFor(WizardPage page);

// The popup menu of the two lists when it opens: the marks and "Comparar"
// only on the comparison page ("Comparar" also needs a ticked criterion);
// "Seleccionar todo" with rows; "Deseleccionar todo" and "Invertir la
// selección" with selected rows.
struct PopupState
{
    bool marksVisible;
    bool compareEnabled;
    bool selectAllEnabled;
    bool selectNoneEnabled;
    bool invertEnabled;
};
PopupState popupStateFor(WizardPage page, int rowCount, int selectedCount, bool anyCriterion);

// Validation of the import button: errors to show together under the title.
struct ImportCheck
{
    QString title;
    QStringList errors;
    bool ok() const { return errors.isEmpty(); }
};

class StatementImport
{
public:
    explicit StatementImport(ImportMode mode = ImportMode::QIF) : Mode(mode) {}

    ImportMode Mode;
    QList<ImportRow> Rows;     // the comparison list, in file order
    QList<int> FinalRows;       // the final list: indexes into Rows
    CompareCriteria Criteria;

    // Takes the rows of a reader (state "0", present) and empties the final list.
    void setRows(QList<ImportRow> rows);
    void Clear();

    bool anyCompareCriterion() const { return Criteria.any(); }

    // compareWithAccount: with no criterion ticked nothing changes; else every
    // row with a date becomes present when some operation passes every ticked
    // criterion, new otherwise. Texts are compared after replaceReservedChars
    // on both sides, so that a row stored earlier (whose "&" became a blank)
    // is found again. Linear in rows plus operations.
    void compareWithAccount(const OperationList &operations);

    // "Marcar como nueva" / "Marcar como presente" on rows of the comparison list.
    void markRows(const QList<int> &rows, RowState state);
    int countNew() const;

    // buildFinalList: the rows in state new, in list order; returns their number.
    int buildFinalList();
    // "&Siguiente >>" on the comparison page: builds the final list; when no
    // row is new, shows the wizard's message and returns false (stay on the page).
    bool nextFromComparison(UserPrompts &prompts);

    // The record count line of the wizard pages ("1 registro", "4 registros").
    enum class CountContext { AfterReading, BackToComparison, finalList };
    QString recordCountText(int count, CountContext context) const;

    QString noNewRowMessage() const;
    QString validationTitle() const;
    // The import button: an empty final list, or no selected row when only the
    // selected ones are to be imported. `selectedFinal` holds positions in FinalRows.
    ImportCheck checkImport(ImportScope scope, const QList<int> &selectedFinal) const;

    // What the import button appends: indexes into Rows of the final rows
    // (all of them, or those at the selected positions of FinalRows) that
    // have a date, in list order, each once.
    QList<int> rowsToImport(ImportScope scope, const QList<int> &selectedFinal) const;

    // "Todas las operaciones" / "Las operaciones seleccionadas": appends the final rows (all, or those at the
    // selected positions of FinalRows) that have a date, in list order, to the
    // edited account; registers missing types and payees under their cleaned
    // names. The edit then says that the operations and the lists changed; it
    // is discarded when nothing was appended.
    // Returns the number of operations appended.
    int ImportIntoAccount(AccountEdit &edit, ImportScope scope, const QList<int> &selectedFinal, ImportMark mark);

    // The operation a row becomes (without appending it).
    Operation MakeOperation(const ImportRow &row, ImportMark mark) const;
};

// The register row made current after an import: the last row, or row 1
// when the register is sorted by descending date (`sortOrder` 12).
int registerRowAfterImport(int lastRow, int sortOrder);

// ---- Hand-over of the entry points ------------------------------------------

enum class BackupChoice { Cancel, Copy, NoCopy };

// "Antes de realizar esta operación en la cuenta ... ¿Desea realizar una copia
// de la cuenta ahora?" with Yes, No and Cancel.
BackupChoice askBackupBeforeImport(UserPrompts &prompts);

// What the QIF, OFX and delimited-text imports do once their wizard
// has closed: nothing unless it closed with OK; then the backup offer;
// Cancel imports nothing; Yes runs `saveCopyAs` and imports only when it
// returns true; No imports at once. Returns what `importIntoAccount`
// returned, or -1 when it was not called.
int importHandOver(UserPrompts &prompts, bool dialogAccepted, const std::function<bool()> &saveCopyAs,
                   const std::function<int()> &importIntoAccount);
