#include "XmlExportDialog.h"

#include "AccountSession.h"
#include "Workspace.h"

#include "FieldErrors.h"
#include "Account.h"
#include "DialogSound.h"
#include "ExportDialogs.h"
#include "ExportPeriod.h"
#include "HelpViewer.h"
#include <QTextBrowser>
#include "UserPrompts.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The viewer page of an XML file: the same name with ".html", or ".html"
// added when that would be the XML file itself.
QString viewerPathFor(const QString &xmlPath)
{
    const QString viewerPath = xmlViewerPath(xmlPath);
    if (QDir::cleanPath(QFileInfo(viewerPath).absoluteFilePath()) == QDir::cleanPath(QFileInfo(xmlPath).absoluteFilePath()))
        return xmlPath + QStringLiteral(".html");
    return viewerPath;
}

} // namespace

// ---- Colour panel --------------------------------------------------------------------------------

std::function<QColor(QWidget *, const QColor &)> ColorPanel::ChooseColor;

ColorPanel::ColorPanel(const QColor &color, QWidget *parent) : QFrame(parent), m_color(color)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setFixedSize(64, 24);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Seleccionar un color"));
    connect(this, &ColorPanel::clicked, this, [this] {
        const QColor chosen = ChooseColor ? ChooseColor(window(), m_color)
                                          : QColorDialog::getColor(m_color, window(), QStringLiteral("Color"));
        if (chosen.isValid())
            setColor(chosen);
    });
}

void ColorPanel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ColorPanel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        setFrameShadow(QFrame::Sunken);
    QFrame::mousePressEvent(event);
}

void ColorPanel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        setFrameShadow(QFrame::Raised);
        if (rect().contains(event->position().toPoint()))
            emit clicked();
    }
    QFrame::mouseReleaseEvent(event);
}

void ColorPanel::paintEvent(QPaintEvent *event)
{
    {
        QPainter p(this);
        QColor fill = m_color;
        if (!isEnabled()) {
            // Greyed: the colour's lightness on a grey scale, paler.
            const int g = 160 + qGray(m_color.rgb()) * 80 / 255;
            fill = QColor(g, g, g);
        }
        p.fillRect(contentsRect(), fill);
    }
    QFrame::paintEvent(event);
}

void ColorPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QFrame::changeEvent(event);
}

// ---- Dialog -------------------------------------------------------------------------------------------

XmlExportDialog::XmlExportDialog(const AccountSession &session, const Workspace &workspace, QWidget *parent)
    : QDialog(parent), m_session(session), m_workspace(workspace)
{
    setObjectName(QStringLiteral("FormExportXML"));
    setWindowTitle(QStringLiteral("Exportar la cuenta a formato XML"));

    Period = new ExportPeriodBox(m_session.prompts(),
                                 {"ComboMoisXML", "ComboAnneeXML", "CheckDateXML",
                                  QStringLiteral("Periodo a exportar"), QStringLiteral("Otro periodo"), 144, 168,
                                  false},
                                 this);
    QGroupBox *fileBox = exportFileBox(&EditFile, &ButtonFile);
    EditFile->installEventFilter(this);

    CheckHTML = new QCheckBox(QStringLiteral("Crear un archivo HTML para leer el archivo XML en el navegador internet"));
    CheckHTML->setObjectName(QStringLiteral("CheckHTML"));
    CheckHTML->setChecked(true);
    EditTitre = new QLineEdit;
    EditTitre->setObjectName(QStringLiteral("EditTitre"));
    SpinLine = new QSpinBox;
    SpinLine->setObjectName(QStringLiteral("SpinLine"));
    SpinLine->setRange(-99999, 99999);
    SpinLine->setValue(20);
    SpinLine->setFixedWidth(SpinLine->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 40);
    PanelFondPage = new ColorPanel(Qt::white);
    PanelFondPage->setObjectName(QStringLiteral("PanelFondPage"));
    PanelFondHead = new ColorPanel(QColor(0x6A, 0x6A, 0xB5));
    PanelFondHead->setObjectName(QStringLiteral("PanelFondHead"));
    PanelFontHead = new ColorPanel(Qt::white);
    PanelFontHead->setObjectName(QStringLiteral("PanelFontHead"));
    PanelFondArray = new ColorPanel(QColor(0xE1, 0xE1, 0xF0));
    PanelFondArray->setObjectName(QStringLiteral("PanelFondArray"));

    auto *viewer = new QGroupBox(QStringLiteral("Página de lectura"));
    viewer->setObjectName(QStringLiteral("GroupViewer"));
    auto *vl = new QVBoxLayout(viewer);
    vl->setSpacing(8);
    vl->addWidget(CheckHTML);
    auto *titleLabel = new QLabel(QStringLiteral("Título"));
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    titleRow->addWidget(titleLabel);
    titleRow->addWidget(EditTitre, 1);
    vl->addLayout(titleRow);
    auto *linesLabel =
        new QLabel(QStringLiteral("Número de líneas a visualizar por página (dejar 0 para ver la totalidad de las líneas)"));
    linesLabel->setWordWrap(true);
    auto *linesRow = new QHBoxLayout;
    linesRow->setSpacing(10);
    linesRow->addWidget(linesLabel, 1);
    linesRow->addWidget(SpinLine, 0, Qt::AlignVCenter);
    vl->addLayout(linesRow);
    m_viewerControls << titleLabel << EditTitre << linesLabel << SpinLine;
    const struct { const char16_t *caption; ColorPanel *panel; } colours[] = {
        {u"Color fondo de página", PanelFondPage},
        {u"Color fondo de celdas de encabezamiento", PanelFondHead},
        {u"Color de la fuente de celdas de encabezamiento", PanelFontHead},
        {u"Color fondo de tabla", PanelFondArray}};
    auto *cg = new QGridLayout;
    cg->setHorizontalSpacing(10);
    cg->setVerticalSpacing(6);
    int row = 0;
    for (const auto &c : colours) {
        auto *label = new QLabel(QString::fromUtf16(c.caption));
        cg->addWidget(label, row, 0);
        cg->addWidget(c.panel, row, 1, Qt::AlignLeft);
        m_viewerControls << label << c.panel;
        ++row;
    }
    cg->setColumnStretch(2, 1);
    vl->addLayout(cg);

    ButtonOk = exportDialogButton(QStringLiteral("&Aceptar"), "ButtonOk");
    ButtonOk->setDefault(true);
    ButtonCancel = exportDialogButton(QStringLiteral("&Cancelar"), "ButtonCancel");
    ButtonHelp = exportDialogButton(QStringLiteral("A&yuda"), "ButtonHelp");

    auto *content = new QVBoxLayout;
    content->setSpacing(10);
    content->addWidget(Period);
    content->addWidget(fileBox);
    content->addWidget(viewer);
    layOutExportDialog(m_session.prompts(), this, content, {ButtonOk, ButtonCancel, ButtonHelp});
    setFixedSize(sizeHint().expandedTo(QSize(580, 0)));

    connect(CheckHTML, &QCheckBox::toggled, this, [this] { checkHTMLClick(); });
    connect(ButtonFile, &QPushButton::clicked, this, [this] { buttonFileClick(); });
    connect(ButtonOk, &QPushButton::clicked, this, [this] { buttonOkClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonHelp, &QPushButton::clicked, this, [this] { ShowHelp(m_session.prompts(), HelpContext::Export); });

    formShow();
}

void XmlExportDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    formShow();
    playDialogSound(this);
}

void XmlExportDialog::formShow()
{
    Period->Reset();
    checkHTMLClick();
}

bool XmlExportDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditFile && event->type() == QEvent::MouseButtonDblClick)
        buttonFileClick();
    return QDialog::eventFilter(watched, event);
}

void XmlExportDialog::disablePeriod()
{
    periodEnabled = false;
    Period->disablePeriod();
}

void XmlExportDialog::checkHTMLClick()
{
    const bool on = CheckHTML->isChecked();
    for (QWidget *w : std::as_const(m_viewerControls))
        w->setEnabled(on);
}

void XmlExportDialog::buttonFileClick()
{
    ExportFileRequest request;
    request.title = QStringLiteral("Guardar archivo XML");
    request.filter = QStringLiteral("Archivos XML (*.xml)|*.xml");
    request.defaultSuffix = QStringLiteral("xml");
    request.folder = exportStartFolder(m_workspace.dataFolder);
    if (!m_session.fileName().isEmpty()) {
        QString name = QFileInfo(m_session.fileName()).fileName();
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot > 0)
            name.truncate(dot);
        request.proposedName = name + QStringLiteral(".xml");
    }
    const QString path = chooseExportFileInto(m_session.prompts(), this, request, EditFile, mtConfirmation, m_workspace.protectedPlaces());
    if (path.isEmpty())
        return;
    m_chosenFile = path;
    if (EditTitre->text().isEmpty()) {
        QString title = QFileInfo(path).fileName();
        const qsizetype dot = title.lastIndexOf(QLatin1Char('.'));
        if (dot > 0)
            title.truncate(dot);
        EditTitre->setText(title);
    }
}

void XmlExportDialog::buttonOkClick()
{
    FieldErrors errors;
    const ExportTarget target = checkExportFileField(EditFile, m_workspace, errors);
    if (CheckHTML->isChecked() && errors.isEmpty()) {
        // The viewer page beside it is written too.
        const QString fault = protectedTargetFault(viewerPathFor(target.path), m_workspace.protectedPlaces());
        if (!fault.isEmpty())
            errors.addError(fault, EditFile);
    }
    const ExportPeriod period = Period->Check(errors);
    if (!exportDialogMayClose(m_session.prompts(), errors, target.path, m_chosenFile, EditFile, mtConfirmation))
        return;
    UsePeriod = periodEnabled && period.use;
    DateFrom = UsePeriod ? period.from : QDate();
    DateTo = UsePeriod ? period.to : QDate();
    FileName = target.path;
    accept();
}

XmlViewerOptions XmlExportDialog::viewerOptions() const
{
    XmlViewerOptions viewer;
    viewer.title = EditTitre->text();
    viewer.linesPerPage = SpinLine->value();
    viewer.pageBack = PanelFondPage->color();
    viewer.headBack = PanelFondHead->color();
    viewer.headText = PanelFontHead->color();
    viewer.tableBack = PanelFondArray->color();
    return viewer;
}

QString XmlExportDialog::viewerPageToWrite() const
{
    if (!CheckHTML->isChecked())
        return QString();
    const QString viewerPath = viewerPathFor(FileName);
    if (QFileInfo::exists(viewerPath) && !confirmExportTarget(m_session.prompts(), viewerPath, mtConfirmation))
        return QString();
    return viewerPath;
}
