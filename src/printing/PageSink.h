#pragma once

// Every printout draws through a page sink: texts at millimetre positions
// measured from the corner of the sheet, rules, rounded boxes, free drawings
// (charts, rich text) and page breaks. The same drawing goes to the printer,
// to a PDF file, to the preview and, in tests, to a recording sink.

#include <QColor>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <functional>

class QPainter;

namespace printing {

// A printed font: "Arial" at a size in points, black unless stated.
struct PrintFont
{
    double points = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor colour = Qt::black;
    QString family = QStringLiteral("Arial");

    static PrintFont regular(double points) { PrintFont f; f.points = points; return f; }
    static PrintFont bolded(double points) { PrintFont f; f.points = points; f.bold = true; return f; }
    static PrintFont italics(double points) { PrintFont f; f.points = points; f.italic = true; return f; }
    bool operator==(const PrintFont &) const = default;
};

// Text drawn from its left edge at x, or ending at x.
enum class TextAlign { Left, Right };

// A pen, its width in tenths of a millimetre.
struct PrintPen
{
    int tenthMm = 2;
    QColor colour = Qt::black;
    bool dashed = false;
    bool operator==(const PrintPen &) const = default;
};

// The vertical advance of "step n" of the printouts: n - 3 millimetres
// (step 8 is 5 mm, step 7 is 4 mm, step 4 is 1 mm).
constexpr double stepMm(int n) { return n - 3; }

class PageSink
{
public:
    virtual ~PageSink() = default;

    // The text's top-left corner at (x, y) mm; right-aligned text ends at x.
    virtual void drawText(double xMm, double yMm, const QString &text, const PrintFont &font,
                          TextAlign align = TextAlign::Left) = 0;
    virtual void drawLine(double x1Mm, double y1Mm, double x2Mm, double y2Mm, const PrintPen &pen) = 0;
    // A rectangle with rounded corners; the corner ellipse measures
    // cornerWidthMm by cornerHeightMm.
    virtual void drawRoundedRect(const QRectF &rectMm, double cornerWidthMm, double cornerHeightMm,
                                 const PrintPen &pen) = 0;
    // Hands a painter to `draw`, with the area `rectMm` of the page in the
    // painter's own coordinates (a chart, a rich-text page). A sink without
    // a painter (the recording sink) only notes that a drawing was there.
    using Drawing = std::function<void(QPainter &painter, const QRectF &deviceRect)>;
    virtual void drawFreely(const QRectF &rectMm, const QString &what, const Drawing &draw) = 0;
    // Ends the current page and starts the next.
    virtual void newPage() = 0;
};

// A printout laid out in pages: how many, and how to draw any one of them.
// Pages are drawn one at a time so that a preview shows the first page of a
// long register at once and a PDF never holds more than one page in memory.
class Printout
{
public:
    virtual ~Printout() = default;

    // The name of the job in the print queue (also the PDF's title).
    virtual QString jobTitle() const = 0;
    virtual QPageLayout::Orientation orientation() const { return QPageLayout::Portrait; }
    // At least 1: an empty printout still prints its headers.
    virtual int pageCount() const = 0;
    // Draws page `index` (from 0) on the current page of the sink.
    virtual void drawPage(int index, PageSink &sink) const = 0;
};

// Draws the pages first..last (from 0; -1 for the last page) with a page
// break between two pages, and none after the last.
void drawPrintout(const Printout &printout, PageSink &sink, int first = 0, int last = -1);

// The sheet the printouts are laid out for: A4 in the printout's orientation.
QPageLayout a4Layout(QPageLayout::Orientation orientation);

} // namespace printing
