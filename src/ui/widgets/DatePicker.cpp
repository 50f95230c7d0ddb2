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

    btnMoisMoins = stepButton(Qt::LeftArrow, QStringLiteral("Mes anterior"), header);
    LabelMois = new LinkLabel(header);
    LabelMois->setAlignment(Qt::AlignCenter);
    LabelMois->setToolTip(QStringLiteral("Elegir el mes"));
    // Wide enough for the longest month name.
    LabelMois->setMinimumWidth(LabelMois->fontMetrics().horizontalAdvance(QStringLiteral("Septiembre")) + 16);
    btnMoisPlus = stepButton(Qt::RightArrow, QStringLiteral("Mes siguiente"), header);
    btnAnneeMoins = stepButton(Qt::LeftArrow, QStringLiteral("Año anterior"), header);
    LabelAnnee = new QLabel(header);
    LabelAnnee->setAlignment(Qt::AlignCenter);
    QFont bold = LabelAnnee->font();
    bold.setBold(true);
    LabelAnnee->setFont(bold);
    LabelAnnee->setMinimumWidth(LabelAnnee->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    btnAnneePlus = stepButton(Qt::RightArrow, QStringLiteral("Año siguiente"), header);

    hl->addWidget(btnMoisMoins);
    hl->addWidget(LabelMois, 1);
    hl->addWidget(btnMoisPlus);
    hl->addSpacing(10);
    hl->addWidget(btnAnneeMoins);
    hl->addWidget(LabelAnnee);
    hl->addWidget(btnAnneePlus);

    Calendar1 = new MonthGrid(this);
    Calendar1->setStartOfWeek(1);
    Calendar1->setMinimumSize(Calendar1->sizeHint());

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
    layout->addWidget(Calendar1, 1);
    layout->addLayout(buttons);

    PopupMois = new QMenu(this);
    for (int m = 1; m <= 12; ++m) {
        QAction *a = PopupMois->addAction(QString::fromLatin1(MonthNames[m - 1]));
        a->setData(m); // the month, as the item's tag
    }

    connect(btnMoisMoins, &QAbstractButton::clicked, this, &DatePicker::btnMoisMoinsClick);
    connect(btnMoisPlus, &QAbstractButton::clicked, this, &DatePicker::btnMoisPlusClick);
    connect(btnAnneeMoins, &QAbstractButton::clicked, this, &DatePicker::btnAnneeMoinsClick);
    connect(btnAnneePlus, &QAbstractButton::clicked, this, &DatePicker::tool_BAnneePlus2Click);
    connect(LabelMois, &LinkLabel::clicked, this, &DatePicker::labelMoisClick);
    connect(PopupMois, &QMenu::triggered, this, &DatePicker::menuMoisClick);
    connect(Calendar1, &MonthGrid::doubleClicked, this, &DatePicker::calendar1DblClick);
    connect(Calendar1, &MonthGrid::onChange, this, &DatePicker::updateCaption);
    connect(CustomButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(CustomButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    Calendar1->setCalendarDate(Dates::today());
    updateCaption();
    Calendar1->setFocus();
    adjustSize();
}

void DatePicker::setDateText(const QString &text)
{
    if (const auto d = Dates::parse(text)) {
        Calendar1->setCalendarDate(*d);
        updateCaption();
    }
}

QString DatePicker::getDateText() const { return Dates::format(Calendar1->calendarDate()); }

void DatePicker::updateCaption()
{
    LabelMois->setText(longMonthName(Calendar1->Month()));
    LabelAnnee->setText(QString::number(Calendar1->Year()));
    btnAnneeMoins->setEnabled(Calendar1->Year() > CalendarFirstYear);
    btnAnneePlus->setEnabled(Calendar1->Year() < CalendarLastYear);
}

void DatePicker::btnMoisMoinsClick()
{
    Calendar1->prevMonth();
    updateCaption();
}

void DatePicker::btnMoisPlusClick()
{
    Calendar1->nextMonth();
    updateCaption();
}

void DatePicker::btnAnneeMoinsClick()
{
    if (Calendar1->Year() > CalendarFirstYear)
        Calendar1->prevYear();
    updateCaption();
}

void DatePicker::tool_BAnneePlus2Click()
{
    if (Calendar1->Year() < CalendarLastYear)
        Calendar1->nextYear();
    updateCaption();
}

void DatePicker::calendar1DblClick() { accept(); }

void DatePicker::menuMoisClick(QAction *item)
{
    const int month = item ? item->data().toInt() : 0;
    if (month < 1 || month > 12)
        return;
    // Shorten the day first when the new month has fewer days.
    Calendar1->setCalendarDate(withMonth(Calendar1->calendarDate(), month));
    updateCaption();
}

void DatePicker::labelMoisClick()
{
    PopupMois->popup(LabelMois->mapToGlobal(QPoint(0, LabelMois->height())));
}

void DatePicker::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        playDialogSound();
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
