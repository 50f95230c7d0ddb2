/*
 * Lets the user set up an XML export and, optionally, an HTML page for reading it, and returns the
 * choices without writing either file. OK checks the target, the viewer page beside it and the
 * period, then sets the result fields. The viewer options are not copied at that point:
 * viewerOptions and viewerPageToWrite read the controls later, so the caller must call them while
 * the dialog still exists. The colours live in ColorPanel swatches, small frames that act as
 * buttons and hold their own colour.
 */
#include "ui/exporting/XmlExportDialog.h"

#include "session/AccountSession.h"
#include "session/Workspace.h"

#include "model/FieldErrors.h"
#include "model/Account.h"
#include "ui/widgets/DialogSound.h"
#include "ui/exporting/ExportDialogs.h"
#include "exporting/ExportPeriod.h"
#include "ui/help/HelpViewer.h"
#include <QTextBrowser>
#include "model/UserPrompts.h"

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
    // Both paths are made absolute and cleaned before comparing, so "./casa.html" and "casa.html"
    // count as the same file. If the viewer path equals the XML path "/d/casa.html", the page goes
    // to "/d/casa.html.html" instead of overwriting the export.
    const QString viewerPath = xmlViewerPath(xmlPath);
    if (QDir::cleanPath(QFileInfo(viewerPath).absoluteFilePath()) == QDir::cleanPath(QFileInfo(xmlPath).absoluteFilePath()))
        return xmlPath + QStringLiteral(".html");
    return viewerPath;
}

} // namespace

// ---- Colour panel --------------------------------------------------------------------------------

ColorPanel::ColorPanel(const QColor &color, QWidget *parent)
    : QFrame(parent), m_color(color), m_chooseColor([](QWidget *parent, const QColor &initial) {
          return QColorDialog::getColor(initial, parent, QStringLiteral("Color"));
      })
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setFixedSize(64, 24);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Seleccionar un color"));
    // A cancelled colour dialog returns an invalid colour, which leaves the swatch as it was.
    connect(this, &ColorPanel::clicked, this, [this] {
        const QColor chosen = m_chooseColor(window(), m_color);
        if (chosen.isValid())
            setColor(chosen);
    });
}

// The chooser must hold a callable: a click invokes it without testing for an empty function.
void ColorPanel::setColorChooser(ColorChooser chooser) { m_chooseColor = std::move(chooser); }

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
        // Releasing outside the swatch abandons the click, although the bevel is raised again
        // either way.
        if (rect().contains(event->position().toPoint()))
            emit clicked();
    }
    QFrame::mouseReleaseEvent(event);
}

void ColorPanel::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before QFrame::paintEvent draws the bevel with its
        // own, since Qt allows one active painter at a time on a widget.
        QPainter p(this);
        QColor fill = m_color;
        // Greys run from 160 for black to 240 for white. The header colour 6A 6A B5 has a qGray of
        // 117, and 117 * 80 / 255 is 36, so it shows as 196.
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
    // The fill depends on isEnabled(), so switching it calls for a repaint.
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

    // The closing false makes a double click on a date field open its picker, the same gesture
    // that eventFilter gives the file field.
    m_periodBox = new ExportPeriodBox(m_session.prompts(),
                                 {"ComboMoisXML", "ComboAnneeXML", "CheckDateXML",
                                  QStringLiteral("Periodo a exportar"), QStringLiteral("Otro periodo"), 144, 168,
                                  false},
                                 this);
    QGroupBox *fileBox = exportFileBox(&m_fileEdit, &m_fileButton);
    m_fileEdit->installEventFilter(this);

    m_viewerCheck = new QCheckBox(QStringLiteral("Crear un archivo HTML para leer el archivo XML en el navegador internet"));
    m_viewerCheck->setObjectName(QStringLiteral("CheckHTML"));
    m_viewerCheck->setChecked(true);
    m_titleEdit = new QLineEdit;
    m_titleEdit->setObjectName(QStringLiteral("EditTitre"));
    m_linesSpin = new QSpinBox;
    m_linesSpin->setObjectName(QStringLiteral("SpinLine"));
    m_linesSpin->setRange(-99999, 99999);
    m_linesSpin->setValue(20);
    // Wide enough for six characters, the length of "-99999", plus 40 pixels.
    m_linesSpin->setFixedWidth(m_linesSpin->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 40);
    m_pageColorPanel = new ColorPanel(Qt::white);
    m_pageColorPanel->setObjectName(QStringLiteral("PanelFondPage"));
    m_headerColorPanel = new ColorPanel(QColor(0x6A, 0x6A, 0xB5));
    m_headerColorPanel->setObjectName(QStringLiteral("PanelFondHead"));
    m_headerTextColorPanel = new ColorPanel(Qt::white);
    m_headerTextColorPanel->setObjectName(QStringLiteral("PanelFontHead"));
    m_tableColorPanel = new ColorPanel(QColor(0xE1, 0xE1, 0xF0));
    m_tableColorPanel->setObjectName(QStringLiteral("PanelFondArray"));

    auto *viewer = new QGroupBox(QStringLiteral("Página de lectura"));
    viewer->setObjectName(QStringLiteral("GroupViewer"));
    auto *vl = new QVBoxLayout(viewer);
    vl->setSpacing(8);
    vl->addWidget(m_viewerCheck);
    auto *titleLabel = new QLabel(QStringLiteral("Título"));
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    titleRow->addWidget(titleLabel);
    titleRow->addWidget(m_titleEdit, 1);
    vl->addLayout(titleRow);
    auto *linesLabel =
        new QLabel(QStringLiteral("Número de líneas a visualizar por página (dejar 0 para ver la totalidad de las líneas)"));
    linesLabel->setWordWrap(true);
    auto *linesRow = new QHBoxLayout;
    linesRow->setSpacing(10);
    linesRow->addWidget(linesLabel, 1);
    linesRow->addWidget(m_linesSpin, 0, Qt::AlignVCenter);
    vl->addLayout(linesRow);
    // The labels are listed too, so viewerToggled greys them with their fields. m_viewerCheck
    // stays out of the list: once greyed, it could not be ticked again.
    m_viewerControls << titleLabel << m_titleEdit << linesLabel << m_linesSpin;
    const struct { const char16_t *caption; ColorPanel *panel; } colours[] = {
        {u"Color fondo de página", m_pageColorPanel},
        {u"Color fondo de celdas de encabezamiento", m_headerColorPanel},
        {u"Color de la fuente de celdas de encabezamiento", m_headerTextColorPanel},
        {u"Color fondo de tabla", m_tableColorPanel}};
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
    // The empty third column takes the spare width, which keeps the swatches next to their
    // captions.
    cg->setColumnStretch(2, 1);
    vl->addLayout(cg);

    m_okButton = exportDialogButton(QStringLiteral("&Aceptar"), "ButtonOk");
    m_okButton->setDefault(true);
    m_cancelButton = exportDialogButton(QStringLiteral("&Cancelar"), "ButtonCancel");
    m_helpButton = exportDialogButton(QStringLiteral("A&yuda"), "ButtonHelp");

    auto *content = new QVBoxLayout;
    content->setSpacing(10);
    content->addWidget(m_periodBox);
    content->addWidget(fileBox);
    content->addWidget(viewer);
    layOutExportDialog(m_session.prompts(), this, content, {m_okButton, m_cancelButton, m_helpButton});
    // Measured once all the contents are laid out. The width is at least 580 and the height is
    // that of the hint: a hint of 520 x 610 gives 580 x 610.
    setFixedSize(sizeHint().expandedTo(QSize(580, 0)));

    connect(m_viewerCheck, &QCheckBox::toggled, this, [this] { viewerToggled(); });
    connect(m_fileButton, &QPushButton::clicked, this, [this] { fileClicked(); });
    connect(m_okButton, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_helpButton, &QPushButton::clicked, this, [this] { ShowHelp(m_session.prompts(), HelpContext::Export); });

    // setChecked(true) ran before toggled was connected, so the viewer controls are first matched
    // to the check box here.
    formShow();
}

void XmlExportDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window also sends a show event, a spontaneous one, which must not
    // reset the period the user has set.
    if (event->spontaneous())
        return;
    formShow();
    playDialogSound(this);
}

// Only the period goes back to its defaults on each showing; the file, title, line count and
// colours keep their values.
void XmlExportDialog::formShow()
{
    m_periodBox->reset();
    viewerToggled();
}

bool XmlExportDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The double click is still handed to the base filter afterwards rather than swallowed here.
    if (watched == m_fileEdit && event->type() == QEvent::MouseButtonDblClick)
        fileClicked();
    return QDialog::eventFilter(watched, event);
}

void XmlExportDialog::setColorChooser(const ColorChooser &chooser)
{
    for (ColorPanel *panel : {m_pageColorPanel, m_headerColorPanel, m_headerTextColorPanel, m_tableColorPanel})
        panel->setColorChooser(chooser);
}

void XmlExportDialog::disablePeriod()
{
    // okClicked combines this flag with the period's own result, so UsePeriod stays false whatever
    // the period box returns.
    periodEnabled = false;
    m_periodBox->disablePeriod();
}

void XmlExportDialog::viewerToggled()
{
    const bool on = m_viewerCheck->isChecked();
    for (QWidget *w : std::as_const(m_viewerControls))
        w->setEnabled(on);
}

void XmlExportDialog::fileClicked()
{
    ExportFileRequest request;
    request.title = QStringLiteral("Guardar archivo XML");
    request.filter = QStringLiteral("Archivos XML (*.xml)|*.xml");
    request.defaultSuffix = QStringLiteral("xml");
    request.folder = exportStartFolder(m_workspace.dataFolder);
    // The proposal is the account's file name with its last extension replaced: "casa.viejo.dat"
    // gives "casa.viejo.xml". A dot in first place is not taken for an extension, so ".casa" gives
    // ".casa.xml". An account without a file name gets no proposal.
    if (!m_session.fileName().isEmpty()) {
        QString name = QFileInfo(m_session.fileName()).fileName();
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot > 0)
            name.truncate(dot);
        request.proposedName = name + QStringLiteral(".xml");
    }
    const QString path = chooseExportFileInto(m_session.prompts(), this, request, m_fileEdit, mtConfirmation, m_workspace.protectedPlaces());
    if (path.isEmpty())
        return;
    m_chosenFile = path;
    // Only an empty title is filled, from the chosen name without its extension. A title typed by
    // the user, or filled by an earlier choice, survives the choice of another file.
    if (m_titleEdit->text().isEmpty()) {
        QString title = QFileInfo(path).fileName();
        const qsizetype dot = title.lastIndexOf(QLatin1Char('.'));
        if (dot > 0)
            title.truncate(dot);
        m_titleEdit->setText(title);
    }
}

void XmlExportDialog::okClicked()
{
    FieldErrors errors;
    const ExportTarget target = checkExportFileField(m_fileEdit, m_workspace, errors);
    // This test must come before checkedPeriod: at this point `errors` can hold only target
    // faults, so a wrong date cannot hide a fault of the viewer page. With a faulty target there
    // is no usable path to derive the page from.
    if (m_viewerCheck->isChecked() && errors.isEmpty()) {
        // The viewer page beside it is written too.
        const QString fault = protectedTargetFault(viewerPathFor(target.path), m_workspace.protectedPlaces());
        // The page has no field of its own; its path follows from the XML file, so the fault is
        // shown there.
        if (!fault.isEmpty())
            errors.addError(fault, m_fileEdit);
    }
    const ExportPeriod period = m_periodBox->checkedPeriod(errors);
    if (!exportDialogMayClose(m_session.prompts(), errors, target.path, m_chosenFile, m_fileEdit, mtConfirmation))
        return;
    UsePeriod = periodEnabled && period.use;
    DateFrom = UsePeriod ? period.from : QDate();
    DateTo = UsePeriod ? period.to : QDate();
    FileName = target.path;
    accept();
}

// The options are filled in whether or not the page is wanted; viewerPageToWrite tells the caller
// that.
XmlViewerOptions XmlExportDialog::viewerOptions() const
{
    XmlViewerOptions viewer;
    viewer.title = m_titleEdit->text();
    viewer.linesPerPage = m_linesSpin->value();
    viewer.pageBack = m_pageColorPanel->color();
    viewer.headBack = m_headerColorPanel->color();
    viewer.headText = m_headerTextColorPanel->color();
    viewer.tableBack = m_tableColorPanel->color();
    return viewer;
}

QString XmlExportDialog::viewerPageToWrite() const
{
    if (!m_viewerCheck->isChecked())
        return QString();
    // FileName is set by OK, so calling this earlier would work from an empty or outdated path.
    const QString viewerPath = viewerPathFor(FileName);
    // A refusal gives the same empty answer as an unticked box, so the caller simply skips the
    // page. Each call may ask the question again, so call it once per OK and keep the result.
    if (QFileInfo::exists(viewerPath) && !confirmExportTarget(m_session.prompts(), viewerPath, mtConfirmation))
        return QString();
    return viewerPath;
}
