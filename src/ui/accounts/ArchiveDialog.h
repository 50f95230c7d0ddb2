#pragma once

// "Archivar los registros": the period to archive, the action (save the
// operations in an archive file or discard them), the balancing operation
// and the archive file's name.

#include "Archive.h"

#include <QDialog>

class DateEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class UserPrompts;

class ArchiveDialog : public QDialog
{
    Q_OBJECT
public:
    // `accountPath`: the open account's file (refused as archive);
    // `dataFolder`: where the save dialog starts; `prompts` warn about a refused file.
    ArchiveDialog(const QString &accountPath, const QString &dataFolder, UserPrompts &prompts, QWidget *parent = nullptr);

    // The run the dialog describes (valid after OK).
    ArchiveRequest request() const;
    // The fields' failures, as shown under "La operación no puede iniciarse".
    QStringList validationErrors() const;
    // The choice made in the save dialog, checked as "Guardar como" does:
    // false (after the warning) when it is refused.
    bool chooseArchiveFile(const QString &path);

    DateEdit *EditStart = nullptr;
    DateEdit *EditEnd = nullptr;
    QListWidget *ListAction = nullptr;
    QCheckBox *checkShowBalance = nullptr;
    QLabel *LabelArch = nullptr;
    DateEdit *EditDArch = nullptr;
    QToolButton *SpeedBArch = nullptr;
    QLineEdit *EditFile = nullptr;
    QPushButton *Buttonsave = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *e) override;

private:
    void accept() override;
    void actionChanged();
    void balanceChanged();
    void defaultArchiveDate();
    void saveAsClicked();

    QString m_accountPath;
    QString m_dataFolder;
    UserPrompts &m_prompts;
};
