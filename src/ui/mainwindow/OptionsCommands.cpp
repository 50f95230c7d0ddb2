// "Opciones del programa": the options dialog, then its choices stored and
// applied to the running program (colours, grid lines, line height, date
// format, sounds, folders, the AEB 43 concepts).

#include "ui/mainwindow/MainWindow.h"

#include "session/AccountSession.h"
#include "ui/notes/NotesPage.h"
#include "ui/options/OptionsDialog.h"
#include "session/ProgramOptions.h"
#include "storage/Settings.h"
#include "storage/SharedFile.h"
#include "model/UserPrompts.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTableView>

void MainWindow::wireOptionsCommand()
{
    QAction *options = Action(QStringLiteral("ToolOptions"));
    options->setVisible(true);
    options->setStatusTip(QStringLiteral("Modificar las opciones del programa"));
    connect(options, &QAction::triggered, this, [this] {
        closeOperationEditor();
        MainSettings &current = m_workspace.options;
        // What the run changed since the start is what the dialog shows.
        current.DataPath = m_workspace.dataFolder;
        current.SavePath = m_session->backupFolder();
        const QString oldFolder = m_workspace.dataFolder;
        const int oldHLine = current.HLine;

        ProgramOptionFields fields = readOptionFields(*m_settings, current);
        OptionsDialog dialog(m_prompts, fields, oldFolder, current, [this](const QString &file) { playSoundFile(file); }, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        fields = dialog.fields();

        // The password and the start-up sound are written at once.
        storeImmediateOptions(*m_settings, fields, m_workspace.passwordHashCost);

        MainSettings applied = appliedOptions(current, fields);
        const QString newFolder = applied.DataPath;
        applied.DataPath = oldFolder; // switched below, once the new folder is ready
        m_workspace.options = applied;
        m_session->setBackupFolder(applied.SavePath);

        if (applied.HLine != oldHLine)
            checkVueClick(Action(QStringLiteral("CheckVue"))->isChecked());
        applyRegisterSettings();
        applyThemeColors();
        registerView()->viewport()->update();

        if (!sameFolder(newFolder, oldFolder)) {
            // The shared lists are kept in the old folder first.
            if (m_notesPage)
                m_notesPage->saveBody();
            if (m_sharedFileRead)
                writeSharedFile();
            if (!QDir().mkpath(newFolder) || !isWritableFolder(newFolder)) {
                m_prompts.showMessage(dataFolderProblem(newFolder).isEmpty()
                                          ? QStringLiteral("No se puede usar %1 como carpeta de trabajo.").arg(newFolder)
                                          : dataFolderProblem(newFolder),
                                      mtWarning, mbOK);
            } else {
                ensureDataFolders(newFolder);
                m_workspace.dataFolder = QDir::cleanPath(newFolder);
                m_workspace.options.DataPath = m_workspace.dataFolder;
                m_session->setDataFolder(m_workspace.dataFolder);
                bool loaded = false;
                if (QFileInfo(sharedFilePath(m_workspace.dataFolder)).isFile()
                    && m_prompts.askYesNo(QStringLiteral("Pregunta"),
                                          QStringLiteral("Ya existe un archivo compartido en la nueva carpeta de trabajo"),
                                          QStringLiteral("¿Quiere cargar este archivo en el programa? En caso contrario, "
                                                         "este archivo será reemplazado al cerrar el programa."))) {
                    readSharedFile();
                    loaded = true;
                }
                // Attachments and note bodies follow the folder: copied, never moved.
                const DataFolderCopy copy = copyDataFolderFiles(oldFolder, m_workspace.dataFolder, !loaded);
                m_workspace.attachmentsFolder = QDir(m_workspace.dataFolder).filePath(QStringLiteral("Adjuntos"));
                m_workspace.notesFolder = QDir(m_workspace.dataFolder).filePath(QStringLiteral("Notas"));
                m_prompts.showMessage(dataFolderChangeText(oldFolder, m_workspace.dataFolder, copy,
                                                           accountFileCount(oldFolder), loaded),
                                      mtInformation, mbOK);
            }
        }

        pageControlChange();
        FillAccountList();
        formResize();
        // Kept at once as well, so that a crash later loses nothing.
        SaveSettings();
    });
}
