#include "HtmlQifExportDialog.h"

#include "Workspace.h"

#include "FieldErrors.h"
#include "DialogSound.h"
#include "ExportDialogs.h"
#include "ExportPeriod.h"
#include "HelpViewer.h"
#include <QTextBrowser>
#include "UserPrompts.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

HtmlQifExportDialog::HtmlQifExportDialog(const Workspace &workspace, QWidget *parent) : QDialog(parent), m_workspace(workspace)
{
    setObjectName(QStringLiteral("FormExportHTML_QIF"));

    Period = new ExportPeriodBox(*m_workspace.prompts,
                                 {"ComboMoisSEP", "ComboAnneeSEP", "CheckDateSEP",
                                  QStringLiteral("Periodo a exportar"), QStringLiteral("Otro periodo"), 84, 109,
                                  true},
                                 this);
    QGroupBox *fileBox = exportFileBox(&EditFile, &ButtonFile);

    ButtonOk = exportDialogButton(QStringLiteral("&Aceptar"), "Button1");
    ButtonOk->setDefault(true);
    ButtonCancel = exportDialogButton(QStringLiteral("&Cancelar"), "Button2");
    ButtonHelp = exportDialogButton(QStringLiteral("A&yuda"), "Button3");

    auto *content = new QVBoxLayout;
    content->setSpacing(10);
    content->addWidget(Period);
    content->addWidget(fileBox);
    layOutExportDialog(*m_workspace.prompts, this, content, {ButtonOk, ButtonCancel, ButtonHelp});
    setFixedSize(sizeHint().expandedTo(QSize(560, 0)));

    connect(ButtonFile, &QPushButton::clicked, this, [this] { buttonFileClick(); });
    connect(ButtonOk, &QPushButton::clicked, this, [this] { button1Click(); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonHelp, &QPushButton::clicked, this, [this] { ShowHelp(*m_workspace.prompts, HelpContext::Export); });

    formShow();
}

void HtmlQifExportDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    formShow();
    playDialogSound(this);
}

void HtmlQifExportDialog::formShow() { Period->Reset(); }

void HtmlQifExportDialog::buttonFileClick()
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
    const QString path = chooseExportFileInto(*m_workspace.prompts, this, request, EditFile, mtWarning, m_workspace.protectedPlaces());
    if (path.isEmpty())
        return;
    m_chosenFile = path;
}

void HtmlQifExportDialog::button1Click()
{
    FieldErrors errors;
    const ExportPeriod period = Period->Check(errors);
    const ExportTarget target = checkExportFileField(EditFile, m_workspace, errors);
    if (!exportDialogMayClose(*m_workspace.prompts, errors, target.path, m_chosenFile, EditFile, mtWarning))
        return;
    UsePeriod = period.use;
    DateFrom = UsePeriod ? period.from : QDate();
    DateTo = UsePeriod ? period.to : QDate();
    FileName = target.path;
    accept();
}
