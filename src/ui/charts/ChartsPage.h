#pragma once

// The charts page: the chart group and list, the style, the period, the date
// to analyse and (for the charts of one category) the category on the left;
// the chart and its legend on the right; a pop-up menu on the chart with the
// bar style, the grid lines and the copy to the clipboard. Every change of a
// choice redraws, while the page is the one shown.

#include "charts/ChartBuilder.h"

#include "ui/widgets/WrappedList.h"

#include <QWidget>
#include <functional>
#include <memory>

class AccountSession;
class ChartPanel;
class OperationSource;
class PeriodPanel;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
struct PeriodSelection;
struct Workspace;


class ChartsPage : public QWidget
{
    Q_OBJECT
public:
    ChartsPage(AccountSession &session, Workspace &workspace, std::function<bool()> isActive,
               QWidget *parent = nullptr);
    ~ChartsPage() override;

    // Where the operations come from (the open account until set).
    void setSource(std::function<std::unique_ptr<OperationSource>()> source);
    // Whether the palette of many colours is used.
    void setHighColor(bool on) { m_highColor = on; }

    // Entering the page: the category list refilled, then a redraw.
    void pageEntry();
    // Redraws the chosen chart (nothing unless the page is shown).
    void redraw();
    // The group changed: the chart list refilled, then a redraw.
    void groupChosen();
    // The typed period was left or picked: redraws, or refuses it with a message.
    void checkTypedPeriod();
    // Copies the chart to the clipboard as a picture.
    void copyPicture();
    // The print command: put in the chart's pop-up menu, run by "Imprimir el
    // gráfico", whose state it gives.
    void setPrintCommand(QAction *print);
    // Prints the chart on one landscape page (with an account open); the
    // background gradient is left out of the printout.
    void printChart();
    void applyPeriodSelection(const PeriodSelection &s);
    // The settings kept for the next run (style, bar style, grid).
    void storeChoices();

    const ChartResult &result() const { return m_result; }

signals:
    // "Varias cuentas" was chosen.
    void multiAccountRequested();

private:
    void fillChartList();
    void refillCategoryChoices();
    ChartRequest request() const;

    AccountSession &m_session;
    Workspace &m_workspace;
    std::function<bool()> m_isActive;
    std::function<std::unique_ptr<OperationSource>()> m_source;
    ChartResult m_result;
    bool m_highColor = true;
    int m_barStyle = 0;
    QAction *m_multiAccountAction = nullptr;       // "Varias cuentas"
    QComboBox *m_groupCombo = nullptr;      // the group of charts
    WrappedList *m_chartList = nullptr;     // the charts of the group
    QComboBox *m_styleCombo = nullptr;      // the chart's style
    PeriodPanel *m_periodPanel = nullptr;
    QFrame *m_categoryLine = nullptr;       // the line above the category list
    QLabel *m_categoryLabel = nullptr;
    QListWidget *m_categoryList = nullptr;  // the categories a chart covers
    ChartPanel *m_chartPanel = nullptr;
    QMenu *m_chartMenu = nullptr;               // the chart's menu
    QMenu *m_barStyleMenu = nullptr;        // the bar styles
    QAction *m_gridAction = nullptr;        // the chart's grid lines on or off
    QAction *m_copyAction = nullptr;        // "Copiar a formato BMP"
    QPushButton *m_printButton = nullptr;
};
