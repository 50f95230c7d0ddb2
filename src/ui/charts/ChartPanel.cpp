/*
 * Turns a computed chart result into a Qt chart with a legend of its own beside it, on screen or
 * as an image. A drawing starts by replacing the whole QChart, so title, background, axes and
 * series must be set again on the new one, in that order after the reset. The chart style then
 * picks the series to build, and the legend rows are filled from the same points. A note laid over
 * the view takes the place of the drawing when there is nothing to plot. The current chart, the
 * grid setting and the legend texts are the state carried between calls.
 */
#include "ui/charts/ChartPanel.h"

#include "charts/ChartPalette.h"
#include "ui/widgets/MoneyChartAxis.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QScrollArea>
#include <QStackedBarSeries>
#include <QBarSet>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Up to this many points each bar is a set of its own; beyond it the bars of
// one colour share a set (the legend beside the chart names them all anyway).
constexpr int kBarSetsPerPoint = 40;

double toReal(Money m) { return chartCoordinate(m); }

// The legend's amounts, as every amount on screen: "3.988.027,65".
QString valueText(Money m) { return m.toNumber(); }

// Styles 1 to 3 shade along the bar's length: 1 and 2 run from light at the top (or left) to dark
// at the other end, 3 the other way round. Styles 4 and 5 shade across it. Any other number gives
// the flat colour. ObjectMode makes the coordinates relative to each bar, so a short bar shows the
// whole gradient too.
QBrush barBrush(const QColor &c, int style, bool horizontal)
{
    switch (style) {
    case 1: case 2: case 3: { // gradient along the bar
        QLinearGradient g(0, 0, horizontal ? 1 : 0, horizontal ? 0 : 1);
        g.setCoordinateMode(QGradient::ObjectMode);
        const bool reversed = style == 3;
        g.setColorAt(reversed ? 1 : 0, c.lighter(150));
        g.setColorAt(reversed ? 0 : 1, c.darker(115));
        return g;
    }
    case 4: case 5: { // cylinder / ellipse: light in the middle, across the bar
        QLinearGradient g(0, 0, horizontal ? 0 : 1, horizontal ? 1 : 0);
        g.setCoordinateMode(QGradient::ObjectMode);
        g.setColorAt(0, c.darker(125));
        g.setColorAt(0.45, c.lighter(140));
        g.setColorAt(1, c.darker(125));
        return g;
    }
    default:
        return c;
    }
}

// Hides Qt's legend because the panel shows its own. The chart has no owner until it is handed to
// a view.
QChart *newChart()
{
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    // Room on the right for half of the last value label ("25.000,00"), which
    // is centred on the end of the axis.
    chart->setMargins(QMargins(8, 8, 40, 8));
    return chart;
}

} // namespace

// The note is a child of the view but in no layout, so its geometry is set by hand in draw() and
// resizeEvent(). drawNothing() comes last because it uses the chart, the legend layout and the
// note created above it.
ChartPanel::ChartPanel(QWidget *parent) : QWidget(parent)
{
    m_chart = newChart();
    m_view = new QChartView(m_chart);
    m_view->setObjectName(QStringLiteral("ChartGraphiques"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumSize(300, 240);

    m_legend = new QWidget;
    m_legend->setObjectName(QStringLiteral("ChartLegend"));
    m_legend->setAutoFillBackground(true);
    QPalette pal = m_legend->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_legend->setPalette(pal);
    m_legendLayout = new QVBoxLayout(m_legend);
    m_legendLayout->setContentsMargins(6, 6, 6, 6);
    m_legendLayout->setSpacing(2);
    m_legendArea = new QScrollArea;
    m_legendArea->setWidget(m_legend);
    m_legendArea->setWidgetResizable(true);
    m_legendArea->setFixedWidth(250);
    m_legendArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_emptyNote = new QLabel(m_view);
    m_emptyNote->setAlignment(Qt::AlignCenter);
    m_emptyNote->setStyleSheet(QStringLiteral("color: #505050; background: transparent;"));
    m_emptyNote->hide();

    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    l->addWidget(m_view, 1);
    l->addWidget(m_legendArea);
    drawNothing();
}

// Qt reads the title as HTML, which gives the line break; escaping keeps a "<" or "&" in a title
// as plain text. The size is at least 10 points: 9 becomes 10, 12 stays, and the -1 of a font
// sized in pixels becomes 10.
void ChartPanel::setTitle(const QString &line0, const QString &line1)
{
    QFont f = m_chart->titleFont();
    f.setBold(true);
    f.setPointSizeF(qMax(10.0, f.pointSizeF()));
    m_chart->setTitleFont(f);
    m_chart->setTitle(line0.toHtmlEscaped() + QStringLiteral("<br>") + line1.toHtmlEscaped());
}

void ChartPanel::drawNothing()
{
    // A fresh chart each time: nothing of the last drawing (series, axes) stays.
    QChart *old = m_chart;
    m_chart = newChart();
    // setChart() gives the new chart to the view and releases the old one to the caller. The old
    // chart can therefore be deleted only after this call, and must be, or it would leak.
    m_view->setChart(m_chart);
    delete old;
    setTitle(QStringLiteral("Ningún gráfico seleccionado"), QString());
    m_legendTexts.clear();
    // A layout item does not own its widget, so both are deleted. The closing stretch has no
    // widget, and deleting null does nothing.
    while (QLayoutItem *item = m_legendLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_emptyNote->hide();
}

// Reaches only the axes the chart has now. Axes added later need another call, which is why draw()
// makes one at its end; a pie has no axes, so only the setting is kept.
void ChartPanel::setGridVisible(bool on)
{
    m_grid = on;
    for (QAbstractAxis *a : m_chart->axes())
        a->setGridLineVisible(on);
}

// The gradient runs from top to bottom. Without it both colours are ignored and the background is
// white. The brush belongs to the current chart and is lost when drawNothing() replaces it.
void ChartPanel::setBackground(bool gradient, const QColor &from, const QColor &to)
{
    if (gradient) {
        QLinearGradient g(0, 0, 0, 1);
        g.setCoordinateMode(QGradient::ObjectBoundingMode);
        g.setColorAt(0, from);
        g.setColorAt(1, to);
        m_chart->setBackgroundBrush(g);
    } else {
        m_chart->setBackgroundBrush(Qt::white);
    }
}

void ChartPanel::draw(const ChartResult &r, const ChartLook &look)
{
    // Must come first: it replaces m_chart, so a title or background set before it would go with
    // the old chart.
    drawNothing();
    setTitle(r.titleLine0, r.titleLine1);
    setBackground(look.gradient, look.gradientFrom, look.gradientTo);
    m_grid = look.grid;
    const auto color = [&](const ChartPoint &p) { return chartPaletteColor(p.color, look.highColor); };
    // Outlines that stand out from the background, whatever the fill.
    const QColor backFrom = look.gradient ? look.gradientFrom : QColor(Qt::white);
    const QColor backTo = look.gradient ? look.gradientTo : QColor(Qt::white);
    // Judged against both ends of the background, which are white when there is no gradient, as in
    // setBackground(). The two places must stay in step.
    const auto outline = [&](const QColor &fill) {
        QPen pen(chartOutline(fill, backFrom, backTo));
        pen.setWidthF(1.5);
        return pen;
    };

    if (r.style == ChartStyle::Pie) {
        auto *pie = new QPieSeries;
        const Money total = r.total();
        // With a total of zero no slice is made; the empty series is still added and the note
        // explains the blank chart.
        if (!total.isZero()) {
            for (const ChartPoint &p : r.points) {
                QPieSlice *s = pie->append(p.label, toReal(p.value));
                s->setColor(color(p));
                s->setPen(outline(color(p)));
                const double share = pieShare(p.value, total);
                // Every slice with a value is named; one of no value shows none.
                s->setLabelVisible(!p.value.isZero());
                // Each share is rounded on its own, so the printed figures may not add up to 100:
                // 33.4, 33.3 and 33.3 all print as 33. Both arguments go into one arg() call, so a
                // "%2" inside a label is not replaced.
                s->setLabel(QStringLiteral("%1 %2 %").arg(p.label, QString::number(qRound(share))));
            }
            pie->setPieSize(0.6);
        } else {
            m_emptyNote->setText(QStringLiteral("Ningún importe que mostrar en este periodo"));
        }
        m_chart->addSeries(pie);
    } else {
        QStringList labels;
        for (const ChartPoint &p : r.points)
            labels << p.label;
        const bool horizontal = r.style == ChartStyle::HorizontalBars;
        auto *catAxis = new QBarCategoryAxis;
        // Without points the axis still gets one blank category.
        catAxis->append(labels.isEmpty() ? QStringList{QString()} : labels);
        Money lo, hi;
        for (int i = 0; i < r.points.size(); ++i) {
            const Money v = r.points[i].value;
            // Starting from the first value keeps 0 out of the range unless a point has it: 120,
            // 80, 200 gives 80 to 200. Whether 0 is to be added is left to the flag passed to
            // moneyAxis().
            lo = i == 0 ? v : std::min(lo, v);
            hi = i == 0 ? v : std::max(hi, v);
        }
        // Area is not in this list, so its axis is built as for bars.
        const bool lines = r.style == ChartStyle::Lines || r.style == ChartStyle::FastLines || r.style == ChartStyle::Points;
        // Bars stand on 0; every value the same gives an axis around it, bars or lines.
        QCategoryAxis *valueAxis = newMoneyChartAxis(moneyAxis(lo, hi, !lines));
        m_chart->addAxis(catAxis, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
        m_chart->addAxis(valueAxis, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
        if (!horizontal)
            catAxis->setLabelsAngle(-90);
        // Stays null for a points chart that has points, since that branch adds its own series;
        // the shared code below then skips it.
        QAbstractSeries *series = nullptr;
        if (r.style == ChartStyle::Bars || horizontal) {
            // Stacked, because each category has one real value and zeros from the other sets, so
            // the bar keeps its full width and position. Points 10, 20, 30 give the sets (10, 0,
            // 0), (0, 20, 0) and (0, 0, 30).
            QAbstractBarSeries *bars = horizontal ? static_cast<QAbstractBarSeries *>(new QHorizontalStackedBarSeries)
                                                  : static_cast<QAbstractBarSeries *>(new QStackedBarSeries);
            const bool perPoint = r.points.size() <= kBarSetsPerPoint;
            QList<QBarSet *> sets;
            // 40 points make 40 sets. From 41 on there is one set per palette colour, because a
            // set per point would need 41 x 41 values and grow with the square.
            const int setCount = perPoint ? int(r.points.size()) : kChartPaletteSize;
            for (int s = 0; s < setCount; ++s) {
                auto *set = new QBarSet(perPoint ? r.points[s].label : QString());
                const QColor c = chartPaletteColor(perPoint ? r.points[s].color : s, look.highColor);
                set->setBrush(barBrush(c, look.barStyle, horizontal));
                set->setPen(outline(c));
                for (int i = 0; i < r.points.size(); ++i) {
                    // Every set needs a value for each point, or its later values would slide to
                    // the wrong category. In a shared set the remainder is the palette index, so
                    // colours must not be negative.
                    const bool mine = perPoint ? i == s : r.points[i].color % kChartPaletteSize == s;
                    set->append(mine ? toReal(r.points[i].value) : 0.0);
                }
                sets.append(set);
            }
            bars->append(sets);
            bars->setBarWidth(0.7);
            series = bars;
        } else if (r.style == ChartStyle::Points) {
            // One series per palette colour, so that each point wears its own.
            QList<QScatterSeries *> byColor(kChartPaletteSize, nullptr);
            for (int i = 0; i < r.points.size(); ++i) {
                const int c = r.points[i].color % kChartPaletteSize;
                if (!byColor[c]) {
                    byColor[c] = new QScatterSeries;
                    byColor[c]->setMarkerSize(12);
                    byColor[c]->setColor(chartPaletteColor(c, look.highColor));
                    byColor[c]->setBorderColor(outline(chartPaletteColor(c, look.highColor)).color());
                }
                // The position is the point's index, since a bar category axis centres its
                // categories on 0, 1, 2 and so on. The line series below relies on the same.
                byColor[c]->append(i, toReal(r.points[i].value));
            }
            for (QScatterSeries *scatter : byColor)
                if (scatter) {
                    m_chart->addSeries(scatter);
                    scatter->attachAxis(catAxis);
                    scatter->attachAxis(valueAxis);
                }
            // The loop above added nothing in this case, so an empty series goes through the
            // shared code to hold the axes.
            if (r.points.isEmpty())
                series = new QScatterSeries;
        } else {
            auto *line = new QLineSeries;
            for (int i = 0; i < r.points.size(); ++i)
                line->append(i, toReal(r.points[i].value));
            // Lines and areas use the one palette entry 3 whatever the points' own colours, which
            // then show only in the legend.
            QPen pen(chartPaletteColor(3, look.highColor).darker(130), 2.5);
            line->setPen(pen);
            line->setPointsVisible(r.style == ChartStyle::Lines);
            if (r.style == ChartStyle::Area) {
                auto *area = new QAreaSeries(line);
                line->setParent(area); // the area series does not own its border line
                area->setColor(chartPaletteColor(3, look.highColor));
                area->setBorderColor(chartPaletteColor(3, look.highColor).darker(150));
                series = area;
            } else {
                series = line;
            }
        }
        if (series) {
            // The series must be in the chart before its axes are attached; Qt refuses the
            // attachment otherwise. The chart owns the series from here.
            m_chart->addSeries(series);
            series->attachAxis(catAxis);
            series->attachAxis(valueAxis);
        }
        if (r.points.isEmpty())
            m_emptyNote->setText(QStringLiteral("Ningún punto que mostrar"));
    }
    setGridVisible(m_grid);
    fillLegend(r, look);
    const bool empty = r.points.isEmpty() || (r.style == ChartStyle::Pie && r.total().isZero());
    // Replaces the message set by the branches above when the chart needs a category and has no
    // points. A pie with points but a zero total keeps its own message.
    if (empty && r.chart && r.chart->needsCategory && r.points.isEmpty())
        m_emptyNote->setText(QStringLiteral("Seleccione una categoría"));
    m_emptyNote->setVisible(empty);
    m_emptyNote->setGeometry(m_view->rect());
    // Keeps the note above the viewport, the sibling widget in which the view paints the chart.
    m_emptyNote->raise();
}

// Only adds rows, so it relies on drawNothing() having emptied the layout and the texts. Amounts
// come from realValue while the drawing uses value, so the two may differ for a point.
void ChartPanel::fillLegend(const ChartResult &r, const ChartLook &look)
{
    for (const ChartPoint &p : r.points) {
        auto *row = new QWidget;
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(6);
        auto *swatch = new QLabel;
        swatch->setFixedSize(12, 12);
        const QColor c = chartPaletteColor(p.color, look.highColor);
        swatch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid %2;").arg(c.name(), c.darker(150).name()));
        auto *name = new QLabel(p.label);
        name->setWordWrap(true);
        auto *value = new QLabel(valueText(p.realValue));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(swatch, 0, Qt::AlignTop);
        h->addWidget(name, 1);
        h->addWidget(value);
        m_legendLayout->addWidget(row);
        m_legendTexts << p.label + QLatin1Char(' ') + valueText(p.realValue);
    }
    // Takes up the spare height so that a few rows stay together at the top.
    m_legendLayout->addStretch();
}

void ChartPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_emptyNote->setGeometry(m_view->rect());
}

QStringList ChartPanel::legendTexts() const { return m_legendTexts; }

QImage ChartPanel::picture()
{
    // The chart at its size and the whole legend beside it, not only its visible part.
    const QSize chartSize = m_view->size();
    m_legend->adjustSize();
    // The taller of the two decides: a chart 400 high beside a legend of 620 gives a picture 620
    // high.
    const QSize legendSize(m_legendArea->width(), qMax(chartSize.height(), m_legend->sizeHint().height()));
    QImage image(chartSize.width() + legendSize.width(), legendSize.height(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the area below a chart shorter than the legend is
    // not painted by either render.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // QGraphicsView has a render() of its own that hides the widget's and paints the scene scaled
    // to a target. The cast picks the widget's version, which paints the view as on screen, with
    // the note when it is shown.
    static_cast<QWidget *>(m_view)->render(&p, QPoint(0, 0));
    m_legend->render(&p, QPoint(chartSize.width(), 0));
    return image;
}
