#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QLineEdit;
class QPushButton;
class CheckListBox;
struct Workspace;
class UserPrompts;

// "Restaurar todas las cuentas": a backup folder and the files found in it,
// to copy back into the data folder.
class RestoreDialog : public QDialog
{
    Q_OBJECT
public:
    // `workspace`: the data folder (where the copies go back) and the colours.
    explicit RestoreDialog(const Workspace &workspace, QWidget *parent = nullptr);

    QLineEdit *EditSave = nullptr;
    QPushButton *ButtonChangeSave = nullptr;
    CheckListBox *CheckListFile = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;
    QPushButton *ButtonHelp = nullptr;

    QString Folder() const;
    QStringList checkedFiles() const;

    // How a folder is chosen (the platform's folder dialog unless replaced).
    std::function<QString(const QString &start)> ChooseFolder;

public slots:
    void fillFileList();
    void buttonChangeSaveClick();
    void buttonOkClick();
    void buttonHelpClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    QString m_dataPath;
    UserPrompts &m_prompts;
    bool m_shown = false;
};
