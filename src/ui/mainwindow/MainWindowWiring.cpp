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

void MainWindow::wireFeatures()
{
    // "Ver las operaciones" of the payees, categories and types pages: the register filtered on the record.
    ListFilterHook() = [self = QPointer<MainWindow>(this)](const ListFilterRequest &r) {
        if (self)
            self->filterRegisterOn(r.Type, r.Payee, r.Category, r.Subcategory);
    };

    // The editor's "memorise" command opens the payee dialog preset with the operation being typed.
    OperationEditor::PayeeDialog = [](QWidget *parent, Payee &payee, PayeeMemo &memo) {
        payee.Category = memo.Category;
        payee.Subcategory = memo.Subcategory;
        payee.Note = memo.Note;
        payee.Amount = memo.Amount;
        payee.AutoComplete = memo.Memorize;
        if (!MemorizePayeeOperation(parent, payee))
            return false;
        memo.Category = payee.Category;
        memo.Subcategory = payee.Subcategory;
        memo.Note = payee.Note;
        memo.Amount = payee.Amount;
        memo.Memorize = payee.AutoComplete;
        return true;
    };

    // The editor's add-type button, and the editor taking a type added meanwhile.
    TypeAddedHook() = [self = QPointer<MainWindow>(this)](const QString &name) {
        if (OperationEditor *edit = self ? self->shownOperationEditor() : nullptr)
            edit->RefillTypes(name);
    };

    // The editor's split command opens the split window on the amount typed.
    OperationEditor::SplitDialog = [](QWidget *parent, QList<SplitLine> &lines, Money total) {
        return EditSplitLines(parent, lines, total);
    };
}
