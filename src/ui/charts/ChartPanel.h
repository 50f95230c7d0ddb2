#pragma once

// Draws a computed chart with Qt Charts: the two title lines, one series in
// the chosen style with every point in its palette colour, and beside it a
// legend of the points with their values (a pie's negative slices show their
// real value there). The legend scrolls when the points are many.

#include "charts/ChartBuilder.h"

#include <QWidget>

class QChart;
class QChartView;
class QLabel;
class QScrollArea;
class QVBoxLayout;

struct ChartLook
{
    bool highColor = true;   // the palette of many colours
    int barStyle = 0;        // index in barStyleNames()
    bool grid = false;       // grid lines on the value and category axes
    bool gradient = true;    // the background gradient
    QColor gradientFrom = QColor(0xA6, 0xCA, 0xF0);
    QColor gradientTo = QColor(0xEA, 0xED, 0xF4);
};

class ChartPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ChartPanel(QWidget *parent = nullptr);

    // Replaces what is drawn.
    void draw(const ChartResult &result, const ChartLook &look);
    // The empty chart ("Ningún gráfico seleccionado").
    void drawNothing();
    void setGridVisible(bool on);
    // The background: the gradient between the two colours, or plain white.
    void setBackground(bool gradient, const QColor &from, const QColor &to);

    // The chart and its legend as a picture (for the clipboard and the printout).
    QImage picture();

    QChart *chart() const { return m_chart; }
    QChartView *view() const { return m_view; }
    // The legend lines as shown ("Casa -70,00"), for tests.
    QStringList legendTexts() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setTitle(const QString &line0, const QString &line1);
    void fillLegend(const ChartResult &result, const ChartLook &look);

    QChart *m_chart = nullptr;
    QChartView *m_view = nullptr;
    QScrollArea *m_legendArea = nullptr;
    QWidget *m_legend = nullptr;
    QVBoxLayout *m_legendLayout = nullptr;
    QLabel *m_emptyNote = nullptr;
    QStringList m_legendTexts;
    bool m_grid = false;
};
