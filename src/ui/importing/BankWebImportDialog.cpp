/*
 * Leads the user from the bank's website to a downloaded statement and its format, then hands the
 * file to the importer of that format. The dialog imports nothing itself: buttonOKClick checks the
 * two choices and accepts, and runWebImport copies them out, lets the dialog go and calls the
 * matching function of WebImportHandlers. Rows of the format list are converted to WebImportFormat
 * by their number, and a format without a handler is greyed out. The bank address is the only
 * thing written to the account here, as soon as its field has been edited.
 */
#include "ui/importing/BankWebImportDialog.h"

#include "model/Account.h"
#include "session/AccountSession.h"
#include "session/Workspace.h"
#include "ui/widgets/DialogSound.h"
#include "ui/importing/StatementImportWizard.h"
#include "ui/help/HelpViewer.h"
#include <QTextBrowser>
#include "model/UserPrompts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {


enum class Picture { Web, File, Format };

// The three pictures of the steps: the bank's site, the downloaded file, its format.
QPixmap stepPixmap(Picture which)
{
    // The coordinates below refer to this 36 by 36 square. The shapes stay at least 2 away from
    // its edges, because a pen of width 2 reaches 1 beyond the line on either side.
    QPixmap pm(36, 36);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0x2F, 0x6F, 0xB5);
    p.setPen(QPen(blue, 2));
    switch (which) {
    case Picture::Web:
        p.setBrush(QColor(0xE3, 0xEE, 0xFA));
        p.drawEllipse(QRectF(3, 3, 30, 30));
        p.setBrush(Qt::NoBrush);
        // The narrow ellipse is the globe's meridian; the brush is switched off first so that it
        // does not paint over the filled circle.
        p.drawEllipse(QRectF(11, 3, 14, 30));
        p.drawLine(QPointF(3, 18), QPointF(33, 18));
        // The circle has its centre at 18 and a radius of 15, so 8 above the centre it is about
        // 12.7 wide to each side. A line from 6 to 30 reaches 12 and stays inside; the one at 26
        // mirrors it.
        p.drawLine(QPointF(6, 10), QPointF(30, 10));
        p.drawLine(QPointF(6, 26), QPointF(30, 26));
        break;
    case Picture::File: {
        p.setBrush(Qt::white);
        QPolygonF page;
        // The corner between (23, 2) and (30, 9) is cut off, and the polyline below adds the two
        // edges of the folded flap.
        page << QPointF(7, 2) << QPointF(23, 2) << QPointF(30, 9) << QPointF(30, 34) << QPointF(7, 34);
        p.drawPolygon(page);
        p.drawPolyline(QPolygonF() << QPointF(23, 2) << QPointF(23, 9) << QPointF(30, 9));
        // The lighter pen is set only after the outline is drawn, so that just the lines of text
        // are paler.
        p.setPen(QPen(blue.lighter(140), 2));
        for (int y : {15, 20, 25, 30})
            p.drawLine(QPointF(11, y), QPointF(26, y));
        break;
    }
    case Picture::Format:
        p.setBrush(QColor(0xE3, 0xEE, 0xFA));
        p.drawRoundedRect(QRectF(3, 5, 30, 26), 4, 4);
        p.setPen(QPen(blue, 2));
        // A small table: the line at 13 closes the heading, the vertical one starts there and not
        // at the top, and the one at 22 halves the space down to 31.
        p.drawLine(QPointF(3, 13), QPointF(33, 13));
        p.drawLine(QPointF(14, 13), QPointF(14, 31));
        p.drawLine(QPointF(3, 22), QPointF(33, 22));
        break;
    }
    return pm;
}

// The fixed width of 44 leaves 4 on each side of the 36 wide picture and keeps the three pictures
// in one column.
QLabel *picture(Picture which, const char *name)
{
    auto *l = new QLabel;
    l->setObjectName(QString::fromLatin1(name));
    l->setPixmap(stepPixmap(which));
    l->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    l->setFixedWidth(44);
    return l;
}

QLabel *wrapped(const QString &text)
{
    auto *l = new QLabel(text);
    l->setWordWrap(true);
    return l;
}

} // namespace

// Returns the address of a member, valid only as long as this object. A pointer that is not null
// may still lead to an empty function, which has() checks as well. None, or a number cast to no
// listed format, gives null.
const std::function<void(const QString &)> *WebImportHandlers::of(WebImportFormat format) const
{
    switch (format) {
    case WebImportFormat::Delimited: return &delimited;
    case WebImportFormat::Aeb43: return &aeb43;
    case WebImportFormat::Ofx: return &ofx;
    case WebImportFormat::Qif: return &qif;
    case WebImportFormat::None: break;
    }
    return nullptr;
}

bool WebImportHandlers::has(WebImportFormat format) const
{
    const auto *handler = of(format);
    return handler && *handler;
}

BankWebImportDialog::BankWebImportDialog(AccountSession &session, const Workspace &workspace,
                                         const WebImportHandlers &handlers, QWidget *parent)
    : QDialog(parent), m_session(session), m_workspace(workspace), m_handlers(handlers)
{
    setObjectName(QStringLiteral("FormImportWeb"));
    setWindowTitle(QStringLiteral("Importar un extracto"));
    setMinimumWidth(600);
    // The default way to open an address; sbConnectClick() passes on whatever function is held
    // here at that moment.
    OpenUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };

    m_site = new QLineEdit;
    m_site->setObjectName(QStringLiteral("EditSiteWeb"));
    auto *connectButton = new QToolButton;
    connectButton->setObjectName(QStringLiteral("SBConnect"));
    connectButton->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    connectButton->setToolTip(QStringLiteral("Conectar con el banco"));
    connectButton->setText(QStringLiteral("Conectar"));
    connectButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(connectButton, &QToolButton::clicked, this, [this] { sbConnectClick(); });
    // The signal comes with Enter as well as when the field loses the focus, so the address is
    // stored in both cases.
    connect(m_site, &QLineEdit::editingFinished, this, [this] { editSiteWebExit(); });

    m_file = new QLineEdit;
    m_file->setObjectName(QStringLiteral("Edit1"));
    auto *browse = new QToolButton;
    browse->setObjectName(QStringLiteral("SpeedButton1"));
    browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    browse->setToolTip(QStringLiteral("Nombre del archivo"));
    connect(browse, &QToolButton::clicked, this, [this] { speedButton1Click(); });

    m_formats = new QListWidget;
    m_formats->setObjectName(QStringLiteral("ListBox1"));
    // The order of these items must be that of WebImportFormat: row numbers are cast to it in the
    // loop below and in FormatIndex(), and SelectFile() casts the other way. A new format needs
    // its row at the matching place.
    m_formats->addItems({QStringLiteral("Texto delimitado/CSV"), QStringLiteral("AEB 43"), QStringLiteral("OFX"),
                         QStringLiteral("QIF")});
    bool missing = false;
    for (int i = 0; i < m_formats->count(); ++i) {
        if (!m_handlers.has(WebImportFormat(i))) {
            QListWidgetItem *item = m_formats->item(i);
            // Without these two flags the row is greyed and cannot be chosen by mouse or keyboard;
            // one such row is enough to show the note under the list.
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
            missing = true;
        }
    }
    // No format is preselected, so accepting requires a choice by the user or one made by
    // SelectFile().
    m_formats->setCurrentRow(-1);
    m_formats->clearSelection();
    // The size hint is not positive when the row cannot be measured, and the font's height then
    // stands in. The list is made just tall enough for its rows: with rows of 18 and a frame of 1,
    // 4 * 18 + 2 + 6 gives 80.
    const int rowHeight = m_formats->sizeHintForRow(0) > 0 ? m_formats->sizeHintForRow(0) : fontMetrics().height() + 4;
    m_formats->setFixedHeight(rowHeight * m_formats->count() + 2 * m_formats->frameWidth() + 6);
    connect(m_formats, &QListWidget::itemDoubleClicked, this, [this] { buttonOKClick(); });
    m_unavailable = new QLabel(QStringLiteral("Los formatos en gris no pueden importarse todavía con esta versión."));
    m_unavailable->setObjectName(QStringLiteral("LabelUnavailable"));
    m_unavailable->setStyleSheet(QStringLiteral("color: #666666;"));
    m_unavailable->setVisible(missing);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    // Each step is a block of rows, 0 to 1, 3 to 4 and 6 to 8, with its picture spanning the block
    // in column 0. Rows 2 and 5 hold only a gap, so a row added to a step shifts the numbers of
    // those after it.
    grid->addWidget(picture(Picture::Web, "Image0"), 0, 0, 2, 1);
    grid->addWidget(wrapped(QStringLiteral("Conéctese al servicio online de su banco, después descargue el extracto "
                                           "bancario. (Para su comodidad guarde el extracto de cuenta en la carpeta "
                                           "definida en las opciones del programa) ")),
                    0, 1);
    auto *siteRow = new QHBoxLayout;
    siteRow->addWidget(m_site, 1);
    siteRow->addWidget(connectButton);
    grid->addLayout(siteRow, 1, 1);
    grid->setRowMinimumHeight(2, 14);
    grid->addWidget(picture(Picture::File, "Image1"), 3, 0, 2, 1);
    grid->addWidget(wrapped(QStringLiteral("Cuando haya descargado su extracto de cuenta, seleccione el archivo a importar :")),
                    3, 1);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    grid->addLayout(fileRow, 4, 1);
    grid->setRowMinimumHeight(5, 14);
    grid->addWidget(picture(Picture::Format, "Image2"), 6, 0, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Formato de archivo :")), 6, 1);
    grid->addWidget(m_formats, 7, 1);
    grid->addWidget(m_unavailable, 8, 1);
    grid->setColumnStretch(1, 1);

    m_ok = new QPushButton(QStringLiteral("&Aceptar"));
    m_ok->setObjectName(QStringLiteral("ButtonOK"));
    m_ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Cancelar"));
    cancel->setObjectName(QStringLiteral("ButtonAnnuler"));
    // An auto-default button becomes the default while it has the focus; switched off here and for
    // the help button, so that "&Aceptar" keeps that role.
    cancel->setAutoDefault(false);
    auto *help = new QPushButton(QStringLiteral("A&yuda"));
    help->setObjectName(QStringLiteral("ButtonAide"));
    help->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, [this] { buttonOKClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { buttonAideClick(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);

    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(line);
    layout->addLayout(buttons);
    resize(660, sizeHint().height());

    // formShow's bank address, read now so that the field is filled before any event.
    m_site->setText(QString(m_session.account().User.SiteBank));
}

// A spontaneous event comes from the window system, for instance when a minimised window is
// restored. It is left out so that the sound is not repeated and an address being typed is not
// replaced by the stored one.
void BankWebImportDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    playDialogSound(this);
    m_site->setText(QString(m_session.account().User.SiteBank));
}

QString BankWebImportDialog::FileName() const { return m_file->text().trimmed(); }

// Goes by the selection and not by the current row, as a row can be current without being
// selected. The result is -1 without a selection or for a format that has no handler.
int BankWebImportDialog::FormatIndex() const
{
    const QList<QListWidgetItem *> selected = m_formats->selectedItems();
    if (selected.isEmpty())
        return -1;
    const int row = m_formats->row(selected.constFirst());
    return m_handlers.has(WebImportFormat(row)) ? row : -1;
}

void BankWebImportDialog::editSiteWebExit()
{
    // Kept in the account record at once (a change marks the account
    // modified); the file gets it with the next write.
    const QString site = bankSiteForAccount(m_site->text());
    // The text is compared in the form in which it would be stored, so leaving the field without a
    // real change starts no edit.
    if (site == QString(m_session.account().User.SiteBank))
        return;
    AccountEdit edit = m_session.edit(RecordChanges());
    edit.account().User.SiteBank = site;
}

// Takes the text of the field and not the address in the account, so what is typed there is what
// gets opened.
void BankWebImportDialog::sbConnectClick() { connectToBankSite(m_session.prompts(), m_site->text(), OpenUrl); }

void BankWebImportDialog::speedButton1Click()
{
    // Descriptions and patterns alternate in the filter text, separated by '|'. The first pair
    // gathers the extensions of the next four, and the dialog starts with it.
    QFileDialog dialog(this, QStringLiteral("Seleccionar el archivo a importar"),
                       m_workspace.options.StatementFolder,
                       qtFileFilter(QStringLiteral("Archivos de importación (*.csv;*.txt;*.n43;*.ofx;*.qif)|*.csv;*.txt;*.n43;*.ofx;*.qif|"
                                                   "Archivos delimitados (*.csv;*.txt)|*.csv;*.txt|"
                                                   "Archivos AEB 43 (*.n43)|*.n43|"
                                                   "Archivos OFX (*.ofx)|*.ofx|Archivos QIF (*.qif)|*.qif|"
                                                   "Todos los archivos (*.*)|*.*")));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    setFileDialogLabels(dialog, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    SelectFile(dialog.selectedFiles().constFirst());
}

// The old choice is cleared first, so a file whose format is not recognised does not keep the
// format of the previous file. A path typed into the field does not come through here; its format
// has to be picked in the list.
void BankWebImportDialog::SelectFile(const QString &path)
{
    m_file->setText(QDir::toNativeSeparators(path));
    const WebImportFormat format = webImportFormatForFile(path);
    m_formats->clearSelection();
    m_formats->setCurrentRow(-1);
    if (format != WebImportFormat::None && m_handlers.has(format))
        m_formats->setCurrentRow(int(format));
}

// Runs for the button and for a double click on a format. Taking the focus first makes the address
// field, if it was being edited, finish and store its text before the dialog can close.
void BankWebImportDialog::buttonOKClick()
{
    m_ok->setFocus();
    // One problem is reported at a time, the file before the format, and the focus then goes to
    // the field to correct while the dialog stays open.
    const QString error = webImportFileError(m_file->text());
    if (!error.isEmpty()) {
        m_session.prompts().messageDialog(webImportValidationTitle() + QStringLiteral(":\n\n- ") + error, mtError,
                                          mbOK);
        m_file->setFocus();
        return;
    }
    const QString formatError = webImportFormatError(FormatIndex() >= 0);
    if (!formatError.isEmpty()) {
        m_session.prompts().messageDialog(webImportValidationTitle() + QStringLiteral(":\n\n- ") + formatError,
                                          mtError, mbOK);
        m_formats->setFocus();
        return;
    }
    m_chosen = FileName();
    accept();
}

void BankWebImportDialog::buttonAideClick() { ShowHelp(m_session.prompts(), HelpContext::BankWebImport); }

// True means that a handler was called, not that anything was imported, as its outcome is not
// reported back. False means the dialog was cancelled or the format has no handler.
bool runWebImport(AccountSession &session, const Workspace &workspace, const WebImportHandlers &handlers,
                  QWidget *parent)
{
    QString path;
    int format = -1;
    {
        // The inner block destroys the dialog before the handler runs, so both choices are copied
        // out first and the handler's own windows do not open on top of it.
        BankWebImportDialog dialog(session, workspace, handlers, parent);
        if (runImportDialog(dialog) != QDialog::Accepted)
            return false;
        path = dialog.FileName();
        format = dialog.FormatIndex();
    }
    const auto *handler = handlers.of(WebImportFormat(format));
    // Both tests are needed: the pointer is null when no format matches, -1 included, and the
    // function it leads to can be empty, in which case calling it would throw.
    if (!handler || !*handler) {
        session.prompts().showMessage(webImportUnavailableFormatMessage(), mtInformation, mbOK);
        return false;
    }
    (*handler)(path);
    return true;
}
