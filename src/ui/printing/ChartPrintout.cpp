/*
 * Prints a chart view on one landscape page: printChart() wraps the view in a printout for
 * runPrintout(), and drawPage() hands the sink a function that renders the view.
 */
#include "ui/printing/ChartPrintout.h"

#include "ui/printing/PrintJob.h"

#include <QChartView>
#include <QPainter>

ChartPrintout::ChartPrintout(QChartView *view, QString jobTitle) : m_view(view), m_jobTitle(std::move(jobTitle)) {}

void ChartPrintout::drawPage(int index, printing::PageSink &sink) const
{
    Q_UNUSED(index);
    // The chart fills the sheet inside a 10 mm border, keeping its proportions.
    const QRectF area(10, 10, 297 - 20, 210 - 20);
    // A guarded copy goes into the function, so a view destroyed before the drawing leaves the
    // area empty.
    QPointer<QChartView> view = m_view;
    sink.drawFreely(area, QStringLiteral("chart"), [view](QPainter &painter, const QRectF &rect) {
        if (!view)
            return;
        const QSizeF source = view->size();
        QRectF target = rect;
        if (source.width() > 0 && source.height() > 0) {
            // The tighter side decides: an 800 x 600 view in a 277 x 190 area becomes about 253 x
            // 190, at the top left.
            const QSizeF fitted = source.scaled(rect.size(), Qt::KeepAspectRatio);
            target = QRectF(rect.topLeft(), fitted);
        }
        painter.setRenderHint(QPainter::Antialiasing);
        view->render(&painter, target, view->rect());
    });
}

bool printChart(UserPrompts &prompts, QWidget *parent, QChartView *view, const QString &jobTitle)
{
    if (!view)
        return false;
    return runPrintout(prompts, parent, ChartPrintout(view, jobTitle));
}
