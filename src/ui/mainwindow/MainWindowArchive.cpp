// The account menu's archive commands: a period of operations moved into an
// archive file (or discarded), and the operations of an archive put back.

#include "ui/mainwindow/MainWindow.h"

#include "model/Account.h"
#include "session/AccountSession.h"
#include "accounts/Archive.h"
#include "ui/accounts/ArchiveDialog.h"
#include "model/MessageBoxes.h"
#include "register/RegisterModel.h"
#include "ui/register/RegisterPage.h"
#include "importing/StatementImport.h"
#include "model/UserPrompts.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QProgressDialog>

namespace {

// The backup question both commands start with: false when the run stops.
bool offerCopyFirst(MainWindow &w)
{
    // Every answer maps to go on or stop: Cancel stops, No goes on without a copy, and Yes goes on
    // only if a copy was really written.
    const int answer = w.prompts().showMessage(QStringLiteral("Antes de realizar esta operación en la cuenta\n"
                                                              "es recomendable realizar una copia de seguridad.\n\n"
                                                              "¿Desea realizar una copia de la cuenta ahora?"),
                                               mtConfirmation, mbYes | mbNo | mbCancel);
    if (answer == mrCancel)
        return false;
    // SaveCopyAs() returns true only when a copy was written, so giving up in its save dialog also
    // ends the archive command, before any operation is touched.
    if (answer == mrYes)
        return w.SaveCopyAs();
    return true;
}

} // namespace

void MainWindow::buildArchiveCommands()
{
    // Both actions already exist by name and stay hidden until their feature is wired, hence the
    // setVisible(true) next to each connection.
    QAction *archive = Action(QStringLiteral("AccountArchive"));
    archive->setVisible(true);
    archive->setStatusTip(QStringLiteral("Archivar un gran número de registros"));
    connect(archive, &QAction::triggered, this, [this] { archiveOperationsClick(); });
    QAction *insert = Action(QStringLiteral("AccountInsertArchive"));
    insert->setVisible(true);
    connect(insert, &QAction::triggered, this, [this] { insertArchiveClick(); });
}

void MainWindow::archiveOperationsClick()
{
    if (!m_session->isOpen())
        return;
    // The operation editor, search, replace, reconciliation and filter windows work on register
    // rows, so they are closed before rows are removed.
    CloseToolWindows();
    if (!offerCopyFirst(*this))
        return;
    ArchiveDialog dialog(m_session->fileName(), m_workspace.dataFolder, m_session->prompts(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const ArchiveRequest request = dialog.request();
    // Without an archive file the operations are lost for good, so No is the preselected answer
    // and anything other than Yes leaves the account untouched.
    if (!request.saveToFile
        && m_prompts.showMessage(QStringLiteral("No ha creado el archivo de copia de seguridad\n"
                                                "los registros se perderán definitivamente,\n¿continuar?"),
                                 mtWarning, mbYes | mbNo, mrNo)
            != mrYes)
        return;

    QProgressDialog progress(QStringLiteral("Archivando los registros..."), QStringLiteral("C&ancelar"), 0, 100, this);
    progress.setWindowTitle(QStringLiteral("Progresión"));
    progress.setWindowModality(Qt::WindowModal);
    // A run expected to take less than 300 ms never shows the progress window.
    progress.setMinimumDuration(300);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The edit starts only after the last question, so none of the early returns above leaves one
    // open.
    AccountEdit edit = m_session->edit(RecordChange::Operations);
    const ArchiveOutcome outcome = archiveOperations(
        edit, request,
        [this](QString *) {
            // The register lets go of the removed operations before anything can repaint.
            m_registerPage->refreshRegister(true);
            return m_session->save();
        },
        [&progress](int done, int total) {
            // The range 0 to 100 given at construction is only a start; the real total must be set
            // before the value. With 250 operations, a first report of 150 would lie outside 0 to
            // 100.
            progress.setMaximum(total);
            progress.setValue(done);
            // The loop runs on the interface thread, so a click on the cancel button has to be
            // delivered here before wasCanceled() is read.
            QApplication::processEvents();
            return !progress.wasCanceled();
        });
    // The progress window and the wait cursor go away on success and failure alike, before any
    // message box opens.
    progress.reset();
    QApplication::restoreOverrideCursor();
    if (!outcome.ok) {
        // The operations are back (the edit was discarded): the register shows them again.
        m_registerPage->refreshRegister(true);
        edit.commit();
        m_prompts.flagsBox(outcome.error, QStringLiteral("Archivar los registros"), MB_OK | MB_ICONWARNING);
        return;
    }
    edit.commit();
    showRegisterAfterAppend();
    // A newly written archive is itself an account file that the account list may have to show;
    // discarded operations leave no file.
    if (request.saveToFile)
        FillAccountList();
}

void MainWindow::insertArchiveClick()
{
    if (!m_session->isOpen())
        return;
    CloseToolWindows();
    if (!offerCopyFirst(*this))
        return;
    QFileDialog dialog(this, QStringLiteral("Abrir una Cuenta \"VLK Talvera\""), m_workspace.dataFolder,
                       QStringLiteral("Archivos VLK Talvera (*.qzf)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("qzf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // As with archiving, the edit opens once the file is chosen, and it is committed below
    // whatever the outcome.
    AccountEdit edit = m_session->edit(RecordChange::Operations);
    const InsertOutcome outcome = insertArchive(edit, path, m_session->lastPassword(),
                                                [this](const QString &password) {
                                                    // Override cursors stack: the wait cursor is popped
                                                    // while the user types the password, then pushed
                                                    // again so that the single restore after
                                                    // insertArchive() still balances.
                                                    QApplication::restoreOverrideCursor();
                                                    const bool ok = m_prompts.askPassword(
                                                        QStringLiteral("Esta cuenta está protegida por una contraseña"), password);
                                                    QApplication::setOverrideCursor(Qt::WaitCursor);
                                                    return ok;
                                                });
    QApplication::restoreOverrideCursor();
    // Committing before the switch means the early returns for a missing, incompatible or locked
    // archive need no cleanup of their own.
    edit.commit();
    switch (outcome.status) {
    case InsertOutcome::Missing:
        m_prompts.showMessage(outcome.message, mtInformation, mbOK);
        return;
    case InsertOutcome::Incompatible:
        m_prompts.showMessage(outcome.message, mtWarning, mbOK);
        return;
    // Ends without a message, and the register keeps its current row since nothing was inserted.
    case InsertOutcome::WrongPassword:
        return;
    case InsertOutcome::Inserted:
        break;
    }
    showRegisterAfterAppend();
    // The text is empty when no balancing operation was taken out, and then the insertion ends
    // without a message.
    if (!outcome.balancingRemoved.isEmpty())
        m_prompts.showMessage(QStringLiteral("Se han reinsertado %1 operación(es). La operación de saldo que dejó el "
                                             "archivado (%2) se ha quitado de la cuenta: las operaciones reinsertadas "
                                             "ocupan su lugar.")
                                  .arg(outcome.inserted)
                                  .arg(outcome.balancingRemoved),
                              mtInformation, mbOK);
}

// Also used after archiving, when the register has become shorter, so the row count is read afresh
// from the model.
void MainWindow::showRegisterAfterAppend()
{
    ShowRecordCount();
    const int rows = registerModel()->rowCount();
    // registerRowAfterImport() counts rows from 1 and selectRegisterRow() from 0: a result of 40
    // selects row 39. An empty register has no row to select.
    if (rows > 0)
        selectRegisterRow(registerRowAfterImport(rows, m_session->sortOrder()) - 1);
    // Runs even when the register is empty, so that the commands follow the loss of the current
    // row.
    registerRowClicked();
}
