#pragma once

#include <QDate>
#include <QWidget>

// A month grid of 7 columns by 7 rows: the first row holds the day names,
// the others the days of the calendar's month only (no days of the
// neighbouring months). A click selects a day; a double click is reported.
class MonthGrid : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Day READ Day WRITE setDay NOTIFY onChange)
    Q_PROPERTY(int Month READ Month WRITE setMonth NOTIFY onChange)
    Q_PROPERTY(int Year READ Year WRITE setYear NOTIFY onChange)
    Q_PROPERTY(int StartOfWeek READ StartOfWeek WRITE setStartOfWeek)
    Q_PROPERTY(bool useCurrentDate READ useCurrentDate WRITE setUseCurrentDate)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE setReadOnly)
    Q_PROPERTY(int gridLineWidth READ gridLineWidth WRITE setGridLineWidth)

public:
    explicit MonthGrid(QWidget *parent = nullptr);

    int Day() const { return m_date.day(); }
    int Month() const { return m_date.month(); }
    int Year() const { return m_date.year(); }
    // Each setter ignores a value below 1, a month above 12, a day beyond the
    // month's length, a year above 9999 and an unchanged value.
    void setDay(int day);
    void setMonth(int month);
    void setYear(int year);

    QDate calendarDate() const { return m_date; }
    // Shows and selects a date (an invalid date is ignored).
    void setCalendarDate(const QDate &date);

    // Day of the week of the first column, 0 Sunday .. 6 Saturday.
    int StartOfWeek() const { return m_startOfWeek; }
    void setStartOfWeek(int day);
    bool useCurrentDate() const { return m_useCurrentDate; }
    void setUseCurrentDate(bool on);
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on) { m_readOnly = on; }
    int gridLineWidth() const { return m_lineWidth; }
    void setGridLineWidth(int w);

    void nextMonth();
    void prevMonth();
    void nextYear();
    void prevYear();

    // The number that, added to column + 7 * row - 7, gives a cell's day.
    int monthOffset() const { return m_offset; }
    // The day a cell shows (0 for none) and the cell of the selected day.
    int dayAt(int row, int column) const;
    int selectedRow() const { return m_selRow; }
    int selectedColumn() const { return m_selColumn; }
    // The text of a header cell (the short day name).
    QString headerText(int column) const;
    // The cell under a point of the widget (row -1 when none).
    void CellAt(const QPoint &pos, int *row, int *column) const;
    QRect CellRect(int row, int column) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void onChange();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void changeDate(const QDate &date);
    void updateCalendar();
    bool selectCell(int row, int column);
    int columnWidth() const;
    int rowHeight() const;

    QDate m_date;
    int m_offset = 1;
    int m_startOfWeek = 0;
    bool m_useCurrentDate = true;
    bool m_readOnly = false;
    bool m_updating = false;
    int m_lineWidth = 1;
    int m_selRow = 1;
    int m_selColumn = 0;
};
