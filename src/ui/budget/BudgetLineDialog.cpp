#include "BudgetLineDialog.h"
#include "Workspace.h"

#include "AlignedEdit.h"
#include "Application.h"
#include "BudgetEvaluation.h"
#include "CalculatorPopup.h"
#include "DateEdit.h"
#include "DatePicker.h"
#include "DialogFields.h"
#include "DialogSound.h"
#include "EntryCombos.h"
#include "FieldErrors.h"
#include "NameLists.h"
#include "ScheduleRules.h"
#include "UserPrompts.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

BudgetLineDialog::BudgetLineDialog(const Workspace &workspace, QWidget *parent)
    : QDialog(parent), m_prompts(*workspace.prompts), m_categories(workspace.categories), m_entryCombos(workspace)
{
    setObjectName(QStringLiteral("FormBudget"));
    setWindowTitle(QStringLiteral("Presupuesto"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    buildControls();
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

void BudgetLineDialog::buildControls()
{
    setFormVistaFont(this);
    EditDebut = new AlignedDateEdit(m_prompts);
    EditDebut->setObjectName(QStringLiteral("EditDebut"));
    EditFin = new AlignedDateEdit(m_prompts);
    EditFin->setObjectName(QStringLiteral("EditFin"));
    const int dateWidth = fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16;
    for (AlignedDateEdit *e : {EditDebut, EditFin}) {
        e->setAlignmentMode(Qt::AlignRight);
        e->setMaxLength(10);
        e->setFixedWidth(dateWidth);
        e->setContextMenuPolicy(Qt::PreventContextMenu);
    }
    Speed_D1 = createDatePickerButton(EditDebut, this);
    Speed_D1->setObjectName(QStringLiteral("Speed_D1"));
    Speed_D2 = createDatePickerButton(EditFin, this);
    Speed_D2->setObjectName(QStringLiteral("Speed_D2"));
    for (QToolButton *b : {Speed_D1, Speed_D2})
        b->setToolTip(QStringLiteral("Elegir una fecha"));

    ComboPeriode = new QComboBox;
    ComboPeriode->setObjectName(QStringLiteral("ComboPeriode"));
    ComboPeriode->addItems(budgetPeriodNames());
    ComboPeriode->setCurrentIndex(kBudgetPeriodMensual);
    ComboPeriode->setMaxVisibleItems(10);
    ComboCat = entryCombo("ComboCat", 30);
    ComboScat = entryCombo("ComboScat", 30);
    installComboCapitalize(ComboCat);
    installComboCapitalize(ComboScat);
    SetSortedItems(ComboCat, fillCategoryNames(m_categories));
    ComboCat->setCurrentIndex(-1);
    ComboCat->setEditText(QString());

    // Leaving it writes two decimals, and a text that is no amount becomes "0,00".
    EditAmount = new UnsignedAmountEdit(m_prompts, budgetAmountOnExit, false);
    EditAmount->setObjectName(QStringLiteral("EditMontant"));
    EditAmount->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000.000.000,00")) + 16);
    SpeedB_Calc = createCalculatorButton(EditAmount, false, this);
    SpeedB_Calc->setObjectName(QStringLiteral("SpeedB_Calc"));
    SpeedB_Calc->setToolTip(QStringLiteral("Calcular un importe"));

    ButtonOk = new QPushButton(QStringLiteral("&Aceptar"));
    ButtonOk->setObjectName(QStringLiteral("ButtonValider"));
    ButtonOk->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("&Cancelar"));
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    for (QPushButton *b : {ButtonOk, ButtonCancel}) {
        b->setMinimumWidth(96);
        b->setMinimumHeight(28);
        b->setFocusPolicy(Qt::TabFocus);
    }
    const int wide = fontMetrics().horizontalAdvance(QLatin1Char('M')) * 18;
    ComboCat->setMinimumWidth(wide);
    ComboScat->setMinimumWidth(wide);
    ComboPeriode->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Trimestral")) + 48);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    grid->addWidget(fieldLabel(QStringLiteral("Fecha de inicio"), EditDebut), 0, 0);
    grid->addWidget(fieldLabel(QStringLiteral("Fecha fin"), EditFin), 0, 1);
    grid->addWidget(fieldLabel(QStringLiteral("Periodicidad"), ComboPeriode), 0, 2);
    grid->addWidget(fieldWithButton(EditDebut, Speed_D1), 1, 0);
    grid->addWidget(fieldWithButton(EditFin, Speed_D2), 1, 1);
    grid->addWidget(ComboPeriode, 1, 2);
    grid->addWidget(fieldLabel(QStringLiteral("Categoría"), ComboCat), 2, 0, 1, 2);
    grid->addWidget(fieldLabel(QStringLiteral("Subcategoría"), ComboScat), 2, 2);
    grid->addWidget(ComboCat, 3, 0, 1, 2);
    grid->addWidget(ComboScat, 3, 2);
    grid->addWidget(fieldLabel(QStringLiteral("Importe"), EditAmount), 4, 0);
    grid->addWidget(fieldWithButton(EditAmount, SpeedB_Calc), 5, 0, 1, 2);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(16, 14, 16, 14);
    main->setSpacing(10);
    main->addLayout(grid);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    QWidget *order[] = {EditDebut, EditFin, ComboPeriode, ComboCat, ComboScat, EditAmount, ButtonOk, ButtonCancel};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(ButtonOk, &QPushButton::clicked, this, &BudgetLineDialog::buttonOkClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ComboPeriode, &QComboBox::activated, this, &BudgetLineDialog::comboPeriodeClick);
    connect(ComboCat, &QComboBox::activated, this, [this] {
        const QString cat = ComboCat->currentText();
        if (cat.compare(m_category, Qt::CaseInsensitive) != 0)
            ComboScat->setEditText(QString());
        m_category = cat;
    });
}

void BudgetLineDialog::setFields(const BudgetLineFields &f)
{
    EditDebut->setText(f.start);
    EditFin->setText(f.end);
    ComboPeriode->setCurrentIndex(ComboPeriode->findText(f.period, Qt::MatchExactly | Qt::MatchCaseSensitive));
    ComboCat->setEditText(f.category);
    ComboScat->setEditText(f.subcategory);
    m_category = f.category;
    EditAmount->setText(f.amount);
}

BudgetLineFields BudgetLineDialog::fields() const
{
    BudgetLineFields f;
    f.start = EditDebut->text();
    f.end = EditFin->text();
    f.period = ComboPeriode->currentIndex() >= 0 ? ComboPeriode->currentText() : QString();
    f.category = ComboCat->currentText();
    f.subcategory = ComboScat->currentText();
    f.amount = EditAmount->text();
    return f;
}

void BudgetLineDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    centerOnScreen(this);
    EditDebut->setFocus(Qt::OtherFocusReason);
    playDialogSound(this);
}

void BudgetLineDialog::comboPeriodeClick()
{
    if (ComboPeriode->currentIndex() == kBudgetPeriodUnaVez)
        EditFin->clear();
}

bool BudgetLineDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (stepDateOnEvent(watched, event, focusWidget(), {EditDebut, EditFin}))
        return true;
    switch (event->type()) {
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (m_closing || !isVisible() || reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            break;
        if (watched == ComboCat)
            m_entryCombos.categoryLeft(ComboCat, ComboScat);
        else if (watched == ComboScat)
            m_entryCombos.subCategoryLeft(ComboCat, ComboScat);
        break;
    }
    case QEvent::FocusIn:
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::PopupFocusReason)
            break;
        if (watched == ComboScat)
            m_entryCombos.fillSubcategories(ComboCat, ComboScat);
        else if (watched == ComboCat)
            m_category = ComboCat->currentText();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void BudgetLineDialog::done(int result)
{
    m_closing = true;
    QDialog::done(result);
}

void BudgetLineDialog::leaveFocusedField()
{
    QWidget *focus = focusWidget();
    if (!focus)
        return;
    if (focus == EditDebut || focus == EditFin) {
        auto *edit = static_cast<QLineEdit *>(focus);
        const QString t = normalizeDateEditText(m_prompts, edit);
        if (t != edit->text())
            edit->setText(t);
    } else if (focus == EditAmount) {
        const QString t = budgetAmountOnExit(EditAmount->text());
        if (t != EditAmount->text())
            EditAmount->setText(t);
    } else if (focus == ComboCat || focus == ComboCat->lineEdit()) {
        m_entryCombos.categoryLeft(ComboCat, ComboScat);
    } else if (focus == ComboScat || focus == ComboScat->lineEdit()) {
        m_entryCombos.subCategoryLeft(ComboCat, ComboScat);
    }
}

QWidget *BudgetLineDialog::controlOf(BudgetLineField field) const
{
    switch (field) {
    case BudgetLineField::StartDate: return EditDebut;
    case BudgetLineField::EndDate: return EditFin;
    case BudgetLineField::Category: return ComboCat;
    case BudgetLineField::Amount: return EditAmount;
    }
    return nullptr;
}

void BudgetLineDialog::buttonOkClick()
{
    leaveFocusedField();
    m_check = checkBudgetLineFields(fields());
    if (!m_check.ok()) {
        FieldErrors errors;
        for (const BudgetLineFault &f : m_check.faults)
            errors.addError(f.message, controlOf(f.field));
        errors.ShowErrors(m_prompts, kBudgetLineErrorsTitle);
        return;
    }
    // The checked dates and amount replace what was typed.
    EditDebut->setText(m_check.start);
    EditFin->setText(m_check.end);
    EditAmount->setText(m_check.amount);
    accept();
}
