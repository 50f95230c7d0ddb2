#include "BackupDialog.h"

#include "PanelWidgets.h"
#include "FieldButtons.h"
#include "FieldErrors.h"
#include "BackupSets.h"
#include "Settings.h"
#include "DialogSound.h"
#include "ListBox.h"
#include "Workspace.h"
#include "UserPrompts.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include "HelpViewer.h"
#include <QVBoxLayout>

void fillBackupFileList(CheckListBox *list, const QStringList &names)
{
    const QSignalBlocker block(list);
    list->clear();
    for (const QString &name : names) {
        const int row = list->addCheckItem(name, true);
        list->item(row)->setSizeHint(QSize(0, list->fontMetrics().height() + 8));
        const QString lower = name.toLower();
        if (lower.contains(QStringLiteral(".qzf")))
            list->item(row)->setForeground(QColor(Qt::blue));
        else if (lower.contains(QStringLiteral(".xmf")))
            list->item(row)->setForeground(QColor(0, 128, 0));
    }
}

void ApplySelectionColors(QWidget *list, const MainSettings &options)
{
    QPalette pal = list->palette();
    pal.setColor(QPalette::Highlight, colorFromValue(options.ColorSelect));
    pal.setColor(QPalette::HighlightedText, colorFromValue(options.ColorFontSelect));
    list->setPalette(pal);
}

QStringList checkedBackupFiles(const CheckListBox *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        if (list->isChecked(i))
            names.append(list->item(i)->text());
    return names;
}

QStringList listedBackupFiles(const CheckListBox *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names.append(list->item(i)->text());
    return names;
}

QString chooseBackupFolder(QWidget *parent, const QString &start)
{
    QFileDialog dialog(parent, QStringLiteral("Seleccionar una carpeta de copia de seguridad"), start);
    dialog.setObjectName(QStringLiteral("BackupFolderDialog"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return QDir::cleanPath(dialog.selectedFiles().value(0));
}

BackupFolderField backupFolderField()
{
    BackupFolderField f;
    f.edit = new QLineEdit;
    f.edit->setObjectName(QStringLiteral("EditSave"));
    showAsReadOnly(f.edit);
    f.button = new QPushButton(QStringLiteral("Cambiar"));
    f.button->setObjectName(QStringLiteral("ButtonChangeSave"));
    f.button->setToolTip(QStringLiteral("Explorar en busca de una carpeta"));
    f.row = new QHBoxLayout;
    f.row->addWidget(f.edit, 1);
    f.row->addWidget(f.button);
    return f;
}

QHBoxLayout *backupButtonRow(QPushButton *help, QPushButton *ok, QPushButton *cancel)
{
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    return buttons;
}

BackupDialog::BackupDialog(const Workspace &workspace, QWidget *parent)
    : QDialog(parent), m_dataPath(workspace.dataFolder), m_prompts(*workspace.prompts)
{
    setObjectName(QStringLiteral("FormSave"));
    setWindowTitle(QStringLiteral("Guardar todas las cuentas"));
    setModal(true);
    ChooseFolder = [this](const QString &start) { return chooseBackupFolder(this, start); };
    FreeBytes = freeBytesAt;

    CheckListFile = new CheckListBox;
    CheckListFile->setObjectName(QStringLiteral("CheckListFile"));
    CheckListFile->setMinimumHeight(180);
    ApplySelectionColors(CheckListFile, workspace.options);
    LabelSize = new QLabel;
    LabelSize->setObjectName(QStringLiteral("LabelSize"));
    const BackupFolderField folder = backupFolderField();
    EditSave = folder.edit;
    ButtonChangeSave = folder.button;
    LabelDirSize = new QLabel;
    LabelDirSize->setObjectName(QStringLiteral("LabelDirSize"));
    ButtonOk = new QPushButton(QStringLiteral("&Guardar"));
    ButtonOk->setObjectName(QStringLiteral("ButtonValider"));
    ButtonOk->setDefault(true);
    ButtonOk->setToolTip(QStringLiteral("Iniciar la copia de seguridad"));
    ButtonCancel = new QPushButton(QStringLiteral("C&ancelar"));
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setToolTip(QStringLiteral("Cerrar la ficha sin hacer copia de seguridad"));
    ButtonHelp = new QPushButton(QStringLiteral("A&yuda"));
    ButtonHelp->setObjectName(QStringLiteral("ButtonHelp"));

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(14, 12, 14, 12);
    v->addWidget(boldPanelLabel(QStringLiteral("Cuentas en la carpeta de trabajo del programa (más los archivos compartidos)")));
    v->addWidget(CheckListFile, 1);
    v->addWidget(LabelSize);
    v->addSpacing(10);
    v->addWidget(boldPanelLabel(QStringLiteral("Carpeta donde se guardarán sus copias de seguridad")));
    v->addLayout(folder.row);
    v->addWidget(LabelDirSize);
    v->addSpacing(10);
    v->addLayout(backupButtonRow(ButtonHelp, ButtonOk, ButtonCancel));

    connect(ButtonChangeSave, &QPushButton::clicked, this, &BackupDialog::buttonChangeSaveClick);
    connect(ButtonOk, &QPushButton::clicked, this, &BackupDialog::buttonOkClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonHelp, &QPushButton::clicked, this, &BackupDialog::buttonHelpClick);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, &BackupDialog::buttonHelpClick);
    connect(CheckListFile, &CheckListBox::checkChanged, this, &BackupDialog::checkListFileClickCheck);

    // formCreate: the file set of the data folder, all checked, and what it needs.
    const QStringList names = listBackupFileSet(m_dataPath);
    fillBackupFileList(CheckListFile, names);
    NeededSpace = sizeOfFiles(m_dataPath, names);
    LabelSize->setText(neededSpaceText(NeededSpace));
    resize(520, 460);
}

void BackupDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    playDialogSound(this);
}

QString BackupDialog::Folder() const { return EditSave->text(); }
QStringList BackupDialog::checkedFiles() const { return checkedBackupFiles(CheckListFile); }
QStringList BackupDialog::listedFiles() const { return listedBackupFiles(CheckListFile); }

void BackupDialog::checkListFileClickCheck()
{
    NeededSpace = sizeOfFiles(m_dataPath, checkedFiles());
    LabelSize->setText(neededSpaceText(NeededSpace));
}

void BackupDialog::updateFreeSpace(const QString &folder)
{
    FreeSpace = FreeBytes ? FreeBytes(folder) : -1;
    if (FreeSpace < 0) {
        LabelDirSize->clear();
        return;
    }
    // The files the copy would replace free their room.
    LabelDirSize->setText(freeSpaceText(FreeSpace + sizeOfFiles(folder, listedFiles())));
}

void BackupDialog::buttonChangeSaveClick()
{
    const QString folder = ChooseFolder ? ChooseFolder(EditSave->text()) : QString();
    if (folder.isEmpty())
        return;
    if (isSameFolder(folder, m_dataPath)) {
        m_prompts.showMessage(dataFolderChosenForBackupMessage(), mtInformation, mbOK);
        EditSave->clear();
        LabelDirSize->clear();
        return;
    }
    updateFreeSpace(folder);
    if (FreeSpace >= 0 && FreeSpace < NeededSpace) {
        m_prompts.showMessage(notEnoughSpaceMessage(), mtWarning, mbOK);
        EditSave->clear();
        return;
    }
    EditSave->setText(folder);
}

void BackupDialog::buttonOkClick()
{
    FieldErrors errors;
    for (const BackupFault &f : checkBackupChoice(CheckListFile->count(), CheckListFile->checkedCount(), Folder()))
        errors.addError(f.text, f.field == BackupField::List ? static_cast<QWidget *>(CheckListFile) : ButtonChangeSave);
    if (errors.isEmpty() && isSameFolder(Folder(), m_dataPath))
        errors.addError(dataFolderChosenForBackupMessage(), ButtonChangeSave);
    if (!errors.isEmpty()) {
        errors.ShowErrors(m_prompts, kBackupFaultTitle);
        return;
    }
    accept();
}

void BackupDialog::buttonHelpClick() { ShowHelp(m_prompts, HelpContext::BackupAll); }
