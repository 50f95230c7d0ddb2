#pragma once

// "Archivar los registros": the period to archive, the action (save the
// operations in an archive file or discard them), the balancing operation
// and the archive file's name.

#include "accounts/Archive.h"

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

    DateEdit *m_startEdit = nullptr;
    DateEdit *m_endEdit = nullptr;
    QListWidget *m_actionList = nullptr;
    QCheckBox *m_balanceCheck = nullptr;
    QLabel *m_archiveDateLabel = nullptr;
    DateEdit *m_archiveDateEdit = nullptr;
    QToolButton *m_archiveDateButton = nullptr;
    QLineEdit *m_fileEdit = nullptr;
    QPushButton *m_saveAsButton = nullptr;
};
