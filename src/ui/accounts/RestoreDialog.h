#pragma once

#include "ui/accounts/BackupDialog.h"

struct Workspace;

// "Restaurar todas las cuentas": a backup folder and the files found in it,
// to copy back into the data folder.
class RestoreDialog : public BackupSetDialog
{
    Q_OBJECT
public:
    // `workspace`: the data folder (where the copies go back) and the colours.
    explicit RestoreDialog(const Workspace &workspace, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *e) override;

private:
    // The files of the backup folder (nothing while none is chosen).
    void listFolder();
    void changeFolder();

    bool m_shown = false;
};
