#include "RestoreDialog.h"

#include "FieldButtons.h"
#include "FieldErrors.h"
#include "BackupSets.h"
#include "DialogSound.h"
#include "ListBox.h"
#include "PanelWidgets.h"
#include "BackupDialog.h"
#include "UserPrompts.h"
#include "Workspace.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include "HelpViewer.h"
#include <QVBoxLayout>

RestoreDialog::RestoreDialog(const Workspace &workspace, QWidget *parent)
    : QDialog(parent), m_dataPath(workspace.dataFolder), m_prompts(*workspace.prompts)
{
    setObjectName(QStringLiteral("FormRestaure"));
    setWindowTitle(QStringLiteral("Restaurar todas las cuentas"));
    setModal(true);
    ChooseFolder = [this](const QString &start) { return chooseBackupFolder(this, start); };

    const BackupFolderField folder = backupFolderField();
    EditSave = folder.edit;
    ButtonChangeSave = folder.button;
    CheckListFile = new CheckListBox;
    CheckListFile->setObjectName(QStringLiteral("CheckListFile"));
    CheckListFile->setMinimumHeight(180);
    ButtonOk = new QPushButton(QStringLiteral("&Restaurar"));
    ButtonOk->setObjectName(QStringLiteral("ButtonValider"));
    ButtonOk->setDefault(true);
    ButtonOk->setToolTip(QStringLiteral("Iniciar la restauración"));
    ButtonCancel = new QPushButton(QStringLiteral("C&ancelar"));
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setToolTip(QStringLiteral("Cerrar la ficha sin restaurar"));
    ButtonHelp = new QPushButton(QStringLiteral("A&yuda"));
    ButtonHelp->setObjectName(QStringLiteral("ButtonHelp"));

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(14, 12, 14, 12);
    v->addWidget(boldPanelLabel(QStringLiteral("Carpeta con la copia de seguridad de sus cuentas")));
    v->addLayout(folder.row);
    v->addSpacing(10);
    v->addWidget(boldPanelLabel(QStringLiteral("Cuentas disponibles y listas para ser restauradas")));
    v->addWidget(CheckListFile, 1);
    v->addSpacing(10);
    v->addLayout(backupButtonRow(ButtonHelp, ButtonOk, ButtonCancel));

    connect(ButtonChangeSave, &QPushButton::clicked, this, &RestoreDialog::buttonChangeSaveClick);
    connect(ButtonOk, &QPushButton::clicked, this, &RestoreDialog::buttonOkClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonHelp, &QPushButton::clicked, this, &RestoreDialog::buttonHelpClick);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, &RestoreDialog::buttonHelpClick);
    resize(520, 420);
}

void RestoreDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        playDialogSound(this);
        fillFileList();
    }
}

QString RestoreDialog::Folder() const { return EditSave->text(); }
QStringList RestoreDialog::checkedFiles() const { return checkedBackupFiles(CheckListFile); }

void RestoreDialog::fillFileList()
{
    if (EditSave->text().isEmpty())
        return;
    fillBackupFileList(CheckListFile, listBackupFileSet(EditSave->text()));
}

void RestoreDialog::buttonChangeSaveClick()
{
    const QString folder = ChooseFolder ? ChooseFolder(EditSave->text()) : QString();
    if (folder.isEmpty())
        return;
    if (isSameFolder(folder, m_dataPath)) {
        m_prompts.showMessage(dataFolderChosenForRestoreMessage(), mtInformation, mbOK);
        EditSave->clear();
        CheckListFile->clear();
        return;
    }
    EditSave->setText(folder);
    fillFileList();
}

void RestoreDialog::buttonOkClick()
{
    FieldErrors errors;
    for (const BackupFault &f : checkRestoreChoice(CheckListFile->count(), CheckListFile->checkedCount(), Folder()))
        errors.addError(f.text, f.field == BackupField::List ? static_cast<QWidget *>(CheckListFile) : ButtonChangeSave);
    if (errors.isEmpty() && isSameFolder(Folder(), m_dataPath))
        errors.addError(dataFolderChosenForRestoreMessage(), ButtonChangeSave);
    if (!errors.isEmpty()) {
        errors.ShowErrors(m_prompts, kRestoreFaultTitle);
        return;
    }
    accept();
}

void RestoreDialog::buttonHelpClick() { ShowHelp(m_prompts, HelpContext::RestoreAll); }
