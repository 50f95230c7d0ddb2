#pragma once

// The period selectors of the reports and charts pages: "Mes" and "Año"
// lists, "Otro periodo" with its two dates and their calendar buttons, and
// "Analizar por" (the operation date or the value date). The page decides
// what each change does; the panel only says what changed.

#include "reports/PeriodChoice.h"

#include <QWidget>
#include <functional>

class DateEdit;
class UserPrompts;
class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;
struct PeriodSelection;

class PeriodPanel : public QWidget
{
    Q_OBJECT
public:
    // `prefix` names the controls after their page ("Etat", "Graph").
    // `prompts`: where a date that cannot be read is reported.
    explicit PeriodPanel(UserPrompts &prompts, const QString &prefix, QWidget *parent = nullptr);

    PeriodChoice choice() const;
    int analyse() const;
    // The reset of the selectors (current month and year, box unticked, dates empty).
    void applySelection(const PeriodSelection &s);
    // Unticks "Otro periodo"; `clearDates` also empties both dates.
    void untickOtherPeriod(bool clearDates);
    // Enables the period controls (the month comparison disables them).
    void setPeriodEnabled(bool on);
    // Shows the date picker for one of the dates (0 start, 1 end); true when a date was written.
    bool pickDate(int which);

    // Replaces this panel's date picker (tests): receives the current text,
    // returns the chosen one or an empty text for a cancel.
    std::function<QString(const QString &)> datePickerForTesting;

    // Empties the start date and puts the focus there.
    void clearStartDate();

signals:
    void listChosen();                 // a month or a year was chosen
    void analyseChosen();              // "Analizar por" was chosen
    void otherPeriodToggled();
    void dateLeft(int which);          // a date field lost the focus
    void datePicked(int which);        // a date was chosen with the calendar

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateDateFields();
    QList<QLabel *> m_labels;
    QComboBox *m_monthCombo = nullptr;
    QComboBox *m_yearCombo = nullptr;
    QCheckBox *m_otherPeriodCheck = nullptr;
    DateEdit *m_startEdit = nullptr;
    DateEdit *m_endEdit = nullptr;
    QToolButton *m_startButton = nullptr;
    QToolButton *m_endButton = nullptr;
    QComboBox *m_analyseCombo = nullptr;
};
