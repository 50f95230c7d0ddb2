#pragma once

// A page sink that keeps what was drawn, page by page, for tests: texts with
// their positions and fonts, rules, boxes and free drawings.

#include "printing/PageSink.h"

#include <QList>

namespace printing {

struct PrintedItem
{
    enum Kind { Text, Line, RoundedRect, Drawing };
    Kind kind = Text;
    int page = 0; // from 0
    double x = 0, y = 0;   // text position, line start, box top-left
    double x2 = 0, y2 = 0; // line end, box bottom-right
    QString text;          // the text, or what a free drawing shows
    PrintFont font;
    TextAlign align = TextAlign::Left;
    PrintPen pen;
    double cornerWidth = 0, cornerHeight = 0;
};

class RecordingSink : public PageSink
{
public:
    void drawText(double xMm, double yMm, const QString &text, const PrintFont &font, TextAlign align) override;
    void drawLine(double x1Mm, double y1Mm, double x2Mm, double y2Mm, const PrintPen &pen) override;
    void drawRoundedRect(const QRectF &rectMm, double cornerWidthMm, double cornerHeightMm,
                         const PrintPen &pen) override;
    void drawFreely(const QRectF &rectMm, const QString &what, const Drawing &draw) override;
    void newPage() override { ++m_pages; }

    int pageCount() const { return m_pages; }
    const QList<PrintedItem> &items() const { return m_items; }
    // The items of one page, of one kind.
    QList<PrintedItem> itemsOn(int page, PrintedItem::Kind kind) const;
    QStringList textsOn(int page) const;
    // The first text equal to `text` (on `page`, or on any page with -1);
    // nullptr when there is none.
    const PrintedItem *findText(const QString &text, int page = -1) const;

private:
    QList<PrintedItem> m_items;
    int m_pages = 1;
};

// Records a whole printout.
RecordingSink recordPrintout(const Printout &printout);

} // namespace printing
