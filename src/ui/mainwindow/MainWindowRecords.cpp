// The register commands on the operation of the current row: add, modify,
// delete, duplicate, point, unpoint and details.

#include "ui/mainwindow/MainWindow.h"
#include "ui/lists/PaymentTypesPage.h"

#include "model/CategoryTree.h"
#include "model/Account.h"
#include "session/AccountSession.h"
#include "ui/register/OperationEditor.h"
#include "register/OperationEntry.h"
#include "register/RegisterModel.h"
#include "ui/register/OperationDetailsDialog.h"
#include "accounts/Transfers.h"
#include "ui/widgets/EntryCombos.h"
#include "ui/register/RegisterPage.h"
#include "model/UserPrompts.h"
#include "storage/AccountFile.h"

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
bool confirmReconciled(UserPrompts &prompts, const Operation &op, bool alert, const QString &text)
{
    // Only the mark "R" leads to the question: an operation marked "P" or unmarked passes at once,
    // as does any operation when the alert option is off.
    if (!alert || op.Mark != QLatin1String("R"))
        return true;
    // Anything but an explicit Yes counts as a refusal, and No is the preset answer.
    return prompts.showMessage(text, mtConfirmation, mbYes | mbNo, mrNo) == mrYes;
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
        // The keypad modifier is masked out so that the keypad's Delete key works like the main
        // one. With Shift, Ctrl or Alt held, the key goes on to the table as usual.
        if (e->key() != Qt::Key_Delete || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        m_onDelete();
        // Returning true ends the handling here, so the table does not receive the key as well.
        return true;
    }

private:
    std::function<void()> m_onDelete;
};
} // namespace

// Needs the register page to exist already, since registerView() reaches the table through it. The
// menu actions, the page's buttons, the double click and the Delete key all end in the same
// handlers, so a rule put in a handler holds for every way in.
void MainWindow::buildRegisterCommands()
{
    const struct { const char *name; void (MainWindow::*handler)(); } commands[] = {
        {"RecordAdd", &MainWindow::addOperation},
        {"RecordModify", &MainWindow::modifyOperation},
        {"RecordDelete", &MainWindow::deleteOperation},
        {"RecordDuplicate", &MainWindow::duplicateOperation},
        {"RecordPoint", &MainWindow::markOperation},
        {"RecordUnpoint", &MainWindow::unmarkOperation},
        {"RecordDetails", &MainWindow::showOperationDetails},
    };
    for (const auto &c : commands) {
        QAction *a = Action(QString::fromLatin1(c.name));
        a->setVisible(true);
        // Copied by value because the lambda outlives this function, while the table it comes from
        // is local.
        const auto handler = c.handler;
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    }
    // The page's buttons.
    QWidget *page = pageWidget(MainPage::Register);
    const struct { const char *name; void (MainWindow::*handler)(); } buttons[] = {
        {"btnCompteAjouter", &MainWindow::addOperation},
        {"btnCompteModifier", &MainWindow::modifyOperation},
        {"btnCompteSupprimer", &MainWindow::deleteOperation},
    };
    // A missing page or button is skipped, without stopping the others from being connected.
    for (const auto &b : buttons)
        if (auto *button = page ? page->findChild<QPushButton *>(QString::fromLatin1(b.name)) : nullptr) {
            const auto handler = b.handler;
            connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        }
    // A double click modifies the row, the Delete key deletes it.
    connect(registerView(), &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            modifyOperation();
    });
    // The filter is a child of the view it watches, so it is freed together with it.
    registerView()->installEventFilter(new DeleteKeyFilter(registerView(), [this] { deleteOperation(); }));
    // The commands follow the current row.
    connect(registerView()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { updateActions(); });

}

// ---- Add and modify ------------------------------------------------------------------------------------------

OperationEditor *MainWindow::shownOperationEditor() const { return m_shownEditor; }

void MainWindow::closeOperationEditor()
{
    // Closing frees it (it deletes itself on close) and tells at once that no editor is shown.
    if (OperationEditor *f = m_shownEditor)
        f->close();
}

// Builds and connects an editor but does not show it: the caller picks showForNew() or
// execForChange(). m_shownEditor changes only when the editor itself reports being shown or
// hidden.
OperationEditor *MainWindow::newOperationEditor()
{
    auto *f = new OperationEditor(*m_session, m_workspace, *m_registerPage, m_editorDialogs, this);
    // The session goes first when the window is destroyed: the editors freed
    // with the window then no longer report.
    connect(f, &OperationEditor::shownChanged, m_session, [this, f](bool shown) {
        // An editor clears the pointer only if it is still the one recorded. If A is replaced by B
        // and A reports hidden afterwards, m_shownEditor stays on B.
        if (shown)
            m_shownEditor = f;
        else if (m_shownEditor == f)
            m_shownEditor = nullptr;
        // Derived from the pointer rather than from the signal's argument, so a late report from
        // an older editor cannot turn the flag off while another is shown.
        FormEditShown = !m_shownEditor.isNull();
    });
    connect(f, &OperationEditor::soundRequested, this, &MainWindow::playSoundFile);
    connect(f, &OperationEditor::operationAdded, this, &MainWindow::ShowRecordCount);
    connect(f, &OperationEditor::addTypeRequested, this, [this] {
        if (m_paymentTypesPage)
            m_paymentTypesPage->addPaymentType();
    });
    return f;
}

void MainWindow::addOperation()
{
    // The previous editor is closed even when no account is open and nothing new will be shown.
    closeOperationEditor();
    if (!m_session->isOpen())
        return;
    newOperationEditor()->showForNew();
}

void MainWindow::modifyOperation()
{
    closeOperationEditor();
    Operation *op = currentOperation();
    if (!op)
        return;
    // Asked before the editor is created, so a refusal leaves nothing to undo.
    if (!confirmReconciled(m_prompts, *op, m_workspace.options.Ok_ModifAlert, modifyReconciledWarning()))
        return;
    newOperationEditor()->execForChange(op);
}

// ---- Delete ------------------------------------------------------------------------------------------------------

void MainWindow::deleteOperation()
{
    closeOperationEditor();
    Operation *op = currentOperation();
    if (!op)
        return;
    if (!confirmReconciled(m_prompts, *op, m_workspace.options.Ok_ModifAlert, changeReconciledWarning()))
        return;
    // Read before the removal, because it decides which row is selected afterwards.
    const int row = currentRegisterRow();
    playDialogSound();
    if (m_prompts.askYesNo(QStringLiteral("Eliminar apunte"), QStringLiteral("¿Está seguro(a) de querer eliminar el apunte?"),
                           deleteDetail(*op), mrNo)) {
        // The linked side is handled while op is still in the account, as its link fields are
        // needed here. The question appears only if the operation names an account, has a link id
        // and the account's file exists on disk.
        const QString linkFile = linkedAccountFile(m_workspace.dataFolder, op->LinkedAccount);
        if (!op->LinkedAccount.isEmpty() && !linkFile.isEmpty() && QFileInfo(linkFile).isFile() && !op->LinkId.isEmpty()) {
            // Answering No does not skip the call below: it is made either way, with its last
            // argument true for No and false for Yes.
            const bool alsoThere = m_prompts.askYesNo(
                QStringLiteral("Suprimir relación"),
                QStringLiteral("El registro está relacionado con un registro de la cuenta ") + QStringLiteral(" ")
                    + op->LinkedAccount,
                QStringLiteral("¿Desea eliminar el registro relacionado en dicha cuenta también?"), mrNo);
            // A failure there is told by the call and does not stop the deletion here.
            deleteLinkedOperation(m_prompts, m_session->fileName(), linkFile, op->LinkId, !alsoThere);
        }
        {
            WaitCursor wait(m_prompts);
            // The inner block ends the edit before the rows are counted below. op is not used
            // again after its removal.
            AccountEdit edit = m_session->edit(RecordChange::Operations);
            edit.account().Operations.remove(op);
        }
        const int rows = registerModel()->rowCount();
        // The selection keeps its position, or moves to the new last row. With 5 rows, deleting
        // row 4 leaves 4 and selects qMin(4, 3) = 3, while deleting row 2 selects row 2 again. An
        // emptied register gets -1.
        selectRegisterRow(rows == 0 ? -1 : qMin(row, rows - 1));
    }
    // These refreshes also run when the deletion was declined at the question.
    ShowRecordCount();
    registerRowClicked();
    updateActions();
}

// ---- Point, unpoint, duplicate ----------------------------------------------------------------------------------

void MainWindow::markOperation()
{
    closeOperationEditor();
    Operation *op = currentOperation();
    if (!op)
        return;
    setOperationMark(*op, QStringLiteral("P"), pointingDate());
}

void MainWindow::unmarkOperation()
{
    closeOperationEditor();
    Operation *op = currentOperation();
    if (!op)
        return;
    if (!confirmReconciled(m_prompts, *op, m_workspace.options.Ok_ModifAlert, changeReconciledWarning()))
        return;
    // An empty mark and an empty date together return the operation to the unmarked state.
    setOperationMark(*op, QString(), QString());
}

// Shared by pointing and unpointing, so that the mark and its date always change together within
// one edit. The actions are updated only after that edit has ended.
void MainWindow::setOperationMark(Operation &op, const QString &mark, const QString &markDate)
{
    {
        AccountEdit edit = m_session->edit(RecordChange::Operations);
        op.Mark = mark;
        op.MarkDate = markDate;
        playDialogSound();
        // The register keeps its rows where they are.
        edit.select(&op, false);
    }
    updateActions();
}

void MainWindow::duplicateOperation()
{
    closeOperationEditor();
    Operation *op = currentOperation();
    if (!op)
        return;
    {
        AccountEdit edit = m_session->edit(RecordChange::Operations);
        // The copy is appended while op keeps pointing at the original, which must stay valid
        // because it is selected again below.
        edit.account().appendOperation(DuplicateOperation(*op));
        edit.select(op);
    }
    playSoundFile(QDir(m_workspace.exeFolder).filePath(QStringLiteral("003.wav")));
    // The selection stays on the operation copied.
    selectOperation(op);
    ShowRecordCount();
    registerRowClicked();
}

// ---- Details ----------------------------------------------------------------------------------------------------

void MainWindow::showOperationDetails()
{
    // Unlike the commands that change the register, this one leaves an open editor alone.
    Operation *op = currentOperation();
    if (!op)
        return;
    OperationDetailsDialog form(*m_session, op, this);
    form.exec();
}
