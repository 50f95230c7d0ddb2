/*
 * Lays out the period selectors, reads them into a PeriodChoice and reports the user's changes by
 * signals. The lists and the check box are connected to activated and clicked, which Qt sends for
 * user actions only, so applySelection and untickOtherPeriod change them without a signal to the
 * page. The two dates are told apart by 0 for the start and 1 for the end, and whether they can be
 * edited is decided in updateDateFields.
 */
#include "ui/widgets/PeriodPanel.h"

#include "ui/widgets/DateEdit.h"
#include "ui/widgets/DatePicker.h"
#include "ui/widgets/FieldButtons.h"
#include "reports/PeriodChoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <tuple>

PeriodPanel::PeriodPanel(UserPrompts &prompts, const QString &prefix, QWidget *parent) : QWidget(parent)
{
    // With the prefix "Graph" the month list is named ComboMoisGraph and the start button
    // btnGraphDebut.
    setObjectName(QStringLiteral("PeriodPanel") + prefix);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(4);
    // Labels are kept in order of creation, and setPeriodEnabled relies on it: the first five are
    // the title, Mes, Año, Inicio and Fin. A label added before "Analizar por" would shift that
    // range.
    const auto label = [&](const QString &text) {
        auto *l = new QLabel(text);
        m_labels.append(l);
        return l;
    };
    QLabel *title = label(QStringLiteral("Periodo :"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, 0, 0, 1, 3);

    m_monthCombo = new QComboBox;
    m_monthCombo->setObjectName(QStringLiteral("ComboMois") + prefix);
    m_monthCombo->addItems(periodMonthNames());
    m_monthCombo->setMaxVisibleItems(19);
    m_yearCombo = new QComboBox;
    m_yearCombo->setObjectName(QStringLiteral("ComboAnnee") + prefix);
    m_yearCombo->addItems(periodYearNames());
    m_yearCombo->setMaxVisibleItems(20);
    grid->addWidget(label(QStringLiteral("Mes  ")), 1, 0);
    grid->addWidget(m_monthCombo, 1, 1, 1, 2);
    grid->addWidget(label(QStringLiteral("Año ")), 2, 0);
    grid->addWidget(m_yearCombo, 2, 1, 1, 2);

    m_otherPeriodCheck = new QCheckBox(QStringLiteral("Otro periodo"));
    m_otherPeriodCheck->setObjectName(QStringLiteral("CheckDate_") + prefix);
    grid->addWidget(m_otherPeriodCheck, 3, 0, 1, 3);
    m_startEdit = new DateEdit(prompts);
    m_startEdit->setObjectName(QStringLiteral("EditD_") + prefix);
    m_endEdit = new DateEdit(prompts);
    m_endEdit->setObjectName(QStringLiteral("EditDF_") + prefix);
    m_startButton = new QToolButton;
    m_endButton = new QToolButton;
    // The dates take rows 4 and 5, which leaves row at 6 for the "Analizar por" label and 7 for
    // its list.
    int row = 4;
    for (auto [edit, button, caption] : {std::tuple{m_startEdit, m_startButton, QStringLiteral("Inicio")},
                                         std::tuple{m_endEdit, m_endButton, QStringLiteral("Fin")}}) {
        button->setText(QStringLiteral("..."));
        button->setToolTip(QStringLiteral("Elegir una fecha"));
        edit->installEventFilter(this);
        grid->addWidget(label(caption), row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(button, row, 2);
        ++row;
    }
    m_startButton->setObjectName(QStringLiteral("btn") + prefix + QStringLiteral("Debut"));
    m_endButton->setObjectName(QStringLiteral("btn") + prefix + QStringLiteral("Fin"));

    m_analyseCombo = new QComboBox;
    m_analyseCombo->setObjectName(QStringLiteral("ComboAnalyseD_") + prefix);
    m_analyseCombo->addItems({QStringLiteral("Fecha"), QStringLiteral("Fecha valor")});
    grid->addWidget(label(QStringLiteral("Analizar por :")), row, 0, 1, 3);
    grid->addWidget(m_analyseCombo, row + 1, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    // activated is also sent when the user picks the entry that was already current.
    connect(m_monthCombo, &QComboBox::activated, this, [this] { emit listChosen(); });
    connect(m_yearCombo, &QComboBox::activated, this, [this] { emit listChosen(); });
    connect(m_otherPeriodCheck, &QCheckBox::clicked, this, [this] {
        // Done before the signal, so the page finds the date fields already in their new state.
        updateDateFields();
        emit otherPeriodToggled();
    });
    // Qt sends editingFinished on Return too, not only when the focus leaves.
    connect(m_startEdit, &QLineEdit::editingFinished, this, [this] { emit dateLeft(0); });
    connect(m_endEdit, &QLineEdit::editingFinished, this, [this] { emit dateLeft(1); });
    connect(m_analyseCombo, &QComboBox::activated, this, [this] { emit analyseChosen(); });
    connect(m_startButton, &QToolButton::clicked, this, [this] { pickDate(0); });
    connect(m_endButton, &QToolButton::clicked, this, [this] { pickDate(1); });
    updateDateFields();
}

bool PeriodPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The double click is consumed, so the line edit does not also select the word under the
    // mouse.
    if (event->type() == QEvent::MouseButtonDblClick && (watched == m_startEdit || watched == m_endEdit)) {
        pickDate(watched == m_startEdit ? 0 : 1);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool PeriodPanel::pickDate(int which)
{
    // The buttons are disabled while the box is unticked, but pickDate is public and can be called
    // directly.
    if (!m_otherPeriodCheck->isChecked())
        return false;
    DateEdit *edit = which == 0 ? m_startEdit : m_endEdit;
    QString chosen;
    if (datePickerForTesting) {
        chosen = datePickerForTesting(edit->text());
    } else {
        DatePicker form(this);
        form.setDateText(edit->text());
        form.adjustSize();
        // The point asked for is just below the field, 8 pixels in from its left edge.
        FieldButtons::moveOnScreen(&form, edit->mapToGlobal(QPoint(8, edit->height())));
        if (form.exec() == QDialog::Accepted)
            chosen = form.getDateText();
    }
    // An empty text stands for a cancel, so picking leaves the old date in place rather than
    // clearing it.
    if (chosen.isEmpty())
        return false;
    // Setting the text by code sends no editingFinished; datePicked is what tells the page about
    // the new date.
    edit->setText(chosen);
    emit datePicked(which);
    return true;
}

void PeriodPanel::updateDateFields()
{
    // The box can be ticked and yet disabled by setPeriodEnabled; the dates must then be closed as
    // well.
    const bool on = m_otherPeriodCheck->isChecked() && m_otherPeriodCheck->isEnabled();
    for (DateEdit *e : {m_startEdit, m_endEdit})
        e->setEnabled(on);
    m_startButton->setEnabled(on);
    m_endButton->setEnabled(on);
}

PeriodChoice PeriodPanel::choice() const
{
    PeriodChoice c;
    // The month is a list position, but the year is read from the entry's text, where anything but
    // a number gives 0. The dates are handed over as typed, even when the box is unticked.
    c.monthIndex = m_monthCombo->currentIndex();
    c.year = m_yearCombo->currentText().toInt();
    c.otherPeriod = m_otherPeriodCheck->isChecked();
    c.startText = m_startEdit->text();
    c.endText = m_endEdit->text();
    return c;
}

// 0 is "Fecha", 1 is "Fecha valor".
int PeriodPanel::analyse() const { return m_analyseCombo->currentIndex(); }

void PeriodPanel::applySelection(const PeriodSelection &s)
{
    m_monthCombo->setCurrentIndex(s.MonthIndex);
    m_yearCombo->setCurrentIndex(s.YearIndex);
    m_analyseCombo->setCurrentIndex(s.AnalyseIndex);
    untickOtherPeriod(true);
}

void PeriodPanel::untickOtherPeriod(bool clearDates)
{
    // setChecked does not send clicked, so the date fields have to be updated here and
    // otherPeriodToggled is not emitted.
    m_otherPeriodCheck->setChecked(false);
    if (clearDates) {
        m_startEdit->clear();
        m_endEdit->clear();
    }
    updateDateFields();
}

void PeriodPanel::setPeriodEnabled(bool on)
{
    for (QLabel *l : m_labels.mid(0, 5))
        l->setEnabled(on);
    m_monthCombo->setEnabled(on);
    m_yearCombo->setEnabled(on);
    m_otherPeriodCheck->setEnabled(on);
    // Comes after the box is switched, because updateDateFields reads its enabled state.
    updateDateFields();
}

void PeriodPanel::clearStartDate()
{
    m_startEdit->clear();
    m_startEdit->setFocus();
}
