/*
 * Shows one budget line in a modal form and lets it through only when its fields pass the check.
 * The caller fills the controls with setFields(), runs the dialog and reads fields() back. OK
 * gathers the same fields, has checkBudgetLineFields() judge them and keeps the outcome in
 * m_check. Faults are shown together, each tied to its control, and the dialog stays open;
 * otherwise the checked dates and amount are written into the edits before the dialog closes, so
 * fields() then returns them.
 */
#include "ui/budget/BudgetLineDialog.h"
#include "session/Workspace.h"

#include "ui/widgets/AlignedEdit.h"
#include "app/Application.h"
#include "budget/BudgetEvaluation.h"
#include "ui/widgets/CalculatorPopup.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/DatePicker.h"
#include "ui/widgets/DialogFields.h"
#include "ui/widgets/DialogSound.h"
#include "ui/widgets/EntryCombos.h"
#include "model/FieldErrors.h"
#include "lists/NameLists.h"
#include "schedules/ScheduleRules.h"
#include "model/UserPrompts.h"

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

// m_categoryTree is set in the initialiser list because buildControls() already reads it to fill
// the category list.
BudgetLineDialog::BudgetLineDialog(const Workspace &workspace, QWidget *parent)
    : DatedLineDialog(*workspace.prompts, workspace, nullptr, parent), m_categoryTree(workspace.categoryTree)
{
    setObjectName(QStringLiteral("FormBudget"));
    setWindowTitle(QStringLiteral("Presupuesto"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The controls must be built and laid out before the loop: findChildren() returns only widgets
    // that already have the dialog as an ancestor, so one added later would miss the event filter.
    buildControls();
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

void BudgetLineDialog::buildControls()
{
    setFormVistaFont(this);
    m_startEdit = new AlignedDateEdit(m_prompts);
    m_startEdit->setObjectName(QStringLiteral("EditDebut"));
    m_endEdit = new AlignedDateEdit(m_prompts);
    m_endEdit->setObjectName(QStringLiteral("EditFin"));
    // Measured on eleven characters although the edits take ten, so a full date still has room
    // beside the frame.
    const int dateWidth = fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16;
    for (AlignedDateEdit *e : {m_startEdit, m_endEdit}) {
        e->setAlignmentMode(Qt::AlignRight);
        e->setMaxLength(10);
        e->setFixedWidth(dateWidth);
        e->setContextMenuPolicy(Qt::PreventContextMenu);
    }
    m_startPickButton = createDatePickerButton(m_startEdit, this);
    m_startPickButton->setObjectName(QStringLiteral("Speed_D1"));
    m_endPickButton = createDatePickerButton(m_endEdit, this);
    m_endPickButton->setObjectName(QStringLiteral("Speed_D2"));
    for (QToolButton *b : {m_startPickButton, m_endPickButton})
        b->setToolTip(QStringLiteral("Elegir una fecha"));

    m_periodCombo = new QComboBox;
    m_periodCombo->setObjectName(QStringLiteral("ComboPeriode"));
    m_periodCombo->addItems(budgetPeriodNames());
    m_periodCombo->setCurrentIndex(kBudgetPeriodMonthly);
    m_periodCombo->setMaxVisibleItems(10);
    m_categoryCombo = entryCombo("ComboCat", 30);
    m_subcategoryCombo = entryCombo("ComboScat", 30);
    installComboCapitalize(m_categoryCombo);
    installComboCapitalize(m_subcategoryCombo);
    SetSortedItems(m_categoryCombo, fillCategoryNames(m_categoryTree));
    // No category is preselected: index -1 and an empty text leave the field blank, so the first
    // name of the list cannot pass for a choice.
    m_categoryCombo->setCurrentIndex(-1);
    m_categoryCombo->setEditText(QString());

    // Leaving it writes two decimals, and a text that is no amount becomes "0,00".
    m_amountEdit = new UnsignedAmountEdit(m_prompts, budgetAmountOnExit, false);
    m_amountEdit->setObjectName(QStringLiteral("EditMontant"));
    m_amountEdit->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000.000.000,00")) + 16);
    m_calculatorButton = createCalculatorButton(m_amountEdit, false, this);
    m_calculatorButton->setObjectName(QStringLiteral("SpeedB_Calc"));
    m_calculatorButton->setToolTip(QStringLiteral("Calcular un importe"));

    m_okButton = closingButton(QStringLiteral("&Aceptar"), "ButtonValider");
    m_okButton->setDefault(true);
    m_cancelButton = closingButton(QStringLiteral("&Cancelar"), "ButtonCancel");
    const int wide = fontMetrics().horizontalAdvance(QLatin1Char('M')) * 18;
    m_categoryCombo->setMinimumWidth(wide);
    m_subcategoryCombo->setMinimumWidth(wide);
    m_periodCombo->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Trimestral")) + 48);

    QGridLayout *grid = datesGrid(QStringLiteral("Fecha de inicio"), m_startEdit, m_startPickButton, m_endEdit,
                                  m_endPickButton, m_periodCombo);
    grid->addWidget(fieldLabel(QStringLiteral("Categoría"), m_categoryCombo), 2, 0, 1, 2);
    grid->addWidget(fieldLabel(QStringLiteral("Subcategoría"), m_subcategoryCombo), 2, 2);
    grid->addWidget(m_categoryCombo, 3, 0, 1, 2);
    grid->addWidget(m_subcategoryCombo, 3, 2);
    grid->addWidget(fieldLabel(QStringLiteral("Importe"), m_amountEdit), 4, 0);
    grid->addWidget(fieldWithButton(m_amountEdit, m_calculatorButton), 5, 0, 1, 2);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(16, 14, 16, 14);
    main->setSpacing(10);
    main->addLayout(grid);
    main->addLayout(buttons);
    // The dialog keeps the size its layout asks for and cannot be resized by the user.
    main->setSizeConstraint(QLayout::SetFixedSize);

    // Eight controls make seven pairs, each linked to the next. The date pickers and the
    // calculator button are left out of this chain.
    QWidget *order[] = {m_startEdit,        m_endEdit,    m_periodCombo, m_categoryCombo,
                        m_subcategoryCombo, m_amountEdit, m_okButton,    m_cancelButton};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(m_okButton, &QPushButton::clicked, this, &BudgetLineDialog::okClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // activated comes only from the user's choice, not from setCurrentIndex(), so setFields() can
    // load a line without its end date being cleared.
    connect(m_periodCombo, &QComboBox::activated, this, &BudgetLineDialog::periodChosen);
    setLineFields({m_startEdit, m_endEdit, m_categoryCombo, m_subcategoryCombo, m_amountEdit, budgetAmountOnExit});
}

void BudgetLineDialog::setFields(const BudgetLineFields &f)
{
    m_startEdit->setText(f.start);
    m_endEdit->setText(f.end);
    // The match is exact and case-sensitive. An unknown period gives -1, which leaves the combo
    // without a choice, and fields() then returns an empty period.
    m_periodCombo->setCurrentIndex(m_periodCombo->findText(f.period, Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_categoryCombo->setEditText(f.category);
    m_subcategoryCombo->setEditText(f.subcategory);
    setCategory(f.category);
    m_amountEdit->setText(f.amount);
}

BudgetLineFields BudgetLineDialog::fields() const
{
    BudgetLineFields f;
    f.start = m_startEdit->text();
    f.end = m_endEdit->text();
    f.period = m_periodCombo->currentIndex() >= 0 ? m_periodCombo->currentText() : QString();
    f.category = m_categoryCombo->currentText();
    f.subcategory = m_subcategoryCombo->currentText();
    f.amount = m_amountEdit->text();
    return f;
}

// Clears the end date for the single occurrence only; switching to another period neither restores
// it nor touches the start date.
void BudgetLineDialog::periodChosen()
{
    if (m_periodCombo->currentIndex() == kBudgetPeriodOnce)
        m_endEdit->clear();
}

// Finds the control to blame for a fault. There is no default label, so a compiler can warn about
// an enumerator without a case; such a value gives nullptr.
QWidget *BudgetLineDialog::controlOf(BudgetLineField field) const
{
    switch (field) {
    case BudgetLineField::StartDate: return m_startEdit;
    case BudgetLineField::EndDate: return m_endEdit;
    case BudgetLineField::Category: return m_categoryCombo;
    case BudgetLineField::Amount: return m_amountEdit;
    }
    return nullptr;
}

void BudgetLineDialog::okClicked()
{
    // Enter presses the default button without moving the focus, so the field being typed in has
    // to be left by hand before fields() reads it.
    leaveFocusedLineField();
    m_check = checkBudgetLineFields(fields());
    if (!m_check.ok()) {
        FieldErrors errors;
        for (const BudgetLineFault &f : m_check.faults)
            errors.addError(f.message, controlOf(f.field));
        errors.ShowErrors(m_prompts, kBudgetLineErrorsTitle);
        return;
    }
    // The checked dates and amount replace what was typed.
    m_startEdit->setText(m_check.start);
    m_endEdit->setText(m_check.end);
    m_amountEdit->setText(m_check.amount);
    // Accepting comes last: the caller reads fields() once exec() returns, and BudgetPage checks
    // those texts again when it stores the line.
    accept();
}
