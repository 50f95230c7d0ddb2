/*
 * Lets the user leaf through a printout, zoom it and send it to a printer. The page and zoom lists
 * hold the state: applyZoom() reads both and passes them to the paint area, which resizes itself
 * at once but renders the picture only when it has to paint. buildPages() refills the page list
 * with its signals blocked, so its callers must call applyZoom() afterwards. The print commands
 * wrap the printout in a page range and hand it to runPrintout(). The constructor restores the
 * zoom index that done() stores.
 */
#include "ui/printing/PrintPreviewWindow.h"

#include "printing/PreviewPages.h"
#include "ui/printing/PrintJob.h"
#include "storage/Settings.h"
#include "model/UserPrompts.h"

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
    // The pixmap has 48 by 48 device pixels for a 24 by 24 icon; since it carries the ratio, the
    // coordinates below stay in the 24-unit space.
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
        // The rear sheet goes first so that the front sheet and the printer body, drawn next,
        // cover part of it.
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
        // The ticks start on the ruler's line, where x + y is 31: the first runs from (11, 20) to
        // (13, 22), the last from (20, 11) to (22, 13).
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
    // A zero here would give a sheet without size, hence the fallback.
    return w->logicalDpiX() > 0 ? w->logicalDpiX() : 96.0;
}
} // namespace

// ---- Paint area --------------------------------------------------------------------------------

PreviewPaintArea::PreviewPaintArea(const printing::Printout &printout, QWidget *parent)
    : QWidget(parent), m_printout(printout)
{
    setObjectName(QStringLiteral("PaintPreview"));
    // Qt no longer clears the background before a paint, so paintEvent() has to cover the whole
    // widget itself; its white fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Sets the widget's fixed size to the sheet at the given zoom, which is what the scroll area
// scrolls over. A sheet of 800 by 1100 pixels at 0.75 becomes 600 by 825. Nothing is rendered
// here; update() only asks for a paint.
void PreviewPaintArea::showPage(int page, double zoom)
{
    const QSize sheet = printing::pageSizePixels(m_printout.orientation(), screenDpi(this));
    const QSize size(int(std::lround(sheet.width() * zoom)), int(std::lround(sheet.height() * zoom)));
    // -1 matches no page, so the next pageImage() renders again. Comparing the size as well
    // catches a changed screen resolution or orientation while page and zoom stay the same.
    if (page != m_page || size != this->size() || zoom != m_zoom)
        m_imagePage = -1;
    m_page = page;
    m_zoom = zoom;
    setFixedSize(size);
    update();
}

// Keeps one rendered page and reuses it for repeated paints, such as those caused by scrolling.
// The reference points to the member, so its content changes with the next rendering.
const QImage &PreviewPaintArea::pageImage()
{
    if (m_imagePage != m_page || m_image.isNull()) {
        const qreal dpr = devicePixelRatioF();
        // Rendering in device pixels keeps the text sharp: 96 dpi at zoom 0.5 on a screen of ratio
        // 2 gives 96 dots per inch. The ratio set on the image afterwards brings it back to the
        // widget's logical size.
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
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so without
    // the adjustment its right and bottom edges would be clipped.
    p.drawRect(all.adjusted(0, 0, -1, -1));
    // right() is the last column inside the widget: at a width of 100 the strip fills columns 98
    // and 99.
    p.fillRect(QRect(all.right() - 1, 0, 2, all.height()), Qt::black);
    p.fillRect(QRect(0, all.bottom() - 1, all.width(), 2), Qt::black);
}

// ---- Window ------------------------------------------------------------------------------------

QStringList PrintPreviewWindow::zoomEntries()
{
    QStringList entries;
    // The order matters beyond display: the setting and kDefaultZoom are positions in this list.
    // Index 14 is "100 %"; inserting or removing an entry before it shifts both the default and
    // the meaning of stored values.
    for (int z : {400, 375, 350, 325, 300, 275, 225, 200, 175, 150, 125, 120, 115, 110, 100, 95, 90, 85, 80, 75, 70,
                  65, 60, 55, 50, 45, 40, 35, 30, 25, 20, 15, 10, 5})
        entries.append(QString::number(z) + QStringLiteral(" %"));
    return entries;
}

double PrintPreviewWindow::zoomFactor(const QString &entry)
{
    bool ok = false;
    // Cuts the two closing characters " %" that zoomEntries() appends. Text that leaves no
    // positive number yields 1.0, so the result is always above zero.
    const double percent = entry.left(entry.size() - 2).toDouble(&ok);
    return ok && percent > 0 ? percent / 100.0 : 1.0;
}

PrintPreviewWindow::PrintPreviewWindow(UserPrompts &prompts, const printing::Printout &printout, Settings *settings,
                                       QWidget *parent)
    : QDialog(parent), m_prompts(prompts), m_printout(printout), m_settings(settings)
{
    setObjectName(QStringLiteral("FormPreview"));
    setWindowTitle(QStringLiteral("Vista preliminar"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowState(Qt::WindowMaximized);

    m_toolBar = new QToolBar;
    m_toolBar->setObjectName(QStringLiteral("BarPreview"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setIconSize(QSize(24, 24));
    m_toolBar->addWidget(new QLabel(QStringLiteral(" Página ")));
    m_pageCombo = new QComboBox;
    m_pageCombo->setObjectName(QStringLiteral("ComboPage"));
    m_pageCombo->setMinimumContentsLength(5);
    m_pageCombo->setMaxVisibleItems(20);
    m_toolBar->addWidget(m_pageCombo);
    m_pageCountLabel = new QLabel;
    m_pageCountLabel->setObjectName(QStringLiteral("LabelPage"));
    m_pageCountLabel->setText(QStringLiteral("de"));
    m_pageCountLabel->setContentsMargins(6, 0, 6, 0);
    // Room for a five-digit count, plus 12 for the two side margins of 6, so the toolbar doesn't
    // shift when the count changes.
    m_pageCountLabel->setMinimumWidth(m_pageCountLabel->fontMetrics().horizontalAdvance(QStringLiteral("de  00000")) + 12);
    m_toolBar->addWidget(m_pageCountLabel);
    m_toolBar->addSeparator();
    m_toolBar->addWidget(new QLabel(QStringLiteral(" Zoom ")));
    m_zoomCombo = new QComboBox;
    m_zoomCombo->setObjectName(QStringLiteral("ComboZoom"));
    m_zoomCombo->addItems(zoomEntries());
    m_zoomCombo->setMaxVisibleItems(34);
    m_toolBar->addWidget(m_zoomCombo);
    m_toolBar->addSeparator();
    // Adds one toolbar button; `icon` is the picture number toolIcon() expects.
    const auto action = [this](const QString &text, const QString &hint, const char *name, int icon) {
        QAction *a = m_toolBar->addAction(toolIcon(icon), text);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(hint);
        a->setStatusTip(hint);
        return a;
    };
    m_printAllAction = action(QStringLiteral("Imprimir todo"), QStringLiteral("Imprimir todas las páginas"),
                            "ButtonPrintAll", 0);
    m_printPageAction = action(QStringLiteral("Imprimir página"), QStringLiteral("Imprimir la página actual"),
                             "ButtonPrintPage", 1);
    m_configureAction = action(QStringLiteral("Configurar"), QStringLiteral("Configurar la impresión"),
                             "ButtonConfigure", 2);
    m_toolBar->addSeparator();
    m_closeAction = action(QStringLiteral("Cerrar"), QStringLiteral("Cerrar vista preliminar"), "dxBarButton1", 3);

    m_paintArea = new PreviewPaintArea(m_printout);
    m_paintArea->setContextMenuPolicy(Qt::DefaultContextMenu);
    m_scrollArea = new QScrollArea;
    m_scrollArea->setObjectName(QStringLiteral("ScrollBox1"));
    m_scrollArea->setWidget(m_paintArea);
    // The paint area sets its own size in showPage(); a resizable widget would be stretched to the
    // view instead.
    m_scrollArea->setWidgetResizable(false);
    // Centred when narrower than the view.
    m_scrollArea->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scrollArea->setBackgroundRole(QPalette::Dark);

    m_previewMenu = new QMenu(this);
    m_previewMenu->setObjectName(QStringLiteral("PopupMenuPreview"));
    m_previewMenu->addAction(QStringLiteral("Imprimir todas las páginas"), this, &PrintPreviewWindow::printAll);
    m_previewMenu->addAction(QStringLiteral("Imprimir la página en curso"), this,
                                &PrintPreviewWindow::printCurrentPage);
    m_previewMenu->addSeparator();
    m_previewMenu->addAction(QStringLiteral("Configurar la impresora"), this, &PrintPreviewWindow::configure);
    m_previewMenu->addSeparator();
    m_previewMenu->addAction(QStringLiteral("Cerrar la vista preliminar"), this, &QDialog::reject);
    // With this policy Qt emits the signal connected below. Its position is relative to the paint
    // area, so it is mapped to the screen before the menu opens.
    m_paintArea->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_paintArea, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_previewMenu->popup(m_paintArea->mapToGlobal(pos)); });

    m_statusBar = new QStatusBar;
    m_statusBar->setSizeGripEnabled(false);
    m_statusLabel = new QLabel(QStringLiteral("Vista preliminar"));
    m_statusLabel->setObjectName(QStringLiteral("StatusPanel0"));
    m_statusBar->addWidget(m_statusLabel, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_scrollArea, 1);
    layout->addWidget(m_statusBar);

    connect(m_printAllAction, &QAction::triggered, this, &PrintPreviewWindow::printAll);
    connect(m_printPageAction, &QAction::triggered, this, &PrintPreviewWindow::printCurrentPage);
    connect(m_configureAction, &QAction::triggered, this, &PrintPreviewWindow::configure);
    connect(m_closeAction, &QAction::triggered, this, &QDialog::reject);
    // Handles a page chosen by the user. Code that changes the list under a signal blocker has to
    // do both steps itself.
    connect(m_pageCombo, &QComboBox::currentIndexChanged, this, [this] {
        applyZoom();
        updatePageLabels();
    });
    connect(m_zoomCombo, &QComboBox::currentIndexChanged, this, [this] { applyZoom(); });

    // The pages, then the zoom kept from the last preview.
    buildPages();
    // The stored index is checked against the list: with 34 entries, 34 or -1 falls back to the
    // default.
    int zoom = m_settings ? m_settings->readValueDef(kZoomSetting, kDefaultZoom).toInt() : kDefaultZoom;
    if (zoom < 0 || zoom >= m_zoomCombo->count())
        zoom = kDefaultZoom;
    {
        // Blocked because the explicit applyZoom() below is needed anyway: choosing index 0,
        // already current after the list was filled, would emit no signal.
        const QSignalBlocker block(m_zoomCombo);
        m_zoomCombo->setCurrentIndex(zoom);
    }
    applyZoom();

    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1024, 768);
    resize(screen.size() * 9 / 10);
}

void PrintPreviewWindow::buildPages()
{
    // A printout that reports no pages still gets one entry, so the list has a current page after
    // this call.
    const int count = std::max(1, m_printout.pageCount());
    const QSignalBlocker block(m_pageCombo);
    m_pageCombo->clear();
    QStringList numbers;
    numbers.reserve(count);
    for (int i = 1; i <= count; ++i)
        numbers.append(QString::number(i));
    m_pageCombo->addItems(numbers);
    m_pageCombo->setCurrentIndex(0);
    // The blocked signal would otherwise have refreshed the labels.
    updatePageLabels();
}

void PrintPreviewWindow::updatePageLabels()
{
    m_pageCountLabel->setText(QStringLiteral("de  %1").arg(m_pageCombo->count()));
    m_statusLabel->setText(QStringLiteral("Página %1 de %2").arg(m_pageCombo->currentIndex() + 1).arg(m_pageCombo->count()));
}

// Without a selection the index is -1; the paint area then gets page 0.
int PrintPreviewWindow::currentPage() const { return std::max(0, m_pageCombo->currentIndex()); }

double PrintPreviewWindow::zoom() const
{
    return m_zoomCombo->currentIndex() < 0 ? 1.0 : zoomFactor(m_zoomCombo->currentText());
}

QSize PrintPreviewWindow::paintSize() const { return m_paintArea->size(); }

void PrintPreviewWindow::applyZoom() { m_paintArea->showPage(currentPage(), zoom()); }

void PrintPreviewWindow::printAll()
{
    if (m_pageCombo->count() == 0) {
        m_prompts.showInfo(QStringLiteral("Vista preliminar"), QStringLiteral("Ninguna página para imprimir"), QString());
        return;
    }
    const printing::PageRangePrintout pages(m_printout, 0, -1, QStringLiteral("Impresión de páginas"));
    // The wrapper lives only for this call. The result of the print run is not used: the preview
    // stays open either way.
    runPrintout(m_prompts, this, pages);
}

void PrintPreviewWindow::printCurrentPage()
{
    if (m_pageCombo->currentIndex() < 0) {
        m_prompts.showInfo(QStringLiteral("Vista preliminar"), QStringLiteral("Ninguna página para imprimir"), QString());
        return;
    }
    const int page = currentPage();
    // First and last are the same index, counted from 0: with "3" chosen in the list both are 2.
    const printing::PageRangePrintout one(m_printout, page, page, QStringLiteral("Impresión de la página"));
    runPrintout(m_prompts, this, one);
}

// Works on the printer that keptPrinter() finds for this window, else on the preview's own, so an
// accepted set-up stays in that object. A cancelled set-up leaves the page and zoom shown as they
// were.
void PrintPreviewWindow::configure()
{
    QPrinter *kept = keptPrinter(this);
    QPrinter &printer = kept ? *kept : m_ownPrinter;
    // The set-up opens on the printout's own orientation.
    printer.setPageOrientation(m_printout.orientation());
    if (!runPageSetup(this, printer))
        return;
    // The printout's orientation wins over the one chosen. A landscape printout set to portrait is
    // put back with a message; a portrait one is put back silently.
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
    // The sheet size depends on the widget's logical resolution, so it is worked out again on
    // showing. If nothing differs, the rendered picture is kept.
    applyZoom();
}

// The toolbar's and the menu's close commands go through reject(), which ends here, so the zoom is
// saved in one place. Without settings nothing is stored.
void PrintPreviewWindow::done(int result)
{
    if (m_settings)
        m_settings->writeValue(kZoomSetting, m_zoomCombo->currentIndex() < 0 ? kDefaultZoom : m_zoomCombo->currentIndex());
    QDialog::done(result);
}
