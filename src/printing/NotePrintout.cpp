#include "printing/NotePrintout.h"

#include "printing/ListPrintouts.h"
#include "notes/NoteDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>
#include <tuple>
#include <vector>

namespace printing {

namespace {
// The body is laid out at this resolution, then scaled onto the device.
constexpr int kLayoutDpi = 300;
constexpr double kA4Width = 210, kA4Height = 297;

double mmToLayout(double mm) { return mm * kLayoutDpi / 25.4; }
// Far below where the layout's 32-bit positions (in 1/64 pixel) wrap round.
constexpr double kMaxLayoutHeight = 30'000'000;
// What a page can hold: a body that asks for more (a margin or a picture
// taller than a page, a letter of several pages) would make the pagination
// run for ever. Such formats are brought within a page first.
void tameForPages(QTextDocument &body, double pageWidth, double pageHeight)
{
    const double maxMargin = pageHeight / 4;
    constexpr double kMaxPoints = 96;
    std::vector<std::pair<int, QTextBlockFormat>> blocks;
    std::vector<std::tuple<int, int, QTextCharFormat>> fragments;
    for (QTextBlock b = body.begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat bf = b.blockFormat();
        bool changed = false;
        for (auto [get, set] : {std::pair{&QTextBlockFormat::topMargin, &QTextBlockFormat::setTopMargin},
                                std::pair{&QTextBlockFormat::bottomMargin, &QTextBlockFormat::setBottomMargin}}) {
            if ((bf.*get)() > maxMargin) {
                (bf.*set)(maxMargin);
                changed = true;
            }
        }
        if (bf.lineHeightType() != QTextBlockFormat::SingleHeight) {
            bf.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
            changed = true;
        }
        if (changed)
            blocks.emplace_back(b.position(), bf);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            QTextCharFormat cf = f.charFormat();
            bool big = false;
            if (cf.hasProperty(QTextFormat::FontPointSize) && cf.fontPointSize() > kMaxPoints) {
                cf.setFontPointSize(kMaxPoints);
                big = true;
            }
            if (cf.hasProperty(QTextFormat::FontPixelSize) && cf.intProperty(QTextFormat::FontPixelSize) > kMaxPoints) {
                cf.setProperty(QTextFormat::FontPixelSize, int(kMaxPoints));
                big = true;
            }
            if (cf.isImageFormat()) {
                QTextImageFormat im = cf.toImageFormat();
                const double w = im.width(), h = im.height();
                const double scale = std::min({1.0, w > 0 ? pageWidth / w : 1.0, h > 0 ? pageHeight / 2 / h : 1.0});
                if (scale < 1.0) {
                    im.setWidth(w * scale);
                    im.setHeight(h * scale);
                    cf = im;
                    big = true;
                }
            }
            if (big)
                fragments.emplace_back(f.position(), f.length(), cf);
        }
    }
    QTextCursor cursor(&body);
    for (const auto &[position, format] : blocks) {
        cursor.setPosition(position);
        cursor.setBlockFormat(format);
    }
    for (const auto &[position, length, format] : fragments) {
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
}

} // namespace

NotePrintout::NotePrintout(const QTextDocument &body, const QString &name, const QString &payee)
    : m_name(name), m_payee(payee), m_layoutDevice(1, 1, QImage::Format_RGB32)
{
    const int dotsPerMeter = qRound(kLayoutDpi / 0.0254);
    m_layoutDevice.setDotsPerMeterX(dotsPerMeter);
    m_layoutDevice.setDotsPerMeterY(dotsPerMeter);
    // A note's copy: its pictures come from the body only, never from a file.
    m_body = NoteDocument::copyOf(body);
    // Before anything is laid out; the formats count in points of 96 to the inch.
    const QRectF area = bodyArea();
    tameForPages(*m_body, area.width() * 96 / 25.4, area.height() * 96 / 25.4);
    m_body->documentLayout()->setPaintDevice(&m_layoutDevice);
    // Fonts given in pixels would shrink at the layout's resolution.
    m_body->setDefaultFont(body.defaultFont());
    QTextFrameFormat root = m_body->rootFrame()->frameFormat();
    root.setMargin(0);
    root.setPadding(0);
    m_body->rootFrame()->setFrameFormat(root);
    m_body->setPageSize(QSizeF(mmToLayout(area.width()), mmToLayout(area.height())));

    // The text layout counts positions in 1/64 of a pixel in 32 bits: a body
    // taller than that wraps round and would print as one empty page. Every
    // block must lie below the one before and within the pages counted.
    const int pages = m_body->pageCount();
    const double pageHeight = m_body->pageSize().height();
    bool wrapped = false;
    double lastTop = -1;
    QAbstractTextDocumentLayout *layout = m_body->documentLayout();
    for (QTextBlock b = m_body->begin(); b.isValid() && !wrapped; b = b.next()) {
        const QRectF r = layout->blockBoundingRect(b);
        if (r.top() < lastTop || r.bottom() > pages * pageHeight + 1 || r.bottom() > kMaxLayoutHeight)
            wrapped = true;
        lastTop = r.top();
    }
    if (wrapped || pages > kMaxPages)
        m_refusal = QStringLiteral("La nota es demasiado larga para imprimirla: ocupa más de %1 páginas.").arg(kMaxPages);
}

NotePrintout::~NotePrintout() = default;

PrintFont NotePrintout::nameFont()
{
    PrintFont f = PrintFont::bolded(12);
    f.underline = true;
    f.colour = Qt::blue;
    return f;
}

PrintFont NotePrintout::payeeFont()
{
    PrintFont f = PrintFont::bolded(10);
    f.colour = QColor(0, 0, 128); // navy
    return f;
}

QRectF NotePrintout::bodyArea() const
{
    // The header: the name's line, the payee's line when there is one, and a gap.
    const double header = m_payee.isEmpty() ? 9 : 15;
    return QRectF(MarginMm, MarginMm + header, kA4Width - 2 * MarginMm, kA4Height - 2 * MarginMm - header);
}

int NotePrintout::pageCount() const { return qMax(1, m_body->pageCount()); }

void NotePrintout::drawPage(int index, PageSink &sink) const
{
    sink.drawText(MarginMm, MarginMm, printedText(m_name), nameFont());
    if (!m_payee.isEmpty())
        sink.drawText(MarginMm, MarginMm + 6, printedText(m_payee), payeeFont());
    const QRectF area = bodyArea();
    QTextDocument *body = m_body.get();
    const QSizeF page = body->pageSize();
    sink.drawFreely(area, QStringLiteral("note page %1").arg(index + 1),
                    [body, page, index](QPainter &painter, const QRectF &device) {
                        painter.save();
                        painter.translate(device.topLeft());
                        painter.scale(device.width() / page.width(), device.height() / page.height());
                        const QRectF view(0, index * page.height(), page.width(), page.height());
                        painter.translate(0, -view.top());
                        painter.setClipRect(view);
                        QAbstractTextDocumentLayout::PaintContext context;
                        // A line that starts exactly at the page's bottom edge
                        // belongs to the next page: drawn here it would be
                        // invisible but still in the PDF's text.
                        context.clip = view.adjusted(0, 0.5, 0, -0.5);
                        context.palette.setColor(QPalette::Text, Qt::black);
                        body->documentLayout()->draw(&painter, context);
                        painter.restore();
                    });
}

} // namespace printing
