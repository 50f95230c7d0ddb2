// The account's own commands: "Parámetros" and "Alertas", the conversion of
// the account into another currency and the cheque numbers of the tools menu.

#include "ui/mainwindow/MainWindow.h"

#include "model/Account.h"
#include "storage/AccountFile.h"
#include "accounts/AccountParameters.h"
#include "ui/accounts/AccountParametersDialog.h"
#include "session/AccountSession.h"
#include "accounts/CurrencyConversion.h"
#include "ui/accounts/CurrencyConvertDialog.h"
#include "model/Dates.h"
#include "register/RegisterModel.h"
#include "ui/schedules/SchedulesPage.h"
#include "model/UserPrompts.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>

// Ties four account commands to their actions and carries them out. Each handler first checks that
// it can run, then asks or informs the user through a dialog or message. Those that change the
// account do so inside an AccountEdit in a block of its own, with the result declared outside it,
// so that the edit has ended before the outcome is saved or shown. The alerts command only builds
// a text and opens no edit.
void MainWindow::buildAccountToolCommands()
{
    // Each row pairs an action's name with its handler; a new command of this kind needs only a
    // row here, provided Action() knows the name.
    const struct { const char *name; void (MainWindow::*slot)(); } commands[] = {
        {"AccountParameters", &MainWindow::accountParametersClick},
        {"AccountAlerts", &MainWindow::accountAlertsClick},
        {"AccountConvert", &MainWindow::convertCurrencyClick},
        {"ToolChequeNumbers", &MainWindow::convertChequeNumbersClick},
    };
    for (const auto &c : commands) {
        QAction *a = Action(QString::fromLatin1(c.name));
        a->setVisible(true);
        connect(a, &QAction::triggered, this, c.slot);
    }
    Action(QStringLiteral("AccountParameters"))->setStatusTip(QStringLiteral("Modificar los parámetros de esta cuenta"));
    Action(QStringLiteral("AccountAlerts"))->setStatusTip(QStringLiteral("Ver las alertas"));
    QAction *cheques = Action(QStringLiteral("ToolChequeNumbers"));
    cheques->setText(QStringLiteral("Buscar nº y transformar en: \"Cheque <nº>\""));
    cheques->setStatusTip(QStringLiteral("Ejemplo \"Cheque 0002568\""));
}

void MainWindow::accountParametersClick()
{
    // The editor closes before the parameters and the row count are read for the dialog.
    closeOperationEditor();
    const QString file = m_session->fileName();
    // An account without a file name, or whose file is no longer on disk, gets no dialog, and
    // nothing is said.
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    // A reference to the account's own details, not a copy: ScheduleInsert is read through it
    // after the new fields are applied.
    AccountDetails &user = m_session->account().User;
    AccountParametersDialog dialog(parameterFieldsOf(user), file, registerModel()->rowCount(), m_workspace, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Declared outside the block because groupChanged is needed after the edit has ended.
    ParameterChanges changes;
    {
        AccountEdit edit = m_session->edit(RecordChange::Operations);
        changes = applyParameterFields(edit.account().User, dialog.fields());
        // Inserted occurrences leave nothing to choose from on the schedules page.
        if (m_schedulePage)
            m_schedulePage->setDueOperationsInserted(user.ScheduleInsert);
        // The edit is told which operation is current, so that it can be selected again.
        edit.select(currentOperation());
    }
    // The lists by group show the change at once.
    if (changes.groupChanged && m_session->save())
        FillAccountList();
}

void MainWindow::accountAlertsClick()
{
    if (!m_session->isOpen())
        return;
    QString text;
    // The text comes back through the argument; if it stays empty there is no alert to show, and a
    // message says so.
    m_session->buildBalanceAlerts(text);
    if (text.isEmpty())
        m_prompts.showMessage(QStringLiteral("No existe ninguna alerta seleccionada en los parámetros de la cuenta"),
                              mtInformation, mbOK);
    else
        showAlertsBox(text);
}

void MainWindow::convertCurrencyClick()
{
    if (!m_session->isOpen())
        return;
    CloseToolWindows(true);
    // "Sí" makes a copy first, "No" converts without one, and "Cancelar" ends the command.
    const int answer = m_prompts.showMessage(
        QStringLiteral("La conversión de la cuenta será registrada de forma automática,\n"
                       "es recomendable hacer una copia de seguridad de la cuenta actual\n"
                       "con otro nombre antes de efectuar la conversión.\n\n"
                       "¿Desea realizar una copia de la cuenta ahora?"),
        mtConfirmation, mbYes | mbNo | mbCancel);
    if (answer == mrCancel)
        return;
    // A copy that was asked for but not made ends the command, so the conversion does not start
    // without it.
    if (answer == mrYes && !SaveCopyAs())
        return;

    CurrencyConvertDialog dialog(m_prompts, m_workspace.currencySymbol, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    Account &account = m_session->account();
    ConversionResult r;
    {
        // The schedules and the budget lines are converted with the operations.
        AccountEdit edit = m_session->edit(RecordChange::Operations | RecordChange::Schedules | RecordChange::Budget);
        // convertAccount works on the edit itself, so what it changes in operations, schedules and
        // budget belongs to one single edit.
        r = convertAccount(edit, m_prompts, dialog.rate(), dialog.direction(), dialog.symbol(),
                           Dates::format(Dates::today()), kProductName);
    }
    // The reason in r.error is shown after the edit has ended, and the closing message is skipped.
    if (!r.ok) {
        m_prompts.showMessage(QStringLiteral("La conversión de la cuenta no puede iniciarse:\n\n") + r.error, mtError, mbOK);
        return;
    }
    QString done = QStringLiteral("La conversión ha terminado. El programa puede haber insertado una línea en la cuenta\n"
                                  "con el fin de corregir los errores de redondeo.\n\n");
    // The extra sentence appears only for an account that has its counter-value switched on.
    if (account.User.CounterValue)
        done += QStringLiteral("Por favor corrija los parámetros incorrectos relativos al contra-valor.");
    // Without the extra sentence the text ends in two line breaks, which trimmed() removes.
    m_prompts.showMessage(done.trimmed(), mtInformation, mbOK);
}

void MainWindow::convertChequeNumbersClick()
{
    // The register must be the page on view, as well as an account being open.
    if (!m_session->isOpen() || activePage() != MainPage::Register)
        return;
    const QString question = QStringLiteral(
        "Esta función permite buscar los n° de cheque en la columna \"Tipo\"\n"
        "e insertar la palabra \"Cheque\" delante de este número.\n\n"
        "Sólo se permite la introducción de datos numéricos\n"
        "como respetando los criterios de formato.\n\n"
        "Haga clic sobre el botón \"Aceptar\" para aplicar la conversión.");
    // Only "Aceptar" goes on; any other way of closing the question leaves the account as it was.
    if (m_prompts.showMessage(question, mtConfirmation, mbOK | mbCancel, mrCancel) != mrOk)
        return;
    int count = 0;
    {
        AccountEdit edit = m_session->edit(RecordChange::Operations);
        // The returned number of replacements decides which message follows: 0 gives the "ningún
        // reemplazo" text, 3 gives "3 reemplazo(s)".
        count = renumberCheques(edit, m_workspace.options.IdPrec);
        edit.select(currentOperation());
    }
    if (count == 0) {
        m_prompts.showMessage(QStringLiteral("La función no ha efectuado ningún reemplazo"), mtInformation, mbOK);
        return;
    }
    m_prompts.showMessage(QStringLiteral("La función ha efectuado %1 reemplazo(s)").arg(count), mtInformation, mbOK);
}
