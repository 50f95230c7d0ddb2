#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QMenu;
class QAbstractButton;
class QPushButton;
class QToolButton;
class RepeatButton;
class LinkLabel;
class MonthGrid;

// The date picker "Calendario": month and year with their step buttons, the
// month grid, "Aceptar" and "Cerrar". A double click on a day accepts.
class DatePicker : public QDialog
{
    Q_OBJECT
public:
    explicit DatePicker(QWidget *parent = nullptr);

    // Shows and selects the date when the text is one; otherwise nothing changes.
    void setDateText(const QString &text);
    // The selected date "dd/mm/yyyy" (empty when it cannot be built).
    QString getDateText() const;

    // The step buttons' moves; the year stays within the calendar's years.
    void previousMonth();
    void nextMonth();
    void previousYear();
    void nextYear();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void dayDoubleClicked();
    void chooseMonth(QAction *item);
    void showMonthMenu();
    void updateCaption();

    LinkLabel *m_monthLabel = nullptr;
    RepeatButton *m_previousMonthButton = nullptr;
    RepeatButton *m_nextMonthButton = nullptr;
    RepeatButton *m_previousYearButton = nullptr;
    QLabel *m_yearLabel = nullptr;
    RepeatButton *m_nextYearButton = nullptr;
    MonthGrid *m_monthGrid = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QMenu *m_monthMenu = nullptr;
};

// Opens the date picker on the date of `edit`, below `anchor` (the edit when
// none), and writes the chosen date into the edit. True when a date was chosen.
bool PickDate(QLineEdit *edit, QWidget *anchor = nullptr);
// Makes `button` open the date picker for `edit`.
void attachDatePicker(QLineEdit *edit, QAbstractButton *button);
// A small "Elegir una fecha" button already attached to `edit`; lay it out beside the edit.
QToolButton *createDatePickerButton(QLineEdit *edit, QWidget *parent = nullptr);
