/*
 * Asks what to print of an account: a month and year, another period between two dates, or the
 * entries on screen, together with one of three layouts. Two check boxes drive which fields are
 * enabled: screenEntriesToggled() rules over the month, the year and the other period, and ends in
 * otherPeriodToggled(), which rules over the dates. Printing and previewing both pass through
 * periodAccepted() first. Printing then closes the dialog as accepted, while previewing hands
 * request() to onPreview and leaves the dialog open. request() only reads the widgets, so it can
 * be called at any time.
 */
#include "ui/printing/PrintOptionsDialog.h"

#include "ui/widgets/DialogFields.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/DatePicker.h"
#include "model/Dates.h"
#include "ui/widgets/DialogSound.h"
#include "ui/widgets/FieldButtons.h"
#include "ui/help/HelpViewer.h"
#include <QTextBrowser>
#include "reports/PeriodChoice.h"
#include "model/UserPrompts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel *namedLabel(const QString &text, const char *name)
{
    auto *l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}
} // namespace

PrintOptionsDialog::PrintOptionsDialog(UserPrompts &prompts, QWidget *parent) : QDialog(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("FormPrint"));
    setWindowTitle(QStringLiteral("Imprimir la cuenta"));

    m_periodGroup = new QGroupBox(QStringLiteral("Periodo de impresión"));
    m_periodGroup->setObjectName(QStringLiteral("GroupBox1"));
    m_printMonthLabel = namedLabel(QStringLiteral("Impresión del mes"), "LabelImpression");
    m_monthLabel = namedLabel(QStringLiteral("Mes"), "LabelMois");
    m_monthCombo = longListCombo("ComboMois", periodMonthNames());
    m_yearLabel = namedLabel(QStringLiteral("Año"), "LabelAnnee");
    m_yearCombo = longListCombo("ComboAnnee", periodYearNames());
    m_otherPeriodCheck = new QCheckBox(QStringLiteral("Otro periodo"));
    m_otherPeriodCheck->setObjectName(QStringLiteral("CheckDate"));
    m_startLabel = namedLabel(QStringLiteral("Inicio"), "LabelDebut");
    m_endLabel = namedLabel(QStringLiteral("Fin"), "LabelFin");
    m_startEdit = new DateEdit(m_prompts);
    m_startEdit->setObjectName(QStringLiteral("EditD1"));
    m_endEdit = new DateEdit(m_prompts);
    m_endEdit->setObjectName(QStringLiteral("EditD2"));
    // The sample has one digit more than a date with a four-digit year, which leaves some room in
    // the field, as do the 16 pixels.
    const int dateWidth = m_startEdit->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16;
    for (DateEdit *e : {m_startEdit, m_endEdit}) {
        e->setFixedWidth(dateWidth);
        // Lets eventFilter() see a double click on the date, which opens the calendar like the
        // button beside it.
        e->installEventFilter(this);
    }
    m_startButton = FieldButtons::makeButton(FieldButtons::calendarIcon(), QStringLiteral("Elegir una fecha"), this);
    m_startButton->setObjectName(QStringLiteral("SpeedB_D1"));
    m_endButton = FieldButtons::makeButton(FieldButtons::calendarIcon(), QStringLiteral("Elegir una fecha"), this);
    m_endButton->setObjectName(QStringLiteral("SpeedB_D2"));

    auto *period = new QGridLayout(m_periodGroup);
    period->setHorizontalSpacing(8);
    period->setVerticalSpacing(6);
    period->addWidget(m_printMonthLabel, 0, 0, 1, 4);
    period->addWidget(m_monthLabel, 1, 0);
    period->addWidget(m_monthCombo, 1, 1);
    period->addWidget(m_yearLabel, 1, 2, Qt::AlignRight);
    period->addWidget(m_yearCombo, 1, 3);
    period->addWidget(m_otherPeriodCheck, 2, 0, 1, 4);
    period->addWidget(m_startLabel, 3, 0);
    period->addLayout(dateRow(m_startEdit, m_startButton), 3, 1);
    period->addWidget(m_endLabel, 3, 2, Qt::AlignRight);
    period->addLayout(dateRow(m_endEdit, m_endButton), 3, 3);
    period->setColumnStretch(1, 1);
    period->setColumnStretch(3, 1);

    m_screenEntriesCheck = new QCheckBox(QStringLiteral("Imprimir los apuntes mostrados en pantalla"));
    m_screenEntriesCheck->setObjectName(QStringLiteral("CheckVue"));

    m_layoutBox = new QGroupBox(QStringLiteral("Datos a imprimir"));
    m_layoutBox->setObjectName(QStringLiteral("ListBoxPrint"));
    m_layoutGroup = new QButtonGroup(this);
    m_layoutGroup->setObjectName(QStringLiteral("LayoutGroup"));
    auto *choices = new QVBoxLayout(m_layoutBox);
    // The order matters: the position becomes the button's id, and request() casts that id to
    // RegisterLayout. Moving a text without changing the enumeration would print another layout
    // than the one named.
    const QStringList layouts = {QStringLiteral("Categorías / Subcategorías"), QStringLiteral("Notas"),
                                 QStringLiteral("Todo en 3 líneas como en el libro de cuenta")};
    for (int i = 0; i < layouts.size(); ++i) {
        auto *b = new QRadioButton(layouts[i]);
        b->setObjectName(QStringLiteral("ListBoxPrint%1").arg(i));
        m_layoutGroup->addButton(b, i);
        choices->addWidget(b);
    }

    m_printButton = new QPushButton(QStringLiteral("&Imprimir"));
    m_printButton->setObjectName(QStringLiteral("ButtonOk"));
    m_printButton->setToolTip(QStringLiteral("Comenzar la impresión"));
    m_printButton->setDefault(true);
    m_previewButton = new QPushButton(QStringLiteral("Vista previa"));
    m_previewButton->setObjectName(QStringLiteral("ButtonApercu"));
    m_cancelButton = new QPushButton(QStringLiteral("C&ancelar"));
    m_cancelButton->setObjectName(QStringLiteral("Button1"));
    m_helpButton = new QPushButton(QStringLiteral("A&yuda"));
    m_helpButton->setObjectName(QStringLiteral("CustomButtonHelp"));

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {m_printButton, m_previewButton, m_cancelButton, m_helpButton})
        buttons->addWidget(b);
    buttons->addStretch();

    auto *left = new QVBoxLayout;
    left->addWidget(m_periodGroup);
    left->addWidget(m_screenEntriesCheck);
    left->addWidget(m_layoutBox);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    // toggled also comes when the code changes the box, not just on a click, so the fields follow
    // presetPeriod() and disableScreenEntries() too.
    connect(m_otherPeriodCheck, &QCheckBox::toggled, this, [this] { otherPeriodToggled(); });
    connect(m_screenEntriesCheck, &QCheckBox::toggled, this, [this] { screenEntriesToggled(); });
    connect(m_startButton, &QToolButton::clicked, this, [this] { pickStart(); });
    connect(m_endButton, &QToolButton::clicked, this, [this] { pickEnd(); });
    connect(m_printButton, &QPushButton::clicked, this, [this] { printClicked(); });
    connect(m_previewButton, &QPushButton::clicked, this, [this] { previewClicked(); });
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_helpButton, &QPushButton::clicked, this, [this] { ShowHelp(m_prompts, HelpContext::PrintDialog); });
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setObjectName(QStringLiteral("actAide"));
    connect(f1, &QShortcut::activated, this, [this] { ShowHelp(m_prompts, HelpContext::PrintDialog); });

    // The state the dialog opens in: today's month and year, the three-line
    // layout, no other period.
    const QDate today = Dates::today();
    // A year missing from the list gives -1 and leaves the combo without a selection, which
    // request() reports as year 0.
    m_yearCombo->setCurrentIndex(m_yearCombo->findText(QString::number(today.year())));
    // The month number, 1 to 12, is used directly as the index, so January is entry 1 and not
    // entry 0.
    m_monthCombo->setCurrentIndex(today.month());
    m_layoutGroup->button(2)->setChecked(true);
    // The box has been off from the start and has sent no signal, so the date fields must be
    // disabled by hand.
    otherPeriodToggled();
}

// Collects the choices without checking them: the dates are passed on as typed, and
// periodAccepted() is what tests them. Missing selections, which Qt gives as -1, become 0 for the
// layout and the month, so the casts and the lookup of the month's text get a usable index.
printing::RegisterPrintRequest PrintOptionsDialog::request() const
{
    printing::RegisterPrintRequest r;
    r.layout = static_cast<printing::RegisterLayout>(std::max(0, m_layoutGroup->checkedId()));
    r.screenEntries = m_screenEntriesCheck->isChecked();
    r.period.year = m_yearCombo->currentIndex() >= 0 ? m_yearCombo->currentText().toInt() : 0;
    r.period.monthIndex = std::max(0, m_monthCombo->currentIndex());
    r.period.monthText = m_monthCombo->itemText(r.period.monthIndex);
    r.period.otherPeriod = m_otherPeriodCheck->isChecked();
    r.period.startText = m_startEdit->text();
    r.period.endText = m_endEdit->text();
    return r;
}

// Fills in a period from outside. A month outside the list, such as -1, clears the month's
// selection instead of keeping today's. `start` and `end` count only with `otherPeriod`; without
// it the date fields are left empty.
void PrintOptionsDialog::presetPeriod(int monthIndex, int year, bool otherPeriod, const QString &start,
                                      const QString &end)
{
    m_monthCombo->setCurrentIndex(monthIndex >= 0 && monthIndex < m_monthCombo->count() ? monthIndex : -1);
    m_yearCombo->setCurrentIndex(m_yearCombo->findText(QString::number(year)));
    m_otherPeriodCheck->setChecked(otherPeriod);
    // setChecked() sends no signal when the box already has that state, so the fields are brought
    // into line here in either case.
    otherPeriodToggled();
    if (otherPeriod) {
        m_startEdit->setText(start);
        m_endEdit->setText(end);
    }
}

void PrintOptionsDialog::disableScreenEntries()
{
    // Unchecking comes first: if the box was on, its signal gives the month, the year and the
    // other period back to the user before the box is locked.
    m_screenEntriesCheck->setChecked(false);
    m_screenEntriesCheck->setEnabled(false);
}

// Enables the dates and what goes with them only while the other period is in force. A disabled
// check box counts as off, which is how the screen entries option shuts the dates. Turning the
// period off also erases both dates, so turning it on again starts from empty fields.
void PrintOptionsDialog::otherPeriodToggled()
{
    const bool on = m_otherPeriodCheck->isChecked() && m_otherPeriodCheck->isEnabled();
    for (DateEdit *e : {m_startEdit, m_endEdit}) {
        e->setEnabled(on);
        if (!on)
            e->clear();
    }
    for (QWidget *w : {static_cast<QWidget *>(m_startButton), static_cast<QWidget *>(m_endButton),
                       static_cast<QWidget *>(m_startLabel), static_cast<QWidget *>(m_endLabel)})
        w->setEnabled(on);
}

void PrintOptionsDialog::screenEntriesToggled()
{
    const bool screen = m_screenEntriesCheck->isChecked();
    if (screen) {
        // Without the blocker, unchecking would run otherPeriodToggled() halfway through; it is
        // called once at the end instead. Leaving the screen entries later doesn't bring the other
        // period back.
        const QSignalBlocker block(m_otherPeriodCheck);
        m_otherPeriodCheck->setChecked(false);
    }
    for (QWidget *w : {static_cast<QWidget *>(m_otherPeriodCheck), static_cast<QWidget *>(m_monthCombo),
                       static_cast<QWidget *>(m_yearCombo), static_cast<QWidget *>(m_monthLabel),
                       static_cast<QWidget *>(m_yearLabel), static_cast<QWidget *>(m_printMonthLabel)})
        w->setEnabled(!screen);
    // Must follow the loop, since it reads whether the other period box is enabled.
    otherPeriodToggled();
}

// The dates matter only when the other period is in use; a month or the screen entries pass
// without a check. Otherwise CheckPeriod() decides, and a refusal keeps the dialog open for both
// buttons.
bool PrintOptionsDialog::periodAccepted()
{
    if (m_screenEntriesCheck->isChecked() || !m_otherPeriodCheck->isChecked())
        return true;
    return DateEdit::CheckPeriod(m_prompts, m_startEdit, m_endEdit);
}

void PrintOptionsDialog::printClicked()
{
    if (periodAccepted())
        accept();
}

void PrintOptionsDialog::previewClicked()
{
    if (!periodAccepted())
        return;
    // Without a preview function the button does nothing more.
    if (onPreview)
        onPreview(request());
}

// The number is the calendar's distance below the top of the dialog. With the dialog at (100, 50),
// the start date asks for (322, 158) and the end date for (322, 180).
void PrintOptionsDialog::pickStart() { pick(m_startEdit, 108); }

void PrintOptionsDialog::pickEnd() { pick(m_endEdit, 130); }

void PrintOptionsDialog::pick(DateEdit *edit, int top)
{
    // The same condition as in otherPeriodToggled(): no date can be put into a field that is out
    // of use.
    if (!m_otherPeriodCheck->isChecked() || !m_otherPeriodCheck->isEnabled())
        return;
    QString picked;
    // The replacement function stands in for the calendar window; an empty answer leaves the field
    // as it was, like a cancelled calendar.
    if (datePickerForTesting) {
        picked = datePickerForTesting(edit->text());
    } else {
        DatePicker form(this);
        // An empty field opens the calendar on today, and a filled one on its own text.
        form.setDateText(edit->text().isEmpty() ? Dates::format(Dates::today()) : edit->text());
        form.adjustSize();
        FieldButtons::moveOnScreen(&form, frameGeometry().topLeft() + QPoint(222, top));
        if (form.exec() != QDialog::Accepted)
            return;
        picked = form.getDateText();
    }
    if (!picked.isEmpty())
        edit->setText(picked);
}

void PrintOptionsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored; the sound is kept for when the program shows the dialog.
    if (!event->spontaneous())
        playDialogSound(this);
}

bool PrintOptionsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_startEdit)
            pickStart();
        else if (watched == m_endEdit)
            pickEnd();
    }
    // The double click is not swallowed here, so the edit still gets it after the calendar closes,
    // unless the base class filters it.
    return QDialog::eventFilter(watched, event);
}
