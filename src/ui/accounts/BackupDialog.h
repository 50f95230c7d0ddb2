#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class CheckListBox;
struct MainSettings;
struct Workspace;
class UserPrompts;

// Gives a list the selection colours of the options.
void ApplySelectionColors(QWidget *list, const MainSettings &options);

// Fills a check list with the files of a backup set, all checked, each
// coloured by its kind (accounts blue, the shared file green).
void fillBackupFileList(CheckListBox *list, const QStringList &names);
QStringList checkedBackupFiles(const CheckListBox *list);
QStringList listedBackupFiles(const CheckListBox *list);
// The platform's folder dialog "Seleccionar una carpeta de copia de seguridad".
QString chooseBackupFolder(QWidget *parent, const QString &start);

// The backup folder of the backup and restore dialogs: a read-only field and
// its "Cambiar" button beside it, on one row.
struct BackupFolderField
{
    QLineEdit *edit = nullptr;
    QPushButton *button = nullptr;
    QHBoxLayout *row = nullptr;
};
BackupFolderField backupFolderField();
// The buttons' row of both dialogs: help on the left, OK and cancel on the right.
QHBoxLayout *backupButtonRow(QPushButton *help, QPushButton *ok, QPushButton *cancel);

// "Guardar todas las cuentas": the files of the data folder to back up, the
// space they need and the space free in the folder chosen for the copies.
class BackupDialog : public QDialog
{
    Q_OBJECT
public:
    // `workspace`: the data folder (what is backed up) and the colours.
    explicit BackupDialog(const Workspace &workspace, QWidget *parent = nullptr);

    qint64 NeededSpace = 0;  // bytes of the checked files
    qint64 FreeSpace = 0;    // free bytes where the copies go

    CheckListBox *CheckListFile = nullptr;
    QLabel *LabelSize = nullptr;
    QLineEdit *EditSave = nullptr;
    QPushButton *ButtonChangeSave = nullptr;
    QLabel *LabelDirSize = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;
    QPushButton *ButtonHelp = nullptr;

    // The folder chosen for the copies, and the files to copy.
    QString Folder() const;
    QStringList checkedFiles() const;
    QStringList listedFiles() const;

    // How a folder is chosen and how much room a volume has (the platform's
    // own unless replaced).
    std::function<QString(const QString &start)> ChooseFolder;
    std::function<qint64(const QString &folder)> FreeBytes;

public slots:
    void updateFreeSpace(const QString &folder);
    void buttonChangeSaveClick();
    void buttonOkClick();
    void checkListFileClickCheck();
    void buttonHelpClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    QString m_dataPath;
    UserPrompts &m_prompts;
};
