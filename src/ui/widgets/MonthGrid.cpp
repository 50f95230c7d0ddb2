/*
 * Draws one month as a grid of days and moves a selected date by mouse, arrow keys or setters. The
 * day, month, year and step methods meet in changeDate, which stores the date, has updateCalendar
 * recompute the month offset and the selected cell, and then emits onChange. Painting and hit
 * testing share the geometry of CellRect, and dayAt turns a cell into a day through the offset, so
 * the offset must match the date before a cell is read.
 */
#include "ui/widgets/MonthGrid.h"

#include "model/EntryRules.h"
#include "model/Dates.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

MonthGrid::MonthGrid(QWidget *parent)
    : QWidget(parent)
    , m_date(Dates::today())
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    updateCalendar();
}

// Seven cells of 34 by 24 with six lines between them: 244 by 174 at a line width of 1.
QSize MonthGrid::sizeHint() const { return QSize(7 * 34 + 6 * m_lineWidth, 7 * 24 + 6 * m_lineWidth); }

QSize MonthGrid::minimumSizeHint() const { return QSize(7 * 24, 7 * 18); }

void MonthGrid::changeDate(const QDate &date)
{
    if (!date.isValid() || date == m_date)
        return;
    m_date = date;
    // Moving to another date ends the use of today's date; a call with the date already shown
    // returns above and leaves the flag on.
    m_useCurrentDate = false;
    // The grid is brought up to date before the signal, so a slot reads an offset and a selection
    // that fit the new date.
    updateCalendar();
    emit onChange();
}

void MonthGrid::setDay(int day)
{
    if (day < 1 || day > DaysInMonth(Year(), Month()) || day == Day())
        return;
    changeDate(QDate(Year(), Month(), day));
}

void MonthGrid::setMonth(int month)
{
    if (month < 1 || month > 12 || month == Month())
        return;
    changeDate(withMonth(m_date, month));
}

void MonthGrid::setYear(int year)
{
    if (year < 1 || year > 9999 || year == Year())
        return;
    changeDate(stepYear(m_date, year - Year()));
}

void MonthGrid::setCalendarDate(const QDate &date)
{
    // The year limits are tested here because changeDate checks only for an invalid or unchanged
    // date.
    if (date.isValid() && date.year() >= 1 && date.year() <= 9999)
        changeDate(date);
}

void MonthGrid::setStartOfWeek(int day)
{
    if (day < 0 || day > 6 || day == m_startOfWeek)
        return;
    m_startOfWeek = day;
    updateCalendar();
}

void MonthGrid::setUseCurrentDate(bool on)
{
    if (on == m_useCurrentDate)
        return;
    m_useCurrentDate = on;
    if (on) {
        // Written directly, since changeDate would clear the flag just set. onChange is emitted
        // even when today was already shown; switching the flag off keeps the date as it is.
        m_date = Dates::today();
        updateCalendar();
        emit onChange();
    }
}

void MonthGrid::setGridLineWidth(int w)
{
    m_lineWidth = qMax(0, w);
    update();
}

void MonthGrid::nextMonth() { changeDate(stepMonth(m_date, 1)); }
void MonthGrid::prevMonth() { changeDate(stepMonth(m_date, -1)); }
// Both year steps pass through setYear, so they stop at 1 and 9999.
void MonthGrid::nextYear() { setYear(Year() + 1); }
void MonthGrid::prevYear() { setYear(Year() - 1); }

void MonthGrid::updateCalendar()
{
    // selectCell refuses in a read-only grid unless this flag is set, so without it the selection
    // would not follow a date set by code.
    m_updating = true;
    m_offset = monthGridOffset(Year(), Month(), m_startOfWeek);
    int row, column;
    monthGridCell(m_offset, Day(), &row, &column);
    selectCell(row, column);
    m_updating = false;
    update();
}

int MonthGrid::dayAt(int row, int column) const
{
    // With an offset of -2, row 1 column 3 gives 3 + 7 - 7 - 2 = 1, the first of the month, and
    // column 2 before it gives 0, no day.
    return monthGridDay(m_offset, row, column, DaysInMonth(Year(), Month()));
}

// Moves the selection only, not the date. On false (read only, or a cell without a day) the old
// selection stands.
bool MonthGrid::selectCell(int row, int column)
{
    if (!m_updating && m_readOnly)
        return false;
    if (dayAt(row, column) == 0)
        return false;
    m_selRow = row;
    m_selColumn = column;
    return true;
}

QString MonthGrid::headerText(int column) const
{
    // Qt counts 1 Monday .. 7 Sunday.
    const int weekDay = monthGridWeekDay(column, m_startOfWeek);
    QString name = QLocale(QLocale::Spanish).dayName(weekDay == 0 ? 7 : weekDay, QLocale::ShortFormat);
    // A short name such as "lun." ends up as "Lun".
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

// The division drops the remainder: a width of 250 with 1-pixel lines gives 244 / 7 = 34, and 6
// pixels at the right edge belong to no column.
int MonthGrid::columnWidth() const { return qMax(1, (width() - 6 * m_lineWidth) / 7); }

int MonthGrid::rowHeight() const { return qMax(1, (height() - 6 * m_lineWidth) / 7); }

QRect MonthGrid::CellRect(int row, int column) const
{
    const int w = columnWidth(), h = rowHeight();
    return QRect(column * (w + m_lineWidth), row * (h + m_lineWidth), w, h);
}

void MonthGrid::CellAt(const QPoint &pos, int *row, int *column) const
{
    *row = -1;
    *column = -1;
    // A point on a grid line or in the leftover strip lies in no cell, so both results stay at -1.
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c)
            if (CellRect(r, c).contains(pos)) {
                *row = r;
                *column = c;
                return;
            }
}

void MonthGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The cells leave gaps of the line width, so this white shows as the lines between the black
    // header cells.
    p.fillRect(rect(), Qt::white);
    QFont normal = font();
    normal.setBold(false);
    QFont bold = normal;
    bold.setBold(true);
    for (int c = 0; c < 7; ++c) {
        const QRect cell = CellRect(0, c);
        p.fillRect(cell, Qt::black);
        p.setPen(Qt::white);
        p.setFont(normal);
        p.drawText(cell, Qt::AlignCenter, headerText(c));
    }
    for (int r = 1; r < 7; ++r) {
        for (int c = 0; c < 7; ++c) {
            const int day = dayAt(r, c);
            if (day == 0)
                continue;
            const QRect cell = CellRect(r, c);
            const bool selected = r == m_selRow && c == m_selColumn;
            if (selected) {
                p.fillRect(cell, QColor(0xC0, 0xC0, 0xC0));
                if (hasFocus()) {
                    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1, Qt::DotLine));
                    // A 1-pixel pen draws the right and bottom edges just outside the rectangle,
                    // so it is shrunk by one to stay in the cell.
                    p.drawRect(cell.adjusted(0, 0, -1, -1));
                }
            }
            p.setPen(Qt::black);
            p.setFont(selected ? bold : normal);
            p.drawText(cell, Qt::AlignCenter, QString::number(day));
        }
    }
}

void MonthGrid::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    int row, column;
    CellAt(e->position().toPoint(), &row, &column);
    // Row 0 holds the day names and -1 means no cell. In a read-only grid selectCell returns
    // false, so the date stays too.
    if (row >= 1 && selectCell(row, column))
        setDay(dayAt(row, column));
    update();
}

void MonthGrid::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    int row, column;
    CellAt(e->position().toPoint(), &row, &column);
    // Reported in a read-only grid as well.
    if (row >= 1 && dayAt(row, column) != 0)
        emit doubleClicked();
}

void MonthGrid::keyPressEvent(QKeyEvent *e)
{
    // The arrow keys move within the month, like the cursor of a grid.
    int step = 0;
    switch (e->key()) {
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_Right: step = 1; break;
    case Qt::Key_Up: step = -7; break;
    case Qt::Key_Down: step = 7; break;
    default: QWidget::keyPressEvent(e); return;
    }
    // setDay ignores a day outside the month: Down on the 28th of a 30-day month asks for 35 and
    // nothing moves. A read-only grid still consumes the key.
    if (!m_readOnly)
        setDay(Day() + step);
    e->accept();
}
