#include "CsvExportDialog.h"

#include "Workspace.h"

#include "FieldErrors.h"
#include "DialogSound.h"
#include "ExportDialogs.h"
#include "ExportPeriod.h"
#include "HelpViewer.h"
#include <QTextBrowser>
#include "DateEdit.h"
#include "UserPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
enum { OutputCsv = 0, OutputText = 1 };
const char16_t *const kSeparators[] = {u"\t", u";", u",", u"."};
} // namespace

CsvExportDialog::CsvExportDialog(const Workspace &workspace, QWidget *parent) : QDialog(parent), m_workspace(workspace)
{
    setObjectName(QStringLiteral("FormExportCSV"));
    setWindowTitle(QStringLiteral("Exportar la cuenta a formato CSV o a texto plano"));

    Period = new ExportPeriodBox(*m_workspace.prompts,
                                 {"ComboMoisSEP", "ComboAnneeSEP", "CheckDateSEP",
                                  QStringLiteral("Periodo a exportar :"), QStringLiteral("Otro periodo :"), 84, 109,
                                  false},
                                 this);

    ComboFormat = new QComboBox;
    ComboFormat->setObjectName(QStringLiteral("ComboFormat"));
    ComboFormat->addItems({QStringLiteral("Crear un archivo CSV"), QStringLiteral("Crear un archivo de TEXTO")});
    ComboSeparator = new QComboBox;
    ComboSeparator->setObjectName(QStringLiteral("ComboSeparator"));
    ComboSeparator->addItems({QStringLiteral("Tabulación"), QStringLiteral("Punto y coma"), QStringLiteral("Coma"),
                              QStringLiteral("Punto")});
    CheckColonne = new QCheckBox(QStringLiteral("Incluir el nombre de las columnas de encabezamiento"));
    CheckColonne->setObjectName(QStringLiteral("CheckColonne"));

    auto *options = new QGroupBox(QStringLiteral("Opciones"));
    options->setObjectName(QStringLiteral("GroupOptions"));
    auto *og = new QGridLayout(options);
    og->setHorizontalSpacing(10);
    og->setVerticalSpacing(6);
    og->addWidget(new QLabel(QStringLiteral("Seleccionar el formato de salida")), 0, 0);
    og->addWidget(ComboFormat, 0, 1);
    auto *separatorLabel = new QLabel(QStringLiteral("Seleccionar el separador de campos"));
    separatorLabel->setObjectName(QStringLiteral("LabelSeparator"));
    og->addWidget(separatorLabel, 1, 0);
    og->addWidget(ComboSeparator, 1, 1);
    og->addWidget(CheckColonne, 2, 0, 1, 2);
    og->setColumnStretch(1, 1);

    QGroupBox *fileBox = exportFileBox(&EditFile, &ButtonFile);
    EditFile->installEventFilter(this);

    ButtonOk = exportDialogButton(QStringLiteral("&Aceptar"), "Button1");
    ButtonOk->setDefault(true);
    ButtonCancel = exportDialogButton(QStringLiteral("&Cancelar"), "Button2");
    ButtonHelp = exportDialogButton(QStringLiteral("A&yuda"), "Button3");

    auto *content = new QVBoxLayout;
    content->setSpacing(10);
    content->addWidget(Period);
    content->addWidget(options);
    content->addWidget(fileBox);
    layOutExportDialog(*m_workspace.prompts, this, content, {ButtonOk, ButtonCancel, ButtonHelp});
    setFixedSize(sizeHint().expandedTo(QSize(560, 0)));

    connect(ComboFormat, &QComboBox::currentIndexChanged, this, [this] { comboFormatChange(); });
    connect(ButtonFile, &QPushButton::clicked, this, [this] { buttonFileClick(); });
    connect(ButtonOk, &QPushButton::clicked, this, [this] { button1Click(); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonHelp, &QPushButton::clicked, this, [this] { ShowHelp(*m_workspace.prompts, HelpContext::Export); });

    formShow();
}

void CsvExportDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    formShow();
    playDialogSound(this);
}

void CsvExportDialog::formShow()
{
    Period->Reset();
    ComboFormat->setCurrentIndex(OutputCsv);
    ComboSeparator->setCurrentIndex(0);
    CheckColonne->setChecked(true);
    comboFormatChange();
}

bool CsvExportDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditFile && event->type() == QEvent::MouseButtonDblClick)
        buttonFileClick();
    return QDialog::eventFilter(watched, event);
}

void CsvExportDialog::disablePeriod()
{
    periodEnabled = false;
    Period->disablePeriod();
}

void CsvExportDialog::comboFormatChange()
{
    const bool text = ComboFormat->currentIndex() == OutputText;
    ComboSeparator->setEnabled(text);
    if (QWidget *label = findChild<QWidget *>(QStringLiteral("LabelSeparator")))
        label->setEnabled(text);
}

void CsvExportDialog::buttonFileClick()
{
    const bool text = ComboFormat->currentIndex() == OutputText;
    ExportFileRequest request;
    request.title = text ? QStringLiteral("Guardar en formato Texto") : QStringLiteral("Guardar en formato CSV");
    request.filter = text ? QStringLiteral("Archivos Texto (*.txt)|*.txt") : QStringLiteral("Archivos CSV (*.csv)|*.csv");
    request.defaultSuffix = text ? QStringLiteral("txt") : QStringLiteral("csv");
    request.folder = exportStartFolder(m_workspace.dataFolder);
    const QString path = chooseExportFileInto(*m_workspace.prompts, this, request, EditFile, mtWarning, m_workspace.protectedPlaces());
    if (path.isEmpty())
        return;
    m_chosenFile = path;
}

void CsvExportDialog::button1Click()
{
    FieldErrors errors;
    const ExportPeriod period = Period->Check(errors);
    const ExportTarget target = checkExportFileField(EditFile, m_workspace, errors);
    if (!exportDialogMayClose(*m_workspace.prompts, errors, target.path, m_chosenFile, EditFile, mtWarning))
        return;
    UsePeriod = periodEnabled && period.use;
    DateFrom = UsePeriod ? period.from : QDate();
    DateTo = UsePeriod ? period.to : QDate();
    FileName = target.path;
    Separator = ComboFormat->currentIndex() == OutputText
        ? QString::fromUtf16(kSeparators[qBound(0, ComboSeparator->currentIndex(), 3)])
        : QStringLiteral(";");
    WithHeader = CheckColonne->isChecked();
    accept();
}
