#pragma once

// "Imprimir la cuenta": which operations of the register to print (a month,
// quarter, half-year or year, a typed period, or those the register shows)
// and in which layout. It prints nothing itself: after OK the caller reads
// request(); "Vista previa" hands the same request to `onPreview` while the
// dialog stays open.

#include "printing/RegisterPrintout.h"

#include <QDialog>
#include <functional>

class DateEdit;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class UserPrompts;

class PrintOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    // `prompts` carry the messages about the period typed.
    explicit PrintOptionsDialog(UserPrompts &prompts, QWidget *parent = nullptr);

    // What the dialog yields.
    printing::RegisterPrintRequest request() const;

    // The reports page's preset: its month and year entries, "Otro periodo"
    // and its two dates.
    void presetPeriod(int monthIndex, int year, bool otherPeriod, const QString &start, const QString &end);
    // "Imprimir los apuntes mostrados en pantalla" unticked and greyed.
    void disableScreenEntries();

    // Called by "Vista previa" once the period is accepted.
    std::function<void(const printing::RegisterPrintRequest &)> onPreview;

    // Replaces this dialog's date picker (tests): gets the edit's text,
    // returns the date chosen or an empty text for a cancel.
    std::function<QString(const QString &)> datePickerForTesting;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    UserPrompts &m_prompts;

    bool periodAccepted();
    void pick(DateEdit *edit, int top);

    QGroupBox *m_periodGroup = nullptr;          // "Periodo de impresión"
    QLabel *m_printMonthLabel = nullptr;       // "Impresión del mes"
    QLabel *m_monthLabel = nullptr;
    QComboBox *m_monthCombo = nullptr;
    QLabel *m_yearLabel = nullptr;
    QComboBox *m_yearCombo = nullptr;
    QCheckBox *m_otherPeriodCheck = nullptr;          // "Otro periodo"
    QLabel *m_startLabel = nullptr;
    DateEdit *m_startEdit = nullptr;
    QToolButton *m_startButton = nullptr;
    QLabel *m_endLabel = nullptr;
    DateEdit *m_endEdit = nullptr;
    QToolButton *m_endButton = nullptr;
    QCheckBox *m_screenEntriesCheck = nullptr;           // "Imprimir los apuntes mostrados en pantalla"
    QGroupBox *m_layoutBox = nullptr;       // "Datos a imprimir"
    QButtonGroup *m_layoutGroup = nullptr;     // its three entries, ids 0..2
    QPushButton *m_printButton = nullptr;         // "&Imprimir"
    QPushButton *m_previewButton = nullptr;     // "Vista previa"
    QPushButton *m_cancelButton = nullptr;          // "C&ancelar"
    QPushButton *m_helpButton = nullptr; // "A&yuda"

    void otherPeriodToggled();
    void screenEntriesToggled();
    void printClicked();
    void previewClicked();
    // The date pickers (only while "Otro periodo" is ticked).
    void pickStart();
    void pickEnd();
};
