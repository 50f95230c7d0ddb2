/*
 * Lets the user pick a backup folder and tick the account files in it to be restored. The base
 * class supplies the folder row, the file list and the buttons, which the constructor arranges and
 * connects. The list is filled from the folder text on the first show and again after each
 * accepted change of folder. No file is copied here: OK only has the choice checked.
 */
#include "ui/accounts/RestoreDialog.h"

#include "ui/widgets/FieldButtons.h"
#include "model/FieldErrors.h"
#include "accounts/BackupSets.h"
#include "ui/widgets/DialogSound.h"
#include "ui/widgets/ListBox.h"
#include "ui/widgets/PanelWidgets.h"
#include "ui/accounts/BackupDialog.h"
#include "model/UserPrompts.h"
#include "session/Workspace.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include "ui/help/HelpViewer.h"
#include <QVBoxLayout>

RestoreDialog::RestoreDialog(const Workspace &workspace, QWidget *parent)
    : BackupSetDialog(workspace, QStringLiteral("&Restaurar"), QStringLiteral("Iniciar la restauración"),
                      QStringLiteral("Cerrar la ficha sin restaurar"), HelpContext::RestoreAll, parent)
{
    setObjectName(QStringLiteral("FormRestaure"));
    setWindowTitle(QStringLiteral("Restaurar todas las cuentas"));

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(14, 12, 14, 12);
    v->addWidget(boldPanelLabel(QStringLiteral("Carpeta con la copia de seguridad de sus cuentas")));
    v->addLayout(folderRow());
    v->addSpacing(10);
    v->addWidget(boldPanelLabel(QStringLiteral("Cuentas disponibles y listas para ser restauradas")));
    v->addWidget(m_fileList, 1);
    v->addSpacing(10);
    v->addLayout(buttonRow());

    connect(m_changeFolderButton, &QPushButton::clicked, this, &RestoreDialog::changeFolder);
    // The counts and the folder are read at the click, so the check sees the ticks as they are
    // then.
    connect(m_okButton, &QPushButton::clicked, this, [this] {
        acceptChoice(checkRestoreChoice(m_fileList->count(), m_fileList->checkedCount(), folder()),
                     dataFolderChosenForRestoreMessage(), kRestoreFaultTitle);
    });
    resize(520, 420);
}

void RestoreDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A dialog can be shown again after being hidden; the flag keeps a later show from repeating
    // the sound and refilling the list, which would lose the user's ticks.
    if (!m_shown) {
        m_shown = true;
        playDialogSound(this);
        listFolder();
    }
}

void RestoreDialog::listFolder()
{
    if (m_folderEdit->text().isEmpty())
        return;
    fillFileList(listBackupFileSet(m_folderEdit->text()));
}

void RestoreDialog::changeFolder()
{
    bool refused = false;
    const QString folder = askFolder(dataFolderChosenForRestoreMessage(), &refused);
    // An empty answer leaves the folder text as it was, and the list too unless the folder was
    // refused.
    if (refused)
        m_fileList->clear();
    if (folder.isEmpty())
        return;
    m_folderEdit->setText(folder);
    listFolder();
}
