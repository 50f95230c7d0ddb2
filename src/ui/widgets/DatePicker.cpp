#include "DatePicker.h"

#include "EntryRules.h"
#include "Dates.h"
#include "DialogSound.h"
#include "FieldButtons.h"
#include "RepeatButton.h"
#include "LinkLabel.h"
#include "MonthGrid.h"
#include "GradientPanel.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
const char *const MonthNames[12] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                                    "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};

QString longMonthName(int month)
{
    QString name = QLocale(QLocale::Spanish).standaloneMonthName(month, QLocale::LongFormat);
    if (name.isEmpty())
        return QString::fromLatin1(MonthNames[qBound(1, month, 12) - 1]);
    name[0] = name[0].toUpper();
    return name;
}

RepeatButton *stepButton(Qt::ArrowType arrow, const QString &hint, QWidget *parent)
{
    auto *b = new RepeatButton(parent);
    b->setArrowType(arrow);
    b->setToolTip(hint);
    b->setStartInterval(100);
    b->setRepeatInterval(150);
    b->setFixedSize(22, 22);
    return b;
}
} // namespace

DatePicker::DatePicker(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Calendario"));

    auto *header = new GradientPanel(this);
    header->setBevelOuter(GradientPanel::bvRaised);
    auto *hl = new QHBoxLayout(header);
    hl->setContentsMargins(4, 3, 4, 3);
    hl->setSpacing(2);

    btnMonthMinus = stepButton(Qt::LeftArrow, QStringLiteral("Mes anterior"), header);
    LabelMonth = new LinkLabel(header);
    LabelMonth->setAlignment(Qt::AlignCenter);
    LabelMonth->setToolTip(QStringLiteral("Elegir el mes"));
    // Wide enough for the longest month name.
    LabelMonth->setMinimumWidth(LabelMonth->fontMetrics().horizontalAdvance(QStringLiteral("Septiembre")) + 16);
    btnMonthPlus = stepButton(Qt::RightArrow, QStringLiteral("Mes siguiente"), header);
    btnYearMinus = stepButton(Qt::LeftArrow, QStringLiteral("Año anterior"), header);
    LabelYear = new QLabel(header);
    LabelYear->setAlignment(Qt::AlignCenter);
    QFont bold = LabelYear->font();
    bold.setBold(true);
    LabelYear->setFont(bold);
    LabelYear->setMinimumWidth(LabelYear->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    btnYearPlus = stepButton(Qt::RightArrow, QStringLiteral("Año siguiente"), header);

    hl->addWidget(btnMonthMinus);
    hl->addWidget(LabelMonth, 1);
    hl->addWidget(btnMonthPlus);
    hl->addSpacing(10);
    hl->addWidget(btnYearMinus);
    hl->addWidget(LabelYear);
    hl->addWidget(btnYearPlus);

    Calendar = new MonthGrid(this);
    Calendar->setStartOfWeek(1);
    Calendar->setMinimumSize(Calendar->sizeHint());

    CustomButtonOk = new QPushButton(QStringLiteral("Aceptar"), this);
    CustomButtonOk->setDefault(true);
    CustomButtonCancel = new QPushButton(QStringLiteral("&Cerrar"), this);
    CustomButtonCancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CustomButtonOk);
    buttons->addWidget(CustomButtonCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(header);
    layout->addWidget(Calendar, 1);
    layout->addLayout(buttons);

    PopupMonth = new QMenu(this);
    for (int m = 1; m <= 12; ++m) {
        QAction *a = PopupMonth->addAction(QString::fromLatin1(MonthNames[m - 1]));
        a->setData(m); // the month, as the item's tag
    }

    connect(btnMonthMinus, &QAbstractButton::clicked, this, &DatePicker::btnMonthMinusClick);
    connect(btnMonthPlus, &QAbstractButton::clicked, this, &DatePicker::btnMonthPlusClick);
    connect(btnYearMinus, &QAbstractButton::clicked, this, &DatePicker::btnYearMinusClick);
    connect(btnYearPlus, &QAbstractButton::clicked, this, &DatePicker::yearAheadClick);
    connect(LabelMonth, &LinkLabel::clicked, this, &DatePicker::labelMonthClick);
    connect(PopupMonth, &QMenu::triggered, this, &DatePicker::menuMonthClick);
    connect(Calendar, &MonthGrid::doubleClicked, this, &DatePicker::calendar1DblClick);
    connect(Calendar, &MonthGrid::onChange, this, &DatePicker::updateCaption);
    connect(CustomButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(CustomButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    Calendar->setCalendarDate(Dates::today());
    updateCaption();
    Calendar->setFocus();
    adjustSize();
}

void DatePicker::setDateText(const QString &text)
{
    if (const auto d = Dates::parse(text)) {
        Calendar->setCalendarDate(*d);
        updateCaption();
    }
}

QString DatePicker::getDateText() const { return Dates::format(Calendar->calendarDate()); }

void DatePicker::updateCaption()
{
    LabelMonth->setText(longMonthName(Calendar->Month()));
    LabelYear->setText(QString::number(Calendar->Year()));
    btnYearMinus->setEnabled(Calendar->Year() > CalendarFirstYear);
    btnYearPlus->setEnabled(Calendar->Year() < CalendarLastYear);
}

void DatePicker::btnMonthMinusClick()
{
    Calendar->prevMonth();
    updateCaption();
}

void DatePicker::btnMonthPlusClick()
{
    Calendar->nextMonth();
    updateCaption();
}

void DatePicker::btnYearMinusClick()
{
    if (Calendar->Year() > CalendarFirstYear)
        Calendar->prevYear();
    updateCaption();
}

void DatePicker::yearAheadClick()
{
    if (Calendar->Year() < CalendarLastYear)
        Calendar->nextYear();
    updateCaption();
}

void DatePicker::calendar1DblClick() { accept(); }

void DatePicker::menuMonthClick(QAction *item)
{
    const int month = item ? item->data().toInt() : 0;
    if (month < 1 || month > 12)
        return;
    // Shorten the day first when the new month has fewer days.
    Calendar->setCalendarDate(withMonth(Calendar->calendarDate(), month));
    updateCaption();
}

void DatePicker::labelMonthClick()
{
    PopupMonth->popup(LabelMonth->mapToGlobal(QPoint(0, LabelMonth->height())));
}

void DatePicker::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        playDialogSound(this);
}

bool PickDate(QLineEdit *edit, QWidget *anchor)
{
    if (!edit)
        return false;
    DatePicker form(edit->window());
    // A partial entry ("5/3") still being typed opens on the date it stands for.
    form.setDateText(normalizeDateEntry(edit->text()).text);
    FieldButtons::placeBelow(&form, anchor ? anchor : edit);
    if (form.exec() != QDialog::Accepted)
        return false;
    const QString text = form.getDateText();
    if (text.isEmpty())
        return false;
    edit->setText(text);
    edit->setFocus(Qt::OtherFocusReason);
    return true;
}

void attachDatePicker(QLineEdit *edit, QAbstractButton *button)
{
    if (!edit || !button)
        return;
    if (button->toolTip().isEmpty())
        button->setToolTip(QStringLiteral("Elegir una fecha"));
    QObject::connect(button, &QAbstractButton::clicked, edit, [edit, button] {
        if (edit->isEnabled() && !edit->isReadOnly())
            PickDate(edit);
    });
}

QToolButton *createDatePickerButton(QLineEdit *edit, QWidget *parent)
{
    QToolButton *b = FieldButtons::makeButton(FieldButtons::calendarIcon(), QStringLiteral("Elegir una fecha"),
                                              parent ? parent : (edit ? edit->parentWidget() : nullptr));
    attachDatePicker(edit, b);
    return b;
}
