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

    LinkLabel *LabelMois = nullptr;
    RepeatButton *btnMoisMoins = nullptr;
    RepeatButton *btnMoisPlus = nullptr;
    RepeatButton *btnAnneeMoins = nullptr;
    QLabel *LabelAnnee = nullptr;
    RepeatButton *btnAnneePlus = nullptr;
    MonthGrid *Calendar1 = nullptr;
    QPushButton *CustomButtonOk = nullptr;
    QPushButton *CustomButtonCancel = nullptr;
    QMenu *PopupMois = nullptr;

public slots:
    void btnMoisMoinsClick();
    void btnMoisPlusClick();
    void btnAnneeMoinsClick();
    void tool_BAnneePlus2Click();
    void calendar1DblClick();
    void menuMoisClick(QAction *item);
    void labelMoisClick();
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
