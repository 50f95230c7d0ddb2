/*
 * Collects the choices for a delimited-text export and leaves them in public result fields,
 * without writing a file. The constructor builds the controls from the shared export dialog parts,
 * and formShow puts period, format, separator and header back to their starting values, at
 * construction and again when the program shows the dialog. The destination comes from the text
 * field or the file button, whose last answer is remembered so that OK need not ask about the same
 * replacement twice. okClicked fills the results once its checks have passed, so they are
 * meaningful after an accepted dialog.
 */
#include "ui/exporting/CsvExportDialog.h"

#include "session/Workspace.h"

#include "model/FieldErrors.h"
#include "ui/widgets/DialogSound.h"
#include "ui/exporting/ExportDialogs.h"
#include "exporting/ExportPeriod.h"
#include "ui/help/HelpViewer.h"
#include <QTextBrowser>
#include "ui/widgets/DateEdit.h"
#include "model/UserPrompts.h"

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
// The values are the positions of the entries in m_formatCombo, so the two must change together.
enum { OutputCsv = 0, OutputText = 1 };
// Same order as the entries of m_separatorCombo: position 2, "Coma", picks the comma.
const char16_t *const kSeparators[] = {u"\t", u";", u",", u"."};
} // namespace

CsvExportDialog::CsvExportDialog(const Workspace &workspace, QWidget *parent) : QDialog(parent), m_workspace(workspace)
{
    setObjectName(QStringLiteral("FormExportCSV"));
    setWindowTitle(QStringLiteral("Exportar la cuenta a formato CSV o a texto plano"));

    m_periodBox = new ExportPeriodBox(*m_workspace.prompts,
                                 {"ComboMoisSEP", "ComboAnneeSEP", "CheckDateSEP",
                                  QStringLiteral("Periodo a exportar :"), QStringLiteral("Otro periodo :"), 84, 109,
                                  false},
                                 this);

    m_formatCombo = new QComboBox;
    m_formatCombo->setObjectName(QStringLiteral("ComboFormat"));
    m_formatCombo->addItems({QStringLiteral("Crear un archivo CSV"), QStringLiteral("Crear un archivo de TEXTO")});
    m_separatorCombo = new QComboBox;
    m_separatorCombo->setObjectName(QStringLiteral("ComboSeparator"));
    m_separatorCombo->addItems({QStringLiteral("Tabulación"), QStringLiteral("Punto y coma"), QStringLiteral("Coma"),
                              QStringLiteral("Punto")});
    m_headerCheck = new QCheckBox(QStringLiteral("Incluir el nombre de las columnas de encabezamiento"));
    m_headerCheck->setObjectName(QStringLiteral("CheckColonne"));

    auto *options = new QGroupBox(QStringLiteral("Opciones"));
    options->setObjectName(QStringLiteral("GroupOptions"));
    auto *og = new QGridLayout(options);
    og->setHorizontalSpacing(10);
    og->setVerticalSpacing(6);
    og->addWidget(new QLabel(QStringLiteral("Seleccionar el formato de salida")), 0, 0);
    og->addWidget(m_formatCombo, 0, 1);
    auto *separatorLabel = new QLabel(QStringLiteral("Seleccionar el separador de campos"));
    separatorLabel->setObjectName(QStringLiteral("LabelSeparator"));
    og->addWidget(separatorLabel, 1, 0);
    og->addWidget(m_separatorCombo, 1, 1);
    og->addWidget(m_headerCheck, 2, 0, 1, 2);
    og->setColumnStretch(1, 1);

    QGroupBox *fileBox = exportFileBox(&m_fileEdit, &m_fileButton);
    m_fileEdit->installEventFilter(this);

    // The buttons come back in the order OK, Cancel, Help. Cancel and Help are already connected
    // there, which leaves OK to be connected here.
    const QList<QPushButton *> buttons = layOutPeriodFileDialog(*m_workspace.prompts, this, {m_periodBox, options, fileBox});
    m_okButton = buttons[0];
    m_cancelButton = buttons[1];
    m_helpButton = buttons[2];

    connect(m_formatCombo, &QComboBox::currentIndexChanged, this, [this] { formatChosen(); });
    connect(m_fileButton, &QPushButton::clicked, this, [this] { fileClicked(); });
    connect(m_okButton, &QPushButton::clicked, this, [this] { okClicked(); });

    formShow();
}

void CsvExportDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window
    // returns. Resetting then would wipe what the user had entered.
    if (event->spontaneous())
        return;
    formShow();
    playDialogSound(this);
}

// The file field and m_chosenFile are left alone, so a destination survives a second showing. A
// period box greyed by disablePeriod stays greyed, because its reset does not enable it again.
void CsvExportDialog::formShow()
{
    m_periodBox->reset();
    m_formatCombo->setCurrentIndex(OutputCsv);
    m_separatorCombo->setCurrentIndex(0);
    m_headerCheck->setChecked(true);
    // Called directly because setCurrentIndex emits no signal when the index was already
    // OutputCsv.
    formatChosen();
}

bool CsvExportDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_fileEdit && event->type() == QEvent::MouseButtonDblClick)
        fileClicked();
    return QDialog::eventFilter(watched, event);
}

void CsvExportDialog::disablePeriod()
{
    // okClicked tests this flag as well, so UsePeriod ends up false and both dates null whatever
    // the box returns.
    periodEnabled = false;
    m_periodBox->disablePeriod();
}

void CsvExportDialog::formatChosen()
{
    const bool text = m_formatCombo->currentIndex() == OutputText;
    m_separatorCombo->setEnabled(text);
    if (QWidget *label = findChild<QWidget *>(QStringLiteral("LabelSeparator")))
        label->setEnabled(text);
}

void CsvExportDialog::fileClicked()
{
    const bool text = m_formatCombo->currentIndex() == OutputText;
    ExportFileRequest request;
    request.title = text ? QStringLiteral("Guardar en formato Texto") : QStringLiteral("Guardar en formato CSV");
    request.filter = text ? QStringLiteral("Archivos Texto (*.txt)|*.txt") : QStringLiteral("Archivos CSV (*.csv)|*.csv");
    request.defaultSuffix = text ? QStringLiteral("txt") : QStringLiteral("csv");
    request.folder = exportStartFolder(m_workspace.dataFolder);
    const QString path = chooseExportFileInto(*m_workspace.prompts, this, request, m_fileEdit, mtWarning, m_workspace.protectedPlaces());
    // An empty path means that nothing was accepted; the file chosen earlier and its confirmed
    // replacement stay on record.
    if (path.isEmpty())
        return;
    m_chosenFile = path;
}

// Both checks add to the same error list before anything is shown, so the user sees the faults of
// the period and of the file together. On a refusal the result fields keep their former values.
void CsvExportDialog::okClicked()
{
    FieldErrors errors;
    const ExportPeriod period = m_periodBox->checkedPeriod(errors);
    const ExportTarget target = checkExportFileField(m_fileEdit, m_workspace, errors);
    if (!exportDialogMayClose(*m_workspace.prompts, errors, target.path, m_chosenFile, m_fileEdit, mtWarning))
        return;
    UsePeriod = periodEnabled && period.use;
    DateFrom = UsePeriod ? period.from : QDate();
    DateTo = UsePeriod ? period.to : QDate();
    FileName = target.path;
    // CSV output has a fixed semicolon. For text, qBound keeps the index inside the four
    // separators: -1, no selection, becomes 0 and gives a tab.
    Separator = m_formatCombo->currentIndex() == OutputText
        ? QString::fromUtf16(kSeparators[qBound(0, m_separatorCombo->currentIndex(), 3)])
        : QStringLiteral(";");
    WithHeader = m_headerCheck->isChecked();
    accept();
}

// The box stays ticked, since formShow ticks it at each reset, so WithHeader comes out true for
// these exports.
void CsvExportDialog::disableHeaderLine() { m_headerCheck->setEnabled(false); }
