/*
 * Lets the user pick files of the data folder and a destination folder for copying them, and shows
 * how the space needed compares with the space free there. BackupSetDialog creates the shared
 * widgets and the folder and OK checks, but leaves the layout and the connections of the OK and
 * folder buttons to the derived dialog. BackupDialog adds the two size labels: checking files
 * updates the needed space, choosing a folder updates the free space. The copying itself is not
 * done here; an accepted dialog only offers the checked files and the folder to its caller.
 */
#include "ui/accounts/BackupDialog.h"

#include "ui/widgets/PanelWidgets.h"
#include "ui/widgets/FieldButtons.h"
#include "model/FieldErrors.h"
#include "accounts/BackupSets.h"
#include "storage/Settings.h"
#include "ui/widgets/DialogSound.h"
#include "ui/widgets/ListBox.h"
#include "session/Workspace.h"
#include "model/UserPrompts.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include "ui/help/HelpViewer.h"
#include <QVBoxLayout>

namespace {

// Returns a cleaned path, or an empty string when the dialog is cancelled. value(0) also yields an
// empty string for an empty selection, where first() would not be allowed.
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

} // namespace

// Changes only the two highlight roles on a copy of the widget's palette, so its other colours
// stay as they were.
void applySelectionColors(QWidget *list, const MainSettings &options)
{
    QPalette pal = list->palette();
    pal.setColor(QPalette::Highlight, colorFromValue(options.ColorSelect));
    pal.setColor(QPalette::HighlightedText, colorFromValue(options.ColorFontSelect));
    list->setPalette(pal);
}

// ---- What both dialogs share ------------------------------------------------------------

BackupSetDialog::BackupSetDialog(const Workspace &workspace, const QString &okText, const QString &okTip,
                                 const QString &cancelTip, int helpContext, QWidget *parent)
    : QDialog(parent), m_dataPath(workspace.dataFolder), m_prompts(*workspace.prompts)
{
    setModal(true);
    // The default chooser uses this dialog as parent. It is a public member, so a caller can
    // replace it after construction and run askFolder without a real folder dialog.
    chooseFolder = [this](const QString &start) { return chooseBackupFolder(this, start); };

    // The widgets are created without a parent. They get one when the derived dialog places them
    // in its layout, so each of them must be laid out there, directly or through folderRow and
    // buttonRow.
    m_fileList = new CheckListBox;
    m_fileList->setObjectName(QStringLiteral("CheckListFile"));
    m_fileList->setMinimumHeight(180);
    m_folderEdit = new QLineEdit;
    m_folderEdit->setObjectName(QStringLiteral("EditSave"));
    showAsReadOnly(m_folderEdit);
    m_changeFolderButton = new QPushButton(QStringLiteral("Cambiar"));
    m_changeFolderButton->setObjectName(QStringLiteral("ButtonChangeSave"));
    m_changeFolderButton->setToolTip(QStringLiteral("Explorar en busca de una carpeta"));
    m_okButton = new QPushButton(okText);
    m_okButton->setObjectName(QStringLiteral("ButtonValider"));
    m_okButton->setDefault(true);
    m_okButton->setToolTip(okTip);
    m_cancelButton = new QPushButton(QStringLiteral("C&ancelar"));
    m_cancelButton->setObjectName(QStringLiteral("ButtonCancel"));
    m_cancelButton->setToolTip(cancelTip);
    m_helpButton = new QPushButton(QStringLiteral("A&yuda"));
    m_helpButton->setObjectName(QStringLiteral("ButtonHelp"));

    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    const auto showHelp = [this, helpContext] { ShowHelp(m_prompts, helpContext); };
    connect(m_helpButton, &QPushButton::clicked, this, showHelp);
    // The shortcut and the help button share one handler, so both open the same page.
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, showHelp);
}

// Builds a new layout on each call, and the caller must add it to its own layout, which then owns
// it. It is meant to be called once per dialog, since a widget can sit in only one layout.
QHBoxLayout *BackupSetDialog::folderRow() const
{
    auto *row = new QHBoxLayout;
    row->addWidget(m_folderEdit, 1);
    row->addWidget(m_changeFolderButton);
    return row;
}

QHBoxLayout *BackupSetDialog::buttonRow() const
{
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_helpButton);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    return buttons;
}

QString BackupSetDialog::folder() const { return m_folderEdit->text(); }

// Sets the text without any check; a data folder put in this way is caught by acceptChoice.
void BackupSetDialog::setFolder(const QString &folder) { m_folderEdit->setText(folder); }

// On success the folder is returned but not yet shown in the field, so the caller can still turn
// it down. Both a cancelled choice and a refused one return an empty string; `*refused` tells them
// apart, because only a refusal empties the field.
QString BackupSetDialog::askFolder(const QString &dataFolderMessage, bool *refused)
{
    *refused = false;
    // An empty std::function would throw when called, so it is treated like a cancelled choice.
    const QString folder = chooseFolder ? chooseFolder(m_folderEdit->text()) : QString();
    if (folder.isEmpty())
        return QString();
    if (isSameFolder(folder, m_dataPath)) {
        m_prompts.showMessage(dataFolderMessage, mtInformation, mbOK);
        m_folderEdit->clear();
        *refused = true;
        return QString();
    }
    return folder;
}

void BackupSetDialog::fillFileList(const QStringList &names)
{
    // Keeps the list from emitting signals while it is refilled, so no size is computed for a
    // half-filled list. The caller must therefore update anything that depends on the checks, as
    // the BackupDialog constructor does.
    const QSignalBlocker block(m_fileList);
    m_fileList->clear();
    for (const QString &name : names) {
        const int row = m_fileList->addCheckItem(name, true);
        // Makes rows a little taller than the text, 24 pixels for a font height of 16; the width
        // hint of 0 keeps long names from widening the rows.
        m_fileList->item(row)->setSizeHint(QSize(0, m_fileList->fontMetrics().height() + 8));
        // Lower case makes the comparison ignore case, so "CASA.QZF" is coloured like "casa.qzf".
        // Names with neither extension keep the default colour.
        const QString lower = name.toLower();
        if (lower.contains(QStringLiteral(".qzf")))
            m_fileList->item(row)->setForeground(QColor(Qt::blue));
        else if (lower.contains(QStringLiteral(".xmf")))
            m_fileList->item(row)->setForeground(QColor(0, 128, 0));
    }
}

QStringList BackupSetDialog::checkedFiles() const
{
    QStringList names;
    for (int i = 0; i < m_fileList->count(); ++i)
        if (m_fileList->isChecked(i))
            names.append(m_fileList->item(i)->text());
    return names;
}

// Includes unchecked files, unlike checkedFiles; updateFreeSpace uses this full list.
QStringList BackupSetDialog::listedFiles() const
{
    QStringList names;
    for (int i = 0; i < m_fileList->count(); ++i)
        names.append(m_fileList->item(i)->text());
    return names;
}

void BackupSetDialog::acceptChoice(const QList<BackupFault> &faults, const QString &dataFolderMessage,
                                   const QString &title)
{
    FieldErrors errors;
    // Ties each fault to a widget. Faults that do not concern the list go to the folder button, as
    // the folder field itself is read-only and cannot be corrected by typing.
    for (const BackupFault &f : faults)
        errors.addError(f.text, f.field == BackupField::List ? static_cast<QWidget *>(m_fileList) : m_changeFolderButton);
    // Tested again although askFolder refuses this folder, because setFolder can fill the field
    // without that check. It is added only when there is no other fault.
    if (errors.isEmpty() && isSameFolder(folder(), m_dataPath))
        errors.addError(dataFolderMessage, m_changeFolderButton);
    if (!errors.isEmpty()) {
        errors.ShowErrors(m_prompts, title);
        return;
    }
    accept();
}

// ---- "Guardar todas las cuentas" ------------------------------------------------------------

BackupDialog::BackupDialog(const Workspace &workspace, QWidget *parent)
    : BackupSetDialog(workspace, QStringLiteral("&Guardar"), QStringLiteral("Iniciar la copia de seguridad"),
                      QStringLiteral("Cerrar la ficha sin hacer copia de seguridad"), HelpContext::BackupAll, parent)
{
    setObjectName(QStringLiteral("FormSave"));
    setWindowTitle(QStringLiteral("Guardar todas las cuentas"));
    // A replaceable default, like chooseFolder; updateFreeSpace also copes with an empty function.
    freeBytes = freeBytesAt;

    applySelectionColors(m_fileList, workspace.options);
    m_neededSpaceLabel = new QLabel;
    m_neededSpaceLabel->setObjectName(QStringLiteral("LabelSize"));
    m_freeSpaceLabel = new QLabel;
    m_freeSpaceLabel->setObjectName(QStringLiteral("LabelDirSize"));

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(14, 12, 14, 12);
    v->addWidget(boldPanelLabel(QStringLiteral("Cuentas en la carpeta de trabajo del programa (más los archivos compartidos)")));
    v->addWidget(m_fileList, 1);
    v->addWidget(m_neededSpaceLabel);
    v->addSpacing(10);
    v->addWidget(boldPanelLabel(QStringLiteral("Carpeta donde se guardarán sus copias de seguridad")));
    v->addLayout(folderRow());
    v->addWidget(m_freeSpaceLabel);
    v->addSpacing(10);
    v->addLayout(buttonRow());

    connect(m_changeFolderButton, &QPushButton::clicked, this, &BackupDialog::changeFolder);
    // The faults are computed at the click, from the current counts and folder, so nothing has to
    // be kept up to date in between.
    connect(m_okButton, &QPushButton::clicked, this, [this] {
        acceptChoice(checkBackupChoice(m_fileList->count(), m_fileList->checkedCount(), folder()),
                     dataFolderChosenForBackupMessage(), kBackupFaultTitle);
    });
    connect(m_fileList, &CheckListBox::checkChanged, this, &BackupDialog::updateNeededSpace);

    // The file set of the data folder, all checked, and what it needs.
    const QStringList names = listBackupFileSet(m_dataPath);
    fillFileList(names);
    // Computed by hand once, since fillFileList blocks the signal that would otherwise call
    // updateNeededSpace.
    m_neededSpace = sizeOfFiles(m_dataPath, names);
    m_neededSpaceLabel->setText(neededSpaceText(m_neededSpace));
    resize(520, 460);
}

void BackupDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    playDialogSound(this);
}

void BackupDialog::updateNeededSpace()
{
    // Adds up the checked files anew instead of adjusting the old total, so the figure cannot
    // drift from the check marks.
    m_neededSpace = sizeOfFiles(m_dataPath, checkedFiles());
    m_neededSpaceLabel->setText(neededSpaceText(m_neededSpace));
}

void BackupDialog::updateFreeSpace(const QString &folder)
{
    // A negative value stands for an unknown amount of space. The label is then left empty instead
    // of showing a wrong number.
    m_freeSpace = freeBytes ? freeBytes(folder) : -1;
    if (m_freeSpace < 0) {
        m_freeSpaceLabel->clear();
        return;
    }
    // The files the copy would replace free their room.
    m_freeSpaceLabel->setText(freeSpaceText(m_freeSpace + sizeOfFiles(folder, listedFiles())));
}

void BackupDialog::changeFolder()
{
    bool refused = false;
    const QString folder = askFolder(dataFolderChosenForBackupMessage(), &refused);
    // A refusal has emptied the folder field, so the figure beside it no longer belongs to
    // anything. After a plain cancel both the field and the figure stay.
    if (refused)
        m_freeSpaceLabel->clear();
    if (folder.isEmpty())
        return;
    updateFreeSpace(folder);
    // An unknown, negative amount of free space does not block the choice; only a known amount
    // below the needed space does.
    if (m_freeSpace >= 0 && m_freeSpace < m_neededSpace) {
        m_prompts.showMessage(notEnoughSpaceMessage(), mtWarning, mbOK);
        m_folderEdit->clear();
        return;
    }
    // The field is filled last, so it never shows a folder that was turned down above.
    m_folderEdit->setText(folder);
}
