#include "PeriodPanel.h"

#include "DateEdit.h"
#include "DatePicker.h"
#include "FieldButtons.h"
#include "PeriodChoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <tuple>

PeriodPanel::PeriodPanel(UserPrompts &prompts, const QString &prefix, QWidget *parent) : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(4);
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

    month = new QComboBox;
    month->setObjectName(QStringLiteral("ComboMois") + prefix);
    month->addItems(periodMonthNames());
    month->setMaxVisibleItems(19);
    year = new QComboBox;
    year->setObjectName(QStringLiteral("ComboAnnee") + prefix);
    year->addItems(periodYearNames());
    year->setMaxVisibleItems(20);
    grid->addWidget(label(QStringLiteral("Mes  ")), 1, 0);
    grid->addWidget(month, 1, 1, 1, 2);
    grid->addWidget(label(QStringLiteral("Año ")), 2, 0);
    grid->addWidget(year, 2, 1, 1, 2);

    otherPeriod = new QCheckBox(QStringLiteral("Otro periodo"));
    otherPeriod->setObjectName(QStringLiteral("CheckDate_") + prefix);
    grid->addWidget(otherPeriod, 3, 0, 1, 3);
    start = new DateEdit(prompts);
    start->setObjectName(QStringLiteral("EditD_") + prefix);
    end = new DateEdit(prompts);
    end->setObjectName(QStringLiteral("EditDF_") + prefix);
    startButton = new QToolButton;
    endButton = new QToolButton;
    int row = 4;
    for (auto [edit, button, caption] : {std::tuple{start, startButton, QStringLiteral("Inicio")},
                                         std::tuple{end, endButton, QStringLiteral("Fin")}}) {
        button->setText(QStringLiteral("..."));
        button->setToolTip(QStringLiteral("Elegir una fecha"));
        edit->installEventFilter(this);
        grid->addWidget(label(caption), row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(button, row, 2);
        ++row;
    }
    startButton->setObjectName(QStringLiteral("btn") + prefix + QStringLiteral("Debut"));
    endButton->setObjectName(QStringLiteral("btn") + prefix + QStringLiteral("Fin"));

    analyseBy = new QComboBox;
    analyseBy->setObjectName(QStringLiteral("ComboAnalyseD_") + prefix);
    analyseBy->addItems({QStringLiteral("Fecha"), QStringLiteral("Fecha valor")});
    grid->addWidget(label(QStringLiteral("Analizar por :")), row, 0, 1, 3);
    grid->addWidget(analyseBy, row + 1, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    connect(month, &QComboBox::activated, this, [this] { emit listChosen(); });
    connect(year, &QComboBox::activated, this, [this] { emit listChosen(); });
    connect(otherPeriod, &QCheckBox::clicked, this, [this] {
        updateDateFields();
        emit otherPeriodToggled();
    });
    connect(start, &QLineEdit::editingFinished, this, [this] { emit dateLeft(0); });
    connect(end, &QLineEdit::editingFinished, this, [this] { emit dateLeft(1); });
    connect(startButton, &QToolButton::clicked, this, [this] { pickDate(0); });
    connect(endButton, &QToolButton::clicked, this, [this] { pickDate(1); });
    updateDateFields();
}

bool PeriodPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && (watched == start || watched == end)) {
        pickDate(watched == start ? 0 : 1);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool PeriodPanel::pickDate(int which)
{
    if (!otherPeriod->isChecked())
        return false;
    DateEdit *edit = which == 0 ? start : end;
    QString chosen;
    if (datePickerForTesting) {
        chosen = datePickerForTesting(edit->text());
    } else {
        DatePicker form(this);
        form.setDateText(edit->text());
        form.adjustSize();
        FieldButtons::moveOnScreen(&form, edit->mapToGlobal(QPoint(8, edit->height())));
        if (form.exec() == QDialog::Accepted)
            chosen = form.getDateText();
    }
    if (chosen.isEmpty())
        return false;
    edit->setText(chosen);
    emit datePicked(which);
    return true;
}

void PeriodPanel::updateDateFields()
{
    const bool on = otherPeriod->isChecked() && otherPeriod->isEnabled();
    for (DateEdit *e : {start, end})
        e->setEnabled(on);
    startButton->setEnabled(on);
    endButton->setEnabled(on);
}

PeriodChoice PeriodPanel::choice() const
{
    PeriodChoice c;
    c.monthIndex = month->currentIndex();
    c.year = year->currentText().toInt();
    c.otherPeriod = otherPeriod->isChecked();
    c.startText = start->text();
    c.endText = end->text();
    return c;
}

int PeriodPanel::analyse() const { return analyseBy->currentIndex(); }

void PeriodPanel::applySelection(const PeriodSelection &s)
{
    month->setCurrentIndex(s.MonthIndex);
    year->setCurrentIndex(s.YearIndex);
    analyseBy->setCurrentIndex(s.AnalyseIndex);
    untickOtherPeriod(true);
}

void PeriodPanel::untickOtherPeriod(bool clearDates)
{
    otherPeriod->setChecked(false);
    if (clearDates) {
        start->clear();
        end->clear();
    }
    updateDateFields();
}

void PeriodPanel::setPeriodEnabled(bool on)
{
    for (QLabel *l : m_labels.mid(0, 5))
        l->setEnabled(on);
    month->setEnabled(on);
    year->setEnabled(on);
    otherPeriod->setEnabled(on);
    updateDateFields();
}
