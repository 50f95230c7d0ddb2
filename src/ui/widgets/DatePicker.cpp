/*
 * Runs a modal calendar dialog and connects it to line edits. The month grid holds the selected
 * date, and the captions and the state of the year buttons are derived from it, so a move changes
 * the grid first and then calls updateCaption. PickDate seeds the dialog from the edit, waits for
 * it to close and writes the date back only when it was accepted. The button helpers lead a click
 * to PickDate.
 */
#include "ui/widgets/DatePicker.h"

#include "model/EntryRules.h"
#include "model/Dates.h"
#include "ui/widgets/DialogSound.h"
#include "ui/widgets/FieldButtons.h"
#include "ui/widgets/RepeatButton.h"
#include "ui/widgets/LinkLabel.h"
#include "ui/widgets/MonthGrid.h"
#include "ui/widgets/GradientPanel.h"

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
// Indexed by month minus one. Fills the month menu and stands in when the locale has no name; the
// names are plain ASCII, so fromLatin1 reads them correctly.
const char *const MonthNames[12] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                                    "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};

QString longMonthName(int month)
{
    QString name = QLocale(QLocale::Spanish).standaloneMonthName(month, QLocale::LongFormat);
    // The bound keeps the index inside the table: month 0 gives "Enero" and month 13 "Diciembre".
    if (name.isEmpty())
        return QString::fromLatin1(MonthNames[qBound(1, month, 12) - 1]);
    // Spanish month names come in lower case from the locale, so "enero" becomes "Enero" and
    // matches the menu.
    name[0] = name[0].toUpper();
    return name;
}

// The parent owns the button; the caller still names and connects it.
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

    m_previousMonthButton = stepButton(Qt::LeftArrow, QStringLiteral("Mes anterior"), header);
    m_previousMonthButton->setObjectName(QStringLiteral("btnMonthMinus"));
    m_monthLabel = new LinkLabel(header);
    m_monthLabel->setObjectName(QStringLiteral("LabelMonth"));
    m_monthLabel->setAlignment(Qt::AlignCenter);
    m_monthLabel->setToolTip(QStringLiteral("Elegir el mes"));
    // Wide enough for the longest month name.
    m_monthLabel->setMinimumWidth(m_monthLabel->fontMetrics().horizontalAdvance(QStringLiteral("Septiembre")) + 16);
    m_nextMonthButton = stepButton(Qt::RightArrow, QStringLiteral("Mes siguiente"), header);
    m_nextMonthButton->setObjectName(QStringLiteral("btnMonthPlus"));
    m_previousYearButton = stepButton(Qt::LeftArrow, QStringLiteral("Año anterior"), header);
    m_previousYearButton->setObjectName(QStringLiteral("btnYearMinus"));
    m_yearLabel = new QLabel(header);
    m_yearLabel->setObjectName(QStringLiteral("LabelYear"));
    m_yearLabel->setAlignment(Qt::AlignCenter);
    QFont bold = m_yearLabel->font();
    bold.setBold(true);
    m_yearLabel->setFont(bold);
    // Measured after the bold font is set, since bold digits can be wider; four digits keep the
    // header from shifting as the year changes.
    m_yearLabel->setMinimumWidth(m_yearLabel->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    m_nextYearButton = stepButton(Qt::RightArrow, QStringLiteral("Año siguiente"), header);
    m_nextYearButton->setObjectName(QStringLiteral("btnYearPlus"));

    hl->addWidget(m_previousMonthButton);
    hl->addWidget(m_monthLabel, 1);
    hl->addWidget(m_nextMonthButton);
    hl->addSpacing(10);
    hl->addWidget(m_previousYearButton);
    hl->addWidget(m_yearLabel);
    hl->addWidget(m_nextYearButton);

    m_monthGrid = new MonthGrid(this);
    m_monthGrid->setObjectName(QStringLiteral("Calendar"));
    m_monthGrid->setStartOfWeek(1);
    m_monthGrid->setMinimumSize(m_monthGrid->sizeHint());

    m_okButton = new QPushButton(QStringLiteral("Aceptar"), this);
    m_okButton->setObjectName(QStringLiteral("CustomButtonOk"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("&Cerrar"), this);
    m_cancelButton->setObjectName(QStringLiteral("CustomButtonCancel"));
    // Without autoDefault, Enter pressed while this button has the focus still goes to the default
    // button, "Aceptar".
    m_cancelButton->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(header);
    layout->addWidget(m_monthGrid, 1);
    layout->addLayout(buttons);

    m_monthMenu = new QMenu(this);
    m_monthMenu->setObjectName(QStringLiteral("PopupMonth"));
    for (int m = 1; m <= 12; ++m) {
        QAction *a = m_monthMenu->addAction(QString::fromLatin1(MonthNames[m - 1]));
        a->setData(m); // the month, as the item's tag
    }

    connect(m_previousMonthButton, &QAbstractButton::clicked, this, &DatePicker::previousMonth);
    connect(m_nextMonthButton, &QAbstractButton::clicked, this, &DatePicker::nextMonth);
    connect(m_previousYearButton, &QAbstractButton::clicked, this, &DatePicker::previousYear);
    connect(m_nextYearButton, &QAbstractButton::clicked, this, &DatePicker::nextYear);
    connect(m_monthLabel, &LinkLabel::clicked, this, &DatePicker::showMonthMenu);
    // One connection serves all twelve items; chooseMonth tells them apart by the number stored in
    // each.
    connect(m_monthMenu, &QMenu::triggered, this, &DatePicker::chooseMonth);
    connect(m_monthGrid, &MonthGrid::doubleClicked, this, &DatePicker::dayDoubleClicked);
    // Changes made in the grid itself, without the step buttons, reach the captions through this
    // signal.
    connect(m_monthGrid, &MonthGrid::onChange, this, &DatePicker::updateCaption);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // The starting date, which stays when setDateText gets a text it cannot read. The captions are
    // filled before adjustSize so that the size takes them into account.
    m_monthGrid->setCalendarDate(Dates::today());
    updateCaption();
    m_monthGrid->setFocus();
    adjustSize();
}

void DatePicker::setDateText(const QString &text)
{
    if (const auto d = Dates::parse(text)) {
        m_monthGrid->setCalendarDate(*d);
        updateCaption();
    }
}

QString DatePicker::getDateText() const { return Dates::format(m_monthGrid->calendarDate()); }

// Rereads everything from the grid, so it can be called after any change and calling it twice does
// no harm. At the first calendar year the left year button goes grey, at the last one the right.
void DatePicker::updateCaption()
{
    m_monthLabel->setText(longMonthName(m_monthGrid->Month()));
    m_yearLabel->setText(QString::number(m_monthGrid->Year()));
    m_previousYearButton->setEnabled(m_monthGrid->Year() > CalendarFirstYear);
    m_nextYearButton->setEnabled(m_monthGrid->Year() < CalendarLastYear);
}

void DatePicker::previousMonth()
{
    m_monthGrid->prevMonth();
    updateCaption();
}

void DatePicker::nextMonth()
{
    m_monthGrid->nextMonth();
    updateCaption();
}

void DatePicker::previousYear()
{
    // Checked here as well as through the disabled button, because the method is public and can be
    // called without it. At the first year the date stays as it is.
    if (m_monthGrid->Year() > CalendarFirstYear)
        m_monthGrid->prevYear();
    updateCaption();
}

void DatePicker::nextYear()
{
    if (m_monthGrid->Year() < CalendarLastYear)
        m_monthGrid->nextYear();
    updateCaption();
}

void DatePicker::dayDoubleClicked() { accept(); }

void DatePicker::chooseMonth(QAction *item)
{
    // A null item becomes month 0, which the range check below turns away together with any item
    // lacking a valid number.
    const int month = item ? item->data().toInt() : 0;
    if (month < 1 || month > 12)
        return;
    // Shorten the day first when the new month has fewer days.
    m_monthGrid->setCalendarDate(withMonth(m_monthGrid->calendarDate(), month));
    updateCaption();
}

void DatePicker::showMonthMenu()
{
    // popup returns at once; the choice arrives later through the menu's triggered signal. The
    // point is the label's lower left corner in screen coordinates.
    m_monthMenu->popup(m_monthLabel->mapToGlobal(QPoint(0, m_monthLabel->height())));
}

void DatePicker::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, and must not repeat the sound.
    if (!e->spontaneous())
        playDialogSound(this);
}

// Blocks until the dialog closes. Cancelling, closing the window or getting an empty date text
// leaves the edit untouched and returns false.
bool PickDate(QLineEdit *edit, QWidget *anchor)
{
    if (!edit)
        return false;
    // Lives on the stack, so the selected date can still be read after exec has returned.
    DatePicker form(edit->window());
    // A partial entry ("5/3") still being typed opens on the date it stands for.
    form.setDateText(normalizeDateEntry(edit->text()).text);
    // Must come before exec, which does not return until the dialog is closed.
    FieldButtons::placeBelow(&form, anchor ? anchor : edit);
    if (form.exec() != QDialog::Accepted)
        return false;
    const QString text = form.getDateText();
    if (text.isEmpty())
        return false;
    // setText emits textChanged but not textEdited, so code that listens only for typing does not
    // hear of the chosen date.
    edit->setText(text);
    edit->setFocus(Qt::OtherFocusReason);
    return true;
}

void attachDatePicker(QLineEdit *edit, QAbstractButton *button)
{
    if (!edit || !button)
        return;
    // A tooltip the caller has already set is kept.
    if (button->toolTip().isEmpty())
        button->setToolTip(QStringLiteral("Elegir una fecha"));
    // The edit is the connection's context, so the connection ends with it. Its state is tested at
    // each click, not when attaching, because a form may enable or lock the field later.
    QObject::connect(button, &QAbstractButton::clicked, edit, [edit, button] {
        if (edit->isEnabled() && !edit->isReadOnly())
            PickDate(edit);
    });
}

QToolButton *createDatePickerButton(QLineEdit *edit, QWidget *parent)
{
    // Without a parent the button goes to the edit's own parent. With neither parent nor edit it
    // has no owner, and without an edit it stays unconnected, because attachDatePicker returns
    // early.
    QToolButton *b = FieldButtons::makeButton(FieldButtons::calendarIcon(), QStringLiteral("Elegir una fecha"),
                                              parent ? parent : (edit ? edit->parentWidget() : nullptr));
    attachDatePicker(edit, b);
    return b;
}
