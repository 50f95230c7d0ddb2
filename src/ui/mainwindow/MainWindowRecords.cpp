// The register commands on the operation of the current row: add, modify,
// delete, duplicate, point, unpoint and details.

#include "MainWindow.h"

#include "CategoryTree.h"
#include "Account.h"
#include "OperationEditor.h"
#include "OperationEntry.h"
#include "RegisterModel.h"
#include "OperationDetailsDialog.h"
#include "Transfers.h"
#include "EntryCombos.h"
#include "PageFillers.h"
#include "UserPrompts.h"
#include "AccountFile.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QTableView>
#include <QToolButton>

using namespace OperationEntry;

namespace {
// The question before changing a reconciled operation, when the option asks for it.
bool confirmReconciled(const TKXOperation &op, bool alert, const QString &text)
{
    if (!alert || op.P != QLatin1String("R"))
        return true;
    return ShowMessageKind(text, mtConfirmation, mbYes | mbNo) == mrYes;
}
// The Delete key on the register.
class DeleteKeyFilter : public QObject
{
public:
    DeleteKeyFilter(QObject *parent, std::function<void()> onDelete) : QObject(parent), m_onDelete(std::move(onDelete)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *e = static_cast<QKeyEvent *>(event);
        if (e->key() != Qt::Key_Delete || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        m_onDelete();
        return true;
    }

private:
    std::function<void()> m_onDelete;
};
} // namespace

void TfrmMainQZ::buildRegisterCommands()
{
    const struct { const char *name; void (TfrmMainQZ::*handler)(); } commands[] = {
        {"RecordAdd", &TfrmMainQZ::btnCompteAjouterClick},
        {"RecordModify", &TfrmMainQZ::btnCompteModifierClick},
        {"RecordDelete", &TfrmMainQZ::btnCompteSupprimerClick},
        {"RecordDuplicate", &TfrmMainQZ::mnuCompteDupliquerClick},
        {"RecordPoint", &TfrmMainQZ::mnuComptePointerClick},
        {"RecordUnpoint", &TfrmMainQZ::mnuCompteDepointerClick},
        {"RecordDetails", &TfrmMainQZ::mnuCompteDetailClick},
    };
    for (const auto &c : commands) {
        QAction *a = Action(QString::fromLatin1(c.name));
        a->setVisible(true);
        const auto handler = c.handler;
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    }
    // The page's buttons.
    QWidget *page = PageWidget(TabCompte);
    const struct { const char *name; void (TfrmMainQZ::*handler)(); } buttons[] = {
        {"btnCompteAjouter", &TfrmMainQZ::btnCompteAjouterClick},
        {"btnCompteModifier", &TfrmMainQZ::btnCompteModifierClick},
        {"btnCompteSupprimer", &TfrmMainQZ::btnCompteSupprimerClick},
    };
    for (const auto &b : buttons)
        if (auto *button = page ? page->findChild<QPushButton *>(QString::fromLatin1(b.name)) : nullptr) {
            const auto handler = b.handler;
            connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        }
    // A double click modifies the row, the Delete key deletes it.
    connect(RegisterView(), &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            btnCompteModifierClick();
    });
    RegisterView()->installEventFilter(new DeleteKeyFilter(RegisterView(), [this] { btnCompteSupprimerClick(); }));
    // The commands follow the current row.
    connect(RegisterView()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { updateActions(); });

    // The entry combos of every record dialog read these.
    TEntryListSettings &lists = EntryListSettings();
    lists.completeLists = [this] { return Settings.Ok_CompletList; };
    lists.categories = [this] { return Categories(); };
}

// ---- Add and modify ------------------------------------------------------------------------------------------

void TfrmMainQZ::btnCompteAjouterClick()
{
    CloseFormEdit();
    if (CurrentAccountFile.isEmpty() || !DataObject)
        return;
    auto *f = new TFormEdit(this);
    f->setWindowTitle(QStringLiteral("Añadir un registro"));
    f->LabelSolde->setText(CurrentBalancePanel().LabelSolde);
    f->EditMode = 0;
    f->PresetDates(Dates::format(Dates::today()), QString());
    f->UpdateValueDate();
    f->ComboMarquage->setCurrentIndex(0);
    f->SetDirection(false);
    f->ComboLiaison->setEnabled(true);
    f->btnSupRel->setEnabled(false);
    f->SplitLines.clear();
    f->EditCheck->setText(ProposeChequeNumber(DataObject->Operations, AccountSortOrder, Settings.IdPrec));
    f->show();
    f->UpdateSplitState();
}

void TfrmMainQZ::btnCompteModifierClick()
{
    CloseFormEdit();
    TKXOperation *op = CurrentOperation();
    if (!op || !DataObject)
        return;
    if (!confirmReconciled(*op, Settings.Ok_ModifAlert, ModifyReconciledWarning()))
        return;
    QPointer<TFormEdit> f = new TFormEdit(this);
    f->SplitLines = op->Ventile;
    f->PresetDates(op->Date, op->DateValue);
    if (!op->Credit.isEmpty()) {
        f->SetDirection(true);
        f->EditMontantF->setText(op->Credit);
    } else {
        f->SetDirection(false);
        f->EditMontantF->setText(op->Debit);
        if (op->Debit.isEmpty())
            Ui()->messageBox(QStringLiteral("Seleccione ingreso o gasto"), kProductName, BoxIcon::None,
                             BoxButtons::Ok);
    }
    f->SelectTypeText(op->Type);
    f->ComboTier->setEditText(op->Tiers);
    if (IsCreationOperation(op->Tiers))
        f->ComboTier->setEnabled(false);
    f->ComboMarquage->setCurrentIndex(MarkRow(op->P));
    f->ComboCat->setEditText(op->Cat);
    f->ComboScat->setEditText(op->SCat);
    f->EditNote->setText(op->Notes);
    f->Attachment.Reset();
    f->Attachment.Stored = op->Attachment;
    f->UpdateAttachmentControls();
    const QString linkFile = LinkedAccountFile(DataPath, op->Liaison);
    if (!op->Liaison.isEmpty() && linkFile.isEmpty())
        ShowMessageKind(BadFileNameMessage(op->Liaison), mtWarning, mbOK); // treated as no link
    if (!op->Liaison.isEmpty() && !linkFile.isEmpty() && QFileInfo(linkFile).isFile() && !op->IdLien.isEmpty()) {
        f->ComboType->setEnabled(false);
        f->ComboTier->setEnabled(false);
        f->ButtonVentiler->setEnabled(false);
        f->SelectLinkedAccount(op->Liaison);
        f->LinkId = op->IdLien;
        f->LinkedAccount = op->Liaison;
        f->btnSupRel->setEnabled(true);
    } else {
        f->ComboLiaison->setCurrentIndex(-1);
        f->LinkId.clear();
        f->LinkedAccount.clear();
        f->btnSupRel->setEnabled(false);
    }
    f->ComboLiaison->setEnabled(false);
    f->setWindowTitle(QStringLiteral("Modificar el registro"));
    f->LabelSolde->setText(CurrentBalancePanel().LabelSolde);
    f->EditedOperation = op;
    f->EditMode = 1;
    f->exec();
}

// ---- Delete ------------------------------------------------------------------------------------------------------

void TfrmMainQZ::btnCompteSupprimerClick()
{
    CloseFormEdit();
    TKXOperation *op = CurrentOperation();
    if (!op || !DataObject)
        return;
    if (!confirmReconciled(*op, Settings.Ok_ModifAlert, ChangeReconciledWarning()))
        return;
    const int row = CurrentRegisterRow();
    PlayDialogSound();
    if (Ui()->askYesNo(QStringLiteral("Eliminar apunte"), QStringLiteral("¿Está seguro(a) de querer eliminar el apunte?"),
                       DeleteDetail(*op))) {
        const QString linkFile = LinkedAccountFile(DataPath, op->Liaison);
        if (!op->Liaison.isEmpty() && !linkFile.isEmpty() && QFileInfo(linkFile).isFile() && !op->IdLien.isEmpty()) {
            const bool alsoThere = Ui()->askYesNo(
                QStringLiteral("Suprimir relación"),
                QStringLiteral("El registro está relacionado con un registro de la cuenta ") + QStringLiteral(" ")
                    + op->Liaison,
                QStringLiteral("¿Desea eliminar el registro relacionado en dicha cuenta también?"));
            // A failure there is told by the call and does not stop the deletion here.
            DeleteLinkedOperation(linkFile, op->IdLien, !alsoThere);
        }
        BeginWait();
        DataObject->Operations.remove(op);
        RefreshRegister(true);
        AccountModified = true;
        EndWait();
        const int rows = RegisterModel()->rowCount();
        SelectRegisterRow(rows == 0 ? -1 : qMin(row, rows - 1));
    }
    ShowRecordCount();
    GrilleCompteClick();
    updateActions();
}

// ---- Point, unpoint, duplicate ----------------------------------------------------------------------------------

void TfrmMainQZ::mnuComptePointerClick()
{
    CloseFormEdit();
    TKXOperation *op = CurrentOperation();
    if (!op)
        return;
    op->P = QStringLiteral("P");
    op->DateP = TFormEdit::CurrentStatementDate();
    PlayDialogSound();
    RefreshRegister(false);
    SelectOperationRow(op);
    AccountModified = true;
    updateActions();
}

void TfrmMainQZ::mnuCompteDepointerClick()
{
    CloseFormEdit();
    TKXOperation *op = CurrentOperation();
    if (!op)
        return;
    if (!confirmReconciled(*op, Settings.Ok_ModifAlert, ChangeReconciledWarning()))
        return;
    op->P.clear();
    op->DateP.clear();
    PlayDialogSound();
    RefreshRegister(false);
    SelectOperationRow(op);
    AccountModified = true;
    updateActions();
}

void TfrmMainQZ::mnuCompteDupliquerClick()
{
    CloseFormEdit();
    TKXOperation *op = CurrentOperation();
    if (!op || !DataObject)
        return;
    DataObject->AppendOperation(DuplicateOperation(*op));
    RefreshRegister(true);
    PlaySoundFile(QDir(ExeFolder).filePath(QStringLiteral("003.wav")));
    // The selection stays on the operation copied.
    SelectOperationRow(op);
    ShowRecordCount();
    GrilleCompteClick();
    AccountModified = true;
}

// ---- Details ----------------------------------------------------------------------------------------------------

void TfrmMainQZ::mnuCompteDetailClick()
{
    TKXOperation *op = CurrentOperation();
    if (!op)
        return;
    TInforecord form(op, this);
    form.exec();
}
