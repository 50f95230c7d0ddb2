#include "PrintOptionsDialog.h"

#include "DialogFields.h"
#include "DateEdit.h"
#include "DatePicker.h"
#include "Dates.h"
#include "DialogSound.h"
#include "FieldButtons.h"
#include "HelpViewer.h"
#include <QTextBrowser>
#include "PeriodChoice.h"
#include "UserPrompts.h"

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

std::function<int(PrintOptionsDialog &)> PrintOptionsDialog::runForTesting;

PrintOptionsDialog::PrintOptionsDialog(UserPrompts &prompts, QWidget *parent) : QDialog(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("FormPrint"));
    setWindowTitle(QStringLiteral("Imprimir la cuenta"));

    GroupPeriod = new QGroupBox(QStringLiteral("Periodo de impresión"));
    GroupPeriod->setObjectName(QStringLiteral("GroupBox1"));
    LabelPrintMonth = namedLabel(QStringLiteral("Impresión del mes"), "LabelImpression");
    LabelMonth = namedLabel(QStringLiteral("Mes"), "LabelMois");
    ComboMonth = longListCombo("ComboMois", periodMonthNames());
    LabelYear = namedLabel(QStringLiteral("Año"), "LabelAnnee");
    ComboYear = longListCombo("ComboAnnee", periodYearNames());
    CheckDate = new QCheckBox(QStringLiteral("Otro periodo"));
    CheckDate->setObjectName(QStringLiteral("CheckDate"));
    LabelDebut = namedLabel(QStringLiteral("Inicio"), "LabelDebut");
    LabelFin = namedLabel(QStringLiteral("Fin"), "LabelFin");
    EditStart = new DateEdit(m_prompts);
    EditStart->setObjectName(QStringLiteral("EditD1"));
    EditEnd = new DateEdit(m_prompts);
    EditEnd->setObjectName(QStringLiteral("EditD2"));
    const int dateWidth = EditStart->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16;
    for (DateEdit *e : {EditStart, EditEnd}) {
        e->setFixedWidth(dateWidth);
        e->installEventFilter(this);
    }
    SpeedB_D1 = FieldButtons::makeButton(FieldButtons::calendarIcon(), QStringLiteral("Elegir una fecha"), this);
    SpeedB_D1->setObjectName(QStringLiteral("SpeedB_D1"));
    SpeedB_D2 = FieldButtons::makeButton(FieldButtons::calendarIcon(), QStringLiteral("Elegir una fecha"), this);
    SpeedB_D2->setObjectName(QStringLiteral("SpeedB_D2"));

    auto *period = new QGridLayout(GroupPeriod);
    period->setHorizontalSpacing(8);
    period->setVerticalSpacing(6);
    period->addWidget(LabelPrintMonth, 0, 0, 1, 4);
    period->addWidget(LabelMonth, 1, 0);
    period->addWidget(ComboMonth, 1, 1);
    period->addWidget(LabelYear, 1, 2, Qt::AlignRight);
    period->addWidget(ComboYear, 1, 3);
    period->addWidget(CheckDate, 2, 0, 1, 4);
    period->addWidget(LabelDebut, 3, 0);
    period->addLayout(dateRow(EditStart, SpeedB_D1), 3, 1);
    period->addWidget(LabelFin, 3, 2, Qt::AlignRight);
    period->addLayout(dateRow(EditEnd, SpeedB_D2), 3, 3);
    period->setColumnStretch(1, 1);
    period->setColumnStretch(3, 1);

    CheckVue = new QCheckBox(QStringLiteral("Imprimir los apuntes mostrados en pantalla"));
    CheckVue->setObjectName(QStringLiteral("CheckVue"));

    ListBoxPrint = new QGroupBox(QStringLiteral("Datos a imprimir"));
    ListBoxPrint->setObjectName(QStringLiteral("ListBoxPrint"));
    LayoutGroup = new QButtonGroup(this);
    auto *choices = new QVBoxLayout(ListBoxPrint);
    const QStringList layouts = {QStringLiteral("Categorías / Subcategorías"), QStringLiteral("Notas"),
                                 QStringLiteral("Todo en 3 líneas como en el libro de cuenta")};
    for (int i = 0; i < layouts.size(); ++i) {
        auto *b = new QRadioButton(layouts[i]);
        b->setObjectName(QStringLiteral("ListBoxPrint%1").arg(i));
        LayoutGroup->addButton(b, i);
        choices->addWidget(b);
    }

    ButtonOk = new QPushButton(QStringLiteral("&Imprimir"));
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setToolTip(QStringLiteral("Comenzar la impresión"));
    ButtonOk->setDefault(true);
    ButtonPreview = new QPushButton(QStringLiteral("Vista previa"));
    ButtonPreview->setObjectName(QStringLiteral("ButtonApercu"));
    ButtonCancel = new QPushButton(QStringLiteral("C&ancelar"));
    ButtonCancel->setObjectName(QStringLiteral("Button1"));
    CustomButtonHelp = new QPushButton(QStringLiteral("A&yuda"));
    CustomButtonHelp->setObjectName(QStringLiteral("CustomButtonHelp"));

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {ButtonOk, ButtonPreview, ButtonCancel, CustomButtonHelp})
        buttons->addWidget(b);
    buttons->addStretch();

    auto *left = new QVBoxLayout;
    left->addWidget(GroupPeriod);
    left->addWidget(CheckVue);
    left->addWidget(ListBoxPrint);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    connect(CheckDate, &QCheckBox::toggled, this, [this] { checkDateClick(); });
    connect(CheckVue, &QCheckBox::toggled, this, [this] { checkVueClick(); });
    connect(SpeedB_D1, &QToolButton::clicked, this, [this] { pickStart(); });
    connect(SpeedB_D2, &QToolButton::clicked, this, [this] { pickEnd(); });
    connect(ButtonOk, &QPushButton::clicked, this, [this] { buttonOkClick(); });
    connect(ButtonPreview, &QPushButton::clicked, this, [this] { previewClicked(); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(CustomButtonHelp, &QPushButton::clicked, this, [this] { ShowHelp(m_prompts, HelpContext::PrintDialog); });
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setObjectName(QStringLiteral("actAide"));
    connect(f1, &QShortcut::activated, this, [this] { ShowHelp(m_prompts, HelpContext::PrintDialog); });

    // The state the dialog opens in: today's month and year, the three-line
    // layout, no other period.
    const QDate today = Dates::today();
    ComboYear->setCurrentIndex(ComboYear->findText(QString::number(today.year())));
    ComboMonth->setCurrentIndex(today.month());
    LayoutGroup->button(2)->setChecked(true);
    checkDateClick();
}

printing::RegisterPrintRequest PrintOptionsDialog::request() const
{
    printing::RegisterPrintRequest r;
    r.layout = static_cast<printing::RegisterLayout>(std::max(0, LayoutGroup->checkedId()));
    r.screenEntries = CheckVue->isChecked();
    r.period.year = ComboYear->currentIndex() >= 0 ? ComboYear->currentText().toInt() : 0;
    r.period.monthIndex = std::max(0, ComboMonth->currentIndex());
    r.period.monthText = ComboMonth->itemText(r.period.monthIndex);
    r.period.otherPeriod = CheckDate->isChecked();
    r.period.startText = EditStart->text();
    r.period.endText = EditEnd->text();
    return r;
}

void PrintOptionsDialog::presetPeriod(int monthIndex, int year, bool otherPeriod, const QString &start,
                                      const QString &end)
{
    ComboMonth->setCurrentIndex(monthIndex >= 0 && monthIndex < ComboMonth->count() ? monthIndex : -1);
    ComboYear->setCurrentIndex(ComboYear->findText(QString::number(year)));
    CheckDate->setChecked(otherPeriod);
    checkDateClick();
    if (otherPeriod) {
        EditStart->setText(start);
        EditEnd->setText(end);
    }
}

void PrintOptionsDialog::disableScreenEntries()
{
    CheckVue->setChecked(false);
    CheckVue->setEnabled(false);
}

void PrintOptionsDialog::checkDateClick()
{
    const bool on = CheckDate->isChecked() && CheckDate->isEnabled();
    for (DateEdit *e : {EditStart, EditEnd}) {
        e->setEnabled(on);
        if (!on)
            e->clear();
    }
    for (QWidget *w : {static_cast<QWidget *>(SpeedB_D1), static_cast<QWidget *>(SpeedB_D2),
                       static_cast<QWidget *>(LabelDebut), static_cast<QWidget *>(LabelFin)})
        w->setEnabled(on);
}

void PrintOptionsDialog::checkVueClick()
{
    const bool screen = CheckVue->isChecked();
    if (screen) {
        const QSignalBlocker block(CheckDate);
        CheckDate->setChecked(false);
    }
    for (QWidget *w : {static_cast<QWidget *>(CheckDate), static_cast<QWidget *>(ComboMonth),
                       static_cast<QWidget *>(ComboYear), static_cast<QWidget *>(LabelMonth),
                       static_cast<QWidget *>(LabelYear), static_cast<QWidget *>(LabelPrintMonth)})
        w->setEnabled(!screen);
    checkDateClick();
}

bool PrintOptionsDialog::periodAccepted()
{
    if (CheckVue->isChecked() || !CheckDate->isChecked())
        return true;
    return DateEdit::CheckPeriod(m_prompts, EditStart, EditEnd);
}

void PrintOptionsDialog::buttonOkClick()
{
    if (periodAccepted())
        accept();
}

void PrintOptionsDialog::previewClicked()
{
    if (!periodAccepted())
        return;
    if (onPreview)
        onPreview(request());
}

void PrintOptionsDialog::pickStart() { pick(EditStart, 108); }

void PrintOptionsDialog::pickEnd() { pick(EditEnd, 130); }

void PrintOptionsDialog::pick(DateEdit *edit, int top)
{
    if (!CheckDate->isChecked() || !CheckDate->isEnabled())
        return;
    QString picked;
    if (datePickerForTesting) {
        picked = datePickerForTesting(edit->text());
    } else {
        DatePicker form(this);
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
    if (!event->spontaneous())
        playDialogSound(this);
}

bool PrintOptionsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == EditStart)
            pickStart();
        else if (watched == EditEnd)
            pickEnd();
    }
    return QDialog::eventFilter(watched, event);
}
