#pragma once

// The dialog that backs up all the accounts, and what it shares with the one
// that restores them.

#include <QDialog>
#include <QStringList>
#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class CheckListBox;
struct BackupFault;
struct MainSettings;
struct Workspace;
class UserPrompts;

// Gives a list the selection colours of the options.
void applySelectionColors(QWidget *list, const MainSettings &options);

// The frame of the backup and restore dialogs: the check list of the files of
// a backup set (accounts blue, the shared file green), the backup folder in a
// read-only field with its "Cambiar" button, and the help, OK and cancel
// buttons. Each dialog lays them out with its own captions.
class BackupSetDialog : public QDialog
{
    Q_OBJECT
public:
    // The backup folder, and the files of the list.
    QString folder() const;
    void setFolder(const QString &folder);
    QStringList checkedFiles() const;
    QStringList listedFiles() const;

    // How a folder is chosen (the platform's folder dialog unless replaced).
    std::function<QString(const QString &start)> chooseFolder;

protected:
    // `okText`, `okTip` and `cancelTip`: the captions of the buttons;
    // `helpContext`: the help page of the dialog (F1 and "Ayuda").
    BackupSetDialog(const Workspace &workspace, const QString &okText, const QString &okTip, const QString &cancelTip,
                    int helpContext, QWidget *parent);

    // The folder field and its button, on one row.
    QHBoxLayout *folderRow() const;
    // Help on the left, OK and cancel on the right.
    QHBoxLayout *buttonRow() const;
    // What "Cambiar" chose: empty when the choice is cancelled, or when it is
    // the data folder, which `dataFolderMessage` refuses (`*refused` set and
    // the field emptied).
    QString askFolder(const QString &dataFolderMessage, bool *refused);
    // Fills the list with `names`, all checked.
    void fillFileList(const QStringList &names);
    // OK: the faults of the choice and, when there are none, the data folder
    // refused with `dataFolderMessage`; closes with OK when all is right.
    void acceptChoice(const QList<BackupFault> &faults, const QString &dataFolderMessage, const QString &title);

    QString m_dataPath;
    UserPrompts &m_prompts;

    CheckListBox *m_fileList = nullptr;
    QLineEdit *m_folderEdit = nullptr;
    QPushButton *m_changeFolderButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_helpButton = nullptr;
};

// "Guardar todas las cuentas": the files of the data folder to back up, the
// space they need and the space free in the folder chosen for the copies.
class BackupDialog : public BackupSetDialog
{
    Q_OBJECT
public:
    // `workspace`: the data folder (what is backed up) and the colours.
    explicit BackupDialog(const Workspace &workspace, QWidget *parent = nullptr);

    qint64 neededSpace() const { return m_neededSpace; } // bytes of the checked files
    qint64 freeSpace() const { return m_freeSpace; }     // free bytes where the copies go

    // How much room a volume has (the platform's own unless replaced).
    std::function<qint64(const QString &folder)> freeBytes;

    // Shows the room free in `folder`, counting the files the copy would replace.
    void updateFreeSpace(const QString &folder);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void changeFolder();
    void updateNeededSpace();

    qint64 m_neededSpace = 0;
    qint64 m_freeSpace = 0;
    QLabel *m_neededSpaceLabel = nullptr;
    QLabel *m_freeSpaceLabel = nullptr;
};
