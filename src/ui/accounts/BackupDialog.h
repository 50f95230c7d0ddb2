#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TKXCheckListBox;

// Fills a check list with the files of a backup set, all checked, each
// coloured by its kind (accounts blue, the shared file green).
void FillBackupFileList(TKXCheckListBox *list, const QStringList &names);
QStringList CheckedBackupFiles(const TKXCheckListBox *list);
QStringList ListedBackupFiles(const TKXCheckListBox *list);
// The platform's folder dialog "Seleccionar una carpeta de copia de seguridad".
QString ChooseBackupFolder(QWidget *parent, const QString &start);

// "Guardar todas las cuentas": the files of the data folder to back up, the
// space they need and the space free in the folder chosen for the copies.
class TFormSave : public QDialog
{
    Q_OBJECT
public:
    explicit TFormSave(const QString &dataPath, QWidget *parent = nullptr);

    qint64 NeededSpace = 0;  // bytes of the checked files
    qint64 FreeSpace = 0;    // free bytes where the copies go

    TKXCheckListBox *CheckListFile = nullptr;
    QLabel *LabelSize = nullptr;
    QLineEdit *EditSave = nullptr;
    QPushButton *ButtonChangeSave = nullptr;
    QLabel *LabelDirSize = nullptr;
    QPushButton *ButtonValider = nullptr;
    QPushButton *ButtonCancel = nullptr;
    QPushButton *ButtonHelp = nullptr;

    // The folder chosen for the copies, and the files to copy.
    QString Folder() const;
    QStringList CheckedFiles() const;
    QStringList ListedFiles() const;

    // How a folder is chosen and how much room a volume has (the platform's
    // own unless replaced).
    std::function<QString(const QString &start)> ChooseFolder;
    std::function<qint64(const QString &folder)> FreeBytes;

public slots:
    void UpdateFreeSpace(const QString &folder);
    void ButtonChangeSaveClick();
    void ButtonValiderClick();
    void CheckListFileClickCheck();
    void ButtonHelpClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    QString m_dataPath;
};
