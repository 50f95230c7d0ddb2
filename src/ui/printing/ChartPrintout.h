#pragma once

// A chart on one landscape page, drawn by the chart view itself.

#include "printing/PageSink.h"

#include <QPointer>

class QChartView;
class QWidget;
class UserPrompts;

class ChartPrintout : public printing::Printout
{
public:
    ChartPrintout(QChartView *view, QString jobTitle);

    QString jobTitle() const override { return m_jobTitle; }
    QPageLayout::Orientation orientation() const override { return QPageLayout::Landscape; }
    int pageCount() const override { return 1; }
    void drawPage(int index, printing::PageSink &sink) const override;

private:
    QPointer<QChartView> m_view;
    QString m_jobTitle;
};

// The print dialog, then the chart on one landscape page.
bool printChart(UserPrompts &prompts, QWidget *parent, QChartView *view, const QString &jobTitle = QStringLiteral("Impresión del gráfico"));
