/*
 * Collects the period and target file of an HTML or QIF export and leaves them in public fields
 * for the caller, without writing a file. The file button and typing both fill m_fileEdit;
 * m_chosenFile keeps the path accepted through the button, so OK need not ask about replacing it
 * again. OK gathers the faults of both inputs in one FieldErrors and sets the result fields only
 * after exportDialogMayClose agrees. IsQIF is read at each click of the file button, so the caller
 * must set it before the dialog is used.
 */
#include "ui/exporting/HtmlQifExportDialog.h"

#include "session/Workspace.h"

#include "model/FieldErrors.h"
#include "ui/widgets/DialogSound.h"
#include "ui/exporting/ExportDialogs.h"
#include "exporting/ExportPeriod.h"
#include "ui/help/HelpViewer.h"
#include <QTextBrowser>
#include "model/UserPrompts.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

HtmlQifExportDialog::HtmlQifExportDialog(const Workspace &workspace, QWidget *parent) : QDialog(parent), m_workspace(workspace)
{
    setObjectName(QStringLiteral("FormExportHTML_QIF"));

    m_periodBox = new ExportPeriodBox(*m_workspace.prompts,
                                 {"ComboMoisSEP", "ComboAnneeSEP", "CheckDateSEP",
                                  QStringLiteral("Periodo a exportar"), QStringLiteral("Otro periodo"), 84, 109,
                                  true},
                                 this);
    QGroupBox *fileBox = exportFileBox(&m_fileEdit, &m_fileButton);

    const QList<QPushButton *> buttons = layOutPeriodFileDialog(*m_workspace.prompts, this, {m_periodBox, fileBox});
    m_okButton = buttons[0];
    m_cancelButton = buttons[1];
    m_helpButton = buttons[2];

    connect(m_fileButton, &QPushButton::clicked, this, [this] { fileClicked(); });
    connect(m_okButton, &QPushButton::clicked, this, [this] { okClicked(); });

    formShow();
}

void HtmlQifExportDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window; a reset then would discard the period already entered.
    if (event->spontaneous())
        return;
    formShow();
    playDialogSound(this);
}

void HtmlQifExportDialog::formShow() { m_periodBox->reset(); }

void HtmlQifExportDialog::fileClicked()
{
    ExportFileRequest request;
    if (IsQIF) {
        request.title = QStringLiteral("Guardar en formato QIF");
        request.filter = QStringLiteral("Archivos QIF (*.qif)|*.qif");
        request.defaultSuffix = QStringLiteral("qif");
    } else {
        request.title = QStringLiteral("Guardar como archivo HTML");
        request.filter = QStringLiteral("Archivo html (*.htm)|*.htm");
        request.defaultSuffix = QStringLiteral("htm");
    }
    request.folder = exportStartFolder(m_workspace.dataFolder);
    const QString path = chooseExportFileInto(*m_workspace.prompts, this, request, m_fileEdit, mtWarning, m_workspace.protectedPlaces());
    if (path.isEmpty())
        return;
    m_chosenFile = path;
}

void HtmlQifExportDialog::okClicked()
{
    FieldErrors errors;
    const ExportPeriod period = m_periodBox->checkedPeriod(errors);
    const ExportTarget target = checkExportFileField(m_fileEdit, m_workspace, errors);
    if (!exportDialogMayClose(*m_workspace.prompts, errors, target.path, m_chosenFile, m_fileEdit, mtWarning))
        return;
    UsePeriod = period.use;
    // Null dates replace those of an earlier OK when the dialog is used again without a period.
    DateFrom = UsePeriod ? period.from : QDate();
    DateTo = UsePeriod ? period.to : QDate();
    FileName = target.path;
    accept();
}
