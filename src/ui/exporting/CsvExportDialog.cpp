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

    Period = new ExportPeriodBox({"ComboMoisSEP", "ComboAnneeSEP", "CheckDateSEP",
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

    QGroupBox *fileBox = ExportFileBox(&EditFile, &ButtonFile);
    EditFile->installEventFilter(this);

    Button1 = ExportDialogButton(QStringLiteral("&Aceptar"), "Button1");
    Button1->setDefault(true);
    Button2 = ExportDialogButton(QStringLiteral("&Cancelar"), "Button2");
    Button3 = ExportDialogButton(QStringLiteral("&Ayuda"), "Button3");

    auto *content = new QVBoxLayout;
    content->setSpacing(10);
    content->addWidget(Period);
    content->addWidget(options);
    content->addWidget(fileBox);
    LayOutExportDialog(this, content, {Button1, Button2, Button3});
    setFixedSize(sizeHint().expandedTo(QSize(560, 0)));

    connect(ComboFormat, &QComboBox::currentIndexChanged, this, [this] { ComboFormatChange(); });
    connect(ButtonFile, &QPushButton::clicked, this, [this] { ButtonFileClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, [] { ShowHelp(HelpContext::Export); });

    FormShow();
}

void CsvExportDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    FormShow();
    PlayDialogSound();
}

void CsvExportDialog::FormShow()
{
    Period->Reset();
    ComboFormat->setCurrentIndex(OutputCsv);
    ComboSeparator->setCurrentIndex(0);
    CheckColonne->setChecked(true);
    ComboFormatChange();
}

bool CsvExportDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditFile && event->type() == QEvent::MouseButtonDblClick)
        ButtonFileClick();
    return QDialog::eventFilter(watched, event);
}

void CsvExportDialog::DisablePeriod()
{
    PeriodEnabled = false;
    Period->DisablePeriod();
}

void CsvExportDialog::ComboFormatChange()
{
    const bool text = ComboFormat->currentIndex() == OutputText;
    ComboSeparator->setEnabled(text);
    if (QWidget *label = findChild<QWidget *>(QStringLiteral("LabelSeparator")))
        label->setEnabled(text);
}

void CsvExportDialog::ButtonFileClick()
{
    const bool text = ComboFormat->currentIndex() == OutputText;
    ExportFileRequest request;
    request.title = text ? QStringLiteral("Guardar en formato Texto") : QStringLiteral("Guardar en formato CSV");
    request.filter = text ? QStringLiteral("Archivos Texto (*.txt)|*.txt") : QStringLiteral("Archivos CSV (*.csv)|*.csv");
    request.defaultSuffix = text ? QStringLiteral("txt") : QStringLiteral("csv");
    request.folder = ExportStartFolder(m_workspace.dataFolder);
    const QString path = ChooseExportFile(this, request);
    if (!ConfirmExportTarget(path, mtWarning))
        return;
    EditFile->setText(QDir::toNativeSeparators(path));
}

void CsvExportDialog::Button1Click()
{
    FieldErrors errors;
    const ExportPeriod period = Period->Check(errors);
    if (EditFile->text().isEmpty())
        errors.AddError(kExportNoFileName, EditFile);
    if (!errors.isEmpty()) {
        errors.ShowErrors(kExportErrorsTitle);
        return;
    }
    UsePeriod = PeriodEnabled && period.use;
    DateFrom = UsePeriod ? period.from : QDate();
    DateTo = UsePeriod ? period.to : QDate();
    FileName = QDir::fromNativeSeparators(EditFile->text());
    Separator = ComboFormat->currentIndex() == OutputText
        ? QString::fromUtf16(kSeparators[qBound(0, ComboSeparator->currentIndex(), 3)])
        : QStringLiteral(";");
    WithHeader = CheckColonne->isChecked();
    accept();
}
