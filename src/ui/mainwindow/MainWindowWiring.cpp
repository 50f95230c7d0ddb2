// Where the features of the main window call each other: the hooks each one
// leaves for the others, set once when the window is created.

#include "MainWindow.h"

#include "OperationEditor.h"
#include "FilterWindow.h"
#include "MainWindowLists.h"
#include "PayeeDialog.h"
#include "ReconciliationWindow.h"
#include "SplitEditor.h"

#include "EntryRules.h"
#include "DateEdit.h"

void TfrmMainQZ::wireFeatures()
{
    // "Ver las operaciones" of the payees, categories and types pages: the register filtered on the record.
    ListFilterHook() = [](const TListFilterRequest &r) { FilterRegisterOn(r.Type, r.Tiers, r.Cat, r.SCat); };

    // The editor's "memorise" command opens the payee dialog preset with the operation being typed.
    TFormEdit::PayeeDialog = [](QWidget *parent, TKXTiers &payee, TPayeeMemo &memo) {
        payee.Cat = memo.Cat;
        payee.SCat = memo.SCat;
        payee.Note = memo.Note;
        payee.Montant = memo.Amount;
        payee.AutoComplete = memo.Memorize;
        if (!MemorizeTiersOperation(parent, payee))
            return false;
        memo.Cat = payee.Cat;
        memo.SCat = payee.SCat;
        memo.Note = payee.Note;
        memo.Amount = payee.Montant;
        memo.Memorize = payee.AutoComplete;
        return true;
    };

    // The editor's add-type button, and the editor taking a type added meanwhile.
    TFormEdit::AddTypeCommand = [] {
        if (frmMainQZ)
            frmMainQZ->btnTypesAjouterClick();
    };
    TypeAddedHook() = [](const QString &name) {
        if (TFormEdit *edit = ShownFormEdit())
            edit->RefillTypes(name);
    };

    // The editor's split command opens the split window on the amount typed.
    TFormEdit::SplitDialog = [](QWidget *parent, QList<TVentileLine> &lines, Money total) {
        return EditSplitLines(parent, lines, total);
    };

    // An operation pointed meanwhile takes the reconciliation window's statement date (today without one).
    TFormEdit::StatementDate = [] {
        const TFormRapp *f = ExistingFormRapp();
        return f ? NormalizeDateEntry(f->EditD_Rapp->text()).text : QString();
    };
}
