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

    LinkLabel *LabelMonth = nullptr;
    RepeatButton *btnMonthMinus = nullptr;
    RepeatButton *btnMonthPlus = nullptr;
    RepeatButton *btnYearMinus = nullptr;
    QLabel *LabelYear = nullptr;
    RepeatButton *btnYearPlus = nullptr;
    MonthGrid *Calendar = nullptr;
    QPushButton *CustomButtonOk = nullptr;
    QPushButton *CustomButtonCancel = nullptr;
    QMenu *PopupMonth = nullptr;

public slots:
    void btnMonthMinusClick();
    void btnMonthPlusClick();
    void btnYearMinusClick();
    void yearAheadClick();
    void calendar1DblClick();
    void menuMonthClick(QAction *item);
    void labelMonthClick();
    void updateCaption();

protected:
    void showEvent(QShowEvent *e) override;
};

// Opens the date picker on the date of `edit`, below `anchor` (the edit when
// none), and writes the chosen date into the edit. True when a date was chosen.
bool PickDate(QLineEdit *edit, QWidget *anchor = nullptr);
// Makes `button` open the date picker for `edit`.
void attachDatePicker(QLineEdit *edit, QAbstractButton *button);
// A small "Elegir una fecha" button already attached to `edit`; lay it out beside the edit.
QToolButton *createDatePickerButton(QLineEdit *edit, QWidget *parent = nullptr);
