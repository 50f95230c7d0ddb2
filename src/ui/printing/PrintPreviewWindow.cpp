#include "PrintPreviewWindow.h"

#include "PreviewPages.h"
#include "PrintJob.h"
#include "Settings.h"
#include "UserPrompts.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QScrollArea>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace {
const QString kZoomSetting = QStringLiteral("PreviewZoom");

// The toolbar's small pictures: a printer, a printer with one sheet, a
// sheet with a ruler, a cross.
QIcon toolIcon(int kind)
{
    const qreal dpr = 2.0;
    QPixmap pm(int(24 * dpr), int(24 * dpr));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x2F, 0x4F, 0x7F);
    p.setPen(QPen(ink, 1.4));
    switch (kind) {
    case 0: // all pages: a printer with a stack of sheets
    case 1: // one page: a printer with one sheet
        if (kind == 0) {
            p.setBrush(Qt::white);
            p.drawRect(QRectF(9, 1.5, 10, 8));
        }
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 3.5, 10, 8));
        p.setBrush(QColor(0xB8, 0xC8, 0xE0));
        p.drawRoundedRect(QRectF(2.5, 10, 19, 8), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 15, 12, 6.5));
        break;
    case 2: // set-up: a sheet and a ruler
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 2.5, 13, 18));
        p.setPen(QPen(QColor(0xB0, 0x70, 0x20), 1.4));
        p.drawLine(QPointF(9, 22), QPointF(22, 9));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(11 + 3 * i, 20 - 3 * i), QPointF(13 + 3 * i, 22 - 3 * i));
        break;
    default: // close
        p.setPen(QPen(QColor(0xB0, 0x30, 0x30), 2.4));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    }
    return QIcon(pm);
}

double screenDpi(const QWidget *w)
{
    return w->logicalDpiX() > 0 ? w->logicalDpiX() : 96.0;
}
} // namespace

// ---- Paint area --------------------------------------------------------------------------------

PreviewPaintArea::PreviewPaintArea(const printing::Printout &printout, QWidget *parent)
    : QWidget(parent), m_printout(printout)
{
    setObjectName(QStringLiteral("PaintPreview"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewPaintArea::showPage(int page, double zoom)
{
    const QSize sheet = printing::pageSizePixels(m_printout.orientation(), screenDpi(this));
    const QSize size(int(std::lround(sheet.width() * zoom)), int(std::lround(sheet.height() * zoom)));
    if (page != m_page || size != this->size() || zoom != m_zoom)
        m_imagePage = -1;
    m_page = page;
    m_zoom = zoom;
    setFixedSize(size);
    update();
}

const QImage &PreviewPaintArea::pageImage()
{
    if (m_imagePage != m_page || m_image.isNull()) {
        const qreal dpr = devicePixelRatioF();
        m_image = printing::renderPageImage(m_printout, m_page, screenDpi(this) * m_zoom * dpr);
        m_image.setDevicePixelRatio(dpr);
        m_imagePage = m_page;
    }
    return m_image;
}

void PreviewPaintArea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect all = rect();
    p.fillRect(all, Qt::white);
    p.drawImage(QRectF(all), pageImage());
    // A frame, then a shadow down the right edge and along the bottom.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(all.adjusted(0, 0, -1, -1));
    p.fillRect(QRect(all.right() - 1, 0, 2, all.height()), Qt::black);
    p.fillRect(QRect(0, all.bottom() - 1, all.width(), 2), Qt::black);
}

// ---- Window ------------------------------------------------------------------------------------

QStringList PrintPreviewWindow::zoomEntries()
{
    QStringList entries;
    for (int z : {400, 375, 350, 325, 300, 275, 225, 200, 175, 150, 125, 120, 115, 110, 100, 95, 90, 85, 80, 75, 70,
                  65, 60, 55, 50, 45, 40, 35, 30, 25, 20, 15, 10, 5})
        entries.append(QString::number(z) + QStringLiteral(" %"));
    return entries;
}

double PrintPreviewWindow::zoomFactor(const QString &entry)
{
    bool ok = false;
    const double percent = entry.left(entry.size() - 2).toDouble(&ok);
    return ok && percent > 0 ? percent / 100.0 : 1.0;
}

std::function<int(PrintPreviewWindow &)> PrintPreviewWindow::runForTesting;

PrintPreviewWindow::PrintPreviewWindow(UserPrompts &prompts, const printing::Printout &printout, Settings *settings,
                                       QWidget *parent)
    : QDialog(parent), m_prompts(prompts), m_printout(printout), m_settings(settings)
{
    setObjectName(QStringLiteral("FormPreview"));
    setWindowTitle(QStringLiteral("Vista preliminar"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowState(Qt::WindowMaximized);

    toolBar = new QToolBar;
    toolBar->setObjectName(QStringLiteral("BarPreview"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->setIconSize(QSize(24, 24));
    toolBar->addWidget(new QLabel(QStringLiteral(" Página ")));
    ComboPage = new QComboBox;
    ComboPage->setObjectName(QStringLiteral("ComboPage"));
    ComboPage->setMinimumContentsLength(5);
    ComboPage->setMaxVisibleItems(20);
    toolBar->addWidget(ComboPage);
    LabelPage = new QLabel;
    LabelPage->setObjectName(QStringLiteral("LabelPage"));
    LabelPage->setText(QStringLiteral("de"));
    LabelPage->setContentsMargins(6, 0, 6, 0);
    LabelPage->setMinimumWidth(LabelPage->fontMetrics().horizontalAdvance(QStringLiteral("de  00000")) + 12);
    toolBar->addWidget(LabelPage);
    toolBar->addSeparator();
    toolBar->addWidget(new QLabel(QStringLiteral(" Zoom ")));
    ComboZoom = new QComboBox;
    ComboZoom->setObjectName(QStringLiteral("ComboZoom"));
    ComboZoom->addItems(zoomEntries());
    ComboZoom->setMaxVisibleItems(34);
    toolBar->addWidget(ComboZoom);
    toolBar->addSeparator();
    const auto action = [this](const QString &text, const QString &hint, const char *name, int icon) {
        QAction *a = toolBar->addAction(toolIcon(icon), text);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(hint);
        a->setStatusTip(hint);
        return a;
    };
    ButtonPrintAll = action(QStringLiteral("Imprimir todo"), QStringLiteral("Imprimir todas las páginas"),
                            "ButtonPrintAll", 0);
    ButtonPrintPage = action(QStringLiteral("Imprimir página"), QStringLiteral("Imprimir la página actual"),
                             "ButtonPrintPage", 1);
    ButtonConfigure = action(QStringLiteral("Configurar"), QStringLiteral("Configurar la impresión"),
                             "ButtonConfigure", 2);
    toolBar->addSeparator();
    ButtonClose = action(QStringLiteral("Cerrar"), QStringLiteral("Cerrar vista preliminar"), "dxBarButton1", 3);

    PaintPreview = new PreviewPaintArea(m_printout);
    PaintPreview->setContextMenuPolicy(Qt::DefaultContextMenu);
    scrollBox = new QScrollArea;
    scrollBox->setObjectName(QStringLiteral("ScrollBox1"));
    scrollBox->setWidget(PaintPreview);
    scrollBox->setWidgetResizable(false);
    // Centred when narrower than the view.
    scrollBox->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scrollBox->setBackgroundRole(QPalette::Dark);

    PopupMenuPreview = new QMenu(this);
    PopupMenuPreview->setObjectName(QStringLiteral("PopupMenuPreview"));
    PopupMenuPreview->addAction(QStringLiteral("Imprimir todas las páginas"), this, &PrintPreviewWindow::printAll);
    PopupMenuPreview->addAction(QStringLiteral("Imprimir la página en curso"), this,
                                &PrintPreviewWindow::printCurrentPage);
    PopupMenuPreview->addSeparator();
    PopupMenuPreview->addAction(QStringLiteral("Configurar la impresora"), this, &PrintPreviewWindow::configure);
    PopupMenuPreview->addSeparator();
    PopupMenuPreview->addAction(QStringLiteral("Cerrar la vista preliminar"), this, &QDialog::reject);
    PaintPreview->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PaintPreview, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenuPreview->popup(PaintPreview->mapToGlobal(pos)); });

    statusBar = new QStatusBar;
    statusBar->setSizeGripEnabled(false);
    statusPanel = new QLabel(QStringLiteral("Vista preliminar"));
    statusPanel->setObjectName(QStringLiteral("StatusPanel0"));
    statusBar->addWidget(statusPanel, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(scrollBox, 1);
    layout->addWidget(statusBar);

    connect(ButtonPrintAll, &QAction::triggered, this, &PrintPreviewWindow::printAll);
    connect(ButtonPrintPage, &QAction::triggered, this, &PrintPreviewWindow::printCurrentPage);
    connect(ButtonConfigure, &QAction::triggered, this, &PrintPreviewWindow::configure);
    connect(ButtonClose, &QAction::triggered, this, &QDialog::reject);
    connect(ComboPage, &QComboBox::currentIndexChanged, this, [this] {
        applyZoom();
        updatePageLabels();
    });
    connect(ComboZoom, &QComboBox::currentIndexChanged, this, [this] { applyZoom(); });

    // The pages, then the zoom kept from the last preview.
    buildPages();
    int zoom = m_settings ? m_settings->readValueDef(kZoomSetting, kDefaultZoom).toInt() : kDefaultZoom;
    if (zoom < 0 || zoom >= ComboZoom->count())
        zoom = kDefaultZoom;
    {
        const QSignalBlocker block(ComboZoom);
        ComboZoom->setCurrentIndex(zoom);
    }
    applyZoom();

    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1024, 768);
    resize(screen.size() * 9 / 10);
}

void PrintPreviewWindow::buildPages()
{
    const int count = std::max(1, m_printout.pageCount());
    const QSignalBlocker block(ComboPage);
    ComboPage->clear();
    QStringList numbers;
    numbers.reserve(count);
    for (int i = 1; i <= count; ++i)
        numbers.append(QString::number(i));
    ComboPage->addItems(numbers);
    ComboPage->setCurrentIndex(0);
    updatePageLabels();
}

void PrintPreviewWindow::updatePageLabels()
{
    LabelPage->setText(QStringLiteral("de  %1").arg(ComboPage->count()));
    statusPanel->setText(QStringLiteral("Página %1 de %2").arg(ComboPage->currentIndex() + 1).arg(ComboPage->count()));
}

int PrintPreviewWindow::currentPage() const { return std::max(0, ComboPage->currentIndex()); }

double PrintPreviewWindow::zoom() const
{
    return ComboZoom->currentIndex() < 0 ? 1.0 : zoomFactor(ComboZoom->currentText());
}

QSize PrintPreviewWindow::paintSize() const { return PaintPreview->size(); }

void PrintPreviewWindow::applyZoom() { PaintPreview->showPage(currentPage(), zoom()); }

void PrintPreviewWindow::printAll()
{
    if (ComboPage->count() == 0) {
        m_prompts.showInfo(QStringLiteral("Vista preliminar"), QStringLiteral("Ninguna página para imprimir"), QString());
        return;
    }
    const printing::PageRangePrintout pages(m_printout, 0, -1, QStringLiteral("Impresión de páginas"));
    runPrintout(m_prompts, this, pages);
}

void PrintPreviewWindow::printCurrentPage()
{
    if (ComboPage->currentIndex() < 0) {
        m_prompts.showInfo(QStringLiteral("Vista preliminar"), QStringLiteral("Ninguna página para imprimir"), QString());
        return;
    }
    const int page = currentPage();
    const printing::PageRangePrintout one(m_printout, page, page, QStringLiteral("Impresión de la página"));
    runPrintout(m_prompts, this, one);
}

void PrintPreviewWindow::configure()
{
    QPrinter *kept = keptPrinter(this);
    QPrinter &printer = kept ? *kept : m_ownPrinter;
    // The set-up opens on the printout's own orientation.
    printer.setPageOrientation(m_printout.orientation());
    if (!runPageSetup(this, printer))
        return;
    if (printer.pageLayout().orientation() != m_printout.orientation()) {
        if (m_printout.orientation() == QPageLayout::Landscape)
            m_prompts.showInfo(QStringLiteral("Configurar impresión"),
                               QStringLiteral("Solo se permite orientación horizontal para este informe"), QString());
        printer.setPageOrientation(m_printout.orientation());
    }
    // The pages again, from the first.
    buildPages();
    applyZoom();
}

void PrintPreviewWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    applyZoom();
}

void PrintPreviewWindow::done(int result)
{
    if (m_settings)
        m_settings->writeValue(kZoomSetting, ComboZoom->currentIndex() < 0 ? kDefaultZoom : ComboZoom->currentIndex());
    QDialog::done(result);
}
