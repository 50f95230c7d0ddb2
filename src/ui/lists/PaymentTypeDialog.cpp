/*
 * Edits one payment type: its name and comment, whether it is income or expense, and the rule that
 * gives an operation its value date. The chosen rule decides which of the two day fields can be
 * used, and each change of the rule or of a day rewrites an example sentence worked out for today.
 * setFields() and fields() carry the values in and out as one PaymentTypeFields, which also feeds
 * the example and the check made on OK. The dialog closes as accepted only when that check finds
 * no fault.
 */
#include "ui/lists/PaymentTypeDialog.h"

#include "model/FieldErrors.h"
#include "model/Dates.h"
#include "ui/widgets/DialogSound.h"
#include "ui/lists/ListDialogs.h"
#include "ui/widgets/AlignedEdit.h"
#include "app/Application.h"
#include "model/UserPrompts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The name and the comment: a capital first letter, no leading blank, no digit.
class PaymentTypeNameEdit : public AlignedEdit
{
public:
    using AlignedEdit::AlignedEdit;

protected:
    bool filtersKeys() const override { return true; }
    bool filterCharacter(QChar typed, QChar *result) const override
    {
        // The filter needs the position where the character will land. Typing replaces a
        // selection, so that is the selection's start: with a five-letter name fully selected the
        // cursor may be at 5, yet the key arrives at 0 and counts as a first letter.
        return filterTypeNameKey(hasSelectedText() ? selectionStart() : cursorPosition(), typed, result);
    }
    QString filterPastedText(const QString &pasted) const override
    {
        // Pasting replaces the selection too, so the position is worked out as for a typed key.
        return filterTypeNamePaste(hasSelectedText() ? selectionStart() : cursorPosition(), pasted);
    }
};

// A day of the month: two digits at most, anything above 31 emptied at once.
class PaymentTypeDayEdit : public AlignedEdit
{
public:
    explicit PaymentTypeDayEdit(UserPrompts &prompts, QWidget *parent = nullptr) : AlignedEdit(prompts, parent)
    {
        setMaxLength(TypeLimits::Day);
        setAlignmentMode(Qt::AlignHCenter);
        setAcceptDrops(false);
        setContextMenuPolicy(Qt::PreventContextMenu);
        connect(this, &QLineEdit::textChanged, this, [this](const QString &t) {
            // setText() sends textChanged again, and the comparison is what ends the loop. Typing
            // 3 and then 5 gives 35, which is emptied; the second pass finds the empty text
            // already as it should be and stops.
            const QString kept = typeDayTextAfterChange(t);
            if (kept != t)
                setText(kept);
        });
    }

protected:
    bool filtersKeys() const override { return true; }
    bool filterCharacter(QChar typed, QChar *result) const override
    {
        *result = typed;
        // The character itself is never altered here; the return value only says whether it may
        // enter.
        return typeDayKeyAccepted(typed);
    }
    QString filterPastedText(const QString &pasted) const override
    {
        // A paste is not refused as a whole: the characters that typing would accept are kept in
        // their order and the others dropped.
        QString out;
        for (QChar c : pasted)
            if (typeDayKeyAccepted(c))
                out.append(c);
        return out;
    }
};

} // namespace

PaymentTypeDialog::PaymentTypeDialog(UserPrompts &prompts, QWidget *parent) : QDialog(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("FormType"));
    setWindowTitle(QStringLiteral("Gestión de tipos"));
    setModal(true);
    setFormVistaFont(this);

    m_nameEdit = new PaymentTypeNameEdit(m_prompts);
    m_nameEdit->setObjectName(QStringLiteral("EditNom"));
    m_nameEdit->setMaxLength(TypeLimits::Name);
    m_nameEdit->setContextMenuPolicy(Qt::PreventContextMenu);
    m_nameEdit->setMinimumWidth(300);
    m_commentEdit = new PaymentTypeNameEdit(m_prompts);
    m_commentEdit->setObjectName(QStringLiteral("EditComment"));
    m_commentEdit->setMaxLength(TypeLimits::Name);
    m_incomeRadio = new QRadioButton(QStringLiteral("Ingreso"));
    m_incomeRadio->setObjectName(QStringLiteral("chkIngreso"));
    m_expenseRadio = new QRadioButton(QStringLiteral("Gasto"));
    m_expenseRadio->setObjectName(QStringLiteral("chkGasto"));
    auto *direction = new QButtonGroup(this);
    direction->addButton(m_incomeRadio);
    direction->addButton(m_expenseRadio);
    // One radio is checked from the start and the group lets only one be checked, so isIncome()
    // can look at the income radio alone and read "not checked" as expense.
    m_expenseRadio->setChecked(true);

    m_valueDateRuleCombo = new QComboBox;
    m_valueDateRuleCombo->setObjectName(QStringLiteral("ComboModeValue"));
    m_valueDateRuleCombo->addItems(typeValueModes());
    m_valueDateRuleCombo->setCurrentIndex(0);
    m_valueDateRuleCombo->setMinimumWidth(120);
    m_dayEdit = new PaymentTypeDayEdit(m_prompts);
    m_dayEdit->setObjectName(QStringLiteral("EditJourValue"));
    m_cutOffDayEdit = new PaymentTypeDayEdit(m_prompts);
    m_cutOffDayEdit->setObjectName(QStringLiteral("EditArreteValue"));
    for (AlignedEdit *e : {m_dayEdit, m_cutOffDayEdit}) {
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 18);
        paintDisabledField(e);
    }
    m_exampleLabel = new QLabel;
    m_exampleLabel->setObjectName(QStringLiteral("LabelExample"));
    m_exampleLabel->setStyleSheet(QStringLiteral("color: #5F6368;"));
    // One line of height stays reserved, so the fixed-size dialog does not change height when the
    // example is empty.
    m_exampleLabel->setMinimumHeight(m_exampleLabel->fontMetrics().height());

    auto *general = new QGroupBox(QStringLiteral("General"));
    auto *g = new QGridLayout(general);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(7);
    g->setColumnStretch(1, 1);
    auto *nameLabel = new QLabel(QStringLiteral("Nombre del tipo"));
    nameLabel->setBuddy(m_nameEdit);
    auto *commentLabel = new QLabel(QStringLiteral("Comentario"));
    commentLabel->setBuddy(m_commentEdit);
    g->addWidget(nameLabel, 0, 0);
    g->addWidget(m_nameEdit, 0, 1);
    g->addWidget(commentLabel, 1, 0);
    g->addWidget(m_commentEdit, 1, 1);
    auto *kind = new QHBoxLayout;
    kind->setSpacing(18);
    kind->addWidget(m_incomeRadio);
    kind->addWidget(m_expenseRadio);
    kind->addStretch(1);
    g->addWidget(new QLabel(QStringLiteral("Tipo de operación")), 2, 0);
    g->addLayout(kind, 2, 1);

    auto *deferred = new QGroupBox(QStringLiteral("Cuenta a débito diferido"));
    auto *d = new QGridLayout(deferred);
    d->setHorizontalSpacing(10);
    d->setVerticalSpacing(7);
    d->setColumnStretch(2, 1);
    auto *modeLabel = new QLabel(QStringLiteral("Día valor"));
    modeLabel->setBuddy(m_valueDateRuleCombo);
    d->addWidget(modeLabel, 0, 0);
    d->addWidget(m_valueDateRuleCombo, 0, 1);
    d->addWidget(m_dayEdit, 0, 2, Qt::AlignLeft);
    auto *cutLabel = new QLabel(QStringLiteral("Día de cierre de facturación mensual\nde la tarjeta de crédito"));
    cutLabel->setBuddy(m_cutOffDayEdit);
    d->addWidget(cutLabel, 1, 0, 1, 2);
    d->addWidget(m_cutOffDayEdit, 1, 2, Qt::AlignLeft);
    d->addWidget(m_exampleLabel, 2, 0, 1, 3);

    QHBoxLayout *buttons = okCancelRow(this, &m_okButton, &m_cancelButton, QStringLiteral("&Cancelar"));

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(12, 12, 12, 12);
    main->setSpacing(10);
    main->addWidget(general);
    main->addWidget(deferred);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    // Connected only now that all the controls exist, because valueDateRuleChanged() touches both
    // day fields and the example label.
    connect(m_valueDateRuleCombo, &QComboBox::currentIndexChanged, this, [this] { valueDateRuleChanged(); });
    for (AlignedEdit *e : {m_dayEdit, m_cutOffDayEdit})
        connect(e, &QLineEdit::textChanged, this, [this] { updateExample(); });
    connect(m_okButton, &QPushButton::clicked, this, &PaymentTypeDialog::checkAndAccept);
    setTabOrder(m_nameEdit, m_commentEdit);
    // The combo got its first entry before the connection was made, so the day fields and the
    // example are matched to it by hand.
    valueDateRuleChanged();
}

void PaymentTypeDialog::setFields(const PaymentTypeFields &f)
{
    m_nameEdit->setText(f.Name);
    m_commentEdit->setText(f.Comment);
    (f.Income ? m_incomeRadio : m_expenseRadio)->setChecked(true);
    const int mode = m_valueDateRuleCombo->findText(f.ModeValue, Qt::MatchExactly);
    // The day fields first: changing the rule empties the ones it does not use.
    m_dayEdit->setText(f.DayValue);
    m_cutOffDayEdit->setText(f.CutOffValue);
    // findText() gives -1 for a rule the combo does not list; the first entry is then shown
    // instead.
    m_valueDateRuleCombo->setCurrentIndex(mode >= 0 ? mode : 0);
    // Needed as well as the line above, since setCurrentIndex() sends no signal when the index
    // stays the same. With entry 0 already shown and a type that also uses entry 0, a day just set
    // would otherwise remain in a field that the rule may not use.
    valueDateRuleChanged();
}

// Returns the texts just as they stand in the controls, without trimming or checking;
// checkAndAccept() does the checking before the dialog is accepted.
PaymentTypeFields PaymentTypeDialog::fields() const
{
    PaymentTypeFields f;
    f.Name = m_nameEdit->text();
    f.Comment = m_commentEdit->text();
    f.Income = isIncome();
    f.ModeValue = m_valueDateRuleCombo->currentText();
    f.DayValue = m_dayEdit->text();
    f.CutOffValue = m_cutOffDayEdit->text();
    return f;
}

bool PaymentTypeDialog::isIncome() const { return m_incomeRadio->isChecked(); }

void PaymentTypeDialog::valueDateRuleChanged()
{
    // The rule is recognised by its text in the combo, so the entries of typeValueModes() and the
    // texts TypeDayStates() knows must agree.
    const PaymentTypeDayStates s = TypeDayStates(m_valueDateRuleCombo->currentText());
    m_dayEdit->setEnabled(s.DayEnabled);
    m_cutOffDayEdit->setEnabled(s.ArreteEnabled);
    // A field the rule does not use is emptied as well as disabled, so that fields() cannot return
    // a day left over from an earlier rule.
    if (!s.DayEnabled)
        m_dayEdit->clear();
    if (!s.ArreteEnabled)
        m_cutOffDayEdit->clear();
    // Repainted after the enabled states are set, because the look of the fields depends on them.
    for (AlignedEdit *e : {m_dayEdit, m_cutOffDayEdit})
        paintDisabledField(e);
    // Clearing a day already updates the example through textChanged, but a rule change that
    // clears nothing relies on this call.
    updateExample();
}

void PaymentTypeDialog::updateExample()
{
    const QString today = Dates::format(Dates::today());
    PaymentTypeFields f = fields();
    // This rule needs no days and no calculation, so it gets a sentence of its own.
    if (f.ModeValue == kModeNone) {
        m_exampleLabel->setText(QStringLiteral("La fecha valor es la fecha de la operación."));
        return;
    }
    f.Name = QStringLiteral("X"); // the rule alone
    const QString value = checkTypeFields(f).isEmpty() ? TypeValueDateExample(f, today) : QString();
    m_exampleLabel->setText(value.isEmpty() ? QString()
                                          : QStringLiteral("Una operación del %1 tendrá la fecha valor %2.")
                                                .arg(today, value));
}

void PaymentTypeDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    m_nameEdit->setFocus(Qt::OtherFocusReason);
    playDialogSound(this);
}

void PaymentTypeDialog::checkAndAccept()
{
    // All the faults are gathered before anything is shown, each tied to the control it concerns,
    // so the user sees them together.
    FieldErrors errors;
    for (const PaymentTypeFault &fault : checkTypeFields(fields())) {
        // Whatever is neither the name nor the value day is assigned to the cut-off day; a further
        // kind of field would need its own branch here.
        QWidget *control = fault.Field == PaymentTypeField::Name ? static_cast<QWidget *>(m_nameEdit)
            : fault.Field == PaymentTypeField::DayValue         ? static_cast<QWidget *>(m_dayEdit)
                                                           : static_cast<QWidget *>(m_cutOffDayEdit);
        errors.addError(fault.Message, control);
    }
    if (!errors.isEmpty()) {
        errors.ShowErrors(m_prompts, kTypeCheckTitle);
        // The dialog stays open with everything typed still in place.
        return;
    }
    accept();
}
